#pragma once

#include "ui/pvp/pvp_draft.h"

class CFilterResult;
class CUIFaceIcon;
class CUIIllust;

/// One pick slot of a side: the face of the pick, and the look of the slot being chosen. The guarded slot, which the
/// last ban may not take, has a look of its own.
class CUIPVPDraftCharacterSelectItem : public Component {
public:
    void Init(int slotNumber);
    void ShowSelecting();
    void ShowCharacter(const Shared<CCharacterData>& character, bool picked);
    void ReleaseFaceIcon();
    void Release() { ReleaseFaceIcon(); }
    bool IsBanGuardSlot() const { return m_BanGuardSlot; }

private:
    Handle<RectTransform> m_CharacterParent;
    Handle<Node> m_Dim;
    Handle<Node> m_IsSelectingNoramlImage;
    Handle<Node> m_IsSelectingBanGuardImage;
    std::vector<Handle<Node>> m_BanGuardOnObjs;
    Handle<Node> m_SelectEffect;
    Handle<Node> m_LoopEffect;
    Handle<CUIFaceIcon> m_FaceIcon;
    bool m_BanGuardSlot = false;

    REFLECT(CUIPVPDraftCharacterSelectItem, m_CharacterParent, m_Dim, m_IsSelectingNoramlImage,
            m_IsSelectingBanGuardImage, Optional(m_BanGuardOnObjs), m_SelectEffect, m_LoopEffect)
};

/// The picks: the players take turns, in the match's order, to pick from their own characters. Both sides' rows of
/// slots, their free bans and the dissonance their limited characters bring, a large picture of the chosen
/// character, and the player's list. A spectator sees all but the list.
class CUIPVPDraftCharacterSelect : public Behaviour {
public:
    static constexpr int SHOW_PICK_CHARACTER_TIME = 1;

    void Init(std::function<void()> timeOut, std::function<void(int)> select, bool observer,
              PvpDraft::BuffAction buffInfo);
    void ShowBottomInfoUI();
    void ShowTopInfoUI() { m_TopInfoUIRootObj->SetActive(true); }
    void UpdateSelectTime();
    void UpdateCharacterSelectionReadyUI(bool restart);
    /// A pick has been announced, before the turn moves on.
    void UpdateCharacterSelectItem(int characterID);
    void UpdateCharacterSelectItem(const Shared<CCharacterData>& character, bool picked);
    void UpdateScrollUI();
    void OnClickScrollSelect(const SDraftCharacter& item);
    void OnClickCharacter();
    void OnClickFilter();
    void OnClickPVPBuff(bool left);
    void ActionEnd();
    void Release();
    int CurrentSelectCharID() const { return m_CurrentSelectCharID; }

protected:
    void OnCreated() override;

private:
    void ShowCharacterIllust(const Shared<CCharacterData>& character, bool picked);
    Routine CoSelectCharacterIllust(Shared<CCharacterData> character, bool picked);
    /// The side whose turn it is, its row and the slot of its current step.
    Shared<CPvpUserMatchInfo> TurnSide() const;
    Handle<CUIPVPDraftCharacterSelectItem> TurnSlot() const;
    void UpdateBuffIcon(bool left);

    Handle<CUIPVPDraftCountdown> m_Countdown;
    std::vector<Handle<Node>> m_ObserverUIOff;
    std::vector<Handle<Node>> m_ObserverUIOn;
    Handle<CUIPvpDraftScrollView> m_ScrollView;
    Handle<CUIButton> m_SelectButton;
    Handle<Node> m_FilterOnObject;
    Handle<Text> m_Desc;
    Handle<CUIPVPDraftUserInfo> m_UserInfoLeft;
    Handle<CUIPVPDraftUserInfo> m_UserInfoRight;
    Handle<Image> m_LeftBuffImage;
    Handle<Image> m_RightBuffImage;
    Handle<CUICharacterThumbnail> m_LeftBanCharacter;
    Handle<CUICharacterThumbnail> m_RightBanCharacter;
    std::vector<Handle<CUIPVPDraftCharacterSelectItem>> m_LeftCharacterIcons;
    std::vector<Handle<CUIPVPDraftCharacterSelectItem>> m_RightCharacterIcons;
    Handle<RectTransform> m_CharacterParent;
    Handle<Node> m_ChracterIllustEffect;
    Handle<Node> m_TopInfoUIRootObj;
    Handle<Node> m_BottomInfoUIRootObj;
    Handle<CUIIllust> m_CharacterIIllust;
    Shared<CFilterResult> m_FilterResult;
    bool m_IsObserver = false;
    bool m_ScrollReset = false;
    int m_CurrentSelectCharID = 0;
    std::function<void(int)> m_SelectCharacter;
    PvpDraft::BuffAction m_BuffInfo;
    std::function<void()> m_TimeOutResult;
    RoutineHandle m_CoIllust;

    REFLECT(CUIPVPDraftCharacterSelect, m_Countdown, Optional(m_ObserverUIOff), Optional(m_ObserverUIOn), m_ScrollView,
            m_SelectButton, m_FilterOnObject, m_Desc, m_UserInfoLeft, m_UserInfoRight, m_LeftBuffImage,
            m_RightBuffImage, m_LeftBanCharacter, m_RightBanCharacter, m_LeftCharacterIcons, m_RightCharacterIcons,
            m_CharacterParent, m_ChracterIllustEffect, m_TopInfoUIRootObj, m_BottomInfoUIRootObj, OnClickCharacter,
            OnClickFilter, OnClickPVPBuff)
};
