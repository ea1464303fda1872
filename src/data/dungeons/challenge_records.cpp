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

    const auto spawn = CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroup(dungeon->SpawnIDList[0][0]);
    if (!spawn) return nullptr;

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

std::string CSingularityEquipEnchantTemplet::RateString() const {
    // Whole percent, rounded up in whole numbers so that 25% stays 25% (a float product would make it 26%).
    const int percent = (std::max(SuccessRate, 0) + 9999) / 10000;
    return Format("{0}%", percent);
}
