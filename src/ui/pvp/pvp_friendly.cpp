/*
 * Lets players find, enter and run rooms for friendly real-time matches. The search window
 * requests the room list, shows it and enters a room, then moves to the room window with its
 * members, two battle slots and chat. Both windows attach to the real-time manager on opening and
 * detach on closing; requests go out through it, and its events make the window redraw from the
 * shared room data. In the room the master pairs members with slots in two taps, remembered in
 * m_CurrentPickState, m_SelectBattleIndex and m_SelectedUserUID until ReleaseSelect clears all
 * three.
 */
#include "ui/pvp/pvp_friendly.h"

#include "base/strings.h"
#include "data/text/text_tables.h"
#include "engine/io/crypto.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "features/chat/chatting_manager.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/system_names.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/icons.h"
#include "ui/display/input_checks.h"
#include "ui/display/text_colors.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_draft.h"
#include "ui/pvp/pvp_invite.h"
#include "ui/pvp/pvp_room_create.h"
#include "ui/social/chat_cells.h"
#include "ui/social/chat_popup.h"
#include "ui/thumbnails/user_frame.h"

#include <optional>

namespace {

CPVPRealTimeManager& Realtime() { return CPVPRealTimeManager::PRMInstance(); }
CPvpRealtimeRoom& Rooms() { return Realtime().PvpRealtimeRoom(); }

std::string MemberCountText(int count) {
    return GetML("SYS_FRIENDSHIP_ARENA_ROOM_MEMBER", Format("{0}/{1}", count, CUIPvpFriendly::MemberLimit));
}

std::string PrivacyText(bool isPrivate) {
    return GetML("SYS_FRIENDSHIP_ARENA_PRIVATE",
                 GetML(isPrivate ? "SYS_GUILD_JOIN_CONDITION_HIDE" : "SYS_FRIENDSHIP_ARENA_ROOM_OPEN_MES"));
}

}  // namespace

// The list

namespace {

struct RoomStatusLook {
    const char* Key;
    uint32_t Color;
};

/// How far a room's match is, as its cell shows it; none for a room that is going.
std::optional<RoomStatusLook> StatusLook(ROOM_STATUS status) {
    // The looks are chosen by ranges, so they depend on the order of ROOM_STATUS: a status added
    // between two bounds takes on that range's look, and one outside all three gets none.
    const int step = int(status);
    if (step >= int(ROOM_STATUS::ROOM_NONE) && step <= int(ROOM_STATUS::ROOM_CREATE))
        return RoomStatusLook{"SYS_FRIENDSHIP_ARENA_STATE_WAIT", 0xF1F1F1FF};
    if (step >= int(ROOM_STATUS::ROOM_GAME_ENTER) && step <= int(ROOM_STATUS::ROOM_DECK_POSITION))
        return RoomStatusLook{"SYS_FRIENDSHIP_ARENA_STATE_BAN", 0xFFD732FF};
    if (step >= int(ROOM_STATUS::ROOM_GAME_READY) && step <= int(ROOM_STATUS::ROOM_FINISH))
        return RoomStatusLook{"SYS_FRIENDSHIP_ARENA_STATE_BATTLE", 0xE74B4DFF};
    return std::nullopt;
}

}  // namespace

void CUIPvpFriendlySearchScrollCell::UpdateContent(const Shared<CPvpRoomData>& room) {
    if (!room) return CDebug::LogWarning(Format("Not found room data. index : {0}", DataIndex));
    m_CurrentData = room;
    if (const auto look = StatusLook(room->Status)) {
        m_MatchStatusText->SetText(GetML(look->Key));
        m_MatchStatusText->SetColor(CUtilUI::HexToColor(look->Color));
    }
    m_RoomNameText->SetText(room->RoomName);
    m_MatchRuleText->SetText(GetML(CSystemString::MATCH_RULE_NAMES[room->MatchRule]));
    m_UserCountText->SetText(MemberCountText(room->MemberCount));
    m_PrivateText->SetText(PrivacyText(room->IsPrivate));
    // Stricter than the status text: every status from ROOM_NONE to ROOM_CREATE reads as waiting,
    // but only ROOM_CREATE itself lets the player in.
    m_EnterButton->SetInteractable(room->Status == ROOM_STATUS::ROOM_CREATE);
}

void CUIPvpFriendlySearchScrollCell::OnClickRoomEnter() {
    // Calls through a local copy, so the action stays alive even if the member is replaced while
    // it runs.
    if (const auto enter = OnClickRoomEnterAction; enter && m_CurrentData) enter(m_CurrentData);
}

void CUIPvpFriendlySearchScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CPvpRoomData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // The cell looks up the view's action at the moment of the click, not now. The window may
    // therefore set or change that action after the cells have been made.
    if (const auto room = cell.As<CUIPvpFriendlySearchScrollCell>())
        room->OnClickRoomEnterAction = Guard([this](const Shared<CPvpRoomData>& entry) {
            if (const auto enter = OnClickRoomEnterAction) enter(entry);
        });
}

TextHash CUIPvpFriendlySearch::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_FRIENDSHIP_ARENA"); }

void CUIPvpFriendlySearch::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE};
}

void CUIPvpFriendlySearch::OnAwake() {
    CUIWindow::OnAwake();
    m_ScrollView->OnClickRoomEnterAction = Guard([this](const Shared<CPvpRoomData>& room) { Run(RoomEnter(room)); });
}

