/*
 * Keeps a room's cells in a map from grid index to cell and converts between indexes and positions
 * through a matrix built from the first three axes. Init sets the axes, derives the neighbour
 * offsets from them, collects the child cells and then links each one to its neighbours. Most
 * non-const queries go through CheckIsInitialised, which runs that default setup on first use. The
 * const ones cannot do so: on a grid with no map, those that read it give an empty, null or zero
 * answer.
 */
#include "presentation/remains/hexagonal_grid.h"

#include "base/format.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "engine/scene/node.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/debug.h"
#include "presentation/remains/hexagonal_cell.h"

#include <algorithm>
#include <glm/matrix.hpp>
#include <stdexcept>

size_t std::hash<HexIndex>::operator()(const HexIndex& index) const noexcept {
    // Each component is widened to 64 bits before it is multiplied, so the products cannot
    // overflow even for the largest int.
    return std::hash<int64_t>()((int64_t(index.x) * 73856093) ^ (int64_t(index.y) * 19349663) ^
                                (int64_t(index.z) * 83492791));
}

void DescribeType(TypeInfo& type, TypeTag<HexIndex>) {
    type.Kind = TypeKind::Value;
    type.Name = "HexIndex";
    type.Parse = [](void* value, std::string_view text) {
        std::vector<int> numbers;
        // Spaces and commas both separate and empty parts are skipped, so "1 0 -1" and "1, 0, -1"
        // read the same. The target is written only after exactly three numbers have parsed, so a
        // failed parse leaves it unchanged.
        for (const std::string& part : SplitAny(text, " ,", EmptyParts::Skip)) {
            const std::optional<int> number = ParseInt(part);
            if (!number) return false;
            numbers.push_back(*number);
        }
        if (numbers.size() != 3) return false;
        *static_cast<HexIndex*>(value) = {numbers[0], numbers[1], numbers[2]};
        return true;
    };
    type.Print = [](const void* value) {
        const auto& index = *static_cast<const HexIndex*>(value);
        return Format("{0} {1} {2}", index.x, index.y, index.z);
    };
}

HexIndex RoundToIndex(Vec3 point) {
    return {int(RoundHalfEven(point.x)), int(RoundHalfEven(point.y)), int(RoundHalfEven(point.z))};
}

namespace {

Vec3 ToPoint(HexIndex index) { return {float(index.x), float(index.y), float(index.z)}; }

/// Whether a cell at (g, h) lies on the ray from (a, b) that way, and where along it.
bool OnRay(int rotateIndex, int a, int b, int g, int h, int& order) {
    // Here a and g are x, b and h are z. Each direction holds one of x, z or x + z constant, and
    // successive numbers turn by 60 degrees on the default axes, so 1 and 4, 2 and 5, 3 and 6 are
    // opposites. The order must grow with distance, hence the negated values: from x = 5 in
    // direction 5, the cells at x = 4 and x = 3 get -4 and -3, and the nearer sorts first. The
    // strict comparisons leave out the starting cell and those directly above or below it.
    switch (rotateIndex) {
        case 1: order = g + h; return g == a && h > b;
        case 2: order = g; return h == b && g > a;
        case 3: order = g; return g + h == a + b && g > a && h < b;
        case 4: order = -(g + h); return g == a && h < b;
        case 5: order = -g; return h == b && g < a;
        case 6: order = h; return g + h == a + b && g < a && h > b;
        default: return false;
    }
}

}  // namespace

void CHexagonalGrid::Initialize() {
    Init({{1.7320508f, 0, 0}, {0, 1, 0}, {0.8660254f, 0, 1.5f}, {0.8660254f, 0, -1.5f}}, true);
}

