#pragma once

#include "base/event.h"

#include <string_view>

/// Raised with `what` when the player asks for something that this build cannot reach, such as the help desk of a
/// local server. The game listens to tell them that it is not available.
Event<std::string_view>& PendingNotice();
