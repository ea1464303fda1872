#pragma once

#include "base/geometry.h"
#include "base/ordered_map.h"
#include "base/ordered_set.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Collections as texts, for the device's preferences.
namespace CUtils {

/// "3,1,2". A part that is no number reads as 0.
std::string ListInttoString(const std::vector<int>& list);
std::vector<int> StringToListInt(std::string_view text);
std::string HashSetIntToString(const OrderedSet<int>& set);
OrderedSet<int> StringToHashSetInt(std::string_view text);

/// "7,1.5,-2/8,0,0" and "1,10/2,20". An item of the wrong length is skipped; a part that is no number throws
/// `std::invalid_argument`.
std::string DictionaryToString(const OrderedMap<int, Vec2>& map);
OrderedMap<int, Vec2> StringToDictionary(std::string_view text);
std::string DictionaryIntToString(const OrderedMap<int, int>& map);
OrderedMap<int, int> StringToDictionaryInt(std::string_view text);

/// What follows `name` on the process's command line.
std::optional<std::string> GetArg(std::string_view name);

}  // namespace CUtils
