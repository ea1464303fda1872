#include "features/irregular/irregular_messages.h"
#include "server/handler.h"

// No boss is at large and no floor begun: the hub asks for the first floor when the player enters.

HANDLE(CWebREQ_IrregularInfo) {}
