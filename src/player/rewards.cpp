/*
 * Spreads one reward bundle over the player model and prepares the popup lines that tell of it.
 * The list of an answer is searched for a bundle by type, the lines are built from it, and then
 * its contents go to the inventories, tickets, guild, arena and event managers. The asset and
 * ticket changes and the new characters come back to the caller, who can feed them to missions.
 */
#include "player/rewards.h"

#include "features/arena/pvp_manager.h"
#include "features/events/event_game_manager.h"
#include "features/guild/guild.h"
#include "features/irregular/infiltrate.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "ui/display/reward_lines.h"

RewardChanges CPlayer::SetRewardList(const WSRewardData& reward) {
    RewardChanges changes;
    changes.Assets = SetAssetList(reward.AssetList);
    changes.NewCharacters = CharacterInventory().CreateCharacters(reward.CharList);
    ItemInventory().CreateItems(reward.ItemList);
    CharacterInventory().CreateCharacterPiece(reward.PieceList);
    CharacterInventory().CreateCharacterBreakPiece(reward.CharBreakPieceList);
    changes.Tickets = SetTicketList(reward.TicketList);
    // One medal record is enough here; the check keeps `front()` from being called on an empty
    // list.
    if (!reward.GuildMedal.empty()) Guild().SetGuildMedal(reward.GuildMedal.front());
    AddUserFrame(reward.FrameList, false);
    // Zero counts as no league point in the bundle, so the present one stays.
    if (reward.PVPLeaguePoint != 0) CPVPManager::Instance().SetLeaguePoint(reward.PVPLeaguePoint);
    CharacterCostume().AddCostume(reward.CostumeList);
    CEventGameManager::Instance().SetEventGamePoint(reward.EventGamePointList);
    AddUserTitle(reward.UserTitleList, false);
    Infiltrate().AddItem(reward.IrregularItemList);
    return changes;
}

const WSRewardData* FindReward(const std::vector<WSRewardData>& rewards, REWARD_TYPE type) {
    const auto found = std::ranges::find(rewards, type, &WSRewardData::RewardType);
    // Points into the caller's list, so it holds only while that vector lives and is not changed.
    return found == rewards.end() ? nullptr : &*found;
}

RewardChanges ReceiveReward(const WSRewardData& reward, RewardInfoList& lines) {
    lines.clear();
    CUtilUI::GetRewardInfoList(reward, lines, true);
    return CPlayer::SetRewardList(reward);
}

bool ReceiveTotalReward(const std::vector<WSRewardData>& rewards, RewardInfoList& lines) {
    const WSRewardData* total = FindReward(rewards);
    // Without a total bundle `lines` keeps its old contents, since the clearing happens in
    // `ReceiveReward`.
    if (total) ReceiveReward(*total, lines);
    return total != nullptr;
}
