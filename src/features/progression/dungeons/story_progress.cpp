/*
 * Answers how far the player has come in the story and which areas and dungeons may be entered.
 * The dungeon records in m_dicDungeonInfo stand for what is open and the stage tables for what
 * exists; lookups that return an ID give 0 when nothing is found. Star totals from the records are
 * matched against an area's thresholds and the steps already taken, which feeds the reward notice
 * lists. Newly opened areas are kept apart from this, as a comma-separated list in the
 * preferences.
 */
#include "base/strings.h"
#include "data/dungeons/stage_tables.h"
#include "engine/io/preferences.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/debug.h"
#include "foundation/id_lists.h"
#include "foundation/shop_checks.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

constexpr std::string_view NewAreasKey = "NewOpenedAreaList";
constexpr std::string_view SingleNewAreaKey = "NewOpenedAreaID";  // Written by older versions.
constexpr int FirstStoryAreaID = 1;
constexpr int BattleTutorialRewardAreaID = 999;

std::string HighlightedName(Row<CDungeonTemplet> dungeon) {
    return "<color=#f7ce54>" + dungeon->SeasonFullName() + "</color>";
}

// An empty list removes the key instead of storing an empty string; otherwise 3 and 7 are stored
// as 3,7.
void StoreNewAreas(const std::vector<int>& areaIDs) {
    if (areaIDs.empty()) return Preferences().DeleteKey(NewAreasKey);

    std::vector<std::string> parts;
    for (const int id : areaIDs) parts.push_back(std::to_string(id));
    Preferences().SetString(NewAreasKey, Join(parts, ","));
}

bool IsCampaignStage(const CDungeonData& dungeon) {
    return dungeon.DungeonMode == DUNGEON_MODE::DM_NORMAL &&
           dungeon.DungeonPlayMode != DUNGEON_PLAY_MODE::DPM_TUTORIAL &&
           CDungeonDataManager::IsValidDungeon(dungeon.DungeonID);
}

// Scenario stages are passed over even when they are not cleared yet, so they never count as the
// next battle.
bool IsBattleAhead(const Shared<CDungeonData>& dungeon) { return !dungeon->IsClear() && !dungeon->IsScenario(); }

int IdOfStage(const Shared<CDungeonData>& dungeon) { return dungeon->DungeonID; }

std::vector<Shared<CDungeonData>> CampaignStages(const OrderedMap<int, Shared<CDungeonData>>& records) {
    auto stages = records.Values();
    std::erase_if(stages, [](const auto& dungeon) { return !IsCampaignStage(*dungeon); });
    return stages;
}

void SetListed(std::vector<int>& ids, int id, bool listed) {
    if (listed) {
        AddId(ids, id);
    } else {
        std::erase(ids, id);
    }
}

}  // namespace

bool CDungeonDataManager::IsOriginStoryAreaGroup(AREA_GROUP_TYPE group) {
    return group == AREA_GROUP_TYPE::AGT_NORMAL || group == AREA_GROUP_TYPE::AGT_HARD;
}

// The origin groups are a subset of these, so code that separates the two stories must test
// IsOriginStoryAreaGroup as well.
bool CDungeonDataManager::IsStoryAreaGroup(AREA_GROUP_TYPE group) {
    return IsOriginStoryAreaGroup(group) || group == AREA_GROUP_TYPE::AGT_NEW_NORMAL ||
           group == AREA_GROUP_TYPE::AGT_NEW_HARD;
}

bool CDungeonDataManager::TryGetStoryTypeByDungeonID(int dungeonID, STORY_TYPE& story) {
    // Set before any check, so story reads MAIN after a failure too; only the return value tells a
    // main story dungeon from one outside the story.
    story = STORY_TYPE::MAIN;
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    const auto area = dungeon ? StageTables::Instance().GetAreaTemplet(dungeon->AreaID) : nullptr;
    if (!area || !IsStoryAreaGroup(area->AreaGroupType)) return false;

    if (IsOriginStoryAreaGroup(area->AreaGroupType)) story = STORY_TYPE::ORIGIN;
    return true;
}

