#include "ui/display/period.h"

#include "foundation/time_helpers.h"
#include "player/player.h"

bool CUtilUI::IsValidPeriod(DateTime start, DateTime end) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // Without a start only the end counts, so a row that sets neither is never open.
    if (!CExtension::IsValidDateTime(start)) return now <= end;
    return start <= now && (!CExtension::IsValidDateTime(end) || now <= end);
}
