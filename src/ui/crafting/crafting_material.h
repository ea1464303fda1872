#pragma once

#include "base/reflect.h"
#include "data/items/craft_records.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <map>
#include <vector>

class CUIButton;
class CUIItemThumbnailSlot;
class CUIPriceButton;
class CUIToggleGroup;
class Text;

/// Crafts consumables within their category's limit of the period: the first recipe of a consumable category with
/// all its materials, or, for a special category, the recipe chosen by its toggles with its first material only.
class CUICraftConsumablePanel : public Behaviour {
public:
    void Open(const RowList<CItemCraftConsumeTemplet>& recipes, bool special);
    void Close();
    void Refresh();

    /// The craft check; with messages, each refusal is told.
    bool IsCraftable(bool showMessage) const;

    void OnClickRecipe(int index);
    void OnClickCraftConsumable();
    void OnClickCraftMin();
    void OnClickCraftMax();
    void OnClickCraftMinus();
    void OnClickCraftPlus();

    int Count() const { return m_CraftCount; }
    int Remaining() const { return m_RemainCount; }
    Row<CItemCraftConsumeTemplet> Recipe() const { return m_ConsumeTemplet; }

private:
    /// The materials that the panel uses: all of them, or only the first on a special panel.
    size_t MaterialCount() const;
    int64_t UnitPrice(bool hotTime) const;
    void UpdateMaterialUI();
    void UpdateCraftButton();
    void UpdateCraftCount();
    Routine CoCraft();

    RowList<CItemCraftConsumeTemplet> m_Recipes;
    Row<CItemCraftConsumeTemplet> m_ConsumeTemplet;
    Row<CItemCraftCategoryTemplet> m_CraftCategoryTemplet;
    bool m_bSpecial = false;
    int m_CraftCount = 0;
    int m_RemainCount = 0;
    bool m_bHaveMaterial = false;
    int64_t m_CurrentPrice = 0;

    std::vector<Handle<CUIItemThumbnailSlot>> m_MaterialSlots;
    Handle<CUIItemThumbnailSlot> m_ResultSlot;
    std::vector<Handle<CUIButton>> m_RecipeButtons;
    Handle<Node> m_RecipeRow;
    Handle<CUIPriceButton> m_PriceButton;
    Handle<Text> m_LimitText;
    Handle<Text> m_CountText;
    Handle<CUIButton> m_MinusButton;
    Handle<CUIButton> m_PlusButton;

    REFLECT(CUICraftConsumablePanel, m_MaterialSlots, m_ResultSlot, m_RecipeButtons, m_RecipeRow, m_PriceButton,
            m_LimitText, m_CountText, m_MinusButton, m_PlusButton, OnClickRecipe, OnClickCraftConsumable,
            OnClickCraftMin, OnClickCraftMax, OnClickCraftMinus, OnClickCraftPlus)
};

/// The material workshop: main tabs group the categories by their sub type, a strip lists the tab's categories, and
/// the chosen category's kind decides the panel.
class CUICraftingMaterial : public CUIWindow {
public:
    static constexpr size_t MaxCategories = 6;

    void Open(int categoryID) {
        m_CurrentCategoryID = categoryID;
        OpenUI();
    }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    void OnClickMainTab(int subType);
    void OnClickSubTab(int index);

    int CurrentMainTab() const { return m_CurrentMainTab; }
    int CurrentCategory() const { return m_CurrentCategoryID; }

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    void SetPage(int mainTab);
    void SetSubPage(int categoryID);

    int m_CurrentMainTab = 1;
    int m_CurrentCategoryID = 0;
    std::map<int, std::vector<int>> m_SubTypeToCategoryIDDic;

    Handle<CUIToggleGroup> m_TabToggleGroup;
    std::vector<Handle<CUIButton>> m_CategoryButtons;
    std::vector<Handle<Text>> m_CategoryTexts;
    Handle<CUICraftConsumablePanel> m_CraftConsumablePanel;

    REFLECT(CUICraftingMaterial, m_TabToggleGroup, m_CategoryButtons, m_CategoryTexts, m_CraftConsumablePanel,
            OnClickMainTab, OnClickSubTab)
};
