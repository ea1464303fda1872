/*
 * Runs the raid window: the boss tabs, the levels of the chosen boss with their rewards, and the
 * way on to the team panel. The window keeps the raid mode, one remembered boss per raid and the
 * chosen dungeon; it passes them to the dungeon list, which reports each chosen level back through
 * a callback. Tabs, level cells and the window ask the same rule functions what is open, so they
 * agree on locks. OnAwake has to pair tabs with bosses and initialise the panels before a raid is
 * opened. Missing progress for a boss means that it was never fought.
 */
#include "ui/raids/raid.h"
#include "ui/raids/raid_reward_list.h"

#include "assets/resource_manager.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/items/reward_records.h"
#include "data/items/reward_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/common_define.h"
#include "foundation/node_helpers.h"
#include "foundation/player_prefs.h"
#include "foundation/text.h"
#include "player/items/item_option.h"
#include "player/player.h"
#include "scenes/lobby_scene.h"
#include "ui/adventure/pve_hub.h"
#include "ui/controls/button.h"
#include "ui/display/dungeon_texts.h"
#include "ui/display/reward_info.h"
#include "ui/events/event_raid_mission.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/raids/raid_crafting.h"
#include "ui/raids/raid_sweep.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/option_lines.h"

#include <algorithm>

namespace {

// Preference holding the id of a dungeon whose opening effect is still to be played; EntryPlay
// sets it back to 0.
constexpr std::string_view RaidNewOpenedKey = "NewOpenedPveDungeonID";
constexpr std::string_view RaidSpentColour = "<color=#FA5A2C>";

// Id 0 stands for no dungeon and is answered without asking the manager. Callers must expect null.
Shared<CDungeonData> RaidDungeonData(int dungeonID) {
    return dungeonID == 0 ? nullptr : CDungeonDataManager::Instance().GetDungeonData(dungeonID);
}

// A dungeon without data counts as not cleared.
bool RaidCleared(int dungeonID) {
    const auto data = RaidDungeonData(dungeonID);
    return data && data->IsClear();
}

std::string RaidLevelName(int level) { return Format("{0}{1}", level, GetML("SYS_PVE_LEVEL")); }

}  // namespace

// ---- Rules ----

std::vector<int> RaidRules::LevelDungeons(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode) {
    // SelectIndex treats a position in this list as a level, index 0 being level 1, so the result
    // is used in the order the tables give.
    std::vector<int> dungeons;
    for (const auto group : DungeonGroupTables::Instance().GetDungeonPVETemplets(mode, subMode))
        dungeons.push_back(group->DungeonID);
    return dungeons;
}

// One level past the progress is open: DungeonLevel 3 opens levels up to 4 and keeps 5 locked.
// Without progress only level 1 is open.
bool RaidRules::IsLevelOpen(int level, const WSPveInfo* progress) {
    return progress ? level <= progress->DungeonLevel + 1 : level == 1;
}

Row<CDungeonPVEGroupTemplet> RaidRules::OpenGroupFor(Row<CDungeonPVEGroupTemplet> asked, const WSPveInfo* progress) {
    // Past the next level to clear, the shortcut lands on that one; a boss never fought shows the level asked, locked.
    if (!asked || !progress || asked->Level <= progress->DungeonLevel + 1) return asked;
    // With DungeonLevel 3, a shortcut to level 7 looks up level 4 here. If that level has no
    // record, the asked group is kept.
    const auto next = DungeonGroupTables::Instance().GetPVEGroupTemplet(asked->DungeonMode, asked->DungeonSubMode,
                                                                        progress->DungeonLevel + 1);
    return next ? next : asked;
}

// Chooses the level to show first: the asked dungeon if the list has it, otherwise the next one to
// clear. An empty list gives -1, which callers must test before indexing.
int RaidRules::SelectIndex(const std::vector<int>& dungeons, int dungeonID, const WSPveInfo* progress, int maxLevel) {
    if (dungeons.empty()) return -1;
    if (dungeonID != 0)
        if (const auto found = std::ranges::find(dungeons, dungeonID); found != dungeons.end())
            return int(found - dungeons.begin());
    // The cap is at least 1, so a configured maximum of 0 still selects the first level instead of
    // index -1.
    const int max = std::max(1, std::min(maxLevel, int(dungeons.size())));
    const int level = progress ? progress->DungeonLevel : 0;
    // Used as an index, the number of the last cleared level points at the one after it. With a
    // cap of 10, progress 3 gives index 3, which is level 4, and progress 10 stays on index 9.
    return level < max ? level : max - 1;
}

bool RaidRules::IsBossLocked(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode) {
    const auto first = DungeonGroupTables::Instance().GetPVEGroupTemplet(mode, subMode, 1);
    // A boss without a level 1 record counts as unlocked, and so does one with an empty condition
    // list, since all_of is true for no elements.
    if (!first) return false;
    return !std::ranges::all_of(first->ClearDungeonIDList, RaidCleared);
}

bool RaidRules::IsHiddenByServer(CONTENT_LOCK_TYPE lock) {
    // Without a notice manager no boss is treated as hidden.
    const auto notices = CNoticeManager::Instance();
    return notices && notices->GetConditionLockCondition(lock) == SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide;
}

std::string RaidRules::DailyBonusText(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode) {
    const int remaining = CDungeonDataManager::Instance().GetPveDailyBonusRemainCount(mode, int(subMode));
    // The colour tag wraps the number only when nothing remains; the finished piece of text is
    // then inserted into the localised line.
    const std::string shown =
        remaining == 0 ? Format("{0}{1}</color>", RaidSpentColour, remaining) : std::to_string(remaining);
    return GetML("SYS_PVE_DIALY_BONUS", shown, CCommonDefine::GetMaxDailyBonus(mode));
}

// ---- A boss's tab ----

