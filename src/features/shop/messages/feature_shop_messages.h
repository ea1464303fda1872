/*
 * Defines the messages of the guild shop, the mission purchase and the personal and limited shops.
 * A request names its route and its answer type as template arguments, and REFLECT lists the
 * fields that belong to the message. Most answers here write themselves into the player's state in
 * OnApply; the guild shop's answer declares none, so its list is there for the caller to read.
 */
#pragma once

#include "net/message.h"
#include "net/wire/mission_records.h"
#include "net/wire/reward_records.h"
#include "net/wire/shop_records.h"
#include "player/rewards.h"

struct CWRes_GuildShopInfo : CWebResponseBase {
    std::vector<WSProductPersonalSimpleData> GuildShopInfo;
    REFLECT(CWRes_GuildShopInfo, GuildShopInfo)
};

struct CWebREQ_GuildShopInfo : CWebCommand<"shop/guild/info", CWRes_GuildShopInfo> {
    REFLECT(CWebREQ_GuildShopInfo)
};

struct CWebRES_MissionBuy : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    std::vector<WSAssetData> AssetList;
    // OnApply does not touch this, so a caller that needs the changed task reads it from the
    // answer.
    std::optional<WSMissionTaskData> DemiurgeMissionTaskInfo;
    REFLECT(CWebRES_MissionBuy, RewardList, AssetList, DemiurgeMissionTaskInfo)

    RewardInfoList ResultInfoList;  ///< Filled here, for the window that shows the result.

    void OnApply(const CWebRequestBase& request) override;
};

/// Buys the change of one task or, with a group of 0, the completion of the mission.
struct CWebREQ_MissionBuy : CWebCommand<"shop/missionBuy", CWebRES_MissionBuy> {
    int ProductID = 0;
    MISSION_CATEGORY_TYPE MissionCategoryType{};
    // Left at its default of 0, the request asks for the completion of the whole mission, so a
    // caller that changes one task must set it.
    int TaskGroupID = 0;
    REFLECT(CWebREQ_MissionBuy, ProductID, MissionCategoryType, TaskGroupID)
};

struct CWebRES_PersonalShopInfo : CWebResponseBase {
    // OnApply hands this on without a check, so an answer that has no shop passes an empty
    // optional to the store.
    std::optional<WSPersonalShopData> PersonalShopInfo;
    REFLECT(CWebRES_PersonalShopInfo, PersonalShopInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_PersonalShopInfo : CWebCommand<"shop/personal/info", CWebRES_PersonalShopInfo> {
    REFLECT(CWebREQ_PersonalShopInfo)
};

struct CWebRES_PersonalShopRefresh : CWebResponseBase {
    std::optional<WSPersonalShopData> PersonalShopInfo;
    std::vector<WSAssetData> AssetList;
    REFLECT(CWebRES_PersonalShopRefresh, PersonalShopInfo, AssetList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_PersonalShopRefresh : CWebCommand<"shop/personal/refresh", CWebRES_PersonalShopRefresh> {
    REFLECT(CWebREQ_PersonalShopRefresh)
};

struct CWebRES_PersonalLimitShopInfo : CWebResponseBase {
    std::optional<WSPersonalLimitShopData> PersonalLimitShopInfo;
    REFLECT(CWebRES_PersonalLimitShopInfo, PersonalLimitShopInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_PersonalLimitShopInfo : CWebCommand<"shop/personal/limit/info", CWebRES_PersonalLimitShopInfo> {
    REFLECT(CWebREQ_PersonalLimitShopInfo)
};

struct CWebRES_PersonalLimitShopRefresh : CWebResponseBase {
    std::optional<WSPersonalLimitShopData> PersonalLimitShopInfo;
    // Totals as they stand after the refresh. OnApply sets them after the shop itself.
    std::vector<WSAssetData> AssetList;
    REFLECT(CWebRES_PersonalLimitShopRefresh, PersonalLimitShopInfo, AssetList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_PersonalLimitShopRefresh : CWebCommand<"shop/personal/limit/refresh", CWebRES_PersonalLimitShopRefresh> {
    REFLECT(CWebREQ_PersonalLimitShopRefresh)
};
