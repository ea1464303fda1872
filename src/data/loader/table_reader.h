#pragma once

#include "data/loader/record_type.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class RecordType;
class TableBase;

enum class TableForm { Xml, Binary };

/// How the rows of a file enter their container.
enum class RowFiling {
    ByKey,         ///< A key that is taken ends the file.
    FirstKeyWins,  ///< A key that is taken drops the row.
    InOrder,       ///< A plain list; keys are not looked at.
};

struct TableReadResult {
    /// The records that the file should have given, by the parser's count.
    int RowCount = 0;
    int RecordsAdded = 0;

    /// Why the file ended early. The records before the fault stay in the table.
    std::optional<std::string> Error;
    /// The log line about the row at fault; empty when the fault was the file's own.
    std::string RowError;
};

/// Makes a record of every row of one file and adds it to the table. It never throws, and a file of no bytes is an
/// empty table. Any thread may call it on a table of its own.
TableReadResult ReadTable(std::string_view content, TableForm form, const RecordType& type, TableBase& table,
                          RowFiling filing = RowFiling::ByKey);
