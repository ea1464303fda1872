#pragma once

#include "ui/pvp/pvp_draft.h"

class CFilterResult;

/// One side's row of the free ban: the bans of its last matches and the one of this match.
class CUIPVPDraftFreeBanList : public Component {
public:
    void SetData(const Shared<CPvpUserMatchInfo>& side);
    void SetSelect(int characterID);
    void SelectFromBanList(int characterID);
    void Release();

private:
    Handle<CUICharacterThumbnail> m_CurrentFreeBan;
    Handle<Node> m_BanEffect;
    std::vector<Handle<CUIPvpDraftScrollCell>> m_BeforeFreeBanList;

    REFLECT(CUIPVPDraftFreeBanList, m_CurrentFreeBan, m_BanEffect, Optional(m_BeforeFreeBanList))
};

/// The free ban: both players ban one character of all that can be drafted at the same time, and the server reveals
/// the two bans together. A spectator sees the players and their rows only.
class CUIPVPDraftFreeBan : public Behaviour {
public:
    void Init(const Shared<CPvpUserMatchInfo>& left, const Shared<CPvpUserMatchInfo>& right,
              std::function<void()> timeOut, std::function<void(int)> select, bool observer);
    void UpdateScrollUI();
    void OnClickScrollSelect(const SDraftCharacter& item);
    void OnClickBeforeBan(int slot);
    void OnClickCharacter();
    void OnClickFilter();
    void ActionEnd(int characterID);
    void PhaseEnd();
    void Release();
    int CurrentSelectCharID() const { return m_CurrentSelectCharID; }

protected:
    void OnCreated() override;

private:
    void SetSelection(int characterID);

    Handle<CUIPVPDraftCountdown> m_Countdown;
    Handle<Node> m_DescBlueObj;
    Handle<Node> m_DescRedObj;
    std::vector<Handle<CUIPVPDraftUserInfo>> m_UserInfos;
    std::vector<Handle<CUIPVPDraftFreeBanList>> m_FreeBanList;
    Handle<Node> m_SelectScrollRootObj;
    Handle<CUIPvpDraftScrollView> m_ScrollView;
    Handle<CUIButton> m_SelectButton;
    Handle<Node> m_FilterOnObject;
    Handle<Node> m_FirstPickObj;
    std::vector<Handle<Node>> m_ObserversOnUI;
    std::vector<Handle<Node>> m_ObserversOffUI;
    Shared<CPvpUserMatchInfo> m_LeftMatchInfo;
    Shared<CPvpUserMatchInfo> m_RightMatchInfo;
    Shared<CFilterResult> m_FilterResult;
    bool m_ScrollReset = false;
    bool m_IsObserver = false;
    int m_CurrentSelectCharID = 0;
    std::function<void(int)> m_SelectCharacter;

    REFLECT(CUIPVPDraftFreeBan, m_Countdown, m_DescBlueObj, m_DescRedObj, m_UserInfos, m_FreeBanList,
            Optional(m_SelectScrollRootObj), m_ScrollView, m_SelectButton, m_FilterOnObject, m_FirstPickObj,
            Optional(m_ObserversOnUI), Optional(m_ObserversOffUI), OnClickBeforeBan, OnClickCharacter, OnClickFilter)
};
