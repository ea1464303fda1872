// The arena's ticket popup: two offers, one chosen, one unit bought.

#include "ui/pvp/pvp_buy_ticket.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "net/request_builders.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

namespace {

using BuyCheck = CShopProductData::SHOP_BUY_CHECK;

}  // namespace

// The popup opens from the scheduler's callback, once the shop list is there, and is looked up at
// that point. It has two boxes, so of three offered products the third is not shown.
void CUIPvpBuyTicketPopup::OpenForArena(std::function<void()> onBought) {
    CPlayer::UIDataScheduler().GetData(
        UI_DATA_SCHEDULE::GENERAL_SHOP, false, [onBought = std::move(onBought)](const SchedulerList& list) {
            std::vector<Shared<CShopProductData>> shop;
            for (const auto& entry : list) shop.push_back(entry.As<CShopProductData>());
            const auto offered = CUIBuyTicketPopup::OfferedProducts(shop, TICKET_TYPE::TICKET_PVP);
            // With no product to offer, the player gets the purchase-limit message, the popup
            // stays shut and onBought is never called.
            if (offered.empty()) return void(CUIManager::Instance().SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT")));
            if (const auto popup = CUIManager::Instance().GetUI<CUIPvpBuyTicketPopup>())
                popup->Open(offered[0], offered.size() > 1 ? offered[1] : nullptr, onBought);
        });
}

// The second product may be null, which hides its box. Both are stored because confirming reads
// them again, long after the boxes are drawn.
void CUIPvpBuyTicketPopup::Open(Shared<CShopProductData> first, Shared<CShopProductData> second,
                                std::function<void()> onBought) {
    m_Product01 = std::move(first);
    m_Product02 = std::move(second);
    m_BuyCallBack = std::move(onBought);
    SetSlot(0, m_Product01);
    SetSlot(1, m_Product02);
    // The choice stays as it was: a missing product keeps it and confirming then does nothing.
    OnClickProduct(m_nSelectIndex);
    OpenUI();
}

void CUIPvpBuyTicketPopup::SetSlot(int index, const Shared<CShopProductData>& product) {
    const Handle<Node> root = index == 0 ? m_RootBox01 : m_RootBox02;
    // This check must stay ahead of the price and goods steps, which read the templet without
    // testing it.
    if (!product || !product->Templet) return root->SetActive(false);
    const Handle<Text> remaining = index == 0 ? m_ResetCountText01 : m_ResetCountText02;
    const bool limited = product->Templet->ProductResetType != PRODUCT_RESET_TYPE::PRT_NONE;
    remaining->GetNode()->SetActive(limited);
    if (limited) {
        // The count shown is what is left of the allowance: with a MaxBuyCount of 5 and a BuyCount
        // of 2 it is 3 of 5. A product that never resets shows no count.
        const int most = product->Templet->MaxBuyCount;
        remaining->SetText(
            CUtilUI::GetShopProductResetCountText(product->Templet->ProductResetType, most - product->BuyCount, most));
    }
    SetPriceSlot(index, *product);
    SetGoodsSlot(index, *product);
    root->SetActive(true);
}

// Pairs what the player owns of the currency with the price of one unit. The kind stays empty for
// a payment type that the switch does not list, and an empty kind hides the price slot.
void CUIPvpBuyTicketPopup::SetPriceSlot(int index, const CShopProductData& product) {
    const Handle<CUIItemThumbnailSlot> slot = index == 0 ? m_MaterialSlot01 : m_MaterialSlot02;
    const Handle<Text> owned = index == 0 ? m_ProductMaterialCount01 : m_ProductMaterialCount02;
    using enum PRODUCT_BUY_TYPE;
    std::optional<UI_REWARD_ITEM_TYPE> kind;
    int64_t have = 0;
    switch (product.Templet->ProductBuyType) {
        case PBT_GOLD:
            kind = UI_REWARD_ITEM_TYPE::UIT_CREDIT, have = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
            break;
        // Crystals have their own balance call, unlike gold, friendship and arena currency, which
        // are read by asset type.
        case PBT_CRYSTAL: kind = UI_REWARD_ITEM_TYPE::UIT_CRISTAL, have = CPlayer::GetCrystalAssetQuantity(); break;
        case PBT_FRIENDSHIP:
            kind = UI_REWARD_ITEM_TYPE::UIT_FRIENDSHIP, have = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FRIENDSHIP);
            break;
        case PBT_PVP: kind = UI_REWARD_ITEM_TYPE::UIT_PVP, have = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_PVP); break;
        case PBT_CHARACTER_PIECE:
            kind = UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, have = CPlayer::CharacterInventory().GetPieceCount(0);
            break;
        default: break;
    }
    if (!kind) {
        slot->Release();
        slot->GetNode()->SetActive(false);
        return;
    }
    // The prefix is a fixed text of the panel, not one of the text tables.
    owned->SetText("보유 : " + FormatValue(have, "N0"));
    slot->SetData(*kind, 0, product.Price());
    slot->GetNode()->SetActive(true);
}

