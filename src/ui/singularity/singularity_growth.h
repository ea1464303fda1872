#pragma once

#include "base/reflect.h"
#include "data/enums/filter_enums.h"
#include "data/enums/item_enums.h"
#include "engine/scene/behaviour.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CFilterResult;
class CItem;
class CUIButton;
class CUIFaceIcon;
class CUIItemStatText;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class RectTransform;
class Text;

/// The pieces that may take their first singularity step, and the filter popup that the list's tab leads to.
namespace SingularityGrowthRules {

/// Grown as far as ordinary growth goes, not exclusive nor special, and no singularity step yet; `kind` 0 is any kind.
bool IsListed(const CItem& item, ITEM_SUB_TYPE kind);
/// The owned pieces listed for the kind, as the filter orders them, with the worn ones first.
std::vector<int64_t> ListedItems(ITEM_SUB_TYPE kind, const Shared<CFilterResult>& filter);
CUIEnums::UI_FILTER_POPUP_TYPE FilterPopupOf(ITEM_SUB_TYPE kind);

}  // namespace SingularityGrowthRules

class CUISingularityItemScrollView;

/// A listed piece: its thumbnail, its name and its main options.
class CUISingularityItemScrollCell : public CUIReuseCell<int64_t>, public IReuseCellPress {
public:
    void SetScroll(Handle<CUISingularityItemScrollView> scroll) { m_ScrollView = scroll; }
    void UpdateContent(const int64_t& uid) override;
    void OnClickSelect();
    void OnLongClick();

private:
    Handle<CUIItemThumbnailSlot> m_ItemSlot;
    Handle<Node> m_SelectedObj;
    Handle<Text> m_NameText;
    std::vector<Handle<Text>> m_StatTypeText;
    std::vector<Handle<Text>> m_StatValueText;
    int64_t m_nItemUID = 0;
    Shared<CItem> m_Item;
    Handle<CUISingularityItemScrollView> m_ScrollView;

    REFLECT(CUISingularityItemScrollCell, m_ItemSlot, m_SelectedObj, m_NameText, m_StatTypeText, m_StatValueText,
            OnClickSelect, OnLongClick)
};

class CUISingularityItemScrollView : public CUIReuseScrollView<int64_t> {
public:
    int64_t SelectUID() const { return m_SelectUID; }
    void SelectUID(int64_t uid);
    void Release() override;

protected:
    void InitializeCell(Handle<CUIReuseCell<int64_t>> cell) override;

private:
    int64_t m_SelectUID = 0;

    REFLECT(CUISingularityItemScrollView)
};

/// The list of pieces ready for the singularity, by kind of equipment and through the equipment filter.
class CUISingularityGrowthEnhanceEquipList : public Behaviour {
public:
    void Open(std::function<void(int64_t)> itemAction);
    void UpdateUI();
    void OnToggle(int value);
    void OnClickSlot(int64_t uid);
    void OnClickFilter();
    void EquipFilterComplete(Shared<CFilterResult> result);
    void Release();

    ITEM_SUB_TYPE Kind() const { return m_eItemSubType; }

private:
    void OnCreated() override;

    Handle<CUISingularityItemScrollView> m_ScrollView;
    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<Node> m_EquipFilterOnObject;
    Handle<Node> m_NoneObject;
    ITEM_SUB_TYPE m_eItemSubType = ITEM_SUB_TYPE::ITS_EQUIP_WEAPON;
    Shared<CFilterResult> m_EquipFilterResult;
    std::function<void(int64_t)> m_ItemAction;

    REFLECT(CUISingularityGrowthEnhanceEquipList, m_ScrollView, m_ToggleGroup, m_EquipFilterOnObject, m_NoneObject,
            OnClickFilter)
};

/// The chosen piece as the step will leave it: its frame, its main options, and its enchant and reforge limits.
class CUISingularityGrowthEnhanceInfo : public Behaviour {
public:
    void Open(const Shared<CItem>& item);
    void ReleaseFaceIcon();

private:
    Handle<Node> InfoObject;
    Handle<Node> NoticeObject;
    Handle<CUIItemThumbnailSlot> m_TargetItemSlot;
    std::vector<Handle<CUIItemStatText>> m_MainOptionList;
    std::vector<Handle<CUIItemStatText>> m_SingularityOptionList;
    Handle<RectTransform> m_EquipFaceIconRoot;
    Handle<Text> m_ItemNameText;
    Handle<Text> m_EquipNameText;
    Handle<Text> m_LimitClassText;
    Handle<CUIFaceIcon> m_EquipFaceIcon;

    REFLECT(CUISingularityGrowthEnhanceInfo, InfoObject, NoticeObject, m_TargetItemSlot, m_MainOptionList,
            m_SingularityOptionList, m_EquipFaceIconRoot, m_ItemNameText, m_EquipNameText, Optional(m_LimitClassText))
};

/// The singularity's step-up of a piece of equipment: the pieces ready for it, the chosen one before and after, the
/// materials and the gold it costs.
class CUISingularityGrowthEnhance : public CUIWindow {
public:
    void Open();
    void UpdateItemList();
    void UpdateSelectedItem(int64_t uid);

    void OnClickUpgrade();
    void OnClickClose() { CloseUI(); }
    void OnClickInventory();
    void OnClickMaxEnchantOption();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    void Release() override;

    int64_t SelectedUID() const { return m_nTargetItemUID; }
    int Price() const { return m_nPrice; }

protected:
    void OnOpen() override;

private:
    Routine CoUpgrade();
    Routine Co_ActionUpgrade();
    void EffectsOff();

    Handle<CUIItemThumbnailSlot> m_TargetItemSlot;
    std::vector<Handle<CUIItemThumbnailSlot>> m_MaterialItemList;
    std::vector<Handle<Node>> m_MaterialParentList;
    Handle<CUISingularityGrowthEnhanceInfo> m_ItemInfo;
    Handle<CUISingularityGrowthEnhanceEquipList> m_ItemList;
    std::vector<Handle<Node>> m_MaterialItemEffectList;
    Handle<Node> m_SpecialItemEffect;
    Handle<Node> m_SpecialItemEffect2;
    Handle<Text> m_PriceText;
    Handle<CUIButton> m_BuyButton;
    Handle<Node> m_NoneButton;
    int m_nPrice = 0;
    int64_t m_nTargetItemUID = 0;
    Shared<CItem> m_TargetItem;

    REFLECT(CUISingularityGrowthEnhance, m_TargetItemSlot, m_MaterialItemList, m_MaterialParentList, m_ItemInfo,
            m_ItemList, m_MaterialItemEffectList, m_SpecialItemEffect, m_SpecialItemEffect2, m_PriceText, m_BuyButton,
            m_NoneButton, OnClickUpgrade, OnClickClose, OnClickInventory, OnClickMaxEnchantOption)
};
