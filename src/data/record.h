#pragma once

// All that the header of a record class needs. docs/tables.md says how columns bind to members.
//
//     struct CAreaTemplet {
//         int ID = 0;
//         Symbol NameIDSymbol;
//         std::vector<int> ScenarioIDList;
//         std::array<int, 3> NeedStarList{};
//         REFLECT(CAreaTemplet, ID, NameIDSymbol, ScenarioIDList, As("Star_#0", NeedStarList))
//     };

#include "base/date_time.h"
#include "base/geometry.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "foundation/symbol.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A record is stored under its `Key()`, or under its `ID` if it has no such function. A text key must be a reference
/// or a view into the record.
template <class T>
concept IData = requires(const T& record) { record.Key(); } || requires(const T& record) { record.ID; };

/// Whether a record is faulty, and why. None is: a row that does not fit its record ends its file as it is read.
template <IData T>
bool IsErrorMssage(const T&, std::string& message) {
    message.clear();
    return false;
}
