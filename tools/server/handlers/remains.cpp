#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "data/modes/remains_tables.h"
#include "features/remains/remains_beams.h"
#include "features/remains/remains_messages.h"
#include "features/remains/remains_play_data.h"
#include "foundation/collections.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/population.h"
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

constexpr int BrazierFireTurns = 5;  ///< How many turns the party carries a brazier's fire.
// A node record's action and an artifact's state, as the client reads them.
constexpr uint8_t NodeActed = 1;
constexpr uint8_t NodeDestroyed = 3;
constexpr uint8_t NAST_ACTION_2 = 2;  ///< A won battle whose artifact is still to be chosen.
constexpr uint8_t ArtifactCarried = 1;

struct RemainsRecord {
    WSRemainsPlayData Play;  ///< FloorID 0: no run. Its `BrazierTurn` is the turns of fire left.
    std::vector<WSRemainsData> Floors;
    bool HasKey = false;
    std::vector<WSArtifactData> Artifacts;  ///< Of the run.
    std::vector<int> Offers;                ///< Artifacts that the party may take one of now.
    int64_t LastArtifactUID = 0;
    int FireEndTurn = 0;   ///< The turn on which the carried fire goes out; 0: none.
    int BattleNode = 0;    ///< The battle or story cell whose dungeon was started and not yet completed.
    int ElementLast = 0;   ///< The last stone of the stone run under way; 0: none.
    int ElementEntry = 0;  ///< Where the party stood before the run's first stone, and is sent back to if it breaks.
    REFLECT(RemainsRecord, Play, Floors, HasKey, Artifacts, Offers, LastArtifactUID, FireEndTurn, BattleNode,
            ElementLast, ElementEntry)
};

/// The level reached in each loop group this week. A loop floor of a group opens once the level below it is cleared.
struct RemainsLoopWeekRecord {
    static constexpr Period Lasts = Period::Week;
    std::vector<WSRemainsLoopData> Loops;
    REFLECT(RemainsLoopWeekRecord, Loops)
};

