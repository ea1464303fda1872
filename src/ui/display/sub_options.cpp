/*
 * Checks the sub options of an item against the level rules of its group, and turns their levels
 * into texts and a grade. The rules come from the item tables; a level counts as top from
 * SUB_OPTION_TOP_LEVEL upwards.
 */
#include "ui/display/sub_options.h"

#include "base/format.h"
#include "data/items/item_tables.h"
#include "net/wire/item_records.h"
#include "player/items/item.h"
#include "player/items/item_option.h"
#include "ui/display/text_colors.h"

#include <algorithm>

namespace {

bool IsTopLevel(int level) { return level >= CUtilUI::SUB_OPTION_TOP_LEVEL; }

}  // namespace

// The first row of that level decides. Without one the result is 0, so the level is not allowed.
int CUtilUI::GetSubOptionLevelMaxCount(int groupID, int level) {
    for (const Row<CItemSubOptionLevelTemplet> row :
         ItemTables::Instance().GetItemSubOptionLevelTempletFromGroup(groupID)) {
        if (row && row->Level == level) return row->MaxCount;
    }
    return 0;
}

int CUtilUI::GetSubOptionTopLevelMaxCount(int groupID) {
    return GetSubOptionLevelMaxCount(groupID, SUB_OPTION_TOP_LEVEL);
}

int CUtilUI::GetSubOptionMaxLevel(int groupID) {
    // Starts below the lowest level, so that a group without rows differs from one whose highest
    // level is 0.
    int highest = -1;
    for (const Row<CItemSubOptionLevelTemplet> row :
         ItemTables::Instance().GetItemSubOptionLevelTempletFromGroup(groupID)) {
        if (row) highest = std::max(highest, row->Level);
    }
    return highest;
}

bool CUtilUI::IsValidSubOptionLevelList(const std::vector<int>& levels, int groupID) {
    if (levels.empty()) return true;
    const int highest = GetSubOptionMaxLevel(groupID);
    // Must come before the loop: without rules each maximum would be 0 and any list would fail.
    if (highest < 0) return true;
    for (const int level : levels) {
        if (level > highest) return false;
        // Counts the level in the whole list. If level 3 may occur once, the list 3, 3, 0 fails,
        // since 2 is more than 1.
        if (std::ranges::count(levels, level) > GetSubOptionLevelMaxCount(groupID, level)) return false;
    }
    return true;
}

std::string CUtilUI::GetSubOptionLevelText(int level, bool useColor) {
    const std::string text = Format("Lv.{0}", level + 1);
    // Level 3 is written as "Lv.4" and coloured; level 2 is "Lv.3" and stays plain even with
    // useColor.
    return useColor && IsTopLevel(level) ? Format(SUB_OPTION_TOP_LEVEL_COLOR, text) : text;
}

REWARD_EQUIP_GRADE CUtilUI::GetRewardEquipGrade(const std::vector<WSSubOption>& subOptions) {
    const bool top =
        std::ranges::any_of(subOptions, [](const WSSubOption& option) { return IsTopLevel(option.Level); });
    return top ? REWARD_EQUIP_GRADE::UNIQUE : REWARD_EQUIP_GRADE::NONE;
}

REWARD_EQUIP_GRADE CUtilUI::GetRewardEquipGrade(const Shared<CItem>& item) {
    if (!item) return REWARD_EQUIP_GRADE::NONE;
    const bool top = std::ranges::any_of(item->m_SubOptionList, [](const Shared<CItemSubOptionData>& option) {
        return option && IsTopLevel(option->m_nLevel);
    });
    return top ? REWARD_EQUIP_GRADE::UNIQUE : REWARD_EQUIP_GRADE::NONE;
}
