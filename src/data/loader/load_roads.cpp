#include "base/strings.h"
#include "data/loader/file_gathering.h"
#include "data/loader/table_loader.h"
#include "data/loader/table_registry.h"
#include "data/loader/table_store.h"
#include "engine/log.h"
#include "engine/scene/clock.h"
#include "foundation/debug.h"

#include <algorithm>
#include <shared_mutex>

/// What every road does first and last. A run that ends without `Finish`, by an error or by being stopped, leaves
/// the manager not loaded.
class TableLoader::LoadRun {
public:
    LoadRun(TableLoader& loader, LoadRoad road) : m_Loader(loader), m_Road(road) {
        if (loader.m_IsRunning) throw std::logic_error("The tables are being loaded already");

        loader.ForgetLastCounts();
        loader.MaxLoadCount = 0;
        loader.m_HasFaultyFile = false;
        loader.FirstLoadData();
        if (loader.LoadScreen) loader.LoadScreen->SetStartDataLoading();
        loader.m_IsRunning = true;
    }

    LoadRun(const LoadRun&) = delete;

    ~LoadRun() {
        // The other texts have been added to the system texts, so the next run has to start from those again.
        if (!m_Loader.m_IsLoaded) m_Loader.m_IsFirstLoaded = false;
        m_Loader.m_IsRunning = false;
    }

    bool Finish() {
        if (!m_Loader.FailLoadXmlNames().empty()) {
            // A scene that loads on its own keeps the manager as it is, CI log and all, and tries again next time.
            if (m_Road != LoadRoad::Synchronous) m_Loader.Release();
            EndOnScreen();
            // Each file that failed has been reported on its own already; a scene's own load counts nothing.
            if (m_Road != LoadRoad::Synchronous) LogCounts();
            return false;
        }

        m_Loader.SetTempletDic();
        // The start-up roads fill the data gauge; a scene that loads on its own has none.
        const bool isStartUp = m_Road != LoadRoad::Synchronous;
        if (isStartUp && m_Loader.LoadScreen) m_Loader.LoadScreen->SetProgressDataLoading(1);
        if (isStartUp) {
            const DateTime now = LocalNow();
            CDebug::Log(Format("data check {0} ~ {1} {2}", m_Start, now, now - m_Start));
        }
        EndOnScreen();
        m_Loader.m_IsLoaded = true;
        if (isStartUp) Log::Info("loaded");
        return true;
    }

    std::string FailureList() const { return "Failed to load List - " + Join(m_Loader.FailLoadXmlNames(), ",") + ","; }

private:
    static DateTime LocalNow() { return Time::UtcNow().ToLocalTime(); }

    void LogCounts() const {
        const std::string counts =
            Format("[DataLog] LoadCount :{0} / {1}", m_Loader.CurrLoadCount.load(), m_Loader.MaxLoadCount);
        CDebug::LogWarning(counts);
        CDebug::FirebaseLog(counts);
    }

    void EndOnScreen() const {
        if (m_Loader.LoadScreen) m_Loader.LoadScreen->SetEndDataLoading();
    }

    TableLoader& m_Loader;
    LoadRoad m_Road;
    DateTime m_Start = LocalNow();
};

/// Loads each group on a worker. Once this is destroyed, no worker touches a table any more.
class TableLoader::GroupWorkers {
public:
    GroupWorkers(TableLoader& loader, FileBytes files) : m_Loader(loader) {
        m_Shared->Files = std::move(files);

        std::map<TEMPLET_TYPE, std::vector<const TableFile*>> groups;
        for (const auto& [type, file] : loader.Registry().Files()) groups[LoadGroupOf(type)].push_back(&file);

        loader.FreezeTexts();
        for (const TEMPLET_TYPE group : StartOrder) {
            const auto found = groups.find(group);
            if (found == groups.end()) continue;
            // The groups after one whose files are all missing are not started, and the road ends with an error.
            if (!HasFiles(group)) {
                m_MissingGroup = group;
                return;
            }

            std::vector<const TableFile*> members = std::move(found->second);
            CDebug::Log(Format("{0}, {1}", group, ByteCount(group)));
            m_Jobs.push_back(RunOnWorker([&loader, shared = m_Shared, members = std::move(members)] {
                for (const TableFile* file : members) {
                    const std::shared_lock writing(shared->Writers);
                    if (shared->IsStopped) return;
                    loader.LoadGathered(*file, shared->Files, LoadRoad::Parallel);
                }
            }));
        }
    }

