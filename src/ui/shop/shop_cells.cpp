/*
 * Draws products in the shop: a buy button, a list cell, the list's selection and a slot that
 * shows a single product. A cell shows its goods, limit label, tags, lock and price, and hands a
 * cash product to the buy button, which writes the store price and runs its own countdown. Cells
 * are recycled, so each update must undo what the former product left, above all a running
 * countdown that would later disable the cell. The limit label and the discounted price are worked
 * out in helper functions that do not touch the cell. Sprites and face icons taken by the single
 * slot have to be given back, either when they are replaced or in Release.
 */
#include "ui/shop/shop_cells.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "base/numeric.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/product_data.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/asset_names.h"
#include "ui/display/item_names.h"
#include "ui/display/number_texts.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/text_colors.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// A type outside this list makes SetItemThumbnail return false, so a new goods type shows no
// thumbnail in the cells until it is added here.
bool ShowsGoodsThumbnail(PRODUCT_GOODS_TYPE type) {
    using enum PRODUCT_GOODS_TYPE;
    switch (type) {
        case PGT_GOLD:
        case PGT_CRYSTAL:
        case PGT_EFFECTION:
        case PGT_ITEM:
        case PGT_IRREGULAR_INFILTRATE_ITEM:
        case PGT_TICKET:
        case PGT_CHARACTER_PIECE:
        case PGT_FRAME:
        case PGT_ADVENTURE_TITLE: return true;
        default: return false;
    }
}

// Only these two categories use the cell's first countdown line. Arena goods have the second one,
// and other categories show no countdown in the cell.
bool IsTimedPackage(const CProductTemplet& row) {
    return row.ProductCategory == PRODUCT_CATEGORY::PC_PACKAGE || row.ProductCategory == PRODUCT_CATEGORY::PC_GPG;
}

}  // namespace

// Buy button

void CUIShopBuyButton::Setup(Row<CProductTemplet> product) {
    // A null row leaves the button as it was. The three overloads build on one another: the one
    // for a product calls this one, and this one works out the price text and passes it to the one
    // below.
    if (!product) return;
    m_bProductAvailable = true;
    m_ProductID = product->ID;
    m_CoFetchProduct.Stop();

    std::string price;
    // Free is tested before the way of paying, so a cash product priced 0 reads as free and the
    // store is not asked.
    if (product->PriceValue == 0) {
        price = GetML("SYS_SHOP_PRICE_FREE");
    } else if (product->ProductBuyType == PRODUCT_BUY_TYPE::PBT_CASH) {
        // The stand-in store knows every price at once, so there is nothing to wait for.
        price = StorePriceText(product->ID);
        if (price.empty()) price = GetML("SYS_PURCHASE_NOT_AVAILABLE");
    } else {
        price = Format("{0:N0}", product->PriceValue);
    }

    if (m_NameText) {
        // The sub text is shown only for packages that are sold until the end of a period. The
        // node is switched both ways, since the button may have shown such a package before.
        const bool period = product->ProductCategory == PRODUCT_CATEGORY::PC_PACKAGE &&
                            product->ProductResetType == PRODUCT_RESET_TYPE::PRT_PERIOD_END;
        m_NameText->GetNode()->SetActive(period);
        if (period) m_NameText->SetText(product->ProductSubText());
    }
    Setup(product, price);
}

void CUIShopBuyButton::Setup(Row<CProductTemplet> product, const std::string& priceText) {
    if (!product) return;
    const auto icon = CUtilUI::GetProductBuyIcon(product, false);
    m_PriceImage->GetNode()->SetActive(bool(icon));
    if (icon) m_PriceImage->SetSprite(icon);
    m_PriceText->SetText(priceText);
    // The countdown of the former product ends here, which is why the product overload may start a
    // new one only after this call.
    m_CoCheckTime.Stop();
}

// Reads m_CurrentPackageData, so that field has to be set for the same product first. A product
// that no popup offer sells passes the last test; one that has an offer needs it to be registered.
bool CUIShopBuyButton::CanBuy(const CShopProductData& product) const {
    return product.IsBuyable() && product.IsPurchasable(1) &&
           (!m_CurrentPackageData || m_CurrentPackageData->IsRegistered);
}

