/*
 * Lets the player replay stories already reached and buy stories of ended events with gold. The
 * tab builds lists of entries from the data tables and hands one list to the grid, or opens the
 * name tab for modes without areas. Tapping a grid entry opens the story list, whose rows are bare
 * dungeon IDs; each row works out its own lock and buttons from the ID when it is bound. Taps
 * travel back up through callbacks set on the scroll views, ending in a scenario replay or a
 * purchase request. Lock states are never stored in the entries, so redrawing the cells is enough
 * to show a purchase.
 */
#include "ui/archive/archive_story.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/dungeons/story_tables.h"
#include "data/modes/irregular_tables.h"
#include "data/modes/monad_gate_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/archive/archive_manager.h"
#include "features/irregular/infiltrate.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/messages/archive_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "scenes/lobby_scene.h"
#include "ui/archive/archive_cg.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/scenario/scenario_playback.h"

#include <algorithm>

namespace {

using StoryTabType = CArchiveStoryAreaScrollData::StoryTabType;

/// The story list lies over the archive, so what it asks and tells is kept above it.
constexpr int StoryListMessageOrder = 13;

// Accepts an empty handle, so callers can pass on whatever the UI manager returned. The order is
// raised on a box that already exists, which is why the layers are updated explicitly afterwards.
void AboveStoryList(const Handle<CUIMessageBox>& box) {
    if (!box) return;
    box->LeastSortingOrder = StoryListMessageOrder;
    CUIManager::UpdateLayer();
}

bool IsStoryDungeon(const CDungeonTemplet& dungeon) { return !dungeon.ScenarioIDList.empty(); }

/// The area's story dungeons in table order; the normal areas keep their opening stage.
std::vector<int> StoryDungeonsOf(int areaID, bool keepFirst) {
    // Dungeon 1 passes only with keepFirst, and dungeon 100000000 is dropped either way. Whatever
    // remains must still have at least one scenario, so an area can yield an empty list; the tab
    // uses that to leave out hard and event areas with nothing to replay.
    std::vector<int> ids;
    for (const auto dungeon : StageTables::Instance().GetDungeonTemplets(areaID)) {
        if (dungeon->ID == 100000000 || (!keepFirst && dungeon->ID == 1)) continue;
        if (IsStoryDungeon(*dungeon)) ids.push_back(dungeon->ID);
    }
    return ids;
}

/// The dungeons of an event area whose stories the archive opens, stories or not.
std::vector<int> EventDungeonsOf(int areaID) {
    // Dungeons without a story are kept on purpose: this list prices a purchase, while
    // StoryDungeonsOf fills the visible rows. The two can therefore differ in length for the same
    // area, and an index into one must not be used on the other.
    std::vector<int> ids;
    for (const auto dungeon : StageTables::Instance().GetDungeonTemplets(areaID))
        if (dungeon->ID != 100000000 && dungeon->ID != 1) ids.push_back(dungeon->ID);
    return ids;
}

/// Where the lobby stands its story scenes; the replays play there.
Handle<CBattlePosition> LobbyScenarioPosition() {
    // Null when no lobby exists; the replay calls receive that null as it is.
    const auto lobby = CLobbyScene::Instance();
    return lobby ? lobby->ScenarioPosition() : nullptr;
}

int64_t Config(GAME_CONFIG id) { return GameConfigTables::Instance().GetGameConfigValue(id); }

std::vector<int> SideStoryDungeonsOf(int sideStoryID) {
    std::vector<int> ids;
    for (const auto dungeon : StageTables::Instance().GetSideStoryDungeonTemplets(sideStoryID))
        if (dungeon->ID != 100000000 && dungeon->ID != 1 && IsStoryDungeon(*dungeon)) ids.push_back(dungeon->ID);
    return ids;
}

/// The theme's story nodes, each dungeon once, in ascending order.
std::vector<int> MonadDungeonsOf(int themeID) {
    // Several nodes may lead to the same dungeon, so an ID is added only if it is not there yet.
    // Nodes with dungeons 30, 10, 30 give 30, 10, then 10, 30 after sorting. Dungeons that are
    // unknown or have no scenario are erased last.
    std::vector<int> ids;
    for (const auto node : MonadGateTables::Instance().m_dicMonadGateNodeStageTemplet.All())
        if (node->ThemeID == themeID && node->NodeType == MONAD_GATE_NODE_TYPE::MGNT_SCENARIO &&
            std::ranges::find(ids, node->DungeonID) == ids.end())
            ids.push_back(node->DungeonID);
    std::ranges::sort(ids);
    std::erase_if(ids, [](int id) {
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(id);
        return !dungeon || !IsStoryDungeon(*dungeon);
    });
    return ids;
}

}  // namespace

// An entry

