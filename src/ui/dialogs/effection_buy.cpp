// The effection purchase popup: its two product cells and the purchase.

#include "ui/dialogs/effection_buy.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/templet_manager.h"
#include "engine/ui/text.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "foundation/text.h"
#include "net/request_builders.h"
#include "player/player.h"
#include "ui/crafting/custom_craft.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/asset_names.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

// --- A product

void CUIEffectionBuyProductItem::UpdateUI(const Shared<CShopProductData>& product) {
    // The product must have its record, which is read here without a check.
    const CProductTemplet& templet = *product->Templet;
    m_MaterialItem->SetData(CUtilUI::ToUIRewardType(templet.ProductBuyType), 0, product->Price());
    // The price stands in the slot itself; this text shows the quantity that goes with the
    // product's buy type.
    m_MaterialItemCount->SetText(GetML("SYS_STOCK") +
                                 FormatValue(CUtilUI::GetQuantityWithProductBuyType(product->Templet), "N0"));
    m_RewardItem->SetData(UI_REWARD_ITEM_TYPE::UIT_EFFECTION, templet.ProductGoodsID, templet.ProductGoodsValue);

    m_BuyLimit->SetText(CUtilUI::GetShopProductLimitText(*product));
}

void CUIEffectionBuyProductItem::SelectUI(bool on) {
    m_SelectOn->SetActive(on);
    m_SelectOff->SetActive(!on);
}

void CUIEffectionBuyProductItem::Release() {
    m_MaterialItem->Release();
    m_RewardItem->Release();
}

// --- The popup

void CUIEffectionBuy::OnOpen() {
    PopupWindow::OnOpen();
    // The first product counts as chosen from the start, so OnClickBuy works without a tap on a
    // cell.
    m_index = 0;
    m_ShopProductDatas = CUtilUI::GetEffectionBuyList();
    ShowProducts();
}

void CUIEffectionBuy::ShowProducts() {
    const Handle<CUIEffectionBuyProductItem> cells[] = {m_item1, m_item2};
    for (int i = 0; i < 2; ++i) {
        // Each cell is hidden first and shown again only if the list reaches it. With one product
        // the second cell stays hidden, and a third product would have no cell.
        cells[i]->GetNode()->SetActive(false);
        if (i >= int(m_ShopProductDatas->size())) continue;
        cells[i]->GetNode()->SetActive(true);
        cells[i]->UpdateUI(m_ShopProductDatas->at(i));
    }
}

void CUIEffectionBuy::OnClickSelectIndex(int index) {
    m_index = index;
    m_item1->SelectUI(index == 0);
    m_item2->SelectUI(index == 1);
}

void CUIEffectionBuy::OnClickBuy() {
    // An empty list stops here as well, since the starting index 0 is not below its size of 0.
    if (!m_ShopProductDatas || m_index < 0 || m_index >= int(m_ShopProductDatas->size())) return;
    // The shared pointer is kept for the callback, so the product's name is still at hand when the
    // answer comes, even if the popup's list has been replaced.
    const Shared<CShopProductData> product = m_ShopProductDatas->at(m_index);
    CUIManager& ui = CUIManager::Instance();
    // Checked for a single piece, the same amount that the request below asks for, so a refusal
    // here sends nothing.
    if (!product->IsPurchasable(1)) {
        ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
        return;
    }
    RequestBuilders::RequestShopBuy(
        CWebREQ_ShopBuy(product->ProductID, 1, 0), Guard([this, product](Shared<CWebRES_ShopBuy> answer) {
            CUIManager& ui = CUIManager::Instance();
            // The reward popup opens only if the answer lists something; the sound, the refresh
            // and the closing follow in either case.
            if (!answer->ResultInfoList.empty()) {
                ui.OpenReward(answer->ResultInfoList, true)
                    ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"),
                                      Format(GetML("SYS_PRODUCT_BUY_COMPLETE"), product->ProductName()));
            }
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
            ui.UpdateTopMenuProperty();
            // The manual flag forces a request although the day's list may still be current,
            // because the purchase has just changed it. No callback is needed: the watchers are
            // told when the new list arrives.
            CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, true, {});
            Close();
        }));
}

void CUIEffectionBuy::OnClose() {
    // Both cells are released, including one that was hidden for want of a product.
    m_item1->Release();
    m_item2->Release();
    // The custom craft's prices are coloured by the effection held.
    if (const auto custom = CUIManager::Instance().FindLoaded(TypeName<CUICustomCraft>()).As<CUICustomCraft>();
        custom && custom->IsOpen)
        custom->Open();
}
