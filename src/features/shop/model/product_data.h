#pragma once

#include "base/date_time.h"
#include "base/pointers.h"
#include "data/enums/display_enums.h"
#include "data/shop/product_records.h"
#include "net/wire/account_records.h"
#include "net/wire/shop_records.h"
#include "ui/dialogs/scheduler_data.h"

class CUIDisplayItem;
class Sprite;
struct CProductPackageGroupTemplet;
struct CProductTemplet;

/// The price of a product that is sold for money, as the player reads it. Empty if it has none.
std::string StorePriceText(int productID);

class CShopProductData;
/// Which package stays current once every reward of the chain has been taken.
enum class GrowChainEnd {
    LastWithPaidLine,  ///< the last that has a paid line (the grow package page)
    LastOfAll,         ///< only the last of all the grow packages (a product's red dot)
};
/// The grow package of the chain that is on now: the first by `Order` with a reward still to take, of the valid grow
/// packages among `products`; at the chain's end the one that `end` names stays. Null when none.
Shared<CShopProductData> CurrentGrowPackage(std::vector<Shared<CShopProductData>> products,
                                            GrowChainEnd end = GrowChainEnd::LastWithPaidLine);

/// A row of the product table, joined with the account's purchases of it. All but `IsValidProduct` need the row.
class CShopProductData : public ISimpleSchedulerData {
public:
    enum class SHOP_BUY_CHECK { ENABLE, LIMIT_COUNT, LIMIT_TIME, EXPIRED, DISABLE, NEED_CHARACTER };

    CShopProductData() = default;
    explicit CShopProductData(const WSProductSimpleData& state) { Init(state); }

    /// A date that the state leaves out keeps its value.
    void Init(const WSProductSimpleData& state);
    void SetNewProduct(DateTime start);
    /// Ends a package that goes with the pick-up banner when that does.
    void SetPickupDate();
    void AddBuyCount(int count) { BuyCount = int16_t(int64_t(BuyCount) + count); }

    bool IsExpired() const;
    TimeSpan RemainTime() const;
    TimeSpan ResetDelay() const;

    virtual int Price() const;
    /// While the discount lasts it covers the whole count.
    int64_t Cost(int count) const;
    std::string PriceText() const;
    std::string ProductName() const;

    SHOP_BUY_CHECK IsBuy() const;
    bool IsBuyable() const { return IsBuy() == SHOP_BUY_CHECK::ENABLE; }
    bool IsBuyFree() const;
    /// Whether the player can pay for so many.
    bool IsPurchasable(int count) const;
    /// Whether the limits allow another.
    bool IsPurchasable() const { return !IsBoughtOut() && !IsPieceLimitReached(); }
    bool IsBoughtOut() const;
    /// Whether it may be shown at all.
    bool IsValidProduct() const;
    static bool IsContentLocked(PRODUCT_CATEGORY category);
    bool IsCurrentProductInGroup() const;
    bool CheckRedDot() const;
    /// Tells the player if not.
    bool IsEnableStoreData() const;

    bool GetIsDiscountProduct() const;
    /// The cheaper variant of a transcendence pack, if the player holds the item that unlocks it.
    Shared<CShopProductData> GetDiscountItemProductData() const;

    std::vector<Shared<CUIDisplayItem>> GetRewardItems() const;
    ASSET_TYPE GetAssetType() const;
    Shared<Sprite> GetIcon(bool ofAsset) const;

    int ProductID = 0;
    int16_t BuyCount = 0;  ///< In the present period.
    DateTime ExpiryDate;
    DateTime ResetTime;  ///< It is held back until then.
    Row<CProductTemplet> Templet;
    std::vector<CUIEnums::UI_PACKAGE_TAG> TagImageList;
    bool IsNewProduct = false;  ///< The windows clear it once the player has seen the product.

private:
    bool IsPieceLimitReached() const;
    bool IsClosed() const;
};

/// One slot of the home base's limited shop.
class CLimitedPersonalShopProductData : public CShopProductData {
public:
    int Price() const override;
    UI_REWARD_ITEM_TYPE GetUIItemType() const;

    uint8_t DiscountRate = 0;  ///< In percent.
    int m_Slot = 0;            ///< From 1.
    int Num = 0;               ///< A purchase sends it back as its `SelectIndex`.
    int ItemID = 0;
    std::vector<int> OptionList;
    std::vector<WSSubOption> SubOptionList;
};

/// Fills one slot of the home base's limited shop from the service's answer.
class CLimitedPersonalShopProductDataBuilder {
public:
    CLimitedPersonalShopProductDataBuilder& SetBase(const WSProductSimpleData& state);
    CLimitedPersonalShopProductDataBuilder& SetSlot(int slot);
    CLimitedPersonalShopProductDataBuilder& SetDiscountRate(uint8_t rate);
    CLimitedPersonalShopProductDataBuilder& SetItemID(int itemID);
    CLimitedPersonalShopProductDataBuilder& SetNum(int num);
    CLimitedPersonalShopProductDataBuilder& SetOptionList(const std::vector<int>& options);
    CLimitedPersonalShopProductDataBuilder& SetSubOptionList(const std::vector<WSSubOption>& options);
    /// The same product on every call.
    Shared<CLimitedPersonalShopProductData> Build() const { return m_ProductData; }

private:
    Shared<CLimitedPersonalShopProductData> m_ProductData = MakeShared<CLimitedPersonalShopProductData>();
};

/// One line of a package whose contents the player chooses.
struct CShopCustomPackageData {
    int GroupID = 0;
    int LineID = 0;
    std::vector<Row<CProductPackageGroupTemplet>> TempletList;
    int SelectedPackageID = 0;     ///< Part of the record as the package pages keep it; the shop leaves it alone.
    int SelectedPackageIndex = 0;  ///< From 1; 0 while nothing is chosen.
    std::vector<int> RewardList;   ///< The same.
};