void CUIPvpFriendlySearch::OnOpen() {
    CUIWindow::OnOpen();
    Realtime().AttachEvent(this);
    // A flag left set by an entry that never finished would block every later one, so each opening
    // starts with it down.
    m_IsEntering = false;
    // A fresh start clears the filter and the search text without notifying, so neither handler
    // runs. Setting m_SearchRefreshTime to 0 lets the first request past the waiting time in
    // ReqRoomList.
    if (m_CurrentMatchUID <= 0) {
        m_PrivateRoomToggle->SetIsOnWithoutNotify(false);
        m_SearchInputField->SetTextWithoutNotify({});
        m_SearchRefreshTime = 0;
        Run(ReqRoomList({}, 1));
    }
    Rooms().ShowInviteNoticePopup();
}

void CUIPvpFriendlySearch::OnClose() {
    Realtime().DetachEvent(this);
    CUIWindow::OnClose();
}

bool CUIPvpFriendlySearch::OnBeforeMove(MENU_STATE state) {
    // The options and the real-time screens keep the session; anywhere else leaves the service.
    if (state != MENU_STATE::SETTINGS && state != MENU_STATE::PVP_REALTIME && state != MENU_STATE::PVP_FRIENDLY)
        Realtime().PvpLogout();
    return true;
}

bool CUIPvpFriendlySearch::OnTopMenuBackStep() {
    // Exit takes the step back itself.
    Exit();
    return false;
}

void CUIPvpFriendlySearch::Exit() {
    Realtime().PvpLogout();
    BackClose();
}

// A refreshed list is shown whole, whatever the toggle says, just as after a request. On a failed
// login the notifications are closed before the move home, so none stays open over the home
// screen.
void CUIPvpFriendlySearch::HandleEvent(IEventType type, const EventArgs&) {
    switch (type) {
        case IEventType::PVP_REAL_TIME_ROOM_REFRESH: return SetRoomList(Rooms().OrderedRoomList(), false);
        case IEventType::PVP_REAL_TIME_LOGIN_FAIL:
            CUIManager::Instance().CloseAllNotification();
            return CUIManager::MoveToHome();
        case IEventType::PVP_REAL_TIME_NOTI_ROOM_INVITE: return Rooms().ShowInviteNoticePopup();
        default: return;
    }
}

void CUIPvpFriendlySearch::OnClickSearch() {
    // The text is read before the field is emptied. An empty field asks for the whole list and so
    // falls under the waiting time; a name does not.
    Run(ReqRoomList(m_SearchInputField->Text(), 1));
    m_SearchInputField->SetTextWithoutNotify({});
}

void CUIPvpFriendlySearch::OnFriendSearchInputEnd(std::string) { OnClickSearch(); }

// Works on the rooms already received and sends no request, so switching the toggle is free of the
// waiting time.
void CUIPvpFriendlySearch::OnTogglePublicOnly(bool on) { SetRoomList(Rooms().OrderedRoomList(), on); }

// The name is taken by value because the routine outlives the call: OnClickSearch empties the
// input field right after starting it.
Routine CUIPvpFriendlySearch::ReqRoomList(std::string name, int page) {
    if (name.empty()) {
        // A refresh of the whole list waits its turn; a search by name does not.
        const double now = Time::RealNow();
        // A time of 0 means no refresh has been made yet. Refused attempts do not move
        // m_SearchRefreshTime, so tapping again and again does not lengthen the wait; an accepted
        // one counts even if its request then fails.
        if (m_SearchRefreshTime > 0 && now - m_SearchRefreshTime <= RefreshSpacing) {
            CUIManager::Instance().SimpleMessage(GetML("SYS_TRY_AGAIN_FEW_SEC"), 2);
            co_return;
        }
        m_SearchRefreshTime = now;
    }
    CPvpWebRequest_RoomList request;
    request.Name = name.empty() ? std::string() : Crypto::ToBase64(name);
    request.PageNo = page;
    const auto sent = Realtime().Request(std::move(request));
    while (!sent->IsDone) co_await NextFrame();
    // Only the toggle itself filters: a list that comes shows every room.
    if (sent->IsSucceeded) SetRoomList(Rooms().OrderedRoomList(), false);
}

std::vector<Shared<CPvpRoomData>> CUIPvpFriendlySearch::ShownRooms(std::vector<Shared<CPvpRoomData>> rooms,
                                                                   bool publicOnly) {
    // Works on its own copy, so the manager's list stays whole for the next switch of the toggle.
    // Null entries are dropped only here; in the full list they stay, and the cell's UpdateContent
    // copes with them.
    if (publicOnly) std::erase_if(rooms, [](const auto& room) { return !room || room->IsPrivate; });
    return rooms;
}

void CUIPvpFriendlySearch::SetRoomList(const std::vector<Shared<CPvpRoomData>>& rooms, bool publicOnly) {
    const auto shown = ShownRooms(rooms, publicOnly);
    m_ScrollView->SetData(shown, false, true);
    // Judged by the rooms left after filtering, so the text also appears when there are rooms but
    // all of them are private.
    m_NoRoomText->GetNode()->SetActive(shown.empty());
}

Routine CUIPvpFriendlySearch::CoCreateRoom() {
    const Handle<CUIPvpRoomCreatePopup> popup = CUIManager::Instance().GetUI<CUIPvpRoomCreatePopup>();
    if (!popup) co_return;
    const bool created = co_await popup->Open(CUIPvpRoomCreatePopup::ROOM_CREATE_TYPE::CREATE);
    // Moves on only once the popup reports a created room; a cancelled popup leaves the player on
    // the list.
    if (created) CUIManager::MoveWindow(MENU_STATE::PVP_FRIENDLY);
}

