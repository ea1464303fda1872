/*
 * Works out record values that need more than a plain field read, such as day lists, map points, a
 * stage's boss and display text. The boss lookup reads the stage, spawn and character tables when
 * it is called, so those must be loaded by then.
 */
#include "data/dungeons/challenge_records.h"

#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/splitter.h"
#include "ui/display/rank_grade.h"

#include <algorithm>

void CTowerElementalConfigTemplet::SetDayOfWeek(std::string_view names) {
    DayNameList = CSplitter::Split<std::string>(names);
    DayList = CSplitter::KnownEnums<DAY_OF_WEEK>(DayNameList);
}

std::vector<Vec2> CAdventureTemplet::GetSpotPositionList() const { return CSplitter::SplitPoints(SpotPositionStr); }

Row<CCharacterTemplet> CAdventureDungeonTemplet::GetBossCharacterTemplet() const {
    const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(DungeonID);
    if (!dungeon || dungeon->SpawnIDList.empty() || dungeon->SpawnIDList[0].empty()) return nullptr;

    // Only the first id of the first wave is followed, which is why both levels were checked for
    // being empty.
    const auto spawn = CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroup(dungeon->SpawnIDList[0][0]);
    if (!spawn) return nullptr;

    // An id of 0 is an empty slot and is skipped without a lookup.
    for (const int id : spawn->IDs) {
        const Row<CCharacterTemplet> character =
            id != 0 ? CharacterTables::Instance().GetCharacterTemplet(id) : nullptr;
        if (character && character->IsBoss()) return character;
    }
    return nullptr;
}

RANK_GRADE CSingularityGradeTemplet::RankGrade() const {
    if (!m_RankGrade) m_RankGrade = CUtilUI::ParseRankGrade(RankName);
    return *m_RankGrade;
}

// A SuccessRate of 123,400 becomes 12.34 and reads "13%", so a chance above zero does not show as
// 0%.
std::string CSingularityEquipEnchantTemplet::RateString() const {
    // In single precision, where every whole percent of a chance from 0 to 1,000,000 comes out exact.
    return Format("{0}%", CeilToInt(float(SuccessRate) * 0.0001f));
}
