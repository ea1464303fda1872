#include "data/loader/table_loader.h"

#include "data/loader/file_gathering.h"
#include "data/loader/table_registry.h"
#include "data/loader/table_store.h"
#include "engine/services/reporting.h"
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
    const TableReadResult result = ReadTable(*content, TableForm::Xml, type, m_dicNetworkText, RowFiling::FirstKeyWins);
    const bool isRead = ReportFault(name, result);
    // Unlike the tables, these are checked whenever the file has rows, also when none of them gave a text.
    if (result.RowCount >= 1 && result.RowCount != m_dicNetworkText.Count())
        LogRowCount(name, m_dicNetworkText.Count(), result.RowCount, false);
    if (isRead) m_NetworkTextsRead = std::move(content);
}

void TableLoader::FirstLoadData() {
    if (m_IsFirstLoaded || m_IsRunning) return;

    // Left clear on a failure, so that the next road tries again and does not pass without them.
    m_dicText.Clear();
    const std::string bundle = Format("{0}/TextSystem", TableFolder(Form()));
    const auto result = ReadFromBundle(bundle, "TextSystem", Form(), RecordTypeOf<CTextBase>(), m_dicText);
    if (result) CheckRowCount("TextSystem", *result, true);
    m_IsFirstLoaded = result && !result->Error;
    ++CurrLoadCount;
}

void TableLoader::Release() {
    CDebug::Log("templet loaded false");
    m_IsFirstLoaded = m_IsLoaded = CIMode = false;

    const std::lock_guard lock(m_FailureLock);
    m_sbCILog.clear();
}

TableLoader::DataResult TableLoader::LoadTable(const TableFile& file, const std::string* content, TableForm form,
                                               LoadRoad road) {
    // By road, but for the stepped one: synchronous, parallel.
    static constexpr LoadOperation fresh[] = {&TableLoader::LoadData, &TableLoader::LoadUniTask};
    static constexpr LoadOperation added[] = {&TableLoader::AttachLoadData, &TableLoader::AddLoadUniTask};

    DataResult result{.IsDone = true};
    if (content && road == LoadRoad::Stepped) {
        result = file.IsAdded ? AddLoadDataTest(file, *content, form) : LoadDataTest(file, *content, form);
    } else if (content) {
        (this->*(file.IsAdded ? added : fresh)[road == LoadRoad::Synchronous ? 0 : 1])(file, *content, form);
    } else if (!file.IsAdded) {
        // A fresh table of a missing file is empty all the same.
        file.Container->Clear();
    }

    // The synchronous road asks each file's bundle; the others were handed what the gathering found.
    if (!content && !file.IsOptional) {
        if (road == LoadRoad::Synchronous)
            ReportMissingAsset(file.Name());
        else
            ReportMissing(file.Name());
    }

    try {
        if (file.AfterLoad) file.AfterLoad();
    } catch (const std::exception& error) {
        ReportFault(file.Name(), {.Error = error.what()});
    }
    return result;
}

TableReadResult TableLoader::ReadRows(const TableFile& file, const std::string& content, TableForm form,
                                      LoadRoad road) {
    // A fresh file replaces what its table held; an added one joins it.
    TableReadResult result = file.IsAdded ? CXmlDataDicHandler::AddData(content, form, *file.Records, *file.Container)
                                          : CXmlDataDicHandler::GetData(content, form, *file.Records, *file.Container);
    ReportFault(file.Name(), result, road == LoadRoad::Synchronous ? nullptr : file.Records);
    return result;
}

void TableLoader::LoadData(const TableFile& file, const std::string& content, TableForm form) {
    CheckRowCount(file.Name(), ReadRows(file, content, form, LoadRoad::Synchronous), false);
}

void TableLoader::AttachLoadData(const TableFile& file, const std::string& content, TableForm form) {
    // Of the short counts, only those of files added to a table go to the CI log too.
    CheckRowCount(file.Name(), ReadRows(file, content, form, LoadRoad::Synchronous), true);
}

