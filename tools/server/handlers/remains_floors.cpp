// The vaults' floors: which are open to the player, the weekly loop floors and their levels, and the run in progress,
// which the player may give up to start the floor again.

#include "data/modes/remains_records.h"
#include "data/modes/remains_tables.h"
#include "features/remains/remains_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/records.h"
#include "server/states.h"

namespace {

/// The floors that the player has opened, with their boxes, and the run in progress.
struct RemainsFloorsRecord {
    std::vector<WSRemainsData> Floors;
    std::optional<WSRemainsPlayData> Play;
    REFLECT(RemainsFloorsRecord, Floors, Play)
};

/// The level reached in each loop group this week, and whether a loop floor has been cleared.
struct RemainsLoopWeekRecord {
    static constexpr Period Lasts = Period::Week;
    std::vector<WSRemainsLoopData> Loops;
    REFLECT(RemainsLoopWeekRecord, Loops)
};

Row<CRemainsFloorTemplet> Floor(int floorID) { return RemainsTables::Instance().GetPveRemainsTemplet(floorID); }

int CountRareBoxes(int floorID) {
    return int(RemainsTables::Instance().GetRemainsNodeList(floorID, NODE_TYPE::NT_RARE_BOX).size());
}

WSRemainsLoopData& LoopOf(Account& account, int groupID) {
    auto& loops = account.Get<RemainsLoopWeekRecord>().Loops;
    if (auto* loop = FindEntry(loops, &WSRemainsLoopData::GroupID, groupID)) return *loop;
    return loops.emplace_back(WSRemainsLoopData{.GroupID = groupID, .GroupLevel = 1});
}

/// The same rule as the client's, from the server's own records.
bool IsFloorOpen(Account& account, const CRemainsFloorTemplet& floor) {
    if (floor.ClearDungeonID > 0 &&
        !FindEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, floor.ClearDungeonID))
        return false;
    if (floor.ClearRemainsID > 0) {
        const auto& floors = account.Get<RemainsFloorsRecord>().Floors;
        const WSRemainsData* before = FindEntry(floors, &WSRemainsData::FloorID, floor.ClearRemainsID);
        const int rare = CountRareBoxes(floor.ClearRemainsID);
        if (rare > 0 && (!before || before->OpenBoxRare < rare)) return false;
    }
    return floor.FloorType != FLOOR_TYPE::FT_LOOP || LoopOf(account, floor.GroupID).GroupLevel >= floor.GroupLevel;
}

/// A loop floor counts its days from the start of the week.
std::string WeekStartText() { return ServerClock::StartOf(Period::Week).ToString(); }

}  // namespace

HANDLE(CWebREQ_RemainsInfo) {
    auto& record = account.Get<RemainsFloorsRecord>();
    // Without a run the play comes empty, which the client reads as none.
    answer.PlayInfo = record.Play.value_or(WSRemainsPlayData());
    answer.RemainsList = record.Floors;
    const std::string reset = WeekStartText();
    for (const auto& floor : RemainsTables::Instance().GetAllPveRemainArea(FLOOR_TYPE::FT_LOOP)) {
        answer.WeekRemainsList.push_back({.FloorID = floor->ID,
                                          .GroupID = floor->GroupID,
                                          .GroupLevel = uint8_t(floor->GroupLevel),
                                          .ResetTime = reset});
        WSRemainsLoopData loop = LoopOf(account, floor->GroupID);
        loop.ResetTime = reset;
        if (!FindEntry(answer.RemainsLoopList, &WSRemainsLoopData::GroupID, floor->GroupID))
            answer.RemainsLoopList.push_back(loop);
    }
}

HANDLE(CWebREQ_RemainsOpen) {
    const auto floor = Require(Floor(request.FloorID), "no such floor");
    if (!IsFloorOpen(account, *floor)) Refuse("the floor is not open yet");
    auto& floors = account.Get<RemainsFloorsRecord>().Floors;
    if (!FindEntry(floors, &WSRemainsData::FloorID, request.FloorID))
        floors.push_back(WSRemainsData{.FloorID = request.FloorID});
}

HANDLE(CWebREQ_RemainsReset) {
    Require(Floor(request.FloorID), "no such floor");
    auto& record = account.Get<RemainsFloorsRecord>();
    if (!record.Play || record.Play->Play == 0 || record.Play->FloorID != request.FloorID)
        Refuse("that floor is not being played");
    // The boxes already opened stay opened; the run, its place and its wounds go.
    record.Play.reset();
    if (auto* floor = FindEntry(record.Floors, &WSRemainsData::FloorID, request.FloorID)) floor->NodeList.clear();
}

namespace {

/// A run of the first floor under way, the first loop floor open: the hub shows a floor to go on with and one to reset.
const AccountState s_RemainsFloors("remains-floors", "road", [](Account& account) {
    auto& record = account.Get<RemainsFloorsRecord>();
    record.Floors = {{.FloorID = 1}, {.FloorID = 101}};
    record.Play = WSRemainsPlayData{.FloorID = 1, .NodeID = 1, .Play = 1};
});

}  // namespace
