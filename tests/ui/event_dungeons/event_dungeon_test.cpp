/*
 * Drives the festival event's windows with scripted taps and checks what they show: the area map,
 * its stages, the main screen with its rank challenge, the bonus weeks and the mission popup. The
 * fixture sets the server time first, because it decides which chapters and doors are open. A test
 * then puts progress into the shared dungeon and mission managers, opens a window through Ui(),
 * and lets Play wait, tap and compare. Those managers outlive a test, so a test that depends on
 * their lists or tasks clears or refills them itself. The plain TEST cases call the static rules
 * for tabs, page order, rank letters and gauges directly, without a window.
 */
#include "ui/event_dungeons/event_dungeon.h"
#include "ui/event_dungeons/event_dungeon_info.h"
#include "ui/event_dungeons/event_mission_popup.h"
#include "ui/events/total_event_popup.h"

#include "data/dungeons/event_dungeon_tables.h"
#include "data/missions/mission_records.h"
#include "data/table_test.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "net/wire/dungeon_records.h"
#include "net/wire/reward_records.h"
#include "player/player.h"
#include "ui/adventure/story_stage_window.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle_state.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/framework/window_part.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/missions/mission_main.h"
#include "ui/team/dungeon_team.h"
#include "ui/ui_test.h"

#include <algorithm>
#include <deque>

namespace {

// The frost harbour festival: the first chapter (78502101) lists the river road and the hard crossing and runs
// through 2025-12-20; the second (78502102) lists the harbour and opens on 2025-06-01.
constexpr int Festival = 7850201;
constexpr int RiverRoad = 7850211;
constexpr int Crossing = 7850212;
constexpr int Harbour = 7850213;
// A stage's number is its area's with one more digit: 78502111 lies in the river road (7850211),
// and 78502121, used below, in the crossing (7850212). The areas reported by the closing callbacks
// rest on this.
constexpr int FirstStage = 78502111;

// The main screen asks the recruit schedule whether the event's recruit runs; the service answers it.
struct EventDungeonTest : LobbyUITest {
    // Noon on 5 January lies inside the first chapter and before the second opens in June, so by
    // default the river road can be open while the harbour stays closed. A test that needs another
    // moment sets the time again in its body.
    EventDungeonTest() { CPlayer::SetServerTime(DateTime{2025, 1, 5, 12}); }

    // Opens the map for the festival and returns once the area list exists. The extra half second
    // lets the window settle before a test taps or measures it.
    Handle<CUIEventDungeonArea> OpenMap() {
        const auto map = Ui().GetUI<CUIEventDungeonArea>();
        map->Open(Festival);
        Play({"wait CUIEventDungeonArea/Areas", "seconds 0.5"});
        return map;
    }
};

TEST_F(EventDungeonTest, TheMapListsEveryChaptersAreasAndSaysWhyAClosedOneIsClosed) {
    const auto map = OpenMap();
    // The areas of both chapters come out as one list in chapter order, closed ones included, so a
    // player can tap a closed area and be told why it is closed.
    EXPECT_EQ(map->Areas(), (std::vector<int>{RiverRoad, Crossing, Harbour}));
    EXPECT_EQ(map->ChapterOfArea(Crossing), 78502101);

    // The harbour's chapter has not begun; the crossing is hard and not reached yet.
    Play({"tap CUIEventDungeonArea/" + std::to_string(Harbour), "wait CUIMessageBox/Toast"});
    EXPECT_NE(Node::FindAnywhere("CUIMessageBox/Toast"), nullptr);
    // The harbour's toast has to be gone before the next tap; otherwise the expectation could meet
    // the old toast instead of the one for the crossing.
    Play({"gone CUIMessageBox/Toast", "tap CUIEventDungeonArea/" + std::to_string(Crossing),
          "expect CUIMessageBox/Toast " + GetML("SYS_EVENT_DUNGEON_HARD_OPEN_INFO"), "gone CUIMessageBox/Toast"});
    EXPECT_FALSE(Ui().IsOpen("CUIStoryStage"));
}

TEST_F(EventDungeonTest, AReachedAreaOpensItsStagesWithItsChaptersBonusHeroes) {
    // A record with a clear count of 0 is enough to make the river road reached: its first stage
    // may be played although it was never beaten.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = FirstStage, .MissionClear = {}, .ClearCount = 0});
    OpenMap();
    Play({"tap CUIEventDungeonArea/" + std::to_string(RiverRoad), "wait CUIStoryStage/EventBonus",
          "expect CUIStoryStage/EventBonus/Description " + GetML("SYS_EVENT_BONUS_DESC", 30),
          "wait CUIStoryStage/EventBonus/Bonus2/Rate"});
    const auto stage = Ui().GetUI<CUIStoryStage>();
    // The tap named only the area, so the stage was chosen on the way: the one the player has
    // reached.
    EXPECT_EQ(stage->CurrentDungeonID(), FirstStage);
    EXPECT_FALSE(Node::FindAnywhere("CUIStoryStage/EventBonus/Bonus3")) << "two bonus heroes, two slots shown";
}

// The hard crossing opens once the river road's three stages are cleared.
TEST_F(EventDungeonTest, AHardAreasStagesCountTheTriesLeftInTheTopBarAndTellTheMapTheirAreaOnClosing) {
    for (const int stage : {78502111, 78502112, 78502113})
        CDungeonDataManager::Instance().SetDungeonData({.DungeonID = stage, .MissionClear = {}, .ClearCount = 1});
    // The crossing's first stage gets a record of its own without a clear, so it is reached and
    // not yet beaten, while the three stages before it count as cleared.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 78502121, .MissionClear = {}, .ClearCount = 0});
    // A list rather than a single number: a callback that ran twice would fail the comparison just
    // as one with the wrong area would.
    std::vector<int> closedAreas;
    const auto window = Ui().GetUI<CUIStoryStage>();
    window->Open(78502121, [&closedAreas](int area) { closedAreas.push_back(area); }, nullptr);
    // The window was opened directly and not from the map, so the test names the chapter itself.
    // The tries in the top bar are expected only after this call.
    window->SetEventDungeonInfo(78502101);
    // The tries left today, out of three: none without a day's record of the event.
    Play({"wait CUIStoryStage/StageInfo", "seconds 0.6", "expect CUITopMenu/HardTries \"Tries 0/3\"",
          "shot event_hard_stages.png"});

    window->CloseUI();
    Play({"gone CUIStoryStage"});
    EXPECT_EQ(closedAreas, std::vector<int>{Crossing});
}

TEST_F(EventDungeonTest, EnteringABattleStageClosesTheStagesFirstAndHandsTheTeamWindowTheStage) {
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = FirstStage, .MissionClear = {}, .ClearCount = 0});
    std::vector<int> closedAreas;
    // Starts as true so that the check at the end also fails when the closing callback never runs.
    bool teamOpenAtClose = true;
    const auto window = Ui().GetUI<CUIStoryStage>();
    window->Open(
        FirstStage,
        [&closedAreas, &teamOpenAtClose](int area) {
            closedAreas.push_back(area);
            // Sampled inside the callback, since only at that moment can the order of the two
            // windows be seen; after the script has run, the team window is open either way.
            teamOpenAtClose = Ui().IsOpen("CUIDungeonTeam");
        },
        nullptr);
    Play({"wait CUIStoryStage/StageInfo/Enter", "seconds 0.6", "tap CUIStoryStage/StageInfo/Enter",
          "wait CUIDungeonTeam", "gone CUIStoryStage"});
    EXPECT_EQ(closedAreas, std::vector<int>{RiverRoad});
    EXPECT_FALSE(teamOpenAtClose) << "the stage window closes before the team window opens";
    // The team window must hold the stage that was entered, although the window that knew it has
    // already closed.
    EXPECT_EQ(Ui().GetUI<CUIDungeonTeam>()->SelectDungeonID(), FirstStage);
}

