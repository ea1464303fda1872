// Keeping, opening and giving up items, and buying room for more. Every item named must be the account's own; one
// that is worn, locked or in the arena's defence team is never sold or dissolved.

#include "server/items.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "data/items/reward_tables.h"
#include "data/shop/product_tables.h"
#include "features/shop/messages/shop_messages.h"
#include "foundation/common_define.h"
#include "player/items/item.h"
#include "player/messages/item_messages.h"
#include "player/user/user_info_messages.h"
#include "server/handler.h"
#include "server/handlers/growth_rules.h"
#include "server/states.h"
#include "ui/display/display_item.h"

#include <set>

namespace {

/// The most items that one sale or dismantling takes.
constexpr size_t MaxItemsGivenUp = 20;

struct ItemConvertRecord {
    std::optional<WSItemConvertOptionData> Option;
    REFLECT(ItemConvertRecord, Option)
};

Row<CItemTemplet> RecordOf(const WSItemData& item) {
    return Require(ItemTables::Instance().GetItemTemplet(item.ItemID), "the item has no record");
}

bool InDefenceTeam(Account& account, int64_t itemUID) {
    const auto& deck = account.Get<ArenaDefenceRecord>().Deck;
    return deck && std::ranges::any_of(deck->ItemList, [&](const WSItemData& item) { return item.ItemUID == itemUID; });
}

/// What every way of giving an item up asks of it.
void RequireFree(Account& account, const WSItemData& item) {
    Require(item.CharUID == 0, "the item is worn");
    Require(!item.IsLock, "the item is locked");
    Require(!InDefenceTeam(account, item.ItemUID), "the item is in the defence team");
}

/// The pieces of equipment named, each once, checked and about to be given up.
std::vector<int64_t> EquipmentToGiveUp(Account& account, const std::vector<std::string>& uids, bool dissolving) {
    Require(!uids.empty(), "no item is named");
    // The game gives up a large choice in parts of twenty, one request after another.
    Require(uids.size() <= MaxItemsGivenUp, "twenty items at most go in one request");
    std::vector<int64_t> read;
    std::set<int64_t> seen;
    for (const std::string& text : uids) {
        const int64_t uid = ReadUID(text);
        Require(seen.insert(uid).second, "an item is named twice");
        const WSItemData& item = account.Item(uid);
        const auto record = RecordOf(item);
        Require(record->ItemType == ITEM_TYPE::IT_EQUIP, "only equipment is given up this way");
        RequireFree(account, item);
        if (dissolving) {
            Require(record->CanDissolve || record->ItemSubType == ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS,
                    "the item cannot be dissolved");
        } else {
            Require(record->CanSell, "the item cannot be sold");
            Require(item.Exp == 0, "an enchanted item is dissolved, not sold");
        }
        read.push_back(uid);
    }
    return read;
}

void RemoveItem(Account& account, int64_t uid) {
    std::erase_if(account.Get<InventoryRecord>().Items, [uid](const WSItemData& item) { return item.ItemUID == uid; });
}

/// The entries of a reward's fixed groups, among which a choice box lets the player pick.
RowList<CRewardGroupTemplet> ChoicesOf(const CRewardTemplet& reward) {
    RowList<CRewardGroupTemplet> entries;
    for (const int group : reward.StaticGroupIDList) {
        for (const auto entry : RewardTables::Instance().RewardGroupData().GetAllRewardItems(group))
            entries.push_back(entry);
    }
    return entries;
}

/// A hero or its pieces of which the account already holds all it can use.
bool OffersNothingMore(Account& account, const CRewardGroupTemplet& entry) {
    return (entry.Type == REWARD_ITEM_TYPE::RIT_CHARACTER || entry.Type == REWARD_ITEM_TYPE::RIT_PIECE) &&
           account.HoldsMostPieces(entry.TypeID);
}

bool IsChoiceBox(ITEM_SUB_TYPE type) {
    using enum ITEM_SUB_TYPE;
    return type == ITS_BOX_TYPE_CHOICE_CHAR || type == ITS_BOX_TYPE_CHOICE_ITEM ||
           type == ITS_BOX_TYPE_CHOICE_CHAR_BREAK_PIECE || type == ITS_BOX_TYPE_CHOICE_CHAR_MAX;
}

/// The evolution a box of fully grown heroes gives: the box's, or the hero's last when its element has fewer.
int FullEvolution(int characterID) {
    const int wanted = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::BOX_TYPE_CHOICE_CHAR_MAX_EVOLUTION);
    const auto record = CharacterTables::Instance().GetCharacterTemplet(characterID);
    const int last = record ? GrowthTables::Instance().GetCharacterMaxEvolutionLevel(record->Element) : 0;
    return last > 0 ? std::min(wanted, last) : wanted;
}