    GroupWorkers(const GroupWorkers&) = delete;

    /// Waits for no more than the files that are being read right now.
    ~GroupWorkers() {
        m_Shared->IsStopped = true;
        const std::unique_lock joined(m_Shared->Writers);
        m_Loader.ThawTexts();
    }

    bool IsDone() const { return std::ranges::all_of(m_Jobs, &Job<>::IsDone); }

    void RethrowFailure() const {
        for (const Job<>& job : m_Jobs) job.Result();
    }

    /// The first group, in the order of starting, of which no file was found.
    std::optional<TEMPLET_TYPE> MissingGroup() const { return m_MissingGroup; }

private:
    static constexpr TEMPLET_TYPE StartOrder[] = {
        TEMPLET_TYPE::CHARACTER_BEGIN, TEMPLET_TYPE::ETC1_BEGIN,    TEMPLET_TYPE::ETC2_BEGIN,
        TEMPLET_TYPE::REWARD_BEGIN,    TEMPLET_TYPE::ITEM_BEGIN,    TEMPLET_TYPE::TEXT_BEGIN,
        TEMPLET_TYPE::SKILL_BEGIN,     TEMPLET_TYPE::BUFF_BEGIN,    TEMPLET_TYPE::ETC3_BEGIN,
        TEMPLET_TYPE::ETC4_BEGIN,      TEMPLET_TYPE::BADWORD_BEGIN,
    };

    bool HasFiles(TEMPLET_TYPE group) const {
        return std::ranges::any_of(m_Shared->Files, [&](const auto& file) { return LoadGroupOf(file.first) == group; });
    }

    struct SharedState {
        FileBytes Files;
        std::shared_mutex Writers;
        std::atomic<bool> IsStopped = false;
    };

    size_t ByteCount(TEMPLET_TYPE group) const {
        size_t count = 0;
        for (const auto& [type, bytes] : m_Shared->Files) count += LoadGroupOf(type) == group ? bytes.size() : 0;
        return count;
    }

    TableLoader& m_Loader;
    std::shared_ptr<SharedState> m_Shared = std::make_shared<SharedState>();
    std::vector<Job<>> m_Jobs;
    std::optional<TEMPLET_TYPE> m_MissingGroup;
};

bool TableLoader::LoadAllData() {
    if (m_IsLoaded) return true;

    LoadRun run(*this, LoadRoad::Synchronous);
    for (const auto& [type, file] : m_Registry->Files()) LoadXmlTable(file);
    return run.Finish();
}

Routine TableLoader::LoadAllAsync(std::function<void(bool)> resultAction) {
    try {
        if (m_IsLoaded) {
            ForgetLastCounts();
        } else {
            LoadRun run(*this, LoadRoad::Stepped);
            co_await LoadDatas(co_await CoGatherFiles(true, {}));
            run.Finish();
        }
    } catch (const std::exception& error) {
        CDebug::FirebaseLog(Format("[DataLog] {0}", error.what()));
        if (LoadScreen) LoadScreen->SetEndDataLoading();
    }
    if (resultAction) resultAction(m_IsLoaded);
}

RoutineOf<bool> TableLoader::LoadAsyncAllDataUniTask(Cancellation token) {
    if (m_IsLoaded) {
        ForgetLastCounts();
        co_return true;
    }

    try {
        LoadRun run(*this, LoadRoad::Parallel);
        {
            const GroupWorkers workers(*this, co_await CoGatherFiles(false, token));
            if (const auto group = workers.MissingGroup())
                throw std::out_of_range(Format("No file of the table group {0} was found", *group));
            while (!workers.IsDone()) {
                ShowProgress();
                co_await NextFrame();
                if (token.IsCancelled()) throw JobCancelled();
            }
            workers.RethrowFailure();
        }

        if (m_HasFaultyFile) throw std::runtime_error(run.FailureList());
        co_return run.Finish();
    } catch (const JobCancelled&) {
        throw;
    } catch (const std::exception& error) {
        throw std::runtime_error(Format("[DataLog] Exception - LoadCount :{0} / {1}\n{2}", CurrLoadCount.load(),
                                        MaxLoadCount, error.what()));
    }
}

