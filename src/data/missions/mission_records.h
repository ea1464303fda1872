#pragma once

#include "data/enums/dungeon_enums.h"
#include "data/enums/menu_enums.h"
#include "data/enums/mission_enums.h"
#include "data/record.h"

/// A countable deed. What the conditions mean depends on its type.
struct CContentTaskTemplet {
    int ID = 0;
    CONTENT_TASK_TYPE ContentTaskType{};
    int ConditionValue = 0;
    int ConditionValue2 = 0;
    REFLECT(CContentTaskTemplet, ID, ContentTaskType, ConditionValue, ConditionValue2)
};

/// The base of every record that sets a target for a content task.
struct CBaseTaskTemplet {
    int ID = 0;
    int ContentTaskID = 0;
    int Value = 0;  ///< The count that completes it.
    REFLECT(CBaseTaskTemplet, ID, ContentTaskID, Value)

    /// Those of the content task. If it is missing, they log and give CTT_NONE and -1.
    CONTENT_TASK_TYPE ContentTaskType() const;
    int ConditionValue() const;
    int ConditionValue2() const;
};

/// Whatever the content-task feed checks and counts, without knowing its kind.
using IContentTask = CBaseTaskTemplet;

struct CBaseMissionTaskTemplet : CBaseTaskTemplet {
    int RewardID = 0;
    std::string MissionDescriptionText;  ///< The key of a text that takes Value.
    MENU_STATE ShortcutMenu{};
    REFLECT(CBaseMissionTaskTemplet, RewardID, MissionDescriptionText, ShortcutMenu)
};

struct CMissionTaskTemplet : CBaseMissionTaskTemplet {
    int GroupID = 0;  ///< An event, a package, a recruit group or a season.
    MISSION_CATEGORY_TYPE MissionCategoryType{};
    MISSION_CATEGORY_SUB_TYPE MissionCategorySubType{};
    int TaskGroupID = 0;  ///< Its chain, whose tasks are played in order of rank.
    int TaskGroupRank = 0;
    int Point = 0;
    int SpecialReward = 0;
    int CheckSeasonGroup = 0;
    REFLECT(CMissionTaskTemplet, GroupID, MissionCategoryType, MissionCategorySubType, TaskGroupID, TaskGroupRank,
            Point, SpecialReward, CheckSeasonGroup)
};

/// The point rewards of a category, from an account level on.
struct CMissionTemplet {
    int ID = 0;
    MISSION_CATEGORY_TYPE MissionCategoryType{};
    int Level = 0;
    std::array<int, 5> Point{};  ///< 0 is no reward in that place.
    std::array<int, 5> RewardID{};
    REFLECT(CMissionTemplet, ID, MissionCategoryType, Level, As("Point_#0", Point), As("RewardID_#0", RewardID))
};

/// A category of guide quests.
struct CGuideQuestGroupTemplet {
    int ID = 0;
    MISSION_CATEGORY_SUB_TYPE MissionCategorySubType{};
    Symbol TitleNameIDSymbol;
    int Sort = 0;
    std::string ProgressIcon;
    std::string CharimageIcon;
    std::string CharimageIconGroup;
    std::string BGName;
    std::string BannerName;
    CONTENT_LOCK_TYPE ContentLockType{};
    std::vector<DUNGEON_MODE> DungeonModeList;
    std::vector<DUNGEON_PLAY_MODE> DungeonPlayModeList;
    REFLECT(CGuideQuestGroupTemplet, ID, MissionCategorySubType, As("TitleName", TitleNameIDSymbol), Sort, ProgressIcon,
            CharimageIcon, CharimageIconGroup, BGName, BannerName, ContentLockType, DungeonModeList,
            DungeonPlayModeList)

    std::string TitleName() const { return TitleNameIDSymbol.GetText(); }
    bool IsMatchDungeonMode(DUNGEON_MODE mode) const;
    bool IsMatchDungeonPlayMode(DUNGEON_PLAY_MODE mode) const;
};

/// A tab of the help window.
struct CGuideCategoryTemplet {
    int ID = 0;
    int GroupID = 0;
    Symbol NameIDSymbol;
    REFLECT(CGuideCategoryTemplet, ID, GroupID, NameIDSymbol)

    std::string NameID() const { return NameIDSymbol.GetText(); }
};

/// An entry of the help window, with a picture and a text for each page.
struct CGuideTemplet {
    int ID = 0;
    int GroupID = 0;
    uint8_t Type = 0;
    uint8_t Sort = 0;
    Symbol NameIDSymbol;
    std::vector<std::string> ImageNameList;
    std::vector<std::string> DescriptionNameIDList;   ///< The text key of each page.
    std::vector<Symbol> DescriptionNameIDSymbolList;  ///< The same keys, in the same order.
    REFLECT(CGuideTemplet, ID, GroupID, Type, Sort, NameIDSymbol, ImageNameList,
            Setter("DescriptionNameID", SetDescriptionNameID))

    std::string NameID() const { return NameIDSymbol.GetText(); }

    void SetDescriptionNameID(std::string_view keys);
};
