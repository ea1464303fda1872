// The ticket purchase popup: which products it offers, how a slot shows its price and goods, and the purchase.

#include "ui/framework/buy_ticket_popup.h"

#include "base/format.h"
#include "data/templet_manager.h"
#include "engine/pending.h"
#include "engine/ui/text.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "net/request_builders.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/asset_names.h"
#include "ui/display/description_texts.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <set>

namespace {

using enum PRODUCT_BUY_TYPE;
using BuyCheck = CShopProductData::SHOP_BUY_CHECK;

/// The currency that a product is paid in, as the price slot shows it.
std::optional<UI_REWARD_ITEM_TYPE> PriceItemOf(PRODUCT_BUY_TYPE type) {
    switch (type) {
        case PBT_GOLD: return UI_REWARD_ITEM_TYPE::UIT_CREDIT;
        case PBT_CRYSTAL: return UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE;
        case PBT_FRIENDSHIP: return UI_REWARD_ITEM_TYPE::UIT_FRIENDSHIP;
        case PBT_PVP: return UI_REWARD_ITEM_TYPE::UIT_PVP;
        case PBT_CRYSTAL_PAID: return UI_REWARD_ITEM_TYPE::UIT_CRISTAL;
        case PBT_CHARACTER_PIECE: return UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE;
        default: return std::nullopt;
    }
}

std::string NameOfGoods(const CProductTemplet& product) {
    if (product.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_TICKET)
        return CUtilUI::GetTicketName(TICKET_TYPE(product.ProductGoodsID));
    if (product.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_ITEM) {
        const auto item = CTempletManager::Instance().GetItemTemplet(product.ProductGoodsID);
        return item ? item->NameIDSymbol.GetText() : std::string();
    }
    return {};
}

}  // namespace

std::vector<Shared<CShopProductData>> CUIBuyTicketPopup::OfferedProducts(
    const std::vector<Shared<CShopProductData>>& shop, TICKET_TYPE ticket) {
    std::vector<Shared<CShopProductData>> candidates;
    for (const Shared<CShopProductData>& product : shop) {
        if (!product || !product->Templet) continue;
        const CProductTemplet& templet = *product->Templet;
        if (templet.ChargePopupShop > 0 && templet.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_TICKET &&
            templet.ProductGoodsID == int(ticket))
            candidates.push_back(product);
    }
    std::ranges::stable_sort(candidates, {}, [](const auto& product) { return product->Templet->ID; });

    std::vector<Shared<CShopProductData>> offered;
    std::set<int> groups;
    for (const Shared<CShopProductData>& product : candidates) {
        if (product->IsBuy() != BuyCheck::ENABLE) continue;
        const int group = product->Templet->ProductGroupID;
        if (group != 0 && !groups.insert(group).second) continue;
        offered.push_back(product);
    }
    std::ranges::stable_sort(offered, {}, [](const auto& product) { return product->Templet->ChargePopupShop; });
    return offered;
}

int64_t CUIBuyTicketPopup::OwnedForPrice(const CShopProductData& product) {
    switch (product.Templet->ProductBuyType) {
        case PBT_GOLD: return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
        case PBT_CRYSTAL: return CPlayer::GetCrystalAssetQuantity();
        case PBT_FRIENDSHIP: return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FRIENDSHIP);
        case PBT_PVP: return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_PVP);
        case PBT_CRYSTAL_PAID: return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);
        case PBT_CHARACTER_PIECE: return CPlayer::CharacterInventory().GetPieceCount(0);
        default: return -1;
    }
}

void CUIBuyTicketPopup::Open(TICKET_TYPE ticket, std::function<void()> afterPurchase) {
    // Adverts need a rewarded-video service, which this build has none of: the stamina popup sells products only.
    if (m_RootStaminaAD) m_RootStaminaAD->SetActive(false);
    m_BuyCallBack = std::move(afterPurchase);
    m_eCurrentType = ticket;
    SetProductList(false, true);
    m_bShowAD = false;
}

void CUIBuyTicketPopup::SetProductList(bool force, bool thenOpen) {
    m_TicketProductDic[m_eCurrentType].clear();
    const TICKET_TYPE ticket = m_eCurrentType;
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, force,
                                       Guard([this, ticket, thenOpen](const SchedulerList& list) {
                                           std::vector<Shared<CShopProductData>> shop;
                                           for (const auto& entry : list) shop.push_back(entry.As<CShopProductData>());
                                           m_TicketProductDic[ticket] = OfferedProducts(shop, ticket);
                                           if (thenOpen && ticket == m_eCurrentType) OpenOnList();
                                       }));
}

void CUIBuyTicketPopup::OpenOnList() {
    const auto& list = m_TicketProductDic[m_eCurrentType];
    CUIManager& ui = CUIManager::Instance();
    if (list.empty()) {
        ui.SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT"));
        return;
    }
    m_Product01 = list[0];
    m_Product02 = list.size() > 1 ? list[1] : nullptr;
    SetSlot(0, m_Product01);
    OnClickProduct(0);
    SetSlot(1, m_Product02);
    OpenUI();
}

