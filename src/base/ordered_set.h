#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

/// A hash set that is walked in the order its values were first added. It is spelled like the standard sets, and
/// iterators stay valid until their own value is erased.
template <class Key, class Hash = std::hash<Key>>
class OrderedSet {
public:
    using key_type = Key;
    using value_type = Key;
    using iterator = typename std::list<Key>::const_iterator;
    using const_iterator = iterator;

    OrderedSet() = default;
    OrderedSet(OrderedSet&&) noexcept = default;
    OrderedSet& operator=(OrderedSet&&) noexcept = default;
    OrderedSet(std::initializer_list<Key> values) : OrderedSet(values.begin(), values.end()) {}
    OrderedSet(const OrderedSet& other) : OrderedSet(other.begin(), other.end()) {}
    OrderedSet& operator=(const OrderedSet& other) { return *this = OrderedSet(other); }

    template <class Iterator>
    OrderedSet(Iterator first, Iterator last) {
        for (; first != last; ++first) insert(*first);
    }

    iterator begin() const { return m_Values.begin(); }
    iterator end() const { return m_Values.end(); }
    size_t size() const { return m_Values.size(); }
    bool empty() const { return m_Values.empty(); }
    bool contains(const Key& value) const { return m_Index.contains(value); }

    iterator find(const Key& value) const {
        const auto found = m_Index.find(value);
        return found == m_Index.end() ? end() : found->second;
    }

    std::pair<iterator, bool> insert(const Key& value) {
        if (const auto found = find(value); found != end()) return {found, false};
        const iterator added = m_Values.insert(end(), value);
        m_Index.emplace(value, added);
        return {added, true};
    }

    iterator erase(iterator position) {
        m_Index.erase(*position);
        return m_Values.erase(position);
    }

    size_t erase(const Key& value) {
        const auto found = find(value);
        if (found == end()) return 0;
        erase(found);
        return 1;
    }

    void clear() {
        m_Index.clear();
        m_Values.clear();
    }

    /// A copy, so it can be walked while the set changes.
    std::vector<Key> Values() const { return {begin(), end()}; }

    /// The order counts.
    bool operator==(const OrderedSet& other) const { return m_Values == other.m_Values; }

private:
    std::list<Key> m_Values;
    std::unordered_map<Key, iterator, Hash> m_Index;
};
