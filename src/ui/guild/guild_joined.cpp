/*
 * Runs the window of a guild the player belongs to: its home page, member lists, join requests,
 * rank changes, settings and search. CoOpen refreshes the members before the window opens; OnOpen
 * then shows the tabs the player's rank permits, and OnChangeToggle activates one tab and passes
 * it the callbacks. A tap travels from cell to scroll view to tab callback and ends in a routine
 * of the window, which asks, sends the request, tells the guild chat and redraws. The tabs share
 * the player's guild information, which may be null and is therefore fetched again after several
 * of the waits.
 */
#include "ui/guild/guild_joined.h"
#include "ui/guild/guild_search.h"
#include "ui/social/user_detail_popup.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/unicode.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/guild/guild_tables.h"
#include "data/items/reward_tables.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "features/chat/chatting_manager.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_messages.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/attendance.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/guild_agit_scene.h"
#include "scenes/scene_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/description_texts.h"
#include "ui/display/display_lists.h"
#include "ui/display/input_checks.h"
#include "ui/events/attendance_popups.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>

namespace {

using enum GUILD_MEMBER_POSITION;
using TAB = CUIGuildJoined::GUILD_TAB_TYPE;

// Counted from the member's last login; see IsGuardedByRaid.
constexpr double RaidKickGuardDays = 3.0;

// Hands out a shared reference of its own, so a routine that holds it keeps that object alive
// across its waits, even if the player's guild is replaced meanwhile. Null when the player has no
// guild.
Shared<CGuildInfo> MyGuild() { return CPlayer::Guild().m_MyGuildInfo; }

CChattingManager& GuildChat() { return CChattingManager::Instance(); }

// The member requests carry the user's id as decimal text.
std::string Decimal(int64_t uid) { return std::to_string(uid); }

/// Asks the question and gives true on yes.
Shared<WindowResult<bool>> Ask(std::string_view key, const std::string& name = {}) {
    // The caller awaits the returned result, so a routine pauses here until the player has
    // answered.
    return CUIMessageBox::QuestionMessage(Wording(""), GetML(key, name))->ResultButton();
}

// A short positive notice; the optional action is handed to the message along with the text.
void Told(std::string_view key, const std::string& name = {}, CUIMessageBox::Action then = {}) {
    CUIManager::Instance().SimplePositiveMessage(GetML(key, name), std::move(then));
}

/// Refreshes the member list without holding back other requests.
auto RefreshMembers() {
    CWebREQ_GuildMemberList request;
    request.UseRequestLock = false;
    return CNetwork::Request(request);
}

// A mark without a sprite hides the image, so no blank picture or former mark stays behind.
void ShowMarkOf(const Handle<Image>& image, const Shared<CGuildInfo>& guild) {
    if (!image) return;
    const auto sprite = guild ? guild->GuildMarkIconSprite() : nullptr;
    image->SetSprite(sprite);
    image->GetNode()->SetActive(bool(sprite));
}

/// The member's picture in its frame; a cell without a member shows none.
void ShowFrameOf(const Handle<CUIUserFrameItem>& frame, const Shared<CGuildMemberInfo>& member) {
    if (!frame) return;
    frame->GetNode()->SetActive(bool(member));
    if (member)
        frame->SetData(member->FavoriteCharacterID, member->CostumeID, member->FusionCharID, member->FrameID);
    else
        frame->Release();
}

void LoadLobby() { CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY); }

// Silent when no sound manager exists.
void PlayMarkSound(UI_SOUND_TYPE type) {
    if (const auto sounds = CSoundManager::Instance()) sounds->PlayUISound(type);
}

}  // namespace

// Tells whether a member is protected from being expelled: a raid season is running, the member
// has scored in it and has logged in within the last three days. A login 2.5 days ago protects,
// one exactly 3 days ago no longer does.
bool IsGuardedByRaid(const CGuildInfo& guild, const CGuildMemberInfo& member) {
    // Without a season, or without points in it, there is nothing to protect.
    if (guild.m_nCurrentGuildRaidID == 0 || member.GuildRaidPoint == 0) return false;
    const auto raid = GuildTables::Instance().GetGuildRaidTemplet(guild.m_nCurrentGuildRaidID);
    if (!raid) return false;  // Without its dates nothing can be said; the server decides.
    const DateTime now = CPlayer::ServerTime_RealTime();
    // The start belongs to the season, the end does not: at EndDateTime itself the protection is
    // over.
    if (now < raid->StartDateTime || now >= raid->EndDateTime) return false;
    return (now - CExtension::ParseDateTime(member.LoginTime, true)).TotalDays() < RaidKickGuardDays;
}

// The cells

void CUIGuildAttendMemberScrollCell::UpdateContent(const Shared<CGuildMemberInfo>& member) {
    // Cells are reused while scrolling, so a row without a member must clear its texts or it would
    // show the previous one.
    m_LevelNameText->SetText(member ? member->LevelNameStr() : "");
    m_MemberPositionText->SetText(member ? member->GuildMemberPositionStr() : "");
    // The points text is optional in this cell, unlike the other texts.
    if (m_GuildPointText) m_GuildPointText->SetText(member ? GetML("SYS_GUILD_POINT_FORMAT", member->GuildPoint) : "");
    m_LastLoginTimeText->SetText(member ? member->LastLoginTimeStr() : "");
    if (member)
        m_UserFrameItem->SetData(*member);
    else
        m_UserFrameItem->Release();
}

void CUIGuildAttendMemberScrollCell::Release() {
    CUIReuseCell::Release();
    m_UserFrameItem->Release();
}

void CUIGuildAttendMemberScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CGuildMemberInfo>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // A tap on a row hands on the member drawn there.
    cell->OnClickAction = Guard([this](int index) {
        // The index is checked against the list as it is at the moment of the tap.
        if (index < 0 || index >= int(m_CellData->size())) return;
        // The action is copied before it runs, so a handler that replaces OnClickAction does not
        // destroy the function being executed.
        if (const auto action = OnClickAction) action(m_CellData->at(index));
    });
}

void CUIGuildWaitAcceptScrollCell::UpdateContent(const Shared<CGuildMemberInfo>& member) {
    // Remembered for the two buttons, which pass on this member and not an index.
    m_GuildMemberInfo = member;
    m_LevelNameText->SetText(member ? member->LevelNameStr() : "");
    m_LastLoginTimeText->SetText(member ? member->LastLoginTimeStr() : "");
    ShowFrameOf(m_UserFrameItem, member);
}

void CUIGuildWaitAcceptScrollCell::Release() {
    CUIReuseCell::Release();
    m_UserFrameItem->Release();
}

