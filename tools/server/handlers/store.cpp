// The stand-in of the platform's store: it takes no money, but it alone signs the receipts that the shop pays out on.

#include "base/strings.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/io/crypto.h"
#include "features/shop/messages/shop_messages.h"
#include "server/handler.h"
#include "server/store_receipts.h"

#include <cstdlib>

namespace {

struct StoreKeyRecord {
    std::string Key;
    REFLECT(StoreKeyRecord, Key)
};

std::string Key(Account& account) {
    if (const char* setting = std::getenv("TELVARAN_STORE_KEY"); setting && *setting) return setting;
    std::string& kept = account.All.Common<StoreKeyRecord>().Key;
    if (kept.empty()) kept = Crypto::ToHex(Crypto::RandomBytes(32));
    return kept;
}

std::string Signature(Account& account, const std::string& productID, const std::string& transactionID) {
    return Crypto::ToBase64(Crypto::HmacSha256(Key(account), productID + "|" + transactionID));
}

}  // namespace

std::string StoreReceipts::Make(Account& account, const std::string& productID) {
    const std::string transaction = Crypto::ToHex(Crypto::RandomBytes(12));
    return productID + "|" + transaction + "|" + Signature(account, productID, transaction);
}

std::optional<std::pair<std::string, std::string>> StoreReceipts::Read(Account& account, const std::string& receipt) {
    const std::vector<std::string> parts = Split(receipt, '|');
    if (parts.size() != 3 || parts[0].empty() || parts[1].empty()) return std::nullopt;
    if (Signature(account, parts[0], parts[1]) != parts[2]) return std::nullopt;
    return std::pair(parts[0], parts[1]);
}

// The player has confirmed the price in the game; what is sold for money is paid here, and granted on the receipt.
HANDLE(CWebREQ_StorePay) {
    const auto product =
        Require(ProductTables::Instance().GetProductTemplet(request.ProductID), "there is no such product");
    Require(product->ProductBuyType == PRODUCT_BUY_TYPE::PBT_CASH, "that is not sold for money");
    answer.Receipt = StoreReceipts::Make(account, std::to_string(product->ID));
}
