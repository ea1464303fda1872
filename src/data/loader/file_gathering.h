#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/loader/table_reader.h"
#include "data/loader/table_store.h"
#include "data/templet_type.h"

using TableFileBytes = std::map<TEMPLET_TYPE, std::string>;
/// The files of each load group, under the group's first marker.
using GroupedTableFileBytes = std::map<TEMPLET_TYPE, TableFileBytes>;

/// "Templet" or "TempletBinary".
std::string_view TableFolder(TableForm form);

/// "xml" or "bytes".
std::string_view TableExtension(TableForm form);

/// One asset path of each bundle that holds a table in that form. The system texts are loaded earlier and left out.
std::vector<std::string> GetTempletAssetPaths(const std::vector<ITableStore::Bundle>& bundles, TableForm form);

/// Keys loaded files by the table that their file name names. Of two files of one table the first stays.
TableFileBytes FillTempletNewDic(ITableStore::Files files);

/// The same, each file under the load group that its number falls in; a number in no group is passed over in silence.
/// A group of which no file was found has no entry.
GroupedTableFileBytes FillTempletDic(ITableStore::Files files);

/// The bytes of the loaded file of that table; null, and an error in the log, if there is none.
const std::string* GetFileAsset(const ITableStore::Files& files, std::string_view name, TableForm form);

/// The bytes of each of those tables in turn. One without a file is reported and left out.
std::vector<std::string> GetFileDataList(const ITableStore::Files& files, const std::vector<std::string>& names,
                                         TableForm form);

/// Logs a bundle's assets, to see which language's variant of it was loaded.
void ShowMultiLangDebug(const ITableStore::Bundle& bundle, std::string_view loadPath);
