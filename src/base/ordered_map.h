/*
 * Entries live in a linked list that fixes the walking order, while a hash index maps each key to
 * its list position, so lookup and erasure by key need no walk. Additions go through
 * `try_emplace`, which appends to the list and then records the position; the erasing methods drop
 * both. The two must hold the same keys at all times, since lookups ask the index and walks read
 * the list.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

/// A hash map that is walked in the order its keys were first added. It is spelled like the standard maps, and
/// references and iterators stay valid until their own entry is erased.
template <class Key, class Value, class Hash = std::hash<Key>>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    // With a repeated key the first entry wins: {a, 1}, {b, 2}, {a, 3} gives a = 1, b = 2.
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& entry : entries) insert(entry);
    }

    // Rebuilt entry by entry, because a copied index would still hold iterators into the other
    // map's list.
    OrderedMap(const OrderedMap& other) {
        for (const auto& entry : other) insert(entry);
    }

    // The copy is complete before it is moved in, so self-assignment works and a copy that throws
    // leaves this map as it was.
    OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }

    iterator begin() { return m_Entries.begin(); }
    iterator end() { return m_Entries.end(); }
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }
    size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    bool contains(const Key& key) const { return m_Index.contains(key); }
    // Sizes the index only; list nodes are still allocated one at a time.
    void reserve(size_t count) { m_Index.reserve(count); }

    iterator find(const Key& key) {
        const auto found = m_Index.find(key);
        return found == m_Index.end() ? end() : found->second;
    }

    const_iterator find(const Key& key) const { return const_cast<OrderedMap*>(this)->find(key); }

    /// Null when the key is absent.
    Value* Find(const Key& key) {
        const auto found = find(key);
        return found == end() ? nullptr : &found->second;
    }

    const Value* Find(const Key& key) const { return const_cast<OrderedMap*>(this)->Find(key); }

    Value ValueOr(const Key& key, Value fallback = {}) const {
        const Value* value = Find(key);
        return value ? *value : fallback;
    }

    Value& at(const Key& key) {
        if (Value* value = Find(key)) return *value;
        throw std::out_of_range("the map has no such key");
    }

    const Value& at(const Key& key) const { return const_cast<OrderedMap*>(this)->at(key); }
    // An absent key is added at the end with a value-initialised `Value`, such as 0 for an int, so
    // even reading through this can grow the map.
    Value& operator[](const Key& key) { return try_emplace(key).first->second; }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
        // Looking first means a key already present leaves its value and `args` untouched.
        if (const auto found = find(key); found != end()) return {found, false};
        // Key and value are built inside the node, so `Value` need be neither copied nor moved.
        const auto added = m_Entries.emplace(end(), std::piecewise_construct, std::forward_as_tuple(key),
                                             std::forward_as_tuple(std::forward<Args>(args)...));
        m_Index.emplace(added->first, added);
        return {added, true};
    }

    std::pair<iterator, bool> emplace(const Key& key, Value value) { return try_emplace(key, std::move(value)); }
    std::pair<iterator, bool> insert(const value_type& entry) { return try_emplace(entry.first, entry.second); }

    /// A key already there keeps its place.
    std::pair<iterator, bool> insert_or_assign(const Key& key, Value value) {
        const auto found = find(key);
        if (found == end()) return try_emplace(key, std::move(value));
        // Only the value changes: assigning a = 5 in a, b still walks a first, whereas erasing and
        // adding it again would put it last.
        found->second = std::move(value);
        return {found, false};
    }

    iterator erase(const_iterator position) {
        // The index goes first, because the key is read from the node that the next line frees.
        // `position` must not be `end()`.
        m_Index.erase(position->first);
        return m_Entries.erase(position);
    }

    size_t erase(const Key& key) {
        const auto found = find(key);
        if (found == end()) return 0;
        erase(const_iterator(found));
        return 1;
    }

    void clear() {
        m_Index.clear();
        m_Entries.clear();
    }

    /// Copies, so they can be walked while the map changes.
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        for (const auto& entry : m_Entries) keys.push_back(entry.first);
        return keys;
    }

    std::vector<Value> Values() const {
        std::vector<Value> values;
        for (const auto& entry : m_Entries) values.push_back(entry.second);
        return values;
    }

    /// The order counts.
    bool operator==(const OrderedMap& other) const { return m_Entries == other.m_Entries; }

private:
    std::list<value_type> m_Entries;
    // Holds a second copy of each key. List iterators survive other insertions and erasures, so
    // the stored positions never need updating.
    std::unordered_map<Key, iterator, Hash> m_Index;
};
