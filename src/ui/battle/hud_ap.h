#pragma once

#include "base/pointers.h"
#include "data/battle/skill_enums.h"
#include "engine/scene/routine.h"
#include "engine/ui/canvas_behaviour.h"

#include <array>
#include <functional>
#include <vector>

class CSkill;
class CUIButton;
class CUIText;
class Image;

/// One burst card: a level of the burst entry skill, its cost and the chain points it brings. A record of the
/// panel's template, not a behaviour.
class CHudBurstLevelButton {
public:
    static constexpr float BURST_CARD_POSITION_Y = 320;
    static constexpr float BURST_CARD_SELECTED_POSITION_Y = 320;

    /// How the face shows: `Progress` 1 whole and 0 dissolved, `GrayscaleAmount` 0 in colour and 1 grey.
    struct CDissolve {
        float Progress = 1;
        float GrayscaleAmount = 0;
        REFLECT(CDissolve, Progress, GrayscaleAmount)
    };

    void SetData(const Shared<CSkill>& _BurstEntrySkill, int _nBurstindex, bool _IsLock, bool _IsBurstOn);
    void SetVisible(bool _bOnOff, float _fDuration);
    void SetSelected(std::function<void()> _Callback);
    void SetEffectOff();

    /// The card's three endings in the pick: flying to the deck, into the picked card, or dissolving.
    Routine CoSelect(Vec3 endPosition, std::function<void()> callback);
    Routine CoCombine(Vec3 endPosition, std::function<void()> callback);
    Routine CoRemove(std::function<void()> callback);

    Handle<RectTransform> m_RectTransform;
    float m_PositionX = 0;
    Handle<CUIButton> m_Button;
    Handle<CUIText> m_levelText;
    Handle<CUIText> m_DescText;
    Handle<CUIText> m_RequireAPText;
    Handle<Image> m_GainCPImage;
    Handle<CUIText> m_GainCPText;
    CDissolve m_DissolveMat;
    Handle<Node> m_EnableEffect;
    Handle<Node> m_SelectEffect;
    Handle<Node> m_RemoveEffect;
    Handle<Node> m_CombineEffect;
    Handle<Node> m_CombineMainEffect;
    Handle<Node> m_MoveEffect;
    Handle<CUIText> m_TextLock;

private:
    void ApplyDissolve();
    /// The card no longer takes taps and has vanished.
    void EndFace();

    REFLECT(CHudBurstLevelButton, m_RectTransform, m_PositionX, m_Button, m_levelText, m_DescText, m_RequireAPText,
            m_GainCPImage, m_GainCPText, m_DissolveMat, m_EnableEffect, m_SelectEffect, Optional(m_RemoveEffect),
            Optional(m_CombineEffect), m_CombineMainEffect, m_MoveEffect, Optional(m_TextLock))
};

/// The acting unit's action points, the burst button, and the three burst cards that it raises.
class CHudAP : public CanvasBehaviour {
public:
    void Initialize();
    /// The first tutorial dungeon opens the burst before its time.
    void InitializeTutorial();
    void SetButton(bool _bOnOff, int _nAP, int _nMaxAP);
    void ResetButton();
    void SetBurstReadyEffect(bool _OnOff);
    void ShowBurstSkillCards(bool _bShow);

    void OnBtnUseBP();
    void OnBtnBurstLevel(int _nIndex);
    void OnBtnCancel();
    void OnBtnLock();

    void SelectAnimation(int _nSelectedIndex, Vec3 _BurstEntryButtonPosition, std::function<void()> _Callback);
    void SetSelectCard(int index, Vec3 endPosition, std::function<void()> callback);
    void SetCombineCard(int index, Vec3 endPosition, std::function<void()> callback);
    void SetRemoveCard(int index, std::function<void()> callback);

    /// The cancel button stays up from the burst press until the burst is dropped, also after a level is picked.
    bool IsCancelShown() const;

    Handle<RectTransform> m_RectTransform;
    bool IsSelectingBurstLevel = false;
    bool IsPlayingBurstEffect = false;

private:
    Routine CoReleaseBlock(float seconds);
    /// The burst button, the AP colour and the ready effect, from `m_IsBurstOn` and `m_IsUnlock`.
    void ShowBurstReady();

    Handle<Image> m_APGauge;
    Handle<CUIText> m_APText;
    /// Shown while a burst can be started.
    Handle<Node> m_APBurstEffect;
    Handle<Node> m_ButtonBurst;
    Handle<Node> m_ButtonCancel;
    Handle<Node> m_ButtonLock;
    std::vector<CHudBurstLevelButton> m_BurstLevelButtons;
    bool m_IsUnlock = false;
    bool m_IsBurstOn = false;

    REFLECT(CHudAP, m_RectTransform, m_APGauge, m_APText, m_APBurstEffect, m_ButtonBurst, m_ButtonCancel, m_ButtonLock,
            m_BurstLevelButtons, OnBtnUseBP, OnBtnBurstLevel, OnBtnCancel, OnBtnLock)
};
