#pragma once

#include "base/pointers.h"
#include "battle/rules/rage_manager.h"
#include "data/battle/battle_enums.h"
#include "data/battle/skill_enums.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_behaviour.h"
#include "engine/ui/image.h"

#include <cstdint>
#include <string>
#include <vector>

class CanvasGroup;
class CBuff;
class CCharacterBattle;
class CHudChaseInfo;
class CHudEventChallengeInfo;
class CHudGuildDungeonInfo;
class CHudGuildRaidInfo;
class CHudMonadInfo;
class CHudRaidBossInfo;
class CHudRuinIslandBattleInfo;
class CHudSkillButton;
class CUIBuffImmuneToolTip;
class CUICharacterThumbnail;
class CUISkillToolTip;
class CUIText;
class Node;

/// The wide gauge at the top of the battle screen for one strong enemy: its HP as a stack of coloured lines with a
/// count of those left, a shield bar, delayed bars that trail each hit, its buffs and skills, the rage gauge with its
/// notice and state, and the weak-point gauge. It also carries the panel of the dungeon's mode. In the modes of a
/// damage race the single line shows the damage within the boss's current level instead.
class CHudBossGauge : public CanvasBehaviour {
public:
    /// Anchored y of the hidden and the shown gauge.
    static constexpr float HIDE_POSITION_Y = 150;
    static constexpr float SHOW_POSITION_Y = -6;
    static constexpr float DURATION_MOVE = 0.2f;
    /// The slide in or out.
    static constexpr float DURATION_SLIDE = 0.4f;

    /// Parks the gauge hidden, above the screen, with the panels of every mode.
    void Initialize();
    /// Binds the gauge to `boss` and builds all of it.
    void SetBossData(CCharacterBattle* boss);

    /// Lays out `lineCount` HP lines of `maxHP` in all. Lines made for an earlier boss are reused, the extra ones
    /// hidden. In a damage race the HP lines stand still and only the shield moves.
    void SetLines(int lineCount, int64_t maxHP, bool damageRace = false, float initialFill = 1);
    /// The boss's number of lines; a damage race draws a single one.
    int HPLineCount() const { return m_nHPLineCount; }
    int MaxHPPerLine() const { return m_nHPLineCount > 0 ? static_cast<int>(m_nMaxHP / m_nHPLineCount) : 0; }
    int CurrentHPIndex = 0;

    /// Redraws the lines and the shield, and prepares the delayed bars' catch-up.
    void SetHP(int _nHP, int _nShieldHP, int _nShieldMax);
    /// Plays the prepared catch-up of the shield's delayed bar if there is one, else that of the HP's.
    void StartTweenHPGauge();

    void Show();
    void Hide();
    /// The display was shown or hidden: the mode's panel follows.
    void CheckEnabledBossObj(bool _bEnable);
    void SetTurnCount(int _nTurnCount, int _nTurnLimit);

    void UpdateBuffList(const std::vector<Shared<CBuff>>& buffs);
    void SetSkillButtons();
    void SetSkillButtonsUsable(bool _bUsable);
    /// The button of the skill that enters rage goes grey and shows the rage mark.
    void SetRageDisabledSkill(SKILL_TYPE _eSkillType);
    void UpdateUniqueResource(SKILL_TYPE _eSkillType, int _nCount, int _nMaxCount);

    void SetRageStatus(RAGE_STATUS _eRageStatus, int _nDuration);
    /// `TriggerValue` is in tenths of a percent for an HP-rate trigger.
    void SetRage(RAGE_TRIGGER_TYPE _eType, int TriggerValue, int _nRage, int _nMaxRage, bool _bShowText);
    void SetWG(int _nWG, int _nMaxWG);
    void SetGuildRiadHPString();
    void SetGuildRiadHPString(int64_t hp, int64_t maxHP);

    void OpenToolTip(Handle<CHudSkillButton> button);
    void CloseToolTip();
    void OpenImmuneToolTip();
    void CloseImmuneToolTip();
    bool IsImmuneToolTipOpen() const { return m_ImmuneToolTipParent && m_ImmuneToolTipParent->IsActive(); }
    void OpenWGRGToolTip();
    void CloseWGRGToolTip();
    void OnShowBuffTooltip(int _buffIconIndex);
    void OnCloseBuffTooltip();
    void OnUpdateRageStartInfoLayoutSize(Handle<RectTransform> rect);

    // The damage race

    void SetGuildDungeonBoss(bool _bLevelUp = false);
    void SetEventChllangeBoss();
    void SetBossDamage(int _nTotalDamage);
    void SetBossDamageText(int _nCurrentDamage);
    std::string GetDamageText(int _nCurr, int _nMax);
    void SetBossGaugeLevelUp(int _nCurrentDamage);
    void SetWorldBossChangeBoss(CCharacterBattle* boss);
    void SetChangeWorldBossGaugeActive(bool _bActive, int _nCurrent, int _nMax);
    void SetChangeWorldBossGauge(int _nCurrent, int _nMax);

    int WorldBossMaxHP = 0;
    Tween DamageTween;

    /// The panels of the modes, which the battle's rules also tell the damage dealt.
    Handle<CHudGuildDungeonInfo> m_GuildDungeonInfo;
    Handle<CHudGuildRaidInfo> m_GuildRaidInfo;
    Handle<CHudChaseInfo> m_ChaseInfo;
    Handle<CHudMonadInfo> m_MonadInfo;
    Handle<CHudEventChallengeInfo> m_EventChallengeInfo;
    Handle<CHudRuinIslandBattleInfo> m_RuinIslnadBattleInfo;
    Handle<CHudRaidBossInfo> m_HudRaidBossInfo;