bool CDungeonDataManager::IsMainStoryDungeon(int dungeonID) {
    STORY_TYPE story;
    return TryGetStoryTypeByDungeonID(dungeonID, story) && story == STORY_TYPE::MAIN;
}

bool CDungeonDataManager::IsOriginStoryDungeon(int dungeonID) {
    STORY_TYPE story;
    return TryGetStoryTypeByDungeonID(dungeonID, story) && story == STORY_TYPE::ORIGIN;
}

bool CDungeonDataManager::IsPlayableStoryDungeonData(const Shared<CDungeonData>& dungeon, STORY_TYPE story) {
    STORY_TYPE found;
    return dungeon && IsCampaignStage(*dungeon) && TryGetStoryTypeByDungeonID(dungeon->DungeonID, found) &&
           found == story;
}

bool CDungeonDataManager::HasClearedOriginStoryDungeon() {
    return std::ranges::any_of(Instance().m_dicDungeonInfo, [](const auto& entry) {
        return entry.second->IsClear() && IsPlayableStoryDungeonData(entry.second, STORY_TYPE::ORIGIN);
    });
}

// Goes by the highest ID among the playable records, cleared or not, and gives 0 when the story
// has none.
int CDungeonDataManager::GetLastPlayableStoryDungeonID(STORY_TYPE story) {
    int last = 0;
    for (const auto& [id, dungeon] : Instance().m_dicDungeonInfo) {
        if (IsPlayableStoryDungeonData(dungeon, story)) last = std::max(last, id);
    }
    return last;
}

// Progress wins over the tables: the area's last recorded dungeon is used if there is one. Without
// records the lowest valid ID is taken, so 203, 201 and 202 in table order give 201, and an area
// without valid dungeons gives 0.
int CDungeonDataManager::GetDefaultStoryDungeonIDFromArea(int areaID) {
    if (const int last = Instance().GetDungeonLastDataFromArea(areaID); last >= 1) return last;

    int lowest = 0;
    for (const auto dungeon : StageTables::Instance().GetDungeonTemplets(areaID)) {
        if (IsValidDungeon(dungeon->ID) && (lowest == 0 || dungeon->ID < lowest)) lowest = dungeon->ID;
    }
    return lowest;
}

// An ID below 1 means there is no area to check and passes. Only two refusals can show a message,
// the locked origin content and an area without records; an unknown or non-story area is refused
// silently even with showMessage set.
bool CDungeonDataManager::CanMoveStoryArea(int areaID, bool showMessage) {
    if (areaID < 1) return true;
    const auto area = StageTables::Instance().GetAreaTemplet(areaID);
    if (!area || !IsStoryAreaGroup(area->AreaGroupType)) return false;

    // Comes before the record check, so origin areas stay shut while the content is locked, even
    // if the player already has records there.
    if (IsOriginStoryAreaGroup(area->AreaGroupType) && !CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::ORIGIN_STORY)) {
        if (showMessage) CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::ORIGIN_STORY);
        return false;
    }
    if (Instance().IsOpenArea(areaID)) return true;

    if (showMessage) ShowStoryAreaLockMessage(area);
    return false;
}

// Needs both an area that can be entered and a record of this dungeon. When the area refuses,
// CanMoveStoryArea has already dealt with the message, so returning at once keeps a second one
// from following.
bool CDungeonDataManager::CanMoveStoryDungeon(int dungeonID, bool showMessage) {
    if (dungeonID < 1) return true;
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon || !StageTables::Instance().GetAreaTemplet(dungeon->AreaID)) return false;
    if (!CanMoveStoryArea(dungeon->AreaID, showMessage)) return false;
    if (Instance().GetDungeonData(dungeonID)) return true;

    if (showMessage) ShowStoryDungeonLockMessage(dungeon);
    return false;
}

