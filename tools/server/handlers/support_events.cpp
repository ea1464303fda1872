#include "features/event_dungeons/event_boss_messages.h"
#include "features/support_events/support_messages.h"
#include "server/handler.h"

// The sample game runs none of these events.

HANDLE(CWebREQ_EventBossInfo) { answer.EventBossInfo.emplace(); }
HANDLE(CWebREQ_EventSupportInit) {}
HANDLE(CWebREQ_EventSupportDemiurgeInfo) {}
