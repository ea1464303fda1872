/*
 * Fills the cells and pages of the shop's package, costume, offer and recommend lists. Opening a
 * page asks the shop manager for a refresh; its callback takes the full product list, narrows and
 * sorts it with PageProducts, hands the result to a scroll view and then reports the shown
 * products to ShowNewFlagItemNoti. The scroll views pass each product to a cell's UpdateContent,
 * and cells are reused, so state left by the previous product has to be reset there. A click
 * returns through OnClickAction, set in OnCreated, to OnClickPackageItemSlot, which goes to the
 * shop manager or opens a popup. Pages keep both lists: the narrowed one is shown, while the full
 * one travels with a purchase request.
 */
#include "ui/shop/package_pages.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/collections.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/dialogs/content_schedulers.h"
#include "ui/display/display_lists.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/buy_count_reward.h"
#include "ui/shop/intelligence_package_popup.h"
#include "ui/shop/package_banner.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// For nodes that may be unset. Nodes switched with SetActive directly are taken as present,
// because nothing tests them first.
void ShowIfThere(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// Package cell

std::string CUIShopScrollPackageCell::LimitText(const CShopProductData& product, bool& shown) {
    // Dereferenced without a test, so a caller must already know that the product has a row; both
    // UpdateContent methods return early when it has none.
    const CProductTemplet& row = *product.Templet;
    // The text and this flag are separate results. Each early return below leaves the flag false,
    // so the caller hides the frame.
    shown = false;
    if (row.ProductResetType == PRODUCT_RESET_TYPE::PRT_PERIOD_END) return {};

    int64_t most = 0;
    int64_t left = 0;
    // Character pieces are measured by what the character can take in, not by MaxBuyCount.
    if (row.ProductCategory == PRODUCT_CATEGORY::PC_PIECE &&
        row.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE) {
        const auto character = CharacterTables::Instance().GetCharacterTemplet(row.ProductGoodsID);
        if (!character) return {};
        const GrowthTables& growth = GrowthTables::Instance();
        // The full amount counts from the star the character starts with, so it stays the same
        // however far the player has raised it.
        most = growth.GetCharacterPieceMaxCountWithCharacterID(row.ProductGoodsID, character->BasicStar, 0);
        int64_t held = CPlayer::CharacterInventory().GetPieceCount(row.ProductGoodsID);
        // An owned character has already used up pieces, which are no longer in the inventory and
        // are added back. With 300 from the basic star, 200 from the present star and 30 in the
        // inventory, held becomes 30 + 300 - 200 = 130.
        if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(row.ProductGoodsID))
            held += most - growth.GetCharacterPieceMaxCountWithCharacterID(row.ProductGoodsID, owned->Star(), 0);
        // Surplus pieces must not push the first number past the second: 320 held of 300 gives
        // 300.
        left = std::min(held, most);
    } else if (row.ProductGroupID == 0) {
        // Written even without a limit; its frame stays hidden then.
        most = row.MaxBuyCount;
        // The cast makes this a 64-bit subtraction. A limit of 5 with 2 bought gives 3; without a
        // limit the result can be negative, but most is then 0 and the frame stays hidden.
        left = int64_t(row.MaxBuyCount) - product.BuyCount;
    } else if (row.MaxBuyCount >= 1) {
        // A chain counts down over all of its steps.
        const ProductTables& tables = ProductTables::Instance();
        // The row's own MaxBuyCount only decides whether this branch runs; both numbers come from
        // the group. If the tables give 6 allowed and 4 used, left is 2.
        most = tables.GetProducTempletsBySameGroupMaxCount(row.ProductGoodsType, row.ProductGroupID);
        left = most - tables.GetProducTempletsBySameGroupbyCount(row.ID, row.ProductGoodsType, row.ProductGroupID,
                                                                 product.BuyCount);
    } else {
        // A grouped product without a limit gets no text at all, unlike an ungrouped one.
        return {};
    }
    // Depends on the total, not on what is left, so a sold-out product still shows its count.
    shown = most > 0;
    return CUtilUI::GetShopProductResetCountText(row.ProductResetType, left, most);
}

void CUIShopScrollPackageCell::SetLimitCount(const Shared<CShopProductData>& product) {
    // Tested before the label, so the frame is hidden for these products even when the cell has no
    // label.
    if (product->Templet->ProductResetType == PRODUCT_RESET_TYPE::PRT_PERIOD_END) return m_LimitObj->SetActive(false);
    if (!m_ResetCountText) return;
    bool shown = false;
    const std::string text = LimitText(*product, shown);
    // Empty text is not written. The label may then keep the words of an earlier product, but they
    // sit in a frame that LimitText's early returns have asked to hide.
    if (!text.empty()) m_ResetCountText->SetText(text);
    m_LimitObj->SetActive(shown);
}

