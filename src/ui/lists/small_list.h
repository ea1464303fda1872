#pragma once

#include <algorithm>
#include <utility>
#include <vector>

/// A list that is cleared and refilled without allocating: its storage only grows, and clearing keeps it. The
/// scroller reads the count and the storage directly and walks slots 0 to `m_nCount` - 1. Asked for what it lacks, it
/// gives a default `T`.
template <class T>
class CUISmallList {
public:
    /// The storage; its length is the capacity, and the slots past the count hold defaults or what `Clear` left.
    std::vector<T> m_Data;
    int m_nCount = 0;

    /// An index outside the storage throws `std::out_of_range`.
    T& operator[](int i) { return m_Data.at(size_t(i)); }
    const T& operator[](int i) const { return m_Data.at(size_t(i)); }

    void Clear() { m_nCount = 0; }
    T First() const { return m_Data.empty() || m_nCount == 0 ? T() : m_Data[0]; }
    T Last() const { return m_Data.empty() || m_nCount == 0 ? T() : m_Data[size_t(m_nCount - 1)]; }

    void Add(T item) {
        if (IsFull()) ResizeArray();
        m_Data[size_t(m_nCount)] = std::move(item);
        ++m_nCount;
    }

    void AddStart(T item) { Insert(std::move(item), 0); }

    void Insert(T item, int index) {
        if (IsFull()) ResizeArray();
        for (int i = m_nCount; i > index; --i) (*this)[i] = std::move((*this)[i - 1]);
        (*this)[index] = std::move(item);
        ++m_nCount;
    }

    T RemoveStart() { return RemoveAt(0); }

    T RemoveAt(int index) {
        if (m_Data.empty() || m_nCount == 0) return T();
        T removed = std::move((*this)[index]);
        for (int i = index; i < m_nCount - 1; ++i) m_Data[size_t(i)] = std::move(m_Data[size_t(i + 1)]);
        --m_nCount;
        m_Data[size_t(m_nCount)] = T();
        return removed;
    }

    T Remove(const T& item) {
        if (m_Data.empty() || m_nCount < 1) return T();
        const int index = IndexOf(item);
        return index < m_nCount ? RemoveAt(index) : T();
    }

    T RemoveEnd() {
        if (m_Data.empty() || m_nCount == 0) return T();
        --m_nCount;
        T last = std::move(m_Data[size_t(m_nCount)]);
        m_Data[size_t(m_nCount)] = T();
        return last;
    }

    bool Contains(const T& item) const { return !m_Data.empty() && m_nCount > 0 && IndexOf(item) < m_nCount; }

private:
    static constexpr size_t FirstCapacity = 64;

    bool IsFull() const { return m_Data.empty() || size_t(m_nCount) == m_Data.size(); }

    /// 64 slots, then twice as many whenever they are full; never fewer.
    void ResizeArray() {
        std::vector<T> grown(m_Data.empty() ? FirstCapacity : std::max(m_Data.size() * 2, FirstCapacity));
        if (!m_Data.empty() && m_nCount > 0) std::ranges::move(m_Data, grown.begin());
        m_Data = std::move(grown);
    }

    /// NaN finds NaN; 0 and -0 are one.
    int IndexOf(const T& item) const {
        const auto isItem = [&](const T& stored) { return stored == item || (stored != stored && item != item); };
        const auto used = m_Data.begin() + m_nCount;
        return int(std::find_if(m_Data.begin(), used, isItem) - m_Data.begin());
    }
};
