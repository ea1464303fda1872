/*
 * Shows the login deal that ends first and counts its time down. SetData takes the whole list,
 * picks the deal and starts CoTimer; when the deal ends, the timer fetches the current deals and
 * calls SetData again, which moves on to the next deal or hides the button.
 */
#include "ui/lobby/intelligence_package_button.h"

#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/ui/text.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/product_data.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/time_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/intelligence_package_popup.h"

#include <algorithm>

std::vector<Shared<CPopupPackageData>> CurrentLoginDeals() {
    const auto products = CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP);
    return CPopupPackageManager::Instance().CheckLoginDeal(products);
}

void CUIIntelligencePackageButton::SetData(Offers offers) {
    // Null entries go first, since the sort and the count below rely on real offers.
    std::erase(offers, nullptr);
    if (offers.empty()) {
        m_PopupDatas.clear();
        m_CurrentPopupData = nullptr;
        m_Timer.Stop();
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    std::ranges::stable_sort(offers, {}, [](const Shared<CPopupPackageData>& offer) { return offer->EndTime; });
    if (m_CountText) m_CountText->SetText(std::to_string(offers.size()));
    m_CurrentPopupData = offers.front();
    if (m_TextPruductRemainTime)
        m_TextPruductRemainTime->SetText(CUtilUI::GetRemainTimeText(m_CurrentPopupData->RemainTime()));

    // Cleared up front, so a deal without a product record does not keep the previous deal's text.
    if (m_TextTag) m_TextTag->SetText("");
    const auto product = ProductTables::Instance().GetProductTemplet(m_CurrentPopupData->ProductID());
    if (m_ObjectTag) m_ObjectTag->SetActive(product && !product->Tag.empty());
    if (m_TextTag && product) m_TextTag->SetText(product->GetEfficiency(CPlayer::IsJapanUserIgnoreNationKR()));

    m_PopupDatas = std::move(offers);
    // The old countdown must stop before a new one starts, or two would write to the same text.
    m_Timer.Stop();
    m_Timer = Run(CoTimer());
}

Routine CUIIntelligencePackageButton::CoTimer() {
    // Holds its own reference, so the deal stays valid across the waits even if the member
    // changes.
    const Shared<CPopupPackageData> shown = m_CurrentPopupData;
    while (shown->EndTime > CPlayer::ServerTime_RealTime()) {
        co_await WaitSeconds(1);
        if (m_TextPruductRemainTime) m_TextPruductRemainTime->SetText(CUtilUI::GetRemainTimeText(shown->RemainTime()));
    }
    // SetData stops m_Timer, which at this point is this very routine. Emptying the handle first
    // lets the call run to its end.
    m_Timer = {};
    SetData(CurrentLoginDeals());
}

void CUIIntelligencePackageButton::OnClickButton() {
    if (!m_CurrentPopupData) return;
    if (const auto popup = CUIManager::Instance().GetUI<CUIIntelligencePackagePopup>())
        popup->Open(m_CurrentPopupData, m_PopupDatas);
}
