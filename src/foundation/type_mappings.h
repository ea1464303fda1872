#pragma once

#include "base/pointers.h"
#include "data/battle/skill_enums.h"
#include "data/characters/character_type_enums.h"
#include "data/enums/display_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/mission_enums.h"
#include "data/enums/reward_enums.h"
#include "data/enums/stage_enums.h"
#include "data/pvp/pvp_enums.h"
#include "data/shop/product_records.h"
#include "foundation/collections.h"

#include <string>
#include <vector>

class CCharacterData;
struct CLimitedProductTemplet;
struct WSCharacterData;
struct WSItemData;

// Between the ways in which the server, the tables and the slots name a reward. What has no counterpart gives 0.
namespace CExtension {

UI_REWARD_ITEM_TYPE ConverToRewardItemType(TICKET_TYPE ticket);
/// The ticket that a reward kind stands for; `TICKET_TYPE_MAX` for a kind that is no ticket.
TICKET_TYPE ConvertToTicketType(UI_REWARD_ITEM_TYPE type);
UI_REWARD_ITEM_TYPE ConverToRewardItemType(REWARD_ITEM_TYPE reward, int typeId);
UI_REWARD_ITEM_TYPE ConverToRewardItemTypeByDisplayOnly(REWARD_ITEM_TYPE reward);
UI_REWARD_ITEM_TYPE ConvertToRewardItemType(ASSET_TYPE asset);
UI_REWARD_ITEM_TYPE ConvertToRewardItemType(UI_ASSET_TYPE asset);
UI_ASSET_TYPE ConvertToUIAssetType(ASSET_TYPE asset);

/// Whether this kind is drawn with a sprite of its own.
bool HasRTSprite(UI_REWARD_ITEM_TYPE type);

ITEM_SUB_TYPE GetConvertToItemSubType(UI_SPECIAL_EQUIP_FILTER filter);
PRESET_EQUIP_TYPE ToPresetType(ITEM_SUB_TYPE slot);
std::string GetRaceTextureName(CHARACTER_RACE_TYPE race);

/// A character of a ranking or a saved team. It is not added to the inventory.
Shared<CCharacterData> CreateCharacterData(const WSCharacterData& record, const std::vector<WSItemData>& equipment);

constexpr bool IsArmor(ITEM_SUB_TYPE slot) {
    using enum ITEM_SUB_TYPE;
    return IsAnyOf(slot, ITS_EQUIP_HELMET, ITS_EQUIP_ARMOR, ITS_EQUIP_GLOVES, ITS_EQUIP_SHOES);
}

constexpr bool GetIsNormalEquipItemSubType(ITEM_SUB_TYPE slot) {
    using enum ITEM_SUB_TYPE;
    return IsArmor(slot) || IsAnyOf(slot, ITS_EQUIP_WEAPON, ITS_EQUIP_ACCESSORY);
}

constexpr bool GetIsSpecialEquipItemSubType(ITEM_SUB_TYPE slot) {
    using enum ITEM_SUB_TYPE;
    return IsAnyOf(slot, ITS_EQUIP_EXCLUSIVE, ITS_EQUIP_OOPARTS);
}

constexpr bool IsBreakableItem(ITEM_SUB_TYPE slot) { return GetIsNormalEquipItemSubType(slot); }

constexpr bool IsCrystal(ASSET_TYPE asset) {
    using enum ASSET_TYPE;
    return IsAnyOf(asset, AT_CRYSTAL, AT_CRYSTAL_FREE);
}

constexpr bool IsDemiuege(CHARACTER_RACE_TYPE race) {
    using enum CHARACTER_RACE_TYPE;
    return IsAnyOf(race, CRT_DEMIURGE, CRT_MONAD, CRT_GNOSIS);
}

constexpr bool IsMCT_AREA_CLEAR(MISSION_CATEGORY_TYPE category) {
    using enum MISSION_CATEGORY_TYPE;
    return IsAnyOf(category, MCT_AREA_CLEAR, MCT_AREA_CLEAR_2, MCT_AREA_CLEAR_3, MCT_AREA_CLEAR_4);
}

constexpr bool IsSkillChain(SKILL_TYPE skill) {
    using enum SKILL_TYPE;
    return IsAnyOf(skill, SKT_STRIKE_AERIAL, SKT_STRIKE_GROUND, SKT_STRIKE_FINISH);
}

constexpr bool IsStoreMail(MAIL_TYPE mail) {
    using enum MAIL_TYPE;
    return IsAnyOf(mail, MT_STORE, MT_CASH_STORE, MT_CASH_CUSTOM);
}

inline bool IsLimitedShopOpen(Row<CLimitedProductTemplet> product) { return bool(product); }

}  // namespace CExtension
