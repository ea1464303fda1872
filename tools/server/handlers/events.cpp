#include "features/events/event_game_messages.h"
#include "features/events/event_hub_messages.h"
#include "server/handler.h"

// The sample game runs no hub events and no mini-games.

HANDLE(CWebREQ_EventUIInfo) {}
HANDLE(CWebREQ_EventInfo) { answer.DungeonEventInfo.emplace(); }