void CUIShopBuyButton::Setup(const Shared<CShopProductData>& shared) {
    if (!shared || !shared->Templet) return;
    const CShopProductData& product = *shared;
    // This has to come first: it stops the old countdown, and would stop the new one too if it ran
    // after the start at the end of this method.
    Setup(product.Templet);
    m_CurrentPackageData = CPopupPackageManager::Instance().GetPopupPackageData(product.ProductID);
    if (m_BuyButton) m_BuyButton->SetInteractable(CanBuy(product));
    // Without a limit object nothing further is shown and no countdown is started, so the button's
    // state then stays as set above.
    if (!m_LimitObj) return;
    m_LimitObj->SetActive(false);

    const auto& row = *product.Templet;
    // This category uses the time line for a count and needs no ticking: with a limit of 5 and 2
    // bought, the text is built from 3 left of 5.
    if (row.ProductCategory == PRODUCT_CATEGORY::PC_TRANSCENDENT_PACK) {
        m_LimitObj->SetActive(true);
        if (m_LimitTimeText)
            m_LimitTimeText->SetText(CUtilUI::GetShopProductResetCountText(
                row.ProductResetType, row.MaxBuyCount - product.BuyCount, row.MaxBuyCount));
        return;
    }
    if (!CanBuy(product)) return;
    // The product's own end of sale, or else the end of the offer that sells it.
    const auto& offer = m_CurrentPackageData;
    if (product.RemainTime() <= TimeSpan::Zero() && (!offer || offer->RemainTime() <= TimeSpan::Zero())) return;
    m_LimitObj->SetActive(true);
    m_CoCheckTime = Run(CoCheckTime(shared));
}

Routine CUIShopBuyButton::CoCheckTime(Shared<CShopProductData> product) {
    const Shared<CPopupPackageData> offer = m_CurrentPackageData;
    // The remaining time is asked for anew on each pass instead of being counted down, so a late
    // wake-up does not add up to a wrong display. With an offer its time is used, else the
    // product's own.
    const auto left = [&] { return offer ? offer->RemainTime() : product ? product->RemainTime() : TimeSpan::Zero(); };
    while (left() > TimeSpan::Zero()) {
        if (m_LimitTimeText)
            m_LimitTimeText->SetText(GetML("SYS_GUILD_RAID_TIME_INFO", CUtilUI::GetRemainTimeText(left())));
        co_await WaitSeconds(1);
    }
    if (m_LimitObj) m_LimitObj->SetActive(false);
    // An offer whose time is over sells no more.
    if (product && m_BuyButton)
        m_BuyButton->SetInteractable(!offer && product->IsBuyable() && product->IsPurchasable(1));
}

void CUIShopBuyButton::OnClickBuy() {
    if (!m_bProductAvailable || !OnClickBuyAction) return;
    // The handler is copied before the call, so that it can replace or clear OnClickBuyAction, for
    // instance by setting the button up again, without destroying the function that is still
    // running.
    const auto action = OnClickBuyAction;
    action(m_ProductID);
}

// Product cell

int CUIShopScrollCell::DiscountedPrice(const CProductTemplet& product) {
    // The product of rate and price is formed in 64 bits, as it can exceed an int. The fraction is
    // dropped, not rounded: 15 per cent off 999 gives 85 * 999 = 84915, then 849.15, and so 849.
    const int64_t scaled = int64_t(100 - product.DiscountRate) * product.PriceValue;
    return int(TruncateToInt64(float(scaled) / 100.0f));
}

std::string CUIShopScrollCell::DiscountCountText(const CShopProductData& product) {
    // The frame that stands for a discount count says how much of it is left, and nothing once it is used up.
    const CProductTemplet& row = *product.Templet;
    // A limit of 0 also ends here, since no count is below it. With a limit of 3 and 1 bought, the
    // text is built from 2 left of 3.
    if (product.BuyCount >= row.DiscountLimitCount) return {};
    return GetML("SYS_DISCOUNT_PURCHASE_COUNT", row.DiscountLimitCount - product.BuyCount, row.DiscountLimitCount);
}