/// The loop floors whose weekly reward was taken this week.
struct RemainsWeekRewardRecord {
    static constexpr Period Lasts = Period::Week;
    std::vector<int> Floors;
    REFLECT(RemainsWeekRewardRecord, Floors)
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

/// Forgets the floor's node records but those of the boxes opened: what was paid once is not paid again.
void KeepOpenedBoxes(WSRemainsData& floor) {
    std::erase_if(floor.NodeList, [&](const WSRemainsNodeData& node) {
        const auto cell = Tables().GetRemainsNodeTemplet(floor.FloorID, node.NodeID);
        return !cell || (cell->NodeType != NT_NORMAL_BOX && cell->NodeType != NT_RARE_BOX) || node.ActionType == 0;
    });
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

/// A brazier whose fire was taken stays dark until its relight delay has passed.
bool IsTaken(const WSRemainsPlayData& play, WSRemainsData& floor, const CRemainsNodeTemplet& brazier) {
    const WSRemainsNodeData* node = FindNode(floor, brazier.NodeID);
    if (!node || node->ActionType == 0) return false;
    const int relit = node->Turn + brazier.GetIntValue_0();
    return relit < 1 || play.Turn < relit;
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
            if (IsTaken(play, floor, cell)) return false;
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

/// The stone that follows this one in its run: the floor's stone that names it. None after the run's last stone.
Row<CRemainsNodeTemplet> NextStone(int floorID, int nodeID) {
    for (const auto& cell : Tables().GetRemainsNodeList(floorID, NT_ELEMENT))
        if (cell->GetIntValue_0() != 0 && cell->GetIntValue_0() == nodeID) return cell;
    return nullptr;
}

/// A run of stones is walked one stone after the other, from the one that names no other to the one that none
/// names. The first cell a move enters decides: the next stone goes on with the run; past the last stone the run is
/// done; anything else breaks it, and the party is sent back to where it stood before the run's first stone. Returns
/// that cell when the run broke, else 0.
int CheckStoneRun(RemainsRecord& remains, WSRemainsData& floor, const CRemainsNodeTemplet& first, int from) {
    const int floorID = remains.Play.FloorID;
    if (remains.ElementLast == 0) {
        if (first.NodeType != NT_ELEMENT || IsActed(floor, first.NodeID)) return 0;
        // A stone of a run entered out of its order throws the party back at once.
        if (first.GetIntValue_0() != 0) {
            MarkActed(floor, first);
            return from;
        }
        remains.ElementLast = first.NodeID;
        remains.ElementEntry = from;
        return 0;
    }
    const auto next = NextStone(floorID, remains.ElementLast);
    if (next && next->NodeID == first.NodeID) {
        remains.ElementLast = first.NodeID;
        return 0;
    }
    const int entry = remains.ElementEntry;
    remains.ElementLast = remains.ElementEntry = 0;
    if (!next) return 0;
    if (first.NodeType == NT_ELEMENT) MarkActed(floor, first);
    return entry;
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
                const int64_t hero = ReadUID(uid);
                const auto slot = std::ranges::find(play.CharList, hero);
                Require(hero != 0 && slot != play.CharList.end(), "that hero is not in the party");
                int& hp = play.HPList[size_t(slot - play.CharList.begin())];
                Require(hp == 0, "that hero has not fallen");
                hp = CRemainsPlayData::FullHp;
            }
            break;
        }
        case NT_WEIGHT:
            Require(play.Weight == 0, "a weight is carried already");
            play.Weight = std::max(1, cell.GetIntValue_0());
            break;
        case NT_ARTIFACT:
        case NT_ARTIFACT_SELECT: {
            std::vector<int> offers = cell.GetValueList(0);
            if (cell.NodeType == NT_ARTIFACT && offers.size() > 1) offers.resize(1);
            std::erase_if(offers, [](int id) { return !Tables().GetArtifactTemplet(id); });
            remains.Offers = offers;
            answer.SelectArtifactList = offers;
            break;
        }
        case NT_ARTIFACT_CURSE:
            if (Tables().GetArtifactTemplet(cell.GetIntValue_0())) {
                remains.Artifacts.push_back({.ArtifactUID = ++remains.LastArtifactUID,
                                             .ArtifactID = cell.GetIntValue_0(),
                                             .State = ArtifactCarried});
                answer.ArtifactList = remains.Artifacts;
            }
            break;
        case NT_MOVE: {
            // A portal takes the party to its other end, in this room or another one.
            const auto target =
                Require(Tables().GetRemainsNodeTemplet(cell.FloorID, cell.GetIntValue_0()), "the portal leads nowhere");
            play.NodeID = target->NodeID;
            answer.MoveNode = target->NodeID;
            WSRemainsNodeData& arrival = NodeRecord(floor, target->NodeID);
            arrival.Visible = 1;
            if (target->ActionType == NODE_ACTION_TYPE::NAT_NONE) MarkActed(floor, *target);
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
    // A loop floor's weekly reward is taken once a week.
    const std::vector<int>& rewarded = account.Get<RemainsWeekRewardRecord>().Floors;
    for (WSRemainsData& floor : answer.RemainsList)
        floor.IsAdditionReward = uint8_t(std::ranges::count(rewarded, floor.FloorID) > 0 ? 1 : 0);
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
    remains.ElementLast = remains.ElementEntry = 0;
    KeepOpenedBoxes(FloorRecord(remains, request.FloorID));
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
        // The team comes slot by slot, 0 for an empty slot, which the party keeps as a slot without health.
        for (const std::string& uid : request.CharList) {
            if (ReadUID(uid) == 0) {
                play.CharList.push_back(0);
                play.HPList.push_back(0);
                continue;
            }
            const WSCharacterData& hero = account.Character(uid);
            Require(std::ranges::count(play.CharList, hero.CharUID) == 0, "a hero is named twice");
            play.CharList.push_back(hero.CharUID);
            play.HPList.push_back(CRemainsPlayData::FullHp);
        }
        Require(std::ranges::any_of(play.CharList, [](int64_t uid) { return uid != 0; }),
                "a party has one to five heroes");
        remains.Play = play;
        remains.HasKey = false;
        remains.Artifacts.clear();
        remains.Offers.clear();
        remains.FireEndTurn = 0;
        remains.ElementLast = remains.ElementEntry = 0;
        // A new run begins the floor afresh, but the boxes opened before stay opened and pay nothing again.
        KeepOpenedBoxes(nodes);
        MarkActed(nodes, *start);
    }
    answer.NodeList = nodes.NodeList;
    answer.Turn = remains.Play.Turn;
    answer.ArtifactList = remains.Artifacts;
    answer.SelectArtifactList = remains.Offers;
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

    const int firstID = request.MoveList.empty() ? request.ActionNodeID : request.MoveList.front();
    const int from = play.NodeID;
    const int thrownBack = CheckStoneRun(remains, floor, *Tables().GetRemainsNodeTemplet(play.FloorID, firstID), from);
    play.Turn = turn;
    play.NodeID = thrownBack != 0 ? thrownBack : here->NodeID;
    // The carried fire burns down with the turns.
    play.BrazierTurn = std::max(0, remains.FireEndTurn - turn);
    if (play.BrazierTurn == 0) remains.FireEndTurn = 0;
    answer.MoveNode = play.NodeID;
    // The cells walked over are explored; a cell that has nothing to do is done with once it is entered.
    for (const int nodeID : request.MoveList) {
        const auto cell = Tables().GetRemainsNodeTemplet(play.FloorID, nodeID);
        if (cell->ActionType == NODE_ACTION_TYPE::NAT_NONE)
            MarkActed(floor, *cell);
        else
            NodeRecord(floor, nodeID).Visible = 1;
    }
    // A broken run takes the party back before the cell at the end of the walk does anything.
    if (request.ActionNodeID != 0 && thrownBack == 0) Arrive(account, remains, floor, *here, request, answer);
    FillParty(play, answer);
}

namespace {

/// The floor's records as the beam tracing reads them.
RemainsBeamBoard BeamBoard(WSRemainsData& floor, int floorID) {
    return {.Record = [&floor](int nodeID) -> const WSRemainsNodeData* { return FindNode(floor, nodeID); },
            .Node = [floorID](int nodeID) { return Tables().GetRemainsNodeTemplet(floorID, nodeID); }};
}

/// A cell of the run's floor next to the party.
Row<CRemainsNodeTemplet> CellBesideParty(const WSRemainsPlayData& play, int nodeID) {
    const auto cell = Require(Tables().GetRemainsNodeTemplet(play.FloorID, nodeID), "that cell is not on the floor");
    const auto here = Require(Tables().GetRemainsNodeTemplet(play.FloorID, play.NodeID), "the party stands nowhere");
    Require(AreLinked(*here, *cell), "the party does not stand beside that cell");
    return cell;
}

/// A cannon, laser or mirror of the run's floor that the party may work from afar: one beside a cell it has explored,
/// other than a box.
Row<CRemainsNodeTemplet> RemoteObject(const WSRemainsPlayData& play, WSRemainsData& floor, int nodeID) {
    const auto cell = Require(Tables().GetRemainsNodeTemplet(play.FloorID, nodeID), "that cell is not on the floor");
    Require(cell->NodeType == NT_CANNON || cell->NodeType == NT_LASER || cell->NodeType == NT_MIRROR,
            "only cannons, lasers and mirrors are worked from afar");
    const auto reaches = [&](const CRemainsNodeTemplet& other) {
        return other.NodeType != NT_NORMAL_BOX && other.NodeType != NT_RARE_BOX && AreLinked(other, *cell) &&
               IsActed(floor, other.NodeID);
    };
    Require(std::ranges::any_of(Tables().GetRemainsNodeList(play.FloorID),
                                [&](const auto& other) { return reaches(*other); }),
            "no explored cell lies beside that object");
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
    WSRemainsData& floor = FloorRecord(remains, play.FloorID);
    const auto cell = RemoteObject(play, floor, request.NodeID);
    Require(request.Rotation >= 1 && request.Rotation <= 6, "a direction is 1 to 6");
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
    Require(need >= 1 && RemainsBeamsAtDoor(BeamBoard(floor, play.FloorID), door->NodeID) >= need,
            "too few beams reach the door");
    MarkActed(floor, *door, &answer.NodeList);
}

namespace {

bool IsDestroyed(WSRemainsData& floor, int nodeID) {
    const WSRemainsNodeData* node = FindNode(floor, nodeID);
    return node && node->ActionType == NodeDestroyed;
}

void Destroy(WSRemainsData& floor, const CRemainsNodeTemplet& cell, std::vector<WSRemainsNodeData>& changed) {
    WSRemainsNodeData& node = NodeRecord(floor, cell.NodeID);
    node.ActionType = NodeDestroyed;
    node.ResetType = uint8_t(cell.RepeatType);
    node.Visible = 1;
    changed.push_back(node);
}

/// The cells within two steps of a cell, itself left out.
std::vector<int> TwoRings(const CRemainsNodeTemplet& centre) {
    std::vector<int> cells;
    const auto add = [&](int nodeID) {
        if (nodeID != centre.NodeID && std::ranges::count(cells, nodeID) == 0) cells.push_back(nodeID);
    };
    for (const int first : centre.LinkNodeIDList) {
        add(first);
        if (const auto near = Tables().GetRemainsNodeTemplet(centre.FloorID, first))
            for (const int second : near->LinkNodeIDList) add(second);
    }
    return cells;
}

/// Sets the bombs off: each destroys the rocks and sets off the bombs within two steps of it, and shows the cells
/// there. The changed records come in the order of the blast, the first bombs first.
void Blast(WSRemainsData& floor, std::vector<Row<CRemainsNodeTemplet>> bombs, std::vector<WSRemainsNodeData>& changed) {
    for (const auto& bomb : bombs) Destroy(floor, *bomb, changed);
    for (size_t next = 0; next < bombs.size(); ++next) {
        for (const int nodeID : TwoRings(*bombs[next])) {
            const auto cell = Tables().GetRemainsNodeTemplet(floor.FloorID, nodeID);
            if (!cell || IsDestroyed(floor, nodeID)) continue;
            if (cell->NodeType == NT_BOMB || cell->NodeType == NT_ROCK) {
                Destroy(floor, *cell, changed);
                if (cell->NodeType == NT_BOMB) bombs.push_back(cell);
            } else if (WSRemainsNodeData& node = NodeRecord(floor, nodeID); node.Visible == 0) {
                node.Visible = 1;
                changed.push_back(node);
            }
        }
    }
}

/// The cell that a cannon's ball meets, walking the cells listed for the way it faces: a bomb or rock still standing.
/// Any other cell that has not been dealt with yet stops the ball short, and so does the end of the list.
Row<CRemainsNodeTemplet> CannonTarget(WSRemainsData& floor, const CRemainsNodeTemplet& cannon) {
    const WSRemainsNodeData* state = FindNode(floor, cannon.NodeID);
    const int facing = state && state->Rotation != 0 ? state->Rotation : std::clamp(cannon.StartRotation, 1, 6);
    for (const int nodeID : cannon.GetValueList(facing)) {
        const auto cell = Tables().GetRemainsNodeTemplet(cannon.FloorID, nodeID);
        if (!cell) return nullptr;
        const WSRemainsNodeData* node = FindNode(floor, nodeID);
        const int acted = node ? node->ActionType : 0;
        if (cell->NodeType == NT_BOMB || cell->NodeType == NT_ROCK) {
            if (acted == 0) return cell;
        } else if (acted == 0) {
            return nullptr;
        }
    }
    return nullptr;
}

bool CarriesFire(const RemainsRecord& remains) {
    return remains.FireEndTurn > 0 && remains.FireEndTurn > remains.Play.Turn;
}

void PutFireOut(RemainsRecord& remains, WSRemainsData& floor) {
    remains.FireEndTurn = 0;
    remains.Play.BrazierTurn = 0;
    // Spent on bombs, the fire lights every brazier again.
    for (WSRemainsNodeData& node : floor.NodeList) {
        const auto cell = Tables().GetRemainsNodeTemplet(floor.FloorID, node.NodeID);
        if (cell && cell->NodeType == NT_BRAZIER) node.ActionType = 0;
    }
}

int MaxArtifacts(int floorID) {
    const auto floor = Tables().GetPveRemainsTemplet(floorID);
    return floor && floor->FloorType == FLOOR_TYPE::FT_ONCE ? 8 : 15;
}

}  // namespace

// A cannon fires (the one cell named is the cannon beside the party), or the carried fire sets off the bombs named
// beside the party.
HANDLE(CWebREQ_RemainsAction) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    const WSRemainsPlayData& play = RunOn(remains, request.FloorID);
    WSRemainsData& floor = FloorRecord(remains, play.FloorID);
    Require(!request.NodeID.empty(), "no cell is named");
    const auto named =
        Require(Tables().GetRemainsNodeTemplet(play.FloorID, request.NodeID.front()), "that cell is not on the floor");
    if (named->NodeType == NT_CANNON) {
        const auto first = RemoteObject(play, floor, named->NodeID);
        Require(request.NodeID.size() == 1, "a cannon fires alone");
        const auto target = Require(CannonTarget(floor, *first), "the ball meets nothing to break");
        if (target->NodeType == NT_BOMB)
            Blast(floor, {target}, answer.NodeList);
        else
            Destroy(floor, *target, answer.NodeList);
        return;
    }
    Require(CarriesFire(remains), "the party carries no fire");
    std::vector<Row<CRemainsNodeTemplet>> bombs;
    for (const int nodeID : request.NodeID) {
        const auto bomb = CellBesideParty(play, nodeID);
        Require(bomb->NodeType == NT_BOMB && !IsDestroyed(floor, nodeID), "only a standing bomb catches fire");
        Require(std::ranges::count(bombs, bomb) == 0, "a bomb is named twice");
        bombs.push_back(bomb);
    }
    PutFireOut(remains, floor);
    Blast(floor, bombs, answer.NodeList);
}

HANDLE(CWebREQ_RemainsActionBrazier) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    WSRemainsPlayData& play = RunOn(remains, request.FloorID);
    const auto brazier = CellBesideParty(play, request.NodeID);
    Require(brazier->NodeType == NT_BRAZIER, "that is no brazier");
    WSRemainsData& floor = FloorRecord(remains, play.FloorID);
    Require(!IsTaken(play, floor, *brazier), "the brazier has not burnt up again");
    WSRemainsNodeData& node = NodeRecord(floor, brazier->NodeID);
    node.ActionType = NodeActed;
    node.Visible = 1;
    node.Turn = play.Turn;
    remains.FireEndTurn = play.Turn + BrazierFireTurns;
    play.BrazierTurn = BrazierFireTurns;
    answer.NodeList = {node};
    answer.PlayInfo = play;
}

