/*
 * Turns dungeon modes, sub types and records into display texts, maps them to tickets, drop
 * dungeons and mission categories, and picks which event dungeons to show. Most functions are
 * plain lookups from an enum value to a text key, which `GetML` then resolves; the rest start from
 * records in `StageTables` or `EventDungeonTables`. Sub types travel as a bare `int`, so the mode
 * has to go with them: `GetDungeonSubTypeName` uses it to decide which enum the number belongs to.
 * `GetOfferedEventDungeonList` joins two separately filtered lists and passes the caller's product
 * map on to the second.
 */
#include "ui/display/dungeon_texts.h"

#include "base/format.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "foundation/shop_checks.h"
#include "foundation/system_string.h"
#include "foundation/text_setters.h"
#include "ui/display/time_texts.h"

#include <algorithm>
#include <map>

namespace {

using enum DUNGEON_MODE;

// The maps hold keys rather than finished texts, so the text is looked up anew at each call. A
// mode without an entry gives the empty text and never reaches `GetML`.
std::string TextOf(const std::map<DUNGEON_MODE, std::string_view>& keys, DUNGEON_MODE mode) {
    const auto key = keys.find(mode);
    return key == keys.end() ? "" : GetML(key->second);
}

}  // namespace

std::string CUtilUI::GetDungeonModeName(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode) {
    // A sub mode takes over completely: if it has no name of its own, the result is empty and does
    // not fall back to the mode's name. For `DM_FARMING` its number is read as a farming mode.
    if (subMode != DUNGEON_SUB_MODE::DSM_NONE) return GetDungeonSubTypeName(mode, int(subMode));
    switch (mode) {
        case DM_NORMAL: return GetML("SYS_MENU_ADVENTURE");
        case DM_GOLD: return GetML("SYS_GOLD_DUNGEON");
        case DM_EXP: return GetML("SYS_EXP_DUNGEON");
        case DM_DAYOFWEEK: return GetML("SYS_DAYOFWEEK_DUNGEON");
        case DM_FARMING: return "Farming Dungeon(임시)";
        default: return EnumName(mode);
    }
}

// Casts the number back to the enum that the mode implies. The same number names an element in one
// mode and a farming type in another, so a caller must take it from the field that fits the mode.
std::string CUtilUI::GetDungeonSubTypeName(DUNGEON_MODE mode, int subType) {
    if (mode == DM_FARMING) return GetDungeonFarmingTypeName(DUNGEON_FARMING_MODE(subType));
    return GetDungeonSubModeName(DUNGEON_SUB_MODE(subType));
}

std::string CUtilUI::GetDungeonSubModeName(DUNGEON_SUB_MODE subMode) {
    using enum DUNGEON_SUB_MODE;
    constexpr std::pair<DUNGEON_SUB_MODE, const char*> Names[] = {
        {DSM_EARTH, "SYS_DSM_EARTH"}, {DSM_WATER, "SYS_DSM_WATER"}, {DSM_FIRE, "SYS_DSM_FIRE"},
        {DSM_LIGHT, "SYS_DSM_LIGHT"}, {DSM_DARK, "SYS_DSM_DARK"},
    };
    // The projection compares only the first half of each pair. The search runs over a plain
    // array, so a miss is the array's end pointer, which must be tested before `found` is read.
    const auto* found = std::ranges::find(Names, subMode, &std::pair<DUNGEON_SUB_MODE, const char*>::first);
    return found == std::end(Names) ? "" : GetML(found->second);
}

std::string CUtilUI::GetDungeonFarmingTypeName(DUNGEON_FARMING_MODE mode) {
    switch (mode) {
        case DUNGEON_FARMING_MODE::DFT_ENHANCE: return GetML("SYS_FARMING_ENHANCE");
        case DUNGEON_FARMING_MODE::DFT_GIFT: return GetML("SYS_FARMING_GIFT");
        case DUNGEON_FARMING_MODE::DFT_GEM: return GetML("SYS_FARMING_GEM");
        case DUNGEON_FARMING_MODE::DFT_SKILL_BOOK: return GetML("SYS_FARMING_SKILL_BOOK");
        default: return "";
    }
}

