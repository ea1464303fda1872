// Loading the account after a login, and again when the server's day has changed.

#include "features/arena/pvp_manager.h"
#include "features/events/event_game_messages.h"
#include "features/home_base/facility_manager.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/unlock/content_manager.h"
#include "features/realtime/realtime_manager.h"
#include "features/remains/remains_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/support_events/support_event.h"
#include "features/support_events/support_messages.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/conversions.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/account/login_messages.h"
#include "net/network.h"
#include "net/network_screen.h"
#include "net/project_setting.h"
#include "player/attendance.h"
#include "player/characters/awakening.h"
#include "player/characters/synchro.h"
#include "player/messages/adventure_messages.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/singularity_messages.h"
#include "player/player.h"
#include "player/ticket_manager.h"
#include "player/user/user_info_messages.h"

namespace {

/// A maintenance without a readable end shows no countdown, and is asked about again after this many seconds.
constexpr double OpenEndedMaintenanceCheck = 60;

/// Shows the notice until the maintenance should be over. False, at once, if it is not under way.
RoutineOf<bool> WaitOutMaintenance(WSMaintenanceData maintenance, Shared<NetworkScreen> screen) {
    // The window is judged by CPlayer's server time, which CoMaintenance sets from the same
    // answer, where it can be read, just before it calls this. In the other order an outdated time
    // could hide a maintenance or show one that is over.
    const DateTime now = CPlayer::ServerTime_RealTime();
    DateTime end = CExtension::ParseDateTime(maintenance.EndDate);
    // An end equal to the present moment still counts as under way; the notice then stays for one
    // round of the loop.
    if (now < CExtension::ParseDateTime(maintenance.StartDate) || end < now) co_return false;

    const bool hasEnd = end != DateTime::Max();
    // hasEnd has to be settled before this line, since afterwards the end looks like a real one.
    // The loop then runs for about a minute, and the true it returns makes CoMaintenance ask the
    // server again.
    if (!hasEnd) end = now.AddSeconds(OpenEndedMaintenanceCheck);

    // The time left is worked out afresh in each round, so late frames do not add up. With 2.5
    // seconds to go the notice is drawn at about 2.5, 1.5 and 0.5 seconds, and the check after the
    // third wait ends the loop.
    do {
        const TimeSpan left = end - CPlayer::ServerTime_RealTime();
        if (hasEnd) {
            CNetwork::SetMessage(maintenance, *screen, left);
        } else {
            const auto [title, message] = maintenance.GetMsgs();
            screen->ShowMaintenance(title, message, maintenance.URL);
        }
        co_await WaitRealSeconds(1);
    } while (CPlayer::ServerTime_RealTime() < end);
    screen->CloseMaintenance();
    co_return true;
}

// Both parameters are taken by value, so that the coroutine's frame owns them while it is
// suspended and the caller has long returned. A step that yields false ends here without a word to
// the callback.
Routine CallBackOnSuccess(RoutineOf<bool> step, std::function<void()> callback) {
    if (co_await step && callback) callback();
}

/// Sends the requests one after the other, up to the first that fails.
template <class First, class... Rest>
RoutineOf<bool> RequestInTurn() {
    // Each request is built when its turn comes, so those behind a failed one are neither built
    // nor sent.
    if (!co_await CNetwork::Request(First())) co_return false;
    // The recursion peels off one type at a time; `if constexpr` is needed because the template
    // cannot be instantiated with an empty list.
    if constexpr (sizeof...(Rest) > 0) co_return co_await RequestInTurn<Rest...>();
    co_return true;
}

}  // namespace

void CNetwork::SetMessage(const WSMaintenanceData& maintenance, NetworkScreen& box, TimeSpan remaining) {
    const auto [title, message] = maintenance.GetMsgs();
    // The hours are the total, cut to a whole number, so a day is not lost: 1 day, 2 hours, 3
    // minutes and 4 seconds give "26:03:04".
    const std::string time =
        Format("{0}:{1:00}:{2:00}", int64_t(remaining.TotalHours()), remaining.Minutes(), remaining.Seconds());
    box.ShowMaintenance(title, Format("{0}\n\n{1}", message, GetML("SYS_PVP_LIST_RESET_MES", time)), maintenance.URL);
}

// The callback runs once no maintenance stands in the way and all of UserInfoStep's requests have
// succeeded; on a failure it is dropped.
void CNetwork::RequestUserInfo(std::function<void()> callback) {
    Run(CallBackOnSuccess(CoUserInfo(), std::move(callback)));
}

void CNetwork::RequestMaintenance(std::function<void()> callback) {
    Run(CallBackOnSuccess(CoMaintenance(), std::move(callback)));
}

// False means that the request itself failed. True means that the way is free, if need be after
// one or more maintenances have been waited out.
RoutineOf<bool> CNetwork::CoMaintenance() {
    CWebREQ_Maintenance request;
    request.MarketType = CProjectSetting::MARKET;

    while (true) {
        const auto answer = co_await Request(NetworkServiceType::IdentityService, request);
        if (!answer) co_return false;

        // The clock must be set before WaitOutMaintenance compares it with the window.
        if (const auto now = DateTime::Parse(answer->ServerLocalTime)) CPlayer::SetServerTime(*now);
        if (!answer->Maintenance || answer->Maintenance->StartDate.empty()) co_return true;
        // After a wait the loop asks again instead of going on, because the maintenance may have
        // been prolonged or have had no readable end.
        if (!co_await WaitOutMaintenance(*answer->Maintenance, Screen)) co_return true;
    }
}

