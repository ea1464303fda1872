#pragma once

#include "content/table_source.h"
#include "data/loader/table_reader.h"

#include <string>

/// A table file as the game reads it.
std::string WriteTable(const TableSource& table, TableForm form);

/// Where that file belongs among the bundles: "templetbinary/areatemplet" holds
/// "Assets/Data/TempletBinary/AreaTemplet.bytes".
std::string TableBundleName(std::string_view table, TableForm form);
std::string TableAssetPath(std::string_view table, TableForm form);
