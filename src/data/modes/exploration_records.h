#pragma once

#include "data/enums/character_enums.h"
#include "data/enums/exploration_enums.h"
#include "data/enums/item_enums.h"
#include "data/record.h"

/// One grade of the ruin island.
struct CExplorationTemplet {
    int ID = 0;
    CEnums::EXPLORATION_RESET_TYPE ResetType{};
    std::string ExplorationMap;
    int ExplorationWheatherGroupID = 0;
    std::vector<Vec2> ExplorationSpotPositionList;
    float ExplorationSpotPositionRange = 0;  ///< How far a spot may stray from its position.
    std::vector<Vec2> ExplorationBossSpotPositionStrList;
    float ExplorationBossSpotPositionRange = 0;
    int ExplorationLevel = 0;
    int ExplorationOrderID = 0;
    int ExplorationStageGroupID = 0;
    std::vector<int> ExplorationAchievementExpList;  ///< The points of each progress step.
    std::vector<int> BossDungeonIDList;
    std::vector<int> BossStageRewadIDList;
    std::vector<int> CompleteRewardList;  ///< One for each main boss.
    int ExplorationCount = 0;
    int FirstClearReward = 0;
    REFLECT(CExplorationTemplet, ID, ResetType, ExplorationMap, ExplorationWheatherGroupID,
            Setter("ExplorationSpotPositionStr", SetSpotPositions), ExplorationSpotPositionRange,
            Setter("ExplorationBossSpotPositionStr", SetBossSpotPositions), ExplorationBossSpotPositionRange,
            ExplorationLevel, ExplorationOrderID, ExplorationStageGroupID, ExplorationAchievementExpList,
            BossDungeonIDList, As("BossStageRewad", BossStageRewadIDList), CompleteRewardList, ExplorationCount,
            FirstClearReward)

    void SetSpotPositions(std::string_view text);
    void SetBossSpotPositions(std::string_view text);
};

/// What a spot holds.
struct CExplorationStageTemplet {
    int ID = 0;
    int ExplorationStageGroupID = 0;
    CEnums::EXPLORATION_WEATHER_TYPE WeatherType{};
    std::vector<int> ExplorationSpotPositionList;  ///< The positions where it may appear.
    std::vector<std::string> SpotRewardIconList;
    CEnums::EXPLORATION_RESET_TYPE ResetType{};
    CEnums::EXPLORATION_SPOT_STAGE_TYPE SpotType{};
    int SpotValue = 0;  ///< The event group or the dungeon.
    int SpotRewardID = 0;
    int ExplorationStageLevel = 0;
    int SpawnAdvantageRate_Atk = 0;
    int SpawnAdvantageRate_Def = 0;
    int SpawnAdvantageRate_HP = 0;
    int SpawnAdvantageRate_Spd = 0;
    int ExplorationSpotExp = 0;
    int RecommendBattlePower = 0;
    REFLECT(CExplorationStageTemplet, ID, ExplorationStageGroupID, WeatherType, ExplorationSpotPositionList,
            SpotRewardIconList, ResetType, SpotType, SpotValue, SpotRewardID, ExplorationStageLevel,
            SpawnAdvantageRate_Atk, SpawnAdvantageRate_Def, SpawnAdvantageRate_HP, SpawnAdvantageRate_Spd,
            ExplorationSpotExp, RecommendBattlePower)
};

struct CExplorationBossTemplet {
    int ID = 0;
    int ExplorationStageGroupID = 0;
    CEnums::EXPLORATION_WEATHER_TYPE WeatherType{};
    std::vector<int> SpotValueList;
    int SpotRewardID = 0;
    int ExplorationBossHP = 0;
    int BossLimitCount = 0;  ///< The tries allowed.
    int BossTurnCount = 0;
    int BossDuration = 0;
    REFLECT(CExplorationBossTemplet, ID, ExplorationStageGroupID, WeatherType, SpotValueList, SpotRewardID,
            ExplorationBossHP, BossLimitCount, BossTurnCount, BossDuration)
};