// Asks for a password if the room is private, sends the request and moves to the room window on
// success. The room is held by value, so a list refreshed meanwhile cannot take it away.
Routine CUIPvpFriendlySearch::RoomEnter(Shared<CPvpRoomData> room) {
    if (!room || m_IsEntering) co_return;
    std::string password;
    if (room->IsPrivate) {
        // Shared between this routine and the box's check, which writes it on confirmation. The
        // routine can then read the password after the box has closed, without touching the box
        // again.
        const auto typed = MakeShared<std::string>();
        const auto box =
            CUIMessageBox::OpenMessage()
                ->SetTitle(GetML("SYS_FRIENDSHIP_ARENA_ROOM_PRIVATE_ENTER"))
                ->SetBasicButton()
                ->SetInputField(GetML("SYS_FRIENDSHIP_ARENA_ROOM_PASSWORD_MES"), InputContent::Alphanumeric);
        Handle<CUIMessageBox> asked = box;
        box->SetConfirmCheck([asked, typed] {
            if (asked) *typed = asked->InputString();
            return true;
        });
        // Cancelling ends here, before m_IsEntering is set, so there is nothing to undo.
        if (!co_await box->ResultButton()) co_return;
        password = *typed;
    }
    // Up from here until the answer comes: taps on this or another room are dropped at the top of
    // the routine.
    m_IsEntering = true;
    CPvpWebRequest_RoomEnter enter;
    enter.MatchUID = room->MatchUID;
    enter.Password = password;
    const auto sent = Realtime().Request(std::move(enter));
    while (!sent->IsDone) co_await NextFrame();
    // Lowered on both outcomes. Were it left up after a refusal, no room could be entered until
    // the window was opened again.
    m_IsEntering = false;
    if (sent->IsSucceeded) co_return CUIManager::MoveWindow(MENU_STATE::PVP_FRIENDLY);
    // The answer has told the player why; the list shows what is known of the rooms now.
    m_ScrollView->UpdateCells();
}

// The room's members

void CUIPvpFriendlyLobbyScrollCell::UpdateContent(const Shared<CRoomUserData>& member) {
    m_RoomUserData = member;
    // Cells are reused, so one without a member has to be emptied or it would go on showing the
    // previous name and frame.
    if (!member) return Release();
    m_UserFrameItem->SetData(member->FavoriteCharID, member->CostumeID, member->FusionCharID, member->FrameID);
    m_UserNameText->SetText(member->UserName);
    std::vector<std::string> marks;
    if (member->IsMaster()) marks.push_back(GetML("SYS_FRIENDSHIP_ARENA_ROOM_MASTER"));
    if (member->IsMe()) marks.push_back(GetML("SYS_FRIENDSHIP_ARENA_ROOM_ME"));
    m_UserInfoText->SetText(Join(marks, " "));
    // A member who is neither the master nor the player has no marks: the name stands alone.
    m_UserInfoText->GetNode()->SetActive(!marks.empty());
    // The pick mark lives on the member, not on the cell. A cell that scrolls to another member
    // therefore takes over that member's mark here.
    SetState(member->State());
}

void CUIPvpFriendlyLobbyScrollCell::SetUser(const WSPvpRealtimeUserData& user) {
    m_UserFrameItem->SetData(user.FavoriteCharID, user.CostumeID, user.FusionCharID, user.FrameID);
    // This record carries the name in Base64, unlike CRoomUserData, whose name is shown as it
    // stands. It also says nothing of master or self, so the line for those marks is hidden.
    m_UserNameText->SetText(CExtension::DecodeBase64(user.HeroName));
    m_UserInfoText->GetNode()->SetActive(false);
}

void CUIPvpFriendlyLobbyScrollCell::Release() {
    m_UserFrameItem->Release();
    m_UserNameText->SetText({});
    m_UserInfoText->SetText({});
    m_UserInfoText->GetNode()->SetActive(false);
    SetState(MatchUserButtonState::None);
}

void CUIPvpFriendlyLobbyScrollCell::SetState(MatchUserButtonState state) {
    m_State = state;
    RefreshState();
}

void CUIPvpFriendlyLobbyScrollCell::RefreshState() {
    // The state is mapped to a sprite name, and a state with an empty name hides the icon.
    const std::string& sprite = m_StateSprite.GetValue(m_State);
    m_StateIconImage->GetNode()->SetActive(!sprite.empty());
    if (!sprite.empty()) CUtilUI::SetPvpLeagueIcon(m_StateIconImage, sprite);
}

void CUIPvpFriendlyLobbyScrollCell::UpdateSelection() {
    // Reads the mark from the member again, because ChangeUserState writes it there. Callers must
    // therefore update the members first and refresh the cells second.
    if (m_RoomUserData) m_State = m_RoomUserData->State();
    RefreshState();
}

void CUIPvpFriendlyLobbyScrollView::SelectCell(const Shared<CRoomUserData>& member) {
    // Starts from -1, no row, which also remains when the member is null or not in the list, as
    // with one who holds a battle slot. Rows are matched by UID, not by pointer; a match in the
    // fourth row gives 3.
    m_CurrentSelectIndex = -1;
    if (!member) return;
    const auto& rows = *CellData();
    const auto found = std::ranges::find_if(
        rows, [&](const Shared<CRoomUserData>& row) { return row && row->MatchUserUID == member->MatchUserUID; });
    if (found != rows.end()) m_CurrentSelectIndex = int(found - rows.begin());
}

void CUIPvpFriendlyLobbyScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CRoomUserData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto member = cell.As<CUIPvpFriendlyLobbyScrollCell>())
        member->IsSelectFunc = Guard([this](int index) { return index == m_CurrentSelectIndex; });
}

// A battle slot

