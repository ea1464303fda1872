#pragma once

#include "base/color.h"
#include "base/pointers.h"
#include "data/characters/character_records.h"
#include "data/enums/item_enums.h"
#include "data/enums/item_kind_enums.h"
#include "ui/lists/item_scroll_view_item.h"
#include "ui/lists/item_scroll_view_legacy.h"

#include <string>

class CItem;
struct CCharacterTemplet;

namespace CUtilUI {

/// Only for ordinary equipment and the common materials; empty for the rest.
std::string GetItemSubTypeName(ITEM_SUB_TYPE subType);
/// A short label, for every sub type.
std::string GetItemSubTypeText(ITEM_SUB_TYPE subType);
std::string GetItemTypeName(ITEM_TYPE type);
std::string GetItemSortName(CUIItemScrollView_Legacy::UI_ITEM_SORT sort);
std::string GetErrorEquipContditionText(CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION condition);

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
