#pragma once

#include "base/geometry.h"
#include "engine/scene/behaviour.h"

#include <functional>
#include <optional>
#include <vector>

class CHexagonalCell;
class CHexagonalGrid;
class CPveRemainsCharacter;
struct CWebRES_RemainsMove;

/// The remains board: the rooms of the floor in play, the walker that stands for the party, and what a tap on a cell
/// makes of it. The server decides each move; the board finds the walk, asks for it, and walks what was accepted.
class CPveRemainsManager : public Behaviour {
public:
    using Cell = Handle<CHexagonalCell>;
    using Path = std::vector<Cell>;

    static Handle<CPveRemainsManager> Instance() { return s_Instance; }

    /// Lays out the floor's rooms from the server's node records; the room that holds the party's node is shown.
    void LoadGridMap(int nFloorID);
    void Release();

    // Walking

    /// A tap on a cell. `bNormalAction` once the player agreed to the cell's action, `bContinueAction` for an action
    /// resumed after a battle.
    void OnClickCellObject(Cell target, bool bNormalAction, bool bContinueAction);
    /// A tap on the screen: the cell under it, if any, is tapped.
    void OnTapScreen(Vec2 point);
    Path GetNeighbours(const CHexagonalCell& p, bool bCheckNextPath, bool bPortalCheck) const;
    /// From start to target, both included; empty when there is no way.
    Path GetPath(Cell start, Cell target, bool bCheckNextPath, bool bPortalCheck) const;
    static Path RetracePath(Cell start, Cell target);
    bool IsNextPathType(const CHexagonalCell& cell) const;
    bool IsStopNode(const CHexagonalCell& cell, int nCheckTurn, bool& bNow) const;
    bool IsStopNodeNowType(const CHexagonalCell& cell, bool& bNow) const;
    bool IsActed(int nodeID) const;

    Handle<CHexagonalGrid> CurrentGrid() const { return m_CurrentGrid; }
    Cell CurrentCell() const;
    int CurrentNodeID() const { return m_nCurrentNodeID; }
    bool IsCharacterMoving() const { return m_bCharacterMoving; }
    /// Where the board's camera stands to look at the party.
    void PlaceCamera(Node& camera) const;

    int m_nVisibleLength = 2;
    float m_fZoomIn = 8;
    float m_fZoomOut = 30;
    Vec2 m_Rotation{50, 0};
    Vec3 m_LookAtOffsetPos{0};
    float m_fDistance = 16;
    Handle<CPveRemainsCharacter> m_CurrentCharacter;
    int TurnCount = 0;

protected:
    void OnCreated() override;
    void OnDestroy() override;

private:
    void ApplyNodeStates(CHexagonalGrid& grid);
    void RevealAround(CHexagonalCell& cell);
    void SendMove(Path resultPath, Path movePath, Cell actionCell);
    void OnMoveCell(Path resultPath, std::function<void()> onArrived);
    void OnResultAction(Cell actionCell, const CWebRES_RemainsMove& answer);
    /// The question that a cell asks before its action; empty for a cell that acts on a tap.
    std::string ActionQuestion(const CHexagonalCell& cell) const;
    void ReadyAction(Cell cell);
    void SetMoveEnd();

    static inline CPveRemainsManager* s_Instance = nullptr;

    int m_CurrentFloorID = 0;
    int m_nCurrentNodeID = 0;
    std::vector<Handle<Node>> m_GridMaps;
    Handle<CHexagonalGrid> m_CurrentGrid;
    Cell m_StartCell;
    std::vector<int> m_ActionNodeList;
    bool m_bCharacterMoving = false;
    bool m_bEndActionPlaying = false;

    REFLECT(CPveRemainsManager, m_nVisibleLength, m_fZoomIn, m_fZoomOut, m_Rotation, m_LookAtOffsetPos, m_fDistance,
            m_CurrentCharacter)
};