void CHexagonalGrid::Init(const std::vector<Vec3>& axes, bool bMirrored) {
    if (axes.size() < 3) throw std::invalid_argument("Not enough axes, must be at least of size 3.");

    // The map must exist before AddChildrenCells runs: AddCell calls CheckIsInitialised, which
    // would otherwise start Initialize again from inside Init. A repeated Init also drops the
    // earlier entries here.
    m_DicMap.emplace();
    m_Axes = axes;
    m_ConnexAxes.clear();
    // The opposites go after the given axes, so the first three entries remain the columns of the
    // matrix.
    if (bMirrored)
        for (const Vec3& axis : axes) m_Axes.push_back(-axis);

    const Mat4 toGrid = glm::inverse(GetMatrixGridToLocalPosition());
    for (const Vec3& axis : m_Axes) {
        // Offsets take the same two roundings as GetIndexByPosition. The default axis (0.866, 0,
        // 1.5) rounds to (1, 0, 2), which the inverse matrix turns into about (-0.09, 0, 1.33),
        // giving the offset (0, 0, 1). The four default axes yield (1, 0, 0), (0, 1, 0), (0, 0, 1)
        // and (1, 0, -1), and mirroring adds their negatives.
        const HexIndex rounded = RoundToIndex(axis);
        m_ConnexAxes.push_back(RoundToIndex(TransformPoint(toGrid, ToPoint(rounded))));
    }
    AddChildrenCells();
    UpdateNeighboursCell();
}

void CHexagonalGrid::CheckIsInitialised() {
    if (!m_DicMap) Initialize();
}

Mat4 CHexagonalGrid::GetMatrixGridToLocalPosition() const {
    Mat4 matrix(1);
    // A column without an axis keeps its identity value, so with no axes set the whole matrix is
    // the identity.
    for (int column = 0; column < 3 && size_t(column) < m_Axes.size(); ++column)
        matrix[column] = Vec4(m_Axes[size_t(column)], 0);
    matrix[3] = Vec4(0, 0, 0, 1);
    return matrix;
}

void CHexagonalGrid::AddCell(HexIndex index, Handle<CHexagonalCell> cell) {
    CheckIsInitialised();
    // The cell learns its index and grid before the check for a taken index, so a rejected cell
    // already carries the index of the one that keeps the place. DeleteCell therefore compares the
    // cell itself as well as the index.
    cell->Initialize(index, Handle<CHexagonalGrid>(this));
    if (m_DicMap->contains(index))
        throw std::invalid_argument(
            Format("An item with the same key has already been added. Key: {0} {1} {2}", index.x, index.y, index.z));
    (*m_DicMap)[index] = cell;
}

void CHexagonalGrid::AddCellByPosition(Handle<CHexagonalCell> cell) {
    AddCell(GetIndexByPosition(cell->GetNode()->Position()), cell);
}

Handle<CHexagonalCell> CHexagonalGrid::ReplaceCell(HexIndex index, Handle<CHexagonalCell> cell) {
    CheckIsInitialised();
    const auto found = m_DicMap->find(index);
    if (found == m_DicMap->end()) return nullptr;
    cell->Initialize(index, Handle<CHexagonalGrid>(this));
    return std::exchange(found->second, cell);
}

void CHexagonalGrid::DeleteCell(const CHexagonalCell& cell) {
    if (!m_DicMap) return;
    // A cell thrown out for standing on a taken index must not take the first one with it.
    const auto found = m_DicMap->find(cell.GetIndex());
    if (found != m_DicMap->end() && found->second.Get() == &cell) m_DicMap->erase(found);
}

void CHexagonalGrid::AddChildrenCells() {
    for (const Handle<CHexagonalCell>& cell : GetNode()->GetComponentsInChildren<CHexagonalCell>()) {
        try {
            AddCell(cell->GetIndex(), cell);
        } catch (const std::invalid_argument& error) {
            CDebug::LogError(error.what());
            cell->GetNode()->DestroyNow();
        }
    }
}

// Within the grid, links are set only here. After cells are added or replaced, this has to run
// again for the links to reflect the change.
void CHexagonalGrid::UpdateNeighboursCell() {
    if (!m_DicMap) return;
    for (auto& [index, cell] : *m_DicMap)
        if (cell) cell->SetLinkedNodes(GetNeighboursCell(index));
}

void CHexagonalGrid::InitializeDataAndHide(int, bool bStartVisible) {
    CheckIsInitialised();
    for (auto& [index, cell] : *m_DicMap) {
        if (!cell) continue;
        cell->InitData(CPveRemainsDataManager::Instance().GetNodeTempletData(cell->GetNodeID()));
        cell->InitMaterial();
        cell->SetStateHide(false);
        if (bStartVisible) cell->SetStateVisible();
    }
}