CUIRaidBossSetting CUIRaidBossTab::TemplateSetting() const {
    // Turns the tab's own fields into a setting that can be given to another tab, which is how
    // OnAwake closes the gap of a hidden boss. Both models share one scale. The lock is not filled
    // here; OpenDungeonMode works it out at each opening.
    CUIRaidBossSetting setting;
    setting.m_eMode = m_eMode;
    setting.m_eSubMode = m_eSubMode;
    setting.m_nBossID = m_nBossID;
    setting.m_BossImgName = m_BossImgName;
    setting.m_BossBGName = m_BossBGName;
    setting.m_ItemID = m_ItemID;
    setting.m_Model01 = {
        .m_ModelID = m_Model01ID, .m_Pos = m_Model01Pos, .m_Rot = m_Model01Rot, .m_fScale = m_ModelScale};
    setting.m_Model02 = {
        .m_ModelID = m_Model02ID, .m_Pos = m_Model02Pos, .m_Rot = m_Model02Rot, .m_fScale = m_ModelScale};
    return setting;
}

void CUIRaidBossTab::InitClickAction(std::function<void(Handle<CUIRaidBossTab>)> onTab,
                                     std::function<void(Handle<CUIRaidBossTab>)> onItem) {
    OnClickTab = std::move(onTab);
    OnClickItem = std::move(onItem);
}

void CUIRaidBossTab::SetSelect(bool selected) { CExtension::SetActive(m_SelectObject, selected); }

void CUIRaidBossTab::Refresh() {
    // A tab without a picture keeps the template's look.
    if (m_Setting.m_BossImgName.empty()) return;
    const auto picture = CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_CHALLENGE, m_Setting.m_BossImgName);
    // Both images get the same picture, so the lock state below only has to choose which of them
    // is visible.
    for (const auto& image : {m_BossImage, m_LockImage})
        if (image) image->SetSprite(picture);
    if (m_RewardItem) m_RewardItem->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, m_Setting.m_ItemID, 1);

    const bool locked = m_Setting.m_bLock;
    CExtension::SetActive(m_BossImage, !locked);
    CExtension::SetActive(m_LockImage, locked);
    if (m_ImageButton) m_ImageButton->SetInteractable(!locked);
    CExtension::SetActive(m_RewardObject, !locked);
    CExtension::SetActive(m_LockText, locked);

    const auto& groups = DungeonGroupTables::Instance();
    // The text names the first required dungeon, while the lock itself waits for all of them to be
    // cleared.
    if (const auto first = groups.GetPVEGroupTemplet(m_Setting.m_eMode, m_Setting.m_eSubMode, 1);
        first && !first->ClearDungeonIDList.empty() && m_LockText) {
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(first->ClearDungeonIDList.front());
        m_LockText->SetText(
            GetML("SYS_SIDE_STORY_OPEN_DUNGEON_CLEAR", dungeon ? GetML(dungeon->NameIDSymbol) : std::string()));
    }

    // Stars are summed over all levels of the boss: those earned, then those that can be earned.
    const auto dungeons = RaidRules::LevelDungeons(m_Setting.m_eMode, m_Setting.m_eSubMode);
    if (m_StarText)
        m_StarText->SetText(Format("{0}/{1}", CDungeonDataManager::Instance().GetCurrentStarCount(dungeons),
                                   CUtilUI::GetStarCountFromDungeonList(dungeons)));
    if (m_BonusText) m_BonusText->SetText(RaidRules::DailyBonusText(m_Setting.m_eMode, m_Setting.m_eSubMode));
}

void CUIRaidBossTab::Relese() {
    if (m_RewardItem) m_RewardItem->Release();
}

void CUIRaidBossTab::OnClickTabButton() {
    // The callback is copied before the call, so it stays alive even if the handler replaces
    // OnClickTab meanwhile.
    if (const auto action = OnClickTab) action(Handle<CUIRaidBossTab>(this));
}

void CUIRaidBossTab::OnClickRewardItem() {
    if (const auto action = OnClickItem) action(Handle<CUIRaidBossTab>(this));
}

// ---- The levels ----

void CUIRaidLevelCell::UpdateContent(const int& dungeonID) {
    // Stored first because the opening effect, the lock message and the search for a fresh cell
    // all identify the cell by this id.
    DungeonID = dungeonID;
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeonID);
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    GetNode()->SetName(std::to_string(dungeonID));
    const int level = group ? group->Level : 0;
    for (const auto& text : m_LevelTexts) text->SetText(RaidLevelName(level));

    const WSPveInfo* progress =
        group ? CDungeonDataManager::Instance().GetDungeonPveData(group->DungeonMode, int(group->DungeonSubMode))
              : nullptr;
    // A dungeon without a group keeps level 0 and null progress, which reads as locked, because
    // without progress only level 1 is open.
    const bool open = RaidRules::IsLevelOpen(level, progress);
    CExtension::SetActive(m_LockObject, !open);
    CExtension::SetActive(m_NormalObject, open);
    // A recycled cell may still show the highlight or effect of its previous level, so both are
    // reset. UpdateSelection at the end puts the highlight back where it belongs.
    CExtension::SetActive(m_SelectObject, false);
    CExtension::SetActive(m_OpenEffect, false);

    const auto data = RaidDungeonData(dungeonID);
    const size_t missions = dungeon ? dungeon->ClearMissionIDList.size() : 0;
    CExtension::SetActive(m_StarRoot, missions > 0);
    // Images beyond the mission count are hidden without asking the data: with two missions and
    // three images, the third stays off.
    for (size_t i = 0; i < m_StarImages.size(); ++i)
        CExtension::SetActive(m_StarImages[i], data && i < missions && data->GetClearMission(int(i)));

    // The play count appears only for a daily limit of at least 1 and existing data. A limit of 3
    // with one clear today reads 2/3.
    const bool counts = dungeon && dungeon->LimitCount >= 1 && data;
    for (const auto& text : m_PlayCountTexts) {
        CExtension::SetActive(text, counts);
        if (counts) text->SetText(Format("{0}/{1}", dungeon->LimitCount - data->ClearCountDaily, dungeon->LimitCount));
    }
    UpdateSelection();
}