void CDungeonDataManager::ShowStoryDungeonLockMessage(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return;
    // An explicit ClearDungeonID names the stage to finish first; the table's previous dungeon
    // stands in when there is none. If no row is found, no message appears.
    const auto before = dungeon->ClearDungeonID >= 1
                            ? StageTables::Instance().GetDungeonTemplet(dungeon->ClearDungeonID)
                            : StageTables::Instance().GetPrevDungeonTemplet(dungeon->ID);
    if (before) CUIManager::Instance().SimpleMessage(GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName()));
}

void CDungeonDataManager::ShowStoryAreaLockMessage(Row<CAreaTemplet> area) {
    const auto before = area ? StageTables::Instance().GetBeforeDungeonTempletFromArea(area->ID) : nullptr;
    if (before) CUIManager::Instance().SimpleMessage(GetML("SYS_AREA_LOCK_MES", HighlightedName(before)));
}

// An area is open as soon as one of its dungeons has a record, cleared or not.
bool CDungeonDataManager::IsOpenArea(int areaID) const {
    return std::ranges::any_of(m_dicDungeonInfo, [&](const auto& entry) { return entry.second->AreaID == areaID; });
}

// Looks only at the stage with the highest ID: for 101, 102 and 103, clearing 103 decides. The
// empty check must come first, because ranges::max has no defined result for an empty range.
bool CDungeonDataManager::IsAreaClear(int areaID) {
    const auto stages = StageTables::Instance().GetDungeonTemplets(areaID);
    return !stages.empty() && IsDungeonClear(std::ranges::max(stages, {}, [](auto stage) { return stage->ID; })->ID);
}

// Later matches overwrite earlier ones, so the result follows table order and not the size of the
// IDs: rows 101, 102 and 103 with records for the first two give 102.
int CDungeonDataManager::GetDungeonLastDataFromArea(int areaID) {
    int last = 0;
    for (const auto dungeon : StageTables::Instance().GetDungeonTemplets(areaID)) {
        if (GetDungeonData(dungeon->ID)) last = dungeon->ID;
    }
    return last;
}

int CDungeonDataManager::GetNearestDungeonID(int dungeonID) {
    if (GetDungeonData(dungeonID)) return dungeonID;
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon) return 0;

    const int nearest = GetDungeonLastDataFromArea(dungeon->AreaID);
    CDebug::LogFormat("NearstDungeonID {0} -> area {1}, {2}", dungeonID, dungeon->AreaID, nearest);
    return nearest;
}

// Picks the first uncleared battle in record order, over all areas. Once nothing is left to fight,
// the campaign stage with the highest ID is returned.
int CDungeonDataManager::GetNormalDungeonLastData() {
    const auto stages = CampaignStages(m_dicDungeonInfo);
    if (stages.empty()) return GetDungeonLastDataFromArea(FirstStoryAreaID);

    const auto ahead = std::ranges::find_if(stages, IsBattleAhead);
    return IdOfStage(ahead != stages.end() ? *ahead : std::ranges::max(stages, {}, IdOfStage));
}

// Unlike GetNormalDungeonLastData, ignores battles left behind in earlier areas. With 305
// uncleared in area 3, and 401 cleared and 402 uncleared in area 4, this returns 402.
int CDungeonDataManager::GetNormalDungeonLastAreaCheckData() {
    auto stages = CampaignStages(m_dicDungeonInfo);
    if (stages.empty()) return GetDungeonLastDataFromArea(FirstStoryAreaID);

    const int lastArea = std::ranges::max(stages, {}, [](const auto& stage) { return stage->AreaID; })->AreaID;
    std::erase_if(stages, [&](const auto& stage) { return stage->AreaID != lastArea; });
    std::ranges::sort(stages, {}, IdOfStage);
    const auto ahead = std::ranges::find_if(stages, IsBattleAhead);
    return IdOfStage(ahead != stages.end() ? *ahead : stages.back());
}

