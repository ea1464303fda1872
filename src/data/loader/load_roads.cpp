#include "base/strings.h"
#include "data/loader/file_gathering.h"
#include "data/loader/table_loader.h"
#include "data/loader/table_registry.h"
#include "data/loader/table_store.h"
#include "engine/log.h"
#include "engine/scene/clock.h"
#include "foundation/debug.h"
#include "ui/patch/patch_window.h"

#include <algorithm>
#include <set>
#include <shared_mutex>

/// What every road does first and last. A run that ends without `Finish`, by an error or by being stopped, leaves
/// the manager not loaded.
class TableLoader::LoadRun {
public:
    LoadRun(TableLoader& loader, LoadRoad road) : m_Loader(loader), m_Road(road) {
        if (loader.m_IsRunning) throw std::logic_error("The tables are being loaded already");

        // A scene that loads on its own counts nothing, and leaves the counts of the start-up's last load as they are.
        if (road == LoadRoad::Synchronous) {
            loader.m_FailLoadXmlNames.clear();
        } else {
            loader.ForgetLastCounts();
            loader.MaxLoadCount = 0;
        }
        loader.m_HasFaultyFile = false;
        // The patch screen keeps when the start-up's load began, and the log of its end reads it back.
        if (road != LoadRoad::Synchronous) CUIPatchDownload::dtStart = LocalNow();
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
        // The start-up roads go by their counts too: a group that stopped on an error lists nothing. A scene's own
        // load counts nothing.
        const bool isShort = m_Road != LoadRoad::Synchronous && m_Loader.CurrLoadCount.load() < m_Loader.MaxLoadCount;
        if (isShort || !m_Loader.FailLoadXmlNames().empty()) {
            // A scene that loads on its own keeps the manager as it is, CI log and all, and tries again next time.
            if (m_Road != LoadRoad::Synchronous) m_Loader.Release();
            EndOnScreen();
            // Each file that failed has been reported on its own already; a scene's own load counts nothing.
            if (m_Road != LoadRoad::Synchronous) LogCounts();
            return false;
        }

        // Only the start-up roads open the tables to the lookups by record class; after a scene's own load alone,
        // those find nothing while the typed lookups work. A tool that loads that way opens them itself.
        const bool isStartUp = m_Road != LoadRoad::Synchronous;
        if (isStartUp) m_Loader.SetTempletDic();
        // The start-up roads fill the data gauge; a scene that loads on its own has none.
        if (isStartUp && m_Loader.LoadScreen) m_Loader.LoadScreen->SetProgressDataLoading(1);
        if (isStartUp) {
            const DateTime now = LocalNow();
            const DateTime start = CUIPatchDownload::dtStart;
            CDebug::Log(Format("data check {0} ~ {1} {2}", start, now, now - start));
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
};

/// What the load groups of one run share with the road: the gathered files, and the lock that lets the road stop them
/// between two tables.
struct TableLoader::LoadGroupShared {
    /// The road's `m_TempletDic`, which it leaves alone until its groups have stopped.
    const GroupedXmlBytesList* Files = nullptr;
    std::shared_mutex Writers;
    std::atomic<bool> IsStopped = false;
};

namespace {

/// A group reads its tables by their numbers, but for these: each is read right after the other, in this order. Later
/// tables were numbered after their neighbours in the file list had been taken.
constexpr std::pair<TEMPLET_TYPE, TEMPLET_TYPE> ReadRightAfter[] = {
    {TEMPLET_TYPE::RecruitItemRecipeTemplet, TEMPLET_TYPE::RecruitRecipeTemplet},
    {TEMPLET_TYPE::EventRecruitTemplet, TEMPLET_TYPE::IrregularInfiltrateEventTemplet},
    {TEMPLET_TYPE::MonadGateEnchantNodeTemplet, TEMPLET_TYPE::MonadGateRouteTemplet},
    {TEMPLET_TYPE::MonadGateArtifactTemplet, TEMPLET_TYPE::MonadGateEnchantNodeTemplet},
    {TEMPLET_TYPE::MonadGateArtifactRegionTemplet, TEMPLET_TYPE::MonadGateArtifactTemplet},
    {TEMPLET_TYPE::MonadGateNodeTemplet, TEMPLET_TYPE::MonadGateArtifactRegionTemplet},
    {TEMPLET_TYPE::MonadGateNodeStageTemplet, TEMPLET_TYPE::MonadGateNodeTemplet},
    {TEMPLET_TYPE::MonadGateArtifactGroupTemplet, TEMPLET_TYPE::MonadGateNodeStageTemplet},
    {TEMPLET_TYPE::MonadGateCubeTemplet, TEMPLET_TYPE::MonadGateArtifactGroupTemplet},
    {TEMPLET_TYPE::SingularityBossRankBuffTemplet, TEMPLET_TYPE::SingularityDungeonGroupTemplet},
};

int BadWordReadingRank(const TableFile* file) {
    const int chat = int(file->Type) - int(TEMPLET_TYPE::BadWordChatTemplet_0);
    const int name = int(file->Type) - int(TEMPLET_TYPE::BadWordNameTemplet_0);
    if (chat >= 0 && chat < 7) return 2 + 2 * chat;
    if (name >= 0 && name < 7) return 3 + 2 * name;
    return file->Type == TEMPLET_TYPE::BadWordChatTemplet ? 0 : 1;
}

std::vector<const TableFile*> GroupReadingOrder(const TableRegistry& registry, TEMPLET_TYPE begin) {
    std::vector<const TableFile*> members;
    for (const auto& [type, file] : registry.Files())
        if (LoadGroupOf(type) == begin) members.push_back(&file);
    const auto at = [&](TEMPLET_TYPE type) {
        return std::ranges::find_if(members, [&](const TableFile* file) { return file->Type == type; });
    };
    for (const auto& [moved, anchor] : ReadRightAfter) {
        const auto from = at(moved);
        if (from == members.end() || at(anchor) == members.end()) continue;
        const TableFile* file = *from;
        members.erase(from);
        members.insert(std::next(at(anchor)), file);
    }
    // After the two common bad-word lists come the lists of each language, its chat list and then its name list.
    if (begin == TEMPLET_TYPE::BADWORD_BEGIN) std::ranges::stable_sort(members, {}, BadWordReadingRank);
    // The route table is read a second time after the node stages, and so holds the rows of that reading.
    if (const auto stages = at(TEMPLET_TYPE::MonadGateNodeStageTemplet),
        route = at(TEMPLET_TYPE::MonadGateRouteTemplet);
        stages != members.end() && route != members.end())
        members.insert(std::next(stages), *route);
    return members;
}

/// The stepped road reads its tables in this order, each range in rising numbers, and then the bad-word lists of each
/// language. Each index that a table builds is built right after it, from that table alone.
constexpr std::pair<TEMPLET_TYPE, TEMPLET_TYPE> SteppedRanges[] = {
    {TEMPLET_TYPE::CharacterTemplet, TEMPLET_TYPE::CharacterMaxLevelTemplet},
    {TEMPLET_TYPE::GameConfigTemplet, TEMPLET_TYPE::DungeonClearInfoTemplet},
    {TEMPLET_TYPE::SideStoryTemplet, TEMPLET_TYPE::ScenarioTemplet},
    {TEMPLET_TYPE::InteractionScenarioTemplet, TEMPLET_TYPE::InteractionScenarioTemplet},
    {TEMPLET_TYPE::RecruitGroupTemplet, TEMPLET_TYPE::RecruitRecipeTemplet},
    {TEMPLET_TYPE::RecruitItemRecipeTemplet, TEMPLET_TYPE::RecruitItemRecipeTemplet},
    {TEMPLET_TYPE::ProductTemplet, TEMPLET_TYPE::ProductSubCategoryTemplet},
    {TEMPLET_TYPE::CharacterSkillTemplet, TEMPLET_TYPE::MonsterSkillLevelTemplet},
    {TEMPLET_TYPE::RewardTemplet, TEMPLET_TYPE::RewardGroupExpansionTemplet},
    {TEMPLET_TYPE::ItemTemplet, TEMPLET_TYPE::ItemEnchantExpTemplet},
    {TEMPLET_TYPE::TextCharacter, TEMPLET_TYPE::TextVoice},
    {TEMPLET_TYPE::BuffTemplet, TEMPLET_TYPE::CharacterIgnoreBuffTypeTemplet},
    {TEMPLET_TYPE::ItemMergeTemplet, TEMPLET_TYPE::EventFireWorksEffectTemplet},
    {TEMPLET_TYPE::DrawLotsTemplet, TEMPLET_TYPE::DrawLotsRewardTemplet},
    {TEMPLET_TYPE::CharacterDamageTemplet, TEMPLET_TYPE::ToolTipGroupTemplet},
    {TEMPLET_TYPE::EventBossDungeonTemplet, TEMPLET_TYPE::SynchroTemplet},
    {TEMPLET_TYPE::IrregularChaseTemplet, TEMPLET_TYPE::MonadGateRouteTemplet},
    {TEMPLET_TYPE::MonadGateNodeStageTemplet, TEMPLET_TYPE::MonadGateNodeStageTemplet},
    {TEMPLET_TYPE::MonadGateNodeTemplet, TEMPLET_TYPE::MonadGateNodeTemplet},
    {TEMPLET_TYPE::MonadGateEnchantNodeTemplet, TEMPLET_TYPE::SingularityDungeonGroupTemplet},
    {TEMPLET_TYPE::SingularityBossRankBuffTemplet, TEMPLET_TYPE::SingularityBossRankBuffTemplet},
    {TEMPLET_TYPE::SingularityRankingTemplet, TEMPLET_TYPE::ItemSubOptionLevelTemplet},
    {TEMPLET_TYPE::BadWordChatTemplet, TEMPLET_TYPE::BadWordChatTemplet},
    {TEMPLET_TYPE::BadWordNameTemplet, TEMPLET_TYPE::BadWordNameTemplet},
    {TEMPLET_TYPE::SpecialEquipEnchantTemplet, TEMPLET_TYPE::SpecialEquipEnchantTemplet},
};

/// The files of the stepped road in its reading order. The tables that its list never took in, the newer ones among
/// them, are read last, so that a whole set of files loads whole on this road too.
std::vector<const TableFile*> SteppedReadingOrder(const TableRegistry& registry) {
    std::vector<const TableFile*> order;
    std::set<TEMPLET_TYPE> taken;
    const auto take = [&](const TableFile& file) {
        if (taken.insert(file.Type).second) order.push_back(&file);
    };

    const auto& files = registry.Files();
    for (const auto& [first, last] : SteppedRanges) {
        for (auto file = files.lower_bound(first); file != files.end() && file->first <= last; ++file)
            take(file->second);
    }
    // Each language's chat list, then its name list.
    for (int language = 0; language < 7; ++language) {
        for (const TEMPLET_TYPE first : {TEMPLET_TYPE::BadWordChatTemplet_0, TEMPLET_TYPE::BadWordNameTemplet_0}) {
            if (const TableFile* file = registry.Find(TEMPLET_TYPE(int(first) + language))) take(*file);
        }
    }
    for (const auto& [type, file] : files) take(file);
    return order;
}

/// A scene's own load reads the tables in this order, each index right after the table that it is built from, and the
/// texts last of the list, added to the system texts.
std::vector<const TableFile*> SynchronousReadingOrder(const TableRegistry& registry) {
    using enum TEMPLET_TYPE;
    // clang-format off
    static constexpr TEMPLET_TYPE Listed[] = {
        GameConfigTemplet, CharacterTemplet, MonsterTemplet, CharacterSkillTemplet, MonsterSkillTemplet,
        CharacterSkillLevelTemplet, MonsterSkillLevelTemplet, BuffTemplet, BuffGroupTemplet, BuffToolTipTemplet,
        CharacterIgnoreBuffTypeTemplet, CharacterDamageTemplet, MonsterDamageTemplet, DamageTypeTemplet,
        ExpCharacterTemplet, ExpAccountTemplet, StateTemplet, AreaTemplet, AreaRewardTemplet, DungeonTemplet,
        DungeonMissionTemplet, DungeonSpawnTemplet, DungeonClearInfoTemplet, RewardTemplet, RewardGroupTemplet,
        RewardGroupExpansionTemplet, ItemTemplet, ItemOptionTemplet, ItemEnchantTemplet, ItemEnchantExpTemplet,
        SideStoryTemplet, SideDungeonIncreaseTemplet, CharacterTranscendentTemplet, CharacterSkillEnchantTemplet,
        CharacterArchiveStatTemplet, ScenarioTemplet, InteractionScenarioTemplet, RecruitGroupTemplet,
        RecruitGradeRecipeTemplet, RecruitRecipeTemplet, RecruitItemRecipeTemplet, ProductTemplet,
        PersonalProductTemplet, ProductShopTabGroupTemplet, ProductSubCategoryTemplet, CharacterEvolutionTemplet,
        CharacterEvolutionStatTemplet, ItemSpecialOptionTemplet, ItemSmeltingTemplet, ItemMergeTemplet, TutorialTemplet,
        TutorialActionTemplet, TutorialMoveGroupTemplet, ContentLockTemplet, ItemBreakLimitTemplet, FormationTemplet,
        DungeonPVEGroupTemplet, EarlyClearBonusTemplet, TicketRestoreTemplet, RageTemplet, SideStoryBonusTemplet,
        MailTemplet, RewardViewTemplet, AttendanceScheduleTemplet, AttendanceRewardTemplet, MissionTemplet,
        ContentTaskTemplet, MissionTaskTemplet, GuideQuestGroupTemplet, RemainsFloorTemplet, RemainsNodeTemplet,
        RemainsRewardTemplet, ItemCraftRewardTemplet, ItemCraftTemplet, ArtifactTemplet, DetachmentTemplet,
        ChainCombinationTemplet, FacilityTemplet, FacilityCategoryTemplet, AetherTemplet, GuideCategoryTemplet,
        GuideTemplet, PVPRankTemplet, PVPArenaMemberTemplet, PVPLeagueRankTemplet, PVPLeagueScheduleTemplet,
        PVPArenaTemplet, ArchiveBonusTemplet, ArchiveCharacterTemplet, ArchiveCharacterProfileTemplet,
        ArchiveItemTemplet, ArchiveRelationTemplet, ArchiveCGTemplet, EmoticonTemplet, GuildMonolithTemplet,
        GuildMarkTemplet, SpeechActionTemplet, GuildDungeonTemplet, GuildDungeonLevelTemplet, GuildRaidTemplet,
        GuildRaidGradeTemplet, GuildRaidRankingRewardTemplet, GuildRaidGeisTemplet, GuildBuffTemplet,
        GuildRaidPointRewardTemplet, NPCCharacterTemplet, TrustTemplet, TrustRewardTemplet, TrustVoiceTemplet,
        TrustDialogueTemplet, TrustBuffTemplet, TrustInterReactionTemplet, ExpressionTemplet, EmotionConnectTemplet,
        VoiceTemplet, ItemGemMergeTemplet, VoiceEtcTemplet, EventDungeonTemplet, EventDungeonChapterTemplet,
        BattlePassTemplet, BattlePassGradeTemplet, BattlePassTaskTemplet, BadWordChatTemplet, BadWordNameTemplet,
        LoadingTemplet, ItemShortcutTemplet, ItemShortcutGroupTemplet, LobbyCustomResourceTemplet, CostumeTemplet,
        RecruitConditionTemplet, PieceTransformTemplet, ItemOptionChangeTemplet, ModelGroupTemplet, FrameTemplet,
        ProductPackageGroupTemplet, ProductPopupConditionTemplet, EventIntegrationCategoryTemplet,
        EventIntegrationTemplet, BuffSystemTemplet, ProductBannerTemplet, EventUITemplet, EventTimeRewardTemplet,
        EventRankChallengeTemplet, AdMobTemplet, ItemCraftCategoryTemplet, ItemCraftConsumeTemplet,
        ItemCraftRecycleTemplet, ItemRecycleMaterialGroupTemplet, DungeonTeamConditionTemplet,
        SkipArtifactRewardTemplet, EventGameTemplet, BingoPageTemplet, BingoLineRewardTemplet, BingoNumberRewardTemplet,
        EventFireWorksTemplet, EventFireWorksEffectTemplet, DrawLotsTemplet, DrawLotsRewardTemplet, AdventureTemplet,
        AdventureDungeonTemplet, AdventureLevelTemplet, UserNickNameTemplet, IrregularInfiltrateFloorTemplet,
        IrregularInfiltrateAreaTemplet, IrregularInfiltrateNodeTemplet, IrregularInfiltrateItemTemplet,
        IrregularInfiltrateEventTemplet, EventRecruitTemplet, WorldBossTemplet, WorldBossGradeTemplet,
        WorldBossRankingTemplet, WorldBossLeagueTemplet, TowerElementalConfigTemplet, PVPRealTimeScheduleTemplet,
        PVPRealTimeRankTemplet, PVPRealTimeRewardTemplet, PVPRealTimeFieldSkillTemplet, PVPRealTimeLeaderBuffTemplet,
        ProductBuyBonusRewardTemplet, LimitedProductTemplet, LimitedProductLevelTemplet, ToolTipGroupTemplet,
        EventBossDungeonTemplet, EventBossBonusTypeTemplet, EventBossRewardTemplet, ExplorationTemplet,
        ExplorationStageTemplet, ExplorationBossTemplet, ExplorationEventTemplet, ExplorationOrderTemplet,
        ExplorationTeamTemplet, ExplorationWeatherTemplet, SynchroTemplet, CharacterExtraTemplet,
        SpecialEquipEnchantTemplet, IrregularChaseTemplet, IrregularChaseExchangeTemplet, MonadGateThemeTemplet,
        MonadGateThemeRuleTemplet, MonadGateEventTemplet, MonadGateDepthTemplet, MonadGateRouteTemplet,
        MonadGateNodeTemplet, MonadGateNodeStageTemplet, MonadGateEnchantNodeTemplet, MonadGateArtifactTemplet,
        MonadGateArtifactRegionTemplet, MonadGateCubeTemplet, MonadGateArtifactGroupTemplet, CharacterFusionTemplet,
        CharacterFusionLevelTemplet, EventRouletteTemplet, EventGachaTemplet, EventRPSTemplet,
        IrregularRewardBonusTemplet, ProductCategoryGroupTemplet, CharacterChangeTemplet, EventLuckyBoxTemplet,
        PVPPresetCharacterTemplet, PVPPresetEquipTemplet, SingularityTemplet, SingularityDungeonGroupTemplet,
        SingularityBossRankBuffTemplet, SingularityRankingTemplet, SingularityGradeTemplet,
        SingularityEquipEnchantTemplet, SingularityOptionPopUpTemplet, CharacterExpansionTemplet,
        ItemSubOptionLevelTemplet, TextCharacter, TextSkill, TextItem, TextScenario, TextScenario2, TextScenario3,
        TextScenario4, TextScenario5, TextScenario6, TextScenario7, TextTutorial, TextStaff, TextCutScene, TextVoice};
    // clang-format on

    std::vector<const TableFile*> order;
    std::set<TEMPLET_TYPE> taken;
    for (const TEMPLET_TYPE type : Listed) {
        if (const TableFile* file = registry.Find(type); file && taken.insert(type).second) order.push_back(file);
    }
    // The tables that the list never took in come after it. Only the start-up's roads read those, so a scene's own
    // load passes over them; a tool that asks for them reads them here.
    for (const auto& [type, file] : registry.Files()) {
        if (taken.insert(type).second) order.push_back(&file);
    }
    return order;
}

}  // namespace

Job<> TableLoader::StartLoadGroup(TEMPLET_TYPE begin, GroupState shared, const XmlBytesList& xmlBytesList,
                                  LoadEnd loadEnd) {
    std::vector<const TableFile*> members = GroupReadingOrder(*m_Registry, begin);
    // The road keeps the files until the group has stopped.
    const XmlBytesList* files = &xmlBytesList;
    size_t bytes = 0;
    for (const auto& [type, content] : *files) bytes += content.size();
    CDebug::Log(Format("{0}, {1}", begin, bytes));

    return RunOnWorker(
        [this, shared = std::move(shared), files, members = std::move(members), loadEnd = std::move(loadEnd)] {
            try {
                for (const TableFile* file : members) {
                    const std::shared_lock writing(shared->Writers);
                    if (shared->IsStopped) break;
                    // A group's list is fixed: a file that was not found ends the group there, and leaves the tables
                    // after it as they were. The road sees it by the count that falls short.
                    if (!file->IsOptional && !files->contains(file->Type))
                        throw std::out_of_range(Format("The table file {0} was not found", file->Name()));
                    LoadGathered(*file, *files, LoadRoad::Parallel);
                }
            } catch (const std::exception& error) {
                // The group ends here, and its tables that are left uncounted make the road fall short.
                Log::Error("{}", error.what());
            }
            // A road that has stopped its groups listens no more, and its manager may be gone.
            const std::shared_lock reporting(shared->Writers);
            if (!shared->IsStopped && loadEnd) loadEnd(true);
        });
}

Job<> TableLoader::LoadCharacter(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd) {
    return StartLoadGroup(TEMPLET_TYPE::CHARACTER_BEGIN, std::move(shared), xmlBytesList, std::move(loadEnd));
}
Job<> TableLoader::LoadETC1(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd) {
    return StartLoadGroup(TEMPLET_TYPE::ETC1_BEGIN, std::move(shared), xmlBytesList, std::move(loadEnd));
}
Job<> TableLoader::LoadETC2(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd) {
    return StartLoadGroup(TEMPLET_TYPE::ETC2_BEGIN, std::move(shared), xmlBytesList, std::move(loadEnd));
}
Job<> TableLoader::LoadReward(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd) {
    return StartLoadGroup(TEMPLET_TYPE::REWARD_BEGIN, std::move(shared), xmlBytesList, std::move(loadEnd));
}
Job<> TableLoader::LoadItem(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd) {
    return StartLoadGroup(TEMPLET_TYPE::ITEM_BEGIN, std::move(shared), xmlBytesList, std::move(loadEnd));
}
Job<> TableLoader::LoadText(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd) {
    return StartLoadGroup(TEMPLET_TYPE::TEXT_BEGIN, std::move(shared), xmlBytesList, std::move(loadEnd));
}
Job<> TableLoader::LoadSkill(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd) {
    return StartLoadGroup(TEMPLET_TYPE::SKILL_BEGIN, std::move(shared), xmlBytesList, std::move(loadEnd));
}
Job<> TableLoader::LoadBuff(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd) {
    return StartLoadGroup(TEMPLET_TYPE::BUFF_BEGIN, std::move(shared), xmlBytesList, std::move(loadEnd));
}
Job<> TableLoader::LoadETC3(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd) {
    return StartLoadGroup(TEMPLET_TYPE::ETC3_BEGIN, std::move(shared), xmlBytesList, std::move(loadEnd));
}
Job<> TableLoader::LoadETC4(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd) {
    return StartLoadGroup(TEMPLET_TYPE::ETC4_BEGIN, std::move(shared), xmlBytesList, std::move(loadEnd));
}
Job<> TableLoader::LoadBadWord(GroupState shared, const XmlBytesList& xmlBytesList, LoadEnd loadEnd) {
    return StartLoadGroup(TEMPLET_TYPE::BADWORD_BEGIN, std::move(shared), xmlBytesList, std::move(loadEnd));
}

/// Starts the eleven load groups, each on a worker, and tells when all have reported. Once this is destroyed, no worker
/// touches a table any more.
class TableLoader::GroupWorkers {
public:
    /// `files` stay as they are until this is destroyed.
    GroupWorkers(TableLoader& loader, const GroupedXmlBytesList& files) : m_Loader(loader) {
        m_Shared->Files = &files;
        for (const Group& group : Groups) (loader.*group.Flag).store(false, std::memory_order_relaxed);

        loader.FreezeTexts();
        for (const Group& group : Groups) {
            if (!HasMembers(group.Begin)) continue;
            // The groups after one of which no file was found are not started, and the road ends with an error.
            if (!HasFiles(group.Begin)) {
                m_MissingGroup = group.Begin;
                return;
            }
            std::atomic<bool>* flag = &(loader.*group.Flag);
            m_Started.push_back(flag);
            m_Jobs.push_back((loader.*group.Start)(
                m_Shared, files.at(group.Begin), [flag](bool done) { flag->store(done, std::memory_order_release); }));
        }
    }

    GroupWorkers(const GroupWorkers&) = delete;

    /// Waits for no more than the files that are being read right now.
    ~GroupWorkers() {
        m_Shared->IsStopped = true;
        const std::unique_lock joined(m_Shared->Writers);
        m_Loader.ThawTexts();
    }

    bool IsDone() const {
        return std::ranges::all_of(m_Started,
                                   [](const std::atomic<bool>* flag) { return flag->load(std::memory_order_acquire); });
    }

    /// The first group, in the order of starting, of which no file was found.
    std::optional<TEMPLET_TYPE> MissingGroup() const { return m_MissingGroup; }

private:
    struct Group {
        TEMPLET_TYPE Begin;
        Job<> (TableLoader::*Start)(GroupState, const XmlBytesList&, LoadEnd);
        std::atomic<bool> TableLoader::* Flag;
    };

    // In the order in which they are started.
    static constexpr Group Groups[] = {
        {TEMPLET_TYPE::CHARACTER_BEGIN, &TableLoader::LoadCharacter, &TableLoader::m_bLoadCharacter},
        {TEMPLET_TYPE::ETC1_BEGIN, &TableLoader::LoadETC1, &TableLoader::m_bLoadETC1},
        {TEMPLET_TYPE::ETC2_BEGIN, &TableLoader::LoadETC2, &TableLoader::m_bLoadETC2},
        {TEMPLET_TYPE::REWARD_BEGIN, &TableLoader::LoadReward, &TableLoader::m_bLoadReward},
        {TEMPLET_TYPE::ITEM_BEGIN, &TableLoader::LoadItem, &TableLoader::m_bLoadItem},
        {TEMPLET_TYPE::TEXT_BEGIN, &TableLoader::LoadText, &TableLoader::m_bLoadText},
        {TEMPLET_TYPE::SKILL_BEGIN, &TableLoader::LoadSkill, &TableLoader::m_bLoadSkill},
        {TEMPLET_TYPE::BUFF_BEGIN, &TableLoader::LoadBuff, &TableLoader::m_bLoadBuff},
        {TEMPLET_TYPE::ETC3_BEGIN, &TableLoader::LoadETC3, &TableLoader::m_bLoadETC3},
        {TEMPLET_TYPE::ETC4_BEGIN, &TableLoader::LoadETC4, &TableLoader::m_bLoadETC4},
        {TEMPLET_TYPE::BADWORD_BEGIN, &TableLoader::LoadBadWord, &TableLoader::m_bLoadBadWord},
    };

    bool HasMembers(TEMPLET_TYPE group) const {
        return std::ranges::any_of(m_Loader.Registry().Files(),
                                   [&](const auto& file) { return LoadGroupOf(file.first) == group; });
    }

    bool HasFiles(TEMPLET_TYPE group) const {
        const auto found = m_Shared->Files->find(group);
        return found != m_Shared->Files->end() && !found->second.empty();
    }

    TableLoader& m_Loader;
    GroupState m_Shared = std::make_shared<LoadGroupShared>();
    std::vector<std::atomic<bool>*> m_Started;
    std::vector<Job<>> m_Jobs;
    std::optional<TEMPLET_TYPE> m_MissingGroup;
};

bool TableLoader::LoadAllData(bool withStartUpOnly) {
    if (m_IsLoaded) return true;

    LoadRun run(*this, LoadRoad::Synchronous);
    for (const TableFile* file : SynchronousReadingOrder(*m_Registry))
        if (file->IsSynchronous || withStartUpOnly) LoadXmlTable(*file);
    return run.Finish();
}

Routine TableLoader::LoadAllAsync(std::function<void(bool)> resultAction) {
    try {
        if (m_IsLoaded) {
            ForgetLastCounts();
            CUIPatchDownload::dtStart = Time::UtcNow().ToLocalTime();
        } else {
            LoadRun run(*this, LoadRoad::Stepped);
            m_TempletNewDic = FillTempletNewDic(co_await CoGatherFiles(true, {}));
            MaxLoadCount = KeepRegisteredFiles(m_TempletNewDic);
            m_bLoadCharacter = false;
            co_await LoadDatas(&m_TempletNewDic, [this](bool done) { m_bLoadCharacter = done; });
            if (run.Finish()) m_TempletNewDic.clear();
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
        CUIPatchDownload::dtStart = Time::UtcNow().ToLocalTime();
        co_return true;
    }

    try {
        LoadRun run(*this, LoadRoad::Parallel);
        {
            m_TempletDic = FillTempletDic(co_await CoGatherFiles(false, token));
            for (auto& [group, xmlBytesList] : m_TempletDic) MaxLoadCount += KeepRegisteredFiles(xmlBytesList);
            const GroupWorkers workers(*this, m_TempletDic);
            if (const auto group = workers.MissingGroup())
                throw std::out_of_range(Format("No file of the table group {0} was found", *group));
            while (!workers.IsDone()) {
                ShowProgress();
                co_await NextFrame();
                if (token.IsCancelled()) throw JobCancelled();
            }
        }

        // A table that would not parse ends the road with the list, as does a count that falls short while tables
        // are listed as failed; a short count alone ends it with false.
        const bool isShort = CurrLoadCount.load() < MaxLoadCount;
        if (m_HasFaultyFile || (isShort && !FailLoadXmlNames().empty())) throw std::runtime_error(run.FailureList());
        const bool isLoaded = run.Finish();
        if (isLoaded) m_TempletDic.clear();
        co_return isLoaded;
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

    // The XML set keeps two tables under names of their own; a set that names them after their tables is read too.
    std::optional<std::string> content;
    if (file.Type == TEMPLET_TYPE::WorldBossLeagueTemplet) content = read("WorldBossLeageTemplet");
    if (file.Type == TEMPLET_TYPE::MonadGateRouteTemplet) content = read("CMonadGateRouteTemplet");
    if (!content) content = read(file.Name());
    LoadTable(file, content ? &*content : nullptr, TableForm::Xml, LoadRoad::Synchronous);
}

TableLoader::DataResult TableLoader::LoadGathered(const TableFile& file, const XmlBytesList& files, LoadRoad road) {
    const auto found = files.find(file.Type);
    return LoadTable(file, found == files.end() ? nullptr : &found->second, Form(), road);
}

RoutineOf<ITableStore::Files> TableLoader::CoGatherFiles(bool isStepped, Cancellation token) {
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
    co_return std::move(*loaded);
}

int TableLoader::KeepRegisteredFiles(XmlBytesList& files) const {
    std::erase_if(files, [&](const auto& file) { return !m_Registry->Find(file.first); });
    return int(files.size());
}

Routine TableLoader::LoadDatas(const XmlBytesList* xmlBytesList, LoadEnd loadEnd) {
    for (const TableFile* file : SteppedReadingOrder(*m_Registry)) {
        const DataResult step = LoadGathered(*file, *xmlBytesList, LoadRoad::Stepped);
        ShowProgress();
        if (!xmlBytesList->contains(file->Type)) continue;
        // The frame loop asks a wait at once, and this one is over already: the next table waits for the next frame.
        co_await step;
        co_await NextFrame();
    }
    if (loadEnd) loadEnd(true);
}

void TableLoader::ForgetLastCounts() {
    CurrLoadCount = 0;
    m_FailLoadXmlNames.clear();
}

void TableLoader::ShowProgress() {
    if (LoadScreen && MaxLoadCount > 0)
        LoadScreen->SetProgressDataLoading(std::min(1.0f, float(CurrLoadCount) / float(MaxLoadCount)));
}
