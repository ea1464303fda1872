/*
 * Draws chat lines in two kinds of reusable cell, one for the chat log and one for the room chat,
 * and handles the taps on log lines. A log line first gets a layout from its type and command, or
 * none, which hides the cell; the matching text or talk block is then filled in. The cell keeps
 * the line it shows, and the taps on a drawn item, a user or an invitation read it from there, so
 * they do nothing after Release. Room messages are built from a member's data and need no choice
 * of layout: one set of fields is mirrored to the left or right, depending on who spoke.
 */
#include "ui/social/chat_cells.h"

#include "base/format.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/pvp/pvp_tables.h"
#include "data/pvp/realtime_records.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/text.h"
#include "features/friends/friends.h"
#include "features/realtime/model/room.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/social/chat_popup.h"
#include "ui/social/social_texts.h"
#include "ui/social/user_detail_popup.h"
#include "ui/thumbnails/user_frame.h"

namespace {

using enum CHAT_COMMAND;

/// The schedule row that friendly rooms run under.
constexpr int FriendlyScheduleID = 9999;

// These commands arrive on ordinary chat lines but are drawn as notices, so LayoutOf has to test
// for them before it looks at the sender.
bool IsGuildEvent(CHAT_COMMAND command) {
    return command == CT_NOTICE_GUILD_ENTER || command == CT_NOTICE_GUILD_LEAVE ||
           command == CT_NOTICE_GUILD_LEAVE_FORCE || command == CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION;
}

// A value outside 0 to 2 gives an empty key, which NoticeText turns into an empty text instead of
// looking it up.
std::string PositionKey(GUILD_MEMBER_POSITION position) {
    switch (int(position)) {
        case 0: return "SYS_GUILD_CHAT_DEMOTE";
        case 1: return "SYS_GUILD_CHAT_PROMOTE";
        case 2: return "SYS_GUILD_CHAT_MANDATE";
        default: return {};
    }
}

/// A rare draw: who drew it, its stars and its name. Empty for something that the tables lack.
std::string RareDrawText(const CChatLogData& line) {
    const std::string who = SocialTexts::Unmarked(line.UserName);
    // The character goes first: if both ids are set, the item is ignored. OnClickGetCharORItem
    // uses the same order, so a tap opens what the text names.
    if (line.CharID != 0) {
        const auto character = CharacterTables::Instance().GetCharacterTemplet(line.CharID);
        if (!character) return {};
        return GetML("SYS_CHAT_ALARM_CHARACTER", who, int(character->BasicStar), GetML(character->NameIDSymbol));
    }
    const auto item = ItemTables::Instance().GetItemTemplet(line.ItemID);
    if (!item) return {};
    return GetML("SYS_CHAT_ALARM_ITEM", who, int(item->BasicStar), GetML(item->NameIDSymbol));
}

}  // namespace

std::optional<CHATLOGUI_TYPE> CUIChatLogScrollCell::LayoutOf(const CChatLogData& line) {
    switch (line.LogType) {
        case CHAT_TYPE::CT_NORMAL:
        case CHAT_TYPE::CT_GUILD:
            // The command is tested before the sender. Otherwise a guild notice or event carrying
            // the player's own uid would be drawn as the player's own talk.
            if (line.ChatCommand == CT_GUILD_NOTICE) return CHATLOGUI_TYPE::GUILD_NOTICE;
            if (IsGuildEvent(line.ChatCommand)) return CHATLOGUI_TYPE::NOTICE;
            return line.UserUID == CPlayer::UserUID() ? CHATLOGUI_TYPE::MYTALK : CHATLOGUI_TYPE::USERTALK;
        case CHAT_TYPE::CT_SYSTEM: return CHATLOGUI_TYPE::SYSTEMMESSAGE;
        case CHAT_TYPE::CT_NOTICE: return CHATLOGUI_TYPE::NOTICE;
        // Any other type has no layout, and UpdateContent hides the cell for it.
        default: return std::nullopt;
    }
}

