#include "battle/flow/team.h"
#include "engine/pending.h"

void CTeam::HandleEvent(IEventType, const EventArgs&) { Pending("CTeam::HandleEvent"); }
