#pragma once

#include "base/color.h"
#include "data/enums/character_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/monad_gate_enums.h"
#include "data/loader/record_type.h"
#include "data/record.h"
#include "data/splitter.h"

/// One season of the monad gate.
struct CMonadGateThemeTemplet {
    int ID = 0;
    DateTime StartDateTime;
    std::string MonadGateImg;
    std::string MonadGateThumbnail;
    std::string MonadGateLobby;
    ASSET_TYPE MonadGateAsset_01{};  ///< Buys artifacts.
    ASSET_TYPE MonadGateAsset_02{};  ///< Buys enchant nodes.
    int RouteEndGetArtifactCount = 0;
    int MonadGateThemeRuleID = 0;
    std::string MonadGateThemeName;
    std::string MonadReportDesc;
    int Sort = 0;
    int MonadGateRoutePlayCount = 0;  ///< Plays a week.
    bool IsMonadGateRouteResetButton = false;
    REFLECT(CMonadGateThemeTemplet, ID, StartDateTime, MonadGateImg, MonadGateThumbnail, MonadGateLobby,
            MonadGateAsset_01, MonadGateAsset_02, RouteEndGetArtifactCount, MonadGateThemeRuleID, MonadGateThemeName,
            MonadReportDesc, Sort, MonadGateRoutePlayCount, IsMonadGateRouteResetButton)

    /// The start as the table writes it.
    std::string StartDate() const { return StartDateTime.ToString("G"); }
};

/// A theme's gauge. The buff and description lists have an entry for each band.
struct CMonadGateThemeRuleTemplet {
    int ID = 0;
    std::string MonadGateThemeRuleName;
    std::string MonadGateThemeRuleDesc;
    std::string MonadGateThemeRuleIcon;
    std::string ThemeRuleGaugeFillImage;
    int MonadGateThemeRuleGauge = 0;  ///< The maximum.
    int NodeMoveGaugeIncrease = 0;
    std::vector<int> GaugeBuffTriggerList;  ///< Where each band starts, ascending.
    std::vector<std::string> MonadGateThemeRuleGaugeBuff1List;
    std::vector<std::string> MonadGateThemeRuleGaugeBuff2List;
    std::vector<std::string> MonadGateThemeRuleGaugeBuffDesc1List;
    std::vector<std::string> MonadGateThemeRuleGaugeBuffDesc2List;
    REFLECT(CMonadGateThemeRuleTemplet, ID, MonadGateThemeRuleName, MonadGateThemeRuleDesc, MonadGateThemeRuleIcon,
            ThemeRuleGaugeFillImage, MonadGateThemeRuleGauge, NodeMoveGaugeIncrease, GaugeBuffTriggerList,
            MonadGateThemeRuleGaugeBuff1List, MonadGateThemeRuleGaugeBuff2List, MonadGateThemeRuleGaugeBuffDesc1List,
            MonadGateThemeRuleGaugeBuffDesc2List)

    /// Nothing below the first band.
    std::optional<size_t> GaugeBand(int gauge) const;
};

/// One grade of difficulty of a theme.
struct CMonadGateDepthTemplet {
    int ID = 0;
    int ThemeID = 0;
    int Grade = 0;  ///< From 1.
    std::string DepthName;
    std::string DepthDesc;
    int DepthMonsterLevelMin = 0;
    int DepthMonsterLevelMax = 0;
    int DepthRewardRatio = 0;  ///< Per mille.
    int DepthOpenStageID = 0;
    std::string LockDesc;
    bool IsDepthAppear = false;
    int DepthOpenPlayCount = 0;  ///< Plays needed at the grade before.
    REFLECT(CMonadGateDepthTemplet, ID, ThemeID, Grade, DepthName, DepthDesc, DepthMonsterLevelMin,
            DepthMonsterLevelMax, DepthRewardRatio, DepthOpenStageID, LockDesc, IsDepthAppear, DepthOpenPlayCount)

    float GetDepthRewardRatio() const { return float(DepthRewardRatio) * 0.001f; }
};