void CHexagonalGrid::Release() {
    if (!m_DicMap) return;
    for (auto& [index, cell] : *m_DicMap)
        if (cell) cell->Release();
    // Only the entries go; the map itself stays in existence. CheckIsInitialised therefore sees a
    // grid that is already set up, and later lookups find it empty instead of collecting the
    // children again.
    m_DicMap->clear();
}

void CHexagonalGrid::ShowMap() { GetNode()->SetActive(true); }

void CHexagonalGrid::HideMap() { GetNode()->SetActive(false); }

bool CHexagonalGrid::HaveCell(HexIndex index) {
    CheckIsInitialised();
    return m_DicMap->contains(index);
}

Handle<CHexagonalCell> CHexagonalGrid::TryGetCellByIndex(HexIndex index) {
    CheckIsInitialised();
    const auto found = m_DicMap->find(index);
    return found == m_DicMap->end() ? nullptr : found->second;
}

Handle<CHexagonalCell> CHexagonalGrid::GetCellByIndex(HexIndex index) {
    CheckIsInitialised();
    return m_DicMap->at(index);
}

Handle<CHexagonalCell> CHexagonalGrid::FirstCell(const std::function<bool(const CHexagonalCell&)>& test) const {
    if (!m_DicMap) return nullptr;
    // The scan takes the first match in map order, so if two cells carry the same node ID, GetCell
    // returns whichever comes first. IsExistCellID detects such duplicates.
    for (const auto& [index, cell] : *m_DicMap)
        if (cell && test(*cell)) return cell;
    return nullptr;
}

Handle<CHexagonalCell> CHexagonalGrid::GetCell(int nNodeID) const {
    return FirstCell([&](const CHexagonalCell& cell) { return cell.GetNodeID() == nNodeID; });
}

Handle<CHexagonalCell> CHexagonalGrid::GetStartCell() const { return m_nStartID == 0 ? nullptr : GetCell(m_nStartID); }

Handle<CHexagonalCell> CHexagonalGrid::GetHaveTargetHexagonalCell(int nNodeID) const {
    return FirstCell([&](const CHexagonalCell& cell) { return cell.IsBlockNode && cell.TargetNodeID == nNodeID; });
}

bool CHexagonalGrid::IsExistCellID(const CHexagonalCell& cell) const {
    return bool(FirstCell(
        [&](const CHexagonalCell& other) { return &other != &cell && other.GetNodeID() == cell.GetNodeID(); }));
}

int CHexagonalGrid::GetVisibleNodeCount() const {
    if (!m_DicMap) return 0;
    return int(std::ranges::count_if(
        *m_DicMap, [](const auto& entry) { return entry.second && entry.second->State() != HEXACELL_STATE::HIDE; }));
}

int CHexagonalGrid::GetNumberOfCells() {
    CheckIsInitialised();
    return int(m_DicMap->size());
}

int CHexagonalGrid::GetMaximumValency() {
    CheckIsInitialised();
    // This counts offsets, not existing cells: 8 with the default axes, six around the cell and
    // one each for the layers above and below.
    return int(m_ConnexAxes.size());
}

CHexagonalGrid::CellMap& CHexagonalGrid::GetEnumerator() {
    CheckIsInitialised();
    return *m_DicMap;
}

std::vector<Handle<CHexagonalCell>> CHexagonalGrid::GetNeighboursCell(HexIndex index) const {
    std::vector<Handle<CHexagonalCell>> cells;
    if (!m_DicMap) return cells;
    for (const HexIndex& offset : m_ConnexAxes) {
        const auto found = m_DicMap->find(index + offset);
        // Missing neighbours are dropped, so a place in the result does not tell the direction.
        // GetNeighboursIndex keeps one entry per offset, in the order of m_ConnexAxes, whether or
        // not a cell is there.
        if (found != m_DicMap->end() && found->second) cells.push_back(found->second);
    }
    return cells;
}

