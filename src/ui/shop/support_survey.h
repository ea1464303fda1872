#pragma once

#include "data/enums/display_enums.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/menu_enums.h"
#include "data/enums/shop_enums.h"
#include "data/enums/stage_enums.h"
#include "engine/scene/routine.h"
#include "foundation/shop_checks.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <optional>
#include <string>
#include <vector>

class CShopProductData;
class CUIFaceIcon;
class CUIItemThumbnailSlot;
class CUIShopProductBuyPopup;
class CUIShopScrollView;
class CUIToggleGroup;
class Image;
class Text;
struct CDungeonTemplet;
struct CProductTemplet;

/// One research-point product: its goods, name and price, what is left of its limit, dimmed when it cannot be bought.
/// Every drawn part is set on each bind, since the list hands the cell to another product when it scrolls.
class CUISupportSurveyShopScrollCell : public CUIReuseCell<Shared<CShopProductData>> {
public:
    void UpdateContent(const Shared<CShopProductData>& product) override;

    static UI_REWARD_ITEM_TYPE GetUIItemType(const CProductTemplet& product);
    /// The limit line, or nothing for a product that is never bought out by period.
    static std::optional<std::string> LimitText(const CShopProductData& product);
    /// The goods' name: a hero's pieces, the item, or else the product's own name.
    static std::string GoodsName(const CProductTemplet& product);

private:
    Handle<Node> m_Root;
    Handle<Node> m_LockObj;
    Handle<Text> m_RequireEnchantText;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;
    Handle<Node> m_PieceObj;
    Handle<Text> m_ItemNameText;
    Handle<Image> m_PriceIconImage;
    Handle<Text> m_PriceText;
    // The lock, piece, discount and face parts keep what the template gives them: research goods use none.
    Handle<Node> m_DiscountObj;
    Handle<Text> m_DiscountRateText;
    Handle<Text> m_DiscountPriceText;
    Handle<Node> m_LimitObj;
    Handle<Text> m_ResetCountText;
    Handle<Node> m_DimImage;
    Handle<Node> m_RedDot;
    std::string m_strLoadedIcon;
    Handle<CUIFaceIcon> m_FaceIcon;

    REFLECT(CUISupportSurveyShopScrollCell, m_Root, Optional(m_LockObj), Optional(m_RequireEnchantText),
            m_ItemThumbnail, Optional(m_PieceObj), m_ItemNameText, m_PriceIconImage, m_PriceText,
            Optional(m_DiscountObj), Optional(m_DiscountRateText), Optional(m_DiscountPriceText), m_LimitObj,
            m_ResetCountText, m_DimImage, Optional(m_RedDot), Optional(m_FaceIcon))
};

/// A place where research points are earned.
struct CUISupportSurveyShortcutScrollData {
    Row<CDungeonTemplet> m_DungeonTemplet;
};

/// One place of the shortcut list: its name, how much of it is left today or how far the player has climbed, the points
/// it gives (more while a bonus runs), and the way there; a place not reached yet shows its locked look.
class CUISupportSurveyShortcutScrollCell : public CUIReuseCell<CUISupportSurveyShortcutScrollData> {
public:
    /// What a place shows: the texts, the points before any bonus, and whether it is open and used up.
    struct Line {
        std::string Name;
        std::string Count;
        int BasePoint = 0;
        bool Open = false;
        bool Done = false;
    };

    void UpdateContent(const CUISupportSurveyShortcutScrollData& data) override;
    void UpdateClearCountUI(bool done);
    void OnClickMove();

    static Line Describe(const CDungeonTemplet& dungeon);
    /// The points with a bonus of `rate` percent.
    static int Points(int base, int rate);

private:
    Handle<Node> m_NormalRoot;
    Handle<Node> m_LockRoot;
    Handle<Node> m_ArrowBtn;
    std::vector<Handle<Text>> m_NameText;
    std::vector<Handle<Text>> m_LimitCountText;
    std::vector<Handle<Text>> m_RewardPointText;
    Handle<Node> m_HotTimeEventObject;
    CUISupportSurveyShortcutScrollData m_Data;

    REFLECT(CUISupportSurveyShortcutScrollCell, m_NormalRoot, m_LockRoot, m_ArrowBtn, m_NameText, m_LimitCountText,
            m_RewardPointText, m_HotTimeEventObject, OnClickMove)
};

class CUISupportSurveyShortcutScrollView : public CUIReuseScrollView<CUISupportSurveyShortcutScrollData> {
    REFLECT(CUISupportSurveyShortcutScrollView)
};

/// Where research points are earned: the hard areas' dungeons that give them, then one place for each mode named
/// (the towers unless the template names others, such as the remains' loop).
class CUISupportSurveyShortcutPopup : public Behaviour, public IWindowResult<> {
public:
    Shared<WindowResult<>> Open();
    void Close();
    void OnClickClose() { Close(); }

    /// The places, in the list's order.
    static std::vector<CUISupportSurveyShortcutScrollData> Entries(const std::vector<DUNGEON_MODE>& modes);

private:
    Handle<CUISupportSurveyShortcutScrollView> m_ScrollView;
    std::vector<DUNGEON_MODE> m_DungeonModes = {DUNGEON_MODE::DM_TOWER, DUNGEON_MODE::DM_TOWER_HARD,
                                                DUNGEON_MODE::DM_TOWER_VERY_HARD};

    REFLECT(CUISupportSurveyShortcutPopup, m_ScrollView, m_DungeonModes, OnClickClose)
};

