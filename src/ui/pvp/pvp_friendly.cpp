#include "ui/pvp/pvp_friendly.h"

#include "engine/io/crypto.h"
#include "engine/scene/clock.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "features/chat/chatting_manager.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/debug.h"
#include "foundation/system_names.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/text_colors.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_draft.h"
#include "ui/pvp/pvp_invite.h"
#include "ui/pvp/pvp_room_create.h"

#include <optional>

namespace {

CPVPRealTimeManager& Realtime() { return CPVPRealTimeManager::PRMInstance(); }
CPvpRealtimeRoom& Rooms() { return Realtime().PvpRealtimeRoom(); }

std::string MemberCountText(int count) {
    return GetML("SYS_FRIENDSHIP_ARENA_ROOM_MEMBER", Format("{0}/{1}", count, CUIPvpFriendly::ShownMembers));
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
    m_EnterButton->SetInteractable(room->Status == ROOM_STATUS::ROOM_CREATE);
}

void CUIPvpFriendlySearchScrollCell::OnClickRoomEnter() {
    if (const auto enter = OnClickRoomEnterAction; enter && m_CurrentData) enter(m_CurrentData);
}

void CUIPvpFriendlySearchScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CPvpRoomData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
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
    m_IsEntering = false;
    if (m_CurrentMatchUID <= 0) {
        m_PrivateRoomToggle->SetIsOnWithoutNotify(false);
        m_SearchInputField->SetTextWithoutNotify({});
        m_SearchRefreshTime = 0;
        SetRoomList({}, false);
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
    Exit();
    return true;
}

void CUIPvpFriendlySearch::Exit() {
    Realtime().PvpLogout();
    BackClose();
}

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
    Run(ReqRoomList(m_SearchInputField->Text(), 1));
    m_SearchInputField->SetTextWithoutNotify({});
}

void CUIPvpFriendlySearch::OnFriendSearchInputEnd(std::string) { OnClickSearch(); }

void CUIPvpFriendlySearch::OnTogglePublicOnly(bool on) { SetRoomList(Rooms().OrderedRoomList(), on); }

Routine CUIPvpFriendlySearch::ReqRoomList(std::string name, int page) {
    if (name.empty()) {
        // A refresh of the whole list waits its turn; a search by name does not.
        const double now = Time::RealNow();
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
    if (sent->IsSucceeded) SetRoomList(Rooms().OrderedRoomList(), false);
}

std::vector<Shared<CPvpRoomData>> CUIPvpFriendlySearch::ShownRooms(std::vector<Shared<CPvpRoomData>> rooms,
                                                                   bool publicOnly) {
    if (publicOnly) std::erase_if(rooms, [](const auto& room) { return !room || room->IsPrivate; });
    return rooms;
}

void CUIPvpFriendlySearch::SetRoomList(const std::vector<Shared<CPvpRoomData>>& rooms, bool publicOnly) {
    const auto shown = ShownRooms(rooms, publicOnly);
    m_ScrollView->SetData(shown, false, true);
    m_NoRoomText->GetNode()->SetActive(shown.empty());
}

Routine CUIPvpFriendlySearch::CoCreateRoom() {
    const Handle<CUIPvpRoomCreatePopup> popup = CUIManager::Instance().GetUI<CUIPvpRoomCreatePopup>();
    if (!popup) co_return;
    const bool created = co_await popup->Open(CUIPvpRoomCreatePopup::ROOM_CREATE_TYPE::CREATE);
    if (created) CUIManager::MoveWindow(MENU_STATE::PVP_FRIENDLY);
}

Routine CUIPvpFriendlySearch::RoomEnter(Shared<CPvpRoomData> room) {
    if (!room || m_IsEntering) co_return;
    std::string password;
    if (room->IsPrivate) {
        const auto typed = MakeShared<std::string>();
        const auto box =
            CUIMessageBox::QuestionMessage(GetML("SYS_FRIENDSHIP_ARENA_ROOM_PRIVATE_ENTER"), room->RoomName)
                ->SetInputField(GetML("SYS_FRIENDSHIP_ARENA_ROOM_PASSWORD_MES"), InputContent::Alphanumeric);
        Handle<CUIMessageBox> asked = box;
        box->SetConfirmCheck([asked, typed] {
            if (asked) *typed = asked->InputString();
            return true;
        });
        if (!co_await box->ResultButton()) co_return;
        password = *typed;
    }
    m_IsEntering = true;
    CPvpWebRequest_RoomEnter enter;
    enter.MatchUID = room->MatchUID;
    enter.Password = password;
    const auto sent = Realtime().Request(std::move(enter));
    while (!sent->IsDone) co_await NextFrame();
    m_IsEntering = false;
    if (sent->IsSucceeded) co_return CUIManager::MoveWindow(MENU_STATE::PVP_FRIENDLY);
    // The answer has told the player why; the list shows what is known of the rooms now.
    m_ScrollView->RefreshCells();
}

// The room

TextHash CUIPvpFriendly::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_FRIENDSHIP_ARENA"); }

void CUIPvpFriendly::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE};
}

