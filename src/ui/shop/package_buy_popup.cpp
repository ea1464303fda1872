/*
 * Shows package products for sale and turns the player's click into a product id. Open prepares
 * the list, creates a result whose value starts at 0 and opens the window; OnOpen draws the
 * heading from the first product and gives each product a buy button. A click returns through
 * OnClickBuy, which completes the result but leaves the window up, while Close completes it only
 * if nothing has yet. These steps share m_ShopProductDataList, so it has to be filled before the
 * window opens.
 */
#include "ui/shop/package_buy_popup.h"

#include "account/help_desk_manager.h"
#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/shop/model/purchase_limit.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/display_lists.h"
#include "ui/lists/display_item_scroll_view.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

bool HoldsRandomBox(const std::vector<Shared<CShopProductData>>& products) {
    return std::ranges::any_of(products, [](const auto& product) {
        return std::ranges::any_of(
            ProductTables::Instance().GetProductPackageGroupTemplets(product->Templet->ProductGoodsID), [](auto row) {
                // The item is looked up before the row's kind is known, so the Type test below is
                // what keeps a row of another kind from counting when its TypeID happens to equal
                // an item's id.
                const auto item = ItemTables::Instance().GetItemTemplet(row->TypeID);
                return row->Type == REWARD_ITEM_TYPE::RIT_ITEM && item &&
                       item->ItemSubType == ITEM_SUB_TYPE::ITS_BOX_TYPE_RANDOM;
            });
    });
}

}  // namespace

// ProductGroupID does double duty here: it is the item id of the voucher and the key of the
// product group. For a pack of group 500, one item 500 in the inventory leads to the level 1
// product of group 500. Null means that the product given is sold as it is.
Shared<CShopProductData> CUIPackageBuyPopup::VoucherReplacement(const CShopProductData& product) {
    const CProductTemplet& row = *product.Templet;
    if (row.ProductCategory != PRODUCT_CATEGORY::PC_TRANSCENDENT_PACK || row.ProductGroupID == 0) return nullptr;
    const auto voucher = CPlayer::ItemInventory().GetItemFromTempleteID(row.ProductGroupID);
    if (!voucher || voucher->Quantity < 1) return nullptr;
    return DiscountedStep(row.ProductGroupID);
}

// Null products go first, because the code after this reads each entry unchecked. The list is then
// cut to the number of buy buttons, since OnOpen uses one index for both: three products with two
// buttons keep the first two.
Shared<WindowResult<int>> CUIPackageBuyPopup::Open(std::vector<Shared<CShopProductData>> products) {
    std::erase(products, nullptr);
    if (products.size() > m_BuyButtons.size()) products.resize(m_BuyButtons.size());
    // The voucher's product is the one that is shown and sold, so it is also the one that may be answered.
    if (!products.empty())
        if (const auto replacement = VoucherReplacement(*products.front())) products.front() = replacement;
    m_ShopProductDataList = std::move(products);
    const auto result = NewResult();
    m_Result->Value = 0;
    OpenUI();
    return result;
}

// Takes the first row of the group whose ProductLevel is 1. The answer is null when the group has
// no such row, and also when the shop manager has no data for it, so callers test it before
// replacing anything.
Shared<CShopProductData> CUIPackageBuyPopup::DiscountedStep(int groupID) {
    const auto rows = ProductTables::Instance().GetProductTempletGroups(groupID);
    const auto step = std::ranges::find_if(rows, [](auto row) { return row->ProductLevel == 1; });
    return step == rows.end() ? nullptr : CShopManager::Instance()->GetProductData((*step)->ID);
}

