// Extra entries bought several at a time, one request after another.

#include "ui/framework/ticket_multi_buy_popup.h"

#include "assets/sound_manager.h"
#include "base/numeric.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/request_builders.h"
#include "player/player.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/dungeons/challenge_sweep_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>
#include <cmath>

namespace {

/// The currency of a price, as the price icon shows it.
ASSET_TYPE PriceAsset(PRODUCT_BUY_TYPE type) {
    // Types other than these two fall through to AT_CRYSTAL. Owned makes the same split, so a new
    // currency has to be added in both, or the icon and the balance check would disagree.
    if (type == PRODUCT_BUY_TYPE::PBT_GOLD) return ASSET_TYPE::AT_GOLD;
    if (type == PRODUCT_BUY_TYPE::PBT_CRYSTAL) return ASSET_TYPE::AT_CRYSTAL_FREE;
    return ASSET_TYPE::AT_CRYSTAL;
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundedCount(float value) { return int(RoundHalfEven(value)); }

}  // namespace

void CUITicketMultiBuyPopUp::Open(MULTI_BUY_TYPE type, std::function<void()> onClose) {
    GetNode()->SetActive(true);
    // Stored before OpenUI, because OnOpen reads the type to decide whether to load products.
    m_eBuyType = type;
    m_OnClose = std::move(onClose);
    OpenUI();
}

void CUITicketMultiBuyPopUp::OnOpen() {
    PopupWindow::OnOpen();
    if (m_eBuyType != MULTI_BUY_TYPE::DUNGEON_PIECE) return;

    CPlayer::UIDataScheduler().GetData(
        UI_DATA_SCHEDULE::GENERAL_SHOP, false, Guard([this](const SchedulerList& list) {
            // Built anew for each answer, so a second one does not list the products twice.
            m_CurrentProductList.clear();
            for (const auto& entry : list) {
                // Entries that are not shop products, or that have no template, drop out before
                // the template's fields are read.
                const Shared<CShopProductData> product = entry.As<CShopProductData>();
                if (product && product->Templet &&
                    product->Templet->ProductCategory == PRODUCT_CATEGORY::PC_ADD_ENTRY_COUNT &&
                    product->IsBuy() == CShopProductData::SHOP_BUY_CHECK::ENABLE &&
                    product->Templet->ProductGoodsID == 1)
                    m_CurrentProductList.push_back(product);
            }
            // Nothing left to buy ends the popup here, before front() below would read from an
            // empty list.
            if (m_CurrentProductList.empty()) {
                CUIManager::Instance().MessageBox(GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT_BUY_COMPLETE"));
                Close();
                return;
            }
            m_TitleText->SetText(GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT_BUY_TITLE"));
            // The first product stands for all of them: its currency gives the icon here and the
            // balance in Owned.
            m_PriceImage->SetSprite(
                CUICommonSprites::GetIcon(PriceAsset(m_CurrentProductList.front()->Templet->ProductBuyType)));
            // Each product in the list is one step of the slider, so four products give a range of
            // 1 to 4.
            m_nMinCount = 1;
            m_nMaxCount = int(m_CurrentProductList.size());
            m_CountSlider->SetMinValue(float(m_nMinCount));
            m_CountSlider->SetMaxValue(float(m_nMaxCount));
            // Set without notifying, since Redraw follows once the whole range is in place.
            m_CountSlider->SetValueWithoutNotify(float(m_nMinCount));
            Redraw();
        }));
}

int CUITicketMultiBuyPopUp::Count() const { return RoundedCount(m_CountSlider->Value()); }

// Adds the prices in list order, as they may differ: with 10, 20 and 30, a count of 2 costs 30. A
// count beyond the list is cut to its size, and zero or less costs nothing.
int64_t CUITicketMultiBuyPopUp::PriceOf(int count) const {
    int64_t price = 0;
    for (int i = 0; i < std::min(count, int(m_CurrentProductList.size())); ++i)
        price += m_CurrentProductList[size_t(i)]->Templet->PriceValue;
    return price;
}

// Takes the currency from the first product, so it gives 0 while the list is empty, as before the
// shop list has arrived or after Release.
int64_t CUITicketMultiBuyPopUp::Owned() const {
    // What the player pays with is what the price icon shows: gold, crystals of either kind, or paid crystals.
    if (m_CurrentProductList.empty()) return 0;
    switch (m_CurrentProductList.front()->Templet->ProductBuyType) {
        case PRODUCT_BUY_TYPE::PBT_GOLD: return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
        case PRODUCT_BUY_TYPE::PBT_CRYSTAL: return CPlayer::GetCrystalAssetQuantity();
        default: return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);
    }
}

void CUITicketMultiBuyPopUp::Redraw() {
    const float value = m_CountSlider->Value();
    m_BuyCountText->SetText(Format("{0}", value));
    // The number shown is twice the slider's value: at 3 the text says 6.
    m_AllEnterCountText->SetText(GetML("SYS_PIECE_DUNGEON_ENTRANCE_BUY_COUNT", RoundedCount(2 * value)));
    const int64_t price = PriceOf(Count());
    m_PriceText->SetText(CExtension::ToShortString(price));
    // Holding exactly the price stays white, in step with the check in OnClickBuy.
    m_PriceText->SetColor(Owned() < price ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1});
}

// The step buttons and the drag all end here, which keeps the slider on whole counts: with a range
// of 1 to 4, 2.6 becomes 3 and 0 becomes 1. The value is written back without notifying, because
// the change handler leads here again.
void CUITicketMultiBuyPopUp::SetSlider(float value) {
    const float highest = std::floor(m_CountSlider->MaxValue());
    m_CountSlider->SetValueWithoutNotify(std::clamp(float(RoundedCount(value)), float(m_nMinCount), highest));
    Redraw();
}

void CUITicketMultiBuyPopUp::OnClickMinus() { SetSlider(m_CountSlider->Value() - 1); }
void CUITicketMultiBuyPopUp::OnClickPlus() { SetSlider(m_CountSlider->Value() + 1); }
void CUITicketMultiBuyPopUp::OnClickMin() { SetSlider(m_CountSlider->MinValue()); }
void CUITicketMultiBuyPopUp::OnClickMax() { SetSlider(m_CountSlider->MaxValue()); }
void CUITicketMultiBuyPopUp::OnSliderChangeValue(float value) { SetSlider(value); }

void CUITicketMultiBuyPopUp::OnClickBuy() {
    const int count = Count();
    // Takes the first products in list order, the same ones that PriceOf adds up, and the min
    // keeps the end within the list.
    m_CurrentProductQueue.assign(m_CurrentProductList.begin(),
                                 m_CurrentProductList.begin() + std::min(count, int(m_CurrentProductList.size())));
    // The whole selection is checked before the first request, so a purchase that the balance
    // cannot cover in full is not begun. The queue filled above then waits unused until the next
    // click assigns it anew.
    if (Owned() < PriceOf(count)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        return;
    }
    BuyNext();
}

// Sends one request and lets its answer call this method again, so a queue of three products makes
// three requests in turn and the empty queue ends the chain.
void CUITicketMultiBuyPopUp::BuyNext() {
    if (m_CurrentProductQueue.empty()) return;
    // Held here and captured below, since pop_front drops the queue's own reference while the
    // answer still needs the product.
    const Shared<CShopProductData> product = m_CurrentProductQueue.front();
    m_CurrentProductQueue.pop_front();
    // The next request leaves only from this answer, so that the purchases never overtake one another.
    RequestBuilders::RequestShopBuy(CWebREQ_ShopBuy(product->ProductID, 1, 0),
                                    Guard([this, product](Shared<CWebRES_ShopBuy>) {
                                        product->AddBuyCount(1);
                                        // The product left the queue before its request was sent,
                                        // so an empty queue means that this was the last answer.
                                        // The message, the sound and the refresh of the screens
                                        // that show entries therefore come once for the whole
                                        // purchase.
                                        if (m_CurrentProductQueue.empty()) {
                                            CUIManager& ui = CUIManager::Instance();
                                            ui.MessageBox(GetML("SYS_PIECE_DUNGEON_ENTRY_COUNT_BUY_RESULT"));
                                            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
                                            ui.UpdateTopMenuProperty();
                                            if (m_eBuyType == MULTI_BUY_TYPE::DUNGEON_PIECE) {
                                                if (ui.IsOpen("CUIDungeonTeam")) ui.GetUI<CUIDungeonTeam>()->UpdateUI();
                                                if (const auto sweep = ui.FindOpen<CUIChallengeSweapPopup>()) {
                                                    sweep->UpdatePieceDungeonData();
                                                    sweep->UpdatePropertys();
                                                }
                                            }
                                            // Copied because the action may replace the member
                                            // while it runs; it is called before the popup closes.
                                            if (const std::function<void()> done = m_OnClose) done();
                                            Close();
                                        }
                                        // After the last answer this finds the queue empty and
                                        // returns at once.
                                        BuyNext();
                                    }));
}

void CUITicketMultiBuyPopUp::Release() {
    m_CurrentProductList.clear();
    m_CurrentProductQueue.clear();
}