std::string CUIChatLogScrollCell::NoticeText(const CChatLogData& line) {
    // System lines and the operator's notices read the same whatever command they carry.
    if (line.LogType == CHAT_TYPE::CT_SYSTEM)
        return line.CharID != 0 || line.ItemID != 0 ? RareDrawText(line) : line.Talk;
    if (line.LogType == CHAT_TYPE::CT_NOTICE) return line.Talk;
    // From here on the line is normal or guild chat. The name is needed only by the guild events;
    // other commands fall through to the plain talk.
    const std::string name = SocialTexts::Unmarked(line.UserName);
    switch (line.ChatCommand) {
        case CT_GUILD_NOTICE:
            return Format("{0} {1}", GetML("SYS_GUILD_CHAT_NOTICE"), GetML("SYS_GUILD_CHAT_NOTICE_SHORTCUT"));
        case CT_NOTICE_GUILD_ENTER: return GetML("SYS_GUILD_CHAT_JOIN", name);
        case CT_NOTICE_GUILD_LEAVE: return GetML("SYS_GUILD_CHAT_LEAVE", name);
        case CT_NOTICE_GUILD_LEAVE_FORCE: return GetML("SYS_GUILD_CHAT_FORCELEAVE", name);
        case CT_NOTICE_GUILD_CHANGE_MEMBER_POSITION: {
            const std::string key = PositionKey(line.ChangePosition);
            return key.empty() ? std::string() : GetML(key, name);
        }
        default: break;
    }
    return line.Talk;
}

// The minutes are padded to two digits and the hour is not: 9 hours and 5 minutes give "9:05".
std::string CUIChatLogScrollCell::TimeText(DateTime time) { return Format("{0}:{1:00}", time.Hour(), time.Minute()); }

void CUIChatLogScrollCell::ShowLayout(CHATLOGUI_TYPE layout) {
    m_eShown = layout;
    // The enum value serves as the index into m_ChatObjects, so the order of that list must follow
    // CHATLOGUI_TYPE. At most one of the objects ends up active.
    for (size_t i = 0; i < m_ChatObjects.size(); ++i) m_ChatObjects[i]->SetActive(int(i) == int(layout));
    m_MyTalkObject->SetActive(layout == CHATLOGUI_TYPE::MYTALK);
    // The text or the picture adds to these, in the layout.
    GetNode()->GetOrAddComponent<LayoutElement>()->SetMinHeight(
        layout == CHATLOGUI_TYPE::USERTALK ? m_fDefaultUserChatHeight : m_fDefaultHeight);
}

void CUIChatLogScrollCell::UpdateContent(const CChattingManager::Line& line) {
    // The line is kept even when it is hidden. A null line and a line without a layout are treated
    // alike.
    m_ChatLogData = line;
    const auto layout = line ? LayoutOf(*line) : std::nullopt;
    GetNode()->SetActive(layout.has_value());
    if (!layout) return;

    // Every field is set for every line: a recycled cell must show nothing of the line it drew before.
    ShowLayout(*layout);
    // These are the defaults that the branches below depart from: a rare draw swaps the two system
    // texts, and ShowTalk turns the invitation on.
    m_SystemItemCharGroupObject->SetActive(false);
    m_SystemMessageText->GetNode()->SetActive(true);
    m_PvpInviteObj->SetActive(false);
    // Worked out for every layout, though the two talk layouts do not use it; ShowTalk reads the
    // line itself.
    const std::string notice = NoticeText(*line);
    switch (*layout) {
        case CHATLOGUI_TYPE::GUILD_NOTICE: m_GuildNoticeText->SetText(notice); return;
        case CHATLOGUI_TYPE::NOTICE: m_NoticeText->SetText(notice); return;
        case CHATLOGUI_TYPE::SYSTEMMESSAGE: {
            // This must stay the same test as in NoticeText, which words a rare draw under the
            // same condition. If the two differed, the text would land in the wrong field.
            const bool rare = line->CharID != 0 || line->ItemID != 0;
            m_SystemItemCharGroupObject->SetActive(rare);
            m_SystemMessageText->GetNode()->SetActive(!rare);
            (rare ? m_SystemtemCharText : m_SystemMessageText)->SetText(notice);
            return;
        }
        case CHATLOGUI_TYPE::MYTALK: return ShowTalk(*line, true);
        case CHATLOGUI_TYPE::USERTALK: return ShowTalk(*line, false);
    }
}