void CUIGuildWaitAcceptScrollCell::OnClickAcceptButton() {
    // Nothing happens without both a handler and a member, so an emptied cell ignores taps.
    if (const auto action = m_OnClickAccept; action && m_GuildMemberInfo) action(m_GuildMemberInfo);
}

void CUIGuildWaitAcceptScrollCell::OnClickRejectButton() {
    if (const auto action = m_OnClickReject; action && m_GuildMemberInfo) action(m_GuildMemberInfo);
}

void CUIGuildWaitAcceptScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CGuildMemberInfo>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // Cells of another type are left without handlers.
    if (const auto request = cell.As<CUIGuildWaitAcceptScrollCell>()) {
        // The cell's handler looks up the view's action when it is tapped. The tab can therefore
        // set new actions on each opening without initializing the cells again.
        request->m_OnClickAccept = Guard([this](Shared<CGuildMemberInfo> member) {
            if (const auto action = m_OnClickAccept) action(std::move(member));
        });
        request->m_OnClickReject = Guard([this](Shared<CGuildMemberInfo> member) {
            if (const auto action = m_OnClickReject) action(std::move(member));
        });
    }
}

void CUIGuildMemberManageScrollCell::UpdateContent(const Shared<CGuildMemberInfo>& member) {
    // Kept for the blue and gray buttons, whose meaning depends on this member's rank.
    m_GuildMemberInfo = member;
    m_LevelNameText->SetText(member ? member->LevelNameStr() : "");
    m_MemberPositionText->SetText(member ? member->GuildMemberPositionStr() : "");
    m_LastLoginTimeText->SetText(member ? member->LastLoginTimeStr() : "");
    ShowFrameOf(m_UserFrameItem, member);
    // An empty row is treated like the master's: neither has anything to manage, so both buttons
    // disappear.
    const GUILD_MEMBER_POSITION position = member ? member->MemberPosition : MASTER;
    m_BlueButton->GetNode()->SetActive(position != MASTER);
    m_GrayButton->GetNode()->SetActive(position != MASTER);
    if (position == MASTER) return;
    // For an ordinary member blue promotes and gray expels; for a sub-master blue hands over the
    // guild and gray demotes. OnClickBlue and OnClickGray branch on the same ranks, so labels and
    // actions have to be changed together.
    m_BlueButtonText->SetText(GetML(position == NORMAL ? "SYS_GUILD_GRADE_UP" : "SYS_GUILD_COMMISSION"));
    m_GrayButtonText->SetText(GetML(position == NORMAL ? "SYS_GUILD_EXPULSION" : "SYS_GUILD_GRADE_DOWN"));
}

void CUIGuildMemberManageScrollCell::Release() {
    CUIReuseCell::Release();
    m_UserFrameItem->Release();
}

// Reports the tap only; which request follows is decided in CUIGuildJoined::OnClickBlue.
void CUIGuildMemberManageScrollCell::OnClickBlueButton() {
    if (const auto action = m_OnClickBlue; action && m_GuildMemberInfo) action(m_GuildMemberInfo);
}

void CUIGuildMemberManageScrollCell::OnClickGrayButton() {
    if (const auto action = m_OnClickGray; action && m_GuildMemberInfo) action(m_GuildMemberInfo);
}

void CUIGuildMemberManageScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CGuildMemberInfo>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto manage = cell.As<CUIGuildMemberManageScrollCell>()) {
        // Forwarded through the view, as with the join requests, so the actions can be replaced on
        // every opening.
        manage->m_OnClickBlue = Guard([this](Shared<CGuildMemberInfo> member) {
            if (const auto action = m_OnClickBlue) action(std::move(member));
        });
        manage->m_OnClickGray = Guard([this](Shared<CGuildMemberInfo> member) {
            if (const auto action = m_OnClickGray) action(std::move(member));
        });
    }
}

void CUIGuildReportScrollCell::UpdateContent(const Shared<CGuildMemberInfo>& member) {
    m_LevelNameText->SetText(member ? member->LevelNameStr() : "");
    m_MemberPositionText->SetText(member ? member->GuildMemberPositionStr() : "");
    m_LastLoginTimeText->SetText(member ? member->LastLoginTimeStr() : "");
    // The two counts are put into their localized formats; without a member they are blank, like
    // the names above.
    m_DungeonPlayCountText->SetText(member ? GetML("SYS_GUILD_DUNGEON_PLAY_COUNT_FORMAT", member->DungoenPlayCount)
                                           : "");
    m_RaidPlayCountText->SetText(member ? GetML("SYS_GUILD_RAID_PLAY_COUNT_FORMAT", member->RaidPlayCount) : "");
    ShowFrameOf(m_UserFrameItem, member);
}

void CUIGuildReportScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CGuildMemberInfo>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    cell->OnClickAction = Guard([this](int index) {
        // A tap on a row that the present list no longer reaches is dropped.
        if (index < 0 || index >= int(m_CellData->size())) return;
        if (const auto action = OnClickAction) action(m_CellData->at(index));
    });
}

void CUIGuildReportScrollCell::Release() {
    CUIReuseCell::Release();
    m_UserFrameItem->Release();
}

// The mark picker

void CUIGuildMarkScrollCell::UpdateContent(const Row<CGuildMarkTemplet>& mark) {
    m_GuildMarkTemplet = mark;
    // Both the plain and the selected image receive the same sprite, and a missing mark clears
    // both.
    const auto sprite = mark ? mark->IconSprite() : nullptr;
    m_MarkImage->SetSprite(sprite);
    m_SelectMarkImage->SetSprite(sprite);
    UpdateSelection();
}

// Redraws the selection without touching the mark itself, so the view can refresh its cells after
// a choice without loading their data again.
void CUIGuildMarkScrollCell::UpdateSelection() {
    const bool selected = IsSelected();
    m_SelectImage->SetActive(selected);
    m_SelectEffectRootObject->SetActive(selected);
    // All glows go out first: a reused cell may still carry the glow of the mark it showed before.
    for (const auto& effect : m_SelectEffectObjects) effect->SetActive(false);
    // One glow for each mark, by its id; marks numbered otherwise take theirs by their place in the order.
    int position = MarkID() - 1;
    // The id minus one picks the glow: mark 3 takes index 2. With 8 glows, mark 101 falls outside,
    // and with a Sort of 4 it takes index 3 instead.
    if ((position < 0 || position >= int(m_SelectEffectObjects.size())) && m_GuildMarkTemplet)
        position = m_GuildMarkTemplet->Sort - 1;
    // The place taken from Sort may also be out of range; the mark is then selected without a
    // glow.
    if (selected && position >= 0 && position < int(m_SelectEffectObjects.size()))
        m_SelectEffectObjects[size_t(position)]->SetActive(true);
}