int CDungeonDataManager::GetClearStageCount() const {
    return int(std::ranges::count_if(m_dicDungeonInfo, [](const auto& entry) {
        const CDungeonData& dungeon = *entry.second;
        return dungeon.DungeonMode == DUNGEON_MODE::DM_NORMAL && !dungeon.IsScenario() && dungeon.IsClear() &&
               IsValidDungeon(dungeon.DungeonID);
    }));
}

int CDungeonDataManager::GetFirstArea(AREA_GROUP_TYPE group, int seasonID) {
    const auto areas = StageTables::Instance().GetAllAreaTempletFromGroup(group, seasonID);
    return areas.empty() ? 0 : std::ranges::min(areas, {}, [](auto area) { return area->ID; })->ID;
}

bool CDungeonDataManager::IsOpenAreaFromSeason(AREA_GROUP_TYPE group, int seasonID, int& firstAreaID) const {
    firstAreaID = GetFirstArea(group, seasonID);
    return firstAreaID != 0 && IsOpenArea(firstAreaID);
}

bool CDungeonDataManager::IsOpenAreaAndMsgFromSeason(AREA_GROUP_TYPE group, int seasonID, std::string& message,
                                                     [[maybe_unused]] bool isGroup) const {
    int firstAreaID;
    const bool isOpen = IsOpenAreaFromSeason(group, seasonID, firstAreaID);
    message = isOpen ? std::string() : GetOpenAreaMessage2(seasonID, group);
    return isOpen;
}

std::string CDungeonDataManager::GetOpenAreaMessage2(int seasonID, AREA_GROUP_TYPE group) {
    if (!IsStoryAreaGroup(group)) return {};

    // The first season on normal is open from the start, so it has no hint.
    const bool isHard = group == AREA_GROUP_TYPE::AGT_HARD || group == AREA_GROUP_TYPE::AGT_NEW_HARD;
    // Seasons 2 to 4 have a key on normal and 1 to 4 on hard; others get a fixed text instead of a
    // built key.
    if (seasonID < (isHard ? 1 : 2) || seasonID > 4) return GetML("Season string key is required!");
    // Season 3 on normal gives SYS_CONTENTS_OPEN_DESC_SEASON3_NORMAL for the origin group and
    // SYS_CONTENTS_OPEN_DESC_SEASON3_NEW_NORMAL for the new one.
    return GetML(Format("SYS_CONTENTS_OPEN_DESC_SEASON{0}_{1}{2}", seasonID,
                        IsOriginStoryAreaGroup(group) ? "" : "NEW_", isHard ? "HARD" : "NORMAL"));
}

std::string CDungeonDataManager::GetOpenAreaMessage(int areaID, AREA_GROUP_TYPE group, bool isGroup) const {
    if (IsOpenArea(areaID) || !isGroup) return {};
    const auto before = StageTables::Instance().GetBeforeDungeonTempletFromArea(areaID);
    if (!before) return {};

    const std::string difficulty =
        GetML(group == AREA_GROUP_TYPE::AGT_HARD ? "SYS_CONTENTS_OPEN_DESC_HARD" : "SYS_CONTENTS_OPEN_DESC_NORMAL");
    return GetML("SYS_AREA_LOCK_MES", difficulty + HighlightedName(before));
}

std::string CDungeonDataManager::GetOpenDungeonMessage(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    return dungeon ? GetML("SYS_AREA_LOCK_MES", HighlightedName(dungeon)) : std::string();
}

void CDungeonDataManager::SaveNewOpenedAreaList(std::vector<int> areaIDs) {
    // Merges instead of replacing: saving 5 and 4 over a stored 3 and 4 leaves three areas, with 4
    // listed once.
    for (const int id : GetNewOpenedAreaList()) AddId(areaIDs, id);
    StoreNewAreas(areaIDs);
}