void CUIChatLogScrollCell::ShowTalk(const CChatLogData& line, bool mine) {
    // Both sides have the same four fields, so the side is chosen once here and the rest of the
    // method is shared.
    const Handle<Text>& name = mine ? m_MyNameText : m_UserNameText;
    const Handle<Text>& talk = mine ? m_MyTalkText : m_UserTalkText;
    const Handle<Text>& time = mine ? m_MySendTimeText : m_UserSendTimeText;
    const Handle<RawImage>& emoticon = mine ? m_MyEmoticonRawImage : m_UserEmoticonRawImage;

    name->SetText(line.UserName);
    time->GetNode()->SetActive(line.IsShowTime);
    // The text is emptied as well as hidden when the line shows no time.
    time->SetText(line.IsShowTime ? TimeText(line.SendTime) : std::string());
    if (!mine) {
        // A hero that this client does not know yet leaves the picture as it is.
        if (CharacterTables::Instance().GetCharacterTemplet(line.FavoriteCharacterID))
            m_UserFrameItem->SetData(line.FavoriteCharacterID, line.FrameID);
    }

    // An emoticon replaces the text on either side. Without one, an invitation from someone else
    // hides the talk text and shows the invitation box, while the player's own invitation stays an
    // ordinary line of talk.
    const bool invitation = line.ChatCommand == CT_INVITE_MATCH;
    const bool showsEmoticon = line.EmoticonNum != 0;
    emoticon->GetNode()->SetActive(showsEmoticon);
    // The picture is made active before ShowEmoticon is tried, and hidden again if that reports
    // failure.
    if (showsEmoticon && !ShowEmoticon(emoticon, line.EmoticonNum)) emoticon->GetNode()->SetActive(false);
    talk->GetNode()->SetActive(!showsEmoticon && !(invitation && !mine));
    talk->SetText(showsEmoticon ? std::string() : line.Talk);
    if (invitation && !mine) {
        m_PvpInviteObj->SetActive(true);
        m_PvpInviteText->SetText(
            GetML("SYS_FRIENDSHIP_ARENA_ROOM_INVATE_CHAT_MES", SocialTexts::Unmarked(line.RoomName)));
    }
}

void CUIChatLogScrollCell::Release() {
    // Clearing the line turns the taps that depend on it into no-ops until the next UpdateContent.
    m_ChatLogData = nullptr;
    m_UserFrameItem->Release();
    m_PvpInviteObj->SetActive(false);
}

// Both ids are 0 on a line that is no rare draw, and the tap then opens nothing.
void CUIChatLogScrollCell::OnClickGetCharORItem() {
    if (!m_ChatLogData) return;
    if (m_ChatLogData->CharID != 0) {
        CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(m_ChatLogData->CharID);
    } else if (m_ChatLogData->ItemID != 0) {
        CUIManager::Instance().GetUI<CUIItemInfoPopup>()->OpenTemplet(m_ChatLogData->ItemID, false);
    }
}

void CUIChatLogScrollCell::OnClickUserInfo() {
    if (m_ChatLogData) Run(CUIUserDetailPopup::OpenUserDetail(m_ChatLogData->UserUID));
}

void CUIChatLogScrollCell::OnClickGuildNotice() {
    CUIManager::MoveWindow(MENU_STATE::GUILD_JOINED);
    // The chat may not be open as a popup, so it is closed only if IsOpen finds it.
    if (Handle<CUIChatPopup> chat; CUIManager::Instance().IsOpen(chat)) chat->CloseUI();
}

// An invitation takes the player straight into the inviter's friendly room.
void CUIChatLogScrollCell::OnClickPvpInvite() {
    // The cell is reused for all kinds of line, so the command is checked again before the match
    // fields are read.
    if (!m_ChatLogData || m_ChatLogData->ChatCommand != CT_INVITE_MATCH) return;
    const auto realtime = CPVPRealTimeManager::Instance();
    if (!realtime) return;
    WSPvpRoomData room;
    room.MatchUID = m_ChatLogData->MatchUID;
    // The room name goes into the room data as Base64, whereas the chat line holds it as shown to
    // the player.
    room.Name = CExtension::EncodeBase64(m_ChatLogData->RoomName);
    room.Password = m_ChatLogData->Password;
    // Privacy follows from the password: an empty one makes the room public, any other makes it
    // private.
    room.Private = !room.Password.empty();
    room.MatchType = MATCH_TYPE::FRIENDLY;
    room.MatchRule = m_ChatLogData->MatchRule;
    CPVPRealTimeEnterData entry;
    entry.m_MatchType = MATCH_TYPE::FRIENDLY;
    // The schedule does not come from the invitation; friendly rooms share the one fixed row.
    entry.m_RealTimeScheduleTemplet = PvpTables::Instance().GetPvpRealtimeScheduleTemplet(FriendlyScheduleID);
    realtime->EnterPvpRealtime(entry, room, false, false);
}