/// The seasons of the research-point shop, which the shop's page and the survey's own window share: which season the
/// player has looked at once, kept on the device for the account.
namespace SupportSurveySeasons {
std::string SeenKey();
bool IsSeasonOpenedRedDot(int category);
/// Remembers the season as seen; false when it was seen already.
bool MarkSeen(int category);
int GetRedDotListIndex(int category);
/// Whether the second season is shown: open, and not closed by the service.
bool IsSecondSeasonShown();
/// The season to show of the one selected: the first when the selected one is no longer shown.
int ShownSeason(int selected);
}  // namespace SupportSurveySeasons

/// The shop's page of research points: the goods of each season under its tab, the points held, the places that give
/// them, and a red dot on the second season until it has been looked at.
class CUIGeneralShopResearchPageItem : public Behaviour {
public:
    void Open();
    void OnOpen();
    void Close() { OnClose(); }
    void OnClose();
    bool ReqProductData(bool manual);
    void SetShopPage(int category);
    void OnClickShopSubTab(int category);
    bool IsSeasonOpenedRedDot(int category) const { return SupportSurveySeasons::IsSeasonOpenedRedDot(category); }
    int GetRedDotListIndex(int category) const { return SupportSurveySeasons::GetRedDotListIndex(category); }
    void SeasonOpenedRedDotOff(int category);
    void OnClickShopItem(const Shared<CShopProductData>& product);
    void BuyProductItem(const Shared<CShopProductData>& product, int count);
    void OnClickShopShortcut();

    /// The products that the page lists under a season: valid, their group's current one, buyable first.
    static CUtils::ShopProductList SeasonProducts(const CUtils::ShopProductList& all, int category,
                                                  CUtils::CurrentProductCache& cache);
    const CUtils::ShopProductList& Listed() const { return m_Listed; }
    int SubTab() const { return m_nSubTabIndex; }

protected:
    void OnCreated() override;

private:
    Handle<CUIToggleGroup> m_AssetTabToggleGroup;
    Handle<CUIShopScrollView> m_ScrollView;
    Handle<Text> m_AssetText;
    Handle<CUISupportSurveyShortcutPopup> m_ShorcutPopup;
    std::vector<Handle<Node>> m_ShopOpenedRedDots;
    bool m_IsRefeshLock = false;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::ShopProductList m_Listed;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    bool m_bResetList = false;
    int m_nSubTabIndex = int(PRODUCT_CATEGORY::PC_RESEARCH);

    REFLECT(CUIGeneralShopResearchPageItem, m_AssetTabToggleGroup, m_ScrollView, m_AssetText, m_ShorcutPopup,
            m_ShopOpenedRedDots, m_IsRefeshLock, OnClickShopShortcut)
};

/// The research-point shop as a page of a window that sells other goods too: the seasons, goods, points, red dots and
/// places of the shop's research page, each bought through the shared buy popup. The window that holds it reloads the
/// goods once it hears that a purchase ended.
class CUIGeneralShopSupportSurvey : public CUIGeneralShopResearchPageItem {
public:
    static constexpr int AREA_HARD_MODE_ID = 11;

    REFLECT(CUIGeneralShopSupportSurvey)
};

/// The research-point shop as a screen of its own, reached from the story: the same seasons and goods, bought through
/// its buy popup; the way back leads to the story that the player came from.
class CUISupportSurveyShop : public CUIWindow {
public:
    static constexpr int AREA_HARD_MODE_ID = 11;

    void Open(AREA_GROUP_TYPE previousAreaType, bool fromAreaList);
    void OnClickShopSubTab(int category);
    void OnClickShopItem(const Shared<CShopProductData>& product);
    void BuyProductItem(const Shared<CShopProductData>& product, int count);
    void OnClickShopShortcut();
    bool ReqProductData(bool manual);
    void SetShopPage(int category);
    bool IsSeasonOpenedRedDot(int category) const { return SupportSurveySeasons::IsSeasonOpenedRedDot(category); }
    void SeasonOpenedRedDotOff(int category);
    int GetRedDotListIndex(int category) const { return SupportSurveySeasons::GetRedDotListIndex(category); }
    static CONTENT_LOCK_TYPE GetContentLockType(int category);
    /// The window's own group rule: a group's product is listed while it is the group's current step.
    bool CheckProductGroupID(const CUtils::ShopProductList& products, const CProductTemplet& product);
    /// Where the way back leads from the story of that kind of area.
    static std::pair<MENU_STATE, int> WayBack(AREA_GROUP_TYPE previousAreaType);

    const CUtils::ShopProductList& Listed() const { return m_Listed; }
    int SubTab() const { return m_nSubTabIndex; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoBuyProductItem(Shared<CShopProductData> product, int count);

    Handle<CUIToggleGroup> m_AssetTabToggleGroup;
    Handle<CUIShopScrollView> m_ScrollView;
    Handle<CUIShopProductBuyPopup> m_ShopProductBuyPopup;
    Handle<Text> m_AssetText;
    Handle<CUISupportSurveyShortcutPopup> m_ShorcutPopup;
    std::vector<Handle<Node>> m_ShopOpenedRedDots;
    bool m_IsRefeshLock = false;
    CUtils::ShopProductList m_CurrentProductList;
    CUtils::ShopProductList m_CurrentPageProductList;
    CUtils::ShopProductList m_Listed;
    CUtils::CurrentProductCache m_GroupsCurrentIDDic;
    bool m_bResetList = false;
    bool m_bPrevAreaList = false;
    AREA_GROUP_TYPE m_ePrevAreaType = AREA_GROUP_TYPE::AGT_NORMAL;
    int m_nSubTabIndex = int(PRODUCT_CATEGORY::PC_RESEARCH);

    REFLECT(CUISupportSurveyShop, m_AssetTabToggleGroup, m_ScrollView, m_AssetText, m_ShorcutPopup, m_ShopOpenedRedDots,
            m_IsRefeshLock, OnClickShopShortcut)
};