// Returns the text and reports through frameShown whether its frame belongs on screen. The two are
// decided apart: a product with a used-up discount count and no buy limit keeps the frame but has
// no text.
std::string CUIShopScrollCell::LimitLabel(const CShopProductData& product, bool& frameShown) {
    const CProductTemplet& row = *product.Templet;
    const bool discountCount = row.DiscountLimitCount > 0;
    // Set before the first return, so that the caller gets a defined value on every path.
    frameShown = false;
    if (row.ProductResetType == PRODUCT_RESET_TYPE::PRT_PERIOD_END) return {};

    if (row.ProductCategory == PRODUCT_CATEGORY::PC_PIECE &&
        row.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE) {
        const auto character = CharacterTables::Instance().GetCharacterTemplet(row.ProductGoodsID);
        frameShown = discountCount;
        if (!character) return DiscountCountText(product);
        const GrowthTables& growth = GrowthTables::Instance();
        // The total is reckoned from the star the hero starts with, and the same lookup for the
        // owned hero's present star tells what is still needed from there. If these give 300 and
        // 200 and 50 pieces are in the inventory, held is 50 + (300 - 200) = 150, shown against
        // 300. Held is capped at the total, so surplus pieces do not push it past the end.
        const int most = growth.GetCharacterPieceMaxCountWithCharacterID(row.ProductGoodsID, character->BasicStar, 0);
        int64_t held = CPlayer::CharacterInventory().GetPieceCount(row.ProductGoodsID);
        // Pieces already spent on the owned hero's stars count as held.
        if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(row.ProductGoodsID))
            held += most - growth.GetCharacterPieceMaxCountWithCharacterID(row.ProductGoodsID, owned->Star(), 0);
        frameShown = most >= 1 || discountCount;
        return CUtilUI::GetShopProductResetCountText(row.ProductResetType, std::min<int64_t>(held, most), most);
    }

    if (row.ProductGroupID == 0) {
        // A discount count takes precedence over the buy limit until it is used up. With a
        // discount count of 2 and a limit of 10, one purchase shows 1 left of 2, and two purchases
        // show 8 left of 10.
        if (product.BuyCount < row.DiscountLimitCount) {
            frameShown = true;
            return DiscountCountText(product);
        }
        frameShown = row.MaxBuyCount >= 1 || discountCount;
        // A product without a limit has nothing to count down once its discount is used up: "-2/0" would be wrong.
        if (row.MaxBuyCount < 1) return {};
        return CUtilUI::GetShopProductResetCountText(row.ProductResetType, row.MaxBuyCount - product.BuyCount,
                                                     row.MaxBuyCount);
    }

    frameShown = discountCount;
    if (row.MaxBuyCount < 1) return DiscountCountText(product);
    const ProductTables& tables = ProductTables::Instance();
    // Products of one group share their limit, so both figures are taken over the group and not
    // from this row alone. A total of 10 with 4 used gives 6 left of 10.
    const int total = tables.GetProducTempletsBySameGroupMaxCount(row.ProductGoodsType, row.ProductGroupID);
    const int used =
        tables.GetProducTempletsBySameGroupbyCount(row.ID, row.ProductGoodsType, row.ProductGroupID, product.BuyCount);
    frameShown = total >= 1 || discountCount;
    return CUtilUI::GetShopProductResetCountText(row.ProductResetType, total - used, total);
}

