#pragma once

#include "base/ordered_map.h"
#include "base/ordered_set.h"
#include "battle/rules/team_type.h"
#include "data/battle/buff_records.h"
#include "data/table.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/monad_gate/monad_gate_node_data.h"
#include "foundation/data_manager.h"

class CCharacterBattle;
class CCharacterData;
class CMissionTaskData;
struct CBuffTemplet;

/// The monad gate: the theme and grade, the route in play with its characters, and what the account has collected.
/// A pointer to a wire record that a query gives ends with the next answer.
class CMonadGateData : public CBaseData {
public:
    REFLECT(CMonadGateData)

    using Characters = std::vector<Shared<CCharacterData>>;
    using EnchantNodes = RowList<CMonadGateEnchantNodeTemplet>;

    /// The device's draws, shared by every account on it.
    static constexpr auto m_NodeStageKey = "StoredNodeStageKey";
    static constexpr auto m_LastNodeEventKey = "LastNodeEventKey";

    void Initialize() override;
    void Release() override;
    /// A route that is not finished makes its theme the active one.
    Routine RequestMonadGateInfo();

    // The theme and its grades

    /// The active theme, or else the one remembered on this device.
    int GetThemeID() const { return IsThemeActive() ? m_ThemeID : m_CacheThemeID; }
    bool IsThemeActive() const { return m_ThemeID != 0; }
    bool HasThemeID(int themeID) const;
    void SetTheme(int themeID) { m_ThemeID = themeID; }
    void SetCacheTheme(int themeID);
    void InitThemeID() { m_ThemeID = m_CacheThemeID = 0; }
    const WSMonadGateData* GetThemeData() const;
    Row<CMonadGateThemeTemplet> GetCurrentThemeTemplet() const;
    int GetRemainPlayCount() const;
    int64_t GetMonadGateAssetArtifactCount() const;
    int64_t GetMonadGateAssetEnchantCount() const;
    const WSResetTemplateData* GetResetTemplateData(RESET_TYPE type) const;

    int GetGrade() const;
    int GetMaxGrade() const;
    int GetClearMaxGrade() const { return GetMaxGrade() - 1; }
    Row<CMonadGateDepthTemplet> GetCurrentGradeTemplet() const { return DepthOf(GetGrade()); }
    Row<CMonadGateDepthTemplet> GetNextDepthTemplete() const { return DepthOf(GetGrade() + 1); }
    RowList<CMonadGateDepthTemplet> GetCurrentGradeTemplets() const;
    /// The last route completed has opened a new grade.
    bool IsCompleteAllRoute() const { return m_CacheGradeLevelUp; }
    void InitCacheGradeLevelUp() { m_CacheGradeLevelUp = false; }
    std::string GetGradeLevelUpDesc() const;

    // Routes

    const WSMonadGateRouteData* GetPlayRouteData() const;
    bool IsRouteActive() const { return GetPlayRouteData() != nullptr; }
    /// 1 while none is in play.
    int GetRouteID() const { return IsRouteActive() ? GetPlayRouteData()->RouteID : 1; }
    int ActiveRouteGuage() const { return IsRouteActive() ? GetPlayRouteData()->Gauge : 0; }
    /// Those who joined the route in play as reinforcements, as the server counted them.
    void AddJoinCount(int count);
    int ActiveRouteReportExp() const { return IsRouteActive() ? GetPlayRouteData()->ReportExp : 0; }
    /// The routes of the grade that the server offers.
    RowList<CMonadGateRouteTemplet> GetCurrentRouteTemplet() const;
    bool IsCompleteRoute(int routeID) const;
    const std::vector<WSMonadGateNodeData>& Nodes() const { return m_MonadGateNodeList; }
    const std::vector<WSMonadItemDataType>& GetMonadGateItemList() const { return m_MonadGateItemList; }
    bool HasItemInInventory(int itemID) const;
    /// The node request that waits for its battle to be won.
    Shared<CWebREQ_MonadGateGetNode> GetLastSelectNodeRequest() const { return m_LastSelectNodeRequest; }
    void SetLastSelectNodeRequest(Shared<CWebREQ_MonadGateGetNode> request) { m_LastSelectNodeRequest = request; }

