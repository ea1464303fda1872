#include "ui/events/return_user_popup.h"

#include "base/format.h"
#include "data/config/game_config_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/events/total_event_manager.h"
#include "features/support_events/rurezi_supporters.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/attendance.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/toggle.h"
#include "ui/events/event_attendance_pages.h"
#include "ui/framework/ui_manager.h"

namespace {

/// The welcome's own buffs are the event buff groups 49 to 52.
constexpr int FirstWelcomeBuffGroup = 49;
constexpr int LastWelcomeBuffGroup = 52;
/// A returning player's support runs for the first week back.
constexpr int ReturnSupportDays = 7;

struct Labels {
    const char* Title;
    std::array<const char*, 4> Tabs;
};

constexpr Labels ReturnLabels{
    "SYS_RETURN_UESER_TITLE",
    {"SYS_RETURN_UESER_ATTENDANCE", "SYS_RETURN_UESER_BUFF", "SYS_RETURN_UESER_MISSION", "SYS_RETURN_UESER_PACKAGE"}};
constexpr Labels NewLabels{
    "SYS_NEW_UESER_TITLE",
    {"SYS_NEW_UESER_ATTENDANCE", "SYS_NEW_UESER_BUFF", "SYS_NEW_UESER_MISSION", "SYS_NEW_UESER_PACKAGE"}};

}  // namespace

int CUIReturnUserPopup::DayCount(ATTENDANCE_TYPE type) {
    return type == ATTENDANCE_TYPE::ATT_NEW ? CPlayer::CreateDayCount() : CPlayer::ReturnDayCount();
}

bool CUIReturnUserPopup::IsRemainContent(ATTENDANCE_TYPE type, int day) {
    if (type != ATTENDANCE_TYPE::ATT_NEW) return day >= 1 && day <= ReturnSupportDays;
    const auto expiry = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::RUREZI_SETTLEMENT_EXPIRY_TIME);
    return day > 0 && day <= (expiry ? expiry->Value : 0);
}

std::vector<EventBuffEntry> CUIReturnUserPopup::WelcomeBuffs(const std::vector<Shared<CEventBuffGroupData>>& groups) {
    std::vector<EventBuffEntry> buffs;
    for (const auto& group : groups) {
        if (!group || group->GroupID() < FirstWelcomeBuffGroup || group->GroupID() > LastWelcomeBuffGroup) continue;
        if (group->IsHotAnyTime()) buffs.push_back(group);
    }
    return buffs;
}

Shared<WindowResult<>> CUIReturnUserPopup::Open(ATTENDANCE_TYPE type) {
    m_WindowResult->Init();
    m_AttendanceType = type;
    CExtension::SetActive(m_JapanPolicyObj, CPlayer::IsJapanUserWithNationKR());
    OpenUI();
    return m_WindowResult;
}

void CUIReturnUserPopup::OnAwake() {
    m_TabToggleGroup->InitToggleGroup([this](int index) { OnClickMainTab(index); });
}

void CUIReturnUserPopup::OnOpen() {
    PlayOpenTween();
    const Shared<CAttendanceData> track = CPlayer::Attendance().GetAttendanceData(m_AttendanceType);
    m_CurrentDayCount = DayCount(m_AttendanceType);
    m_IsRemainContent = IsRemainContent(m_AttendanceType, m_CurrentDayCount);

    const auto toggles = m_TabToggleGroup->Toggles();
    if (m_AttendanceType == ATTENDANCE_TYPE::ATT_NEW) {
        m_CurrentTabType = RETURNUSER_TAB_TYPE::ATTENDANCE;
        const bool firstWeek = m_CurrentDayCount >= 1 && m_CurrentDayCount <= ReturnSupportDays;
        m_TabToggleGroup->SetInteractable(int(RETURNUSER_TAB_TYPE::BUFF), firstWeek);
    } else {
        // Today's check-in comes first; once it is taken the welcome opens on what remains of the week.
        const bool attend = track && track->CanAttendance();
        m_CurrentTabType = attend || !m_IsRemainContent ? RETURNUSER_TAB_TYPE::ATTENDANCE : RETURNUSER_TAB_TYPE::BUFF;
        for (size_t i = 1; i < toggles.size(); ++i) m_TabToggleGroup->SetInteractable(int(i), m_IsRemainContent);
    }
    m_TabToggleGroup->SetIsOnWithoutNotify(int(m_CurrentTabType));
    Refresh();

    const Labels& labels = m_AttendanceType == ATTENDANCE_TYPE::ATT_NEW ? NewLabels : ReturnLabels;
    m_TitleText->SetText(GetML(labels.Title));
    for (size_t i = 0; i < m_TabTexts.size(); ++i)
        m_TabTexts[i]->SetText(i < labels.Tabs.size() ? GetML(labels.Tabs[i]) : std::string());
}

