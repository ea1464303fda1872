#pragma once

#include "base/handle.h"
#include "base/ordered_map.h"
#include "data/battle/buff_records.h"
#include "data/modes/irregular_records.h"
#include "data/table.h"
#include "net/wire/irregular_records.h"
#include "net/wire/reward_records.h"

class CCharacterBattle;
class CInfiltrateNodeItem;
class CUIInfiltrateItemSlot;
class Text;
struct CWebRES_IrregularInfiltrateReset;
struct CWebRES_IrregularInfo;

/// A visited node of the current floor.
struct CInfiltrateNodeData {
    CInfiltrateNodeData(int nodeID, int sanctumID);

    Row<CIrregularInfiltrateNodeTemplet> m_Templet;
    int m_nNodeTempletID;
    int m_nSelectSanctumID;  ///< The item placed here, or 0.
    bool m_bClear = true;
};

struct CInfiltrateItem {
    CInfiltrateItem(int id, int count);

    INFILTRATE_ITEM_TYPE Type() const { return m_Templet ? m_Templet->ItemType : INFILTRATE_ITEM_TYPE::IIT_NONE; }

    int m_nID;
    int m_nCount;
    Row<CIrregularInfiltrateItemTemplet> m_Templet;
};

/// The satellite attacks of one battle.
struct CInfiltrateSatelliteDungeonData {
    CInfiltrateSatelliteDungeonData();

    /// Read from the game constants once.
    int MaxCoolTime() const;

    int HaveCount;
    int UseCount = 0;
    int RemainCoolTime = 0;
    mutable int m_MaxCoolTime = -1;
};

/// What a talk node hands to the story popup.
struct CInfiltrateSpotData {
    int m_InfiltrateEventTempletID = 0;
    int m_NodeID = 0;
    Handle<CInfiltrateNodeItem> m_NodeItem;
    bool m_bShowBattle = false;
};

/// One row of a node's list of erosion buffs.
struct CInfiltrateBuffUIData {
    CInfiltrateBuffUIData() = default;
    explicit CInfiltrateBuffUIData(const CIrregularInfiltrateNodeTemplet& node);

    /// A node without a description or an element has no row.
    static void AddBuffUIData(const CIrregularInfiltrateNodeTemplet& node, std::vector<CInfiltrateBuffUIData>& rows);

    std::string m_strDesc;
    CHARACTER_ELEMENT_TYPE m_ElementType = CHARACTER_ELEMENT_TYPE::CET_NONE;
    bool m_bEnableCancel = false;
    bool m_bCanceled = false;
};

/// The infiltrate board: the cleared nodes of the current floor, its sanctums, and the board items held.
class CInfiltrate {
public:
    using Elements = std::vector<CHARACTER_ELEMENT_TYPE>;

    void Init(const CWebRES_IrregularInfo& answer);
    void Init(const CWebRES_IrregularInfiltrateReset& answer);
    void SetTalkEvents(const std::vector<WSIrregularInfiltrateEventData>& events);
    /// On a restart: the next answer rebuilds the board, and the first entry has already been shown.
    void Clear();

    // Nodes, areas and floors

    /// With `create`, a node that has no entry gets one, and so counts as cleared.
    Shared<CInfiltrateNodeData> GetNodeData(int nodeID, bool create = false);
    bool IsClearNode(int nodeID) const;
    /// A battle at the selected node was won: clears it, and spends the antibody of the team.
    void ClearSelectedNode();
    bool IsOpenArea(int areaID, bool showReason = false) const;
    /// Says nothing of the node's area.
    bool IsOpenNode(const CIrregularInfiltrateNodeTemplet& node, bool showReason = false) const;
    bool IsClearFloor() const { return m_SelectFloorTemplet && IsClearNode(m_SelectFloorTemplet->ClearFloorNodeID); }
    bool IsOpenIrregularChase() const { return m_nCurrentGroupLevel > 1; }

    /// The preference that holds 1 once a floor's opening scenario has been shown. The next two read it.
    static std::string StartScenarioKey(int scenarioID);
    int GetInfiltrateStartScenarioID() const;
    int GetInfiltrateMaxScenarioID() const;

    // Items