std::vector<Handle<CHexagonalCell>> CHexagonalGrid::GetNeighboursCell(const CHexagonalCell& cell) const {
    return GetNeighboursCell(cell.GetIndex());
}

std::vector<HexIndex> CHexagonalGrid::GetNeighboursIndex(HexIndex index) const {
    std::vector<HexIndex> indexes;
    for (const HexIndex& offset : m_ConnexAxes) indexes.push_back(index + offset);
    return indexes;
}

std::vector<Handle<CHexagonalCell>> CHexagonalGrid::GetCellsFromRotate(const CHexagonalCell& cell,
                                                                       int rotateIndex) const {
    std::vector<std::pair<int, Handle<CHexagonalCell>>> ray;
    if (!m_DicMap) return {};
    const HexIndex from = cell.GetIndex();
    for (const auto& [index, other] : *m_DicMap) {
        int order = 0;
        if (other && OnRay(rotateIndex, from.x, from.z, index.x, index.z, order)) ray.emplace_back(order, other);
    }
    // Cells on different layers can share an order value; the stable sort leaves those in map
    // order.
    std::ranges::stable_sort(ray, {}, &std::pair<int, Handle<CHexagonalCell>>::first);
    std::vector<Handle<CHexagonalCell>> cells;
    for (auto& [order, other] : ray) cells.push_back(other);
    return cells;
}

Vec3 CHexagonalGrid::Origin() const { return GetNode()->Position(); }

Vec3 CHexagonalGrid::GetLocalPositionCell(HexIndex index) const {
    // With spacing 1 and the default axes, index (1, 0, 1) lands at about (2.598, 0, 1.5). Spacing
    // scales the height of the layers too.
    return TransformPoint(GetMatrixGridToLocalPosition(), ToPoint(index)) * Spacing();
}

Vec3 CHexagonalGrid::GetPositionCell(HexIndex index) const { return Origin() + GetLocalPositionCell(index); }

HexIndex CHexagonalGrid::GetIndexByPosition(Vec3 position) const {
    // The offset is first rounded to whole units and only then taken through the inverse matrix.
    // At spacing 1, (2.598, 0, 1.5) from the origin becomes (3, 0, 2), then about (1.07, 0, 1.33),
    // and so index (1, 0, 1). Spacing must not be zero, as it divides here.
    const HexIndex rounded = RoundToIndex((position - Origin()) / Spacing());
    return RoundToIndex(TransformPoint(glm::inverse(GetMatrixGridToLocalPosition()), ToPoint(rounded)));
}

Handle<CHexagonalCell> CHexagonalGrid::TryGetCellByPosition(Vec3 position) {
    return TryGetCellByIndex(GetIndexByPosition(position));
}

Vec3 CHexagonalGrid::TransformPositionToGridPosition(float x, float y, float z) const {
    return GetPositionCell(GetIndexByPosition({x, y, z}));
}

Quat CHexagonalGrid::GetDefaultRotation() const { return Euler(m_DefaultRotation); }

void CHexagonalGrid::UpdateColliderSize(Vec3& size, Vec3& centre) const {
    if (!m_DicMap) return;
    // Once the map exists, both outputs are reset first, so a grid with every cell hidden reports
    // zero size and centre.
    size = centre = Vec3(0);
    bool first = true;
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (const auto& [index, cell] : *m_DicMap) {
        if (!cell || cell->State() == HEXACELL_STATE::HIDE) continue;
        const Vec3 at = cell->GetNode()->Position();
        // The first shown cell seeds the limits; starting from 0 would stretch the bounds to the
        // world origin.
        if (first) {
            minX = maxX = at.x;
            minZ = maxZ = at.z;
            first = false;
        }
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        minZ = std::min(minZ, at.z);
        maxZ = std::max(maxZ, at.z);
    }
    if (first) return;
    // The bounds run between cell centres, so a single shown cell has zero size. Centres from 0 to
    // 6 in x and -2 to 4 in z give size (6, 0, 6) and centre (3, 0, 1).
    size = {maxX - minX, 0, maxZ - minZ};
    centre = {minX + (maxX - minX) * 0.5f, 0, minZ + (maxZ - minZ) * 0.5f};
}