int CArchiveStoryAreaScrollData::GetID() const {
    // The tab type decides which record of the entry is meaningful; the others stay empty. A
    // missing record gives 0 rather than a null access, and the tower has no record at all. The
    // area types share the default branch.
    switch (m_eTabType) {
        case StoryTabType::Side: return m_SideStoryTemplet ? m_SideStoryTemplet->ID : 0;
        case StoryTabType::Monad: return m_MonadGateThemeTemplet ? m_MonadGateThemeTemplet->ID : 0;
        case StoryTabType::Tower: return 0;
        case StoryTabType::Irregular: return m_IrregularTemplet ? m_IrregularTemplet->ID : 0;
        default: return m_AreaTemplet ? m_AreaTemplet->ID : 0;
    }
}

std::string CArchiveStoryAreaScrollData::GetTitleString() const {
    switch (m_eTabType) {
        case StoryTabType::Side: return m_SideStoryTemplet ? GetML(m_SideStoryTemplet->NameIDSymbol) : std::string();
        case StoryTabType::Monad:
            return m_MonadGateThemeTemplet ? GetML(m_MonadGateThemeTemplet->MonadGateThemeName) : std::string();
        case StoryTabType::Tower: return "";
        case StoryTabType::Irregular:
            return m_IrregularTemplet ? GetML(m_IrregularTemplet->NameIDSymbol) : std::string();
        default: return m_AreaTemplet ? GetML(m_AreaTemplet->NameIDSymbol) : std::string();
    }
}

// The order of the tests matters: side, monad and tower entries carry no area, so they must be
// answered before the area check, which treats a missing area as locked. An event area is judged
// by what the archive has opened, any other area by dungeon progress.
bool CArchiveStoryAreaScrollData::IsLock() const {
    if (m_eTabType == StoryTabType::Side)
        return !m_SideStoryTemplet || !CDungeonDataManager::Instance().IsOpenSideStory(m_SideStoryTemplet->ID);
    if (m_eTabType == StoryTabType::Monad) return false;
    if (m_eTabType == StoryTabType::Tower) return true;
    if (!m_AreaTemplet) return true;
    if (m_eTabType == StoryTabType::Event) return !CArchiveManager::Instance().IsOpenEventArea(m_AreaTemplet->ID);
    return !CDungeonDataManager::Instance().IsOpenArea(m_AreaTemplet->ID);
}

// An event entry with no event record counts as ended. Entries of other kinds never do, whatever
// records they hold.
bool CArchiveStoryAreaScrollData::IsEventEnded() const {
    return m_eTabType == StoryTabType::Event && (!m_eventTemplet || !m_eventTemplet->IsEnableTime());
}

// A story row

void CUIArchiveStoryScrollCell::UpdateContent(const int& nDungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(nDungeonID);
    if (!dungeon) return;
    m_nCurrentDungeonID = nDungeonID;
    // The lock is worked out anew at every binding, so rebinding a row after a purchase or a clear
    // is what brings it up to date.
    const bool locked = !IsReached(*dungeon);

    const std::string name = dungeon->FullName();
    // The name goes to one of two labels and the other is blanked, because a recycled row still
    // carries the text of the story it showed before.
    m_LockTitleText->SetText(locked ? name : "");
    m_TitleText->SetText(locked ? "" : name);
    m_LockObj->SetActive(locked);
    if (m_OnObj) m_OnObj->SetActive(!locked);

    // A story made only of cut scenes offers only those; one with none offers only the play.
    m_ScenarioActionTempletList.clear();
    // Counts the scenarios made of nothing but cut scenes. With two scenarios, one pure and one
    // mixed, the count is 1 of 2 and the play button stays; with both pure it is 2 of 2 and the
    // button goes. A scenario missing from the tables is skipped without being counted, so it
    // keeps the play button, while one with an empty action list counts as pure.
    size_t cutSceneOnly = 0;
    for (const int scenarioID : dungeon->ScenarioIDList) {
        const auto scenario = StoryTables::Instance().GetScenarioTemplet(scenarioID);
        if (!scenario) continue;
        const auto actions = StoryTables::Instance().LoadScenarioActionList(scenario->FileName);
        bool onlyCutScenes = true;
        for (const CScenarioActionTemplet& action : actions) {
            if (action.ActionType == SCENARIO_ACTION_TYPE::CUT_SCENE)
                m_ScenarioActionTempletList.push_back(action);
            else
                onlyCutScenes = false;
        }
        if (onlyCutScenes) ++cutSceneOnly;
    }
    m_ButtonPlay->GetNode()->SetActive(cutSceneOnly != dungeon->ScenarioIDList.size());
    // Cut scenes are gathered from mixed scenarios too, so both buttons can show at once.
    m_ButtonCutScene->GetNode()->SetActive(!m_ScenarioActionTempletList.empty());
}

void CUIArchiveStoryScrollCell::OnClickPlayCutScene() {
    if (m_nCurrentDungeonID == 0 || m_ScenarioActionTempletList.empty()) return;
    // The row may be bound to another story by the time the bundles are in: it plays the scenes it was tapped for.
    CUtils::EnsureDungeonTestBundles(m_nCurrentDungeonID,
                                     CUtils::ReadyAction(Guard([this, actions = m_ScenarioActionTempletList] {
                                         // The handler is copied before the call, so replacing the
                                         // member while it runs does not destroy the function
                                         // being executed.
                                         if (const auto relay = OnClickCutScene) relay(actions);
                                     })));
}

