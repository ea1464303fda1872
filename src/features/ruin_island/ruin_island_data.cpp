/*
 * Turns the server's records into the island's counts, grade progress, orders and battles, and
 * answers from them whether a red dot, a skip, a sweep or a boss fight is due. Initialize indexes
 * the event and explorer tables, and the static lookups reach those indexes through
 * CDataManager::m_RuinIsland(), so it has to run before them. SetInfo and SetProgress each store
 * one record and then notify the UI. The main boss checks compare m_CurPoint and m_CurProgress
 * with the steps of the current grade, and all come out false while the tables have no record for
 * that grade.
 */
#include "features/ruin_island/ruin_island_data.h"

#include "base/numeric.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/exploration_tables.h"
#include "engine/io/preferences.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/ruin_island/scene_spots.h"
#include "foundation/collections.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "ui/framework/ui_manager.h"

namespace {

/// The dungeon a battle names, as its table knows it: none when the table lacks it.
int DungeonRecordID(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    return dungeon ? dungeon->ID : 0;
}

int IslandConstant(GAME_CONFIG id, int fallback = 0) {
    const auto constant = GameConfigTables::Instance().GetGameConfig(id);
    return constant ? constant->Value : fallback;
}

}  // namespace

// NONE and EMPTY have no entry here, unlike in the area sprites below, so a lookup has to allow
// for a state without a glow.
const OrderedMap<EXPLORATION_SPOT_STATE, std::string> CRuinIslandData::m_SpotStateByGlowSpriteNames = {
    {EXPLORATION_SPOT_STATE::EXPLORING, "IG_Island_Glow_Yellow"},
    {EXPLORATION_SPOT_STATE::CONFIRM_EXPLORATION, "IG_Island_Glow_Yellow"},
    {EXPLORATION_SPOT_STATE::BOSS_APPEARED, "IG_Island_Glow_Green"},
    {EXPLORATION_SPOT_STATE::FINISH, "IG_Island_Glow_Green"},
};

const OrderedMap<EXPLORATION_SPOT_STATE, std::string> CRuinIslandData::m_SpotStateByAreaSpriteNames = {
    {EXPLORATION_SPOT_STATE::NONE, "IG_Island_Spot_Blue"},
    {EXPLORATION_SPOT_STATE::EMPTY, "IG_Island_Spot_Blue"},
    {EXPLORATION_SPOT_STATE::EXPLORING, "IG_Island_Spot_Yellow"},
    {EXPLORATION_SPOT_STATE::CONFIRM_EXPLORATION, "IG_Island_Spot_Yellow"},
    {EXPLORATION_SPOT_STATE::BOSS_APPEARED, "IG_Island_Spot_Green"},
    {EXPLORATION_SPOT_STATE::FINISH, "IG_Island_Spot_Green"},
};

bool CRuinIslandBattleData::IsSubBossCheckPlay(bool isMessage) const {
    // Main boss battles carry no spot data, so they end here, without a message even when one is
    // asked for.
    if (!SpotData) return false;

    const bool isThere = CExtension::IsRemainTime(SpotData->m_EndTime);
    if (isThere && SpotData->m_RemainPlayCount > 0) return true;

    if (isMessage) {
        // Time is judged before tries: a boss that has left gives the spot boss error even with
        // tries remaining, and the try count error means it is still there with none left.
        CUIManager::Instance().SimpleMessage(
            GetML(isThere ? "SYS_EXPLORATION_TRY_COUNT_ERROR" : "SYS_EXPLORATION_SPOT_BOSS_ERROR"));
    }
    return false;
}

void CRuinIslandData::Initialize() {
    for (const auto event : ExplorationTables::Instance().m_dicExplorationEventTemplet)
        m_ExplorationEventTempletByGroupIDAndActGroupID[event->SpotEventGroupID][event->SpotEventActGroupID].push_back(
            event);
    // Two explorers' records of one element and stars are a fault of the tables: the first one counts.
    for (const auto team : ExplorationTables::Instance().m_dicExplorationTeamTemplet) {
        // The hash places element, base star and star like digits in base 31: element 2, base star
        // 3 and star 5 give 1922 + 93 + 5 = 2020. Keys stay distinct as long as both star values
        // lie between 0 and 30.
        const int hash = GetExplorationTeamHash(team->ExplorationTeamElement, team->ExplorationTeamBaseStar,
                                                team->ExplorationTeamStar);
        m_ExplorationTeamTempletByHashDic.try_emplace(hash, team);
    }
    CDataManager::Instance()->AttachEvent(this);
    Clear();
}

