#pragma once

#include "base/reflect.h"

#include <deque>

/// A list of flags that can be a reflected field, which std::vector<bool> cannot: its elements have no address.
struct FlagList : std::deque<bool> {
    using deque::deque;
};

void DescribeType(TypeInfo& type, TypeTag<FlagList>);
