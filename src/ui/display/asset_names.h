#pragma once

#include "base/color.h"
#include "data/enums/character_enums.h"
#include "data/enums/display_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/shop_enums.h"
#include "data/enums/stage_enums.h"

#include <string>

// What currencies, tickets and pieces are called, and the names of their sprites.
namespace CUtilUI {

std::string GetAssetName(UI_ASSET_TYPE asset);
std::string GetAssetName(ASSET_TYPE asset);
std::string GetAssetDescription(UI_ASSET_TYPE asset);
std::string GetTicketName(TICKET_TYPE ticket);
std::string GetTicketDescription(TICKET_TYPE ticket);

/// Empty for a character without a record.
std::string GetPieceName(int characterID);
std::string GetBreakPieceName(int characterID);

/// A kind whose picture depends on its record, such as an item, is logged and gives "Default".
std::string GetFixedRewardIconName(UI_REWARD_ITEM_TYPE type);
std::string GetFixedRewardIconName(UI_ASSET_TYPE asset);
std::string GetFixedClassIconName(CHARACTER_CLASS_TYPE type);
std::string GetItemTopMenuIconName(ITEM_SUB_TYPE subType);
/// A sprite's name, not a text.
std::string GetCharacterPieceName(int characterID);

Color GetAssetValueColor(bool isEnough);
UI_REWARD_ITEM_TYPE ToUIRewardType(PRODUCT_BUY_TYPE currency);

}  // namespace CUtilUI
