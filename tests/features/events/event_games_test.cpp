/*
 * Drives the event game manager with canned event information and checks the records it keeps:
 * steps, points, prices, best scores and items. The fixture sets the clock to noon and loads the
 * game rows; SendInfo rebuilds the records, which the tests then fetch by game type. Play requests
 * and direct setters change the records afterwards, and some tests follow the effect into the
 * player's coins, items or missions. Those live in shared objects, so the tests that fill the
 * inventory or register a manager undo it at the end.
 */
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/events/bingo.h"
#include "features/events/event_game_manager.h"
#include "features/events/event_game_messages.h"
#include "features/events/fireworks.h"
#include "features/events/rhythm.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "net/service_test.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/rhythm_game_scene.h"
#include "scenes/scene_manager.h"

namespace {

using enum EVENT_GAME_TYPE;

// Rows without dates of their own take those of Defaults and are running at Noon. Row 1 ended in
// January and row 7 starts in June, so the table has one game that is over and one still to come.
struct EventGameTest : WithService<TableTest> {
    EventGameTest() {
        CPlayer::SetServerTime(Noon);
        // Row 1 is an expired rock-paper-scissors game ahead of the running one.
        LoadRows(TEMPLET_TYPE::EventGameTemplet, R"(<Defaults StartDate="2030-05-01" EndDate="2030-05-10"/>
            <Row ID="1" EventGameType="EGT_RPS" StartDate="2030-01-01" EndDate="2030-01-10" AssetPrice="99"/>
            <Row ID="2" EventGameType="EGT_RPS" AssetPrice="5"/>
            <Row ID="3" EventGameType="EGT_BINGO"/>
            <Row ID="4" EventGameType="EGT_BINGO"/>
            <Row ID="5" EventGameType="EGT_LUCKYBOX"/>
            <Row ID="6" EventGameType="EGT_RHYTHM"/>
            <Row ID="7" EventGameType="EGT_GACHA" StartDate="2030-06-01" EndDate="2030-06-10"/>)");
    }

    // The return type must be void, because ASSERT_TRUE leaves the function without a value when
    // it fails.
    void SendInfo(const std::string& json) { ASSERT_TRUE(Send(CWebREQ_EventInfo(), json)); }

    CEventGameManager& Games = CEventGameManager::Instance();
    const DateTime Noon{2030, 5, 3, 12};
};

}  // namespace

TEST_F(EventGameTest, TheInformationMakesOneRecordForEachRunningGame) {
    // Type 1 is named twice, and the first record, Step 3 with 40 points, is the one that stands.
    // Type 6 brings a Step of -2, which is raised to 1. Type 7 belongs to row 7, which does not
    // run yet.
    SendInfo(R"({"EventMiniGameList":[{"Type":1,"Step":3,"Point":40},{"Type":1,"Step":9},{"Type":6,"Step":-2,"Point":4},
        {"Type":7,"Point":1}]})");

    const auto bingo = Games.GetEventGameData<CEventGameData_Bingo>(EGT_BINGO);
    ASSERT_TRUE(bingo);
    EXPECT_EQ(bingo->BingoID(), 3);  // The first running row of the type.
    EXPECT_EQ(std::pair(bingo->CurrentStep, bingo->CurrentPoint), std::pair(3, 40));

    // The expired row comes first in the table, and the arcade games take the first row of their type.
    const auto rps = Games.GetEventGameData<CEventGameData_Arcade>(EGT_RPS);
    ASSERT_TRUE(rps);
    EXPECT_EQ(rps->EventGameID(), 1);
    // The running row 2 asks for 5, but the price comes from row 1. The arcade tests further down
    // therefore count with 99.
    EXPECT_EQ(rps->GetPlayCost(), 99);
    EXPECT_EQ(rps->CurrentStep, 1);

    // A running game that the server did not name starts afresh; a named game without a running row has none.
    const auto box = Games.GetEventGameData(EGT_LUCKYBOX);
    ASSERT_TRUE(box);
    EXPECT_EQ(std::pair(box->CurrentStep, box->CurrentPoint), std::pair(1, 0));
    EXPECT_FALSE(Games.GetEventGameData(EGT_GACHA));
    EXPECT_EQ(Games.GetEventGamePoint(EGT_GACHA), 0);
    // A record of this type exists, but it is an arcade record; the typed getter gives null for a
    // class that does not match.
    EXPECT_FALSE(Games.GetEventGameData<CEventGameData_Bingo>(EGT_RPS));
    Shared<CEventGameData_Bingo> slot;
    EXPECT_TRUE(Games.GetEventGameData(EGT_BINGO, slot));
    EXPECT_EQ(slot, bingo);
    // The slot still holds the bingo record from the call before. A failed lookup clears it, so a
    // caller cannot go on with the wrong game.
    EXPECT_FALSE(Games.GetEventGameData(EGT_RPS, slot));
    EXPECT_FALSE(slot);

    std::vector<EVENT_GAME_TYPE> playable;
    for (const auto& game : Games.GetPlayableEventGameList()) playable.push_back(game->GameType);
    // The rock-paper-scissors and lucky box records exist as well, so this list is narrower than
    // the set of records.
    EXPECT_EQ(playable, std::vector{EGT_BINGO});

    SendInfo("{}");
    // Bingo is still running, but its 40 points are gone: an answer builds the records afresh and
    // does not merge with the old ones.
    EXPECT_EQ(Games.GetEventGamePoint(EGT_BINGO), 0);
}

