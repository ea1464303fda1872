#pragma once

#include "data/enums/item_enums.h"
#include "data/enums/recruit_enums.h"
#include "data/record.h"

/// One banner.
struct CRecruitGroupTemplet {
    int ID = 0;
    RECRUIT_TYPE RecruitType{};
    DateTime StartDateTime;
    DateTime EndDateTime;
    std::vector<int> PickupIDsList;
    ASSET_TYPE AssetType{};
    int Price_1 = 0;
    int Price_10 = 0;
    int Price_Pay = 0;  ///< In paid crystals.
    int FreeCount = 0;
    int MaxBuyCount_10 = 0;
    int PricePayCount = 0;  ///< How many draws paid crystals may buy.
    int RecruitTicketID = 0;
    int RecruitTicketID_FREE = 0;  ///< Spent first.
    int OpenDungeonID = 0;
    int OpenRecruitCount = 0;
    std::string BannerImageName;
    std::string BGImageName;
    std::string VideoFileName;  ///< Empty or 0 is none.
    bool ShowDate = false;
    RECRUIT_BADGE_TYPE RibbonType{};
    RTT_ASSET RecruitTicketType{};
    int RecruitTicketValue = 0;
    std::string RollingBannerImage;
    int MaxPityCount = 0;         ///< Completed pity cycles that are counted.
    int MaxPityRecruitCount = 0;  ///< The draws of one cycle.
    bool UsePity = false;
    int Sort = 0;
    REFLECT(CRecruitGroupTemplet, ID, RecruitType, Setter("StartDate", SetStartDate), StartDateTime, EndDateTime,
            As("PickupID", PickupIDsList), AssetType, Price_1, Price_10, Price_Pay, FreeCount, MaxBuyCount_10,
            PricePayCount, RecruitTicketID, RecruitTicketID_FREE, OpenDungeonID, OpenRecruitCount, BannerImageName,
            BGImageName, VideoFileName, ShowDate, RibbonType, RecruitTicketType, RecruitTicketValue, RollingBannerImage,
            MaxPityCount, MaxPityRecruitCount, UsePity, Sort)

    /// Unlike in other tables, "0" is a start that has always passed.
    void SetStartDate(std::string_view text);

    std::string StartDate() const { return StartDateTime.ToString("G"); }
    std::string EndDate() const { return EndDateTime.ToString("G"); }
    std::string PickupID() const;
};

/// A grade that a banner can yield.
struct CRecruitGradeRecipeTemplet {
    int ID = 0;
    int GroupID = 0;
    int Grade = 0;
    int RewardID = 0;
    int NormalRate = 0;   ///< A weight.
    int ConfirmRate = 0;  ///< In percent, for a selection's grade without a weight.
    std::string Title;
    RECRUIT_RECIPE_TYPE RecipeType{};
    REFLECT(CRecruitGradeRecipeTemplet, ID, GroupID, Grade, RewardID, NormalRate, ConfirmRate, Title, RecipeType)
};

/// A character that a grade can yield.
struct CRecruitRecipeTemplet {
    int ID = 0;
    int GradeGroupID = 0;  ///< The ID of the grade.
    int CharacterID = 0;
    int BasicStar = 0;
    int ConditionLevel = 0;
    int Rate = 0;  ///< A weight.
    REFLECT(CRecruitRecipeTemplet, ID, GradeGroupID, CharacterID, BasicStar, ConditionLevel, Rate)

    /// Whether the player has cleared the dungeon that unlocks the character, if there is one.
    bool GetIsEnableCondition() const;
};

/// A piece of equipment that a grade can yield.
struct CRecruitItemRecipeTemplet {
    int ID = 0;
    bool RecipeOpen = false;  ///< It takes part while the player has chosen no targets.
    int GradeGroupID = 0;
    int Count = 0;
    int ItemID = 0;
    int Rate = 0;
    std::vector<int> SubOptionLevelMinList;
    std::vector<int> SubOptionLevelMaxList;
    std::vector<int> SubOptionLevelMileageList;  ///< Of a piece exchanged for mileage.
    REFLECT(CRecruitItemRecipeTemplet, ID, RecipeOpen, GradeGroupID, Count, ItemID, Rate,
            As("SubOptionLevel_MIN", SubOptionLevelMinList), As("SubOptionLevel_MAX", SubOptionLevelMaxList),
            As("SubOptionLevel_Mileage", SubOptionLevelMileageList))

    std::string SubOptionLevel_MIN() const;
    std::string SubOptionLevel_MAX() const;
    std::string SubOptionLevel_Mileage() const;
};

/// The dungeon that unlocks a condition level.
struct CRecruitConditionTemplet {
    int ID = 0;
    int ConditionLevel = 0;
    int DungeonID = 0;
    REFLECT(CRecruitConditionTemplet, ID, ConditionLevel, DungeonID)
};
