/*
 * Lists the places where an item can be obtained and takes the player to the one chosen. EntriesOf
 * looks up the shortcut group for an item and reward type, and GetShortcutList turns a destination
 * of that group into a single row or into rows for the dungeons, levels or floors that give the
 * item. The popup hands these rows to its scroll view, and a cell keeps its destination and value
 * until its button is clicked. Both kinds of cell end in MoveToShortcut, which tests the
 * destination's lock again before it closes windows and moves. The lock of a detail row is fixed
 * when the list is built, so an open list does not follow later progress.
 */
#include "ui/inventory/item_shortcut.h"

#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/item_tables.h"
#include "data/modes/remains_tables.h"
#include "data/shop/recruit_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/remains/remains_data_manager.h"
#include "player/contents/singularity.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/event_dungeon_list.h"
#include "ui/controls/button.h"
#include "ui/display/display_lists.h"
#include "ui/display/dungeon_texts.h"
#include "ui/framework/ui_manager.h"

namespace {

// Absence of data for a dungeon is the test for "not reached yet"; the entry builders below turn
// it into a lock.
bool ShortcutNoRecord(int dungeonID) { return !CDungeonDataManager::Instance().GetDungeonData(dungeonID); }

// Either the regular or the first-time reward is enough, so a dungeon that gives the item just
// once is listed too.
bool DungeonGives(const CDungeonTemplet& dungeon, int itemID, REWARD_ITEM_TYPE type) {
    return CUtilUI::IsExistItemIDFromReward(dungeon.RewardID, itemID, type) ||
           CUtilUI::IsExistItemIDFromReward(dungeon.FirstRewardID, itemID, type);
}

/// The story dungeons of the normal or the hard areas that drop the item; a locked one locks those after it.
void StoryEntries(std::vector<ItemShortcutData>& entries, int shortcutID, bool hard, bool locked, int itemID,
                  REWARD_ITEM_TYPE type) {
    const std::string head = hard ? GetML("SYS_ADVENTURE_HARD") + " " : GetML("SYS_ADVENTURE_NORMAL") + ": ";
    for (const auto& dungeon : StageTables::Instance().GetDungeonTemplets()) {
        // Both the mode and the difficulty of the area must match, so the normal and the hard
        // destination never list the same dungeon.
        if (dungeon->DungeonMode != DUNGEON_MODE::DM_NORMAL || CUtilUI::IsAreaHard(dungeon->AreaID) != hard) continue;
        if (!DungeonGives(*dungeon, itemID, type)) continue;
        // `locked` is a by-value parameter used as a running state: once true it stays true for
        // the rest of the table. With three matching dungeons and no record for the second, the
        // first row is open and the second and third are locked. Dungeons skipped above do not
        // affect it, and the result depends on the table's order.
        if (!locked) locked = ShortcutNoRecord(dungeon->ID);
        entries.push_back({shortcutID, dungeon->ID, head + GetML(dungeon->NameIDSymbol), locked, {}});
    }
}

/// The levels of a repeatable mode that drop the item, by level; the first level is always open.
void GroupEntries(std::vector<ItemShortcutData>& entries, int shortcutID, DUNGEON_MODE mode,
                  std::optional<DUNGEON_SUB_MODE> subMode, const std::string& head, bool locked, int itemID,
                  REWARD_ITEM_TYPE type) {
    for (const auto& group : DungeonGroupTables::Instance().GetDungeonPVETemplets(mode)) {
        // Without a sub mode, groups that carry one are left out rather than accepted, so a plain
        // mode does not mix in the rows of its variants.
        if (subMode ? group->DungeonSubMode != *subMode : group->DungeonSubMode != DUNGEON_SUB_MODE{}) continue;
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(group->DungeonID);
        // The first-time reward is not looked at here, unlike in the story list.
        if (!dungeon || !CUtilUI::IsExistItemIDFromReward(dungeon->RewardID, itemID, type)) continue;
        if (!locked) {
            // With no records at all, level 1 is open, level 2 is locked by its own test and level
            // 3 by the carried state.
            locked = ShortcutNoRecord(group->DungeonID) && group->Level > 1;
            // A sub mode that is closed today locks even level 1, and through the carried state
            // the levels after it. Modes called without a sub mode skip this test.
            if (mode == DUNGEON_MODE::DM_DAYOFWEEK && subMode)
                locked = locked || !CDungeonDataManager::Instance().IsOpenWeek(mode, *subMode);
        }
        // The value handed on is the level, not the dungeon ID; the story and farming rows hand on
        // the dungeon ID instead.
        entries.push_back({shortcutID, group->Level, head + GetML(dungeon->NameIDSymbol), locked, {}});
    }
}

/// The floors of the remains whose boxes (or, on a looping floor, whose weekly reward) give the item; a floor still
/// barred locks those after it.
void RemainsEntries(std::vector<ItemShortcutData>& entries, int shortcutID, FLOOR_TYPE floorType, bool locked,
                    int itemID, REWARD_ITEM_TYPE type) {
    const RemainsTables& tables = RemainsTables::Instance();
    for (const auto& floor : tables.GetAllPveRemainArea(floorType)) {
        bool gives = false;
        for (const NODE_TYPE box : {NODE_TYPE::NT_NORMAL_BOX, NODE_TYPE::NT_RARE_BOX}) {
            // The first integer value of a box node is used as the ID of the reward to search.
            for (const auto& node : tables.GetRemainsNodeList(floor->ID, box))
                gives = gives || CUtilUI::IsExistItemIDFromReward(node->GetIntValue_0(), itemID, type);
        }
        // The weekly reward is consulted just when no box gave the item, and for looping floors
        // alone.
        if (!gives && floorType == FLOOR_TYPE::FT_LOOP)
            gives = CUtilUI::IsExistItemIDFromReward(tables.GetRemainsWeekReward(floor->ID), itemID, type);
        if (!gives) continue;
        // A floor with neither clear condition above 0 adds no lock of its own, but it still
        // inherits one from an earlier listed floor.
        if (!locked) {
            if (floor->ClearDungeonID > 0) locked = CPveRemainsDataManager::IsLockDungeon(floor->ClearDungeonID);
            if (floor->ClearRemainsID > 0)
                locked = CPveRemainsDataManager::Instance().IsLockRemainsMap(floor->ClearRemainsID);
        }
        std::string name = GetML(floor->NameIDSymbol);
        if (floorType == FLOOR_TYPE::FT_ONCE) name = GetML("SYS_PVE_REMAINS") + ": " + name;
        entries.push_back({shortcutID, floor->ID, std::move(name), locked, {}});
    }
}

// Names the place as precisely as the tables allow: the area's short and full name, else the
// dungeon's name, else an empty string. The caller takes the empty string as a sign to leave the
// ordinary label.
std::string SigmaRecruitPlace() {
    const int dungeonID =
        RecruitTables::Instance().GetRecruitCharacterLimitDungeonID(CUIItemShortcutDetailPopup::SIGMA_PIECE_ID);
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon) return {};
    if (const auto area = StageTables::Instance().GetAreaTemplet(dungeon->AreaID))
        return GetML(area->ShortNameIDSymbol) + " " + GetML(area->NameIDSymbol);
    return GetML(dungeon->NameIDSymbol);
}

