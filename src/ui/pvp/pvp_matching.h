#pragma once

#include "base/reflect.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"

class AudioSource;
class CPvpRealtimeUserData;
class CUIIllust;
class CUIPvpRealtimeNoticePopup;
class CUIUserFrameItem;
class Image;
class RectTransform;
class Text;

/// One side of the matching window: the user's tier, picture, name, server, points and the connection's bars, over
/// the full picture of the user's favourite character.
class CUIPvpMatchInfo : public Behaviour {
public:
    /// `mine` for the player's own side.
    void SetData(const CPvpRealtimeUserData* user, bool mine);
    void SetTierImg(const CPvpRealtimeUserData& user);
    void SetUserFrameItem(int characterID, int costumeID, int fusionCharID, int frameID);
    void SetUserNickName(const std::string& name);
    void SetServerText(int serverGroupID);
    /// Bar i shows while i is not above the bar count of the latency.
    void SetPing(int milliseconds);
    void SetCharacterModel() {}
    /// Hidden while the window opens, until a side has its picture.
    void HideCharacter();
    void Release();

private:
    Handle<Text> m_ServerText;
    Handle<Text> m_NameText;
    Handle<Text> m_PointText;
    Handle<Image> m_TierImage;
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<RectTransform> m_CharacterTrans;
    std::vector<Handle<Node>> pings;
    Handle<CUIIllust> m_CharacterIIllust;

    void SetIllust(int characterID, bool mine);
    Routine CoShowIllust();

    REFLECT(CUIPvpMatchInfo, m_ServerText, m_NameText, m_PointText, m_TierImage, m_UserFrameItem, m_CharacterTrans,
            pings)
};

/// Waits in the league's queue until the battle server names an opponent, registering again every ten seconds and
/// giving up at the league's time limit; then shows the two side by side and enters the game, whose start opens the
/// draft in the master league and the battle in the tactics league. Stopping takes the player out of the queue.
class CUIPvpMatching : public CUIWindow, public IEventHandler {
public:
    static constexpr int MATCH_SEARCH_SEC = 10;

    void Open();
    void OnClickMatchStop();
    void MatchCatched();
    /// After a failure: closes while no match has started, else enters the league again.
    void CheckClose();
    /// Starts the queue's loop, a second from now.
    void PlaySound();

    std::string GetWindowEnterSound() override { return "Ui_PVP_Matching_Enter"; }
    /// The lobby music that the player chose, whatever scene the queue stands in.
    std::string GetBgmGroupSound() override;
    bool OnTopSubMenuBackStep() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

    int MATCH_TIME_UP_SEC = 60;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoMatchSearching();
    Routine CoMatchWait();
    Routine CoMatchStop();
    Routine CoStartGame();
    Routine CoVersus();
    Routine CoPlaySound();
    void ShowTime(double seconds);
    void StopRoutines();
    void StopSound();
    void SetOpponentWait(bool wait);

    Handle<Node> m_MatchedOn;
    Handle<Node> m_MatchingObj;
    Handle<CUIPvpMatchInfo> m_LMatchInfo;
    Handle<CUIPvpMatchInfo> m_RMatchInfo;
    Handle<Node> m_MasterLeagueName;
    Handle<Node> m_TacticsLeagueName;
    Handle<Node> m_VSLoopEffect;
    Handle<Node> m_VSEffect;
    Handle<AudioSource> m_AudioSource;
    float m_WaitTime = 5;
    Handle<Text> m_MatchingTimeText;

    float m_OpenDraftWaitForSecond = 5;
    bool m_IsMatchSeraching = false;
    bool m_IsMatchWaitStart = false;
    bool m_IsMatchStopping = false;
    bool m_IsMatchCatched = false;
    bool m_IsMovingAfterMatchStartFail = false;
    double m_MatchReRegisterTime = 0;
    RoutineHandle m_CoMatchWait;
    RoutineHandle m_CorMatchSearching;
    RoutineHandle m_CorStartGame;
    RoutineHandle m_CoStopping;
    RoutineHandle m_CoVersus;
    RoutineHandle m_CoSound;
    double m_MatchingTime = 0;
    Handle<CUIPvpRealtimeNoticePopup> m_NoticePopup;
    bool m_OneClose = false;

    REFLECT(CUIPvpMatching, m_MatchedOn, m_MatchingObj, m_LMatchInfo, m_RMatchInfo, m_MasterLeagueName,
            m_TacticsLeagueName, m_VSLoopEffect, m_VSEffect, m_WaitTime, m_MatchingTimeText, OnClickMatchStop)
};
