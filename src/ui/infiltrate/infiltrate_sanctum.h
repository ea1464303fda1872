/*
 * Declares the popups of the infiltrate board that list sanctums and sell shop products. The held
 * list and the placing list share one cell class and one scroll view class; each entry carries its
 * own tap action, whose signature matches the placing popup's OnClickCell, so the same cell can
 * serve both. Placing takes two steps, a tapped cell and then the use button, with m_SelectCell
 * between them. The popups count as shown while their node is active.
 */
#pragma once

#include "data/modes/irregular_records.h"
#include "data/table.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>

class CInfiltrateNodeItem;
class CShopProductData;
class CUIInfiltrateItemSlot;
class CUIInfiltrateSanctumScrollCell;
class CUIInfiltrateSanctumScrollView;
class CUIShopProductBuyPopup;
class CUIShopScrollView;
class Text;

/// A sanctum in a list, with what a tap on it does (nothing in the held list).
struct CInfiltrateSacntumScrollData {
    Row<CIrregularInfiltrateItemTemplet> m_Templet;
    Handle<CUIInfiltrateSanctumScrollView> m_ScrollView;
    std::function<void(Handle<CUIInfiltrateSanctumScrollCell>)> m_OnClickAction;
};

class CUIInfiltrateSanctumScrollCell : public CUIReuseCell<CInfiltrateSacntumScrollData> {
public:
    void SetActiveSelect(bool selected);
    void OnClickCell();
    // An entry without a row gives 0, so the row is never read through an empty handle.
    int ItemID() const { return m_Data.m_Templet ? m_Data.m_Templet->ID : 0; }

private:
    void UpdateContent(const CInfiltrateSacntumScrollData& entry) override;

    Handle<CUIInfiltrateItemSlot> m_ItemSlot;
    Handle<Text> m_NameText;
    Handle<Text> m_DescText;
    Handle<Node> m_SelectObject;
    CInfiltrateSacntumScrollData m_Data;

    REFLECT(CUIInfiltrateSanctumScrollCell, m_ItemSlot, m_NameText, m_DescText, m_SelectObject, OnClickCell)
};

class CUIInfiltrateSanctumScrollView : public CUIReuseScrollView<CInfiltrateSacntumScrollData> {
public:
    // Starts at 0, the value that ItemID() also gives for a cell without a row.
    int m_SelectID = 0;
    REFLECT(CUIInfiltrateSanctumScrollView)
};

/// The sanctums that the player holds.
class CUIInfiltrateSanctumHaveListPopup : public Behaviour {
public:
    void Open();
    // Hides the node only; the popup and its list stay in memory for the next Open().
    void OnClickClose() { GetNode()->SetActive(false); }
    bool IsShown() const { return GetNode()->IsActive(); }

private:
    Handle<CUIInfiltrateSanctumScrollView> m_ScrollView;
    Handle<Node> m_EmptyListObject;

    REFLECT(CUIInfiltrateSanctumHaveListPopup, m_ScrollView, m_EmptyListObject, OnClickClose)
};

/// The frame of a sanctum list, which holds the button that places the chosen sanctum.
class CUIInfiltrateSanctumListPopup : public Behaviour {
    Handle<Node> m_UseObject;

    REFLECT(CUIInfiltrateSanctumListPopup, m_UseObject)
};

/// Places one of the held sanctums on the tapped sanctum node.
class CUIInfiltrateSanctumUseListPopup : public Behaviour {
public:
    void Open(Handle<CInfiltrateNodeItem> node, std::function<void()> onClose);
    void OnClickCell(Handle<CUIInfiltrateSanctumScrollCell> cell);
    void OnClickUseButton();
    void OnClickClose();
    bool IsShown() const { return GetNode()->IsActive(); }

private:
    Routine CoPlace(int sanctumID);

    Handle<CUIInfiltrateSanctumScrollView> m_ScrollView;
    Handle<Node> m_EmptyListObject;
    Handle<CInfiltrateNodeItem> m_NodeItem;
    // Empty until a callback is stored; calling an empty std::function throws.
    std::function<void()> m_OnClose;
    Handle<CUIInfiltrateSanctumScrollCell> m_SelectCell;

    REFLECT(CUIInfiltrateSanctumUseListPopup, m_ScrollView, m_EmptyListObject, OnClickUseButton, OnClickClose)
};

/// The board's shop, with its keeper standing in place of the map.
class CUIInfiltrateShopPopup : public Behaviour {
public:
    void Open(std::function<void()> onHide);
    void OnClickClose();
    void OnClickItemSlot(const Shared<CShopProductData>& product);
    void BuyProductItem(const Shared<CShopProductData>& product, int count);
    bool IsShown() const { return GetNode()->IsActive(); }

private:
    void OnDisable() override;
    // Takes the product by value: the copy in the coroutine's frame keeps it alive across
    // suspensions, where a reference like BuyProductItem's could dangle.
    Routine CoBuy(Shared<CShopProductData> product, int count);

    Handle<CUIShopScrollView> m_ScrollView;
    Handle<CUIShopProductBuyPopup> m_ShopProductBuyPopup;
    std::function<void()> m_OnDisable;

    REFLECT(CUIInfiltrateShopPopup, m_ScrollView, OnClickClose)
};
