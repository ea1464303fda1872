/*
 * Applies the answers of item growth to the inventory, the gold and assets, and the tasks. The
 * usual path finds the owned item, notes its old level, writes the new record over it, updates the
 * materials, settles the price into task contents and feeds these last. Old values must be read
 * before the record is written, because the handle points at the very item that changes. An item
 * that is not owned skips the growth, while materials and price are still settled.
 */
#include "player/messages/item_growth_messages.h"

#include "base/strings.h"
#include "features/progression/tasks/task_contents.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"

namespace {

/// The item takes the record over, and its wearer what follows from that.
void GrowItem(CItem& item, const WSItemData& record) {
    item.Initialize(record);
    // CharacterUID is read after Initialize, so the wearer is looked up once the record has been
    // applied. An item that nobody wears ends here.
    if (const auto wearer = CPlayer::CharacterInventory().GetCharacter(item.CharacterUID)) {
        wearer->InitItemUniqueBuff();
        wearer->InitStatPremiumBuff();
        wearer->SetStatDirty();
    }
}

void RecordEnchant(int itemID, int previous, int current) {
    AnswerSteps::RecordEvent("ItemEnchant", {{"ItemID", itemID}, {"PrevLv", previous}, {"CurLv", current}});
}

/// The item grown by an enchant, and its level before; a null item is not owned, and the materials are spent all the
/// same.
struct Enchanted {
    // Shares the inventory's item and is no copy, so its EnchantLevel is the new level once the
    // item has grown.
    Shared<CItem> item;
    int previous = 0;
};

// Reads the old level before GrowItem overwrites it; swapping the two would make both levels
// equal. The materials are updated outside the check, with or without an item.
Enchanted EnchantItem(const std::optional<WSItemData>& record, const std::vector<WSItemNormalData>& materials) {
    Enchanted enchanted{AnswerSteps::OwnedItem(record)};
    if (enchanted.item) {
        enchanted.previous = enchanted.item->EnchantLevel;
        GrowItem(*enchanted.item, *record);
    }
    for (const WSItemNormalData& material : materials) CPlayer::ItemInventory().UpdateSimpleData(material);
    return enchanted;
}

// Call it after EnchantItem. An item raised from 3 to 5 is recorded with PrevLv 3 and CurLv 5;
// without an item nothing is recorded.
void RecordEnchant(const Enchanted& enchanted) {
    if (enchanted.item) RecordEnchant(enchanted.item->ID(), enchanted.previous, enchanted.item->EnchantLevel);
}

// True for a unique item of six basic stars that can be enchanted no further. Templet is tested
// first, so an item without one answers false before the other questions are asked.
bool IsFinestEquipment(const CItem& item) {
    return item.Templet && !item.EnchantEnable() && item.ItemGrade() == ITEM_GRADE::IG_UNIQUE && item.BasicStar() == 6;
}

}  // namespace

void CWebRES_ItemEnchant::OnApply(const CWebRequestBase& request) {
    const Enchanted enchanted = EnchantItem(Item, ItemList);
    // Counted from the request, which holds what the player put in; the answer's ItemList holds
    // the records to store afterwards.
    const int materials = AnswerSteps::TotalQuantity(request.As<CWebREQ_ItemEnchant>().ItemList);

    CTaskContents tasks = AnswerSteps::SettleGold(Asset_0);
    tasks.CustomTask[CONTENT_TASK_TYPE::CTT_ITEM_ENCHANT] = materials;
    // Tested after the item has grown, so the enchant that reaches the top already counts here,
    // with its full number of materials.
    if (enchanted.item && IsFinestEquipment(*enchanted.item))
        tasks.CustomTask[CONTENT_TASK_TYPE::CTT_ITEM_ENCHANT_MAX] = materials;
    RecordEnchant(enchanted);
    AnswerSteps::FeedTasks(tasks);
}

// Follows the same steps as the plain enchant but never feeds CTT_ITEM_ENCHANT_MAX.
void CWebRES_SpecialEnchant::OnApply(const CWebRequestBase& request) {
    const Enchanted enchanted = EnchantItem(Item, ItemList);
    const int materials = AnswerSteps::TotalQuantity(request.As<CWebREQ_SpecialEnchant>().ItemList);

    CTaskContents tasks = AnswerSteps::SettleGold(Asset_0);
    tasks.CustomTask[CONTENT_TASK_TYPE::CTT_ITEM_ENCHANT] = materials;
    RecordEnchant(enchanted);
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_ItemEnchantReset::OnApply(const CWebRequestBase&) {
    std::vector<WSItemData> refunds;
    for (const WSItemNormalData& refund : GetItemList) {
        // An entry whose id parses to 0 is dropped and gives neither a result line nor a stack.
        if (AnswerSteps::ParseUID(refund.ItemUID) != 0) refunds.push_back(WSItemData::From(refund));
    }
    AnswerSteps::AddItemLines(ResultInfoList, refunds);
    // The line is built from the new gold total before SetAsset writes that total to the account.
    AnswerSteps::AddAssetLines(ResultInfoList, {{ASSET_TYPE::AT_GOLD, Asset_0}});
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, Asset_0);

    // A refund may be of a material that the player has run out of, so it can be a new stack.
    CItemInventory& items = CPlayer::ItemInventory();
    items.CreateItems(refunds);
    // Both records are optional and independent of each other: one for the item that was reset,
    // one for the item that was used.
    if (ResetItemData) items.UpdateEquipItem(*ResetItemData);
    if (UseItemData) items.UpdateItem(*UseItemData);
    AnswerSteps::RefreshTopBar();
}

