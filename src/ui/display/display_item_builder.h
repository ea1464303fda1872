/*
 * Fills a display record through chained setters and declares the functions that make prefilled
 * builders from ids and rewards. The setters go through one private helper that assigns a field
 * and returns the builder, so they can be called in any order and the last write to a field wins.
 * The record is held by a shared pointer, so a copied builder still writes to the same record as
 * the one it was copied from.
 */
#pragma once

#include "ui/display/display_item.h"

/// Fills one record. `Build` gives that very record, so a setter called afterwards still changes it.
class CUIDisplayItemBuilder {
public:
    using Builder = CUIDisplayItemBuilder;

    // Sets four fields in one call. Visibility is among them because a new record starts with its
    // count shown.
    Builder& SetUiRewardItemTypeConstructor(UI_REWARD_ITEM_TYPE type, int templetID, int64_t count, bool visibleCount) {
        return SetRewardItemType(type).SetTempletID(templetID).SetCount(count).SetVisibleCount(visibleCount);
    }

    // An id of 0 leaves the entry not displayable, since the builder has no setter for
    // m_SpriteName, the other field that DisplayAble tests.
    Builder& SetTempletID(int value) { return Set(displayItem->m_nTempletID, value); }
    Builder& SetCount(int64_t value) { return Set(displayItem->m_nCount, value); }
    Builder& SetCheckObj(bool value) { return Set(displayItem->m_bIsCheckObj, value); }
    Builder& SetRewardItemType(UI_REWARD_ITEM_TYPE value) { return Set(displayItem->m_eRewardItemType, value); }
    // Leaves the reward kind alone, unlike CUIDisplayItem::OfAsset, which derives it from the
    // asset. Call SetRewardItemType as well.
    Builder& SetAssetType(UI_ASSET_TYPE value) { return Set(displayItem->m_eAssetType, value); }
    Builder& SetIsRewardAsset(bool value) { return Set(displayItem->m_bRewardAsset, value); }
    Builder& SetIsRewardCount(bool value) { return Set(displayItem->m_bRewardCount, value); }
    Builder& SetMinCount(int64_t value) { return Set(displayItem->m_nMinCount, value); }
    Builder& SetVisibleCount(bool value) { return Set(displayItem->m_bVisibleCount, value); }
    Builder& SetRewardGroupExpansionID(int value) { return Set(displayItem->m_RewardGroupExpansionID, value); }
    Builder& SetSkipCount(int value) { return Set(displayItem->m_nSkipCount, value); }
    Builder& SetDailyBouns(bool value) { return Set(displayItem->m_bDailyBouns, value); }
    Builder& SetFirstReward(bool value) { return Set(displayItem->m_bFirstReward, value); }
    Builder& SetRandom(bool value) { return Set(displayItem->m_bRandom, value); }
    Builder& SetMaxPiece(bool value) { return Set(displayItem->m_bMaxPiece, value); }
    Builder& SetBuffEvent(bool value) { return Set(displayItem->m_bBuffEvent, value); }
    Builder& SetGetReward(bool value) { return Set(displayItem->m_bGetReward, value); }
    Builder& SetIconSprite(Shared<Sprite> value) { return Set(displayItem->m_IconSprite, std::move(value)); }
    // CUIDisplayItem::ItemGrade does not read this field. It answers with the normal grade for any
    // kind but UIT_ITEM, so a display-only entry has its real grade only here.
    Builder& SetItemGrade(ITEM_GRADE value) { return Set(displayItem->m_eItemGrade, value); }
    Builder& SetItemType(ITEM_TYPE value) { return Set(displayItem->m_eItemType, value); }
    Builder& SetItemUID(int64_t value) { return Set(displayItem->m_nItemUID, value); }
    Builder& SetToolTipCount(int64_t value) { return Set(displayItem->m_nToolTipCount, value); }
    Builder& SetToolTipDisableQuantity(bool value) { return Set(displayItem->m_bDisableQuantity, value); }
    Builder& SetStar(int value) { return Set(displayItem->m_nStar, value); }
    Builder& SetBaseStar(int value) { return Set(displayItem->m_nBaseStar, value); }
    Builder& SetFaceIconName(std::string value) { return Set(displayItem->m_FaceIconName, std::move(value)); }
    Builder& SetCharacterPiece(bool value) { return Set(displayItem->m_bCharacterPiece, value); }
    // Passing the magenta default has the same effect as not calling this.
    Builder& SetCountTextColor(Color value) { return Set(displayItem->m_CountTextColor, value); }
    Builder& SetCountText(std::string value) { return Set(displayItem->m_CountText, std::move(value)); }
    Builder& SetTicketType(TICKET_TYPE value) { return Set(displayItem->m_eTicketType, value); }

    // Calling this twice gives the same record twice. A second, separate entry needs a new
    // builder.
    Shared<CUIDisplayItem> Build() const { return displayItem; }

private:
    // T is deduced from the field and from the value, and both must agree. Each setter therefore
    // takes exactly the type of its field: an int passed on to an int64_t field would not compile.
    template <class T>
    Builder& Set(T& field, T value) {
        field = std::move(value);
        return *this;
    }

    // Made together with the builder, so setters can write at once and each newly constructed
    // builder has its own record.
    Shared<CUIDisplayItem> displayItem = MakeShared<CUIDisplayItem>();
};

// Entries for previews, which carry all that they show. An id without a record gives one that is not displayable.
namespace CUtilUI {

CUIDisplayItemBuilder GetCUIDisplayItemBuilderByItem(int itemID, int64_t count);
CUIDisplayItemBuilder GetCUIDisplayItemBuilderByAssetType(ASSET_TYPE asset, int64_t count);
CUIDisplayItemBuilder GetCUIDisplayItemBuilderByAssetType(UI_ASSET_TYPE asset, int64_t count);
CUIDisplayItemBuilder GetCharCUIDisplayItemBuilder(int characterID);
CUIDisplayItemBuilder GetCharPieceCUIDisplayItemBuilder(int characterID, int64_t count);

// Lists the asset columns only and leaves out the reward's groups.
std::vector<CUIDisplayItemBuilder> GetDisplayItemListByAsset(int rewardID);
/// The assets and the fixed groups. A character that the player owns shows as pieces.
std::vector<CUIDisplayItemBuilder> GetDisplayItemListFromRewardIDByUseBuilder(int rewardID);

}  // namespace CUtilUI