// A bought subscription recounts the entries from the two figures SetInfo kept, without asking the
// server again.
void CRuinIslandData::HandleEvent(IEventType type, const EventArgs&) {
    if (type == IEventType::UI_SUBSCRIBE_POPUP_BUY) SetExplorationCount();
}

// Once the battle map is empty, SetRuinIslandBattleData takes the next record for an id whole,
// where a known id would keep its old reward and boss index.
void CRuinIslandData::Clear() {
    m_CurWeatherType = CEnums::EXPLORATION_WEATHER_TYPE::NONE;
    m_RemainExplorationCount = 0;
    m_SpotDataDic.clear();
    m_SpotBossDatatDic.clear();
    m_RuinIslandBattleDataDic.clear();
}

// Only the first-time keys go. The keys for positions, spawned boss spots and the active main boss
// are left in place.
void CRuinIslandData::ResetKeyData() {
    for (const char* key : {m_FirstSpawnProductionSpotKey, m_FirstSpawnProductionEmptySpotKey, m_FirstWeatherEffectKey})
        Preferences().DeleteKey(key);
}

void CRuinIslandData::SetInfo(const std::optional<WSExplorationData>& info) {
    if (!info) return;

    // Both raw counts must be stored before SetExplorationCount, which reads them from the
    // members.
    m_InfoDailyCount = info->DailyPlayCount;
    m_InfoAddEntryCount = info->AddEntryCount;
    SetExplorationCount();
    m_CurWeatherType = CEnums::EXPLORATION_WEATHER_TYPE(info->Weather);
    m_ExplorationEndDateTime = CExtension::ParseDateTime(info->EndTime, true);
    m_IsPlayExploration = info->Play != 0;
    m_MaxGrade = info->MaxGrade;
    // The server sends the changes already used: a limit of 3 with 1 used leaves 2. A missing
    // limit counts as 0 and leaves none.
    m_RemainChangeGradeCount =
        std::max(0, IslandConstant(GAME_CONFIG::EXPLORATION_LEVEL_CHANGE_COUNT) - info->ChangeGrade);
    m_BossAppearRate = info->BossAppearRate;
    m_SkipPlayCount = info->Completion;
    m_IsSweepable = info->MaxGradeSweepable == 1;
    // Sent last, so that listeners read the complete new state.
    CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_SET_INFO);
}

void CRuinIslandData::SetExplorationCount() {
    const auto bonus =
        CBuffSystemManager::Instance().GetIsEnableEventBuffDataByType(EVENT_BUFF_TYPE::EBT_EXPLORATION_COUNT);
    m_MaxExplorationCount = IslandConstant(GAME_CONFIG::EXPLORATION_COUNT) + (bonus ? bonus->m_nBuffValue : 0);
    // While the count event runs, added entries are not considered and the raised maximum is the
    // base: 3 a day plus 2 from the event, with 4 played, leaves 1.
    m_RemainExplorationCount = bonus ? std::max(0, m_MaxExplorationCount - m_InfoDailyCount)
                                     : RemainCount(m_InfoDailyCount, m_InfoAddEntryCount);
}

int CRuinIslandData::RemainCount(int dailyCount, int addEntryCount) {
    const int perDay = IslandConstant(GAME_CONFIG::EXPLORATION_COUNT);
    // Added entries can win back plays but never lift the rest above the daily count. At 3 a day,
    // 4 played and 2 added leave 1, while 1 played and 2 added would make 4 and are held at 3.
    return std::min(perDay, std::max(0, addEntryCount + perDay - dailyCount));
}