void CUIPvpFriendlyBattleUser::SetUser(const Shared<CRoomUserData>& member) {
    // A UID of 0 stands for an empty slot, just like a null member.
    if (!member || member->MatchUserUID == 0) return Clear();
    UserData = member;
    m_InfoCtr->GetNode()->SetActive(true);
    if (m_EmptyObject) m_EmptyObject->SetActive(false);
    m_InfoCtr->UpdateContent(member);
    m_ReadyButton->GetNode()->SetActive(true);
    // Both players' buttons are visible, but only one's own can be pressed. A player who is ready
    // sees the text for cancelling on it, while the others see that this player is ready.
    m_ReadyButton->SetInteractable(member->IsMe());
    m_ReadyButton->SetButtonSelect(member->IsReady);
    m_ReadyButton->SetButtonText(GetML(!member->IsReady ? "SYS_FRIENDSHIP_ARENA_ROOM_BATTLE_READY"
                                       : member->IsMe() ? "SYS_CANCEL"
                                                        : "SYS_READY_COMPLETE"));
}

void CUIPvpFriendlyBattleUser::Clear() {
    UserData = nullptr;
    m_InfoCtr->Release();
    m_InfoCtr->GetNode()->SetActive(false);
    if (m_EmptyObject) m_EmptyObject->SetActive(true);
    m_ReadyButton->GetNode()->SetActive(false);
}

void CUIPvpFriendlyBattleUser::UserSelect(int64_t uid) {
    using enum MatchUserButtonState;
    // Marks what a tap on this slot would do with the chosen member. With A chosen, an empty slot
    // shows Add, A's own slot Remove and B's slot Change.
    SetState(!UserData ? Add : UserData->MatchUserUID == uid ? Remove : Change);
}

void CUIPvpFriendlyBattleUser::SetState(MatchUserButtonState state) {
    // An empty slot shows its mark over the empty place.
    m_InfoCtr->GetNode()->SetActive(UserData || state != MatchUserButtonState::None);
    if (m_EmptyObject) m_EmptyObject->SetActive(!UserData);
    m_InfoCtr->SetState(state);
}

void CUIPvpFriendlyBattleUser::RefreshState() {
    // An empty slot has no member to read a state from, so it keeps the mark it shows.
    if (UserData) SetState(UserData->State());
}

// The room

std::vector<WSPvpMatchReadyUser> CUIPvpFriendly::PickedSlots(std::array<std::optional<WSPvpMatchReadyUser>, 2> slots,
                                                             int index, int64_t uid) {
    // An empty result means there is nothing to send. Any other result has an entry for both
    // slots, with a default user in a vacant one, so emptying the last slot still gives a list of
    // two.
    if (index < 0 || size_t(index) >= slots.size()) return {};
    auto& target = slots[size_t(index)];
    // No one to place: an empty slot chosen first empties the occupied one tapped next, whose holder goes back to
    // the lobby; two empty slots change nothing.
    if (uid == 0 && !target) return {};
    // Finds the slot the member holds now. The result separates the cases below: none means a
    // newcomer from the lobby, the target itself means removal, and the other slot means a move.
    const auto from = std::ranges::find_if(slots, [&](const auto& slot) { return slot && slot->MatchUserUID == uid; });
    if (uid == 0) {
        target.reset();
    } else if (from == slots.end()) {
        // From the lobby: the holder goes back to it, and the newcomer is not ready yet.
        target = WSPvpMatchReadyUser{uid, false};
    } else if (&*from == &target) {
        target.reset();
    } else {
        // With A in slot 0 and B in slot 1, placing A in slot 1 gives B, A; if slot 1 was empty,
        // slot 0 becomes vacant instead. Either way both players have to declare themselves ready
        // again.
        std::swap(*from, target);
        for (auto& slot : slots)
            if (slot) slot->Ready = false;
    }
    std::vector<WSPvpMatchReadyUser> users;
    for (const auto& slot : slots) users.push_back(slot.value_or(WSPvpMatchReadyUser{}));
    return users;
}

MatchUserButtonState CUIPvpFriendly::UserState(MatchUserButtonState current, UI_MATCH_PICK_STATE pick, bool selected,
                                               bool holdsSlot, int selectedSlot) {
    using enum MatchUserButtonState;
    // While a slot is chosen, its holder shows Remove and all other members Change, as a tap on
    // them would place them there. While a member is chosen, only that member's mark changes and
    // the others keep theirs. Outside a pick no mark is left.
    switch (pick) {
        case UI_MATCH_PICK_STATE::NONE: return None;
        case UI_MATCH_PICK_STATE::PICK_SLOT:
            if (selected && holdsSlot) return Remove;
            return selectedSlot >= 0 ? Change : None;
        case UI_MATCH_PICK_STATE::PICK_USER: return selected ? Change : current;
        default: return current;
    }
}

void CUIPvpFriendly::Open() {
    // The window needs a current room. Without one the session is ended and a message shown, and
    // its button closes the notifications and leads home.
    if (Rooms().CurrentRoomData) return OpenUI();
    Realtime().PvpLogout();
    CUIMessageBox::NotifyMessage(GetML(Format("MATCH_ERROR_MESSAGE_{0}", 1102)))->SetButton([](bool) {
        CUIManager::Instance().CloseAllNotification();
        CUIManager::MoveToHome();
    });
}

TextHash CUIPvpFriendly::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_FRIENDSHIP_ARENA"); }

void CUIPvpFriendly::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE};
}

// The session survives a move to the settings or to the two real-time screens; a move to any other
// menu logs out, since the room depends on the session.
bool CUIPvpFriendly::OnBeforeMove(MENU_STATE menu) {
    switch (menu) {
        case MENU_STATE::SETTINGS:
        case MENU_STATE::PVP_REALTIME:
        case MENU_STATE::PVP_FRIENDLY: break;
        default: Realtime().PvpLogout(); break;
    }
    return true;
}

