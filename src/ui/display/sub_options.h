#pragma once

#include "ui/display/reward_info.h"

struct WSSubOption;

// The levels of sub options count from 0 and are shown from 1.
namespace CUtilUI {

inline constexpr int SUB_OPTION_TOP_LEVEL = 3;

/// How many sub options of that level one item may have.
int GetSubOptionLevelMaxCount(int groupID, int level);
int GetSubOptionTopLevelMaxCount(int groupID);
/// -1 for a group without rules, which allows any list.
int GetSubOptionMaxLevel(int groupID);
bool IsValidSubOptionLevelList(const std::vector<int>& levels, int groupID);
std::string GetSubOptionLevelText(int level, bool useColor = true);

/// Unique with a sub option of the top level.
REWARD_EQUIP_GRADE GetRewardEquipGrade(const std::vector<WSSubOption>& subOptions);
REWARD_EQUIP_GRADE GetRewardEquipGrade(const Shared<CItem>& item);

}  // namespace CUtilUI