struct CMonadGateRouteTemplet {
    int ID = 0;
    int DepthID = 0;
    int StageRouteID = 0;
    std::string RouteName;
    std::vector<int> NodeGroupIDList;  ///< The server picks one for a run.
    int UIMonsterRespawn = 0;          ///< The spawn whose enemies the details show.
    std::vector<int> UIRecommandCharacterList;
    std::vector<std::string> UIRouteInfoIconList;
    std::string UIRouteInfoIconColorHex;
    std::vector<std::string> UIRouteInfoStringList;
    std::string RouteImage;
    Vec2 GetRoutePosition{};
    int MycharacterTeamsetCount = 0;  ///< How many own characters may be bought as reinforcements.
    ASSET_TYPE MycharacterTeamsetAssetType{};
    int MycharacterTeamsetAssetPrice = 0;
    std::vector<std::string> TeamRouteBuffList;
    std::vector<std::string> EnemyRouteBuffList;
    std::string RouteBuffDesc;
    int RequireStaminaValue = 0;
    REFLECT(CMonadGateRouteTemplet, ID, DepthID, StageRouteID, RouteName, NodeGroupIDList, UIMonsterRespawn,
            UIRecommandCharacterList, UIRouteInfoIconList, UIRouteInfoIconColorHex, UIRouteInfoStringList, RouteImage,
            As("RoutePositionStr", GetRoutePosition), MycharacterTeamsetCount, MycharacterTeamsetAssetType,
            MycharacterTeamsetAssetPrice, TeamRouteBuffList, EnemyRouteBuffList, RouteBuffDesc, RequireStaminaValue)

    /// An entry that is no colour is white. Read from `UIRouteInfoIconColorHex` the first time and kept. Main thread
    /// only.
    const std::vector<Color>& GetUIRouteInfoIconColorHexList() const;
    mutable std::optional<std::vector<Color>> m_UIRouteInfoIconColorHexList;
};

/// One column of a route's grid.
struct CMonadGateNodeTemplet {
    int ID = 0;
    int NodeGroupID = 0;
    int Column = 0;                      ///< From 1.
    std::array<int, 10> Rows{};          ///< The stage group of rows 1 to 10; 0 is no cell.
    std::vector<int> NextNodeIndexList;  ///< Row offsets of the links into the next column; empty is straight on.
    int MonadGateStageLevel = 0;
    int RecommendBattlePower = 0;
    int SpawnAdvantageRate_Atk = 0;
    int SpawnAdvantageRate_Def = 0;
    int SpawnAdvantageRate_HP = 0;
    int SpawnAdvantageRate_Spd = 0;
    REFLECT(CMonadGateNodeTemplet, ID, NodeGroupID, Column, As("Row#1", Rows), NextNodeIndexList, MonadGateStageLevel,
            RecommendBattlePower, SpawnAdvantageRate_Atk, SpawnAdvantageRate_Def, SpawnAdvantageRate_HP,
            SpawnAdvantageRate_Spd)
};

/// What a cell of the grid may turn out to be.
struct CMonadGateNodeStageTemplet {
    int ID = 0;
    int ThemeID = 0;
    int GroupID = 0;
    MONAD_GATE_NODE_TYPE NodeType{};
    std::string NodeName;
    std::string GateNodeImage;
    MONAD_NODE_COLOR FrameColor{};
    int DungeonID = 0;
    int EventGroupID = 0;
    std::string EndingImage;
    std::string EndingText;
    int RewardID = 0;
    int ArtifactSelectCount = 0;
    int ReportExp = 0;
    std::string EnddingBGM;
    int FirstClearRewardID = 0;
    REFLECT(CMonadGateNodeStageTemplet, ID, ThemeID, GroupID, NodeType, NodeName, GateNodeImage, FrameColor, DungeonID,
            EventGroupID, EndingImage, EndingText, RewardID, ArtifactSelectCount, ReportExp, EnddingBGM,
            FirstClearRewardID)
};

/// One scene of an event node.
struct CMonadGateEventTemplet {
    int ID = 0;
    int EventGroupID = 0;
    int EventActGroupID = 0;  ///< The step within the group.
    std::string NameID;
    std::string EventFaceIcon1;
    std::string EventDescID1;
    std::string EventFaceIcon2;
    std::vector<std::string> EventDescID2List;  ///< The label of each choice.
    MONAD_GATE_EVENT_TYPE EventType{};
    int DungeonID = 0;
    int NextNodeRow = 0;
    std::vector<int> MoveEventIDList;  ///< The scene that each choice leads to.
    int EventRewardID = 0;
    int CharacterLevelUp = 0;
    int CharacterEvolution = 0;
    int SelectCharacterCount = 0;
    std::vector<int> JoinCharacterIDList;
    int ThemeRuleGaugeValue = 0;
    int RequireThemeRuleGauge = 0;  ///< Needed to choose this scene, like RequireItemID.
    int GetKeyItemID = 0;
    int RequireItemID = 0;
    REFLECT(CMonadGateEventTemplet, ID, EventGroupID, EventActGroupID, NameID, EventFaceIcon1, EventDescID1,
            EventFaceIcon2, EventDescID2List, EventType, DungeonID, NextNodeRow, MoveEventIDList, EventRewardID,
            CharacterLevelUp, CharacterEvolution, SelectCharacterCount, JoinCharacterIDList, ThemeRuleGaugeValue,
            RequireThemeRuleGauge, GetKeyItemID, RequireItemID)