void CUIShopScrollPackageCell::UpdateContent(const Shared<CShopProductData>& product) {
    m_ProductData = product;
    // Only grouped period packages fill this list further down. It is emptied first because
    // OnCellClickDayIndex picks from it and every purchase request carries it, so old entries
    // would belong to another product.
    m_ProductList.clear();
    if (!product || !product->Templet) return GetNode()->SetActive(false);
    const CProductTemplet& row = *product->Templet;
    GetNode()->SetName(std::to_string(row.ID));

    // Every field is set again: the list hands this cell to another product as it scrolls.
    m_NameText->SetText(row.ProductName());
    // Pieces of a known character take their name from the product instead of the table row. If
    // the character has no row, the name written above stays.
    if (row.ProductCategory == PRODUCT_CATEGORY::PC_PIECE &&
        row.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE &&
        CharacterTables::Instance().GetCharacterTemplet(row.ProductGoodsID))
        m_NameText->SetText(product->ProductName());

    SetLimitCount(product);

    ShowIfThere(m_RibbonObj, false);
    m_TagImage->GetNode()->SetActive(false);
    // FIRST goes to the ribbon and every other tag to one shared image, so when several tags have
    // an icon, the last one in the list is the one seen.
    for (const auto tag : product->TagImageList) {
        if (tag == CUIEnums::UI_PACKAGE_TAG::FIRST) {
            ShowIfThere(m_RibbonObj, true);
            if (m_RibbonText)
                m_RibbonText->SetText(GetML(CPlayer::IsJapanUserIgnoreNationKR() ? "SYS_PERCENT_TAG_JPN_01"
                                                                                 : "SYS_PURCHASE_FIRST_PACKAGE"));
        } else if (const auto icon = CUICommonSprites::GetIcon(tag, false)) {
            m_TagImage->SetSprite(icon);
            m_TagImage->GetNode()->SetActive(true);
        }
    }

    // Hidden until a texture has really been loaded, so neither a missing texture nor a product
    // without an icon shows the previous picture.
    m_ProductIconImage->GetNode()->SetActive(false);
    const auto items = product->GetRewardItems();
    // Walks the slots, not the items, so that spare slots get switched off. With 4 slots, 2 items
    // fill slots 0 and 1 and hide the rest; of 6 items, the last two are not shown.
    for (size_t index = 0; index < m_ItemThumbnailSlots.size(); ++index) {
        const auto& slot = m_ItemThumbnailSlots[index];
        slot->GetNode()->SetActive(index < items.size());
        if (index < items.size()) slot->SetData(items[index], 1);
    }
    // The table marks a missing icon either with an empty field or with "0", and both skip the
    // load.
    if (!row.ProductIcon.empty() && row.ProductIcon != "0") {
        if (const auto texture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_Shop, row.ProductIcon)) {
            m_ProductIconImage->SetTexture(texture);
            m_ProductIconImage->GetNode()->SetActive(true);
        }
    }

    m_SlotDim->SetActive(!product->IsBuyable());
    // Being free is not enough: a free product with PRT_NONE as its reset type gets no dot.
    ShowIfThere(m_RedDotObj, product->IsBuyFree() && row.ProductResetType != PRODUCT_RESET_TYPE::PRT_NONE);

    // The parent is switched because it holds the day button. This comes before the early returns
    // below, so a cell that last showed two day buttons drops them whatever product it gets next.
    for (const auto& day : {m_BuyButtonDay1, m_BuyButtonDay7}) {
        if (day) day->GetNode()->Parent()->SetActive(false);
    }
    // Only cash products get a buy button here. The rest end at this point, with the product list
    // still empty.
    if (row.ProductBuyType != PRODUCT_BUY_TYPE::PBT_CASH) return m_ShopBuyButton->GetNode()->SetActive(false);
    m_ShopBuyButton->GetNode()->SetActive(true);
    m_ShopBuyButton->Setup(product);

    // Only packages that run for a period can come as a pair of day variants; all others keep the
    // single button set up above.
    if (row.ProductCategory != PRODUCT_CATEGORY::PC_PACKAGE ||
        row.ProductResetType != PRODUCT_RESET_TYPE::PRT_PERIOD_END)
        return;
    m_ProductList = CShopManager::Instance()->GetProductListByGroup(row.ProductGroupID);
    // With fewer than two products in the group there is nothing to choose between, so the single
    // button stays. The group's one entry, if any, remains in m_ProductList and goes along with a
    // purchase.
    if (m_ProductList.size() < 2) return;
    m_ShopBuyButton->GetNode()->SetActive(false);
    // The order here must match the order of the group list: entry 0 goes to the first button and
    // entry 1 to the second. Further entries get no button.
    const Handle<CUIShopBuyButton> days[] = {m_BuyButtonDay1, m_BuyButtonDay7};
    for (size_t index = 0; index < std::size(days); ++index) {
        if (!days[index]) continue;
        days[index]->GetNode()->Parent()->SetActive(true);
        // In range for both buttons, since the list was found to hold at least two products.
        days[index]->Setup(m_ProductList[index]);
    }
}

