/*
 * Splits a level's opening days into names and enum values, and formats a team condition's text
 * with its Count.
 */
#include "data/dungeons/dungeon_group_records.h"

#include "data/splitter.h"
#include "foundation/text.h"

void CDungeonPVEGroupTemplet::SetDayOfWeek(std::string_view names) {
    DayNameList = CSplitter::Split<std::string>(names);
    DayList = CSplitter::KnownEnums<DAY_OF_WEEK>(DayNameList);
}

std::string CDungeonTeamConditionTemplet::GetConditionDesc() const { return GetML(ConditionDesc, Count); }
