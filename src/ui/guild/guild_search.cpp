/*
 * Lets a player without a guild find one, apply to it, withdraw or found a new one, and also holds
 * a guild search for looking only and the popups for a new membership and a foreign guild. The
 * search and apply flows await a request and then redraw from the lists in the player's guild
 * model, so a redraw must come after the request or edit that changes them. GuildSearch::Shown
 * copies the found guilds, the scroll view draws them and reports a click by index, and the chosen
 * guild fills the side panel. The selection is kept as a guild's UID, which has to be set before
 * the cells are drawn.
 */
#include "ui/guild/guild_search.h"
#include "ui/guild/guild_joined.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/strings.h"
#include "base/unicode.h"
#include "data/config/game_config_tables.h"
#include "data/guild/guild_tables.h"
#include "engine/scene/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "features/chat/chatting_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/scene_manager.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/input_checks.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/user_frame.h"

#include <algorithm>
#include <climits>

namespace {

// Compared with a difference of two Time::RealNow readings in OnClickRefresh.
constexpr float RefreshWait = 3.0f;

CGuild& SearchModel() { return CPlayer::Guild(); }

// Asks the model's list of pending applications, so the result is only as fresh as the last change
// to that list. Null entries are passed over.
bool IsWaiting(int guildUID) {
    return std::ranges::any_of(SearchModel().m_WaitAcceptGuildInfoList,
                               [guildUID](const auto& guild) { return guild && guild->m_nGuildUID == guildUID; });
}

// A missing sprite also hides the node, so no blank image is left standing. An empty image handle
// is accepted and ignored.
void ShowMark(const Handle<Image>& image, const Shared<Sprite>& sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    image->GetNode()->SetActive(bool(sprite));
}

// Edits the model's list itself, not a window's copy, so the change shows only after the next
// redraw. A guild that is not listed is no error.
void DropFromSearch(int guildUID) {
    auto& listed = SearchModel().m_SearchGuildInfoList;
    const auto found =
        std::ranges::find_if(listed, [&](const auto& entry) { return entry && entry->m_nGuildUID == guildUID; });
    if (found != listed.end()) listed.erase(found);
}

/// The word to the guild's channel that the player has joined.
void SendGuildJoinNotice() {
    // The notice needs the guild's UID, so it must be sent after the model has the new guild;
    // before that nothing goes out.
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    if (!guild) return;
    CChattingManager::Instance().RequestChatGuildJoin(CPlayer::HeroName(), guild->m_nGuildUID, CPlayer::UserUID());
}

}  // namespace

// The order

void GuildSearch::SortRecommended(GuildList& guilds) {
    // A raid ranking of 0 means unranked here and sorts behind each real place, not ahead of first
    // place.
    const auto ranking = [](const CGuildInfo& guild) {
        return guild.m_nGuildRaidRanking == 0 ? INT_MAX : guild.m_nGuildRaidRanking;
    };
    // Higher level first, then the better raid ranking, then the older guild; full ties keep their
    // order. Level 5 unranked, level 5 at place 3 and level 4 at place 1 come out as level 5 at
    // place 3, level 5 unranked, level 4. The entries are dereferenced unchecked, so the list must
    // hold no nulls.
    std::ranges::stable_sort(guilds, [&](const Shared<CGuildInfo>& a, const Shared<CGuildInfo>& b) {
        if (a->m_nGuildLevel != b->m_nGuildLevel) return a->m_nGuildLevel > b->m_nGuildLevel;
        if (ranking(*a) != ranking(*b)) return ranking(*a) < ranking(*b);
        return a->m_GuildCreateDateTime < b->m_GuildCreateDateTime;
    });
}

// Returns a copy without null entries, which the sort and the callers that read the first guild
// rely on. The model's own list keeps its order.
GuildList GuildSearch::Shown(GUILD_SEARCH_TYPE order) {
    GuildList guilds;
    for (const auto& guild : SearchModel().m_SearchGuildInfoList)
        if (guild) guilds.push_back(guild);
    // Only RANDOM is sorted here. For the other orders the guilds stay in the sequence in which
    // the model holds them.
    if (order == GUILD_SEARCH_TYPE::RANDOM) SortRecommended(guilds);
    return guilds;
}

bool GuildSearch::IsSearchable(const std::string& name) { return !IsBlank(name); }

// Returns the text key of the refusal, or an empty string when the name is accepted, so callers
// test for empty and pass the key to GetML.
std::string GuildSearch::NameRefusal(const std::string& name) {
    // The limit counts UTF-16 units, not bytes or visible characters. A character outside the
    // basic plane, as many emoji are, takes two, so five of them make 10 and are refused.
    const size_t length = Utf16Length(name);
    if (length < 2 || length > 8) return "SYS_GUILD_NAME_LIMIT_MES";
    if (CUtilUI::CheckBadWordName(name, false) || CUtilUI::CheckBadUnicode(name, false))
        return "SYS_GUILD_NAME_FORBIDDEN_ERROR";
    return {};
}

