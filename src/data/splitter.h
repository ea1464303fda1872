#pragma once

#include "base/format.h"
#include "base/geometry.h"
#include "base/reflect.h"
#include "base/strings.h"
#include "data/loader/cells.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Cuts and joins the comma lists of table cells. A list member of a record is cut by the loader; these are for
/// setters and scripts. An element that cannot be read throws `std::invalid_argument`, which fails the row.
namespace CSplitter {

/// Nothing is trimmed and empty parts stay, but the empty text is the empty list.
template <class T>
std::vector<T> Split(std::string_view value) {
    std::vector<T> list;
    if (value.empty()) return list;
    for (const std::string& part : ::Split(value, ',')) {
        T element{};
        ReadListElement(TypeOf<T>(), &element, part);
        list.push_back(std::move(element));
    }
    return list;
}

/// The cell that `Split` would cut into these numbers.
std::string JoinNumbers(const std::vector<int>& numbers);

/// The names that are enumerators, by exact name or by number. The others are passed over.
template <class E>
std::vector<E> KnownEnums(const std::vector<std::string>& names) {
    std::vector<E> values;
    for (const std::string& name : names) {
        if (const std::optional<E> value = ParseEnum<E>(name)) values.push_back(*value);
    }
    return values;
}

/// Takes a leading "MUTE,<0 to 255>" off `parts` into `muteValue`, which becomes 0 without one.
void TakeMutePrefix(std::vector<std::string>& parts, uint8_t& muteValue);

/// The list that follows a leading "MUTE,<0 to 255>". `muteValue` becomes 0 without one; an empty text leaves it.
/// Numbers in it are decimal.
template <class T = std::string>
std::vector<T> SplitVoice(std::string_view value, uint8_t& muteValue) {
    std::vector<std::string> parts = Split<std::string>(value);
    if (parts.empty()) return {};
    TakeMutePrefix(parts, muteValue);
    if constexpr (std::is_same_v<T, std::string>) {
        return parts;
    } else {
        std::vector<T> list;
        for (const std::string& part : parts) {
            T element{};
            ReadPlainElement(TypeOf<T>(), &element, part);
            list.push_back(std::move(element));
        }
        return list;
    }
}

/// The one builder that every join writes into, so that the getters of hundreds of list columns allocate nothing of
/// their own. Main thread only: nothing that runs on the loader's workers joins.
inline std::string s_SB = [] {
    std::string builder;
    builder.reserve(256);
    return builder;
}();

/// Enumerators are written as numbers, and nothing at all as "0".
template <class T>
std::string Concat(const std::vector<T>& list, bool space = false) {
    s_SB.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) s_SB += space ? ", " : ",";
        s_SB += FormatValue(list[i], std::is_enum_v<T> ? "D" : "");
    }
    return s_SB.empty() ? "0" : s_SB;
}

/// Texts one after the other with nothing between: one text is itself, none the empty text.
std::string Concat(std::initializer_list<std::string_view> texts);

/// Blanks are dropped and an unreadable part is 0, but too few parts throw.
Vec3 StringToVector3(std::string_view text);
Vec2 StringToVector2(std::string_view text);

/// Reads "x,y/x,y/...".
std::vector<Vec2> SplitPoints(std::string_view text);

}  // namespace CSplitter