/// Whether a cell names the place itself rather than the destination's label.
bool NamesThePlace(MENU_STATE destination) {
    using enum MENU_STATE;
    // The range is compared by number with both ends included, so inserting or renumbering
    // MENU_STATE values there changes which cells show the row's own name.
    const int value = int(destination);
    return destination == ADVENTURE || destination == SIDESTORY || (value >= 103 && value <= 108) ||
           destination == DMREMAINS_LOOP || destination == ADVENTURE_HARD || destination == TOWER_ELEMENTAL ||
           destination == DM_FARMING || destination == DETACH;
}

}  // namespace

// Builds the rows of one destination. The helpers test the item against reward tables, while shops
// and lobbies get a single row without any such test.
std::vector<ItemShortcutData> CUIItemShortcutDetailPopup::GetShortcutList(const CItemShortcutTemplet& shortcut,
                                                                          int itemID, REWARD_ITEM_TYPE type,
                                                                          int typeID) {
    using enum MENU_STATE;
    std::vector<ItemShortcutData> entries;
    // This is the starting state for the helpers: a destination that is itself locked locks the
    // rows built from it.
    const bool locked = !CUIContentManager::IsUnLock(shortcut.Shortcut);
    const bool sigma = type == REWARD_ITEM_TYPE::RIT_PIECE && typeID == SIGMA_PIECE_ID;
    // Adds a row without a value or a name. The detail cell then labels it with the shortcut's own
    // text, unless a custom text is given.
    const auto one = [&](bool lock, std::string custom = {}) {
        entries.push_back({shortcut.ID, 0, {}, lock, std::move(custom)});
    };
    switch (shortcut.Shortcut) {
        case PVP:
        case SHOP:
        case EVENT_DUNGEON:
        case GUILD_SHOP:
        case PVP_SHOP:
        case ASSET_SHOP:
        case FRIEND_SHOP:
        case PIECE_SHOP:
        case MEMORYSTAR_SHOP:
        case WORLD_BOSS_SHOP:
        case TOWER_SHOP:
        case AETHER:
        case MONADGATE_MAINLOBBY:
        case MONADGATE_SINGULARITY_LOBBY: one(locked); break;
        // These rows are listed as open whatever the content lock says; MoveToShortcut still
        // refuses and explains when the destination is locked.
        case INVENTORY:
        case MISSION:
        case DMGOLD: one(false); break;
        case RECRUIT: {
            if (!sigma) {
                one(false);
                break;
            }
            const std::string place = SigmaRecruitPlace();
            // An empty custom text falls back to the shortcut's normal label in the cell, so a
            // failed place lookup still leaves a usable row.
            one(false, place.empty() ? std::string()
                                     : GetML(shortcut.TextID) + " : " + GetML("SYS_RECRUIT_CONDITION_DESC_001", place));
            break;
        }
        case ADVENTURE: StoryEntries(entries, shortcut.ID, false, locked, itemID, type); break;
        case ADVENTURE_HARD: StoryEntries(entries, shortcut.ID, true, locked, itemID, type); break;
        case SIDESTORY: {
            for (const auto& dungeon : StageTables::Instance().GetDungeonTemplets()) {
                if (dungeon->DungeonMode != DUNGEON_MODE::DM_SIDESTORY) continue;
                // The piece bonus counts as a source here in addition to the two rewards.
                if (!DungeonGives(*dungeon, itemID, type) &&
                    !CUtilUI::IsExistItemIDFromReward(dungeon->PieceBonusID, itemID, type))
                    continue;
                // The place is named by its side story, and is open once the story's clearing dungeon was played.
                const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(dungeon->SideStoryID);
                std::string name =
                    GetML("SYS_SIDE_STORY_TITLE") + ": " + (story ? GetML(story->NameIDSymbol) : std::string());
                // A dungeon with a piece bonus says so, as the pieces there are the player's choice.
                if (dungeon->PieceBonusID >= 1) name += " - " + GetML("SYS_PIECE_REWARD_SELECT");
                // A clearing dungeon ID below 1 sets no condition, and neither does a dungeon
                // without a side story record.
                const bool unplayed = story && story->ClearDungeonID >= 1 && ShortcutNoRecord(story->ClearDungeonID);
                entries.push_back({shortcut.ID, dungeon->ID, std::move(name), locked || unplayed, {}});
                // This leaves the loop over the dungeons, not the switch: the first match stands
                // for the destination and no further rows are added.
                break;
            }
            break;
        }
        // The `{}` is an empty optional here, which asks for groups without a sub mode and skips
        // the test of the week day.
        case DMEXP: GroupEntries(entries, shortcut.ID, DUNGEON_MODE::DM_EXP, {}, "", locked, itemID, type); break;
        case DMDAYOFWEEK: {
            const auto item = ItemTables::Instance().GetItemTemplet(itemID);
            // The item's sub type decides which of the daily variants is searched. The value
            // passed on fills the optional even when it is the default one, so the week day is
            // tested in either case.
            const DUNGEON_SUB_MODE subMode =
                item ? CUtilUI::GetDungeonSubModeByItemSubType(item->ItemSubType) : DUNGEON_SUB_MODE{};
            GroupEntries(entries, shortcut.ID, DUNGEON_MODE::DM_DAYOFWEEK, subMode, "", locked, itemID, type);
            break;
        }
        case DMRAID1:
            GroupEntries(entries, shortcut.ID, DUNGEON_MODE::DM_RAID_1, {}, GetML("SYS_PVE_RAID_A") + " ", locked,
                         itemID, type);
            break;
        case DMRAID2:
            GroupEntries(entries, shortcut.ID, DUNGEON_MODE::DM_RAID_2, {}, GetML("SYS_PVE_RAID_B") + " ", locked,
                         itemID, type);
            break;
        case DMTOWER:
            // The pieces of this one character are announced by a fixed text instead of by
            // searching the tower's rewards.
            if (sigma)
                one(locked, GetML(shortcut.TextID) + " : " + GetML("SYS_GETINFO_TOWER_SIGMA"));
            else
                GroupEntries(entries, shortcut.ID, DUNGEON_MODE::DM_TOWER, {}, "", locked, itemID, type);
            break;
        case TOWER_ELEMENTAL:
            GroupEntries(entries, shortcut.ID, DUNGEON_MODE::DM_TOWER_ELEMENT, {}, "", locked, itemID, type);
            break;
        case DMREMAINS: RemainsEntries(entries, shortcut.ID, FLOOR_TYPE::FT_ONCE, locked, itemID, type); break;
        case DMREMAINS_LOOP: RemainsEntries(entries, shortcut.ID, FLOOR_TYPE::FT_LOOP, locked, itemID, type); break;
        case DM_FARMING: {
            const auto item = ItemTables::Instance().GetItemTemplet(itemID);
            const DUNGEON_FARMING_MODE mode =
                item ? CUtilUI::GetDungeonFarmingModeByItemSubType(item->ItemSubType) : DUNGEON_FARMING_MODE{};
            // An item whose sub type belongs to no farming mode, or that has no record, gets one
            // plain row.
            if (mode == DUNGEON_FARMING_MODE{}) {
                one(locked);
                break;
            }
            bool lock = locked;
            Row<CDungeonPVEGroupTemplet> first;
            for (const auto& group : DungeonGroupTables::Instance().GetDungeonPVETemplets(DUNGEON_MODE::DM_FARMING)) {
                if (group->DungeonFarmingMode != mode) continue;
                // Remembered before the reward test, so that a group of the mode is at hand even
                // when none of its dungeons gives the item.
                if (!first) first = group;
                const auto dungeon = StageTables::Instance().GetDungeonTemplet(group->DungeonID);
                if (!dungeon || !CUtilUI::IsExistItemIDFromReward(dungeon->RewardID, itemID, type)) continue;
                if (!lock) lock = ShortcutNoRecord(group->DungeonID) && group->Level > 1;
                // The value is the dungeon ID here, unlike the level that GroupEntries passes for
                // the other repeatable modes.
                entries.push_back({shortcut.ID, group->DungeonID, GetML(dungeon->NameIDSymbol), lock, {}});
            }
            // Nothing of the mode gives the item: its first place stands for it, under the mode's name.
            if (!first)
                first = DungeonGroupTables::Instance().GetPVEGroupTemplet(DUNGEON_MODE::DM_FARMING, int(mode), 1);
            if (entries.empty() && first)
                entries.push_back({shortcut.ID, first->DungeonID, CUtilUI::GetDungeonFarmingTypeName(mode), lock, {}});
            break;
        }
        // Produces no rows on purpose of its own case; without it the default branch would log a
        // warning.
        case ADVENTURE_LICENSE: break;
        default: CDebug::LogWarning("Not found shortcut type : " + std::string(EnumName(shortcut.Shortcut))); break;
    }
    return entries;
}