void CUIPvpFriendly::OnAwake() {
    m_UserScrollView->OnClickAction = Guard([this](const Shared<CRoomUserData>& member) { OnClickUserSelect(member); });
    m_ChatEmoticonScrollView->OnClickAction = Guard([this](const int& emoticonID) {
        const auto& ids = *m_ChatEmoticonScrollView->CellData();
        // The view reports an emoticon's id, while OnClickEmoticon wants its place in the list, so
        // the id is looked up: in a list 11, 12, 15 a tap on 15 passes 2.
        const auto found = std::ranges::find(ids, emoticonID);
        if (found != ids.end()) OnClickEmoticon(int(found - ids.begin()));
    });
}

void CUIPvpFriendly::OnOpen() {
    CUIWindow::OnOpen();
    // Clears the lists and the selection of an earlier room. The events are attached afterwards,
    // and the room pointer is taken before the three setters below, which read from it.
    Release();
    // Neither invitation popup outlives the room it was opened over.
    m_FriendlyInvitePopup = CUIManager::Instance().FindOpen<CUIPvpFriendlyInvitePopup>();
    if (m_FriendlyInvitePopup) m_FriendlyInvitePopup->CloseUI();
    m_InviteMessagePopup = CUIManager::Instance().FindOpen<CUIPvpInviteMessagePopup>();
    if (m_InviteMessagePopup) m_InviteMessagePopup->CloseUI();
    Realtime().AttachEvent(this);
    m_CurrentRoomData = Rooms().CurrentRoomData;
    SetChatInfo();
    SetRoomInfo();
    SetUserInfo();
}

void CUIPvpFriendly::OnClose() {
    Realtime().DetachEvent(this);
    // The room was left, or the window made way for another screen: a leave asked for meanwhile is not sent.
    const Handle<CUIWindow> question = std::exchange(m_LeaveQuestion, {});
    if (question && question->IsOpen) question->CloseUI();
    Release();
    CUIWindow::OnClose();
}

void CUIPvpFriendly::Release() {
    m_ChatDataList.clear();
    m_ChatScrollView->Release();
    m_ChatEmoticonScrollView->Release();
    m_ChatDealyTime = 0;
    m_SelectedChatIndex = 0;
    // -1 stands for no slot, as 0 is a real one; for the user 0 stands for no one. ReleaseSelect
    // uses the same values.
    m_SelectBattleIndex = -1;
    m_SelectedUserUID = 0;
    m_CurrentPickState = UI_MATCH_PICK_STATE::NONE;
    m_RoomUserList.clear();
    m_ObserverRoomUserList.clear();
    m_UserScrollView->Release();
    m_ChatEmoticonPopup->SetActive(false);
}

bool CUIPvpFriendly::IsMaster() const {
    // Also answers false without a room. The click handlers that test it first rely on this and
    // use m_CurrentRoomData without a check of their own.
    return m_CurrentRoomData && m_CurrentRoomData->IsMaster(Realtime().MyMatchUserUID);
}

// Brings the server's notices to the screen. The players' own requests to pick, get ready or leave
// change little here by themselves: the view follows when the matching event arrives. The order
// and types of the arguments have to match what the sender of each event packs.
void CUIPvpFriendly::HandleEvent(IEventType type, const EventArgs& args) {
    switch (type) {
        case IEventType::PVP_REAL_TIME_NOTI_CATCHED: return Realtime().StartGameEnter();
        case IEventType::PVP_REAL_TIME_STARTGAME: return StartGame();
        case IEventType::PVP_REAL_TIME_ROOM_EDIT: return SetRoomInfo();
        case IEventType::PVP_REAL_TIME_ROOM_EXIT:
            // The first argument is true when a message about the room's end is due; missing
            // arguments count as false. The window closes in both cases.
            if (!args.empty() && EventArg<bool>(args, 0))
                CUIMessageBox::NotifyMessage(GetML("SYS_FRIENDSHIP_ARENA_ROOM_BREAK_MES"));
            return BackClose();
        case IEventType::PVP_REAL_TIME_LOGIN_FAIL:
            CUIManager::Instance().CloseAllNotification();
            return CUIManager::MoveToHome();
        case IEventType::PVP_REAL_TIME_NOTI_ROOM_ENTER: return AddLobbyUser(EventArg<int64_t>(args, 0));
        case IEventType::PVP_REAL_TIME_NOTI_ROOM_EXIT: return RemoveLobbyUser(EventArg<int64_t>(args, 0));
        case IEventType::PVP_REAL_TIME_NOTI_ROOM_PICKUSER: return SetBattleUser();
        case IEventType::PVP_REAL_TIME_NOTI_ROOM_CHAT:
            return OnChatMessage(EventArg<int64_t>(args, 0), EventArg<std::string>(args, 1), EventArg<int>(args, 2),
                                 EventArg<DateTime>(args, 3).ToLocalTime());
        default: return;
    }
}

void CUIPvpFriendly::StartGame() {
    if (const Handle<CUIPvpDraft> draft = CUIManager::Instance().GetUI<CUIPvpDraft>()) draft->Open();
}

void CUIPvpFriendly::SetRoomInfo() {
    if (!m_CurrentRoomData) return;
    m_RoomNameText->SetText(m_CurrentRoomData->RoomName);
    m_RoomPrivateText->SetText(
        GetML(m_CurrentRoomData->IsPrivate ? "SYS_GUILD_JOIN_CONDITION_HIDE" : "SYS_FRIENDSHIP_ARENA_ROOM_OPEN_MES"));
    m_MatchRuleText->SetText(GetML(CSystemString::MATCH_RULE_NAMES[m_CurrentRoomData->MatchRule]));
}

