#pragma once

#include "base/ordered_map.h"
#include "engine/scene/routine.h"

#include <string>

namespace CDebug {

/// Posts a form to the developers' chat-notification service, and gives its answer. The value of "imageFile" is the
/// path of a PNG file to attach. A failed request throws.
RoutineOf<std::string> SendMessage(OrderedMap<std::string, std::string> parameters);

}  // namespace CDebug
