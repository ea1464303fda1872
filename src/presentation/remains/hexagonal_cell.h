#pragma once

#include "base/pointers.h"
#include "data/modes/remains_records.h"
#include "presentation/remains/hexagonal_grid.h"

#include <string>
#include <vector>

class Node;

REFLECT_ENUM(HEXACELL_STATE, uint8_t, HIDE, VISIBLE, ACTION)

/// One hexagon of a room: the node that stands on it, its place and its neighbours, and the looks of its states. Its
/// tiles are `m_Objs`: 0 the plain tile, 1 the tile of a node that has been dealt with, 2 the loop tile of traps.
class CHexagonalCell : public Behaviour {
public:
    static constexpr float NORMAL_TILE_LOCAL_POSITION_Y = -0.5f;
    static constexpr float BLOCKED_TILE_LOCAL_POSITION_Y = 0;

    void Initialize(HexIndex index, Handle<CHexagonalGrid> grid);
    /// Takes the kind and values of the node; a cell without a record keeps what it had.
    void InitData(const Row<CRemainsNodeTemplet>& node);
    void InitializeNeighboursCell();

    int GetNodeID() const { return m_nNodeID; }
    void SetNodeID(int nodeID) { m_nNodeID = nodeID; }
    HexIndex GetIndex() const { return m_GridIndex; }
    /// The index with the implied third planar coordinate in the middle.
    HexIndex GetMapGird() const { return {m_GridIndex.x, m_GridIndex.x + m_GridIndex.z, m_GridIndex.z}; }
    Handle<CHexagonalGrid> GetGridParent();
    HEXACELL_STATE State() const { return m_eState; }
    const std::vector<Handle<CHexagonalCell>>& LinkedNodes() const { return m_LinkedNodes; }
    void SetLinkedNodes(std::vector<Handle<CHexagonalCell>> cells) { m_LinkedNodes = std::move(cells); }

    /// Two cells are the same when they stand on the same index.
    bool Equals(const CHexagonalCell* other) const { return other && other->m_GridIndex == m_GridIndex; }
    int GetHashCode() const;

    // The three states. A cell is shown only from hidden, and dealt with only once shown.

    void SetStateHide(bool bTween);
    void SetStateVisible();
    void SetStateAction(bool bInit);

    bool IsBattleNode() const;
    bool IsArtifactSelectNode() const;
    /// Whether a turn trap is up at that turn.
    bool IsEnableTurn(int currTurn) const;
    /// The lights that a laser door of that many beams uses.
    static std::vector<int> GetLaserDoorLightIndexer(int count);

    NODE_TYPE NodeType{};
    NODE_ACTION_TYPE ActionType{};
    NODE_REPEAT_TYPE RepeatType{};
    int StartTurn = 0;
    int IntervalTurn = 0;
    int MoveNodeID = 0;
    int RotateIndex = 0;
    int RemainWeight = 0;
    bool IsBlockNode = false;
    int TargetNodeID = 0;
    int BeamBalanceValue = 0;
    bool m_bPush = false;
    bool m_bControllerPush = false;
    Handle<CHexagonalCell> m_Parent;  ///< The cell before this one on the path being searched.

    int m_nNodeID = 0;
    HexIndex m_GridIndex;
    std::string m_CellObjName;
    std::vector<Handle<Node>> m_Objs;
    Handle<Node> m_ActiveObj;
    Handle<Node> m_ControllObj;
    std::vector<Handle<Node>> m_DoorRedEffecs;
    std::vector<Handle<Node>> m_DoorBlueEffecs;

protected:
    void OnDisable() override;

private:
    void ShowTile(size_t tile);

    Handle<CHexagonalGrid> m_ParentGrid;
    std::vector<Handle<CHexagonalCell>> m_LinkedNodes;
    HEXACELL_STATE m_eState = HEXACELL_STATE::HIDE;

    REFLECT(CHexagonalCell, m_nNodeID, m_GridIndex, Optional(m_CellObjName), Optional(m_Objs), Optional(m_ActiveObj),
            Optional(m_ControllObj), Optional(m_DoorRedEffecs), Optional(m_DoorBlueEffecs))
};