void CUIShopScrollPackageCell::OnCellClickDayIndex(int index) {
    // Valid indexes exist only while the cell shows a product with a filled group list; otherwise
    // the list is empty and every index is turned away.
    if (index < 0 || index >= int(m_ProductList.size())) return;
    OnClickPackageItemSlot(m_ProductList[size_t(index)]);
}

// Takes the product as an argument instead of reading m_ProductData, because a day button may sell
// another member of the group than the one the cell is bound to.
void CUIShopScrollPackageCell::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    CShopManager::Instance()->OnClickPackageItemSlot(
        CShopBuyDatas::CShopBuyDataForPackageBuilder().SetProductData(product).SetProductList(m_ProductList).Build());
}

void CUIShopScrollPackageCell::Release() { CExtension::Release(m_ItemThumbnailSlots); }

// Costume cell

void CUICostumeShopScrollCell::UpdateContent(const Shared<CShopProductData>& product) {
    if (!product || !product->Templet) return;
    // A recycled cell keeps nothing of the product it showed before.
    m_ProductData = product;
    // Zero stands for no costume found, and Preview sends it on as it is.
    m_CostumeID = 0;
    m_ProductTexture->GetNode()->SetActive(false);
    const CProductTemplet& row = *product->Templet;
    GetNode()->SetActive(true);
    GetNode()->SetName(std::to_string(row.ID));
    m_NameText->SetText(row.ProductName());

    if (row.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_PACKAGE) {
        for (const auto line : ProductTables::Instance().GetProductPackageGroupTemplets(row.ProductGoodsID)) {
            // There is no break, so when a package holds several costume lines, the last one
            // decides what is previewed.
            if (line->Type == REWARD_ITEM_TYPE::RIT_PACKAGE_COSTUME) m_CostumeID = line->TypeID;
        }
    }
    // The picture comes from the banner table, not from the product's row. A product without a
    // banner quietly shows none, whereas a banner whose texture cannot be found is logged.
    if (const auto banner = ShopTables::Instance().GetProductBannerTempletByProductID(row.ID)) {
        if (const auto texture =
                CResourceManager::Instance()->GetTexture(BundleNames::Tex_ShopCostume, banner->ProductIcon)) {
            m_ProductTexture->SetTexture(texture);
            m_ProductTexture->GetNode()->SetActive(true);
        } else {
            CDebug::LogErrorFormat("Not found texture bundleName : {0} assetName : {1}", BundleNames::Tex_ShopCostume,
                                   banner->ProductIcon);
        }
    }
    m_ShopBuyButton->Setup(product);
    m_DimImage->SetActive(!product->IsBuyable());
    m_LimitObj->SetActive(row.MaxBuyCount >= 1);
    // Without a limit the label is left alone, as its frame has just been hidden. With a limit of
    // 3 and 1 bought, the text is built from 2 and 3.
    if (row.MaxBuyCount >= 1)
        m_ResetCountText->SetText(CUtilUI::GetShopProductResetCountText(
            row.ProductResetType, int64_t(row.MaxBuyCount) - product->BuyCount, row.MaxBuyCount));
}

// Opens nothing itself. The listeners of this event get the product together with the costume
// found by the last UpdateContent, so the cell must have been filled first.
void CUICostumeShopScrollCell::Preview() {
    CUIManager::Instance().Notify(IEventType::UI_COSTUMEPREVIEW_CELL_CLICK, {m_ProductData, m_CostumeID});
}

// Costume page

void CUIGeneralShopCostumePageItem::UpdateTop() { CUtils::ShopPopupBasicUpdateTop(); }

CUtils::ShopProductList CUIGeneralShopCostumePageItem::PageProducts(const CUtils::ShopProductList& all,
                                                                    PRODUCT_CATEGORY category) {
    CUtils::ShopProductList products;
    for (const auto& product : all) {
        // Validity is tested first, before the row is read for its category.
        if (product->IsValidProduct() && product->Templet->ProductCategory == category) products.push_back(product);
    }
    // Moves products that can be bought to the front and keeps the shop's order within both
    // halves: with A sold out, A, B, C becomes B, C, A.
    std::ranges::stable_partition(products, [](const auto& product) { return product->IsBuyable(); });
    return products;
}

