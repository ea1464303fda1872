#pragma once

#include "net/wire/reward_records.h"

#include <cstdint>

/// A reward of one hero new to the player, as the server grants it: its skills at their first level, made on the
/// sample content's first day.
inline WSRewardData NewHeroReward(REWARD_TYPE type, int64_t uid, int characterID) {
    WSRewardData reward;
    reward.RewardType = type;
    reward.CharList.push_back({.CharUID = uid,
                               .CharID = characterID,
                               .First = 1,
                               .Second = 1,
                               .Ultimate = 1,
                               .ChainPassive = 1,
                               .CreateTime = "2025-01-01 12:00:00",
                               .UserUID = 1});
    return reward;
}