void CUIGuildMarkScrollCell::OnClickThisItem() {
    if (const auto action = m_OnClick) action(Handle<CUIGuildMarkScrollCell>(this));
}

void CUIGuildMarkScrollView::InitializeCell(Handle<CUIReuseCell<Row<CGuildMarkTemplet>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto mark = cell.As<CUIGuildMarkScrollCell>()) {
        // The clicked cell hands itself on, and the popup reads the mark's id from it.
        mark->m_OnClick = Guard([this](Handle<CUIGuildMarkScrollCell> clicked) {
            if (const auto action = m_OnSelectCell) action(std::move(clicked));
        });
        // Selection is decided by the mark's id, not by the cell, so it stays with the right mark
        // when cells are reused. Indices out of range and null rows are never selected.
        mark->IsSelectFunc = Guard([this](int index) {
            return index >= 0 && index < int(m_CellData->size()) && m_CellData->at(size_t(index)) &&
                   m_CellData->at(size_t(index))->ID == m_CurrentSelectID;
        });
    }
}

void CUIGuildMarkScrollView::SetSelectID(int markID) {
    // The id is stored before the cells are refreshed, because each of them compares itself with
    // it.
    m_CurrentSelectID = markID;
    UpdateCellsSelection();
}

// Fills the picker and starts from the given mark. The callback is kept and runs only on
// confirmation.
void CUIGuildMarkPopup::SetData(int markID, std::function<void(Row<CGuildMarkTemplet>)> onChange) {
    m_OnChnageGuildMarkTemplet = std::move(onChange);
    PlayMarkSound(UI_SOUND_TYPE::POPUP_OPEN);
    std::vector<Row<CGuildMarkTemplet>> marks;
    // The rows are copied into a list of their own, so sorting does not disturb the table.
    for (const auto mark : GuildTables::Instance().GetGuildMarkTemplets()) marks.push_back(mark);
    // Marks with an equal Sort keep the order they have in the table.
    std::ranges::stable_sort(marks, {}, [](const Row<CGuildMarkTemplet>& mark) { return mark->Sort; });
    m_GuildMarkScrollView->m_OnSelectCell =
        Guard([this](Handle<CUIGuildMarkScrollCell> cell) { OnSelectGuildMark(std::move(cell)); });
    m_GuildMarkScrollView->SetData(std::move(marks));
    m_GuildMarkScrollView->SetSelectID(markID);
    // Remembered here as well, so confirming without a tap returns the mark the picker started
    // with.
    m_SelectMarkID = markID;
}

void CUIGuildMarkPopup::OnSelectGuildMark(Handle<CUIGuildMarkScrollCell> cell) {
    if (!cell) return;
    // A tap only moves the selection; nothing reaches the settings until the confirm button is
    // pressed.
    m_SelectMarkID = cell->MarkID();
    m_GuildMarkScrollView->SetSelectID(m_SelectMarkID);
}

void CUIGuildMarkPopup::OnClickConfirmButton() {
    // The id is turned back into its record here, and the settings receive that record.
    if (const auto action = m_OnChnageGuildMarkTemplet)
        action(GuildTables::Instance().GetGuildMarkTemplet(m_SelectMarkID));
    PlayMarkSound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}

// Leaves without calling back, so the settings keep the mark they had.
void CUIGuildMarkPopup::OnClickCancelButton() {
    PlayMarkSound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
}

// The summary

void CUIJoinedGuildInfo::SetData(const Shared<CGuildInfo>& guild, std::function<void()> onDisperse,
                                 std::function<void()> onLeave) {
    // Without a guild the summary stays as it was, buttons included.
    if (!guild) return;
    ShowMarkOf(m_GuildMarkImage, guild);
    m_LevelNameText->SetText(guild->LevelNameStr());
    m_MemberCountText->SetText(guild->MemberCountStr());
    m_GuildNoticeText->SetText(guild->m_GuildNoticeStr);
    // The master may dissolve the guild and everyone else may leave it, so exactly one of the two
    // buttons shows.
    const bool master = guild->m_MyGuildPosition == MASTER;
    m_DisperseButton->GetNode()->SetActive(master);
    m_WithdrawalButton->GetNode()->SetActive(!master);
    // The actions are replaced on each call, since the window passes new ones whenever a summary
    // tab opens.
    m_OnClickDisperseButton = std::move(onDisperse);
    m_OnClickWithdrawalButton = std::move(onLeave);
}

void CUIJoinedGuildInfo::OnClickDisperseButton() {
    if (const auto action = m_OnClickDisperseButton) action();
}

void CUIJoinedGuildInfo::OnClickWithdrawalButton() {
    if (const auto action = m_OnClickWithdrawalButton) action();
}

// Renaming

int CUIGuildChangeNamePopup::Price() {
    // The guild's new name is a product of its own; without one the game's setting gives the price.
    if (const auto product =
            ProductTables::Instance().GetProductTempletTypeFirst(PRODUCT_GOODS_TYPE::PGT_GUILD_CHANGE_NAME))
        return product->PriceValue;
    // Reached only when no rename product exists.
    return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::GUILD_NAME_CHANGE_GOODS_VALUE);
}

// Prepares an empty popup with the current price and returns a result to await. The result is
// created before the window opens, so it exists by the time anything can complete it.
Shared<WindowResult<bool>> CUIGuildChangeNamePopup::Open(std::function<void(const std::string&)> onChangeGuildName) {
    const auto result = NewResult();
    m_OnChangeGuildName = std::move(onChangeGuildName);
    m_GuildNameInputField->SetText("");
    m_CostText->SetText(std::to_string(Price()));
    // The same price goes into the question, so number and text agree.
    m_Desc->SetText(CUtilUI::GetUseCristalDesc(Price(), GetML("SYS_GUILD_NAME_ENTER_ASK")));
    OpenUI();
    return result;
}

// Also completes the result when the popup is closed by other means than its buttons, such as the
// back step of the settings; otherwise the routine awaiting it would never go on.
void CUIGuildChangeNamePopup::OnClose() { m_Result->Done(); }

