#pragma once

#include "base/pointers.h"
#include "base/reflect.h"
#include "data/enums/event_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer.h"
#include "ui/display/dungeon_texts.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/thumbnails/common_sprites.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CUIButton;
class ISimpleSchedulerData;
class RawImage;
class RectTransform;
class Text;

/// One banner of a rolling strip: its kind, and the record it stands for where the kind has several.
class CEventRollingData {
public:
    CEventRollingData() = default;
    CEventRollingData(EVENT_BANNER_TYPE type, int id) : m_eBannerType(type), m_BannerEventID(id) {}

    /// The name that the banner's cell bears, by which the tutorial finds it.
    std::string Name() const;
    bool IsEventDungeonBanner() const { return CUtilUI::IsEventDungeonBanner(m_eBannerType); }

    EVENT_BANNER_TYPE m_eBannerType = EVENT_BANNER_TYPE::EVENT_DUNGEON;
    int m_BannerEventID = 0;
};

EVENT_BANNER_TAG_TYPE EventBannerTypeConverToTagType(EVENT_BANNER_TYPE type);

/// One banner: its picture, lines and notice mark, and where a press leads.
class CUIRollingBannerScrollCell : public CUIReuseCell<Shared<CEventRollingData>> {
public:
    void UpdateContent(const Shared<CEventRollingData>& entry) override;
    void Release() override;
    void OnClickBanner();

private:
    Handle<RawImage> m_EventBGImage;
    Handle<Node> m_NotiIconObject;
    std::vector<Handle<Node>> m_GroupObjects;
    Handle<Text> m_GuildRaidRemainTimeText;
    Handle<Text> m_TitleText;
    Handle<Text> m_PeriodText;
    Handle<Text> m_TagText;
    Shared<CEventRollingData> m_EventBannerData;

    REFLECT(CUIRollingBannerScrollCell, Optional(m_EventBGImage), Optional(m_NotiIconObject), Optional(m_GroupObjects),
            Optional(m_GuildRaidRemainTimeText), Optional(m_TitleText), Optional(m_PeriodText), Optional(m_TagText),
            OnClickBanner)
};

/// The banners of a strip. It tells when the player has let go of it after a swipe.
class CUIRollingBannerScrollView : public CUIReuseScrollView<Shared<CEventRollingData>>, public DragHandler {
public:
    int GetIndexByName(std::string_view name) const override;
    void InitializeCell(Handle<CUIReuseCell<Shared<CEventRollingData>>> cell) override;
    void OnEndDrag(const PointerEvent&) override;

    std::function<void()> OnPlayerScrolled;

    REFLECT(CUIRollingBannerScrollView)
};

/// A page dot under a strip.
class CUIRollingPageSlot : public Behaviour {
public:
    void SetSelect(bool selected);

private:
    Handle<Node> m_SelectObject;

    REFLECT(CUIRollingPageSlot, m_SelectObject)
};

/// A strip of banners with page dots that rolls on by itself: the lobby's, and the total menu's two of event dungeons.
class CUIEventRollingBanner : public Behaviour {
    friend struct RollingStrip;

public:
    static constexpr float ROLLING_SHOW_TIME = 5.0f;
    static constexpr int HiddenEventDungeonID = 23;

    void SettingBanner();
    void SettingEventBanner();
    void SettingAlwaysEventBanner();
    void Close();
    void StopAndGoEventBanner(int eventDungeonID);
    void UnlockRolling() { m_bLocked = false; }
    void SetStartRolling(int index);
    void RollingScrollChange();

