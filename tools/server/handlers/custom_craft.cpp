// The home base's custom craft: one piece of equipment a period, put together in four steps (its part, the item with
// its special option, its main options, its sub options) that each cost effection, then crafted for gold. The server
// keeps the steps in order, checks every choice against the item's own groups, rolls the sub options itself and sells
// the extra crafts of a period up to their limit.

#include "data/config/game_config_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "engine/scene/random.h"
#include "player/messages/craft_messages.h"
#include "server/handler.h"
#include "server/items.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>

namespace {

using enum ITEM_SUB_TYPE;

enum class Step : int16_t { Part = 1, Item = 2, MainOptions = 3, Decide = 4, BuyExtra = 5 };

/// The craft in hand, the sub options rolled and not yet decided on, and when the period's craft comes back.
struct CustomCraftRecord {
    WSItemCustomData Craft;
    std::vector<WSSubOption> Rolled;
    std::string ResetTime;  ///< Empty until the first craft.
    REFLECT(CustomCraftRecord, Craft, Rolled, ResetTime)
};

int Config(GAME_CONFIG id) { return GameConfigTables::Instance().GetGameConfigValue(id); }

bool IsWeaponKind(int subType) { return subType == int(ITS_EQUIP_WEAPON) || subType == int(ITS_EQUIP_ACCESSORY); }

bool HasChosen(const std::vector<WSSubOption>& list) {
    return std::ranges::any_of(list, [](const WSSubOption& option) { return option.OptionID != 0; });
}

/// A new period once the reset time has passed after the period's craft: the craft and its extra crafts start over.
CustomCraftRecord& CraftOf(Account& account) {
    CustomCraftRecord& record = account.Get<CustomCraftRecord>();
    const auto reset = DateTime::Parse(record.ResetTime);
    if (record.Craft.CreateStatus != 0 && record.Craft.BonusCreateStatus == 0 &&
        (!reset || ServerClock::Now() >= *reset))
        record = {};
    return record;
}

/// The period's craft, or an extra one bought, that is still to be made.
void RequireCrafting(const CustomCraftRecord& record) {
    Require(record.Craft.CreateStatus == 0 || record.Craft.BonusCreateStatus != 0, "the period's craft is made");
}

void ClearChoicesAfter(WSItemCustomData& craft, Step step) {
    if (step < Step::Item) craft.ItemID = 0;
    if (step < Step::MainOptions) craft.OptionList.clear();
    craft.SubOptionList.clear();
}

void Pay(Account& account, ASSET_TYPE type, int64_t amount) {
    if (amount > 0) account.Pay(type, amount);
}

struct MainOptionChoice {
    std::vector<int> Fixed;
    std::vector<int> Choosable;  ///< The rows of the last group that offers several.
};

MainOptionChoice MainOptionsOf(const CItemTemplet& item) {
    MainOptionChoice choice;
    for (const int group : item.MainOptionGroupIDList) {
        const auto rows = ItemTables::Instance().GetItemOptionTempletFromGroup(group);
        if (rows.size() == 1) choice.Fixed.push_back(rows.front()->ID);
        if (rows.size() > 1) {
            choice.Choosable.clear();
            for (const auto row : rows) choice.Choosable.push_back(row->ID);
        }
    }
    return choice;
}

/// The special option that an item of the custom craft brings: its unique option on weapons and accessories, its set
/// elsewhere. None makes the item no choice.
int SpecialOptionOf(const CItemTemplet& item) {
    const int id = IsWeaponKind(int(item.ItemSubType))
                       ? (item.UniqueOptionIDList.empty() ? 0 : item.UniqueOptionIDList.front())
                       : item.SetOptionID;
    return id != 0 && ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(id) ? id : 0;
}

/// One sub option from each of the item's groups, none twice and none of a main option's stat, each at a level drawn
/// by the level table within the number of sub options that may share that level.
std::vector<WSSubOption> RollSubOptions(const CItemTemplet& item, const std::vector<int>& mainOptions) {
    const auto levels =
        ItemTables::Instance().GetItemSubOptionLevelTempletFromGroup(Config(GAME_CONFIG::SUB_OPTION_GROUP_ID));
    std::vector<Row<CItemOptionTemplet>> mains;
    for (const int id : mainOptions)
        if (const auto row = ItemTables::Instance().GetItemOptionTemplet(id)) mains.push_back(row);
    std::vector<WSSubOption> rolled;
    std::map<int, int> atLevel;
    for (const int group : item.SubOptionGroupIDList) {
        auto choices = ItemTables::Instance().GetItemOptionTempletFromGroup(group);
        std::erase_if(choices, [&](auto row) {
            return FindEntry(rolled, &WSSubOption::OptionID, row->ID) || std::ranges::any_of(mains, [&](auto main) {
                       return main->StatType == row->StatType && main->ApplyingType == row->ApplyingType;
                   });
        });
        if (choices.empty()) continue;
        const auto option = choices[size_t(Random::Rules().Range(0, int(choices.size())))];
        int level = 0;
        std::vector<std::pair<int, int>> open;
        int total = 0;
        for (const auto row : levels)
            if (atLevel[row->Level] < row->MaxCount && row->Rate > 0)
                open.emplace_back(row->Level, row->Rate), total += row->Rate;
        if (total > 0) {
            int roll = Random::Rules().Range(0, total);
            for (const auto& [candidate, rate] : open) {
                if (roll < rate) {
                    level = candidate;
                    break;
                }
                roll -= rate;
            }
        }
        ++atLevel[level];
        rolled.push_back({option->ID, uint8_t(level), uint8_t(level)});
    }
    return rolled;
}

/// An extra craft: the choices start over, and the period's reset waits until it is made.
void StartExtraCraft(CustomCraftRecord& record, bool counted) {
    Require(record.Craft.CreateStatus != 0 && record.Craft.BonusCreateStatus == 0, "a craft is still to be made");
    const int bought = record.Craft.BonusCreateCount + (counted ? 1 : 0);
    record.Craft = {.CreateStatus = 1, .BonusCreateStatus = 1, .BonusCreateCount = bought};
    record.Rolled.clear();
}

std::string ResetText(const CustomCraftRecord& record) { return record.ResetTime; }

}  // namespace

