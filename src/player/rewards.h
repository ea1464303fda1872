#pragma once

#include "base/pointers.h"
#include "net/wire/reward_records.h"
#include "player/player.h"

class CUIRewardInfo;

/// The lines that a reward popup shows.
using RewardInfoList = std::vector<Shared<CUIRewardInfo>>;

/// The first bundle of that type in an answer's list, or null.
const WSRewardData* FindReward(const std::vector<WSRewardData>& rewards, REWARD_TYPE type = REWARD_TYPE::RT_TOTAL);

/// Fills `lines` from the bundle, and then applies it: a bundle holds totals, so its gains can only be told before.
RewardChanges ReceiveReward(const WSRewardData& reward, RewardInfoList& lines);

/// The same for the `RT_TOTAL` bundle of the list. False if there is none.
bool ReceiveTotalReward(const std::vector<WSRewardData>& rewards, RewardInfoList& lines);
