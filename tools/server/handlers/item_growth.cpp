// Growing one piece of equipment: enchanting, breaking its limit, reforging and resetting that, rerolling its
// substats, and combining or breaking down materials. Every roll is drawn here, and a reroll that waits for the
// player's decision is kept until it is decided, across sign-ins.

#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "features/item_growth/growth_rules.h"
#include "foundation/common_define.h"
#include "player/messages/item_growth_messages.h"
#include "player/messages/item_messages.h"
#include "player/user/user_info_messages.h"
#include "server/handler.h"
#include "server/handlers/battle_pass_tasks.h"
#include "server/items.h"
#include "server/states.h"

#include <map>
#include <set>

namespace {

using enum ITEM_SUB_TYPE;

/// What an item's `SelectSubOptionNum` holds while no substat is fixed, and what a reroll of all of them names.
constexpr uint8_t AllSubOptions = 99;
// Break levels run from 0 to 4, and a level also serves as the index of the price for the step
// above it.
constexpr int MaxBreakLimit = 4;
// Caps both ways a substat's level rises: a reforge passes over substats at 5, and a reroll cuts
// the levels it carries over to 5.
constexpr int HighestSubOptionLevel = 5;
/// Most combinations of materials in one request, as the window offers them.
constexpr int MostMergesAtOnce = 999;

/// A reroll that has been paid for and waits for the player to keep it or not. One an account.
struct PendingSubOptionRecord {
    // Zero means that nothing waits. The reroll handlers refuse to start unless it is zero, and a
    // decision sets it back.
    int64_t ItemUID = 0;
    // The zero-based index of the rerolled substat, or `AllSubOptions`. Sign-in passes it on with
    // the list.
    uint8_t Slot = AllSubOptions;
    // The item's whole list as it would become, including the substats that were not rerolled, so
    // that keeping it is a plain replacement.
    std::vector<WSSubOption> SubOptionList;
    REFLECT(PendingSubOptionRecord, ItemUID, Slot, SubOptionList)
};

/// The same for a singularity option.
struct PendingSingularityRecord {
    // Zero means that nothing waits, as in the substat record. The two records are separate, so
    // one reroll of each kind can wait at once.
    int64_t ItemUID = 0;
    int SingularityOptionID = 0;
    REFLECT(PendingSingularityRecord, ItemUID, SingularityOptionID)
};

// A range test, so it depends on the armour types standing together in the enum, from helmet to
// shoes.
bool IsArmour(ITEM_SUB_TYPE type) { return type >= ITS_EQUIP_HELMET && type <= ITS_EQUIP_SHOES; }

/// Only weapons to shoes grow in these ways; signature gear and talismans have growth of their own.
Row<CItemTemplet> RequireOrdinaryEquipment(const WSItemData& item) {
    // Returns the templet so that a handler can check and look up in one call.
    const auto templet = TempletOf(item);
    Require(templet->ItemType == ITEM_TYPE::IT_EQUIP && IsOrdinaryEquipment(templet->ItemSubType),
            "the item does not grow this way");
    return templet;
}

/// A piece of equipment given up to another: free, unlocked and not the item itself.
void RequireSpare(const WSItemData& spare, int64_t target) {
    // The handlers write the result to the target after the spares are taken, so the target must
    // not be among them.
    Require(spare.ItemUID != target, "an item cannot be spent on itself");
    Require(spare.CharUID == 0, "a worn item cannot be spent");
    Require(!spare.IsLock, "a locked item cannot be spent");
}

// Finds the gold balance among the assets that a payment returns. A list without a gold entry
// counts as 0.
int64_t GoldLeft(const std::vector<WSAssetData>& assets) {
    const auto gold = std::ranges::find(assets, ASSET_TYPE::AT_GOLD, &WSAssetData::AssetType);
    return gold == assets.end() ? 0 : gold->Quantity;
}

int64_t PayGold(Account& account, int64_t amount) {
    // A price of nothing makes no payment but still reports the present balance, so the answer's
    // gold is right for a free step too.
    if (amount <= 0) return account.Asset(ASSET_TYPE::AT_GOLD).Quantity;
    return GoldLeft(account.Pay(ASSET_TYPE::AT_GOLD, amount));
}

// A six-star piece takes its number from the common define, by singularity step. Any other piece
// has as many reforges as stars, so a five-star one has 5.
int MaxSmeltingCount(const WSItemData& item, const CItemTemplet& templet) {
    return templet.BasicStar == 6 ? CCommonDefine::GetMaxSmeltingCount(item.SingularityStep) : templet.BasicStar;
}

// Creates the list when the item has none, so callers can add to it directly. The reference points
// into the item and lasts no longer than the item stays in place.
std::vector<WSSubOption>& SubOptionsOf(WSItemData& item) {
    if (!item.SubOptionList) item.SubOptionList.emplace();
    return *item.SubOptionList;
}

/// A substat of the item's first group that none of `taken` has, or 0.
int RollSubOption(const CItemTemplet& templet, const std::vector<WSSubOption>& taken) {
    // 0 stands for "nothing to draw", so callers must test for it before they use the result as an
    // option.
    if (templet.SubOptionGroupIDList.empty()) return 0;
    auto choices = ItemTables::Instance().GetItemOptionTempletFromGroup(templet.SubOptionGroupIDList.front());
    // `Rate` only decides whether a row takes part: rows below 1 are dropped, and the rest are
    // equally likely. Dropping what `taken` holds keeps a substat from appearing twice on one
    // item.
    std::erase_if(choices,
                  [&](auto row) { return row->Rate < 1 || FindEntry(taken, &WSSubOption::OptionID, row->ID); });
    if (choices.empty()) return 0;
    return choices[Random::Rules().Range(0, int(choices.size()))]->ID;
}

// Enchanting

/// The experience of the last enchant level.
int MaxEnchantExp(Row<CItemTemplet> templet) {
    // The list holds running totals, so its last entry is the cap. An item without a list gets 0,
    // which makes the enchant handler refuse it as fully enchanted.
    const std::vector<int> totals = ItemGrowthTables::Instance().GetEnchantExpList(templet, true);
    return totals.empty() ? 0 : totals.back();
}

/// Each added point is paid at the price of the level that it fills, as the client shows it.
int64_t EnchantPrice(const CItemTemplet& templet, int exp, int added) {
    // With needs of 100 and 250 at prices 2 and 3, going from 50 by 100 points ends at 150. The
    // first level is charged for 50 points (100 gold) and the second for 50 (150 gold), 250 in
    // all.
    const int64_t total = int64_t(exp) + added;
    int64_t price = 0;
    int reached = 0;
    for (const auto row : ItemGrowthTables::Instance().GetEnchantTempletList(templet.ItemSubType)) {
        if (row->EnchantLevel == 0 || row->EnchantLevel > 10) continue;
        // `need` is a running total from zero, not the size of one level, so the rows must come in
        // rising order for `reached` to mark where the level begins.
        const int need = row->RequireExp(templet.ItemGrade, templet.BasicStar, templet.ItemEnchantCostRate);
        // Negative when the item had already passed this level, so the test below skips levels
        // filled earlier.
        const int64_t paid = std::min<int64_t>(total, need) - std::max(exp, reached);
        if (paid > 0) price += paid * row->UpgradePricePerExp;
        // The points end inside this level, so later rows have nothing to charge.
        if (total < need) break;
        reached = need;
    }
    return price;
}

// What one unit gives when it is spent on an enchant. A kind without a row gives 0, which callers
// read as worthless.
int EnchantExpOf(const CItemTemplet& templet) {
    const auto row =
        ItemGrowthTables::Instance().GetEnchantExpAcquire(templet.ItemSubType, templet.ItemGrade, templet.BasicStar);
    return row ? row->ExpValue : 0;
}

/// Enchant experience given back as materials, the largest first; what is less than the smallest is lost.
std::vector<std::pair<int, int>> EnchantMaterialsOf(int exp) {
    // Takes as many of the largest material as fit, then passes the remainder down. With materials
    // worth 1000 and 100, 1250 points give one and two, and the last 50 are lost.
    RowList<CItemTemplet> materials = ItemTables::Instance().GetItemTempletEnumerator(ITS_MATERIAL_EQUIP_ENCHANT);
    std::ranges::stable_sort(materials, std::greater{},
                             [](const Row<CItemTemplet>& row) { return EnchantExpOf(*row); });
    std::vector<std::pair<int, int>> lines;
    for (const auto& material : materials) {
        const int value = EnchantExpOf(*material);
        // The test for less than 1 also keeps the division below from dividing by zero.
        if (value < 1 || exp < value) continue;
        lines.emplace_back(material->ID, exp / value);
        exp %= value;
    }
    return lines;
}

// Breaking the limit

/// The material that a step of breakthrough gives back when the item's growth is taken back.
int BreakLimitRefundID(const CItemTemplet& templet) {
    // Grades up to rare share one material. Above that, armour has its own.
    if (templet.ItemGrade <= ITEM_GRADE::IG_RARE) return 21106;
    return IsArmour(templet.ItemSubType) ? 21127 : 21107;
}

bool IsBreakLimitMaterial(const CItemTemplet& material, const CItemTemplet& target) {
    // The general material fits every ordinary piece, while the armour material fits helmet to
    // shoes alone.
    const bool kind = material.ItemSubType == ITS_MATERIAL_EQUIP_BREAKLIMIT ||
                      (material.ItemSubType == ITS_MATERIAL_ARMOR_BREAKLIMIT && IsArmour(target.ItemSubType));
    if (!kind) return false;
    // A target below unique takes any material up to rare, whatever its own grade. From unique
    // upwards the grades must match exactly.
    const bool grade = target.ItemGrade < ITEM_GRADE::IG_UNIQUE ? material.ItemGrade <= ITEM_GRADE::IG_RARE
                                                                : material.ItemGrade == target.ItemGrade;
    // Group 0 marks a material that is not tied to a family. Any other group must be the target's
    // own.
    return grade && (material.BreakLimitGroupID == 0 || material.BreakLimitGroupID == target.BreakLimitGroupID);
}

/// A spare of the same family: equipment of the item's break-limit group.
bool IsSpareOfFamily(const CItemTemplet& spareTemplet, const CItemTemplet& target) {
    return spareTemplet.ItemType == ITEM_TYPE::IT_EQUIP && spareTemplet.BreakLimitGroupID == target.BreakLimitGroupID;
}

// Rerolling substats

bool AllowsSubOptionChange(const CItemTemplet& templet, const WSItemData& item) {
    using enum ITEM_GRADE;
    // Six-star pieces qualify from magic to unique, five-star ones at rare or unique only. The
    // comparisons depend on the grades rising in the enum.
    const bool fits = (templet.BasicStar == 6 && templet.ItemGrade >= IG_MAGIC && templet.ItemGrade <= IG_UNIQUE) ||
                      (templet.BasicStar == 5 && (templet.ItemGrade == IG_RARE || templet.ItemGrade == IG_UNIQUE));
    // Exactly four substats are needed, so a piece that has not yet gained its fourth is refused.
    // Callers may use the list without testing it again once this has passed.
    return fits && item.SubOptionList && item.SubOptionList->size() == 4;
}

/// A base level from the change's level group, by its rates, keeping to each level's most a substat list may carry.
uint8_t RollBaseLevel(int group, const std::vector<WSSubOption>& others, uint8_t fallback) {
    // Levels that `others` already carry as often as `MaxCount` allows drop out before the draw,
    // so the remaining rates share the whole chance.
    auto levels = ItemTables::Instance().GetItemSubOptionLevelTempletFromGroup(group);
    std::erase_if(levels, [&](auto row) {
        return row->Rate < 1 || std::ranges::count(others, row->Level, &WSSubOption::BaseLevel) >= row->MaxCount;
    });
    int total = 0;
    for (const auto row : levels) total += row->Rate;
    if (total == 0) return fallback;
    // Each rate is a stretch of the range from 0 to the total. With rates 70, 20 and 10, a roll of
    // 75 is 5 after the first row and falls below 0 at the second, which is taken.
    int roll = Random::Rules().Range(0, total);
    for (const auto row : levels) {
        if ((roll -= row->Rate) < 0) return uint8_t(row->Level);
    }
    return fallback;
}

/// A new substat in place of `old`, which keeps the levels that reforging gave it.
WSSubOption Reroll(const CItemTemplet& templet, int levelGroup, const WSSubOption& old,
                   const std::vector<WSSubOption>& others) {
    // `others` must hold the substats that the new one will stand beside: its option may repeat
    // none of them, and its base level counts against theirs.
    const int id = RollSubOption(templet, others);
    Require(id != 0, "the item's substats have nothing to roll from");
    // The levels won by reforging move to the new base. A substat at 4 over a base of 2 has gained
    // 2, so a new base of 3 gives 5, and a base of 4 also stops at 5.
    const int gained = std::max(0, old.Level - old.BaseLevel);
    const uint8_t base = RollBaseLevel(levelGroup, others, old.BaseLevel);
    return {id, uint8_t(std::min(base + gained, HighestSubOptionLevel)), base};
}

// The singularity

using Singularity = SINGULARITY_ENCHANT_TYPE;

// The row depends on the kind of equipment and the type of step. A kind without a row is refused
// here, so callers can use the result without a test.
Row<CSingularityEquipEnchantTemplet> SingularityRow(const CItemTemplet& templet, Singularity type) {
    return Require(ChallengeTables::Instance().GetSingularityEquipEnchantTemplet(templet.ItemSubType, type),
                   "the item has no singularity");
}

/// A piece that has opened its singularity, with its record of the most levels that it gives.
Row<CItemTemplet> RequireSingular(const WSItemData& item) {
    const auto templet = RequireOrdinaryEquipment(item);
    Require(item.SingularityStep > 0, "the item has not opened its singularity");
    return templet;
}

// The highest singularity level comes from the same row that prices the opening of the
// singularity.
int SingularityLevels(const CItemTemplet& templet) {
    return SingularityRow(templet, Singularity::SET_ENCHANT)->AddMaxLevel;
}

/// Gold and the materials of a row, refused as a whole when any is short.
void PayRow(Account& account, const CSingularityEquipEnchantTemplet& row, std::vector<WSAssetData>& assets,
            std::vector<WSItemData>& items) {
    // A material without a count in the row costs nothing.
    const size_t materials = std::min(row.MaterialIDArr.size(), row.MaterialCountArr.size());
    // The materials are all checked before any gold is taken, so a shortage is found while nothing
    // has been spent.
    for (size_t i = 0; i < materials; ++i) {
        if (row.MaterialIDArr[i] == 0 || row.MaterialCountArr[i] <= 0) continue;
        Require(account.ItemCount(row.MaterialIDArr[i]) >= row.MaterialCountArr[i], "there is not enough material",
                LocalCode::NotEnough);
    }
    if (row.UpgradePrice > 0) assets = account.Pay(ASSET_TYPE::AT_GOLD, row.UpgradePrice);
    for (size_t i = 0; i < materials; ++i) {
        if (row.MaterialIDArr[i] == 0 || row.MaterialCountArr[i] <= 0) continue;
        const WSItemData left = account.PayItemByID(row.MaterialIDArr[i], row.MaterialCountArr[i]);
        // The lists may already hold earlier payments, since an enchant pays several rows into one
        // answer. A stack named before is overwritten with its newest count and not listed twice.
        const auto known = std::ranges::find(items, left.ItemUID, &WSItemData::ItemUID);
        if (known != items.end())
            *known = left;
        else
            items.push_back(left);
    }
}

/// An option of the singularity's group by the rates of its rows, other than `current` while another can be drawn.
int RollSingularityOption(int group, int current) {
    auto rows = ItemGrowthTables::Instance().GetItemSpecialOptionTemplets(group);
    std::erase_if(rows, [](auto row) { return row->Rate < 1; });
    // The current option stays in when it is the only row, so that a group of one can still be
    // drawn from.
    if (rows.size() > 1) std::erase_if(rows, [&](auto row) { return row->ID == current; });
    int total = 0;
    for (const auto row : rows) total += row->Rate;
    // A group without a usable row must stop here, because the draw and the final fallback both
    // need at least one row.
    Require(total > 0, "the singularity has no option to draw");
    int roll = Random::Rules().Range(0, total);
    for (const auto row : rows) {
        if ((roll -= row->Rate) < 0) return row->ID;
    }
    return rows.back()->ID;
}

/// The units of material that an enchant spends, as the pass's missions count them.
int64_t MaterialUnits(const std::vector<WSItemSimpleData>& materials) {
    // Counts units and not stacks: two stacks giving 3 and 4 count as 7.
    int64_t units = 0;
    for (const WSItemSimpleData& entry : materials) units += entry.Quantity;
    return units;
}

}  // namespace