    // From the answers

    void SetMonadGateInfo(const CWebRES_MonadGateInfo& answer);
    void SetMonadGateInfo(const CWebRES_MonadGateGetNode& answer);
    void SetMonadGateInfo(const CWebRES_MonadGateGetArtifact& answer);
    void SetMonadGateTmemeStartData(const CWebRES_MonadGateThemeStart& answer);
    void SetMonadGateRouteStartData(const CWebRES_MonadGateRouteStart& answer, int routeID);
    void SetMonadGateRouteCompleteData(const CWebRES_MonadGateRouteComplete& answer);
    void SetMonadGateGradeChange(const CWebRES_MonadGateGradeChange& answer);
    void SetMonadGateRouteResetAll(const CWebRES_MonadGateRouteResetAll& answer);
    void SetMonadGateCubeSelect(const CWebRES_MonadGateCubeSelect& answer);
    void SetMonadGateRewardPreview(const CWebRES_MonadGateRouteRewardPreview& answer);
    void SetMonadGateEnchant(const CWebRES_MonadGateEnchant& answer);
    void SetDeck(const CWebRES_MonadGateDeckUpdate& answer);
    void SetCharacterList(const std::optional<std::vector<WSMonadGateCharacterData>>& characters);
    void SetCubeList(const std::optional<std::vector<WSMonadGateCubeData>>& cubes);
    void SetResetTemplateData(const std::optional<WSResetTemplateData>& entry);
    void ClearRouteData();

    // Red dots

    bool ShowRedDot() const;
    /// Wider than `CanPurchaseEnchantNode`: a link in either direction counts.
    bool ShowRedDotEnchant() const;
    static bool ShowRedDotMission();
    static bool ShowRedDotReport();

    // The grid. Its stages are drawn on the device, and kept there until the next route starts.

    /// Row by row, with null where there is no node. Empty without a route in play, or if a stage group has no stages.
    std::vector<Shared<CMonadGateNodeData>> GetMonadGateNodeDatas();
    /// No node of the route in play has been visited.
    bool IsEmptyNode() const;
    int GetRandomStage(int nodeKey) const { return m_NodeStageDic.ValueOr(nodeKey); }
    /// The first draw stays.
    void SetRandomStage(int nodeKey, int stageID) { m_NodeStageDic.emplace(nodeKey, stageID); }
    void ResetRandomStage() { m_NodeStageDic.clear(); }
    void LoadRandomStageAndEvent();
    /// Once a node has been visited, what is stored stays.
    void SaveRandomStage() const;
    void ClearRandomStage();
    void SaveRandomEvent(Row<CMonadGateEventTemplet> event);
    static void SetCacheBattleNodeStageSelectID(int nodeID, int stageID, int row);

    /// The node whose battle is being prepared or fought.
    void SetLastBattleNode(Shared<CMonadGateNodeData> node);
    Row<CMonadGateNodeTemplet> GetLastBattleNodeTemplet() const;
    Row<CMonadGateNodeStageTemplet> GetLastBattleNodeStageTemplet() const;
    void ClearLastBattle(bool warn = false);

    // The run's characters, whose UID is their character id