// A cell and the list

void CUIGuildSearchScrollCell::UpdateContent(const Shared<CGuildInfo>& guild) {
    // Every field is set again, so that a recycled cell keeps nothing of another guild.
    ShowMark(m_MarkImage, guild ? guild->GuildMarkIconSprite() : nullptr);
    m_LevelNameText->SetText(guild ? guild->LevelNameStr() : "");
    m_JoinTypeText->SetText(guild ? guild->GetJoinTypeStr() : "");
    m_MemberCountText->SetText(guild ? guild->MemberCountStr() : "");
    UpdateSelection();
}

void CUIGuildSearchScrollCell::UpdateSelection() {
    // The cell does not know the selection itself: it asks the list through its current data
    // index, and counts as not selected while no function is set.
    m_SelectBGImage->SetActive(IsSelectFunc && IsSelectFunc(DataIndex));
}

void CUIGuildSearchScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CGuildInfo>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto guildCell = cell.As<CUIGuildSearchScrollCell>();
    if (!guildCell) return;
    // The callbacks get an index, not a guild, and look it up when called. A cell is reused for
    // other rows, and the data may have been replaced by a shorter list since, hence the range
    // checks.
    guildCell->OnClickAction = Guard([this](int index) {
        if (index < 0 || index >= int(CellData()->size())) return;
        // A copy of the pointer, not a reference into the data: the select handler may replace the
        // list while the guild is still in use.
        const Shared<CGuildInfo> guild = CellData()->at(size_t(index));
        if (!guild) return;
        // Set before the handler runs, because the handlers end by redrawing the selection and the
        // cells compare against this UID.
        m_CurrentSelectUID = guild->m_nGuildUID;
        if (const auto select = m_OnSelectCell) select(guild);
    });
    guildCell->IsSelectFunc = Guard([this](int index) {
        if (index < 0 || index >= int(CellData()->size())) return false;
        const auto& guild = CellData()->at(size_t(index));
        // Comparing UIDs instead of positions keeps the mark on the same guild when the list is
        // sorted anew or loses an entry.
        return guild && guild->m_nGuildUID == m_CurrentSelectUID;
    });
}

// Gives an empty handle when no cell is on view, so the caller has to test it.
Handle<CUIGuildSearchScrollCell> CUIGuildSearchScrollView::GetFirstCell() const {
    for (const auto& cell : GetActiveScrollCells<CUIGuildSearchScrollCell>())
        if (cell->GetNode()->IsActive()) return cell;
    return {};
}

// The order's dropdown

namespace {

struct SortRow {
    const char* Key;
    GUILD_SEARCH_TYPE Type;
};

// The position in this table is the dropdown's row. GetChangeIndex and CreateItem work from row
// numbers without reading the table, so a row that is moved or added here needs a matching change
// in both.
constexpr SortRow SortRows[] = {
    {"SYS_GUILD_SORT_01", GUILD_SEARCH_TYPE::RANDOM},
    {"SYS_GUILD_SORT_02", GUILD_SEARCH_TYPE::LEVEL_ASC},
    {"SYS_GUILD_SORT_03", GUILD_SEARCH_TYPE::LEVEL_DESC},
    {"SYS_GUILD_SORT_04", GUILD_SEARCH_TYPE::CREATED_TIME_ASC},
    {"SYS_GUILD_SORT_05", GUILD_SEARCH_TYPE::CREATED_TIME_DESC},
    {"SYS_GUILD_SORT_06", GUILD_SEARCH_TYPE::DIRECT_JOIN},
    {"SYS_GUILD_SORT_07", GUILD_SEARCH_TYPE::APPROVE_JOIN},
};

}  // namespace

void CUIGuildnotJoinDropdown::UpdateOptionSort(GUILD_SEARCH_TYPE type) {
    std::vector<std::string> options;
    for (const auto& row : SortRows) options.push_back(GetML(row.Key));
    SetOptions(std::move(options));
    // CREATED_TIME_ASC, for example, selects row 3. The value is set without notifying, so that
    // drawing the dropdown does not count as a choice by the player and send another request.
    const int row = GetChangeGuildSearch(type);
    if (row >= 0) SetValueWithoutNotify(row);
}

int CUIGuildnotJoinDropdown::GetChangeGuildSearch(GUILD_SEARCH_TYPE type) {
    for (int row = 0; row < int(std::size(SortRows)); ++row)
        if (SortRows[row].Type == type) return row;
    return -1;
}

GUILD_SEARCH_TYPE CUIGuildnotJoinDropdown::GetChangeIndex(int row) {
    // Rows 1 to 6 map to the enum values 2 to 7; row 0 and anything out of range fall back to
    // RANDOM. This relies on the enum's numbering following the table's order.
    return row >= 1 && row <= 6 ? GUILD_SEARCH_TYPE(row + 1) : GUILD_SEARCH_TYPE::RANDOM;
}