// Kept apart from `GetDungeonModeName` because the wording differs: `DM_NORMAL` is
// `SYS_STORY_MAIN` here but `SYS_MENU_ADVENTURE` there. A mode missing here gives the empty text,
// not its enum name. Both guild raid modes share one title.
std::string CUtilUI::GetDungeonModeNameText(DUNGEON_MODE mode) {
    static const std::map<DUNGEON_MODE, std::string_view> keys{
        {DM_NORMAL, "SYS_STORY_MAIN"},
        {DM_SIDESTORY, "SYS_SIDE_STORY_TITLE"},
        {DM_GOLD, "SYS_GOLD_DUNGEON"},
        {DM_EXP, "SYS_EXP_DUNGEON"},
        {DM_DAYOFWEEK, "SYS_DAYOFWEEK_DUNGEON"},
        {DM_RAID_1, "SYS_RAID_1_TITLE"},
        {DM_RAID_2, "SYS_RAID_2_TITLE"},
        {DM_TOWER, "SYS_PVE_TOWER"},
        {DM_REMAINS, "SYS_PVE_REMAINS"},
        {DM_GUILD_DUNGEON, "SYS_GUILD_DUNGEON_TITLE"},
        {DM_GUILD_RAID_SUB_BOSS, "SYS_GUILD_RAID_TITLE"},
        {DM_GUILD_RAID_MAIN_BOSS, "SYS_GUILD_RAID_TITLE"},
        {DM_TOWER_HARD, "SYS_CONTENS_LOCK_PVE_TOWER_HARD"},
        {DM_TOWER_ELEMENT, "SYS_PVE_TOWER_ELEMENTAL"},
        {DM_CHAR_PIECE, "SYS_PIECE_DUNGEON"},
        {DM_TOWER_VERY_HARD, "SYS_CONTENS_LOCK_PVE_TOWER_VERY_HARD_02"},
        {DM_EXPLORATION_NORMAL, "SYS_DM_EXPLORATION_NORMAL"},
        {DM_EXPLORATION_SPOT_BOSS, "SYS_DM_EXPLORATION_SPOT_BOSS"},
        {DM_EXPLORATION_MAIN_BOSS, "SYS_DM_EXPLORATION_MAIN_BOSS"},
        {DM_IRREGULAR_CHASE, "SYS_IRR_CHASE_NAME_01"},
        {DM_IRREGULAR_INFILTRATE, "SYS_IRR_INFILTREATE_NAME_01"},
        {DM_FARMING, "SYS_FARMING_DUNGEON"}};
    return TextOf(keys, mode);
}

std::string CUtilUI::GetDungeonModeTypeName(DUNGEON_MODE mode) {
    static const std::map<DUNGEON_MODE, std::string_view> keys{{DM_EXP, "SYS_DUNGEON_BATTLE_EXP"},
                                                               {DM_GOLD, "SYS_DUNGEON_BATTLE_SPEED"}};
    return TextOf(keys, mode);
}

std::string CUtilUI::GetDungeonModeDesc(Row<CDungeonPVEGroupTemplet> group, int line) {
    if (!group || (line != 0 && line != 1)) return "";
    switch (group->DungeonMode) {
        case DM_GOLD: return GetML(line == 0 ? "SYS_DUNGEON_MODE_GOLD_INFO_1" : "SYS_DUNGEON_MODE_GOLD_INFO_2");
        case DM_EXP: return GetML(line == 0 ? "SYS_DUNGEON_MODE_EXP_INFO_1" : "SYS_DUNGEON_MODE_EXP_INFO_2");
        case DM_DAYOFWEEK:
        case DM_FARMING: {
            if (line == 0) return GetML("SYS_DUNGEON_MODE_DAYOFWEEK_INFO_1");
            // The two modes keep their sub type in different fields. The choice must match the one
            // in `GetDungeonSubTypeName`, or the number would be named from the wrong enum.
            const int subType =
                group->DungeonMode == DM_FARMING ? int(group->DungeonFarmingMode) : int(group->DungeonSubMode);
            // Only this line has arguments: the sub type's name, then the days on which the group
            // is listed.
            return GetML("SYS_DUNGEON_MODE_DAYOFWEEK_INFO_2", GetDungeonSubTypeName(group->DungeonMode, subType),
                         GetWeekList(group->DayList));
        }
        default: return "";
    }
}

