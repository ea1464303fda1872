#include "data/modes/remains_tables.h"
#include "features/remains/remains_messages.h"
#include "features/remains/remains_play_data.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/records.h"
#include "server/refusal.h"
#include "server/states.h"

// The remains board is the server's: it keeps the run in progress (the floor, the party and its hit points, the cell
// the party stands on, the turn), and each floor's node records. A move is a walk over the floor's linked cells that
// the server checks step by step: closed doors, laser doors short of beams, blocks and rocks stop it, and a cell that
// still has to be dealt with may only end it. What a cell does on arrival is worked out here.

namespace {

using enum NODE_TYPE;

constexpr int MaxMoveCells = 10;
constexpr int MaxParty = 5;

struct RemainsRecord {
    WSRemainsPlayData Play;  ///< FloorID 0: no run.
    std::vector<WSRemainsData> Floors;
    bool HasKey = false;
    REFLECT(RemainsRecord, Play, Floors, HasKey)
};

/// The level reached in each loop group this week. A loop floor of a group opens once the level below it is cleared.
struct RemainsLoopWeekRecord {
    static constexpr Period Lasts = Period::Week;
    std::vector<WSRemainsLoopData> Loops;
    REFLECT(RemainsLoopWeekRecord, Loops)
};

const RemainsTables& Tables() { return RemainsTables::Instance(); }

WSRemainsLoopData& LoopOf(Account& account, int groupID) {
    auto& loops = account.Get<RemainsLoopWeekRecord>().Loops;
    if (auto* loop = FindEntry(loops, &WSRemainsLoopData::GroupID, groupID)) return *loop;
    return loops.emplace_back(WSRemainsLoopData{.GroupID = groupID, .GroupLevel = 1});
}

/// A loop floor counts its days from the start of the week.
std::string WeekStartText() { return ServerClock::StartOf(Period::Week).ToString(); }

WSRemainsData& FloorRecord(RemainsRecord& remains, int floorID) {
    const auto found = std::ranges::find(remains.Floors, floorID, &WSRemainsData::FloorID);
    if (found != remains.Floors.end()) return *found;
    return remains.Floors.emplace_back(WSRemainsData{.FloorID = floorID});
}

WSRemainsNodeData* FindNode(WSRemainsData& floor, int nodeID) {
    const auto found = std::ranges::find(floor.NodeList, nodeID, &WSRemainsNodeData::NodeID);
    return found == floor.NodeList.end() ? nullptr : &*found;
}

WSRemainsNodeData& NodeRecord(WSRemainsData& floor, int nodeID) {
    if (WSRemainsNodeData* node = FindNode(floor, nodeID)) return *node;
    return floor.NodeList.emplace_back(WSRemainsNodeData{.FloorID = floor.FloorID, .NodeID = nodeID});
}

bool IsActed(WSRemainsData& floor, int nodeID) {
    const WSRemainsNodeData* node = FindNode(floor, nodeID);
    return node && node->ActionType != 0;
}

void MarkActed(WSRemainsData& floor, const CRemainsNodeTemplet& cell,
               std::vector<WSRemainsNodeData>* changed = nullptr) {
    WSRemainsNodeData& node = NodeRecord(floor, cell.NodeID);
    node.ActionType = uint8_t(std::max(1, int(cell.ActionType)));
    node.ResetType = uint8_t(cell.RepeatType);
    node.Visible = 1;
    if (changed) changed->push_back(node);
}

/// The run on this floor, which must be under way.
WSRemainsPlayData& RunOn(RemainsRecord& remains, int floorID) {
    Require(floorID != 0 && remains.Play.FloorID == floorID && remains.Play.Play != 0, "no run is under way there");
    return remains.Play;
}

/// A cell that the party cannot stand on until something has opened it.
bool IsShut(WSRemainsData& floor, const CRemainsNodeTemplet& cell) {
    switch (cell.NodeType) {
        case NT_DOOR_LEVER:
        case NT_LASER_DOOR:
        case NT_BLOCK:
        case NT_ROCK: return !IsActed(floor, cell.NodeID);
        default: return false;
    }
}

/// Whether a turn trap is up at that turn: from its first turn on, every so many turns; 0 only once, -1 always.
bool IsTrapUp(const CRemainsNodeTemplet& trap, int turn) {
    const int since = turn - trap.GetIntValue_1();
    const int interval = trap.GetIntValue_2();
    if (since < 0) return false;
    if (interval == 0) return since == 0;
    if (interval < 0) return true;
    return since % interval == 0;
}

bool IsLit(const WSRemainsPlayData& play, WSRemainsData& floor, const CRemainsNodeTemplet& brazier) {
    const WSRemainsNodeData* node = FindNode(floor, brazier.NodeID);
    return node && node->ActionType != 0 && play.BrazierTurn >= play.Turn;
}

/// Whether a walk may go on past the cell that it enters at that turn, rather than end there.
bool Passes(const WSRemainsPlayData& play, WSRemainsData& floor, const CRemainsNodeTemplet& cell, int turn) {
    using enum NODE_ACTION_TYPE;
    switch (cell.NodeType) {
        case NT_DOOR_LEVER:
        case NT_LASER_DOOR:
        case NT_BLOCK:
        case NT_ROCK: return IsActed(floor, cell.NodeID);
        case NT_BRAZIER:
            if (IsLit(play, floor, cell)) return false;
            break;
        case NT_MOVE:
            if (cell.ActionType == NAT_NOW) return false;
            break;
        case NT_TRAP_TURN:
            if (IsTrapUp(cell, turn)) return false;
            break;
        case NT_BEAM_BALANCE: return false;
        default: break;
    }
    if (cell.ActionType == NAT_NOW)
        return cell.RepeatType != NODE_REPEAT_TYPE::NRT_INFINITY && IsActed(floor, cell.NodeID);
    return cell.ActionType == NAT_NONE || IsActed(floor, cell.NodeID);
}

bool AreLinked(const CRemainsNodeTemplet& from, const CRemainsNodeTemplet& to) {
    return std::ranges::count(from.LinkNodeIDList, to.NodeID) > 0 ||
           std::ranges::count(to.LinkNodeIDList, from.NodeID) > 0;
}

int Percent(int value) { return int(int64_t(CRemainsPlayData::FullHp) * std::clamp(value, 0, 100) / 100); }

void FillParty(const WSRemainsPlayData& play, CWebRES_RemainsMove& answer) {
    answer.CharList = play.CharList;
    answer.HPList = play.HPList;
    answer.Turn = play.Turn;
    answer.Weight = play.Weight;
}

/// What the cell at the end of a walk does. Refuses an arrival that the cell does not allow.
void Arrive(Account& account, RemainsRecord& remains, WSRemainsData& floor, const CRemainsNodeTemplet& cell,
            const CWebREQ_RemainsMove& request, CWebRES_RemainsMove& answer) {
    WSRemainsPlayData& play = remains.Play;
    if (cell.NodeType == NT_DOOR_KEY) {
        if (IsActed(floor, cell.NodeID)) return;
    } else if (cell.RepeatType != NODE_REPEAT_TYPE::NRT_INFINITY && IsActed(floor, cell.NodeID)) {
        return;
    }
    switch (cell.NodeType) {
        case NT_NORMAL_BOX:
        case NT_RARE_BOX:
            account.GrantReward(cell.GetIntValue_0());
            answer.RewardList = account.RewardList();
            if (cell.NodeType == NT_NORMAL_BOX)
                ++floor.OpenBoxNormal;
            else
                ++floor.OpenBoxRare;
            break;
        case NT_KEY:
            remains.HasKey = true;
            answer.Key = 1;
            break;
        case NT_DOOR_KEY:
            Require(remains.HasKey, "the door is locked and no key is held");
            remains.HasKey = false;
            answer.OpenDoorNode = cell.NodeID;
            break;
        case NT_LEVER: {
            answer.LeverNode = cell.NodeID;
            const auto door = Tables().GetRemainsNodeTemplet(cell.FloorID, cell.GetIntValue_0());
            if (door && door->NodeType == NT_DOOR_LEVER) {
                const auto levers = door->GetValueList(0);
                const bool allPulled = std::ranges::all_of(
                    levers, [&](int lever) { return lever == cell.NodeID || IsActed(floor, lever); });
                if (allPulled) {
                    MarkActed(floor, *door);
                    answer.OpenDoorNode = door->NodeID;
                }
            }
            break;
        }
        case NT_TRAP:
        case NT_TRAP_TURN: {
            if (cell.NodeType == NT_TRAP_TURN && !IsTrapUp(cell, play.Turn)) return;
            const int damage = Percent(cell.GetIntValue_0());
            for (int& hp : play.HPList) hp = std::max(0, hp - damage);
            break;
        }
        case NT_RECOVERY: {
            const int heal = Percent(cell.GetIntValue_0());
            for (int& hp : play.HPList)
                if (hp > 0) hp = std::min(CRemainsPlayData::FullHp, hp + heal);
            break;
        }
        case NT_REBIRTH: {
            const int most = std::max(1, cell.GetIntValue_0());
            const std::vector<std::string> named = request.CharList.value_or(std::vector<std::string>{});
            Require(std::ssize(named) <= most, "more heroes are named than the cell revives");
            for (const std::string& uid : named) {
                const auto slot = std::ranges::find(play.CharList, ReadUID(uid));
                Require(slot != play.CharList.end(), "that hero is not in the party");
                int& hp = play.HPList[size_t(slot - play.CharList.begin())];
                Require(hp == 0, "that hero has not fallen");
                hp = CRemainsPlayData::FullHp;
            }
            break;
        }
        case NT_BATTLE:
        case NT_BATTLE_BOSS:
        case NT_BATTLE_NAMED:
        case NT_SCENARIO:
        case NT_LASER:
        case NT_CANNON:
        case NT_MIRROR:
        case NT_BRAZIER:
        case NT_WEIGHT:
        case NT_BEAM_BALANCE:
            // These act through their own requests once the party stands on them.
            return;
        default: break;
    }
    MarkActed(floor, cell);
}

}  // namespace