void CUIGuildnotJoinDropdown::SelectIconChange(GUILD_SEARCH_TYPE type) {
    if (!m_CaptionImage) return;
    const bool descending = type == GUILD_SEARCH_TYPE::LEVEL_DESC || type == GUILD_SEARCH_TYPE::CREATED_TIME_DESC;
    // The arrow stands unturned for the two descending orders and upside down for the rest, RANDOM
    // included. CreateItem uses the same angles for the open list.
    m_CaptionImage->SetLocalEulerAngles(Vec3(0, 0, descending ? 0.0f : 180.0f));
}

void CUIGuildnotJoinDropdown::OnPointerClick(const PointerEvent& event) {
    Dropdown::OnPointerClick(event);
    // Reset after the base class has handled the click, so that the next list of items is numbered
    // from row 0 again.
    m_Index = 0;
}

void CUIGuildnotJoinDropdown::CreateItem(Handle<Toggle> item) {
    const Handle<Node> arrow = item->GetNode()->FindByName("Arrow");
    if (!arrow) return;
    // Items carry no row number of their own, so they are counted as they are created. Only items
    // with an arrow advance the count.
    const int row = m_Index++;
    // Rows 2 and 4 are LEVEL_DESC and CREATED_TIME_DESC in SortRows.
    arrow->SetLocalEulerAngles(Vec3(0, 0, row == 2 || row == 4 ? 0.0f : 180.0f));
}

// The chosen guild

void CUISelectGuildInfo::SetEmpty() {
    // Clearing the guild also disarms the buttons: their handlers do nothing without one, even
    // though the stored actions remain.
    m_GuildInfo = nullptr;
    m_RootObject->SetActive(false);
}

// The shared part of both SetData forms. The guild must not be null; the callers turn that case
// into SetEmpty first.
void CUISelectGuildInfo::Fill(const Shared<CGuildInfo>& guild) {
    m_RootObject->SetActive(true);
    m_GuildInfo = guild;
    ShowMark(m_MarkImage, guild->GuildMarkIconSprite());
    m_LevelNameText->SetText(guild->LevelNameStr());
    m_MasterNameText->SetText(guild->m_GuildMasterNameStr);
    m_MasterFrameItem->SetData(int(guild->m_nGuildMasterFavoriteCharacterID), guild->m_nGuildMasterFrameID);
    m_DescText->SetText(guild->m_GuildDescStr);
}

void CUISelectGuildInfo::Relealse() {
    m_GuildInfo = nullptr;
    m_MasterFrameItem->Release();
}

// The form for looking only, used by the member's search: neither apply nor cancel is offered,
// just the details.
void CUISelectGuildInfo::SetData(const Shared<CGuildInfo>& guild) {
    if (!guild) return SetEmpty();
    Fill(guild);
    m_ApplyButton->GetNode()->SetActive(false);
    m_CancelButton->GetNode()->SetActive(false);
    m_DetailButton->GetNode()->SetActive(true);
}

void CUISelectGuildInfo::SetData(const Shared<CGuildInfo>& guild, bool bIsSearch, GuildAction onApply,
                                 GuildAction onCancel) {
    if (!guild) return SetEmpty();
    Fill(guild);
    // Exactly one of the two buttons shows. A found guild offers apply, but cancel once an
    // application to it is pending; a guild from the applied list offers cancel.
    const bool apply = bIsSearch && !IsWaiting(guild->m_nGuildUID);
    m_ApplyButton->GetNode()->SetActive(apply);
    m_CancelButton->GetNode()->SetActive(!apply);
    m_OnClickApply = std::move(onApply);
    m_OnClickCancel = std::move(onCancel);
}

void CUISelectGuildInfo::OnClickApplyButton() {
    // The action is copied before the call, since applying can redraw the window, and that redraw
    // assigns new actions to this panel through SetData.
    if (const auto action = m_OnClickApply; action && m_GuildInfo) action(m_GuildInfo);
}

void CUISelectGuildInfo::OnClickCancelButton() {
    if (const auto action = m_OnClickCancel; action && m_GuildInfo) action(m_GuildInfo);
}

Routine CUISelectGuildInfo::OnClickDetailInfo() {
    if (!m_GuildInfo) co_return;
    CWebREQ_GuildSearchInfo request;
    request.GuildUID = m_GuildInfo->m_nGuildUID;
    const auto answer = co_await CNetwork::Request(request);
    // After the wait only the answer is used, not the panel's guild, so choosing another guild in
    // the meantime does not mix the two.
    if (!answer || !answer->GuildInfo) co_return;
    CUIManager::Instance().GetUI<CUIGuildDetailInfoPopup>()->Open(answer->GuildInfo);
}

// Creation

int CUIGuildCreate::Price() {
    return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::GUILD_CREATE_GOODS_VALUE);
}

void CUIGuildCreate::OnCreated() {
    m_JoinConditionToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickJoinType(index); }));
}