    const WSMonadGateCharacterData* GetMonadCharacterData(int id) const { return m_MonadGateCharacterDic.Find(id); }
    std::vector<WSMonadGateCharacterData> GetMonadCharacterAllDataList() const {
        return m_MonadGateCharacterDic.Values();
    }
    /// The same objects until the characters or the battle node change.
    Characters GetCharacterDatas();
    Shared<CCharacterData> GetCharacterData(int64_t uid);
    void ClearTempCharacterData() { m_TempCharacterDataDic.clear(); }
    /// Keeps the characters as they are, for the comparison after a growth step.
    void StorePrevCharacterDatas() { m_StoredCharacterData = GetCharacterDatas(); }
    Shared<CCharacterData> GetPrevCharacterDatas(int id) const;
    static uint8_t GetSkillLevelFromCharacterLevel(int level) { return uint8_t(std::min(level / 20 + 1, 5)); }
    const WSMonadGateDeckData* GetNodeDeck(int num) const;
    /// Rebuilds the player's monad gate team from deck 0.
    void RefrershDeck() const;
    int GetArtifactPower() const;
    int GetTeamBattlePower() const;

    // Battle buffs. An unknown buff id is logged and keeps its place as an empty entry.

    /// From artifacts, the route, the gauge and enchant nodes, in that order. None without a battle node.
    RowList<CBuffTemplet> GetApplyBuffByCharacter(const Shared<CCharacterData>& character, TEAM_TYPE team, bool isBoss,
                                                  bool isRandomOne) const;
    RowList<CBuffTemplet> GetApplyBuffByCharacter(const CCharacterBattle* unit, bool isRandomOne) const;
    /// Only the route's, whoever the enemy is: the character and the flags make no difference.
    RowList<CBuffTemplet> GetApplyBuffByCharacterEnemy(const Shared<CCharacterData>& character = nullptr,
                                                       bool isBoss = false, bool isRandomOne = false) const;
    /// These two give text keys.
    std::vector<std::string> GetCurrentThemeBuffDescList() const { return GetBuffStringList(ThemeRule()); }
    std::vector<std::string> GetBuffStringList(Row<CMonadGateThemeRuleTemplet> rule) const;

    // Artifacts and cubes

    bool IsOwendArtifact(int id) const { return HasArtifact(id, &WSMonadGateArtifactArchiveData::IsArchive); }
    bool IsPlayingArtifact(int id) const { return HasArtifact(id, &WSMonadGateArtifactArchiveData::IsPlay); }
    RowList<CMonadGateArtifactTemplet> GetArtifactList() const;
    /// Those saved for later runs.
    RowList<CMonadGateArtifactTemplet> GetFilterOwnedArtifacts() const;
    /// Those in play, each at its highest level.
    RowList<CMonadGateArtifactTemplet> GetArtifactsTempletInNode() const;
    std::vector<WSMonadGateArtifactArchiveData> GetSelectableArtifacts() const;

    std::vector<WSMonadGateCubeData> GetCubeList() const;
    bool IsPlayCube() const { return !m_MonadGateCubeList.empty() && GetRemainCount() > 0; }
    int GetRemainCount() const;
    /// The cube whose battle is under way, or -1.
    static int GetCubePositionGroupID();
    static void SetCubePositionGroupID(int position);

    // Enchant nodes of the theme

    bool IsOwnedEnchantNode(int id) const { return m_MonadGateEnchantSet.contains(id); }
    EnchantNodes GetEnchantNodeList() const;
    OrderedMap<int, Row<CMonadGateEnchantNodeTemplet>> GetMonadGateEnchantNodeTempletDic() const;
    EnchantNodes GetOwnedEnchantNodeList() const;
    int GetTotalEnchantCount() const { return int(GetOwnedEnchantNodeList().size()); }
    bool CanPurchaseEnchantNode(Row<CMonadGateEnchantNodeTemplet> node) const;
    /// Empty without the node or its buff.
    static std::string GetEnchantInfoDesc(Row<CMonadGateEnchantNodeTemplet> node);
    /// One line for each stat, and for each family of buffs, with the values summed.
    std::vector<std::string> GetOwnedEncahntInfoStatList() const;
    std::vector<std::string> GetOwnedEncahntInfoBuffList() const;
    std::vector<std::string> GetOwnedEncahntInfoMergeList() const;