void CUIRaidLevelCell::UpdateSelection() { CExtension::SetActive(m_SelectObject, IsSelected()); }

// Plays the unlocking of a level that is already open: the cell is first put back into its locked
// look, the lock shakes for half a second, and CoEntryPlay then shows the effect and clicks the
// cell. Input is off for the whole sequence.
void CUIRaidLevelCell::EntryPlay() {
    if (!StageTables::Instance().GetDungeonTemplet(DungeonID)) return;
    CExtension::SetActive(m_LockObject, true);
    CExtension::SetActive(m_NormalObject, false);
    CExtension::SetActive(m_SelectObject, false);
    // Marks that this cell owes the manager an Interactable(true). The coroutine and OnDisable
    // both take the mark with exchange, so whichever comes first gives input back and the other
    // does nothing.
    m_HoldsInput = true;
    CUIManager::Instance().Interactable(false);
    // Cleared at the start, so the effect does not play again the next time the list opens.
    CPlayerPrefs::SetInt(RaidNewOpenedKey, 0);
    // The lock shakes, then opens; a cell that has left the view by then has given input back already.
    const Handle<Node> lock = m_LockObject && m_LockObject->ChildCount() > 0 ? m_LockObject->Child(0) : Handle<Node>();
    if (!lock) {
        Run(CoEntryPlay());
        return;
    }
    Tweens::ShakePosition(lock, 0.5f, {.strength = Vec3(15), .vibrations = 40, .randomness = 0, .fadeOut = true})
        .OnComplete(Guard([this] {
            if (GetNode()->IsActiveInTree()) Run(CoEntryPlay());
        }));
}

Routine CUIRaidLevelCell::CoEntryPlay() {
    CExtension::SetActive(m_OpenEffect, true);
    co_await WaitRealSeconds(1);
    // The click comes one second into the effect; the effect is hidden and input returned half a
    // second later.
    OnCellClick();
    co_await WaitRealSeconds(0.5f);
    CExtension::SetActive(m_OpenEffect, false);
    if (std::exchange(m_HoldsInput, false)) CUIManager::Instance().Interactable(true);
}

// A cell that leaves the view while its effect plays gives input back itself.
void CUIRaidLevelCell::OnDisable() {
    CUIReuseCell<int>::OnDisable();
    // The manager is checked first because a cell can also be disabled while the UI is being torn
    // down.
    if (std::exchange(m_HoldsInput, false) && !CUIManager::IsNull()) CUIManager::Instance().Interactable(true);
}

void CUIRaidLevelCell::OnLockClick() {
    // A level with no dungeon before it has nothing to name, so no message appears.
    if (const auto before = StageTables::Instance().GetPrevDungeonTemplet(DungeonID))
        CUIManager::Instance().SimpleMessage(GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName()), 2);
}

void CUIRaidLevelScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView<int>::InitializeCell(cell);
    // Cells ask the list whether their index is selected instead of storing it, so the highlight
    // stays with the entry when a cell is reused for another one.
    if (const auto level = cell.As<CUIRaidLevelCell>())
        level->IsSelectFunc = Guard([this](int index) { return index == m_CurrentSelectIndex; });
}

void CUIRaidLevelScrollView::SelectItem(int dungeonID) {
    // Id 0 leaves the selection as it is, whereas an id that the list does not hold clears it to
    // -1.
    if (dungeonID == 0) return;
    const auto& entries = *CellData();
    const auto found = std::ranges::find(entries, dungeonID);
    m_CurrentSelectIndex = found == entries.end() ? -1 : int(found - entries.begin());
    UpdateCellsSelection();
}

void CUIRaidLevelScrollView::DeSelect() {
    m_CurrentSelectIndex = -1;
    UpdateCellsSelection();
}

void CUIRaidLevelScrollView::Release() {
    CUIReuseScrollView<int>::Release();
    // The index refers to the old entries; left in place, it would highlight an unrelated level
    // once new data arrives.
    m_CurrentSelectIndex = -1;
}

void CUIRaidLevelScrollView::PlayOpenLevelEffect(int index, int dungeonID) {
    // Scrolling comes first because only active cells are searched. If none of them shows
    // dungeonID, nothing plays and the stored id stays for a later opening.
    GotoCell(index, JumpOffset::Center);
    for (const auto& cell : GetActiveScrollCells<CUIRaidLevelCell>())
        if (cell->DungeonID == dungeonID) cell->EntryPlay();
}

// ---- What a level gives ----

