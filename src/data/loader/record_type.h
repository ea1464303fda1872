#pragma once

#include "data/record.h"
#include "data/table.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// One column of a table, bound to a member of its record class.
struct Column {
    /// Gives false for a bad number, which reads as 0 and spares the row. Any other cell that does not fit throws.
    bool Set(void* record, std::string_view text) const {
        return IsPlainField ? Read(*Type, static_cast<char*>(record) + Offset, text) : SetIndirectly(record, text);
    }

    /// How the log names the type of a bad number.
    std::string_view NumberKind() const;

    std::string Name;
    const Member* Source;
    const TypeInfo* Type;  ///< Of one cell.
    bool (*Read)(const TypeInfo& type, void* value, std::string_view text);
    ptrdiff_t Offset;
    bool IsPlainField;
    int Slot = -1;  ///< The element that a numbered column writes.

    bool SetIndirectly(void* record, std::string_view text) const;
};

/// What the loader knows of a record class: its reflection, turned into columns.
class RecordType {
public:
    using KeyFunction = RecordKey (*)(const void* record);

    RecordType(const TypeInfo& type, KeyFunction key);

    /// A member that takes a short name too is here twice, the short name later.
    const std::vector<Column>& Columns() const { return m_Columns; }

    /// Null when no member takes that column.
    const Column* FindColumn(std::string_view name) const;

    /// A row is an element named after the record class or a class derived from it.
    bool IsRowName(std::string_view elementName) const;

    const TypeInfo& Class;
    const std::string_view Name;
    const KeyFunction Key;

private:
    void AddSlots(const Member& member);

    std::vector<Column> m_Columns;
    std::unordered_map<std::string_view, const Column*> m_ByName;
};

template <IData T>
const RecordType& RecordTypeOf() {
    // Never destroyed: tables in static storage still need it at exit.
    static const RecordType* type = new RecordType(TypeOf<T>(), [](const void* record) -> RecordKey {
        if constexpr (requires(const T& row) { row.Key(); })
            return static_cast<const T*>(record)->Key();
        else
            return static_cast<const T*>(record)->ID;
    });
    return *type;
}
