#pragma once

#include <cstdint>

class Account;

// The monad gate's report: the server counts the report experience of the routes whose rewards were taken, so that a
// report level is claimed only once it is reached.
namespace MonadGateMissions {

void CountReport(Account& account, int64_t exp);

}  // namespace MonadGateMissions
