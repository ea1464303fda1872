#pragma once

#include <string>
#include <string_view>

/// A value fixed when the game is built: a key or the address of a service. The names and their defaults are in
/// cmake/build_settings.cmake. Throws `std::out_of_range` for a name that is not there.
const std::string& BuildSetting(std::string_view name);