    // The lists as the table writes them; "0" for none.
    std::string EventDescID2() const { return CSplitter::Concat(EventDescID2List); }
    std::string MoveEventID() const { return CSplitter::Concat(MoveEventIDList); }
    std::string JoinCharacterID() const { return CSplitter::Concat(JoinCharacterIDList); }
};

/// No table fills this: the links come from CMonadGateNodeTemplet.
struct CMonadGateNodeLinkTemplet {
    int ID = 0;
    int NodeGroupID = 0;
    int NodeID = 0;
    int Row = 0;
    std::vector<int> NextLinkRowList;
    REFLECT(CMonadGateNodeLinkTemplet, ID, NodeGroupID, NodeID, Row, NextLinkRowList)
};

/// One level of an artifact.
struct CMonadGateArtifactTemplet {
    int ID = 0;
    int ArtifactRegionID = 0;
    std::string NameID;
    std::string DescID;
    std::string ArtifactImage;
    std::string IconName;
    CEnums::MONADGATE_CASTER_TYPE CasterType{};
    int SubCasterType = 0;    ///< With TEAM, the one character that it is for; 0 for all.
    int ArtifactGroupID = 0;  ///< Shared by the levels of one artifact.
    int ArtifactLevel = 0;
    ITEM_GRADE ArtifactGrade{};
    std::vector<std::string> OptionIDList;  ///< Its buffs.
    int AddBattlePower = 0;
    int ArtifactRate = 0;
    int ArtifactPrice = 0;
    REFLECT(CMonadGateArtifactTemplet, ID, ArtifactRegionID, NameID, DescID, ArtifactImage, IconName, CasterType,
            SubCasterType, ArtifactGroupID, ArtifactLevel, ArtifactGrade, OptionIDList, AddBattlePower, ArtifactRate,
            ArtifactPrice)
};

/// The artifacts that a theme offers.
struct CMonadGateArtifactRegionTemplet {
    int ID = 0;
    int ThemeID = 0;
    std::vector<int> ArtifactGroupIDList;  ///< Despite the name, matched against ArtifactRegionID.
    REFLECT(CMonadGateArtifactRegionTemplet, ID, ThemeID, ArtifactGroupIDList)
};

struct CMonadGateArtifactGroupTemplet {
    int ID = 0;
    int GroupID = 0;
    int ArtifactID = 0;
    int ArtifactRate = 0;
    REFLECT(CMonadGateArtifactGroupTemplet, ID, GroupID, ArtifactID, ArtifactRate)
};

struct CMonadGateCubeTemplet {
    int ID = 0;
    int GroupID = 0;
    int PositionGroupID = 0;
    glm::ivec2 GetMonadGateCubePosition{};
    MONAD_GATE_CUBE_TYPE MonadGateCubeType{};
    std::vector<int> ValueList;  ///< A battle cube's first is its dungeon.
    int Rate = 0;
    std::string IconName;
    REFLECT(CMonadGateCubeTemplet, ID, GroupID, PositionGroupID,
            Setter("MonadGateCubePosition", SetMonadGateCubePosition), MonadGateCubeType, ValueList, Rate, IconName)

    void SetMonadGateCubePosition(std::string_view text);
};

/// A lasting stat or buff, bought on the board of a theme.
struct CMonadGateEnchantNodeTemplet {
    int ID = 0;
    int ThemeID = 0;
    std::string NodeIconName;
    std::string NodeIconBgColorHex;
    std::string NodeNameID;
    std::string NodeDescID;
    glm::ivec2 GetNodePosition{};           ///< The column, and the place in it.
    std::vector<int> ConnectionNodeIDList;  ///< The nodes that owning this one opens.
    int RequirePoint = 0;
    int ApplyCharacterID = 0;  ///< The one character that a buff is for; 0 for all.
    ITEM_OPTION_TYPE OptionType{};
    STAT_TYPE StatType{};
    OPTION_APPLYING_TYPE ApplyingType{};
    int OptionValue = 0;
    std::string BuffID;
    int BuffType = 0;
    int BuffValue = 0;
    REFLECT(CMonadGateEnchantNodeTemplet, ID, ThemeID, NodeIconName, NodeIconBgColorHex, NodeNameID, NodeDescID,
            Setter("NodePosition", SetNodePosition), ConnectionNodeIDList, RequirePoint, ApplyCharacterID, OptionType,
            StatType, ApplyingType, OptionValue, BuffID, BuffType, BuffValue)

    void SetNodePosition(std::string_view text);
};
