/*
 * Declares the rows of the battle pass: seasons, grades and tasks. A season owns no lists; its
 * GradeGroupID and TaskGroupID are matched with the same fields of the grade and task rows.
 * Seasons can therefore share a group.
 */
#pragma once

#include "data/missions/mission_records.h"
#include "data/record.h"

/// One season.
struct CBattlePassTemplet {
    int ID = 0;
    // Both ends belong to the season: GetOpenBattlePassTemplet compares with <= on either side.
    DateTime StartDateTime;
    DateTime EndDateTime;
    int GradeGroupID = 0;
    int TaskGroupID = 0;
    Symbol PremiumRewardIDSymbol;
    std::string PremiumRewardImage;
    std::string BannerImage;
    std::string BGName;
    int CostumeID = 0;  ///< Staged in the lobby.
    int PremiumProductID = 0;
    int SpecialProductID = 0;
    std::string CostumeLocalPositionStr;  ///< For CSplitter::StringToVector3, like the scale.
    std::string CostumeLocalScaleStr;
    float CostumeRotationY = 0;
    REFLECT(CBattlePassTemplet, ID, StartDateTime, EndDateTime, GradeGroupID, TaskGroupID, PremiumRewardIDSymbol,
            PremiumRewardImage, BannerImage, BGName, CostumeID, PremiumProductID, SpecialProductID,
            CostumeLocalPositionStr, CostumeLocalScaleStr, CostumeRotationY)

    /// The dates as text, in the culture-neutral form.
    std::string StartDate() const { return StartDateTime.ToString("G"); }
    std::string EndDate() const { return EndDateTime.ToString("G"); }
    /// "undefined" when not set.
    std::string_view PremiumRewardID() const { return PremiumRewardIDSymbol.Str(); }
};

struct CBattlePassGradeTemplet {
    int ID = 0;
    // Normal grades are looked up by Grade, while the Repeat one is found by its group alone.
    BATTLE_PASS_REWARD_TYPE RewardType{};
    int GradeGroupID = 0;
    int Grade = 0;
    int NeedPoint = 0;  ///< Beyond the grade before, or for each repetition.
    int RewardID = 0;
    int PremiumRewardID = 0;
    REFLECT(CBattlePassGradeTemplet, ID, RewardType, GradeGroupID, Grade, NeedPoint, RewardID, PremiumRewardID)
};

// The inherited ID, content task, target value and reward are listed by the REFLECT of the bases,
// so only the fields added here appear below.
struct CBattlePassTaskTemplet : CBaseMissionTaskTemplet {
    int TaskGroupID = 0;
    int RewardPoint = 0;
    MISSION_CATEGORY_TYPE MissionCategoryType{};
    REFLECT(CBattlePassTaskTemplet, TaskGroupID, RewardPoint, MissionCategoryType)
};