    const std::vector<Shared<CEventRollingData>>& Entries() const { return m_EventRollingList; }
    bool IsRolling() const { return m_bIsRolling; }
    int CurrentIndex() const { return m_nRollingCurrentIndex; }
    int SelectedPage() const { return m_PrevSelectIndex; }

protected:
    void Clear();
    void SettingRollingSlots();
    void SettingScrollView(bool delay);
    void SetSelectPageSlot(int index);
    Routine StartDelay(bool delay);
    Routine StartRolling(float pause);
    /// Stops the rolling for good and brings the first entry that the test picks to the middle.
    void StopAndGoTo(const std::function<bool(const CEventRollingData&)>& isWanted);

private:
    void AddEventDungeons();
    void SortReddotEvent();

protected:
    Handle<CUIRollingPageSlot> m_nSlotPrefab;
    Handle<CUIRollingBannerScrollView> m_EventScrollView;
    Handle<RectTransform> m_SlotsTransform;
    std::vector<Handle<CUIRollingPageSlot>> m_nRollingPageSlots;
    std::vector<Shared<CEventRollingData>> m_EventRollingList;
    RoutineHandle m_RollingCorutine;
    int m_nRollingCurrentIndex = 0;
    bool m_bIsRolling = false;
    int m_PrevSelectIndex = 0;
    bool m_bLocked = false;
    std::map<int, int> m_GroupsCurrentIDDic;

    void OnCreated() override;

private:
    REFLECT(CUIEventRollingBanner, Optional(m_nSlotPrefab), m_EventScrollView, Optional(m_SlotsTransform),
            Optional(m_nRollingPageSlots), RollingScrollChange)
};

/// A button of the event dungeon window, shown only while its event dungeon is open (and, for the event's own window,
/// while one of its recruits runs).
class CUITimedEventButton : public Behaviour {
public:
    void UpdateUI(int eventDungeonID);
    void OnClickOpenEvent();
    void OnClickOpenRecruit();

    int m_EventDungeonTempletID = 0;
    std::vector<int> m_RecruitID{5003, 5004};

private:
    bool IsRecruitRunning(const std::vector<Shared<ISimpleSchedulerData>>& recruits) const;
    void ShowIfOpen();

    int m_nAsked = 0;

    REFLECT(CUITimedEventButton, m_EventDungeonTempletID, m_RecruitID, OnClickOpenEvent, OnClickOpenRecruit)
};

/// The total menu's strip of guide quest chapters, which starts with the first that has a reward waiting.
class CUIMenuGuideRollingBanner : public Behaviour {
    friend struct RollingStrip;

public:
    static constexpr float ROLLING_SHOW_TIME = 5.0f;

    void SettingBanner();
    void Close();
    void SetStartRolling(int index);
    void RollingScrollChange();
    /// Holds the strip still on the first banner of that kind; every banner here is a guide line's.
    void StopAndGoEventBanner(EVENT_BANNER_TYPE kind);
    void UnlockRolling() { m_bLocked = false; }

    const std::vector<Shared<CEventRollingData>>& Entries() const { return m_GuideRollingList; }
    bool IsRolling() const { return m_bIsRolling; }
    int CurrentIndex() const { return m_nRollingCurrentIndex; }
    int SelectedPage() const { return m_PrevSelectIndex; }

protected:
    void OnCreated() override;

private:
    void SetSelectPageSlot(int index);
    Routine StartDelay();
    Routine StartRolling(float pause);

    Handle<CUIRollingPageSlot> m_nSlotPrefab;
    Handle<CUIRollingBannerScrollView> m_BannerScrollView;
    Handle<RectTransform> m_SlotsTransform;
    std::vector<Handle<CUIRollingPageSlot>> m_nRollingPageSlots;
    std::vector<Shared<CEventRollingData>> m_GuideRollingList;
    RoutineHandle m_RollingCorutine;
    int m_nRollingCurrentIndex = 0;
    bool m_bIsRolling = false;
    int m_PrevSelectIndex = 0;
    bool m_bLocked = false;

    REFLECT(CUIMenuGuideRollingBanner, Optional(m_nSlotPrefab), m_BannerScrollView, Optional(m_SlotsTransform),
            Optional(m_nRollingPageSlots), RollingScrollChange)
};