// Builds the order seen on screen from the page's list and leaves that list as it is. Validity is
// tested again, so a product that has lapsed since PageProducts ran drops out when the page is
// drawn once more.
CUtils::ShopProductList CUIGeneralShopCostumePageItem::ListOrder(const CUtils::ShopProductList& pageProducts) {
    CUtils::ShopProductList listed;
    for (const auto& product : pageProducts) {
        if (product->IsValidProduct()) listed.push_back(product);
    }
    // False sorts before true, hence the negations: buyable first, then new, then by Order. A new
    // product with Order 9 gives (false, false, 9) and precedes an older one with Order 1, (false,
    // true, 1); a sold-out one follows both. Equal keys keep their order.
    std::ranges::stable_sort(listed, {}, [](const auto& product) {
        const bool isNew = std::ranges::count(product->TagImageList, CUIEnums::UI_PACKAGE_TAG::NEW) > 0;
        return std::tuple(!product->IsBuyable(), !isNew, product->Templet->Order);
    });
    return listed;
}

void CUIGeneralShopCostumePageItem::OnCreated() {
    m_ScrollView_Costume->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickPackageItemSlot(product); });
}

void CUIGeneralShopCostumePageItem::Open(PRODUCT_CATEGORY category, int targetProductID, bool manual) {
    GetNode()->SetActive(true);
    // The lists are built inside the callback so that they come from the refreshed products. The
    // page list has to be ready before SetShopData, which draws from it.
    CShopManager::Instance()->RefreshProductList(manual, Guard([this, category, targetProductID] {
                                                     m_CurrentProductList = CShopManager::Instance()->GetProductList();
                                                     m_CurrentPageProductList =
                                                         PageProducts(m_CurrentProductList, category);
                                                     SetShopData(targetProductID);
                                                     CUtils::ShowNewFlagItemNoti(m_CurrentPageProductList);
                                                 }));
}

void CUIGeneralShopCostumePageItem::SetShopData(int targetProductID) {
    // Kept in a member because SetShopProductPage takes no argument and looks for this product
    // each time it runs.
    m_nTargetID = targetProductID;
    UpdateTop();
    SetShopProductPage();
}

void CUIGeneralShopCostumePageItem::SetShopProductPage() {
    const CUtils::ShopProductList listed = ListOrder(m_CurrentPageProductList);
    // m_bResetList turns false once a product has been clicked and true again on closing, so a
    // redraw after a click is told apart from the first one after opening.
    m_ScrollView_Costume->SetData(listed, false, m_bResetList);
    if (m_nTargetID == 0) return;
    // Searched in the sorted list, not in m_CurrentPageProductList, because GotoCell needs the
    // position on screen: a target that is third in line gives 2.
    const auto target =
        std::ranges::find_if(listed, [this](const auto& product) { return product->ProductID == m_nTargetID; });
    // The wanted product may be invalid or belong to another category. The page is then simply
    // shown, with nothing opened.
    if (target == listed.end()) return;
    m_ScrollView_Costume->GotoCell(int(target - listed.begin()));
    // Acts like a click by the player, so it also clears m_bResetList.
    OnClickPackageItemSlot(*target);
}

void CUIGeneralShopCostumePageItem::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    if (!product) return;
    m_bResetList = false;
    // The request carries the full product list, not just the costumes of this page.
    CShopManager::Instance()->OnClickPackageItemSlot(CShopBuyDatas::CShopBuyDataForPackageBuilder()
                                                         .SetProductData(product)
                                                         .SetProductList(m_CurrentProductList)
                                                         .Build());
}

void CUIGeneralShopCostumePageItem::Close() { OnClose(); }

void CUIGeneralShopCostumePageItem::OnClose() {
    GetNode()->SetActive(false);
    m_ScrollView_Costume->Release();
    // Makes the next opening start with a reset list, whatever was clicked this time.
    m_bResetList = true;
}

// Offer cell

