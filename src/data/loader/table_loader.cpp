#include "data/loader/table_loader.h"

#include "data/loader/file_gathering.h"
#include "data/loader/table_registry.h"
#include "data/loader/table_store.h"
#include "foundation/debug.h"

#include <algorithm>

TableLoader::TableLoader() : m_Registry(std::make_unique<TableRegistry>()) { TextTables::RegisterTables(*m_Registry); }

TableLoader::~TableLoader() = default;

void TableLoader::Initialize() {
    LoadDataGlobalization();

    constexpr std::string_view name = "TextNetwork";
    std::optional<std::string> content = Store().ReadBuiltIn(name);
    // Every restart of the game comes through here. Reading the same texts again would only retire the rows of the
    // last reading, which are kept for as long as the table lives.
    if (content && content == m_NetworkTextsRead) return;

    m_dicNetworkText.Clear();
    m_NetworkTextsRead.reset();
    if (!content) return ReportMissing(name);
    const RecordType& type = RecordTypeOf<CTextNetwork>();
    if (Report(name, ReadTable(*content, TableForm::Xml, type, m_dicNetworkText, RowFiling::FirstKeyWins)))
        m_NetworkTextsRead = std::move(content);
}

void TableLoader::FirstLoadData() {
    if (m_IsFirstLoaded || m_IsRunning) return;

    // Left clear on a failure, so that the next road tries again and does not pass without them.
    m_dicText.Clear();
    const std::string bundle = Format("{0}/TextSystem", TableFolder(Form()));
    m_IsFirstLoaded = ReadFromBundle(bundle, "TextSystem", Form(), RecordTypeOf<CTextBase>(), m_dicText);
    ++CurrLoadCount;
}

void TableLoader::Release() {
    CDebug::Log("templet loaded false");
    m_IsFirstLoaded = m_IsLoaded = CIMode = false;

    const std::lock_guard lock(m_FailureLock);
    m_sbCILog.clear();
}

void TableLoader::LoadTable(const TableFile& file, const std::string* content, TableForm form, FailureName naming) {
    if (!file.IsAdded) file.Container->Clear();

    if (content) {
        Report(file.Name(), ReadTable(*content, form, *file.Records, *file.Container),
               naming == FailureName::RecordClass ? file.Records : nullptr);
        ++CurrLoadCount;
    } else if (!file.IsOptional) {
        ReportMissing(file.Name());
    }

    try {
        if (file.AfterLoad) file.AfterLoad();
    } catch (const std::exception& error) {
        Report(file.Name(), {.Error = error.what()});
    }
}

void TableLoader::SetTempletDic() {
    for (const auto& [type, file] : m_Registry->Files()) {
        if (!file.IsRegistered) continue;
        m_TempletDataDic[*file.Records->Class.Native] = file.Container;
        m_TempletDataDic[file.ContainerClass] = file.Container;
    }
}

const TableBase* TableLoader::FindTable(const std::type_info& type) const {
    const auto found = m_TempletDataDic.find(type);
    return found == m_TempletDataDic.end() ? nullptr : found->second;
}

void TableLoader::ActionFailLoadData(std::string_view name) {
    const std::lock_guard lock(m_FailureLock);
    if (std::ranges::find(m_FailLoadXmlNames, name) == m_FailLoadXmlNames.end()) m_FailLoadXmlNames.emplace_back(name);
}

std::vector<std::string> TableLoader::FailLoadXmlNames() const {
    const std::lock_guard lock(m_FailureLock);
    return m_FailLoadXmlNames;
}

std::string TableLoader::CILog() const {
    const std::lock_guard lock(m_FailureLock);
    return m_sbCILog;
}

ITableStore& TableLoader::Store() {
    if (!m_Store) m_Store = MakeBundleTableStore();
    if (!m_Store) throw std::runtime_error("There are no table files to load");
    return *m_Store;
}

bool TableLoader::ReadFromBundle(std::string_view bundleName, std::string_view assetName, TableForm form,
                                 const RecordType& type, TableBase& table, RowFiling filing) {
    if (const std::optional<std::string> content = Store().ReadFile(bundleName, assetName))
        return Report(assetName, ReadTable(*content, form, type, table, filing));

    ReportMissing(assetName);
    return false;
}

/// Tells whether the file was read to its end.
bool TableLoader::Report(std::string_view name, const TableReadResult& result, const RecordType* bytesOf) {
    if (result.Error) {
        // The fourteen text files share one record class, and so one entry.
        if (bytesOf)
            CDebug::FirebaseLog(Format("[DataLog] {0} - {1}", bytesOf->Name, *result.Error));
        else
            CDebug::FirebaseLog(Format("[DataLog] {0} {1}", name, *result.Error));
        AppendCILog(result.RowError);
        ActionFailLoadData(bytesOf ? bytesOf->Name : std::string_view(*result.Error));

        const std::lock_guard lock(m_FailureLock);
        m_HasFaultyFile = true;
        return false;
    }

    // Elements that name no record class are passed over; this is all that shows them.
    if (result.RecordsAdded > 0 && result.RecordsAdded != result.RowCount) {
        const std::string line = Format("[DataLog] {0} Load Count {1}/{2}", name, result.RecordsAdded, result.RowCount);
        CDebug::LogError(line);
        AppendCILog(line);
    }
    return true;
}

void TableLoader::ReportMissing(std::string_view name) {
    CDebug::FirebaseLog(Format("[DataLog] File Key Check : {0}", name));
    ActionFailLoadData(name);
}

void TableLoader::AppendCILog(std::string_view line) {
    if (!CIMode || line.empty()) return;

    const std::lock_guard lock(m_FailureLock);
    m_sbCILog.append(line).push_back('\n');
}
