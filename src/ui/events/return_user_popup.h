#pragma once

#include "base/date_time.h"
#include "base/reflect.h"
#include "data/enums/mission_enums.h"
#include "data/enums/reward_enums.h"
#include "engine/scene/routine.h"
#include "foundation/observer.h"
#include "ui/events/total_event_popup.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lobby/event_buff_popup.h"

#include <map>
#include <vector>

class CMissionTaskData;
class CShopProductData;
class CUIShopScrollView;
class CUIButton;
class CUIEventAttendanceItem;
class CUIMissionListScrollCell;
class CUIMissionListScrollView;
class CUIToggleGroup;
class Slider;
class CTweenGroupPlayer;
class RawImage;
class Text;

REFLECT_ENUM(RETURNUSER_TAB_TYPE, int, ATTENDANCE, BUFF, MISSION, PACKAGE)

/// The welcome of a player who is back after a long absence, or who has just begun: the week's special check-in
/// with today's reward, the event buffs granted to them, and missions that open day by day.
class CUIReturnUserPopup : public PopupWindow, public IEventHandler {
public:
    /// Done once the popup has closed.
    Shared<WindowResult<>> Open(ATTENDANCE_TYPE type);
    void Close() override;
    void OnClickClose() { Close(); }
    void OnClickMainTab(int index);
    void OnClickMissionTab(int index);
    void OnClickAllReward();
    void OnClickReward(const Shared<CMissionTaskData>& task);
    void OnClickMove(const Shared<CMissionTaskData>& task);
    void OnClickPackageTab(int index);
    void OnClickPackageItemSlot(const Shared<CShopProductData>& product);
    void HandleEvent(IEventType type, const EventArgs& args) override;

    /// The audience's day number, from 1.
    static int DayCount(ATTENDANCE_TYPE type);
    /// The support period still runs on that day.
    static bool IsRemainContent(ATTENDANCE_TYPE type, int day);
    /// The sub type of a day tab's missions: the first five days have their own, the later ones none.
    static MISSION_CATEGORY_SUB_TYPE MissionDaySubType(int index);
    /// The popup-package sub category of a newcomer's package tab, or 0 past the seventh.
    static int PackageSubCategory(int index);
    /// The event buff groups of the welcome that run now, in the buff manager's order.
    static std::vector<EventBuffEntry> WelcomeBuffs(const std::vector<Shared<CEventBuffGroupData>>& groups);

    RETURNUSER_TAB_TYPE CurrentTab() const { return m_CurrentTabType; }
    int CurrentDayCount() const { return m_CurrentDayCount; }
    int CurrentMissionTab() const { return m_CurrentMissionTabType; }
    bool IsRemain() const { return m_IsRemainContent; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    bool OnTopSubMenuBackStep() override;

private:
    void Refresh() override;
    void ShowTab(RETURNUSER_TAB_TYPE tab);
    void BuildAttendancePage();
    void BuildBuffPage();
    void BuildMissionPage();
    void ShowMissionDay(int index);
    void RefreshRedDots();
    void BuildPackagePage();
    void ShowPackageTab(int index);
    std::vector<Shared<CShopProductData>> PackageProducts(int index) const;
    Routine CoBackground(std::string address);
    Routine CoAttendance();
    Routine CoRemainTime();
    Routine CoReward(int taskID);

    Handle<Text> m_TitleText;
    std::vector<Handle<Text>> m_TabTexts;
    Handle<CUIToggleGroup> m_TabToggleGroup;
    std::vector<Handle<Node>> m_PageList;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Node> m_JapanPolicyObj;
    Handle<RawImage> m_RawImageBG;
    Handle<CUIEventAttendanceItem> m_ReturnAttendanceItem;
    Handle<RawImage> m_RawImageBuffBG;
    Handle<CUIEventBuffInfoScrollView> m_EventBuffListScrollView;
    std::vector<Handle<Text>> m_MissionTabTexts;
    std::vector<Handle<Node>> m_MissionRedDotObjs;
    Handle<CUIToggleGroup> m_MissionToggleGroup;
    Handle<CUIMissionListScrollView> m_MissionScrollView;
    Handle<CUIMissionListScrollCell> m_MissionAllReward;
    Handle<Text> m_MissionRemainTImeText;
    Handle<Text> m_MissionProgressCountText;
    Handle<Slider> m_MissionProgressSlider;
    Handle<CUIButton> m_MissionRewardButton;
    Handle<Node> m_MissionCompleteButton;
    Handle<Node> m_MissionRedDotObj;
    Handle<Node> m_PackageRedDotObj;
    Handle<CUIShopScrollView> m_PackageScrollView;
    Handle<CUIToggleGroup> m_PackageToggleGroup;
    Handle<Text> m_ShopRemainTimeText;

    ATTENDANCE_TYPE m_AttendanceType = ATTENDANCE_TYPE::ATT_RETURN;
    RETURNUSER_TAB_TYPE m_CurrentTabType = RETURNUSER_TAB_TYPE::ATTENDANCE;
    int m_CurrentMissionTabType = 0;
    int m_CurrentPackageTabType = 0;
    int m_CurrentDayCount = 0;
    bool m_IsRemainContent = false;
    RoutineHandle m_CoAttendance;
    RoutineHandle m_CoRemainTimeText;
    DateTime m_MissionRemainTime;  ///< The end of a newcomer's missions.
    CTotalEventPicture m_Background;
    /// The check-in's background came from its web address, and goes with the popup rather than back to a bundle.
    bool m_bDownloadBg = false;
    CTotalEventPicture m_BuffBackground;
    Shared<std::vector<EventBuffEntry>> m_BuffGroupDataList = MakeShared<std::vector<EventBuffEntry>>();
    bool m_bInitBuffScroll = false;

    REFLECT(CUIReturnUserPopup, m_TitleText, m_TabTexts, m_TabToggleGroup, m_PageList, Optional(m_TweenGroupPlayer),
            Optional(m_JapanPolicyObj), Optional(m_RawImageBG), m_ReturnAttendanceItem, Optional(m_RawImageBuffBG),
            m_EventBuffListScrollView, m_MissionTabTexts, m_MissionRedDotObjs, m_MissionToggleGroup,
            m_MissionScrollView, m_MissionAllReward, m_MissionRemainTImeText, m_MissionProgressCountText,
            m_MissionProgressSlider, m_MissionRewardButton, m_MissionCompleteButton, m_MissionRedDotObj, OnClickClose,
            OnClickAllReward, OnClickMissionTab, m_PackageRedDotObj, m_PackageScrollView, m_PackageToggleGroup,
            m_ShopRemainTimeText)
};