void CUIGuildCreate::OnEnable() {
    m_CreateCostText->SetText(std::to_string(Price()));
    // White when the player can pay and red when not. The button's handler checks the gold itself,
    // so the colour is only a hint.
    m_CreateCostText->SetColor(CPlayer::IsEnoughGold(Price()) ? Color(1, 1, 1, 1) : Color(1, 0, 0, 1));
    m_JoinConditionToggleGroup->SetIsOnWithoutNotify(int(m_CurrentGuildJoinType));
    // Passing the default through OnChangeGuildMark also stores it, so a player who never opens
    // the mark popup still sends that mark with the creation.
    OnChangeGuildMark(m_CurrentGuildMarkTemplet ? m_CurrentGuildMarkTemplet
                                                : GuildTables::Instance().GetGuildMarkTempletDefault());
}

void CUIGuildCreate::Open() {
    // Shown already, the panel draws its price and choices again for the gold that the player holds now.
    if (GetNode()->IsActive()) return OnEnable();
    GetNode()->SetActive(true);
}

void CUIGuildCreate::OnClickJoinType(int index) {
    // An index outside the join types is ignored and the earlier choice stays.
    if (index >= 0 && index <= int(GUILD_JOIN_TYPE::HIDE)) m_CurrentGuildJoinType = GUILD_JOIN_TYPE(index);
}

void CUIGuildCreate::OnClickMarkChangeButton() {
    m_GuildMarkPopup->GetNode()->SetActive(true);
    m_GuildMarkPopup->SetData(m_CurrentGuildMarkTemplet ? m_CurrentGuildMarkTemplet->ID : 0,
                              Guard([this](Row<CGuildMarkTemplet> mark) {
                                  // A null mark from the popup leaves the current one in place.
                                  if (mark) OnChangeGuildMark(mark);
                              }));
}

void CUIGuildCreate::OnChangeGuildMark(Row<CGuildMarkTemplet> mark) {
    m_CurrentGuildMarkTemplet = mark;
    ::ShowMark(m_GuildMakrImage, mark ? mark->IconSprite() : nullptr);
}

// True means the back step was used up by closing the mark popup; false leaves it to the caller to
// go back as usual.
bool CUIGuildCreate::OnTopSubMenuBackStep() {
    if (!m_GuildMarkPopup->GetNode()->IsActive()) return false;
    m_GuildMarkPopup->GetNode()->SetActive(false);
    return true;
}

// Checks run from name to description to notice to gold, and the first failure shows its message
// and ends the routine. Nothing is sent before the player has confirmed the price.
Routine CUIGuildCreate::OnClickCreateButton() {
    CUIManager& ui = CUIManager::Instance();
    const std::string name = m_GuildNameInputField->Text();
    if (const std::string refusal = GuildSearch::NameRefusal(name); !refusal.empty()) {
        ui.SimpleMessage(GetML(refusal));
        co_return;
    }
    const std::string desc = m_GuildDescInputField->Text();
    const std::string notice = m_GuildNoticeInputField->Text();
    if (CUtilUI::CheckBadWordName(desc, false) || CUtilUI::CheckBadUnicode(desc, true)) {
        ui.SimpleMessage(GetML("SYS_GUILD_INFO_FORBIDDEN_ERROR"));
        co_return;
    }
    if (CUtilUI::CheckBadWordName(notice, false) || CUtilUI::CheckBadUnicode(notice, true)) {
        ui.SimpleMessage(GetML("SYS_GUILD_NOTICE_FORBIDDEN_ERROR"));
        co_return;
    }
    if (!CPlayer::IsEnoughGold(Price())) {
        ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        co_return;
    }
    if (!co_await ui
             .MessageBoxPropertyQuestion(GetML("SYS_GUILD_CREATE_BTN"), GetML("SYS_GUILD_CREATE_ASK"),
                                         ASSET_TYPE::AT_GOLD, Price(), {})
             ->ResultButton())
        co_return;
    // Checked a second time because the gold may have changed while the question stood open.
    if (!CPlayer::IsEnoughGold(Price())) {
        ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        co_return;
    }
    CWebREQ_GuildCreate request;
    // The three typed texts travel as Base64; the name searches encode theirs the same way.
    request.GuildName = CExtension::EncodeBase64(name);
    request.Desc = CExtension::EncodeBase64(desc);
    request.Notice = CExtension::EncodeBase64(notice);
    request.MarkUID = m_CurrentGuildMarkTemplet ? m_CurrentGuildMarkTemplet->ID : 0;
    request.Condition = int(m_CurrentGuildJoinType);
    if (!co_await CNetwork::Request(request)) co_return;
    // The gold that the guild cost is gone from the top bar at once.
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->UpdateProperty();
    if (const auto created = m_OnClickCreateGuild) created();
}

// The window

TextHash CUIGuildNotJoin::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_GUILD"); }

void CUIGuildNotJoin::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT};
}

