#pragma once

#include "base/reflect.h"
#include "ui/framework/window.h"

#include <functional>

class CShopProductData;
class CUIItemThumbnailSlot;
class Text;

/// Two shop products side by side, the arena's tickets as the arena offers them: the player picks one and buys one of
/// it. Whoever opens it gives the products and what to do once one is bought.
class CUIPvpBuyTicketPopup : public PopupWindow {
public:
    /// A missing product hides its box; the first box is chosen at first, and later the one chosen last.
    void Open(Shared<CShopProductData> first, Shared<CShopProductData> second, std::function<void()> onBought);
    void OnClickProduct(int index);
    void OnClickConfirm();
    /// Closes and lets go of the products, the action and the slots.
    void OnClickClose();

    /// The arena's ticket offers of the general shop, at most two, in the order the popup shows them.
    static void OpenForArena(std::function<void()> onBought);

    Handle<Node> m_RootBox01;
    Handle<Node> m_RootBox02;
    Handle<Text> m_ProductMaterialCount01;
    Handle<Text> m_ProductMaterialCount02;
    Handle<Text> m_ResetCountText01;
    Handle<Text> m_ResetCountText02;
    Handle<CUIItemThumbnailSlot> m_MaterialSlot01;
    Handle<CUIItemThumbnailSlot> m_MaterialSlot02;
    Handle<CUIItemThumbnailSlot> m_RewardSlot01;
    Handle<CUIItemThumbnailSlot> m_RewardSlot02;
    Handle<Node> m_Select01;
    Handle<Node> m_Select02;
    int m_nSelectIndex = 0;
    Shared<CShopProductData> m_Product01;
    Shared<CShopProductData> m_Product02;
    std::function<void()> m_BuyCallBack;

private:
    void SetSlot(int index, const Shared<CShopProductData>& product);
    void SetPriceSlot(int index, const CShopProductData& product);
    void SetGoodsSlot(int index, const CShopProductData& product);
    void Bought(const Shared<CShopProductData>& product);

    REFLECT(CUIPvpBuyTicketPopup, m_RootBox01, m_RootBox02, m_ProductMaterialCount01, m_ProductMaterialCount02,
            m_ResetCountText01, m_ResetCountText02, m_MaterialSlot01, m_MaterialSlot02, m_RewardSlot01, m_RewardSlot02,
            m_Select01, m_Select02, OnClickProduct, OnClickConfirm, OnClickClose)
};