// Maps a dungeon ID to a tutorial step. IsReached consults it last, so clearing step 380 opens
// dungeon 74000401 even when the other checks said no.
const std::map<int, int> CUIArchiveStoryScrollCell::TutorialCheckDungeonIDDic = {
    {74000401, 380}, {74000402, 381}, {74000403, 388}, {74700401, 390}, {74700402, 391}};

// The three outcomes differ: no value means that this rule does not apply and IsReached goes on to
// the clear count, while false means a floor story not reached yet, for which the clear count is
// not consulted. The rule needs a known current floor, the infiltration mode and exactly one
// scenario that belongs to a floor.
std::optional<bool> CUIArchiveStoryScrollCell::IsReachedFloorStory(const CDungeonTemplet& dungeon) {
    const CInfiltrate& infiltrate = CPlayer::Infiltrate();
    const auto& irregular = IrregularTables::Instance();
    const auto current = irregular.GetInfiltrateFloorTempletByGroupLevel(infiltrate.m_nCurrentGroupLevel);
    if (!current || dungeon.DungeonMode != DUNGEON_MODE::DM_IRREGULAR_INFILTRATE ||
        dungeon.ScenarioIDList.size() != 1 ||
        !irregular.GetInfiltrateFloorTempletByScenarioID(dungeon.ScenarioIDList.front()))
        return std::nullopt;
    // A floor's opening story is the player's once the floor is reached and its story seen.
    const int scenarioID = dungeon.ScenarioIDList.front();
    // Floors are compared through their opening scenario IDs, which relies on those IDs rising
    // with the floors. If the current floor opens with 500, a story with 400 is reached and one
    // with 600 is not; 500 itself depends on the next line.
    if (scenarioID != current->StartScenarioID) return scenarioID < current->StartScenarioID;
    return infiltrate.GetInfiltrateMaxScenarioID() != 0;
}

// Exactly one of the three middle checks applies to a dungeon: an event area is judged by the
// archive, a floor story by the floor, and the rest by the clear count. A failed check does not
// return false at once but falls through to the tutorial table, which can still open the story.
bool CUIArchiveStoryScrollCell::IsReached(const CDungeonTemplet& dungeon) {
    if (dungeon.DungeonMode == DUNGEON_MODE::DM_MONAD_BATTLE_1) return true;
    if (EventDungeonTables::Instance().GetEventDungeonChapterTempletFromAreaID(dungeon.AreaID)) {
        if (CArchiveManager::Instance().IsOpenEventDungeon(dungeon.ID)) return true;
    } else if (const std::optional<bool> floor = IsReachedFloorStory(dungeon)) {
        if (*floor) return true;
    } else if (const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeon.ID);
               data && data->ClearCount > 0) {
        return true;
    }
    const auto step = TutorialCheckDungeonIDDic.find(dungeon.ID);
    return step != TutorialCheckDungeonIDDic.end() && CTutorialManager::Instance().IsClearStep(step->second);
}

void CUIArchiveStoryScrollCell::OnClickPlay() {
    // An ID of 0 means that the row has not been bound to a dungeon yet.
    if (m_nCurrentDungeonID == 0) return;
    // Loading the bundles may outlast the list, so the click is passed on only if the row is still
    // visible by then. Without that test a replay could start after the player had closed the
    // list.
    CUtils::EnsureDungeonTestBundles(m_nCurrentDungeonID, CUtils::ReadyAction(Guard([this] {
                                         if (GetNode()->IsActiveInTree()) ReuseCell::OnCellClick();
                                     })));
}

void CUIArchiveStoryScrollCell::OnClickLockButton() {
    // The handler is empty unless the list is on sale, so tapping the lock of any other row does
    // nothing.
    if (m_nCurrentDungeonID != 0 && OnClickLock) OnClickLock(m_nCurrentDungeonID);
}

void CUIArchiveStoryScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto story = cell.As<CUIArchiveStoryScrollCell>()) {
        story->OnClickLock = OnClickLock;
        // The cell gets a relay that looks up the view's handler at the moment of the tap, so a
        // handler assigned later, as the popup does at each opening, reaches existing cells.
        // OnClickLock is copied instead, which is why it has to be changed through SetOnClickLock.
        story->OnClickCutScene = [this](std::vector<CScenarioActionTemplet> actions) {
            if (const auto relay = OnClickCutScene) relay(std::move(actions));
        };
    }
}

void CUIArchiveStoryScrollView::SetOnClickLock(std::function<void(int dungeonID)> action) {
    OnClickLock = std::move(action);
    // Cells waiting to be recycled take it too, or a reused row would keep the last list's purchase.
    for (const auto& cell : m_TotalCellList)
        if (const auto story = cell.As<CUIArchiveStoryScrollCell>()) story->OnClickLock = OnClickLock;
}

// The story list

