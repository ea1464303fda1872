#pragma once

#include "base/date_time.h"
#include "base/ordered_map.h"
#include "base/pointers.h"
#include "data/enums/event_enums.h"
#include "data/enums/menu_enums.h"
#include "data/events/event_records.h"
#include "foundation/singleton.h"
#include "net/wire/collection_records.h"
#include "net/wire/event_hub_records.h"

#include <functional>
#include <optional>
#include <vector>

struct CEventUITemplet;
struct CWebRES_EventUIInfo;

/// A main category of the event hub's menu.
struct CTotalEventCategoryData {
    int64_t m_UID = 0;
    std::string m_StrCategoryName;
    int m_Sort = 0;
};

/// An event of the hub, a banner that only links somewhere, or a row that the menu makes for itself.
class CTotalEventData {
public:
    CTotalEventData() = default;
    CTotalEventData(const WSEventUISubCategoryData* sub, const WSEventUIBannerCategoryData* banner);

    /// The end excluded.
    bool IsEnableTimeCheck(DateTime time) const;
    /// Both ends included, at the server's time.
    bool IsVaildTime() const;
    std::string GetRemainTimeText() const;
    /// The device, not the account, remembers the pages seen.
    bool GetIsActiveNewIcon() const;
    static std::string NewIconKey(int64_t eventUID);
    bool GetIsNoti() const;
    Row<CEventUITemplet> EventUITemplet() const;

    int64_t m_nCategory = 0;
    int64_t m_nEventUID = 0;
    int64_t m_nBannerUID = 0;
    int m_nID = 0;
    EVENT_TYPE m_nEventType{};
    int m_nEventValue = 0;
    int m_nSort = 0;
    int m_nBannerSort = 0;
    DateTime m_StartDateTime;
    DateTime m_EndDateTime;
    bool m_bShowNew = false;
    std::string m_strTitle;
    std::string m_BGImageURL;
    std::string m_BannerImageURL;
    std::optional<std::string> m_LinkURL;  ///< Null for an entry without a banner.
    bool m_bHideOnRewarded = false;
    MENU_STATE m_eMoveMenueState = MENU_STATE::NONE;
    bool m_bCategoryData = false;
    bool m_bTopData = false;
    bool m_bIgnoreTimeCheck = false;
    bool m_bWorldBoss = false;
};

/// An outside link whose first visit pays a reward.
class CLinkRedDotEventData {
public:
    CLinkRedDotEventData() = default;
    explicit CLinkRedDotEventData(const WSEventUILinkRedDotData& record);

    /// Both ends excluded.
    bool IsOpen() const;
    bool IsEnableReward() const;
    std::string GetURL() const;
    /// Claims the reward on the first visit; `onGetReward` hears of it.
    void OpenURL(std::function<void()> onGetReward = {}) const;

    int64_t RedDotUID = 0;
    OrderedMap<int, std::string> LinkURL;
    DateTime StartTime;
    DateTime EndTime;
    int16_t Sort = 0;
    int Status = 0;  ///< 1 is active.
    std::vector<WSAttachData> Items;

private:
    void Visit(const std::string& url) const;
};

/// The events that the server runs now, as its event menu describes them; rebuilt at each lobby entry.
class CTotalEventManager : public Singleton<CTotalEventManager> {
public:
    void Init(const CWebRES_EventUIInfo& info);

    std::vector<Shared<CTotalEventData>> GetMainMenuDatas() const;
    std::vector<Shared<CTotalEventData>> GetShowEventBannerDatas() const;
    bool GetIsNoti() const;
    bool HasAreaOpenReward() const;
    static bool IsAreaClearMission(int missionCategoryType);
    Shared<CTotalEventData> GetTotalEventData(EVENT_TYPE eventType, int eventValue) const;
    bool IsOpenEvnetUIID(int id) const;
    bool IsArcadeGameOpen() const;
    bool IsArcadeShopGameOpen() const;
    bool IsAcadeShopNoti() const;
    std::string ArcadeRemainTime() const;
    bool GetIsCheckDailyMission() const;
    void SetHotTimeRewardInfo(std::optional<std::vector<WSHotTimeRewardData>> records) {
        m_HotTimeRewardDatas = std::move(records);
    }
    bool GetIsAlreadyGetRewardHotTimeReward(int id) const;
    static bool CheckDemiEventCondition(const CTotalEventData& entry);

    std::vector<CTotalEventCategoryData> m_CategoryList;  ///< By `m_Sort`.
    std::vector<Shared<CTotalEventData>> m_Datas;
    int m_SelectEventID = 0;  ///< The page that the hub shows.
    std::optional<std::vector<WSHotTimeRewardData>> m_HotTimeRewardDatas;
    std::vector<CLinkRedDotEventData> m_LinkRedDotEventDatas;
    std::vector<Shared<CTotalEventData>> m_LobbyBannerPopupDataList;
    bool m_bHideDataDone = false;

private:
    Shared<CTotalEventData> FirstOpen(EVENT_TYPE type, std::optional<int> value = {}) const;
    static bool KeepAttendance(const WSEventUISubCategoryData& sub, int type);
    static void ValidateEventAttendance(int type);
};
