#pragma once

#include "foundation/observer.h"
#include "foundation/shop_checks.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/lobby/lobby.h"

#include <set>
#include <string>
#include <vector>

class CShopProductData;
class CUIButton;
class CUIShopBuyButton;
class Image;
class RawImage;
class Text;

/// The subscription that a monthly pack belongs to: its group, or the product itself when it has none.
int SubscriptionIDOf(const CShopProductData& product);
bool IsSubscriptionProduct(const CShopProductData& product);
/// The first product of the list that belongs to that subscription.
Shared<CShopProductData> FindSubscriptionProduct(const CUtils::ShopProductList& list, int subscriptionID);

/// One pack of the subscription popup: what it shows and the lists it buys from.
struct CUISubscribeData {
    int m_TargetProductID = 0;
    std::string m_ImgName;
    CUtils::ShopProductList m_ProductList;
    CUtils::ShopProductList m_SubcribeProductList;
};

class CUISubscribeDataBuilder {
public:
    CUISubscribeDataBuilder& SetTargetProductID(int id) { return m_Data.m_TargetProductID = id, *this; }
    CUISubscribeDataBuilder& SetImgName(std::string name) { return m_Data.m_ImgName = std::move(name), *this; }
    CUISubscribeDataBuilder& SetProductList(CUtils::ShopProductList list) {
        return m_Data.m_ProductList = std::move(list), *this;
    }
    CUISubscribeDataBuilder& SetSubcribeProductList(CUtils::ShopProductList list) {
        return m_Data.m_SubcribeProductList = std::move(list), *this;
    }
    CUISubscribeData Build() const { return m_Data; }

private:
    CUISubscribeData m_Data;
};

/// A pack of the popup: its picture, name and days left, with the purchase (or its extension) and the way to the
/// shop's subscription page.
class CUISubscribePopupScrollCell : public CUIReuseCell<CUISubscribeData> {
public:
    void UpdateContent(const CUISubscribeData& data) override { SetSubscribeData(data); }
    void SetSubscribeData(const CUISubscribeData& data);
    void OnClickBuy(const CUISubscribeData& data);
    void OnClickInfo();
    void Release() override;

    /// The caption and description keys for a pack with that much time left, bought before or never.
    static std::pair<std::string, std::string> Captions(TimeSpan remain, bool boughtBefore);

private:
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product, const CUtils::ShopProductList& list);

    Handle<RawImage> m_MainRawImg;
    Handle<Text> m_ProductTitleText;
    Handle<Text> m_ProductDescText;
    Handle<CUIButton> m_BuyBtn;
    Handle<CUIButton> m_InfoBtn;
    Shared<CUISubscribeData> m_Data;

    REFLECT(CUISubscribePopupScrollCell, m_MainRawImg, m_ProductTitleText, m_ProductDescText, m_BuyBtn, m_InfoBtn)
};

class CUISubscribePopupScrollView : public CUIReuseScrollView<CUISubscribeData> {
    REFLECT(CUISubscribePopupScrollView)
};

/// The monthly packs: one cell each, opened from the lobby's button, and by the lobby itself when a bought pack is
/// about to run out.
class CUISubscribePopup : public PopupWindow, public IEventHandler {
public:
    void Open() { OpenUI(); }
    Shared<WindowResult<>> OpenLobby();

    void SetProductList();
    void Refresh() override;
    /// Closes to the closing chime once the closing tween has played.
    void Close() override { CloseAfterTween(UI_SOUND_TYPE::POPUP_CLOSE); }
    void SetPrefStateKey(int subscriptionID);
    void HandleEvent(IEventType type, const EventArgs& args) override;

