/*
 * Decides when the lobby's offer buttons show and what a tap on them opens. SetData hides or shows
 * a button from the current mission and shop state, and for the first-purchase and package buttons
 * it also installs OnClickAction, which OnClickButton runs. State can change between showing and
 * tapping, so the package buttons look for their offer again on a tap, and the first-purchase
 * button refreshes itself after its popup.
 */
#include "ui/lobby/event_buttons.h"
#include "ui/lobby/lobby_slide.h"

#include "base/format.h"
#include "data/shop/product_records.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/debug.h"
#include "ui/display/period.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/first_buy_popup.h"
#include "ui/shop/new_user_package_popup.h"
#include "ui/shop/step_up_package.h"

#include <algorithm>

// By default the routine ends at once, so a button without an entry popup can be run like the
// others.
Routine CUIEventButton::ShowLobbyPopup() { co_return; }

void CUIEventButton::OnClickButton() {
    if (!OnClickAction) return;
    // Runs a copy, because the action may assign OnClickAction anew: a package button does so
    // through OnClickEvent and SetProduct. Calling the member directly would destroy the function
    // while it is still running.
    const auto action = OnClickAction;
    action();
}

// The first purchase

void CUIFirstBuyButton::SetData() {
    IsShowLobbyPopup = false;
    // Hidden first, so each early return below leaves the button out of sight.
    Show(false);
    if (IsTutorialRunning()) return;
    const auto task = CMissionManager::Instance().GetMissionTaskData(MISSION_CATEGORY_TYPE::MCT_NONE, FirstBuyTaskID);
    if (!task || task->IsGetReward()) return;
    Show(true);
    if (m_NoticeObj) m_NoticeObj->SetActive(task->CanGetReward());
    OnClickAction = Guard([this] { OnClickEvent(); });
}

void CUIFirstBuyButton::OnClickEvent() { Run(ShowLobbyPopup()); }

Routine CUIFirstBuyButton::ShowLobbyPopup() {
    const auto popup = CUIManager::Instance().GetUI<CUIFirstBuyPopup>();
    co_await popup->Open();
    // The reward may have been taken by the time the wait ends, so the button checks again whether
    // it still has a reason to show.
    SetData();
}

// Package offers

bool CUIPackageOfferButton::SetProduct() {
    m_CurrentProductID = 0;
    for (const auto& banner : ShopTables::Instance().GetProductBannerTempletsByGroupID(BannerGroupID())) {
        if (!banner) continue;
        const auto product = CShopManager::Instance()->GetProductData(banner->ProductID);
        const auto offer = CPopupPackageManager::Instance().GetPopupPackageData(banner->ProductID);
        // The shop must allow the purchase and the popup package must be on show. With banners for
        // products 11, 12 and 13, where 11 is no longer buyable and the others pass, 12 is chosen.
        if (product && product->IsBuyable() && offer && offer->IsShowPopup()) {
            m_CurrentProductID = banner->ProductID;
            break;
        }
    }
    Show(m_CurrentProductID > 0);
    OnClickAction = Guard([this] { OnClickEvent(); });
    return m_CurrentProductID > 0;
}

void CUIPackageOfferButton::OnClickEvent() {
    // Searching again hides the button if the offer has ended since it was shown, and then no
    // popup opens.
    if (SetProduct()) Run(ShowPopup());
}

Routine CUIPackageOfferButton::ShowPopup() {
    const auto offer = CPopupPackageManager::Instance().GetPopupPackageData(m_CurrentProductID);
    // ShowLobbyPopup of the new user button comes here without a new search, so the stored product
    // may have no offer, as with ID 0.
    if (!offer) co_return;
    const auto popup = CUIManager::Instance().GetUI<CUINewUserPackagePopup>();
    co_await popup->Open(offer);
}

// Step-up packages

void CUIStepUpPackageButton::SetData() {
    Show(false);
    if (IsTutorialRunning()) return;

    CShopManager& shop = *CShopManager::Instance();
    std::vector<Shared<CShopProductData>> selected;
    for (const auto& product : shop.GetProductList(PRODUCT_CATEGORY::PC_STEPUP_PACKAGE)) {
        if (product && product->Templet &&
            CUtilUI::IsValidPeriod(product->Templet->StartDateTime, product->Templet->EndDateTime))
            selected.push_back(product);
    }
    if (selected.empty()) {
        // Out of season is the usual state between sales, met at every lobby entry: a warning, so that the error
        // check of a long play does not take it for a fault.
        CDebug::LogWarning("기간이 맞는 스탭업 그룹 상품이 존재하지 않음.");
        return;
    }

    m_ProductGroupIDSet.clear();
    for (const auto& product : selected) m_ProductGroupIDSet.insert(product->Templet->ProductGroupID);
    // A group is judged by its first product alone: without a banner for that one, the whole group
    // is dropped and an error is logged.
    std::erase_if(m_ProductGroupIDSet, [&shop](int group) {
        const auto products = shop.GetProductListByGroup(group);
        const bool hasBanner = !products.empty() && products.front() &&
                               ShopTables::Instance().GetProductBannerTempletByProductID(products.front()->ProductID);
        if (!hasBanner)
            CDebug::LogError(Format("스탭업 그룹 상품에 배너 템플릿이 존재하지 않음. ProductGroupID: {0}", group));
        return !hasBanner;
    });
    if (m_ProductGroupIDSet.empty()) {
        CDebug::LogError("조건에 맞는 스탭업 그룹 상품이 존재하지 않음.");
        return;
    }

    Show(true);
    // The rest serves only the red dot, which is optional in the layout.
    if (!m_RedDotObj) return;
    std::vector<Shared<CShopProductData>> offered;
    for (const auto& product : selected) {
        if (m_ProductGroupIDSet.contains(product->Templet->ProductGroupID) && product->IsValidProduct())
            offered.push_back(product);
    }
    // A free purchase among the valid products of the remaining groups is enough for the dot.
    // Mission rewards are asked for only when there is none.
    bool news = CShopManager::IsAnyBuyFree(offered);
    if (!news) {
        if (const auto missions =
                CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_STEP_UP_PACKAGE))
            news = std::ranges::any_of(m_ProductGroupIDSet, [&](int group) { return missions->CanGetReward(group); });
    }
    m_RedDotObj->SetActive(news);
}

void CUIStepUpPackageButton::OnClickEvent() { CUIManager::Instance().GetUI<CUIStepUpPackageMain>()->Open(0); }