bool CUIGuildNotJoin::OnTopSubMenuBackStep() {
    return m_CurrentTabType == TAB_TYPE::MAKE && m_GuildCreate->OnTopSubMenuBackStep();
}

void CUIGuildNotJoin::OnAwake() {
    m_TabToggleGroup->InitToggleGroup(Guard([this](int index) { OnChangeToggle(index); }));
    m_GuildCreate->m_OnClickCreateGuild = Guard([this] { OnClickCreateGuild(); });
}

// Opens the window only when the player turns out to have no guild. It is handed a handle instead
// of using this, because the window may be gone after any of the waits, and so the handle is
// tested before it is used again.
Routine CUIGuildNotJoin::CoOpen(Handle<CUIGuildNotJoin> self) {
    if (!co_await CNetwork::Request(CWebREQ_GuildInfo())) co_return;
    if (SearchModel().m_MyGuildInfo) {
        // A player who already belongs to a guild goes to its scene, and this window never opens.
        CSceneManager::Instance().LoadScene(SCENE_TYPE::GUILD_AGIT);
        co_return;
    }
    if (!self) co_return;
    // Counts opening as a refresh, since the recommended list is requested right below; the
    // refresh button is therefore held back for the first RefreshWait as well.
    self->m_SearchRefreshTime = float(Time::RealNow());
    self->m_SearchType = GUILD_SEARCH_TYPE::RANDOM;
    CWebREQ_GuildRecommend recommend;
    recommend.SearchOption = GUILD_SEARCH_TYPE::RANDOM;
    if (!co_await CNetwork::Request(recommend)) co_return;
    if (!co_await CNetwork::Request(CWebREQ_GuildWaitAcceptList())) co_return;
    if (self) self->OpenUI();
}

void CUIGuildNotJoin::OnOpen() {
    // The toggle is set silently and the tab drawn by hand on the next line, so the tab is drawn
    // once, even if the toggle already stood there.
    m_TabToggleGroup->SetIsOnWithoutNotify(int(m_CurrentTabType));
    OnChangeToggle(int(m_CurrentTabType));
    m_SortDropdown->UpdateOptionSort(m_SearchType);
}

void CUIGuildNotJoin::Release() {
    m_SearchedGuildList.clear();
    m_SelectGuildInfo->Relealse();
}

void CUIGuildNotJoin::ShowChosen(const Handle<CUIGuildSearchScrollView>& list, const Shared<CGuildInfo>& guild,
                                 bool search) {
    // Both actions are handed over on every choice, and the panel decides from the search flag and
    // the pending list which button can reach them.
    m_SelectGuildInfo->SetData(guild, search,
                               Guard([this](Shared<CGuildInfo> chosen) { Run(OnClickApply(std::move(chosen))); }),
                               Guard([this](Shared<CGuildInfo> chosen) { Run(OnClickCancel(std::move(chosen))); }));
    list->UpdateCellsSelection();
}

void CUIGuildNotJoin::OnClickSearchList(const Shared<CGuildInfo>& guild) {
    ShowChosen(m_SearchScrollView, guild, true);
}

void CUIGuildNotJoin::OnClickApplyList(const Shared<CGuildInfo>& guild) {
    ShowChosen(m_ApplyListScrollView, guild, false);
}

void CUIGuildNotJoin::ShowList(Handle<CUIGuildSearchScrollView> list, Handle<Node> empty, GuildList guilds,
                               bool search) {
    // The handler differs by tab because it decides whether the panel treats the guild as found or
    // as applied to, and which list redraws its selection.
    if (search)
        list->m_OnSelectCell = Guard([this](const Shared<CGuildInfo>& guild) { OnClickSearchList(guild); });
    else
        list->m_OnSelectCell = Guard([this](const Shared<CGuildInfo>& guild) { OnClickApplyList(guild); });
    // The first guild starts out selected. Its UID is stored before the handler and SetData run,
    // so both draw the mark on it; 0 stands for no selection.
    list->m_CurrentSelectUID = guilds.empty() ? 0 : guilds.front()->m_nGuildUID;
    empty->SetActive(guilds.empty());
    if (guilds.empty()) {
        m_SelectGuildInfo->SetEmpty();
    } else {
        list->m_OnSelectCell(guilds.front());
    }
    // Moved last, as the lines above still read the first guild from it.
    list->SetData(std::move(guilds));
}