// Checks the name, then the crystals, and sends the request last, so a refused name or an empty
// purse costs no call to the server. Either refusal leaves the popup open for another try.
Routine CUIGuildChangeNamePopup::OnClickConfirm() {
    CUIManager& ui = CUIManager::Instance();
    const std::string name = m_GuildNameInputField->Text();
    // The check returns the key of a message; an empty key means the name is accepted.
    if (const std::string refusal = GuildSearch::NameRefusal(name); !refusal.empty()) {
        ui.SimpleMessage(GetML(refusal));
        co_return;
    }
    // The price is read again at the moment of paying, not taken from the text shown at opening.
    if (!CPlayer::IsEnoughCrystal(Price())) {
        ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        co_return;
    }
    CWebREQ_GuildNameChange request;
    // The name travels as Base64, like the description and notices in the settings.
    request.GuildName = CExtension::EncodeBase64(name);
    // After a failed request the popup stays open and the typed name is kept.
    if (!co_await CNetwork::Request(request)) co_return;
    Hide(true);
}

void CUIGuildChangeNamePopup::OnClickCancel() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    Hide(false);
}

void CUIGuildChangeNamePopup::Hide(bool changed) {
    // The new name is reported before the result completes, so the settings are already up to date
    // when the routine that awaits the popup resumes.
    if (const auto onChanged = m_OnChangeGuildName; changed && onChanged) onChanged(m_GuildNameInputField->Text());
    m_Result->Done(changed);
    CloseAfterTween(UI_SOUND_TYPE::NONE);
}

// The tabs

void CUIGuildTabMember::Open(GuildMemberAction onClick) {
    const auto guild = MyGuild();
    // The action is set before the rows are filled. Without a guild the list keeps its former
    // rows.
    m_AttendMemberScrollView->OnClickAction = std::move(onClick);
    if (guild) m_AttendMemberScrollView->SetData(guild->m_MyGuildMemberList);
}

void CUIGuildTabMember::Release() { m_AttendMemberScrollView->Release(); }

void CUIGuildTabReport::Open(GuildMemberAction onClick) {
    const auto guild = MyGuild();
    // Works like the member tab, on the same member list, but with cells that show how often each
    // has played.
    m_GuildReportScrollView->OnClickAction = std::move(onClick);
    if (guild) m_GuildReportScrollView->SetData(guild->m_MyGuildMemberList);
}

void CUIGuildTabReport::Release() { m_GuildReportScrollView->Release(); }

void CUIGuildTabWaitAccept::Open(GuildMemberAction onClick, GuildMemberAction onAccept, GuildMemberAction onReject) {
    // The row tap and both decisions are installed before the list is filled.
    m_GuildWaitAcceptScrollView->OnClickAction = std::move(onClick);
    m_GuildWaitAcceptScrollView->m_OnClickAccept = std::move(onAccept);
    m_GuildWaitAcceptScrollView->m_OnClickReject = std::move(onReject);
    const auto guild = MyGuild();
    // The empty notice also appears when the player has no guild.
    m_EmptyObject->SetActive(!guild || guild->m_GuildWaitAcceptUserList.empty());
    UpdateList();
}

void CUIGuildTabWaitAccept::UpdateList() {
    // Only refills the rows and leaves the actions alone, so it can be called after a decision
    // while the tab stays open.
    if (const auto guild = MyGuild()) m_GuildWaitAcceptScrollView->SetData(guild->m_GuildWaitAcceptUserList);
}

void CUIGuildTabWaitAccept::Release() { m_GuildWaitAcceptScrollView->Release(); }

void CUIGuildTabManage::Open(GuildMemberAction onClick, GuildMemberAction onBlue, GuildMemberAction onGray) {
    // A tap on the row opens the member's details, while the blue and gray buttons change the
    // rank; three separate actions are therefore installed.
    m_MemberManageScrollView->OnClickAction = std::move(onClick);
    m_MemberManageScrollView->m_OnClickBlue = std::move(onBlue);
    m_MemberManageScrollView->m_OnClickGray = std::move(onGray);
    if (const auto guild = MyGuild()) m_MemberManageScrollView->SetData(guild->m_MyGuildMemberList);
}

void CUIGuildTabManage::Release() { m_MemberManageScrollView->Release(); }

// The settings

void CUIGuildTabOption::OnCreated() {
    // The order of the toggles must match GUILD_JOIN_TYPE, because the index is cast straight to
    // it. Indices below 0 or beyond HIDE are ignored and the earlier choice remains.
    m_JoinConditionToggleGroup->InitToggleGroup(Guard([this](int index) {
        if (index >= 0 && index <= int(GUILD_JOIN_TYPE::HIDE)) m_CurrentGuildJoinType = GUILD_JOIN_TYPE(index);
    }));
}

// Loads the saved settings into the fields, so edits from an earlier visit that were not saved are
// dropped.
void CUIGuildTabOption::Open() {
    // Done before the guild is tested, so a picker left open does not remain over the page.
    m_GuildMarkPopup->GetNode()->SetActive(false);
    const auto guild = MyGuild();
    if (!guild) return;
    m_GuildNameText->SetText(guild->m_GuildName);
    m_GuildDescInputField->SetText(guild->m_GuildDescStr);
    m_GuildNoticeInputField->SetText(guild->m_GuildNoticeStr);
    // The join type is stored directly, and the toggle below is then set without a notification,
    // so the stored value does not depend on the callback.
    m_CurrentGuildJoinType = guild->m_Condition;
    OnChangeGuildMark(GuildTables::Instance().GetGuildMarkTemplet(guild->m_nMarkUID));
    m_JoinConditionToggleGroup->SetIsOnWithoutNotify(int(m_CurrentGuildJoinType));
}

// Closes one layer per step, the mark picker before the rename popup. True means the step was used
// up here; false means nothing was open.
bool CUIGuildTabOption::OnTopSubMenuBackStep() {
    if (m_GuildMarkPopup->GetNode()->IsActive()) {
        m_GuildMarkPopup->GetNode()->SetActive(false);
        return true;
    }
    if (m_GuildChangeNamePopup && CUIManager::Instance().IsOpen<CUIGuildChangeNamePopup>()) {
        m_GuildChangeNamePopup->Close();
        return true;
    }
    return false;
}

void CUIGuildTabOption::OnClickMarkChangeButton() {
    const auto guild = MyGuild();
    // Without a guild there is no saved mark to start from, so the picker stays closed.
    if (!guild) return;
    m_GuildMarkPopup->GetNode()->SetActive(true);
    // The picker starts from the saved mark, not from one chosen since and not yet saved.
    m_GuildMarkPopup->SetData(guild->m_nMarkUID,
                              Guard([this](Row<CGuildMarkTemplet> mark) { OnChangeGuildMark(std::move(mark)); }));
}

