#pragma once

#include "base/format.h"
#include "data/loader/record_type.h"
#include "data/loader/table_reader.h"
#include "data/loader/table_registry.h"
#include "data/loader/table_store.h"
#include "data/templet_type.h"
#include "data/text/text_tables.h"
#include "engine/scene/jobs.h"
#include "engine/scene/routine.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <typeindex>

class ITableStore;
class TableFile;
class TableRegistry;

/// The screen that shows a load: the patch screen, while it exists.
class ITableLoadScreen {
public:
    virtual ~ITableLoadScreen() = default;

    virtual void SetStartDataLoading() = 0;
    virtual void SetProgressDataLoading(float fraction) = 0;
    virtual void SetEndDataLoading() = 0;
};

REFLECT_ENUM(DATA_GLOBALIZATION_TYPE, int, DEF, JPN)

/// The loading half of CTempletManager. Three roads lead through the one registry of table files; each succeeds only
/// if every file was there and read to its end, returns at once while `IsLoaded`, and leaves it clear on a failure.
/// The texts are a base of this class because two of their files are read ahead of the registry.
class TableLoader : public TextTables {
public:
    TableLoader();
    ~TableLoader();

    /// The game's one, which CTempletManager holds.
    static TableLoader& Instance();

    /// Finds a table by its record class alone. Null until a load has succeeded.
    template <class T, class K = int>
    static const Table<T, K>* GetTempletDic() {
        return static_cast<const Table<T, K>*>(Instance().FindTable(typeid(Table<T, K>)));
    }

    /// Asks the table of that key type: a number finds nothing in a table keyed by an enumeration, nor the other way.
    template <class T, class K>
    static Row<T> GetTemplet(const K& key) {
        using Key = std::conditional_t<std::is_convertible_v<const K&, std::string_view>, std::string,
                                       std::conditional_t<std::is_integral_v<K>, int, K>>;
        return Instance().GetDataClass(key, GetTempletDic<T, Key>());
    }

    /// The record under that key, or null when there is no table or no such record.
    template <class T, class K, class Key>
    Row<T> GetDataClass(const Key& key, const Table<T, K>* table) const {
        return table ? table->Find(key) : nullptr;
    }

    /// The same for a table of plain values: a copy, or the default value.
    template <class T, class K, class Key>
    T GetDataStruct(const Key& key, const Table<T, K>* table) const {
        const Row<T> row = GetDataClass(key, table);
        return row ? *row : T();
    }

    template <class T>
    static RowList<T> GetTemplets() {
        RowList<T> rows;
        if (const TableBase* table = Instance().FindTable(typeid(T))) {
            for (const void* record : table->Records()) rows.push_back(static_cast<const T*>(record));
        }
        return rows;
    }

    /// Reads what is needed before any bundle: the data type and the built-in network texts.
    void Initialize();

    /// Reads the system texts, unless they are there.
    void FirstLoadData();

    /// Makes the next road load everything again. The tables keep their records until then.
    void Release();

    /// The synchronous road, for scenes entered without the start-up. It reads XML, and blocks. It leaves the lookups
    /// by record class as they were: only `SetTempletDic` opens the tables to those. The tools, which have no
    /// start-up, ask for the tables that only the start-up's roads read as well.
    bool LoadAllData(bool withStartUpOnly = false);

    /// The frame-stepped road: one table a frame. It calls `resultAction` exactly once.
    Routine LoadAllAsync(std::function<void(bool)> resultAction);

    /// The parallel road: each load group on a worker. It gives false when files are missing, and throws an error that
    /// names the tables when some are faulty, or `JobCancelled`. However it ends, even stopped, its workers have too.
    RoutineOf<bool> LoadAsyncAllDataUniTask(Cancellation token = {});

    /// Loads some of the character, skill and buff tables from XML, for tools that need no more. It sets no flag.
    bool LoadSelectableData(std::span<const TEMPLET_TYPE> types);

    /// Reads a table outside the registry, such as a scenario's script. On a fault, the rows before it.
    template <class T>
    std::vector<T> LoadData(std::string_view bundleName, std::string_view assetName, TableForm form) {
        Table<T> table;
        ReadFromBundle(bundleName, assetName, form, RecordTypeOf<T>(), table, RowFiling::InOrder);
        std::vector<T> records;
        for (const Row<T> row : table) records.push_back(*row);
        return records;
    }

    /// Adds a file to its table from the file's own bundle, checked by its name. A bundle without the file changes
    /// nothing and reports nothing.
    void AttachLoadTextData(const TableFile& file, TableForm form);
    /// Adds a file at hand to its table and counts it, logging the count of files read before it.
    void LoadAddTextUniTask(const TableFile& file, const std::string& content, TableForm form);

