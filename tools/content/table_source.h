#pragma once

#include "data/loader/table_registry.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RecordType;
class TableRegistry;

/// The rows of one table file, as texts.
struct TableSource {
    using Cells = std::vector<std::pair<std::string, std::string>>;

    std::string RowName;  ///< The record class.
    std::vector<Cells> Rows;
    /// Of a text, by its ID: the languages that its source leaves blank, which show its English.
    std::map<std::string, std::vector<std::string>> Lacking;
};

struct TableSources {
    /// By file name: every registered file, with or without rows, and "TextSystem" and "TextNetwork".
    std::map<std::string, TableSource> Tables;

    /// Each begins with "file:line: ". Content with errors must not be packed.
    std::vector<std::string> Errors;
};

/// Reads and checks everything under `tables/` and `text/` of a content folder. docs/tables.md has the format.
/// With `isWanted`, it reads only those files.
TableSources ReadTableSources(const std::filesystem::path& content, const TableRegistry& registry,
                              const std::function<bool(const std::filesystem::path&)>& isWanted = {});

/// The same for one table outside the registry, such as a scenario's script.
TableSource ReadTableSource(const std::filesystem::path& file, const RecordType& type,
                            std::vector<std::string>& errors);
