/*
 * Reads a league's bonus for one support slot out of three parallel lists, and fetches its icon.
 */
#include "data/battle/world_boss_records.h"

#include "assets/resource_manager.h"

#include <algorithm>

std::tuple<WORLD_BOSS_BATTLE_POWER_BONUS_TYPE, std::string, int> CWorldBossLeagueTemplet::GetBonusInfo(int slot) const {
    // The shortest list sets the limit: with lengths 4, 4 and 3, slot 3 gives the empty tuple.
    if (size_t(slot) >=
        std::min({BonusCheckTypePosList.size(), BonusCheckValuePosList.size(), BonusRatePosList.size()}))
        return {};
    return {BonusCheckTypePosList[slot], BonusCheckValuePosList[slot], BonusRatePosList[slot]};
}

Shared<Sprite> CWorldBossLeagueTemplet::GetIcon() const {
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, LeagueIcon);
}
