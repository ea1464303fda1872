#pragma once

#include "data/modes/home_base_tables.h"
#include "server/account.h"
#include "server/records.h"

#include <algorithm>

// What the account's home base buildings grant, added up as the client adds them.
namespace FacilityValues {

/// The built upgrades' values of one kind: the highest for a level, the sum for the rest; empty when none is built.
inline std::optional<int> Of(Account& account, FACILITY_ENCHANT_TYPE type) {
    std::optional<int> value;
    const bool level =
        type == FACILITY_ENCHANT_TYPE::FET_CRAFT_RECIPE || type == FACILITY_ENCHANT_TYPE::FET_DETACH_EXPAND;
    for (const int id : account.Get<BuiltFacilityRecord>().Facilities) {
        const auto row = HomeBaseTables::Instance().GetFacilityTemplet(id);
        if (!row || row->FacilityEnchantType != type) continue;
        value = !value ? row->FacilityEnchantValue
                       : (level ? std::max(*value, row->FacilityEnchantValue) : *value + row->FacilityEnchantValue);
    }
    return value;
}

inline int ValueOr(Account& account, FACILITY_ENCHANT_TYPE type, int fallback = 0) {
    return Of(account, type).value_or(fallback);
}

}  // namespace FacilityValues
