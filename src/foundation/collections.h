#pragma once

#include "engine/scene/random.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class T, class... Candidates>
constexpr bool IsAnyOf(const T& value, const Candidates&... candidates) {
    return ((value == candidates) || ...);
}

namespace CExtension {

/// The element, or `fallback` for an index outside the list.
template <class List>
typename List::value_type GetValueOrDefault(const List& list, int index, typename List::value_type fallback = {}) {
    return index >= 0 && index < std::ssize(list) ? list[index] : fallback;
}

template <class List>
typename List::value_type GetIndexValue(const List& list, int index) {
    return GetValueOrDefault(list, index);
}

template <class List>
bool IsNullOrEmpty(const std::optional<List>& list) {
    return !list || list->empty();
}

/// Whether both halves hold their defaults, as a search that found nothing gives them.
template <class Key, class Value>
bool IsNull(const std::pair<Key, Value>& pair) {
    return pair.first == Key{} && pair.second == Value{};
}

/// Calls a copy, so the callback may replace itself. An empty one gives the default result.
template <class Result, class... Parameters, class... Args>
Result SafeInvoke(std::function<Result(Parameters...)> callback, Args&&... args) {
    return callback ? callback(std::forward<Args>(args)...) : Result();
}

/// Invokes an event that may be missing, such as the event of a control that is gone.
template <class EventType, class... Args>
    requires requires(const EventType& event, Args&&... args) { event.Invoke(std::forward<Args>(args)...); }
void SafeInvoke(const EventType* event, Args&&... args) {
    if (event) event->Invoke(std::forward<Args>(args)...);
}

/// The key of the first entry with that value.
template <class Map>
std::optional<typename Map::key_type> TryGetKey(const Map& map, const typename Map::mapped_type& value) {
    for (const auto& [key, candidate] : map) {
        if (candidate == value) return key;
    }
    return std::nullopt;
}

/// Calls `action` with each element of a sequence that may be missing; a missing action calls nothing.
template <class List, class Action>
void Foreach(const List* list, const Action& action) {
    if (!list || !action) return;
    for (const auto& element : *list) action(element);
}

/// Makes its own generator from the clock, so the table loaders may shuffle on their worker threads and no draw
/// of a battle's streams is spent on it.
template <class List>
void Shuffle(List& list) {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    RandomStream(static_cast<uint64_t>(ticks)).Shuffle(list);
}

}  // namespace CExtension

namespace EnumerableEx {

/// Cuts a text into pieces of `chunkLength` UTF-16 units from its start, the last holding the rest; a character
/// outside the basic plane is never cut in two, so its piece runs one unit longer. An empty text or a length below 1
/// is refused with `std::invalid_argument`.
std::vector<std::string> SplitBy(std::string_view text, int chunkLength);

}  // namespace EnumerableEx
