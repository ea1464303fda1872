#pragma once

#include "assets/built_in.h"

/// Puts the game where a finished patch leaves it, without a server: every bundle is on the device (as a link into
/// `packed`), the built-in resources are mounted and the resource manager is ready. Needs an engine and a data folder
/// of its own.
void InstallPackedContent(const std::filesystem::path& packed = BuiltIn::PackedFolder());
