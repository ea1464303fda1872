#pragma once

#include "base/reflect.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"

class CPvpRealtimeUserData;
class Image;
class Text;

/// One side of the matching window: the user's name, tier and points.
class CUIPvpMatchInfo : public Component {
public:
    void SetData(const CPvpRealtimeUserData* user);

private:
    Handle<Text> m_NameText;
    Handle<Image> m_TierImage;
    Handle<Text> m_TierText;

    REFLECT(CUIPvpMatchInfo, m_NameText, m_TierImage, m_TierText)
};

/// Waits in the league's queue until the battle server names an opponent, shows the two side by side, and enters
/// the game, whose start opens the draft. Stopping takes the player out of the queue.
class CUIPvpMatching : public CUIWindow, public IEventHandler {
public:
    /// How long the two stand side by side before the game is entered.
    static constexpr float MatchShowSeconds = 5;

    void Open() { OpenUI(); }
    void OnClickMatchStop();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoMatchSearching();
    Routine CoStartGame();
    void MatchCatched();
    /// After a failure: closes while no match has started, else enters the league again.
    void CheckClose();

    Handle<CUIPvpMatchInfo> m_LMatchInfo;
    Handle<CUIPvpMatchInfo> m_RMatchInfo;
    Handle<Node> m_MatchingObj;
    Handle<Node> m_MatchedOn;
    Handle<Text> m_MatchingTimeText;
    Handle<Node> m_StopButton;

    bool m_IsMatchCatched = false;
    bool m_IsMatchStopping = false;
    bool m_IsLeaving = false;
    RoutineHandle m_CorMatchSearching;
    RoutineHandle m_CorStartGame;

    REFLECT(CUIPvpMatching, m_LMatchInfo, m_RMatchInfo, m_MatchingObj, m_MatchedOn, m_MatchingTimeText, m_StopButton,
            OnClickMatchStop)
};
