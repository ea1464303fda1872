// Which floors are open, the loop groups, boxes and keys.

#include "data/modes/remains_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/tasks/task_notice.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/record_search.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "ui/display/display_lists.h"

namespace {

Row<CRemainsFloorTemplet> RemainsFloor(int floorID) { return RemainsTables::Instance().GetPveRemainsTemplet(floorID); }

// False for an unknown floor too, so a true result means that the floor's row exists.
bool IsLoopFloor(int floorID) {
    const auto floor = RemainsFloor(floorID);
    return floor && floor->FloorType == FLOOR_TYPE::FT_LOOP;
}

// Counts the table's nodes, so the number covers the whole floor, explored or not.
int CountFloorNodes(int floorID, NODE_TYPE type) {
    return int(RemainsTables::Instance().GetRemainsNodeList(floorID, type).size());
}

}  // namespace

// Three conditions, each of which can keep the floor shut: a dungeon to clear, another floor's
// rare boxes, and the level of the loop group. An id of 0 means that there is no such condition.
// It is not const because the loop check may add a default record.
bool CPveRemainsDataManager::IsOpenArea(int floorID) {
    const auto floor = RemainsFloor(floorID);
    if (!floor) return false;
    if (floor->ClearDungeonID > 0 && IsLockDungeon(floor->ClearDungeonID)) return false;
    if (floor->ClearRemainsID > 0 && IsLockRemainsMap(floor->ClearRemainsID)) return false;
    return !IsLoopFloor(floorID) || !IsLockLoopRemain(floor->GroupID, floor->GroupLevel);
}

bool CPveRemainsDataManager::IsLockDungeon(int dungeonID) {
    return !CDungeonDataManager::Instance().IsDungeonClear(dungeonID);
}

// A floor without a record counts as having no box opened, so with 3 rare boxes it locks until the
// record says 3. A floor without rare boxes does not lock.
bool CPveRemainsDataManager::IsLockRemainsMap(int floorID) const {
    int opened = 0, rare = 0;
    GetRareBoxInfo(floorID, opened, rare);
    return opened < rare;
}

bool CPveRemainsDataManager::IsWeekArea(int floorID) const {
    return FirstWith(WeekRemainsList, &WSRemainsWeekData::FloorID, floorID) != nullptr;
}

std::vector<int> CPveRemainsDataManager::GetLoopModeFloor() const {
    std::vector<int> floorIDs;
    for (const WSRemainsWeekData& week : WeekRemainsList) {
        if (IsLoopFloor(week.FloorID)) floorIDs.push_back(week.FloorID);
    }
    return floorIDs;
}

std::vector<Shared<CUIDisplayItem>> CPveRemainsDataManager::GetRemainsWeekReward(int floorID) const {
    const auto floor = RemainsFloor(floorID);
    // The reward belongs to floors on the current week list, so the same floor yields nothing once
    // it leaves that list.
    if (!floor || !IsWeekArea(floorID) || floor->SelectRewardID < 1) return {};
    return CUtilUI::GetDisplayItemListFromRewardID(floor->SelectRewardID);
}

// The pointer leads into `RemainsLoopList` and ends when that list grows or is replaced.
const WSRemainsLoopData* CPveRemainsDataManager::LoopOf(int groupID) const {
    return FirstWith(RemainsLoopList, &WSRemainsLoopData::GroupID, groupID);
}

// The default of level 1 is added only while the list is entirely empty. Once any group has a
// record, a group without one gets null.
const WSRemainsLoopData* CPveRemainsDataManager::LoopOrDefault(int groupID) {
    if (RemainsLoopList.empty()) RemainsLoopList.push_back({.GroupID = groupID, .GroupLevel = 1, .ResetTime = ""});
    return LoopOf(groupID);
}

// Falls back to level 1 like the default record, but adds nothing to the list.
int CPveRemainsDataManager::GetRemainLoopLevel(int groupID) const {
    return LoopOf(groupID) ? LoopOf(groupID)->GroupLevel : 1;
}

int CPveRemainsDataManager::GetRemainLoopPlayingFloor(int groupID) const {
    return LoopOf(groupID) ? LoopOf(groupID)->FloorID : 0;
}

// The level must match the record exactly; the overload below takes the group's record at whatever
// level it is.
bool CPveRemainsDataManager::IsClearLoopFloor(int groupID, int level) const {
    for (const WSRemainsLoopData& loop : RemainsLoopList) {
        if (loop.GroupID == groupID && loop.GroupLevel == level) return loop.Clear != 0;
    }
    return false;
}

bool CPveRemainsDataManager::IsClearLoopFloor(int groupID) const {
    return LoopOf(groupID) && LoopOf(groupID)->Clear == 1;
}

// The first record with `Clear` at 1 decides, whichever group it belongs to. `floorID` may be null
// if only the answer matters.
bool CPveRemainsDataManager::IsClearLoopFloor(int* floorID) const {
    const WSRemainsLoopData* cleared = FirstWith(RemainsLoopList, &WSRemainsLoopData::Clear, 1);
    if (floorID) *floorID = cleared ? cleared->FloorID : 0;
    return cleared != nullptr;
}