void CUIRaidLevelRewardCell::UpdateContent(const int& rewardViewID) {
    // Describes a reward as a range between its lowest and highest item. The highest gives the
    // grade and the upper star count, the lowest the lower star count and the number of stat
    // lines.
    const auto view = RewardTables::Instance().GetRewardViewTemplet(rewardViewID);
    if (!view) return;
    const auto& items = ItemTables::Instance();
    const auto low = items.GetItemTemplet(view->MinItemID);
    const auto high = items.GetItemTemplet(view->MaxItemID);
    if (m_ItemSlot)
        m_ItemSlot->SetRewardViewData(view->Icon, high ? high->ItemGrade : ITEM_GRADE{}, low ? low->BasicStar : 0,
                                      high ? high->BasicStar : 0, view->MaxItemID);
    if (m_NameText) m_NameText->SetText(GetML(view->NameSymbol));
    // Each main option from the lowest item's to the highest's; a group of several options shows what it may be,
    // without drawing one.
    const auto mainOption = [&](const Row<CItemTemplet>& item, size_t i) {
        // An item that is missing or has fewer option groups falls back to group 0, so the index
        // never runs past its list.
        const int group = item && i < item->MainOptionGroupIDList.size() ? item->MainOptionGroupIDList[i] : 0;
        return MakeShared<CItemMainOption>(items.GetItemOptionTempletFromGroup(group));
    };
    const size_t lines = low ? low->MainOptionGroupIDList.size() : 0;
    for (size_t i = 0; i < m_StatLines.size(); ++i) {
        CExtension::SetActive(m_StatLines[i], i < lines);
        if (i < lines) m_StatLines[i]->SetMainOptionMinMaxData(mainOption(low, i), mainOption(high, i));
    }
    // A set may come with armour and accessories; weapons and artefacts carry none.
    for (const auto& icon : m_SetOptionIcons) CExtension::SetActive(icon, false);
    // Without a lowest item no sets are shown. The flag sits in the loop condition below, so the
    // icons just hidden then stay hidden.
    const bool sets = low && low->ItemSubType != ITEM_SUB_TYPE::ITS_EQUIP_WEAPON &&
                      low->ItemSubType != ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS;
    for (size_t i = 0; sets && i < m_SetOptionIcons.size() && i < view->SetOptionList.size(); ++i) {
        const int id = view->SetOptionList[i];
        const auto option = id != 0 ? ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(id) : nullptr;
        const Handle<Image>& icon = m_SetOptionIcons[i];
        // A skipped entry leaves its own icon hidden; later options keep their positions and do
        // not move up.
        if (!option || !icon) continue;
        // A recycled cell gives the sprite of its last set back before it takes another.
        if (const Shared<Sprite> shown = icon->GetSprite(); shown && shown->Name() != option->IconName) {
            CResourceManager::Instance()->ReturnSprite(shown);
            icon->SetSprite(nullptr);
        }
        // A sprite that already has the right name is still in place here, so only a changed
        // option needs a new one.
        if (!icon->GetSprite())
            icon->SetSprite(
                CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, option->IconName));
        icon->GetNode()->SetActive(true);
    }
    UpdateSelection();
}

void CUIRaidLevelRewardCell::UpdateSelection() { CExtension::SetActive(m_SelectImage, IsSelected()); }

void CUIRaidLevelRewardScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView<int>::InitializeCell(cell);
    if (const auto reward = cell.As<CUIRaidLevelRewardCell>())
        reward->IsSelectFunc = Guard([this](int index) { return index == m_CurrentSelectIndex; });
}

// Follows the level list's rule: id 0 changes nothing, and an unknown id clears the selection.
void CUIRaidLevelRewardScrollView::SelectItem(int rewardViewID) {
    if (rewardViewID == 0) return;
    const auto& entries = *CellData();
    const auto found = std::ranges::find(entries, rewardViewID);
    m_CurrentSelectIndex = found == entries.end() ? -1 : int(found - entries.begin());
    UpdateCellsSelection();
}

void CUIRaidLevelRewardScrollView::DeSelect() {
    m_CurrentSelectIndex = -1;
    UpdateCellsSelection();
}

void CUIRaidLevelRewardScrollView::Release() {
    CUIReuseScrollView<int>::Release();
    m_CurrentSelectIndex = -1;
}

// ---- The dungeon list ----

void CUIRaidDungeonList::Init() {
    // Connects the three lists to their handlers. Both reward lists end in the same tooltip and
    // differ only in which of them takes the selection.
    m_LevelScrollView->OnClickAction = Guard([this](int id) { OnClickLevel(id); });
    m_RewardScrollView->OnClickAction = Guard([this](int id) { OnClickItemSlot(id); });
    m_SetRewardScrollView->OnClickAction = Guard([this](int id) { OnClickSetRewardItemSlot(id); });
}

void CUIRaidDungeonList::OpenDungeonList(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode, int dungeonID) {
    MaxLevel = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PVE_DUNGEON_LEVEL);
    m_eMode = mode;
    m_eSubMode = subMode;
    const auto dungeons = RaidRules::LevelDungeons(mode, subMode);
    // The entries must be set before OnClickLevel runs, because SelectItem looks the dungeon up
    // among them.
    m_LevelScrollView->SetData(dungeons, false, true);
    const WSPveInfo* progress = CDungeonDataManager::Instance().GetDungeonPveData(mode, int(subMode));
    const int index = RaidRules::SelectIndex(dungeons, dungeonID, progress, MaxLevel);
    // Without the asked dungeon in the list, the cap that chose the level is the boss's own number of levels.
    if (dungeonID == 0 || std::ranges::find(dungeons, dungeonID) == dungeons.end())
        MaxLevel = std::min(MaxLevel, int(dungeons.size()));
    if (index < 0) return;
    // Opening goes through the same handler as a tap, so the name, the rewards and the window's
    // current dungeon are all set in one way.
    OnClickLevel(dungeons[size_t(index)]);

    // The opening effect plays only for a fresh dungeon of this boss; one that belongs to another
    // boss keeps its stored id until that boss is opened.
    const int fresh = CPlayerPrefs::GetInt(RaidNewOpenedKey);
    if (fresh > 0 && std::ranges::find(dungeons, fresh) != dungeons.end())
        m_LevelScrollView->PlayOpenLevelEffect(index, fresh);
    else
        m_LevelScrollView->GotoCell(index, JumpOffset::Center);
}

void CUIRaidDungeonList::OnClickLevel(int dungeonID) {
    m_LevelScrollView->SelectItem(dungeonID);
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeonID);
    if (!group) return;
    // Set before the callback at the end, so a handler already sees the new group.
    CPlayer::PveGroupId = group->ID;
    if (m_LevelNameText) {
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
        // Without a dungeon record the heading falls back to the level number with its suffix.
        m_LevelNameText->SetText(dungeon ? GetML(dungeon->NameIDSymbol) : RaidLevelName(group->Level));
    }
    SetRewardViewScrollView(group->ExpectRewardView);
    if (const auto action = OnSelectDungeonLevel) action(dungeonID);
}