TEST_F(EventGameTest, PointsGoToTheirGameAndRewardsShowTheGainAgainstThem) {
    SendInfo(R"({"EventMiniGameList":[{"Type":8,"Point":2}]})");
    // The lucky box goes from 2 to 7. The gacha has no record to take its 3 points, so they are
    // dropped and its point still reads 0.
    Games.SetEventGamePoint({{.Type = EGT_LUCKYBOX, .Point = 7}, {.Type = EGT_GACHA, .Point = 3}});
    EXPECT_EQ(Games.GetEventGamePoint(EGT_LUCKYBOX), 7);
    EXPECT_EQ(Games.GetEventGamePoint(EGT_GACHA), 0);

    ASSERT_TRUE(Send(CWebREQ_EventLuckyBoxOpen(), R"({"EventData":{"Type":8,"Point":6}})"));
    // The 6 in EventData is the new total. It replaces the 7 and is not added to it.
    EXPECT_EQ(Games.GetEventGamePoint(EGT_LUCKYBOX), 6);
}

TEST_F(EventGameTest, AnArcadePlayCostsItsPriceButNeverMoreThanTheCoinsHeld) {
    SendInfo("{}");
    // The price is 99, so 60 coins cannot cover it: the balance stops at 0 and does not go to -39.
    // The play still counts one point, although the answer names none.
    CPlayer::SetAsset(ASSET_TYPE::AT_ARCADE_COIN, 60);
    ASSERT_TRUE(Send(CWebREQ_EventRps(), R"({"EventRpsDataID":4})"));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_ARCADE_COIN), 0);
    EXPECT_EQ(Games.GetEventGamePoint(EGT_RPS), 1);
}

/// Keeps the spends that the missions are asked about.
struct SpendRecorder : IContentManager {
    void Initialize() override {}
    void Release() override {}
    // The test of the type keeps other mission checks out of the comparison. The list is copied,
    // because contents is only lent for the call.
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override {
        if (type == CONTENT_TASK_TYPE::CTT_ASSET_USE) Spent.push_back(contents.AssetList);
    }
    void SetTaskInfo(const CWebRES_MissionInfo&) override {}
    std::string_view Name() const override { return "SpendRecorder"; }

    std::vector<std::vector<std::pair<ASSET_TYPE, int64_t>>> Spent;
};

