#pragma once

#include "base/event.h"

#include <string_view>

enum class AskedBy { Game, Player };

/// Marks a call into a feature that does not exist yet. It logs a warning, and if the player asked for the feature
/// the game tells them that it is not available yet. The caller releases what it locked and never reports success.
void Pending(std::string_view what, AskedBy askedBy = AskedBy::Game);

/// Raised with `what` when the player asked for something missing. The game listens to show its notice.
Event<std::string_view>& PendingNotice();
