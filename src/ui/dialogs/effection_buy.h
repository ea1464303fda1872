#pragma once

#include "ui/framework/window.h"

#include <vector>

class CShopProductData;
class CUIItemThumbnailSlot;
class Text;

/// One product of the effection purchase: the price with what the player holds of it, the points bought, and how many
/// purchases are left.
class CUIEffectionBuyProductItem : public CanvasBehaviour {
public:
    void UpdateUI(const Shared<CShopProductData>& product);
    void SelectUI(bool on);
    void Release();

protected:
    void OnEnable() override { SelectUI(false); }

private:
    Handle<Text> m_BuyLimit;
    Handle<CUIItemThumbnailSlot> m_MaterialItem;
    Handle<CUIItemThumbnailSlot> m_RewardItem;
    Handle<Text> m_MaterialItemCount;
    Handle<Node> m_SelectOn;
    Handle<Node> m_SelectOff;

    REFLECT(CUIEffectionBuyProductItem, m_BuyLimit, m_MaterialItem, m_RewardItem, m_MaterialItemCount, m_SelectOn,
            m_SelectOff)
};

/// Buys effection points with another currency: up to two products of the general shop side by side. Without a choice
/// the first one is bought.
class CUIEffectionBuy : public PopupWindow {
public:
    void OnClickSelectIndex(int index);
    void OnClickBuy();
    void OnClickClose() { Close(); }

    int SelectedIndex() const { return m_index; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void ShowProducts();

    Handle<CUIEffectionBuyProductItem> m_item1;
    Handle<CUIEffectionBuyProductItem> m_item2;
    Shared<std::vector<Shared<CShopProductData>>> m_ShopProductDatas;
    int m_index = 0;

    REFLECT(CUIEffectionBuy, m_item1, m_item2, OnClickSelectIndex, OnClickBuy, OnClickClose)
};