TEST_F(EventGameTest, AnArcadePlayTellsTheMissionsTheCoinsTheRewardSpentOrElseItsPrice) {
    SendInfo("{}");
    SpendRecorder missions;
    // The recorder is handed over by reference and lives on this test's stack, so it has to be
    // removed again before the test ends.
    CContentTaskManager::Instance().AddContentManager(missions);
    using Spends = std::vector<std::pair<ASSET_TYPE, int64_t>>;
    constexpr auto Coin = ASSET_TYPE::AT_ARCADE_COIN;
    struct Case {
        std::optional<int64_t> held;  ///< none: the player has never had arcade coins
        const char* answer;
        std::vector<Spends> fed;
    };
    // The running game's price is 99 coins, of the first row of its kind.
    for (const Case& c : {
             // The price takes 150 coins down to 51, and the reward then sets the total to 40, so
             // the missions hear of 51 - 40 = 11. In the second case the reward moves no coins,
             // and the full price of 99 is told. In the third there is no coin entry to spend
             // from, and nothing is told.
             Case{150,
                  R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":40,"Quantity":40}]}]})",
                  {Spends{{Coin, 11}}}},
             Case{150, R"({"RewardList":[{"RewardType":0}]})", {Spends{{Coin, 99}}}},
             Case{std::nullopt, R"({"RewardList":[{"RewardType":0}]})", {}},
         }) {
        SCOPED_TRACE(c.answer);
        // Erasing is more than setting 0: it puts the player back to never having had the coin,
        // which the last case needs, and removes what the case before left over.
        CPlayer::Assets.erase(Coin);
        if (c.held) CPlayer::SetAsset(Coin, *c.held);
        // Cleared after the coins are set, so that only what the play itself reports is compared.
        missions.Spent.clear();
        ASSERT_TRUE(Send(CWebREQ_EventRps(), c.answer));
        EXPECT_EQ(missions.Spent, c.fed);
    }
    CContentTaskManager::Instance().RemoveContentManager(missions);
}

TEST_F(EventGameTest, TheRhythmGameKeepsTheBestScoreAndTheLongestComboApart) {
    SendInfo(R"({"EventMiniGameList":[{"Type":9,"Difficulty":2,"Step":10,"Point":900}]})");
    const auto rhythm = CEventGameData_Rhythm::Get();
    ASSERT_TRUE(rhythm);
    EXPECT_TRUE(CEventGameData_Rhythm::IsOpen());

    CWebREQ_EventRhythmComplete played;
    played.Difficulty = 2;
    played.Point = 700;
    played.Combo = 25;
    ASSERT_TRUE(Send(played, "{}"));
    const auto* normal = rhythm->GetBestRecord(RHYTHM_DIFFICULTY::NORMAL);
    ASSERT_TRUE(normal);
    // A score of 700 does not beat the 900 on record, but the combo of 25 is new. Each value keeps
    // its own maximum, so the pair may come from two different plays.
    EXPECT_EQ(std::pair(normal->BestScore, normal->MaxCombo), std::pair(900, 25));

    rhythm->UpdateBestRecord(1, -5, 0);
    // A negative score is stored as 0 and still makes a record. HARD was never played, so it gives
    // null instead of an empty record.
    EXPECT_EQ(rhythm->GetBestRecord(RHYTHM_DIFFICULTY::EASY)->BestScore, 0);
    EXPECT_FALSE(rhythm->GetBestRecord(RHYTHM_DIFFICULTY::HARD));
    // This replaces the whole set, so an empty list removes the NORMAL record too.
    rhythm->SetBestRecords({});
    EXPECT_FALSE(rhythm->GetBestRecord(RHYTHM_DIFFICULTY::NORMAL));
}

