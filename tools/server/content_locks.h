#pragma once

#include "data/enums/menu_enums.h"

class Account;

namespace ContentLocks {

/// Whether a content lock is open to the account. The server judges the locks that ask for a dungeon's clear, as it
/// keeps the clears; a lock of any other kind, or a content without a lock, is taken as open.
bool IsOpen(Account& account, CONTENT_LOCK_TYPE type);

}  // namespace ContentLocks