void CUIShopScrollCell::UpdateContent(const Shared<CShopProductData>& product) {
    // Stopped before the null check too: the old routine would otherwise go on writing the former
    // product's time into the cell and disable it at the end.
    m_CoCheckTime.Stop();
    if (!product || !product->Templet) return GetNode()->SetActive(false);
    const CProductTemplet& row = *product->Templet;
    GetNode()->SetName(std::to_string(row.ID));

    m_NameText->SetText(row.ProductName());

    bool frameShown = false;
    const std::string limit = LimitLabel(*product, frameShown);
    // A hero sold in pieces is named by its pieces, once its record is known.
    if (row.ProductCategory == PRODUCT_CATEGORY::PC_PIECE &&
        row.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE &&
        CharacterTables::Instance().GetCharacterTemplet(row.ProductGoodsID))
        m_NameText->SetText(CUtilUI::GetPieceName(row.ProductGoodsID));
    m_ResetCountText->SetText(limit);
    m_ResetCountText->GetNode()->SetActive(!limit.empty());
    m_LimitObj->SetActive(frameShown);

    m_RibbonObj->SetActive(false);
    m_TagImage->GetNode()->SetActive(false);
    // There is one tag image, so if several tags have an icon the last of them stays. The FIRST
    // tag uses the ribbon instead and can appear together with an icon.
    for (const auto tag : product->TagImageList) {
        if (tag == CUIEnums::UI_PACKAGE_TAG::FIRST) {
            m_RibbonObj->SetActive(true);
            m_RibbonText->SetText(
                GetML(CPlayer::IsJapanUserIgnoreNationKR() ? "SYS_PERCENT_TAG_JPN_01" : "SYS_PURCHASE_FIRST_PACKAGE"));
        } else if (const auto icon = CUICommonSprites::GetIcon(tag, false)) {
            m_TagImage->SetSprite(icon);
            m_TagImage->GetNode()->SetActive(true);
        }
    }

    m_ProductIconImage->GetNode()->SetActive(false);
    m_ItemThumbnailSlot->GetNode()->SetActive(false);
    // An icon name of "0" means none, just like an empty one, and the goods' own thumbnail is
    // used. When a name is given but no texture is found, both pictures stay hidden.
    if (row.ProductIcon.empty() || row.ProductIcon == "0") {
        if (SetItemThumbnail(m_ItemThumbnailSlot, *product)) m_ItemThumbnailSlot->SetShowCount(false);
    } else if (const auto texture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_Shop, row.ProductIcon)) {
        m_ProductIconImage->SetTexture(texture);
        m_ProductIconImage->GetNode()->SetActive(true);
    }

    m_SlotDim->SetActive(!product->IsBuyable());

    m_LockObj->SetActive(false);
    // A NeedCharacterID of 0 asks for no hero. The lock is shown even if the hero's record is not
    // found, only with an empty name in the text.
    if (row.NeedCharacterID != 0 && !CPlayer::CharacterInventory().GetCharacterByID(row.NeedCharacterID)) {
        const auto hero = CharacterTables::Instance().GetCharacterTemplet(row.NeedCharacterID);
        m_LockObj->SetActive(true);
        m_LockText->SetText(GetML("SYS_PRODUCT_NEED_CHARACTER_SLOT", hero ? hero->NameIDSymbol.GetText() : ""));
    }

    // Free products that do not reset get no red dot; it marks those that can be claimed free
    // again after a reset.
    m_RedDotObj->SetActive(product->IsBuyFree() && row.ProductResetType != PRODUCT_RESET_TYPE::PRT_NONE);

    // Must follow the limit frame's setting above: a discounted price switches that frame on, and
    // the earlier line would switch it off again.
    SetPrice(product);
    // An expired countdown leaves the cell's button disabled, so a recycled cell has to be enabled
    // again, and before a new countdown starts.
    SetBuyInteractable(true);

    // Packages count down in the first line, the arena's goods in the second; one routine ticks both.
    bool counting = false;
    if (m_LimitTimeObj) {
        product->SetPickupDate();
        const bool running = IsTimedPackage(row) && product->RemainTime() > TimeSpan::Zero();
        m_LimitTimeObj->SetActive(running);
        counting = running;
    }
    if (m_LimitTimeObj_02) {
        const bool running =
            row.ProductCategory == PRODUCT_CATEGORY::PC_PVP && product->RemainTime() > TimeSpan::Zero();
        m_LimitTimeObj_02->SetActive(running);
        counting = counting || running;
    }
    if (counting) m_CoCheckTime = Run(CoCheckLimitTIme(product));
}

// The result tells whether the slot is shown. This method only ever switches the slot on, so the
// caller has to hide it beforehand, as UpdateContent does.
bool CUIShopScrollCell::SetItemThumbnail(const Handle<CUIItemThumbnailSlot>& slot, const CShopProductData& product) {
    const CProductTemplet& row = *product.Templet;
    // Goods that have no thumbnail, and an item whose record is missing, leave the slot hidden: a recycled cell
    // would otherwise show the goods of the product it showed before.
    if (!ShowsGoodsThumbnail(row.ProductGoodsType)) return false;
    if (row.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_ITEM &&
        !ItemTables::Instance().GetItemTemplet(row.ProductGoodsID)) {
        CDebug::LogError(Format("Item Templet not Found!! [{0}]", row.ProductGoodsID));
        return false;
    }
    slot->SetProductData(product);
    slot->GetNode()->SetActive(true);
    return true;
}

