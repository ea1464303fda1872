/*
 * Fills the widgets that present packages: offer banners, tabs, content thumbnails, number lists,
 * worded package cells and step-up packages. Products are resolved to table rows, whose goods are
 * expanded into display items or turned into text by the static helpers of CUIPackageScrollCell.
 * The selectable cells draw their content first and their selection mark after it, and the mark
 * can be redrawn alone when the choice changes. Widgets that are optional in a template are tested
 * before use, the others are used directly.
 */
#include "ui/shop/package_cells.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/debug.h"
#include "foundation/shop_checks.h"
#include "foundation/text.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/asset_names.h"
#include "ui/display/display_lists.h"
#include "ui/display/number_texts.h"
#include "ui/display/shop_helpers.h"
#include "ui/shop/level_package.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

// True only for a transcendence pack whose first piece row reaches the configured count. With a
// configured value of 100, a first piece row of 120 gives true, while a first row of 50 gives
// false even if a later one holds 200. A missing config entry or a pack without pieces gives
// false.
bool CUIPackagePopupBanner::ShowsPieceNotice(const CProductTemplet& product) {
    if (product.ProductCategory != PRODUCT_CATEGORY::PC_TRANSCENDENT_PACK) return false;
    const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::TRANSCENDENT_PACK_PIECE_COUNT_MSG);
    for (const auto row : ProductTables::Instance().GetProductPackageGroupTemplets(product.ProductGoodsID)) {
        // The first piece of the pack decides.
        if (row->Type == REWARD_ITEM_TYPE::RIT_PIECE) return config && row->Count >= config->Value;
    }
    return false;
}

void CUIPackagePopupBanner::SetData(Shared<CShopProductData> product) {
    // The product is moved into the base call, so everything after it has to read
    // m_CurrentProductData instead of the parameter.
    CUIPackageBanner::SetData(std::move(product));
    m_PackageItemList.clear();
    const auto record =
        m_CurrentProductData ? ProductTables::Instance().GetProductTemplet(m_CurrentProductData->ProductID) : nullptr;
    // The list was cleared above, so without a record it stays empty and the loop below hides
    // every slot.
    if (record) CUtilUI::GetPackageDisplayItemList(record->ProductGoodsID, m_PackageItemList);

    if (m_TagImg) m_TagImg->GetNode()->SetActive(record && !record->Tag.empty());
    if (m_TagText && record) {
        m_TagText->SetText(CPlayer::IsJapanUserIgnoreNationKR() ? record->GetEfficiency(true)
                                                                : GetML("SYS_PACKAGE_BUY_POPUP_TAG_TEXT", record->Tag));
    }
    // Three items in five slots fill slots 0 to 2 and hide 3 and 4; items past the last slot are
    // left out.
    for (size_t slot = 0; slot < ItemSlots.size(); ++slot) {
        const bool shown = slot < m_PackageItemList.size();
        ItemSlots[slot]->GetNode()->SetActive(shown);
        if (!shown) continue;
        ItemSlots[slot]->SetData(m_PackageItemList[slot], 1);
        ItemSlots[slot]->SetShowCount(false);
    }
    // The description's text key is built from the product id: product 1203 asks for
    // PRODUCT_POPUP_PACKAGE_BANNER_1203.
    if (m_DescText && record) m_DescText->SetText(GetML(Format("PRODUCT_POPUP_PACKAGE_BANNER_{0}", record->ID)));
    const bool notice = record && ShowsPieceNotice(*record);
    for (const auto& node : m_LimitCharacterObjects) node->SetActive(notice);
}

void CUIPackageRecommandCommon::SetData(int productID) {
    const auto record = ProductTables::Instance().GetProductTemplet(productID);
    // An unknown product clears the title, so the name of an earlier one does not remain.
    m_TitleText->SetText(record ? record->ProductName() : std::string());
}