TEST_F(EventDungeonTest, AnAreaAClearHasJustOpenedUnlocksOnTheMapWhileTheWindowsWaitAndIsAnnounced) {
    // The list of newly opened areas is static and shared, so it is emptied here and again at the
    // end; an area left over from another test would start an unlock of its own.
    CDungeonDataManager::ClearNewOpenedAreaList();
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = FirstStage, .MissionClear = {}, .ClearCount = 1});
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 78502121, .MissionClear = {}, .ClearCount = 0});
    // The harbour's chapter has not begun, so its place in the list waits; the crossing is reached and unlocks.
    CDungeonDataManager::SaveNewOpenedAreaList({Crossing, Harbour});
    // Back from the battle the map opens under the stages, and nothing unlocks unseen there.
    Ui().GetUI<CUIEventDungeonArea>()->OpenDungeon(Festival, FirstStage);
    Play({"wait CUIStoryStage/EventBonus", "seconds 4"});
    // Both areas are still listed after four seconds under the stage window, so a covered map
    // neither plays an unlock nor uses one up.
    EXPECT_EQ(CDungeonDataManager::GetNewOpenedAreaList(), (std::vector<int>{Crossing, Harbour}));
    // Going back uncovers the map, which starts the unlock. The half second is short enough to
    // catch it still running, as the next checks need.
    Play({"back", "wait CUIEventDungeonArea/Areas", "gone CUIStoryStage", "seconds 0.5"});
    const auto crossing = Node::FindAnywhere("CUIEventDungeonArea/" + std::to_string(Crossing))
                              ->GetComponent<CUIEventDungeonAreaScrollCell>();
    ASSERT_TRUE(crossing);
    EXPECT_TRUE(crossing->IsAnimating());
    EXPECT_FALSE(CanReach("CUIEventDungeonArea/" + std::to_string(RiverRoad))) << "the map waits for the unlock";
    // The crossing leaves the list as soon as its unlock starts, not when it ends, so an unlock is
    // not played a second time. The harbour stays listed because its chapter has not begun.
    EXPECT_EQ(CDungeonDataManager::GetNewOpenedAreaList(), std::vector<int>{Harbour});

    // The announcement follows the unlock: once its title is up and a second has passed, the cell
    // stands still. Closing the announcement gives the map back to the player.
    Play({"wait CUIOpenAreaPopup/Title", "seconds 1"});
    EXPECT_FALSE(crossing->IsAnimating());
    Play({"tap CUIOpenAreaPopup/TouchScreen", "gone CUIOpenAreaPopup"});
    EXPECT_TRUE(CanReach("CUIEventDungeonArea/" + std::to_string(RiverRoad)));

    // Opened again, the map unlocks nothing more.
    Ui().GetUI<CUIEventDungeonArea>()->Close();
    // The harbour is still listed at this second opening, so the checks below also show that an
    // area whose chapter has not begun neither animates nor blocks the map.
    OpenMap();
    EXPECT_FALSE(crossing->IsAnimating());
    EXPECT_TRUE(CanReach("CUIEventDungeonArea/" + std::to_string(RiverRoad)));
    CDungeonDataManager::ClearNewOpenedAreaList();
}

