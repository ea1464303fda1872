#include "ui/display/period.h"

#include "foundation/time_helpers.h"
#include "player/player.h"

bool CUtilUI::IsValidPeriod(DateTime start, DateTime end) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    return (!CExtension::IsValidDateTime(start) || start <= now) && (!CExtension::IsValidDateTime(end) || now <= end);
}
