#pragma once

#include "base/date_time.h"
#include "data/record.h"
#include "net/wire/dungeon_records.h"

class Account;
struct CDungeonTemplet;
struct CEventDungeonTemplet;

// What an event's stage or rank challenge needs to start, and the progress that the server keeps of them.
namespace EventDungeonRules {

/// A stage of a running chapter, a hard one within the day's runs; a challenge within its period.
void CheckStart(Account& account, const CDungeonTemplet& dungeon);

int HardRunsToday(Account& account, int groupID);
WSDungeonEventData Progress(Account& account, int groupID);

Row<CEventDungeonTemplet> EventOfChallenge(int dungeonID);
DateTime LastChapterEnd(const CEventDungeonTemplet& event);

}  // namespace EventDungeonRules