// Adds up the experience on offer and checks every entry before the first payment, then takes the
// gold, then the materials, and writes the new experience last.
HANDLE(CWebREQ_ItemEnchant) {
    const int64_t uid = ReadUID(request.ItemUID);
    // A copy, so that the values from before the enchant stay available while the payments change
    // the account.
    const WSItemData target = account.Item(uid);
    const auto templet = RequireOrdinaryEquipment(target);
    const int maxExp = MaxEnchantExp(templet);
    Require(target.Exp < maxExp, "the item is fully enchanted");
    Require(!request.ItemList.empty(), "nothing is given to the item");
    Require(request.ItemList.size() <= size_t(EnchantSelection::MAX_SLOT_COUNT),
            "an enchant takes eight stacks at most");

    int64_t added = 0;
    std::set<int64_t> seen;
    for (const WSItemSimpleData& entry : request.ItemList) {
        const int64_t materialUID = ReadUID(entry.ItemUID);
        // The quantity of each entry is compared with the full stack, so a stack named twice could
        // otherwise promise more units than it has.
        Require(seen.insert(materialUID).second, "a material is named twice");
        const WSItemData material = account.Item(materialUID);
        Require(entry.Quantity > 0, "a material is given no units");
        Require(entry.Quantity <= material.Quantity, "there are not so many of a material", LocalCode::NotEnough);
        const auto kind = TempletOf(material);
        // Whatever is not an enchant material must be ordinary equipment that can be spared and
        // has no experience of its own.
        if (kind->ItemSubType != ITS_MATERIAL_EQUIP_ENCHANT) {
            Require(kind->ItemType == ITEM_TYPE::IT_EQUIP && IsOrdinaryEquipment(kind->ItemSubType),
                    "the item cannot be spent on an enchant");
            RequireSpare(material, uid);
            Require(material.Exp == 0, "an enchanted item cannot be spent");
        }
        // Widened before the multiplication, so that a large quantity cannot overflow an int.
        added += int64_t(EnchantExpOf(*kind)) * entry.Quantity;
    }
    Require(added > 0, "the materials give no experience");

    // Points beyond the last level are lost, though the materials are taken in full. At 900 of
    // 1000, adding 300 reaches 1000, and gold is charged for 100 points.
    const int exp = int(std::min<int64_t>(target.Exp + added, maxExp));
    answer.Asset_0 = PayGold(account, EnchantPrice(*templet, target.Exp, exp - target.Exp));
    for (const WSItemSimpleData& entry : request.ItemList) {
        const WSItemData left = account.PayItem(ReadUID(entry.ItemUID), entry.Quantity);
        answer.ItemList.emplace_back(left.ItemUID, left.Quantity, left.ItemID);
    }
    // Looked up after the payments. The inventory is a vector, and a reference taken earlier would
    // no longer be valid if a spent stack were removed from it.
    WSItemData& grown = account.Item(uid);
    grown.Exp = exp;
    answer.Item = grown;
    BattlePassTasks::Count(account, CONTENT_TASK_TYPE::CTT_ITEM_ENCHANT, MaterialUnits(request.ItemList));
}