// Keeps the chosen mark on this page and shows it; it is sent only when the player saves. A null
// mark hides the image.
void CUIGuildTabOption::OnChangeGuildMark(Row<CGuildMarkTemplet> mark) {
    m_CurrentGuildMarkTemplet = mark;
    const auto sprite = mark ? mark->IconSprite() : nullptr;
    m_GuildMakrImage->SetSprite(sprite);
    m_GuildMakrImage->GetNode()->SetActive(bool(sprite));
}

// Sends the whole page in one request. Description and notice are checked separately so that the
// player learns which of the two is refused, and nothing is sent if either fails.
Routine CUIGuildTabOption::OnClickSaveButton() {
    const auto guild = MyGuild();
    if (!guild) co_return;
    // Both texts are copied from their fields at once, so what is checked is exactly what is sent.
    const std::string desc = m_GuildDescInputField->Text();
    const std::string notice = m_GuildNoticeInputField->Text();
    if (CUtilUI::CheckBadWordName(desc, false) || CUtilUI::CheckBadUnicode(desc, true)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_INFO_FORBIDDEN_ERROR"));
        co_return;
    }
    if (CUtilUI::CheckBadWordName(notice, false) || CUtilUI::CheckBadUnicode(notice, true)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_NOTICE_FORBIDDEN_ERROR"));
        co_return;
    }
    CWebREQ_GuildInfoChange request;
    // A guild whose mark has no record, and no new one chosen, keeps the mark it has.
    request.MarkUID = m_CurrentGuildMarkTemplet ? m_CurrentGuildMarkTemplet->ID : guild->m_nMarkUID;
    request.JoinType = m_CurrentGuildJoinType;
    request.Desc = CExtension::EncodeBase64(desc);
    request.Notice = CExtension::EncodeBase64(notice);
    // The raid notice is not edited on this page, so its present value is sent along unchanged.
    request.RaidNotice = CExtension::EncodeBase64(guild->m_GuildRaidNoticeStr);
    if (!co_await CNetwork::Request(request)) co_return;
    Told("SYS_GUILD_SETTING_CHANGE_MES");
    // The guild is fetched again after the wait. The chat receives the notice held in the guild
    // information, not the text of the field.
    if (const auto mine = MyGuild()) GuildChat().RequestChatGuildNoticeChange(mine->m_GuildNoticeStr);
}

Routine CUIGuildTabOption::OnClickChangeGuildName() {
    // Runs only after a successful rename. It updates the stored guild name and this page's label,
    // so both show the new name without another request.
    const auto renamed = Guard([this](const std::string& name) {
        Told("SYS_GUILD_NAME_CHANGE_MES");
        if (const auto guild = MyGuild()) guild->m_GuildName = name;
        m_GuildNameText->SetText(name);
    });
    // The popup is fetched once and kept; the back step above uses the same handle.
    if (!m_GuildChangeNamePopup) m_GuildChangeNamePopup = CUIManager::Instance().GetUI<CUIGuildChangeNamePopup>();
    if (m_GuildChangeNamePopup) co_await m_GuildChangeNamePopup->Open(renamed);
}

// The home page

void CUIGuildTabAttend::Open() {
    // The page shows itself even when the guild is missing; only its contents are skipped.
    GetNode()->SetActive(true);
    const auto guild = MyGuild();
    if (!guild) return;
    const auto buildings = guild->GetCurrentMonolithTemplets();
    // Icon and level text form a pair, so the loop stops at the shorter list. Pairs without a
    // building are hidden: with two buildings and four pairs, the last two disappear.
    for (size_t i = 0; i < m_MonolithIconImages.size() && i < m_MonolithLevelTexts.size(); ++i) {
        const bool has = i < buildings.size() && buildings[i];
        m_MonolithIconImages[i]->GetNode()->SetActive(has);
        m_MonolithLevelTexts[i]->GetNode()->SetActive(has);
        if (!has) continue;
        m_MonolithIconImages[i]->SetSprite(buildings[i]->IconSprite());
        m_MonolithLevelTexts[i]->SetText(buildings[i]->LevelString());
    }
    ShowAttendDay();
    // Every day of the guild's attendance with its reward, those reached marked.
    const auto schedule = RewardTables::Instance().GetAttendanceScheduleTemplet(ATTENDANCE_TYPE::ATT_GUILD);
    std::vector<Row<CAttendanceRewardTemplet>> days;
    for (const auto& [day, reward] : AttendanceBoard::RewardsOf(schedule)) days.push_back(reward);
    m_AttendRewardScrollView->SetData(std::move(days));
    m_GuildDungeonTicketCountText->SetText(GuildDungeonTicketText());
    // Members who attended today out of the whole membership, such as 12/30.
    m_AttendCountText->SetText(
        Format("{0}/{1}", CPlayer::Guild().GetToDayAttendGuildMember().size(), guild->m_nMemberCount));
    ShowRaidNotice(*guild);
}

void CUIGuildAttendRewardScrollCell::UpdateContent(const Row<CAttendanceRewardTemplet>& reward) {
    // A missing reward closes the slot, which would otherwise show that of the cell's previous
    // day.
    if (!reward) return m_AttendanceSlot->Close();
    const auto attendance = CPlayer::Guild().AttendanceData();
    // Without attendance data the day is 0, so no reward counts as received.
    const int today = attendance ? attendance->Day : 0;
    m_AttendanceSlot->GetNode()->SetActive(true);
    m_AttendanceSlot->Set(reward, today);
    // Days up to and including the reached one are complete: on day 3, days 1 to 3 are marked and
    // day 4 is not.
    m_AttendanceSlot->SetComplete(today >= reward->Day);
    m_DayText->SetText(GetML("SYS_ATTEND_DAY_FORMAT", reward->Day));
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(reward->RewardID);
    // The name is that of the first item, even if the reward holds several; without an item the
    // text is empty.
    m_RewardItemNameText->SetText(!items.empty() && items.front() ? items.front()->DisplayNameStr() : std::string());
}

void CUIGuildAttendRewardScrollCell::Release() {
    CUIReuseCell::Release();
    m_AttendanceSlot->Release();
}

// Shows a single slot with the reward of the day reached, while the scroll view beside it lists
// the whole schedule.
void CUIGuildTabAttend::ShowAttendDay() {
    // The reward of the day the member has reached, from the guild's schedule; before the first check-in there is none
    // to show.
    const auto attendance = CPlayer::Guild().AttendanceData();
    const auto rewards =
        AttendanceBoard::RewardsOf(RewardTables::Instance().GetAttendanceScheduleTemplet(ATTENDANCE_TYPE::ATT_GUILD));
    // Day 1 is the first reward, at position 0. No attendance gives -1, and both that and a day
    // past the schedule's end close the slot.
    const int position = attendance ? attendance->Day - 1 : -1;
    if (position < 0 || size_t(position) >= rewards.size()) return m_CurrentAttendSlot->Close();
    m_CurrentAttendSlot->GetNode()->SetActive(true);
    // The reward is taken by its place in the order and not by its key, so it relies on the
    // rewards being ordered by day.
    m_CurrentAttendSlot->Set(std::next(rewards.begin(), position)->second, attendance->Day);
}

