#pragma once

#include "base/geometry.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "data/enums/mission_enums.h"
#include "engine/scene/routine.h"
#include "features/progression/missions/mission_data.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CUIButton;
class CUIMissionListScrollCell;
class CUIMissionListScrollView;
class CUIToggleGroup;
class RawImage;
class RectTransform;
class Text;
class Texture;
struct CEventDungeonChapterTemplet;
struct CEventDungeonTemplet;

namespace EventChallengeRules {
struct RankBand {
    int64_t MinDamage = 0;
    int64_t MaxDamage = 0;
};
/// The damage gauge: the first rank is its first 5.9 %, every later rank an equal share of the rest, each filled by
/// how far the best damage stands within its band; full at the last rank.
float DamageGauge(const std::vector<RankBand>& ranks, int64_t damage);
}  // namespace EventChallengeRules

namespace EventMissionRules {
/// Which tabs show: tab t when there is a chapter t and its week is the t-th (WEEK1 + t).
std::vector<bool> EnabledTabs(const std::vector<MISSION_CATEGORY_SUB_TYPE>& chapters, size_t tabs);
/// A page lists what its group has reached: claimable first, then under way, then done, each in the list's order.
MissionTasks OrderForPage(MissionTasks tasks);
}  // namespace EventMissionRules

/// The missions of an event dungeon, a tab for each of its weeks, or of an event boss; one claimed at a time or all
/// those completed at once.
class CUIEventMissionPopup : public PopupWindow {
public:
    /// `onRefresh` redraws the window that opened the popup after each claim.
    void Open(int eventDungeonID, std::function<void()> onRefresh = {});
    void OpenEventBoss(int eventBossID, std::function<void()> onRefresh = {});

    void OnClickMainTab(int tab);
    void OnClickMove(Shared<CMissionTaskData> task);
    void OnClickReward(Shared<CMissionTaskData> task);
    void OnClickAllReward();
    void OnClickCancel() { TweenClose(); }
    /// Plays "Close" and closes once it has played.
    void TweenClose() { CloseAfterTween(UI_SOUND_TYPE::NONE); }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void ReturnBanner();
    void SetLayout(Vec2 rootSize, Vec2 listOrigin);
    void SetMissionPage();
    void SetMissionMainPage(int tab);
    void SetMissionMainPageEventBoss();
    void ShowPage(MissionTasks listed, CONTENT_TASK_TYPE completion);
    Routine CoReward(std::vector<int> taskIDs);

    Handle<CUIToggleGroup> m_ToggleGroup;
    std::vector<Handle<Node>> m_Tabs;
    Handle<CUIMissionListScrollView> m_MissionScrollView;
    Handle<RawImage> m_RawImage_Banner;
    Handle<Node> m_objDate;
    Handle<Node> m_objBanner;
    Handle<Text> m_EventEndTimeText;
    std::vector<Handle<Text>> m_TabNameTexts;
    Handle<CUIMissionListScrollCell> m_AllRewardMission;
    Handle<CUIButton> m_GetAllRewardButton;
    /// Without the banner the popup narrows to this width and its list starts this far from the left, so that the list
    /// keeps its width.
    float m_noBannerRootWidth = 870;
    float m_noBannerListLeftMargin = 20;
    Handle<RectTransform> m_rectTransformRoot;
    Handle<RectTransform> m_rectTransformList;
    /// The popup's size and the list's lower-left corner beside the banner.
    Vec2 m_vecRootOrigin{1140, 648};
    Vec2 m_vecListOrigin{290, 60};

    std::vector<Row<CEventDungeonChapterTemplet>> m_EventDungeonChapterTemplets;
    MissionTasks m_MissionTaskDataList;
    int m_eCurrentTabType = -1;
    MissionTasks m_CompleteMissionTaskDataList;
    MISSION_CATEGORY_TYPE m_eCateType = MISSION_CATEGORY_TYPE::MCT_EVENT_DUNGEON;
    Row<CEventDungeonTemplet> m_edTemplet;
    /// The redraw of the window that opened the popup, run after every claim that went through; each opener gives its
    /// own, so that a popup opened from elsewhere never redraws a window left behind.
    std::function<void()> OnRefreshMainPage;
    bool m_bRequesting = false;
    Shared<Texture> m_BannerTexture;

    REFLECT(CUIEventMissionPopup, m_ToggleGroup, m_Tabs, m_MissionScrollView, m_RawImage_Banner, m_objDate, m_objBanner,
            m_EventEndTimeText, m_TabNameTexts, m_AllRewardMission, m_GetAllRewardButton, m_noBannerRootWidth,
            m_noBannerListLeftMargin, Optional(m_rectTransformRoot), Optional(m_rectTransformList), m_vecRootOrigin,
            m_vecListOrigin, OnClickAllReward, OnClickCancel)
};

class CUIItemThumbnailSlot;
class CTweenGroupPlayer;
class Slider;

/// The rank challenge of an event dungeon: the best rank and damage reached, the rewards of the ranks, and the way into
/// the challenge.
class CUIEventChallengeRankPopup : public PopupWindow {
public:
    void Open(int eventDungeonID);
    void OnClickDungeonStart();
    /// Plays "Close" and closes once it has played.
    void OnClickClose() { CloseAfterTween(UI_SOUND_TYPE::NONE); }

protected:
    void OnOpen() override;

private:
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    std::vector<Handle<Node>> m_BestRankImages;
    Handle<Text> m_MaxDamageText;
    Handle<Slider> m_MaxDamageSlider;
    std::vector<Handle<CUIItemThumbnailSlot>> ItemThumbnailSlots;
    std::vector<Handle<Node>> m_CompletedObj;
    Row<CEventDungeonTemplet> m_CurrentEventDungeonTemplet;

    REFLECT(CUIEventChallengeRankPopup, Optional(m_TweenGroupPlayer), m_BestRankImages, m_MaxDamageText,
            m_MaxDamageSlider, ItemThumbnailSlots, m_CompletedObj, OnClickDungeonStart, OnClickClose)
};