void CUIPvpFriendly::OnOpen() {
    CUIWindow::OnOpen();
    Realtime().AttachEvent(this);
    m_IsStarting = false;
    // Neither invitation popup outlives the room it was opened over.
    if (const auto invite = CUIManager::Instance().FindOpen<CUIPvpFriendlyInvitePopup>()) invite->CloseUI();
    if (const auto message = CUIManager::Instance().FindOpen<CUIPvpInviteMessagePopup>()) message->CloseUI();
    SetRoomInfo();
}

void CUIPvpFriendly::OnClose() {
    Realtime().DetachEvent(this);
    CUIWindow::OnClose();
}

void CUIPvpFriendly::HandleEvent(IEventType type, const EventArgs&) {
    switch (type) {
        case IEventType::PVP_REAL_TIME_NOTI_CATCHED:
            if (m_IsStarting) return;
            m_IsStarting = true;
            return Realtime().StartGameEnter();
        case IEventType::PVP_REAL_TIME_STARTGAME:
            CloseUI();
            if (const Handle<CUIPvpDraft> draft = CUIManager::Instance().GetUI<CUIPvpDraft>()) draft->Open();
            return;
        case IEventType::PVP_REAL_TIME_ROOM_EXIT:
            if (!Rooms().CurrentRoomData) return CUIManager::MoveWindow(MENU_STATE::PVP_FRIENDLYLIST);
            return SetRoomInfo();
        default: return SetRoomInfo();
    }
}

void CUIPvpFriendly::SetRoomInfo() {
    const auto room = Rooms().CurrentRoomData;
    if (!room) return;
    m_RoomNameText->SetText(room->RoomName);
    m_RoomPrivateText->SetText(PrivacyText(room->IsPrivate));
    const auto members = room->GetRoomUserList();
    m_ChatUserCountText->SetText(MemberCountText(int(members.size())));
    for (size_t row = 0; row < m_UserRows.size(); ++row) {
        const bool shown = row < members.size();
        m_UserRows[row]->SetActive(shown);
        if (!shown) continue;
        const auto& member = members[row];
        std::string line = member->UserName;
        if (member->IsMaster()) line += "  " + GetML("SYS_FRIENDSHIP_ARENA_ROOM_MASTER");
        if (member->IsMe()) line += "  " + GetML("SYS_FRIENDSHIP_ARENA_ROOM_ME");
        m_UserInfoText[row]->SetText(line);
    }
    bool meReady = false;
    bool mePicked = false;
    for (size_t slot = 0; slot < m_BattleUserText.size() && slot < room->BattleSlotUsers.size(); ++slot) {
        const auto& user = room->BattleSlotUsers[slot];
        m_BattleUserText[slot]->SetText(user ? user->UserName : std::string("-"));
        m_BattleStateText[slot]->SetText(
            GetML(user && user->IsReady ? "SYS_READY_COMPLETE" : "SYS_FRIENDSHIP_ARENA_STATE_WAIT"));
        if (user && user->IsMe()) {
            mePicked = true;
            meReady = user->IsReady;
        }
    }
    const bool master = room->IsMaster(Realtime().MyMatchUserUID);
    m_PickButton->SetActive(master);
    m_ReadyButton->SetActive(mePicked);
    m_ReadyText->SetText(GetML(meReady ? "SYS_CANCEL" : "SYS_FRIENDSHIP_ARENA_ROOM_BATTLE_READY"));
    m_MatchStartButton->SetActive(master && room->CanStart());
    m_RoomSettingButton->SetActive(master);
    m_RoomInviteButton->SetActive(master);
    m_RoomInviteMsgButton->SetActive(master);
}

