// Each request of the event hub, failed in each way a network or a server fails: the player is told or the request is
// sent again, and afterwards the client's boxes, hot-time rewards, boards, heritage and currencies are the server's.

#include "features/event_dungeons/event_boss_messages.h"
#include "features/events/bingo.h"
#include "features/events/draw_lots.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/event_hub_messages.h"
#include "features/events/fireworks.h"
#include "features/events/global_board.h"
#include "features/events/rhythm.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/support_events/rurezi_supporters.h"
#include "features/support_events/support_event.h"
#include "features/support_events/support_messages.h"
#include "player/items/item_inventory.h"
#include "player/player_queries.h"
#include "player/user/user_info_messages.h"
#include "player/user/user_messages.h"
#include "request_faults.h"

#include <fmt/format.h>

namespace {

constexpr int FirstBingoBoard = 9080101;
constexpr int FirstBingoLine = 9080201, LastBingoLine = 9080211;
constexpr int SettlementHeritage = 9700301;  // the settlement's heritage chain, two steps of it done
constexpr int SettlementHeritageReward = 9700032;
constexpr int SettlementDemiurge = 2400015;      // the demiurge that the settlement-signed state has signed with
constexpr int SettlementDemiurgeTask = 9700211;  // its first mission, done by a new account
constexpr int LightSide = int(CHARACTER_ELEMENT_TYPE::CET_LIGHT);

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

    template <class R, class Apply = std::nullptr_t>
    bool SendThrough(R request, const RequestFailure& failure, Apply apply = nullptr) {
        const int restarts = Screen->Restarts;
        const bool sent = SendFailing(std::move(request), failure, apply).sent;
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
        const auto lots =
            CEventGameManager::Instance().GetEventGameData<CEventGameData_DrawLot>(EVENT_GAME_TYPE::EGT_DRAW_LOTS);
        const auto board =
            CEventGameManager::Instance().GetEventGameData<CEventGameData_Global>(EVENT_GAME_TYPE::EGT_GLOBAL);
        const auto rhythm = CEventGameData_Rhythm::Get();
        // Its play count follows the event information only, so it is not compared.
        const CRhythmGameBestRecord* normal = rhythm ? rhythm->GetBestRecord(RHYTHM_DIFFICULTY::NORMAL) : nullptr;
        const auto bingo =
            CEventGameManager::Instance().GetEventGameData<CEventGameData_Bingo>(EVENT_GAME_TYPE::EGT_BINGO);
        const auto fireworks = CEventGameManager::Instance().GetEventGameData(EVENT_GAME_TYPE::EGT_FIREWORKS);
        const auto plays = [](EVENT_GAME_TYPE type) {
            const auto game = CEventGameManager::Instance().GetEventGameData(type);
            return game ? game->CurrentPoint : -1;
        };
        return fmt::format(
                   "boxes {} hot time {} event daily {} points {} lots {}/{} board {}/{} rhythm {}/{} arcade {}/{}/{} "
                   "links "
                   "{} bingo {}/{}/{} fireworks {}",
                   box ? box->CurrentPoint : -1,
                   CTotalEventManager::Instance().GetIsAlreadyGetRewardHotTimeReward(8500001),
                   first ? int(first->TaskStatus) : -1, daily ? daily->CurrentPoint : -1, lots ? lots->m_DrawCount : -1,
                   lots ? int(lots->DailyDrawCount()) : -1, board ? board->CurrentPoint : -1,
                   board ? board->GlobalRewardNodeList.size() : 0, normal ? normal->BestScore : -1,
                   normal ? normal->MaxCombo : -1, plays(EVENT_GAME_TYPE::EGT_ROULETTE),
                   plays(EVENT_GAME_TYPE::EGT_RPS), plays(EVENT_GAME_TYPE::EGT_GACHA),
                   CPlayer::LinkRedDotRewardList.size(), bingo ? bingo->BingoNumberList.size() : 0,
                   bingo ? bingo->BingoRewardList.size() : 0, bingo ? bingo->CurrentStep : -1,
                   fireworks ? fireworks->CurrentPoint : -1) +
               Heritage();
    }

    static CWebREQ_EventSupportInit ReadSettlement() {
        CWebREQ_EventSupportInit request;
        request.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
        return request;
    }

