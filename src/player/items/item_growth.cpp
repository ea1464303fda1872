/*
 * Turns an item's growth into levels, factors and options. Experience is matched against the
 * enchant table to give a level and a price. Enchant, break limit and singularity factors then
 * feed the main options, while the enchant level or the break limit count decides the unique
 * options. InitializeOptionData brings these together, so the growth fields have to be up to date
 * before it is called; it ends with the weight used for automatic equipping.
 */
#include "base/numeric.h"
#include "data/dungeons/challenge_tables.h"
#include "data/items/item_tables.h"
#include "foundation/debug.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"

namespace {

/// The enchant table's column of an item: its grade, a grade outside the four reading the normal one, then its star.
std::string EnchantColumn(ITEM_GRADE grade, int basicStar) {
    // A rare item of five stars reads the column "Rare_5".
    const char* prefix = grade == ITEM_GRADE::IG_MAGIC    ? "Magic_"
                         : grade == ITEM_GRADE::IG_RARE   ? "Rare_"
                         : grade == ITEM_GRADE::IG_UNIQUE ? "Unique_"
                                                          : "Normal_";
    return prefix + std::to_string(basicStar);
}

}  // namespace

uint8_t CItem::MaxLevel() const {
    // 0 means not worked out yet, which a real result cannot be, as it starts from 10. The first
    // result is kept from then on.
    if (m_MaxLevel != 0) return m_MaxLevel;

    const auto singularity = ChallengeTables::Instance().GetSingularityEquipEnchantTemplet(
        ItemSubType(), SINGULARITY_ENCHANT_TYPE::SET_ENCHANT);
    return m_MaxLevel = uint8_t(MAX_ITEM_ENCHANT_LEVEL + (singularity ? singularity->AddMaxLevel : 0));
}

bool CItem::IsEnchant() const {
    return ItemType() == ITEM_TYPE::IT_EQUIP && EnchantEnable() && CPlayer::ItemInventory().EquipEnchantItemCount != 0;
}

bool CItem::BreakLimitEnable() const { return IsOrdinaryEquipment() && BreakLimitCount < MAX_ITEM_BREAK_LIMIT_LEVEL; }

// Asks whether singularity can be started: the item has to be fully enchanted and smelted, and a
// step other than 0 means it has begun already.
bool CItem::IsSingularityActivate() const {
    return ItemType() == ITEM_TYPE::IT_EQUIP && !GetIsSpecialItem() && BasicStar() == 6 &&
           ItemGrade() == ITEM_GRADE::IG_UNIQUE && EnchantLevel == MAX_ITEM_ENCHANT_LEVEL &&
           SmeltingCount == MAX_ITEM_SMELTING_COUNT && SingularityStep == 0;
}

int CItem::AcquireExp() const {
    const auto row = ItemGrowthTables::Instance().GetEnchantExpAcquire(ItemSubType(), ItemGrade(), BasicStar());
    return row ? row->ExpValue : 0;
}

// Each row's need is a running total from level 0. Say level 1 needs 100 at price 2 and level 2
// needs 300 at price 3, with 50 held and 150 added. The total is 200: level 1 takes 50 points for
// 100 gold, level 2 takes 100 points for 300. The result is level 1, RemainExp 100, RequireExp 200
// and Price 400.
EnchantProgress CItem::GetEnchantLevel(int exp, int addedExp) const {
    EnchantProgress progress{.RemainExp = exp};
    if (!Templet) {
        CDebug::LogErrorFormat("Error : UID : {0}", UID);
        return progress;
    }

    // Only the added experience is paid for, each point at the price of the level that it fills.
    const int64_t total = int64_t(exp) + std::max(addedExp, 0);
    const std::string column = EnchantColumn(ItemGrade(), BasicStar());
    int reached = 0;
    try {
        for (const auto row : ItemGrowthTables::Instance().GetEnchantTempletList(ItemSubType())) {
            if (row->EnchantLevel == 0 || row->EnchantLevel > MAX_ITEM_ENCHANT_LEVEL) continue;

            const int need = row->RequireExp(column, Templet->ItemEnchantCostRate);
            // Starts from the experience held or the level below, whichever is higher, so no point
            // is paid twice. It is zero or negative for levels that were filled before.
            const int64_t paidExp = std::min<int64_t>(total, need) - std::max(exp, reached);
            if (paidExp > 0) progress.Price = WrappingAdd(progress.Price, int(paidExp * row->UpgradePricePerExp));

            // Set before the break, so that it describes the unfinished level; after the highest
            // level it stays at the last step.
            progress.RequireExp = need - reached;
            if (total < need) break;
            progress.Level = row->EnchantLevel;
            reached = need;
        }
    } catch (const std::exception&) {
        // A broken enchant row costs the item its later levels, not the window that asked.
        CDebug::LogErrorFormat("Error : UID : {0}, ID : {1}", UID, ID());
        return progress;
    }
    progress.RemainExp = int(total - reached);
    return progress;
}

