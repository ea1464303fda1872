#pragma once

#include "base/color.h"
#include "base/reflect.h"
#include "data/enums/menu_enums.h"
#include "data/items/craft_records.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"

#include <map>
#include <vector>

class CUIButton;
class CUIDisplayItem;
class CUIDisplayItemScrollView;
class CUIItemThumbnailSlot;
class CUIPriceButton;
class CUITabScrollView;
class CUIToggle;
class CUIToggleGroup;
class Graphic;
class Slider;
class Text;

/// A category of the material workshop's strip, by its id: its name, and the look of the chosen one.
class CUICraftCategoryScrollCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& categoryID) override;
    void UpdateSelection() override;

private:
    Handle<Node> m_NormalObject;
    Handle<Node> m_SelectObject;
    Handle<Text> m_NameText;

    REFLECT(CUICraftCategoryScrollCell, Optional(m_NormalObject), Optional(m_SelectObject), m_NameText)
};

/// A workshop tab whose star and name are tinted by its state: gold while chosen, grey while it cannot be chosen.
class CUICraftingTabButton : public Component {
public:
    /// Ignored while the tab is not enabled.
    void SetSelect(bool on);
    void SetEnable(bool enabled);

    bool IsEnabled() const { return m_IsEnabled; }

    static constexpr Color NormalColor{1, 1, 1, 1};
    static constexpr Color SelectedColor{0.96f, 0.93f, 0.56f, 1};
    static constexpr Color DisableColor{0.706f, 0.706f, 0.706f, 1};

private:
    void Tint(Color color);

    Handle<Graphic> m_BGImage;
    Handle<Graphic> m_StarIcon;
    Handle<Text> m_NameText;
    Color m_NormalColor = NormalColor;
    Color m_SelectedColor = SelectedColor;
    Color m_DisableColor = DisableColor;
    bool m_IsEnabled = false;

    REFLECT(CUICraftingTabButton, Optional(m_BGImage), Optional(m_StarIcon), Optional(m_NameText), m_NormalColor,
            m_SelectedColor, m_DisableColor, SetSelect, SetEnable)
};

/// Crafts consumables within their category's limit of the period: the first recipe of a consumable category, with
/// all its materials.
class CUICraftConsumablePanel : public Behaviour {
public:
    void Open(int consumeID);
    void Close();
    void Refresh();

    /// The craft check; with messages, each refusal is told.
    bool IsCraftable(bool showMessage) const;

    void OnClickCraftConsumable();
    void OnClickCraftMin();
    void OnClickCraftMax();
    void OnClickCraftMinus();
    void OnClickCraftPlus();

    int Count() const { return m_CraftCount; }
    int Remaining() const { return m_RemainCount; }
    Row<CItemCraftConsumeTemplet> Recipe() const { return m_ConsumeTemplet; }

protected:
    /// Finds the recipe and its category; false, with a log line, when either is missing or its lists disagree.
    bool LoadRecipe(int consumeID, std::string_view missingLog);
    /// The materials that the panel uses.
    virtual size_t MaterialCount() const;
    /// What the panel redraws after a craft.
    virtual void Redraw() { Refresh(); }
    /// Whether the result glows while the materials cover the count.
    virtual bool ShowsResultEffect() const { return true; }
    void HideEffects();
    int64_t UnitPrice(bool hotTime) const;
    void UpdateMaterialUI();
    void UpdateCraftButton();
    void UpdateCraftCount();
    Routine CoCraft();

    Row<CItemCraftConsumeTemplet> m_ConsumeTemplet;
    Row<CItemCraftCategoryTemplet> m_CraftCategoryTemplet;
    int m_CraftCount = 0;
    int m_RemainCount = 0;
    bool m_bHaveMaterial = false;
    int64_t m_CurrentPrice = 0;
    /// The craft button is bound on the first opening.
    bool m_IsInit = false;