// Also the window's general redraw: the routines below call it with the current tab after the
// model has changed, and it reads the lists afresh.
void CUIGuildNotJoin::OnChangeToggle(int tab) {
    m_CurrentTabType = TAB_TYPE(tab);
    switch (m_CurrentTabType) {
        case TAB_TYPE::MAKE:
            m_ToggleSearchObject->SetActive(false);
            m_ToggleApplyObject->SetActive(false);
            m_SelectGuildInfo->GetNode()->SetActive(false);
            m_GuildCreate->Open();
            return;
        case TAB_TYPE::APPLY_LIST:
            m_ToggleSearchObject->SetActive(false);
            m_GuildCreate->GetNode()->SetActive(false);
            m_ToggleApplyObject->SetActive(true);
            m_SelectGuildInfo->GetNode()->SetActive(true);
            // The list is passed by value, so the view works on a copy and later edits of the
            // model do not disturb cells on view.
            ShowList(m_ApplyListScrollView, m_ApplyEmptyObject, SearchModel().m_WaitAcceptGuildInfoList, false);
            return;
        case TAB_TYPE::SEARCH:
            m_ToggleSearchObject->SetActive(true);
            m_ToggleApplyObject->SetActive(false);
            m_GuildCreate->GetNode()->SetActive(false);
            m_ApplyEmptyObject->SetActive(false);
            m_SelectGuildInfo->GetNode()->SetActive(true);
            m_SearchedGuildList = GuildSearch::Shown(m_SearchType);
            ShowList(m_SearchScrollView, m_SearchEmptyObject, m_SearchedGuildList, true);
            return;
        default: return;
    }
}

// The guild is taken by value, so the routine keeps it alive across the waits even when the list
// or the panel drops it.
Routine CUIGuildNotJoin::OnClickApply(Shared<CGuildInfo> guild) {
    CUIManager& ui = CUIManager::Instance();
    // Catches a guild applied to since the panel was drawn. It is taken off the offer and the
    // search tab redrawn without a request.
    if (IsWaiting(guild->m_nGuildUID)) {
        ui.SimplePositiveMessage(GetML("SYS_GUILD_ALREADY_JOIN_WAIT_MES"));
        DropFromSearch(guild->m_nGuildUID);
        OnChangeToggle(int(TAB_TYPE::SEARCH));
        co_return;
    }
    // Only guilds that must approve count against the limit on pending applications. An OPEN guild
    // can still be joined with a full list, since it adds no pending entry.
    if (guild->m_Condition != GUILD_JOIN_TYPE::OPEN &&
        int(SearchModel().m_WaitAcceptGuildInfoList.size()) >= GUILD_REQUEST_MAX_COUNT) {
        ui.SimplePositiveMessage(GetML("SYS_FRIEND_REQUEST_MAX_MES"));
        co_return;
    }
    CWebREQ_GuildJoinRequest request;
    request.GuildUID = guild->m_nGuildUID;
    if (!co_await CNetwork::Request(request)) co_return;
    // The model tells the two outcomes apart: a guild set there means the player is in, otherwise
    // the application is waiting.
    if (SearchModel().m_MyGuildInfo) {
        // The guild took the player at once: its channel, the word of it, home and the greeting. The way to the
        // guild's hall follows once the word has gone, so that the two never stand over each other.
        CChattingManager::Instance().RequestChatEnterChannel(CHAT_TYPE::CT_GUILD);
        ui.SimplePositiveMessage(GetML("SYS_GUILD_JOIN_MES"),
                                 [] { CUIManager::Instance().GetUI<CUIGuildJoinPopup>()->Open(false); });
        CUIManager::MoveToHome();
        SendGuildJoinNotice();
        co_return;
    }
    // The guild waits among those applied to, and is no longer offered.
    DropFromSearch(guild->m_nGuildUID);
    // Must follow the removal, because the redraw copies the model's list.
    OnChangeToggle(int(m_CurrentTabType));
    ui.SimplePositiveMessage(GetML("SYS_GUILD_DO_JOIN_MES"));
}

Routine CUIGuildNotJoin::OnClickCancel(Shared<CGuildInfo> guild) {
    CWebREQ_GuildJoinRequestCancel request;
    request.GuildUID = guild->m_nGuildUID;
    if (!co_await CNetwork::Request(request)) co_return;
    // The pending list is fetched again before the redraw. The applied tab shows that list, and
    // the search tab uses it to choose between apply and cancel.
    if (!co_await CNetwork::Request(CWebREQ_GuildWaitAcceptList())) co_return;
    OnChangeToggle(int(m_CurrentTabType));
}

void CUIGuildNotJoin::OnClickCreateGuild() {
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_GUILD_CREATE_MES"), Guard([] {
                                                     CUIManager::MoveToHome();
                                                     CChattingManager::Instance().RequestGuild();
                                                     SendGuildJoinNotice();
                                                 }));
}

Routine CUIGuildNotJoin::OnClickSearch() {
    const std::string name = m_SearchGuildNameInputField->Text();
    // A blank name never reaches the server; the player is prompted for one instead.
    if (!GuildSearch::IsSearchable(name)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_NAME_TEXT_HOLDER"));
        co_return;
    }
    CWebREQ_GuildSearch request;
    request.GuildName = CExtension::EncodeBase64(name);
    if (!co_await CNetwork::Request(request)) co_return;
    // Results go through GuildSearch::Shown like the recommended ones, so with RANDOM chosen they
    // too are sorted by level, ranking and age.
    OnChangeToggle(int(m_CurrentTabType));
}

