#pragma once

#include "base/reflect.h"
#include "data/enums/reward_enums.h"
#include "engine/scene/routine.h"
#include "ui/events/total_event_popup.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lobby/event_buff_popup.h"

#include <map>
#include <vector>

class CUIEventAttendanceItem;
class CUIToggleGroup;
class CTweenGroupPlayer;
class RawImage;
class Text;

REFLECT_ENUM(RETURNUSER_TAB_TYPE, int, ATTENDANCE, BUFF)

/// The welcome of a player who is back after a long absence, or who has just begun: the week's special check-in
/// with today's reward, and the event buffs granted to them.
class CUIReturnUserPopup : public PopupWindow {
public:
    /// Done once the popup has closed.
    Shared<WindowResult<>> Open(ATTENDANCE_TYPE type);
    void Close() override;
    void OnClickClose() { Close(); }
    void OnClickMainTab(int index);

    /// The audience's day number, from 1.
    static int DayCount(ATTENDANCE_TYPE type);
    /// The support period still runs on that day.
    static bool IsRemainContent(ATTENDANCE_TYPE type, int day);
    /// The event buff groups of the welcome that run now, in the buff manager's order.
    static std::vector<EventBuffEntry> WelcomeBuffs(const std::vector<Shared<CEventBuffGroupData>>& groups);

    RETURNUSER_TAB_TYPE CurrentTab() const { return m_CurrentTabType; }
    int CurrentDayCount() const { return m_CurrentDayCount; }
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
    Routine CoAttendance();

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

    ATTENDANCE_TYPE m_AttendanceType = ATTENDANCE_TYPE::ATT_RETURN;
    RETURNUSER_TAB_TYPE m_CurrentTabType = RETURNUSER_TAB_TYPE::ATTENDANCE;
    int m_CurrentDayCount = 0;
    bool m_IsRemainContent = false;
    RoutineHandle m_CoAttendance;
    CTotalEventPicture m_Background;
    CTotalEventPicture m_BuffBackground;
    Shared<std::vector<EventBuffEntry>> m_BuffGroupDataList = MakeShared<std::vector<EventBuffEntry>>();
    bool m_bInitBuffScroll = false;

    REFLECT(CUIReturnUserPopup, m_TitleText, m_TabTexts, m_TabToggleGroup, m_PageList, Optional(m_TweenGroupPlayer),
            Optional(m_JapanPolicyObj), Optional(m_RawImageBG), m_ReturnAttendanceItem, Optional(m_RawImageBuffBG),
            m_EventBuffListScrollView, OnClickClose)
};
