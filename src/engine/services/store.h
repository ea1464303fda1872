#pragma once

#include "engine/services/service.h"

#include <vector>

/// The platform's store: it takes real money for a product and gives a receipt, which the game server checks before
/// it grants the product. A receipt stays unfinished until the game says that it was granted, so that a payment whose
/// grant was lost is finished on the next launch.
class StoreService {
public:
    static StoreService& Get();
    virtual ~StoreService() = default;

    /// Completed carries the receipt as `value`; Canceled is the player's choice; Failed is the store's refusal.
    virtual void Purchase(const std::string& productID, const std::string& title, const std::string& price,
                          ServiceCallback done) = 0;
    /// Paid for, not yet finished, oldest first.
    virtual std::vector<std::string> UnfinishedReceipts() const = 0;
    virtual void Finish(const std::string& receipt) = 0;
};

/// The product that a receipt of the stand-in store is for, "product|transaction|signature"; empty for another text.
/// Only the server that signed it can tell whether it is true.
std::string StoreReceiptProduct(const std::string& receipt);

/// Plays the platform store: it asks the player through `Confirm` (or pays at once without it), has the payment taken
/// through `Pay`, and keeps the unfinished receipts in the device preferences. The game holds no key that signs a
/// receipt: the side of the store that signs lives with the server. Tests script its answers with
/// `AnswerNext("Purchase", ...)`.
class LocalStoreService : public StoreService, public LocalService {
public:
    using ConfirmDialog =
        std::function<void(const std::string& title, const std::string& price, std::function<void(bool)> answer)>;
    /// Takes the money for a product and answers with the receipt, or with none when it was not taken.
    using Till =
        std::function<void(const std::string& productID, std::function<void(std::optional<std::string>)> paid)>;

    void Purchase(const std::string& productID, const std::string& title, const std::string& price,
                  ServiceCallback done) override;
    std::vector<std::string> UnfinishedReceipts() const override;
    void Finish(const std::string& receipt) override;

    ConfirmDialog Confirm;
    /// Without it, a payment that no test scripts fails: no store is reachable.
    Till Pay;

private:
    void Keep(const std::string& receipt);
};
