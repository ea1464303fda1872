#include "data/battle/world_boss_records.h"

#include "engine/pending.h"

#include <algorithm>

std::tuple<WORLD_BOSS_BATTLE_POWER_BONUS_TYPE, std::string, int> CWorldBossLeagueTemplet::GetBonusInfo(int slot) const {
    if (size_t(slot) >=
        std::min({BonusCheckTypePosList.size(), BonusCheckValuePosList.size(), BonusRatePosList.size()}))
        return {};
    return {BonusCheckTypePosList[slot], BonusCheckValuePosList[slot], BonusRatePosList[slot]};
}

Shared<Sprite> CWorldBossLeagueTemplet::GetIcon() const {
    Pending("CResourceManager::GetSprite");  // LeagueIcon, of the common sprites
    return {};
}