void CUIShopScrollPopupCell::UpdateContent(const Shared<CShopProductData>& product) {
    Data = product;
    // Comes before the test for a missing product, so the mark is cleared on that path too. It is
    // switched on again only by the last step.
    ShowIfThere(m_DiscountItemObject, false);
    if (!product || !product->Templet) return GetNode()->SetActive(false);
    const CProductTemplet& row = *product->Templet;
    GetNode()->SetName(std::to_string(row.ID));

    // Every field is set again: the list hands this cell to another product as it scrolls.
    m_NameText->SetText(row.ProductName());
    if (row.ProductResetType == PRODUCT_RESET_TYPE::PRT_PERIOD_END) {
        ShowIfThere(m_LimitObj, false);
    } else {
        bool shown = false;
        // Shares the package cell's counting, so both kinds of cell give the same numbers for the
        // same product.
        const std::string text = CUIShopScrollPackageCell::LimitText(*product, shown);
        if (m_ResetCountText && !text.empty()) m_ResetCountText->SetText(text);
        ShowIfThere(m_LimitObj, shown);
        if (row.ProductCategory == PRODUCT_CATEGORY::PC_PIECE &&
            row.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE &&
            CharacterTables::Instance().GetCharacterTemplet(row.ProductGoodsID))
            m_NameText->SetText(product->ProductName());
    }

    ShowIfThere(m_RibbonObj, false);
    if (m_TagImage) m_TagImage->GetNode()->SetActive(false);
    // FIRST only switches the ribbon on here and sets no text. Other tags need the image, so they
    // are passed over in a cell that has none.
    for (const auto tag : product->TagImageList) {
        if (tag == CUIEnums::UI_PACKAGE_TAG::FIRST) {
            ShowIfThere(m_RibbonObj, true);
        } else if (const auto icon = m_TagImage ? CUICommonSprites::GetIcon(tag, false) : nullptr) {
            m_TagImage->SetSprite(icon);
            m_TagImage->GetNode()->SetActive(true);
        }
    }

    // At most one of these two images is used for a product, depending on its category. Both are
    // hidden first, since the previous product may have used the other one.
    m_PopupProductIconImage->GetNode()->SetActive(false);
    m_TranscendentProductIconImage->GetNode()->SetActive(false);
    DisplayItemList items;
    // The items are read from the table row here, where the package cell asks the product for its
    // reward items.
    CUtilUI::GetDisplayItemsFromProduct(product->Templet, items);
    for (size_t index = 0; index < m_ItemThumbnailSlots.size(); ++index) {
        const auto& slot = m_ItemThumbnailSlots[index];
        slot->GetNode()->SetActive(index < items.size());
        if (index < items.size()) slot->SetData(items[index], 1);
    }

    using enum PRODUCT_CATEGORY;
    // Needed twice: these packs use the shop icon, and they are exempt from the reset rule of the
    // red dot.
    const bool supporters =
        IsAnyOf(row.ProductCategory, PC_RUREZI_SUPPORTERS_PACKAGE_LIGHT, PC_RUREZI_SUPPORTERS_PACKAGE_DARK);
    // Stays unset for categories that match neither branch below, and such products show no icon.
    Handle<RawImage> icon;
    std::string_view bundle;
    if (supporters || IsAnyOf(row.ProductCategory, PC_EQUIP, PC_SPECIAL, PC_TRANSCENDENT_PACK)) {
        icon = m_TranscendentProductIconImage;
        bundle = BundleNames::Tex_Shop;
    } else if (row.ProductCategory == PC_POPUP) {
        icon = m_PopupProductIconImage;
        bundle = BundleNames::Tex_ShopPackage;
    }
    // Image and bundle are chosen together above, so a set image also means that the right bundle
    // is known.
    if (icon && !row.ProductIcon.empty() && row.ProductIcon != "0") {
        if (const auto texture = CResourceManager::Instance()->GetTexture(bundle, row.ProductIcon)) {
            icon->SetTexture(texture);
            icon->GetNode()->SetActive(true);
        }
    }

    m_SlotDim->SetActive(!product->IsBuyable());
    // A free supporters pack gets its dot even with PRT_NONE, while a free offer of PC_POPUP with
    // that reset type does not.
    ShowIfThere(m_RedDotObj,
                product->IsBuyFree() && (supporters || row.ProductResetType != PRODUCT_RESET_TYPE::PRT_NONE));

    const bool priced = row.ProductBuyType == PRODUCT_BUY_TYPE::PBT_CASH;
    m_ShopBuyButton->GetNode()->SetActive(priced);
    if (priced) m_ShopBuyButton->Setup(product);

    // The offer page asks for the same discounted product when a transcendent pack is clicked, and
    // sends that one to the shop manager instead.
    ShowIfThere(m_DiscountItemObject, product->GetDiscountItemProductData() != nullptr);
}

void CUIShopScrollPopupCell::Release() { CExtension::Release(m_ItemThumbnailSlots); }

// Package page

