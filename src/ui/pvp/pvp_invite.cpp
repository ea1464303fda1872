/*
 * Fills two popups that invite players into a real-time match room. The list popup turns friends
 * or guild members into rows, drops those not seen recently, and hands the rows to a scroll view.
 * A click on a row's invite button travels from the cell through the scroll view to the popup,
 * which sends a whisper through the chat. The message popup sends nothing itself: it hands its
 * caller the chosen channel through a shared result, which has to be filled before the popup
 * closes.
 */
#include "ui/pvp/pvp_invite.h"

#include "assets/sound_manager.h"
#include "engine/scene/clock.h"
#include "engine/ui/text.h"
#include "features/chat/chatting_manager.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_messages.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/ui_manager.h"
#include "ui/social/user_detail_popup.h"
#include "ui/thumbnails/user_frame.h"

namespace {

CPVPRealTimeManager& InviteRealtime() { return CPVPRealTimeManager::PRMInstance(); }

// The guild object can exist while its uid is 0, and that counts as having no guild, just as a
// null one does.
bool InviterHasGuild() {
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    return guild && guild->m_nGuildUID != 0;
}

// The span must lie from zero up to, but not including, five minutes: 4:59 passes, 5:00 does not.
// A negative span is rejected as well.
bool IsInvitablyOnline(TimeSpan since) {
    return since >= TimeSpan::Zero() && since < TimeSpan::FromMinutes(CUIPvpFriendlyInvitePopup::OnlineMinutes);
}

/// Whether more than the spacing has passed since `last`, which is then noted.
bool IsInviteRefreshDue(double& last) {
    // A `last` of 0 means that nothing was asked for yet, so the first call is due at once. With
    // 100 noted, a call at 110 is still refused and one at 110.5 goes through.
    const double now = Time::RealNow();
    if (last > 0 && now - last <= CUIPvpFriendlyInvitePopup::RefreshSpacing) return false;
    // Noted before the caller sends its request, so a second call made while the answer is still
    // under way uses the held list instead of asking again.
    last = now;
    return true;
}

}  // namespace

// The rows

void CUIPvpFriendlyInviteScrollCell::UpdateContent(const SInviteUserData& row) {
    // An empty row leaves the cell as it was.
    if (row.UserUID == 0) return;
    // The cell keeps its own copy, because `OnClickInvite` later passes it on without any access
    // to the popup's list.
    m_CurrentData = row;
    m_UserFrameItem->SetData(row.FavoriteCharID, row.CostumeID, row.FusionCharID, row.FrameID);
    m_UserNameText->SetText(row.UserName);
    m_BattlePowerText->SetText(Format("{0:N0}", row.BattlePower));
    m_InviteButton->SetInteractable(!row.IsInvited);
}

void CUIPvpFriendlyInviteScrollCell::Release() {
    CUIReuseCell::Release();
    m_UserFrameItem->Release();
}

void CUIPvpFriendlyInviteScrollCell::OnClickInvite() {
    // Only this cell's copy is marked: redrawn from the popup's list, the row can be invited again.
    m_CurrentData.IsInvited = true;
    // Dimmed at once, without waiting for the chat, so a second click cannot send the same
    // invitation twice.
    m_InviteButton->SetInteractable(false);
    // The callback is copied into a local first, so it stays alive even if the member is replaced
    // while it runs.
    if (const auto invite = OnClickInviteAction) invite(m_CurrentData);
}

// Links each new cell to the view. The view's own action is looked up at the time of the click, so
// the popup may set it before or after the cells are made.
void CUIPvpFriendlyInviteScrollView::InitializeCell(Handle<CUIReuseCell<SInviteUserData>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto row = cell.As<CUIPvpFriendlyInviteScrollCell>())
        row->OnClickInviteAction = Guard([this](const SInviteUserData& entry) {
            if (const auto invite = OnClickInviteAction) invite(entry);
        });
}

// The invite list

std::vector<SInviteUserData> CUIPvpFriendlyInvitePopup::FriendRows(const std::vector<Shared<CFriendData>>& friends) {
    std::vector<SInviteUserData> rows;
    for (const auto& entry : friends) {
        // Null entries are skipped along with the friends who are away, so the result can be
        // shorter than the input or empty.
        if (!entry || !IsInvitablyOnline(entry->LastConnectTimeSpan)) continue;
        // `IsInvited` is left at false, so a list built anew offers the invite button again for
        // everyone. `CostumeID` stays at 0.
        rows.push_back({.InviteType = UI_MATCH_INVITE_TYPE::FRIEND,
                        .UserUID = entry->FriendUID,
                        .FavoriteCharID = entry->FavoriteCharacterID,
                        .FusionCharID = entry->FusionCharID,
                        .FrameID = entry->FrameID,
                        .UserName = entry->FriendName,
                        .BattlePower = entry->BattlePower});
    }
    return rows;
}

std::vector<SInviteUserData> CUIPvpFriendlyInvitePopup::GuildRows(
    const std::vector<Shared<CGuildMemberInfo>>& members) {
    std::vector<SInviteUserData> rows;
    for (const auto& member : members) {
        // The member list can contain the player too, who must not be offered as a guest in their
        // own room.
        if (!member || member->UserUID == CPlayer::UserUID() || !IsInvitablyOnline(member->LastConnectTimeSpan()))
            continue;
        rows.push_back({.InviteType = UI_MATCH_INVITE_TYPE::GUILD,
                        .UserUID = member->UserUID,
                        .FavoriteCharID = member->FavoriteCharacterID,
                        .FrameID = member->FrameID,
                        .UserName = member->Name,
                        .BattlePower = member->BattlePower});
    }
    return rows;
}

