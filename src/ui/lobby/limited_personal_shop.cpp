/*
 * Presents the limited personal shop in the lobby, either in its preparation phase or open, with a
 * countdown to the end of that phase. Refresh reads the shop's state, sets up texts and click
 * handler, and starts CoSetTextTime, which calls Refresh again when the phase ends. Without a
 * product to show, Refresh closes the display instead.
 */
#include "ui/lobby/limited_personal_shop.h"

#include "base/format.h"
#include "data/shop/product_records.h"
#include "engine/scene/random.h"
#include "engine/ui/text.h"
#include "features/home_base/facility_manager.h"
#include "features/home_base/personal_shops.h"
#include "foundation/time_helpers.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/framework/system_text.h"
#include "ui/lobby/lobby_slide.h"

void CUILobbyLimitedPersonalShop::Open() {
    GetNode()->SetActive(true);
    Refresh();
}

void CUILobbyLimitedPersonalShop::Close() {
    GetNode()->SetActive(false);
    m_CoTimer.Stop();
    m_CoTimer = {};
}

void CUILobbyLimitedPersonalShop::Refresh() {
    const auto& shop = CFacilityManager::LimitedPersonalShop();
    m_LimitedProductTemplet = shop.GetShowLimitedProductTemplet();
    if (!m_LimitedProductTemplet) {
        Close();
        return;
    }
    SetupUIForPrepare(shop.IsPrepare());
    SetupUIForShopOpen(shop.IsOpen());
    // The countdown starts only while the node and its parents are active. Any earlier one is
    // stopped first, so a repeated Refresh leaves a single timer.
    if (GetNode()->IsActiveInTree()) {
        m_CoTimer.Stop();
        m_CoTimer = Run(CoSetTextTime());
    }
}

void CUILobbyLimitedPersonalShop::SetClick(void (CUILobbyLimitedPersonalShop::*handler)()) {
    // Refresh comes through here again and again. Without the clearing, handlers would pile up,
    // and a tap on the open shop would still change the bubble as well.
    m_Button->OnClick.Clear();
    m_Button->OnClick.Add(Guard([this, handler] { (this->*handler)(); }));
}

void CUILobbyLimitedPersonalShop::SetupUIForPrepare(bool prepare) {
    if (m_ShopPrepare) m_ShopPrepare->SetActive(prepare);
    if (m_BubbleObj) m_BubbleObj->SetActive(prepare);
    if (!prepare) return;
    // Fills the bubble at once, so it has a line before the first tap.
    OnClickChangeBubble();
    SetClick(&CUILobbyLimitedPersonalShop::OnClickChangeBubble);
    if (m_InfoText) m_InfoText->SetText(GetML("SYS_LOBBY_LIMITED_PERSONAL_SHOP_PREPARE_INFO"));
}

void CUILobbyLimitedPersonalShop::SetupUIForShopOpen(bool open) {
    if (m_ShopOpen) m_ShopOpen->SetActive(open);
    if (!open) return;
    SetClick(&CUILobbyLimitedPersonalShop::OnClickMovePersonalShop);
    if (m_InfoText) m_InfoText->SetText(GetML("SYS_LOBBY_LIMITED_PERSONAL_SHOP_OPEN_INFO"));
}

// Switches only the two nodes; the click handler and the info text are left as they are.
void CUILobbyLimitedPersonalShopButton::SetupUIForShopOpen(bool open) {
    if (m_ShopOpen) m_ShopOpen->SetActive(open);
    if (m_ShopOff) m_ShopOff->SetActive(!open);
}

void CUILobbyLimitedPersonalShop::OnClickMovePersonalShop() { MoveToMenu(MENU_STATE::LIMITED_PERSONAL_SHOP); }

void CUILobbyLimitedPersonalShop::OnClickChangeBubble() {
    if (!m_LimitedProductTemplet || !m_BubbleText) return;
    const auto& lines = m_LimitedProductTemplet->LimitedShopDescIDSymbolList;
    if (lines.empty()) return;
    const size_t pick = size_t(Random::Presentation().Range(0, int(lines.size())));
    m_BubbleText->SetText(GetML(lines.at(pick)));
}

Routine CUILobbyLimitedPersonalShop::CoSetTextTime() {
    const Row<CLimitedProductTemplet> shown = m_LimitedProductTemplet;
    const bool open = CFacilityManager::LimitedPersonalShop().IsOpen();
    // While open, the span runs from opening to end; otherwise it runs from preparation to
    // opening, so the text counts down to the opening.
    const DateTime start = open ? shown->LimitedShopOpenDateTime() : shown->LimitedShopPrepareDateTime();
    const DateTime end = open ? shown->LimitedShopEndDateTime() : shown->LimitedShopOpenDateTime();

    while (CUtils::IsTimeOfDayInRange(CPlayer::ServerTime_RealTime(), start, end)) {
        if (m_TimeText) {
            TimeSpan left = end.TimeOfDay() - CPlayer::ServerTime_RealTime().TimeOfDay();
            // Only times of day are compared, so a phase may cross midnight. With an end at 02:00
            // and a time of 23:30 the difference is minus 21:30, and adding a day gives 02:30.
            if (left < TimeSpan::Zero()) left = left + TimeSpan::FromDays(1);
            m_TimeText->SetText(Format("{0:hh\\:mm\\:ss}", left));
        }
        co_await WaitSeconds(1);
    }
    // A short wait puts the refresh slightly past the boundary between phases.
    co_await WaitSeconds(0.1f);
    // Refresh and Close both stop m_CoTimer, so the handle is emptied before this routine calls
    // Refresh and would stop itself.
    m_CoTimer = {};
    Refresh();
}
