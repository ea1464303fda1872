// A mirror or laser door lists, for each of the six directions, the node that may send a beam and the nodes between.

#include "features/remains/remains_beams.h"

#include "data/modes/remains_records.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/record_search.h"
#include "net/wire/remains_records.h"

namespace {

// Directions count from 1, so the loops below include this value. The same number picks the
// target's value list and is compared with the sender's rotation.
constexpr int BeamDirections = 6;

// A node without a table row is of no type. The callers below rely on this: once it returns true,
// they dereference `board.Node` for the same id.
bool IsOfType(const RemainsBeamBoard& board, int nodeID, NODE_TYPE type) {
    const Row<CRemainsNodeTemplet> node = board.Node(nodeID);
    return node && node->NodeType == type;
}

void Draw(const RemainsBeamBoard& board, int sender) {
    if (board.DrawBeam) board.DrawBeam(sender);
}

}  // namespace

bool RemainsStopsBeam(NODE_TYPE type, const WSRemainsNodeData* record) {
    switch (type) {
        case NODE_TYPE::NT_EMPTY:
        case NODE_TYPE::NT_START:
        case NODE_TYPE::NT_MOVE:
        case NODE_TYPE::NT_TRAP:
        case NODE_TYPE::NT_MAP_VISIBLE:
        case NODE_TYPE::NT_TRAP_TURN: return false;
        // These kinds block whatever their record says, so completing the action on one of them
        // does not let a beam through.
        case NODE_TYPE::NT_DOOR_LEVER:
        case NODE_TYPE::NT_DOOR_KEY:
        case NODE_TYPE::NT_ELEMENT:
        case NODE_TYPE::NT_SCENARIO:
        case NODE_TYPE::NT_CANNON:
        case NODE_TYPE::NT_BRAZIER:
        case NODE_TYPE::NT_LASER:
        case NODE_TYPE::NT_MIRROR:
        case NODE_TYPE::NT_LASER_DOOR:
        case NODE_TYPE::NT_BLOCK:
        case NODE_TYPE::NT_NOTICE: return true;
        default:
            // The other kinds, boxes and battles among them, block until their action is complete
            // or they are destroyed. A won battle whose artifact is still to be chosen
            // (`NAST_ACTION_2`) blocks, and so does a node without a record.
            return !record || (record->ActionType != NAST_ACTION_COMPLETE && record->ActionType != NAST_ACTION_DESTORY);
    }
}

// The first id of the list is the sender and the rest is the path. With {12, 13, 14} for direction
// 2, node 12 must have rotation 2 and nodes 13 and 14 must let the beam pass; the result is then
// 12. The sender's kind is left to the callers.
int RemainsBeamSender(const RemainsBeamBoard& board, const CRemainsNodeTemplet& target, int direction) {
    const std::vector<int> line = target.GetValueList(direction);
    const WSRemainsNodeData* sender = line.empty() ? nullptr : board.Record(line.front());
    if (!sender || sender->Rotation != direction) return 0;

    for (size_t i = 1; i < line.size(); ++i) {
        const WSRemainsNodeData* record = board.Record(line[i]);
        const Row<CRemainsNodeTemplet> node = board.Node(line[i]);
        if (!record || !node) {
            // A beam crosses ground that is not discovered yet, but does not open a door that way.
            if (target.NodeType == NODE_TYPE::NT_LASER_DOOR) return 0;
            continue;
        }
        if (RemainsStopsBeam(node->NodeType, record)) return 0;
    }
    return line.front();
}

// Searches backwards from the mirror, depth first, and stops at the first direction that is lit.
// `asked` is shared by the whole recursion and ends it when mirrors face each other in a ring.
bool RemainsMirrorLit(const RemainsBeamBoard& board, int mirrorID, std::vector<int>& asked) {
    if (!IsOfType(board, mirrorID, NODE_TYPE::NT_MIRROR) || ListHas(asked, mirrorID)) return false;
    asked.push_back(mirrorID);

    for (int direction = 1; direction <= BeamDirections; ++direction) {
        const int sender = RemainsBeamSender(board, *board.Node(mirrorID), direction);
        if (sender == 0) continue;
        if (IsOfType(board, sender, NODE_TYPE::NT_MIRROR)) {
            if (board.Asker && *board.Asker == sender) continue;
            if (board.Asker) *board.Asker = mirrorID;
            if (!RemainsMirrorLit(board, sender, asked)) continue;
        }
        // Drawing waits until the sender is known to be lit, so a chain is drawn from its source
        // on: for laser L, mirror M1 and mirror M2, asking about M2 draws L and then M1.
        Draw(board, sender);
        if (board.Asker) *board.Asker = 0;
        return true;
    }
    return false;
}

int RemainsBeamsAtDoor(const RemainsBeamBoard& board, int doorID) {
    if (!IsOfType(board, doorID, NODE_TYPE::NT_LASER_DOOR)) return 0;

    int beams = 0;
    for (int direction = 1; direction <= BeamDirections; ++direction) {
        const int sender = RemainsBeamSender(board, *board.Node(doorID), direction);
        // A fresh list for each direction lets one mirror count for several beams, though it is
        // asked once within each.
        std::vector<int> asked;
        if (sender == 0) continue;
        // Each mirror the door asks about is a check of its own, with no mirror asking yet.
        if (board.Asker) *board.Asker = 0;
        if (!IsOfType(board, sender, NODE_TYPE::NT_LASER) && !RemainsMirrorLit(board, sender, asked)) continue;
        Draw(board, sender);
        ++beams;
    }
    return beams;
}

RemainsBeamBoard CPveRemainsDataManager::BeamBoard(std::function<void(int senderNodeID)> drawBeam) {
    // A check that found no beam leaves the mirror that asked; left over, it would keep a later check from asking
    // that mirror at all.
    _CheckCallCell = 0;
    // The board points into this manager, through `this` and `_CheckCallCell`, so it must not
    // outlive it. The two callers below use it up within one expression.
    return {.Record = [this](int nodeID) -> const WSRemainsNodeData* { return GetNodeData(nodeID); },
            .Node = [this](int nodeID) { return GetNodeTempletData(nodeID); },
            .DrawBeam = std::move(drawBeam),
            .Asker = &_CheckCallCell};
}

bool CPveRemainsDataManager::GetMirrorOnOff(int nodeID, std::function<void(int senderNodeID)> drawBeam) {
    std::vector<int> asked;
    return RemainsMirrorLit(BeamBoard(std::move(drawBeam)), nodeID, asked);
}

int CPveRemainsDataManager::GetLaserDoor(int nodeID, std::function<void(int senderNodeID)> drawBeam) {
    return RemainsBeamsAtDoor(BeamBoard(std::move(drawBeam)), nodeID);
}
