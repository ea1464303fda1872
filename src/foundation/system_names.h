#pragma once

#include "data/characters/character_type_enums.h"
#include "data/enums/character_enums.h"
#include "data/enums/exploration_enums.h"
#include "data/enums/home_base_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/shop_enums.h"
#include "foundation/system_string.h"
#include "net/wire/wire_enums.h"

#include <map>

// The text keys of what enumerations stand for: `GetML(CSystemString::STAT_TYPE_NAMES[stat])`.
namespace CSystemString {

template <class Enum>
struct NameMap : std::map<Enum, TextHash> {
    using std::map<Enum, TextHash>::map;

    /// 0, which is the empty text, for a member without a name.
    TextHash operator[](Enum member) const { return this->contains(member) ? this->at(member) : TextHash(); }
};

extern const NameMap<CHARACTER_CLASS_TYPE> CHARACTER_CLASS_NAMES;
extern const NameMap<CHARACTER_SUB_CLASS_TYPE> CHARACTER_SUB_CLASS_NAMES;
extern const NameMap<CHARACTER_ELEMENT_TYPE> CHARACTER_ELEMENT_NAMES;
extern const NameMap<CHARACTER_ELEMENT_TYPE> CHARACTER_ELEMENT_LONGNAMES;
extern const NameMap<ASSET_TYPE> ASSET_NAMES;
extern const NameMap<FACILITY_CATEGORY_TYPE> FACILITY_CATEGORY_NAMES;
extern const NameMap<STAT_TYPE> STAT_TYPE_NAMES;
extern const NameMap<ITEM_SUB_TYPE> EQUIP_ITEM_NAMES;
extern const NameMap<ITEM_GRADE> ITEM_GRADE_NAMES;
extern const NameMap<MATCH_RULE> MATCH_RULE_NAMES;
extern const NameMap<AWAKENING_TYPE> AWAKENING_TYPE_NAMES;
extern const NameMap<CEnums::EXPLORATION_WEATHER_TYPE> EXPLORATION_WEATHER_TYPENAMES;

/// The label of a shop tab; empty for a category that has none.
std::string GetProductCategoryName(PRODUCT_CATEGORY category);

}  // namespace CSystemString
