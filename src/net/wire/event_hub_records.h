#pragma once

#include "base/ordered_map.h"
#include "net/wire/reward_records.h"
#include "net/wire/wire.h"

/// A main category of the event hub.
struct WSEventUIMainCategoryData {
    int64_t MainCategoryUID = 0;
    OrderedMap<int, std::string> Title;  ///< by language value; values are Base64
    int16_t Sort = 0;
    REFLECT(WSEventUIMainCategoryData, MainCategoryUID, Title, Sort)
};

/// An event entry of the event hub.
struct WSEventUISubCategoryData {
    int64_t SubCategoryUID = 0;
    int64_t MainCategoryUID = 0;
    int EventID = 0;
    OrderedMap<int, std::string> Title;    ///< by language value; values are Base64
    OrderedMap<int, std::string> BgURL;    ///< by language value; plain addresses
    OrderedMap<int, std::string> LinkURL;  ///< by language value; plain addresses
    uint8_t IsNew = 0;                     ///< 1 = marked new
    std::string StartTime;                 ///< a date
    std::string EndTime;                   ///< a date
    int16_t Sort = 0;
    uint8_t Status = 0;
    REFLECT(WSEventUISubCategoryData, SubCategoryUID, MainCategoryUID, EventID, Title, BgURL, LinkURL, IsNew, StartTime,
            EndTime, Sort, Status)
};

/// A banner of the event hub or lobby.
struct WSEventUIBannerCategoryData {
    int64_t BannerCategoryUID = 0;
    uint8_t MarketType = 0;
    uint8_t EventType = 0;  ///< `EventBannerCategoryType` value
    int EventID = 0;
    OrderedMap<int, std::string> Title;      ///< by language value; values are Base64
    OrderedMap<int, std::string> BannerURL;  ///< by language value; plain addresses
    OrderedMap<int, std::string> LinkURL;    ///< by language value; plain addresses
    uint8_t IsNew = 0;                       ///< 1 = marked new
    std::string StartTime;                   ///< a date (general date parser)
    std::string EndTime;                     ///< a date (general date parser)
    int16_t Sort = 0;
    std::string Content;
    REFLECT(WSEventUIBannerCategoryData, BannerCategoryUID, MarketType, EventType, EventID, Title, BannerURL, LinkURL,
            IsNew, StartTime, EndTime, Sort, Content)

    /// Whether the banner is within its period now.
    bool IsVaildTime() const;
};

/// A red dot with rewards linked to an outside page.
struct WSEventUILinkRedDotData {
    int64_t RedDotUID = 0;
    OrderedMap<int, std::string> LinkURL;  ///< by language value; plain addresses
    std::vector<WSAttachData> Items;
    std::string StartTime;  ///< a date
    std::string EndTime;    ///< a date
    int16_t Status = 0;
    REFLECT(WSEventUILinkRedDotData, RedDotUID, LinkURL, Items, StartTime, EndTime, Status)
};
