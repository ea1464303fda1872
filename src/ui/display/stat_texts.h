#pragma once

#include "base/pointers.h"
#include "data/battle/buff_records.h"
#include "data/characters/character_type_enums.h"
#include "data/enums/character_enums.h"
#include "data/enums/event_enums.h"

#include <string>
#include <vector>

class CCharacterData;
class CItemOption;
class CItemSpecialOption;
struct CBuffTemplet;

// Rates and percent stats are stored in tenths of a percent.
namespace CUtilUI {

bool IsPercentStat(STAT_TYPE stat);

/// The name of a rate ends in " (%)".
std::string GetStatTypeText(STAT_TYPE stat, OPTION_APPLYING_TYPE applying = OPTION_APPLYING_TYPE::OAT_NONE);
/// Empty for a buff that is neither the team's nor bound to an element.
std::string GetStatTypeBuffText(Row<CBuffTemplet> buff, OPTION_APPLYING_TYPE applying);

std::string GetStatValue(STAT_TYPE stat, OPTION_APPLYING_TYPE applying, int value);
std::string GetStatValue(const CItemOption& option);
std::string GetStatBuffValue(Row<CBuffTemplet> buff, bool absolute = false);
/// What the buff adds over the buffs at `index` of the options below it.
std::string GetStatBuffValue(Row<CBuffTemplet> buff, const std::vector<Shared<CItemSpecialOption>>& lowerOptions,
                             int index, bool absolute = false);
/// "Attack +30".
std::string GetOptionText(STAT_TYPE stat, OPTION_APPLYING_TYPE applying, int value, bool changed = false);

// A stat after growth, followed by the change.
std::string GetResultStatText(int result, int added);
std::string GetTextResultStat(int previous, int current);
std::string GetTextResultStat(const CCharacterData& previous, const CCharacterData& current, STAT_TYPE stat);
std::string GetTextResultStatPersent(int previous, int current);
std::string GetTextResultStatPersent(const CCharacterData& previous, const CCharacterData& current, STAT_TYPE stat);

std::string GetSystemBuffDesc(EVENT_BUFF_TYPE type, int value);
std::string GetAwakeningApplyTypeText(AWAKENING_TYPE type, AWAKENING_APPLYING_TYPE applyType, int subType);

}  // namespace CUtilUI
