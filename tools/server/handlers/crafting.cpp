// The home base's workshop: equipment crafted by star, consumables within each category's period limit, and recycled
// materials turned into a reward tier. The server prices, checks and draws everything itself.

#include "data/enums/home_base_enums.h"
#include "data/items/craft_records.h"
#include "data/items/craft_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "data/modes/home_base_records.h"
#include "data/modes/home_base_tables.h"
#include "engine/scene/random.h"
#include "player/messages/craft_messages.h"
#include "player/user/user_messages.h"
#include "server/handler.h"
#include "server/items.h"
#include "server/records.h"
#include "server/states.h"
#include "ui/crafting/crafting_rules.h"

#include <algorithm>
#include <set>

namespace {

constexpr int CraftMaxCount = 10;
constexpr int UniqueStar = 7;

/// The crafts made in each limited category since its last reset, one record for each kind of reset.
struct CraftCategoryCount {
    int CategoryID = 0;
    int Count = 0;
    REFLECT(CraftCategoryCount, CategoryID, Count)
};

struct CraftDayRecord {
    static constexpr Period Lasts = Period::Day;
    std::vector<CraftCategoryCount> Made;
    REFLECT(CraftDayRecord, Made)
};

struct CraftWeekRecord {
    static constexpr Period Lasts = Period::Week;
    std::vector<CraftCategoryCount> Made;
    REFLECT(CraftWeekRecord, Made)
};

struct CraftMonthRecord {
    static constexpr Period Lasts = Period::Month;
    std::vector<CraftCategoryCount> Made;
    REFLECT(CraftMonthRecord, Made)
};

/// The counts of the period that the category resets with; none for a category that never resets.
std::vector<CraftCategoryCount>* PeriodCounts(Account& account, RESET_TYPE reset) {
    switch (reset) {
        case RESET_TYPE::RET_DAILY: return &account.Get<CraftDayRecord>().Made;
        case RESET_TYPE::RET_WEEKLY: return &account.Get<CraftWeekRecord>().Made;
        case RESET_TYPE::RET_MONTHLY: return &account.Get<CraftMonthRecord>().Made;
        default: return nullptr;
    }
}

int CraftsMade(Account& account, const CItemCraftCategoryTemplet& category) {
    auto* counts = PeriodCounts(account, category.ResetType);
    const CraftCategoryCount* made =
        counts ? FindEntry(*counts, &CraftCategoryCount::CategoryID, category.ID) : nullptr;
    return made ? made->Count : 0;
}

/// A limited category takes no more crafts than its period has left, and counts those it takes.
void SpendCategoryLimit(Account& account, const CItemCraftCategoryTemplet& category, int count) {
    if (category.LimitCount <= 0) return;
    Require(CraftsMade(account, category) + count <= category.LimitCount, "the category's crafts are used up");
    if (auto* counts = PeriodCounts(account, category.ResetType))
        EnsureEntry(*counts, &CraftCategoryCount::CategoryID, category.ID).Count += count;
}

bool WorkshopHas(Account& account, int facilityID) {
    const auto& built = account.Get<BuiltFacilityRecord>().Facilities;
    return std::ranges::find(built, facilityID) != built.end();
}

/// The highest value among the workshop upgrades of that kind that the account has built; `fallback` with none.
int WorkshopValue(Account& account, FACILITY_ENCHANT_TYPE type, int fallback = 0) {
    std::optional<int> best;
    for (const auto facility : HomeBaseTables::Instance().GetFacilityTemplets(FACILITY_CATEGORY_TYPE::FCT_CRAFT))
        if (facility->FacilityEnchantType == type && WorkshopHas(account, facility->ID))
            best = std::max(best.value_or(facility->FacilityEnchantValue), facility->FacilityEnchantValue);
    return best.value_or(fallback);
}

void RequireWorkshop(Account& account) {
    bool open = false;
    for (const auto facility : HomeBaseTables::Instance().GetFacilityTemplets(FACILITY_CATEGORY_TYPE::FCT_CRAFT))
        if (facility->FacilityEnchantType == FACILITY_ENCHANT_TYPE::FET_CRAFT_OPEN &&
            WorkshopHas(account, facility->ID))
            open = true;
    Require(open, "the workshop is not built");
}

/// The gold of a craft after the workshop's discount.
int64_t WorkshopPrice(Account& account, int64_t price) {
    return (100 - WorkshopValue(account, FACILITY_ENCHANT_TYPE::FET_CRAFT_DISCOUNT)) * price / 100;
}

/// A material count after the workshop's saving.
int64_t WorkshopMaterial(Account& account, int64_t count) {
    return (100 - WorkshopValue(account, FACILITY_ENCHANT_TYPE::FET_CRAFT_MATERIAL)) * count / 100;
}

/// What a recycle may not take: an item worn, locked, in the arena's defence team or in an equipment preset.
void RequireLooseItem(Account& account, const WSItemData& item) {
    Require(item.CharUID == 0, "the item is worn");
    Require(!item.IsLock, "the item is locked");
    const auto& defence = account.Get<ArenaDefenceRecord>().Deck;
    Require(!defence || std::ranges::none_of(defence->ItemList,
                                             [&](const WSItemData& worn) { return worn.ItemUID == item.ItemUID; }),
            "the item is in the defence team");
    for (const WSItemPresetData& preset : account.Get<EquipPresetRecord>().Presets)
        Require(std::ranges::find(preset.ItemUIDList, item.ItemUID) == preset.ItemUIDList.end(),
                "the item is in a preset");
}

int HeldEquipmentCount(Account& account) {
    int count = 0;
    for (const WSItemData& item : account.Get<InventoryRecord>().Items)
        if (const auto record = ItemTables::Instance().GetItemTemplet(item.ItemID);
            record && IsOrdinaryEquipment(record->ItemSubType))
            ++count;
    return count;
}

bool IsWeaponKind(ITEM_SUB_TYPE type) {
    return type == ITEM_SUB_TYPE::ITS_EQUIP_WEAPON || type == ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY;
}

/// The reward group of the recipe's last slot that has rows: the one whose options and targets a unique craft
/// chooses among.
RowList<CItemCraftRewardTemplet> OfferedResults(const CItemCraftTemplet& craft) {
    RowList<CItemCraftRewardTemplet> offered;
    for (const int group : craft.RewardGroupID)
        if (group != 0)
            if (auto rows = CraftTables::Instance().GetItemCraftTempletList(group); !rows.empty()) offered = rows;
    return offered;
}

/// The main options among which a weapon or charm may be aimed: those of its one main option group that has a choice.
std::set<int> ChoosableMainOptions(const CItemTemplet& item) {
    std::set<int> options;
    for (const int group : item.MainOptionGroupIDList)
        if (const auto rows = ItemTables::Instance().GetItemOptionTempletFromGroup(group); rows.size() > 1)
            for (const auto option : rows) options.insert(option->ID);
    return options;
}

/// The chance of each result slot as the workshop shows it: the recipe's rate, moved by a lower star's abrasive by the
/// grade of the slot's first result.
int ShownRate(Account& account, const CItemCraftTemplet& craft, size_t slot, Row<CItemTemplet> abrasive) {
    const int rate = slot < craft.RewardRate.size() ? craft.RewardRate[slot] : 0;
    if (!abrasive || abrasive->ItemSubType != ITEM_SUB_TYPE::ITS_MATERIAL_CRAFT_ADDTION_1) return rate;
    const auto rows = CraftTables::Instance().GetItemCraftTempletList(craft.RewardGroupID[slot]);
    const auto first = rows.empty() ? nullptr : ItemTables::Instance().GetItemTemplet(rows.front()->ItemID);
    if (!first) return rate;
    return CraftingRules::AbrasiveRate(rate, int(first->ItemGrade), int(abrasive->ItemGrade), abrasive->MaterialValue,
                                       WorkshopValue(account, FACILITY_ENCHANT_TYPE::FET_CRAFT_ADDITION));
}

/// One of the recipe's results: a slot drawn by the rates that the workshop shows (evenly when the recipe gives none),
/// then one of its rows.
int DrawCraftResult(Account& account, const CItemCraftTemplet& craft, Row<CItemTemplet> abrasive) {
    std::vector<std::pair<int, int>> groups;
    int total = 0;
    for (size_t i = 0; i < craft.RewardGroupID.size(); ++i) {
        if (craft.RewardGroupID[i] == 0) continue;
        const int rate = std::max(ShownRate(account, craft, i, abrasive), 0);
        groups.emplace_back(craft.RewardGroupID[i], rate);
        total += rate;
    }
    Require(!groups.empty(), "the recipe gives nothing");
    int group = groups.front().first;
    if (total > 0) {
        int roll = Random::Rules().Range(0, total);
        for (const auto& [id, rate] : groups) {
            if (roll < rate) {
                group = id;
                break;
            }
            roll -= rate;
        }
    } else {
        group = groups[size_t(Random::Rules().Range(0, int(groups.size())))].first;
    }
    const auto rows = CraftTables::Instance().GetItemCraftTempletList(group);
    Require(!rows.empty(), "the recipe's group is empty");
    return rows[size_t(Random::Rules().Range(0, int(rows.size())))]->ItemID;
}

/// A unique result made to the player's choice: the chosen piece of the set, or a weapon or charm of the group that can
/// carry the chosen main option.
std::vector<int> FittingResults(const CItemCraftTemplet& craft, int option, bool target) {
    const auto offered = OfferedResults(craft);
    std::vector<int> fitting;
    for (const auto row : offered) {
        const auto item = ItemTables::Instance().GetItemTemplet(row->ItemID);
        if (!item) continue;
        const bool fits = target ? row->ItemID == option : ChoosableMainOptions(*item).contains(option);
        if (fits) fitting.push_back(row->ItemID);
    }
    return fitting;
}

int ChosenCraftResult(const CItemCraftTemplet& craft, int option, bool target) {
    const std::vector<int> fitting = FittingResults(craft, option, target);
    Require(!fitting.empty(), "the choice is not among the recipe's results");
    return fitting[size_t(Random::Rules().Range(0, int(fitting.size())))];
}

}  // namespace

