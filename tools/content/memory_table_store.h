#pragma once

#include "content/table_source.h"
#include "data/loader/table_reader.h"
#include "data/loader/table_store.h"

/// Table files held in memory, under the names that they have in the bundles. For tests and tools.
class MemoryTableStore final : public ITableStore {
public:
    /// Every table in both forms, and "TextNetwork" as a built-in resource.
    explicit MemoryTableStore(const TableSources& sources);

    void Put(std::string_view table, const TableSource& source);
    void Put(std::string_view table, TableForm form, std::string bytes);
    void Remove(std::string_view table);

    std::vector<Bundle> Bundles() override;
    Request RequestFiles(const std::vector<std::string>& paths) override;
    std::optional<std::string> ReadFile(std::string_view bundleName, std::string_view assetName) override;
    std::optional<std::string> ReadBuiltIn(std::string_view name) override;

private:
    struct File {
        std::string AssetPath;
        std::string Bytes;
    };

    std::map<std::string, File> m_FilesByBundle;
    std::string m_NetworkTexts;
};