    /// The settlement's heritage: the picks held and spent, the rewards taken and the steps of its chain.
    static std::string Heritage() {
        const CRureziSettlement& settlement = CPlayer::RureziSettlement();
        std::string held = fmt::format(" demiurge {} side {} heritage {}/{} taken", settlement.m_nSelectDemiCharacterID,
                                       int(CPlayer::RureziSupportors().Type), settlement.m_nHaveHeritageCount,
                                       settlement.m_nUsedHeritageCount);
        for (const int reward : settlement.m_AlreadyGetRewardItemID) held += fmt::format(" {}", reward);
        for (const auto& task : CRureziSettlementMissionManager::Instance().m_HeritageMissionData->MissionTaskList)
            held += fmt::format(" step {}:{}", task->MissionTaskID(), int(task->TaskStatus));
        return held;
    }

    void ExpectEventAgreement() {
        const std::string held = Held();
        Reload();
        if (CPlayer::RureziSettlement().IsEnableTime()) EXPECT_TRUE(Send(ReadSettlement()));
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

    /// The visit of the hub's link, whose gift goes to the mailbox.
    static void LinkVisit(EventFaults& test, const RequestFailure& failure) {
        CWebREQ_EventUILinkRedDotRewardReceive request;
        request.RedDotUID = "1";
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

    /// The day's lot, drawn as the lobby draws it, in the months when the sample lots run.
    static void DrawLots(EventFaults& test, const RequestFailure& failure) {
        test.Local.SetTime(DateTime(2026, 3, 1, 9));
        test.LoadAccount();
        test.Reload();
        const auto lots =
            CEventGameManager::Instance().GetEventGameData<CEventGameData_DrawLot>(EVENT_GAME_TYPE::EGT_DRAW_LOTS);
        ASSERT_TRUE(lots);
        CWebREQ_EventDrawLotsReward request;
        request.EventGameID = lots->EventGameID();
        const auto apply = [lots](const CWebRES_EventDrawLotsReward& answer) { lots->InitReponseData(answer); };
        if (!test.SendThrough(request, failure, apply)) test.SignIn();
    }

    /// A chain of two nodes of the global board, taken as its window takes it.
    static void GlobalBoard(EventFaults& test, const RequestFailure& failure) {
        test.Local.PutInState(CPlayer::UserUID(), "events-board");
        test.LoadAccount();
        test.Reload();
        CWebREQ_EventGlobalGetNode request;
        request.NodeIDList = {9060102, 9060105};
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    /// A play of the normal song that raises its best record, reported as the stage reports it.
    static void RhythmComplete(EventFaults& test, const RequestFailure& failure) {
        test.Local.PutInState(CPlayer::UserUID(), "rhythm");
        test.LoadAccount();
        test.Reload();
        // Twelve perfect notes and four good ones of the sixteen, in one combo.
        CWebREQ_EventRhythmComplete request;
        request.Difficulty = int(RHYTHM_DIFFICULTY::NORMAL);
        request.Point = 92;
        request.Combo = 16;
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    /// A draw of three numbers of the first bingo board, paid in its coins.
    static void BingoDraw(EventFaults& test, const RequestFailure& failure) {
        test.Local.PutInState(CPlayer::UserUID(), "events-bingo");
        test.LoadAccount();
        test.Reload();
        CWebREQ_EventBingoStart request;
        request.PageID = FirstBingoBoard;
        request.Count = 3;
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    /// The reward of the top row, once the whole board has been drawn.
    static void BingoLine(EventFaults& test, const RequestFailure& failure) {
        test.Local.PutInState(CPlayer::UserUID(), "events-bingo");
        test.LoadAccount();
        test.Reload();
        CWebREQ_EventBingoStart draw;
        draw.PageID = FirstBingoBoard;
        draw.Count = 25;
        ASSERT_TRUE(test.Send(draw));
        CWebREQ_EventBingoReward request;
        request.LineRewardIDList = {9080201};
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    /// One small firework launched as the fireworks window launches it, which takes the firework and the score.
    static void Firework(EventFaults& test, const RequestFailure& failure) {
        test.Local.PutInState(CPlayer::UserUID(), "events-fireworks");
        test.LoadAccount();
        test.Reload();
        const auto item = CPlayer::ItemInventory().GetItemFromTempleteID(9090101);
        ASSERT_TRUE(item);
        CWebREQ_EventFireworksStart request;
        request.ItemUIDList = {item->UID};
        const auto apply = [item](const CWebRES_EventFireworksStart& answer) {
            item->UpdateQuantity(item->Quantity - 1);
            if (const auto game = CEventGameManager::Instance().GetEventGameData<CEventGameData_FireWorks>(
                    EVENT_GAME_TYPE::EGT_FIREWORKS))
                game->InitReponseData(answer);
        };
        if (!test.SendThrough(request, failure, apply)) test.SignIn();
    }

    /// The whole first board's lines rewarded, and the board completed as the bingo window completes it.
    static void BingoBoard(EventFaults& test, const RequestFailure& failure) {
        test.Local.PutInState(CPlayer::UserUID(), "events-bingo");
        test.LoadAccount();
        test.Reload();
        CWebREQ_EventBingoStart draw;
        draw.PageID = FirstBingoBoard;
        draw.Count = 25;
        ASSERT_TRUE(test.Send(draw));
        CWebREQ_EventBingoReward lines;
        for (int line = FirstBingoLine; line <= LastBingoLine; ++line) lines.LineRewardIDList.push_back(line);
        ASSERT_TRUE(test.Send(lines));
        CWebREQ_EventBingoComplete request;
        request.PageID = FirstBingoBoard;
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    /// A player who takes part in the settlement, signed with a demiurge, two picks held and two steps done.
    static void BeginSettlement(EventFaults& test) {
        test.Local.PutInState(CPlayer::UserUID(), "settlement-signed");
        test.LoadAccount();
        test.Reload();
    }

    /// The settlement, read as the lobby reads it.
    static void SettlementInit(EventFaults& test, const RequestFailure& failure) {
        BeginSettlement(test);
        if (!test.SendThrough(EventFaults::ReadSettlement(), failure)) test.SignIn();
    }

    /// The heritage steps done turned into picks, as the heritage page does when it opens on them.
    static void SettlementGetHeritage(EventFaults& test, const RequestFailure& failure) {
        BeginSettlement(test);
        ASSERT_TRUE(test.Send(EventFaults::ReadSettlement()));
        CWebREQ_EventSupportGetHeritage request;
        request.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
        request.TaskGroupID = SettlementHeritage;
        const auto apply = [](const CWebRES_EventSupportGetHeritage& answer) {
            const auto& tasks = CRureziSettlementMissionManager::Instance().m_HeritageMissionData;
            if (answer.HeritageMissionTaskInfo && tasks)
                for (const auto& task : tasks->MissionTaskList) task->SetRank(answer.HeritageMissionTaskInfo->TaskRank);
        };
        if (!test.SendThrough(request, failure, apply)) test.SignIn();
    }

    /// A pick spent on a reward, as the heritage's window spends it.
    static void SettlementUseHeritage(EventFaults& test, const RequestFailure& failure) {
        BeginSettlement(test);
        ASSERT_TRUE(test.Send(EventFaults::ReadSettlement()));
        CWebREQ_EventSupportUseHeritage request;
        request.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
        request.RewardIDList = {SettlementHeritageReward};
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    /// The contract signed with the settlement's demiurge, as the settlement's page signs it: the hero comes with it.
    static void SettlementSelectDemiurge(EventFaults& test, const RequestFailure& failure) {
        test.Local.PutInState(CPlayer::UserUID(), "settlement");
        test.LoadAccount();
        test.Reload();
        ASSERT_TRUE(test.Send(EventFaults::ReadSettlement()));
        CWebREQ_EventSupportDemiurgeSelect request;
        request.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
        request.CharID = SettlementDemiurge;
        // The page itself keeps the demiurge signed with, and the missions that came with the contract.
        const auto apply = [](const CWebRES_EventSupportDemiurgeSelect& answer) {
            CPlayer::RureziSettlement().m_nSelectDemiCharacterID = SettlementDemiurge;
            CRureziSettlementMissionManager::Instance().SetTaskData(answer.DemiurgeMissionList);
        };
        if (!test.SendThrough(request, failure, apply)) test.SignIn();
    }

    /// The signed demiurge's first mission paid, as the settlement's page claims it.
    static void SettlementDemiurgeReward(EventFaults& test, const RequestFailure& failure) {
        BeginSettlement(test);
        ASSERT_TRUE(test.Send(EventFaults::ReadSettlement()));
        CWebREQ_EventSupportDemiurgeReward request;
        request.EventType = int(EVENT_TYPE::ET_RUREZI_SETTLEMENT);
        request.TaskGroupIDList = {SettlementDemiurgeTask};
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    static void SettlementDemiurgeInfo(EventFaults& test, const RequestFailure& failure) {
        BeginSettlement(test);
        if (!test.SendThrough(CWebREQ_EventSupportDemiurgeInfo{}, failure)) test.SignIn();
    }

    /// The side that a new player joins, chosen once in the supporters' popup.
    static void SupportersSide(EventFaults& test, const RequestFailure& failure) {
        test.Local.PutInState(CPlayer::UserUID(), "events-supporters");
        test.LoadAccount();
        test.Reload();
        CWebREQ_RureziSupportFactionSelect request;
        request.Type = LightSide;
        if (!test.SendThrough(request, failure)) test.SignIn();
    }

    /// The personal rewards that the world's score has reached, claimed as the event boss's window claims them, on
    /// a day when the boss is open.
    static void BossReward(EventFaults& test, const RequestFailure& failure) {
        test.Local.SetTime(DateTime(2025, 1, 10, 12));
        test.Local.PutInState(CPlayer::UserUID(), "events-boss");
        test.LoadAccount();
        test.Reload();
        ASSERT_TRUE(test.Send(CWebREQ_EventBossInfo{}));
        if (!test.SendThrough(CWebREQ_EventBossReward{}, failure)) test.SignIn();
    }

    /// A play of each arcade game, paid in coins, by a player who holds some.
    template <class R>
    static void Arcade(EventFaults& test, const RequestFailure& failure) {
        test.Local.PutInState(CPlayer::UserUID(), "events-arcade");
        test.LoadAccount();
        test.Reload();
        if (!test.SendThrough(R{}, failure)) test.SignIn();
    }
};

const EventRequest EventRequests[] = {
    {"RhythmComplete", EventFault::RhythmComplete},
    {"OpenBox", EventFault::OpenBox},
    {"RestoreBoxes", EventFault::RestoreBoxes},
    {"HotTime", EventFault::HotTime},
    {"LinkVisit", EventFault::LinkVisit},
    {"EventDailyMission", EventFault::EventDailyMission},
    {"DrawLots", EventFault::DrawLots},
    {"GlobalBoard", EventFault::GlobalBoard},
    {"Roulette", EventFault::Arcade<CWebREQ_EventRoulette>},
    {"Rps", EventFault::Arcade<CWebREQ_EventRps>},
    {"Gacha", EventFault::Arcade<CWebREQ_EventGacha>},
    {"BingoDraw", EventFault::BingoDraw},
    {"BingoLine", EventFault::BingoLine},
    {"Firework", EventFault::Firework},
    {"BingoBoard", EventFault::BingoBoard},
    {"SettlementInit", EventFault::SettlementInit},
    {"SettlementGetHeritage", EventFault::SettlementGetHeritage},
    {"SettlementUseHeritage", EventFault::SettlementUseHeritage},
    {"SettlementSelectDemiurge", EventFault::SettlementSelectDemiurge},
    {"SettlementDemiurgeReward", EventFault::SettlementDemiurgeReward},
    {"SettlementDemiurgeInfo", EventFault::SettlementDemiurgeInfo},
    {"SupportersSide", EventFault::SupportersSide},
    // It moves the server's clock, so it comes last.
    {"BossReward", EventFault::BossReward},
};

TEST_P(EventFault, IsToldOrSentAgainAndLeavesBothSidesAgreed) {
    const auto& [request, failure] = GetParam();
    request.walk(*this, failure);
    ExpectEventAgreement();
}

INSTANTIATE_TEST_SUITE_P(Events, EventFault,
                         testing::Combine(testing::ValuesIn(EventRequests), testing::ValuesIn(RequestFailures)),
                         FaultCaseName);

}  // namespace
