#pragma once

#include "data/battle/buff_records.h"
#include "data/enums/character_enums.h"
#include "data/enums/irregular_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/mission_enums.h"
#include "data/enums/schedule_enums.h"
#include "data/modes/exploration_records.h"
#include "data/record.h"

#include <span>

struct CBuffTemplet;

/// One chase boss at one difficulty.
struct CIrregularChaseTemplet {
    int ID = 0;
    int GroupID = 0;
    int DungeonID = 0;
    int DungeonDifficult = 0;  ///< 1 normal, 2 hard, 3 very hard.
    int RequireChaseTicket = 0;
    int MaxJoinUser = 0;
    int MaxJoinCnt = 0;  ///< The battles of one player against one posted boss.
    std::vector<int> OwnerStaminaList;
    std::vector<int> JoinStaminaList;
    int BossHP = 0;
    int OpenDamage_1 = 0;  ///< Per mille of HP left, below which friends and guild may be called.
    int OpenDamage_2 = 0;  ///< The same for everyone.
    int Reward_Win = 0;
    int Reward_Lose = 0;
    int IrregularChaseDuration = 0;
    int BossID = 0;
    std::string BGName;
    std::string BossPos;  ///< "x,y,z" in the lobby, like BossRot.
    std::string BossRot;
    float BossScale = 0;
    REFLECT(CIrregularChaseTemplet, ID, GroupID, DungeonID, DungeonDifficult, RequireChaseTicket, MaxJoinUser,
            MaxJoinCnt, OwnerStaminaList, JoinStaminaList, BossHP, OpenDamage_1, OpenDamage_2, Reward_Win, Reward_Lose,
            IrregularChaseDuration, BossID, BGName, BossPos, BossRot, BossScale)

    /// The cost of the next battle after `playCount` of them. With none left it logs, and gives 999.
    int GetStaminaCost(bool isOwner, int playCount) const;
};

/// One grade of the point-exchange pass.
struct CIrregularChaseExchangeTemplet {
    int ID = 0;
    int GradeGroupID = 0;
    int Grade = 0;
    BATTLE_PASS_REWARD_TYPE RewardType{};
    ASSET_TYPE AssetType{};
    int NeedPoint = 0;
    int RewardID = 0;
    REFLECT(CIrregularChaseExchangeTemplet, ID, GradeGroupID, Grade, RewardType, AssetType, NeedPoint, RewardID)
};

struct CIrregularInfiltrateFloorTemplet {
    int ID = 0;
    std::string FloorType;
    RESET_TYPE ResetType{};
    int ResetDate = 0;
    int GroupID = 0;
    int GroupLevel = 0;
    int ClearDungeonID = 0;
    int ClearFloorID = 0;
    int ClearFloorNodeID = 0;  ///< Clearing this node clears the floor.
    int StartScenarioID = 0;
    int TutorialID = 0;
    std::string NameID;
    std::string BgmSoundName;
    REFLECT(CIrregularInfiltrateFloorTemplet, ID, FloorType, ResetType, ResetDate, GroupID, GroupLevel, ClearDungeonID,
            ClearFloorID, ClearFloorNodeID, StartScenarioID, TutorialID, NameID, BgmSoundName)

    bool IsMaxLevel() const;
};

struct CIrregularInfiltrateAreaTemplet {
    int ID = 0;
    int FloorID = 0;
    int CheckUnlock = 0;
    std::vector<int> RequireClearNodeList;  ///< All must be cleared before it opens.
    int RequireChaseTicket = 0;
    std::string RequirePopUpText;
    int CenterNode = 0;
    std::string LockEffect;
    std::string UnLockReadyEffect;
    std::string UnLockEffect;
    std::string AreaName;
    REFLECT(CIrregularInfiltrateAreaTemplet, ID, FloorID, CheckUnlock, RequireClearNodeList, RequireChaseTicket,
            RequirePopUpText, CenterNode, LockEffect, UnLockReadyEffect, UnLockEffect, AreaName)
};

/// Which erosion buffs a battle unit takes.
enum class ErosionTarget { Nobody, Player, Enemy, Boss };

/// The buffs that a node or an item of the infiltrate board brings into a battle.
struct ErosionBuffs {
    std::vector<std::string> NodeErosionUserBuffList;
    std::vector<std::string> NodeErosionEnemyBuffList;
    std::vector<std::string> NodeErosionBossBuffList;
    REFLECT(ErosionBuffs, As("NodeErosionBuffUser", NodeErosionUserBuffList),
            As("NodeErosionBuffEnemy", NodeErosionEnemyBuffList), As("NodeErosionBuffBoss", NodeErosionBossBuffList))

    /// At level 1. A boss takes its own and then those of every enemy.
    std::vector<Row<CBuffTemplet>> GetBuffList(ErosionTarget target) const;
};