// `&&` stops at the first false, so no account data is requested until the maintenance check has
// passed.
RoutineOf<bool> CNetwork::CoUserInfo() { co_return co_await CoMaintenance() && co_await UserInfoStep(); }

RoutineOf<bool> CNetwork::UserInfoStep() {
    // The block spans the whole series, so that it does not fall between two requests.
    // CRequestCommand leaves a block alone that was forced before its request. It is lifted below
    // for either result, so nothing may return in between.
    m_HttpGame.SetForceBlock(true);
    const bool loaded =
        co_await RequestInTurn<CWebREQ_UserInfo, CWebREQ_UserAsset, CWebREQ_UserCharacter, CWebREQ_UserItem,
                               CWebREQ_UserEtc, CWebREQ_UserLobby, CWebREQ_TutorialInfo>();
    m_HttpGame.SetForceBlock(false);
    co_return loaded;
}

Routine CNetwork::CoChangeDay() {
    // In the day's last second the server would still answer for the old day.
    while (CPlayer::ServerTime_RealTime().Day() == LoginDay) co_await NextFrame();

    // Kept so that a failure can put it back: whatever the requests did to LoginDay in the
    // meantime, the day then still counts as changed.
    const int oldDay = LoginDay;
    if (!co_await CoUserInfo()) {
        // The player has been told. The next request starts over.
        LoginDay = oldDay;
        IsChangingDay = false;
        Screen->Indicator(false, 0);
        Screen->LockWindows(false);
        co_return;
    }
    co_await CoResponseUserInfo();
}

// The results of the requests are not looked at, so one that fails does not keep the later ones
// from being sent.
Routine CNetwork::CoResponseUserInfo() {
    // Each step is awaited before the next. The four kinds of dungeon data are first all marked as not initialised,
    // and each is then fetched unless an earlier answer has brought it.
    auto& dungeons = CDungeonDataManager::Instance();
    dungeons.IsInitialized = dungeons.IsPveInitialized = dungeons.IsSideStoryInitialized = false;
    CPveRemainsDataManager::Instance().IsInitialized = false;

    // Turns a callback into something to await: the lambda holds a copy that shares its state with
    // this one, and the chain stands still until the callback calls Set.
    const Awaited<> levels;
    dungeons.InitializePve(false, [levels] { levels.Set(); });
    co_await levels;
    if (!dungeons.IsInitialized) co_await Request(CWebREQ_DungeonInfo());
    if (!dungeons.IsSideStoryInitialized) {
        const Awaited<> sideStories;
        dungeons.InitializeSideStory(false, [sideStories] { sideStories.Set(); });
        co_await sideStories;
    }
    if (!CPveRemainsDataManager::Instance().IsInitialized) {
        const Awaited<> floors;
        CPveRemainsDataManager::Instance().Initialize(true, [floors] { floors.Set(); });
        co_await floors;
    }
    CDungeonDataManager::LobbyCheckNewSideStoryOpen();
    CPveRemainsDataManager::Instance().LobbyCheckNewAreaOpen();
    CTicketManager::Instance()->Initialize();
    co_await Request(CWebREQ_EventInfo());
    if (CPlayer::RureziSettlement().NeedsInit()) {
        CWebREQ_EventSupportInit settlement;
        settlement.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
        co_await CNetwork::Request(settlement);
    }
    CUIContentManager::Instance().Initialize();
    // The content manager has to be initialised first, as this asks it for the lock. IsNull is
    // checked so that the log-out goes to a real-time manager only if there is one.
    if (CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_PVP)) {
        CPVPManager::Instance().IsInitialized = false;
        if (!CPVPRealTimeManager::IsNull()) CPVPRealTimeManager::PRMInstance().PvpLogout();
    }
    // Released before it is initialised, so that tasks from before the reload do not remain beside
    // the new ones.
    CContentTaskManager::Instance().Release();
    CContentTaskManager::Instance().Initialize();
    co_await CPlayer::Attendance().CoCheckAttendance();
    if (const auto& demiurge = CDemiurgeMissionManager::Instance();
        demiurge.IsApplyServerDemiMission() && demiurge.OpenCheckDemiRecruit() && demiurge.IsRefreshData) {
        CDebug::Log("DemiurgeMission Reset");
        co_await CNetwork::Request(CWebREQ_MissionDemiurgeInfo());
    }
    co_await CNetwork::Request(CWebREQ_MissionInfo());
    co_await CNetwork::Request(CWebREQ_BattlePassInfo());
    co_await CFacilityManager::Instance().CoCheckFacilities();
    co_await CDataManager::m_RuinIsland()->CoWeeklyCheckRequestInfo();
    co_await CTutorialManager::Instance().CheckAutoSkip();
    co_await CDataManager::AwakeningData()->RequestGiftInfo();
    co_await CDataManager::SynchroData()->RequestSynchroInfo();
    co_await Request(CWebREQ_AdventureInfo());
    co_await Request(CWebREQ_MonadGateInfo());
    co_await Request(CWebREQ_SingularityInfo());

    // After a success IsChangingDay stays set until the screen calls back; after a failure
    // CoChangeDay clears it at once.
    Screen->TellOfChangedDay(Guard([this] { IsChangingDay = false; }));
}
