#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/loader/table_reader.h"
#include "data/loader/table_store.h"
#include "data/templet_type.h"

using TableFileBytes = std::map<TEMPLET_TYPE, std::string>;

/// "Templet" or "TempletBinary".
std::string_view TableFolder(TableForm form);

/// One asset path of each bundle that holds a table in that form. The system texts are loaded earlier and left out.
std::vector<std::string> GetTempletAssetPaths(const std::vector<ITableStore::Bundle>& bundles, TableForm form);

/// Keys loaded files by the table that their file name names. Of two files of one table the first stays.
TableFileBytes FillTempletDic(ITableStore::Files files);