std::pair<int, int> CItem::GetMaxNeedEnchantExp() const {
    const std::vector<int> totals = ItemGrowthTables::Instance().GetEnchantExpList(Templet, true);
    return {totals.empty() ? 0 : totals.back(), int(totals.size())};
}

float CItem::GetEnchantFactor(int level) const {
    float factor = 0;
    if (level == 0) return factor;

    for (const auto row : ItemGrowthTables::Instance().GetEnchantTempletList(ItemSubType())) {
        // Stops at the first higher level, so the rows have to come in ascending order. The
        // factors add up: at level 2, rows of 0.1 and 0.15 give 0.25.
        if (row->EnchantLevel > level) break;
        if (row->EnchantLevel != 0) factor += row->UpgradeFactorforOP;
    }
    return factor;
}

float CItem::GetBreakLimitFactor(int count) const {
    if (count == 0) return 0;
    const auto row = ItemGrowthTables::Instance().GetBreakLimitTemplet(BasicStar(), ItemGrade());
    if (!row) return 0;

    float factor = 0;
    // A count of 3 adds the first three entries; a count past the array adds what there is.
    for (int i = 0; i < count && i < std::ssize(row->FactorArr); ++i) factor += row->FactorArr[i];
    return factor;
}

float CItem::GetSingularityFactor(int step, int level) const {
    // The step only tells whether singularity has begun. From then on the starting row's factor
    // counts, and the rows found for the level are added to it.
    if (step == 0) return 0;

    const auto start = ChallengeTables::Instance().GetSingularityEquipEnchantTemplet(
        ItemSubType(), SINGULARITY_ENCHANT_TYPE::SET_ENCHANT);
    float factor = start ? start->UpgradeFactorforOP : 0;
    for (const auto row : ChallengeTables::Instance().GetSingularityEquipEnchantTemplets(
             ItemSubType(), SINGULARITY_ENCHANT_TYPE::SET_EQUIP_ENHANCE, level)) {
        factor += row->UpgradeFactorforOP;
    }
    return factor;
}

float CItem::GetBasicGradePoint() const {
    switch (ItemGrade()) {
        case ITEM_GRADE::IG_MAGIC: return 0.7f;
        case ITEM_GRADE::IG_RARE: return 0.9f;
        case ITEM_GRADE::IG_UNIQUE: return 1.0f;
        default: return 0.6f;
    }
}

float CItem::GetBasicStarPoint() const {
    // Indexed by stars from 0 to 6; a higher number reads as the lowest weight.
    static constexpr std::array Points{0.15f, 0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 1.0f};
    return BasicStar() < Points.size() ? Points[BasicStar()] : Points[0];
}

float CItem::GetBreakLimitPoint() const {
    // Indexed by break limit count. 0 and 1 weigh the same, so the weight first rises at the
    // second break limit.
    static constexpr std::array Points{1.0f, 1.0f, 1.05f, 1.10f, 1.15f, 1.20f};
    return BreakLimitCount < Points.size() ? Points[BreakLimitCount] : Points[0];
}

void CItem::InitializeOptionData(const WSItemData& data) {
    InitializeOptionData(data.OptionList, data.SubOptionList.value_or(std::vector<WSSubOption>()),
                         data.SingularityOptionID);
}