TEST_F(EventDungeonTest, AfterTheLastChapterTheMainScreensDoorsSayTheEventIsOver) {
    // The first moment after 20 December, the last day on which the chapters run.
    CPlayer::SetServerTime(DateTime{2025, 12, 21, 0});
    const auto event = Ui().GetUI<CUIEventDungeon>();
    event->Open(Festival, 0);
    Play({"wait CUIEventDungeon/Areas", "expect CUIEventDungeon/Title " + GetML("EVENT_DUNGEON_7850201_NAME")});
    Play({"press CUIEventDungeon/Areas 0.1", "expect CUIMessageBox/Toast " + GetML("SYS_EVENT_DUNGEON_CLOSE_INFO"),
          "gone CUIMessageBox/Toast"});
    EXPECT_FALSE(Ui().IsOpen("CUIEventDungeonArea"));
    // The function returns the reason why the challenge cannot be entered, and an empty text when
    // it can. This is the closed case; the empty one is checked in the tests on the last second
    // and on the event that is always on.
    EXPECT_EQ(CUIEventDungeon::ChellengeEventImposibleEnterMessage(
                  *EventDungeonTables::Instance().GetEventDungeonTemplet(Festival)),
              GetML("SYS_EVENT_DUNGEON_CLOSE_INFO"));
}

TEST_F(EventDungeonTest, BackFromTheRankChallengeItsRanksOpenWithTheFirstRankRewardShownOnce) {
    constexpr int Challenge = 78502901;
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // A best damage of 70000 reaches the third rank, B, which is why the message below is built
    // with RankLetter(3).
    dungeons.SetEventDungeonData(std::vector<WSDungeonEventData>{{.GroupID = Festival, .ChallengeMaxDamage = 70000}});
    WSRewardData bonus;
    bonus.RewardType = REWARD_TYPE::RT_EVENT_DUNGEON_CHALLENGE_FIRST_RANK_BONUS;
    bonus.AssetList = {{.AssetType = ASSET_TYPE::AT_GOLD, .Quantity = 5000}};
    // The reward waits in this optional field until the ranks open. Showing it empties the field,
    // so the same reward cannot pop up again on a later visit.
    dungeons.m_ChallengeRewardData = bonus;

    // The second argument is the dungeon the player comes back from. The challenge's number makes
    // the screen open the ranks by itself; 0, as in other tests, opens the screen alone.
    Ui().GetUI<CUIEventDungeon>()->Open(Festival, Challenge);
    Play({"wait CUIEventChallengeRankPopup/Rewards", "wait CUIRewardPopup/Message",
          "expect CUIRewardPopup/Message " + GetML("SYS_EVENT_RANK_FIRST_REWARD", CUIEventDungeon::RankLetter(3))});
    EXPECT_FALSE(dungeons.m_ChallengeRewardData) << "shown once";
}

