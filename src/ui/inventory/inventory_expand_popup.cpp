/*
 * Prices and buys further slot steps for one slot type, one shop product per step. Open fetches
 * the slot data and OnOpen derives the slider's range from it. Buttons and slider both end in
 * OnSliderCount, which clamps the step count and passes it to SetData. SetData rebuilds the
 * product list, the price and the texts, and OnClickBuy and CoBuy work from what it left in the
 * members. OnClose clears the slot data and finishes the result that Open handed out.
 */
#include "ui/inventory/inventory_expand_popup.h"

#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "net/network.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/slot_data.h"
#include "ui/display/asset_names.h"
#include "ui/display/number_texts.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/common_sprites.h"

Shared<WindowResult<bool>> CUIInventoryExpandPopup::Open(SLOT_TYPE type) {
    const auto result = NewResult();
    m_SlotData = CPlayer::GetSlotData(type);
    // Without slot data the window never opens, and the caller gets a result already finished with
    // false. Otherwise the data must be in place before OpenUI, because OnOpen reads it.
    if (!m_SlotData) {
        result->Done(false);
        return result;
    }
    OpenUI();
    return result;
}

void CUIInventoryExpandPopup::OnOpen() {
    PopupWindow::OnOpen();
    if (!m_SlotData) return;
    // The steps still to be had: a MaxSlotLevel of 10 at SlotLevel 7 gives 3, and a level at or
    // past the maximum gives 0.
    m_MaxIndex = std::max(m_SlotData->MaxSlotLevel - m_SlotData->SlotLevel, 0);
    m_SlotCountSlider->SetWholeNumbers(true);
    // With a single step left the range is 0 to 1 instead of 1 to 1, so its ends still differ.
    // OnSliderCount lifts a 0 back to 1.
    m_SlotCountSlider->SetMinValue(m_MaxIndex > 1 ? 1 : 0);
    m_SlotCountSlider->SetMaxValue(float(m_MaxIndex));
    m_SlotCountSlider->SetValueWithoutNotify(1);
    m_CurrentIndex = 1;
    SetData(1);
}

void CUIInventoryExpandPopup::OnClose() {
    m_SlotData = nullptr;
    m_Result->Done();
}

/// The buttons move the slider, and the slider's own rule decides the steps.
void CUIInventoryExpandPopup::SetIndex(int index) {
    // The slider is moved silently and its handler called by hand, so the handler runs once per
    // press.
    m_SlotCountSlider->SetValueWithoutNotify(float(index));
    OnSliderCount(float(index));
}

void CUIInventoryExpandPopup::OnSliderCount(float value) {
    int steps = int(value);
    if (steps < 1)
        steps = 1;
    else if (steps > m_MaxIndex)
        steps = m_MaxIndex;
    m_CurrentIndex = steps;
    SetData(steps);
}

void CUIInventoryExpandPopup::SetData(int steps) {
    if (!m_SlotData) return;
    m_BuyProductList.clear();
    m_nAddSlotCount = 0;
    int64_t total = 0;
    // Takes the first products in template order that have not been bought, up to the step count.
    // With buy counts 1, 0, 0, 0 and two steps, the first is passed over and the second and third
    // are taken.
    for (const auto product : m_SlotData->SlotTemplets()) {
        if (int(m_BuyProductList.size()) >= steps) break;
        const auto state = CShopManager::Instance()->GetProductData(product->ID);
        if (!state || state->BuyCount >= 1) continue;
        m_nAddSlotCount += product->ProductGoodsValue;
        total += product->PriceValue;
        m_BuyProductList.push_back(product->ID);
        // The last product taken sets the currency for the icon and the affordability check, while
        // the total is a plain sum, so the products of one purchase need to share an asset type.
        m_BuyAssetType = CUtilUI::GetAssetTypeByProductBuyType(product->ProductBuyType);
    }
    m_SlotCountText->SetText(
        Format("{0}/{1}", m_SlotData->CurrentSlotCount + m_nAddSlotCount, m_SlotData->MaxSlotCount));
    m_BuyCountText->SetText(std::to_string(m_nAddSlotCount));
    if (const auto icon = CUICommonSprites::GetIcon(m_BuyAssetType)) m_BuyAssetTypeImage->SetSprite(icon);
    m_nPriceValue = int(total);
    m_PriceText->SetText(CUtilUI::GetNumberText(total));
    m_PriceText->SetColor(CUtilUI::GetAssetValueColor(CPlayer::IsEnoughAsset(m_BuyAssetType, total)));
}

void CUIInventoryExpandPopup::OnClickBuy() {
    if (!CPlayer::IsEnoughAsset(m_BuyAssetType, m_nPriceValue)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
        return;
    }
    Run(CoBuy());
}

Routine CUIInventoryExpandPopup::CoBuy() {
    CUIManager& ui = CUIManager::Instance();
    // Read before the first wait, because OnClose clears the slot data and the message below still
    // needs the type.
    const SLOT_TYPE type = m_SlotData ? m_SlotData->SlotType : SLOT_TYPE::ST_INVENTORY_EQUIP;
    // Nothing else goes to the server between the steps of the chain, and the block is lifted however it ends.
    struct Hold {
        Hold() {
            const Handle<CNetwork> network = CNetwork::Instance();
            // A block forced by somebody else stays theirs to lift.
            Owned = network && !network->HttpGame().IsForceBlock();
            if (Owned) network->HttpGame().SetForceBlock(true);
        }
        ~Hold() {
            if (const Handle<CNetwork> network = CNetwork::Instance(); network && Owned)
                network->HttpGame().SetForceBlock(false);
        }
        bool Owned = false;
    };
    int added = 0;
    {
        const Hold hold;
        ui.LockWindows(true);
        // Loops over a copy, since SetData clears and refills the member list if the step count
        // changes during a wait.
        for (const int id : std::vector(m_BuyProductList)) {
            const auto answer = co_await CNetwork::Request(CWebREQ_ShopBuy(id, 1, 0));
            // A step that fails ends the chain; those bought before it stay bought.
            if (!answer) break;
            if (const auto state = CShopManager::Instance()->GetProductData(id)) state->AddBuyCount(1);
            if (const auto product = ProductTables::Instance().GetProductTemplet(id))
                added += product->ProductGoodsValue;
        }
        ui.LockWindows(false);
    }
    // Counts only the steps the server accepted, replacing the planned sum from SetData.
    m_nAddSlotCount = added;
    if (added > 0) {
        const char* key = type == SLOT_TYPE::ST_INVENTORY_EQUIP           ? "SYS_INVENTORY_SLOT_BUY_MES"
                          : type == SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL ? "SYS_SPECIAL_INVENTORY_SLOT_BUY_MES"
                                                                          : "";
        ui.SimpleMessage(*key ? Format(GetML(key), added) : std::string(), 2);
    }
    CUITopMenu::UpdateProperties();
    // The value has to be set before closing, since OnClose finishes the result without passing
    // one.
    m_Result->Value = true;
    TweenClose();
}