void CUIShopPackageTabScrollCell::UpdateContent(const int& subCategoryID) {
    const auto record = ShopTables::Instance().GetProductSubCategoryTemplet(subCategoryID);
    // An unknown sub-category is logged and leaves the cell as it was, its product list included.
    if (!record) return CDebug::LogError(Format("Not found ProductSubCategoryTemplet. id : {0}", subCategoryID));
    m_CurrentProductList.clear();
    for (const auto& product :
         CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP)) {
        if (product->Templet && product->Templet->ProductSubCategory == subCategoryID)
            m_CurrentProductList.push_back(product);
    }
    // The red dot and the selection both work on m_CurrentProductList, so they come after it has
    // been rebuilt.
    ShowRedDot();
    m_TitleText->SetText(record->Name());
    UpdateSelection();
}

// Besides switching the marks, this has a lasting effect on a selected tab: its products lose
// their new flags. An unselected or empty tab returns before that.
void CUIShopPackageTabScrollCell::UpdateSelection() {
    const bool selected = IsSelected();
    if (m_NormalObject) m_NormalObject->SetActive(!selected);
    if (m_SelectObject) m_SelectObject->SetActive(selected);
    if (!selected || m_CurrentProductList.empty()) return;
    // The new products of the chosen tab count as seen; the shop's red dots are asked again once something changed.
    const auto seen = CUtils::TakeNewFlags(m_CurrentProductList);
    // Asked again because taking the new flags may have changed what CheckRedDot answers.
    ShowRedDot();
    if (seen) CUtils::SaveSeenProducts(*seen);
}

void CUIShopPackageTabScrollCell::ShowRedDot() {
    // A tab without products has nothing that wants a dot, so any_of gives false and the dot is
    // hidden.
    m_RedDotObj->SetActive(
        std::ranges::any_of(m_CurrentProductList, [](const auto& product) { return product->CheckRedDot(); }));
}

// The contents of a package

void CUIShopDisplayItemScrollCell::UpdateContent(const Shared<CUIDisplayItem>& item) {
    // A missing item and one of type UIT_NONE are treated alike: the slot is hidden and given no
    // data.
    const bool shown = item && item->m_eRewardItemType != UI_REWARD_ITEM_TYPE::UIT_NONE;
    m_ItemThumbnailSlot->GetNode()->SetActive(shown);
    if (!shown) return;
    m_ItemThumbnailSlot->SetData(item, 1);
    m_ItemThumbnailSlot->SetCount(item->m_nCount);
}

void CUIShopDisplayItemScrollCell::Release() { m_ItemThumbnailSlot->Release(); }

// A list of numbers with one chosen

void CUIIntSelectScrollCell::UpdateContent(const int& value) {
    m_Text->SetText(std::to_string(value));
    UpdateSelection();
}

void CUIIntSelectScrollCell::UpdateSelection() { m_SelectObject->SetActive(IsSelected()); }

void CUIIntSelectScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView<int>::InitializeCell(cell);
    // The base cell type has no selection of its own, so the cast finds out whether this cell
    // supports it; one that does not is left without a selection test.
    if (IReuseCellSelect* select = dynamic_cast<IReuseCellSelect*>(cell.Get())) {
        select->IsSelectFunc = Guard([this](int dataIndex) {
            const auto& data = *CellData();
            // The choice is kept as a value, not as a position: in the list 10, 20, 30 with 20
            // chosen, index 1 is selected. Equal numbers would all be marked, and an index outside
            // the list is never selected.
            return dataIndex >= 0 && size_t(dataIndex) < data.size() && data[size_t(dataIndex)] == m_nSelectInt;
        });
    }
}

// The value is stored before the cells are asked to redraw, since their test reads it. It is not
// checked against the list, so a number that is not there leaves no cell marked.
void CUIIntSelectScrollView::SetSelect(int value) {
    m_nSelectInt = value;
    UpdateCellsSelection();
}

// A package in words