std::vector<int> CDungeonDataManager::GetNewOpenedAreaList() {
    std::vector<int> areaIDs;
    if (const int single = Preferences().GetInt(SingleNewAreaKey); single > 0) areaIDs.push_back(single);
    // Reading has a side effect: the single key goes away, and its ID lives on in the returned
    // list. SaveNewOpenedAreaList then stores it under the list key.
    Preferences().DeleteKey(SingleNewAreaKey);

    for (const int id : ParseIdList(Preferences().GetString(NewAreasKey))) AddId(areaIDs, id);
    return areaIDs;
}

void CDungeonDataManager::RemoveNewOpenedArea(int areaID) {
    std::vector<int> areaIDs = ParseIdList(Preferences().GetString(NewAreasKey));
    if (const auto found = std::ranges::find(areaIDs, areaID); found != areaIDs.end()) areaIDs.erase(found);
    StoreNewAreas(areaIDs);
}

void CDungeonDataManager::ClearNewOpenedAreaList() { StoreNewAreas({}); }

// The result is a dungeon ID: the one set on CPlayer if it is at least 1, otherwise the first
// stage of the first tutorial area that has stages.
int CDungeonDataManager::GetBattleTutorialAreaID() {
    if (CPlayer::BattleTutorialDungeonID >= 1) return CPlayer::BattleTutorialDungeonID;

    for (const auto area : StageTables::Instance().GetAllAreaTempletFromGroup(AREA_GROUP_TYPE::AGT_BATTLE_TUTORIAL)) {
        if (const auto stages = StageTables::Instance().GetDungeonTemplets(area->ID); !stages.empty())
            return stages.front()->ID;
    }
    return 0;
}

bool CDungeonDataManager::IsBattleTutorialArea(int areaID) {
    const auto area = StageTables::Instance().GetAreaTemplet(areaID);
    return area && area->AreaGroupType == AREA_GROUP_TYPE::AGT_BATTLE_TUTORIAL;
}

bool CDungeonDataManager::IsBattleTutorialSimulation(int dungeonID) {
    return IsBattleTutorialSimulation(StageTables::Instance().GetDungeonTemplet(dungeonID));
}

bool CDungeonDataManager::IsBattleTutorialSimulation(Row<CDungeonTemplet> dungeon) {
    // The simulation is the tutorial dungeon that shares its area's ID. A null row gives false, so
    // the overload by ID needs no check of its own.
    return dungeon && dungeon->ID == dungeon->AreaID && IsBattleTutorialArea(dungeon->AreaID);
}

int CDungeonDataManager::GetDungeonUIType(AREA_GROUP_TYPE group) {
    return group == AREA_GROUP_TYPE::AGT_BATTLE_TUTORIAL ? int(group) : 0;
}

bool CDungeonDataManager::IsOpenBattleTutorial() {
    return CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::EVA_BATTLE_TUTORIAL);
}

bool CDungeonDataManager::IsAllGetBattleTutorial() const {
    return CUtils::IsAllGetAreaReward(BattleTutorialRewardAreaID);
}

// One uncleared dungeon settles it. If the tables hold no tutorial dungeons, the loops find
// nothing and the result is true.
bool CDungeonDataManager::IsAllClearBattleTutorial() {
    for (const auto area : StageTables::Instance().GetAllAreaTempletFromGroup(AREA_GROUP_TYPE::AGT_BATTLE_TUTORIAL)) {
        for (const auto dungeon : StageTables::Instance().GetDungeonTemplets(area->ID)) {
            if (!IsDungeonClear(dungeon->ID)) return false;
        }
    }
    return true;
}

int CDungeonDataManager::GetCurrentStarCount(int areaID) const {
    int stars = 0;
    for (const auto& [id, dungeon] : m_dicDungeonInfo) {
        if (dungeon->AreaID == areaID) stars += dungeon->StarCount;
    }
    return stars;
}

