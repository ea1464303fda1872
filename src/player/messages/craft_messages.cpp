/*
 * Applies the server's answers on crafting, custom equipment and gems to the local game state. The
 * handlers write to the player's assets and inventories and to the two crafting objects of
 * CFacilityManager, and look back at the request where the answer leaves out what was asked. Where
 * assets are settled, that step yields a CTaskContents, which some handlers extend before passing
 * it to FeedTasks. ReloadWorkshop stands apart: it fetches the workshop and custom craft state
 * again instead of applying an answer.
 */
#include "player/messages/craft_messages.h"

#include "data/items/craft_tables.h"
#include "features/home_base/crafting.h"
#include "features/progression/tasks/task_contents.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"

#include <algorithm>

namespace {

// The two checks run one after the other: the custom craft is asked only once the workshop's check
// has finished.
Routine CoReloadWorkshop() {
    co_await CFacilityManager::CraftWorkshop().CoCheckInfo();
    co_await CFacilityManager::CustomCraft().CoCheckInfo();
}

/// What is left of the player's materials after crafting a recipe `count` times.
std::vector<WSItemSimpleData> MaterialsLeft(const CItemCraftConsumeTemplet& recipe, int count) {
    std::vector<WSItemSimpleData> left;
    // The shorter list sets the bound, so three IDs with two values give two pairs and neither
    // index runs past its end.
    for (size_t i = 0; i < std::min(recipe.MaterialIDList.size(), recipe.MaterialValueList.size()); ++i) {
        if (const auto stack = CPlayer::ItemInventory().GetItemFromTempleteID(recipe.MaterialIDList[i])) {
            // The recipe's value is the cost of one craft: with 10 owned, a value of 3 and a count
            // of 2, 4 are left. A material without a stack in the inventory gets no entry.
            left.emplace_back(stack->UID, stack->Quantity - recipe.MaterialValueList[i] * count);
        }
    }
    return left;
}

/// Takes the merged gems out of the inventory, and gives the number of merges.
int SpendGems(const CWebREQ_ItemGemMerge& asked) {
    int64_t spent = 0;
    for (const std::string& uid : asked.ItemUIDList) {
        const auto gem = AnswerSteps::OwnedItem(AnswerSteps::ParseUID(uid));
        if (!gem) continue;

        if (asked.IsSingle) {
            // The answer's used stacks say which of them are gone.
            gem->UpdateQuantity(gem->Quantity - 1);
        } else {
            // The quantity must be added up before RemoveItem takes the stack away.
            spent += gem->Quantity;
            CPlayer::ItemInventory().RemoveItem(gem->UID);
        }
    }
    // Two gems go into one merge, and the division rounds down: stacks of 3 and 2 make 5 gems and
    // count as 2 merges. A single merge counts as 1 however many UIDs were listed.
    return asked.IsSingle ? 1 : int(spent / 2);
}

}  // namespace

// Starts the reload and returns without waiting, so the new state is not there yet when the caller
// goes on.
void ReloadWorkshop() { RunDetached(CoReloadWorkshop()); }

