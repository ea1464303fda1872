#include "player/rewards.h"

#include "engine/pending.h"
#include "features/arena/pvp_manager.h"
#include "features/irregular/infiltrate.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"

RewardChanges CPlayer::SetRewardList(const WSRewardData& reward) {
    RewardChanges changes;
    changes.Assets = SetAssetList(reward.AssetList);
    changes.NewCharacters = CharacterInventory().CreateCharacters(reward.CharList);
    ItemInventory().CreateItems(reward.ItemList);
    CharacterInventory().CreateCharacterPiece(reward.PieceList);
    CharacterInventory().CreateCharacterBreakPiece(reward.CharBreakPieceList);
    changes.Tickets = SetTicketList(reward.TicketList);
    if (!reward.GuildMedal.empty()) Pending("CGuild: the guild's medal count becomes the first GuildMedal's Quantity");
    AddUserFrame(reward.FrameList, false);
    if (reward.PVPLeaguePoint != 0) CPVPManager::Instance().SetLeaguePoint(reward.PVPLeaguePoint);
    CharacterCostume().AddCostume(reward.CostumeList);
    if (!reward.EventGamePointList.empty())
        Pending("CEventGameManager: give each EventGamePointList record to its game");
    AddUserTitle(reward.UserTitleList, false);
    Infiltrate().AddItem(reward.IrregularItemList);
    return changes;
}

const WSRewardData* FindReward(const std::vector<WSRewardData>& rewards, REWARD_TYPE type) {
    const auto found = std::ranges::find(rewards, type, &WSRewardData::RewardType);
    return found == rewards.end() ? nullptr : &*found;
}

RewardChanges ReceiveReward(const WSRewardData& reward, RewardInfoList& lines) {
    lines.clear();
    Pending("CUtilUI::GetRewardInfoList, with the total flag");
    return CPlayer::SetRewardList(reward);
}

bool ReceiveTotalReward(const std::vector<WSRewardData>& rewards, RewardInfoList& lines) {
    const WSRewardData* total = FindReward(rewards);
    if (total) ReceiveReward(*total, lines);
    return total != nullptr;
}