void CUIShopScrollCell::SetPrice(const Shared<CShopProductData>& shared) {
    const CShopProductData& product = *shared;
    const CProductTemplet& row = *product.Templet;
    m_ShopBuyDiscountButton->SetActive(false);
    m_DiscountRateObj->SetActive(false);

    // For cash the whole price area is left to the buy button, which also decides for itself
    // whether it can be pressed. The discount parts were hidden above and stay so.
    if (row.ProductBuyType == PRODUCT_BUY_TYPE::PBT_CASH) {
        m_BuyButton->SetActive(false);
        m_ShopBuyButton->GetNode()->SetActive(true);
        m_ShopBuyButton->Setup(shared);
        return;
    }
    m_ShopBuyButton->GetNode()->SetActive(false);
    m_BuyButton->SetActive(true);

    const auto icon = CUtilUI::GetProductBuyIcon(product.Templet, false);
    m_BuyIconImages->GetNode()->SetActive(bool(icon));
    if (icon) m_BuyIconImages->SetSprite(icon);
    // The discount holds only while its count lasts, so a rate with a DiscountLimitCount of 0 has
    // no effect here. A price of 500 with a rate of 20 shows 500, 400 and 20%.
    const bool discounted = row.PriceValue != 0 && row.DiscountRate > 0 && product.BuyCount < row.DiscountLimitCount;
    // The discount shows the old and the new price in place of the price line's own figure.
    m_BuyCostText->GetNode()->SetActive(!discounted);
    if (discounted) {
        m_ShopBuyDiscountButton->SetActive(true);
        m_LimitObj->SetActive(true);
        m_DiscountBeforePriceText->SetText(CUtilUI::GetNumberText(row.PriceValue));
        m_DiscountAfterPriceText->SetText(CUtilUI::GetNumberText(DiscountedPrice(row)));
        m_DiscountRateObj->SetActive(true);
        m_DiscountRateText->SetText(Format("{0}%", row.DiscountRate));
    } else if (row.PriceValue == 0) {
        m_BuyCostText->SetText(GetML("SYS_SHOP_PRICE_FREE"));
    } else {
        m_BuyCostText->SetText(CUtilUI::GetNumberText(row.PriceValue));
    }
}

// Holds its own share of the product while waiting. Both lines receive the same text, and
// UpdateContent has already decided which of them is visible. When the time runs out the cell
// stays in the list but can no longer be pressed, until its next update.
Routine CUIShopScrollCell::CoCheckLimitTIme(Shared<CShopProductData> product) {
    while (product->RemainTime() > TimeSpan::Zero()) {
        const std::string left = GetML("SYS_GUILD_RAID_TIME_INFO", CUtilUI::GetRemainTimeText(product->RemainTime()));
        if (m_LimitTimeText) m_LimitTimeText->SetText(left);
        if (m_LimitTimeText_02) m_LimitTimeText_02->SetText(left);
        co_await WaitSeconds(1);
    }
    if (m_LimitTimeObj) m_LimitTimeObj->SetActive(false);
    SetBuyInteractable(false);
    if (m_LimitTimeObj_02) m_LimitTimeObj_02->SetActive(false);
}

void CUIShopScrollCell::SetBuyInteractable(bool interactable) {
    // The button sits on the cell's own node; a cell built without one is simply skipped.
    if (const auto button = GetNode()->GetComponent<CUIButton>()) button->SetInteractable(interactable);
}

void CUIShopScrollCell::Release() {
    m_CoCheckTime.Stop();
    if (m_ItemThumbnailSlot) m_ItemThumbnailSlot->Release();
}

// Product list

void CUIShopScrollView::Release() {
    CUIReuseScrollView::Release();
    // -1 stands for no selection throughout this class.
    m_CurrentSelectIndex = -1;
}

void CUIShopScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CShopProductData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // Each cell asks the list whether it is selected, so the choice is stored in one place. The
    // test for index >= 0 keeps a cell whose index is -1 from matching the -1 of no selection.
    if (const auto select = cell.As<IReuseCellSelect>())
        select->IsSelectFunc = Guard([this](int index) { return index >= 0 && index == m_CurrentSelectIndex; });
}

void CUIShopScrollView::SelectCell(const Shared<CShopProductData>& product) {
    if (!product) return;
    const auto& entries = *CellData();
    const auto found = std::ranges::find(entries, product);
    // A product that is not in the list clears the selection, while a null one leaves it alone.
    m_CurrentSelectIndex = found == entries.end() ? -1 : int(found - entries.begin());
    UpdateCellsSelection();
}

void CUIShopScrollView::ClearSelectCells() {
    m_CurrentSelectIndex = -1;
    UpdateCellsSelection();
}

// One product on its own

