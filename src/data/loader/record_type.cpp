/*
 * Turns the reflected members of a record class into columns that parse cell text straight into a
 * record. The constructor first makes a column for each member that is not a handler, with one per
 * element for numbered lists, then adds short-name aliases, and last builds the name index. A
 * column writes at a fixed offset where it can, and otherwise goes through its member's own write.
 * Lookups use the index alone, so it has to be built after the column list has stopped growing.
 */
#include "data/loader/record_type.h"

#include "base/format.h"
#include "base/numeric.h"
#include "data/loader/cells.h"

#include <stdexcept>

namespace {

/// The column that a member takes besides that of its own name: NameIDSymbol takes NameID, StartDateTime StartDate.
std::string_view ShortColumnName(const Member& member) {
    const TypeInfo* type = member.Type->Kind == TypeKind::Nullable ? &member.Type->Element() : member.Type;
    std::string_view name = member.Name;
    const auto drop = [&](std::string_view suffix) {
        if (name.ends_with(suffix)) name.remove_suffix(suffix.size());
    };

    // The list ending goes first, so that the element's ending is then at the end: a list of
    // Symbol called NameIDSymbolList becomes NameIDSymbol, then NameID.
    if (type->Kind == TypeKind::List) {
        drop("List");
        type = &type->Element();
    }
    if (type == &TypeOf<Symbol>()) drop("Symbol");
    if (type == &TypeOf<Vec2>() || type == &TypeOf<Vec3>()) drop("Vector");
    if (type == &TypeOf<DateTime>() && name.ends_with("DateTime")) drop("Time");
    return name;
}

// A numbered column starts out as not plain, even on a field, because its offset is that of the
// whole list; AddSlots changes this once it knows where the element lies.
Column MakeColumn(std::string name, const Member& member, const TypeInfo& cell, int slot = -1) {
    return {std::move(name), &member, &cell, CellReaderFor(cell), member.Offset, member.IsField() && slot < 0, slot};
}

}  // namespace

bool Column::SetIndirectly(void* record, std::string_view text) const {
    bool isGood = true;
    // The result leaves through the captured flag, since the callback does the parsing. Without a
    // slot it gets the whole member, otherwise the one element.
    Source->Write(record,
                  [&](void* value) { isGood = Read(*Type, Slot < 0 ? value : Source->Type->At(value, Slot), text); });
    return isGood;
}

std::string_view Column::NumberKind() const {
    switch (Type->Kind == TypeKind::Nullable ? Type->Element().Kind : Type->Kind) {
        case TypeKind::Int32:
        case TypeKind::Int64: return "int";
        case TypeKind::Float: return "float";
        case TypeKind::UInt16: return "ushort";
        default: return "parse";
    }
}

RecordType::RecordType(const TypeInfo& type, KeyFunction key) : Class(type), Name(type.Name), Key(key) {
    if (!type.Construct) throw std::logic_error(Format("The record class {0} must be a plain copyable value", Name));

    for (const Member& member : type.Members()) {
        if (member.IsHandler()) continue;
        if (member.Name.find('#') != std::string_view::npos)
            AddSlots(member);
        else
            m_Columns.push_back(MakeColumn(std::string(member.Name), member, *member.Type));
    }

    // Short names come last, so that they never hide a member of that very name.
    for (size_t i = 0, count = m_Columns.size(); i < count; ++i) {
        const Member& member = *m_Columns[i].Source;
        const std::string_view name = ShortColumnName(member);
        if (m_Columns[i].IsPlainField && m_Columns[i].Slot < 0 && name != member.Name)
            m_Columns.push_back(MakeColumn(std::string(name), member, *member.Type));
    }

    // The index holds views of the names and pointers into the vector, which a later insertion
    // could leave dangling. Emplace keeps the first column of a name, so earlier columns win.
    for (const Column& column : m_Columns) m_ByName.emplace(column.Name, &column);
}

/// "Skill_#1" stands for Skill_1, Skill_2 and so on, one for each element that a new record's list has.
void RecordType::AddSlots(const Member& member) {
    const size_t mark = member.Name.find('#');
    const std::optional<int> first = ParseInt(member.Name.substr(mark + 1, 1));
    if (!first || !member.IsField() || member.Type->Kind != TypeKind::List)
        throw std::logic_error(Format("{0}: \"{1}\" needs a digit after the mark, and an array", Name, member.Name));

    const AnyValue record(Class);
    const TypeInfo& element = member.Type->Element();
    int slot = 0;
    member.Type->ForEach(member.Address(record.Get()), [&](const void*, void* value) {
        // With "Skill_#1" the mark is at 6 and the first number is 1, so slots 0 and 1 give
        // Skill_1 and Skill_2. Text after the digit is kept as an ending.
        std::string name =
            Format("{0}{1}{2}", member.Name.substr(0, mark), *first + slot, member.Name.substr(mark + 2));
        Column& column = m_Columns.emplace_back(MakeColumn(std::move(name), member, element, slot++));

        // An element that lies inside the record, as those of an array do, is written like a member of its own.
        const ptrdiff_t offset = static_cast<const char*>(value) - static_cast<const char*>(record.Get());
        // Elements stored elsewhere fail this test and stay indirect, as their distance from this
        // sample record means nothing for another.
        if (offset >= 0 && offset + element.Size <= Class.Size) {
            column.Offset = offset;
            column.IsPlainField = true;
        }
    });
}

const Column* RecordType::FindColumn(std::string_view name) const {
    const auto found = m_ByName.find(name);
    return found == m_ByName.end() ? nullptr : found->second;
}

bool RecordType::IsRowName(std::string_view elementName) const {
    if (elementName == Name) return true;
    const TypeInfo* named = FindClass(elementName);
    return named && named->IsA(Class);
}
