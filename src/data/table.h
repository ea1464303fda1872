#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/pointers.h"
#include "data/loader/record_type.h"

class RecordType;

/// What a lookup with several results returns: rows in table order unless it says otherwise.
template <class T>
using RowList = std::vector<Row<T>>;

/// A record's key with its type erased: a number (an enumerator too) or a text.
struct RecordKey {
    RecordKey(int number) : Number(number) {}
    RecordKey(std::string_view text) : Text(text), IsText(true) {}
    RecordKey(const std::string& text) : RecordKey(std::string_view(text)) {}
    template <class E>
        requires std::is_enum_v<E>
    RecordKey(E value) : Number(static_cast<int>(value)) {}

    int Number = 0;
    std::string_view Text;
    bool IsText = false;
};

/// Owns the records of one table, in the order of their rows, and finds them by key. Use Table<T>.
class TableBase {
public:
    TableBase();
    ~TableBase();

    size_t size() const { return m_Rows.size(); }
    bool empty() const { return m_Rows.empty(); }
    int Count() const { return static_cast<int>(m_Rows.size()); }

    /// Empties the table but keeps the old records alive, so that a Row held across a reload stays readable.
    void Clear();

    // For the loader.
    const std::vector<const void*>& Records() const { return m_Rows; }
    const void* FindRecord(RecordKey key) const;
    void* NewRecord(const RecordType& type);
    /// Makes room at once for `rows` more records of that type, and for their keys.
    void Reserve(const RecordType& type, size_t rows);
    bool Insert(RecordKey key, const void* record);  ///< False when the key is taken.
    void AppendWithoutKey(const void* record) { m_Rows.push_back(record); }

private:
    struct Storage;

    std::vector<const void*> m_Rows;
    std::unique_ptr<Storage> m_Storage;
};

[[noreturn]] void ThrowAmbiguousRows(const std::type_info& recordClass);

/// The records of one class. Walking it gives each Row in table order. Predicates take `const T&`; where a lookup only
/// compares one member, name the member: `m_dicAreaRewardTemplet.Where(&CAreaRewardTemplet::AreaID, areaID)`.
template <class T, class K = int>
class Table : public TableBase {
public:
    class Iterator {
    public:
        using value_type = Row<T>;
        using difference_type = std::ptrdiff_t;

        Row<T> operator*() const { return ToRow(*Position); }
        Iterator& operator++() { return ++Position, *this; }
        Iterator operator++(int) { return {Position++}; }
        bool operator==(const Iterator&) const = default;

        const void* const* Position = nullptr;
    };

    Iterator begin() const { return {Records().data()}; }
    Iterator end() const { return {Records().data() + size()}; }

    /// Hashed. Null when no row has the key.
    Row<T> Find(std::conditional_t<std::is_same_v<K, std::string>, std::string_view, K> key) const {
        return ToRow(FindRecord(key));
    }

    template <class Predicate>
    Row<T> First(Predicate matches) const {
        for (const void* record : Records()) {
            if (std::invoke(matches, *static_cast<const T*>(record))) return ToRow(record);
        }
        return {};
    }

    /// For a combination that a table holds at most once. Null for none; two rows throw rather than choose.
    template <class Predicate>
    Row<T> Single(Predicate matches) const {
        const RowList<T> rows = Where(matches);
        if (rows.size() > 1) ThrowAmbiguousRows(typeid(T));
        return rows.empty() ? nullptr : rows.front();
    }

    template <class Predicate>
    Row<T> Last(Predicate matches) const {
        for (size_t i = size(); i-- > 0;) {
            if (std::invoke(matches, *static_cast<const T*>(Records()[i]))) return ToRow(Records()[i]);
        }
        return {};
    }

    template <class Predicate>
    RowList<T> Where(Predicate matches) const {
        RowList<T> rows;
        for (const void* record : Records()) {
            if (std::invoke(matches, *static_cast<const T*>(record))) rows.push_back(ToRow(record));
        }
        return rows;
    }

    template <class Member, class Value>
    Row<T> First(Member member, const Value& value) const {
        return First([&](const T& record) { return std::invoke(member, record) == value; });
    }

    template <class Member, class Value>
    RowList<T> Where(Member member, const Value& value) const {
        return Where([&](const T& record) { return std::invoke(member, record) == value; });
    }

    RowList<T> All() const {
        return Where([](const T&) { return true; });
    }

private:
    static Row<T> ToRow(const void* record) { return Row<T>(static_cast<const T*>(record)); }
};

/// A hashed index of a table's rows by a group id. Rebuild it in the `Then` step of the table's last file.
template <class T, class Group = int>
class GroupedRows {
public:
    /// `groupOf` is a member, or a function of `const T&`.
    template <class Rows, class GroupOf>
    void Rebuild(const Rows& rows, GroupOf groupOf) {
        m_Groups.clear();
        for (const Row<T> row : rows) m_Groups[std::invoke(groupOf, *row)].push_back(row);
    }

    bool Contains(const Group& group) const { return m_Groups.contains(group); }

    /// In table order, and empty for an unknown group. The reference ends with the next load.
    const RowList<T>& Find(const Group& group) const {
        static const RowList<T> none;
        const auto found = m_Groups.find(group);
        return found == m_Groups.end() ? none : found->second;
    }

private:
    std::unordered_map<Group, RowList<T>> m_Groups;
};

// In the next four, `by` is a member or a function of `const T&`, and ties keep the order of the list.

template <class T, class By>
RowList<T> OrderBy(RowList<T> rows, By by) {
    std::stable_sort(rows.begin(), rows.end(),
                     [&](Row<T> a, Row<T> b) { return std::invoke(by, *a) < std::invoke(by, *b); });
    return rows;
}

template <class T, class By>
RowList<T> OrderByDescending(RowList<T> rows, By by) {
    std::stable_sort(rows.begin(), rows.end(),
                     [&](Row<T> a, Row<T> b) { return std::invoke(by, *b) < std::invoke(by, *a); });
    return rows;
}

/// Null for an empty list.
template <class T, class By>
Row<T> MinBy(const RowList<T>& rows, By by) {
    Row<T> best;
    for (const Row<T> row : rows) {
        if (!best || std::invoke(by, *row) < std::invoke(by, *best)) best = row;
    }
    return best;
}

/// Null for an empty list.
template <class T, class By>
Row<T> MaxBy(const RowList<T>& rows, By by) {
    Row<T> best;
    for (const Row<T> row : rows) {
        if (!best || std::invoke(by, *best) < std::invoke(by, *row)) best = row;
    }
    return best;
}

/// One member of every row of a table or a list.
template <class Rows, class Value, class T>
std::vector<Value> ColumnOf(const Rows& rows, Value T::* member) {
    std::vector<Value> values;
    for (const auto row : rows) values.push_back((*row).*member);
    return values;
}