void CUIArchiveStoryListPopup::Open(
    const CArchiveStoryAreaScrollData& _Data, std::function<void(int dungeonID)> _OnClickStoryPlay,
    std::function<void(std::vector<CScenarioActionTemplet>)> _OnClickStoryPlayCutScene) {
    // The entry is copied because later steps, such as refreshing the rows after a purchase, need
    // it when the caller's reference may be gone.
    m_Data = _Data;
    m_TitleText->SetText(_Data.GetTitleString());
    GetNode()->SetActive(true);
    // The button is hidden and the lock handler cleared before the event check, so that nothing of
    // a sale carries over from the entry shown before.
    m_AllOpenButtonObject->SetActive(false);
    // After a tap the list closes itself. On the grid, CloseScenarioNode shows it again when the
    // replay ends.
    m_StoryScrollView->OnClickAction = Guard([this, play = std::move(_OnClickStoryPlay)](int dungeonID) {
        if (play) play(dungeonID);
        OnCickConfirm();
    });
    m_StoryScrollView->OnClickCutScene =
        Guard([this, play = std::move(_OnClickStoryPlayCutScene)](std::vector<CScenarioActionTemplet> actions) {
            if (play) play(std::move(actions));
            OnCickConfirm();
        });
    m_StoryScrollView->SetOnClickLock(nullptr);

    if (_Data.m_eTabType == StoryTabType::Event) {
        // The sale is offered only when the event is over and the last dungeon of the area is
        // still closed. With dungeons 1 to 4 of which 1 and 2 are open, 4 is closed and the sale
        // is on; once 4 is open it is not offered. The empty check must come before back().
        m_DungeonTemplets = EventDungeonsOf(_Data.GetID());
        if (_Data.IsEventEnded() && !m_DungeonTemplets.empty() &&
            !CArchiveManager::Instance().IsOpenEventDungeon(m_DungeonTemplets.back())) {
            m_StoryScrollView->SetOnClickLock(Guard([this](int dungeonID) { BuyArchiveEventStory(dungeonID); }));
            m_AllOpenButtonObject->SetActive(true);
        }
    }
    // Filling the rows comes last, so that cells created or bound now already get the lock handler
    // chosen above.
    SetRows();
}

void CUIArchiveStoryListPopup::SetRows() {
    // The list may have been closed while a purchase was under way; then there is no entry left to
    // show and nothing is done.
    if (!m_Data) return;
    switch (m_Data->m_eTabType) {
        case StoryTabType::Normal:
        // The main areas keep dungeon 1, the hard and event areas leave it out. Tower and
        // infiltration stories have no entry in the grid and are listed by the name tab instead.
        case StoryTabType::NewNormal: m_Rows = StoryDungeonsOf(m_Data->GetID(), true); break;
        case StoryTabType::Hard:
        case StoryTabType::Event: m_Rows = StoryDungeonsOf(m_Data->GetID(), false); break;
        case StoryTabType::Side: m_Rows = SideStoryDungeonsOf(m_Data->GetID()); break;
        case StoryTabType::Monad: m_Rows = MonadDungeonsOf(m_Data->GetID()); break;
        default: return;
    }
    m_StoryScrollView->SetData(m_Rows, false, true);
}

// Drops the entry and the priced dungeons but keeps m_Rows and the scroll view's contents, so the
// list can be shown again after a replay without being rebuilt.
void CUIArchiveStoryListPopup::OnCickConfirm() {
    GetNode()->SetActive(false);
    m_Data.reset();
    m_DungeonTemplets.clear();
}

void CUIArchiveStoryListPopup::OnClickAllOpen() {
    // Naming the last dungeon makes the price cover every closed one in the area, since the count
    // runs up to the dungeon named.
    if (!m_DungeonTemplets.empty()) BuyArchiveEventStory(m_DungeonTemplets.back());
}

void CUIArchiveStoryListPopup::BuyArchiveEventStory(int dungeonID) {
    // The visible button doubles as the flag that the stories are on sale.
    if (!m_AllOpenButtonObject->IsActive() || !m_Data) return;
    const int64_t unit = Config(GAME_CONFIG::EVENT_CHAPTER_OPEN_VALUE);
    // The price covers the closed dungeons up to and including the chosen one, in table order. If
    // A is open and B, C and D are closed, choosing C counts B and C, so the cost is twice the
    // unit value. Dungeons without a story count as well, because m_DungeonTemplets holds them.
    int closed = 0;
    for (const int id : m_DungeonTemplets) {
        if (!CArchiveManager::Instance().IsOpenEventDungeon(id)) ++closed;
        if (id == dungeonID) break;
    }
    const int64_t cost = unit * closed;
    // The area and cost are fixed here and captured by value, because the list may be closed, and
    // m_Data with it, before the player answers.
    const int areaID = m_Data->GetID();
    AboveStoryList(CUIManager::Instance().MessageBoxPropertyQuestion(
        GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_EVENT_OPEN_05"), ASSET_TYPE::AT_GOLD, cost,
        Guard([this, cost, areaID, dungeonID](bool yes) {
            if (!yes) return;
            // The gold is compared when the player answers, not when the question is asked, so a
            // balance that changed in between is respected. With too little gold no request is
            // sent.
            if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) < cost) return void(Run(CoTellTooPoor()));
            Run(CoBuy(areaID, dungeonID));
        })));
}

