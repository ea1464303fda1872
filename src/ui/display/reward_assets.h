#pragma once

#include "data/enums/display_enums.h"

#include <vector>

struct CRewardTemplet;

namespace CUtilUI {

struct RewardAssetAmount {
    UI_ASSET_TYPE Asset{};
    int Amount = 0;
};

/// The amounts of a reward that previews show, in the order they show them. Experience and world boss coins are not
/// among them, and credits come only with a minimum.
std::vector<RewardAssetAmount> GetRewardAssetAmounts(const CRewardTemplet& reward);

}  // namespace CUtilUI
