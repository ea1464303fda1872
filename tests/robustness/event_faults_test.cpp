// Each request of the event hub, failed in each way a network or a server fails: the player is told or the request is
// sent again, and afterwards the client's boxes, hot-time rewards and currencies are the server's.

#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/event_hub_messages.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "player/user/user_info_messages.h"
#include "player/user/user_messages.h"
#include "request_faults.h"

#include <fmt/format.h>

namespace {

class EventFault;

class EventFaults : public RequestFaultTest<EventFaults> {
protected:
    /// The cases share one server, each as a new guest of its own, with boxes to open and stamina spent for more.
    EventFaults() : RequestFaultTest("event") {
        Local.PutInState(CPlayer::UserUID(), "events");
        LoadAccount();
        Reload();
    }

    /// What the lobby asks for on its return: the event games and the hot-time rewards taken.
    void Reload() {
        EXPECT_TRUE(Send(CWebREQ_EventUIInfo{}));
        EXPECT_TRUE(Send(CWebREQ_EventInfo{}));
        EXPECT_TRUE(Send(CWebREQ_UserEtc{}));
        EXPECT_TRUE(Send(CWebREQ_MissionInfo{}));
    }

    template <class R>
    bool SendThrough(R request, const RequestFailure& failure) {
        const int restarts = Screen->Restarts;
        const bool sent = SendFailing(std::move(request), failure).sent;
        if (!sent && Screen->Restarts == restarts) {
            LoadAccount();
            Reload();
        }
        return Screen->Restarts == restarts;
    }

    static std::string Held() {
        const auto box = CEventGameManager::Instance().GetEventGameData(EVENT_GAME_TYPE::EGT_LUCKYBOX);
        const auto daily = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_EVENT_DAILY);
        const auto first = daily ? daily->GetMissionTaskData(9000001) : nullptr;
        return fmt::format("boxes {} hot time {} event daily {} points {}", box ? box->CurrentPoint : -1,
                           CTotalEventManager::Instance().GetIsAlreadyGetRewardHotTimeReward(8500001),
                           first ? int(first->TaskStatus) : -1, daily ? daily->CurrentPoint : -1);
    }

    void ExpectEventAgreement() {
        const std::string held = Held();
        Reload();
        EXPECT_EQ(held, Held());
        ExpectAgreement();
    }

    friend class EventFault;
};

struct EventRequest {
    const char* name;
    void (*walk)(EventFaults& test, const RequestFailure& failure);
};

class EventFault : public EventFaults, public testing::WithParamInterface<std::tuple<EventRequest, RequestFailure>> {
public:
    static void OpenBox(EventFaults& test, const RequestFailure& failure) {
        CWebREQ_EventLuckyBoxOpen request;
        request.OpenCount = 3;
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    static void RestoreBoxes(EventFaults& test, const RequestFailure& failure) {
        if (!test.SendThrough(CWebREQ_EventLuckyBox{}, failure)) test.SignIn();
    }

    static void HotTime(EventFaults& test, const RequestFailure& failure) {
        CWebREQ_HotTimeReward request;
        request.EventTimeRewardID = 8500001;
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    static void EventDailyMission(EventFaults& test, const RequestFailure& failure) {
        test.Local.PutInState(CPlayer::UserUID(), "events-missions");
        test.LoadAccount();
        test.Reload();
        CWebREQ_MissionComplete request;
        request.Type = uint8_t(MISSION_CATEGORY_TYPE::MCT_EVENT_DAILY);
        request.TaskGroupIDList = {9000001};
        if (!test.SendThrough(request, failure)) test.SignIn();
    }
};

const EventRequest EventRequests[] = {
    {"OpenBox", EventFault::OpenBox},
    {"RestoreBoxes", EventFault::RestoreBoxes},
    {"HotTime", EventFault::HotTime},
    {"EventDailyMission", EventFault::EventDailyMission},
};

TEST_P(EventFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectEventAgreement();
}

INSTANTIATE_TEST_SUITE_P(Events, EventFault,
                         testing::Combine(testing::ValuesIn(EventRequests), testing::ValuesIn(RequestFailures)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
