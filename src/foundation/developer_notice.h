#pragma once

#include "base/ordered_map.h"
#include "engine/scene/routine.h"

#include <string>

namespace CDebug {

/// The developers' notice of an error: who, which version and which server, the message and the stack trace.
std::string DeveloperNotice(std::string_view message, std::string_view stackTrace);

/// Hands a notice to the developers' chat. Nothing reaches it from the game.
void Notify(std::string message);

/// Posts a form to the developers' chat-notification service, and gives its answer. The value of "imageFile" is the
/// path of a PNG file to attach. A failed request throws.
RoutineOf<std::string> SendMessage(OrderedMap<std::string, std::string> parameters);

}  // namespace CDebug