void CUIPvpFriendly::SetChatInfo() {
    RefreshChatUserCount();
    m_ChatDataList.clear();
    m_ChatScrollView->Show(m_ChatDataList);
}

void CUIPvpFriendly::RefreshChatUserCount() {
    const int members = m_CurrentRoomData ? m_CurrentRoomData->MemberCount : 0;
    m_ChatUserCountText->SetText(GetML("SYS_FRIENDSHIP_ARENA_ROOM_CHAT", members, MemberLimit));
}

// Members without a battle slot, recognised by an index below 0: five members with both slots
// taken leave three. It uses the room without a check, so callers must have made sure there is
// one.
std::vector<Shared<CRoomUserData>> CUIPvpFriendly::Observers() const {
    std::vector<Shared<CRoomUserData>> observers;
    for (const auto& member : m_RoomUserList)
        if (member && m_CurrentRoomData->GetBattleUserIndex(member->MatchUserUID) < 0) observers.push_back(member);
    return observers;
}

void CUIPvpFriendly::SetUserInfo() {
    for (const auto& slot : m_BattleUserSlots) slot->Clear();
    m_RoomUserList.clear();
    if (!m_CurrentRoomData) return;
    m_RoomUserList = m_CurrentRoomData->GetRoomUserList();
    m_ObserverRoomUserList = Observers();
    // Stops at the shorter of the two lists, so a slot without a counterpart on either side is not
    // touched.
    for (size_t i = 0; i < m_BattleUserSlots.size() && i < m_CurrentRoomData->BattleSlotUsers.size(); ++i)
        m_BattleUserSlots[i]->SetUser(m_CurrentRoomData->BattleSlotUsers[i]);
    SetButtonState();
    // Members can still carry marks from an earlier pick, and filling the slots above shows them.
    // Resetting the selection afterwards wipes them from slots and members before the list is set.
    ReleaseSelect();
    SelectUser(nullptr);
    SetUserScrollView();
}

void CUIPvpFriendly::SetUserScrollView() {
    if (!m_CurrentRoomData) return;
    m_ObserverRoomUserList = Observers();
    m_UserScrollView->SetData(m_ObserverRoomUserList);
}

void CUIPvpFriendly::AddLobbyUser(int64_t uid) {
    if (!m_CurrentRoomData) return;
    // The member is looked up in the room and added only if its record is not listed yet, so a
    // repeated notice makes no second row. An unknown UID adds nothing, but the count and the list
    // are still refreshed.
    if (const auto member = m_CurrentRoomData->GetRoomUser(uid);
        member && std::ranges::find(m_RoomUserList, member) == m_RoomUserList.end())
        m_RoomUserList.push_back(member);
    SetButtonState();
    SetUserScrollView();
}

void CUIPvpFriendly::RemoveLobbyUser(int64_t uid) {
    if (!m_CurrentRoomData) return;
    const auto member = m_CurrentRoomData->GetTotalRoomUser(uid);
    std::erase_if(m_RoomUserList, [&](const auto& row) { return !row || row == member || row->MatchUserUID == uid; });
    // The member who left may have held a battle slot, so the slots are read again as well as the
    // lobby list.
    SetBattleUser();
    SetButtonState();
    SetUserScrollView();
}

void CUIPvpFriendly::SetBattleUser() {
    if (!m_CurrentRoomData) return;
    for (size_t i = 0; i < m_BattleUserSlots.size() && i < m_CurrentRoomData->BattleSlotUsers.size(); ++i)
        m_BattleUserSlots[i]->SetUser(m_CurrentRoomData->BattleSlotUsers[i]);
    SetUserScrollView();
    SetButtonState();
}

// Called after each change of members or slots, since both the member count and CanStart depend on
// them. The master's four buttons are hidden from everyone else.
void CUIPvpFriendly::SetButtonState() {
    RefreshChatUserCount();
    const bool master = IsMaster();
    m_RoomInviteMsgButton->GetNode()->SetActive(master);
    m_RoomSettingButton->GetNode()->SetActive(master);
    m_RoomInviteButton->GetNode()->SetActive(master);
    m_MatchStartButton->GetNode()->SetActive(master);
    m_MatchStartButton->SetInteractable(m_CurrentRoomData && m_CurrentRoomData->CanStart());
}

// The master's picks

void CUIPvpFriendly::OnClickBattleUser(int index) {
    if (!IsMaster() || index < 0 || size_t(index) >= m_BattleUserSlots.size()) return;
    const int64_t uid = m_CurrentRoomData->GetBattleUserUID(index);
    switch (m_CurrentPickState) {
        case UI_MATCH_PICK_STATE::NONE:
            for (size_t i = 0; i < m_BattleUserSlots.size(); ++i) {
                using enum MatchUserButtonState;
                // An empty slot marks only itself; the others keep what they show.
                if (uid == 0 && int(i) != index) continue;
                m_BattleUserSlots[i]->SetState(uid == 0 ? Add : int(i) == index ? Remove : Change);
            }
            m_SelectBattleIndex = index;
            // Becomes 0 for an empty slot. The next tap then has no one to place, which
            // PickedSlots treats as a case of its own.
            m_SelectedUserUID = uid;
            m_CurrentPickState = UI_MATCH_PICK_STATE::PICK_SLOT;
            break;
        case UI_MATCH_PICK_STATE::PICK_SLOT:
        case UI_MATCH_PICK_STATE::PICK_USER:
            // With no holder and no chosen member there is nothing to request, so the selection is
            // simply dropped.
            if (uid != 0 || m_SelectedUserUID != 0)
                Run(ReqPickUser(index, m_SelectedUserUID));
            else
                ReleaseSelect();
            m_CurrentPickState = UI_MATCH_PICK_STATE::NONE;
            break;
    }
    // The marks depend on the pick state, so they are worked out after it has changed, and only
    // then are the cells redrawn.
    for (const auto& member : m_RoomUserList) ChangeUserState(member);
    m_UserScrollView->UpdateCellsSelection();
}

