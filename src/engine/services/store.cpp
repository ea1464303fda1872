#include "engine/services/store.h"

#include "engine/io/crypto.h"
#include "engine/io/preferences.h"

#include <cstdlib>
#include <sstream>

namespace {

constexpr std::string_view UnfinishedKey = "StoreUnfinishedReceipts";
// Only the stand-in store and the local server use it; a deployment sets its own.
constexpr std::string_view DevelopmentStoreKey = "telvaran-local-store";

std::string Signature(const std::string& productID, const std::string& transactionID) {
    return Crypto::ToBase64(Crypto::HmacSha256(StoreReceipts::Key(), productID + "|" + transactionID));
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    return parts;
}

}  // namespace

StoreService& StoreService::Get() { return GetSystem<LocalStoreService>(); }

std::string StoreReceipts::Key() {
    const char* setting = std::getenv("TELVARAN_STORE_KEY");
    return setting && *setting ? setting : std::string(DevelopmentStoreKey);
}

std::string StoreReceipts::Make(const std::string& productID, const std::string& transactionID) {
    return productID + "|" + transactionID + "|" + Signature(productID, transactionID);
}

std::optional<std::pair<std::string, std::string>> StoreReceipts::Read(const std::string& receipt) {
    const auto parts = Split(receipt, '|');
    if (parts.size() != 3 || parts[0].empty() || parts[1].empty()) return std::nullopt;
    if (Signature(parts[0], parts[1]) != parts[2]) return std::nullopt;
    return std::pair(parts[0], parts[1]);
}

void LocalStoreService::Purchase(const std::string& productID, const std::string& title, const std::string& price,
                                 ServiceCallback done) {
    const auto pay = [this, productID, done] {
        Answer("Purchase", productID, done, [&] {
            const std::string receipt = StoreReceipts::Make(productID, Crypto::ToHex(Crypto::RandomBytes(12)));
            Keep(receipt);
            return ServiceResult::Success(receipt);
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