bool CUIGuildNotJoin::IsWaitRequest(float start, float span) { return float(Time::RealNow()) - start < span; }

Routine CUIGuildNotJoin::OnClickRefresh() {
    const float now = float(Time::RealNow());
    // With the last refresh at 10.0, a click at 12.5 is turned away and one at 13.0 goes through.
    if (now - m_SearchRefreshTime < RefreshWait) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_TRY_AGAIN_FEW_SEC"));
        co_return;
    }
    // Stamped before the request, so a failed refresh uses up the wait too and cannot be repeated
    // at once.
    m_SearchRefreshTime = now;
    if (!co_await CNetwork::Request(CWebREQ_GuildRecommend())) co_return;
    m_SearchGuildNameInputField->SetText("");
    OnChangeToggle(int(m_CurrentTabType));
}

Routine CUIGuildNotJoin::OnDropdownOrder(int row) {
    m_SearchType = CUIGuildnotJoinDropdown::GetChangeIndex(row);
    m_SortDropdown->SelectIconChange(m_SearchType);
    CWebREQ_GuildRecommend request;
    request.SearchOption = m_SearchType;
    if (!co_await CNetwork::Request(request)) co_return;
    if (!co_await CNetwork::Request(CWebREQ_GuildWaitAcceptList())) co_return;
    // Opened again, the window draws the tab on view and the chosen order.
    OpenUI();
}

// The search of a member

void CUIGuildTabSearch::Open(Handle<CUISelectGuildInfo> guildInfo) {
    GetNode()->SetActive(true);
    // Stored before the reset runs, which empties this panel. The handle may be empty: each use in
    // this class tests it.
    m_GuildInfo = std::move(guildInfo);
    Run(OnClickReset());
}

void CUIGuildTabSearch::Release() {
    m_SearchedGuildList.clear();
    m_SearchScrollView->ReturnCells();
}

// Clears the panel, list, name and order before asking, so a failed request leaves an empty search
// and not the earlier results.
Routine CUIGuildTabSearch::OnClickReset() {
    if (m_GuildInfo) m_GuildInfo->SetEmpty();
    m_SearchScrollView->SetData(GuildList());
    m_SearchGuildNameInputField->SetText("");
    m_SearchType = GUILD_SEARCH_TYPE::RANDOM;
    co_await CoRecommend();
}

Routine CUIGuildTabSearch::CoRecommend() {
    CWebREQ_GuildRecommend request;
    request.SearchOption = m_SearchType;
    if (!co_await CNetwork::Request(request)) co_return;
    // Reached only after a successful answer; otherwise the list on view stays as it is.
    SetGuildList();
}

void CUIGuildTabSearch::SetGuildList() {
    m_SortDropdown->UpdateOptionSort(m_SearchType);
    m_SearchedGuildList = GuildSearch::Shown(m_SearchType);
    m_ListEmptyObject->SetActive(m_SearchedGuildList.empty());
    m_SearchScrollView->m_OnSelectCell = Guard([this](const Shared<CGuildInfo>& guild) { OnClickGuildCell(guild); });
    if (m_SearchedGuildList.empty()) {
        if (m_GuildInfo) m_GuildInfo->SetEmpty();
        // Both empty and filled lists set the UID before SetData, because the cells ask for it
        // while they are drawn.
        m_SearchScrollView->m_CurrentSelectUID = 0;
        m_SearchScrollView->SetData(GuildList());
        return;
    }
    // Uses the panel's form without apply and cancel, as this search is for looking only.
    if (m_GuildInfo) m_GuildInfo->SetData(m_SearchedGuildList.front());
    m_SearchScrollView->m_CurrentSelectUID = m_SearchedGuildList.front()->m_nGuildUID;
    m_SearchScrollView->SetData(m_SearchedGuildList);
}

void CUIGuildTabSearch::OnClickGuildCell(const Shared<CGuildInfo>& guild) {
    if (m_GuildInfo) m_GuildInfo->SetData(guild);
    // The scroll view has already stored the clicked guild's UID, so the cells only need to
    // compare again.
    m_SearchScrollView->UpdateCellsSelection();
}

Routine CUIGuildTabSearch::OnClickSearch() {
    const std::string name = m_SearchGuildNameInputField->Text();
    if (!GuildSearch::IsSearchable(name)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_NAME_TEXT_HOLDER"));
        co_return;
    }
    CWebREQ_GuildSearch request;
    request.GuildName = CExtension::EncodeBase64(name);
    if (!co_await CNetwork::Request(request)) co_return;
    SetGuildList();
}

Routine CUIGuildTabSearch::OnDropdownOrder(int row) {
    m_SearchType = CUIGuildnotJoinDropdown::GetChangeIndex(row);
    m_SortDropdown->SelectIconChange(m_SearchType);
    co_await CoRecommend();
}