// Turns materials and spares into levels, prices the levels that are really gained, then pays and
// raises the item.
HANDLE(CWebREQ_ItemBreakLimit) {
    const int64_t uid = ReadUID(request.ItemUID);
    const WSItemData target = account.Item(uid);
    const auto templet = RequireOrdinaryEquipment(target);
    Require(target.BreakLimitLevel < MaxBreakLimit, "the item has broken its last limit");
    Require(!request.ItemList.empty(), "nothing is given to the item");

    // A stack is named once for each unit that it gives.
    std::map<int64_t, int> units;
    // Folding the names into counts lets each stack be checked and paid once for its total: A, A,
    // B becomes two of A and one of B.
    for (const std::string& text : request.ItemList) ++units[ReadUID(text)];

    int levels = 0;
    for (const auto& [materialUID, count] : units) {
        const WSItemData material = account.Item(materialUID);
        Require(count <= material.Quantity, "there are not so many of a material", LocalCode::NotEnough);
        const auto kind = TempletOf(material);
        // Tried before the spare test, because a material gives one level a unit and is not
        // equipment.
        if (IsBreakLimitMaterial(*kind, *templet)) {
            levels += count;
            continue;
        }
        Require(IsSpareOfFamily(*kind, *templet), "the item cannot break this limit");
        RequireSpare(material, uid);
        // A spare passes on the limits that it has broken itself. One at level 2 gives 3 levels.
        levels += count + material.BreakLimitLevel;
    }

    // Levels beyond the last are lost, but no gold is asked for them: an item at 3 given a spare
    // worth 3 stops at 4 and pays for one step.
    const int reached = std::min(target.BreakLimitLevel + levels, MaxBreakLimit);
    const auto prices =
        Require(ItemGrowthTables::Instance().GetBreakLimitTemplet(templet->BasicStar, templet->ItemGrade),
                "the item has no breakthrough prices");
    int64_t price = 0;
    // The price is indexed by the level being left, so going from 1 to 3 adds entries 1 and 2. A
    // row that is too short throws before anything is paid.
    for (int level = target.BreakLimitLevel; level < reached; ++level) price += prices->PriceArr.at(level);

    answer.Asset_0 = PayGold(account, price);
    for (const auto& [materialUID, count] : units) answer.ItemList.push_back(account.PayItem(materialUID, count));
    WSItemData& grown = account.Item(uid);
    grown.BreakLimitLevel = uint8_t(reached);
    answer.Item = grown;
}

