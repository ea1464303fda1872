#pragma once

#include "base/reflect.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/realtime_enums.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

class CPvpUserMatchInfo;
class CUIButton;
class CUICharacterThumbnail;
class Image;
class Text;

/// A character of the draft's list, with what the draft has done to it.
struct SDraftCharacter {
    int ID = 0;
    bool Selected = false;
    bool Banned = false;
    bool Picked = false;
    bool Ace = false;
};

class CUIPvpDraftScrollCell : public CUIReuseCell<SDraftCharacter> {
public:
    void UpdateContent(const SDraftCharacter& character) override;

private:
    Handle<CUICharacterThumbnail> m_Thumbnail;
    Handle<Text> m_NameText;
    Handle<Node> m_BanObj;
    Handle<Node> m_PickObj;
    Handle<Node> m_AceObj;
    Handle<Node> m_SelectObj;

    REFLECT(CUIPvpDraftScrollCell, m_Thumbnail, m_NameText, m_BanObj, m_PickObj, m_AceObj, m_SelectObj)
};

class CUIPvpDraftScrollView : public CUIReuseScrollView<SDraftCharacter> {
    REFLECT(CUIPvpDraftScrollView)
};

/// One user's side of the draft: name, the five picks, the free ban and the last ban taken from them.
class CUIPvpDraftInfo : public Component {
public:
    void SetData(const CPvpUserMatchInfo* user, bool isTurn);

private:
    Handle<Text> m_NameText;
    Handle<Text> m_PointText;
    std::vector<Handle<CUICharacterThumbnail>> m_PickSlots;
    Handle<CUICharacterThumbnail> m_BanSlot;
    Handle<Node> m_TurnObj;

    REFLECT(CUIPvpDraftInfo, m_NameText, m_PointText, m_PickSlots, m_BanSlot, m_TurnObj)
};

/// The draft of a real-time match, driven by the server's notices through the match's draft states: each user bans
/// one character, the two pick five in the order 1-2-2-2-2-1, each takes one pick away from the other, and each
/// orders its four and names an ace. A countdown runs for every step; when it runs out the window chooses for the
/// player. The battle follows the last step.
class CUIPvpDraft : public CUIWindow, public IEventHandler {
public:
    /// The countdown shows this much less than the phase lasts, and the window chooses a second after it ends, so
    /// that the choice reaches the server before its own time-out.
    static constexpr float CountdownLead = 4;

    void Open() { OpenUI(); }
    void OnClickSelect();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

    /// What the window would choose by itself in that state: the selection, else a legal one drawn at random; 0 when
    /// none is left.
    static int AutomaticChoice(DRAFT_STATE state, int selected);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoChangeDraftState(DRAFT_STATE state);
    Routine CoStartCountdown(float seconds);
    Routine CoGiveUp(bool ask);
    Routine CoDeckPosition(CPvpWebRequest_DeckPosition position);
    Routine CoPenaltyClose();
    Routine CoErrorClose();
    void NotiResult(int64_t winnerUID);
    void RoomExit();
    Routine CoCharacterSelect(DRAFT_STATE state, int id);
    void StartPhase(DRAFT_STATE state);
    void StartCountdown(float seconds);
    void CountdownFinish();
    void CharacterSelect(int id);
    void SetDeckFinish();
    void Refresh() override;
    void OnClickCell(const SDraftCharacter& character);
    std::vector<int> Candidates() const;
    bool CanAct() const;

    Handle<Text> m_PhaseText;
    Handle<Text> m_GuideText;
    Handle<Text> m_CountdownText;
    Handle<CUIPvpDraftInfo> m_LeftInfo;
    Handle<CUIPvpDraftInfo> m_RightInfo;
    Handle<CUIPvpDraftScrollView> m_ScrollView;
    Handle<CUIButton> m_SelectButton;
    Handle<Text> m_SelectText;

    int m_CurrentSelectCharID = 0;
    int m_SelectAceCharacterID = 0;
    bool m_IsActionEnd = false;
    bool m_IsRoomExit = false;
    RoutineHandle m_CoPhase;
    RoutineHandle m_CoCountdown;

    REFLECT(CUIPvpDraft, m_PhaseText, m_GuideText, m_CountdownText, m_LeftInfo, m_RightInfo, m_ScrollView,
            m_SelectButton, m_SelectText, OnClickSelect)
};