void CUIChatLogScrollView::Show(const std::vector<CChattingManager::Line>& log) {
    // The view gets its own copy of the log, so later changes to the caller's vector do not reach
    // it until Show is called again.
    SetData(MakeShared<std::vector<CChattingManager::Line>>(log));
    // Jumps to the newest line: with 5 lines the index is 4. An empty log is skipped because its
    // index would be -1.
    if (!log.empty()) m_ScrollView->MovePanelToItemIndex(int(log.size()) - 1);
}

// The room chat

SChatData SChatData::From(const CRoomUserData& member, std::string chat, int emoticon, DateTime time, bool mine) {
    // The member's name, portrait and frame are copied into the message, so it keeps them as they
    // were when it was made. Designated initializers must stay in the order in which the struct
    // declares its fields.
    return {.UserUID = member.MatchUserUID,
            .UserName = member.UserName,
            .FavoriteCharacterID = member.FavoriteCharID,
            .CostumeID = member.CostumeID,
            .FusionCharID = member.FusionCharID,
            .Chat = std::move(chat),
            .Emoticon = emoticon,
            .FrameID = member.FrameID,
            .SendTime = time,
            .IsMine = mine};
}

Alignment CUIChatMessageScrollCell::Sided(Alignment alignment, bool right) {
    // This relies on Alignment counting three columns per row, left to right. Value 4 is in row 1
    // and becomes 3 on the left or 5 on the right. The row survives, so applying it again to a
    // cell already turned gives a correct result.
    const int row = int(alignment) / 3;
    return Alignment(row * 3 + (right ? 2 : 0));
}

void CUIChatMessageScrollCell::UpdateContent(const SChatData& message) {
    m_ChatLogData = message;
    const bool mine = message.IsMine;
    // The current alignment is read back and only its side is changed, so the vertical placement
    // set in the layout is kept when a cell passes between speakers.
    for (const Handle<LayoutGroup>& group : {m_RootLayoutGroup, m_MessageLayoutGroup})
        group->SetChildAlignment(Sided(group->ChildAlignment(), mine));
    m_ChatText->SetAlignment(Sided(m_ChatText->GetAlignment(), mine));
    m_UserFrameItem->GetNode()->SetActive(!mine);
    // The frame is hidden for the player's own messages, so it is filled only for others.
    if (!mine)
        m_UserFrameItem->SetData(message.FavoriteCharacterID, message.CostumeID, message.FusionCharID, message.FrameID);

    m_NameText->SetText(message.UserName);
    m_SendTimeText->SetText(CUIChatLogScrollCell::TimeText(message.SendTime));
    m_ChatText->SetText(message.Chat);
    // The text or the picture adds to these, in the layout.
    GetNode()->GetOrAddComponent<LayoutElement>()->SetMinHeight(mine ? m_fDefaultHeight : m_fFaceIconDefaultHeight);

    // Numbers below 1 mean a text message here. For an emoticon the text object is hidden, and
    // stays hidden even if the picture cannot be shown.
    const bool emoticon = message.Emoticon >= 1;
    m_EmoticonRawImage->GetNode()->SetActive(emoticon);
    m_ChatText->GetNode()->SetActive(!emoticon);
    if (emoticon && !ShowEmoticon(m_EmoticonRawImage, message.Emoticon))
        m_EmoticonRawImage->GetNode()->SetActive(false);
}

void CUIChatMessageScrollCell::Release() {
    // Resets the message to an empty one, so that an idle cell holds on to no old text.
    m_ChatLogData = {};
    m_UserFrameItem->Release();
}

void CUIChatMessageScrollView::Show(const std::vector<SChatData>& messages) {
    SetData(MakeShared<std::vector<SChatData>>(messages));
    // As in the log view, the list starts at its last message, and an empty one is not moved.
    if (!messages.empty()) m_ScrollView->MovePanelToItemIndex(int(messages.size()) - 1);
}