void CWebRES_ItemCraft::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_ItemCraft>();
    CItemInventory& items = CPlayer::ItemInventory();
    if (AdditionItem) items.UpdateItem(*AdditionItem);
    items.UpdateItems(MaterialItemList);
    items.CreateItems(CraftItemList);

    CTaskContents tasks = AnswerSteps::SettleGold(Asset_0);
    // The task entry pairs the recipe with the number made, both from the request: recipe 12 made
    // three times gives {12, 3}.
    tasks.CustomTaskEx[CONTENT_TASK_TYPE::CTT_ITEM_CRAFT] = {asked.CraftID, asked.Count};
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_ItemCraftConsume::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_ItemCraftConsume>();
    if (const auto recipe = CraftTables::Instance().GetItemCraftConsumeTemplet(asked.CraftConsumeID)) {
        CFacilityManager::CraftWorkshop().AddCategoryCraftCount(recipe->CategoryID, asked.Count);
        // This fallback reads the stacks as they were before the craft, so it has to run before
        // UpdateItems below, or the cost would be taken off twice.
        if (MaterialItemList.empty()) MaterialItemList = MaterialsLeft(*recipe, asked.Count);
    }

    CTaskContents tasks;
    if (AssetData) tasks.SetAsset(CPlayer::SetAsset(*AssetData));
    CPlayer::ItemInventory().UpdateItems(MaterialItemList);
    ReceiveTotalReward(RewardList, ResultInfoList);
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_ItemCraftRecycle::OnApply(const CWebRequestBase& request) {
    const int recipeID = request.As<CWebREQ_ItemCraftRecycle>().CraftRecycleID;
    if (const auto recipe = CraftTables::Instance().GetItemCraftRecycleTemplet(recipeID)) {
        // The request carries no count, so one answer adds one craft to the category.
        CFacilityManager::CraftWorkshop().AddCategoryCraftCount(recipe->CategoryID, 1);
    }

    const CTaskContents tasks = AnswerSteps::SettleAssets(AssetDataList);
    CPlayer::ItemInventory().UpdateItems(MaterialItemList);
    ReceiveTotalReward(RewardList, ResultInfoList);
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_ItemCustomInfo::OnApply(const CWebRequestBase&) {
    CFacilityManager::CustomCraft().Init(ItemCustomData, SubOptionListData, ResetDate);
}

void CWebRES_ItemCustomCraft::OnApply(const CWebRequestBase&) {
    CFacilityManager::CustomCraft().Init(ItemCustomData, {}, ItemCustomResetTime);
    AnswerSteps::FeedTasks(AnswerSteps::SettleGold(Asset_0));
    // The design and the gold are already applied here, so an answer without an item still updates
    // both.
    if (!ItemData) return;

    ItemData->Quantity = 1;
    CPlayer::ItemInventory().CreateItem(*ItemData);
}

void CWebRES_ItemCustomSubOptionChangeInfo::OnApply(const CWebRequestBase&) {
    // Only the asset total is applied here; the rolled SubOptionList stays in the answer for
    // whoever reads it.
    AnswerSteps::FeedTasks(AnswerSteps::SettleAsset(ASSET_TYPE::AT_EFFECTION, Asset_25));
}

void CWebRES_ItemCustomUpdate::OnApply(const CWebRequestBase&) {
    const CTaskContents tasks = AnswerSteps::SettleAssets(AssetDataList);
    CFacilityManager::CustomCraft().Init(ItemCustomData, {});
    AnswerSteps::RefreshTopBar();
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_ItemCustomUpdateByChip::OnApply(const CWebRequestBase&) {
    const CTaskContents tasks = AnswerSteps::SettleAssets(UpdateAssetList);
    CPlayer::ItemInventory().UpdateItems(UpdateItemList);
    CFacilityManager::CustomCraft().Init(ItemCustomData, {});
    AnswerSteps::RefreshTopBar();
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_ItemGemInsert::OnApply(const CWebRequestBase& request) {
    // One gem leaves its stack per insert, so a stack of 5 becomes 4. The equipment itself is
    // updated separately, from the answer's record.
    if (const auto gem = AnswerSteps::OwnedItem(AnswerSteps::ParseUID(request.As<CWebREQ_ItemGemInsert>().ItemUIDGem)))
        CPlayer::ItemInventory().UpdateItem(gem->UID, gem->Quantity - 1);
    if (Item) CPlayer::ItemInventory().UpdateEquipItem(*Item);
}

void CWebRES_ItemGemRemove::OnApply(const CWebRequestBase&) {
    if (ItemGem) CPlayer::ItemInventory().CreateItem(*ItemGem);
    const auto item = AnswerSteps::OwnedItem(Item);
    // Reading Item here relies on OwnedItem finding nothing when the answer has no record.
    if (item) item->InitializeOptionData(*Item);
    const CTaskContents tasks = AnswerSteps::SettleGold(Asset_0);
    if (item && item->CharacterUID != 0) {
        // Equips the item again after its options were rewritten, so the wearer takes it with the
        // new ones. A CharacterUID of 0 means that nobody wears it.
        if (const auto wearer = CPlayer::CharacterInventory().GetCharacter(item->CharacterUID)) wearer->Equip(item);
    }
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_ItemGemMerge::OnApply(const CWebRequestBase& request) {
    const int merges = SpendGems(request.As<CWebREQ_ItemGemMerge>());
    // The answer's stacks go in after SpendGems, so that its removals cannot wipe out what the
    // server says is left.
    CPlayer::ItemInventory().CreateItems(UseItemList);

    const WSRewardData* reward = FindReward(RewardList, REWARD_TYPE::RT_NORMAL);
    // Without a normal reward the handler ends here, with the gem stacks already updated but no
    // gold settled and no task fed.
    if (!reward) return;
    ReceiveReward(*reward, ResultInfoList);

    CTaskContents tasks = AnswerSteps::SettleGold(Asset_0);
    tasks.CustomTask[CONTENT_TASK_TYPE::CTT_ITEM_GEM_COMPOSE] = merges;
    AnswerSteps::RecordEvent("gemmerge");
    AnswerSteps::FeedTasks(tasks);
}