void CRuinIslandData::SetProgress(const std::optional<WSExplorationProgressData>& progress) {
    if (!progress) return;

    const auto grade = ExplorationTables::Instance().m_dicExplorationTemplet.Find(progress->Grade);
    // An unknown grade leaves the old grade, points and battles standing, and no notification goes
    // out.
    if (!grade) return CDebug::LogFormat("CExplorationTemplet Null, Grade = {0}", progress->Grade);

    m_CurGrade = progress->Grade;
    m_CurProgress = progress->Progress;
    // Points are held at the threshold of the first unclaimed step, so later bosses stay inactive
    // until it is claimed. With thresholds 100 and 250, 180 points count as 100 at progress 0 and
    // as 180 at progress 1. Past the last step there is no threshold and the points stand as sent.
    m_CurPoint = std::min(progress->Point, CExtension::GetValueOrDefault(grade->ExplorationAchievementExpList,
                                                                         m_CurProgress, progress->Point));
    for (int index = 0; index < std::ssize(grade->BossDungeonIDList); ++index) {
        const int dungeonID = grade->BossDungeonIDList[index];
        SetRuinIslandBattleData({.ID = dungeonID,
                                 .DungeonID = DungeonRecordID(dungeonID),
                                 .RewardID = CExtension::GetValueOrDefault(grade->CompleteRewardList, index),
                                 .MainBossIndex = index});
    }
    CUIManager::Instance().Notify(IEventType::RUIN_ISLAND_SET_PROGRESS);
}

void CRuinIslandData::SetOrderData(const std::vector<WSExplorationOrderData>& orders) {
    if (orders.empty()) return;

    // A list that is not empty replaces the whole set, so orders it does not name are gone. If an
    // id comes twice, the later entry stays.
    m_ActivedOrderDataDic.clear();
    for (const WSExplorationOrderData& order : orders) {
        m_ActivedOrderDataDic[order.OrderID] = {order.OrderID, CExtension::ParseDateTime(order.StartTime, true),
                                                CExtension::ParseDateTime(order.ResetTime, true)};
    }
}

void CRuinIslandData::SetRuinIslandBattleData(const CRuinIslandBattleData& battle) {
    // The index operator adds an empty slot for a new id, which is how the check below tells a
    // first sighting from a known battle.
    Shared<CRuinIslandBattleData>& held = m_RuinIslandBattleDataDic[battle.ID];
    if (!held) {
        held = MakeShared<CRuinIslandBattleData>(battle);
        return;
    }
    // A known battle keeps its reward, boss index and last finish; only what the spot says now is taken.
    held->DungeonID = DungeonRecordID(battle.DungeonID);
    // Changed in place, so whoever already holds this shared battle sees the new state.
    held->IsClear = battle.IsClear;
    held->SpotData = battle.SpotData;
}

Row<CExplorationTemplet> CRuinIslandData::Grade() const {
    return ExplorationTables::Instance().m_dicExplorationTemplet.Find(m_CurGrade);
}

Row<CExplorationTeamTemplet> CRuinIslandData::GetExplorationTeamTemplet(CHARACTER_ELEMENT_TYPE element, int baseStar,
                                                                        int star) {
    return CDataManager::m_RuinIsland()->m_ExplorationTeamTempletByHashDic.ValueOr(
        GetExplorationTeamHash(element, baseStar, star));
}

Row<CExplorationEventTemplet> CRuinIslandData::FindEvent(int groupID, int actGroupID,
                                                         CEnums::EXPLORATION_EVENT_TYPE type) {
    const auto& groups = CDataManager::m_RuinIsland()->m_ExplorationEventTempletByGroupIDAndActGroupID;
    const auto* acts = groups.Find(groupID);
    const auto* events = acts ? acts->Find(actGroupID) : nullptr;
    if (!events) return nullptr;
    // Events sit in table order, so the first of the wanted type wins if an act has several.
    for (const auto& event : *events)
        if (event && event->EventType == type) return event;
    return nullptr;
}

Row<CExplorationEventTemplet> CRuinIslandData::GetExplorationStartEventTemplet(int stageID, int actionGroupID) {
    const auto stage = ExplorationTables::Instance().m_dicExplorationStageTemplet.Find(stageID);
    const auto start =
        stage ? FindEvent(stage->SpotValue, actionGroupID, CEnums::EXPLORATION_EVENT_TYPE::START) : nullptr;
    // Event 0 is the common fallback when the stage is unknown or its act has no start event. The
    // result is still null if the table lacks that one too.
    return start ? start : ExplorationTables::Instance().m_dicExplorationEventTemplet.Find(0);
}

