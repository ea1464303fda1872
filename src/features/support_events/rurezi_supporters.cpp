/*
 * Decides what a supporter sees: the choice of a side, its missions and packages, the notices and
 * the lobby icon. Type picks the mission and product categories. ClearMissionGroupID turns the
 * side's completion missions into the group reached, and the mission notice, the shop notice and
 * the login count all measure against that number. Before a side is chosen, IsEnableSelect decides
 * whether the choice is open, and IsShowPopup limits its popup by a day stamp in the device's
 * preferences.
 */
#include "features/support_events/rurezi_supporters.h"

#include "data/config/game_config_tables.h"
#include "engine/io/preferences.h"
#include "features/progression/missions/mission_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "player/attendance.h"
#include "player/server_dates.h"

#include <algorithm>

namespace {

int MissionGroupOf(const Shared<CMissionTaskData>& task) { return task->Templet->GroupID; }

bool AttendsAsNewPlayer() { return CPlayer::Attendance().AttendanceActivityState == ACTIVITY_STATE_TYPE::AST_NEW; }

}  // namespace

bool CRureziSupporters::IsSelectedType() const {
    return Type == CHARACTER_ELEMENT_TYPE::CET_LIGHT || Type == CHARACTER_ELEMENT_TYPE::CET_DARK;
}

PRODUCT_CATEGORY CRureziSupporters::CurrentProductCategory() const {
    switch (Type) {
        case CHARACTER_ELEMENT_TYPE::CET_LIGHT: return PRODUCT_CATEGORY::PC_RUREZI_SUPPORTERS_PACKAGE_LIGHT;
        case CHARACTER_ELEMENT_TYPE::CET_DARK: return PRODUCT_CATEGORY::PC_RUREZI_SUPPORTERS_PACKAGE_DARK;
        default: return PRODUCT_CATEGORY::PC_NORMAL;
    }
}

MissionTasks CRureziSupporters::FactionMissions() const {
    using enum MISSION_CATEGORY_TYPE;
    const bool isLight = Type == CHARACTER_ELEMENT_TYPE::CET_LIGHT;
    return CMissionManager::Instance().TasksOf(isLight ? MCT_RUREZI_SUPPORTERS_LIGHT : MCT_RUREZI_SUPPORTERS_DARK);
}

MissionTasks CRureziSupporters::CompleteMissions() const {
    using enum MISSION_CATEGORY_TYPE;
    const bool isLight = Type == CHARACTER_ELEMENT_TYPE::CET_LIGHT;
    return CMissionManager::Instance().TasksOf(isLight ? MCT_RUREZI_SUPPORTERS_LIGHT_COMPLETE
                                                       : MCT_RUREZI_SUPPORTERS_DARK_COMPLETE);
}

bool CRureziSupporters::IsOpenCondtionDay() const {
    return CPlayer::CreateDayCount() >=
           GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RUREZI_SUPPORTERS_OPENCONDITION_LOGIN_DAYS);
}

bool CRureziSupporters::IsEnableSelect() const {
    if (IsSelectedType() || !AttendsAsNewPlayer()) return false;
    if (IsOpenCondtionDay()) return true;

    // An account that is still too young can also open the choice: one MST_DONE mission of group 0
    // is enough.
    return std::ranges::any_of(
        CMissionManager::Instance().TasksOf(MISSION_CATEGORY_TYPE::MCT_NEW_USER), [](const auto& task) {
            return MissionGroupOf(task) == 0 && task->TaskStatus == MISSION_TASK_STATUS::MST_DONE;
        });
}

int CRureziSupporters::ClearMissionGroupID() const {
    const MissionTasks tasks = CompleteMissions();
    if (tasks.empty()) return 0;

    MissionTasks open = tasks;
    std::erase_if(open, [](const auto& task) {
        return task->TaskStatus != MISSION_TASK_STATUS::MST_PROGRESS &&
               task->TaskStatus != MISSION_TASK_STATUS::MST_COMPLETED;
    });
    // The lowest group still in progress or completed is the one reached. With group 1 done, 2
    // completed and 3 in progress, the answer is 2. With all three done none is open, and the last
    // task of the list gives 3, which relies on the list ending with the highest group. The empty
    // test also keeps min from running on an empty range.
    return MissionGroupOf(open.empty() ? tasks.back() : std::ranges::min(open, {}, MissionGroupOf));
}

bool CRureziSupporters::IsMissisionNoti() const {
    if (!IsSelectedType()) return false;

    const int reached = ClearMissionGroupID();
    // Rewards of earlier groups still count, while those of groups beyond the reached one stay
    // silent. The completion missions below have no such limit.
    const auto isClaimable = [&](const auto& task) { return task->CanGetReward() && MissionGroupOf(task) <= reached; };
    return std::ranges::any_of(FactionMissions(), isClaimable) ||
           std::ranges::any_of(CompleteMissions(), &CMissionTaskData::CanGetReward);
}

bool CRureziSupporters::IsShopNoti() const {
    if (!IsSelectedType()) return false;

    // A package's sub category is the mission group that opens it.
    const int reached = ClearMissionGroupID();
    return std::ranges::any_of(CShopManager::Instance()->GetProductList(CurrentProductCategory()),
                               [&](const auto& product) {
                                   // With group 2 reached, free packages of sub categories 1 and 2
                                   // raise the notice and one of 3 does not.
                                   return product->IsBuyFree() && int(product->Templet->ProductSubCategory) <= reached;
                               });
}

bool CRureziSupporters::IsShowPopup() {
    constexpr std::string_view ShownDayKey = "RureziSupportSelectPopup";
    const int today = CPlayer::ServerTime_RealTime().DayOfYear();
    // The default of -1 matches no day of the year, so a device without a stamp passes. The stamp
    // is written only when the choice is open, so a call that finds it closed does not use up the
    // day.
    if (Preferences().GetInt(ShownDayKey, -1) == today || !IsEnableSelect()) return false;

    Preferences().SetInt(ShownDayKey, today);
    return true;
}

bool CRureziSupporters::IsShowLobbyIcon() const {
    if (!IsSelectedType() && !AttendsAsNewPlayer()) return false;

    const MissionTasks tasks = CompleteMissions();
    if (tasks.empty()) return true;

    // The return above guards this line, as max needs at least one task.
    const auto last = std::ranges::max(tasks, {}, MissionGroupOf);
    // The countdown starts only when the mission of the highest group is done and carries a date;
    // until then the icon stays.
    if (last->TaskStatus != MISSION_TASK_STATUS::MST_DONE || !IsDateSet(last->m_UpdateTime)) return true;
    // With a limit of 3, the icon shows at 0, 1 and 2 days and is gone at 3.
    return (CPlayer::ServerTime_RealTime() - last->m_UpdateTime).Days() < MISSION_CLEAR_DISPLAY_DAYS;
}

void CRureziSupporters::CheckLogin() {
    const int reached = ClearMissionGroupID();
    for (const auto& task : FactionMissions()) {
        // The reached group comes from the completion missions, the login tasks from the faction
        // missions. Only an exact match counts, so login tasks of earlier groups are left as they
        // are.
        const bool isLogin = MissionGroupOf(task) == reached && task->MissionTaskType() == CONTENT_TASK_TYPE::CTT_LOGIN;
        if (isLogin && task->CurrentValue == 0) task->AddValue(1);
    }
}
