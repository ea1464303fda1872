#pragma once

#include "base/pointers.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/item_kind_enums.h"
#include "data/shop/recruit_records.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

class CCharacterData;
class CUIMessageBox;
struct CRecruitConditionTemplet;
struct WSItemData;
enum class INVENTORY_TAB_TYPE : int;

struct CraftMaterial {
    int m_ItemID = 0;
    int m_ItemCount = 0;
};

/// The price and the materials are those of one craft.
struct CraftAbleInfo {
    int m_nCraftPrice = 0;
    int m_nCraftCount = 0;
    std::vector<CraftMaterial> m_Materials = {};
    int m_AbrasiveID = 0;  ///< One more item for each craft; below 1 for none.
};

namespace CUtilUI {

/// The last of the conditions that the player has met in a row; null, and the level 0, before the first.
Row<CRecruitConditionTemplet> GetRecruitCondition();
int GetRecruitConditionLevel();
/// Equipment recruits are not announced.
inline void CheckRequestGachaNotice(const std::vector<WSItemData>&) {}

/// Offers to go to that tab of the inventory.
Handle<CUIMessageBox> OpenInventoryFullMessage(std::string_view message, INVENTORY_TAB_TYPE tab);

/// Whether the character has all its stars, and enough pieces left over to trade in.
bool IsTransformAble(int characterID);
/// Selects the character, and gives the UIDs of all, the strongest first. Empty if it is not owned.
std::vector<int64_t> GetMoveCharacterInfoCharList(int characterID);
/// Whether the special evolution material can raise the character.
bool UseEvolutionSpecialItem(const CCharacterData& character);
/// The characters who can take a material of that sub type, the highest first.
std::vector<Shared<CCharacterData>> GetUseGrowItem(ITEM_SUB_TYPE subType);

bool IsCraftable(const CraftAbleInfo& craft, bool showMessage = false);
ITEM_CRAFT_TYPE RaidDungeonToCraftType(DUNGEON_MODE mode, int index);
/// Whether the workshop is closed, or has recipes left to unlock.
bool IsCrafttingLock();

/// The characters that a dispatch of that level takes.
int DetachmentLevelMaxCount(int level);

}  // namespace CUtilUI