// The carried weight goes onto the balance; once it holds its full weight it stays down and lowers its block.
HANDLE(CWebREQ_RemainsActionBeamBalance) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    WSRemainsPlayData& play = RunOn(remains, request.FloorID);
    const auto balance = CellBesideParty(play, request.NodeID);
    Require(balance->NodeType == NT_BEAM_BALANCE, "that is no balance");
    WSRemainsData& floor = FloorRecord(remains, play.FloorID);
    Require(!IsActed(floor, balance->NodeID), "the balance is down already");
    Require(play.Weight > 0, "no weight is carried");
    WSRemainsNodeData& node = NodeRecord(floor, balance->NodeID);
    node.Value += std::exchange(play.Weight, 0);
    node.Visible = 1;
    answer.NodeList.push_back(node);
    if (node.Value >= balance->GetIntValue_0()) {
        MarkActed(floor, *balance);
        answer.NodeList.front() = *FindNode(floor, balance->NodeID);
        for (const auto& block : Tables().GetRemainsNodeList(play.FloorID, NT_BLOCK))
            if (block->GetIntValue_0() == balance->NodeID) MarkActed(floor, *block, &answer.NodeList);
    }
    answer.PlayInfo = play;
}

// One of the artifacts on offer is taken (id 0 takes none), and one carried may be thrown away for it.
HANDLE(CWebREQ_RemainsSelectArtifact) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    const WSRemainsPlayData& play = RunOn(remains, request.FloorID);
    Require(!remains.Offers.empty(), "no artifact is on offer");
    Require(request.PickArtifactID == 0 || std::ranges::count(remains.Offers, request.PickArtifactID) > 0,
            "that artifact is not on offer");
    const int64_t discard = request.DiscardUID.empty() ? 0 : ReadUID(request.DiscardUID);
    const auto carried = std::ranges::find(remains.Artifacts, discard, &WSArtifactData::ArtifactUID);
    Require(discard == 0 || (carried != remains.Artifacts.end() && carried->State == ArtifactCarried),
            "that artifact is not carried");
    if (discard != 0) remains.Artifacts.erase(carried);
    if (request.PickArtifactID != 0) {
        const auto held = std::ranges::count(remains.Artifacts, ArtifactCarried, &WSArtifactData::State);
        Require(held < MaxArtifacts(play.FloorID), "no room for another artifact");
        remains.Artifacts.push_back(
            {.ArtifactUID = ++remains.LastArtifactUID, .ArtifactID = request.PickArtifactID, .State = ArtifactCarried});
    }
    remains.Offers.clear();
    answer.ArtifactList = remains.Artifacts;
}