// For a group without a record in a list that is not empty, both this and `IsEnableLoopRemain`
// return false, so neither can stand in for the negation of the other.
bool CPveRemainsDataManager::IsLockLoopRemain(int groupID, int level) {
    const WSRemainsLoopData* loop = LoopOrDefault(groupID);
    return loop && loop->GroupLevel < level;
}

bool CPveRemainsDataManager::IsEnableLoopRemain(int groupID, int level) {
    const WSRemainsLoopData* loop = LoopOrDefault(groupID);
    return loop && loop->GroupLevel >= level;
}

void CPveRemainsDataManager::SetCheckLoopLevel(int floorID) {
    if (!IsLoopFloor(floorID)) return;
    if (!PlayInfo) return CDebug::LogFormat("PlayInfo == null _nId = {0}", floorID);
    // `PlayInfo` must still name the cleared floor, so this has to run before `RemainsReset` sets
    // its floor to 0.
    if (PlayInfo->FloorID != floorID) return;

    const auto floor = RemainsFloor(floorID);
    // Only a clear at the group's current level raises it. With the group at level 2, clearing its
    // level 2 floor makes it 3, while clearing the level 1 floor again just marks the group as
    // cleared.
    if (GetRemainLoopLevel(floor->GroupID) == floor->GroupLevel) {
        SetLoopLevelUp(floor->GroupID);
    } else {
        SetLoopClear(floor->GroupID);
    }
}

void CPveRemainsDataManager::SetLoopLevelUp(int groupID) {
    SetLoopClear(groupID);
    for (WSRemainsLoopData& loop : RemainsLoopList) {
        if (loop.GroupID == groupID) ++loop.GroupLevel;
    }
}

void CPveRemainsDataManager::SetLoopClear(int groupID) {
    for (WSRemainsLoopData& loop : RemainsLoopList) {
        if (loop.GroupID == groupID) loop.Clear = 1;
    }
}

void CPveRemainsDataManager::GetBoxItemInfo(int floorID, int& openedNormal, int& normal, int& openedRare,
                                            int& rare) const {
    normal += CountFloorNodes(floorID, NODE_TYPE::NT_NORMAL_BOX);
    // The opened count is overwritten, not added, and stays as passed when the floor has no
    // record. That is the other reason to pass zeros.
    if (const auto floor = GetRemainsData(floorID)) openedNormal = floor->OpenBoxNormal;
    GetRareBoxInfo(floorID, openedRare, rare);
}

void CPveRemainsDataManager::GetRareBoxInfo(int floorID, int& openedRare, int& rare) const {
    rare += CountFloorNodes(floorID, NODE_TYPE::NT_RARE_BOX);
    if (const auto floor = GetRemainsData(floorID)) openedRare = floor->OpenBoxRare;
}

// Unlike the two methods above, this overwrites its outputs. With 2 of 2 rare and 1 of 5 normal
// boxes opened it returns true, with a total of 7 and 3 opened.
bool CPveRemainsDataManager::IsRemainAllClear(int floorID, int& total, int& opened) const {
    int openedNormal = 0, normal = 0, openedRare = 0, rare = 0;
    GetBoxItemInfo(floorID, openedNormal, normal, openedRare, rare);
    total = normal + rare;
    opened = openedNormal + openedRare;
    return openedRare >= rare;
}

// Counts nodes that have a state, whatever their action. The kind is looked up in the loaded
// floor's index, so states of other floors drop out.
int CPveRemainsDataManager::CountNodeStates(NODE_TYPE type) const {
    return int(std::ranges::count_if(NodeList, [&](const auto& state) { return IsNodeOfType(state.NodeID, type); }));
}

void CPveRemainsDataManager::GetBoxNodeUpdate(int& rare, int& normal) const {
    rare = CountNodeStates(NODE_TYPE::NT_RARE_BOX);
    normal = CountNodeStates(NODE_TYPE::NT_NORMAL_BOX);
}

// Narrower than `CountNodeStates`: the state must belong to the floor in progress, and something
// must have been done at the node.
int CPveRemainsDataManager::GetActiveNodeCount(NODE_TYPE type) const {
    if (!PlayInfo) return 0;
    return int(std::ranges::count_if(NodeList, [&](const WSRemainsNodeData& state) {
        return state.FloorID == PlayInfo->FloorID && state.ActionType != NAST_NONE && IsNodeOfType(state.NodeID, type);
    }));
}

bool CPveRemainsDataManager::GetKeyNodeInfo(int floorID, int& found, int& onFloor) {
    onFloor += CountFloorNodes(floorID, NODE_TYPE::NT_KEY);
    found += CountNodeStates(NODE_TYPE::NT_KEY);
    // Each key door that was acted on uses up one key: 3 keys found and 1 such door leave 2 in
    // hand. A `found` that does not start at 0 would inflate the result.
    KeyCount = found - GetActiveNodeCount(NODE_TYPE::NT_DOOR_KEY);
    return KeyCount > 0;
}

bool CPveRemainsDataManager::IsUseKey() {
    int found = 0, onFloor = 0;
    return GetKeyNodeInfo(GetPlayingFloorID(), found, onFloor);
}

