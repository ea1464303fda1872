#pragma once

#include "engine/tween/tween.h"
#include "engine/ui/canvas_behaviour.h"
#include "engine/ui/image.h"

#include <cstdint>
#include <vector>

class CUIText;
class Node;

/// The wide gauge at the top of the battle screen for one strong enemy: its HP as a stack of coloured lines with a
/// count of those left, a shield bar, delayed bars that trail each hit, the rage gauge with its notice and state, and
/// the weak-point gauge.
class CHudBossGauge : public CanvasBehaviour {
public:
    /// Anchored y of the hidden and the shown gauge.
    static constexpr float HIDE_POSITION_Y = 150;
    static constexpr float SHOW_POSITION_Y = -6;
    static constexpr float DURATION_MOVE = 0.2f;
    /// The slide in or out.
    static constexpr float DURATION_SLIDE = 0.4f;

    enum class RageStatus { NORMAL, RAGE, BREAK };
    enum class RageTrigger { NONE, HP_RATE, TURN_COUNT, USER_TURN_COUNT, LOSE_HP_VALUE };

    /// Parks the gauge hidden, above the screen.
    void Initialize();

    /// Lays out `lineCount` HP lines of `maxHP` in all. Lines made for an earlier boss are reused, the extra ones
    /// hidden. In a damage race the HP lines stand still and only the shield moves.
    void SetLines(int lineCount, int64_t maxHP, bool damageRace = false);
    int MaxHPPerLine() const { return m_nHPLineCount > 0 ? static_cast<int>(m_nMaxHP / m_nHPLineCount) : 0; }
    int CurrentHPIndex = 0;

    /// Redraws the lines and the shield, and prepares the delayed bars' catch-up.
    void SetHP(int hp, int shieldHP, int shieldMax);
    /// Plays the prepared catch-up of the shield's delayed bar if there is one, else that of the HP's.
    void StartTweenHPGauge();

    void Show();
    void Hide();

    void SetRageStatus(RageStatus status, int duration);
    /// `triggerValue` is in tenths of a percent for an HP-rate trigger.
    void SetRage(RageTrigger type, int triggerValue, int rage, int maxRage, bool showText);
    void SetWG(int wg, int maxWG);
    void SetGuildRiadHPString(int64_t hp, int64_t maxHP);

    /// What is drawn now, for a test or a tooltip.
    const std::vector<Handle<Image>>& HPLines() const { return m_HPGaugeList; }

private:
    Handle<Node> m_HPTransform;
    Handle<Image> m_HPGaugeDelay;
    std::vector<Handle<Image>> m_HPGaugeList;
    Handle<Image> m_HpGaugeShieldDelay;
    Handle<Image> m_HPGaugeShield;
    Handle<CUIText> m_HPLineCountText;
    Handle<CUIText> m_GuildRaidHPText;
    Handle<Node> m_WGTransform;
    Handle<Image> m_WGImage;
    Handle<CUIText> m_WGText;
    Handle<Node> m_RageGaugeObject;
    Handle<Image> m_RageGaugeImage;
    Handle<CUIText> m_RageText;
    Handle<CUIText> m_RageInfoText;
    Handle<CUIText> m_RageStartInfoText;
    Handle<Node> m_RageStartInfoLayout;

    int m_nHPLineCount = 1;
    int64_t m_nMaxHP = 0;
    bool m_bDamageRace = false;
    Tween m_ShieldDelayGaugeTween;
    Tween m_HPDelayGaugeTween;
    Tween m_Slide;

    /// Puts the delayed bar directly behind line `index`.
    void PlaceDelayBehind(int index);

    REFLECT(CHudBossGauge, m_HPTransform, m_HPGaugeDelay, m_HPGaugeList, m_HpGaugeShieldDelay, m_HPGaugeShield,
            m_HPLineCountText, Optional(m_GuildRaidHPText), m_WGTransform, m_WGImage, m_WGText, m_RageGaugeObject,
            m_RageGaugeImage, m_RageText, m_RageInfoText, m_RageStartInfoText, Optional(m_RageStartInfoLayout))
};