    std::vector<Handle<Node>> m_MaterialCells;
    std::vector<Handle<CUIItemThumbnailSlot>> m_MaterialSlots;
    std::vector<Handle<Node>> m_MaterialEffects;
    std::vector<Handle<Node>> m_MaterialBurstEffects;
    Handle<CUIItemThumbnailSlot> m_ResultSlot;
    Handle<Node> m_ResultEffect;
    Handle<Node> m_ResultBurstEffect;
    Handle<CUIPriceButton> m_PriceButton;
    /// Glows behind the craft button while a craft would go through.
    Handle<Node> m_ButtonEffect;
    Handle<Node> m_HotTimeObj;
    Handle<Node> m_DiscountObj;  ///< The price before the hot-time cut, shown while it runs.
    Handle<Text> m_DiscountText;
    Handle<Text> m_LimitText;
    Handle<Text> m_CountText;
    Handle<CUIButton> m_MinusButton;
    Handle<CUIButton> m_PlusButton;

    REFLECT(CUICraftConsumablePanel, m_MaterialCells, m_MaterialSlots, m_MaterialEffects, m_MaterialBurstEffects,
            m_ResultSlot, m_ResultEffect, m_ResultBurstEffect, m_PriceButton, m_ButtonEffect, Optional(m_HotTimeObj),
            Optional(m_DiscountObj), Optional(m_DiscountText), m_LimitText, m_CountText, m_MinusButton, m_PlusButton,
            OnClickCraftConsumable, OnClickCraftMin, OnClickCraftMax, OnClickCraftMinus, OnClickCraftPlus)
};

/// Crafts one of a special category's recipes, chosen by its toggles, from the recipe's first material only.
class CUICraftSpecialPanel : public CUICraftConsumablePanel {
public:
    /// Started by the window; the panel stays hidden for an empty list or a first recipe that does not load.
    Routine Open(RowList<CItemCraftConsumeTemplet> recipes);
    void OnClickSpecialItemTab(int consumeID);
    bool DataLoad(int consumeID);
    void UIUpdate() { Refresh(); }

    int ChosenRecipeID() const { return m_toggleIndexID; }

protected:
    size_t MaterialCount() const override;
    void Redraw() override { UIUpdate(); }
    bool ShowsResultEffect() const override { return false; }

private:
    std::vector<Handle<CUIToggle>> m_ToggleList;
    int m_toggleIndexID = 0;

    REFLECT(CUICraftSpecialPanel, m_ToggleList, OnClickSpecialItemTab)
};

/// Recycles up to eight kinds of material, and the home base's facility points, for the reward tier that their points
/// reach. A click on an offered entry registers one unit, and holding it goes on registering; a click on a registered
/// one takes one out.
class CUICraftRecyclePanel : public Behaviour {
public:
    static constexpr size_t MAX_SLOT_COUNT = 8;

    struct Offered {
        bool Facility = false;
        /// An asset of the group other than the facility points: shown with what is held, but it takes no
        /// registration. `ItemID` is its asset type.
        bool Asset = false;
        int ItemID = 0;
        int64_t ItemUID = 0;
        int Point = 0;
        int64_t Held = 0;
    };

    void Open(int recycleID);
    void Close();
    void Refresh();

    /// Whether another unit of that entry may be registered; a refusal tells why when asked to.
    bool IsEnableAddMaterial(const Offered& entry, bool showMessage) const;
    bool AddMaterial(const Offered& entry);
    void RemoveMaterial(const Offered& entry);
    bool IsCraftable(bool showMessage) const;

    void OnClickItemSlot(const Shared<CUIDisplayItem>& item);
    void OnClickMaterialSlot(int index);
    void OnClickAutoRegister();
    void OnClickCraft();

    void OnLongClickItemSlot(const Shared<CUIDisplayItem>& item);
    void OnLongClickMaterialSlot(int index);
    /// A new press on a registered entry: the tap at its end is the player's own.
    void OnPressSlot() { m_bLongPressed = false; }

    int64_t GetCurrentPoint() const;
    bool UseFacilityPoint() const { return m_FacilityMaterialCount > 0; }
    int TargetTier() const { return m_TargetResultIndex; }
    Handle<Slider> PointSlider() const { return m_PointSlider; }
    int TargetRewardID() const { return m_TargetRewardID; }
    const std::vector<Offered>& OfferedEntries() const { return m_CurrentItemList; }

private:
    /// The offered entry that a cell of the list shows, or none for a filler cell.
    const Offered* OfferedOf(const Shared<CUIDisplayItem>& item) const;
    /// Registers a unit of the entry, or says why not; false when nothing more may come of it.
    bool RegisterUnit(const Offered& entry);
    int64_t Registered(const Offered& entry) const;
    int TakenEntries() const;
    /// Takes everything out and offers what is held again.
    void SetRecycleInfo();
    void SetItemScrollView();
    void UpdateMaterialList();
    void SetMaterialInfo();
    /// A long press on equipment shows its card; true when it did.
    bool OpenEquipmentInfo(const Offered& entry);
    std::vector<Offered> RegisteredEntries() const;
    Routine CoRecycle();