void CUIPvpFriendly::OnClickRoomInvite() {
    const auto room = Rooms().CurrentRoomData;
    if (!room || !room->IsMaster(Realtime().MyMatchUserUID)) return;
    if (const Handle<CUIPvpFriendlyInvitePopup> popup = CUIManager::Instance().GetUI<CUIPvpFriendlyInvitePopup>())
        popup->Open();
}

Routine CUIPvpFriendly::CoInviteMessage() {
    if (!Realtime().PvpRealtimeMatch().IsMatched()) co_return;
    const Handle<CUIPvpInviteMessagePopup> popup = CUIManager::Instance().GetUI<CUIPvpInviteMessagePopup>();
    if (!popup) co_return;
    const CHAT_TYPE channel = co_await popup->Open();
    const auto room = Rooms().CurrentRoomData;
    const auto me = Realtime().GetMyUserData();
    if (channel == CHAT_TYPE::CT_INVALID || !room || !me) co_return;
    CChattingManager::Instance().RequestInvitePvp(0, channel, *me, *room);
}

void CUIPvpFriendly::OnClickRoomEdit() {
    const auto room = Rooms().CurrentRoomData;
    if (!room || !room->IsMaster(Realtime().MyMatchUserUID)) return;
    if (const Handle<CUIPvpRoomCreatePopup> popup = CUIManager::Instance().GetUI<CUIPvpRoomCreatePopup>())
        popup->Open(CUIPvpRoomCreatePopup::ROOM_CREATE_TYPE::EDIT);
}

void CUIPvpFriendly::OnClickUserSelect() {
    const auto room = Rooms().CurrentRoomData;
    if (!room) return;
    // The master fights the first other member; the server decides who is ready.
    CPvpWebRequest_RoomPickUser pick;
    pick.BattleUserList.push_back({Realtime().MyMatchUserUID, false});
    for (const auto& member : room->GetRoomUserList())
        if (!member->IsMe()) {
            pick.BattleUserList.push_back({member->MatchUserUID, false});
            break;
        }
    Realtime().Request(std::move(pick));
}

void CUIPvpFriendly::OnClickReady() {
    const auto room = Rooms().CurrentRoomData;
    if (!room) return;
    const auto me = room->GetRoomUser(Realtime().MyMatchUserUID);
    CPvpWebRequest_RoomReady ready;
    ready.Ready = !(me && me->IsReady);
    Realtime().Request(std::move(ready));
}

void CUIPvpFriendly::OnClickStart() {
    const auto room = Rooms().CurrentRoomData;
    if (!room || !room->CanStart()) return;
    Realtime().Request(CPvpWebRequest_RoomStart());
}

void CUIPvpFriendly::OnClickLeave() {
    CUIMessageBox::OpenMessage(GetML("SYS_FRIENDSHIP_ARENA"), GetML("SYS_FRIENDSHIP_ARENA_ROOM_LEAVE_MES"))
        ->SetButton([](bool confirmed) {
            if (!confirmed) return;
            Realtime().Request(CPvpWebRequest_RoomExit());
            CUIManager::MoveWindow(MENU_STATE::PVP_LOBBY);
        });
}

bool CUIPvpFriendly::OnTopSubMenuBackStep() {
    OnClickLeave();
    return true;
}