void CUIPvpFriendly::OnClickUserSelect(const Shared<CRoomUserData>& member) {
    // Only the master pairs members with slots; for everyone else a tap on a member does nothing.
    if (!IsMaster() || !member) return;
    switch (m_CurrentPickState) {
        case UI_MATCH_PICK_STATE::PICK_USER:
            // A second tap on the same member takes the choice back.
            if (member->MatchUserUID == m_SelectedUserUID) return ReleaseSelect();
            m_CurrentPickState = UI_MATCH_PICK_STATE::NONE;
            return SelectUser(member);
        case UI_MATCH_PICK_STATE::PICK_SLOT: Run(ReqPickUser(m_SelectBattleIndex, member->MatchUserUID)); return;
        // The state is set before SelectUser, which works out the marks from it.
        case UI_MATCH_PICK_STATE::NONE: m_CurrentPickState = UI_MATCH_PICK_STATE::PICK_USER; return SelectUser(member);
    }
}

void CUIPvpFriendly::OnPointerClick() {
    // A click that reaches the window itself ends a pick that is under way.
    if (IsMaster() && m_CurrentPickState != UI_MATCH_PICK_STATE::NONE) ReleaseSelect();
}

void CUIPvpFriendly::SelectUser(const Shared<CRoomUserData>& member) {
    // Null only clears the row in the list. The chosen UID and the slots stay as they are, so a
    // full reset goes through ReleaseSelect.
    if (member) {
        m_SelectedUserUID = member->MatchUserUID;
        for (const auto& slot : m_BattleUserSlots) slot->UserSelect(member->MatchUserUID);
    }
    m_UserScrollView->SelectCell(member);
    for (const auto& row : m_RoomUserList) ChangeUserState(row);
    m_UserScrollView->UpdateCellsSelection();
}

void CUIPvpFriendly::ReleaseSelect() {
    for (const auto& slot : m_BattleUserSlots) slot->SetState(MatchUserButtonState::None);
    m_SelectedUserUID = 0;
    m_SelectBattleIndex = -1;
    m_CurrentPickState = UI_MATCH_PICK_STATE::NONE;
    // Comes last: with the state already NONE, each member's mark is worked out as None and the
    // cells are redrawn without marks.
    SelectUser(nullptr);
}

void CUIPvpFriendly::ChangeUserState(const Shared<CRoomUserData>& member) {
    if (!member || !m_CurrentRoomData) return;
    // The test for 0 matters after an empty slot was chosen: the selected UID is then 0 and no
    // member may count as selected.
    const bool selected = m_SelectedUserUID != 0 && member->MatchUserUID == m_SelectedUserUID;
    const bool holdsSlot = m_CurrentRoomData->GetBattleUserIndex(member->MatchUserUID) >= 0;
    member->SetState(UserState(member->State(), m_CurrentPickState, selected, holdsSlot, m_SelectBattleIndex));
}

void CUIPvpFriendly::RefreshState() {
    for (const auto& member : m_RoomUserList) ChangeUserState(member);
    m_UserScrollView->UpdateCellsSelection();
    for (const auto& slot : m_BattleUserSlots) slot->RefreshState();
}

Routine CUIPvpFriendly::ReqPickUser(int index, int64_t uid) {
    // Exactly two slots exist in the request, so other indexes are refused, among them the -1 that
    // stands for no slot.
    if ((index != 0 && index != 1) || !m_CurrentRoomData) co_return;
    // The room's own records change only with the server's notice: a refused pick leaves them as they were.
    std::array<std::optional<WSPvpMatchReadyUser>, 2> slots;
    for (size_t i = 0; i < slots.size(); ++i)
        if (const auto& holder = m_CurrentRoomData->BattleSlotUsers[i]) slots[i] = holder->ToWSData();
    CPvpWebRequest_RoomPickUser pick;
    pick.BattleUserList = PickedSlots(slots, index, uid);
    // PickedSlots found nothing to change, so no request is sent and the selection is dropped.
    if (pick.BattleUserList.empty()) co_return ReleaseSelect();
    const auto sent = Realtime().Request(std::move(pick));
    if (co_await sent) ReleaseSelect();
}

// Ready and start

void CUIPvpFriendly::OnClickReady(int index) {
    if (!m_CurrentRoomData || index < 0 || size_t(index) >= m_CurrentRoomData->BattleSlotUsers.size()) return;
    const auto& holder = m_CurrentRoomData->BattleSlotUsers[size_t(index)];
    // Players can change only their own readiness, even if another slot's index comes in.
    if (!holder || !holder->IsMe()) return;
    CPvpWebRequest_RoomReady ready;
    // Sends the opposite of the current state and leaves the record alone here; the button's text
    // changes when SetUser next fills the slot.
    ready.Ready = !holder->IsReady;
    Realtime().Request(std::move(ready));
}

void CUIPvpFriendly::OnClickMatchStart() {
    // Tests CanStart again at the click, since the room may have changed after the button was last
    // refreshed.
    if (!IsMaster() || !m_CurrentRoomData->CanStart()) return;
    Realtime().Request(CPvpWebRequest_RoomStart());
}

// The chat

void CUIPvpFriendly::OnSubmitChat() {
    const std::string text = m_ChatInputField->Text();
    // 0 as the emoticon marks a plain text line; OnClickEmoticon does the reverse and sends an id
    // with no text.
    if (!text.empty()) ChatSend(text, 0);
}

