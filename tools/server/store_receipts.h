#pragma once

#include <optional>
#include <string>
#include <utility>

class Account;

/// The receipts of the stand-in store, which lives with the server: "product|transaction|signature". Only the server
/// holds the key that signs them: the setting `TELVARAN_STORE_KEY` where it is given, so that servers that share it
/// take each other's receipts, and otherwise one made at random and kept with the accounts.
namespace StoreReceipts {

/// A receipt for a new transaction of that product.
std::string Make(Account& account, const std::string& productID);
/// The product and the transaction of a receipt whose signature holds.
std::optional<std::pair<std::string, std::string>> Read(Account& account, const std::string& receipt);

}  // namespace StoreReceipts
