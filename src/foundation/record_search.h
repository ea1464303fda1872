#pragma once

#include <algorithm>
#include <memory>

/// The first record of a list whose `member` has that value, or null. The pointer ends when the list changes.
template <class List, class Member, class Value>
auto* FirstWith(List& list, Member member, const Value& value) {
    const auto found = std::ranges::find(list, value, member);
    return found == std::end(list) ? nullptr : std::addressof(*found);
}

template <class List, class Value>
bool ListHas(const List& list, const Value& value) {
    return std::ranges::find(list, value) != std::end(list);
}

template <class List, class More>
void AppendAll(List& list, const More& more) {
    list.insert(list.end(), std::begin(more), std::end(more));
}
