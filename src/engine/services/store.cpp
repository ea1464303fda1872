#include "engine/services/store.h"

#include "engine/io/preferences.h"

#include <sstream>

namespace {

constexpr std::string_view UnfinishedKey = "StoreUnfinishedReceipts";

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    return parts;
}

}  // namespace

StoreService& StoreService::Get() { return GetSystem<LocalStoreService>(); }

std::string StoreReceiptProduct(const std::string& receipt) {
    const auto parts = Split(receipt, '|');
    return parts.size() == 3 ? parts[0] : std::string();
}

void LocalStoreService::Purchase(const std::string& productID, const std::string& title, const std::string& price,
                                 ServiceCallback done) {
    const auto pay = [this, productID, done] {
        if (Scripted("Purchase") > 0 || !Pay)
            return Answer("Purchase", productID, done,
                          [] { return ServiceResult::Failure(ServiceResult::NoCode, "No store is reachable."); });
        Record("Purchase", productID);
        Pay(productID, [this, done](std::optional<std::string> receipt) {
            if (receipt) Keep(*receipt);
            if (!done) return;
            done(receipt ? ServiceResult::Success(*receipt)
                         : ServiceResult::Failure(ServiceResult::NoCode, "The payment was not taken."));
        });
    };
    if (!Confirm) return pay();
    Confirm(title, price, [this, pay, productID, done](bool yes) {
        if (yes) return pay();
        Record("Purchase", productID + " declined");
        if (done) done(ServiceResult::Canceled());
    });
}

std::vector<std::string> LocalStoreService::UnfinishedReceipts() const {
    const std::string kept = Preferences().GetString(UnfinishedKey);
    return kept.empty() ? std::vector<std::string>{} : Split(kept, '\n');
}

void LocalStoreService::Keep(const std::string& receipt) {
    std::string kept = Preferences().GetString(UnfinishedKey);
    if (!kept.empty()) kept += '\n';
    Preferences().SetString(UnfinishedKey, kept + receipt);
    Preferences().Save();
}

void LocalStoreService::Finish(const std::string& receipt) {
    Record("Finish", receipt.substr(0, receipt.find('|')));
    std::string kept;
    for (const std::string& other : UnfinishedReceipts()) {
        if (other == receipt) continue;
        if (!kept.empty()) kept += '\n';
        kept += other;
    }
    Preferences().SetString(UnfinishedKey, kept);
    Preferences().Save();
}