void CItem::InitializeOptionData(const std::vector<int>& mainIDs, const std::vector<WSSubOption>& subOptions,
                                 int singularityOptionID) {
    // An id below 1 is an empty place and is passed over silently, while an unknown one is logged.
    // Filtering here is what lets users of the option lists rely on a record being there.
    const auto isKnown = [&](int id) {
        if (id < 1) return false;
        if (ItemTables::Instance().GetItemOptionTemplet(id)) return true;
        CDebug::LogErrorFormat("Item {0} has the unknown option {1}", UID, id);
        return false;
    };

    // The exclusive stat and the singularity option are only ever replaced by new ones.
    if (ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE && EnchantLevel != 0) {
        const auto group = ItemTables::Instance().GetItemOptionTempletFromGroup(ID());
        if (!group.empty()) m_ExclusiveStatOption = MakeShared<CItemSubOptionData>(group.front()->ID, 0, EnchantLevel);
    }

    m_MainOptionList.clear();
    // Worked out once, as the item's main options share the same three factors.
    const float enchant = GetEnchantFactor(EnchantLevel);
    const float breakLimit = GetBreakLimitFactor(BreakLimitCount);
    const float singularity = GetSingularityFactor(SingularityStep, SingularityLevel);
    for (const int id : mainIDs) {
        if (!isKnown(id)) continue;
        m_MainOptionList.push_back(MakeShared<CItemMainOption>(id, enchant, breakLimit, this, singularity));
    }

    m_SubOptionList.clear();
    m_SubOptionListForGemIndex.clear();
    for (const WSSubOption& option : subOptions) {
        // Added before the check, so that an index here is the gem's place. Ids 0 and 501 leave
        // two entries here but one in m_SubOptionList, whose indexes therefore differ.
        m_SubOptionListForGemIndex.push_back(option.OptionID);
        if (isKnown(option.OptionID)) m_SubOptionList.push_back(MakeShared<CItemSubOptionData>(option));
    }

    m_UniqueOptionList.clear();
    for (const auto option : UniqueOptionTemplets()) AddUniqueOption(option);

    if (singularityOptionID >= 1) m_SingularityOption = CItemSpecialOption::AtBuffLevel(singularityOptionID, 1);

    const float weight = GetBasicGradePoint() * GetBasicStarPoint() * GetBreakLimitPoint();
    // A unique item of six stars without break limits weighs 1: level 1 gives 0.2 and level 10
    // gives 0.2 + 9 * 0.08 = 0.92. Level 0 gives 0.12, because the subtraction is done in int and
    // yields -1.
    AutoEquipPointMain = m_MainOptionList.empty() ? 0 : weight / 5 + weight * float(EnchantLevel - 1) * 0.08f;
}

RowList<CItemSpecialOptionTemplet> CItem::UniqueOptionTemplets() const {
    RowList<CItemSpecialOptionTemplet> options;
    for (const int id : Templet->UniqueOptionIDList) {
        if (id < 1) continue;
        if (const auto option = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(id)) {
            options.push_back(option);
        } else {
            CDebug::LogErrorFormat("itemSetOptionTemplet is null !! : {0}", id);
        }
    }
    return options;
}

// Items that cannot be enchanted take each option at the break limit count plus one. For the
// others an option has to be reached, level 0 counting as 1, and replaces lower ones of its group
// unless it is marked IsAdd. At enchant level 5, options of one group at 1, 5 and 10 leave the one
// at 5. Only options already held are removed, so lower levels have to come first in the record.
void CItem::AddUniqueOption(Row<CItemSpecialOptionTemplet> option) {
    if (!IsSpecialItemEnchantable()) {
        m_UniqueOptionList.push_back(CItemSpecialOption::AtBuffLevel(option->ID, BreakLimitCount + 1));
        return;
    }
    if (option->Level > std::max<int>(EnchantLevel, 1)) return;

    if (!option->IsAdd) {
        std::erase_if(m_UniqueOptionList, [&](const Shared<CItemSpecialOption>& held) {
            return held->Templet->GroupID == option->GroupID && held->Templet->Level < option->Level;
        });
    }
    m_UniqueOptionList.push_back(CItemSpecialOption::AtBuffLevel(option->ID, option->Level));
}

int CItem::SetOptionLevel() const {
    const auto set =
        ItemGrowthTables::Instance().GetItemSpecialOptionTempletByBreakLimitCount(SetOptionID(), BreakLimitCount);
    // 0 stands for no set option at this break limit count.
    return set ? set->Level : 0;
}

std::vector<Shared<CItemSpecialOption>> CItem::GetTotalSpecialOption() const {
    std::vector<Shared<CItemSpecialOption>> options;
    // Skips AddUniqueOption on purpose of its result: nothing is held back by level or replaced
    // within a group.
    for (const auto row : UniqueOptionTemplets())
        options.push_back(CItemSpecialOption::AtBuffLevel(row->ID, row->Level));
    return options;
}

bool CItem::GetISEnableSpecialItemEnchant() const {
    return std::ranges::any_of(UniqueOptionTemplets(), [](auto row) { return row->Level == MAX_ITEM_ENCHANT_LEVEL; });
}

int CItem::GetSpecialOptionEncahntLevel() const {
    const auto options = UniqueOptionTemplets();
    if (options.empty()) return 1;
    // Only an exact match returns the enchant level; otherwise it is the lowest option level. With
    // options at 1, 5 and 10, level 5 gives 5 and level 7 gives 1.
    if (std::ranges::any_of(options, [&](auto row) { return row->Level == EnchantLevel; })) return EnchantLevel;
    return MinBy(options, &CItemSpecialOptionTemplet::Level)->Level;
}
