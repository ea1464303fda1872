#pragma once

#include "features/shop/model/product_data.h"
#include "foundation/shop_checks.h"
#include "ui/display/display_item.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/shop/package_pages.h"

#include <functional>
#include <optional>
#include <vector>

class CUIButton;
class CUIDisplayItemScrollView;
class CUIGeneralShopBuyCountReward;
class CUIItemThumbnailSlot;
class CUIShopScrollView;
class Text;

/// A custom package in the list: the package cell, and one empty marker for each line the buyer fills.
class CUIShopCustomPackageScrollCell : public CUIShopScrollPackageCell {
public:
    void UpdateContent(const Shared<CShopProductData>& product) override;

    /// How many lines the package's contents are arranged in.
    static int LineCount(const CProductTemplet& product);

private:
    std::vector<Handle<Node>> m_EmptySlots;

    REFLECT(CUIShopCustomPackageScrollCell, m_EmptySlots)
};

/// The custom package tab: the packages whose contents the player composes, what can be bought first, then the new,
/// then the table's order, above the tab's buy-count rewards. A tap opens the composition of a package on sale.
class CUIGeneralShopCustomPackagePageItem : public Behaviour {
public:
    void Open(int targetProductID, bool manual);
    void Close() { OnClose(); }
    void OnClose();
    /// The shop's basic top bar.
    void UpdateTop();
    void OnClickCustomPackage(const Shared<CShopProductData>& product);

    static CUtils::ShopProductList PageProducts(const CUtils::ShopProductList& all,
                                                CUtils::CurrentProductCache& groups);
    const CUtils::ShopProductList& Listed() const { return m_CurrentPageProductList; }

protected:
    void OnCreated() override;

private:
    void SetShopData(int targetProductID);
    Routine CoCompose(Shared<CShopProductData> product);

    Handle<CUIGeneralShopBuyCountReward> m_GeneralShopBuyCountReward;
    Handle<CUIShopScrollView> m_ScrollView;
    std::vector<int> m_ReceivedBonusRewardIDList;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;

    REFLECT(CUIGeneralShopCustomPackagePageItem, m_GeneralShopBuyCountReward, m_ScrollView)
};

/// One line of a custom package: its single item, or the items to choose from and the one chosen. Choosing a costume
/// that the player already has is refused.
class CUICustomPackageScrollCell : public CUIReuseCell<CShopCustomPackageData> {
public:
    void Initialize() override;
    void UpdateContent(const CShopCustomPackageData& line) override;
    void SetSelectedItem(int choice);
    void OnSelectItem(const Shared<CUIDisplayItem>& item);
    void OnLongPress(const Shared<CUIDisplayItem>& item);

    const CShopCustomPackageData& Line() const { return m_CurrentSlot; }

    std::function<void(const CShopCustomPackageData&)> SelectItemAction;

private:
    int ChoiceOf(const Shared<CUIDisplayItem>& item) const;

    Handle<Node> m_FixedItem;
    Handle<CUIItemThumbnailSlot> m_SelectedItemSlot;
    Handle<CUIDisplayItemScrollView> m_ItemScrollView;
    Row<CProductPackageGroupTemplet> m_SelectedTemplet;
    std::vector<Shared<CUIDisplayItem>> m_GroupDisplayItems;
    /// One row's items while the line is drawn.
    DisplayItemList m_TempDisplayItems;
    /// The choice that each shown item stands for.
    std::vector<std::pair<Shared<CUIDisplayItem>, int>> m_PackageIdxDic;
    CShopCustomPackageData m_CurrentSlot;

    REFLECT(CUICustomPackageScrollCell, m_FixedItem, m_SelectedItemSlot, m_ItemScrollView)
};

class CUICustomPackageScrollView : public CUIReuseScrollView<CShopCustomPackageData> {
public:
    std::function<void(const CShopCustomPackageData&)> OnSelectItem;

protected:
    void InitializeCell(Handle<CUIReuseCell<CShopCustomPackageData>> cell) override;

    REFLECT(CUICustomPackageScrollView)
};

/// Composes a custom package: one choice a line, saved on the server; the package is sold only as saved, so buying
/// waits until every line is chosen and the choice is the saved one.
class CUICustomPackagePopup : public PopupWindow, public IWindowResult<int> {
public:
    Shared<WindowResult<int>> Open(Shared<CShopProductData> product);
    void OnSelectItem(const CShopCustomPackageData& line);
    void OnClickSave();
    void OnClickBuy();
    void OnClickCancel() { Close(); }
    void Close() override;

    bool IsPurchasable() const;
    void SetButton();

    /// The lines of a package, each with the saved choice when it may still be taken, else none.
    static std::vector<CShopCustomPackageData> Lines(const CProductTemplet& product, const std::vector<int>* saved);
    /// Whether the edited choice may be bought: every line chosen, and all as saved.
    static bool IsPurchasable(const std::vector<int>& edited, const std::vector<int>* saved);

    const std::vector<int>& Edited() const { return m_TempRewardList; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }

private:
    Routine CoSave(int productID, std::vector<int> choices);

    Handle<Text> m_TitleText;
    Handle<CUICustomPackageScrollView> m_ScrollView;
    Handle<CUIButton> m_PurchaseButton;
    Shared<CShopProductData> m_ProductData;
    std::vector<int> m_TempRewardList;
    std::vector<CShopCustomPackageData> m_CustomPackageDataList;

    REFLECT(CUICustomPackagePopup, m_TitleText, m_ScrollView, m_PurchaseButton, OnClickSave, OnClickBuy, OnClickCancel)
};
