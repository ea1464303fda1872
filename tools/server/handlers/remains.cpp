#include "features/remains/remains_messages.h"
#include "server/handler.h"

HANDLE(CWebREQ_RemainsInfo) { answer.PlayInfo.emplace(); }
