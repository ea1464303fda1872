/*
 * Describes three event UI requests and their replies. Each command type carries its route and its
 * reply type as template arguments, and its REFLECT line names the fields it adds. Of the replies,
 * the one for the page information overrides OnApply, while the two red dot replies declare no
 * handling of their own.
 */
#pragma once

#include "net/message.h"
#include "net/wire/event_hub_records.h"

// The four lists travel in one reply, and OnApply passes the whole object on, so the manager gets
// them together.
struct CWebRES_EventUIInfo : CWebResponseBase {
    std::vector<WSEventUIMainCategoryData> MainCategoryList;
    std::vector<WSEventUISubCategoryData> SubCategoryList;
    std::vector<WSEventUIBannerCategoryData> BannerCategoryList;
    std::vector<WSEventUILinkRedDotData> LinkRedDotInfo;
    REFLECT(CWebRES_EventUIInfo, MainCategoryList, SubCategoryList, BannerCategoryList, LinkRedDotInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventUIInfo : CWebCommand<"eventUI/info", CWebRES_EventUIInfo> {
    REFLECT(CWebREQ_EventUIInfo)
};

/// The sender records the link as visited.
struct CWebRES_EventUILinkRedDotRewardReceive : CWebResponseBase {
    REFLECT(CWebRES_EventUILinkRedDotRewardReceive)
};

struct CWebREQ_EventUILinkRedDotRewardReceive
    : CWebCommand<"eventUI/linkRedDotRewardReceive", CWebRES_EventUILinkRedDotRewardReceive> {
    std::string RedDotUID;  ///< In decimal.
    REFLECT(CWebREQ_EventUILinkRedDotRewardReceive, RedDotUID)
};

/// Nothing sends it: the links already visited come with the user information.
struct CWebRES_EventUILinkRedDotUserRewardInfo : CWebResponseBase {
    std::vector<int> LinkRedDotUserRewardList;
    REFLECT(CWebRES_EventUILinkRedDotUserRewardInfo, LinkRedDotUserRewardList)
};

struct CWebREQ_EventUILinkRedDotUserRewardInfo
    : CWebCommand<"eventUI/linkRedDotUserRewardInfo", CWebRES_EventUILinkRedDotUserRewardInfo> {
    REFLECT(CWebREQ_EventUILinkRedDotUserRewardInfo)
};