int CUIShopProductSlot::BoxIndex(PRODUCT_GOODS_TYPE goodsType, ITEM_GRADE grade) {
    // Box 0 is for everything that is not an item, and items follow by grade: a grade of value 2
    // uses box 3. The box lists set up in the layout have to keep this order.
    return goodsType == PRODUCT_GOODS_TYPE::PGT_ITEM ? int(grade) + 1 : 0;
}

void CUIShopProductSlot::SetBox(PRODUCT_GOODS_TYPE goodsType, ITEM_GRADE grade) {
    const bool item = goodsType == PRODUCT_GOODS_TYPE::PGT_ITEM;
    m_NameText->SetColor(CUtilUI::HexToColor(item ? 0xFFFDF3FF : 0x282828FF));
    const Color counts = CUtilUI::HexToColor(item ? 0xE0C989FF : 0x56719CFF);
    m_ResetCountText->SetColor(counts);
    m_InventoryCountText->SetColor(counts);
    const int index = BoxIndex(goodsType, grade);
    // Exactly the matching entry is on. If a list has no entry at this index, all of its boxes are
    // off.
    for (size_t i = 0; i < m_BoxBg.size(); ++i) m_BoxBg[i]->SetActive(int(i) == index);
    for (size_t i = 0; i < m_BoxGradient.size(); ++i) m_BoxGradient[i]->SetActive(int(i) == index);
}

void CUIShopProductSlot::Release() {
    CUIFaceIcon::Return(m_FaceIcon);
    // The name is cleared along with the icon, so that the two fields keep describing the same
    // thing when SetData compares them.
    m_strLoadedIcon.clear();
    if (!m_ThumbnailImage) return;
    if (const auto sprite = m_ThumbnailImage->GetSprite()) {
        // The sprite goes back to the manager while the image still knows it; afterwards the image
        // is emptied, so a second Release does not return it twice.
        CResourceManager::Instance()->ReturnSprite(sprite);
        m_ThumbnailImage->SetSprite(nullptr);
        m_ThumbnailImage->GetNode()->SetActive(false);
    }
}

