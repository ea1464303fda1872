#pragma once

#include "base/pointers.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/display_enums.h"
#include "data/items/reward_records.h"

#include <vector>

struct CDungeonTemplet;
struct CRewardGroupTemplet;
struct CRewardTemplet;
struct WSRewardData;

struct RewardSlotMarks {
    bool First = false;
    bool Rewarded = false;
    bool DailyBonus = false;
    bool Random = false;
    bool MaxPiece = false;
    bool BuffIcon = false;
};

/// One slot of a preview of what may be won.
class CUIRewardItemSlotData {
public:
    /// A character that the player owns becomes its pieces, unless `convertCharacterPiece` is off.
    static Shared<CUIRewardItemSlotData> Of(UI_REWARD_ITEM_TYPE type, int itemID, int64_t itemUID, int64_t count,
                                            RewardSlotMarks marks = {}, bool convertCharacterPiece = true);
    static Shared<CUIRewardItemSlotData> OfRange(UI_REWARD_ITEM_TYPE type, int64_t minCount, int64_t maxCount,
                                                 RewardSlotMarks marks = {});

    int ID = 0;
    UI_REWARD_ITEM_TYPE ItemType{};
    int ItemId = 0;
    int64_t ItemUID = 0;
    int64_t Count = 0;  ///< Of a range, the lower end.
    int64_t MaxCount = 0;
    bool IsFirst = false;
    bool IsRewarded = false;
    bool IsDailyBouns = false;
    bool IsMergeMenu = false;
    bool IsRandom = false;
    bool IsMaxPiece = false;
    bool IsBuffIcon = false;
    int FaceId = 0;  ///< The character whose face marks it as a bonus.
    int RewardGroupExpansionID = 0;
};

using RewardSlotList = std::vector<Shared<CUIRewardItemSlotData>>;

namespace CUtilUI {

/// Adds to `slots`. Unless it is a bonus, the fixed groups go to the very front, the last entry first.
void GetRewardItemSlotDatas(Row<CRewardTemplet> reward, RewardSlotList& slots, bool firstReward = false,
                            bool isRewarded = false, bool isBonus = false, int faceID = 0);
Shared<CUIRewardItemSlotData> CreateGrowthCharacterRewardSlotData(Row<CRewardGroupTemplet> entry, bool firstReward,
                                                                  bool isRewarded, bool isBonus, bool isRandom);
/// The assets and items of a bundle that the server is holding for the player.
void GetRewardItemSlotDatasInPending(const WSRewardData& reward, RewardSlotList& slots);
/// A farming level pays out one box, which stands for everything it may hold; any other level lists what it gives.
void GetChallengeRewardItemSlotDatas(DUNGEON_MODE mode, Row<CRewardTemplet> reward, RewardSlotList& slots,
                                     bool isBonus = false);
/// The bonus for a quick clear, and the daily one while any is left. Also sets `CPlayer::PveGroupId`. The challenge
/// levels show a farming level's daily bonus as its box, as they show its reward.
void GetBonusRewardItemSlotDatas(Row<CDungeonTemplet> dungeon, RewardSlotList& slots, bool challengeBoxes = false);

}  // namespace CUtilUI
