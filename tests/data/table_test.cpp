#include "data/table_test.h"

#include "base/strings.h"
#include "base/xml.h"
#include "content/memory_table_store.h"
#include "content/table_writer.h"
#include "data/loader/table_loader.h"
#include "data/loader/table_registry.h"
#include "support/fresh_state.h"
#include "support/paths.h"

namespace {

void EmptyTables() {
    TableLoader::Instance().Release();
    for (const auto& [type, file] : TableLoader::Instance().Registry().Files()) {
        file.Container->Clear();
        if (file.AfterLoad) file.AfterLoad();
    }
    TableLoader::Instance().SetTempletDic();
}

/// A new process has read no table and no text, and reads them from the installed content in its own form. Without
/// this, a test that loads none would show the texts of the last one, and one that loads its own would find the last
/// one's tables loaded already and keep them.
const FreshState s_FreshTables([] {
    // Taken before the first test, as the process started with it.
    static const bool binaryForm = TableLoader::Instance().bBinary;
    TableLoader::Instance().bBinary = binaryForm;
    TableLoader::Instance().SetStore(nullptr);
    EmptyTables();
});

}  // namespace

void ClearTables() {
    EmptyTables();
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
}

void LoadRows(TEMPLET_TYPE type, std::string_view rows) {
    const TableFile* file = TableLoader::Instance().Registry().Find(type);
    ASSERT_TRUE(file) << EnumName(type) << " is not registered";

    TableSource source{std::string(file->Records->Name), {}};
    TableSource::Cells defaults;
    for (const XmlElement& row : ParseXml("<Table>" + std::string(rows) + "</Table>").Children) {
        TableSource::Cells& cells = row.Name == "Defaults" ? (defaults = {}) : source.Rows.emplace_back(defaults);
        for (const XmlAttribute& cell : row.Attributes) {
            EXPECT_TRUE(file->Records->FindColumn(cell.Name)) << file->Name() << " has no column " << cell.Name;
            std::erase_if(cells, [&](const auto& inherited) { return inherited.first == cell.Name; });
            cells.emplace_back(cell.Name, cell.Value);
        }
    }
    const std::string xml = WriteTable(source, TableForm::Xml);

    if (!file->IsAdded) file->Container->Clear();
    const TableReadResult result = ReadTable(xml, TableForm::Xml, *file->Records, *file->Container);
    EXPECT_FALSE(result.Error) << file->Name() << ": " << result.Error.value_or("");
    if (file->AfterLoad) file->AfterLoad();
    TableLoader::Instance().SetTempletDic();
}

MemoryTableStore& UseSampleTables() {
    const TableSources sources = ReadTableSources(SourcePath("content"), TableLoader::Instance().Registry());
    for (const std::string& error : sources.Errors) ADD_FAILURE() << error;

    const auto store = std::make_shared<MemoryTableStore>(sources);
    TableLoader::Instance().SetStore(store);
    return *store;
}

void LoadSampleTables() {
    UseSampleTables();
    TableLoader::Instance().Release();
    TableLoader::Instance().Initialize();
    EXPECT_TRUE(TableLoader::Instance().LoadAllData(true)) << Join(TableLoader::Instance().FailLoadXmlNames(), ", ");
}