void CUIBuyTicketPopup::SetSlot(int index, const Shared<CShopProductData>& product) {
    const Handle<Node> root = index == 0 ? m_RootBox01 : m_RootBox02;
    if (!product || !product->Templet) {
        root->SetActive(false);
        return;
    }
    const CProductTemplet& templet = *product->Templet;
    const Handle<Text> owned = index == 0 ? m_ProductMaterialCount01 : m_ProductMaterialCount02;
    const Handle<Text> remaining = index == 0 ? m_ResetCountText01 : m_ResetCountText02;
    const Handle<Text> possible = index == 0 ? m_buyPossibleText01 : m_buyPossibleText02;
    const Handle<CUIItemThumbnailSlot> price = index == 0 ? m_MaterialSlot01 : m_MaterialSlot02;
    const Handle<CUIItemThumbnailSlot> goods = index == 0 ? m_RewardSlot01 : m_RewardSlot02;

    const bool limited = templet.ProductResetType != PRODUCT_RESET_TYPE::PRT_NONE;
    possible->GetNode()->SetActive(!limited);
    remaining->GetNode()->SetActive(limited);
    if (limited) {
        int limit = templet.MaxBuyCount;
        int used = product->BuyCount;
        if (templet.ProductGroupID != 0) {
            const auto& tables = CTempletManager::Instance();
            limit = tables.GetProducTempletsBySameGroupMaxCount(templet.ProductGoodsType, templet.ProductGroupID);
            used = tables.GetProducTempletsBySameGroupbyCount(product->ProductID, templet.ProductGoodsType,
                                                              templet.ProductGroupID, product->BuyCount);
        }
        remaining->SetText(
            Format("{0} {1}/{2}", CUtilUI::GetShopProductResetTypeName(templet.ProductResetType), limit - used, limit));
    }

    const int64_t have = OwnedForPrice(*product);
    if (const auto priceItem = PriceItemOf(templet.ProductBuyType); priceItem && have >= 0) {
        if (!limited)
            possible->SetText(
                GetML(have < templet.PriceValue ? "SYS_PURCHASE_NOT_AVAILABLE" : "SYS_PURCHASE_AVAILABLE"));
        owned->SetText(GetML("SYS_STOCK") + FormatValue(have, "N0"));
        price->GetNode()->SetActive(true);
        price->SetData(*priceItem, 0, templet.PriceValue);
    } else {
        price->GetNode()->SetActive(false);
    }

    const auto ticket = TICKET_TYPE(templet.ProductGoodsID);
    goods->SetData(CExtension::ConverToRewardItemType(ticket), templet.ProductGoodsID, templet.ProductGoodsValue);
    std::string info = GetML("SYS_LACK_ASSET_TOOLTIP", CUtilUI::GetTicketName(ticket));
    if (ticket == TICKET_TYPE::TICKET_STAMINA) info += "\n" + GetML("SYS_PURCHASE_TICKET_TOOLTIP_001");
    if (templet.ProductBuyType == PBT_CRYSTAL && templet.QuantityType != 1)
        info += "\n" + CUtilUI::GetUseCristalDesc(templet.PriceValue);
    m_InfoText->SetText(info);
    m_titleText->SetText(GetML("SYS_PURCHASE_TITLE", NameOfGoods(templet)));
    root->SetActive(true);
}

void CUIBuyTicketPopup::OnClickProduct(int index) {
    m_nSelectIndex = index;
    const Handle<Node> selects[] = {m_Select01, m_Select02, m_Select03};
    const Handle<Node> unselects[] = {m_UnSelect01, m_UnSelect02, m_UnSelect03};
    for (int i = 0; i < 3; ++i) {
        if (selects[i]) selects[i]->SetActive(i == index);
        if (unselects[i]) unselects[i]->SetActive(i != index);
    }
}

void CUIBuyTicketPopup::OnClickConfirm() {
    if (m_nSelectIndex == 2) {
        Pending("the rewarded-video advertising service", AskedBy::Player);
        return;
    }
    const Shared<CShopProductData> product = m_nSelectIndex == 0 ? m_Product01 : m_Product02;
    if (!product) return;
    CUIManager& ui = CUIManager::Instance();
    if (product->IsBuy() == BuyCheck::LIMIT_COUNT) {
        ui.SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT"));
    } else if (!product->IsPurchasable(1)) {
        ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
    } else {
        Purchase(product);
    }
}

void CUIBuyTicketPopup::Purchase(Shared<CShopProductData> product) {
    if (product->Templet->QuantityType == 1) Pending("CUIItemUsePopup, to choose how many to buy");
    RequestBuilders::RequestShopBuy(
        CWebREQ_ShopBuy(product->ProductID, 1, 0), Guard([this, product](Shared<CWebRES_ShopBuy> answer) {
            CUITopMenu::UpdateProperties();
            if (CUIManager::Instance().IsOpen("CUIChallengeSweapPopup"))
                Pending("CUIChallengeSweapPopup::UpdatePropertys");
            if (const std::function<void()> action = m_BuyCallBack) action();
            SetProductList(true, false);
            // The lines come from the answer; an answer without any has nothing to show.
            if (!answer->ResultInfoList.empty())
                CUIManager::Instance()
                    .OpenReward(answer->ResultInfoList, true)
                    ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"),
                                      Format(GetML("SYS_PRODUCT_BUY_COMPLETE"), product->ProductName()));
            Close();
        }));
}

void CUIBuyTicketPopup::Close() {
    if (m_bShowAD) return;
    PopupWindow::Close();
    if (CUIManager::Instance().IsOpen("CUIDungeonTeam")) CUIManager::Instance().GetUI<CUIDungeonTeam>()->UpdateUI();
}

void CUIBuyTicketPopup::Release() {
    m_BuyCallBack = {};
    m_Product01 = m_Product02 = nullptr;
}
