#include "ui/pvp/pvp_friendly.h"

#include "engine/io/crypto.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_draft.h"

namespace {

CPVPRealTimeManager& Realtime() { return CPVPRealTimeManager::PRMInstance(); }
CPvpRealtimeRoom& Rooms() { return Realtime().PvpRealtimeRoom(); }

std::string MemberCountText(int count) {
    return Format("{0} {1}", GetML("SYS_FRIENDSHIP_ARENA_ROOM_MEMBER"), Format("{0}/{1}", count, 10));
}

}  // namespace

// The list

TextHash CUIPvpFriendlySearch::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_FRIENDSHIP_ARENA"); }

void CUIPvpFriendlySearch::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE};
}

void CUIPvpFriendlySearch::OnOpen() {
    CUIWindow::OnOpen();
    Realtime().AttachEvent(this);
    m_RoomNameInputField->SetTextWithoutNotify(GetML("SYS_FRIENDSHIP_ARENA_ROOM_NAME_01"));
    m_PasswordInputField->SetTextWithoutNotify(std::string());
    ShowRooms();
    OnClickSearch();
}

void CUIPvpFriendlySearch::OnClose() {
    Realtime().DetachEvent(this);
    m_CoCreate.Stop();
    m_IsCreating = false;
    CUIWindow::OnClose();
}

void CUIPvpFriendlySearch::HandleEvent(IEventType type, const EventArgs&) {
    if (type == IEventType::PVP_REAL_TIME_ROOM_REFRESH) ShowRooms();
}

void CUIPvpFriendlySearch::OnClickSearch() { Run(CoSearch()); }

Routine CUIPvpFriendlySearch::CoSearch() {
    const auto sent = Realtime().Request(CPvpWebRequest_RoomList());
    while (!sent->IsDone) co_await NextFrame();
    ShowRooms();
}

void CUIPvpFriendlySearch::ShowRooms() {
    m_ShownMatchUIDs.clear();
    const auto rooms = Rooms().OrderedRoomList();
    for (size_t row = 0; row < m_RoomRows.size(); ++row) {
        const bool shown = row < rooms.size();
        m_RoomRows[row]->SetActive(shown);
        if (!shown) continue;
        const auto& room = rooms[row];
        m_ShownMatchUIDs.push_back(room->MatchUID);
        m_RoomNameText[row]->SetText(room->RoomName);
        m_UserCountText[row]->SetText(MemberCountText(room->MemberCount));
        m_PrivateText[row]->SetText(
            GetML(room->IsPrivate ? "SYS_FRIENDSHIP_ARENA_PRIVATE" : "SYS_FRIENDSHIP_ARENA_PUBLIC"));
    }
    m_NoRoomText->GetNode()->SetActive(rooms.empty());
}

void CUIPvpFriendlySearch::OnClickRoomEnter(int index) {
    if (index < 0 || index >= int(m_ShownMatchUIDs.size())) return;
    const auto current = Rooms().CurrentRoomData;
    // The player's own room is the one here that can be entered.
    if (current && current->MatchUID == m_ShownMatchUIDs[size_t(index)])
        return CUIManager::MoveWindow(MENU_STATE::PVP_FRIENDLY);
    CUIMessageBox::NotifyMessage(GetML("SYS_FRIENDSHIP_ARENA_ROOM_PRIVATE_ENTER"));
}

void CUIPvpFriendlySearch::OnClickCreateRoom() {
    if (m_IsCreating) return;
    if (Rooms().CurrentRoomData) return CUIManager::MoveWindow(MENU_STATE::PVP_FRIENDLY);
    if (m_RoomNameInputField->Text().empty())
        return void(CUIMessageBox::NotifyMessage(GetML("SYS_FRIENDSHIP_ARENA_ROOM_OPEN_MES")));
    m_IsCreating = true;
    m_CoCreate = Run(CoCreate());
}

Routine CUIPvpFriendlySearch::CoCreate() {
    CPvpWebRequest_RoomCreate create;
    create.Name = Crypto::ToBase64(m_RoomNameInputField->Text());
    create.Password = m_PasswordInputField->Text();
    create.MatchRule = MATCH_RULE::BAN_PICK;
    const auto sent = Realtime().Request(std::move(create));
    while (!sent->IsDone) co_await NextFrame();
    m_IsCreating = false;
    if (sent->IsSucceeded && Rooms().CurrentRoomData) CUIManager::MoveWindow(MENU_STATE::PVP_FRIENDLY);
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
    m_RoomPrivateText->SetText(GetML(room->IsPrivate ? "SYS_FRIENDSHIP_ARENA_PRIVATE" : "SYS_FRIENDSHIP_ARENA_PUBLIC"));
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
