#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

namespace FilterOrder {

/// Orders a sequence stably by a group (true first) and then by a key, which is computed once per entry.
template <class T, class Group, class Key>
std::vector<T> SortWithinGroups(std::vector<T> sequence, Group group, Key key, bool descending) {
    struct Entry {
        bool first;
        decltype(key(sequence.front())) key;
        size_t index;
    };
    std::vector<Entry> entries;
    entries.reserve(sequence.size());
    for (size_t i = 0; i < sequence.size(); ++i) entries.push_back({group(sequence[i]), key(sequence[i]), i});
    std::stable_sort(entries.begin(), entries.end(), [descending](const Entry& a, const Entry& b) {
        if (a.first != b.first) return a.first;
        return descending ? b.key < a.key : a.key < b.key;
    });
    std::vector<T> sorted;
    sorted.reserve(sequence.size());
    for (const Entry& entry : entries) sorted.push_back(std::move(sequence[entry.index]));
    return sorted;
}

/// The entries for which `first` holds, then the others, each in the order they came.
template <class T, class Group>
std::vector<T> FocusFirst(std::vector<T> sequence, Group first) {
    std::stable_partition(sequence.begin(), sequence.end(), first);
    return sequence;
}

}  // namespace FilterOrder