// Works out the material and gold for the whole batch first, then plays the reforges one by one on
// the stored item, so that each sees the result of the one before.
HANDLE(CWebREQ_ItemSmelting) {
    const int64_t uid = ReadUID(request.ItemUID);
    const WSItemData target = account.Item(uid);
    const auto templet = RequireOrdinaryEquipment(target);
    const auto row =
        Require(ItemGrowthTables::Instance().GetItemSmeltingTemplet(templet->BasicStar, templet->ItemGrade),
                "the item cannot be reforged");
    const int most = MaxSmeltingCount(target, *templet);
    Require(request.Count > 0, "no reforge is asked for");
    // Added as 64-bit, so that a huge count cannot wrap round and pass the limit.
    Require(int64_t(target.SmeltingCount) + request.Count <= most, "the item has not so many reforges left");

    const int64_t materialUID = ReadUID(request.useItemUID);
    Require(account.Item(materialUID).ItemID == row->MaterialID, "that is not the reforging material");
    int material = 0;
    for (int i = 0; i < request.Count; ++i) {
        // The material depends on how many reforges came before, so each one is priced at its own
        // place: three from a count of 2 are priced at 2, 3 and 4. The gold price is the same for
        // each.
        material += ItemGrowthTables::Instance().GetItemSmeltingMaterialCount(row, target.SmeltingCount + i,
                                                                              target.SingularityStep);
    }
    answer.Asset_0 = PayGold(account, int64_t(row->Price) * request.Count);
    const WSItemData left = account.PayItem(materialUID, material);
    answer.srcItem = WSItemSimpleData(left.ItemUID, left.Quantity);

    WSItemData& grown = account.Item(uid);
    std::vector<WSSubOption>& subOptions = SubOptionsOf(grown);
    for (int i = 0; i < request.Count; ++i) {
        // A reforge adds one substat at most beyond those the item came with; otherwise it raises one.
        std::vector<size_t> raisable;
        // Rebuilt for every reforge, because the last one may have added a substat or brought one
        // to the highest level.
        for (size_t s = 0; s < subOptions.size(); ++s) {
            if (subOptions[s].Level < HighestSubOptionLevel) raisable.push_back(s);
        }
        // With three groups, a list of up to three substats has room and one of four has none.
        const bool roomForOne = subOptions.size() <= templet->SubOptionGroupIDList.size();
        const int added = roomForOne ? RollSubOption(*templet, subOptions) : 0;
        // A new substat comes one time in four while others can still be raised, and for certain
        // when none can.
        if (added != 0 && (raisable.empty() || Random::Rules().Range(0, 4) == 0)) {
            // Level and base level both start at 1, so the new substat counts no levels gained. It
            // goes to the end, where a reset looks for it.
            subOptions.push_back({added, 1, 1});
        } else if (!raisable.empty()) {
            // Every substat below the highest level is equally likely to be raised.
            ++subOptions[raisable[Random::Rules().Range(0, int(raisable.size()))]].Level;
        }
        ++grown.SmeltingCount;
    }
    answer.Item = grown;
}

