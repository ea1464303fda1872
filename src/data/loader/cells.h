#pragma once

#include "base/type_info.h"

#include <string_view>

/// Writes the text of one cell into a value of that type. A bad int, int64, float or uint16 becomes 0 and gives false;
/// any other text that does not fit throws `std::invalid_argument`.
using CellReader = bool (*)(const TypeInfo& type, void* value, std::string_view text);

CellReader CellReaderFor(const TypeInfo& type);

/// Reads one element of a comma list, where no bad text is forgiven.
void ReadListElement(const TypeInfo& type, void* value, std::string_view text);
/// The same, but a small number is written in decimal only, as the voice lists write theirs.
void ReadPlainElement(const TypeInfo& type, void* value, std::string_view text);