TEST_F(EventGameTest, ARhythmGameWhosePeriodEndedIsNeitherEnteredNorNoticed) {
    SendInfo(R"({"EventMiniGameList":[{"Type":9,"Difficulty":1,"Step":3,"Point":500}]})");
    const auto rhythm = CEventGameData_Rhythm::Get();
    ASSERT_TRUE(rhythm);
    const DateTime end = rhythm->Period().second;
    CPlayer::SetServerTime(end);
    EXPECT_TRUE(CEventGameData_Rhythm::IsOpen()) << "the last moment still counts";

    CPlayer::SetServerTime(end.AddSeconds(1));
    EXPECT_FALSE(CEventGameData_Rhythm::IsOpen());
    EXPECT_FALSE(rhythm->IsNotice());
    // The 7 is a marker. Both it and the loading target are noted before OpenUI, which must leave
    // them alone once the period is over.
    CRhythmGameScene::EnterLeftCharacterID = 7;
    const SCENE_TYPE loading = CSceneManager::Instance().LoadingTargetScene;
    rhythm->OpenUI();
    EXPECT_EQ(CRhythmGameScene::EnterLeftCharacterID, 7);
    EXPECT_EQ(CSceneManager::Instance().LoadingTargetScene, loading);
    // The field is static and outlives this test, so the marker is taken back.
    CRhythmGameScene::EnterLeftCharacterID = 0;
}

TEST_F(EventGameTest, FireworksWithoutARunningRowStayUnplayable) {
    SendInfo(R"({"EventMiniGameList":[{"Type":2,"Point":50}]})");
    EXPECT_FALSE(Games.GetEventGameData(EGT_FIREWORKS));

    // Built by hand without a table row to show what such a record does: 50 points neither make it
    // playable nor raise a notice, and the last update time stays at its minimum.
    const CEventGameData_FireWorks fireworks({.Type = EGT_FIREWORKS, .Point = 50}, std::nullopt);
    EXPECT_FALSE(fireworks.IsPlayable);
    EXPECT_FALSE(fireworks.IsNotice());
    EXPECT_EQ(fireworks.m_LastTime, DateTime::Min());
}

TEST_F(EventGameTest, FireworksCountTheirItemsAndTakeTheServersRate) {
    LoadRows(TEMPLET_TYPE::EventGameTemplet, R"(<Row ID="8" EventGameType="EGT_FIREWORKS" StartDate="2030-05-01"/>)");
    // The lists run in parallel. Counting from 0, position 2 joins item 502 with effect 12, score
    // 20 and rate 200.
    LoadRows(TEMPLET_TYPE::EventFireWorksTemplet, R"(<Row ID="1" EventGameID="8" UseItemID="0,501,502"
        UseItemEffectID="0,11,12" UseItemScore="0,10,20" UseItemScoreMagnification="0,100,200"
        BonusItemEffectID="13" BonusItemScore="50" BonusItemScoreMagnification="300"/>)");
    SendInfo(R"({"EventMiniGameList":[{"Type":2,"Point":50}],
        "EventFireWorksInfo":{"Magnification":500,"UpdateTime":"2030-05-03T11:59:00Z"}})");
    const auto fireworks = Games.GetEventGameData<CEventGameData_FireWorks>(EGT_FIREWORKS);
    ASSERT_TRUE(fireworks);
    EXPECT_TRUE(fireworks->IsPlayable);
    EXPECT_EQ(fireworks->m_nScoreRate, 500);
    // The time with its trailing Z is taken over without a shift, which puts it one minute before
    // Noon.
    EXPECT_EQ(fireworks->m_LastTime, DateTime(2030, 5, 3, 11, 59));
    // An ID of 0 asks for the sum over the usable items, and none is held yet.
    EXPECT_EQ(fireworks->GetUseItemCount(0), 0);

    // The key -1 is the bonus item. It is filled from the Bonus columns of the row and needs no
    // stack in the inventory.
    const auto* bonus = fireworks->GetFireWorksItemData(-1);
    ASSERT_TRUE(bonus);
    EXPECT_EQ(std::tuple(bonus->m_nScore, bonus->m_nAddScoreRate, bonus->m_nEffectID), std::tuple(50, 300, 13));
    // While no stack is held, the item is filed under its own ID with UID 0 and quantity 0, so it
    // can still be found.
    const auto* item = fireworks->m_FireWorksItemDic.Find(502);
    ASSERT_TRUE(item);
    EXPECT_EQ(std::tuple(item->m_nUID, item->m_nScore, item->m_nEffectID, item->Quantity()), std::tuple(0, 20, 12, 0));

    // Stacks gained later count at once, and join the map when it is built again.
    LoadRows(TEMPLET_TYPE::ItemTemplet,
             R"(<Row ID="501" ItemType="IT_MATERIAL"/><Row ID="502" ItemType="IT_MATERIAL"/>)");
    CPlayer::ItemInventory().CreateItems({WSItemData{.ItemUID = 71, .ItemID = 501, .Quantity = 3},
                                          WSItemData{.ItemUID = 72, .ItemID = 502, .Quantity = 4}});
    // Asking for 0 now gives 3 + 4 = 7 over both items, while 502 counts just its own 4.
    EXPECT_EQ(fireworks->GetUseItemCount(0), 7);
    EXPECT_EQ(fireworks->GetUseItemCount(502), 4);
    EXPECT_FALSE(fireworks->GetFireWorksItemData(72));
    fireworks->InitFireWorksItemDic();
    const auto* stack = fireworks->GetFireWorksItemData(72);
    ASSERT_TRUE(stack);
    // After the rebuild the key is the stack's UID, 72. Its score data still comes from the
    // position of item 502 in the row.
    EXPECT_EQ(std::tuple(stack->m_nID, stack->m_nAddScoreRate, stack->Quantity()), std::tuple(502, 200, 4));

    // An answer without the rate puts it back to x1.0 with no decay timer.
    CWebRES_EventFireworksStart answer;
    answer.EventMiniGameInfo.Point = 90;
    fireworks->InitReponseData(answer);
    EXPECT_EQ(std::tuple(fireworks->CurrentPoint, fireworks->m_nScoreRate), std::tuple(90, 0));
    EXPECT_EQ(fireworks->m_LastTime, DateTime::Min());
    // The stacks belong to the player's inventory and not to the game record, so they have to be
    // removed separately.
    CPlayer::ItemInventory().RemoveAll();
}