CUtils::ShopProductList CUIGeneralShopPackagePageItem::PageProducts(const CUtils::ShopProductList& all,
                                                                    const std::vector<PRODUCT_CATEGORY>& categories,
                                                                    CUtils::CurrentProductCache& groups) {
    CUtils::ShopProductList listed;
    for (const auto& product : all) {
        // Only products that are valid and belong to this page reach the group check below.
        if (!product->IsValidProduct() ||
            std::ranges::find(categories, product->Templet->ProductCategory) == categories.end())
            continue;
        // One cache serves all checks of a pass, so the caller has to hand it over empty; Open
        // clears it before each refresh.
        if (CUtils::CheckProductGroupID(groups, all, product->Templet)) listed.push_back(product);
    }
    // Same key as in the costume list: what can be bought first, new ones ahead of the rest, then
    // the table's Order.
    std::ranges::stable_sort(listed, {}, [](const auto& product) {
        const bool isNew = std::ranges::count(product->TagImageList, CUIEnums::UI_PACKAGE_TAG::NEW) > 0;
        return std::tuple(!product->IsBuyable(), !isNew, product->Templet->Order);
    });
    return listed;
}

void CUIGeneralShopPackagePageItem::OnCreated() {
    m_ScrollView->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickPackageItemSlot(product); });
}

void CUIGeneralShopPackagePageItem::Open(std::vector<PRODUCT_CATEGORY> categories, int targetProductID, bool manual) {
    // The callback reads the categories from this member, as the argument is moved from here and
    // is not captured.
    m_Categories = std::move(categories);
    GetNode()->SetActive(true);
    m_GroupsCurrentIDDic.clear();
    CShopManager::Instance()->RefreshProductList(manual, Guard([this, targetProductID] {
                                                     m_CurrentProductList = CShopManager::Instance()->GetProductList();
                                                     m_CurrentPageProductList = PageProducts(
                                                         m_CurrentProductList, m_Categories, m_GroupsCurrentIDDic);
                                                     SetShopData(targetProductID);
                                                     CUtils::ShowNewFlagItemNoti(m_CurrentPageProductList);
                                                 }));
}

void CUIGeneralShopPackagePageItem::SetShopData(int) {
    // The list opens at its top: a package asked for by another screen is found by the player here.
    UpdateTop();
    // Draws the list as PageProducts sorted it, without a second ordering step like the costume
    // page's.
    m_ScrollView->SetData(m_CurrentPageProductList, false, true);
}

void CUIGeneralShopPackagePageItem::UpdateTop() { CUtils::ShopPopupBasicUpdateTop(); }

void CUIGeneralShopPackagePageItem::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    if (!product) return;
    CShopManager::Instance()->OnClickPackageItemSlot(CShopBuyDatas::CShopBuyDataForPackageBuilder()
                                                         .SetProductData(product)
                                                         .SetProductList(m_CurrentProductList)
                                                         .Build());
}

void CUIGeneralShopPackagePageItem::Close() { OnClose(); }

void CUIGeneralShopPackagePageItem::OnClose() {
    // The products stay in the members after closing; the next refresh replaces them.
    GetNode()->SetActive(false);
    m_ScrollView->Release();
}

// Offer page

CUtils::ShopProductList CUIGeneralShopPopupPackagePageItem::PageProducts(const CUtils::ShopProductList& all,
                                                                         PRODUCT_CATEGORY category,
                                                                         CUtils::CurrentProductCache& groups) {
    const CPopupPackageManager& offers = CPopupPackageManager::Instance();
    CUtils::ShopProductList listed;
    for (const auto& product : all) {
        // Runs for every valid product before its category is looked at, so products of other
        // categories also pass through the group cache.
        if (!product->IsValidProduct() || !CUtils::CheckProductGroupID(groups, all, product->Templet)) continue;
        const CProductTemplet& row = *product->Templet;
        // The requested category is compared only for PC_POPUP. Any other value lists transcendent
        // packs by the rules below.
        if (category == PRODUCT_CATEGORY::PC_POPUP) {
            if (row.ProductCategory == category) listed.push_back(product);
            continue;
        }
        const auto banner = ShopTables::Instance().GetProductBannerTempletByProductID(row.ID);
        // A pack must be purchasable according to the offer manager, must not have a banner with a
        // lobby icon, and must be ungrouped or at level 0 of its group. In group 7, level 0 is
        // listed and level 1 is not. Having no banner counts as having no lobby icon.
        if (row.ProductCategory == PRODUCT_CATEGORY::PC_TRANSCENDENT_PACK && offers.IsPurchasable(row.ID) &&
            !(banner && banner->ShowLobbyIcon) && (row.ProductGroupID == 0 || row.ProductGroupLevel == 0))
            listed.push_back(product);
    }
    // The new tag plays no part in this order, unlike on the other pages: only whether a product
    // can be bought, then Order.
    std::ranges::stable_sort(
        listed, {}, [](const auto& product) { return std::pair(!product->IsBuyable(), product->Templet->Order); });
    if (category != PRODUCT_CATEGORY::PC_POPUP) return listed;

    // Only the running offers of the lobby are sold here.
    const auto deals = offers.CheckLoginDeal(listed);
    // Erasing keeps the sorted order whatever the order of the deals: products 11, 12, 13 with
    // deals 13, 11 leave 11, 13.
    std::erase_if(listed, [&](const auto& product) {
        return std::ranges::none_of(deals, [&](const auto& deal) { return deal->ProductID() == product->ProductID; });
    });
    return listed;
}