HANDLE(CWebREQ_RemainsInfo) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    // Without a run the play comes empty, which the client reads as none.
    answer.PlayInfo = remains.Play.FloorID != 0 ? remains.Play : WSRemainsPlayData();
    answer.RemainsList = remains.Floors;
    const std::string reset = WeekStartText();
    for (const auto& floor : Tables().GetAllPveRemainArea(FLOOR_TYPE::FT_LOOP)) {
        answer.WeekRemainsList.push_back({.FloorID = floor->ID,
                                          .GroupID = floor->GroupID,
                                          .GroupLevel = uint8_t(floor->GroupLevel),
                                          .ResetTime = reset});
        if (FindEntry(answer.RemainsLoopList, &WSRemainsLoopData::GroupID, floor->GroupID)) continue;
        WSRemainsLoopData loop = LoopOf(account, floor->GroupID);
        loop.ResetTime = reset;
        answer.RemainsLoopList.push_back(loop);
    }
}

HANDLE(CWebREQ_RemainsOpen) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    const auto floor = Require(Tables().GetPveRemainsTemplet(request.FloorID), "there is no such floor");
    // Opening a floor that is open already changes nothing: the client asks again whenever it finds the floor open.
    if (std::ranges::count(remains.Floors, floor->ID, &WSRemainsData::FloorID) != 0) return;
    if (floor->ClearDungeonID != 0) {
        const auto& clears = account.Get<DungeonRunRecord>().Clears;
        const auto cleared = std::ranges::find(clears, floor->ClearDungeonID, &WSDungeonData::DungeonID);
        Require(cleared != clears.end() && cleared->ClearCount > 0, "the floor's dungeon is not cleared");
    }
    if (floor->ClearRemainsID != 0) {
        const auto before = std::ranges::find(remains.Floors, floor->ClearRemainsID, &WSRemainsData::FloorID);
        const auto rare = Tables().GetRemainsNodeList(floor->ClearRemainsID, NT_RARE_BOX);
        Require(before != remains.Floors.end() && before->OpenBoxRare >= std::ssize(rare),
                "the rare boxes of the floor before are not all open");
    }
    if (floor->FloorType == FLOOR_TYPE::FT_LOOP)
        Require(LoopOf(account, floor->GroupID).GroupLevel >= floor->GroupLevel,
                "the loop floor below is not cleared this week");
    FloorRecord(remains, floor->ID);
}

