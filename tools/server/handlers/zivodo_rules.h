#pragma once

#include "base/reflect.h"

#include <vector>

class Account;

/// The player's part in the Zivodo festival: the demiurge signed with (0 before the contract) and the heritage.
struct ZivodoRecord {
    int DemiurgeCharID = 0;
    int HeritageHave = 0;
    int HeritageUsed = 0;
    std::vector<int> HeritageTaken;  ///< Reward ids, each taken once.
    REFLECT(ZivodoRecord, DemiurgeCharID, HeritageHave, HeritageUsed, HeritageTaken)
};

namespace ZivodoRules {
bool IsRunning();
/// The demiurge's attendance counts only once a contract is signed, and while the festival runs.
void RequireContract(Account& account);
}  // namespace ZivodoRules