void CUIGeneralShopPopupPackagePageItem::OnCreated() {
    m_ScrollView->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickPackageItemSlot(product); });
}

void CUIGeneralShopPopupPackagePageItem::Open(PRODUCT_CATEGORY category, int targetProductID, bool manual) {
    // Also read on each click, where it decides between the shop manager and the offer popup.
    m_eProductCategory = category;
    GetNode()->SetActive(true);
    m_GroupsCurrentIDDic.clear();
    CShopManager::Instance()->RefreshProductList(
        manual, Guard([this, targetProductID] {
            // The three steps build on each other: the full list feeds the page list, and
            // SetShopData draws the page list and looks for the target in it.
            m_CurrentProductList = CShopManager::Instance()->GetProductList();
            m_CurrentPageProductList = PageProducts(m_CurrentProductList, m_eProductCategory, m_GroupsCurrentIDDic);
            SetShopData(targetProductID);
            // The shown offers lose their new flags once the asked-for one
            // has been opened.
            CUtils::ShowNewFlagItemNoti(m_CurrentPageProductList);
        }));
}

void CUIGeneralShopPopupPackagePageItem::UpdateTop() { CUtils::ShopPopupBasicUpdateTop(); }

void CUIGeneralShopPopupPackagePageItem::SetShopData(int targetProductID) {
    UpdateTop();
    m_ScrollView->SetData(m_CurrentPageProductList, false, true);
    // No sorting happens after PageProducts, so the position in this list is also the cell's
    // position. An ID that is not on the page leaves the list as drawn.
    const auto found = std::ranges::find_if(m_CurrentPageProductList, [targetProductID](const auto& product) {
        return product->ProductID == targetProductID;
    });
    if (found == m_CurrentPageProductList.end()) return;
    m_ScrollView->GotoCell(int(found - m_CurrentPageProductList.begin()));
    OnClickPackageItemSlot(*found);
}

void CUIGeneralShopPopupPackagePageItem::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    if (!product) return;
    // Transcendent packs are bought like other packages. All other offers open their own popup
    // instead.
    if (m_eProductCategory == PRODUCT_CATEGORY::PC_TRANSCENDENT_PACK) {
        // A pack on discount is sold through a separate product, which takes the place of the
        // clicked one.
        const auto discounted = product->GetDiscountItemProductData();
        CShopManager::Instance()->OnClickPackageItemSlot(CShopBuyDatas::CShopBuyDataForPackageBuilder()
                                                             .SetProductData(discounted ? discounted : product)
                                                             .SetProductList(m_CurrentProductList)
                                                             .Build());
        return;
    }
    const auto offer = CPopupPackageManager::Instance().GetPopupPackageData(product->ProductID);
    // The popup is filled from the offer, not from the product, so without offer data a click does
    // nothing.
    if (!offer) return;
    if (const auto popup = CUIManager::Instance().GetUI<CUIIntelligencePackagePopup>()) popup->Open(offer);
}

void CUIGeneralShopPopupPackagePageItem::Close() { OnClose(); }

void CUIGeneralShopPopupPackagePageItem::OnClose() {
    GetNode()->SetActive(false);
    m_ScrollView->Release();
}

// Recommend page

void CUIGeneralShopRecommendPageScrollCell::UpdateContent(const Shared<CShopProductData>& product) {
    // The node keeps its old name when there is no product, but the banner is still called and has
    // to cope with the null.
    if (product) GetNode()->SetName(std::to_string(product->ProductID));
    m_PackageBanner->SetData(product);
}

void CUIGeneralShopRecommendPageScrollCell::Release() { m_PackageBanner->Release(); }

void CUIGeneralShopRecommendPageScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CShopProductData>>> cell) {
    // The base setup comes first, so that the click action assigned below is the one that remains.
    CUIReuseScrollView<Shared<CShopProductData>>::InitializeCell(cell);
    // A cell of another type keeps whatever the base setup gave it.
    if (!cell.As<CUIGeneralShopRecommendPageScrollCell>()) return;
    cell->OnClickAction = Guard([this](int index) {
        // The list is fetched at click time, not when the cell is set up, so the index is looked
        // up in the data shown now.
        const auto& products = *CellData();
        // An index outside the list is ignored: with 3 products, 3 and -1 do nothing.
        if (const auto action = OnClickAction; action && index >= 0 && index < std::ssize(products))
            action(products[size_t(index)]);
    });
}