void CUIPvpBuyTicketPopup::SetGoodsSlot(int index, const CShopProductData& product) {
    const Handle<CUIItemThumbnailSlot> slot = index == 0 ? m_RewardSlot01 : m_RewardSlot02;
    const CProductTemplet& templet = *product.Templet;
    // What this id means depends on the goods type: an item row for items, a TICKET_TYPE value for
    // tickets, the piece's id for character pieces. Gold and crystals ignore it and pass 0.
    const int id = templet.ProductGoodsID;
    const int64_t amount = templet.ProductGoodsValue;
    using enum PRODUCT_GOODS_TYPE;
    switch (templet.ProductGoodsType) {
        case PGT_GOLD: slot->SetData(UI_REWARD_ITEM_TYPE::UIT_CREDIT, 0, amount); break;
        case PGT_CRYSTAL: slot->SetData(UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE, 0, amount); break;
        case PGT_ITEM:
            if (!ItemTables::Instance().GetItemTemplet(id)) return Log::Error("Item Templet not Found!! [{0}]", id);
            slot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, id, amount);
            break;
        case PGT_TICKET: slot->SetData(CExtension::ConverToRewardItemType(TICKET_TYPE(id)), id, amount); break;
        case PGT_CHARACTER_PIECE: slot->SetData(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, id, 0); break;
        default: return slot->GetNode()->SetActive(false);
    }
    slot->GetNode()->SetActive(true);
}

// Called by a tap and also by Open, which uses it to redraw the marks for the choice kept from
// last time. The index is stored without checking that its product exists; confirming does that.
void CUIPvpBuyTicketPopup::OnClickProduct(int index) {
    m_nSelectIndex = index;
    m_Select01->SetActive(index == 0);
    m_Select02->SetActive(index == 1);
}

void CUIPvpBuyTicketPopup::OnClickConfirm() {
    const Shared<CShopProductData> product = m_nSelectIndex == 0 ? m_Product01 : m_Product02;
    if (!product || !product->Templet) return;
    CUIManager& ui = CUIManager::Instance();
    // The limit is tested before the money, so a player who has used up the allowance and also
    // lacks the currency hears about the limit.
    if (product->IsBuy() == BuyCheck::LIMIT_COUNT) return void(ui.SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT")));
    if (!product->IsPurchasable(1)) return void(ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET")));
    // The handler holds the product itself, because closing the popup clears the members and a new
    // Open may fill them with other products before the answer arrives.
    RequestBuilders::RequestShopBuy(CWebREQ_ShopBuy(product->ProductID, 1, 0),
                                    Guard([this, product](Shared<CWebRES_ShopBuy>) { Bought(product); }));
}

// The order matters: the callback has to run before OnClickClose, which empties it, and it runs
// from a copy so that closing the popup from inside it does no harm to the call. The shop list is
// requested again at the end, since the purchase changes the counts that the boxes are drawn from.
void CUIPvpBuyTicketPopup::Bought(const Shared<CShopProductData>& product) {
    CUITopMenu::UpdateProperties();
    if (const std::function<void()> action = m_BuyCallBack) action();
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    const std::string name = product->ProductName();
    OnClickClose();
    CUIManager::Instance().SimpleMessageWithSound(Format(GetML("SYS_PRODUCT_BUY_COMPLETE"), name), "UI_Buy_Item_01");
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, true);
}

// Dropping the products makes a late confirm find nothing and return. The chosen index is left
// alone, which is why the next Open starts from the same choice.
void CUIPvpBuyTicketPopup::OnClickClose() {
    Close();
    m_Product01 = m_Product02 = nullptr;
    m_BuyCallBack = {};
    for (const auto& slot : {m_MaterialSlot01, m_MaterialSlot02, m_RewardSlot01, m_RewardSlot02}) slot->Release();
}