HANDLE(CWebREQ_RemainsReset) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    Require(Tables().GetPveRemainsTemplet(request.FloorID), "there is no such floor");
    RunOn(remains, request.FloorID);
    // The run, its place, its wounds and its key go; the boxes already opened stay opened.
    remains.Play = {};
    remains.HasKey = false;
    WSRemainsData& floor = FloorRecord(remains, request.FloorID);
    std::erase_if(floor.NodeList, [&](const WSRemainsNodeData& node) {
        const auto cell = Tables().GetRemainsNodeTemplet(floor.FloorID, node.NodeID);
        return !cell || (cell->NodeType != NT_NORMAL_BOX && cell->NodeType != NT_RARE_BOX) || node.ActionType == 0;
    });
}

HANDLE(CWebREQ_RemainsStart) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    const auto floor = Require(Tables().GetPveRemainsTemplet(request.FloorID), "there is no such floor");
    WSRemainsData& nodes = FloorRecord(remains, floor->ID);
    const bool goOn = request.New == 0 && remains.Play.FloorID == floor->ID && remains.Play.Play != 0;
    if (!goOn) {
        Require(!request.CharList.empty() && std::ssize(request.CharList) <= MaxParty,
                "a party has one to five heroes");
        const auto starts = Tables().GetRemainsNodeList(floor->ID, NT_START);
        Require(!starts.empty(), "the floor has no start cell");
        const auto start = starts.front();
        WSRemainsPlayData play{.FloorID = floor->ID, .NodeID = start->NodeID, .Play = 1};
        for (const std::string& uid : request.CharList) {
            const WSCharacterData& hero = account.Character(uid);
            Require(std::ranges::count(play.CharList, hero.CharUID) == 0, "a hero is named twice");
            play.CharList.push_back(hero.CharUID);
            play.HPList.push_back(CRemainsPlayData::FullHp);
        }
        remains.Play = play;
        remains.HasKey = false;
        nodes.NodeList.clear();
        MarkActed(nodes, *start);
    }
    answer.NodeList = nodes.NodeList;
    answer.Turn = remains.Play.Turn;
}

