#pragma once

#include <string>

namespace CUtilUI {

/// The name of a server group in the current language; its key while it has no text.
std::string GetServerName(int serverGroupID);

}  // namespace CUtilUI