int CDungeonDataManager::GetCurrentStarCount(const std::vector<int>& dungeonIDs) {
    int stars = 0;
    for (const int id : dungeonIDs) {
        if (const auto dungeon = GetDungeonData(id)) stars += dungeon->StarCount;
    }
    return stars;
}

void CDungeonDataManager::SetAreaRewardData(const WSAreaRewardData& data) {
    // The index is the step and a positive value marks it as taken, so 1, 0, 1 adds steps 0 and 2.
    for (int step = 0; step < std::ssize(data.RewardList); ++step) {
        if (data.RewardList[step] > 0) m_dicAreaClearReward[data.AreaID].push_back(step);
    }
}

void CDungeonDataManager::SetRewardData(int areaID, int step) {
    // Must come before the list updates: the adventure one reads the taken steps through
    // HasReadyStep, and in the other order the step just taken would still look ready and keep the
    // notice.
    m_dicAreaClearReward[areaID].push_back(step);

    const auto area = StageTables::Instance().GetAreaTemplet(areaID);
    if (!area) return;
    const AREA_GROUP_TYPE group = area->AreaGroupType;
    if (group == AREA_GROUP_TYPE::AGT_EVENT_NORMAL || group == AREA_GROUP_TYPE::AGT_EVENT_HARD) {
        UpdateEventStarRewardList(areaID);
    } else {
        UpdateAdventureStartRewardList(areaID);
    }
}

// A step is ready when the stars reach its threshold and it has not been taken. With thresholds
// 10, 20 and 30, 20 stars and step 0 taken, step 1 makes the result true.
bool CDungeonDataManager::HasReadyStep(int areaID, bool onlyStarSteps) const {
    const auto area = StageTables::Instance().GetAreaTemplet(areaID);
    if (!area) return false;

    const int stars = GetCurrentStarCount(areaID);
    const std::vector<int> taken = m_dicAreaClearReward.ValueOr(areaID);
    for (int step = 0; step < std::ssize(area->NeedStarList); ++step) {
        const int need = area->NeedStarList[step];
        // Steps that need no stars can be claimed but raise no red dot: with thresholds 0 and 10,
        // 5 stars and nothing taken, CanGetAreaRewardData is true and IsAreaRedDot false.
        if (onlyStarSteps && need <= 0) continue;
        if (need <= stars && !HasId(taken, step)) return true;
    }
    return false;
}

bool CDungeonDataManager::CanGetAreaRewardData(int areaID) const { return HasReadyStep(areaID, false); }

bool CDungeonDataManager::IsAreaRedDot(int areaID) const { return HasReadyStep(areaID, true); }

void CDungeonDataManager::UpdateAdventureStartRewardList(int areaID) {
    const auto area = StageTables::Instance().GetAreaTemplet(areaID);
    if (!area || !IsStoryAreaGroup(area->AreaGroupType)) return;
    // Membership is worked out afresh, so the same call can add the area after new stars or remove
    // it after a claim. Origin and new areas have separate lists.
    SetListed(IsOriginStoryAreaGroup(area->AreaGroupType) ? AreaStarRewardList : NewAreaStarRewardList, areaID,
              CanGetAreaRewardData(areaID));
}

void CDungeonDataManager::UpdateEventStarRewardList(int areaID) {
    SetListed(EventDungeonStarRewardList, areaID, IsStarRewardEventDungeon(areaID));
}

bool CDungeonDataManager::IsAreaGroupRedDot(AREA_GROUP_TYPE group, int seasonID) const {
    return std::ranges::any_of(StageTables::Instance().GetAllAreaTempletFromGroup(group, seasonID),
                               [this](auto area) { return IsAreaRedDot(area->ID); });
}

bool CDungeonDataManager::IsNoticeCategoryEventDungdonAreaStarReward(int areaID) const {
    return HasId(EventDungeonStarRewardList, areaID);
}