// Joins the rows of the group's destinations in the order of its shortcut list. An item without a
// group yields an empty list, for which Open shows the empty notice.
std::vector<ItemShortcutData> CUIItemShortcutDetailPopup::EntriesOf(int itemID, REWARD_ITEM_TYPE type) {
    std::vector<ItemShortcutData> entries;
    const ItemTables& tables = ItemTables::Instance();
    const auto group = tables.GetItemShortcutGroupTemplet(itemID, type);
    if (!group) return entries;
    for (const auto shortcut : tables.GetItemShortcutTemplet(group->ShortcutIDList)) {
        std::vector<ItemShortcutData> part = GetShortcutList(*shortcut, itemID, type, group->TypeID);
        entries.insert(entries.end(), part.begin(), part.end());
    }
    return entries;
}

Shared<WindowResult<>> CUIItemShortcutDetailPopup::Open(int itemID, REWARD_ITEM_TYPE type) {
    const auto result = NewResult();
    // The result is completed at once and no window opens, so a caller waiting on it is not left
    // hanging. Otherwise OnClose completes it.
    if (itemID == 0) {
        result->Done();
        return result;
    }
    m_CurrentItemID = itemID;
    const std::vector<ItemShortcutData> entries = EntriesOf(itemID, type);
    OpenUI();
    m_EmptyObj->SetActive(entries.empty());
    m_ScrollView->SetData(entries);
    return result;
}