namespace {

// Tickets, assets and hero pieces get their names from lookups by type or id; everything else uses
// the item's own display name.
std::string ContentLine(const CUIDisplayItem& item) {
    using enum UI_REWARD_ITEM_TYPE;
    if (item.m_eRewardItemType == UIT_TICKET) return CUtilUI::GetTicketName(item.m_eTicketType);
    if (item.m_eRewardItemType == UIT_ASSET) return CUtilUI::GetAssetName(item.m_eAssetType);
    if (item.m_eRewardItemType == UIT_CHARACTER_PIECE) return CUtilUI::GetPieceName(item.m_nTempletID);
    return item.DisplayNameStr();
}

void ShowPrice(const CProductTemplet& row, const Handle<Text>& cost, const Handle<Image>& icon) {
    bool showIcon = false;
    // PriceText also sets showIcon, so it has to run before the icon is switched on or off.
    cost->SetText(CUIPackageScrollCell::PriceText(row, showIcon));
    icon->GetNode()->SetActive(showIcon);
    if (!showIcon) return;
    if (const auto sprite = CUtilUI::GetProductBuyIcon(ProductTables::Instance().GetProductTemplet(row.ID), false))
        icon->SetSprite(sprite);
}

}  // namespace

// A product that is not a package gives a single line of goods and amount. A package gives one
// line per item, such as a name followed by x3.
std::string CUIPackageScrollCell::ContentsText(const CProductTemplet& row) {
    if (row.ProductGoodsType != PRODUCT_GOODS_TYPE::PGT_PACKAGE)
        return Format("{0} x{1}", CUtilUI::GetShopProductBuyMessageText(row.ProductGoodsType), row.ProductGoodsValue);
    DisplayItemList items;
    CUtilUI::GetPackageDisplayItemList(row.ProductGoodsID, items);
    std::string lines;
    for (const auto& item : items) {
        if (!item) continue;
        // The break goes in front of every line but the first, so the text neither starts nor ends
        // with an empty line, even when null items are skipped.
        if (!lines.empty()) lines += "\n";
        lines += Format("{0} x{1}", ContentLine(*item), item->m_nCount);
    }
    return lines;
}

// Reads the product's Templet unchecked, so the caller makes sure that it is there, as
// UpdateContent does. For a limit of 5, two purchases leave 3 of 5, and seven purchases give 5 - 7
// = -2, which is raised to 0 of 5.
std::string CUIPackageScrollCell::LimitText(const CShopProductData& product) {
    const CProductTemplet& row = *product.Templet;
    if (row.ProductResetType == PRODUCT_RESET_TYPE::PRT_NONE) return {};
    int64_t total = row.MaxBuyCount, used = product.BuyCount;
    // Products of a group share their limit, so both the total and the used count are replaced by
    // the group's figures.
    if (row.ProductGroupID != 0) {
        const ProductTables& tables = ProductTables::Instance();
        total = tables.GetProducTempletsBySameGroupMaxCount(row.ProductGoodsType, row.ProductGroupID);
        used = tables.GetProducTempletsBySameGroupbyCount(row.ID, row.ProductGoodsType, row.ProductGroupID,
                                                          product.BuyCount);
    }
    // A limit of 0 is none, so there are no purchases left to count; more bought than the limit leaves none.
    if (total <= 0) return {};
    return CUtilUI::GetShopProductResetCountText(row.ProductResetType, std::max<int64_t>(0, total - used), total);
}

// showIcon is set on every path, whatever the caller passed in. The zero test comes first, so a
// cash product priced at 0 reads as free. A cash price carries its currency sign in the text and
// needs no icon; any other price is a bare number with the icon beside it.
std::string CUIPackageScrollCell::PriceText(const CProductTemplet& row, bool& showIcon) {
    showIcon = false;
    if (row.PriceValue == 0) return GetML("SYS_SHOP_PRICE_FREE");
    if (row.ProductBuyType == PRODUCT_BUY_TYPE::PBT_CASH) return "￦" + CUtilUI::GetNumberText(row.PriceValue);
    showIcon = true;
    return CUtilUI::GetNumberText(row.PriceValue);
}