void CUIRaidDungeonList::SetRewardViewScrollView(int rewardViewGroupID) {
    // An open tooltip describes a reward of the previous level, so it closes before the entries
    // change. This also clears the selection in both lists.
    CloseToolTip();
    std::vector<int> ids;
    for (const auto view : RewardTables::Instance().GetRewardViewGroupTemplets(rewardViewGroupID))
        ids.push_back(view->ID);
    // A level without reward views still fills the list, with nothing, so the previous level's
    // rewards do not remain beside the empty text.
    CExtension::SetActive(m_RewardEmptyText, ids.empty());
    // The first raid's pieces come in sets, which their own list shows.
    const bool sets = m_eMode == DUNGEON_MODE::DM_RAID_1;
    m_SetRewardScrollView->GetNode()->SetActive(sets);
    m_RewardScrollView->GetNode()->SetActive(!sets);
    const Handle<CUIRaidLevelRewardScrollView> shown = sets ? m_SetRewardScrollView : m_RewardScrollView;
    shown->DeSelect();
    shown->SetData(ids, false, true);
}

// The selection is made before the record is read, so a reward without a record is highlighted but
// opens no tooltip.
void CUIRaidDungeonList::OpenRewardToolTip(Handle<CUIRaidLevelRewardScrollView> list, int rewardViewID) {
    list->SelectItem(rewardViewID);
    const auto view = RewardTables::Instance().GetRewardViewTemplet(rewardViewID);
    if (!view) return;
    CExtension::SetActive(m_ToolTipBG, true);
    m_RewardItemToolTip->GetNode()->SetActive(true);
    m_RewardItemToolTip->OpenRewardView(view->NameSymbol, view->Icon, view->MinItemID, view->MaxItemID,
                                        view->SetOptionList);
}

void CUIRaidDungeonList::OnClickItemSlot(int rewardViewID) { OpenRewardToolTip(m_RewardScrollView, rewardViewID); }

void CUIRaidDungeonList::OnClickSetRewardItemSlot(int rewardViewID) {
    OpenRewardToolTip(m_SetRewardScrollView, rewardViewID);
}

// Clears the highlight in both reward lists, since it does not track which of them opened the
// tooltip.
void CUIRaidDungeonList::CloseToolTip() {
    m_RewardItemToolTip->GetNode()->SetActive(false);
    CExtension::SetActive(m_ToolTipBG, false);
    m_RewardScrollView->DeSelect();
    m_SetRewardScrollView->DeSelect();
}

// ---- The window ----

DUNGEON_SUB_MODE& CUIRaid::CurrentSubModeField() {
    // Each raid remembers its own boss, so switching between raids brings back the last choice in
    // each. The reference lets callers write to the field of the current raid; any mode other than
    // DM_RAID_1 uses the second field.
    return m_eCurrentMode == DUNGEON_MODE::DM_RAID_1 ? m_eTabIndexRaid01 : m_eTabIndexRaid02;
}

DUNGEON_SUB_MODE CUIRaid::CurrentSubMode() const {
    return m_eCurrentMode == DUNGEON_MODE::DM_RAID_1 ? m_eTabIndexRaid01 : m_eTabIndexRaid02;
}

bool CUIRaid::IsDungeonListShown() const { return m_DungeonListRoot && m_DungeonListRoot->GetNode()->IsActive(); }

// The pooled tabs play two parts: they supply the boss settings, and they are the slots that show
// them. With bosses A, B, C and D and B hidden, the settings become A, C and D, the first three
// tabs take them, and the fourth is left out of the list.
void CUIRaid::OnAwake() {
    m_TabButtonList.clear();
    m_SettingList.clear();
    for (const auto* pool : {&m_TabButtonListRaid1Pool, &m_TabButtonListRaid2Pool})
        for (const auto& tab : *pool) {
            tab->GetNode()->SetActive(false);
            m_SettingList.push_back(tab->TemplateSetting());
        }

    // A boss that the server hides leaves the list; the others keep their order.
    const std::pair<CONTENT_LOCK_TYPE, std::pair<DUNGEON_MODE, DUNGEON_SUB_MODE>> hidden[] = {
        {CONTENT_LOCK_TYPE::PVE_RAID_A_DARK, {DUNGEON_MODE::DM_RAID_1, DUNGEON_SUB_MODE::DSM_DARK}},
        {CONTENT_LOCK_TYPE::PVE_RAID_A_LIGHT, {DUNGEON_MODE::DM_RAID_1, DUNGEON_SUB_MODE::DSM_LIGHT}},
        {CONTENT_LOCK_TYPE::PVE_RAID_B_DARK, {DUNGEON_MODE::DM_RAID_2, DUNGEON_SUB_MODE::DSM_DARK}},
        {CONTENT_LOCK_TYPE::PVE_RAID_B_LIGHT, {DUNGEON_MODE::DM_RAID_2, DUNGEON_SUB_MODE::DSM_LIGHT}},
    };
    for (const auto& [lock, boss] : hidden) {
        if (!RaidRules::IsHiddenByServer(lock)) continue;
        const auto found = std::ranges::find_if(m_SettingList, [&](const CUIRaidBossSetting& setting) {
            return setting.m_eMode == boss.first && setting.m_eSubMode == boss.second;
        });
        if (found != m_SettingList.end()) m_SettingList.erase(found);
    }

    // Counted after the hidden bosses are gone, so each raid takes only as many tabs from its pool
    // as it has bosses left.
    const auto count = [&](DUNGEON_MODE mode) {
        return size_t(std::ranges::count(m_SettingList, mode, &CUIRaidBossSetting::m_eMode));
    };
    for (size_t i = 0; i < count(DUNGEON_MODE::DM_RAID_1) && i < m_TabButtonListRaid1Pool.size(); ++i)
        m_TabButtonList.push_back(m_TabButtonListRaid1Pool[i]);
    for (size_t i = 0; i < count(DUNGEON_MODE::DM_RAID_2) && i < m_TabButtonListRaid2Pool.size(); ++i)
        m_TabButtonList.push_back(m_TabButtonListRaid2Pool[i]);
    // Tabs and settings are paired by index, which works because both lists hold the first raid's
    // entries before the second's. Changing the order of one list alone would put a boss on the
    // wrong raid's tab.
    for (size_t i = 0; i < m_TabButtonList.size() && i < m_SettingList.size(); ++i) {
        m_TabButtonList[i]->Initialize(m_SettingList[i]);
        m_TabButtonList[i]->InitClickAction(Guard([this](Handle<CUIRaidBossTab> tab) { OnClickTab(tab); }),
                                            Guard([this](Handle<CUIRaidBossTab> tab) { OnClickItem(tab); }));
    }
    m_DungeonListRoot->Init();
    m_RaidCrafting->Init();
    // The window keeps the last chosen level because OnClickDungeonTeam opens the team panel for
    // it.
    m_DungeonListRoot->OnSelectDungeonLevel = Guard([this](int id) { m_nCurrentDungeonID = id; });
}

