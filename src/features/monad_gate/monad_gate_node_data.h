#pragma once

#include "data/modes/monad_gate_records.h"

/// One cell of a route's grid. Columns and rows count from 1.
class CMonadGateNodeData {
public:
    static constexpr int RowCount = 10;

    CMonadGateNodeData(int column, int row) : m_Column(column), m_Row(row) {}

    /// The stage group that this column has in that row; 0 for none.
    int GetRowStageID(int row) const;
    /// The row as the server counts it.
    uint8_t GetRowIndex() const { return uint8_t(m_Row - 1); }

    int m_Column;
    int m_Row;
    std::vector<int> m_nextNodeRowRelative;  ///< The row offsets of the links into the next column.
    std::vector<int> m_nextNodeRow;          ///< The rows where they meet a node; the map fills this.
    Row<CMonadGateNodeTemplet> m_Templet;
    Row<CMonadGateNodeStageTemplet> m_stageTemplet;
};
