/*
 * Turns item, asset, character and reward ids into prefilled builders for preview lists. The
 * functions for a single entry copy what the slot shows from the record, and some also look at
 * what the player holds. The two list functions expand a reward: its asset columns come first,
 * then the rows of its fixed groups, each sent to the single-entry function that fits its type.
 * Random groups are not listed.
 */
#include "ui/display/display_item_builder.h"

#include "assets/resource_manager.h"
#include "data/characters/character_tables.h"
#include "data/items/item_tables.h"
#include "foundation/debug.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/asset_names.h"
#include "ui/display/item_names.h"
#include "ui/display/reward_assets.h"

namespace CUtilUI {

namespace {

Shared<Sprite> ThumbnailSprite(const std::string& name) {
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name);
}

}  // namespace

CUIDisplayItemBuilder GetCUIDisplayItemBuilderByItem(int itemID, int64_t count) {
    CUIDisplayItemBuilder builder;
    const Row<CItemTemplet> record = ItemTables::Instance().GetItemTemplet(itemID);
    // The record inside this builder holds only defaults. Its id of 0 and empty sprite name make
    // DisplayAble false.
    if (!record) return builder;

    // Equipment is never stacked, so a single piece needs no count, and no owned piece stands for the others.
    const bool isEquip = record->ItemType == ITEM_TYPE::IT_EQUIP;
    // Stays 0 for equipment and for an item that the player does not hold.
    int64_t uid = 0;
    if (!isEquip)
        if (const Shared<CItem> owned = CPlayer::ItemInventory().FindItemByTempletID(record->ID)) uid = owned->UID;

    // The skip count of 1 hides the number on one piece of equipment but not on two. For anything
    // else it is 0, so a stack of one still shows its count.
    builder.SetRewardItemType(UI_REWARD_ITEM_TYPE::UIT_DISPLAY_ONLY_ITEM)
        .SetTempletID(record->ID)
        .SetItemUID(uid)
        .SetToolTipCount(uid < 0 ? count : 0)
        .SetIconSprite(ThumbnailSprite(record->IconName))
        .SetItemType(record->ItemType)
        .SetItemGrade(record->ItemGrade)
        .SetSkipCount(isEquip ? 1 : 0)
        .SetCount(count);
    return builder;
}

CUIDisplayItemBuilder GetCUIDisplayItemBuilderByAssetType(ASSET_TYPE asset, int64_t count) {
    return GetCUIDisplayItemBuilderByAssetType(CExtension::ConvertToUIAssetType(asset), count);
}

// The templet id stays 0, so the asset type alone identifies the entry. No record is needed, so
// there is no early return for an unknown id.
CUIDisplayItemBuilder GetCUIDisplayItemBuilderByAssetType(UI_ASSET_TYPE asset, int64_t count) {
    CUIDisplayItemBuilder builder;
    builder.SetAssetType(asset)
        .SetRewardItemType(UI_REWARD_ITEM_TYPE::UIT_DISPLAY_ONLY_ITEM)
        .SetIsRewardCount(true)
        .SetToolTipCount(count)
        .SetIconSprite(ThumbnailSprite(GetFixedRewardIconName(asset)))
        .SetSkipCount(0)
        .SetCount(count);
    // Stamina's tooltip is that of its ticket.
    if (asset == UI_ASSET_TYPE::STAMINA) builder.SetTicketType(TICKET_TYPE::TICKET_STAMINA);
    return builder;
}

CUIDisplayItemBuilder GetCharCUIDisplayItemBuilder(int characterID) {
    CUIDisplayItemBuilder builder;
    const Row<CCharacterTemplet> record = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!record) return builder;
    const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacterByID(record->ID);
    // An owned character shows the stars it has reached. One that is not owned and has a BasicStar
    // of 3 gets a base star of 3 and a star of 1.
    builder.SetRewardItemType(UI_REWARD_ITEM_TYPE::UIT_DISPLAY_ONLY_CHARACTER)
        .SetTempletID(record->ID)
        .SetBaseStar(record->BasicStar)
        .SetStar(owned ? owned->Star() : 1);
    return builder;
}

