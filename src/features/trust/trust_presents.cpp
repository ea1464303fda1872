/*
 * Computes what presents are worth in trust experience, which level a total reaches and which
 * presents a growth reset returns. Callers take the rows from LevelRows and pass them to LevelOf,
 * ThresholdOf and CanAdd, which rely on rising thresholds. Nothing is kept between calls, and a
 * missing row or setting gives a fallback value instead of an error.
 */
#include "features/trust/trust_presents.h"

#include "base/format.h"
#include "data/characters/growth_records.h"
#include "data/characters/growth_tables.h"
#include "data/characters/trust_tables.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_records.h"
#include "data/loader/table_loader.h"
#include "features/trust/trust.h"
#include "foundation/debug.h"

#include <algorithm>

namespace TrustPresents {

RowList<CExpCharacterTemplet> LevelRows() { return GrowthTables::Instance().GetExpTempletList(CTrustData::MaxLevel); }

// With levels 1, 2 and 3 beginning at 0, 100 and 250, a total of 120 passes two rows and stops at
// the third: Level 2, Remain 20, Require 150. A total of 300 passes them all: Level 3, Remain 50,
// Require still 150.
LevelStep LevelOf(const RowList<CExpCharacterTemplet>& rows, int exp) {
    LevelStep step;
    int previous = 0;
    for (const auto& row : rows) {
        // Set before the break, so that it describes the step in progress and not the last one
        // completed.
        step.Require = row->TrustExp - previous;
        previous = row->TrustExp;
        if (exp < row->TrustExp) break;
        step.Level = row->Level;
        step.Remain = exp - row->TrustExp;
    }
    return step;
}

int ThresholdOf(const RowList<CExpCharacterTemplet>& rows, int level) {
    if (rows.empty()) return 0;
    const auto found = std::ranges::find_if(rows, [&](const auto& row) { return row->Level == level; });
    return found != rows.end() ? (*found)->TrustExp : rows.back()->TrustExp;
}

int ExpOf(const Row<CItemTemplet>& item, bool liked) {
    if (!item) return 0;
    const auto row = ItemGrowthTables::Instance().GetEnchantExpAcquire(item->ItemSubType, item->ItemGrade, 0);
    if (!row) return 0;
    if (!liked) return row->ExpValue;
    // Single precision, step by step: a bonus of 30 on 3000 is 3899.
    const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::TRUST_ENCHANT_INCREASE_VALUE);
    // Volatile forces each step to be rounded to float, since wider arithmetic could change the
    // truncated result. Without the setting the rate is 1, and a liked present is worth the plain
    // value.
    volatile float rate = float(config ? config->Value : 0) * 0.01f;
    rate = rate + 1.0f;
    volatile const float worth = rate * float(row->ExpValue);
    return int(worth);
}

// Rounding down once per stack can give more than adding single presents: at a bonus of 30, two
// presents of 3000 make 7799 here, but twice 3899, or 7798, through ExpOf.
int StackExpOf(const Row<CItemTemplet>& item, bool liked, int count) {
    if (!item || count <= 0) return 0;
    const auto row = ItemGrowthTables::Instance().GetEnchantExpAcquire(item->ItemSubType, item->ItemGrade, 0);
    if (!row) return 0;
    const int plain = row->ExpValue * count;
    if (!liked) return plain;
    const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::TRUST_ENCHANT_INCREASE_VALUE);
    volatile float rate = float(config ? config->Value : 0) * 0.01f;
    rate = rate + 1.0f;
    volatile const float worth = rate * float(plain);
    return int(worth);
}

// With the setting at 50, level 49 gives 50 and level 50 gives 100. The clamp keeps a setting
// above the top level from becoming the target.
int TargetLevel(int currentLevel) {
    const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::PRESENT_TO_SPECIAL_EQUIP);
    if (!config || currentLevel >= config->Value) return CTrustData::MaxLevel;
    return std::clamp(config->Value, 0, CTrustData::MaxLevel);
}

bool CanAdd(const RowList<CExpCharacterTemplet>& rows, int total, int add, int targetLevel) {
    if (add <= 0) return false;
    // A present may overshoot the target's threshold but not reach the level after it. With
    // thresholds 0, 100 and 250 and target 2, a total of 90 accepts 100 (190, level 2) and refuses
    // 160 (250, level 3); a total of 100 accepts nothing more.
    return total < ThresholdOf(rows, targetLevel) && LevelOf(rows, total + add).Level <= targetLevel;
}

bool IsEvoMaterial(ITEM_SUB_TYPE type) {
    // A range test, so the evolution materials must stay next to each other in ITEM_SUB_TYPE.
    return type >= ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_EARTH && type <= ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_DARK;
}

int DailyEvoAllowance() {
    const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::TRUST_MATERIAL_EVO_COUNT_DAILY);
    return config ? config->Value : 0;
}

// With liked worths of 1000 and 300, a total of 2400 gives two of the first, one of the second,
// and one more of the second for the remaining 100. That last one is a separate entry, so an item
// ID can occur twice and callers must add the counts.
std::vector<std::pair<int, int>> RecalledPresents(int characterID, int trustExp) {
    std::vector<std::pair<int, int>> presents;
    const auto taste = TrustTables::Instance().GetTrustTemplet(characterID);
    if (!taste || trustExp <= 0) return presents;
    auto grades = ItemGrowthTables::Instance().GetEnchantExpTemplets(taste->PresentTypeLike);
    std::ranges::stable_sort(grades, std::greater<>(), &CItemEnchantExpTemplet::ItemGrade);
    const auto give = [&](const Row<CItemEnchantExpTemplet>& grade, int count) {
        Row<CItemTemplet> only;
        int found = 0;
        for (const auto& item : TableLoader::GetTemplets<CItemTemplet>())
            if (item->ItemSubType == grade->ItemSubType && item->ItemGrade == grade->ItemGrade &&
                item->CharacterLimit == 0 && ++found == 1)
                only = item;
        // The experience of a dropped grade is lost, not passed to lower grades: the caller has
        // already taken it off the rest.
        if (found != 1) {
            CDebug::Log(Format("item is not a single. subyTpe : {0}, grade : {1}", int(grade->ItemSubType),
                               int(grade->ItemGrade)));
            return;
        }
        presents.emplace_back(only->ID, count);
    };
    const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::TRUST_ENCHANT_INCREASE_VALUE);
    int rest = trustExp;
    for (const auto& grade : grades) {
        volatile float rate = float(config ? config->Value : 0) * 0.01f;
        rate = rate + 1.0f;
        volatile const float worth = rate * float(grade->ExpValue);
        const int unit = int(worth);
        if (unit < 1) continue;  // a grade worth nothing would divide by zero
        const int count = rest / unit;
        rest %= unit;
        if (count > 0) give(grade, count);
    }
    // The descending sort puts the lowest grade last.
    if (rest > 0 && !grades.empty()) give(grades.back(), 1);
    return presents;
}

}  // namespace TrustPresents
