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

/// Receipts of the stand-in store: "product|transaction|signature", signed with the key that the local server checks.
namespace StoreReceipts {
/// The shared key of the stand-in store and the local server, from the setting `TELVARAN_STORE_KEY`.
std::string Key();
std::string Make(const std::string& productID, const std::string& transactionID);
/// The product and the transaction of a receipt whose signature holds.
std::optional<std::pair<std::string, std::string>> Read(const std::string& receipt);
}  // namespace StoreReceipts

/// Plays the platform store: it asks the player through `Confirm` (or pays at once without it), signs a receipt, and
/// keeps the unfinished ones in the device preferences. Tests script its answers with `AnswerNext("Purchase", ...)`.
class LocalStoreService : public StoreService, public LocalService {
public:
    using ConfirmDialog =
        std::function<void(const std::string& title, const std::string& price, std::function<void(bool)> answer)>;

    void Purchase(const std::string& productID, const std::string& title, const std::string& price,
                  ServiceCallback done) override;
    std::vector<std::string> UnfinishedReceipts() const override;
    void Finish(const std::string& receipt) override;

    ConfirmDialog Confirm;

private:
    void Keep(const std::string& receipt);
};
