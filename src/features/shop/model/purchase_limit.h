#pragma once

#include "base/date_time.h"
#include "net/wire/shop_records.h"

#include <optional>

/// What a minor may spend in a month. It is `CPlayer::PurchaseLimit()`.
class CPurchaseLimit {
public:
    /// A birth date that cannot be read counts as not given.
    void Init(const std::optional<WSPurchaseMonthlyPriceData>& data);
    void Clear() { *this = {}; }

    /// Who plays in Japanese must have given a birth date, and is asked for it here.
    bool CheckEnableEnterShop() const;
    bool CheckEnablePurchase(int price, bool showReason) const;
    void SendBirthDate() const;

    DateTime DATE1900 = DateTime(1900, 12, 31);  ///< Birth dates before it count as not given.
    DateTime m_UserBirthDateTime;                ///< `DateTime::Min()` while not given.
    int m_nUserPurchasedPrice = 0;
    /// The two age bands, from the game's constants: younger than the age, at most the price a month.
    int m_nLimit1Age = 0;
    int m_nLimit1Price = 0;
    int m_nLimit2Age = 0;
    int m_nLimit2Price = 0;
};