CUIDisplayItemBuilder GetCharPieceCUIDisplayItemBuilder(int characterID, int64_t count) {
    CUIDisplayItemBuilder builder;
    const Row<CCharacterTemplet> record = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!record) return builder;
    builder.SetRewardItemType(UI_REWARD_ITEM_TYPE::UIT_DISPLAY_ONLY_CHARACTER_PICE)
        .SetTempletID(record->ID)
        .SetBaseStar(record->BasicStar)
        .SetFaceIconName(GetFaceIconName(record))
        .SetCharacterPiece(true)
        .SetCount(count);
    return builder;
}

std::vector<CUIDisplayItemBuilder> GetDisplayItemListByAsset(int rewardID) {
    std::vector<CUIDisplayItemBuilder> builders;
    // An id of 0 means no reward and returns quietly, while any other id without a record is
    // logged.
    if (rewardID == 0) return builders;
    const Row<CRewardTemplet> reward = RewardTables::Instance().GetRewardTemplet(rewardID);
    if (!reward) {
        CDebug::LogErrorFormat("Not found RewardID : {0}", rewardID);
        return builders;
    }
    for (const RewardAssetAmount& column : GetRewardAssetAmounts(*reward))
        builders.push_back(GetCUIDisplayItemBuilderByAssetType(column.Asset, column.Amount));
    return builders;
}

namespace {

// The display-only kind picks the case, then the raw row type is checked, because assets and items
// share one kind. MaxCount serves as the count, so a row of 1 to 5 shows 5. A type without a
// preview gives an empty builder, not an error.
CUIDisplayItemBuilder BuilderOfGroupRow(const CRewardGroupTemplet& row) {
    using enum UI_REWARD_ITEM_TYPE;
    switch (CExtension::ConverToRewardItemTypeByDisplayOnly(row.Type)) {
        case UIT_DISPLAY_ONLY_CHARACTER:
            // A character already owned would come as pieces.
            if (row.Type == REWARD_ITEM_TYPE::RIT_CHARACTER &&
                CPlayer::CharacterInventory().GetCharacterByID(row.TypeID))
                return GetCharPieceCUIDisplayItemBuilder(row.TypeID, row.MaxCount);
            // Reached for a character not yet owned, and for another row type that maps to this
            // kind whether owned or not.
            return GetCharCUIDisplayItemBuilder(row.TypeID);
        case UIT_DISPLAY_ONLY_CHARACTER_PICE: return GetCharPieceCUIDisplayItemBuilder(row.TypeID, row.MaxCount);
        case UIT_DISPLAY_ONLY_ITEM:
            if (row.Type == REWARD_ITEM_TYPE::RIT_ASSET)
                return GetCUIDisplayItemBuilderByAssetType(ASSET_TYPE(row.TypeID), row.MaxCount);
            if (row.Type == REWARD_ITEM_TYPE::RIT_ITEM) return GetCUIDisplayItemBuilderByItem(row.TypeID, row.MaxCount);
            return {};
        default: return {};
    }
}

}  // namespace

std::vector<CUIDisplayItemBuilder> GetDisplayItemListFromRewardIDByUseBuilder(int rewardID) {
    if (rewardID == 0) return {};
    const Row<CRewardTemplet> reward = RewardTables::Instance().GetRewardTemplet(rewardID);
    if (!reward) {
        CDebug::LogErrorFormat("Not found RewardID : {0}", rewardID);
        return {};
    }
    // Looks up the same reward again. It is known to exist by now, so the error cannot be logged
    // twice.
    std::vector<CUIDisplayItemBuilder> builders = GetDisplayItemListByAsset(rewardID);
    const std::vector<int>& groupIDs = reward->StaticGroupIDList;
    // A first id of 0 marks the whole list as unused, and later ids are not read.
    if (groupIDs.empty() || groupIDs.front() == 0) return builders;
    for (const int groupID : groupIDs) {
        const RowList<CRewardGroupTemplet>& rows = CRewardGroupData::Instance().GetAllRewardItems(groupID);
        if (rows.empty()) {
            CDebug::LogErrorFormat("Not found StaticGroupID : {0}", groupID);
            continue;
        }
        for (const Row<CRewardGroupTemplet> row : rows) {
            // A row without a preview still adds its empty builder, so each row of the group has
            // an entry in the result.
            CUIDisplayItemBuilder builder = BuilderOfGroupRow(*row);
            builder.SetRewardGroupExpansionID(row->RewardGroupExpansionID);
            builders.push_back(std::move(builder));
        }
    }
    return builders;
}

}  // namespace CUtilUI
