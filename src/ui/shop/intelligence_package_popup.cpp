/*
 * Shows limited-time offers one at a time and runs the purchase of the one chosen. Opening stores
 * the offer and its list, and both the opening and each page turn go through ShowOffer, which
 * refills the window, restarts the countdown and sets up the buy button once the product list is
 * refreshed. A buy tap passes two locks and starts CoBuy, which waits in turn for the payment, the
 * player's confirmation and fresh shop information. The bought id is written to the result during
 * the purchase, and closing the window completes it.
 */
#include "ui/shop/intelligence_package_popup.h"

#include "assets/sound_manager.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "data/shop/shop_records.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/purchase_limit.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_costume.h"
#include "player/mailbox.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/display/reward_info.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

Shared<WindowResult<int>> CUIIntelligencePackagePopup::Open(const Shared<CPopupPackageData>& offer,
                                                            std::vector<Shared<CPopupPackageData>> offers) {
    // Made before the offer is checked, so that a null offer can still hand back a result, already
    // done, without opening the window.
    const auto result = NewResult();
    m_bRunPurchase = false;
    m_CurrentPopupData = offer;
    m_PopupDatas = std::move(offers);
    const auto found = std::ranges::find(m_PopupDatas, offer);
    // An offer missing from the list is still shown, but paging then counts from index 0.
    m_nCurrentIndex = found == m_PopupDatas.end() ? 0 : int(found - m_PopupDatas.begin());
    if (!offer) {
        result->Done();
        return result;
    }
    OpenUI();
    return result;
}

// Each offer shown plays the opening tween with the offer's own sound, not the common popup sound.
void CUIIntelligencePackagePopup::OnOpen() { ShowOffer(); }

void CUIIntelligencePackagePopup::ShowOffer() {
    m_TweenGroupPlayer->Play("Open");
    // The old countdown must stop before another offer is shown, or both would write to the same
    // time text.
    m_TimeChecker.Stop();
    const CPopupPackageData& offer = *m_CurrentPopupData;
    // Paging can reach an offer whose time has run out. It gets a message instead of a countdown,
    // the lobby sets up its offer button anew, and the window closes.
    if (offer.RemainTime() <= TimeSpan::Zero()) {
        CUIMessageBox::OpenMessage("", GetML("SYS_CANT_PURCHASE_TOOLTIP"));
        if (CUIManager::Instance().IsOpen<CUILobby>())
            if (const Handle<CUILobby> lobby = CUIManager::Instance().GetUI<CUILobby>())
                lobby->InitIntelligencePackageButton();
        OnClickClose();
    } else {
        m_TimeChecker = Run(TimeChecker());
    }
    // The countdown writes its first text only after a second, so the starting value is set here.
    m_TextPruductRemainTime->SetText(CUtilUI::GetRemainTimeText(offer.RemainTime()));

    const auto product = ProductTables::Instance().GetProductTemplet(offer.ProductID());
    // A product missing from the tables blanks the name, so the previous offer's name doesn't
    // stay.
    m_TextPruductName->SetText(product ? product->ProductName() : std::string());
    if (!product) {
        m_TextRate->SetText("");
    } else if (CPlayer::IsJapanUserIgnoreNationKR()) {
        m_TextRate->SetText(product->GetEfficiency(true));
    } else {
        m_TextRate->SetText(GetML("SYS_POPUP_PURCHSE_TITLE", product->Tag));
    }

    // Picture numbers count from 1: a value of 2 lights m_Images[1], and 0, used when there is no
    // banner row, lights none.
    const int picture = offer.BannerTemplet ? offer.BannerTemplet->PopupCharacterImage : 0;
    for (size_t index = 0; index < m_Images.size(); ++index) m_Images[index]->SetActive(int(index) + 1 == picture);

    DisplayItemList items;
    if (product) CUtilUI::GetDisplayItemsFromProduct(product, items);
    CExtension::SetSlots(m_ItemThumbnailSlot, items);

    const bool paging = m_PopupDatas.size() > 1;
    for (const auto& button : m_MoveButtons) button->SetActive(paging);
    // Hidden until the refresh below has found the product, so the button can't still sell the
    // previous offer meanwhile.
    m_BuyButton->GetNode()->SetActive(false);

    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "Ui_Package_PopUp");
    if (m_OpenEffectObject) {
        // Switched off and on so that an effect left active by the previous offer is activated
        // afresh.
        m_OpenEffectObject->SetActive(false);
        m_OpenEffectObject->SetActive(true);
    }

    // The id is copied into the callback because the local reference to the offer is gone by the
    // time a later answer arrives.
    CShopManager::Instance()->RefreshProductList(
        false, Guard([this, id = offer.ProductID()] {
            m_CurrentProductData = CShopManager::Instance()->GetProductData(id);
            // Without product data the offer stays readable, but its buy button remains hidden.
            if (!m_CurrentProductData) return;
            m_BuyButton->GetNode()->SetActive(true);
            m_BuyButton->Setup(m_CurrentProductData);
            m_BuyButton->OnClickBuyAction = Guard([this](int chosen) { OnClickBuy(chosen); });
        }));
}

