#pragma once

#include <cstdint>

class Account;

/// Whether that player holds a kept run of the running singularity season against a boss of that group, which is what
/// a report of a singularity ranker must name.
bool SingularityHoldsRecord(Account& account, int64_t userUID, int bossGroupID);