void CUIRaid::OpenDungeonMode(DUNGEON_MODE eMode, Row<CDungeonPVEGroupTemplet> templet) {
    // A change of raid leaves the other raid's tab behind: with every boss of this raid locked, no tab is chosen and
    // the last raid's boss must not open its levels here.
    if (eMode != m_eCurrentMode) m_CurrentRaidTab = {};
    // Set before everything below, because both the window title and CurrentSubModeField choose by
    // the current mode.
    m_eCurrentMode = eMode;
    WindowNameID = GetWindowNameID();
    if (templet) {
        // Makes the next OnOpen go on to the level list instead of stopping at the boss tabs.
        m_bDirectListMove = true;
        const WSPveInfo* progress =
            CDungeonDataManager::Instance().GetDungeonPveData(templet->DungeonMode, int(templet->DungeonSubMode));
        const auto shown = RaidRules::OpenGroupFor(templet, progress);
        m_nCurrentDungeonID = shown->DungeonID;
        CurrentSubModeField() = templet->DungeonSubMode;
    }
    // Locks are worked out again at each opening, since dungeons may have been cleared in between.
    // This precedes OpenUI because OnOpen looks for the first unlocked tab. A boss without a level
    // 1 record keeps its flag.
    for (auto& tab : m_TabButtonList) {
        auto& setting = tab->Setting();
        if (DungeonGroupTables::Instance().GetPVEGroupTemplet(setting.m_eMode, setting.m_eSubMode, 1))
            setting.m_bLock = RaidRules::IsBossLocked(setting.m_eMode, setting.m_eSubMode);
    }
    OpenUI();
}

void CUIRaid::OpenDungeonMode(DUNGEON_MODE eMode, int dungeonID) {
    // An id of 0 or less passes an empty row, which opens the raid without a direct jump to its
    // levels.
    OpenDungeonMode(eMode, dungeonID > 0 ? DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeonID)
                                         : Row<CDungeonPVEGroupTemplet>());
}

bool CUIRaid::IsSameMode(DUNGEON_MODE eMode, int dungeonID) const {
    if (eMode != m_eCurrentMode) return false;
    // With no id, or an id without a group, the raid mode alone decides and the answer is true.
    if (dungeonID > 0)
        if (const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeonID))
            return group->DungeonSubMode == CurrentSubMode();
    return true;
}

TextHash CUIRaid::GetWindowNameID() {
    return Symbol::GetCustomHashCode(m_eCurrentMode == DUNGEON_MODE::DM_RAID_1 ? "SYS_RAID_1_TITLE"
                                                                               : "SYS_RAID_2_TITLE");
}

void CUIRaid::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK,     TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA,
                            TT_ALL_MENU, TT_TITLE,  TT_BG,          TT_PVE_DAILY_BONUS};
}

void CUIRaid::OnOpen() {
    auto& ui = CUIManager::Instance();
    ui.AttachEvent(this);
    if (Handle<CUIPVE> hub; ui.IsOpen(hub)) hub->ShowRoot(false);

    DUNGEON_SUB_MODE sub = CurrentSubMode();
    // No boss has been chosen in this raid yet, so the first unlocked tab is taken. If all are
    // locked, DSM_EARTH remains; a tap on its locked tab shows the lock message and leaves no tab
    // chosen.
    if (sub == DUNGEON_SUB_MODE::DSM_NONE) {
        sub = DUNGEON_SUB_MODE::DSM_EARTH;
        for (const auto& tab : m_TabButtonList)
            if (tab->Mode() == m_eCurrentMode && !tab->Setting().m_bLock) {
                sub = tab->SubMode();
                break;
            }
    }
    if (const auto top = ui.m_UITopMenu) top->InitHotTimeByDungeonMode(m_eCurrentMode, 0);

    if (const auto found = std::ranges::find_if(
            m_TabButtonList, [&](const auto& tab) { return tab->Mode() == m_eCurrentMode && tab->SubMode() == sub; });
        found != m_TabButtonList.end())
        OnClickTab(*found);
    for (const auto& tab : m_TabButtonList) tab->GetNode()->SetActive(tab->Mode() == m_eCurrentMode);

    CExtension::SetActive(m_DungeonListRoot, false);
    CExtension::SetActive(m_CategoryRoot, true);
    CExtension::SetActive(m_BossNameRoot, true);
    // The exchange clears the flag, so the jump happens once. It must follow the tab choice above,
    // because OnClickShowDungeonList does nothing without a chosen, unlocked tab.
    if (std::exchange(m_bDirectListMove, false)) OnClickShowDungeonList();
    UpdateTopMenu();
}