// A craft of the workshop: a star that its recipe upgrades have opened, between one and ten pieces, an additive of the
// recipe's kind and a choice among the recipe's own results; the materials and gold after the workshop's savings, and
// results that the server draws.
HANDLE(CWebREQ_ItemCraft) {
    const auto craft = Require(CraftTables::Instance().GetItemCraftTemplet(request.CraftID), "there is no such recipe");
    Require(request.Count >= 1 && request.Count <= CraftMaxCount, "that is no number of pieces");
    RequireWorkshop(account);
    Require(craft->BasicStar <= WorkshopValue(account, FACILITY_ENCHANT_TYPE::FET_CRAFT_RECIPE, 1),
            "the recipe is beyond the workshop");
    Require(HeldEquipmentCount(account) + request.Count <= ServerSlots::Count(account, SLOT_TYPE::ST_INVENTORY_EQUIP),
            "the inventory is full");

    const bool unique = craft->BasicStar >= UniqueStar;
    const bool weapon = IsWeaponKind(craft->ItemSubType);
    const int64_t additive = ReadUID(request.AdditionItemUID.empty() ? "0" : request.AdditionItemUID);
    const int choice = weapon ? request.SelOptionID : request.SelectID;
    Require(!unique || (weapon ? request.SelectID : request.SelOptionID) == 0, "the choice is of another kind");
    Require(unique || (request.SelOptionID == 0 && request.SelectID == 0), "only a unique craft takes a choice");
    if (choice != 0) {
        Require(additive != 0, "a choice needs its selector");
        Require(!FittingResults(*craft, choice, !weapon).empty(), "the choice is not among the recipe's results");
    }
    const Row<CItemTemplet> abrasive = additive != 0 ? TempletOf(account.Item(additive)) : nullptr;
    if (abrasive) {
        const ITEM_SUB_TYPE wanted = !unique  ? ITEM_SUB_TYPE::ITS_MATERIAL_CRAFT_ADDTION_1
                                     : weapon ? ITEM_SUB_TYPE::ITS_MATERIAL_CRAFT_ADDTION_2
                                              : ITEM_SUB_TYPE::ITS_MATERIAL_CRAFT_ADDTION_3;
        Require(abrasive->ItemSubType == wanted, "that is no additive of this recipe");
        Require(!unique || choice != 0, "a selector is spent only on a choice");
    }

    // Everything is checked before anything is taken, so that a refusal changes nothing.
    std::vector<std::pair<int, int64_t>> materials;
    for (const auto& [material, count] : {std::pair{craft->MaterialID_0, craft->MaterialCount_0},
                                          std::pair{craft->MaterialID_1, craft->MaterialCount_1}})
        if (material != 0 && count > 0)
            materials.emplace_back(material, WorkshopMaterial(account, count) * request.Count);
    for (const auto& [material, count] : materials)
        Require(account.ItemCount(material) >= count, "the account has too little");
    const int64_t gold = WorkshopPrice(account, craft->Price) * request.Count;
    Require(account.Asset(ASSET_TYPE::AT_GOLD).Quantity >= gold, "the account has too little");
    if (additive != 0) Require(account.Item(additive).Quantity >= request.Count, "the account has too little");

    if (additive != 0) answer.AdditionItem = account.PayItem(additive, request.Count);
    for (const auto& [material, count] : materials)
        if (count > 0) answer.MaterialItemList.push_back(account.PayItemByID(material, int(count)));
    if (gold > 0) account.Pay(ASSET_TYPE::AT_GOLD, gold);
    answer.Asset_0 = account.Asset(ASSET_TYPE::AT_GOLD).Quantity;

    for (int i = 0; i < request.Count; ++i) {
        const int result =
            choice != 0 ? ChosenCraftResult(*craft, choice, !weapon) : DrawCraftResult(account, *craft, abrasive);
        answer.CraftItemList.push_back(account.GrantItem(result, 1, choice != 0 && weapon ? choice : 0));
    }
}