Routine CUIArchiveStoryListPopup::CoTellTooPoor() {
    // The question box is still on its way out in the frame of its answer.
    co_await NextFrame();
    AboveStoryList(CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2));
}

Routine CUIArchiveStoryListPopup::CoBuy(int areaID, int dungeonID) {
    CWebREQ_ArchiveOpenEventStoryByGold request;
    request.AreaID = areaID;
    request.DungeonID = dungeonID;
    // A failed request ends the routine here, leaving the rows and the property bar as they were
    // and showing no success message.
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    // The dungeon IDs stay the same; setting the rows again makes the cells recheck their locks
    // against the archive.
    SetRows();
    AboveStoryList(CUIManager::Instance().SimpleMessage(GetML("SYS_EVENT_OPEN_04"), 2));
    // The purchase costs gold, so the amounts in the top menu have to be read again.
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
}

// A grid entry

void CUIArchiveStoryAreaScrollCell::UpdateContent(const CArchiveStoryAreaScrollData& data) {
    // A side story or a monad gate theme is named by one line, an area by its number and name: the card shows the
    // lines of its kind only, so that none stands empty above the name.
    const bool named = data.m_eTabType == StoryTabType::Side || data.m_eTabType == StoryTabType::Monad;
    // Switched in both directions on every binding, since a recycled card may last have shown an
    // entry of the other kind.
    m_AreaNumberText->GetNode()->SetActive(!named);
    m_AreaNameText->GetNode()->SetActive(!named);
    if (m_SideStoryNameText) {
        m_SideStoryNameText->SetText("");
        m_SideStoryNameText->GetNode()->SetActive(named);
    }
    if (named) {
        const bool side = data.m_eTabType == StoryTabType::Side;
        m_AreaNumberText->SetText("");
        m_AreaNameText->SetText("");
        // A side story's name may size a part of itself by the label's own size, its "{0}".
        if (m_SideStoryNameText)
            m_SideStoryNameText->SetText(side && data.m_SideStoryTemplet ? GetML(data.m_SideStoryTemplet->NameIDSymbol,
                                                                                 m_SideStoryNameText->FontSize())
                                                                         : data.GetTitleString());
        // A side story cleared in full has its own picture, the card's name with "_Clear" added:
        // "Card01" becomes "Card01_Clear". If the name is empty, not a plain asset name or has no
        // texture, the card keeps the texture it had.
        std::string picture;
        if (side && data.m_SideStoryTemplet)
            picture = CDungeonDataManager::Instance().IsSideStoryAllClear(data.m_SideStoryTemplet->ID)
                          ? data.m_SideStoryTemplet->CardImage + "_Clear"
                          : data.m_SideStoryTemplet->CardImage;
        if (!side && data.m_MonadGateThemeTemplet) picture = data.m_MonadGateThemeTemplet->MonadGateThumbnail;
        if (ArchiveAssets::IsPlainAssetName(picture))
            if (const auto texture = CResourceManager::Instance()->GetTexture(
                    side ? BundleNames::Tex_SideStoryCard : BundleNames::Tex_MonadGate, picture))
                m_RawImage->SetTexture(texture);
        const bool locked = data.IsLock();
        // These cards mark a lock with the icon alone, and a locked one cannot be tapped, as there
        // is nothing to buy for it.
        m_LockDimObject->SetActive(false);
        m_LockIconObject->SetActive(locked);
        m_Button->SetInteractable(!locked);
        return;
    }
    const auto& area = data.m_AreaTemplet;
    if (!area) return;
    m_AreaNumberText->SetText(GetML(area->ShortNameIDSymbol));
    m_AreaNameText->SetText(GetML(area->NameIDSymbol));
    // The picture's bundle follows the area's group as well as the tab, so an area of an event
    // group takes its picture from the event bundle even outside the event tab.
    const bool eventPicture = data.m_eTabType == StoryTabType::Event ||
                              area->AreaGroupType == AREA_GROUP_TYPE::AGT_EVENT_NORMAL ||
                              area->AreaGroupType == AREA_GROUP_TYPE::AGT_EVENT_HARD;
    if (ArchiveAssets::IsPlainAssetName(area->BGImage))
        if (const auto texture = CResourceManager::Instance()->GetTexture(
                eventPicture ? BundleNames::Tex_EventDungeon : BundleNames::Tex_DungeonArea, area->BGImage))
            m_RawImage->SetTexture(texture);
    const bool locked = data.IsLock();
    m_LockDimObject->SetActive(locked);
    m_LockIconObject->SetActive(locked);
    // A locked event area can be bought, so its button still answers.
    m_Button->SetInteractable(!locked || data.m_eTabType == StoryTabType::Event);
}