HANDLE(CWebREQ_ItemCustomInfo) {
    const CustomCraftRecord& record = CraftOf(account);
    answer.ItemCustomData = record.Craft;
    answer.SubOptionListData = record.Rolled;
    answer.ResetDate = ResetText(record);
}

// One step of the design, in order: each needs the ones before it, and changing an earlier choice undoes the later
// ones. Step 5 buys an extra craft for crystals once the period's craft is made.
HANDLE(CWebREQ_ItemCustomUpdate) {
    CustomCraftRecord& record = CraftOf(account);
    WSItemCustomData& craft = record.Craft;
    const WSItemCustomData& asked = request.ItemCustomData;
    switch (Step(request.ItemCustomStep)) {
        case Step::Part: {
            RequireCrafting(record);
            Require(asked.ItemSubType >= int(ITS_EQUIP_WEAPON) && asked.ItemSubType <= int(ITS_EQUIP_SHOES),
                    "that is no part of the custom craft");
            Require(asked.ItemSubType != craft.ItemSubType, "that part is chosen already");
            Pay(account, ASSET_TYPE::AT_EFFECTION, Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_PARTS));
            craft.ItemSubType = asked.ItemSubType;
            ClearChoicesAfter(craft, Step::Part);
            record.Rolled.clear();
            break;
        }
        case Step::Item: {
            RequireCrafting(record);
            Require(craft.ItemSubType != 0, "no part is chosen");
            const auto item = Require(ItemTables::Instance().GetItemTemplet(asked.ItemID), "there is no such item");
            Require(item->IsCustomCraft && item->ItemType == ITEM_TYPE::IT_EQUIP &&
                        int(item->ItemSubType) == craft.ItemSubType,
                    "the item is not made for this part");
            const int special = SpecialOptionOf(*item);
            Require(special != 0, "the item has no special option");
            const auto held = craft.ItemID != 0 ? ItemTables::Instance().GetItemTemplet(craft.ItemID) : nullptr;
            Require(!held || SpecialOptionOf(*held) != special, "that special option is chosen already");
            Pay(account, ASSET_TYPE::AT_EFFECTION, Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_SPECIAL));
            craft.ItemID = item->ID;
            ClearChoicesAfter(craft, Step::Item);
            // A piece without a main option to choose has its own ones from the start.
            if (const MainOptionChoice mains = MainOptionsOf(*item); mains.Choosable.empty())
                craft.OptionList = mains.Fixed;
            record.Rolled.clear();
            break;
        }
        case Step::MainOptions: {
            RequireCrafting(record);
            const auto item = Require(craft.ItemID != 0 ? ItemTables::Instance().GetItemTemplet(craft.ItemID) : nullptr,
                                      "no item is chosen");
            const MainOptionChoice mains = MainOptionsOf(*item);
            Require(!mains.Choosable.empty(), "the item has no main option to choose");
            Require(asked.OptionList.size() == mains.Fixed.size() + 1 &&
                        std::equal(mains.Fixed.begin(), mains.Fixed.end(), asked.OptionList.begin()),
                    "the item's own main options are missing");
            const int chosen = asked.OptionList.back();
            Require(std::ranges::find(mains.Choosable, chosen) != mains.Choosable.end(),
                    "the option is not among the item's");
            Require(asked.OptionList != craft.OptionList, "those options are chosen already");
            Pay(account, ASSET_TYPE::AT_EFFECTION,
                IsWeaponKind(craft.ItemSubType) ? Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_MAIN) : 0);
            craft.OptionList = asked.OptionList;
            break;
        }
        case Step::Decide: {
            RequireCrafting(record);
            Require(HasChosen(record.Rolled), "nothing has been rolled");
            Require(request.IsSelected == 0 || request.IsSelected == 1, "that is no decision");
            if (request.IsSelected == 1) craft.SubOptionList = record.Rolled;
            record.Rolled.clear();
            break;
        }
        case Step::BuyExtra: {
            Require(record.Craft.BonusCreateCount < Config(GAME_CONFIG::SELECT_OPTION_CRAFT_BUY_COUNT),
                    "the period's extra crafts are sold out");
            const int64_t price = Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_ADD_COUNT);
            StartExtraCraft(record, true);
            answer.AssetDataList = account.Pay(ASSET_TYPE::AT_CRYSTAL, price);
            break;
        }
        default: Refuse("that is no step of the custom craft");
    }
    if (request.ItemCustomStep != int16_t(Step::BuyExtra))
        answer.AssetDataList.push_back(account.Asset(ASSET_TYPE::AT_EFFECTION));
    answer.ItemCustomData = craft;
    answer.ItemCustomResetTime = ResetText(record);
}