namespace {

constexpr int OffersAfterBattle = 3;

/// The party's power as the server reckons it: its standing heroes and the artifacts it carries.
int PartyPower(Account& account, const RemainsRecord& remains) {
    int power = 0;
    for (size_t slot = 0; slot < remains.Play.CharList.size(); ++slot) {
        if (slot >= remains.Play.HPList.size() || remains.Play.HPList[slot] <= 0) continue;
        if (const WSCharacterData* hero = account.FindCharacter(remains.Play.CharList[slot]))
            power += Population::HeroBattlePower(*hero);
    }
    for (const WSArtifactData& artifact : remains.Artifacts)
        if (const auto record = Tables().GetArtifactTemplet(artifact.ArtifactID);
            record && artifact.State == ArtifactCarried)
            power += record->AddBattlePower;
    return power;
}

/// The battle or story cell that the party stands on or beside, not yet done with, and its dungeon.
Row<CRemainsNodeTemplet> DungeonCell(RemainsRecord& remains, int floorID, int nodeID, int dungeonID) {
    const WSRemainsPlayData& play = RunOn(remains, floorID);
    const auto cell = Require(Tables().GetRemainsNodeTemplet(play.FloorID, nodeID), "that cell is not on the floor");
    const auto here = Tables().GetRemainsNodeTemplet(play.FloorID, play.NodeID);
    Require(nodeID == play.NodeID || (here && AreLinked(*here, *cell)), "the party does not stand by that cell");
    Require(IsAnyOf(cell->NodeType, NT_BATTLE, NT_BATTLE_BOSS, NT_BATTLE_NAMED, NT_SCENARIO),
            "no dungeon waits on that cell");
    Require(!IsActed(FloorRecord(remains, play.FloorID), nodeID), "that cell is done with");
    Require(cell->GetIntValue_0() == dungeonID, "that is not the cell's dungeon");
    return cell;
}

/// The server draws the artifacts offered after a won battle from those of the table that the party lacks.
std::vector<int> DrawOffers(const RemainsRecord& remains) {
    std::vector<int> pool;
    for (const auto& artifact : Tables().m_dicArtifactTemplet) {
        if (artifact->ArtifactType != ARTIFACT_TYPE::ART_NORMAL) continue;
        if (std::ranges::count(remains.Artifacts, artifact->ID, &WSArtifactData::ArtifactID) == 0)
            pool.push_back(artifact->ID);
    }
    std::vector<int> offers;
    while (!pool.empty() && offers.size() < OffersAfterBattle) {
        const size_t pick = size_t(Random::Rules().Range(0, int(pool.size())));
        offers.push_back(pool[pick]);
        pool.erase(pool.begin() + std::ptrdiff_t(pick));
    }
    return offers;
}

/// A battle done with: the party stands on its cell, the cell is marked, and a battle's artifacts go on offer.
std::vector<int> WinAt(RemainsRecord& remains, const CRemainsNodeTemplet& cell) {
    WSRemainsData& floor = FloorRecord(remains, cell.FloorID);
    remains.Play.NodeID = cell.NodeID;
    MarkActed(floor, cell);
    if (cell.NodeType == NT_SCENARIO) return {};
    remains.Offers = DrawOffers(remains);
    if (!remains.Offers.empty()) NodeRecord(floor, cell.NodeID).ActionType = NAST_ACTION_2;
    return remains.Offers;
}

}  // namespace