/// A hero of a box of fully grown heroes comes, or is raised, to the box's level and evolution with every skill at
/// the box's level. The hero raised is returned, so that the answer carries it; a new hero is carried as a new one.
std::optional<WSCharacterData> GrowToTheFull(Account& account, int characterID) {
    const GameConfigTables& config = GameConfigTables::Instance();
    const int level = config.GetGameConfigValue(GAME_CONFIG::BOX_TYPE_CHOICE_CHAR_MAX_LEVEL);
    const int skill = config.GetGameConfigValue(GAME_CONFIG::BOX_TYPE_CHOICE_CHAR_MAX_SKILL_LEVEL);
    const int evolution = FullEvolution(characterID);
    const auto row = GrowthTables::Instance().GetExpCharacterTemplet(level);
    const int exp = row ? row->TotalExp : 0;
    WSCharacterData* hero = account.FindCharacterByID(characterID);
    if (!hero) {
        account.GrantGrownCharacter(characterID, exp, 0, {skill, skill, skill, skill}, evolution);
        return std::nullopt;
    }
    int* const skills[] = {&hero->First, &hero->Second, &hero->Ultimate, &hero->ChainPassive};
    Require(hero->Exp < exp || hero->Evolution < evolution ||
                std::ranges::any_of(
                    skills, [&](const int* held) { return *held < skill; }),
            "the hero is already grown to the full");
    hero->Exp = std::max(hero->Exp, exp);
    hero->Evolution = uint8_t(std::max<int>(hero->Evolution, evolution));
    for (int* const held : skills) *held = std::max(*held, skill);
    return *hero;
}

/// Boxes of characters and their pieces fill no equipment slot, so a full inventory does not stop them.
bool NeedsRoom(ITEM_SUB_TYPE type) {
    using enum ITEM_SUB_TYPE;
    return type != ITS_BOX_TYPE_CHOICE_CHAR && type != ITS_BOX_TYPE_CHOICE_CHAR_MAX &&
           type != ITS_BOX_TYPE_CHOICE_CHAR_BREAK_PIECE;
}

int HeldEquipment(Account& account, bool special) {
    int count = 0;
    for (const WSItemData& item : account.Get<InventoryRecord>().Items) {
        const auto record = ItemTables::Instance().GetItemTemplet(item.ItemID);
        if (record && (special ? IsSpecialEquipment(record->ItemSubType) : IsOrdinaryEquipment(record->ItemSubType)))
            ++count;
    }
    return count;
}

/// A bag of every kind: equipment of each grade, a locked piece, relics, gems, materials, boxes and limit pieces.
void FillBag(Account& account) {
    for (const int id : {7400001, 7400002, 7400003, 7400003, 7400004, 7400005, 10202, 10203, 10501})
        account.GrantItem(id);
    account.GrantItem(7400002).IsLock = true;
    // The first hero wears a pair of shoes, which may not be given up while worn.
    const auto& heroes = account.Get<RosterRecord>().Characters;
    if (!heroes.empty()) account.GrantItem(10701).CharUID = heroes.front().CharUID;
    account.GrantItem(7400101, 1);
    account.GrantItem(7400102, 12);
    account.GrantItem(7400201, 40);
    account.GrantItem(7400202, 15);
    account.GrantItem(7400203, 6);
    account.GrantItem(7400204, 2);
    account.GrantItem(7400301, 3);
    account.GrantItem(7400302, 2);
    account.GrantItem(7400303, 1);
    account.GrantItem(7400304, 1);
    // Limit pieces of two heroes, shown in the material tab's own view.
    account.Grant(REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE, 2000003, 4);
    account.Grant(REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE, 2000001, 7);
}

