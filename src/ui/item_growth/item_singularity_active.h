#pragma once

#include "ui/item_growth/growth_panel.h"

#include <vector>

class CItem;
class CUIButton;
class CUIItemThumbnailSlot;
class CUISingularityGrowthEnhanceInfo;
class Text;

/// The enchant tab of a piece grown as far as it goes: it opens the piece's singularity, for gold and materials,
/// after which the tab enchants the singularity instead.
class CUIItemSingularityActive : public CUIItemGrowthPanel {
public:
    static constexpr float SPECIAL_ITEM_EFFECT_DELAY = 2.0f;
    static constexpr float COMPLETE_EFFECT_DELAY = 1.0f;

    void Open(int64_t nItemUID);
    void Close();
    void SetItem(int64_t nItemUID);
    void EffectAllOff();
    Routine OnClickUpgrade();
    void LeftMoveItem() { MoveItem(-1); }
    void RightMoveItem() { MoveItem(1); }
    void SetGrowthItem(int64_t itemUID);
    /// What the singularity's steps give the piece.
    void OnClickMaxEnchantOption();

    int64_t Price() const { return m_nPrice; }
    bool CanBuy() const { return m_bCanBuy; }

private:
    Routine CoActionUpgrade();
    void MoveItem(int step);

    Handle<CUIItemThumbnailSlot> m_TargetItemSlot;
    std::vector<Handle<CUIItemThumbnailSlot>> m_MaterialItemList;
    std::vector<Handle<Node>> m_MaterialParentList;
    Handle<CUISingularityGrowthEnhanceInfo> m_ItemInfo;
    std::vector<Handle<Node>> m_MaterialItemEffectList;
    Handle<Node> m_SpecialItemEffect;
    Handle<Node> m_SpecialItemEffect2;
    Handle<Text> m_PriceText;
    Handle<CUIButton> m_BuyButton;
    Handle<Node> m_LeftMoveObject;
    Handle<Node> m_RightMoveObject;
    int m_nPrice = 0;
    int64_t m_nTargetItemUID = 0;
    Shared<CItem> m_TargetItem;
    bool m_bCanBuy = false;

    REFLECT(CUIItemSingularityActive, m_TargetItemSlot, m_MaterialItemList, m_MaterialParentList, m_ItemInfo,
            m_MaterialItemEffectList, m_SpecialItemEffect, m_SpecialItemEffect2, m_PriceText, m_BuyButton,
            m_LeftMoveObject, m_RightMoveObject, OnClickUpgrade, LeftMoveItem, RightMoveItem, OnClickMaxEnchantOption)
};