void CUIRaid::OnClickTab(Handle<CUIRaidBossTab> tab) {
    if (!tab) return;
    const auto& setting = tab->Setting();
    // A locked tab returns before anything changes, so the earlier boss keeps its highlight,
    // models and background.
    if (setting.m_bLock) {
        const auto first = DungeonGroupTables::Instance().GetPVEGroupTemplet(setting.m_eMode, setting.m_eSubMode, 1);
        const auto dungeon = first && !first->ClearDungeonIDList.empty()
                                 ? StageTables::Instance().GetDungeonTemplet(first->ClearDungeonIDList.front())
                                 : Row<CDungeonTemplet>();
        CUIManager::Instance().SimpleMessage(
            GetML("SYS_CONTENT_LOCK_MSG", dungeon ? dungeon->SeasonFullName() : std::string()), 2);
        return;
    }
    // Every tab is cleared, including those of the other raid, which keeps at most one
    // highlighted.
    for (const auto& other : m_TabButtonList) other->SetSelect(false);
    tab->SetSelect(true);
    // The ids of the models on show go in by reference, so PlaceModel can skip a model that is
    // already there and record a new one.
    PlaceModel(1, setting.m_Model01, m_nCurrentBossID_01);
    PlaceModel(2, setting.m_Model02, m_nCurrentBossID_02);
    // OnClose empties the name, so a reopened window sets the background again even for the same
    // boss.
    if (m_CurrentBGName.empty() || setting.m_BossBGName != m_CurrentBGName) {
        if (const auto lobby = CLobbyScene::Instance()) lobby->SetRaidBG(setting.m_BossBGName);
        m_CurrentBGName = setting.m_BossBGName;
    }
    // Remembers the boss for this raid; CurrentSubMode reads it when the levels and the crafting
    // panel open.
    CurrentSubModeField() = setting.m_eSubMode;

    const auto character = CharacterTables::Instance().GetCharacterTemplet(setting.m_nBossID);
    m_BossNameText->SetText(character ? GetML(character->NameIDSymbol) : std::string());
    m_BossNickText->SetText(character ? GetML(character->NickNameIDSymbol) : std::string());
    m_CurrentRaidTab = tab;
    UpdateEventMissionButton();
}

void CUIRaid::UpdateEventMissionButton() {
    using enum MISSION_CATEGORY_TYPE;
    const bool raid1 = m_eCurrentMode == DUNGEON_MODE::DM_RAID_1;
    m_EventRaidMissionButtonText->SetText(
        GetML(raid1 ? "SYS_MISSION_DMRAID_1_EVENT_TITLE" : "SYS_MISSION_DMRAID_2_EVENT_TITLE"));
    // The dot follows the mission category of the raid on show, the same one that
    // OnClickEventRaidMission opens.
    m_EventRaidMissionRedDot->SetActive(
        CMissionManager::Instance().IsGetRewardRaidMision(raid1 ? MCT_EVENT_RAID_1 : MCT_EVENT_RAID_2));
}

void CUIRaid::OnClickEventRaidMission() {
    using enum MISSION_CATEGORY_TYPE;
    const Handle<CUIEventRaidMission> missions = CUIManager::Instance().GetUI<CUIEventRaidMission>();
    if (!missions) return;
    missions->Open(m_eCurrentMode == DUNGEON_MODE::DM_RAID_1 ? MCT_EVENT_RAID_1 : MCT_EVENT_RAID_2);
}

// Puts a boss model into one of the lobby's detail views, or empties the view when the model id is
// 0. The slot is used directly as an index into DetailViews; this window uses 1 and 2.
void CUIRaid::PlaceModel(int slot, const CUIRaidBossModelSetting& model, int& currentID) {
    if (model.m_ModelID == currentID) return;
    const auto lobby = CLobbyScene::Instance();
    const auto controller = lobby ? lobby->DetailViews()[size_t(slot)] : Handle<CLobbyCharacterController>();
    // Leaves currentID unchanged, so a model that found no view is tried again at the next tab
    // choice.
    if (!controller) return;
    if (model.m_ModelID != 0) {
        controller->LoadCharacterByID(model.m_ModelID, ANIMATION_TYPE::LOBBY_STAND);
        // The settings place a boss in the detail view, wherever the scene puts that view.
        const Handle<Node> view = controller->GetNode()->Parent();
        // TransformPoint turns the position from the parent's space into world space; without a
        // parent the setting's position is used as it stands.
        const Vec3 at = view ? view->TransformPoint(model.m_Pos) : model.m_Pos;
        controller->SetTransformInfo(at.x, at.y, at.z, model.m_Rot.x, model.m_Rot.y, model.m_Rot.z, model.m_fScale);
    } else {
        controller->RemoveCharacter();
    }
    currentID = model.m_ModelID;
}

void CUIRaid::OnClickShowDungeonList() {
    if (!m_CurrentRaidTab || m_CurrentRaidTab->Setting().m_bLock) return;
    // The remembered dungeon may belong to another boss. It is then not in the list, and
    // SelectIndex falls back to the progress.
    ShowDungeonList(m_nCurrentDungeonID);
    m_RaidCrafting->Open(m_eCurrentMode, CurrentSubMode());
    UpdateTopMenu();
}

void CUIRaid::ShowDungeonList(int dungeonID) {
    // Activated before it is filled, because an opening effect started while filling continues
    // only if its cell is active in the tree.
    CExtension::SetActive(m_DungeonListRoot, true);
    m_DungeonListRoot->OpenDungeonList(m_eCurrentMode, CurrentSubMode(), dungeonID);
    CExtension::SetActive(m_CategoryRoot, false);
}