// Common end of both kinds of cell. The lock is tested before anything is closed, so a refused
// move leaves the screen as it was.
void MoveToShortcut(MENU_STATE destination, int value) {
    if (!CUIContentManager::IsUnLock(destination)) return CUIContentManager::LockInfoMessage(destination);
    CUIManager& ui = CUIManager::Instance();
    ui.CloseAllNotification();
    ui.CloseAllSubWindow();
    ui.SetMoveQuickBeforeWindow();
    using enum MENU_STATE;
    // The two gate lobbies differ by this mode in the player's data, so it is written before the
    // window is moved.
    if (destination == MONADGATE_MAINLOBBY) CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::NORMAL;
    if (destination == MONADGATE_SINGULARITY_LOBBY)
        CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::SINGULARITY;
    // The event list is opened directly instead of through MoveWindow, and `value` is not used for
    // it.
    if (destination == EVENT_DUNGEON) {
        if (const auto list = ui.GetUI<CUIEventDungeonList>()) list->Open();
        return;
    }
    // Within the scene the destination needs, the history is cleared down to the hubs; another scene starts afresh.
    const bool sameScene = CSceneManager::Instance().CheckCurrentScene(CUIManager::SceneCheck(destination));
    CUIManager::MoveWindow(destination, value, sameScene);
}