// Takes the levels that reforging gave back to their bases and opens the full number of reforges
// again, for gold and one unit of the reset material.
HANDLE(CWebREQ_ItemSmeltingReset) {
    const int64_t uid = ReadUID(request.ItemUID);
    const WSItemData target = account.Item(uid);
    const auto templet = RequireOrdinaryEquipment(target);
    const bool rare = templet->ItemGrade == ITEM_GRADE::IG_RARE;
    Require(templet->BasicStar == 6 && (rare || templet->ItemGrade == ITEM_GRADE::IG_UNIQUE),
            "the item's reforging cannot be reset");
    const int most = MaxSmeltingCount(target, *templet);
    // A reset is sold only once every reforge is used, which is also why the gained levels can be
    // compared with `most` below.
    Require(target.SmeltingCount >= most, "the item has reforges left");

    const auto& config = GameConfigTables::Instance();
    const int materialID = config.GetGameConfigValue(rare ? GAME_CONFIG::SMELTING_RESET_MATERIAL_ITEM_RARE_ID
                                                          : GAME_CONFIG::SMELTING_RESET_MATERIAL_ITEM_UNIQUE_ID);
    const int64_t materialUID = ReadUID(request.UseItemUID);
    // A config value of 0 means that no material is set, and it must not match an item.
    Require(materialID != 0 && account.Item(materialUID).ItemID == materialID, "that is not the reset material");
    const auto row = Require(ItemGrowthTables::Instance().GetItemOptionChangeTemplet(
                                 ChangeType::COT_RESET, templet->BasicStar, templet->ItemGrade),
                             "the item has no reset price");
    answer.Asset_0 = PayGold(account, row->Price);
    const WSItemData left = account.PayItem(materialUID, 1);
    answer.srcItem = WSItemSimpleData(left.ItemUID, left.Quantity);

    WSItemData& reset = account.Item(uid);
    std::vector<WSSubOption>& subOptions = SubOptionsOf(reset);
    // Totals the levels above the bases. Levels 4, 3 and 1 over bases of 1 give 3 + 2 + 0 = 5,
    // which is one short of six reforges, so the last substat is taken off below.
    int gained = 0;
    for (WSSubOption& option : subOptions) {
        gained += std::max(0, option.Level - option.BaseLevel);
        option.Level = option.BaseLevel;
    }
    // Every reforge that did not raise a level added the last substat, which goes with them.
    if (gained != most && !subOptions.empty()) subOptions.pop_back();
    // When the fixed substat was the one taken off, its index points past the end. Going back to
    // `AllSubOptions` lets the player fix another.
    if (reset.SelectSubOptionNum != AllSubOptions && reset.SelectSubOptionNum >= subOptions.size())
        reset.SelectSubOptionNum = AllSubOptions;
    reset.SmeltingCount = 0;
    answer.Item = reset;
}