// The daily bonus entry belongs to the level list alone, so this has to run after each change
// between tabs and levels. The count is refreshed for the current boss at the same time.
void CUIRaid::UpdateTopMenu() {
    const auto top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    if (!IsDungeonListShown()) {
        top->RemoveMaskTopMenu(TOPMENU_MASKTYPE::TT_PVE_DAILY_BONUS);
        return;
    }
    top->AddMaskTopMenu(TOPMENU_MASKTYPE::TT_PVE_DAILY_BONUS);
    CDungeonDataManager::Instance().UpdateTopMenuDailyBonusCount(m_eCurrentMode, int(CurrentSubMode()));
}

void CUIRaid::RefreshTabs() {
    // Tabs that are not on show, such as those of the other raid, are skipped.
    for (const auto& tab : m_TabButtonList)
        if (tab->GetNode()->IsActive()) tab->Refresh();
}

// False means that the step was used to go from the levels back to the bosses; true means that
// there was no level list to leave. OnTopSubMenuBackStep answers the other way round: true when it
// closed the crafting panel.
bool CUIRaid::OnTopMenuBackStep() {
    if (!IsDungeonListShown()) return true;
    CExtension::SetActive(m_DungeonListRoot, false);
    CExtension::SetActive(m_CategoryRoot, true);
    UpdateTopMenu();
    return false;
}

bool CUIRaid::OnTopSubMenuBackStep() {
    if (!m_RaidCrafting->IsOpen()) return false;
    m_RaidCrafting->OnClose();
    return true;
}

void CUIRaid::OnClickDungeonTeam() {
    const auto team = CUIManager::Instance().GetUI<CUIDungeonTeam>();
    if (!team || m_nCurrentDungeonID == 0) return;
    auto& dungeons = CDungeonDataManager::Instance();
    auto data = dungeons.GetDungeonData(m_nCurrentDungeonID);
    // A dungeon without data gets an entry with no missions and no clears, and is then read again
    // from the manager, since the team panel needs the manager's object.
    if (!data) {
        dungeons.SetDungeonNextData(
            m_nCurrentDungeonID,
            WSDungeonData{.DungeonID = m_nCurrentDungeonID, .MissionClear = {0, 0, 0}, .ClearCount = 0});
        data = dungeons.GetDungeonData(m_nCurrentDungeonID);
    }
    if (!data) return;
    // The team panel opens over this window, which stays open under it with its views and bosses put away.
    team->Open(data);
    CExtension::SetActive(m_CategoryRoot, false);
    CExtension::SetActive(m_DungeonListRoot, false);
    CExtension::SetActive(m_BossNameRoot, false);
    // The models stand in the lobby scene and not under this window, so hiding the roots does not
    // hide them. They are only switched off, which lets TeamBack show them again without loading.
    ShowBossModels(false);
}

void CUIRaid::ShowBossModels(bool shown) {
    const auto lobby = CLobbyScene::Instance();
    if (!lobby) return;
    for (const size_t slot : {size_t(1), size_t(2)})
        if (const auto controller = lobby->DetailViews()[slot]) controller->SetRenderObjectActive(shown);
}

// Returns from the team panel to the levels. If the window is still open, its views are restored
// in place; otherwise it is opened anew through the dungeon's group.
void CUIRaid::TeamBack(int dungeonID) {
    if (!IsOpen) {
        // A window history that lost the raid (a battle in between) opens it again on that level.
        const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeonID);
        if (!group) return;
        m_nCurrentDungeonID = dungeonID;
        return OpenDungeonMode(group->DungeonMode, group);
    }
    // OnOpen ends on the boss tabs when no jump is pending, so the level list has to be shown
    // after it.
    OnOpen();
    ShowDungeonList(dungeonID);
    // PlaceModel skips a boss that is already loaded, so OnOpen does not switch its rendering back
    // on; this call does.
    ShowBossModels(true);
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->SetTitle(m_eColorTopMenu, GetML(GetWindowNameID()));
    UpdateTopMenu();
}

void CUIRaid::OnClickSweep() {
    if (const auto sweep = CUIManager::Instance().GetUI<CUIRaidSpecialRequestSweep>()) {
        // The sweep window is opened first and then told which raid it is for.
        sweep->OpenUI();
        sweep->SetRaidMode(m_eCurrentMode);
    }
}

void CUIRaid::OnClickItem(Handle<CUIRaidBossTab> tab) {
    if (tab) CUIManager::Instance().GetUI<CUIRaidCommonRewardList>()->Open(tab->Setting());
}

void CUIRaid::HandleEvent(IEventType type, const EventArgs&) {
    // The next OnOpen then goes straight to the level list, as it does after a shortcut.
    if (type == IEventType::UI_CUICRAFTINGRESULT_CLOSE) m_bDirectListMove = true;
}

void CUIRaid::OnClose() {
    auto& ui = CUIManager::Instance();
    ui.DetachEvent(this);
    if (const auto lobby = CLobbyScene::Instance()) {
        for (const size_t slot : {size_t(1), size_t(2)})
            if (const auto controller = lobby->DetailViews()[slot]) controller->RemoveCharacter();
        // The background is kept when the window opening next is CUIMailbox, and released in every
        // other case.
        const auto next = ui.ChangeOpenWindow;
        if (!next || next->Name() != "CUIMailbox") lobby->ReleseRaidBG();
    }
    // The views were emptied above. Without these resets PlaceModel would take the same boss for
    // present at the next opening and leave its view empty.
    m_nCurrentBossID_01 = 0;
    m_nCurrentBossID_02 = 0;
    m_CurrentBGName.clear();
    // The team panel may lie over this window, so it closes together with it.
    if (Handle<CUIDungeonTeam> team; ui.IsOpen(team)) team->CloseUI();
    m_RaidCrafting->OnClose();
    // Undoes the hiding done in OnOpen and refreshes the hub's tickets.
    if (Handle<CUIPVE> hub; ui.IsOpen(hub)) {
        hub->ShowRoot(true);
        hub->UpdateTicketInfo();
    }
}