// The label is chosen in this order: the custom text, then the row's own name for destinations
// that name the place, then the shortcut's text. A shortcut ID without a record falls back to the
// row's name.
void CUIItemShortcutDetailScrollCell::UpdateContent(const ItemShortcutData& entry) {
    // A copy is kept because the click handler needs the value later.
    m_Entry = entry;
    const auto shortcut = ItemTables::Instance().GetItemShortcutTemplet(entry.ShortcutID);
    m_Destination = shortcut ? shortcut->Shortcut : MENU_STATE{};
    std::string label = entry.CustomText;
    if (label.empty()) label = NamesThePlace(m_Destination) || !shortcut ? entry.Name : GetML(shortcut->TextID);
    m_NameText->SetText(label);
    m_LockObj->SetActive(entry.IsLock);
    m_MoveButton->SetInteractable(!entry.IsLock);
}

void CUIItemShortcutDetailScrollCell::OnClickMoveButton() {
    // 0 is the default of an entry that was not filled, so a click on such a cell does nothing.
    if (m_Entry.ShortcutID == 0) return;
    MoveToShortcut(m_Destination, m_Entry.Value);
}

// Reads nothing but the shortcut ID from the entry and asks the content manager for the lock
// itself. The item card relies on this, as it fills in no other field.
void CUIItemShortcutScrollCell::UpdateContent(const ItemShortcutData& entry) {
    const auto shortcut = ItemTables::Instance().GetItemShortcutTemplet(entry.ShortcutID);
    m_Destination = shortcut ? shortcut->Shortcut : MENU_STATE{};
    m_NameText->SetText(shortcut ? GetML(shortcut->TextID) : std::string());
    m_MoveButton->SetInteractable(shortcut && CUIContentManager::IsUnLock(m_Destination));
}

void CUIItemShortcutScrollCell::OnClickMoveButton() {
    // A cell whose shortcut was not found holds the default destination and ignores the click. The
    // value 0 asks for no particular dungeon or level.
    if (m_Destination != MENU_STATE{}) MoveToShortcut(m_Destination, 0);
}