// Only the start-up roads fill a gauge, so only they count their files.

TableLoader::DataResult TableLoader::LoadDataTest(const TableFile& file, const std::string& content, TableForm form) {
    return AddLoadDataTest(file, content, form);
}

TableLoader::DataResult TableLoader::AddLoadDataTest(const TableFile& file, const std::string& content,
                                                     TableForm form) {
    DataResult result;
    CheckRowCount(file.Records->Name, ReadRows(file, content, form, LoadRoad::Stepped), false);
    ++CurrLoadCount;
    result.IsDone = true;
    return result;
}

void TableLoader::LoadUniTask(const TableFile& file, const std::string& content, TableForm form) {
    ReadRows(file, content, form, LoadRoad::Parallel);
    ++CurrLoadCount;
}

void TableLoader::AddLoadUniTask(const TableFile& file, const std::string& content, TableForm form) {
    ReadRows(file, content, form, LoadRoad::Parallel);
    ++CurrLoadCount;
}

void TableLoader::AttachLoadTextData(const TableFile& file, TableForm form) {
    const std::optional<std::string> content =
        Store().ReadFile(Format("{0}/{1}", TableFolder(form), file.Name()), file.Name());
    if (!content) return;
    CheckRowCount(file.Name(), ReadRows(file, *content, form, LoadRoad::Synchronous), false);
}

void TableLoader::LoadAddTextUniTask(const TableFile& file, const std::string& content, TableForm form) {
    ReadRows(file, content, form, LoadRoad::Parallel);
    CDebug::Log(Format("[DataLog] GetData {0} Load Count {1}", file.Records->Name, CurrLoadCount.load()));
    ++CurrLoadCount;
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

std::optional<TableReadResult> TableLoader::ReadFromBundle(std::string_view bundleName, std::string_view assetName,
                                                           TableForm form, const RecordType& type, TableBase& table,
                                                           RowFiling filing) {
    const std::optional<std::string> content = Store().ReadFile(bundleName, assetName);
    if (!content) {
        ReportMissingAsset(assetName);
        return std::nullopt;
    }

    TableReadResult result = ReadTable(*content, form, type, table, filing);
    ReportFault(assetName, result);
    return result;
}

bool TableLoader::ReportFault(std::string_view name, const TableReadResult& result, const RecordType* bytesOf) {
    if (!result.Error) return true;

    // The fourteen text files share one record class, and so one entry. Bytes have no asset name to go by, so the
    // report carries where the read was made from.
    if (bytesOf)
        CDebug::FirebaseLog(
            Format("[DataLog] {0} - {1}, {2}", bytesOf->Name, *result.Error, CrashReports::CurrentStackTrace()));
    else
        CDebug::FirebaseLog(Format("[DataLog] {0} {1}", name, *result.Error));
    AppendCILog(result.RowError);
    ActionFailLoadData(bytesOf ? bytesOf->Name : std::string_view(*result.Error));

    const std::lock_guard lock(m_FailureLock);
    m_HasFaultyFile = true;
    return false;
}

void TableLoader::CheckRowCount(std::string_view name, const TableReadResult& result, bool toCILog) {
    // Elements that name no record class are passed over, and a faulty file ends early; this is all that shows
    // either. A file that gave no record at all says nothing by its count.
    if (result.RecordsAdded >= 1 && result.RecordsAdded != result.RowCount)
        LogRowCount(name, result.RecordsAdded, result.RowCount, toCILog);
}

void TableLoader::LogLine(const std::string& line) { CDebug::LogError(line); }

void TableLoader::LogRowCount(std::string_view name, int records, int rows, bool toCILog) {
    const std::string line = Format("[DataLog] {0} Load Count {1}/{2}", name, records, rows);
    CDebug::LogError(line);
    if (toCILog) AppendCILog(line);
}

void TableLoader::ReportMissingAsset(std::string_view name) {
    // A bundle without the file has nothing to tell the crash reporter; the failure list says what is missing.
    ActionFailLoadData(Format("There is no table file {0} in its bundle", name));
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
