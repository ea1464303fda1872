#pragma once

#include "base/reflect.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/realtime_enums.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class CCharacterData;
class CPVPRealTimeManager;
class CPvpRealtimeMatch;
class CPvpRealtimeUserData;
class CPvpUserMatchInfo;
class CTweenGroupPlayer;
class CUIButton;
class CUICharacterThumbnail;
class CUIPVPDraftAddBan;
class CUIPVPDraftCharacterSelect;
class CUIPVPDraftDeckPosition;
class CUIPVPDraftFreeBan;
class CUIPvpRealtimeNoticePopup;
class CUISkillToolTip;
class CUIUserFrameItem;
class CTween;
class Image;
class RectTransform;
class Text;
enum class GAME_CONFIG;

/// What the draft's phases share: the match, its constants and the buffs that its sides bring.
namespace PvpDraft {

CPVPRealTimeManager& Manager();
CPvpRealtimeMatch& Match();
int Config(GAME_CONFIG key);
/// The 0-based pick slot that the last ban may not take.
int BanGuardIndex();
/// How many limited characters the side's picks hold, leaving out one that the other side took away.
int LimitedCount(const CPvpUserMatchInfo& side, int except = 0);
/// The dissonance level that so many limited characters give in the current week; 0 for none.
int DissonanceLevel(int limitedCount);
/// Shows a skill sprite of that name, or hides the image when the name is empty.
void ShowBuffIcon(const Handle<Image>& image, const std::string& sprite);
void PlayUISound(const char* name);
/// The text key of what an ace of that character's class brings the squad; empty for a class without one.
std::string LeaderKey(int aceID);

/// Calls a copy of the action, if there is one: the action may replace itself.
template <class Action, class... Args>
void Call(const Action& action, Args... args) {
    if (const Action copy = action) copy(args...);
}

using BuffAction = std::function<void(const std::string& icon, const std::string& name, const std::string& desc)>;

}  // namespace PvpDraft

/// A character of the draft's lists, and the phase it is shown for: a record of every playable character in the free
/// ban, an owned character in the picks, a card of the team in the deck position.
struct SDraftCharacter {
    SDraftCharacter() = default;
    SDraftCharacter(int charID, DRAFT_STATE draftState) : CharID(charID), DraftState(draftState) {}

    int CharID = 0;
    DRAFT_STATE DraftState = DRAFT_STATE::NONE;
};

/// A character of the free ban's and the picks' lists, with the marks of what the match has done to it. The same cell
/// stands outside any list for the previous bans of a side.
class CUIPvpDraftScrollCell : public CUIReuseCell<SDraftCharacter>, public IReuseCellSelect, public IReuseCellPress {
public:
    void Release() override;
    void UpdateContent(const SDraftCharacter& data) override;
    void UpdateSelection() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    void SelectBan(bool on);
    void UpdateBanList(int characterID);
    const SDraftCharacter& Data() const { return m_Data; }

private:
    Handle<RectTransform> m_ThumbnailParent;
    Handle<Node> m_SelectImage;
    Handle<Node> m_PickObj;
    Handle<Node> m_BanObj;
    float m_LongPressDelay = 0.5f;
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;
    SDraftCharacter m_Data;

    REFLECT(CUIPvpDraftScrollCell, m_ThumbnailParent, m_SelectImage, m_PickObj, m_BanObj, m_LongPressDelay)
};

class CUIPvpDraftScrollView : public CUIReuseScrollView<SDraftCharacter> {
public:
    void Release() override;
    void SelectCharacter(int characterID);
    void AddSelectedCharacter(const std::vector<int>* ids);
    void ClearSelectItems();

    std::function<void(const SDraftCharacter&)> OnLongPressAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<SDraftCharacter>> cell) override;

private:
    int m_CurrentSelectIndex = -1;
    std::set<int> m_SelectedItems;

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

    REFLECT(CUIPVPDraftCountdown, m_CountdownText, m_CountdownRedImage, m_CountdownBlueImage, m_OffsetTime)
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

/// The draft of a real-time match, driven by the server's notices through the match's draft states: each user bans
/// one character, the two pick five in the order 1-2-2-2-2-1, each takes one pick away from the other, and each
/// orders its four and names an ace. Each phase has its own view; a countdown runs for every step, and when it runs
/// out the window chooses for the player. The battle follows the last step. A spectator of a friendly room's game
/// watches the same window: nothing is chosen or sent for them, and leaving only takes them out of the room.
class CUIPvpDraft : public CUIWindow, public IEventHandler {
public:
    /// The matching and the friendly room open it over their own screen; `alwaysBlack` puts it on black.
    void Open(bool alwaysBlack = false);
    void OnClickClose() { GiveUpMatch(true); }
    /// The tooltip of a buff that a side brings.
    void OnClickBuffInfo(const std::string& icon, const std::string& name, const std::string& description);
    void OnClickBuffInfoClose();
    void OnClickGlobalBanInfo();
    void GiveUpMatch(bool showPopup);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override { return "RTPVP_BanPick"; }
    /// Never steps back by itself: the key hides the tooltip or asks to give up.
    bool OnTopMenuBackStep() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

    /// What the window would choose by itself in that state: the selection, else a legal one drawn at random; 0 when
    /// none is left.
    static int AutomaticChoice(DRAFT_STATE state, int selected);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void InitData();
    void InitUI();
    void ReleaseUI();
    void StartPhase(DRAFT_STATE state);
    Routine ChangeDraftState(DRAFT_STATE state);
    Routine CoBattleStartCountdown();
    Routine CoTimerSound();
    Routine CoGiveUp(bool ask);
    /// Shows the phase's banner; the routine ends when the banner has played.
    Routine SetPhaseText(std::string text);
    Routine CoDeckPosition(CPvpWebRequest_DeckPosition position);
    Routine CoPenaltyClose();
    Routine CoClose();
    Routine CoCharacterSelect(int id);
    void NotiResult(int64_t winnerUID);
    void RoomExit();
    void CountdownFinish();
    void CharacterSelect(int id);
    void SetDeckFinish();
    void OnDeckPositionStep(int step);
    bool WaitsOnOpponent() const;

    Handle<CUIPVPDraftFreeBan> m_FreeBan;
    Handle<CUIPVPDraftCharacterSelect> m_CharacterSelect;
    Handle<CUIPVPDraftAddBan> m_AddBan;
    Handle<CUIPVPDraftDeckPosition> m_DeckPosition;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Node> m_SkillToolTipRoot;
    Handle<CUISkillToolTip> m_SkillToolTipPopup;
    Handle<Node> m_RootNotice;
    Handle<Node> m_RootPhase;
    Handle<Text> m_PhaseText;
    Handle<Node> m_RootBattleCountdown;
    Handle<Text> m_BattleCountdown;
    Handle<CTween> m_CountTween;
    Handle<CUIPvpRealtimeNoticePopup> m_NoticePopup;

    bool m_IsObserver = false;
    bool m_IsRoomExit = false;
    bool m_IsActionEnd = false;
    RoutineHandle m_CoCharacterSelect;
    RoutineHandle m_CoPhase;
    int m_PhasesStarted = 0;
    RoutineHandle m_CoPhaseText;

    REFLECT(CUIPvpDraft, m_FreeBan, m_CharacterSelect, m_AddBan, m_DeckPosition, m_TweenGroupPlayer, m_SkillToolTipRoot,
            m_SkillToolTipPopup, m_RootNotice, m_RootPhase, m_PhaseText, m_RootBattleCountdown, m_BattleCountdown,
            m_CountTween, OnClickClose, OnClickBuffInfoClose, OnClickGlobalBanInfo)
};