void CUIPvpFriendly::ChatSend(const std::string& text, int emoticon) {
    // Texts and emoticons share one waiting time. A line sent too soon is dropped, but the typed
    // text stays in the field, because only CoChatSend empties it.
    if (!CUtilUI::IsTimeElapsed(m_ChatDealyTime, ChatDelay)) return;
    m_ChatDealyTime = Time::RealNow();
    // The bad words are replaced while the text is still readable, before CoChatSend turns it into
    // Base64.
    Run(CoChatSend(CUtilUI::ChangeBadWordChat(text), emoticon));
}

Routine CUIPvpFriendly::CoChatSend(std::string text, int emoticon) {
    CPvpWebRequest_RoomChat chat;
    chat.Chat = CExtension::EncodeBase64(text);
    chat.EmoticonNum = emoticon;
    const auto sent = Realtime().Request(std::move(chat));
    // Waits for the answer but does not look at it: the field is emptied and the emoticon popup
    // closed whether or not the line was accepted.
    co_await sent;
    m_ChatInputField->SetText({});
    m_ChatEmoticonPopup->SetActive(false);
}

void CUIPvpFriendly::OnClickEmoticonPopup() {
    const bool shown = !m_ChatEmoticonPopup->IsActive();
    m_ChatEmoticonPopup->SetActive(shown);
    if (!shown) return;
    // The list is filled on the first showing only, until Release empties it. Later showings
    // scroll to the emoticon used last.
    if (!m_ChatEmoticonScrollView->CellData()->empty()) {
        m_ChatEmoticonScrollView->GotoCell(m_SelectedChatIndex, JumpOffset::Center);
        return;
    }
    std::vector<int> ids;
    for (const auto& row : TextTables::Instance().GetEmoticonTemplets().All()) ids.push_back(row->ID);
    m_ChatEmoticonScrollView->SetData(std::move(ids));
}

void CUIPvpFriendly::OnClickEmoticon(int position) {
    const auto& ids = *m_ChatEmoticonScrollView->CellData();
    if (position < 0 || size_t(position) >= ids.size()) return;
    m_SelectedChatIndex = position;
    // The line carries the emoticon's own id, which every member's chat can show.
    ChatSend({}, ids[size_t(position)]);
}

void CUIPvpFriendly::OnChatMessage(int64_t uid, const std::string& text, int emoticon, DateTime time) {
    // Name and picture come from the sender's record in the room, so a line from someone who is no
    // longer there is logged and not shown.
    const auto member = m_CurrentRoomData ? m_CurrentRoomData->GetRoomUser(uid) : nullptr;
    if (!member) return CDebug::Log(Format("not found user in the room. uid : {0}", uid));
    m_ChatDataList.push_back(SChatData::From(*member, text, emoticon, time, uid == Realtime().MyMatchUserUID));
    m_ChatScrollView->Show(m_ChatDataList);
}

// Invitations and settings

void CUIPvpFriendly::OnClickRoomInvite() {
    if (!IsMaster()) return;
    m_FriendlyInvitePopup = CUIManager::Instance().GetUI<CUIPvpFriendlyInvitePopup>();
    if (m_FriendlyInvitePopup) m_FriendlyInvitePopup->Open();
}

Routine CUIPvpFriendly::CoInviteMessage() {
    // Nothing is offered unless the match counts as matched.
    if (!Realtime().PvpRealtimeMatch().IsMatched()) co_return;
    m_InviteMessagePopup = CUIManager::Instance().GetUI<CUIPvpInviteMessagePopup>();
    const Handle<CUIPvpInviteMessagePopup> popup = m_InviteMessagePopup;
    if (!popup) co_return;
    const CHAT_TYPE channel = co_await popup->Open();
    // Room and player are read after the popup has answered, because either may have gone while it
    // was open. Any choice other than the normal or the guild channel sends nothing.
    const auto room = Rooms().CurrentRoomData;
    const auto me = Realtime().GetMyUserData();
    if ((channel != CHAT_TYPE::CT_NORMAL && channel != CHAT_TYPE::CT_GUILD) || !room || !me) co_return;
    CChattingManager::Instance().RequestInvitePvp(0, channel, *me, *room);
}

void CUIPvpFriendly::OnClickRoomEdit() {
    if (!IsMaster()) return;
    // The popup that creates rooms also edits them. This window takes up the new settings when the
    // room's edit event calls SetRoomInfo.
    if (const Handle<CUIPvpRoomCreatePopup> popup = CUIManager::Instance().GetUI<CUIPvpRoomCreatePopup>())
        popup->Open(CUIPvpRoomCreatePopup::ROOM_CREATE_TYPE::EDIT);
}

// Leaving

bool CUIPvpFriendly::OnTopMenuBackStep() {
    // An earlier question still open is closed first, so pressing back repeatedly does not pile up
    // boxes.
    if (m_LeaveQuestion && m_LeaveQuestion->IsOpen) m_LeaveQuestion->CloseUI();
    m_LeaveQuestion = CUIMessageBox::QuestionMessage(GetML("SYS_FRIENDSHIP_ARENA_ROOM_LEAVE_MES"))
                          ->SetButton(Guard([this](bool confirmed) {
                              if (confirmed) Run(CoLeave());
                          }));
    // The step back is refused for now. A confirmed answer requests the exit, and the window
    // closes when the room's exit event arrives.
    return false;
}

Routine CUIPvpFriendly::CoLeave() {
    // The window closes on the room's exit, which the answer brings.
    if (Realtime().CurrentMatchInfo().IsMatchStarted) co_return;
    co_await Realtime().Request(CPvpWebRequest_RoomExit());
}