void CUIReturnUserPopup::Refresh() { ShowTab(m_CurrentTabType); }

void CUIReturnUserPopup::OnClickMainTab(int index) {
    if (index < 0 || index >= int(m_PageList.size()) || RETURNUSER_TAB_TYPE(index) == m_CurrentTabType) return;
    ShowTab(RETURNUSER_TAB_TYPE(index));
}

void CUIReturnUserPopup::ShowTab(RETURNUSER_TAB_TYPE tab) {
    for (const auto& page : m_PageList) page->SetActive(false);
    if (const size_t index = size_t(tab); index < m_PageList.size()) m_PageList[index]->SetActive(true);
    switch (tab) {
        case RETURNUSER_TAB_TYPE::ATTENDANCE: BuildAttendancePage(); break;
        case RETURNUSER_TAB_TYPE::BUFF: BuildBuffPage(); break;
    }
    m_CurrentTabType = tab;
}

void CUIReturnUserPopup::BuildAttendancePage() {
    const auto entry =
        CTotalEventManager::Instance().GetTotalEventData(EVENT_TYPE::ET_ATTENDANCE, int(m_AttendanceType));
    if (!entry) {
        CDebug::LogError(Format("Not found TotalEventData. ET_ATTENDANCE : {0}", int(m_AttendanceType)));
        return;
    }
    if (m_RawImageBG && !m_RawImageBG->GetTexture())
        Run(m_Background.Load(m_RawImageBG, entry->m_BGImageURL, "texture/event_banner"));
    m_CoAttendance.Stop();
    m_CoAttendance = Run(CoAttendance());
}

Routine CUIReturnUserPopup::CoAttendance() {
    const auto entry =
        CTotalEventManager::Instance().GetTotalEventData(EVENT_TYPE::ET_ATTENDANCE, int(m_AttendanceType));
    const Shared<CAttendanceData> track = CPlayer::Attendance().GetAttendanceData(m_AttendanceType);
    const bool attend = track && track->CanAttendance();
    if (attend) {
        LockWindow(true);
        co_await CPlayer::Attendance().ReqAttendanceReward(track);
    }
    const auto stamped = m_ReturnAttendanceItem->Open(track, entry, track && track->IsReceiveReward);
    co_await Until([stamped] { return stamped->IsDone; });
    if (attend) LockWindow(false);
}

void CUIReturnUserPopup::BuildBuffPage() {
    if (m_RawImageBuffBG && !m_RawImageBuffBG->GetTexture()) {
        const char* picture = m_AttendanceType == ATTENDANCE_TYPE::ATT_NEW ? "T_Event_Buff_02" : "T_Event_Buff_01";
        Run(m_BuffBackground.Load(m_RawImageBuffBG, picture, "texture/event_banner"));
    }
    *m_BuffGroupDataList = WelcomeBuffs(CBuffSystemManager::Instance().BuffGroupDatas());
    if (!std::exchange(m_bInitBuffScroll, true))
        m_EventBuffListScrollView->SetData(m_BuffGroupDataList);
    else
        m_EventBuffListScrollView->Reload();
}

void CUIReturnUserPopup::Close() { CloseAfterTween(); }

bool CUIReturnUserPopup::OnTopSubMenuBackStep() {
    Close();
    return true;
}

void CUIReturnUserPopup::OnClose() {
    if (m_RawImageBG) m_Background.Clear(m_RawImageBG);
    if (m_RawImageBuffBG) m_BuffBackground.Clear(m_RawImageBuffBG);
    m_CoAttendance.Stop();
    m_WindowResult->Done();
}