void CUIPackageScrollCell::UpdateContent(const Shared<CShopProductData>& product) {
    m_CurrentProductData = product;
    // Without a product or its row nothing is drawn, and the widgets keep what they had.
    if (!product || !product->Templet) return;
    const CProductTemplet& row = *product->Templet;
    GetNode()->SetName(std::to_string(row.ID));
    m_PackageNameText->SetText(product->ProductName());
    if (m_PackageImage) {
        // A cell drawn again for another package never keeps the picture of the last.
        m_PackageImage->SetTexture(nullptr);
        const bool named = !row.ProductIcon.empty() && row.ProductIcon != "0";
        const auto texture =
            named ? CResourceManager::Instance()->GetTexture(BundleNames::Tex_ShopPackage, row.ProductIcon) : nullptr;
        if (texture) m_PackageImage->SetTexture(texture);
        // The picture is hidden both when the row names none and when the named one cannot be
        // loaded.
        m_PackageImage->GetNode()->SetActive(bool(texture));
    }
    m_PackageDescText->SetText(ContentsText(row));
    const std::string limit = LimitText(*product);
    m_ResetCountText->SetText(limit);
    m_ResetCountText->GetNode()->SetActive(!limit.empty());
    ShowPrice(row, m_BuyCostText, m_BuyIconImages);
    m_SlotDimObject->SetActive(!product->IsBuyable());
    // Being free is not enough for the dot: a free product that never resets does not get one.
    if (m_RedDotObj)
        m_RedDotObj->SetActive(product->IsBuyFree() && row.ProductResetType != PRODUCT_RESET_TYPE::PRT_NONE);
}

// The steps of a step-up package

void CUIPackageStepUp::SetData(int productID, std::function<void()> buy) {
    // Both lists are emptied before the row is checked, so after an unknown product id there are
    // no old steps left for OnClickStep to choose.
    packageItemList.clear();
    m_BuyAction = std::move(buy);
    const auto row = ProductTables::Instance().GetProductTemplet(productID);
    packageStepList.clear();
    if (!row) return;
    m_PackageNameText->SetText(row->ProductName());
    ShowPrice(*row, m_BuyCostText, m_BuyIconImages);
    // The rows of the product's group are the steps, in the order the table returns them. A
    // position in this list is also the index of the step's mark and the number that ChosenStep
    // reports.
    packageStepList = ProductTables::Instance().GetProductTempletGroups(row->ProductGroupID);
    ShowStep(0);
}

void CUIPackageStepUp::OnClickStep(int index) {
    // With three steps only 0 to 2 are accepted; any other index leaves the current step showing.
    if (packageStepList.empty() || index < 0 || size_t(index) >= packageStepList.size()) return;
    ShowStep(index);
}

void CUIPackageStepUp::ShowStep(int index) {
    packageItemList.clear();
    m_CurrentPackageNum = index;
    for (size_t i = 0; i < m_StepObjects.size(); ++i) m_StepObjects[i]->SetActive(int(i) == index);
    // SetData asks for step 0 even if the group came back empty. This test then leaves the item
    // list empty, and the scroll view is given that empty list. A negative index is not expected
    // here, as OnClickStep filters it out.
    if (size_t(index) < packageStepList.size())
        CUtilUI::GetPackageDisplayItemList(packageStepList[size_t(index)]->ProductGoodsID, packageItemList);
    m_ItemScrollView->SetData(packageItemList, false, true);
}

void CUIPackageStepUp::OnClickBuy() {
    // The action receives no argument, so the chosen step is not passed along; it can be read from
    // ChosenStep.
    if (m_BuyAction) m_BuyAction();
}

// A row of package banners

void CUIPackageBannerScrollCell::OnClickBuy() {
    // Passes on the product stored by the latest UpdateContent, which may be null. Without a
    // handler the click does nothing.
    if (OnClickBuyAction) OnClickBuyAction(m_Info);
}