// The wording depends on the area and not on the dungeon, hence the second lookup. A null dungeon,
// an area without a record or another area group gives the empty text.
std::string CUtilUI::GetOpenClearDungeonText(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return "";
    const Row<CAreaTemplet> area = StageTables::Instance().GetAreaTemplet(dungeon->AreaID);
    if (!area) return "";
    const std::string name = GetML(dungeon->ShortNameIDSymbol);
    switch (area->AreaGroupType) {
        // The story's newer lines unlock side stories as the older ones did; without their own case the lock would
        // name no dungeon at all.
        case AREA_GROUP_TYPE::AGT_NORMAL:
        case AREA_GROUP_TYPE::AGT_NEW_NORMAL: return GetML(CSystemString::SYS_SIDE_STORY_OPEN_DUNGEON_CLEAR, name);
        case AREA_GROUP_TYPE::AGT_HARD:
        case AREA_GROUP_TYPE::AGT_NEW_HARD: return GetML(CSystemString::SYS_SIDE_STORY_OPEN_HARD_DUNGEON_CLEAR, name);
        default: return "";
    }
}

// There is no "none" here: a mode without a case costs stamina, so a new mode with a ticket of its
// own needs a case, or it will be shown as a stamina dungeon.
TICKET_TYPE CUtilUI::ConvertDungeonModeTicket(DUNGEON_MODE mode) {
    switch (mode) {
        case DM_GOLD: return TICKET_TYPE::TICKET_GOLD;
        case DM_EXP: return TICKET_TYPE::TICKET_EXP;
        case DM_DAYOFWEEK: return TICKET_TYPE::TICKET_DAYOFWEEK;
        case DM_GUILD_DUNGEON: return TICKET_TYPE::TICKET_GUILD_DUNGEON;
        case DM_GUILD_RAID_SUB_BOSS:
        case DM_GUILD_RAID_MAIN_BOSS: return TICKET_TYPE::TICKET_GUILD_RAID;
        case DM_FARMING: return TICKET_TYPE::TICKET_FARMING;
        default: return TICKET_TYPE::TICKET_STAMINA;
    }
}

// An id without an area record counts as not hard.
bool CUtilUI::IsAreaHard(int areaID) {
    const Row<CAreaTemplet> area = StageTables::Instance().GetAreaTemplet(areaID);
    return area && area->AreaGroupType == AREA_GROUP_TYPE::AGT_HARD;
}

DUNGEON_SUB_MODE CUtilUI::GetDungeonSubModeByItemSubType(ITEM_SUB_TYPE subType) {
    switch (subType) {
        case ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_EARTH: return DUNGEON_SUB_MODE::DSM_EARTH;
        case ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_FIRE: return DUNGEON_SUB_MODE::DSM_FIRE;
        case ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_WATER: return DUNGEON_SUB_MODE::DSM_WATER;
        case ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_LIGHT: return DUNGEON_SUB_MODE::DSM_LIGHT;
        case ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_DARK: return DUNGEON_SUB_MODE::DSM_DARK;
        default: return DUNGEON_SUB_MODE::DSM_NONE;
    }
}

