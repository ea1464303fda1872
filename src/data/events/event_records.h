#pragma once

#include "data/battle/custom_boss_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/event_enums.h"
#include "data/record.h"

/// An entry of the event hub.
struct CEventUITemplet {
    int ID = 0;
    EVENT_TYPE EventType{};
    int EventValue = 0;  ///< Its meaning depends on the type.
    int GroupID = 0;
    Symbol EventNameIDSymbol;
    Symbol EventDescIDSymbol;
    std::string BGImage;  ///< The address to download it from.
    int ShortCutShopSubCategoryID = 0;
    REFLECT(CEventUITemplet, ID, EventType, EventValue, GroupID, EventNameIDSymbol, EventDescIDSymbol, BGImage,
            ShortCutShopSubCategoryID)

    std::string EventName() const { return EventNameIDSymbol.GetText(); }
    /// The key of the name, not its text.
    std::string_view EventNameID() const { return EventNameIDSymbol.Str(); }
    std::string EventDesc() const { return EventDescIDSymbol.GetText(); }
};

/// A buff of an event or a purchase. The rows of a group start together.
struct CBuffSystemTemplet {
    int ID = 0;
    int GroupID = 0;
    EVENT_BUFF_TYPE BuffType{};
    int16_t BuffValue = 0;
    int AreaID = 0;  ///< 0 is every area.
    std::string Title;
    std::string Desc;
    int Level = 0;
    std::vector<int> TypeList;  ///< Their meaning depends on BuffType.
    std::vector<DUNGEON_MODE> DungeonModeList;
    std::vector<DUNGEON_MODE> IgnoreDungeonModeList;
    std::string IconName;
    bool PurchaseBuff = false;
    REFLECT(CBuffSystemTemplet, ID, GroupID, BuffType, BuffValue, AreaID, Title, Desc, Level, TypeList, DungeonModeList,
            IgnoreDungeonModeList, IconName, PurchaseBuff)

    /// DM_ALL as the first mode stands for all but the ignored ones.
    bool IsEnableDungeonMode(DUNGEON_MODE mode) const;
    bool IsIgnoreDungeonMode(DUNGEON_MODE mode) const;
};

/// A reward between two hours of each day.
struct CEventTimeRewardTemplet {
    int ID = 0;
    std::string StartTime;
    std::string EndTime;
    int RewardID = 0;
    REFLECT(CEventTimeRewardTemplet, ID, StartTime, EndTime, RewardID)
};

/// A level of an event's challenge boss.
struct CEventRankChallengeTemplet : CCustomBossLevelTemplet {
    int EventDungeonRank = 0;
    REFLECT(CEventRankChallengeTemplet, EventDungeonRank)
};

/// A character that can be chosen in a support event.
struct CEventRecruitTemplet {
    int ID = 0;
    int CharacterID = 0;
    int MissionGroupID = 0;
    int ProductGroupID = 0;
    int AttendanceGroupID = 0;
    EVENT_TYPE EventType{};
    REFLECT(CEventRecruitTemplet, ID, CharacterID, MissionGroupID, ProductGroupID, AttendanceGroupID, EventType)
};

/// An entry of the older event catalogue.
struct CEventIntegrationTemplet {
    int ID = 0;
    int CategoryID = 0;
    EVENT_INTERGRATION_TYPE Type{};
    std::string EventValue01;
    DateTime StartDateTime;
    DateTime EndDateTime;
    bool ShowDate = false;
    std::string EventName;
    std::string EventDesc;
    std::string BannerImageName;
    std::string PrefabName;
    REFLECT(CEventIntegrationTemplet, ID, CategoryID, Type, EventValue01, StartDateTime, EndDateTime, ShowDate,
            EventName, EventDesc, BannerImageName, PrefabName)
};

struct CEventIntegrationCategoryTemplet {
    int ID = 0;
    std::string CategoryName;
    int Sort = 0;
    REFLECT(CEventIntegrationCategoryTemplet, ID, CategoryName, Sort)
};