    int GetSatelliteCount() const;
    RowList<CIrregularInfiltrateItemTemplet> GetSanctumTempletList() const;
    Shared<CInfiltrateItem> GetAntiBodyRecoveryItem() const { return FirstItem(INFILTRATE_ITEM_TYPE::IIT_ANTIBODY); }
    /// What the item slots show, in order.
    std::vector<Shared<CInfiltrateItem>> GetSlotItems() const;
    /// Fills the slots in order with `GetSlotItems`; the slots past the last item are hidden.
    void SetItemSlot(const std::vector<Handle<CUIInfiltrateItemSlot>>& slots) const;
    /// Tells the player why not.
    bool BuyEnable(int itemID) const;
    void BuyItem(const WSIrregularInfiltrateItemData& bought);
    void AddItem(const std::vector<WSIrregularItemData>& gained);
    /// Uses one of each, whatever its `Quantity`.
    void DeleteItem(const std::vector<WSDungeonUseItemData>& used);

    // Antibody and hunters

    static int m_nDailyMaxAntiBody();
    static std::vector<int> m_HunterCharacterIDList();
    static std::vector<int> m_HunterBuffIDList();
    /// -1 for a character that the player does not own.
    static int GetCharacterRemainInfectionRate(int64_t characterUID);
    static void SetAntiBodyTextColor(Handle<Text> text, int remaining);

    // The conditions of a battle

    /// The elements whose erosion buffs the area's sanctums cancel.
    Elements GetSantumIgnoreElementTypeList(int areaID) const;
    /// Those, and the ones that the held item cancels.
    Elements GetIgnoredElements(int areaID) const;
    int GetNodeErosionRate(int nodeID) const;
    /// None outside an infiltrate battle.
    RowList<CBuffTemplet> GetApplyBuffByCharacter(const CCharacterBattle* unit) const;
    /// What a unit gets at the selected node. A buff may come more than once.
    RowList<CBuffTemplet> GetSelectedNodeBuffs(ErosionTarget target, int characterID) const;
    /// Attack, defence, hit points and speed of the enemies at the selected node.
    std::array<int, 4> GetSpawnAdventageRates() const;
    /// The cancelled ones come last.
    std::vector<CInfiltrateBuffUIData> GetBattleNodeBuffUIDataList(int nodeID) const;

    OrderedMap<int, Shared<CInfiltrateNodeData>> m_NodeDataDic;
    std::optional<std::vector<int>> m_LockAreaList;  ///< Areas not yet seen to open; the board scene makes the list.
    int m_nCurrentGroupLevel = 0;
    Row<CIrregularInfiltrateFloorTemplet> m_SelectFloorTemplet;
    Row<CIrregularInfiltrateNodeTemplet> m_SelectNodeTemplet;
    bool m_bShowComplete = false;
    bool m_bClearDungeon = false;
    bool m_bFirstEnter = true;
    OrderedMap<int, Shared<CInfiltrateItem>> m_ItemDic;
    OrderedMap<int, int> m_TalkEventDic;  ///< The event group of each talk node.
    Elements m_IgnoreBuffElementList;
    std::vector<std::string> m_ItemUserBuffIDList;
    std::vector<std::string> m_ItemEnemyBuffIDList;
    std::vector<std::string> m_ItemBossBuffIDList;
    OrderedMap<int, std::vector<int>> m_UsedSanctumDic;  ///< The sanctums that cover each area.

private:
    // The constants behind the antibody and hunter accessors, read from the game constants on first use.
    std::optional<std::vector<int>> _HunterCharacterIDList;
    int _nDailyMaxAntiBody = -1;
    std::vector<int> _HunterBuffIDList;  ///< Read again while the constant gives none.

    Shared<CInfiltrateItem> FirstItem(INFILTRATE_ITEM_TYPE type) const;
    /// Adds to the held count, or holds a new item.
    Shared<CInfiltrateItem> Hold(int itemID, int count);
    void StartEffect(const CInfiltrateItem& item);
    void ClearItemBuffs();
    bool AreCleared(const std::vector<int>& nodeIDs) const;
    /// The battle's buffs count a missing link as an error; the spawn rates and the buff rows only warn of it.
    RowList<CIrregularInfiltrateNodeTemplet> UnclearedLinks(const CIrregularInfiltrateNodeTemplet& node,
                                                            bool missingIsError = false) const;
    /// Only the battle's buffs warn of a placed item without a record; the rates pass over it.
    RowList<CIrregularInfiltrateItemTemplet> Sanctums(int areaID, bool warnMissing = false) const;
};