    const CUtils::ShopProductList& ProductList() const { return m_ProductList; }
    const std::set<PlayerPrefsSubscribeNotiState>& Notices() const { return m_SubscribeNotiPrefStateSet; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    CUtils::ShopProductList m_ProductList;
    CUtils::ShopProductList m_SubcribeProductList;
    Handle<CUISubscribePopupScrollView> m_ScrollView;
    Shared<WindowResult<>> m_Result;
    std::string m_SubscribeNotiPrefKey = "SubScribeNotiState";
    std::set<PlayerPrefsSubscribeNotiState> m_SubscribeNotiPrefStateSet;
    /// The group rule's cache, emptied with each new list; the packs take the current product of their group directly.
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    bool m_bAttached = false;

    REFLECT(CUISubscribePopup, m_ScrollView)
};

/// What a pack slot of the shop's subscription page shows.
struct CUISubscribePageSlotData {
    Shared<CShopProductData> m_ShopProductData;
    CUtils::ShopProductList m_CurrentPageProductList;
};

class CUISubscribePageSlotDataBuilder {
public:
    CUISubscribePageSlotDataBuilder& SetShopProductData(Shared<CShopProductData> product) {
        m_Data.m_ShopProductData = std::move(product);
        return *this;
    }
    /// Keeps a copy: the page's list changes with the next answer.
    CUISubscribePageSlotDataBuilder& SetCurrentPageProductList(const CUtils::ShopProductList& products) {
        m_Data.m_CurrentPageProductList = products;
        return *this;
    }
    Shared<CUISubscribePageSlotData> Build() const { return MakeShared<CUISubscribePageSlotData>(m_Data); }

private:
    CUISubscribePageSlotData m_Data;
};

/// One pack of the subscription page: name, days left, price (with the regular price of a discounted level), the
/// rewards at once and every day, tags and description.
class CUISubscribePageSlot : public Behaviour {
public:
    void SetData(const Shared<CUISubscribePageSlotData>& data);
    void OnClickBuy();
    void BuyPackageItemSlot();
    void Release() { m_Data.Reset(); }

private:
    Handle<Text> m_PackageNameText;
    Handle<CUIShopBuyButton> m_ShopBuyButton;
    Handle<Node> m_SlotDimObject;
    std::vector<Handle<Text>> m_RewardTexts;
    std::vector<Handle<Image>> m_TagImages;
    Handle<Node> m_RemainTimeObj;
    Handle<Text> m_RemainTimeText;
    Handle<Node> m_DiscountMsgObj;
    Handle<Text> m_DiscountPriceText;
    Handle<Text> m_DescriptionText;
    std::string m_DescriptionStrKey;
    /// The pack's picture, decoded off the frame when the slot is first shown.
    Handle<RawImage> m_PictureImage;
    std::string m_PictureName;
    RoutineHandle m_CoPicture;
    Shared<CUISubscribePageSlotData> m_Data;

    REFLECT(CUISubscribePageSlot, m_PackageNameText, m_ShopBuyButton, m_SlotDimObject, m_RewardTexts,
            Optional(m_TagImages), Optional(m_RemainTimeObj), m_RemainTimeText, Optional(m_DiscountMsgObj),
            m_DiscountPriceText, m_DescriptionText, m_DescriptionStrKey, Optional(m_PictureImage), m_PictureName,
            OnClickBuy)
};

/// The general shop's subscription tab: a slot for each monthly pack on sale.
class CUIGeneralShopSubscribePageItem : public Behaviour {
public:
    void Open(bool manual);
    void Close() { OnClose(); }
    void OnClose();
    void SetData();
    /// The shop's basic top bar.
    void UpdateTop();
    void SetSlotData(const Handle<CUISubscribePageSlot>& slot, int subscriptionID);
    void OnClickBuy(int index);
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);

    /// The monthly packs on sale now among the shop's products.
    static CUtils::ShopProductList PageProducts(const CUtils::ShopProductList& all);

private:
    Handle<CUISubscribePageSlot> m_PrimiumSlot;
    Handle<CUISubscribePageSlot> m_AdventureSlot;
    Handle<CUISubscribePageSlot> m_RuinIslandSlot;
    /// The group rule's cache, emptied at each opening; the packs take the current product of their group directly.
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;

    REFLECT(CUIGeneralShopSubscribePageItem, m_PrimiumSlot, Optional(m_AdventureSlot), m_RuinIslandSlot)
};

/// The subscription page as a part of its own, for a window other than the shop to place: the same slots, filled and
/// bought the same way.
class CUISubscribePage : public CUIGeneralShopSubscribePageItem {
    REFLECT(CUISubscribePage)
};
