#pragma once

#include "base/reflect.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/realtime_enums.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

class CPvpRealtimeUserData;
class CPvpUserMatchInfo;
class CUIButton;
class CUICharacterThumbnail;
class CUISkillToolTip;
class CUIUserFrameItem;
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

/// The countdown of a draft step: whole seconds and a fill that empties, blue while the player has the step to make
/// and red while the other side has, or once the player's own choice is made.
class CUIPVPDraftCountdown : public Behaviour {
public:
    /// Runs `seconds` less the offset, then, a second after it shows 0, the action.
    void StartCountdown(float seconds, std::function<void()> action);
    void StopCountdown();
    void CountdownImageColorChange(bool red);
    bool IsRunning() const { return bool(m_CoStartCountdown); }

    /// The countdown shows this much less than the step lasts, so that a choice made when it ends reaches the server
    /// before the server's own time-out.
    float m_OffsetTime = 4;

private:
    Routine CoStartCountdown(float seconds, std::function<void()> action);

    Handle<Text> m_CountdownText;
    Handle<Image> m_CountdownRedImage;
    Handle<Image> m_CountdownBlueImage;
    double m_CountdownTime = 0;
    RoutineHandle m_CoStartCountdown;

    REFLECT(CUIPVPDraftCountdown, m_CountdownText, m_CountdownRedImage, m_CountdownBlueImage)
};

/// A player of the draft as its panels show them: tier, picture, name, server and tier points.
class CUIPVPDraftUserInfo : public Component {
public:
    void SetData(const CPvpRealtimeUserData& user);
    void Release();

private:
    Handle<Image> m_UserRankImage;
    Handle<CUIUserFrameItem> m_UserFrame;
    Handle<Text> m_NameText;
    Handle<Text> m_ServerNameText;
    Handle<Text> m_RankPointText;
    std::vector<Handle<Node>> m_PingObjs;

    REFLECT(CUIPVPDraftUserInfo, Optional(m_UserRankImage), m_UserFrame, m_NameText, m_ServerNameText, m_RankPointText,
            Optional(m_PingObjs))
};

/// One user's side of the draft: who they are, the five picks, the free ban and the last ban taken from them.
class CUIPvpDraftInfo : public Component {
public:
    void SetData(const CPvpUserMatchInfo* user, bool isTurn);
    void Release();

private:
    Handle<CUIPVPDraftUserInfo> m_UserInfo;
    std::vector<Handle<CUICharacterThumbnail>> m_PickSlots;
    Handle<CUICharacterThumbnail> m_BanSlot;
    Handle<Node> m_TurnObj;

    REFLECT(CUIPvpDraftInfo, m_UserInfo, m_PickSlots, m_BanSlot, m_TurnObj)
};

/// The draft of a real-time match, driven by the server's notices through the match's draft states: each user bans
/// one character, the two pick five in the order 1-2-2-2-2-1, each takes one pick away from the other, and each
/// orders its four and names an ace. A countdown runs for every step; when it runs out the window chooses for the
/// player. The battle follows the last step. A spectator of a friendly room's game watches the same window: nothing
/// is chosen or sent for them, and leaving only takes them out of the room.
class CUIPvpDraft : public CUIWindow, public IEventHandler {
public:
    void Open() { OpenUI(); }
    void OnClickSelect();
    void OnClickClose() { GiveUpMatch(true); }
    /// The tooltip of a buff that a side brings.
    void OnClickBuffInfo(const std::string& icon, const std::string& name, const std::string& description);
    void OnClickBuffInfoClose();
    void OnClickGlobalBanInfo();
    void GiveUpMatch(bool showPopup);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override { return "RTPVP_BanPick"; }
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
    Routine CoBattleStartCountdown();
    Routine CoGiveUp(bool ask);
    /// Shows the phase's banner; the routine ends when the banner has played.
    Routine SetPhaseText(const std::string& text);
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

    Handle<Node> m_RootNotice;
    Handle<Node> m_RootPhase;
    Handle<Text> m_PhaseText;
    Handle<Node> m_RootBattleCountdown;
    Handle<Text> m_BattleCountdown;
    Handle<Node> m_SkillToolTipRoot;
    Handle<CUISkillToolTip> m_SkillToolTipPopup;
    Handle<Text> m_GuideText;
    Handle<CUIPVPDraftCountdown> m_Countdown;
    Handle<CUIPvpDraftInfo> m_LeftInfo;
    Handle<CUIPvpDraftInfo> m_RightInfo;
    Handle<CUIPvpDraftScrollView> m_ScrollView;
    Handle<CUIButton> m_SelectButton;
    Handle<Text> m_SelectText;

    int m_CurrentSelectCharID = 0;
    int m_SelectAceCharacterID = 0;
    bool m_IsObserver = false;
    bool m_IsActionEnd = false;
    bool m_IsRoomExit = false;
    RoutineHandle m_CoPhase;
    RoutineHandle m_CoPhaseText;
    RoutineHandle m_CoCharacterSelect;

    REFLECT(CUIPvpDraft, m_RootNotice, m_RootPhase, m_PhaseText, m_RootBattleCountdown, m_BattleCountdown,
            m_SkillToolTipRoot, m_SkillToolTipPopup, m_GuideText, m_Countdown, m_LeftInfo, m_RightInfo, m_ScrollView,
            m_SelectButton, m_SelectText, OnClickSelect, OnClickClose, OnClickBuffInfoClose, OnClickGlobalBanInfo)
};