Routine CUIIntelligencePackagePopup::TimeChecker() {
    // Holds the offer it started with, so a change of m_CurrentPopupData can't switch the
    // countdown to another one.
    const Shared<CPopupPackageData> shown = m_CurrentPopupData;
    while (shown->RemainTime() > TimeSpan::Zero()) {
        co_await WaitRealSeconds(1);
        // Checked again after the wait, so a time of zero or less is not written. Running out only
        // ends the loop; the window stays open, and CoBuy turns down an offer whose time is below
        // zero.
        if (shown->RemainTime() > TimeSpan::Zero())
            m_TextPruductRemainTime->SetText(CUtilUI::GetRemainTimeText(shown->RemainTime()));
    }
}

void CUIIntelligencePackagePopup::OnClickLeftButton() {
    if (m_PopupDatas.empty()) return;
    // Wraps round: with three offers, left from index 0 goes to 2, and the right button goes from
    // 2 to 0.
    m_nCurrentIndex = m_nCurrentIndex <= 0 ? int(m_PopupDatas.size()) - 1 : m_nCurrentIndex - 1;
    m_CurrentPopupData = m_PopupDatas[size_t(m_nCurrentIndex)];
    ShowOffer();
}

void CUIIntelligencePackagePopup::OnClickRightButton() {
    if (m_PopupDatas.empty()) return;
    m_nCurrentIndex = m_nCurrentIndex + 1 >= int(m_PopupDatas.size()) ? 0 : m_nCurrentIndex + 1;
    m_CurrentPopupData = m_PopupDatas[size_t(m_nCurrentIndex)];
    ShowOffer();
}

void CUIIntelligencePackagePopup::OnClickBuy(int productID) {
    if (m_bRunPurchase) return CDebug::LogWarning("m_bRunPurchase is true.");
    m_bRunPurchase = true;
    // The short lock ends by itself whatever becomes of the purchase, and unscaled time keeps it
    // independent of the game's time scale.
    Tweens::DelayedCall(GetNode(), 1, Guard([this] { m_bRunPurchase = false; })).SetUnscaled();
    // Catches taps during a long payment. If paying takes five seconds, a tap after half a second
    // stops at the first lock and one after three seconds stops here.
    if (m_bPurchasing) return;
    m_bPurchasing = true;
    Run(CoBuy(productID));
}