// A remains dungeon starts only from the battle or story cell that the party stands on, for that cell's dungeon.
AFTER(CWebREQ_DungeonStart) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(request.DungeonID);
    if (!dungeon || dungeon->DungeonMode != DUNGEON_MODE::DM_REMAINS) return;
    RemainsRecord& remains = account.Get<RemainsRecord>();
    const auto cell = DungeonCell(remains, request.FloorID, request.NodeID, dungeon->ID);
    if (cell->NodeType != NT_SCENARIO) {
        // The party fights, each hero with the health that the run has left it: one that has fallen stays out of the
        // battle, and no hero from outside the party comes in.
        const WSRemainsPlayData& play = remains.Play;
        const auto health = [&](int64_t uid) {
            for (size_t slot = 0; slot < play.CharList.size(); ++slot)
                if (play.CharList[slot] == uid) return slot < play.HPList.size() ? play.HPList[slot] : 0;
            return -1;
        };
        std::vector<int64_t>& team = account.Get<DungeonRunRecord>().RunningTeam;
        for (const int64_t uid : team)
            Require(health(uid) >= 0, "the team holds a hero outside the party", SYSTEM_LOG::SL_DUNGEON_START_1);
        std::erase_if(team, [&](int64_t uid) { return health(uid) <= 0; });
        Require(!team.empty(), "every hero of the party has fallen", SYSTEM_LOG::SL_DUNGEON_START_1);
    }
    remains.BattleNode = request.NodeID;
}