const AccountState s_InventoryBag("inventory", "road", FillBag);
/// Every kind of item at once, for a tour of the inventory and every way to grow equipment: the bag, with the kit of
/// equipment and gems and the growth stock that other files add.
const AccountState s_ItemsTourBag("items-tour", "road", FillBag);
/// The bag, with ten chests of a hero's pieces to choose from, and the first hero twelve pieces short of the most
/// it can use: three chests bring them, and more would waste some.
const AccountState s_InventoryShards("inventory-shards", "inventory", [](Account& account) {
    account.GrantItem(7400305, 10);
    RosterRecord& roster = account.Get<RosterRecord>();
    const WSCharacterData* hero = FindEntry(roster.Characters, &WSCharacterData::CharID, 2000001);
    const auto record = CharacterTables::Instance().GetCharacterTemplet(2000001);
    if (!hero || !record) return;
    const int star = std::max<int>(hero->TransStar, record->BasicStar);
    const int most = GrowthTables::Instance().GetCharacterPieceMaxCountWithCharacterID(2000001, star, 0);
    if (most > 12) account.Grant(REWARD_ITEM_TYPE::RIT_PIECE, 2000001, most - 12);
});

/// More pieces of equipment than the slots hold.
const AccountState s_InventoryOverfull("inventory-full", "road", [](Account& account) {
    FillBag(account);
    const int slots = ServerSlots::Count(account, SLOT_TYPE::ST_INVENTORY_EQUIP);
    for (int i = HeldEquipment(account, false); i <= slots; ++i) account.GrantItem(7400003);
});

/// The bag, with a crate that gives the ruins as a lobby background.
const AccountState s_InventoryBackdrop("inventory-backdrop", "inventory",
                                       [](Account& account) { account.GrantItem(7400310, 1); });

/// The bag, with a charter that brings one of two heroes already grown.
const AccountState s_InventoryCharter("inventory-charter", "inventory",
                                      [](Account& account) { account.GrantItem(7400306, 1); });

/// The arena's day with every equipment slot taken, so that buying passes by the count meets the full bag.
const AccountState s_ArenaFullBag("pvp-arena-full", "pvp-arena", [](Account& account) {
    const int slots = ServerSlots::Count(account, SLOT_TYPE::ST_INVENTORY_EQUIP);
    for (int i = HeldEquipment(account, false); i < slots; ++i) account.GrantItem(7400003);
});

/// The bag, with a seal that grows one of two heroes to the full; the first of them sits in the synchro room.
const AccountState s_InventoryMentor("inventory-mentor", "inventory", [](Account& account) {
    account.GrantItem(7400307, 1);
    if (const WSCharacterData* hero = account.FindCharacterByID(2000001)) Growth::SeatInSynchro(account, hero->CharUID);
});

/// The bag, with a chest of limit pieces of one of two heroes.
const AccountState s_InventoryLimitChest("inventory-limit-chest", "inventory",
                                         [](Account& account) { account.GrantItem(7400308, 2); });

/// The bag, with a six-star blade of a set and a unique option, for the item card's panels.
const AccountState s_InventoryCards("inventory-cards", "inventory",
                                    [](Account& account) { account.GrantItem(7400006); });

/// Two thousand items, for the list's cost.
const AccountState s_InventoryMany("inventory-many", "road", [](Account& account) {
    FillBag(account);
    for (int i = 0; i < 2000; ++i) account.GrantItem(i % 2 ? 7400003 : 7400001);
});

/// Every slot bought.
const AccountState s_InventoryMaxSlots("inventory-max-slots", "inventory", [](Account& account) {
    for (const auto product : ProductTables::Instance().GetProductTemplets(PRODUCT_GOODS_TYPE::PGT_SLOT)) {
        WSSlotData& slots = ServerSlots::Of(account, SLOT_TYPE(product->ProductGoodsID));
        slots.SlotLevel = std::max(slots.SlotLevel, product->ProductGroupLevel);
    }
});

}  // namespace

WSSlotData& ServerSlots::Of(Account& account, SLOT_TYPE type) {
    return EnsureEntry(account.Get<RosterRecord>().Slots, &WSSlotData::SlotType, type);
}

int ServerSlots::Count(Account& account, SLOT_TYPE type) {
    int count = CCommonDefine::MAX_DECK_COUNT;
    if (type != SLOT_TYPE::ST_DECK) {
        const auto config = type == SLOT_TYPE::ST_INVENTORY_EQUIP ? GAME_CONFIG::INVENTORY_EQUIPMENT_DEFAULT_SLOT
                                                                  : GAME_CONFIG::INVENTORY_SPECIAL_DEFAULT_SLOT;
        count = GameConfigTables::Instance().GetGameConfigValue(config);
    }
    const WSSlotData* slots = FindEntry(account.Get<RosterRecord>().Slots, &WSSlotData::SlotType, type);
    const int level = slots ? slots->SlotLevel : 0;
    for (const auto product : ProductTables::Instance().GetProductTemplets(PRODUCT_GOODS_TYPE::PGT_SLOT)) {
        if (product->ProductGoodsID == int(type) && product->ProductGroupLevel <= level)
            count += product->ProductGoodsValue;
    }
    return count;
}