struct CIrregularInfiltrateNodeTemplet : ErosionBuffs {
    int ID = 0;
    int FloorID = 0;
    int AreaID = 0;
    INFILTRATE_NODE_TYPE NodeType{};
    INFILTRATE_NODE_PREFAB_TYPE NodePrefabType{};
    std::vector<int> LinkNodeList;  ///< An uncleared one of another NodeLinkedLevel adds its erosion and rates.
    int NodeLinkedLevel = 0;
    std::vector<int> PriorClearNodeList;  ///< All must be cleared before it opens.
    std::string LinkedEffect;
    CHARACTER_ELEMENT_TYPE NodeAttribute{};
    int NodeErosionRate = 0;
    int SpawnAdvantageRate_Atk = 0;
    int SpawnAdvantageRate_Def = 0;
    int SpawnAdvantageRate_HP = 0;
    int SpawnAdvantageRate_Spd = 0;
    std::string NodeErosionBuffDesc;
    std::vector<std::string> SatelliteUserBuffIDList;
    std::vector<std::string> SatelliteEnemyBuffIDList;
    std::vector<std::string> SatelliteCounterBossBuffIDList;
    int NodeDungeonID = 0;
    int NodeAntiBody = 0;  ///< Spent by each character that fights here.
    int NodeRewardID = 0;
    std::vector<int> SanctumAreaIDList;
    int TalkEventID = 0;
    int RecoveryRate = 0;
    Vec3 PositionVector3{};
    Vec3 ScaleVector3{};
    Quat RotationQuaternion{0, 0, 0, 0};  ///< All zeros until a row gives one; placing the node makes that no turn.
    int GuideEffectNumber = 0;
    int ClearScenarioID = 0;
    int IgnoreShowIconLock = 0;
    int TutorialID = 0;
    REFLECT(CIrregularInfiltrateNodeTemplet, ID, FloorID, AreaID, NodeType, NodePrefabType, LinkNodeList,
            NodeLinkedLevel, PriorClearNodeList, LinkedEffect, NodeAttribute, NodeErosionRate, SpawnAdvantageRate_Atk,
            SpawnAdvantageRate_Def, SpawnAdvantageRate_HP, SpawnAdvantageRate_Spd, NodeErosionBuffDesc,
            SatelliteUserBuffIDList, SatelliteEnemyBuffIDList, SatelliteCounterBossBuffIDList, NodeDungeonID,
            NodeAntiBody, NodeRewardID, SanctumAreaIDList, TalkEventID, RecoveryRate, Setter("Position", SetPosition),
            Setter("Scale", SetScale), Setter("Rotation", SetRotation), GuideEffectNumber, ClearScenarioID,
            IgnoreShowIconLock, TutorialID)

    /// None if the node's element is among the ignored.
    std::vector<Row<CBuffTemplet>> GetBuffList(ErosionTarget target,
                                               std::span<const CHARACTER_ELEMENT_TYPE> ignoredElements) const;
    /// The player's, the enemies' and the bosses'.
    std::vector<Row<CBuffTemplet>> GetAllBuffList() const;

    /// As a column would write them.
    std::string Position() const;
    std::string Scale() const;
    std::string Rotation() const;
    void SetPosition(std::string_view text);
    void SetScale(std::string_view text);
    void SetRotation(std::string_view text);
};

/// An item of the board. A sanctum takes its erosion and advantage rates off the nodes of its element.
struct CIrregularInfiltrateItemTemplet : ErosionBuffs {
    int ID = 0;
    std::string NameID;
    std::string DescID;
    std::string IconName;
    INFILTRATE_ITEM_TYPE ItemType{};
    ITEM_GRADE ItemGrade{};
    CHARACTER_ELEMENT_TYPE ItemElement{};
    bool CanStack = false;
    std::vector<std::string> NodeErosionBuffDescList;
    int MaxPossession = 0;
    int SantumRemoveErosion = 0;
    int SpawnAdvantageRate_Atk = 0;
    int SpawnAdvantageRate_Def = 0;
    int SpawnAdvantageRate_HP = 0;
    int SpawnAdvantageRate_Spd = 0;
    std::string SantumEffectName;
    REFLECT(CIrregularInfiltrateItemTemplet, ID, NameID, DescID, IconName, ItemType, ItemGrade, ItemElement, CanStack,
            NodeErosionBuffDescList, MaxPossession, SantumRemoveErosion, SpawnAdvantageRate_Atk, SpawnAdvantageRate_Def,
            SpawnAdvantageRate_HP, SpawnAdvantageRate_Spd, SantumEffectName)
};

struct CIrregularInfiltrateEventTemplet : CExplorationEventTemplet {
    int FloorID = 0;
    int ActGroupID = 0;  ///< The talk action that starts it.
    REFLECT(CIrregularInfiltrateEventTemplet, FloorID, ActGroupID)
};

/// One weekday's bonus.
struct CIrregularRewardBonusTemplet {
    int ID = 0;
    std::vector<int> BonusPercentList;  ///< One for each asset.
    DAY_OF_WEEK DayOfWeek{};
    std::vector<std::string> AssetTypeStringList;  ///< As written.
    std::vector<ASSET_TYPE> AssetTypeList;         ///< The names that are assets.
    std::string BonusText;
    REFLECT(CIrregularRewardBonusTemplet, ID, BonusPercentList, DayOfWeek, Setter("AssetType", SetAssetType), BonusText)

    void SetAssetType(std::string_view names);
};
