/*
 * Turns lists, sets and maps into delimited texts and back, and reads the process's arguments.
 * Commas part the values and slashes the map items. The set functions go through the list ones, so
 * both share one form, while the map readers are stricter about numbers than the list reader.
 */
#include "foundation/text_codecs.h"

#include "base/strings.h"
#include "engine/io/files.h"
#include "foundation/conversions.h"

#include <fmt/core.h>
#include <algorithm>
#include <stdexcept>

namespace {

template <class T>
T RequireNumber(std::optional<T> number) {
    if (!number) throw std::invalid_argument("A stored map holds something that is not a number");
    return *number;
}

}  // namespace

std::string CUtils::ListInttoString(const std::vector<int>& list) {
    std::vector<std::string> parts;
    for (const int value : list) parts.push_back(std::to_string(value));
    return Join(parts, ",");
}

std::vector<int> CUtils::StringToListInt(std::string_view text) {
    std::vector<int> list;
    // Nothing written means an empty list, not one unreadable part that would count as 0.
    if (text.empty()) return list;
    for (const std::string& part : Split(text, ',')) list.push_back(CExtension::ParseInt(part));
    return list;
}

std::string CUtils::HashSetIntToString(const OrderedSet<int>& set) {
    std::vector<int> list;
    for (const int value : set) list.push_back(value);
    return ListInttoString(list);
}

OrderedSet<int> CUtils::StringToHashSetInt(std::string_view text) {
    OrderedSet<int> set;
    // Repeats collapse: "3,1,3" gives a set of 3 and 1.
    for (const int value : StringToListInt(text)) set.insert(value);
    return set;
}

std::string CUtils::DictionaryToString(const OrderedMap<int, Vec2>& map) {
    std::vector<std::string> items;
    // `{}` writes the shortest digits that read back as the same float, with a point in every
    // locale.
    for (const auto& [key, value] : map) items.push_back(fmt::format("{},{},{}", key, value.x, value.y));
    return Join(items, "/");
}

OrderedMap<int, Vec2> CUtils::StringToDictionary(std::string_view text) {
    OrderedMap<int, Vec2> map;
    for (const std::string& item : Split(text, '/')) {
        const std::vector<std::string> parts = Split(item, ',');
        // A wrong count skips just this item, but a bad number below throws and the whole map is
        // lost. A repeated key keeps its last value.
        if (parts.size() != 3) continue;
        map[RequireNumber(ParseInt(parts[0]))] = {RequireNumber(ParseFloat(parts[1])),
                                                  RequireNumber(ParseFloat(parts[2]))};
    }
    return map;
}

std::string CUtils::DictionaryIntToString(const OrderedMap<int, int>& map) {
    std::vector<std::string> items;
    for (const auto& [key, value] : map) items.push_back(fmt::format("{},{}", key, value));
    return Join(items, "/");
}

OrderedMap<int, int> CUtils::StringToDictionaryInt(std::string_view text) {
    OrderedMap<int, int> map;
    for (const std::string& item : Split(text, '/')) {
        const std::vector<std::string> parts = Split(item, ',');
        // "1,10/2/3,30" gives 1 to 10 and 3 to 30, as the middle item has one part.
        if (parts.size() == 2) map[RequireNumber(ParseInt(parts[0]))] = RequireNumber(ParseInt(parts[1]));
    }
    return map;
}

std::optional<std::string> CUtils::GetArg(std::string_view name) {
    std::vector<std::string> arguments = Split(Files::Read("/proc/self/cmdline"), '\0');
    arguments.pop_back();  // Every argument ends in a zero, so the last part is none.

    const auto found = std::ranges::find(arguments, name);
    // The distance to the end is 0 when the name is absent and 1 when it is the last argument;
    // neither leaves a value to return. The first match is the one that counts.
    if (arguments.end() - found < 2) return std::nullopt;
    return found[1];
}