// The party's health after the battle is the server's: it can only have gone down.
AFTER(CWebREQ_DungeonComplete) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(request.DungeonID);
    if (!dungeon || dungeon->DungeonMode != DUNGEON_MODE::DM_REMAINS) return;
    RemainsRecord& remains = account.Get<RemainsRecord>();
    const int nodeID = std::exchange(remains.BattleNode, 0);
    const auto cell = DungeonCell(remains, remains.Play.FloorID, nodeID, dungeon->ID);
    if (cell->NodeType != NT_SCENARIO) {
        std::vector<int>& hp = remains.Play.HPList;
        for (size_t slot = 0; slot < hp.size() && slot < request.HPList.size(); ++slot)
            hp[slot] = std::clamp(request.HPList[slot], 0, hp[slot]);
    }
    if (request.IsClear == 1) answer.SelectArtifactList = WinAt(remains, *cell);
}

// A battle that the party has outgrown is passed over: the server weighs the party against the dungeon.
HANDLE(CWebREQ_RemainsSkipDungeon) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    const auto cell = DungeonCell(remains, request.FloorID, request.NodeID, request.DungeonID);
    // Only the common and named foes of a loop floor are passed by; a story, a boss and every battle of a floor
    // played once are fought.
    Require(cell->NodeType == NT_BATTLE || cell->NodeType == NT_BATTLE_NAMED, "that battle is fought, not passed by");
    const auto floor = Require(Tables().GetPveRemainsTemplet(cell->FloorID), "there is no such floor");
    Require(floor->FloorType != FLOOR_TYPE::FT_ONCE, "a floor played once has its battles fought");
    const auto dungeon =
        Require(StageTables::Instance().GetDungeonTemplet(request.DungeonID), "there is no such dungeon");
    const float rate =
        float(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::REMAINS_SKIP_EFFECT_RATE)) * 0.01f;
    Require(rate * float(dungeon->RecommendBattlePower) < float(PartyPower(account, remains)),
            "the party is not strong enough to pass the battle by");
    answer.SelectArtifactList = WinAt(remains, *cell);
}

// A loop floor that the party has outgrown is skipped to its end, for the sweep tickets that it asks.
HANDLE(CWebREQ_RemainsSkipNode) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    WSRemainsPlayData& play = RunOn(remains, request.FloorID);
    const auto floor = Require(Tables().GetPveRemainsTemplet(play.FloorID), "there is no such floor");
    Require(floor->FloorType == FLOOR_TYPE::FT_LOOP, "only a loop floor is skipped");
    const auto end = Require(Tables().GetRemainsNodeTemplet(floor->ID, floor->SkipMoveNodeID), "the floor has no end");
    Require(PartyPower(account, remains) > floor->SkipBattlePower, "the party is not strong enough to skip the floor");
    if (floor->SkipTicketID != 0 && floor->SkipTicketValue > 0)
        answer.ItemData = account.PayItemByID(floor->SkipTicketID, floor->SkipTicketValue);
    play.NodeID = end->NodeID;
    MarkActed(FloorRecord(remains, floor->ID), *end);
    // The skip's artifacts replace the party's, numbered afresh from 1: the answer does not list them, and the game
    // numbers them so itself, so that an artifact given up later is named by the number that both sides hold.
    remains.Artifacts.clear();
    remains.LastArtifactUID = 0;
    for (const int artifactID : Tables().GetPveRemainsSkipArtifactRewards(floor->SkipArtifactRewardGroupID))
        remains.Artifacts.push_back(
            {.ArtifactUID = ++remains.LastArtifactUID, .ArtifactID = artifactID, .State = ArtifactCarried});
    answer.PlayInfo = play;
}