    /// Reads a file at hand into a table of its own on a worker; the job fails with what the reading threw.
    template <class T, class K = int>
    Job<std::shared_ptr<Table<T, K>>> LoadUniTaskTest(std::string content, TableForm form) {
        return RunOnWorker([this, content = std::move(content), form] {
            auto table = std::make_shared<Table<T, K>>();
            const RecordType& type = RecordTypeOf<T>();
            const TableReadResult result = ReadTable(content, form, type, *table);
            ReportFault(type.Name, result, &type);
            if (result.RowCount >= 1 && result.RowCount != table->Count())
                LogLine(Format("[DataLog] GetData {0} Load Count {1}/{2}", type.Name, table->Count(), result.RowCount));
            return table;
        });
    }

    /// What a table step of the frame-stepped road hands back. It is over when handed out: the road parses one table
    /// and goes on in the next frame.
    class DataResult {
    public:
        bool IsDone = false;
        bool KeepWaiting() const { return !IsDone; }
    };

    /// The three roads to every table. They differ in where a file comes from, how a faulty one is listed, how its
    /// rows are checked and what the load screen is shown.
    enum class LoadRoad {
        Synchronous,  ///< XML from each file's own bundle: a faulty file is listed by its fault, checked by its name.
        Stepped,      ///< Gathered bytes, a file a frame: listed and checked by record class, which files may share.
        Parallel,     ///< Gathered bytes, a worker a group: listed by record class, and the rows not checked.
    };

    /// One step of any road: reads a registered file, counts it and runs its index step. Null `content` is a file that
    /// is missing.
    DataResult LoadTable(const TableFile& file, const std::string* content, TableForm form, LoadRoad road);

    /// Opens the tables to the lookups by record class.
    void SetTempletDic();

    void LoadDataGlobalization();
    void SaveDataGlobalization(std::string_view serverKey);

    /// Stores the data type. A change makes the next road load everything again.
    void SetDataType(DATA_GLOBALIZATION_TYPE type);

    /// Notes a table that did not load. Any thread may call it.
    void ActionFailLoadData(std::string_view name);

    /// The files that failed in this run, each once, in the order of their failing.
    std::vector<std::string> FailLoadXmlNames() const;

    /// What went wrong with rows while `CIMode` was set.
    std::string CILog() const;

    bool IsFirstLoaded() const { return m_IsFirstLoaded; }
    bool IsLoaded() const { return m_IsLoaded; }
    TableForm Form() const { return bBinary ? TableForm::Binary : TableForm::Xml; }
    TableRegistry& Registry() { return *m_Registry; }

    /// Takes the files from there in place of the asset bundles.
    void SetStore(std::shared_ptr<ITableStore> store) { m_Store = std::move(store); }

    bool bBinary = true;
    bool CIMode = false;

    /// The screen sets this itself, and clears it when it goes.
    ITableLoadScreen* LoadScreen = nullptr;

    int MaxLoadCount = 0;
    std::atomic<int> CurrLoadCount = 0;

    // Set by each load group of the parallel road, on its worker, once its work has ended in whatever way; the road
    // clears them before the groups start and polls them once a frame. The stepped road's table steps set the first
    // when they have all been taken.
    std::atomic<bool> m_bLoadCharacter = false;
    std::atomic<bool> m_bLoadSkill = false;
    std::atomic<bool> m_bLoadReward = false;
    std::atomic<bool> m_bLoadBuff = false;
    std::atomic<bool> m_bLoadItem = false;
    std::atomic<bool> m_bLoadETC1 = false;
    std::atomic<bool> m_bLoadETC2 = false;
    std::atomic<bool> m_bLoadETC3 = false;
    std::atomic<bool> m_bLoadETC4 = false;
    std::atomic<bool> m_bLoadText = false;
    std::atomic<bool> m_bLoadBadWord = false;

protected:
    /// By the type of its records or its own.
    const TableBase* FindTable(const std::type_info& type) const;

private:
    class LoadRun;
    class GroupWorkers;
    struct LoadGroupShared;
    /// The bytes of each gathered file, by its table: the files of one load group, or of the stepped road.
    using XmlBytesList = std::map<TEMPLET_TYPE, std::string>;
    /// By the begin marker of each load group.
    using GroupedXmlBytesList = std::map<TEMPLET_TYPE, XmlBytesList>;
    using LoadEnd = std::function<void(bool)>;
    using GroupState = std::shared_ptr<LoadGroupShared>;

