#pragma once

#include "ui/pvp/pvp_draft.h"

class CUIPvpRealtimeCharacterIcon;

/// One side's picks in the last ban, with the buffs the side brings. Only the opponent's row takes taps, and never on
/// the guarded pick.
class CUIPVPDraftAddBanItem : public Component {
public:
    void SetData(const Shared<CPvpUserMatchInfo>& side, bool observer, std::function<void(int)> result,
                 PvpDraft::BuffAction buffInfo);
    void OnClickSlot(int index);
    void SelectBanEffect(int characterID);
    void BanSetting();
    void OnClickUserBuffInfo(bool league);
    void Release();
    bool IsFinished() const { return m_ActionFinish; }

private:
    void MarkSlot(size_t index, bool ban, bool selecting, bool select);
    int PickAt(size_t index) const;

    std::vector<Handle<CUIPvpRealtimeCharacterIcon>> m_PvpRealtimeCharacterIcons;
    /// Per icon: the guard's mark, the look of a pick chosen for the ban and its flash.
    std::vector<Handle<Node>> m_BanGuardObjs;
    std::vector<Handle<Node>> m_SelectingEffects;
    std::vector<Handle<Node>> m_SelectEffects;
    Handle<Image> m_LeagueBuff;
    Handle<Image> m_DissonaceBuff;
    std::function<void(int)> m_Result;
    Shared<CPvpUserMatchInfo> m_MatchInfo;
    bool m_IsObserver = false;
    PvpDraft::BuffAction m_BuffInfo;
    bool m_ActionFinish = false;

    REFLECT(CUIPVPDraftAddBanItem, m_PvpRealtimeCharacterIcons, m_BanGuardObjs, m_SelectingEffects,
            Optional(m_SelectEffects), Optional(m_LeagueBuff), Optional(m_DissonaceBuff), OnClickSlot,
            OnClickUserBuffInfo)
};

/// The last ban: once both teams are picked each player takes one of the opponent's picks away, all but the guarded
/// one. Both choose at once and the server reveals the two together. A spectator watches it here, and the deck
/// position after it.
class CUIPVPDraftAddBan : public Behaviour {
public:
    void Init(std::function<void()> timeOut, std::function<void(int)> select, bool observer,
              PvpDraft::BuffAction buffInfo);
    void SelectSlot(int characterID);
    void OnClickSelect();
    void ActionEnd();
    void PhaseEnd();
    void ShowDeckPositionPhase();
    void UpdateSelectTime(std::function<void()> action, int seconds);
    void Release();
    int CurrentSelectCharID() const { return m_SelectCharacterID; }

private:
    void InitUI();

    Handle<CUIPVPDraftCountdown> m_Countdown;
    Handle<CUIPVPDraftUserInfo> m_UserInfoLeft;
    Handle<CUIPVPDraftUserInfo> m_UserInfoRight;
    Handle<CUIPVPDraftAddBanItem> m_itemLeft;
    Handle<CUIPVPDraftAddBanItem> m_itemRight;
    Handle<Node> m_DescSelect;
    Handle<Node> m_DescReady;
    Handle<Node> m_DescObserver1;
    Handle<Node> m_DescObserver2;
    Handle<CUIButton> m_SelectBtn;
    Handle<Node> m_ObserverDesc;
    bool m_IsObserver = false;
    std::function<void(int)> m_SelectCharacter;
    int m_SelectCharacterID = 0;

    REFLECT(CUIPVPDraftAddBan, m_Countdown, m_UserInfoLeft, m_UserInfoRight, m_itemLeft, m_itemRight, m_DescSelect,
            m_DescReady, m_DescObserver1, m_DescObserver2, m_SelectBtn, m_ObserverDesc, OnClickSelect)
};