// The word of a new membership

void CUIGuildJoinPopup::Open(bool bIsInGame) {
    m_bIsIngame = bIsInGame;
    OpenUI();
}

void CUIGuildJoinPopup::OnOpen() {
    PopupWindow::OnOpen();
    m_ContentText->SetText(GetML("SYS_GUILD_JOIN_MES"));
    // The button is shown but locked during a game; OnClickGuildJoin tests the same flag, so the
    // move cannot be started by another route either.
    m_MoveGuildButton->SetInteractable(!m_bIsIngame);
}

void CUIGuildJoinPopup::OnClickGuildJoin() {
    if (m_bIsIngame) return;
    CUIManager& ui = CUIManager::Instance();
    // Open windows and notifications are closed first, then the guild menu is entered, so nothing
    // that was open is left above it.
    ui.CloseAllStepExcludeLobby();
    ui.CloseAllNotification();
    CUIManager::MoveWindow(MENU_STATE::GUILD);
}

// A foreign guild, whole

Shared<WindowResult<>> CUIGuildDetailInfoPopup::Open(Shared<CGuildInfo> guild) {
    const auto result = NewResult();
    m_GuildInfo = std::move(guild);
    if (!m_GuildInfo) {
        // Without a guild the popup never opens and OnClose never comes, so the result is finished
        // here; a caller waiting on it would otherwise wait forever.
        m_Result->Done();
        return result;
    }
    m_MonolithToolTip->GetNode()->SetActive(false);
    ShowMark(m_GuildIconImage, m_GuildInfo->GuildMarkIconSprite());
    m_GuildLevelNameText->SetText(m_GuildInfo->LevelNameStr());
    m_GuildMemberCountText->SetText(m_GuildInfo->MemberCountStr());
    // Places from 1 up are shown as numbers; 0 and below become a dash.
    const auto rank = [](int rank) { return rank > 0 ? std::to_string(rank) : std::string("-"); };
    m_GuildRaidBestRankingText->SetText(
        GetML("SYS_GUILD_STATE_GUILD_RAID_BEST_RANK", rank(m_GuildInfo->m_nGuildRaidTopRanking)));
    m_GuildRaidCurrentRankingText->SetText(
        GetML("SYS_GUILD_STATE_GUILD_RAID_RANK", rank(m_GuildInfo->m_nGuildRaidRanking)));
    // Kept as a member because the tooltip looks up the clicked monolith by the same index as the
    // images.
    m_MonolithTemplets = m_GuildInfo->GetCurrentMonolithTemplets();
    // Runs over the pairs of image and text the popup has, not over the monoliths: with four pairs
    // and two monoliths the last two pairs are hidden, and monoliths beyond the pairs are not
    // drawn.
    for (size_t i = 0; i < m_MonolithImages.size() && i < m_MonolithLevelTexts.size(); ++i) {
        const bool has = i < m_MonolithTemplets.size() && m_MonolithTemplets[i];
        m_MonolithImages[i]->GetNode()->SetActive(has);
        m_MonolithLevelTexts[i]->GetNode()->SetActive(has);
        if (!has) continue;
        m_MonolithImages[i]->SetSprite(m_MonolithTemplets[i]->IconSprite());
        m_MonolithLevelTexts[i]->SetText(m_MonolithTemplets[i]->LevelString());
    }
    OpenUI();
    return result;
}

void CUIGuildDetailInfoPopup::OnOpen() {
    PopupWindow::OnOpen();
    if (m_GuildInfo) m_MemberScrollView->SetData(m_GuildInfo->m_MyGuildMemberList);
}

void CUIGuildDetailInfoPopup::OnClickMonolith(int index) {
    // A click on a place without a monolith does nothing.
    if (index < 0 || size_t(index) >= m_MonolithTemplets.size() || !m_MonolithTemplets[size_t(index)]) return;
    m_MonolithToolTip->Open(index, m_MonolithTemplets[size_t(index)]);
}

void CUIGuildDetailInfoPopup::OnClose() {
    // The guild is let go on closing; each Open supplies a new one, and OnOpen tests it before
    // filling the members.
    m_GuildInfo = nullptr;
    m_MonolithToolTip->GetNode()->SetActive(false);
    m_Result->Done();
}

void CUIGuildDetailInfoMonolithToolTip::Open(int index, const Row<CGuildMonolithTemplet>& monolith) {
    if (!monolith) return;
    const Vec3 at = GetNode()->LocalPosition();
    // Measured from the stored starting x and not from the current one, so repeated openings do
    // not add up: index 2 always lands 130 to the right of the start.
    GetNode()->SetLocalPosition(Vec3(m_OirinalLocalPositionX + 65.0f * float(index), at.y, at.z));
    m_InfoText->SetText(Format("{0}\n{1}", monolith->LevelNameString(), monolith->DescString()));
    ShowMark(m_IconImage, monolith->IconSprite());
    GetNode()->SetActive(true);
}