HANDLE(CWebREQ_RemainsMove) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    WSRemainsPlayData& play = RunOn(remains, request.FloorID);
    WSRemainsData& floor = FloorRecord(remains, play.FloorID);
    Require(std::ssize(request.MoveList) <= MaxMoveCells, "a move is at most ten cells");
    Require(!request.MoveList.empty() || request.ActionNodeID != 0, "the move goes nowhere");
    Require(std::ranges::any_of(play.HPList, [](int hp) { return hp > 0; }), "the whole party has fallen");

    auto here = Require(Tables().GetRemainsNodeTemplet(play.FloorID, play.NodeID), "the party stands nowhere");
    int turn = play.Turn;
    const auto step = [&](int nodeID) {
        const auto next =
            Require(Tables().GetRemainsNodeTemplet(play.FloorID, nodeID), "that cell is not on the floor");
        Require(AreLinked(*here, *next), "the cells of a move must touch");
        ++turn;
        return next;
    };
    for (const int nodeID : request.MoveList) {
        const auto next = step(nodeID);
        Require(Passes(play, floor, *next, turn), "the walk passes a cell that stops it");
        here = next;
    }
    if (request.ActionNodeID != 0) {
        const auto action = step(request.ActionNodeID);
        Require(!IsShut(floor, *action), "that way is shut");
        here = action;
    }

    play.Turn = turn;
    play.NodeID = here->NodeID;
    answer.MoveNode = here->NodeID;
    // The cells walked over are explored; a cell that has nothing to do is done with once it is entered.
    for (const int nodeID : request.MoveList) {
        const auto cell = Tables().GetRemainsNodeTemplet(play.FloorID, nodeID);
        if (cell->ActionType == NODE_ACTION_TYPE::NAT_NONE)
            MarkActed(floor, *cell);
        else
            NodeRecord(floor, nodeID).Visible = 1;
    }
    if (request.ActionNodeID != 0) Arrive(account, remains, floor, *here, request, answer);
    FillParty(play, answer);
}