TEST_F(EventGameTest, BoxesAreRestoredOnlyOnceEnoughStaminaIsSpent) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="NEED_STAMINA_LUCKY_BOX" ValueString="30"/>)");
    SendInfo("{}");
    const auto box = Games.GetEventGameData<CEventGameData_LuckyBox>(EGT_LUCKYBOX);
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->IsNotice());
    // With no box and no stamina spent the call sends nothing and does not run its callback
    // either. The steps after it give a request time to show up.
    box->ReqLuckyBoxRestore([] { ADD_FAILURE() << "nothing was asked"; });
    Step(10);
    EXPECT_TRUE(Service.Requests("event/luckyBox/restoreBox").empty());

    box->SetEventGamePoint(1);  // A box on hand.
    EXPECT_TRUE(box->IsNotice());

    // Once 30 stamina are spent the boxes are asked for, and the caller hears only after the answer has landed.
    LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="1" ContentTaskType="CTT_STAMINA_USE_LUCKY_BOX"/>)");
    // The task is made from the row just loaded, and only then can SetTaskInfo give it the 30
    // stamina.
    CStandaloneTaskManager::Instance().Initialize();
    CStandaloneTaskManager::Instance().SetTaskInfo(WSContentTaskData{.ContentTaskID = 1, .Value = 30});
    // Back to no boxes, so the notice that follows can only come from the spent stamina.
    box->SetEventGamePoint(0);
    EXPECT_TRUE(box->IsNotice()) << "enough stamina spent";
    Service.Answer("event/luckyBox/restoreBox",
                   R"({"EventData":{"Type":8,"Point":3},"ContentTaskData":{"ContentTaskID":1,"Value":0}})");
    // Stays empty if the callback never runs, which tells that case apart from a callback that ran
    // too early and read 0.
    std::optional<int> heard;
    box->ReqLuckyBoxRestore([&] { heard = Games.GetEventGamePoint(EGT_LUCKYBOX); });
    Step(10);
    EXPECT_EQ(Service.Requests("event/luckyBox/restoreBox").size(), 1u);
    EXPECT_EQ(heard, 3) << "the boxes the answer brought";
    // The ContentTaskData in the answer puts the count back to 0, so the next boxes need another
    // 30 stamina.
    EXPECT_EQ(CEventGameData_LuckyBox::SpentStamina(), 0);
}