    /// What is drawn now, for a test or a tooltip.
    const std::vector<Handle<Image>>& HPLines() const { return m_HPGaugeList; }
    CCharacterBattle* Boss() const;
    std::pair<int, int> DamageRange() const { return {m_nStartDamage, m_nEndDamage}; }
    int CurrentBossDamage() const { return m_nCurrentBossDamage; }

private:
    /// Puts the delayed bar directly behind line `index`.
    void PlaceDelayBehind(int index);
    bool IsDamageRace() const;
    /// The mode's panel that counts turns, and whether `Show` and `Hide` fade it.
    Handle<CanvasBehaviour> ModePanel(bool forShow) const;
    void ShowModePanels(bool show);
    void SetEventChallengeTurns(int turn);
    /// A damage race: one line, no count of lines.
    void SetSingleLine();
    void ShowStageMarks(bool show) const;

    /// Slid up and down to hide and show the gauge.
    Handle<RectTransform> m_RectTransform;
    Handle<CUIText> m_CharName;
    Handle<CUICharacterThumbnail> m_Thumbnail;
    Handle<Image> m_BossImg;
    std::vector<Handle<Node>> m_ElementObjs;
    Handle<Node> m_HPTransform;
    Handle<Image> m_HPGaugeDelay;
    std::vector<Handle<Image>> m_HPGaugeList;
    Handle<Image> m_HpGaugeShieldDelay;
    Handle<Image> m_HPGaugeShield;
    Handle<CUIText> m_HPLineCountText;
    Handle<CUIText> m_GuildRaidHPText;
    std::vector<Handle<Image>> m_BuffImages;
    std::vector<Handle<CUIText>> m_BuffTurnCountTexts;
    std::vector<int> m_BuffIds;
    std::vector<Handle<CHudSkillButton>> m_SkillButtons;
    Handle<CUISkillToolTip> m_SkillToolTip;
    Handle<CanvasGroup> m_SkillToolTipCanvasGroup;
    /// The fade of the last close, which a press that comes before it has played out must stop.
    Tween m_ToolTipFade;
    Handle<Node> m_WGTransform;
    Handle<Image> m_WGImage;
    Handle<CUIText> m_WGText;
    Handle<Node> m_RageGaugeObject;
    Handle<Image> m_RageGaugeImage;
    Handle<CUIText> m_RageText;
    Handle<CUIText> m_RageInfoText;
    Handle<CUIText> m_RageStartInfoText;
    Handle<RectTransform> m_RageStartInfoLayout;
    Handle<Node> m_ImmuneToolTipParent;
    Handle<CUIBuffImmuneToolTip> m_ImmuneToolTip;
    Handle<Node> m_RageTooltip;
    Handle<Node> m_Sp;
    std::vector<Handle<Node>> m_WGTexts;
    std::vector<Handle<Node>> m_RGTexts;
    Handle<CCharacterBattle> m_Boss;

    Handle<CUIText> m_GuildDungeonDamageText;
    Handle<Node> m_BossLvUpEffect;
    int m_nStartDamage = 0;
    int m_nEndDamage = 0;
    std::string m_DamageGageString;
    int m_nCurrentBossDamage = 0;
    int m_nChangeWorldBossMaxDamage = 0;
    /// The last level has no top, so every step of a count-up on it passes its end: it is levelled into once.
    bool m_bLastLevelReached = false;
    Handle<Node> m_ChangeWorldBossGaugeObject;
    Handle<Image> m_ChangeWorldBossGaugeImage;
    Handle<CUIText> m_ChangeWorldBossGaugeText;

    int m_nHPLineCount = 1;
    int64_t m_nMaxHP = 0;
    bool m_bDamageRace = false;
    Tween m_ShieldDelayGaugeTween;
    Tween m_HPDelayGaugeTween;
    Tween m_Slide;

    REFLECT(CHudBossGauge, m_RectTransform, Optional(m_CharName), Optional(m_Thumbnail), Optional(m_BossImg),
            m_ElementObjs, m_HPTransform, m_HPGaugeDelay, m_HPGaugeList, m_HpGaugeShieldDelay, m_HPGaugeShield,
            m_HPLineCountText, Optional(m_GuildRaidHPText), m_BuffImages, m_BuffTurnCountTexts, m_SkillButtons,
            Optional(m_SkillToolTip), Optional(m_SkillToolTipCanvasGroup), m_WGTransform, m_WGImage, m_WGText,
            m_RageGaugeObject, m_RageGaugeImage, m_RageText, m_RageInfoText, m_RageStartInfoText,
            Optional(m_RageStartInfoLayout), Optional(m_ImmuneToolTipParent), Optional(m_ImmuneToolTip),
            Optional(m_RageTooltip), Optional(m_Sp), m_WGTexts, m_RGTexts, Optional(m_GuildDungeonInfo),
            Optional(m_GuildRaidInfo), Optional(m_ChaseInfo), Optional(m_MonadInfo), Optional(m_EventChallengeInfo),
            Optional(m_RuinIslnadBattleInfo), Optional(m_HudRaidBossInfo), Optional(m_GuildDungeonDamageText),
            Optional(m_BossLvUpEffect), Optional(m_ChangeWorldBossGaugeObject), Optional(m_ChangeWorldBossGaugeImage),
            Optional(m_ChangeWorldBossGaugeText), OpenToolTip, CloseToolTip, OpenImmuneToolTip, CloseImmuneToolTip,
            OpenWGRGToolTip, CloseWGRGToolTip, OnShowBuffTooltip, OnCloseBuffTooltip, OnUpdateRageStartInfoLayoutSize)
};