DUNGEON_FARMING_MODE CUtilUI::GetDungeonFarmingModeByItemSubType(ITEM_SUB_TYPE subType) {
    using enum ITEM_SUB_TYPE;
    switch (subType) {
        case ITS_MATERIAL_CHAR_SKILL: return DUNGEON_FARMING_MODE::DFT_SKILL_BOOK;
        // The general present material and the five numbered ones all lead to the same gift
        // dungeon.
        case ITS_MATERIAL_CHAR_PRESENT:
        case ITS_PRESENT_01:
        case ITS_PRESENT_02:
        case ITS_PRESENT_03:
        case ITS_PRESENT_04:
        case ITS_PRESENT_05: return DUNGEON_FARMING_MODE::DFT_GIFT;
        case ITS_MATERIAL_EQUIP_ENCHANT: return DUNGEON_FARMING_MODE::DFT_ENHANCE;
        case ITS_GEM: return DUNGEON_FARMING_MODE::DFT_GEM;
        default: return DUNGEON_FARMING_MODE::DFT_NONE;
    }
}

MISSION_CATEGORY_SUB_TYPE CUtilUI::ConvertSubSubModeToCategory(DUNGEON_SUB_MODE subMode) {
    // Relies on the elements lying in one unbroken run from `DSM_EARTH` to `DSM_DARK`. A value
    // added between them would pass as an element.
    if (subMode < DUNGEON_SUB_MODE::DSM_EARTH || subMode > DUNGEON_SUB_MODE::DSM_DARK) {
        return MISSION_CATEGORY_SUB_TYPE::NONE;
    }
    // The categories mirror the sub modes at an offset of 300, so an element numbered 2 would
    // become category 302. Renumbering either enum breaks the match.
    return MISSION_CATEGORY_SUB_TYPE(300 + int(subMode));
}

// Counts the stars that can be had, not those the player has earned. An id listed twice is counted
// twice.
int CUtilUI::GetStarCountFromDungeonList(std::span<const int> dungeonIDs) {
    int stars = 0;
    for (const int id : dungeonIDs) {
        if (const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(id)) {
            stars += int(dungeon->ClearMissionIDList.size());
        }
    }
    return stars;
}

std::vector<Row<CEventDungeonTemplet>> CUtilUI::GetOpenEventDungeonList() {
    std::vector<Row<CEventDungeonTemplet>> open;
    for (const Row<CEventDungeonTemplet> event : EventDungeonTables::Instance().GetOpenEventDungeonTemplets()) {
        // Leaving out the always-open ones keeps them from appearing twice once
        // `GetOfferedEventDungeonList` appends its second list.
        if (event && !event->AlwaysOpen()) open.push_back(event);
    }
    return open;
}

std::vector<Row<CEventDungeonTemplet>> CUtilUI::GetOfferedEventDungeonList(std::map<int, int>* currentProducts) {
    auto list = GetOpenEventDungeonList();
    const auto always = GetOpenAlwaysEventDungeonList(currentProducts);
    list.insert(list.end(), always.begin(), always.end());
    return list;
}

std::vector<Row<CEventDungeonTemplet>> CUtilUI::GetOpenAlwaysEventDungeonList(std::map<int, int>* currentProducts) {
    std::map<int, int> fresh;
    // All events in the loop share one map: the caller's, which can then serve several calls, or a
    // fresh one that ends with this call.
    std::map<int, int>& cache = currentProducts ? *currentProducts : fresh;
    std::vector<Row<CEventDungeonTemplet>> open;
    for (const Row<CEventDungeonTemplet> event : EventDungeonTables::Instance().GetAlwaysOpenEventDungeonTemplets()) {
        if (event && !CUtils::IsAllwaysEventAllClear(event, cache)) open.push_back(event);
    }
    return open;
}

// Three paragraphs with a blank line between them: the score with currency formatting, the rank as
// passed in, and the question.
std::string CUtilUI::GetSingularitySaveDesc(int score, std::string_view rank) {
    return GetML("SYS_SINGULAR_RESULT_REPORT_SCORE", CExtension::ToCurrency(score)) + "\n\n" +
           GetML("SYS_SINGULAR_RESULT_REPORT_SCORE_RANK", rank) + "\n\n" +
           GetML("SYS_SINGULAR_RESULT_REPORT_SCORE_CONFIRM");
}
