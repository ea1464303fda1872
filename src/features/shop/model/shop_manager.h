#pragma once

#include "base/ordered_map.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/shop/product_records.h"
#include "data/shop/shop_records.h"
#include "features/shop/model/buy_data.h"
#include "foundation/shop_checks.h"
#include "foundation/singleton.h"
#include "ui/framework/window_result.h"

#include <array>

struct CProductCategoryGroupTemplet;

/// Every product that the server has listed for the account, in the order first listed; the tree of the shop's tabs;
/// and the ways into a shop and a purchase. A later answer updates the same product objects.
class CShopManager : public CSingletonBehaviour<CShopManager> {
public:
    using Products = CUtils::ShopProductList;

    // Product groups of the monthly packs.
    static constexpr int m_PrimiumPackID = 900006;
    static constexpr int m_RuinIslandPackID = 900004;
    static constexpr std::array m_SubScribeProductIDs = {m_PrimiumPackID, m_RuinIslandPackID};

    void Release();
    void InitGeneralShopDic();
    void SetProductList(const std::vector<WSProductSimpleData>& states);

    /// True if the server is being asked. `onEnd` also runs if that fails.
    bool RefreshProductList(bool manual, std::function<void()> onEnd = {});
    /// Always ends, also when the shop is empty or no answer comes.
    Routine CoRefreshProductList(bool manual, std::function<void()> onEnd = {});

    // Lookups

    Shared<CShopProductData> GetProductData(int id) const { return m_ProductDic.ValueOr(id); }
    bool GetProductData(int id, Shared<CShopProductData>& product) const {
        product = GetProductData(id);
        return product != nullptr;
    }
    Products GetProductList() const { return m_ProductDic.Values(); }
    Products GetProductList(PRODUCT_CATEGORY category) const;
    Products GetProductListByGroup(int groupID) const;
    static bool IsAnyBuyFree(const Products& products);
    /// The lowest step of a group that is not bought out, or else its top step.
    int CheckCurrentProductIDByGroup(int groupID) const;
    int GetActiveStepUpPackageGroupID() const;
    /// Whether the product is a discounted one, with `price` to show as the price before.
    bool TryGetOriginalPrice(int id, std::string& price) const;
    static std::string GetPrimiumPackNextLevelPrice();
    /// Empty for a product that is no subscription.
    static std::string GetSubScribeProductImgName(int id);
    static bool IsPurchasablePackageGroup(int rowID);

    // Custom packages. A choice is a row of its line, counted from 1, or 0.

    void SetCustomPackage(WSShopCustomPackageData package);
    void SetCustomPackage(const std::vector<WSShopCustomPackageData>& packages);
    /// The stored choices, without those that can no longer be bought; null if there are none.
    std::vector<int>* GetCustomPacakge(int id);
    /// The same as ids of package rows.
    std::optional<std::vector<int>> GetCustomPacakgeIDList(int id) const;

    // Tabs

    /// With a window's record, only that window's tabs.
    CUtils::ProductsByTab SetProductListByType(Row<CProductCategoryGroupTemplet> window = nullptr) const;
    static Row<CEventDungeonTemplet> GetEventShopDungeonTemplet(int eventDungeonID);
    static bool CheckProductSubCategoryGroup(Row<CProductTemplet> product, CUIEnums::PRODUCT_SUBCATEGORY_GROUP group) {
        return CUtils::CheckProductSubCategoryGroup(product, group);
    }
    PRODUCT_MAIN_CATEGORY GetMainCatergoryType(SHOP_TAB_TYPE tab) const;
    SHOP_TAB_TYPE GetShopTabType(PRODUCT_CATEGORY category) const;
    static bool IsShowShopTabType(SHOP_TAB_TYPE) { return true; }
    bool IsHaveAnyProductMainCategory(PRODUCT_MAIN_CATEGORY category) const;
    bool IsHaveAnyProductShopTabType(SHOP_TAB_TYPE tab) const;

    // Buying

    /// Tells the player if a purchase cannot start.
    static bool CheckBuy(const Shared<CShopProductData>& product);
    void OnClickItemSlot(const CShopBuyDatas::CShopBuyDataForItemSlot& data);
    void OnClickPackageItemSlot(const CShopBuyDatas::CShopBuyDataForPackage& data);
    /// Buys one package, and says whether that worked; the buyer raises the product's buy count.
    Shared<WindowResult<bool>> PurchaseProduct(int id);
    void PurchaseBattlePass(const CShopBuyDatas::CShopBuyDataForBattlePass& data);
    /// Sends again the store payments whose grant was not heard of, such as one that a closed game left.
    void FinishStorePurchases();
    static void LockAllWindows();
    static void UnLockAllWindows();

    // Opening a shop. Windows are named by their class.

    void OpenShopPopup(SHOP_TAB_TYPE tab, int subType = 0, int productID = 0);
    void OpenShopPopup(Row<CProductCategoryGroupTemplet> window);
    void MoveToShop(const Shared<CShopProductData>& product);
    static bool IsShopUnLock(std::string_view windowName, bool showMessage);

    OrderedMap<PRODUCT_MAIN_CATEGORY, std::vector<SHOP_TAB_TYPE>> m_MainCategoryShopTabTypeListDic;
    OrderedMap<SHOP_TAB_TYPE, std::vector<PRODUCT_CATEGORY>> m_ShopTabTypeProductCategoryListDic;

    /// Has the stand-in store take its payments through the server, where the side of it that signs receipts lives.
    static void ConnectStorePayments();

private:
    Shared<CShopProductData> AddProduct(const WSProductSimpleData& state);
    void AlignPeriodPackages();
    Routine CoBuyProduct(CShopBuyDatas::CShopBuyDataForPackage data);
    /// `countPurchase`: the product's buy count rises here; a buyer that counts it itself passes false.
    Routine CoPurchasePackage(int id, int count, std::function<void(bool bought)> onEnd, bool countPurchase = true);
    Routine CoPayAtStore(Shared<CShopProductData> product, Shared<std::string> receipt);
    static Routine TakeSubscriptionDay(Shared<CShopProductData> product);
    static void ConfigureStoreDialog();
    Routine CoFinishStorePurchase(int id, std::string receipt);

    OrderedMap<int, Shared<CShopProductData>> m_ProductDic;
    OrderedMap<int, std::vector<int>> m_CustomPackageDic;
    RoutineHandle m_CoBuyProduct;
    bool m_FinishingStorePurchases = false;
};