// Pays for the reroll and draws it into the pending record. The item's substats stay as they were
// until the player decides.
HANDLE(CWebREQ_ItemSubOptionChangeInfo) {
    PendingSubOptionRecord& pending = account.Get<PendingSubOptionRecord>();
    // There is one record for the account, so a second reroll, even of another item, would
    // overwrite a result already paid for.
    Require(pending.ItemUID == 0, "a reroll waits for its decision");

    const WSItemData target = account.Item(request.ItemUID);
    const auto templet = RequireOrdinaryEquipment(target);
    Require(AllowsSubOptionChange(*templet, target), "the item's substats cannot be rerolled");

    const uint8_t slot = request.SelectSubOptionNum;
    const bool all = slot == AllSubOptions;
    // The list is known to exist, since `AllowsSubOptionChange` refuses an item without one.
    Require(all || slot < target.SubOptionList->size(), "there is no such substat");
    // Once one substat is fixed for rerolling alone, no other can be.
    Require(all || target.SelectSubOptionNum == AllSubOptions || target.SelectSubOptionNum == slot,
            "another substat is fixed for rerolling");

    // Rerolling everything and rerolling one substat have separate rows, with their own price,
    // material and level group.
    const auto row =
        Require(ItemGrowthTables::Instance().GetItemOptionChangeTemplet(
                    all ? ChangeType::COT_ALL : ChangeType::COT_SELECT, templet->BasicStar, templet->ItemGrade),
                "the item has no reroll price");
    Require(account.Item(request.UseItemUID).ItemID == row->MaterialID, "that is not the reroll material");
    answer.Asset_0 = PayGold(account, row->Price);
    answer.UseItemData = account.PayItem(request.UseItemUID, row->MaterialCount);

    // Refers to the copy taken at the start, so the payments above cannot disturb it.
    const std::vector<WSSubOption>& old = *target.SubOptionList;
    std::vector<WSSubOption> rolled;
    if (all) {
        // Each substat is drawn against those already rolled, which keeps the new list free of
        // repeats. The old ones are not excluded, so one of them may come back.
        for (const WSSubOption& option : old)
            rolled.push_back(Reroll(*templet, row->RewardEquipSubOptionGroupID, option, rolled));
    } else {
        rolled = old;
        std::vector<WSSubOption> others = old;
        // The replaced substat is left out, so neither its option nor its base level limits the
        // draw, and the same option can come up again.
        others.erase(others.begin() + slot);
        rolled[slot] = Reroll(*templet, row->RewardEquipSubOptionGroupID, old[slot], others);
        // The choice is fixed as soon as the reroll is paid for, and it holds even if the player
        // turns the result down.
        account.Item(request.ItemUID).SelectSubOptionNum = slot;
    }
    pending = {request.ItemUID, slot, rolled};
    answer.SubOptionList = rolled;
}

HANDLE(CWebREQ_ItemSubOptionChange) {
    const int64_t uid = ReadUID(request.ItemUID);
    WSItemData& item = account.Item(uid);
    PendingSubOptionRecord& pending = account.Get<PendingSubOptionRecord>();
    // The decision must name the item that the reroll was made for, or the stored list could land
    // on another.
    Require(pending.ItemUID == uid, "no reroll waits for this item");
    // Only 1 keeps the new list; any other value leaves the item as it was.
    if (request.IsSelected == 1) item.SubOptionList = pending.SubOptionList;
    // Cleared after either decision, which is what lets the next reroll begin.
    pending = {};
    answer.ItemData = item;
}

HANDLE(CWebREQ_ItemMerge) {
    const auto row = Require(ItemGrowthTables::Instance().m_dicItemMergeTemplet.Find(request.ItemMergeID),
                             "there is no such combination");
    Require(request.Count > 0, "nothing is combined");
    // With at most 999 combinations, the item counts below fit an int as long as a row's own count
    // stays under about 2.1 million.
    Require(request.Count <= MostMergesAtOnce, "too many combinations at once");
    const int64_t times = request.Count;
    // Gold goes first, then the materials, and the result is granted last.
    answer.Asset_0 = PayGold(account, int64_t(row->Price) * times);
    answer.useItem = account.PayItemByID(row->ItemID, int(row->ItemCount * times));
    answer.getItem = account.GrantItem(row->ResultItemID, int(row->ResultItemCount * times));
}

// Takes back experience and broken limits for one unit of a reset material, and returns gold and
// materials for them. Reforges and substats are left alone.
HANDLE(CWebREQ_ItemEnchantReset) {
    const int64_t uid = ReadUID(request.ItemUID);
    const WSItemData target = account.Item(uid);
    const auto templet = RequireOrdinaryEquipment(target);
    Require(templet->BasicStar == 6 && templet->ItemGrade >= ITEM_GRADE::IG_RARE, "the item's growth stays");
    Require(target.SingularityStep == 0, "an item with a singularity keeps its growth");
    // Either kind of growth is enough, so that the reset material is not spent on an item with
    // nothing to return.
    Require(target.Exp > 0 || target.BreakLimitLevel != 0, "the item has no growth to take back");
    const int64_t materialUID = ReadUID(request.UseItemUID);
    Require(account.Item(materialUID).ItemID ==
                GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::EQUIP_RESET_MATERIAL_ITEM_ID),
            "that is not the reset material");

    answer.UseItemData = account.PayItem(materialUID, 1);
    // Priced from zero over all the item's points, so it comes to the same gold whether the
    // enchant was done in one go or in many.
    int64_t gold = EnchantPrice(*templet, 0, target.Exp);
    std::vector<std::pair<int, int>> refunds = EnchantMaterialsOf(target.Exp);
    if (target.BreakLimitLevel != 0) {
        // One unit for each level, whatever was spent to reach it: a piece that got 3 levels from
        // a single spare returns 3 units.
        refunds.emplace_back(BreakLimitRefundID(*templet), target.BreakLimitLevel);
        if (const auto row =
                ItemGrowthTables::Instance().GetBreakLimitTemplet(templet->BasicStar, templet->ItemGrade)) {
            // Adds up the prices of the steps from level 0 to the present one, and stops early if
            // the row lists fewer.
            for (size_t i = 0; i < size_t(target.BreakLimitLevel) && i < row->PriceArr.size(); ++i)
                gold += row->PriceArr[i];
        }
    }
    for (const auto& [itemID, count] : refunds) {
        const WSItemData& stack = account.GrantItem(itemID, count);
        answer.GetItemList.emplace_back(stack.ItemUID, stack.Quantity, stack.ItemID);
    }
    account.Grant(ASSET_TYPE::AT_GOLD, gold);

    // Looked up after the grants, since new stacks can make the inventory vector move its items.
    WSItemData& reset = account.Item(uid);
    reset.Exp = 0;
    reset.BreakLimitLevel = 0;
    answer.ResetItemData = reset;
    // Read after the grant, so that the answer carries the balance with the returned gold in it.
    answer.Asset_0 = account.Asset(ASSET_TYPE::AT_GOLD).Quantity;
}