Routine CUIIntelligencePackagePopup::CoBuy(int productID) {
    // Each early end below has to call this, or the buy button would stay locked until the window
    // closes.
    const auto done = [this] { m_bPurchasing = false; };
    CPurchaseLimit& limit = CPlayer::PurchaseLimit();
    const auto product = ProductTables::Instance().GetProductTemplet(productID);
    // The order matters: the product is tested for null before its price is read for the purchase
    // limit.
    if (!limit.CheckEnableEnterShop() || !m_CurrentPopupData || m_CurrentPopupData->RemainTime() < TimeSpan::Zero() ||
        !product || !limit.CheckEnablePurchase(product->PriceValue, true)) {
        done();
        co_return;
    }
    const bool bought = co_await CShopManager::Instance()->PurchaseProduct(productID);
    if (!bought) {
        done();
        co_return;
    }

    CMailbox::RefreshMail();
    if (product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_BATTLE_PASS_PREMIUM) ShowPassRewards(*product);
    CContentTaskManager::Instance().CheckContentTask(CONTENT_TASK_TYPE::CTT_BUY_PRODUCT_CASH, product->PriceValue);
    // Set before the waits below, so the opener learns of the purchase even if the window closes
    // while the message is still up.
    m_Result->Value = productID;
    // The shop's list counts the purchase until its information comes again below.
    for (const auto& listed :
         CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP)) {
        if (listed && listed->ProductID == productID) listed->AddBuyCount(1);
    }
    CContentTaskManager::Instance().CheckContentTask(CONTENT_TASK_TYPE::CTT_BUY_PRODUCT_PID, productID);
    // One purchase is reported in two ways: single checks carrying the price and the product id,
    // and this bundle, which counts 1 for each of three task types.
    CTaskContents contents;
    contents.ProductID = productID;
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_PACKAGE_BUY_COUNT] = 1;
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_STORE_BUY] = 1;
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_PRODUCT_CATEGORY_BUY_COUNT] = 1;
    CContentTaskManager::Instance().ProcessMission(contents);

    co_await CUIManager::Instance()
        .SimpleMessage(GetML("SYS_PRODUCT_BUY_COMPLETE", product->ProductName()))
        ->ResultButton();
    // The answer is not looked at; the window closes and the lobby and shop are updated either
    // way.
    co_await CNetwork::Request(CWebREQ_ShopInfo());
    done();
    OnClickClose();
    if (CUIManager::Instance().IsOpen<CUILobby>())
        if (const Handle<CUILobby> lobby = CUIManager::Instance().GetUI<CUILobby>()) lobby->CheckIntelligencePackage();
    if (CUIManager::Instance().IsShopOpen()) CShopManager::Instance()->OpenShopPopup(SHOP_TAB_TYPE::POPUP);
}

// Turns each package entry into reward lines, of which one entry may give several. With lines a
// reward popup opens, without them a plain message with a sound; CoBuy waits for neither.
void CUIIntelligencePackagePopup::ShowPassRewards(const CProductTemplet& product) {
    RewardInfoList lines;
    bool costume = false;
    for (const auto entry : ProductTables::Instance().GetProductPackageGroupTemplets(product.ID)) {
        DisplayItemList items;
        CUtilUI::GetDisplayItemsFromPackageGroup(entry, items);
        for (const auto& item : items)
            lines.push_back(CUIRewardInfo::OfType(item->m_eRewardItemType, item->m_nTempletID, item->m_nCount));
        if (entry->Type != REWARD_ITEM_TYPE::RIT_PACKAGE_COSTUME) continue;
        // Costume entries are also entered in the player's costume data here, and they add a
        // second line to the popup's message.
        CPlayer::CharacterCostume().AddCostume(entry->TypeID);
        costume = true;
    }
    if (lines.empty()) {
        CUIManager::Instance().SimpleMessageWithSound(GetML("SYS_PRODUCT_BUY_COMPLETE", product.ProductName()),
                                                      "UI_Buy_Item_01");
        return;
    }
    std::string message = GetML("SYS_PRODUCT_BUY_COMPLETE", product.ProductName());
    if (costume) message += "\n" + GetML("SYS_COSTUME_BUY_MSG");
    CUIManager::Instance().OpenReward(std::move(lines))->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"), message);
}

void CUIIntelligencePackagePopup::OnClickBuyDummy(int) {
    // Stands for a purchase without making one: the opener hears of the offer shown as if it had been bought.
    if (!m_CurrentPopupData) return;
    m_Result->Value = m_CurrentPopupData->ProductID();
    m_Result->Done();
}

// The popup's close plays its sound and its closing tween, also for the back key.
void CUIIntelligencePackagePopup::OnClickClose() { Close(); }

void CUIIntelligencePackagePopup::OnClose() {
    // Otherwise the countdown would go on writing to a closed window.
    m_TimeChecker.Stop();
    // A purchase that was running ends with the window that ran it: the next showing may buy again.
    m_bPurchasing = false;
    m_Result->Done();
}

void CUIIntelligencePackagePopup::Release() { CExtension::Release(m_ItemThumbnailSlot); }
