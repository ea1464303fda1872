#pragma once

#include "data/record.h"

/// The per-mille stat bonuses of a spawned enemy. A base of whatever carries them.
struct ISpawnAdventageRate {
    int SpawnAdvantageRate_Atk = 0;
    int SpawnAdvantageRate_Def = 0;
    int SpawnAdvantageRate_HP = 0;
    int SpawnAdvantageRate_Spd = 0;
    REFLECT(ISpawnAdventageRate, SpawnAdvantageRate_Atk, SpawnAdvantageRate_Def, SpawnAdvantageRate_HP,
            SpawnAdvantageRate_Spd)
};

/// One level of a boss whose level rises with the damage that it has taken. Only its heirs have tables.
struct CCustomBossLevelTemplet : ISpawnAdventageRate {
    int ID = 0;
    int GroupID = 0;
    int MinDamage = 0;
    int MaxDamage = 0;  ///< 0 or less: the level never ends.
    int BaseLevel = 0;
    int TransLevel = 0;  ///< 0 when no level follows.
    int RewardID = 0;
    std::vector<std::string> BuffList;  ///< Given to the boss when it reaches this level.
    REFLECT(CCustomBossLevelTemplet, ID, GroupID, MinDamage, MaxDamage, BaseLevel, TransLevel, RewardID,
            As("OptionID", BuffList))
};
