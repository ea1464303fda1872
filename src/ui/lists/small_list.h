#pragma once

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

/// A list that is cleared and refilled without allocating. Asked for what it lacks, it gives a default `T`.
template <class T>
class CUISmallList {
public:
    int Count() const { return int(m_Data.size()); }
    int Capacity() const { return int(m_Data.capacity()); }
    std::span<const T> Items() const { return m_Data; }
    T& operator[](int index) { return m_Data.at(index); }
    const T& operator[](int index) const { return m_Data.at(index); }
    T First() const { return m_Data.empty() ? T() : m_Data.front(); }
    T Last() const { return m_Data.empty() ? T() : m_Data.back(); }
    bool Contains(const T& item) const { return IndexOf(item) < Count(); }

    void Clear() { m_Data.clear(); }
    void Add(T item) { Insert(std::move(item), Count()); }
    void AddStart(T item) { Insert(std::move(item), 0); }

    void Insert(T item, int index) {
        if (m_Data.size() == m_Data.capacity()) ResizeArray();
        m_Data.insert(m_Data.begin() + std::clamp(index, 0, Count()), std::move(item));
    }

    T Remove(const T& item) { return RemoveAt(IndexOf(item)); }
    T RemoveStart() { return RemoveAt(0); }
    T RemoveEnd() { return RemoveAt(Count() - 1); }

    T RemoveAt(int index) {
        if (index < 0 || index >= Count()) return T();
        T removed = std::move(m_Data[index]);
        m_Data.erase(m_Data.begin() + index);
        return removed;
    }

private:
    static constexpr size_t FirstCapacity = 64;

    /// 64 slots, then twice as many whenever they are full; never fewer.
    void ResizeArray() { m_Data.reserve(std::max(FirstCapacity, m_Data.capacity() * 2)); }

    /// NaN finds NaN.
    int IndexOf(const T& item) const {
        const auto isItem = [&](const T& stored) { return stored == item || (stored != stored && item != item); };
        return int(std::ranges::find_if(m_Data, isItem) - m_Data.begin());
    }

    std::vector<T> m_Data;
};