// The weekly reward of a loop floor whose rare boxes are all open: one line of its reward, chosen by the player, once
// a week. Taking it clears the floor's level of its group for the week, which opens the next floor.
HANDLE(CWebREQ_RemainsSelectReward) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    RunOn(remains, request.FloorID);
    const auto floor = Require(Tables().GetPveRemainsTemplet(request.FloorID), "there is no such floor");
    Require(floor->FloorType == FLOOR_TYPE::FT_LOOP && floor->SelectRewardID > 0, "the floor has no weekly reward");
    const auto rare = Tables().GetRemainsNodeList(floor->ID, NT_RARE_BOX);
    Require(FloorRecord(remains, floor->ID).OpenBoxRare >= std::ssize(rare), "the floor's rare boxes are not all open");
    std::vector<int>& rewarded = account.Get<RemainsWeekRewardRecord>().Floors;
    Require(std::ranges::count(rewarded, floor->ID) == 0, "the weekly reward is taken already");

    const auto reward = Require(RewardTables::Instance().GetRewardTemplet(floor->SelectRewardID), "no such reward");
    const int chosen = int(ReadUID(request.SelectID));
    Row<CRewardGroupTemplet> line;
    for (const int groupID : reward->StaticGroupIDList)
        for (const auto& row : CRewardGroupData::Instance().GetAllRewardItems(groupID))
            if (!line && row->TypeID == chosen) line = row;
    Require(line, "that is not one of the floor's rewards");
    account.Grant(line->Type, line->TypeID, line->MaxCount);
    answer.RewardList = account.RewardList();
    rewarded.push_back(floor->ID);
    WSRemainsLoopData& loop = LoopOf(account, floor->GroupID);
    loop.GroupLevel = uint8_t(std::max(int(loop.GroupLevel), floor->GroupLevel + 1));
    loop.FloorID = floor->ID;
    loop.Clear = 1;
}

namespace {

/// A run on a floor with the first two heroes, at its start.
void BeginRun(Account& account, int floorID) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    const auto& heroes = account.Get<RosterRecord>().Characters;
    const auto starts = Tables().GetRemainsNodeList(floorID, NT_START);
    if (starts.empty()) return;
    remains.Play = {.FloorID = floorID, .NodeID = starts.front()->NodeID, .Play = 1};
    for (size_t slot = 0; slot < std::min<size_t>(2, heroes.size()); ++slot) {
        remains.Play.CharList.push_back(heroes[slot].CharUID);
        remains.Play.HPList.push_back(CRemainsPlayData::FullHp);
    }
    MarkActed(FloorRecord(remains, floorID), *starts.front());
}

void BeginSampleRun(Account& account) { BeginRun(account, 3701); }

const AccountState s_Run("remains-run", "road", BeginSampleRun);

/// A run of the first loop floor at its start, beside the foe that a strong party passes by.
const AccountState s_LoopRun("remains-loop-run", "road", [](Account& account) { BeginRun(account, 3711); });

// The second hero of the run barely stands: the first trap takes them.
const AccountState s_TrapFall("remains-trap-fall", "remains-run", [](Account& account) {
    std::vector<int>& hp = account.Get<RemainsRecord>().Play.HPList;
    if (hp.size() >= 2) hp[1] = CRemainsPlayData::FullHp / 20;
});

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

/// The same run further on: the key was found, the key and lever doors are open and the party stands in the hall of
/// lasers, below the door of two beams.
const AccountState s_Lasers("remains-lasers", "road", [](Account& account) {
    BeginSampleRun(account);
    RemainsRecord& remains = account.Get<RemainsRecord>();
    WSRemainsData& floor = FloorRecord(remains, 3701);
    for (const int nodeID : {1062, 1065, 1067, 1097})
        if (const auto cell = Tables().GetRemainsNodeTemplet(3701, nodeID)) MarkActed(floor, *cell);
    // The hall has been walked: its cells are known, and its lasers and mirrors face the way they began.
    for (const auto& cell : Tables().GetRemainsNodeList(3701))
        if (cell->RoomID == 1 && cell->NodeID > 1097 && cell->NodeID < 1134) RemoteRecord(floor, *cell);
    remains.Play.NodeID = 1126;
    remains.Play.Turn = 40;
});

