#pragma once

#include "base/date_time.h"
#include "base/reflect.h"

#include <vector>

class Account;
struct CProductTemplet;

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

/// The player's part in the settlement, as in the festival. The settlement runs for each player who takes part from
/// the day their account was made.
struct SettlementRecord {
    bool Joined = false;
    int DemiurgeCharID = 0;
    int HeritageHave = 0;
    int HeritageUsed = 0;
    std::vector<int> HeritageTaken;
    REFLECT(SettlementRecord, Joined, DemiurgeCharID, HeritageHave, HeritageUsed, HeritageTaken)
};

namespace SettlementRules {
/// The end of the player's own settlement: the days of its expiry after the day the account was made.
DateTime EndOf(Account& account);
/// The hub runs the settlement, the player takes part and their own has not ended.
bool IsRunning(Account& account);
/// The demiurge's attendance counts only once a contract is signed, and while the settlement runs.
void RequireContract(Account& account);
}  // namespace SettlementRules

namespace DemiurgeGifts {
/// A demiurge's gift sells only beside its contract: to a player signed with that demiurge, while the event runs.
void RequireSignedDemiurge(Account& account, const CProductTemplet& product);
}  // namespace DemiurgeGifts