// Gives the tickets held and the most that can be held, where a running buff raises the limit: 2
// tickets, a base of 3 and 2 more from the buff read as 2/5.
std::string CUIGuildTabAttend::GuildDungeonTicketText() {
    constexpr TICKET_TYPE ticket = TICKET_TYPE::TICKET_GUILD_DUNGEON;
    const auto restore = DungeonGroupTables::Instance().GetTicketRestoreTemplet(ticket);
    // Without a restore record the base is 0 and the buff's share alone remains.
    const int most =
        (restore ? restore->MaxQuantity : 0) + CBuffSystemManager::Instance().GetEnableHotTimeEntranceCount(ticket);
    return Format("{0}/{1}", CPlayer::GetTicketQuantity(ticket), most);
}

void CUIGuildTabAttend::ShowRaidNotice(const CGuildInfo& guild) {
    // Both notices go out first, so without a season neither is left from an earlier visit.
    m_GuildRaidOpenNotiObject->SetActive(false);
    m_GuildRaidRewardNotiObject->SetActive(false);
    const auto raid = guild.m_nCurrentGuildRaidID == 0
                          ? nullptr
                          : GuildTables::Instance().GetGuildRaidTemplet(guild.m_nCurrentGuildRaidID);
    if (!raid) return;
    // From the reward date on, the open notice gives way to the reward notice, which shows only
    // while m_bCheckSeasonRankingReward is set.
    if (CPlayer::ServerTime_RealTime() >= raid->RewardDateTime)
        m_GuildRaidRewardNotiObject->SetActive(CPlayer::Guild().m_bCheckSeasonRankingReward);
    else
        m_GuildRaidOpenNotiObject->SetActive(true);
}

// This and the next two handlers leave the opening to the hall scene; outside the hall they do
// nothing.
void CUIGuildTabAttend::OnClickGuildShop() {
    if (const auto scene = CGuildAgitScene::Instance()) scene->OpenGuildType(GuildAgitMenuType::Shop);
}

void CUIGuildTabAttend::OnClickGuildDungeon() {
    if (const auto scene = CGuildAgitScene::Instance()) scene->OpenGuildType(GuildAgitMenuType::Dungeon);
}

void CUIGuildTabAttend::OnClickMonolith() {
    if (const auto scene = CGuildAgitScene::Instance()) scene->OpenGuildType(GuildAgitMenuType::Monolith);
}

Routine CUIGuildTabAttend::OnClickGuildAttendPopup() {
    CAttendance& attendance = CPlayer::Attendance();
    // The popup opens only if a guild attendance track can be made; otherwise the click has no
    // effect.
    const auto track = attendance.CreateAttendance(ATTENDANCE_TYPE::ATT_GUILD);
    if (track) co_await CAttendance::OpenAttendecnePopup(track);
}

// The window

TextHash CUIGuildJoined::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_GUILD"); }

void CUIGuildJoined::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_MENU, TT_TITLE, TT_CHAT, TT_GUILD_COIN, TT_GUILD_MEDAL};
}

bool CUIGuildJoined::OnTopSubMenuBackStep() {
    // The option page is asked only while it is the active one. In any other tab the step is not
    // used up here.
    return m_TabOption->GetNode()->IsActive() && m_TabOption->OnTopSubMenuBackStep();
}

// The one rule for who may see a tab, used both for the buttons and when a tab is opened.
// Sub-masters and the master see reports and join requests, the master alone the management and
// the settings; the rest is open to all ranks.
bool CUIGuildJoined::IsTabAllowed(GUILD_TAB_TYPE tab, GUILD_MEMBER_POSITION position) {
    switch (tab) {
        case TAB::GUILD_REPORT:
        case TAB::GUILD_WAIT_ACCEPT: return position == SUB_MASTER || position == MASTER;
        case TAB::GUILD_MANAGE:
        case TAB::GUILD_OPTION: return position == MASTER;
        default: return true;
    }
}

void CUIGuildJoined::OnAwake() {
    // The toggle's index is cast to GUILD_TAB_TYPE, so the toggles have to stand in the order of
    // that enum.
    m_TabToggleGroup->InitToggleGroup(Guard([this](int index) { OnChangeToggle(index); }));
}

// Opens the window only after the member list has been refreshed. The window comes in as a handle
// because it may be gone by the time the answer arrives.
Routine CUIGuildJoined::CoOpen(Handle<CUIGuildJoined> self) {
    if (!MyGuild()) co_return;
    if (!co_await RefreshMembers()) {
        // The request's road has told the player; in the hall the camera leaves the desk whose window did not open.
        if (const auto scene = CGuildAgitScene::Instance()) scene->ReturnFromClosedPlace();
        co_return;
    }
    // Both are tested again after the wait: the window may have been destroyed, or the player may
    // have lost the guild.
    if (self && MyGuild()) self->OpenUI();
}

void CUIGuildJoined::OnOpen() {
    const auto guild = MyGuild();
    if (!guild) return;
    const GUILD_MEMBER_POSITION position = guild->m_MyGuildPosition;
    // The buttons follow the rank on each opening, so a promotion or demotion shows the next time
    // the window opens.
    m_TabButtonReport->SetActive(IsTabAllowed(TAB::GUILD_REPORT, position));
    m_TabButtonWaitAccept->SetActive(IsTabAllowed(TAB::GUILD_WAIT_ACCEPT, position));
    m_TabButtonManage->SetActive(IsTabAllowed(TAB::GUILD_MANAGE, position));
    m_TabButtonOption->SetActive(IsTabAllowed(TAB::GUILD_OPTION, position));
    // A tab remembered from a higher rank is not shown again after the player has lost that rank.
    if (!IsTabAllowed(m_CurrentTabType, position) || m_CurrentTabType == TAB::NONE)
        m_CurrentTabType = TAB::GUILD_ATTENDANCE;
    // The toggle is only made to look selected, and the tab is then opened directly. This fills
    // the tab even when its toggle was already on.
    m_TabToggleGroup->SetIsOnWithoutNotify(int(m_CurrentTabType));
    OnChangeToggle(int(m_CurrentTabType));
}