void CUIPackageBuyPopup::OnOpen() {
    m_WithdrawalText->SetActive(CPlayer::IsKoreaUser());
    const bool japanese = CPlayer::IsJapanUserWithNationKR();
    // The two policy buttons are switched as a pair; a template that lacks either one is left
    // alone.
    if (m_ButtonsJapanPolicy.size() >= 2 && m_ButtonsJapanPolicy[0] && m_ButtonsJapanPolicy[1]) {
        for (size_t index = 0; index < 2; ++index) m_ButtonsJapanPolicy[index]->GetNode()->SetActive(japanese);
    }
    CloseJapanPolicyBtn(0);
    CloseJapanPolicyBtn(1);
    SetPropBtn();
    CloseOrderCancellationBtn();
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);

    // Both voucher fields are reset first, so that a pack shown earlier cannot affect
    // HasDiscountWithoutVoucher for this one.
    m_bHaveDiscountNoHaveItem = false;
    m_nDiscountItemID = 0;
    if (!m_ShopProductDataList.empty()) {
        const CProductTemplet& first = *m_ShopProductDataList.front()->Templet;
        if (first.ProductCategory == PRODUCT_CATEGORY::PC_TRANSCENDENT_PACK && first.ProductGroupID != 0) {
            m_nDiscountItemID = first.ProductGroupID;
            const auto voucher = CPlayer::ItemInventory().GetItemFromTempleteID(m_nDiscountItemID);
            // An inventory entry with a quantity of 0 counts as no voucher, the same test as in
            // VoucherReplacement.
            m_bHaveDiscountNoHaveItem = !voucher || voucher->Quantity < 1;
            // A voucher held puts the pack's discounted step in its place, and that one is what the buy takes.
            if (!m_bHaveDiscountNoHaveItem)
                if (const auto discounted = DiscountedStep(m_nDiscountItemID))
                    m_ShopProductDataList.front() = discounted;
        }
    }
    // All buttons start hidden and the loop turns on one per product, so with three buttons and
    // one product the last two stay hidden.
    for (const auto& button : m_BuyButtons) button->GetNode()->SetActive(false);

    for (size_t index = 0; index < m_ShopProductDataList.size(); ++index) {
        const auto& product = m_ShopProductDataList[index];
        const CProductTemplet& row = *product->Templet;
        if (index == 0) {
            m_ProductNameText->SetText(product->ProductName());
            if (row.ProductIcon.empty() || row.ProductIcon == "0") {
                m_PackageImage->GetNode()->SetActive(false);
            } else if (const auto texture =
                           CResourceManager::Instance()->GetTexture(BundleNames::Tex_Shop, row.ProductIcon)) {
                // A picture that is missing from the bundle leaves the last one and its tag.
                m_PackageImage->GetNode()->SetActive(true);
                m_PackageImage->SetTexture(texture);
                m_TagImg->SetActive(!row.Tag.empty());
                m_TagText->SetText(CPlayer::IsJapanUserWithNationKR()
                                       ? row.GetEfficiency(true)
                                       : GetML("SYS_PACKAGE_BUY_POPUP_TAG_TEXT", GetML(row.Tag)));
            }
            std::string before;
            // The earlier price is written only when the shop manager reports one; otherwise its
            // line is hidden and its text is not touched.
            const bool discounted = CShopManager::Instance()->TryGetOriginalPrice(row.ID, before);
            m_PriceTextNext->GetNode()->SetActive(discounted);
            if (discounted) m_PriceTextNext->SetText(before);
        }
        const auto items = product->GetRewardItems();
        if (m_ScrollView) m_ScrollView->SetData(items);
        for (size_t slot = 0; slot < m_ItemThumbnailSlots.size(); ++slot) {
            // Slots past the end of the contents are hidden: with six slots and four items, slots
            // 4 and 5 go dark. Items beyond the last slot get no thumbnail here.
            m_ItemThumbnailSlots[slot]->GetNode()->SetActive(slot < items.size());
            if (slot < items.size()) m_ItemThumbnailSlots[slot]->SetData(items[slot], 1);
        }
        const auto& button = m_BuyButtons[index];
        button->GetNode()->SetActive(true);
        button->Setup(product);
        button->OnClickBuyAction = Guard([this](int id) { OnClickBuy(id); });
        m_DiscountObject->SetActive(product->GetIsDiscountProduct());
    }
}

// Answers with the clicked product if the shop may be entered and the id is in the current list.
// The IsDone test lets the first click win: because the window stays open after it, a second click
// would otherwise complete the same result again.
void CUIPackageBuyPopup::OnClickBuy(int productID) {
    if (!CPlayer::PurchaseLimit().CheckEnableEnterShop()) return;
    const auto found = std::ranges::find_if(
        m_ShopProductDataList, [productID](const auto& product) { return product->ProductID == productID; });
    if (found == m_ShopProductDataList.end() || m_Result->IsDone) return;
    m_Result->Done((*found)->ProductID);
}

void CUIPackageBuyPopup::OnClickCancel() {
    // Close answers with this value if the result is still open. After a buy click the result is
    // already done, so the id given then stands.
    m_Result->Value = 0;
    Close();
}

void CUIPackageBuyPopup::OnClickProb() {
    if (CHelpDeskManager::Instance()->IsInit())
        CHelpDeskManager::Instance()->OpenSingleFaq(CHelpDeskManager::PUBLISH_ID_SHOP_PROB);
}

void CUIPackageBuyPopup::SetPropBtn() { m_PropBtn->SetActive(HoldsRandomBox(m_ShopProductDataList)); }

// Works only when both policy buttons exist, the same condition under which OnOpen shows them. The
// index is checked against the list of notes as well, so OnOpen can close notes 0 and 1 even if
// the template has fewer.
void CUIPackageBuyPopup::ShowJapanPolicy(int index, bool shown) {
    if (m_ButtonsJapanPolicy.size() < 2 || !m_ButtonsJapanPolicy[0] || !m_ButtonsJapanPolicy[1]) return;
    if (index < 0 || size_t(index) >= m_JapanPolicyObjects.size()) return;
    Show(m_JapanPolicyObjects[size_t(index)], shown);
}

void CUIPackageBuyPopup::Close() {
    m_TimeCheckCorutin.Stop();
    // Whoever waits on the result must get an answer however the window closes, but only one,
    // hence the test before completing it.
    if (!m_Result->IsDone) m_Result->Done(m_Result->Value);
    // The closing sound is the window's own, played once it has closed.
    CloseAfterTween(UI_SOUND_TYPE::NONE);
}

void CUIPackageBuyPopup::OnClose() { CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE); }

void CUIPackageBuyPopup::Release() {
    // The scroll view is optional in the template and is tested; the slots in the list are
    // expected to be set.
    if (m_ScrollView) m_ScrollView->Release();
    for (const auto& slot : m_ItemThumbnailSlots) slot->Release();
}