// The grid

void CUIArchiveStoryScrollTabItem::Open(const std::vector<CArchiveStoryAreaScrollData>& entries) {
    // The click handler is set once for the life of the item, while the entries are replaced at
    // each opening.
    if (!m_IsInit) {
        m_IsInit = true;
        m_ScrollView->OnClickAction =
            Guard([this](const CArchiveStoryAreaScrollData& entry) { OnClickCellAction(entry); });
    }
    GetNode()->SetActive(true);
    m_ScrollView->SetData(entries, false, true);
}

void CUIArchiveStoryScrollTabItem::Release() {
    // The story list is closed along with the grid, so that it is not still open when the tab is
    // shown again.
    m_StoryListPopup->OnCickConfirm();
    m_ScrollView->Release();
}

void CUIArchiveStoryScrollTabItem::UpdateCells() { m_ScrollView->UpdateCells(); }

void CUIArchiveStoryScrollTabItem::OnClickCellAction(const CArchiveStoryAreaScrollData& entry) {
    // A locked event entry leads to buying the area; everything else opens the story list, where
    // single stories may still be locked and on sale.
    if (entry.m_eTabType == StoryTabType::Event && entry.IsLock())
        BuyArchiveEventStory(entry);
    else
        m_StoryListPopup->Open(entry, Guard([this](int dungeonID) { OnClickStoryPlay(dungeonID); }),
                               Guard([this](std::vector<CScenarioActionTemplet> actions) {
                                   OnClickStoryPlayCutScene(std::move(actions));
                               }));
}

void CUIArchiveStoryScrollTabItem::OnClickStoryPlay(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon || dungeon->ScenarioIDList.empty()) return;
    // The closing callback brings the story list back, which the tap on a row has hidden.
    Run(CUtilUI::PlayScenario(dungeon->ScenarioIDList, LobbyScenarioPosition(), CPlayer::GetSelectedLobbyMainBGMName(),
                              Guard([this] { return CloseScenarioNode(); }), false));
}

void CUIArchiveStoryScrollTabItem::OnClickStoryPlayCutScene(std::vector<CScenarioActionTemplet> actions) {
    if (actions.empty()) return;
    Run(CUtilUI::PlayScenarioCutScene(std::move(actions), LobbyScenarioPosition(),
                                      CPlayer::GetSelectedLobbyMainBGMName(),
                                      Guard([this] { return CloseScenarioNode(); }), BG_TYPE::BT_ILLUSION));
}

// Waits one frame after showing the list, so the replay's closing step does not finish in the same
// frame in which the list is switched on.
Routine CUIArchiveStoryScrollTabItem::CloseScenarioNode() {
    m_StoryListPopup->GetNode()->SetActive(true);
    co_await NextFrame();
}

void CUIArchiveStoryScrollTabItem::BuyArchiveEventStory(const CArchiveStoryAreaScrollData& entry) {
    // A locked area of an event that is still running is not for sale, so its tap ends here
    // without a message.
    if (!entry.IsEventEnded()) return;
    // Opening the area has a single fixed price, unlike the story list, which multiplies a unit
    // price by the number of closed dungeons.
    const int64_t cost = Config(GAME_CONFIG::EVENT_STORY_OPEN_VALUE);
    const int areaID = entry.GetID();
    CUIManager::Instance().MessageBoxPropertyQuestion(
        GetML("SYS_DEFAULT_NOTIFY"), GetML("SYS_EVENT_OPEN_01"), ASSET_TYPE::AT_GOLD, cost,
        Guard([this, cost, areaID](bool yes) {
            if (!yes) return;
            if (CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD) < cost)
                return void(CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2));
            Run(CoBuy(areaID));
        }));
}

Routine CUIArchiveStoryScrollTabItem::CoBuy(int areaID) {
    CWebREQ_ArchiveOpenEventStoryByGold request;
    request.AreaID = areaID;
    // A dungeon ID of 0 tells this request apart from the story list's, which names the dungeon up
    // to which it pays.
    request.DungeonID = 0;
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    // Cells ask for the lock when they are drawn, so a redraw is enough to clear it from the
    // bought area.
    UpdateCells();
    CUIManager::Instance().SimpleMessage(GetML("SYS_EVENT_OPEN_02"), 2);
    if (const auto bar = CUIManager::Instance().m_UITopMenu) bar->UpdateProperty();
}

// The name tab