void ServerSlots::Buy(Account& account, const CProductTemplet& product, int buyCount, CWebRES_ShopBuy& answer) {
    const auto type = SLOT_TYPE(product.ProductGoodsID);
    Require(type == SLOT_TYPE::ST_INVENTORY_EQUIP || type == SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL ||
                type == SLOT_TYPE::ST_DECK,
            "only the inventory's slots and the teams are sold here");
    Require(buyCount == 1, "a slot is bought one step at a time");
    WSSlotData& slots = Of(account, type);
    // The steps of a chain are sold in their order, each once.
    Require(product.ProductGroupLevel == slots.SlotLevel + 1, "that is not the next step");
    const bool forGold = product.ProductBuyType == PRODUCT_BUY_TYPE::PBT_GOLD;
    Require(forGold || product.ProductBuyType == PRODUCT_BUY_TYPE::PBT_CRYSTAL, "only gold and crystals are taken");
    answer.AssetList = account.Pay(forGold ? ASSET_TYPE::AT_GOLD : ASSET_TYPE::AT_CRYSTAL, product.PriceValue);
    slots.SlotLevel = product.ProductGroupLevel;
    answer.ProductID = product.ID;
    answer.SlotInfo = slots;
}

int ServerSlots::TimesBought(Account& account, const CProductTemplet& product) {
    const auto type = SLOT_TYPE(product.ProductGoodsID);
    const WSSlotData* slots = FindEntry(account.Get<RosterRecord>().Slots, &WSSlotData::SlotType, type);
    return slots && product.ProductGroupLevel <= slots->SlotLevel ? 1 : 0;
}

HANDLE(CWebREQ_ItemLock) { account.Item(request.ItemUID).IsLock = request.IsLock; }

HANDLE(CWebREQ_ItemSell) {
    int64_t gold = 0;
    for (const int64_t uid : EquipmentToGiveUp(account, request.ItemList, false)) {
        gold += RecordOf(account.Item(uid))->SellPrice;
        RemoveItem(account, uid);
    }
    account.Grant(ASSET_TYPE::AT_GOLD, gold);
    answer.Asset_0 = account.Asset(ASSET_TYPE::AT_GOLD).Quantity;
}

/// An enchanted piece gives back a share of what its enchantment took: materials, and gold.
static void GiveBackEnchantment(Account& account, const WSItemData& item) {
    if (item.Exp <= 0) return;
    for (const Shared<CUIDisplayItem>& refund : CItem(item).GetMaterialReduction()) {
        if (!refund || refund->m_nCount <= 0) continue;
        if (refund->m_nTempletID > 0)
            account.GrantItem(refund->m_nTempletID, int(refund->m_nCount));
        else
            account.Grant(ASSET_TYPE::AT_GOLD, refund->m_nCount);
    }
}

HANDLE(CWebREQ_ItemDissolve) {
    for (const int64_t uid : EquipmentToGiveUp(account, request.ItemList, true)) {
        GiveBackEnchantment(account, account.Item(uid));
        account.GrantReward(RecordOf(account.Item(uid))->DissolveRewardID);
        RemoveItem(account, uid);
    }
    answer.Asset_0 = account.Asset(ASSET_TYPE::AT_GOLD).Quantity;
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_ItemSellConsumable) {
    const WSItemData& stack = account.Item(request.ItemUID);
    const auto record = RecordOf(stack);
    Require(record->ItemType != ITEM_TYPE::IT_EQUIP, "equipment is sold by the piece");
    Require(record->CanSell, "the item cannot be sold");
    Require(!stack.IsLock, "the item is locked");
    Require(request.Quantity >= 1 && request.Quantity <= stack.Quantity, "that is more than the stack holds");
    answer.ItemList.push_back(account.PayItem(request.ItemUID, request.Quantity));
    const ASSET_TYPE price = record->PriceType;
    account.Grant(price, int64_t(record->SellPrice) * request.Quantity);
    answer.AssetData.push_back(account.Asset(price));
}

