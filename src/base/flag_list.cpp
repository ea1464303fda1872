/*
 * Describes `FlagList` to reflection as a list of `bool`. The callbacks hand out the address of
 * each flag, and `At` grows the list with false flags to reach an index.
 */
#include "base/flag_list.h"

void DescribeType(TypeInfo& type, TypeTag<FlagList>) {
    type.Kind = TypeKind::List;
    type.Element = &TypeOf<bool>;
    type.Clear = [](void* list) { static_cast<FlagList*>(list)->clear(); };
    type.ForEach = [](const void* list, Visitor<const void*, void*> visit) {
        for (const bool& flag : *static_cast<const FlagList*>(list)) visit(nullptr, const_cast<bool*>(&flag));
    };
    type.At = [](void* list, size_t index) -> void* {
        FlagList& flags = *static_cast<FlagList*>(list);
        if (flags.size() <= index) flags.resize(index + 1);
        return &flags[index];
    };
}