    // What the last node or cube added to the route's reward

    void SettingRewardData(std::optional<WSRewardData>& reward) const;
    void CalculateRewardChange(const std::optional<WSRewardData>& earlier);
    void SetMonadGateChangedReward(std::optional<WSRewardData> reward) { m_ChangedRewardData = std::move(reward); }
    RewardInfoList GetMonadGateChangedRewardInfo(bool clear);

    // The report as the player last saw it

    /// Whether there is none yet. If the progress has gone back, it is first taken anew.
    bool IsInitCacheReportExp();
    void InitCacheReportExp();
    /// The report has moved on since.
    bool IsRefreshCacheReportExp() const;
    int GetCacheReportMissionTaskID() const { return m_CacheCurrentReportMissionTaskID; }
    int GetCacheTotalReportMissionTaskID() const { return m_CacheTotalReportMissionTaskID; }
    int64_t GetCacheReportValue() const { return m_CacheCurrenReportValue; }
    /// The theme's report tasks, in the order of their targets.
    std::vector<Shared<CMissionTaskData>> GetReportTasks() const { return ReportTasks(); }

    std::optional<WSRewardData> m_ChangedRewardData;

    // What the windows and the battle leave for each other.
    int m_savedCubeBattleResult = 0;  ///< 1 cleared, 2 given up.
    Row<CMonadGateEventTemplet> m_savedEventNodeTemplet;
    std::pair<int, int> m_savedEventColRow;
    int m_savedBattleWinEventID = 0;
    bool m_IsEventBattleWin = false;
    int m_CacheClearEffecNodeID = 0;

private:
    /// A number among the device's preferences, under a key that holds the account's UID at "{0}".
    static int64_t LoadNumber(std::string_view key, int64_t fallback = 0);
    static void StoreNumber(std::string_view key, int64_t value);

    void LoadReportCache();
    Row<CMonadGateDepthTemplet> DepthOf(int grade) const;
    Row<CMonadGateRouteTemplet> PlayRoute() const;
    Row<CMonadGateThemeRuleTemplet> ThemeRule() const;
    Row<CMonadGateNodeStageTemplet> DrawStage(int nodeKey, int stageGroupID);
    bool HasArtifact(int id, uint8_t WSMonadGateArtifactArchiveData::* flag) const;
    /// In the order of their targets.
    std::vector<Shared<CMissionTaskData>> ReportTasks() const;

    int m_ThemeID = 0;
    int m_CacheThemeID = 0;
    int m_CacheCurrentReportMissionTaskID = 0;
    int64_t m_CacheCurrenReportValue = 0;
    int m_CacheTotalReportMissionTaskID = 0;
    bool m_CacheGradeLevelUp = false;
    std::vector<WSResetTemplateData> m_ResetTemplateList;
    std::vector<WSMonadGateData> m_MonadGateList;
    std::vector<WSMonadGateDeckData> m_MonadGateDeckList;
    std::vector<WSMonadGateNodeData> m_MonadGateNodeList;
    std::vector<WSMonadGateRouteData> m_MonadGateRouteList;
    std::vector<WSMonadGateArtifactArchiveData> m_MonadGateArtifactArchiveList;
    OrderedSet<int> m_MonadGateEnchantSet;
    std::vector<WSMonadItemDataType> m_MonadGateItemList;
    std::vector<WSMonadGateCubeData> m_MonadGateCubeList;
    OrderedMap<int, WSMonadGateCharacterData> m_MonadGateCharacterDic;
    OrderedMap<int, Shared<CCharacterData>> m_TempCharacterDataDic;
    Shared<CWebREQ_MonadGateGetNode> m_LastSelectNodeRequest;
    OrderedMap<int, int> m_NodeStageDic;  ///< By column times 10 plus row.
    Characters m_StoredCharacterData;
    Shared<CMonadGateNodeData> m_BattleNodeData;
};
