#pragma once

#include "base/pointers.h"
#include "data/enums/remains_enums.h"

#include <functional>
#include <vector>

struct CRemainsNodeTemplet;
struct WSRemainsNodeData;

/// What beam tracing needs to know of one floor: the node records that the player's side knows (null for a node not
/// explored yet), the nodes' table rows, and optionally where to draw each beam found. The board and the server trace
/// beams with the same rules over their own records.
struct RemainsBeamBoard {
    std::function<const WSRemainsNodeData*(int nodeID)> Record;
    std::function<Row<CRemainsNodeTemplet>(int nodeID)> Node;
    std::function<void(int senderNodeID)> DrawBeam;
    /// The mirror that asked about the one being checked, which is not asked straight back; 0 while none asks.
    int* Asker = nullptr;
};

/// Whether a beam stops at a node of that kind: some always do, some only until they are done with or destroyed.
bool RemainsStopsBeam(NODE_TYPE type, const WSRemainsNodeData* record);

/// The node that sends a beam to the target from that direction (1 to 6) along a free path, or 0. A path node without
/// a record lets the beam cross it, but keeps it from opening a laser door.
int RemainsBeamSender(const RemainsBeamBoard& board, const CRemainsNodeTemplet& target, int direction);

/// Whether a beam reaches the mirror, from a laser or through other mirrors; each mirror is asked once, so a ring of
/// mirrors cannot light itself.
bool RemainsMirrorLit(const RemainsBeamBoard& board, int mirrorID, std::vector<int>& asked);

/// From how many directions a beam reaches the laser door.
int RemainsBeamsAtDoor(const RemainsBeamBoard& board, int doorID);
