#pragma once

#include "net/network_request.h"

/// Words the failures that no answer class has handled.
namespace CNetworkErrorManager {

/// Releases the request lock and the windows, and tells the player unless the code is 0. Gives their answer: for a
/// record with `sendInfo`, whether to send the request again.
Awaited<bool> OnError(CWebResponseData record);

/// Whether the status is a transport failure, 400 or 500. A connection time-out gets its text here.
bool ErrorCodeCheck(CWebResponseData& record);

}  // namespace CNetworkErrorManager
