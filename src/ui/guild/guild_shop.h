#pragma once

#include "base/reflect.h"
#include "data/enums/shop_enums.h"
#include "net/wire/wire_enums.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <map>
#include <vector>

class CShopProductData;
class CUIShopShortcutSlot;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class Image;
class Text;

/// One product of the guild shop: locked below the guild's shop level, dimmed once bought out.
class CUIShopProductBuyPopup;

class CUIGuildShopScrollCell : public CUIReuseCell<Shared<CShopProductData>> {
public:
    void UpdateContent(const Shared<CShopProductData>& product) override;
    void Release() override;

    /// The goods, as the thumbnail shows them; a kind that it cannot show hides it.
    static void SetRewardThumbnail(CUIItemThumbnailSlot& slot, const CShopProductData& product);

private:
    Handle<Node> m_Root;  ///< What the card shows: goods, limit and price.
    Handle<Node> m_LockObj;
    Handle<Node> m_DimImage;
    Handle<Text> m_ItemNameText;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Image> m_PriceNormalIconImage;
    Handle<Image> m_PriceGuildCoinIconImage;
    Handle<Image> m_PriceGuildMedalIconImage;
    Handle<Text> m_PriceText;
    Handle<Node> m_LimitObject;
    Handle<Text> m_BuyLimitCountText;
    Handle<Text> m_BuyLimitShopLevelText;

    REFLECT(CUIGuildShopScrollCell, m_Root, m_LockObj, m_DimImage, m_ItemNameText, m_ItemThumbnailSlot,
            m_PriceNormalIconImage, m_PriceGuildCoinIconImage, m_PriceGuildMedalIconImage, m_PriceText, m_LimitObject,
            m_BuyLimitCountText, m_BuyLimitShopLevelText)
};

class CUIGuildShopScrollView : public CUIReuseScrollView<Shared<CShopProductData>> {
    REFLECT(CUIGuildShopScrollView)
};

/// The guild shop: daily and weekly goods for guild coins, and the master's goods for the guild's medals.
class CUIGuildShop : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(TAB_TYPE, int, NONE = -1, Daily = 0, Week = 1, Master = 2, ShopList = 99)

    /// Asks for the products, then shows the window.
    void Open() { RunDetached(CoOpen(Handle<CUIGuildShop>(this))); }
    void OnChangeToggle(int tab);
    void OnClickShopScrollCell(Shared<CShopProductData> product);
    void BuyProductItem(Shared<CShopProductData> product, int count);
    /// The other shops, with the guild's own marked as the one the player is in.
    void OnClickShopShortcut();

    /// Why a product cannot be opened for buying, or empty when it can: the master's goods first, then the shop's
    /// level, then the limit.
    static std::string RefusalOf(const CShopProductData& product, GUILD_MEMBER_POSITION position, int shopLevel);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;
    void Release() override;

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    static Routine CoOpen(Handle<CUIGuildShop> self);
    Routine CoBuy(Shared<CShopProductData> product, int count);
    void MakeList(PRODUCT_CATEGORY category);
    Handle<CUIShopProductBuyPopup> BuyPopup();

    Handle<CUIToggleGroup> m_TabToggleGroup;
    Handle<Node> m_ShopList;
    Handle<Node> m_MasterTabButtonObject;
    Handle<CUIGuildShopScrollView> m_GuildShopScrollView;
    /// The shop's own buy popup, taken on first use.
    Handle<CUIShopProductBuyPopup> m_ShopProductBuyPopup;
    Handle<Text> m_ShopNoticeText;
    std::vector<Handle<CUIShopShortcutSlot>> m_ShortSlots;
    TAB_TYPE m_CurrentTabType = TAB_TYPE::Daily;
    std::map<PRODUCT_CATEGORY, std::vector<Shared<CShopProductData>>> m_ResetTypeProductDataDic;
    bool m_bBuying = false;

    REFLECT(CUIGuildShop, m_TabToggleGroup, m_ShopList, m_MasterTabButtonObject, m_GuildShopScrollView,
            m_ShopNoticeText, m_ShortSlots, OnClickShopShortcut)
};