// What the limited categories have made since their resets.
HANDLE(CWebREQ_UserItemCraftConsume) {
    answer.ItemCraftConsumeList.emplace();
    for (const auto category : CraftTables::Instance().GetItemCraftCategoryTemplets())
        if (category->LimitCount > 0)
            if (const int made = CraftsMade(account, *category); made > 0)
                answer.ItemCraftConsumeList->push_back({category->ID, made});
}

// A consumable craft: between one and ten, within the category's limit of the period, every material and the gold.
HANDLE(CWebREQ_ItemCraftConsume) {
    const auto recipe =
        Require(CraftTables::Instance().GetItemCraftConsumeTemplet(request.CraftConsumeID), "there is no such recipe");
    const auto category =
        Require(CraftTables::Instance().GetItemCraftCategoryTemplet(recipe->CategoryID), "the recipe has no category");
    Require(request.Count >= 1 && request.Count <= CraftMaxCount, "that is no number of crafts");
    RequireWorkshop(account);
    Require(recipe->MaterialIDList.size() == recipe->MaterialValueList.size(), "the recipe is broken");

    for (size_t i = 0; i < recipe->MaterialIDList.size(); ++i)
        Require(account.ItemCount(recipe->MaterialIDList[i]) >= int64_t(recipe->MaterialValueList[i]) * request.Count,
                "the account has too little");
    const int64_t gold = WorkshopPrice(account, recipe->Price) * request.Count;
    Require(account.Asset(ASSET_TYPE::AT_GOLD).Quantity >= gold, "the account has too little");
    SpendCategoryLimit(account, *category, request.Count);

    for (size_t i = 0; i < recipe->MaterialIDList.size(); ++i)
        if (recipe->MaterialValueList[i] > 0)
            answer.MaterialItemList.emplace_back(
                account.PayItemByID(recipe->MaterialIDList[i], recipe->MaterialValueList[i] * request.Count).ItemUID,
                account.ItemCount(recipe->MaterialIDList[i]));
    if (gold > 0) account.Pay(ASSET_TYPE::AT_GOLD, gold);
    answer.AssetData = account.Asset(ASSET_TYPE::AT_GOLD);
    account.GrantReward(recipe->RewardID, request.Count);
    answer.RewardList = account.RewardList();
}

