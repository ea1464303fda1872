#pragma once

#include "base/color.h"
#include "base/pointers.h"
#include "data/characters/character_records.h"
#include "data/enums/item_enums.h"
#include "data/enums/item_kind_enums.h"

#include <string>

class CItem;
struct CCharacterTemplet;

/// The orders of the older item list.
REFLECT_ENUM(UI_ITEM_SORT, int, STAR, GRADE, ENHANCE, TIME)

/// Why a character cannot wear an item.
REFLECT_ENUM(UI_EQUIP_ITEM_CONDITION, int, NOT_EQUIP_ITEM, NOT_EQUIP_HERO, NOT_EQUIP_CLASS, NOT_EQUIP_LEVEL,
             NOT_EQUIP_TRUST, EQUIPED, SUCCESS)

namespace CUtilUI {

/// Only for ordinary equipment and the common materials; empty for the rest.
std::string GetItemSubTypeName(ITEM_SUB_TYPE subType);
/// A short label, for every sub type.
std::string GetItemSubTypeText(ITEM_SUB_TYPE subType);
std::string GetItemTypeName(ITEM_TYPE type);
std::string GetItemSortName(UI_ITEM_SORT sort);
std::string GetErrorEquipContditionText(UI_EQUIP_ITEM_CONDITION condition);

Color GetItemTitleColor(ITEM_GRADE grade);
std::string GetItemColorName(const CItem& item);
std::string GetCharacterColorName(int basicStar, std::string_view name);

/// Without a record, these are empty.
std::string GetFaceIconName(int faceIconID);
std::string GetFaceIconName(Row<CCharacterTemplet> character);
std::string GetTurnFaceIconName(int faceIconID, bool enemy);
std::string GetTurnFaceIconName(Row<CCharacterTemplet> character, bool enemy);

/// What a character who is recruited again turns into.
int GetGradeCharacterPieceCount(int basicStar);
int GetGradePublicPieceCount(int basicStar);

}  // namespace CUtilUI