// An extra craft paid with one precision key; it does not count against the crystal purchases of the period.
HANDLE(CWebREQ_ItemCustomUpdateByChip) {
    CustomCraftRecord& record = CraftOf(account);
    const int key = Config(GAME_CONFIG::PRECISION_MANUFACT_ADD_MATERIAL_ID);
    Require(key != 0 && account.ItemCount(key) >= 1, "the account holds no key");
    StartExtraCraft(record, false);
    answer.UpdateItemList.push_back(account.PayItemByID(key, 1));
    answer.ItemCustomData = record.Craft;
}

// A roll of the sub options once the main options are set: the first roll makes the current set, a later one waits
// beside it for the player's decision.
HANDLE(CWebREQ_ItemCustomSubOptionChangeInfo) {
    CustomCraftRecord& record = CraftOf(account);
    RequireCrafting(record);
    WSItemCustomData& craft = record.Craft;
    const auto item =
        Require(craft.ItemID != 0 ? ItemTables::Instance().GetItemTemplet(craft.ItemID) : nullptr, "no item is chosen");
    Require(std::ranges::any_of(craft.OptionList, [](int id) { return id != 0; }), "no main option is chosen");
    account.Pay(ASSET_TYPE::AT_EFFECTION, Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_SUB));
    std::vector<WSSubOption> rolled = RollSubOptions(*item, craft.OptionList);
    if (HasChosen(craft.SubOptionList))
        record.Rolled = rolled;
    else
        craft.SubOptionList = rolled;
    answer.SubOptionList = std::move(rolled);
    answer.Asset_25 = account.Asset(ASSET_TYPE::AT_EFFECTION).Quantity;
}

