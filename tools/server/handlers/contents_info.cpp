// The state of the contents as a new account has it. A content that the server comes to run takes its handler along.

#include "player/messages/facility_messages.h"
#include "server/handler.h"

HANDLE(CWebREQ_FacilityInfo) {}
