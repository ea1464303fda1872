#pragma once

#include "data/characters/growth_records.h"
#include "foundation/data_manager.h"
#include "net/wire/reward_records.h"

/// One node of the awakening board that a player has.
class CAwakeningNodeData {
public:
    /// Throws `std::invalid_argument` when the node or its level has no record.
    explicit CAwakeningNodeData(const WSGiftData& gift);

    void SetLevel(uint8_t level);
    int NodeID() const { return m_NodeTemplet->ID; }
    int NodeGroupID() const { return m_NodeTemplet->AwakeningGroupID; }
    Row<CCharacterAwakeningNodeTemplet> NodeTemplet() const { return m_NodeTemplet; }
    bool IsMaxLevel() const { return UpgradeLevel >= MaxLevel; }
    bool IsLocked() const { return true; }
    bool IsUpgradeable(bool showMessage) const;

    int UpgradeLevel = 0;
    bool IsLock = false;
    Row<CCharacterAwakeningLevelTemplet> LevelTemplet;  ///< Null after `SetLevel` with a level that has no record.
    int MaxLevel = 1;

private:
    Row<CCharacterAwakeningNodeTemplet> m_NodeTemplet;
};

using AwakeningNodes = std::vector<Shared<CAwakeningNodeData>>;

/// The shape of one page of the board: its main node and the nodes that hang from it. Nothing draws it yet.
struct CAwakeningNodeGraph {
    void SetGroupData() {}

    int GroupID = 0;
    int MainNodeID = 0;
    std::vector<int> NodeList;
};

/// One page of the board, with the nodes that the player has on it.
class CAwakeningGroup {
public:
    explicit CAwakeningGroup(Row<CCharacterAwakeningTemplet> templet);

    int GroupID() const { return m_Templet ? m_Templet->AwakeningGroupID : 0; }
    AWAKENING_TYPE AwakeningType() const { return m_Templet ? m_Templet->AwakeningType : AWAKENING_TYPE(0); }
    const AwakeningNodes& NodeList() const { return m_NodeDataList; }
    void AddNodeData(Shared<CAwakeningNodeData> node) { m_NodeDataList.push_back(std::move(node)); }
    void Clear() { m_NodeDataList.clear(); }

    /// The upgrades made, out of `TotalNodeCount`.
    int GetUpgradedNodeCount() const;

    bool IsOpen(bool showMessage) const;
    bool IsAnyEnchanceable() const { return true; }

    /// Counts the upgrades that the group's nodes allow in all.
    void SetGroupData();

    int TotalNodeCount = 0;
    Row<CCharacterAwakeningTemplet> m_Templet;
    RowList<CCharacterAwakeningNodeTemplet> m_NodeTemplets;
    OrderedMap<int, CAwakeningNodeGraph> m_GraphDic;

private:
    AwakeningNodes m_NodeDataList;
};

/// The account's awakening board, whose nodes strengthen every character. The server calls a node a gift.
class CAwakeningData : public CBaseData {
public:
    REFLECT(CAwakeningData)

    void Initialize() override;
    void Release() override;
    Routine RequestGiftInfo();

    // These three also bring the characters and the account's utility buffs up to date.
    void SetUserNodeDatas(const std::vector<WSGiftData>& gifts);
    /// An answer without a list changes nothing.
    void SetUserNodeDatas(const std::optional<std::vector<WSGiftData>>& gifts) {
        if (gifts) SetUserNodeDatas(*gifts);
    }
    void UpgradeNodeData(const WSGiftData& gift) { SetUserNodeDatas(std::vector{gift}); }
    void RestoreNodeDatas();

    /// False only for a node of the adventure licence, which is not kept here.
    bool SetNodeData(const WSGiftData& gift);

    void SetGiftRestoreCount(int count) { GiftRestoreCount = count; }

    /// Another player's nodes.
    static AwakeningNodes CreateNodeDataList(const std::vector<WSGiftData>& gifts);

    AwakeningNodes UserAwakeningNodeDataList() const { return m_AwakeningNodeDataDic.Values(); }
    Shared<CAwakeningNodeData> GetNodeData(int nodeID) const { return m_AwakeningNodeDataDic.ValueOr(nodeID); }
    Shared<CAwakeningGroup> GetGroupData(int id) const { return m_AwakeningGroupDic.ValueOr(id); }
    Shared<CAwakeningGroup> GetGroupData(AWAKENING_TYPE type) const;

    /// The board opens outward from its main nodes, along the connections of the nodes that the player has.
    bool IsNodeLocked(int nodeID) const;

    bool CanUpgrade(int nodeID) const;
    static bool IsEnoughMaterial(int nodeID, int currentLevel);
    bool CheckMainNodeLevel(int nodeID) const;
    static bool IsEnhanceable(int levelTempletID, bool showMessage);
    static bool IsEnhanceAble(int /*nodeID*/) { return true; }
    bool IsEnhanceableGroup(int id) const { return m_AwakeningGroupDic.contains(id); }
    bool IsAnyEnhanceable() const { return !m_AwakeningGroupDic.empty(); }

    int GiftRestoreCount = 0;  ///< How often the board has been reset.

private:
    int NodeLevel(int nodeID) const;
    void SetNodeUtilityDatas() const;
    void RefreshCharacterNodeData() const;

    OrderedMap<int, Shared<CAwakeningGroup>> m_AwakeningGroupDic;
    OrderedMap<int, Shared<CAwakeningNodeData>> m_AwakeningNodeDataDic;
};