// The craft itself: every step done and no roll left undecided, the gold and a place in the bag. The period's reset
// starts from the period's own craft.
HANDLE(CWebREQ_ItemCustomCraft) {
    CustomCraftRecord& record = CraftOf(account);
    RequireCrafting(record);
    WSItemCustomData& craft = record.Craft;
    const auto item =
        Require(craft.ItemID != 0 ? ItemTables::Instance().GetItemTemplet(craft.ItemID) : nullptr, "no item is chosen");
    Require(HasChosen(craft.SubOptionList), "the sub options are not rolled");
    Require(!HasChosen(record.Rolled), "a roll waits for a decision");
    int equipment = 0;
    for (const WSItemData& held : account.Get<InventoryRecord>().Items)
        if (const auto row = ItemTables::Instance().GetItemTemplet(held.ItemID);
            row && IsOrdinaryEquipment(row->ItemSubType))
            ++equipment;
    Require(equipment < ServerSlots::Count(account, SLOT_TYPE::ST_INVENTORY_EQUIP), "the inventory is full");
    account.Pay(ASSET_TYPE::AT_GOLD, Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_GOLD));

    WSItemData& made = account.GrantItem(item->ID);
    made.OptionList = craft.OptionList;
    made.SubOptionList = craft.SubOptionList;
    answer.ItemData = made;
    if (craft.BonusCreateStatus == 0)
        record.ResetTime =
            (ServerClock::Now() + TimeSpan::FromDays(Config(GAME_CONFIG::SELECT_OPTION_CRAFT_COUNT_COOLTIME_DAY)))
                .ToString();
    craft = {.CreateStatus = 1, .BonusCreateCount = craft.BonusCreateCount};
    record.Rolled.clear();
    answer.ItemCustomData = craft;
    answer.ItemCustomResetTime = ResetText(record);
    answer.Asset_0 = account.Asset(ASSET_TYPE::AT_GOLD).Quantity;
}

namespace {

/// The custom craft built, with effection, gold, crystals and one precision key.
const AccountState s_CustomCraft("custom-craft", "home-base", [](Account& account) {
    account.Get<BuiltFacilityRecord>().Facilities.push_back(500);
    account.Grant(ASSET_TYPE::AT_EFFECTION, 300);
    account.Grant(ASSET_TYPE::AT_GOLD, 200000);
    account.Grant(ASSET_TYPE::AT_CRYSTAL, 100);
    account.GrantItem(8150405, 1);
});

/// A weapon designed to its sub options, with a second roll waiting for the player's decision. Like every roll of the
/// server, the waiting one gives no stat of a main option (attack and critical chance added).
const AccountState s_CustomCraftRolled("custom-craft-rolled", "custom-craft", [](Account& account) {
    CustomCraftRecord& record = account.Get<CustomCraftRecord>();
    record.Craft = {.ItemID = 7610101,
                    .ItemSubType = int(ITS_EQUIP_WEAPON),
                    .OptionList = {2, 7610102},
                    .SubOptionList = {{901, 1, 1}, {902, 0, 0}, {903, 2, 2}, {904, 0, 0}}};
    record.Rolled = {{904, 3, 3}, {901, 2, 2}, {902, 1, 1}, {903, 0, 0}};
});

/// The period's craft made: the window counts down to the reset and offers an extra craft.
const AccountState s_CustomCraftMade("custom-craft-made", "custom-craft", [](Account& account) {
    CustomCraftRecord& record = account.Get<CustomCraftRecord>();
    record.Craft = {.CreateStatus = 1};
    record.ResetTime = (ServerClock::Now() + TimeSpan::FromDays(3)).ToString();
});

}  // namespace