void CUIArchiveStoryNameTabItem::Open(DUNGEON_MODE mode) {
    if (!m_IsInit) {
        m_IsInit = true;
        m_StoryScrollView->OnClickAction = Guard([this](int dungeonID) { OnClickStoryPlay(dungeonID); });
        m_StoryScrollView->OnClickCutScene = Guard(
            [this](std::vector<CScenarioActionTemplet> actions) { OnClickStoryPlayCutScene(std::move(actions)); });
    }
    GetNode()->SetActive(true);
    // The rows are rebuilt for the two modes handled here; any other mode would leave those of the
    // last opening in place. Tower dungeons come through their groups and so keep the group order,
    // while infiltration dungeons are picked from the whole dungeon table by mode.
    if (mode == DUNGEON_MODE::DM_TOWER) {
        m_Rows.clear();
        for (const auto group :
             DungeonGroupTables::Instance().GetDungeonPVETemplets(mode, DUNGEON_SUB_MODE::DSM_NONE)) {
            const auto dungeon = StageTables::Instance().GetDungeonTemplet(group->DungeonID);
            if (dungeon && dungeon->DungeonMode == DUNGEON_MODE::DM_TOWER && IsStoryDungeon(*dungeon))
                m_Rows.push_back(dungeon->ID);
        }
    } else if (mode == DUNGEON_MODE::DM_IRREGULAR_INFILTRATE) {
        m_Rows.clear();
        for (const auto dungeon : StageTables::Instance().GetDungeonTemplets().All())
            if (dungeon->DungeonMode == mode && IsStoryDungeon(*dungeon)) m_Rows.push_back(dungeon->ID);
    }
    m_StoryScrollView->SetData(m_Rows, false, true);
    if (m_EmptyObject) m_EmptyObject->SetActive(m_Rows.empty());
}

void CUIArchiveStoryNameTabItem::OnClickStoryPlayCutScene(std::vector<CScenarioActionTemplet> actions) {
    if (actions.empty()) return;
    // No closing callback is needed: the rows belong to the tab itself, so there is no popup to
    // bring back.
    Run(CUtilUI::PlayScenarioCutScene(std::move(actions), LobbyScenarioPosition(),
                                      CPlayer::GetSelectedLobbyMainBGMName(), nullptr, BG_TYPE::BT_ILLUSION));
}

void CUIArchiveStoryNameTabItem::OnClickStoryPlay(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon || dungeon->ScenarioIDList.empty()) return;
    Run(CUtilUI::PlayScenario(dungeon->ScenarioIDList, LobbyScenarioPosition(), CPlayer::GetSelectedLobbyMainBGMName(),
                              nullptr, false));
}

void CUIArchiveStoryNameTabItem::UpdateCells() { m_StoryScrollView->UpdateCells(); }

void CUIArchiveStoryNameTabItem::Release() {
    m_StoryScrollView->Release();
    GetNode()->SetActive(false);
}

// The tab

void CUIArchiveStoryTab::Open() {
    GetNode()->SetActive(true);
    const auto& stages = StageTables::Instance();
    // Fills a list only while it is empty, so later openings reuse it. Skipped areas take no
    // number: if the second of three hard areas has no story, the others get 1 and 2. A list that
    // came out empty is tried again at the next opening.
    const auto numbered = [&](AREA_GROUP_TYPE group, StoryTabType type, bool storiesOnly,
                              std::vector<CArchiveStoryAreaScrollData>& list) {
        if (!list.empty()) return;
        for (const auto area : stages.GetAllAreaTempletFromGroup(group)) {
            if (storiesOnly && StoryDungeonsOf(area->ID, false).empty()) continue;
            list.push_back({.m_eTabType = type, .m_AreaTemplet = area, .m_nNumber = int(list.size()) + 1});
        }
    };
    numbered(AREA_GROUP_TYPE::AGT_NEW_NORMAL, StoryTabType::NewNormal, false, m_NewNormalDatas);
    numbered(AREA_GROUP_TYPE::AGT_NORMAL, StoryTabType::Normal, false, m_NormalDatas);
    numbered(AREA_GROUP_TYPE::AGT_HARD, StoryTabType::Hard, true, m_HardDatas);

    if (m_EventDatas.empty()) {
        // An area may be named by several chapters or events. The first to name it claims it,
        // which decides the event record, and thereby the end time and sort value, that the entry
        // carries.
        std::vector<int> taken;
        const auto& events = EventDungeonTables::Instance();
        for (const auto event : events.GetEventDungeonTemplets().All()) {
            if (!event->CodexUse) continue;
            for (const auto chapter : events.GetOpenedEventDungeonChapterTempletsNotCheckTime(event->GroupID))
                for (const int areaID : chapter->AreaIDList) {
                    if (std::ranges::find(taken, areaID) != taken.end()) continue;
                    taken.push_back(areaID);
                    const auto area = stages.GetAreaTemplet(areaID);
                    if (area && !StoryDungeonsOf(areaID, false).empty())
                        m_EventDatas.push_back({.m_eTabType = StoryTabType::Event,
                                                .m_AreaTemplet = area,
                                                .m_eventTemplet = event,
                                                .m_nNumber = event->CodexSort});
                }
        }
        // Equal sort values fall back to the area ID. Entries with sort and area (2, 30), (1, 50)
        // and (2, 20) end up as areas 50, 20, 30.
        std::ranges::stable_sort(m_EventDatas, [](const auto& a, const auto& b) {
            return a.m_nNumber != b.m_nNumber ? a.m_nNumber < b.m_nNumber : a.GetID() < b.GetID();
        });
    }

    if (m_SideDatas.empty()) {
        for (const auto story : DungeonGroupTables::Instance().GetSideStoryTempletAllList())
            m_SideDatas.push_back({.m_eTabType = StoryTabType::Side, .m_SideStoryTemplet = story});
        // The comparison dereferences the side story of both entries, so this list must hold only
        // entries made from a record, as the loop above does.
        std::ranges::stable_sort(m_SideDatas, [](const auto& a, const auto& b) {
            const auto& x = *a.m_SideStoryTemplet;
            const auto& y = *b.m_SideStoryTemplet;
            return x.Category != y.Category ? x.Category < y.Category : x.Sort < y.Sort;
        });
    }
    if (m_MonadDatas.empty()) {
        for (const auto theme : MonadGateTables::Instance().m_dicMonadGateThemeTemplet.All())
            m_MonadDatas.push_back(
                {.m_eTabType = StoryTabType::Monad, .m_MonadGateThemeTemplet = theme, .m_nNumber = theme->Sort});
        std::ranges::stable_sort(m_MonadDatas, {}, &CArchiveStoryAreaScrollData::m_nNumber);
    }

    // Must follow the filling of the lists, because the default sub-tab depends on whether there
    // are areas of the new normal group.
    ChangeTab(int(GetDefaultStoryTabType()));
    m_Toggle->GetNode()->SetActive(true);
    if (!m_IsToggleHooked) {
        m_IsToggleHooked = true;
        m_Toggle->InitToggleGroup(Guard([this](int index) { OnToggle(index); }));
    }
    // The sub-tab has already been opened above, so the toggle is only brought into line, without
    // a notification that would report the change back.
    m_Toggle->SetIsOnWithoutNotify(int(m_CurrentStoryTabType));
}