void CWebRES_ItemBreakLimit::OnApply(const CWebRequestBase&) {
    const auto item = AnswerSteps::OwnedItem(Item);
    // Must be read before GrowItem, which changes the count that the event later reports as Cur.
    const int previous = item ? item->BreakLimitCount : 0;
    if (item) GrowItem(*item, *Item);
    CPlayer::ItemInventory().CreateItems(ItemList);

    CTaskContents tasks = AnswerSteps::SettleGold(Asset_0);
    if (item) {
        // The assignment replaces the whole CustomTask, so entries needed from before would have
        // to be added again. With 2 records in ItemList the first task gets 2, while the condition
        // task gets 1 regardless.
        tasks.CustomTask = {{CONTENT_TASK_TYPE::CTT_ITEM_BREAKLIMIT, int(ItemList.size())},
                            {CONTENT_TASK_TYPE::CTT_ITEM_BREAKLIMIT_CONDITION, 1}};
        tasks.ItemUID = item->UID;
        AnswerSteps::RecordEvent("ItemBreakLimit",
                                 {{"ItemID", Item->ItemID}, {"Prev", previous}, {"Cur", item->BreakLimitCount}});
    }
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_ItemSmelting::OnApply(const CWebRequestBase& request) {
    const auto item = AnswerSteps::OwnedItem(Item);
    const int previous = item ? item->SmeltingCount : 0;
    // The record goes in through the inventory and not through GrowItem; SmeltingCount is read
    // again from the same handle for the event.
    if (item) CPlayer::ItemInventory().UpdateEquipItem(*Item);
    if (srcItem) CPlayer::ItemInventory().UpdateSimpleData(*srcItem);

    CTaskContents tasks = AnswerSteps::SettleGold(Asset_0);
    if (item) {
        // The number of tries comes from the request, and both tasks get it: a Count of 3 feeds 3
        // to each.
        const int count = request.As<CWebREQ_ItemSmelting>().Count;
        tasks.CustomTask = {{CONTENT_TASK_TYPE::CTT_ITEM_SMELTING, count},
                            {CONTENT_TASK_TYPE::CTT_ITEM_SMELTING_CONDITION, count}};
        tasks.ItemUID = item->UID;
        AnswerSteps::RecordEvent("ItemSmelting",
                                 {{"ItemID", Item->ItemID}, {"Prev", previous}, {"Cur", item->SmeltingCount}});
    }
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_ItemSmeltingReset::OnApply(const CWebRequestBase&) {
    // Gold is settled first, but the tasks are fed only after the item and the material are up to
    // date.
    const CTaskContents tasks = AnswerSteps::SettleGold(Asset_0);
    if (Item) CPlayer::ItemInventory().UpdateEquipItem(*Item);
    if (srcItem) CPlayer::ItemInventory().UpdateSimpleData(*srcItem);
    AnswerSteps::RefreshTopBar();
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_ItemSubOptionChangeInfo::OnApply(const CWebRequestBase&) {
    if (UseItemData) CPlayer::ItemInventory().UpdateItem(*UseItemData);
    // The price is paid here, with the offer; taking or leaving it later settles no gold.
    AnswerSteps::FeedTasks(AnswerSteps::SettleGold(Asset_0));
    AnswerSteps::RefreshTopBar();
}

void CWebRES_ItemSubOptionChange::OnApply(const CWebRequestBase&) {
    if (ItemData) CPlayer::ItemInventory().UpdateEquipItem(*ItemData);
}

void CWebRES_ItemSingularityEnchant::OnApply(const CWebRequestBase&) {
    const auto item = AnswerSteps::OwnedItem(TargetItemData);
    // Uses TotalLevel where the plain enchant uses EnchantLevel, for both the old and the new
    // value of the event.
    const int previous = item ? item->TotalLevel() : 0;
    if (item) GrowItem(*item, *TargetItemData);
    CPlayer::ItemInventory().UpdateItems(ItemList);
    const CTaskContents tasks = AnswerSteps::SettleAssets(AssetList);
    if (item) RecordEnchant(TargetItemData->ItemID, previous, item->TotalLevel());
    AnswerSteps::FeedTasks(tasks);
}

void CWebRES_ItemSingularityOptionChange::OnApply(const CWebRequestBase& request) {
    // Keeps the offered option with its item until the confirm answer clears it. An id that does
    // not parse leaves the earlier saved offer as it was.
    if (const auto uid = ParseInt64(request.As<CWebREQ_ItemSingularityOptionChange>().ItemUID)) {
        CPlayer::SaveSingularityOptionChangeData = WSSingularityOptionSaveData{*uid, SingularityOptionID};
    }
    CPlayer::ItemInventory().UpdateItems(ItemList);
    AnswerSteps::FeedTasks(AnswerSteps::SettleAssets(AssetList));
    AnswerSteps::RefreshTopBar();
}

void CWebRES_ItemSingularityOptionConfirm::OnApply(const CWebRequestBase&) {
    if (const auto item = ItemData ? AnswerSteps::OwnedItem(ItemData) : nullptr) GrowItem(*item, *ItemData);
    // Cleared whether or not an item was updated, so no offer stays pending after a confirm.
    CPlayer::SaveSingularityOptionChangeData.reset();
}

void CWebRES_ItemSingularityStepUp::OnApply(const CWebRequestBase&) {
    // Unlike the singularity enchant, a step up records no event, so no earlier level is kept.
    if (const auto item = AnswerSteps::OwnedItem(TargetItemData)) GrowItem(*item, *TargetItemData);
    CPlayer::ItemInventory().UpdateItems(ItemList);
    AnswerSteps::FeedTasks(AnswerSteps::SettleAssets(AssetList));
}