TEST_F(EventDungeonTest, TheMainScreenTakesItsMissionsAndItsRankPopupAlongWhenItCloses) {
    const auto event = Ui().GetUI<CUIEventDungeon>();
    event->Open(Festival, 0);
    Play({"wait CUIEventDungeon/Missions", "tap CUIEventDungeon/Missions", "wait CUIEventMissionPopup", "seconds 0.5"});
    ASSERT_TRUE(Ui().IsOpen("CUIEventMissionPopup"));
    // Only the event window is closed here. The mission popup lies over it and has to go along, or
    // it would stay on screen without the window it belongs to.
    event->CloseUI();
    Play({"seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen("CUIEventMissionPopup"));

    // Back from the rank challenge the ranks open over the screen; a window opened over it, or its closing,
    // takes them away.
    event->Open(Festival, 78502901);
    Play({"wait CUIEventChallengeRankPopup/Rewards", "seconds 0.5"});
    // Called directly in place of a real window opening over the event, so this check does not
    // depend on how any other window behaves.
    event->OnSubWindowOpened();
    Play({"seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen("CUIEventChallengeRankPopup"));
    // The ranks are opened again through the button's handler, so the close that follows starts
    // with them on screen; otherwise its check would pass with nothing to take away.
    event->OnClickEventChallenge();
    Play({"wait CUIEventChallengeRankPopup/Rewards", "seconds 0.5"});
    event->CloseUI();
    Play({"seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen("CUIEventChallengeRankPopup"));
}

TEST_F(EventDungeonTest, AtTheLastChaptersEndItsDoorsCloseWhileTheChallengeStillRunsThatSecond) {
    CPlayer::SetServerTime(DateTime{2025, 12, 20, 23, 59, 59});
    const auto event = Ui().GetUI<CUIEventDungeon>();
    event->Open(Festival, 0);
    Play({"wait CUIEventDungeon/Areas"});
    // Searches below the event's own node, so a button of the same name in another window cannot
    // answer for it.
    const auto interactable = [&](std::string_view name) {
        return event->GetNode()->FindByName(name)->GetComponent<CUIButton>()->IsInteractable();
    };
    EXPECT_FALSE(interactable("Areas"));
    EXPECT_FALSE(interactable("Missions"));
    // The areas and missions follow the end of the last chapter, while the challenge follows its
    // own end. In this second the two answers differ, so one shared date check for all three
    // buttons would fail here.
    EXPECT_TRUE(interactable("Challenge"));
    EXPECT_TRUE(CUIEventDungeon::ChellengeEventImposibleEnterMessage(
                    *EventDungeonTables::Instance().GetEventDungeonTemplet(Festival))
                    .empty());
}

// An event that is always on keeps its rank challenge open whatever its dates, and shows no periods; its stages still
// close with its last chapter.
TEST_F(EventDungeonTest, AnEventAlwaysOnKeepsItsChallengeOpenAndShowsNoPeriods) {
    // The rows put 5 January 2025 outside their dates: the challenge starts in 2026 and the only
    // chapter ended on 1 January 2025. An open challenge can therefore come only from the event's
    // type.
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(
        <Row ID="7859901" GroupID="7859901" NameID="EVENT_DUNGEON_7850201_NAME" EventDiscription="EVENT_DUNGEON_7850201_DESC"
             TitleImage="T_EventDungeon_Lantern_Title" StartDate="0" EndDateTime="0" ChallengeStartDateTime="2026-01-01 00:00:00" ChallengeDungeonID="78502901"
             EventDungeonType="EDT_ALWAYS_EVENT"/>)");
    LoadRows(TEMPLET_TYPE::EventDungeonChapterTemplet, R"(
        <Row ID="78599101" GroupID="7859901" AreaIDList="7850213" StartDateTime="2024-12-01 00:00:00"
             EndDateTime="2025-01-01 00:00:00" BonusDiscription="SYS_EVENT_BONUS_DESC"/>)");
    const auto record = EventDungeonTables::Instance().GetEventDungeonTemplet(7859901);
    // Stops the test if the row did not load or is not read as always open, since the checks below
    // would then say nothing about such an event.
    ASSERT_TRUE(record && record->AlwaysOpen());

    const auto event = Ui().GetUI<CUIEventDungeon>();
    event->Open(7859901, 0);
    Play({"wait CUIEventDungeon/Areas"});
    const auto interactable = [&](std::string_view name) {
        return event->GetNode()->FindByName(name)->GetComponent<CUIButton>()->IsInteractable();
    };
    EXPECT_TRUE(interactable("Challenge")) << "open before its start and after the last chapter";
    EXPECT_FALSE(interactable("Areas"));
    EXPECT_FALSE(event->GetNode()->FindByName("Periods")->IsActive());
    EXPECT_TRUE(CUIEventDungeon::ChellengeEventImposibleEnterMessage(*record).empty());
    // Beyond the button's state, the tap shows that the way into the ranks works outside the
    // challenge's dates.
    Play({"tap CUIEventDungeon/Challenge", "wait CUIEventChallengeRankPopup/Rewards"});
}

// An event without a rank challenge has no challenge dungeon to come back from: opened from the menu, with no
// dungeon to return to, it never opens the ranks by itself.
TEST_F(EventDungeonTest, AnEventWithoutARankChallengeOpensWithoutTheRanks) {
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(
        <Row ID="7859902" GroupID="7859902" NameID="EVENT_DUNGEON_7850201_NAME" EventDiscription="EVENT_DUNGEON_7850201_DESC"
             TitleImage="T_EventDungeon_Lantern_Title" StartDateTime="2024-12-01 00:00:00" EndDateTime="2025-12-31 23:59:00"/>)");
    LoadRows(TEMPLET_TYPE::EventDungeonChapterTemplet, R"(
        <Row ID="78599201" GroupID="7859902" AreaIDList="7850213" StartDateTime="2024-12-01 00:00:00"
             EndDateTime="2025-12-20 23:59:00" BonusDiscription="SYS_EVENT_BONUS_DESC"/>)");
    // The row names no challenge dungeon, so the field reads 0, the same value that Open takes
    // when there is no dungeon to come back from. A bare comparison of the two would match 0 with
    // 0 and open the ranks, so the zero case has to be told apart.
    ASSERT_EQ(EventDungeonTables::Instance().GetEventDungeonTemplet(7859902)->ChallengeDungeonID, 0);

    Ui().GetUI<CUIEventDungeon>()->Open(7859902, 0);
    Play({"wait CUIEventDungeon/Areas", "seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen("CUIEventChallengeRankPopup"));
}

TEST_F(EventDungeonTest, AWeekNotYetOpenIsGreyedWithItsHeroesLocked) {
    const auto popup = Ui().GetUI<CUIEventDungeonInfoPopup>();
    popup->Open(Festival);
    Play({"wait CUIEventDungeonInfoPopup/Week1", "seconds 0.5"});
    EXPECT_FALSE(popup->GetNode()->FindByName("Week2")->IsActive()) << "only the weeks that run are listed";

    const auto week = popup->GetNode()->FindByName("Week1");
    const auto title = week->FindByName("Week");
    const auto state = title->GetComponent<CUIToggleState>();
    // Compared with the colours held by the title's own toggle state rather than with fixed
    // values, so a change of palette does not break the test.
    EXPECT_EQ(title->GetComponent<Text>()->GetColor(), state->Normal().Color);
    // The second week is not listed yet, so the first week's entry is filled with the second
    // chapter instead. That chapter opens in June, which makes the same entry switch from the
    // normal to the disabled look.
    week->GetComponent<CUIEventDungeonBonusInfo>()->SetData(78502102);
    EXPECT_EQ(title->GetComponent<Text>()->GetColor(), state->Disabled().Color);
    EXPECT_TRUE(week->FindByName("Bonus1")->FindByName("Lock")->IsActive());
}

// The event's card tells a player whose event has ended that it is over, and a running event's card says nothing: the
// way into the stages is the page's that holds the card.
TEST_F(EventDungeonTest, TheCardOfAnEndedEventSaysItIsOver) {
    // This test moves the UTC clock, not the server time set by the fixture. The clock is shared
    // by the whole program, so its old value is kept here and put back at the end.
    const DateTime before = Time::UtcNow();
    const auto hub = Ui().GetUI<CUITotalEventPopup>();
    // The card is placed inside this popup's node, which has to be active for the card to count as
    // shown and to be tapped.
    hub->GetNode()->SetActive(true);
    Handle<CUIEventDungeonInfo> card;
    ASSERT_TRUE(MakePart(card, "CUIEventDungeonInfo", hub->GetNode()));
    // A name of its own lets the scripted paths find this card and no other of the same kind.
    card->GetNode()->SetName("FestivalCard");
    for (const bool ended : {true, false}) {
        Time::SetUtcNow(ended ? DateTime{2026, 1, 1} : DateTime{2025, 1, 5, 12});
        card->Open(Festival);
        Play({"wait FestivalCard/InfoDungeon", "tap FestivalCard/InfoDungeon", "seconds 0.2"});
        const auto toast = Node::FindAnywhere("CUIMessageBox/Toast");
        // One comparison covers both passes: a toast is required for the ended event and forbidden
        // for the running one. The toast's node may still exist while hidden, so its being active
        // is what counts.
        ASSERT_EQ(toast && toast->IsActiveInTree(), ended);
        if (ended) Play({"expect CUIMessageBox/Toast " + GetML("SYS_EVENT_FINISH_MES"), "gone CUIMessageBox/Toast"});
        EXPECT_FALSE(Ui().IsOpen("CUIEventDungeon"));
    }
    Time::SetUtcNow(before);
}

// The ranks' start button sets up the challenge's team; the team window, opened over the event, takes the ranks away.
TEST_F(EventDungeonTest, TheRanksStartButtonOpensTheChallengesTeamOverTheEvent) {
    constexpr int Challenge = 78502901;
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = Challenge});
    Ui().GetUI<CUIEventDungeon>()->Open(Festival, 0);
    Play({"wait CUIEventDungeon/Challenge", "tap CUIEventDungeon/Challenge", "wait CUIEventChallengeRankPopup/Start",
          "seconds 0.5", "tap CUIEventChallengeRankPopup/Start", "wait CUIDungeonTeam", "seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen("CUIEventChallengeRankPopup"));
}

// The ranks show the best rank reached, mark the rewards of every rank up to it, and fill the gauge within the band
// of the next rank.
TEST_F(EventDungeonTest, TheRanksMarkTheRewardsUpToTheBestRankAndFillTheGaugeWithinItsBand) {
    CDungeonDataManager::Instance().SetEventDungeonData(
        std::vector<WSDungeonEventData>{{.GroupID = Festival, .ChallengeMaxDamage = 70000}});
    Ui().GetUI<CUIEventDungeon>()->Open(Festival, 0);
    Play({"wait CUIEventDungeon/Challenge", "tap CUIEventDungeon/Challenge", "wait CUIEventChallengeRankPopup/Rewards",
          "seconds 0.5"});
    const Handle<Node> popup = Ui().GetUI<CUIEventChallengeRankPopup>()->GetNode();
    std::vector<bool> best;
    for (const char* name : {"Rank1", "Rank2", "Rank3", "Rank4", "Rank5"})
        best.push_back(popup->FindByName(name)->IsActive());
    EXPECT_EQ(best, (std::vector<bool>{false, false, true, false, false})) << "70000 reaches B";
    std::vector<bool> reached;
    // The first rank, D, has no reward, so the rewards are shifted by one against the ranks:
    // RankReward1 belongs to C and RankReward2 to B. With B as the best rank, the first two are
    // marked.
    for (int i = 1; i <= 4; ++i)
        reached.push_back(popup->FindByName(Format("RankReward{0}", i))->FindByName("Reached")->IsActive());
    EXPECT_EQ(reached, (std::vector<bool>{true, true, false, false})) << "the rewards of C and B";
    // The share runs from the lower end of the band before B (20000) to the upper end of B
    // (119999): 50000 / 99999 is about 0.5. With four shares after the first rank, the gauge
    // stands at 0.941 / 4 * 1.5 + 0.059, about 0.412.
    const float within = float(70000 - 20000) / float(119999 - 20000);
    EXPECT_NEAR(popup->FindByName("DamageGauge")->GetComponent<Slider>()->Value(), 0.941f / 4 * (within + 1) + 0.059f,
                1e-4f);
}

// A backdrop short of the screen in one direction grows by that ratio and a little more; one that covers the screen
// keeps its scale.
TEST_F(EventDungeonTest, ABackdropShortOfTheScreenIsScaledUpPastIt) {
    const auto event = Ui().GetUI<CUIEventDungeon>();
    event->Open(Festival, 0);
    Play({"wait CUIEventDungeon/Areas"});
    const auto art = event->GetNode()->FindByName("Art");
    ASSERT_TRUE(art);
    const auto rect = RectTransform::Of(art);
    const Vec2 screen = CUIRoot::CanvasRect->Size();
    struct Case {
        Vec2 size;
        float scale;
    };
    // The scale is the ratio by which the backdrop falls short plus 0.05. A height of the screen's
    // divided by 1.25 gives 1.25 + 0.05 = 1.3, and half the width gives 2 + 0.05 = 2.05. The third
    // backdrop is larger both ways and stays at 1.
    for (const Case& c : {Case{{screen.x, screen.y / 1.25f}, 1.3f}, Case{{screen.x / 2, screen.y}, 2.05f},
                          Case{{screen.x + 100, screen.y + 50}, 1.0f}}) {
        // Reset before each case so that the result comes from this case's size and not from the
        // scale the previous one left behind.
        art->SetLocalScale({1, 1, 1});
        rect->SetSizeDelta(c.size);
        event->UpdateBackGround();
        EXPECT_NEAR(art->LocalScale().x, c.scale, 1e-4) << c.size.x << "x" << c.size.y;
        EXPECT_EQ(art->LocalScale().x, art->LocalScale().z);
    }
}

TEST(EventDungeonRanks, RanksOneAndZeroAreBothDAndAnUnlistedRankIsADash) {
    // The numbers 8 and -1 lie just past the two ends of the known ranks, so the lookup has to
    // guard both sides.
    const std::pair<int, std::string_view> cases[] = {{0, "D"},   {1, "D"}, {2, "C"}, {5, "S"},
                                                      {7, "SSS"}, {8, "-"}, {-1, "-"}};
    for (const auto& [rank, letter] : cases) EXPECT_EQ(CUIEventDungeon::RankLetter(rank), letter) << rank;
}

TEST(EventMissionRules, AWeeksTabShowsOnlyWhereItsChapterIsThatWeek) {
    using enum MISSION_CATEGORY_SUB_TYPE;
    // A tab is enabled only when the chapter in its place is that very week. Three chapters for
    // four tabs leave the fourth off, since no chapter stands in its place.
    EXPECT_EQ(EventMissionRules::EnabledTabs({WEEK1, WEEK2, WEEK3}, 4), (std::vector<bool>{true, true, true, false}));
    // A third week in the second place hides the second tab.
    EXPECT_EQ(EventMissionRules::EnabledTabs({WEEK1, WEEK3}, 4), (std::vector<bool>{true, false, false, false}));
    // ALL is not a week, so it does not enable the first tab, and the second has no chapter at
    // all.
    EXPECT_EQ(EventMissionRules::EnabledTabs({ALL}, 2), (std::vector<bool>{false, false}));
}

TEST(EventMissionRules, APageListsTheClaimableFirstThenThoseUnderWayThenTheDoneInTheirOrder) {
    using enum MISSION_TASK_STATUS;
    // Each task keeps a pointer to its row. A deque leaves existing elements where they are when
    // one is added at the end, whereas a growing vector could move them and leave the earlier
    // tasks pointing at freed memory.
    std::deque<CMissionTaskTemplet> rows;
    const auto task = [&rows](int id, MISSION_TASK_STATUS status) {
        rows.emplace_back().ID = id;
        auto data = MakeShared<CMissionTaskData>(Row<CMissionTaskTemplet>(&rows.back()));
        data->TaskStatus = status;
        return data;
    };
    // MST_COMPLETED means finished with the reward still to claim, and MST_DONE that it was
    // claimed. So 3 and 5 come first, then 2 and 4, then 1, and within each group the order of the
    // input is kept.
    const MissionTasks ordered =
        EventMissionRules::OrderForPage({task(1, MST_DONE), task(2, MST_PROGRESS), task(3, MST_COMPLETED),
                                         task(4, MST_PROGRESS), task(5, MST_COMPLETED)});
    std::vector<int> ids;
    for (const auto& each : ordered) ids.push_back(each->MissionTaskID());
    EXPECT_EQ(ids, (std::vector<int>{3, 5, 2, 4, 1}));
}

TEST(EventChallengeRules, TheDamageGaugeGivesTheFirstRankItsSliverAndEachLaterRankAnEqualShare) {
    const std::vector<EventChallengeRules::RankBand> ranks{
        {0, 19999}, {20000, 59999}, {60000, 119999}, {120000, 200000}};
    EXPECT_FLOAT_EQ(EventChallengeRules::DamageGauge(ranks, 0), 0);
    // The first rank fills at most 0.5 * 0.118 = 0.059, the same amount that the later ranks add
    // as their base, so the gauge carries on from there. At 10000 of 19999 it stands at about
    // 0.03.
    EXPECT_NEAR(EventChallengeRules::DamageGauge(ranks, 10000), 0.5f * 10000 / 19999 * 0.118f, 1e-4);
    // Within the second band the share counts from the first band's lower end, as the ranks are laid out.
    EXPECT_NEAR(EventChallengeRules::DamageGauge(ranks, 59999), 0.941f / 3 * 1 + 0.059f, 1e-4);
    // In the third band the share runs from 20000, the lower end of the second, to 119999: (90000
    // - 20000) / 99999 is about 0.7. One full share comes before it, so the gauge is 0.941 / 3 *
    // 1.7 + 0.059, about 0.592.
    EXPECT_NEAR(EventChallengeRules::DamageGauge(ranks, 90000), 0.941f / 3 * (1 + 70000.0f / 99999) + 0.059f, 1e-4);
    // Reaching the last band fills the gauge at once, although 150000 is still short of that
    // band's upper end.
    EXPECT_FLOAT_EQ(EventChallengeRules::DamageGauge(ranks, 150000), 1);
    // Without ranks there is nothing to measure against, and the gauge stays empty instead of
    // dividing by a missing band.
    EXPECT_FLOAT_EQ(EventChallengeRules::DamageGauge({}, 5), 0);
    // A single rank is also the last, so the gauge is full whatever the damage.
    EXPECT_FLOAT_EQ(EventChallengeRules::DamageGauge({{0, 1000}}, 300), 1);
}

/// The festival's missions on the popup: its first week's two chains (the second two steps long) and its
/// completion mission.
struct EventMissionPopupTest : EventDungeonTest {
    EventMissionPopupTest() {
        CMissionManager& missions = CMissionManager::Instance();
        // The manager is shared between tests, so it is initialised anew before the tasks go in.
        // They are handed over in the form of a server answer, the same type that the game's own
        // request receives.
        missions.Initialize();
        CWebRES_MissionInfo info;
        using enum MISSION_CATEGORY_TYPE;
        for (const int group : {9120071, 9120073, 9120074, 9120079})
            info.TaskList.push_back({group, int16_t(1), MCT_EVENT_DUNGEON});
        missions.SetTaskInfo(info);
    }
    // Finds a festival task by its number, or returns null when the manager has none. The result
    // shares the manager's own object, so setting its status or rank changes what the popup shows
    // when it opens next.
    static Shared<CMissionTaskData> Task(int id) {
        for (const auto& task : CMissionManager::Instance().TasksOf(MISSION_CATEGORY_TYPE::MCT_EVENT_DUNGEON))
            if (task->MissionTaskID() == id) return task;
        return nullptr;
    }
    // Reads the numbers from the list's data rather than from its visible cells, so rows scrolled
    // out of view count too. The popup must be open, since the nodes are used without a null
    // check.
    static std::vector<int> Listed() {
        std::vector<int> ids;
        const auto list = Node::FindAnywhere("CUIEventMissionPopup")->FindByName("MissionList");
        for (const auto& task : *list->GetComponent<CUIMissionListScrollView>()->CellData())
            ids.push_back(task->MissionTaskID());
        return ids;
    }
};

TEST_F(EventMissionPopupTest, AWeekListsItsReachedStepsClaimableFirstAndClaimsThemAllAtOnce) {
    using enum MISSION_TASK_STATUS;
    for (const auto& [id, status] :
         {std::pair{9120071, MST_PROGRESS}, {9120073, MST_COMPLETED}, {9120079, MST_PROGRESS}}) {
        ASSERT_TRUE(Task(id)) << id;
        Task(id)->TaskStatus = status;
    }
    Service.Answer("mission/taskReward", ToJson(CWebRES_MissionTaskReward{}));
    Ui().GetUI<CUIEventMissionPopup>()->Open(Festival, {});
    Play({"wait CUIEventMissionPopup/MissionList", "seconds 0.5"});
    // The chain's second step is not reached yet, and the completion mission stands apart above the list.
    EXPECT_EQ(Listed(), (std::vector<int>{9120073, 9120071}));
    const auto complete = Node::FindAnywhere("CUIEventMissionPopup")->FindByName("CompleteMission");
    ASSERT_TRUE(complete && complete->IsActive());
    EXPECT_EQ(complete->GetComponent<CUIMissionListScrollCell>()->GetMissionTaskData()->MissionTaskID(), 9120079);

    Play({"tap CUIEventMissionPopup/ClaimAll"});
    // The request may leave some frames after the tap, so the test steps until it has arrived
    // before reading it.
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("mission/taskReward").empty(); }));
    const auto sent = Service.Last("mission/taskReward");
    EXPECT_EQ(sent["Type"].AsInt64(), int(MISSION_CATEGORY_TYPE::MCT_EVENT_DUNGEON));
    // Claim-all sends only the finished mission: 9120071 is listed as well but still under way, so
    // it stays out of the request.
    ASSERT_EQ(sent["TaskIDList"].AsArray().size(), 1u);
    EXPECT_EQ(sent["TaskIDList"].AsArray()[0].AsInt64(), 9120073);
}

TEST_F(EventMissionPopupTest, WithNoWeekUnderWayTheLastWeekIsShown) {
    // Every chain has gone past its first step, so no tab holds the step its chain stands at.
    for (const int id : {9120071, 9120072, 9120073, 9120074, 9120079}) Task(id)->CurrentRank = 5;
    Ui().GetUI<CUIEventMissionPopup>()->Open(Festival, {});
    Play({"wait CUIEventMissionPopup/MissionList", "seconds 0.5"});
    // The first week's page lists 9120071 and 9120073, as the test above shows, so 9120074 alone
    // tells that another week was chosen.
    EXPECT_EQ(Listed(), (std::vector<int>{9120074}));
    const auto popup = Node::FindAnywhere("CUIEventMissionPopup");
    EXPECT_TRUE(popup->FindByName("WeekTabs")->IsActive());
    EXPECT_TRUE(popup->FindByName("Week2")->IsActive());
}

// The boss's window and the event's both open the missions, and a claim redraws the one it was opened from, not the
// other, whichever of them opened the popup before.
TEST_F(EventMissionPopupTest, AClaimRedrawsOnlyTheWindowThatOpenedThePopup) {
    Task(9120073)->TaskStatus = MISSION_TASK_STATUS::MST_COMPLETED;
    // The answer has to carry a reward line: one without any redraws nothing, as the next test
    // shows, and then both counters would stay at 0.
    WSRewardData items;
    items.RewardType = REWARD_TYPE::RT_TOTAL;
    items.ItemList.push_back({.ItemID = 21001, .Quantity = 3});
    CWebRES_MissionTaskReward answer;
    answer.RewardList = std::vector<WSRewardData>{items};
    Service.Answer("mission/taskReward", ToJson(answer));

    int boss = 0;
    int event = 0;
    const auto popup = Ui().GetUI<CUIEventMissionPopup>();
    // The popup is a single window used again by both callers. Opening it for the boss first
    // leaves that callback behind, and the later Open has to replace it for the counts below to
    // hold.
    popup->OpenEventBoss(9130001, [&boss] { ++boss; });
    Play({"wait CUIEventMissionPopup/MissionList", "seconds 0.5"});
    popup->CloseUI();
    popup->Open(Festival, [&event] { ++event; });
    Play({"wait CUIEventMissionPopup/MissionList", "seconds 0.5", "tap CUIEventMissionPopup/ClaimAll",
          "wait CUIRewardPopup/Title"});
    EXPECT_EQ(event, 1);
    EXPECT_EQ(boss, 0);
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
}

TEST_F(EventMissionPopupTest, AnEventBossListsItsMissionsWithoutBannerOrTabsAndClaimsOne) {
    CWebRES_MissionInfo info;
    for (const int group : {9130501, 9130503, 9130509})
        info.TaskList.push_back({group, int16_t(1), MISSION_CATEGORY_TYPE::MCT_EVENT_BOSS});
    CMissionManager::Instance().SetTaskInfo(info);
    Service.Answer("mission/taskReward", ToJson(CWebRES_MissionTaskReward{}));
    int refreshed = 0;
    Ui().GetUI<CUIEventMissionPopup>()->OpenEventBoss(9130001, [&refreshed] { ++refreshed; });
    Play({"wait CUIEventMissionPopup/MissionList", "seconds 0.5"});
    std::vector<int> ids;
    const auto popup = Node::FindAnywhere("CUIEventMissionPopup");
    for (const auto& task : *popup->FindByName("MissionList")->GetComponent<CUIMissionListScrollView>()->CellData())
        ids.push_back(task->MissionTaskID());
    // The completion mission, 9130509, was handed over with the others but is kept out of the
    // list, because it has a place of its own above it.
    EXPECT_EQ(ids, (std::vector<int>{9130501, 9130503}));
    EXPECT_FALSE(popup->FindByName("WeekTabs")->IsActive());
    EXPECT_FALSE(popup->FindByName("Banner")->IsActive());
    const auto complete = popup->FindByName("CompleteMission")->GetComponent<CUIMissionListScrollCell>();
    EXPECT_EQ(complete->GetMissionTaskData()->MissionTaskID(), 9130509);
    // Nothing is claimable yet, so claim-all is not offered.
    EXPECT_FALSE(popup->FindByName("ClaimAll")->GetComponent<CUIButton>()->IsInteractable());

    // The handler is called directly with the completion mission's data, so the check is on what a
    // single claim sends, whatever state the cell's button is in.
    popup->GetComponent<CUIEventMissionPopup>()->OnClickReward(complete->GetMissionTaskData());
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("mission/taskReward").empty(); }));
    const auto sent = Service.Last("mission/taskReward");
    // The category follows the way the popup was opened: the boss's here, the event dungeon's
    // after Open. A single claim uses the same request as claim-all, with a list of one.
    EXPECT_EQ(sent["Type"].AsInt64(), int(MISSION_CATEGORY_TYPE::MCT_EVENT_BOSS));
    ASSERT_EQ(sent["TaskIDList"].AsArray().size(), 1u);
    EXPECT_EQ(sent["TaskIDList"].AsArray()[0].AsInt64(), 9130509);
    // An answer without reward lines changes nothing and redraws nothing.
    Play({"seconds 0.5"});
    EXPECT_EQ(refreshed, 0);
}

}  // namespace
