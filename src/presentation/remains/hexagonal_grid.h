#pragma once

#include "base/geometry.h"
#include "base/handle.h"
#include "base/ordered_map.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"

#include <functional>
#include <vector>

class CHexagonalCell;

/// A cell's place: x and z are the hexagon's two axial coordinates on the ground, y its layer.
struct HexIndex {
    int x = 0;
    int y = 0;
    int z = 0;

    bool operator==(const HexIndex&) const = default;
    HexIndex operator+(const HexIndex& other) const { return {x + other.x, y + other.y, z + other.z}; }
};

template <>
struct std::hash<HexIndex> {
    size_t operator()(const HexIndex& index) const noexcept;
};

/// Written "x y z" in templates.
void DescribeType(TypeInfo& type, TypeTag<HexIndex>);

/// Each component to the nearest integer, halves to the even one.
HexIndex RoundToIndex(Vec3 point);

/// One room of a remains floor: its child nodes are the cells, kept by their grid index. It turns indexes into
/// positions and back, and answers the board's questions about neighbours, rays and nodes.
class CHexagonalGrid : public Behaviour {
public:
    using CellMap = OrderedMap<HexIndex, Handle<CHexagonalCell>>;

    /// The default axes, mirrored, and the child cells linked to their neighbours.
    void Initialize();
    /// Throws when there are fewer than three axes.
    void Init(const std::vector<Vec3>& axes, bool bMirrored);
    void CheckIsInitialised();

    /// Throws when the index is taken.
    void AddCell(HexIndex index, Handle<CHexagonalCell> cell);
    void AddCellByPosition(Handle<CHexagonalCell> cell);
    /// The cell that was there; null, and nothing changes, when there was none.
    Handle<CHexagonalCell> ReplaceCell(HexIndex index, Handle<CHexagonalCell> cell);
    void DeleteCell(const CHexagonalCell& cell);
    /// The active cells below the grid, each at its own index; a second cell on an index is logged and destroyed.
    void AddChildrenCells();
    void UpdateNeighboursCell();
    /// Every cell takes its node's record and starts hidden, or shown with `bStartVisible`.
    void InitializeDataAndHide(int nFloorID, bool bStartVisible);
    void Release();
    void ShowMap();
    void HideMap();
    /// A tap on a cell means nothing to the grid itself; the board answers it.
    void OnPointerClick(const CHexagonalCell&) {}

    bool HaveCell(HexIndex index);
    Handle<CHexagonalCell> TryGetCellByIndex(HexIndex index);
    /// The index must be there.
    Handle<CHexagonalCell> GetCellByIndex(HexIndex index);
    Handle<CHexagonalCell> GetCell(int nNodeID) const;
    Handle<CHexagonalCell> GetStartCell() const;
    /// The block that the weight on that node lowers.
    Handle<CHexagonalCell> GetHaveTargetHexagonalCell(int nNodeID) const;
    /// Whether another cell carries the same node.
    bool IsExistCellID(const CHexagonalCell& cell) const;
    int GetVisibleNodeCount() const;
    int GetNumberOfCells();
    int GetMaximumValency();
    CellMap& GetEnumerator();
    CellMap* GetTotalCell() { return m_DicMap ? &*m_DicMap : nullptr; }

    std::vector<Handle<CHexagonalCell>> GetNeighboursCell(HexIndex index) const;
    std::vector<Handle<CHexagonalCell>> GetNeighboursCell(const CHexagonalCell& cell) const;
    std::vector<HexIndex> GetNeighboursIndex(HexIndex index) const;
    /// The cells on the straight ray that leaves the cell that way (1 to 6), nearest first, on every layer.
    std::vector<Handle<CHexagonalCell>> GetCellsFromRotate(const CHexagonalCell& cell, int rotateIndex) const;

    Vec3 Origin() const;
    Vec3 GetLocalPositionCell(HexIndex index) const;
    Vec3 GetPositionCell(HexIndex index) const;
    HexIndex GetIndexByPosition(Vec3 position) const;
    Handle<CHexagonalCell> TryGetCellByPosition(Vec3 position);
    /// A position snapped to its cell's centre.
    Vec3 TransformPositionToGridPosition(float x, float y, float z) const;
    Quat GetDefaultRotation() const;
    /// The bounds of the shown cells on the ground; left alone before the grid is set up.
    void UpdateColliderSize(Vec3& size, Vec3& centre) const;

    const std::vector<Vec3>& GetAxes() const { return m_Axes; }
    Vec3 GetAxe(int index) const { return m_Axes.at(size_t(index)); }
    const std::vector<HexIndex>& GetConnexAxes() const { return m_ConnexAxes; }

    float m_fCellSize = 1;
    float m_fGapRatio = 1;
    Vec3 m_DefaultRotation{0, 30, 0};
    int m_nRoomID = 0;
    int m_nLocalFloor = 0;
    int m_nStartID = 0;

    /// Columns 0 to 2 are the first three axes: a grid index times it is its cell's place, in cells.
    Mat4 GetMatrixGridToLocalPosition() const;
    float SizeCell() const { return m_fCellSize; }
    void SizeCell(float size) { m_fCellSize = size; }
    float GapRatio() const { return m_fGapRatio; }
    void GapRatio(float ratio) { m_fGapRatio = ratio; }

private:
    float Spacing() const { return m_fCellSize * m_fGapRatio; }
    Handle<CHexagonalCell> FirstCell(const std::function<bool(const CHexagonalCell&)>& test) const;

    std::vector<Vec3> m_Axes;
    std::vector<HexIndex> m_ConnexAxes;
    std::optional<CellMap> m_DicMap;

    REFLECT(CHexagonalGrid, m_fCellSize, m_fGapRatio, m_DefaultRotation, m_nRoomID, m_nLocalFloor, m_nStartID)
};