// Opens the singularity of a unique six-star piece whose enchant and reforges are both complete,
// and starts it at level 0.
HANDLE(CWebREQ_ItemSingularityStepUp) {
    const int64_t uid = ReadUID(request.ItemUID);
    const WSItemData target = account.Item(uid);
    const auto templet = RequireOrdinaryEquipment(target);
    Require(templet->BasicStar == 6 && templet->ItemGrade == ITEM_GRADE::IG_UNIQUE, "the item has no singularity");
    Require(target.SingularityStep == 0, "the item's singularity is open");
    Require(target.Exp >= MaxEnchantExp(templet), "the item is not fully enchanted");
    // The step is still 0 here, so this is the limit from before the opening. Once the step is 1,
    // the same lookup is made with the new step.
    Require(target.SmeltingCount >= MaxSmeltingCount(target, *templet), "the item has reforges left");

    PayRow(account, *SingularityRow(*templet, Singularity::SET_ENCHANT), answer.AssetList, answer.ItemList);
    WSItemData& opened = account.Item(uid);
    opened.SingularityStep = 1;
    opened.SingularityLevel = 0;
    answer.TargetItemData = opened;
}

HANDLE(CWebREQ_ItemSingularityEnchant) {
    const int64_t uid = ReadUID(request.ItemUID);
    const WSItemData target = account.Item(uid);
    const auto templet = RequireSingular(target);
    const int most = SingularityLevels(*templet);
    Require(request.SingularityLevel > target.SingularityLevel && request.SingularityLevel <= most,
            "the item cannot reach that level");

    // Each level is tried in turn, and paid as it is tried; the first that fails ends the enchant, and the item keeps
    // the levels it has reached.
    WSItemData& grown = account.Item(uid);
    std::vector<Row<CSingularityEquipEnchantTemplet>> steps;
    // The whole path is gathered before the first payment, so a missing price refuses the request
    // while nothing has been spent.
    for (int level = target.SingularityLevel; level < request.SingularityLevel;) {
        const auto row = Require(ChallengeTables::Instance().GetSingularityEquipEnchantTemplet(
                                     templet->ItemSubType, Singularity::SET_EQUIP_ENHANCE, level),
                                 "the item has no price for that level");
        // Without a rise the loop would never end. A row may lead up by more than one level.
        Require(row->NextEnchantLevel > level, "the item has no way up from that level");
        steps.push_back(row);
        level = row->NextEnchantLevel;
    }
    answer.EnchantResult = true;
    for (const auto& row : steps) {
        // Paid before the draw, so a failed step costs as much as one that succeeds.
        PayRow(account, *row, answer.AssetList, answer.ItemList);
        // The rate is in millionths: 250000 succeeds for draws from 0 to 249999, one time in four.
        if (Random::Rules().Range(0, 1000000) >= row->SuccessRate) {
            answer.EnchantResult = false;
            break;
        }
        grown.SingularityLevel = uint8_t(std::min(row->NextEnchantLevel, most));
    }
    // The last level gives the singularity its option.
    if (grown.SingularityLevel >= most && grown.SingularityOptionID == 0) {
        // Drawn only while the item has no option, so one that it already has is not replaced.
        // Passing 0 as the current option excludes no real one.
        grown.SingularityOptionID =
            RollSingularityOption(SingularityRow(*templet, Singularity::SET_ENCHANT)->AddSpecialOptionGroupID, 0);
    }
    answer.TargetItemData = grown;
}

HANDLE(CWebREQ_ItemSingularityOptionChange) {
    PendingSingularityRecord& pending = account.Get<PendingSingularityRecord>();
    // As with substats, a new draw would overwrite one that has been paid for and not decided.
    Require(pending.ItemUID == 0, "a reroll waits for its decision");
    const int64_t uid = ReadUID(request.ItemUID);
    const WSItemData target = account.Item(uid);
    const auto templet = RequireSingular(target);
    Require(target.SingularityLevel >= SingularityLevels(*templet), "the item's singularity is not at its last level");

    PayRow(account, *SingularityRow(*templet, Singularity::SET_EQUIP_REROLL), answer.AssetList, answer.ItemList);
    // The price comes from the reroll row, but the options come from the opening row, the same
    // group that gave the item its first option.
    const int group = SingularityRow(*templet, Singularity::SET_ENCHANT)->AddSpecialOptionGroupID;
    // The present option is passed in so that the draw gives another one wherever the group has
    // more than one to offer.
    pending = {uid, RollSingularityOption(group, target.SingularityOptionID)};
    answer.SingularityOptionID = pending.SingularityOptionID;
}

HANDLE(CWebREQ_ItemSingularityOptionConfirm) {
    const int64_t uid = ReadUID(request.ItemUID);
    WSItemData& item = account.Item(uid);
    PendingSingularityRecord& pending = account.Get<PendingSingularityRecord>();
    Require(pending.ItemUID == uid, "no reroll waits for this item");
    // 1 keeps the new option. Otherwise the old one stays, and the record is cleared in both
    // cases.
    if (request.IsSelected == 1) item.SingularityOptionID = pending.SingularityOptionID;
    pending = {};
    answer.ItemData = item;
}

// A reroll that waits for its decision is told at every sign-in, with the substat it was for.
AFTER(CWebREQ_UserInfo) {
    // Read without clearing, so the same reroll is told again until one of the decision handlers
    // ends it.
    const PendingSubOptionRecord& pending = account.Get<PendingSubOptionRecord>();
    if (pending.ItemUID != 0)
        answer.ItemSubOptionSaveInfo = WSSubOptionSaveData{pending.ItemUID, pending.SubOptionList, pending.Slot};
    const PendingSingularityRecord& singularity = account.Get<PendingSingularityRecord>();
    if (singularity.ItemUID != 0)
        answer.SingularityOptionSaveInfo =
            WSSingularityOptionSaveData{singularity.ItemUID, singularity.SingularityOptionID};
}

// States to start from: gear in every state of growth, with what each tab spends.