int CRuinIslandData::GetSpotBossBattleID(int bossID, int spotID) {
    // Boss 7 at spot 3 becomes 700003. Wrapping arithmetic keeps a large boss id from overflowing
    // a signed int, which would be undefined behaviour; such an id may turn out negative.
    return WrappingAdd(WrappingMul(bossID, BOSS_ID_MODIFIER), spotID);
}

bool CRuinIslandData::DungeonSkip() const {
    // A missing constant falls back to the largest int rather than 0, since a threshold of 0 would
    // open skipping to everyone.
    return m_SkipPlayCount >=
           IslandConstant(GAME_CONFIG::EXPLORATION_SKIP_CLEAR_LEVEL_COUNT, std::numeric_limits<int>::max());
}

bool CRuinIslandData::IsSweepUnlocked() const {
    return m_IsSweepable ||
           CBuffSystemManager::Instance().CheckEnableTimeByEventBuffType(EVENT_BUFF_TYPE::EBT_EXPLORATION_SKIP);
}

int CRuinIslandData::GetSweepableSpotCount() const {
    const auto scene = CRuinIslandScene::Instance();
    if (!scene) return 0;

    // Counts the spots the scene holds, not m_SpotDataDic, so a handle may be empty or its spot
    // without data.
    return int(std::ranges::count_if(scene->m_ActiveSpotByIDDic.Values(), [](const Handle<CRuinIslandSpot>& spot) {
        return spot && spot->Data() && spot->Data()->m_SpotState == EXPLORATION_SPOT_STATE::CONFIRM_EXPLORATION;
    }));
}

bool CRuinIslandData::IsNotice() const {
    constexpr auto Lock = CONTENT_LOCK_TYPE::PVE_EXPLORATION;
    // The server's lock and the player's own unlock are checked first, so closed content shows no
    // dot whatever its state.
    if (CNoticeManager::Instance()->GetConditionLockCondition(Lock) != SEVER_CONTENT_LOCK_CONDITION_TYPE::Normal ||
        !CUIContentManager::IsUnLock(Lock))
        return false;
    return IsRemainCountNoti() || IsSpotNoti() || IsMainBossNoti() || IsBossSpotNoti() || IsReceivableLastReward();
}

bool CRuinIslandData::IsSpotNoti() const {
    // The exploration still counts as running after its end time until a new answer says
    // otherwise; that gap is what this detects.
    return m_IsPlayExploration && !CExtension::IsRemainTime(m_ExplorationEndDateTime);
}

bool CRuinIslandData::IsMainBossNoti() const {
    const auto grade = Grade();
    for (int index = 0; grade && index < std::ssize(grade->BossDungeonIDList); ++index) {
        if (IsBattleableMainBoss(index)) return true;
    }
    return false;
}

bool CRuinIslandData::IsBossSpotNoti() const {
    // Only the time counts here: a boss with no tries left still raises the dot.
    return std::ranges::any_of(
        m_SpotBossDatatDic, [](const auto& spot) { return CExtension::IsRemainTime(spot.second.Build()->m_EndTime); });
}

bool CRuinIslandData::IsActiveMainBoss(int index) const {
    // The order of the tests matters. StepCount is 0 without a grade, which stops the evaluation
    // before Grade() is dereferenced, and the lower bound catches the -1 that IsCompleteLastReward
    // passes for a grade without steps.
    return index >= 0 && index < StepCount() && m_CurPoint >= Grade()->ExplorationAchievementExpList[index];
}

bool CRuinIslandData::IsFirstClear() const {
    const auto& grades = ExplorationTables::Instance().m_dicExplorationTemplet;
    // Below the top grade, playing the highest open grade is enough. At the top the completion
    // count decides: with 10 grades, current and highest both 4 give true, both 10 only while
    // m_SkipPlayCount is 0. An empty table is taken as 10 grades.
    return m_CurGrade == m_MaxGrade && (m_CurGrade < (grades.empty() ? 10 : grades.Count()) || m_SkipPlayCount == 0);
}