    // The load groups of the parallel road. Each reads its tables from its own files on a worker of its own and tells
    // `loadEnd` true when its work has ended, also when a table's load threw.
    Job<> LoadCharacter(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd);
    Job<> LoadETC1(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd);
    Job<> LoadETC2(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd);
    Job<> LoadReward(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd);
    Job<> LoadItem(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd);
    Job<> LoadText(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd);
    Job<> LoadSkill(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd);
    Job<> LoadBuff(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd);
    Job<> LoadETC3(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd);
    Job<> LoadETC4(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd);
    Job<> LoadBadWord(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd);
    Job<> StartLoadGroup(TEMPLET_TYPE begin, GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd);

    ITableStore& Store();
    /// Nothing when the bundle lacks the file, which is then reported.
    std::optional<TableReadResult> ReadFromBundle(std::string_view bundleName, std::string_view assetName,
                                                  TableForm form, const RecordType& type, TableBase& table,
                                                  RowFiling filing = RowFiling::ByKey);
    /// Tells whether the file was read to its end. `bytesOf` is the record class of a file handed over as bytes, which
    /// the failure list names instead.
    bool ReportFault(std::string_view name, const TableReadResult& result, const RecordType* bytesOf = nullptr);
    // The loads of one file whose content is at hand, one for each road and for a fresh table or one added to. The
    // synchronous road checks the rows by the file's name (an added file also to the CI log), the stepped road checks
    // them by record class and counts the file, the parallel road only counts it.
    using LoadOperation = void (TableLoader::*)(const TableFile&, const std::string&, TableForm);
    void LoadData(const TableFile& file, const std::string& content, TableForm form);
    void AttachLoadData(const TableFile& file, const std::string& content, TableForm form);
    DataResult LoadDataTest(const TableFile& file, const std::string& content, TableForm form);
    DataResult AddLoadDataTest(const TableFile& file, const std::string& content, TableForm form);
    void LoadUniTask(const TableFile& file, const std::string& content, TableForm form);
    void AddLoadUniTask(const TableFile& file, const std::string& content, TableForm form);
    /// Reads the rows into the file's table and reports a fault, by the record class off the synchronous road.
    TableReadResult ReadRows(const TableFile& file, const std::string& content, TableForm form, LoadRoad road);

    /// Logs a file that gave some records, but not as many as it has rows.
    void CheckRowCount(std::string_view name, const TableReadResult& result, bool toCILog);
    void LogRowCount(std::string_view name, int records, int rows, bool toCILog);
    static void LogLine(const std::string& line);
    void ReportMissing(std::string_view name);
    /// A file that a bundle lacks: listed as a failure, with no crash report.
    void ReportMissingAsset(std::string_view name);
    void AppendCILog(std::string_view line);
    void LoadXmlTable(const TableFile& file);
    DataResult LoadGathered(const TableFile& file, const XmlBytesList& files, LoadRoad road);

    /// The table files of every table bundle, as the bundles hold them.
    RoutineOf<ITableStore::Files> CoGatherFiles(bool isStepped, Cancellation token);
    /// Leaves out the files that no table takes, and gives how many are left.
    int KeepRegisteredFiles(XmlBytesList& files) const;
    /// The table steps of the frame-stepped road, one table a frame, which tell `loadEnd` true after the last.
    Routine LoadDatas(const XmlBytesList* xmlBytesList, LoadEnd loadEnd);
    void ShowProgress();
    /// A start-up road begins with this, also when the tables are loaded already and it has nothing to do.
    void ForgetLastCounts();

    std::unique_ptr<TableRegistry> m_Registry;
    std::shared_ptr<ITableStore> m_Store;
    std::unordered_map<std::type_index, const TableBase*> m_TempletDataDic;
    // The gathered files of the parallel road, by group, and of the frame-stepped road. A road keeps them until it
    // has succeeded; the next run starts them afresh.
    GroupedXmlBytesList m_TempletDic;
    XmlBytesList m_TempletNewDic;
    DATA_GLOBALIZATION_TYPE m_eDataType = DATA_GLOBALIZATION_TYPE::DEF;
    /// The built-in network texts as they were last read to their end.
    std::optional<std::string> m_NetworkTextsRead;
    bool m_IsFirstLoaded = false;
    bool m_IsLoaded = false;
    bool m_IsRunning = false;

    mutable std::mutex m_FailureLock;
    std::vector<std::string> m_FailLoadXmlNames;
    bool m_HasFaultyFile = false;  ///< As against files that are only missing.
    std::string m_sbCILog;
};
