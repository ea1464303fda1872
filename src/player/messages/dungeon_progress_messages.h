/*
 * Declares the request and answer pairs for dungeon progress, star rewards, side stories and the
 * clear decks of other players. Each CWebREQ_ type names its route and its answer type through
 * CWebCommand, and REFLECT lists the fields of each message. Answers that override OnApply write
 * themselves into the player's data, while the others only carry their fields.
 */
#pragma once

#include "net/message.h"
#include "net/wire/deck_records.h"
#include "net/wire/dungeon_records.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"

// What surrounds the runs: the progress itself, star rewards, and the teams of other players.

struct CWebRES_DungeonInfo : CWebResponseBase {
    std::vector<WSDungeonData> DungeonList;
    std::vector<WSAreaRewardData> AreaList;
    std::vector<WSTempletDungeonTeamConditionData> TempletDungeonTeamConditionList;
    REFLECT(CWebRES_DungeonInfo, DungeonList, AreaList, TempletDungeonTeamConditionList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_DungeonInfo : CWebCommand<"dungeon/info", CWebRES_DungeonInfo> {
    REFLECT(CWebREQ_DungeonInfo)
};

struct CWebRES_AreaReward : CWebResponseBase {
    int AreaID = 0;
    // One entry per claimed reward step; OnApply marks each of them as collected for AreaID, so a
    // missing step stays unmarked.
    std::vector<int> RewardNumList;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_AreaReward, AreaID, RewardNumList, RewardList)

    RewardInfoList ResultInfoList;

    // Fills ResultInfoList, which is left out of REFLECT because it is worked out here from
    // RewardList and not part of the message.
    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_AreaReward : CWebCommand<"dungeon/areaReward", CWebRES_AreaReward> {
    int AreaID = 0;
    std::vector<int> RewardNumList;
    REFLECT(CWebREQ_AreaReward, AreaID, RewardNumList)
};

struct CWebRES_SideStoryReward : CWebResponseBase {
    // May be 0, in which case OnApply falls back on the SideStoryID of the request.
    int SideStoryID = 0;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_SideStoryReward, SideStoryID, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_SideStoryReward : CWebCommand<"dungeon/sideStoryReward", CWebRES_SideStoryReward> {
    int SideStoryID = 0;
    std::vector<int> RewardNumList;
    REFLECT(CWebREQ_SideStoryReward, SideStoryID, RewardNumList)
};

struct CWebRES_PveInfo : CWebResponseBase {
    // There is no OnApply here, so this type stores the list nowhere itself; it has to be read
    // from the answer.
    std::vector<WSPveInfo> List;
    REFLECT(CWebRES_PveInfo, List)
};

struct CWebREQ_PveInfo : CWebCommand<"dungeon/pveInfo", CWebRES_PveInfo> {
    REFLECT(CWebREQ_PveInfo)
};

struct CWebRES_SideStoryInfo : CWebResponseBase {
    std::vector<WSSideStoryRewardData> List;
    REFLECT(CWebRES_SideStoryInfo, List)
};

struct CWebREQ_SideStoryInfo : CWebCommand<"dungeon/sideStoryInfo", CWebRES_SideStoryInfo> {
    REFLECT(CWebREQ_SideStoryInfo)
};

struct CWebRES_SideStoryOpen : CWebResponseBase {
    std::vector<WSSideStoryRewardData> List;
    REFLECT(CWebRES_SideStoryOpen, List)
};

struct CWebREQ_SideStoryOpen : CWebCommand<"dungeon/sideStoryOpen", CWebRES_SideStoryOpen> {
    std::vector<int> SideStoryList;
    REFLECT(CWebREQ_SideStoryOpen, SideStoryList)
};

struct CWebRES_DungeonClearDeckInfo : CWebResponseBase {
    // OnApply changes this list in place: item UIDs become 0 and the decks are sorted by clear
    // time, so later readers see it in that form.
    std::vector<WSDungeonClearDeckData> DungeonClearDeckList;
    REFLECT(CWebRES_DungeonClearDeckInfo, DungeonClearDeckList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_DungeonClearDeckInfo : CWebCommand<"dungeon/clearDeckInfo", CWebRES_DungeonClearDeckInfo> {
    int DungeonID = 0;
    REFLECT(CWebREQ_DungeonClearDeckInfo, DungeonID)
};

struct CWebRES_StorySkipDayCheck : CWebResponseBase {
    REFLECT(CWebRES_StorySkipDayCheck)
};

struct CWebREQ_StorySkipDayCheck : CWebCommand<"user/storySkipDayCheck", CWebRES_StorySkipDayCheck> {
    REFLECT(CWebREQ_StorySkipDayCheck)
};