// The toggle group is switched on and off separately from the tab's own node, so both have to be
// handled here and in Open.
void CUIArchiveStoryTab::Close() {
    m_Toggle->GetNode()->SetActive(false);
    m_ScrollTabItem->Release();
    if (m_ScrollNameTabItem) m_ScrollNameTabItem->Release();
    GetNode()->SetActive(false);
}

CUIArchiveStoryTab::StoryTabType CUIArchiveStoryTab::GetDefaultStoryTabType() const {
    return m_NewNormalDatas.empty() ? StoryTabType::Normal : StoryTabType::NewNormal;
}

// Returns a pointer into the tab's own lists, valid as long as the tab. Null stands for the types
// listed by name, which have no entries.
const std::vector<CArchiveStoryAreaScrollData>* CUIArchiveStoryTab::EntriesOf(StoryTabType type) const {
    switch (type) {
        case StoryTabType::NewNormal: return &m_NewNormalDatas;
        case StoryTabType::Normal: return &m_NormalDatas;
        case StoryTabType::Hard: return &m_HardDatas;
        case StoryTabType::Event: return &m_EventDatas;
        case StoryTabType::Side: return &m_SideDatas;
        case StoryTabType::Monad: return &m_MonadDatas;
        default: return nullptr;
    }
}

// The index is the numeric value of StoryTabType, so the toggles must stand in the order of that
// enum. The open story list belongs to the sub-tab being left and is closed first. Each type is in
// just one of the two tab lists, so either the grid or the name tab is shown, never both.
void CUIArchiveStoryTab::ChangeTab(int nIndex) {
    m_CurrentStoryTabType = StoryTabType(nIndex);
    m_ScrollTabItem->ListPopup()->OnCickConfirm();
    const auto entries = EntriesOf(m_CurrentStoryTabType);
    const bool grid = std::ranges::find(NORMAL_TAB_LIST, m_CurrentStoryTabType) != NORMAL_TAB_LIST.end();
    const bool named = std::ranges::find(NAME_TAB_LIST, m_CurrentStoryTabType) != NAME_TAB_LIST.end();
    m_ScrollTabItem->GetNode()->SetActive(grid);
    if (grid && entries) m_ScrollTabItem->Open(*entries);
    // The name tab is optional; without it the tower and infiltration types simply show no
    // content.
    if (!m_ScrollNameTabItem) return;
    m_ScrollNameTabItem->GetNode()->SetActive(named);
    if (named)
        m_ScrollNameTabItem->Open(m_CurrentStoryTabType == StoryTabType::Tower ? DUNGEON_MODE::DM_TOWER
                                                                               : DUNGEON_MODE::DM_IRREGULAR_INFILTRATE);
}

void CUIArchiveStoryTab::OnToggle(int nIndex) {
    // Choosing the current sub-tab again is ignored, which keeps an open story list from being
    // closed and the grid from being filled anew.
    if (nIndex != int(m_CurrentStoryTabType)) ChangeTab(nIndex);
}

void CUIArchiveStoryTab::UpdateCells() {
    m_ScrollTabItem->UpdateCells();
    // The name tab is refreshed only while shown, since its Open sets the rows anew anyway.
    if (m_ScrollNameTabItem && m_ScrollNameTabItem->GetNode()->IsActive()) m_ScrollNameTabItem->UpdateCells();
}