void CUIGuildJoined::Release() {
    m_TabAttend->Release();
    m_TabMember->Release();
    m_TabReport->Release();
    m_TabWaitAccept->Release();
    m_TabManage->Release();
    m_TabSearch->Release();
    m_GuildSearchInfo->Relealse();
}

// Shows one tab and fills it. The management routines also call it to redraw the tab after a
// change.
void CUIGuildJoined::OnChangeToggle(int tab) {
    const auto guild = MyGuild();
    if (!guild) return;
    const auto type = GUILD_TAB_TYPE(tab);
    // A tab the rank does not permit is refused here too, and the current one stays.
    if (!IsTabAllowed(type, guild->m_MyGuildPosition)) return;
    m_CurrentTabType = type;
    // Each page is active only for its own type, so the former page disappears without being
    // remembered. Search also has a separate information panel.
    m_TabAttend->GetNode()->SetActive(type == TAB::GUILD_ATTENDANCE);
    m_TabMember->GetNode()->SetActive(type == TAB::GUILD_MEMBER);
    m_TabReport->GetNode()->SetActive(type == TAB::GUILD_REPORT);
    m_TabWaitAccept->GetNode()->SetActive(type == TAB::GUILD_WAIT_ACCEPT);
    m_TabManage->GetNode()->SetActive(type == TAB::GUILD_MANAGE);
    m_TabOption->GetNode()->SetActive(type == TAB::GUILD_OPTION);
    m_TabSearch->GetNode()->SetActive(type == TAB::GUILD_SEARCH);
    m_GuildSearchInfo->GetNode()->SetActive(type == TAB::GUILD_SEARCH);
    // The guild summary accompanies three of the tabs; the others use the space without it.
    const bool summary = type == TAB::GUILD_MEMBER || type == TAB::GUILD_ATTENDANCE || type == TAB::GUILD_REPORT;
    m_GuildInfo->GetNode()->SetActive(summary);
    if (summary)
        m_GuildInfo->SetData(guild, Guard([this] { Run(OnClickDisperseButton()); }),
                             Guard([this] { Run(OnClickWithdrawalButton()); }));
    // The same row action serves the member, report, request and management tabs and opens the
    // user's details.
    const GuildMemberAction onClick =
        Guard([this](Shared<CGuildMemberInfo> member) { OnClickGuildMemberCell(std::move(member)); });
    switch (type) {
        case TAB::GUILD_ATTENDANCE: m_TabAttend->Open(); return;
        case TAB::GUILD_MEMBER: m_TabMember->Open(onClick); return;
        case TAB::GUILD_REPORT: m_TabReport->Open(onClick); return;
        case TAB::GUILD_WAIT_ACCEPT:
            // The join requests are fetched anew on each visit, and the tab is filled once they
            // have arrived. The routine runs detached and holds the window by handle, so it must
            // check it after the wait. Handle and action are passed as parameters, which live in
            // the routine itself; captures of the temporary lambda would not outlast the call.
            RunDetached([](Handle<CUIGuildJoined> self, GuildMemberAction onClick) -> Routine {
                CWebREQ_GuildJoinRequestList request;
                request.UseRequestLock = false;
                if (!co_await CNetwork::Request(request) || !self || !MyGuild()) co_return;
                self->m_TabWaitAccept->Open(std::move(onClick), self->Guard([self](Shared<CGuildMemberInfo> member) {
                    self->Run(self->OnClickAccept(std::move(member)));
                }),
                                            self->Guard([self](Shared<CGuildMemberInfo> member) {
                                                self->Run(self->OnClickReject(std::move(member)));
                                            }));
            }(Handle<CUIGuildJoined>(this), onClick));
            return;
        case TAB::GUILD_MANAGE:
            // No request is sent here; the tab draws the member list as it is.
            m_TabManage->Open(onClick,
                              Guard([this](Shared<CGuildMemberInfo> member) { Run(OnClickBlue(std::move(member))); }),
                              Guard([this](Shared<CGuildMemberInfo> member) { Run(OnClickGray(std::move(member))); }));
            return;
        case TAB::GUILD_OPTION: m_TabOption->Open(); return;
        case TAB::GUILD_SEARCH: m_TabSearch->Open(m_GuildSearchInfo); return;
        default: return;
    }
}

void CUIGuildJoined::OnClickGuildMemberCell(Shared<CGuildMemberInfo> member) {
    if (member) Run(CUIUserDetailPopup::OpenUserDetail(member->UserUID));
}

// Accepts a join request, tells the chat and then refreshes members and requests, in that order.
// Each step needs the one before it to succeed, so the confirmation appears only when both lists
// are up to date.
Routine CUIGuildJoined::OnClickAccept(Shared<CGuildMemberInfo> member) {
    const auto guild = MyGuild();
    if (!guild || !member) co_return;
    // Name and id are copied before the first wait, so the chat message names the right member
    // whatever the refreshes do to the shared information.
    const std::string name = member->Name;
    const int64_t uid = member->UserUID;
    // A full guild is refused without asking the server: with 30 of 30 members the player gets the
    // notice at once.
    if (int(guild->m_MyGuildMemberList.size()) >= guild->m_nMaxMemberCount) {
        Told("SYS_GUILD_CONSENT_FAIL_MES");
        co_return;
    }
    CWebREQ_GuildJoinAccept request;
    request.UserUID = Decimal(uid);
    if (!co_await CNetwork::Request(request)) co_return;
    GuildChat().RequestChatGuildJoin(name, guild->m_nGuildUID, uid);
    if (!co_await RefreshMembers()) co_return;
    if (!co_await CNetwork::Request(CWebREQ_GuildJoinRequestList())) co_return;
    Told("SYS_GUILD_CONSENT_MES");
    // The tab stays open, so only its rows are renewed and the accepted member disappears from
    // them.
    m_TabWaitAccept->UpdateList();
}

// Rejects a request and reloads the list of requests. The members do not change, so they are not
// fetched, and the chat is not told.
Routine CUIGuildJoined::OnClickReject(Shared<CGuildMemberInfo> member) {
    if (!member) co_return;
    CWebREQ_GuildJoinReject request;
    request.UserUID = Decimal(member->UserUID);
    request.UseRequestLock = false;
    if (!co_await CNetwork::Request(request)) co_return;
    CWebREQ_GuildJoinRequestList list;
    list.UseRequestLock = false;
    if (!co_await CNetwork::Request(list)) co_return;
    Told("SYS_GUILD_REFUSE_MES");
    m_TabWaitAccept->UpdateList();
}

// Reopens the management tab with fresh ranks; if the refresh fails, the old view stays.
Routine CUIGuildJoined::ReopenManage() {
    if (co_await RefreshMembers()) OnChangeToggle(int(TAB::GUILD_MANAGE));
}