/// One scene of an event spot.
struct CExplorationEventTemplet {
    int ID = 0;
    int SpotEventGroupID = 0;
    int SpotEventActGroupID = 0;  ///< The step within the group.
    Symbol NameIDSymbol;
    std::string EventFaceIcon1;
    Symbol EventDescID1Symbol;
    std::string EventFaceIcon2;
    std::vector<std::string> EventDescID2List;  ///< The label of each choice.
    CEnums::EXPLORATION_EVENT_TYPE EventType{};
    int DungeonID = 0;
    std::vector<int> MoveEventIDList;  ///< The scene that each choice leads to.
    bool EventEnd = false;
    int EventRewadID = 0;
    ASSET_TYPE AssetType{};
    int EventPriceValue = 0;
    REFLECT(CExplorationEventTemplet, ID, SpotEventGroupID, SpotEventActGroupID, NameIDSymbol, EventFaceIcon1,
            EventDescID1Symbol, EventFaceIcon2, EventDescID2List, EventType, DungeonID, MoveEventIDList, EventEnd,
            EventRewadID, AssetType, EventPriceValue)

    std::string_view NameID() const { return NameIDSymbol.Str(); }
    std::string Name() const { return NameIDSymbol.GetText(); }
    std::string_view EventDescID1() const { return EventDescID1Symbol.Str(); }
    std::string EventDesc1() const { return EventDescID1Symbol.GetText(); }
};

/// A paid order.
struct CExplorationOrderTemplet {
    int ID = 0;
    int ExplorationOrderID = 0;
    Symbol NameIDSymbol;
    Symbol DescIDSymbol;
    std::string IconName;
    EXPLORATION_ORDER_TYPE ExplorationOrderType{};
    int ExplorationOrderValue = 0;
    ASSET_TYPE OrderPriceType{};
    int OrderPrice = 0;
    int UsePerDay = 0;
    int CoolTime = 0;
    bool ShowList = false;
    int ActiveGroupID = 0;  ///< Only one order of a group can be selected.
    REFLECT(CExplorationOrderTemplet, ID, ExplorationOrderID, NameIDSymbol, DescIDSymbol, IconName,
            ExplorationOrderType, ExplorationOrderValue, OrderPriceType, OrderPrice, UsePerDay, CoolTime, ShowList,
            ActiveGroupID)

    /// Empty for an order without a key.
    std::string_view NameID() const { return NameIDSymbol ? NameIDSymbol.Str() : std::string_view(); }
    std::string Name() const { return NameIDSymbol.GetText(); }
    std::string_view DescID() const { return DescIDSymbol ? DescIDSymbol.Str() : std::string_view(); }
    std::string Desc() const { return DescIDSymbol.GetText(); }

    /// With its value filled in. `withPrice` adds the notice of an order that is paid in crystals.
    std::string GetDesc(bool withPrice) const;
};

/// What an explorer of one element, basic star and star brings.
struct CExplorationTeamTemplet {
    int ID = 0;
    CHARACTER_ELEMENT_TYPE ExplorationTeamElement{};
    int ExplorationTeamBaseStar = 0;
    int ExplorationTeamStar = 0;
    std::vector<std::string> OptionID1List;  ///< Buffs.
    int OptionID2Value = 0;                  ///< This reward bonus and the next add up over all explorers.
    int OptionID3Value = 0;
    std::vector<std::string> OptionIconList;
    std::vector<std::string> OptionIconDescList;
    REFLECT(CExplorationTeamTemplet, ID, ExplorationTeamElement, ExplorationTeamBaseStar, ExplorationTeamStar,
            OptionID1List, OptionID2Value, OptionID3Value, OptionIconList, OptionIconDescList)
};

struct CExplorationWeatherTemplet {
    int ID = 0;
    CEnums::EXPLORATION_WEATHER_TYPE WeatherType{};
    int ExplorationStageGroupID = 0;
    std::vector<std::string> OptionID1List;
    std::vector<std::string> OptionID1DescList;
    std::vector<std::string> OptionID2List;
    std::vector<std::string> OptionID2DescList;
    CEnums::EXPLORATION_BUFF_PRORITY Create_Priority{};
    CHARACTER_ELEMENT_TYPE Element{};  ///< Counters the weather.
    REFLECT(CExplorationWeatherTemplet, ID, WeatherType, ExplorationStageGroupID, OptionID1List, OptionID1DescList,
            OptionID2List, OptionID2DescList, Create_Priority, Element)
};