namespace {

/// Whether a beam stops at the cell: the ones that stand in its way until they are done with or destroyed, and the
/// ones that always do.
bool StopsBeam(WSRemainsData& floor, const CRemainsNodeTemplet& cell) {
    switch (cell.NodeType) {
        case NT_EMPTY:
        case NT_START:
        case NT_MOVE:
        case NT_TRAP:
        case NT_MAP_VISIBLE:
        case NT_TRAP_TURN: return false;
        case NT_DOOR_LEVER:
        case NT_DOOR_KEY:
        case NT_ELEMENT:
        case NT_SCENARIO:
        case NT_CANNON:
        case NT_BRAZIER:
        case NT_LASER:
        case NT_MIRROR:
        case NT_LASER_DOOR:
        case NT_BLOCK:
        case NT_NOTICE: return true;
        default: {
            const WSRemainsNodeData* node = FindNode(floor, cell.NodeID);
            return !node || (node->ActionType != 1 && node->ActionType != 3);
        }
    }
}

enum class Unknown { Passes, Ends };

/// The sender of direction d of a mirror's or laser door's lists, when it faces that way and nothing on the way stops
/// its beam. A path cell that the server has no record of passes the beam or ends it, as asked.
Row<CRemainsNodeTemplet> Sender(WSRemainsData& floor, const CRemainsNodeTemplet& target, int d, Unknown unknown) {
    const std::vector<int> list = target.GetValueList(d);
    if (list.empty()) return nullptr;
    const WSRemainsNodeData* state = FindNode(floor, list.front());
    if (!state || state->Rotation != d) return nullptr;
    for (size_t i = 1; i < list.size(); ++i) {
        const auto cell = Tables().GetRemainsNodeTemplet(target.FloorID, list[i]);
        if (!cell || !FindNode(floor, list[i])) {
            if (unknown == Unknown::Ends) return nullptr;
            continue;
        }
        if (StopsBeam(floor, *cell)) return nullptr;
    }
    return Tables().GetRemainsNodeTemplet(target.FloorID, list.front());
}

/// Whether a beam reaches the mirror, from a laser or through other mirrors; each mirror is asked once.
bool IsMirrorLit(WSRemainsData& floor, const CRemainsNodeTemplet& mirror, std::vector<int>& asked) {
    if (mirror.NodeType != NT_MIRROR || !FindNode(floor, mirror.NodeID)) return false;
    asked.push_back(mirror.NodeID);
    for (int d = 1; d <= 6; ++d) {
        const auto sender = Sender(floor, mirror, d, Unknown::Passes);
        if (!sender) continue;
        if (sender->NodeType == NT_LASER) return true;
        if (sender->NodeType == NT_MIRROR && std::ranges::count(asked, sender->NodeID) == 0 &&
            IsMirrorLit(floor, *sender, asked))
            return true;
    }
    return false;
}

/// The number of directions from which a beam reaches the laser door.
int BeamsAt(WSRemainsData& floor, const CRemainsNodeTemplet& door) {
    if (door.NodeType != NT_LASER_DOOR || !FindNode(floor, door.NodeID)) return 0;
    int beams = 0;
    for (int d = 1; d <= 6; ++d) {
        const auto sender = Sender(floor, door, d, Unknown::Ends);
        std::vector<int> asked;
        if (sender && (sender->NodeType == NT_LASER || IsMirrorLit(floor, *sender, asked))) ++beams;
    }
    return beams;
}

/// A cell of the run's floor next to the party.
Row<CRemainsNodeTemplet> CellBesideParty(const WSRemainsPlayData& play, int nodeID) {
    const auto cell = Require(Tables().GetRemainsNodeTemplet(play.FloorID, nodeID), "that cell is not on the floor");
    const auto here = Require(Tables().GetRemainsNodeTemplet(play.FloorID, play.NodeID), "the party stands nowhere");
    Require(AreLinked(*here, *cell), "the party does not stand beside that cell");
    return cell;
}

/// The record of a remote object, which starts facing the way the table gives.
WSRemainsNodeData& RemoteRecord(WSRemainsData& floor, const CRemainsNodeTemplet& cell) {
    const bool fresh = !FindNode(floor, cell.NodeID);
    WSRemainsNodeData& node = NodeRecord(floor, cell.NodeID);
    if (fresh) node.Rotation = uint8_t(std::clamp(cell.StartRotation, 1, 6));
    node.Visible = 1;
    return node;
}

}  // namespace