    Row<CItemCraftRecycleTemplet> m_RecycleTemplet;
    Row<CItemCraftCategoryTemplet> m_CraftCategoryTemplet;
    std::vector<Offered> m_CurrentItemList;
    /// What the offered list shows of each entry of `m_CurrentItemList`, in its order.
    std::vector<Shared<CUIDisplayItem>> m_OfferedItems;
    std::vector<Offered> m_RegisterItemList;
    std::map<int, int> m_ItemPointDic;
    std::map<int64_t, int> m_MaterialDic;
    int m_FacilityMaterialCount = 0;
    int m_MaxPointValue = 0;
    int64_t m_CurrentPointValue = 0;
    int m_TargetResultIndex = -1;
    int m_TargetRewardID = 0;
    int m_TargetPointValue = 0;
    bool m_bCanRecycle = false;
    bool m_bLongPressed = false;
    int64_t m_CurrentPrice = 0;
    /// The craft button is bound on the first opening.
    bool m_IsInit = false;

    Handle<CUIDisplayItemScrollView> m_OfferedList;
    std::vector<Handle<CUIButton>> m_RegisteredButtons;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RegisteredSlots;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardSlots;
    std::vector<Handle<Node>> m_RewardEffects;
    std::vector<Handle<Node>> m_RewardBurstEffects;
    std::vector<Handle<Node>> m_TierMarks;
    Handle<Text> m_PointText;
    Handle<Slider> m_PointSlider;
    Handle<Text> m_RegisterCountText;
    Handle<Text> m_LimitText;
    Handle<CUIPriceButton> m_PriceButton;
    /// Glows behind the craft button while a recycle would go through.
    Handle<Node> m_ButtonEffect;
    Handle<Node> m_HotTimeObj;
    /// The price before the hot time's cut, shown while the cut runs.
    Handle<Node> m_DiscountObj;
    Handle<Text> m_DiscountText;
    /// Its "Show" tween group plays as the registered materials go into a recycle.
    Handle<Node> m_RegisteredList;

    REFLECT(CUICraftRecyclePanel, m_OfferedList, m_RegisteredButtons, m_RegisteredSlots, m_RewardSlots, m_RewardEffects,
            m_RewardBurstEffects, m_TierMarks, m_PointText, m_PointSlider, m_RegisterCountText, m_LimitText,
            m_PriceButton, m_ButtonEffect, Optional(m_HotTimeObj), Optional(m_DiscountObj), Optional(m_DiscountText),
            m_RegisteredList, OnClickMaterialSlot, OnLongClickMaterialSlot, OnPressSlot, OnClickAutoRegister,
            OnClickCraft)
};

/// The material workshop: main tabs group the categories by their sub type, a strip lists the tab's categories, and
/// the chosen category's kind decides the panel.
class CUICraftingMaterial : public CUIWindow {
public:
    void Open(int categoryID) {
        m_CurrentCategoryID = categoryID;
        OpenUI();
    }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    void OnClickMainTab(int subType);
    void OnClickSubTab(int categoryID);
    /// The workshop's upgrades, in the facility window.
    void OnClickFacility();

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
    Handle<CUITabScrollView> m_SubTabScrollView;
    Handle<CUICraftConsumablePanel> m_CraftConsumablePanel;
    Handle<CUICraftSpecialPanel> m_CraftSpecialPanel;
    Handle<CUICraftRecyclePanel> m_CraftRecyclePanel;

    REFLECT(CUICraftingMaterial, m_TabToggleGroup, m_SubTabScrollView, m_CraftConsumablePanel, m_CraftSpecialPanel,
            m_CraftRecyclePanel, OnClickMainTab, OnClickSubTab, OnClickFacility)
};