namespace {

/// A piece grown as far as asked, its substats raised by reforging one level each from the first.
WSItemData& GrownPiece(Account& account, int itemID, bool fullyEnchanted, int smeltings, int singularityStep = 0) {
    WSItemData& item = account.GrantItem(itemID);
    const auto templet = TempletOf(item);
    if (fullyEnchanted) item.Exp = MaxEnchantExp(templet);
    std::vector<WSSubOption>& subOptions = SubOptionsOf(item);
    // Goes round the list: five reforges on two substats raise the first by 3 and the second by 2.
    // An item without substats skips the loop but still has its reforges counted.
    for (int i = 0; i < smeltings && !subOptions.empty(); ++i) {
        WSSubOption& option = subOptions[size_t(i) % subOptions.size()];
        if (option.Level < HighestSubOptionLevel) ++option.Level;
    }
    item.SmeltingCount = uint8_t(smeltings);
    item.SingularityStep = uint8_t(singularityStep);
    return item;
}

void GrowthStock(Account& account) {
    // The plain weapon is granted before the grown one of the same ID, so a search by ID alone can
    // meet the wrong piece. The steps that need the grown one test its growth as well.
    account.GrantItem(7500001);
    account.GrantItem(7500002);
    account.GrantItem(10202, 2);
    account.GrantItem(21101, 20);
    account.GrantItem(21102, 5);
    account.GrantItem(21106, 4);
    account.GrantItem(21107, 3);
    account.GrantItem(7500101, 30);
    account.GrantItem(7500102, 10);
    account.GrantItem(7500103, 2);
    account.GrantItem(7500104, 2);
    account.GrantItem(7500111, 25);
    account.GrantItem(7500121, 2);
    account.GrantItem(7500131, 40);
    GrownPiece(account, 7500003, true, 5);
    GrownPiece(account, 7500001, true, 6);
    // The singularity is open but no level is set here, so its enchant can be tried from the
    // start.
    GrownPiece(account, 7500004, true, 6, 1);
    account.Grant(ASSET_TYPE::AT_GOLD, 500000);
}

/// The first of that item, which the state steps have just made.
WSItemData& FirstOf(Account& account, int itemID) {
    // Returns the piece inside the inventory itself, so changes made through it are kept.
    return *Require(FindEntry(account.Get<InventoryRecord>().Items, &WSItemData::ItemID, itemID), "no such item");
}

}  // namespace

// The later states name this one as their base and look for the pieces that `GrowthStock` granted.
const AccountState s_GrowthStock("item-growth", "road", GrowthStock);
const AccountState s_ItemsTourStock("items-tour", "road", GrowthStock);

/// A singularity player with the same stock: the grown weapon waits for its singularity beside the fights.
const AccountState s_SingularGear("singular-gear", "singular", GrowthStock);

// Upper steps of the salt to split, a reset material, and the accessory broken through twice, so that its growth
// can be taken back.
const AccountState s_GrowthReset("item-growth-reset", "item-growth", [](Account& account) {
    account.GrantItem(7500112, 3);
    account.GrantItem(7500105, 1);
    // Taken after the grants, which may add stacks to this vector.
    std::vector<WSItemData>& items = account.Get<InventoryRecord>().Items;
    const auto grown =
        std::ranges::find_if(items, [](const WSItemData& item) { return item.ItemID == 7500003 && item.Exp > 0; });
    Require(grown != items.end() ? &*grown : nullptr, "no grown accessory")->BreakLimitLevel = 2;
});

// A reroll of the helmet's second substat, paid for and left undecided.
const AccountState s_GrowthPending("item-growth-pending", "item-growth", [](Account& account) {
    WSItemData& helmet = FirstOf(account, 7500002);
    std::vector<WSSubOption> rolled = SubOptionsOf(helmet);
    // The full list is passed as the others, so the old substat is excluded too and the result is
    // sure to show a different one. `at` throws if the helmet has fewer than two.
    rolled.at(1) = Reroll(*TempletOf(helmet), 7500, rolled.at(1), rolled);
    // The handler fixes the rerolled substat on the item as well, so the state has to match it.
    helmet.SelectSubOptionNum = 1;
    account.Get<PendingSubOptionRecord>() = {helmet.ItemUID, 1, rolled};
});

// The armour's singularity raised to its last level and its option rerolled, the new option left undecided.
const AccountState s_GrowthSingularityPending("item-growth-singularity-pending", "item-growth", [](Account& account) {
    WSItemData& armour = FirstOf(account, 7500004);
    const auto templet = TempletOf(armour);
    // A reroll of the option is open only at the last level, so the piece is brought there first.
    armour.SingularityLevel = uint8_t(SingularityLevels(*templet));
    const int group = SingularityRow(*templet, Singularity::SET_ENCHANT)->AddSpecialOptionGroupID;
    // The item's own option comes first, because the waiting one is drawn against it to differ
    // where the group allows.
    armour.SingularityOptionID = RollSingularityOption(group, 0);
    account.Get<PendingSingularityRecord>() = {armour.ItemUID,
                                               RollSingularityOption(group, armour.SingularityOptionID)};
});

// A reroll of all the weapon's substats left undecided, so that the lobby opens the growth window on the weapon, which
// is grown far enough to open its singularity.
const AccountState s_GrowthSingularity("item-growth-singularity", "item-growth", [](Account& account) {
    std::vector<WSItemData>& items = account.Get<InventoryRecord>().Items;
    // Tests the reforges because the stock also holds an ungrown weapon with this ID.
    const auto grown = std::ranges::find_if(
        items, [](const WSItemData& item) { return item.ItemID == 7500001 && item.SmeltingCount > 0; });
    WSItemData& weapon = *Require(grown != items.end() ? &*grown : nullptr, "no grown weapon");
    const auto templet = TempletOf(weapon);
    std::vector<WSSubOption> rolled;
    // Passes the growing list as the others, as the handler does for a reroll of all, so that no
    // substat repeats.
    for (const WSSubOption& option : SubOptionsOf(weapon)) rolled.push_back(Reroll(*templet, 7500, option, rolled));
    account.Get<PendingSubOptionRecord>() = {weapon.ItemUID, AllSubOptions, rolled};
});