void CUIGeneralShopRecommendPageItem::UpdateTop() { CUtils::ShopPopupBasicUpdateTop(); }

CUtils::ShopProductList CUIGeneralShopRecommendPageItem::PageProducts(const CUtils::ShopProductList& all,
                                                                      CUtils::CurrentProductCache& groups) {
    CUtils::ShopProductList listed;
    for (const auto& product : all) {
        // Tested by hand because packages skip IsValidProduct below.
        if (!product || !product->Templet) continue;
        const PRODUCT_CATEGORY category = product->Templet->ProductCategory;
        // A closed package is still shown: its purchase is refused with the reason.
        const bool recommended = category == PRODUCT_CATEGORY::PC_RECOMMEND && product->IsValidProduct();
        // The category comes first, so only packages pass through the group check and its cache.
        const bool package =
            category == PRODUCT_CATEGORY::PC_PACKAGE && CUtils::CheckProductGroupID(groups, all, product->Templet);
        if (recommended || package) listed.push_back(product);
    }
    std::ranges::stable_sort(listed, {}, [](const auto& product) {
        const bool isNew = std::ranges::count(product->TagImageList, CUIEnums::UI_PACKAGE_TAG::NEW) > 0;
        return std::tuple(!product->IsBuyable(), !isNew, product->Templet->Order);
    });
    return listed;
}

void CUIGeneralShopRecommendPageItem::OnCreated() {
    m_GoodsScrollView->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickPackageItemSlot(product); });
}

void CUIGeneralShopRecommendPageItem::Open(int targetProductID, bool manual) {
    GetNode()->SetActive(true);
    m_GroupsCurrentIDDic.clear();
    CShopManager::Instance()->RefreshProductList(manual, Guard([this, targetProductID] {
                                                     m_CurrentProductList = CShopManager::Instance()->GetProductList();
                                                     m_CurrentPageProductList =
                                                         PageProducts(m_CurrentProductList, m_GroupsCurrentIDDic);
                                                     SetShopData(targetProductID);
                                                     CUtils::ShowNewFlagItemNoti(m_CurrentPageProductList);
                                                 }));
}

void CUIGeneralShopRecommendPageItem::SetShopData(int) {
    // PageProducts has already used the cache by now; drawing the list does not need it.
    m_GroupsCurrentIDDic.clear();
    UpdateTop();
    m_GoodsScrollView->SetData(m_CurrentPageProductList, false, true);
    m_GeneralShopBuyCountReward->Init(SHOP_TAB_TYPE::PACKAGE);
    // Stays empty when there is no general shop scheduler, so the bonus list is then built as if
    // no reward had been received.
    std::vector<int> received;
    if (const auto scheduler =
            CPlayer::UIDataScheduler().GetScheduler<CUIGeneralShopDataScheduler>(UI_DATA_SCHEDULE::GENERAL_SHOP))
        received = scheduler->GetReciveDataList();
    // The total is taken from the full product list, so purchases of products that the page has
    // filtered out still count towards the bonus.
    m_ScrollView_BuyBonusReward->SetData(CUIShopBuyBonusRewardScrollView::CellDatas(
                                             SHOP_TAB_TYPE::PACKAGE, received, TotalBuyCount(m_CurrentProductList)),
                                         false, true);
}

// Adds up purchases of the two categories this page sells, valid or not: 2 of a recommended
// product, 3 of a package and 4 of a costume give 5.
int64_t CUIGeneralShopRecommendPageItem::TotalBuyCount(const CUtils::ShopProductList& all) {
    int64_t total = 0;
    for (const auto& product : all) {
        if (!product || !product->Templet) continue;
        const PRODUCT_CATEGORY category = product->Templet->ProductCategory;
        if (category == PRODUCT_CATEGORY::PC_RECOMMEND || category == PRODUCT_CATEGORY::PC_PACKAGE)
            total += product->BuyCount;
    }
    return total;
}

void CUIGeneralShopRecommendPageItem::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    if (!product) return;
    CShopManager::Instance()->OnClickPackageItemSlot(CShopBuyDatas::CShopBuyDataForPackageBuilder()
                                                         .SetProductData(product)
                                                         .SetProductList(m_CurrentProductList)
                                                         .Build());
}

void CUIGeneralShopRecommendPageItem::Close() { OnClose(); }

void CUIGeneralShopRecommendPageItem::OnClose() {
    GetNode()->SetActive(false);
    // Each of the three parts filled by SetShopData is released here; a part added there needs its
    // release here as well.
    m_GeneralShopBuyCountReward->Release();
    m_ScrollView_BuyBonusReward->Release();
    m_GoodsScrollView->Release();
}