// The upper button: promotes an ordinary member or hands the guild to a sub-master. For any other
// rank neither branch applies and nothing happens.
Routine CUIGuildJoined::OnClickBlue(Shared<CGuildMemberInfo> member) {
    const auto guild = MyGuild();
    if (!guild || !member) co_return;
    const std::string name = member->Name;
    const int64_t uid = member->UserUID;
    if (member->MemberPosition == NORMAL) {
        if (!co_await Ask("SYS_GUILD_SUBMASTER_MES", name)) co_return;
        // The sub-masters are counted after the answer, so the limit is tested against the list as
        // it is when the request would go out. With a limit of 2 and 2 already in office, the
        // promotion is refused.
        const auto officers =
            std::ranges::count(guild->m_MyGuildMemberList, SUB_MASTER, &CGuildMemberInfo::MemberPosition);
        if (officers >= guild->m_nMaxSubMasterCount) {
            Told("SYS_GUILD_SUBMASTER_FAIL_MES");
            co_return;
        }
        CWebREQ_GuildMemberPositionUp request;
        request.UserUID = Decimal(uid);
        request.UseRequestLock = false;
        if (!co_await CNetwork::Request(request)) co_return;
        GuildChat().RequestChatGuildChangePosition(name, uid, SUB_MASTER);
        co_await ReopenManage();
    } else if (member->MemberPosition == SUB_MASTER) {
        // The mastership goes only to a sub-master, so an ordinary member has to be promoted
        // first.
        if (!co_await Ask("SYS_GUILD_COMMISSION_TOOLTIP", name)) co_return;
        CWebREQ_GuildMasterSuccession request;
        request.UserUID = Decimal(uid);
        request.UseRequestLock = false;
        if (!co_await CNetwork::Request(request)) co_return;
        if (!co_await RefreshMembers()) co_return;
        GuildChat().RequestChatGuildChangePosition(name, uid, MASTER);
        // The player is no longer master after the handover, so the window is not redrawn with its
        // management tab; the lobby is loaded instead.
        LoadLobby();
    }
}

// The lower button: demotes a sub-master or expels an ordinary member. A sub-master therefore has
// to be demoted before being expelled.
Routine CUIGuildJoined::OnClickGray(Shared<CGuildMemberInfo> member) {
    const auto guild = MyGuild();
    if (!guild || !member) co_return;
    const std::string name = member->Name;
    const int64_t uid = member->UserUID;
    if (member->MemberPosition == SUB_MASTER) {
        if (!co_await Ask("SYS_GUILD_DEGRADE_ASK", name)) co_return;
        CWebREQ_GuildMemberPositionDown request;
        request.UserUID = Decimal(uid);
        request.UseRequestLock = false;
        if (!co_await CNetwork::Request(request)) co_return;
        if (!co_await RefreshMembers()) co_return;
        GuildChat().RequestChatGuildChangePosition(name, uid, NORMAL);
        Told("SYS_GUILD_DEGRADE_MES", name);
        // The member data is brought up to date before the tab is drawn, because the tab takes its
        // rows straight from the guild.
        if (const auto mine = MyGuild()) mine->UpdateMemberDatas();
        OnChangeToggle(int(TAB::GUILD_MANAGE));
    } else if (member->MemberPosition == NORMAL) {
        // The raid protection is tested before the question, so the master is not asked to confirm
        // something that is then refused.
        if (IsGuardedByRaid(*guild, *member)) {
            CUIManager::Instance().MessageBox(GetML("SYS_DEFAULT_NOTIFY"),
                                              GetML("SYS_GUILD_MEMBER_DEPORT_RAID_FAIL_MSG"));
            co_return;
        }
        if (!co_await Ask("SYS_GUILD_DEPORT_ASK", name)) co_return;
        CWebREQ_GuildMemberKick request;
        request.UserUID = Decimal(uid);
        request.UseRequestLock = false;
        if (!co_await CNetwork::Request(request)) co_return;
        // The first argument is true for an expulsion; leaving and dissolving pass false.
        GuildChat().RequestChatGuildLeave(true, name, uid, guild->m_nGuildUID);
        Told("SYS_GUILD_DEPORT_MES", name);
        OnChangeToggle(int(TAB::GUILD_MANAGE));
    }
}

// Leaves the guild after a confirmation. Nothing is changed or announced until the server has
// agreed.
Routine CUIGuildJoined::OnClickWithdrawalButton() {
    const auto guild = MyGuild();
    if (!guild) co_return;
    if (!co_await Ask("SYS_GUILD_LEAVE_ASK")) co_return;
    // Kept apart because both the request and the chat message after it need the id of the guild
    // being left.
    const int64_t guildUID = guild->m_nGuildUID;
    CWebREQ_GuildLeave request;
    request.GuildUID = guildUID;
    if (!co_await CNetwork::Request(request)) co_return;
    // The farewell is sent before the channel is left, while the player can still be heard in it.
    GuildChat().RequestChatGuildLeave(false, CPlayer::HeroName(), CPlayer::UserUID(), guildUID);
    GuildChat().RequestChatLeaveChannel();
    // The remembered channel is cleared with the guild, as it is after a dissolution.
    GuildChat().GuildChannel = 0;
    // The lobby is loaded by the notice's own action, so the player is told first.
    Told("SYS_GUILD_LEAVE_MES", {}, [] { LoadLobby(); });
}

// Dissolves the guild after a confirmation; only a master sees the button that leads here.
Routine CUIGuildJoined::OnClickDisperseButton() {
    const auto guild = MyGuild();
    if (!guild) co_return;
    if (!co_await Ask("SYS_GUILD_DISPERSE_ASK")) co_return;
    // Only a guild whose sole remaining member is the master can be dissolved. With 2 members the
    // player is told so and no request is sent.
    if (guild->m_MyGuildMemberList.size() != 1) {
        Told("SYS_GUILD_DISPERSE_FAIL_MES");
        co_return;
    }
    const int64_t guildUID = guild->m_nGuildUID;
    if (!co_await CNetwork::Request(CWebREQ_GuildDissolution())) co_return;
    // Announced as an ordinary departure, with the id saved before the request.
    GuildChat().RequestChatGuildLeave(false, CPlayer::HeroName(), CPlayer::UserUID(), guildUID);
    // The chat forgets the dissolved guild's channel, so that a guild joined later has its own entered.
    GuildChat().GuildChannel = 0;
    Told("SYS_GUILD_DISPERSE_MES", {}, [] { LoadLobby(); });
}
