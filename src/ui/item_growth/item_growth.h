#pragma once

#include "ui/framework/window.h"

#include <vector>

class CItem;
class CUIItemBreakLimit;
class CUIItemEnchant;
class CUIItemOptionChange;
class CUIItemSingularityActive;
class CUIItemSingularityEnchant;
class CUIItemSmelting;
class CUIToggleGroup;
class Image;

/// One piece of equipment, grown in four tabs: enchant, reforge, breakthrough and substat reroll. Once the piece is
/// fully grown, the enchant tab opens its singularity and then enchants that. The tabs that do
/// not suit the item are locked. The panels send the requests; this frame only chooses which one is shown.
///
///     CUIManager::Instance().GetUI<CUIItemGrowth>()->Open(item->UID, false,
///     CUIItemGrowth::ITEM_GROWTH_TABTYPE::ENCHANT);
class CUIItemGrowth : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(ITEM_GROWTH_TABTYPE, int, ENCHANT, SMELTING, BREAK, OPTION_CHANGE)

    /// Nothing happens for an item that is not owned. Only the equipment change window keeps the player's selected
    /// item; it says so with `fromEquipChange`.
    void Open(int64_t itemUID, bool fromEquipChange, ITEM_GROWTH_TABTYPE tab);
    void OnClickTab(int tab);
    /// The panels move the frame to another item, or to the same one grown; the tab stays unless named.
    void SetItem(int64_t itemUID);
    void SetItem(int64_t itemUID, ITEM_GROWTH_TABTYPE tab);
    void RefreshTabState();

    ITEM_GROWTH_TABTYPE GetItemGrowthTabtype() const { return m_eCurrentTabType; }
    void SetCurrentTab(ITEM_GROWTH_TABTYPE tab) { m_eCurrentTabType = tab; }
    int64_t ItemUID() const { return m_nItemUID; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    /// Whether the tab can be used on the item, and what refuses it otherwise.
    static bool IsTabUsable(const CItem& item, ITEM_GROWTH_TABTYPE tab);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    Shared<CItem> FindItem() const;
    void OpenEnchantTab(const CItem& item);

    Handle<CUIItemEnchant> m_ItemEnchant;
    Handle<CUIItemSmelting> m_ItemSmelting;
    Handle<CUIItemBreakLimit> m_ItemBreak;
    Handle<CUIItemOptionChange> m_ItemOptionChange;
    Handle<CUIItemSingularityEnchant> m_ItemSingularityEnchant;
    Handle<CUIItemSingularityActive> m_ItemSingularityActive;
    Handle<CUIToggleGroup> m_TabToggleGroup;
    std::vector<Handle<Image>> m_IconImages;
    std::vector<Handle<Image>> m_LockImages;
    ITEM_GROWTH_TABTYPE m_eCurrentTabType = ITEM_GROWTH_TABTYPE::ENCHANT;
    int64_t m_nItemUID = 0;
    Shared<CItem> m_CurrentItem;

    REFLECT(CUIItemGrowth, m_ItemEnchant, m_ItemSmelting, m_ItemBreak, m_ItemOptionChange, m_ItemSingularityEnchant,
            m_ItemSingularityActive, m_TabToggleGroup, m_IconImages, m_LockImages, OnClickTab)
};
