#pragma once

#include "base/ordered_map.h"
#include "data/loader/record_type.h"
#include "features/events/event_game_data.h"

struct CEventGlobalNodeTemplet;

/// What the event information says of the global board.
struct WSEventGameGlobalData : WSEventGame {
    std::vector<int> EventGlobalNodeIDList;
    REFLECT(WSEventGameGlobalData, EventGlobalNodeIDList)
};

/// One slot of the board window.
struct CEventGlobalNodeData {
    int NodeID = 0;  ///< 0 for an empty slot.
    int Column = 0;
    int Row = 0;  ///< 1 to 7.
    bool IsPurchasable = false;
    bool IsGetReward = false;
    bool CanGetReward = false;
    bool IsSelected = false;
    std::vector<Shared<CEventGlobalNodeData>> NextNodeDataList;
    std::vector<Weak<CEventGlobalNodeData>> PreviousNodeDataList;
};

/// A board of columns of nodes. A node opens once it has no predecessor or one of them is taken; a chain of untaken
/// nodes can be taken at once for the sum of its prices.
class CEventGameData_Global : public CEventGameData {
public:
    CEventGameData_Global(int eventGameID, const WSEventGameGlobalData& game);

    bool IsGetReward(int nodeID) const;
    bool IsNodeLocked(int nodeID) const;
    /// With the cheapest chain before it.
    bool IsPurchasable(int nodeID) const;
    /// Some node is open now and its own price is covered.
    bool CheckIsNotice() const;
    /// Takes the new ones; the red dot waits for the point update that follows.
    void SetRewardNodeList(const std::vector<int>& nodeIDs);
    void RefreshNeedPoint();
    /// Null for a node that has no need value.
    std::optional<int> NeedPoint(int nodeID) const;
    /// 0 for a node that is in no column.
    int NodeColumn(int nodeID) const { return m_NodeColumnDic.ValueOr(nodeID); }

    void OpenUI() override;
    bool IsNotice() const override { return m_bEnableGetReward; }
    void SetEventGamePoint(int point) override;

    std::vector<int> GlobalRewardNodeList;  ///< Taken.

private:
    OrderedMap<int, int> m_NeedPointsByNode;
    OrderedMap<int, int> m_NodeColumnDic;
    OrderedMap<int, Row<CEventGlobalNodeTemplet>> m_CurrentNodeDic;
    bool m_bEnableGetReward = false;
};
