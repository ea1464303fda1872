#pragma once

#include "server/account.h"

/// The last monad gate battle that the server saw won; a battle node is entered only after it.
struct MonadGateBattleRecord {
    int WonDungeonID = 0;
    REFLECT(MonadGateBattleRecord, WonDungeonID)
};

namespace MonadGateBattles {

void RecordWin(Account& account, int dungeonID);

}  // namespace MonadGateBattles