/// The same run in the hall of weights, past the key door: the party stands between the two weights, beside the
/// cannon, two cells from the brazier's row.
const AccountState s_Weights("remains-weights", "road", [](Account& account) {
    BeginSampleRun(account);
    RemainsRecord& remains = account.Get<RemainsRecord>();
    WSRemainsData& floor = FloorRecord(remains, 3701);
    for (const int nodeID : {1062, 1065, 1067})
        if (const auto cell = Tables().GetRemainsNodeTemplet(3701, nodeID)) MarkActed(floor, *cell);
    for (int nodeID = 1069; nodeID <= 1094; ++nodeID) NodeRecord(floor, nodeID).Visible = 1;
    // The party walked to where it stands.
    MarkActed(floor, *Tables().GetRemainsNodeTemplet(3701, 1069));
    remains.Play.NodeID = 1069;
    remains.Play.Turn = 20;
});

/// Past the key door, the party beside the lever that opens the door to the hall of weights.
const AccountState s_Lever("remains-lever", "road", [](Account& account) {
    BeginSampleRun(account);
    RemainsRecord& remains = account.Get<RemainsRecord>();
    WSRemainsData& floor = FloorRecord(remains, 3701);
    for (const int nodeID : {1062, 1065, 1066})
        if (const auto cell = Tables().GetRemainsNodeTemplet(3701, nodeID)) MarkActed(floor, *cell);
    for (int nodeID = 1057; nodeID <= 1082; ++nodeID) NodeRecord(floor, nodeID).Visible = 1;
    remains.Play.NodeID = 1066;
    remains.Play.Turn = 18;
});

/// The hall of weights further on: the party stands on the cell it came to, beside the cannon, and the named foe beside
/// the brazier is beaten, so that the way round to the bombs is open.
const AccountState s_Devices("remains-devices", "remains-weights", [](Account& account) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    WSRemainsData& floor = FloorRecord(remains, 3701);
    for (const int nodeID : {1069, 1090})
        if (const auto cell = Tables().GetRemainsNodeTemplet(3701, nodeID)) MarkActed(floor, *cell);
});

/// The sample run with the party beside the first foe of the hall, at the end of the long row.
const AccountState s_Battle("remains-battle", "road", [](Account& account) {
    BeginSampleRun(account);
    RemainsRecord& remains = account.Get<RemainsRecord>();
    WSRemainsData& floor = FloorRecord(remains, 3701);
    for (int nodeID = 1028; nodeID <= 1046; ++nodeID) NodeRecord(floor, nodeID).Visible = 1;
    MarkActed(floor, *Tables().GetRemainsNodeTemplet(3701, 1044));
    remains.Play.NodeID = 1044;
    remains.Play.Turn = 12;
});

/// The sample run with the party at the end of the third row, beside the story cell and before the row of stones.
const AccountState s_Stones("remains-stones", "road", [](Account& account) {
    BeginSampleRun(account);
    RemainsRecord& remains = account.Get<RemainsRecord>();
    WSRemainsData& floor = FloorRecord(remains, 3701);
    for (int nodeID = 1033; nodeID <= 1064; ++nodeID) NodeRecord(floor, nodeID).Visible = 1;
    for (const int nodeID : {1049, 1051}) MarkActed(floor, *Tables().GetRemainsNodeTemplet(3701, nodeID));
    remains.Play.NodeID = 1051;
    remains.Play.Turn = 20;
});

/// A run of the first loop floor whose rare boxes are all open: its weekly reward waits.
const AccountState s_LoopClear("remains-loop-clear", "road", [](Account& account) {
    RemainsRecord& remains = account.Get<RemainsRecord>();
    const auto& heroes = account.Get<RosterRecord>().Characters;
    remains.Play = {.FloorID = 3711, .NodeID = 1001, .Play = 1};
    if (!heroes.empty()) {
        remains.Play.CharList.push_back(heroes.front().CharUID);
        remains.Play.HPList.push_back(CRemainsPlayData::FullHp);
    }
    WSRemainsData& floor = FloorRecord(remains, 3711);
    for (const auto& box : Tables().GetRemainsNodeList(3711, NT_RARE_BOX)) MarkActed(floor, *box);
    floor.OpenBoxRare = uint8_t(Tables().GetRemainsNodeList(3711, NT_RARE_BOX).size());
});

/// The loop floors' group cleared once before, two sweep tickets and no run: a new run of the first loop floor offers
/// to skip it.
const AccountState s_LoopSkip("remains-loop-skip", "road", [](Account& account) {
    FloorRecord(account.Get<RemainsRecord>(), 3711);
    WSRemainsLoopData& loop = LoopOf(account, 3711);
    loop.GroupLevel = 2;
    loop.FloorID = 3711;
    account.Grant(REWARD_ITEM_TYPE::RIT_ITEM, 1000000, 2);
});

/// The same, with the party beside the brazier.
const AccountState s_Braziers("remains-braziers", "remains-weights",
                              [](Account& account) { account.Get<RemainsRecord>().Play.NodeID = 1075; });

/// The hall of weights with the named foe beaten, the party beside the brazier: the way from it to the bombs is open.
const AccountState s_BraziersOpen("remains-braziers-open", "remains-devices",
                                  [](Account& account) { account.Get<RemainsRecord>().Play.NodeID = 1075; });

}  // namespace
