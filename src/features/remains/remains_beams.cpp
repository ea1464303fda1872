// A mirror or laser door lists, for each of the six directions, the node that may send a beam and the nodes between.

#include "features/remains/remains_data_manager.h"
#include "foundation/record_search.h"

namespace {
constexpr int BeamDirections = 6;
}

int CPveRemainsDataManager::BeamSender(const CRemainsNodeTemplet& target, int direction,
                                       const RemainsBeamBoard& board) {
    const std::vector<int> line = target.GetValueList(direction);
    const WSRemainsNodeData* sender = line.empty() ? nullptr : GetNodeData(line.front());
    if (!sender || sender->Rotation != direction) return 0;

    for (size_t i = 1; i < line.size(); ++i) {
        if (!GetNodeData(line[i])) {
            // A beam crosses ground that is not discovered yet, but does not open a door that way.
            if (target.NodeType == NODE_TYPE::NT_LASER_DOOR) return 0;
            continue;
        }
        const auto node = GetNodeTempletData(line[i]);
        if (node && board.StopsBeam(node->NodeType, line[i])) return 0;
    }
    return line.front();
}

bool CPveRemainsDataManager::IsMirrorLit(int nodeID, const RemainsBeamBoard& board, std::vector<int>& asking) {
    // Each mirror is asked once, so a ring of them cannot light itself.
    if (!IsNodeOfType(nodeID, NODE_TYPE::NT_MIRROR) || ListHas(asking, nodeID)) return false;
    asking.push_back(nodeID);

    for (int direction = 1; direction <= BeamDirections; ++direction) {
        const int sender = BeamSender(*GetNodeTempletData(nodeID), direction, board);
        if (sender == 0 || (IsNodeOfType(sender, NODE_TYPE::NT_MIRROR) && !IsMirrorLit(sender, board, asking)))
            continue;

        board.DrawBeam(sender);
        return true;
    }
    return false;
}

bool CPveRemainsDataManager::GetMirrorOnOff(int nodeID, const RemainsBeamBoard& board) {
    std::vector<int> asking;
    return IsMirrorLit(nodeID, board, asking);
}

int CPveRemainsDataManager::GetLaserDoor(int nodeID, const RemainsBeamBoard& board) {
    if (!IsNodeOfType(nodeID, NODE_TYPE::NT_LASER_DOOR)) return 0;

    int beams = 0;
    for (int direction = 1; direction <= BeamDirections; ++direction) {
        const int sender = BeamSender(*GetNodeTempletData(nodeID), direction, board);
        if (!IsNodeOfType(sender, NODE_TYPE::NT_LASER) && !GetMirrorOnOff(sender, board)) continue;

        board.DrawBeam(sender);
        ++beams;
    }
    return beams;
}
