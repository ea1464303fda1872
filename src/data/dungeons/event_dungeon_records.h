#pragma once

#include "data/enums/item_enums.h"
#include "data/enums/mission_enums.h"
#include "data/enums/shop_enums.h"
#include "data/enums/stage_enums.h"
#include "data/record.h"

// In the windows of these records both ends count, and "0" leaves that end open.

struct CEventDungeonTemplet {
    int ID = 0;
    int GroupID = 0;  ///< Shared with its chapters.
    Symbol NameIDSymbol;
    Symbol EventDiscriptionIDSymbol;
    DateTime StartDateTime;
    DateTime EndDateTime;
    std::string TitleImage;
    std::string WorldMapImage;
    std::string RollingBannerImage;
    std::string BgmSoundName;
    DateTime ChallengeStartDateTime;
    int ChallengeDungeonID = 0;
    int ChallengeDungeonLimitTurn = 0;
    int BossHP = 0;
    EVENT_DUNGEON_TYPE EventDungeonType{};
    bool CodexUse = false;  ///< Its stories are listed in the archive.
    int CodexSort = 0;
    int Sort = 0;
    std::string AdventureButtonImage;
    REFLECT(CEventDungeonTemplet, ID, GroupID, NameIDSymbol, As("EventDiscription", EventDiscriptionIDSymbol),
            StartDateTime, Setter("StartDate", SetStartDate), EndDateTime, TitleImage, WorldMapImage,
            RollingBannerImage, BgmSoundName, ChallengeStartDateTime, ChallengeDungeonID, ChallengeDungeonLimitTurn,
            BossHP, EventDungeonType, CodexUse, CodexSort, Sort, AdventureButtonImage,
            Setter("AlwaysOpen", IgnoreAlwaysOpen))

    bool AlwaysOpen() const { return StartDateTime == DateTime::Min() && EndDateTime == DateTime::Max(); }

    /// A date before the year 2000 is no bound.
    bool IsEnableTime() const;

    void SetStartDate(std::string_view text);

    /// Exported tables may carry the derived flag as a column.
    void IgnoreAlwaysOpen(std::string_view) {}
};

struct CEventDungeonChapterTemplet {
    int ID = 0;
    int GroupID = 0;
    std::vector<int> AreaIDList;
    DateTime StartDateTime;
    DateTime EndDateTime;
    DateTime EndDateShopTime;
    EVENT_BONUS_TYPE BonusType{};
    std::vector<int> BonusCharIDsList;
    std::vector<int> BonusValueList;  ///< One for each bonus character.
    std::string BonusDiscription;
    PRODUCT_CATEGORY ProductCategory{};
    ASSET_TYPE AssetType{};
    MISSION_CATEGORY_SUB_TYPE MissionCategorySubType{};
    std::string MissionBannerImage;
    std::string BonusAreaName;
    REFLECT(CEventDungeonChapterTemplet, ID, GroupID, AreaIDList, StartDateTime, Setter("StartDate", SetStartDate),
            EndDateTime, As("EndDateShop", EndDateShopTime), EndDateShopTime, BonusType, BonusCharIDsList,
            As("BonusValues", BonusValueList), BonusDiscription, ProductCategory, AssetType, MissionCategorySubType,
            MissionBannerImage, BonusAreaName)

    bool HasAlwaysEventCoin() const;
    /// 0 for a character without a bonus.
    int GetBonusValue(int characterID) const;
    bool IsValidDateTime() const;

    void SetStartDate(std::string_view text);
};

/// A boss fought over several difficulties. DungeonIDList, TurnLimitList and BossMonsterHPList have an entry for each,
/// the easiest first.
struct CEventBossDungeonTemplet {
    int ID = 0;
    Symbol NameIDSymbol;
    DateTime StartDateTime;
    DateTime EndDateTime;
    std::string TitleImage;
    std::string WorldMapImage;
    std::string RollingBannerImage;
    std::string BgmSoundName;
    int BossID = 0;
    std::string BossLocalPositionStr;  ///< "x,y,z" in the lobby, like the scale.
    std::string BossLocalScaleStr;
    float BossRotationY = 0;
    std::vector<int> DungeonIDList;
    std::vector<int> TurnLimitList;
    std::vector<int> BonusTypeIDList;
    std::vector<int> CharIDList;  ///< The bonus characters.
    std::vector<int> BossMonsterHPList;
    REFLECT(CEventBossDungeonTemplet, ID, NameIDSymbol, StartDateTime, Setter("StartDate", SetStartDate), EndDateTime,
            TitleImage, WorldMapImage, RollingBannerImage, BgmSoundName, BossID, BossLocalPositionStr,
            BossLocalScaleStr, BossRotationY, DungeonIDList, TurnLimitList, BonusTypeIDList, CharIDList,
            BossMonsterHPList)

    std::string Name() const { return NameIDSymbol.GetText(); }

    void SetStartDate(std::string_view text);
};

struct CEventBossBonusTypeTemplet {
    int ID = 0;
    CEnums::EventBossBonusConditionType ConditionType{};
    int BonusRate = 0;
    int ConditionValue1 = 0;  ///< A difficulty from 0, or a bonus character's stars.
    int ConditionValue2 = 0;
    Symbol NameIDSymbol;
    REFLECT(CEventBossBonusTypeTemplet, ID, ConditionType, BonusRate, ConditionValue1, ConditionValue2,
            As("TextID", NameIDSymbol))

    std::string Text() const { return NameIDSymbol.GetText(); }
};

struct CEventBossRewardTemplet {
    int ID = 0;
    int64_t WorldScore = 0;  ///< The total score from which it can be claimed.
    CEnums::EventBossRewardType Type{};
    int RewardID = 0;
    int BuffTooltipItemID = 0;
    int BuffSystemGroupID = 0;
    REFLECT(CEventBossRewardTemplet, ID, WorldScore, Type, RewardID, BuffTooltipItemID, BuffSystemGroupID)
};