void CPveRemainsDataManager::LobbyCheckNewAreaOpen(Callback onDone) {
    CNetwork::Instance()->Run(CheckNewAreaOpen(false, std::move(onDone)));
}

void CPveRemainsDataManager::ResultCheckNewAreaOpen(Callback onDone) {
    CNetwork::Instance()->Run(CheckNewAreaOpen(true, std::move(onDone)));
}

// Goes through all floors one at a time and waits for each answer before the next request. Floors
// may therefore change between two steps, and the manager must live until the end.
Routine CPveRemainsDataManager::CheckNewAreaOpen(bool afterResult, Callback onDone) {
    std::vector<int> opened;
    for (const int floorID : RemainsTables::Instance().GetAllPveRemainArea()) {
        // Skips floors that already have a record, loop floors that are not on the week list, and
        // floors whose conditions are not met. This is what keeps a floor from being requested
        // twice.
        if (GetRemainsData(floorID) || (IsLoopFloor(floorID) && !IsWeekArea(floorID)) || !IsOpenArea(floorID)) continue;
        // The server has opened it already: the floor keeps the server's record, or the next check would ask for
        // it and tell of it once more.
        if (const auto ready = afterResult ? m_ReadyAreaOpenList.find(floorID) : m_ReadyAreaOpenList.end();
            ready != m_ReadyAreaOpenList.end()) {
            // A waiting entry may hold a null record, which is replaced by a fresh one so that the
            // next line can write to it.
            m_dicRemainsData[floorID] = ready->second ? ready->second : MakeShared<WSRemainsData>();
            m_dicRemainsData[floorID]->FloorID = floorID;
            // Erasing ends the iterator, so it comes after the record has been taken over.
            m_ReadyAreaOpenList.erase(ready);
            opened.push_back(floorID);
            continue;
        }

        // The record is looked up again after the wait, because the floors may have been renewed
        // meanwhile. A record that arrived that way is neither overwritten nor announced.
        if (!co_await CNetwork::ReqRemainsAreaOpen(floorID) || GetRemainsData(floorID)) continue;

        m_dicRemainsData[floorID] = MakeShared<WSRemainsData>();
        m_dicRemainsData[floorID]->FloorID = floorID;
        opened.push_back(floorID);
    }

    // Runs once for all floors together, after the last request, and `onDone` follows even if some
    // requests failed or nothing opened.
    AnnounceCompletedTasks(NOTICE_POPUP_TYPE::PveRemains, opened);
    SaveNewOpenArea(opened);
    if (onDone) onDone();
}

std::string CPveRemainsDataManager::GetLoopModeResetTime(TimeSpan& left, const CRemainsFloorTemplet& floor,
                                                         const WSRemainsWeekData& week) {
    // The period ends `ResetValue` days after the week record's reset time. `left` is handed back
    // because the countdown below times its waits by it.
    left =
        CExtension::RemainTime(CExtension::ParseDateTime(week.ResetTime, true)) + TimeSpan::FromDays(floor.ResetValue);

    const std::string label = GetML("SYS_REMAIN_DATE") + " ";
    // Shows at most two units: 2 days, 3 hours and 20 minutes appear as days and hours, but 5
    // hours and 20 minutes as hours alone. When the time is up, the text is empty.
    if (left.Days() > 0) return label + GetML("SYS_TIME_DAY", left.Days()) + GetML("SYS_HOUR", left.Hours());
    if (left.Hours() > 0) return label + GetML("SYS_HOUR", left.Hours());
    if (left.Minutes() > 0) return label + GetML("SYS_MINUTE", left.Minutes());
    if (left.Seconds() > 0) return label + GetML("SYS_SECOND", left.Seconds());
    return {};
}

// `week` is taken by value since the routine runs on long after the caller's record may be gone.
Routine CPveRemainsDataManager::LoopModeUpdateResetTime(WSRemainsWeekData week,
                                                        std::function<void(const std::string&)> onText,
                                                        Callback onRefreshed) {
    const auto floor = RemainsFloor(week.FloorID);
    if (!floor) co_return;

    TimeSpan left;
    // Without a reader of the text the span stays at zero, and the state is refreshed at once.
    const auto show = [&] {
        if (onText) onText(GetLoopModeResetTime(left, *floor, week));
    };
    // Waits to the end of the current minute: at 12 minutes 30 seconds it sleeps for 30 seconds,
    // and then `show` measures the time anew, so that delays do not add up.
    for (show(); left.TotalHours() < 1 && left.Minutes() > 0; show()) co_await WaitSeconds(float(left.Seconds()));
    // In the last minute the text changes every second.
    for (; left.Minutes() == 0 && left.TotalSeconds() > 0; show()) co_await WaitSeconds(1);
    // With time still left, as for a span of 5 hours and 20 minutes, there is nothing to renew,
    // and the routine ends after showing the text once.
    if (left.TotalSeconds() >= 1) co_return;

    // Forces a request, since records that still count as recent would otherwise be reused. The
    // text is then shown once more from the old `week`, without waiting for the answer.
    Initialize(true, std::move(onRefreshed));
    show();
}