HANDLE(CWebREQ_ItemUseBox) {
    const int64_t uid = ReadUID(request.ItemUID);
    const WSItemData& box = account.Item(uid);
    const auto record = RecordOf(box);
    Require(record->ItemType == ITEM_TYPE::IT_BOX, "that is no box");
    Require(request.Count >= 1 && request.Count <= box.Quantity, "that is more than the stack holds");
    if (NeedsRoom(record->ItemSubType)) {
        Require(HeldEquipment(account, false) < ServerSlots::Count(account, SLOT_TYPE::ST_INVENTORY_EQUIP) &&
                    HeldEquipment(account, true) < ServerSlots::Count(account, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL),
                "the inventory is full");
    }
    const auto reward =
        Require(RewardTables::Instance().GetRewardTemplet(record->MaterialValue), "the box holds no reward");

    const WSItemSimpleData left(uid, account.PayItem(uid, request.Count).Quantity);
    std::optional<WSCharacterData> grown;
    if (IsChoiceBox(record->ItemSubType)) {
        const RowList<CRewardGroupTemplet> choices = ChoicesOf(*reward);
        if (request.SelectID == 0) {
            // A hero's box whose heroes are all held may be opened for its other reward instead.
            Require(record->ItemSubType == ITEM_SUB_TYPE::ITS_BOX_TYPE_CHOICE_CHAR && reward->AlternativeGroupID > 0,
                    "nothing was chosen");
            Require(std::ranges::all_of(choices, [&](const auto& entry) { return OffersNothingMore(account, *entry); }),
                    "the box still has a hero to give");
            for (int i = 0; i < request.Count; ++i) {
                for (const auto entry :
                     RewardTables::Instance().RewardGroupData().GetAllRewardItems(reward->AlternativeGroupID))
                    account.Grant(entry->Type, entry->TypeID, std::max(entry->MinCount, 1));
            }
        } else {
            const auto chosen = std::ranges::find(choices, request.SelectID, &CRewardGroupTemplet::TypeID);
            Require(chosen != choices.end(), "that is not in the box");
            if ((*chosen)->Type == REWARD_ITEM_TYPE::RIT_CHARACTER_MAX) {
                // One box grows a hero once; a second would have nothing left to give.
                Require(request.Count == 1, "a hero is grown to the full by one box");
                grown = GrowToTheFull(account, (*chosen)->TypeID);
            } else if ((*chosen)->Type == REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH) {
                // A grown hero comes at the level, stars and skills of its growth record, once for each box.
                const auto grown =
                    Require(GrowthTables::Instance().GetCharacterExpansionTemplet((*chosen)->RewardGroupExpansionID),
                            "the hero's growth is not in the tables");
                const auto level = GrowthTables::Instance().GetExpCharacterTemplet(grown->Level);
                for (int i = 0; i < request.Count; ++i)
                    account.GrantGrownCharacter((*chosen)->TypeID, level ? level->TotalExp : 0, grown->TransStar,
                                                grown->SkillLevelList);
            } else {
                // The chest offers limit pieces only of the heroes held.
                Require((*chosen)->Type != REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE ||
                            account.FindCharacterByID((*chosen)->TypeID),
                        "limit pieces go only to a hero held");
                account.Grant((*chosen)->Type, (*chosen)->TypeID, std::max((*chosen)->MinCount, 1) * request.Count);
            }
        }
    } else {
        Require(request.SelectID == 0, "this box offers no choice");
        account.GrantReward(reward->ID, request.Count);
    }
    answer.Item = left;
    answer.RewardList = {account.Granted(), account.Granted()};
    answer.RewardList[1].RewardType = REWARD_TYPE::RT_NORMAL;
    if (grown)
        for (WSRewardData& reward : answer.RewardList) reward.CharList.push_back(*grown);
}

HANDLE(CWebREQ_ItemConvertOption) {
    Require(request.ConvertType <= uint8_t(ITEM_CONVERT_TYPE::SELL), "there is no such setting");
    for (const int star : request.BasicStarOption) Require(star >= 1 && star <= 6, "there is no such basic star");
    for (const int grade : request.GradeOption) Require(grade >= 0 && grade <= 3, "there is no such grade");
    account.Get<ItemConvertRecord>().Option =
        WSItemConvertOptionData{request.ConvertType, request.BasicStarOption, request.GradeOption};
}

AFTER(CWebREQ_UserItem) { answer.ItemConvertOptionInfo = account.Get<ItemConvertRecord>().Option; }