HANDLE(CWebREQ_RemainsActionRotation) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    const WSRemainsPlayData& play = RunOn(remains, request.FloorID);
    const auto cell = CellBesideParty(play, request.NodeID);
    Require(cell->NodeType == NT_CANNON || cell->NodeType == NT_LASER || cell->NodeType == NT_MIRROR,
            "only cannons, lasers and mirrors turn");
    Require(request.Rotation >= 1 && request.Rotation <= 6, "a direction is 1 to 6");
    WSRemainsData& floor = FloorRecord(remains, play.FloorID);
    WSRemainsNodeData& node = RemoteRecord(floor, *cell);
    node.Rotation = request.Rotation;
    answer.NodeList = {node};
}

HANDLE(CWebREQ_RemainsActionLaserDoor) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    const WSRemainsPlayData& play = RunOn(remains, request.FloorID);
    const auto door =
        Require(Tables().GetRemainsNodeTemplet(play.FloorID, request.NodeID), "that cell is not on the floor");
    Require(door->NodeType == NT_LASER_DOOR, "that is no laser door");
    WSRemainsData& floor = FloorRecord(remains, play.FloorID);
    Require(!IsActed(floor, door->NodeID), "the door is open already");
    NodeRecord(floor, door->NodeID).Visible = 1;
    const int need = door->GetIntValue_0();
    Require(need >= 1 && BeamsAt(floor, *door) >= need, "too few beams reach the door");
    MarkActed(floor, *door, &answer.NodeList);
}

namespace {

/// A run on the sample floor with the first two heroes, at its start.
void BeginSampleRun(Account& account) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    const auto& heroes = account.Get<RosterRecord>().Characters;
    const auto starts = Tables().GetRemainsNodeList(3701, NT_START);
    if (starts.empty()) return;
    remains.Play = {.FloorID = 3701, .NodeID = starts.front()->NodeID, .Play = 1};
    for (size_t slot = 0; slot < std::min<size_t>(2, heroes.size()); ++slot) {
        remains.Play.CharList.push_back(heroes[slot].CharUID);
        remains.Play.HPList.push_back(CRemainsPlayData::FullHp);
    }
    MarkActed(FloorRecord(remains, 3701), *starts.front());
}

const AccountState s_Run("remains-run", "road", BeginSampleRun);

/// A run of the sample floor under way with a box of each kind opened, and the first loop floor open: the floor list
/// shows a floor to go on with and one to reset.
const AccountState s_Floors("remains-floors", "road", [](Account& account) {
    BeginSampleRun(account);
    RemainsRecord& remains = account.Get<RemainsRecord>();
    WSRemainsData& floor = FloorRecord(remains, 3701);
    for (const int nodeID : {1020, 1060})
        if (const auto cell = Tables().GetRemainsNodeTemplet(3701, nodeID)) MarkActed(floor, *cell);
    floor.OpenBoxNormal = 1;
    floor.OpenBoxRare = 1;
    FloorRecord(remains, 3711);
});

/// The same run further on: the key and lever doors are open and the party stands in the hall of lasers, below the
/// door of two beams.
const AccountState s_Lasers("remains-lasers", "road", [](Account& account) {
    BeginSampleRun(account);
    RemainsRecord& remains = account.Get<RemainsRecord>();
    WSRemainsData& floor = FloorRecord(remains, 3701);
    for (const int nodeID : {1065, 1067, 1097})
        if (const auto cell = Tables().GetRemainsNodeTemplet(3701, nodeID)) MarkActed(floor, *cell);
    // The hall has been walked: its cells are known, and its lasers and mirrors face the way they began.
    for (const auto& cell : Tables().GetRemainsNodeList(3701))
        if (cell->RoomID == 1 && cell->NodeID > 1097 && cell->NodeID < 1134) RemoteRecord(floor, *cell);
    remains.Play.NodeID = 1126;
    remains.Play.Turn = 40;
});

}  // namespace