// A recycle: materials of the recipe's group, each named once and held, none locked, worn or in a team; the points
// that they are worth decide the tier, and one recycle is counted against the category's limit.
HANDLE(CWebREQ_ItemCraftRecycle) {
    const auto recipe =
        Require(CraftTables::Instance().GetItemCraftRecycleTemplet(request.CraftRecycleID), "there is no such recipe");
    const auto category =
        Require(CraftTables::Instance().GetItemCraftCategoryTemplet(recipe->CategoryID), "the recipe has no category");
    RequireWorkshop(account);
    const auto worth = [&](REWARD_ITEM_TYPE type, int id) -> int {
        for (const auto row : CraftTables::Instance().GetItemRecycleMaterialGroupTemplets(recipe->MaterialGroupID))
            if (row->RewardItemType == type && row->ItemID == id) return row->Point;
        return -1;
    };

    int64_t points = 0;
    std::set<int64_t> named;
    for (const WSItemSimpleData& use : request.UseItemList) {
        const int64_t uid = ReadUID(use.ItemUID);
        Require(named.insert(uid).second, "an item is named twice");
        const WSItemData& item = account.Item(uid);
        RequireLooseItem(account, item);
        Require(use.Quantity >= 1 && use.Quantity <= item.Quantity, "that is more than the stack holds");
        const int point = worth(REWARD_ITEM_TYPE::RIT_ITEM, item.ItemID);
        Require(point >= 0, "the item is no material of this recycle");
        points += int64_t(point) * use.Quantity;
    }
    std::set<ASSET_TYPE> assets;
    for (const WSAssetData& use : request.UseAssetList) {
        Require(assets.insert(use.AssetType).second, "an asset is named twice");
        Require(use.Quantity >= 1 && use.Quantity <= account.Asset(use.AssetType).Quantity,
                "the account has too little");
        const int point = worth(REWARD_ITEM_TYPE::RIT_ASSET, int(use.AssetType));
        Require(point >= 0, "the asset is no material of this recycle");
        points += int64_t(point) * use.Quantity;
    }
    Require(named.size() + assets.size() <= 8, "too many materials");

    int reward = 0;
    for (size_t i = 0; i < recipe->RewardIDList.size() && i < recipe->RewardPointList.size(); ++i)
        if (points >= recipe->RewardPointList[i]) reward = recipe->RewardIDList[i];
    Require(reward != 0, "the materials reach no reward");
    const int64_t gold = WorkshopPrice(account, recipe->Price);
    Require(account.Asset(ASSET_TYPE::AT_GOLD).Quantity >= gold, "the account has too little");
    SpendCategoryLimit(account, *category, 1);

    for (const WSItemSimpleData& use : request.UseItemList) {
        const WSItemData left = account.PayItem(ReadUID(use.ItemUID), use.Quantity);
        answer.MaterialItemList.emplace_back(left.ItemUID, left.Quantity);
    }
    for (const WSAssetData& use : request.UseAssetList) account.Pay(use.AssetType, use.Quantity);
    if (gold > 0) account.Pay(ASSET_TYPE::AT_GOLD, gold);
    for (const WSAssetData& use : request.UseAssetList) answer.AssetDataList.push_back(account.Asset(use.AssetType));
    answer.AssetDataList.push_back(account.Asset(ASSET_TYPE::AT_GOLD));
    account.GrantReward(reward);
    answer.RewardList = account.RewardList();
}

namespace {

/// The workshop built at its first recipe level, with materials, abrasives and gold for a good many crafts.
const AccountState s_CraftingReady("crafting-ready", "road", [](Account& account) {
    account.Get<BuiltFacilityRecord>().Facilities = {400};
    account.GrantItem(7400202, 200);
    account.GrantItem(8100811, 40);
    account.GrantItem(8150401, 5);
    account.GrantItem(8150402, 2);
    account.Grant(ASSET_TYPE::AT_GOLD, 200000);
    account.Grant(ASSET_TYPE::AT_FACILITY, 30);
});

/// The same with the recipes upgraded to seven stars, the raid cores for a unique piece and both selectors.
const AccountState s_CraftingMaster("crafting-master", "crafting-ready", [](Account& account) {
    account.Get<BuiltFacilityRecord>().Facilities = {400, 8100401};
    account.GrantItem(8100801, 30);
    account.GrantItem(8100806, 30);
    account.GrantItem(8100816, 30);
    account.GrantItem(8150403, 1);
    account.GrantItem(8150404, 1);
});

}  // namespace
