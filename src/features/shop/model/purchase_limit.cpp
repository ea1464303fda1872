/*
 * Decides whether the player may enter the shop and whether a price still fits this month's
 * allowance. Init takes in the birth date, the money already spent and the limits, and both checks
 * judge by what it stored. They change none of it, so a new purchase counts only once
 * m_nUserPurchasedPrice is brought up to date.
 */
#include "features/shop/model/purchase_limit.h"

#include "data/config/game_config_tables.h"
#include "features/shop/messages/shop_messages.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/language.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/birthday_popup.h"

void CPurchaseLimit::Init(const std::optional<WSPurchaseMonthlyPriceData>& data) {
    // In universal time, as the service's dates are; one that cannot be read is no date either.
    const DateTime birth =
        data && !data->BirthDay.empty() ? CExtension::ParseDateTime(data->BirthDay, true) : DateTime::Min();
    m_UserBirthDateTime = birth >= DATE1900 && birth != DateTime::Max() ? birth : DateTime::Min();
    m_nUserPurchasedPrice = data ? data->Price : 0;
    const auto constant = [](GAME_CONFIG id) { return GameConfigTables::Instance().GetGameConfigValue(id); };
    m_nLimit1Age = constant(GAME_CONFIG::PURCHASE_LIMIT_AGE_1);
    m_nLimit1Price = constant(GAME_CONFIG::PURCHASE_LIMIT_PRICE_1);
    m_nLimit2Age = constant(GAME_CONFIG::PURCHASE_LIMIT_AGE_2);
    m_nLimit2Price = constant(GAME_CONFIG::PURCHASE_LIMIT_PRICE_2);
}

bool CPurchaseLimit::CheckEnableEnterShop() const {
    const bool enter =
        COption::LanguageType() != COption::LANGUAGE_TYPE::JAPANESE || m_UserBirthDateTime != DateTime::Min();
    CDebug::LogFormat("UserBirthDate : {0}", m_UserBirthDateTime);
    if (enter) return true;

    // SendBirthDate sends the stored date, so that has to be set before the callback runs. Asking
    // does not let the player in: this call still answers false.
    if (const auto popup = CUIManager::Instance().GetUI<CUIShopUserBirthDaySelectPopup>())
        popup->Open([] { CPlayer::PurchaseLimit().SendBirthDate(); });
    return false;
}

void CPurchaseLimit::SendBirthDate() const {
    CWebREQ_ShopDateOfBirth request;
    request.BirthDay = m_UserBirthDateTime.ToString("yyyy-MM-dd");
    CNetwork::Request(request, nullptr);
}

bool CPurchaseLimit::CheckEnablePurchase(int price, bool showReason) const {
    if (price == 0) return true;
    if (COption::LanguageType() != COption::LANGUAGE_TYPE::JAPANESE && m_UserBirthDateTime == DateTime::Min())
        return true;

    const auto isYounger = [this](int age) {
        return m_UserBirthDateTime.AddYears(age) > CPlayer::ServerTime_RealTime();
    };
    CDebug::LogFormat("m_nLimit1Price={0} m_nLimit2Price={1}", m_nLimit1Price, m_nLimit2Price);

    // The first band wins where both apply: with ages of 16 and 20, a player of 15 gets the first
    // price, one of 17 the second, and one of 20 has no limit.
    const bool inFirstBand = isYounger(m_nLimit1Age);
    if (!inFirstBand && !isYounger(m_nLimit2Age)) return true;
    // Reaching the limit exactly is allowed: with 4800 spent of 5000, a price of 200 passes and
    // 201 does not. The sum is made in 64 bits, as two ints could overflow.
    if (int64_t(m_nUserPurchasedPrice) + price <= (inFirstBand ? m_nLimit1Price : m_nLimit2Price)) return true;

    if (showReason) CUIManager::Instance().SimpleMessage(GetML("SYS_PURCHASE_LIMIT_NOTICE_JPN"));
    return false;
}