void CUIPvpFriendlyInvitePopup::OnAwake() {
    PopupWindow::OnAwake();
    m_InviteScrollView->OnClickAction = Guard([this](const SInviteUserData& row) { OnClickUser(row); });
    m_InviteScrollView->OnClickInviteAction = Guard([this](const SInviteUserData& row) { OnClickInvite(row); });
}

void CUIPvpFriendlyInvitePopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_TweenGroupPlayer->Play("Open");
    // Set without notifying, so the tab's click handler is not relied on for the first list; it is
    // started below.
    m_TabToggleGroup->SetIsOnWithoutNotify(int(UI_MATCH_INVITE_TYPE::FRIEND));
    m_TabToggleGroup->SetInteractable(int(UI_MATCH_INVITE_TYPE::GUILD), InviterHasGuild());
    // Must come before `SetList`, which drops its rows when its type is not the current tab. If
    // the popup was last left on the guild tab, the friends would otherwise never appear.
    m_CurrentTabType = UI_MATCH_INVITE_TYPE::FRIEND;
    Run(SetList(UI_MATCH_INVITE_TYPE::FRIEND));
}

// Clicking the tab already shown does nothing, so it causes no reload. Without a guild there is no
// switching at all, and the list stays on the friends that `OnOpen` chose.
void CUIPvpFriendlyInvitePopup::OnClickTab(int index) {
    const auto type = UI_MATCH_INVITE_TYPE(index);
    if (type == m_CurrentTabType || !InviterHasGuild()) return;
    m_CurrentTabType = type;
    Run(SetList(type));
}

// Asks the server only when the tab's own spacing has run out, and otherwise builds the rows from
// the held data without waiting. The two tabs keep separate times, so loading the friends does not
// hold back the first request for the guild.
Routine CUIPvpFriendlyInvitePopup::SetList(UI_MATCH_INVITE_TYPE type) {
    std::vector<SInviteUserData> rows;
    if (type == UI_MATCH_INVITE_TYPE::FRIEND) {
        if (IsInviteRefreshDue(m_FriendRefreshTime)) co_await CPlayer::Friends().InfoFriendRequest();
        if (const auto friends = CPlayer::Friends().GetFriendDataList(FRIEND_TYPE::FRIEND))
            rows = FriendRows(friends->List());
    } else {
        if (IsInviteRefreshDue(m_GuildRefreshTime)) co_await CNetwork::Request(CWebREQ_GuildMemberList());
        // Read after the wait, so the rows come from the guild as it stands then. Without a guild
        // the rows stay empty and the text for an empty list appears.
        if (const auto& guild = CPlayer::Guild().m_MyGuildInfo) rows = GuildRows(guild->m_MyGuildMemberList);
    }
    // The tab may have changed while the answer came.
    if (type != m_CurrentTabType) co_return;
    // The emptiness has to be read before the next line moves the rows away.
    m_NoUserText->GetNode()->SetActive(rows.empty());
    m_InviteScrollView->SetData(std::move(rows));
}

void CUIPvpFriendlyInvitePopup::OnClickUser(const SInviteUserData& row) {
    if (row.UserUID != 0) Run(CUIUserDetailPopup::OpenUserDetail(row.UserUID));
}

void CUIPvpFriendlyInvitePopup::OnClickInvite(const SInviteUserData& row) {
    const auto room = InviteRealtime().PvpRealtimeRoom().CurrentRoomData;
    const auto me = InviteRealtime().GetMyUserData();
    // Both pointers are dereferenced below, so a missing room or missing own data ends the call
    // here. Without a valid match uid nothing is sent either.
    if (row.UserUID == 0 || InviteRealtime().PvpRealtimeMatch().MatchUID <= 0 || !room || !me) return;
    CChattingManager::Instance().RequestInvitePvp(row.UserUID, CHAT_TYPE::CT_WHISPER, *me, *room);
}

// The channel of the invitation

Shared<WindowResult<CHAT_TYPE>> CUIPvpInviteMessagePopup::Open() {
    const auto result = NewResult();
    // Preset to no choice, so a popup closed without sending reports `CT_INVALID`; only `Send`
    // overwrites it.
    result->Value = CHAT_TYPE::CT_INVALID;
    OpenUI();
    return result;
}

void CUIPvpInviteMessagePopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_TweenGroupPlayer->Play("Open");
    m_GuildInviteButton->SetInteractable(InviterHasGuild());
}

// The guild is checked again on the click, since it was last looked at when the popup opened and
// the player may have left it since.
void CUIPvpInviteMessagePopup::OnClickSendGuild() {
    if (InviterHasGuild()) Send(CHAT_TYPE::CT_GUILD, "SYS_FRIENDSHIP_ARENA_ROOM_CHAT_INVATE_GUILD_MES");
}

void CUIPvpInviteMessagePopup::Send(CHAT_TYPE type, const char* message) {
    CUIManager::Instance().SimpleMessage(GetML(message));
    // The choice must be stored before `TweenClose`, because `Close` marks the result as done and
    // whoever waits for it may then read the value.
    m_Result->Value = type;
    TweenClose();
}

void CUIPvpInviteMessagePopup::Close() {
    m_Result->Done();
    PopupWindow::Close();
}

void CUIPvpInviteMessagePopup::OnClose() {
    // However it was closed, the room goes on; without a choice it posts nothing.
    m_Result->Done();
    PopupWindow::OnClose();
}