bool TableLoader::LoadSelectableData(std::span<const TEMPLET_TYPE> types) {
    using enum TEMPLET_TYPE;
    static constexpr TEMPLET_TYPE AlsoSelectable[] = {BuffTemplet,
                                                      BuffGroupTemplet,
                                                      CharacterIgnoreBuffTypeTemplet,
                                                      GameConfigTemplet,
                                                      ExpCharacterTemplet,
                                                      CharacterTranscendentTemplet,
                                                      CharacterSkillEnchantTemplet,
                                                      CharacterArchiveStatTemplet,
                                                      CharacterEvolutionTemplet,
                                                      CharacterEvolutionStatTemplet,
                                                      EmotionConnectTemplet,
                                                      CostumeTemplet};

    m_FailLoadXmlNames.clear();
    for (const TEMPLET_TYPE type : types) {
        const bool isSelectable = LoadGroupOf(type) == CHARACTER_BEGIN || LoadGroupOf(type) == SKILL_BEGIN ||
                                  std::ranges::count(AlsoSelectable, type) > 0;
        if (const TableFile* file = m_Registry->Find(type); file && isSelectable) LoadXmlTable(*file);
    }

    // The skill level and buff indexes follow their files, which need not be among those chosen.
    for (const TEMPLET_TYPE indexed : {MonsterSkillLevelTemplet, BuffTemplet}) {
        if (const TableFile* file = m_Registry->Find(indexed); file && file->AfterLoad) file->AfterLoad();
    }
    return m_FailLoadXmlNames.empty();
}

void TableLoader::LoadXmlTable(const TableFile& file) {
    const auto read = [&](std::string_view name) { return Store().ReadFile(Format("Templet/{0}", name), name); };

    // Older XML sets have two tables under misspelt names.
    std::optional<std::string> content = read(file.Name());
    if (!content && file.Type == TEMPLET_TYPE::WorldBossLeagueTemplet) content = read("WorldBossLeageTemplet");
    if (!content && file.Type == TEMPLET_TYPE::MonadGateRouteTemplet) content = read("CMonadGateRouteTemplet");
    LoadTable(file, content ? &*content : nullptr, TableForm::Xml, LoadRoad::Synchronous);
}

void TableLoader::LoadGathered(const TableFile& file, const FileBytes& files, LoadRoad road) {
    const auto found = files.find(file.Type);
    LoadTable(file, found == files.end() ? nullptr : &found->second, Form(), road);
}

RoutineOf<TableLoader::FileBytes> TableLoader::CoGatherFiles(bool isStepped, Cancellation token) {
    const std::vector<std::string> paths = GetTempletAssetPaths(Store().Bundles(), Form());
    if (paths.empty()) throw std::invalid_argument("The paths is null or empty!");
    for (const std::string& path : paths) {
        if (isStepped && Contains(path, "_JPN")) CDebug::Log("Default Table not found!!");
    }

    const ITableStore::Request request = Store().RequestFiles(paths);
    std::optional<ITableStore::Files> loaded;
    while (!(loaded = request())) {
        co_await NextFrame();
        if (token.IsCancelled()) throw JobCancelled();
    }

    FileBytes files = FillTempletDic(std::move(*loaded));
    std::erase_if(files, [&](const auto& file) { return !m_Registry->Find(file.first); });
    MaxLoadCount = int(files.size());
    co_return files;
}

Routine TableLoader::LoadDatas(FileBytes files) {
    for (const auto& [type, file] : m_Registry->Files()) {
        LoadGathered(file, files, LoadRoad::Stepped);
        ShowProgress();
        if (files.contains(type)) co_await NextFrame();
    }
}

void TableLoader::ForgetLastCounts() {
    CurrLoadCount = 0;
    m_FailLoadXmlNames.clear();
}

void TableLoader::ShowProgress() {
    if (LoadScreen && MaxLoadCount > 0)
        LoadScreen->SetProgressDataLoading(std::min(1.0f, float(CurrLoadCount) / float(MaxLoadCount)));
}