void CUIShopProductSlot::SetData(const Shared<CShopProductData>& product) {
    if (!product || !product->Templet) return;
    const CProductTemplet& row = *product->Templet;
    using enum PRODUCT_GOODS_TYPE;
    GetNode()->SetName(std::to_string(row.ID));
    m_NameText->SetText(row.ProductName());

    if (row.ProductResetType != PRODUCT_RESET_TYPE::PRT_NONE) {
        int64_t left = row.MaxBuyCount - product->BuyCount, most = row.MaxBuyCount;
        // For a grouped product both figures are replaced by those of the whole group, as in the
        // cell's limit label.
        if (row.ProductGroupID != 0) {
            const ProductTables& tables = ProductTables::Instance();
            most = tables.GetProducTempletsBySameGroupMaxCount(row.ProductGoodsType, row.ProductGroupID);
            left = most - tables.GetProducTempletsBySameGroupbyCount(row.ID, row.ProductGoodsType, row.ProductGroupID,
                                                                     product->BuyCount);
        }
        m_ResetCountText->SetText(CUtilUI::GetShopProductResetCountText(row.ProductResetType, left, most));
    }
    m_ResetCountText->GetNode()->SetActive(row.ProductResetType != PRODUCT_RESET_TYPE::PRT_NONE);
    m_InventoryCountText->GetNode()->SetActive(false);
    // Hidden at the start and shown again only for the pieces of an owned hero, so other goods do
    // not keep a face from before.
    m_PieceTm->SetActive(false);

    const bool ownIcon = !row.ProductIcon.empty() && row.ProductIcon != "0";
    const auto showSprite = [this](const std::string& name) {
        // Returns the sprite being replaced before taking the next, so each one taken is given
        // back once, however often the slot changes its product.
        if (const auto old = m_ThumbnailImage->GetSprite()) CResourceManager::Instance()->ReturnSprite(old);
        m_ThumbnailImage->SetSprite(
            CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name, false));
        m_ThumbnailImage->GetNode()->SetActive(true);
    };
    if ((row.ProductGoodsType == PGT_GOLD || row.ProductGoodsType == PGT_CRYSTAL) && !ownIcon) {
        showSprite(CUtilUI::GetFixedRewardIconName(row.ProductGoodsType == PGT_GOLD ? UI_ASSET_TYPE::CREDIT
                                                                                    : UI_ASSET_TYPE::CRISTAL_FREE));
        // The empty grade has no influence here, because SetBox looks at the grade only for items.
        SetBox(row.ProductGoodsType, {});
    } else if (row.ProductGoodsType == PGT_PACKAGE || row.ProductGoodsType == PGT_GOLD ||
               row.ProductGoodsType == PGT_CRYSTAL) {
        showSprite(row.ProductIcon);
        SetBox(row.ProductGoodsType, {});
    } else if (row.ProductGoodsType == PGT_ITEM) {
        const auto item = ItemTables::Instance().GetItemTemplet(row.ProductGoodsID);
        if (!item) return CDebug::LogError(Format("Item Templet not Found!! [{0}]", row.ProductGoodsID));
        showSprite(ownIcon ? row.ProductIcon : item->IconName);
        SetBox(row.ProductGoodsType, item->ItemGrade);
    } else if (row.ProductGoodsType == PGT_CHARACTER_PIECE) {
        const auto character = CharacterTables::Instance().GetCharacterTemplet(row.ProductGoodsID);
        // The count and the face need both the owned hero and its record. For a hero the player
        // does not own, only the name and the box are set.
        if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(row.ProductGoodsID); owned && character) {
            const int most = GrowthTables::Instance().GetCharacterPieceMaxCountWithCharacterID(
                row.ProductGoodsID, owned->Star(), row.MaxBuyCount);
            const int64_t held = CPlayer::CharacterInventory().GetPieceCount(row.ProductGoodsID);
            const std::string label = GetML("SYS_CHARACTER_PIECE_COUNT");
            // Only products of the piece category show the target as well: with 12 held and 50
            // needed the figures read 12/50, and in other categories just 12.
            m_InventoryCountText->SetText(row.ProductCategory == PRODUCT_CATEGORY::PC_PIECE
                                              ? Format("{0} {1}/{2}", label, held, most)
                                              : Format("{0} {1}", label, held));
            m_InventoryCountText->GetNode()->SetActive(true);
            m_PieceTm->SetActive(true);
            const std::string icon = CUtilUI::GetFaceIconName(character);
            // The face icon is kept when the name is unchanged. Otherwise the old one is returned
            // before a new one is fetched, and a failed fetch leaves the name empty.
            if (!m_FaceIcon || m_strLoadedIcon != icon) {
                CUIFaceIcon::Return(m_FaceIcon);
                m_FaceIcon = CUIManager::GetFaceIcon(icon, FACE_TYPE::PIECE, m_PieceTm);
                if (m_FaceIcon) m_FaceIcon->GetNode()->SetAsFirstSibling();
                m_strLoadedIcon = m_FaceIcon ? icon : std::string();
            }
        }
        SetBox(row.ProductGoodsType, {});
        // Hiding the image does not give its sprite back; that happens at the next showSprite or
        // in Release.
        m_ThumbnailImage->GetNode()->SetActive(false);
        m_NameText->SetText(CUtilUI::GetPieceName(row.ProductGoodsID));
    } else {
        SetBox(row.ProductGoodsType, {});
        m_ThumbnailImage->GetNode()->SetActive(false);
    }

    // The images are expected in the order gold, crystal, character piece. With any other number
    // of entries they are left untouched, and a product paid for in another way hides all three.
    if (m_BuyImages.size() == 3) {
        m_BuyImages[0]->GetNode()->SetActive(row.ProductBuyType == PRODUCT_BUY_TYPE::PBT_GOLD);
        m_BuyImages[1]->GetNode()->SetActive(row.ProductBuyType == PRODUCT_BUY_TYPE::PBT_CRYSTAL);
        m_BuyImages[2]->GetNode()->SetActive(row.ProductBuyType == PRODUCT_BUY_TYPE::PBT_CHARACTER_PIECE);
    }
    const bool free = row.PriceValue == 0;
    m_BuyCostText->SetText(free ? GetML("SYS_SHOP_PRICE_FREE") : CUtilUI::GetNumberText(row.PriceValue));
    m_BuyCostText->SetAlignment(free ? Alignment::MiddleCenter : Alignment::MiddleRight);
    m_SlotDim->SetActive(!product->IsBuyable());
    m_RedDotObj->SetActive(product->IsBuyFree() && row.ProductResetType != PRODUCT_RESET_TYPE::PRT_NONE);
}
