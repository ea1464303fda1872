/*
 * Drives the battle result window in a live UI tree and checks what it shows and where it leads
 * after a won, lost, refused or given-up battle. A typical test loads small table rows, points the
 * battle scene at a dungeon, hands a CWebRES_DungeonComplete answer to SetRewardData, calls Open
 * and then steps frames with Play scripts until named nodes appear. The dungeon's mode selects the
 * page, the buttons and the popups that follow. Tests that reach the network answer it through a
 * ScriptedService and count the requests it received. Much of the state lives in singletons and
 * CPlayer statics that outlast a test, so many tests put their values back at the end.
 */
#include "ui/battle/result_window.h"
#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "data/battle/world_boss_tables.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_records.h"
#include "data/guild/guild_tables.h"
#include "data/modes/monad_gate_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/template/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/event_dungeons/event_boss.h"
#include "features/friends/friends.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/irregular/irregular_data.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/monad_gate/monad_gate_node_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/task_recorder.h"
#include "features/progression/unlock/content_manager.h"
#include "features/remains/remains_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/ruin_island/spot_data.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/data_manager.h"
#include "foundation/option.h"
#include "foundation/system_string.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/scripted_service.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/contents/adventure_license.h"
#include "player/contents/singularity.h"
#include "player/contents/world_boss.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/battle/contribution_window.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/battle/result_defeat_info.h"
#include "ui/battle/result_mode_panels.h"
#include "ui/battle/result_reward.h"
#include "ui/controls/toggle.h"
#include "ui/display/reward_info.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_root.h"
#include "ui/guild/guild_raid_history.h"
#include "ui/lobby/small_popups.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/social/friend_popups.h"
#include "ui/team/clear_deck_history.h"
#include "ui/team/dungeon_team.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

#include <functional>

namespace result_window {

// IDs of the dungeon rows that the fixture loads. A test that loads its own DungeonTemplet rows
// and opens Story or WorldBoss afterwards lists that row again, so do the same when adding one.
constexpr int Story = 8101, Side = 8102, Piece = 8103, Limited = 8104, Exploration = 8105, WorldBoss = 8108;

// Owns the battle scene that the result window reads its dungeon from, and gathers the helpers for
// progress, opening a result, signing in and reading nodes by path. ResultPanelsTest builds on it
// for the single panels.
class ResultWindowTest : public UITest {
protected:
    ResultWindowTest() {
        // The rows feed each other's expectations. Stages 8101, 8103 and 8108 cost 6 and lead to
        // 8104, which costs 8 and may be entered three times a day, so a retry button reads "-6"
        // where the next button reads "-8". Changing a cost or a limit here changes the texts that
        // several tests compare.
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
            <Row ID="8101" DungeonMode="DM_NORMAL" AreaID="1001" NextOpenDungeonID="8104"
                 RequireTicket="TICKET_STAMINA" RequireValue="6"/>
            <Row ID="8102" DungeonMode="DM_SIDESTORY" LimitType="1" LimitCount="3"/>
            <Row ID="8103" DungeonMode="DM_CHAR_PIECE" RequireTicket="TICKET_STAMINA" RequireValue="6"
                 NextOpenDungeonID="8104"/>
            <Row ID="8104" DungeonMode="DM_NORMAL" LimitCount="3" RequireTicket="TICKET_STAMINA" RequireValue="8"/>
            <Row ID="8105" DungeonMode="DM_EXPLORATION_NORMAL"/>
            <Row ID="8108" DungeonMode="DM_WORLD_BOSS" NextOpenDungeonID="8104" RequireTicket="TICKET_STAMINA"
                 RequireValue="6"/>
            <Row ID="8106" DungeonMode="DM_MONAD_BATTLE_1"/>)");
        // Created after the rows are in. The scene starts without a dungeon chosen by the fixture;
        // OpenResult or the test itself sets DungeonTemplet before the window needs it.
        scene = Node::Create("Battle")->AddComponent<CDungeonScene>();
    }

    ~ResultWindowTest() override {
        // A test may have left the battle by its end, so the handle is tested before the node is
        // destroyed. DestroyNow takes effect at once, so the next test does not begin with this
        // scene still in the tree.
        if (scene) scene->GetNode()->DestroyNow();
    }

    // Records a dungeon as cleared once in all and clearsToday times today. The daily figure is
    // what a limit is measured against: with a limit of 3 and clearsToday of 2, the button reads
    // "1/3", one entry left of three.
    void Progress(int id, int clearsToday) {
        CDungeonDataManager::Instance().SetDungeonData(
            {.DungeonID = id, .ClearCount = 1, .ClearCountDaily = clearsToday});
    }

    // Opens the result of a dungeon whose row must already be loaded, because the templet is
    // looked up anew on each call. It does not touch scene->FinishType, so tests whose exit
    // depends on a win or a loss set that themselves. Half a second is played before it returns:
    // early steps of the page have run, while slower counts such as a boss's health are still at
    // their start.
    Handle<CUIResultWindow> OpenResult(int dungeonID, bool clear, int64_t playTime = 0, int levelsGained = 0,
                                       int expGained = 0) {
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(dungeonID);
        const Handle<CUIResultWindow> window = Ui().GetUI<CUIResultWindow>();
        CWebRES_DungeonComplete answer;
        answer.DungeonID = dungeonID;
        // The play time is given in milliseconds: 61'999 is shown as the time text of 61 seconds,
        // so the fraction is cut off and not rounded up.
        answer.PlayTime = playTime;
        answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
        // With both figures left at zero the account gains nothing; a level count of 1 is enough
        // to bring up the account's level-up popup.
        answer.CUIDungenResultData->m_nAddPlayerLevel = levelsGained;
        answer.CUIDungenResultData->m_nPlayerAddExp = expGained;
        // The answer goes in before Open, since the page is filled from the answer that the window
        // holds.
        window->SetRewardData(answer);
        window->Open(clear);
        Play({"seconds 0.5"});
        return window;
    }

    /// Connects the game to the test's own scripted service, signed in.
    static void SignIn(ScriptedService& service) {
        // The login lives in the CNetwork singleton and outlasts the test, while the service is a
        // local of the test body. Tests that call this therefore end with Logout.
        service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
    }

    // False both for a node that cannot be found and for one that is inactive or sits under an
    // inactive parent. A negative check thus holds for a path that matches nothing too; pair it
    // with a positive check of the same path elsewhere when the name matters.
    static bool Shown(std::string_view path) {
        const Handle<Node> node = Node::FindAnywhere(path);
        return node && node->IsActiveInTree();
    }

    static std::string TextOf(std::string_view path) {
        const Handle<Node> node = Node::FindAnywhere(path);
        const Handle<Text> text = node ? node->GetComponent<Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }

    /// Steps until the predicate holds, at most ten seconds of frames; an error logged meanwhile is kept in `Logged`.
    bool StepUntil(const std::function<bool()>& done) {
        // The predicate is asked before each frame, so a condition that already holds costs no
        // frame, and it is asked once more after the loop. A predicate with side effects must
        // allow for that extra call.
        for (int frame = 0; frame < 600 && !done(); ++frame) {
            // An error logged during a frame comes out of Step as a DriveFailure. Catching it here
            // lets the loop go on to its condition, and the test can compare the collected errors
            // afterwards. Play does not catch it, so in a Play script the same error ends the test
            // unless the test catches it.
            try {
                Step();
            } catch (const DriveFailure& failure) {
                Logged.push_back(failure.what());
            }
        }
        return done();
    }

    // The battle scene of the current test. Tests set its DungeonTemplet and, where the exit
    // depends on it, its FinishType.
    Handle<CDungeonScene> scene;
    // Filled by StepUntil and not cleared by it, so it holds the errors of all such calls in one
    // test, in order.
    std::vector<std::string> Logged;
};

TEST_F(ResultWindowTest, AWinPlaysTheInformationPageAndThenOffersItsButtons) {
    // The clear record is set before the window opens, as the buttons and their limits are worked
    // out from the stored progress.
    Progress(Story, 1);
    Progress(Limited, 2);
    OpenResult(Story, true, 61'999);
    EXPECT_TRUE(Shown("ResultInfo"));
    EXPECT_FALSE(Shown("m_FailMenu"));
    // A story stage is named in the labelled block; the plain name line of the other modes leaves no gap over it.
    EXPECT_TRUE(Shown("m_DungeonInfoRoot"));
    EXPECT_FALSE(Shown("m_PveDungeonNameText"));
    EXPECT_EQ(TextOf("m_TimeText"), CUtilUI::GetTimeTextFromSecond(61));
    Play({"seconds 2", "wait CUIResultWindow/InfoNext", "expect CUIResultWindow/InfoNext \"Next\"",
          "shot result_info.png"});
    // The next stage keeps a daily limit of three, two of which are used, and both buttons show their cost.
    EXPECT_EQ(TextOf("m_NextButtonLimitCountText"), "1/3");
    // Each button shows the cost of the dungeon it leads to: retry repeats 8101 at 6, next enters
    // 8104 at 8.
    EXPECT_EQ(TextOf("m_RetryButtonTicketText"), "-6");
    EXPECT_EQ(TextOf("m_NextButtonTicketText"), "-8");
    // The way home is offered on this page by modes that leave straight from it, such as
    // exploration, and by the world boss; a story stage goes on to its rewards first.
    EXPECT_FALSE(Shown("m_VictoryHomeButton"));
    EXPECT_FALSE(CTutorialManager::Instance().IsWait);
    // Out of a tutorial, a won stage of the story is the one the story window opens on next.
    EXPECT_EQ(CPlayer::NewMainStoryDungeonID, Story);
}

TEST_F(ResultWindowTest, TheResultCharacterOptionShowsAsItIsAndCanBeSwitchedEitherWay) {
    // Both states are tried so that a toggle stuck at one value, or locked in one of them, fails
    // in one of the passes.
    for (const bool on : {true, false}) {
        // Set before the window opens, because the toggle is expected to show the stored option
        // from the start.
        COption::SetBattleWinResultCharacter(on);
        OpenResult(Story, true);
        const Handle<Node> node = Node::FindAnywhere("m_BattleWinResultToggle");
        ASSERT_TRUE(node);
        const Handle<CUIToggle> toggle = node->GetComponent<CUIToggle>();
        EXPECT_EQ(toggle->IsOn(), on);
        EXPECT_TRUE(toggle->IsInteractable()) << "on " << on;
        Ui().GetUI<CUIResultWindow>()->CloseUI();
    }
    // The option is global and the last pass left it off, so it is turned on again for the tests
    // that follow.
    COption::SetBattleWinResultCharacter(true);
}

TEST_F(ResultWindowTest, TheAccountsExperienceCountsUpUnderItsNamedLevel) {
    // Level 1 spans 100; the battle took the account from 30 to 90.
    CPlayer::SetUserExp(90);
    // SetUserExp holds the figure after the battle, and the answer carries the gain alone, so the
    // start of the count is derived: 90 - 60 = 30. The bar ends at 90 of 100, which is 0.9.
    OpenResult(Story, true, 0, 0, 60);
    Play({"wait CUIResultWindow/InfoNext", "seconds 1"});
    EXPECT_THAT(TextOf("m_AccountLevelText"), testing::StartsWith(GetML("SYS_ACCOUNT") + " "));
    EXPECT_THAT(TextOf("m_AccountNextExpText"), testing::HasSubstr("(+60)"));
    EXPECT_FLOAT_EQ(Node::FindAnywhere("m_AccountExpGaugeSlider")->GetComponent<Slider>()->Value(), 0.9f);
}

// Three levels gained count on to the fourth level's share; an account at the last level shows only that it is full.
TEST_F(ResultWindowTest, TheAccountsExperienceCountsThroughItsLevelsAndAtTheLastLevelShowsItFull) {
    // One account state after a battle, with the texts and the gauge expected once the count has
    // ended. The strings are built with GetML, so they follow the loaded language instead of being
    // fixed here.
    struct Case {
        int expNow, gained;
        std::string level, current, next;
        float gauge;
    };
    const std::string levelFour = GetML(CSystemString::SYS_COMMON_LEVELTXT, 4);
    const std::string levelSixty = GetML(CSystemString::SYS_COMMON_LEVELTXT, 60);
    // In the first case 500 experience lies 20 into a level that spans 280, so level four begins
    // at 480, and the gain of 470 means that the count started at 30, three levels lower. The
    // second case is at level 60, where no next level exists: the current figure is empty, the
    // next one reads "(MAX)" and the bar is full although 60 was gained.
    for (const Case& c : {Case{500, 470, levelFour, GetML(CSystemString::SYS_CURRENT_EXP, 20),
                               "/280<color=#42f43d>(+470)</color>", 20.f / 280.f},
                          Case{109'000, 60, levelSixty, "", "(MAX)", 1.f}}) {
        CPlayer::SetUserExp(c.expNow);
        const Handle<CUIResultWindow> window = OpenResult(Story, true, 0, 0, c.gained);
        Play({"wait CUIResultWindow/InfoNext", "seconds 2"});
        EXPECT_EQ(TextOf("m_AccountLevelText"), c.level) << c.expNow;
        EXPECT_EQ(TextOf("m_AccountCurrentExpText"), c.current) << c.expNow;
        EXPECT_EQ(TextOf("m_AccountNextExpText"), c.next) << c.expNow;
        EXPECT_FLOAT_EQ(Node::FindAnywhere("m_AccountExpGaugeSlider")->GetComponent<Slider>()->Value(), c.gauge)
            << c.expNow;
        // The window is a single shared instance, so it is closed and given half a second before
        // the next case opens it with other figures.
        window->CloseUI();
        Play({"seconds 0.5"});
    }
}

// A hero that a first clear gave as growth is the growth popup's, not the new heroes' presentation: only a first
// clear's line of that very hero, marked as growth, counts.
TEST(ResultGrowthRewards, OnlyAFirstClearsHeroMarkedAsGrowthIsAGrowthReward) {
    using enum CHARACTER_EXPANSION_REWARD_TYPE;
    struct Case {
        REWARD_TYPE line;
        int growthHero;
        CHARACTER_EXPANSION_REWARD_TYPE kind;
        bool growth;
    };
    // The first case matches in all three respects, and the other cases each change one of them:
    // the kind of reward line, the kind of growth payout, the hero. A check that ignored one of
    // the three would fail on its case.
    for (const Case& c : {Case{REWARD_TYPE::RT_FIRST, 2000001, CRE_GROWTH, true},
                          Case{REWARD_TYPE::RT_NORMAL, 2000001, CRE_GROWTH, false},
                          Case{REWARD_TYPE::RT_FIRST, 2000001, CRE_ASSET, false},
                          Case{REWARD_TYPE::RT_FIRST, 2000002, CRE_GROWTH, false}}) {
        // The function is static and needs nothing but the line and the list, so this is a plain
        // TEST without a window. For a character line m_nItemID carries the character's ID, which
        // is what the list's CharID is compared with.
        CUIRewardInfo line;
        line.m_eType = UI_REWARD_ITEM_TYPE::UIT_CHARACTER;
        line.m_eRewardType = c.line;
        line.m_nItemID = 2000001;
        const std::vector<WSRewardCharacterGrowthData> list = {{.CharID = c.growthHero, .RewardType = c.kind}};
        EXPECT_EQ(CUIResultWindow::IsCharacterGrowthReward(line, list), c.growth)
            << EnumName(c.line) << " " << c.growthHero << " " << EnumName(c.kind);
    }
}

// Uses licence data in place of the account's own experience; both are shown in the same nodes,
// m_AccountNextExpText and the account gauge.
TEST_F(ResultWindowTest, TheLicenceCountsItsGainWithinItsLevelAndPastItsLastLevelWithoutALevelUp) {
    // Licence 97 has two levels, the second from 100 experience on and without a level after it.
    LoadRows(TEMPLET_TYPE::AdventureLevelTemplet, R"(
        <Row ID="9701" AdventureID="97" AdventureLevel="1" TotalExp="0"/>
        <Row ID="9702" AdventureID="97" AdventureLevel="2" TotalExp="100"/>)");
    struct Case {
        int before, after;
        float gauge;
    };
    // Going from 20 to 50 stays within level 1, which spans 0 to 100, and ends at 0.5. Going from
    // 120 to 150 happens in the last level: there is no next border to measure against, so the
    // gauge stays at 0 while the gain of 30 is still written out. This differs from the account,
    // whose last level shows a full bar.
    for (const Case c : {Case{20, 50, 0.5f}, Case{120, 150, 0.f}}) {
        // The licence is set to its state before the battle and the answer carries the state after
        // it; the gain shown is the difference of the two, 50 - 20 = 30. The answer is built by
        // hand because OpenResult has no parameter for licence data.
        CPlayer::AdventureLicense().Init(WSAdventureData{.AdventureID = 97, .Exp = c.before});
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(Story);
        const Handle<CUIResultWindow> window = Ui().GetUI<CUIResultWindow>();
        CWebRES_DungeonComplete answer;
        answer.DungeonID = Story;
        answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
        answer.CUIDungenResultData->m_AdventureLicenseData = WSAdventureData{.AdventureID = 97, .Exp = c.after};
        window->SetRewardData(answer);
        window->Open(true);
        Play({"wait CUIResultWindow/InfoNext", "seconds 1"});
        // Showing the result also stores the new experience with the player, so Init is needed
        // again for the next case.
        EXPECT_EQ(CPlayer::AdventureLicense().m_nEXP, c.after);
        EXPECT_THAT(TextOf("m_AccountNextExpText"), testing::HasSubstr("(+30)")) << c.before;
        EXPECT_FLOAT_EQ(Node::FindAnywhere("m_AccountExpGaugeSlider")->GetComponent<Slider>()->Value(), c.gauge)
            << c.before;
        EXPECT_FALSE(Ui().IsOpen("CUIAdventureLicenseLevelUpWindow")) << c.before;
        window->CloseUI();
        Play({"seconds 0.5"});
    }
}

TEST_F(ResultWindowTest, ALicenceLevelUpAnnouncesItselfThenCountsTheRestInTheNewLevel) {
    // Licence 97: level 2 from 100 experience on, level 3 from 300.
    LoadRows(TEMPLET_TYPE::AdventureLevelTemplet, R"(
        <Row ID="9701" AdventureID="97" AdventureLevel="1" TotalExp="0"/>
        <Row ID="9702" AdventureID="97" AdventureLevel="2" TotalExp="100"/>
        <Row ID="9703" AdventureID="97" AdventureLevel="3" TotalExp="300"/>)");
    struct Case {
        int before, after;
        std::string gain;  // the whole gain, in the new level's line
        float gauge;
    };
    // Level 2 runs from 100 to 300, a span of 200. From 80 to 150 the gain is 70, of which 50
    // falls in the new level: 50 / 200 = 0.25, while the text names the whole 70. From 80 to 100
    // the border itself already belongs to level 2, so the level changes and the gauge stands at
    // 0.
    for (const Case& c : {Case{80, 150, "/200<color=#42f43d>(+70)</color>", 0.25f},
                          // A gain that ends right on the border shows the new level empty.
                          Case{80, 100, "", 0.f}}) {
        CPlayer::AdventureLicense().Init(WSAdventureData{.AdventureID = 97, .Exp = c.before});
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(Story);
        const Handle<CUIResultWindow> window = Ui().GetUI<CUIResultWindow>();
        CWebRES_DungeonComplete answer;
        answer.DungeonID = Story;
        answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
        answer.CUIDungenResultData->m_AdventureLicenseData = WSAdventureData{.AdventureID = 97, .Exp = c.after};
        window->SetRewardData(answer);
        window->Open(true);
        // Waiting for the announcement stops the script between the two halves of the count. Only
        // here can the old level be seen filled to 1; after the confirm the same nodes show level
        // 2.
        Play({"wait CUIAdventureLicenseLevelUpWindow/Confirm"});
        // Up to the announcement the old level fills to its end.
        EXPECT_EQ(TextOf("m_AccountLevelText"), GetML(CSystemString::SYS_COMMON_LEVELTXT, 1)) << c.before;
        EXPECT_FLOAT_EQ(Node::FindAnywhere("m_AccountExpGaugeSlider")->GetComponent<Slider>()->Value(), 1.f)
            << c.before;
        // The count waits for the confirm: the button of the information page comes after the
        // announcement has been tapped away.
        Play({"tap CUIAdventureLicenseLevelUpWindow/Confirm", "wait CUIResultWindow/InfoNext", "seconds 1"});
        EXPECT_EQ(TextOf("m_AccountLevelText"), GetML(CSystemString::SYS_COMMON_LEVELTXT, 2)) << c.before;
        EXPECT_FLOAT_EQ(Node::FindAnywhere("m_AccountExpGaugeSlider")->GetComponent<Slider>()->Value(), c.gauge)
            << c.before;
        // The border case leaves its gain empty, which here means that the text is not compared,
        // not that it must be empty.
        if (!c.gain.empty()) EXPECT_EQ(TextOf("m_AccountNextExpText"), c.gain);
        window->CloseUI();
        Play({"seconds 0.5"});
    }
}

// Covers two ends of a tutorial: a result closed early must let go of IsWait, and a tutorial
// marked for the lobby ends as the result opens. The singleton's flags outlast the window, so a
// wait left set would go on holding the tutorial.
TEST_F(ResultWindowTest, ATutorialKeepsTheStoryProgressToItselfAndAResultLeftEarlyReleasesIt) {
    CTutorialManager& tutorial = CTutorialManager::Instance();
    tutorial.IsTutorial = true;
    // Zeroed so that a write can be seen. A win outside a tutorial stores the stage here, and
    // during one the value has to stay 0.
    CPlayer::NewMainStoryDungeonID = 0;
    // A tutorial waits while the page plays, the account's level-up included.
    const Handle<CUIResultWindow> window = OpenResult(Story, true, 0, 1);
    EXPECT_TRUE(tutorial.IsTutorial);
    EXPECT_EQ(CPlayer::NewMainStoryDungeonID, 0);
    // The one level gained in the answer brings up this popup, and the result is then waiting on
    // it, which is the moment at which IsWait must be true.
    Play({"wait CUILevelUpResult/Confirm"});
    EXPECT_TRUE(tutorial.IsWait);
    // Closes the result with its popup still up, so the sequence that would have released the wait
    // does not run to its end. Closing itself has to clear the flag.
    window->Close();
    Play({"seconds 0.5"});
    EXPECT_FALSE(tutorial.IsWait) << "a result closed before its popups holds no tutorial";
    // The level-up popup is a window of its own and is not taken down by closing the result.
    Ui().GetUI<CUILevelUpResult>()->Close();

    // One that sends the player back to the lobby ends with this result.
    tutorial.IsLobbyExit = true;
    OpenResult(Story, true);
    EXPECT_FALSE(tutorial.IsTutorial);
    EXPECT_EQ(CPlayer::NewMainStoryDungeonID, 0);
    // The flag belongs to the singleton. Left set, it would end the tutorial of a later result
    // too.
    tutorial.IsLobbyExit = false;
}

TEST_F(ResultWindowTest, TheVeryFirstResultRevealsTheRewardsOfItsAnswer) {
    // The answer comes before the window has ever been loaded.
    ASSERT_FALSE(Ui().IsLoaded<CUIResultWindow>());
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(Story);
    CWebRES_DungeonComplete answer;
    answer.DungeonID = Story;
    answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
    WSRewardData normal;
    normal.RewardType = REWARD_TYPE::RT_NORMAL;
    normal.ItemList.push_back({.ItemID = 21001, .Quantity = 3});
    // The list has to be complete before SetRewardData, which turns it into the window's reward
    // lines.
    answer.RewardList = {normal};
    const Handle<CUIResultWindow> window = Ui().GetUI<CUIResultWindow>();
    window->SetRewardData(answer);
    window->Open(true);
    // The first tap goes from the information page to the rewards, and the two seconds give the
    // lines time to be revealed.
    Play({"wait InfoNext", "tap InfoNext", "wait m_ResultReward", "seconds 2", "shot result_rewards.png"});
    // Read from the answer that the window holds, not from the local one: the lines are made
    // there. One normal reward with one item gives one line.
    const RewardInfoList& lines = window->ResDungeonComplete()->RewardInfos;
    ASSERT_EQ(lines.size(), 1u);
    // The line must have been opened by the reveal. If the first load lost the answer, the list
    // would be empty and the size check before this would stop the test.
    EXPECT_TRUE(lines[0]->m_IsRewardOpen);
    Play({"wait RewardExit"});
}

// A won stage's guide quest comes only once the rewards are in, and not on the information page before them.
TEST_F(ResultWindowTest, TheStagesGuideQuestComesWithTheRewards) {
    // The stage gets a clear record first, as it would have after a win.
    Progress(Story, 1);
    OpenResult(Story, true);
    Play({"wait InfoNext"});
    // Checked while the information page is up; a banner that came too early would be caught here
    // and not by the wait after the tap.
    EXPECT_FALSE(Shown("CUIResultWindow/GuideQuestBanner"));
    Play({"tap InfoNext", "wait m_ResultReward", "wait RewardExit", "wait CUIResultWindow/GuideQuestBanner"});

    // Its title leads to the guide quests, which come back to this stage's area.
    const int current = std::exchange(CPlayer::CurrentDungeonID, Story);
    // Both values are set to what the tap must change, so that the checks below cannot pass on
    // something left by an earlier test.
    CPlayer::CurrentViewDungeonID = 0;
    CPlayer::UseRetainAreaID = false;
    Play({"tap CUIResultWindow/GuideQuestBanner/Title", "wait CUIGuideQuestPopup"});
    EXPECT_EQ(CPlayer::CurrentViewDungeonID, Story);
    EXPECT_TRUE(CPlayer::UseRetainAreaID);
    // A retained area would steer the next window that reads it, so the flag and both dungeon IDs
    // are put back.
    CPlayer::UseRetainAreaID = false;
    CPlayer::CurrentViewDungeonID = 0;
    CPlayer::CurrentDungeonID = current;
}

TEST_F(ResultWindowTest, ABonusItemFindsItsOwnPieceInTheTotalEvenWithoutSubOptions) {
    using SubOptions = std::vector<WSSubOption>;
    // The total reward holds the two items with their UIDs, 70 and 71. They share the item ID and
    // the option and differ in their sub options alone, so a match by ID would give the wrong
    // piece.
    WSRewardData total;
    total.ItemList = {
        WSItemData{.ItemUID = 70, .ItemID = 601, .OptionList = {1}, .SubOptionList = SubOptions{}},
        WSItemData{.ItemUID = 71, .ItemID = 601, .OptionList = {1}, .SubOptionList = SubOptions{{.OptionID = 2}}}};
    WSRewardData bonus;
    // The same item three times without a UID: once with an empty sub-option list, once with
    // option 2 and once with no list at all. SubOptionList is optional, so the last two forms of
    // "nothing" are different values.
    bonus.ItemList = {
        WSItemData{.ItemID = 601, .Quantity = 1, .OptionList = {1}, .SubOptionList = SubOptions{}},
        WSItemData{.ItemID = 601, .Quantity = 1, .OptionList = {1}, .SubOptionList = SubOptions{{.OptionID = 2}}},
        WSItemData{.ItemID = 601, .Quantity = 1, .OptionList = {1}}};
    total.RewardType = REWARD_TYPE::RT_TOTAL;
    bonus.RewardType = REWARD_TYPE::RT_DAILY_BONUS;
    CWebRES_DungeonComplete answer;
    answer.DungeonID = Story;
    answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
    answer.RewardList = {total, bonus};
    const Handle<CUIResultWindow> window = Ui().GetUI<CUIResultWindow>();
    // The matching is done here, so the window does not have to be opened.
    window->SetRewardData(answer);
    // The three lines come from the bonus; the total gives the UIDs and adds no lines of its own.
    // A bonus item that matches no piece keeps the UID 0.
    const RewardInfoList& lines = window->ResDungeonComplete()->RewardInfos;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->m_nItemUId, 70) << "an empty list is a list";
    EXPECT_EQ(lines[1]->m_nItemUId, 71);
    EXPECT_EQ(lines[2]->m_nItemUId, 0) << "a missing one is not";
}

TEST_F(ResultWindowTest, TheButtonsFollowTheDungeonsLimitsAndCosts) {
    // A side story with a daily limit and no progress record cannot be retried.
    OpenResult(Side, true);
    EXPECT_FALSE(Shown("m_RetryButton"));
    // The side story's row names no following dungeon, so there is nothing for this button to lead
    // to.
    EXPECT_FALSE(Shown("m_NextButton"));
    Ui().GetUI<CUIResultWindow>()->Close();
    Play({"seconds 0.5"});

    // The piece dungeon never shows a ticket on its buttons.
    Progress(Piece, 0);
    OpenResult(Piece, true);
    Play({"seconds 2"});
    EXPECT_TRUE(Shown("m_RetryButton"));
    // The row of 8103 does carry a cost of 6, and still the retry button hides it. The next button
    // leads to 8104, a normal dungeon, and so shows its cost as usual.
    EXPECT_FALSE(Shown("m_RetryButtonTicketObject"));
    EXPECT_TRUE(Shown("m_NextButtonTicketObject"));
    Ui().GetUI<CUIResultWindow>()->Close();
    Play({"seconds 0.5"});

    // A dungeon of three a day, cleared twice today, has one entry left.
    Progress(Limited, 2);
    OpenResult(Limited, true);
    EXPECT_TRUE(Shown("m_RetryButtonLimitCountObject"));
    EXPECT_EQ(TextOf("m_RetryButtonLimitCountText"), "1/3");
    Ui().GetUI<CUIResultWindow>()->Close();
    Play({"seconds 0.5"});

    // A story stage that moves on to the field offers the next area; its next stage is not offered and costs nothing.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8109" DungeonMode="DM_NORMAL" MoveToField="true"
        NextOpenDungeonID="8104" RequireTicket="TICKET_STAMINA" RequireValue="6"/>)");
    // The row has a next dungeon with a limit and a cost of its own, so the checks below show that
    // MoveToField overrides them and that they were not simply absent. Retry still repeats 8109
    // and keeps its price.
    OpenResult(8109, true);
    Play({"seconds 2"});
    EXPECT_TRUE(Shown("m_NextAreaButton"));
    EXPECT_FALSE(Shown("m_NextButton"));
    EXPECT_FALSE(Shown("m_NextButtonTicketObject"));
    EXPECT_FALSE(Shown("m_NextButtonLimitCountObject"));
    EXPECT_TRUE(Shown("m_RetryButtonTicketObject"));
}

TEST_F(ResultWindowTest, LeavingAMockSingularityBattleReturnsWhereItStartedAndClearsItsFlags) {
    // Loads a singularity dungeon, which the fixture's rows do not include.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8122" DungeonMode="DM_MONAD_BATTLE_2"/>)");
    CSingularity& singularity = CPlayer::Singularity();
    // Three flags in two places mark the mock battle. The exit has to drop all of them, or the
    // next battle would still count as a practice.
    singularity.m_bExerciseDungeon = singularity.m_bMockBattle = CPlayer::IsExerciseDungeon = true;
    // Any menu other than the one expected afterwards would do; CHARACTER shows that the exit uses
    // the value up and sets it back.
    singularity.m_eMockBattleReturnMenu = MENU_STATE::CHARACTER;
    // Calls the handler directly and plays no frame after it, so the checks that follow see what
    // the exit does at once, the closing of the result included.
    OpenResult(8122, true)->OnBtnExit();
    EXPECT_FALSE(singularity.m_bExerciseDungeon || singularity.m_bMockBattle || CPlayer::IsExerciseDungeon);
    EXPECT_EQ(singularity.m_eMockBattleReturnMenu, MENU_STATE::MONADGATE_SINGULARITY);
    EXPECT_FALSE(Ui().IsOpen<CUIResultWindow>());
}

TEST_F(ResultWindowTest, TheBackKeyClosesAnOpenContributionFirst) {
    CUIWindow& window = *OpenResult(Story, true);
    // The argument makes the search include inactive nodes: the contribution panel is part of the
    // window but hidden until it is asked for.
    const Handle<CUIContribution> popup = window.GetNode()->GetComponentInChildren<CUIContribution>(true);
    ASSERT_TRUE(popup);
    const Handle<Node> contribution = popup->GetNode();
    contribution->SetActive(true);
    // False means that the step was used up inside the window and that the window must stay. Once
    // the panel is closed the same call returns true, which lets the back key leave the result.
    EXPECT_FALSE(window.OnTopMenuBackStep());
    Play({"seconds 1"});
    EXPECT_FALSE(contribution->IsActiveInTree());
    EXPECT_TRUE(window.IsOpen);
    EXPECT_TRUE(window.OnTopMenuBackStep());
}

// The very hard tower's next floor opens on a day of the month; before it the next button stays away.
TEST_F(ResultWindowTest, AVeryHardTowersNextFloorWaitsForItsDayOfTheMonth) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8110" DungeonMode="DM_TOWER_VERY_HARD" NextOpenDungeonID="8111"/>
        <Row ID="8111" DungeonMode="DM_TOWER_VERY_HARD"/>)");
    // The group rows order the tower's dungeons by level and hold the day on which a floor opens,
    // here the 15th for the second floor. The dungeon rows know only which floor follows.
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet,
             R"(<Row ID="81101" DungeonMode="DM_TOWER_VERY_HARD" Level="1" DungeonID="8110"/>
                <Row ID="81111" DungeonMode="DM_TOWER_VERY_HARD" Level="2" DungeonID="8111" OpenDayOfMonth="15"/>)");
    // The clock is global, so the time is kept here and set back after the loop.
    const DateTime before = CPlayer::ServerTime_RealTime();
    // The 14th and the 15th lie on either side of the border and show that the opening day itself
    // counts as open.
    for (const auto& [day, shown] : {std::pair{14, false}, std::pair{15, true}}) {
        // Set before the window opens, since the next button is decided from the server's time at
        // that point.
        CPlayer::SetServerTime(DateTime(2030, 5, day, 12));
        OpenResult(8110, true);
        EXPECT_EQ(Shown("m_NextButton"), shown) << "on the " << day << "th";
        // The date holds back the next floor only; the floor just won can be repeated on both
        // days.
        EXPECT_TRUE(Shown("m_RetryButton"));
        Ui().GetUI<CUIResultWindow>()->Close();
        Play({"seconds 0.5"});
    }
    CPlayer::SetServerTime(before);
}

TEST_F(ResultWindowTest, ALostBattleShowsOnlyTheDefeatGuide) {
    OpenResult(Story, false);
    // The defeat page takes its time to come up, so the script waits for it before the pages of a
    // win are checked to be absent.
    Play({"seconds 3", "wait m_FailMenu", "shot result_defeat.png"});
    EXPECT_FALSE(Shown("ResultInfo"));
    EXPECT_FALSE(Shown("Buttons"));
    EXPECT_TRUE(Shown("DefeatExit"));
}

// Only the first monad gate battle has a page of its own; each growth button follows its own lock.
TEST_F(ResultWindowTest, TheDefeatPageFollowsTheModeAndEachGrowthButtonItsLock) {
    // Locks the inventory until dungeon 9999 is cleared, which this test does not do. The other
    // growth buttons have no lock row here and count as open, so one button must be hidden and the
    // rest shown.
    LoadRows(TEMPLET_TYPE::ContentLockTemplet,
             R"(<Row ID="1" ContentType="MAIN_MENU_INVENTORY" UnLockConditionType="DUNGEON_CLAER"
                     UnLockConditionValue="9999"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="8130" DungeonMode="DM_MONAD_BATTLE_1"/>
        <Row ID="8131" DungeonMode="DM_MONAD_BATTLE_2"/>
        <Row ID="8132" DungeonMode="DM_REMAINS"/>)");
    // Pairs each mode with the one defeat page it must show. 8131 is a monad battle as well but of
    // the second kind, and it uses the normal page.
    const struct {
        int dungeon;
        const char* page;
    } cases[] = {{8130, "m_MonadDefeat"}, {8131, "m_NormalDefeat"}, {8132, "m_RemainDefeat"}};
    for (const auto& [dungeon, page] : cases) {
        SCOPED_TRACE(dungeon);
        const Handle<CUIResultWindow> window = OpenResult(dungeon, false);
        Play({"seconds 3", "wait m_FailMenu"});
        // Looks at all three pages for each dungeon, so that a page left over from the case before
        // fails as well as a wrong one.
        for (const char* each : {"m_MonadDefeat", "m_NormalDefeat", "m_RemainDefeat"})
            EXPECT_EQ(Shown(each), std::string_view(each) == page) << each;
        if (dungeon == 8130) {
            // A dungeon without a boss shows none; outside a cube the hint is the plain one.
            EXPECT_FALSE(Shown("m_MonadBossRoot"));
            EXPECT_EQ(TextOf("m_MonadText"), GetML("SYS_RESULT_MONAD_DEFEAT_TOOLTIP"));
        }
        // The growth buttons are looked at on the normal page. The equipment button follows the
        // inventory's lock and is the one that is gone.
        if (dungeon == 8131) {
            EXPECT_FALSE(Shown("m_EquipObj"));
            EXPECT_TRUE(Shown("m_CharacterGrowhObj"));
            EXPECT_TRUE(Shown("m_RecruitObj"));
            EXPECT_TRUE(Shown("m_GuideQuestObj"));
        }
        window->Close();
        Play({"seconds 0.5"});
    }
}

// A guide cell shows the player's own characters of its topic, a place each, and hides the places beyond them and those
// of characters the player lacks; a tap on a place hands on the topic and that character.
TEST_F(ResultWindowTest, AGuideCellShowsTheTopicsOwnedCharactersAndHandsOnTheOneTapped) {
    // The player owns 2000001 and not 2999999, the second character of the record below.
    CPlayer::CharacterInventory().CreateCharacter({.UID = 71, .ID = 2000001});
    // Builds a cell with four places from markup, without the window around it. The field
    // attributes connect nodes to the component's members, and the repeat names the places Place1
    // to Place4.
    const Template cellTemplate("GuideCell.xml", R"(
        <Column class="CUIResultDefeatGuideScrollCell" gap="8">
          <Text field="m_DefeatGuideTitle"/>
          <Box size="40"> <Image field="m_DefeatGuideTypeSprite" anchor="center" size="40"/> </Box>
          <Row gap="8"> <Box repeat="4" field="m_ThumbnailParents" name="Place{n}" size="96"/> </Row>
        </Column>)");
    const Handle<Node> node = cellTemplate.Instantiate(CUIRoot::Instance()->RootRectTransform->GetNode());
    const Handle<CUIResultDefeatGuideScrollCell> cell = node->GetComponent<CUIResultDefeatGuideScrollCell>();
    std::vector<std::pair<int, int>> moves;
    // The cell does not act on a tap itself but passes the topic and the character on; here they
    // are collected to be compared.
    cell->OnClickMoveAction = [&](int topic, int character) { moves.emplace_back(topic, character); };

    const auto record = MakeShared<CResultDefeatData>();
    record->m_eType = int(DEFEAT_GUIDE_TYPE::CHAR_SKILL_LVUP);
    record->m_CharList = {2000001, 2999999};
    cell->UpdateContent(record);
    Step();
    const auto shown = [&](const char* place) { return node->FindByName(place)->IsActive(); };
    EXPECT_TRUE(shown("Place1"));
    EXPECT_TRUE(node->FindByName("Place1")->FindByName("UICharacterThumbnail"));
    // Place2 is hidden because its character is not owned, Place3 and Place4 because the record
    // lists two characters only.
    for (const char* place : {"Place2", "Place3", "Place4"}) EXPECT_FALSE(shown(place)) << place;
    EXPECT_EQ(node->FindByName("m_DefeatGuideTitle")->GetComponent<Text>()->GetText(),
              GetML("SYS_CHARSKILLLEVEL_TITLE"));
    EXPECT_EQ(node->FindByName("m_DefeatGuideTypeSprite")->GetRect()->SizeDelta(), Vec2(32, 32));

    // The index counts from 0 and reads the record's list: 1 is the second character, 2999999,
    // even though its place is hidden. Index 2 is past the end of the list, so that tap hands on
    // nothing and one move is recorded.
    cell->OnClickMove(1);
    cell->OnClickMove(2);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{int(DEFEAT_GUIDE_TYPE::CHAR_SKILL_LVUP), 2999999}}));

    // The transcendence topic draws its icon smaller.
    record->m_eType = int(DEFEAT_GUIDE_TYPE::CHAR_TRANSCENDENT);
    // The same cell is filled a second time, as a scroll list reuses its cells, so size and title
    // must be set for the new topic and not kept from the last one.
    cell->UpdateContent(record);
    EXPECT_EQ(node->FindByName("m_DefeatGuideTypeSprite")->GetRect()->SizeDelta(), Vec2(24, 24));
    EXPECT_EQ(node->FindByName("m_DefeatGuideTitle")->GetComponent<Text>()->GetText(),
              GetML("SYS_CHARTRANSCEND_TITLE"));
}

// The clear history of a lost dungeon is asked for at most once in 3 s; the next result may ask at once.
TEST_F(ResultWindowTest, TheDefeatPagesClearHistoryIsAskedForAtMostOnceInThreeSeconds) {
    ScriptedService service;
    SignIn(service);
    service.Answer("dungeon/clearDeckInfo", R"({"DungeonClearDeckList":[]})");
    // The button for the history appears because this row has ClearHistory set.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8107" DungeonMode="DM_NORMAL" ClearHistory="True"/>)");
    OpenResult(8107, false);
    Play({"wait m_DungeonCleatHistoryBtn"});
    const auto defeat = Node::FindAnywhere("m_FailMenu")->GetComponent<CUIResultDefeatInfo>();
    // Two taps in a row without a frame between them: the first sends the request, the second
    // falls within the waiting time and is answered with a toast.
    defeat->OnClickDungeonClearHistory();
    defeat->OnClickDungeonClearHistory();
    Play({"wait CUIMessageBox/Toast", "wait CUIDungeonClearDeckHistoryPopup"});
    EXPECT_EQ(service.Requests("dungeon/clearDeckInfo").size(), 1u);
    // The popup has to be gone before the second half, or the wait for it there would be met by
    // the old one.
    Ui().GetUI<CUIDungeonClearDeckHistoryPopup>()->Close();
    Play({"gone CUIDungeonClearDeckHistoryPopup"});

    Ui().GetUI<CUIResultWindow>()->Close();
    OpenResult(8107, false);
    // The handle taken above is still good, because closing the result hides the window and the
    // next result uses the same nodes. Opening again lifts the waiting time, so this tap is sent
    // even though the first was moments ago.
    defeat->OnClickDungeonClearHistory();
    Play({"wait CUIDungeonClearDeckHistoryPopup"});
    // The service keeps counting over the whole test, so two requests means one from each result.
    EXPECT_EQ(service.Requests("dungeon/clearDeckInfo").size(), 2u);
    CNetwork::Instance()->Logout();
}

TEST_F(ResultWindowTest, ADirectExitModeLeavesFromItsInformationPageAndOffersTheWayHome) {
    OpenResult(Exploration, true);
    Play({"seconds 3", "wait CUIResultWindow/InfoNext"});
    // In this mode the button leaves the result instead of turning to the rewards, and its label
    // says so.
    EXPECT_EQ(TextOf("InfoNext/Label"), GetNetML("SYS_EXIT"));
    EXPECT_TRUE(Shown("m_VictoryHomeButton"));
}

// A hero that a first clear gives as a growth reward is shown by the growth popup, not by the recruit scene; where the
// growth was paid out in assets instead, the first clear's lines follow in a popup that says so.
TEST_F(ResultWindowTest, AHeroGivenForGrowthComesInTheGrowthPopupAndAnAssetPayoutListsTheFirstClear) {
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(Story);
    CWebRES_DungeonComplete answer;
    answer.DungeonID = Story;
    answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
    // The payout kind of the result as a whole is what calls for the second popup, while the list
    // entry further down decides how the hero itself is treated.
    answer.CUIDungenResultData->m_eCharacterGrowthRewardResultType = CHARACTER_EXPANSION_REWARD_TYPE::CRE_ASSET;
    WSRewardData total, first;
    total.RewardType = REWARD_TYPE::RT_TOTAL;
    first.RewardType = REWARD_TYPE::RT_FIRST;
    // The growth entry names a row of this table, and the row names the hero, so both are needed
    // to get from expansion 1 to 2000001.
    LoadRows(TEMPLET_TYPE::CharacterExpansionTemplet, R"(<Row ID="1" CharID="2000001"/>)");
    // The reward refers to the hero by UID, so the hero has to be in the inventory under 5001.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 5001, .ID = 2000001});
    total.CharList.push_back({.CharUID = 5001, .CharID = 2000001});
    first.CharGrowthList = {{.ExpansionID = 1}};
    first.ItemList.push_back({.ItemID = 21001, .Quantity = 2});
    // Marks the hero as given for growth. This is what keeps the line away from the recruit scene,
    // following the rule that the ResultGrowthRewards test checks on its own.
    first.CharGrowthResultList = {{.CharID = 2000001, .RewardType = CHARACTER_EXPANSION_REWARD_TYPE::CRE_GROWTH}};
    answer.RewardList = {total, first};
    const Handle<CUIResultWindow> window = Ui().GetUI<CUIResultWindow>();
    window->SetRewardData(answer);
    window->Open(true);
    Play({"wait InfoNext", "tap InfoNext", "wait CUIRewardPopup/Title"});
    EXPECT_FALSE(Ui().IsOpen<CUIRecruitDirecting>());
    EXPECT_EQ(TextOf("CUIRewardPopup/Message"), GetML("SYS_REWARD_CHARACTER_GROWTH_DESC"));
    // The first popup holds the hero and nothing else; the item of the first clear is left for the
    // next one.
    ASSERT_EQ(Ui().FindOpen<CUIRewardPopup>()->RewardInfos().size(), 1u);
    EXPECT_EQ(Ui().FindOpen<CUIRewardPopup>()->RewardInfos()[0]->m_eType, UI_REWARD_ITEM_TYPE::UIT_CHARACTER);
    EXPECT_EQ(Ui().FindOpen<CUIRewardPopup>()->RewardInfos()[0]->m_nItemID, 2000001);
    // The next popup takes the place of the first at once.
    Play({"seconds 1", "tap CUIRewardPopup/Dim", "seconds 1", "wait CUIRewardPopup/Title"});
    EXPECT_EQ(TextOf("CUIRewardPopup/Message"), GetML("SYS_REWARD_CHARACTER_GROWTH_ALTERNATIVE_DESC"));
    // Two lines for a first clear that holds one item and one growth entry.
    EXPECT_EQ(Ui().FindOpen<CUIRewardPopup>()->RewardInfos().size(), 2u);
    Play({"seconds 1", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    // The result lets the tutorial go once its last popup is closed, so this shows that the
    // sequence ran to its end.
    EXPECT_TRUE(StepUntil([] { return !CTutorialManager::Instance().IsWait; }));
}

// After the rewards, the owner of a borrowed supporter is offered friendship only while the two are not friends yet.
TEST_F(ResultWindowTest, TheSupportersOwnerIsOfferedFriendshipOnlyWhileNotAFriend) {
    // The deck list has to exist before GetDeck can return a deck to borrow the supporter into.
    CPlayer::Deck().CreateDeckList();
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    ASSERT_TRUE(deck);
    // This UID is what ties the supporter to the FriendUID of the record made in the loop.
    deck->SupporterUserUID = 77;
    CFriends& friends = CPlayer::Friends();
    // The same person is known once as a friend and once as a recommendation. Only the second case
    // may bring the offer.
    for (const FRIEND_TYPE type : {FRIEND_TYPE::FRIEND, FRIEND_TYPE::RECOMMEND}) {
        SCOPED_TRACE(EnumName(type));
        // Starts each case with empty friend lists; Release at its end drops the entry, so the
        // friend of the first case is not found again in the second.
        friends.Init();
        const auto owner = MakeShared<CFriendData>();
        owner->FriendUID = 77;
        owner->FriendName = "Lender";
        friends.AddFriend(owner, type);
        Progress(Story, 2);
        OpenResult(Story, true);
        Play({"wait InfoNext", "tap InfoNext", "wait m_ResultReward"});
        if (type == FRIEND_TYPE::RECOMMEND) {
            Play({"wait CUIFriendAddPopUp", "expect CUIFriendAddPopUp Lender"});
            EXPECT_TRUE(CTutorialManager::Instance().IsWait) << "the result waits for the offer";
            Ui().FindOpen<CUIFriendAddPopUp>()->Close();
            Play({"gone CUIFriendAddPopUp"});
        }
        // The end of the wait marks the end of the result's popups. Checking for the friend popup
        // earlier would prove nothing, as it might still be on its way.
        ASSERT_TRUE(StepUntil([] { return !CTutorialManager::Instance().IsWait; }));
        EXPECT_FALSE(Ui().IsOpen<CUIFriendAddPopUp>());
        Ui().GetUI<CUIResultWindow>()->CloseUI();
        Step(2);
        friends.Release();
    }
    // Without this a later result would take the deck for one with a borrowed supporter.
    deck->SupporterUserUID = 0;
}

// A world boss run that counts offers to keep or drop its damage in place of the next button; a practice leaves by the
// next button. Both keep retry, next and the way home.
TEST_F(ResultWindowTest, AWorldBossRunOffersItsOwnButtonsInPlaceOfTheNextButton) {
    for (const bool practice : {false, true}) {
        SCOPED_TRACE(practice ? "practice" : "run");
        // Read while the page is built, so it is set before OpenResult.
        CPlayer::WorldBoss().m_bExerciseDungeon = practice;
        const Handle<CUIResultWindow> window = OpenResult(WorldBoss, true);
        Play({"seconds 3"});
        EXPECT_TRUE(Shown("m_RetryButton"));
        EXPECT_TRUE(Shown("m_NextButton"));
        EXPECT_TRUE(Shown("m_VictoryHomeButton"));
        // The save and delete buttons and InfoNext exclude each other: a counted run has to be
        // settled by one of the first two, a practice has nothing to settle and leaves by the
        // last.
        EXPECT_EQ(Shown("m_WorldBossSaveDataButton"), !practice);
        EXPECT_EQ(Shown("m_WorldBossDeleteDataButton"), !practice);
        EXPECT_EQ(Shown("InfoNext"), practice);
        EXPECT_FALSE(Shown("CUIResultWindow/Stage/Counts")) << "no empty stage plate";
        window->Close();
        Play({"gone CUIResultWindow"});
    }
    CPlayer::WorldBoss().m_bExerciseDungeon = false;
}

// The damage counts up and then shows one rank image: the event challenge's rank counts from 1, the world boss's grade
// from 0. A new best of the world boss is named on its damage.
TEST_F(ResultWindowTest, TheTotalDamageShowsTheOneRankImageOfItsRow) {
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(<Row ID="8113" GroupID="81130"/>)");
    LoadRows(TEMPLET_TYPE::EventRankChallengeTemplet, R"(
        <Row ID="1" GroupID="81130" MinDamage="0" EventDungeonRank="1"/>
        <Row ID="2" GroupID="81130" MinDamage="1000" EventDungeonRank="2"/>)");
    // The league ties grades to the world boss's dungeon, 8108, and is looked up by its own ID,
    // 81.
    LoadRows(TEMPLET_TYPE::WorldBossLeagueTemplet, R"(<Row ID="81" DungeonID="8108"/>)");
    LoadRows(TEMPLET_TYPE::WorldBossGradeTemplet, R"(
        <Row ID="1" WorldBossLeagueID="81" MinDamage="0" Rank="0"/>
        <Row ID="2" WorldBossLeagueID="81" MinDamage="1000" Rank="1"/>)");
    // The event's table takes the dungeons with it: they are loaded after it.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8112" DungeonMode="DM_EVENT_CHALLENGE"/>
        <Row ID="8108" DungeonMode="DM_WORLD_BOSS"/>)");
    // The event challenge finds its ranks through the current event: event 8113 has group 81130,
    // and the rank rows carry that group.
    CPlayer::CurrentEventID = 8113;
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(81);
    // The world boss cases run as a practice.
    boss.m_bExerciseDungeon = true;
    // In the order of the image index, so that ranks[i] is the image with index i.
    const char* const ranks[] = {"RankS", "RankA", "RankB", "RankC", "RankD"};
    struct Case {
        int dungeon, damage;
        bool newRecord;
        int image;
        std::string text;
    };
    // The row with the highest MinDamage reached counts: 500 falls in the row from 0, 1,500 in the
    // row from 1,000. The event's ranks 1 and 2 become images 0 and 1, while the world boss's
    // ranks 0 and 1 are used as they are. Taking one for the other would shift the image by one.
    for (const Case& c :
         {Case{8112, 500, false, 0, "500"}, Case{8112, 1500, false, 1, "1,500"}, Case{WorldBoss, 500, false, 0, "500"},
          Case{WorldBoss, 2000, true, 1, GetML("SYS_WORLD_BOSS_NEW_RECORD", "2,000")}}) {
        SCOPED_TRACE(Format("{0} with {1}", c.dungeon, c.damage));
        // The damage shown is the battle's own tally, not a field of the answer, so it has to be
        // set before the result opens.
        CBattleManager::Instance()->BossTotalDamage = c.damage;
        boss.m_bIsNewRecord = c.newRecord;
        OpenResult(c.dungeon, true);
        Play({"seconds 2"});
        EXPECT_TRUE(Shown("m_RankImageRoot"));
        // Goes over all five images, as a second one left on would lie over the right one.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(ranks[i]), i == c.image) << ranks[i];
        EXPECT_EQ(TextOf("m_TotalDamageText"), c.text);
        Ui().GetUI<CUIResultWindow>()->Close();
        Play({"gone CUIResultWindow"});
    }
    // The tally, the event and the league are shared with other modes' results, so they are
    // cleared here.
    CBattleManager::Instance()->BossTotalDamage = 0;
    boss.m_bIsNewRecord = boss.m_bExerciseDungeon = false;
    boss.m_CurrentLeagueTemplet = nullptr;
    CPlayer::CurrentEventID = 0;
}

// The first clear of the tower's top floor summons each hero that it names whose pieces are complete: the summon is
// shown, then its reward. A hero owned already and one short of its pieces are passed over.
TEST_F(ResultWindowTest, TheTowersTopFloorSummonsOnlyTheHeroesWhosePiecesAreComplete) {
    ScriptedService service;
    SignIn(service);
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8101" DungeonMode="DM_NORMAL"/>
        <Row ID="8111" DungeonMode="DM_TOWER"/>)");
    // The group holds a single level, which makes 8111 the top floor.
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet,
             R"(<Row ID="9111" DungeonMode="DM_TOWER" Level="1" DungeonID="8111"/>)");
    LoadRows(TEMPLET_TYPE::RecruitConditionTemplet, R"(<Row ID="1" ConditionLevel="3" DungeonID="8111"/>)");
    // All three heroes hang on the same condition level, the one that dungeon 8111 opens, so
    // whether one is summoned depends only on what the player holds.
    LoadRows(TEMPLET_TYPE::RecruitRecipeTemplet, R"(<Row ID="1" CharacterID="2000001" ConditionLevel="3"/>
        <Row ID="2" CharacterID="2000002" ConditionLevel="3"/> <Row ID="3" CharacterID="2000003" ConditionLevel="3"/>)");
    // A clear count of 1 is what makes this the first clear.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 8111, .ClearCount = 1});
    const auto data = CDungeonDataManager::Instance().GetDungeonData(8111);
    ASSERT_TRUE(data);
    // The progress record has to stand at the level of the group's last row for the floor to count
    // as the top one.
    data->PveGroupLevel = 1;
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    // Empties the inventory, so that owned heroes and pieces are exactly those set below.
    inventory.RemoveAll();
    inventory.CreateCharacter(CharacterSetup{.UID = 7701, .ID = 2000001, .Level = 1});
    // The number of pieces for a summon is the material count from the hero's basic star to that
    // same star. Reading it from the tables keeps the test valid when the numbers change.
    const auto needed = [](int id) {
        const auto record = CharacterTables::Instance().GetCharacterTemplet(id);
        return GrowthTables::Instance()
            .GetCharacterTranscendent(record->BasicStar, record->BasicStar, id)
            ->MaterialCount;
    };
    // One piece short for 2000002 and exactly enough for 2000003, which tests the border from both
    // sides. Hero 2000001 is owned and is passed over for that reason.
    inventory.CreateCharacterPiece(WSCharacterPieceData{.CharID = 2000002, .Quantity = needed(2000002) - 1});
    inventory.CreateCharacterPiece(WSCharacterPieceData{.CharID = 2000003, .Quantity = needed(2000003)});
    // The reply gives the new hero the UID 7703 and leaves no pieces. The reward popup is later
    // checked for this UID, so it must come from the reply and not from the request.
    service.Answer("character/summon",
                   R"({"Character":{"CharUID":7703,"CharID":2000003,"Exp":0,"First":1,"Second":1,)"
                   R"("Ultimate":1,"ChainPassive":1},"CharacterPiece":{"CharID":2000003,"Quantity":0}})");

    OpenResult(8111, true);
    // Uses StepUntil because requests and scene changes take frames. The closing of this scene by
    // hand below is what lets the reward popup follow.
    ASSERT_TRUE(StepUntil([&] { return Ui().IsOpen<CUIRecruitDirecting>(); }));
    ASSERT_EQ(service.Requests("character/summon").size(), 1u);
    EXPECT_EQ(service.Last("character/summon")["CharID"].AsInt64(), 2000003);
    Ui().GetUI<CUIRecruitDirecting>()->Close();
    Play({"wait CUIRewardPopup"});
    EXPECT_EQ(TextOf("CUIRewardPopup/Title"), GetML(CSystemString::SYS_REWARD_CHARACTER));
    const Handle<CUIRewardPopup> reward = Ui().FindOpen<CUIRewardPopup>();
    ASSERT_TRUE(reward);
    ASSERT_EQ(reward->RewardInfos().size(), 1u);
    EXPECT_EQ(reward->RewardInfos()[0]->m_nCharacterUID, 7703);
    // Then the shared popup names the heroes that the floor makes recruitable, as after any first clear.
    Play({"seconds 1", "tap CUIRewardPopup/Dim", "seconds 1", "wait CUIRewardPopup"});
    EXPECT_EQ(TextOf("CUIRewardPopup/Title"), GetML("SYS_RECRUIT_CONDITION_OPEN_TITLE"));
    // Counted again after the last popup, so a summon sent late for one of the other two heroes
    // would show.
    EXPECT_EQ(service.Requests("character/summon").size(), 1u);
    CNetwork::Instance()->Logout();
}

// Each star shows how its mission stands: one cleared before glows at once, one cleared now flares first and glows
// after its flare, one not cleared stays dark. A dungeon without missions shows no stars.
TEST_F(ResultWindowTest, TheStarsFlareOnlyForMissionsClearedInThisBattle) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8101" DungeonMode="DM_NORMAL"/>
        <Row ID="8110" DungeonMode="DM_NORMAL" ClearMissionIDList="11,12,13"/>)");
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(8110);
    const Handle<CUIResultWindow> window = Ui().GetUI<CUIResultWindow>();
    CWebRES_DungeonComplete answer;
    answer.DungeonID = 8110;
    answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
    // The first list is how the missions stand after the battle, the second which of them changed
    // in it. Star 1 is cleared and unchanged, star 2 cleared and changed, star 3 not cleared, so
    // the three behaviours are covered by one result.
    answer.CUIDungenResultData->m_MissionClears = {1, 1, 0};
    answer.CUIDungenResultData->m_ChangeMissionClears = {0, 1, 0};
    window->SetRewardData(answer);
    window->Open(true);
    // Addresses one part of one star by path; the stars are numbered from 1.
    const auto star = [](int n, std::string_view part) { return Shown(Format("Stars/Star{0}/{1}", n, part)); };
    // The moment matters: at 1.2 seconds the flare of the second star has begun and not yet ended.
    // After 2.5 seconds more it has given way to the steady glow.
    Play({"seconds 1.2"});
    EXPECT_TRUE(Shown("CUIResultWindow/MissionList"));
    EXPECT_TRUE(star(1, "m_MissionStarObjs"));
    EXPECT_TRUE(star(1, "m_MissionStarLoopEffectObjs"));
    EXPECT_FALSE(star(1, "m_MissionStarStartEffectObjs"));
    EXPECT_TRUE(star(2, "m_MissionStarObjs"));
    EXPECT_TRUE(star(2, "m_MissionStarStartEffectObjs")) << "the flare of a mission cleared now";
    EXPECT_FALSE(star(2, "m_MissionStarLoopEffectObjs"));
    for (const char* part : {"m_MissionStarObjs", "m_MissionStarStartEffectObjs", "m_MissionStarLoopEffectObjs"})
        EXPECT_FALSE(star(3, part)) << part;
    Play({"seconds 2.5"});
    EXPECT_FALSE(star(2, "m_MissionStarStartEffectObjs"));
    EXPECT_TRUE(star(2, "m_MissionStarLoopEffectObjs")) << "it glows once its flare is over";
    window->Close();
    Play({"gone CUIResultWindow"});

    // The row of 8101 lists no missions, and the window is the one just used, so the stars of the
    // result before must be hidden again.
    OpenResult(Story, true);
    Play({"seconds 2"});
    EXPECT_FALSE(Shown("Stars"));
    EXPECT_FALSE(Shown("CUIResultWindow/MissionList"));
}

// A practice's score is not in the stored total, so the total shown adds it; a real run's total already holds it. Only
// a real run's best is marked.
TEST_F(ResultWindowTest, TheSingularityTotalAddsAPracticesScoreAndMarksOnlyARealBest) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8109" DungeonMode="DM_MONAD_BATTLE_2"/>)");
    CSingularity& singularity = CPlayer::Singularity();
    struct Case {
        bool practice, best;
        std::string total;
        bool marked;
    };
    // With 10,000 stored and 2,500 from this battle, a practice shows 12,500 and a real run
    // 10,000, which already includes its score. The first case sets the record flag on a practice,
    // to show that the flag alone does not bring up the mark.
    for (const Case& c :
         {Case{true, true, "12,500", false}, Case{false, false, "10,000", false}, Case{false, true, "10,000", true}}) {
        SCOPED_TRACE(Format("practice {0}, best {1}", c.practice, c.best));
        singularity.m_bExerciseDungeon = c.practice;
        singularity.m_bIsNewRecord = c.best;
        singularity.m_nTotalScore = 10'000;
        // The score of the battle is the battle manager's damage tally; the stored total lives
        // with the singularity.
        CBattleManager::Instance()->BossTotalDamage = 2'500;
        OpenResult(8109, true);
        Play({"seconds 4"});
        EXPECT_EQ(TextOf("m_SingularityScoreText"), "2,500");
        EXPECT_TRUE(Shown("m_SingularityTotalScoreText"));
        EXPECT_EQ(TextOf("m_SingularityTotalScoreText"), c.total);
        EXPECT_EQ(Shown("m_SingularityNewRecord"), c.marked);
        // This mode has its own way out, so the usual next button must not appear beside it.
        EXPECT_FALSE(Shown("InfoNext"));
        Ui().GetUI<CUIResultWindow>()->Close();
        Play({"seconds 3", "gone CUIResultWindow"});
    }
    CBattleManager::Instance()->BossTotalDamage = 0;
    singularity.m_bExerciseDungeon = singularity.m_bIsNewRecord = false;
    singularity.m_nTotalScore = 0;
}

// The event boss's points are the health taken, raised by the bonus of each starred hero of the event in the team,
// of the difficulty entered and, once the boss fell, of the difficulty cleared. The first difficulty has no bonus of
// its own, and without any bonus the total line stays hidden.
TEST_F(ResultWindowTest, TheEventBossPointsAddTheBonusesOfItsHeroesItsDifficultyAndItsClear) {
    // The two lists go together by position: 8150 is the first difficulty with 1,000 health, 8151
    // the second with 2,000. Only hero 2000001 belongs to the event.
    LoadRows(TEMPLET_TYPE::EventBossDungeonTemplet, R"(
        <Row ID="77" StartDate="0" EndDate="2099-01-01" DungeonID="8150,8151" BossMonsterHP="1000,2000"
             CharIDList="2000001"/>)");
    // The value of the two difficulty rows counts from 0, so 1 means the second difficulty, 8151.
    // There is no row for the first, which therefore gives nothing.
    LoadRows(TEMPLET_TYPE::EventBossBonusTypeTemplet, R"(
        <Row ID="1" ConditionType="DBT_BONUS_CHARACTER_STAR" ConditionValue1="4" BonusRate="10"/>
        <Row ID="2" ConditionType="DBT_DUNGEON_MODE" ConditionValue1="1" BonusRate="5"/>
        <Row ID="3" ConditionType="DBT_DUNGEON_MODE_CLEAR" ConditionValue1="1" BonusRate="20"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8150" DungeonMode="DM_EVENT_BOSS"/>
        <Row ID="8151" DungeonMode="DM_EVENT_BOSS"/>)");
    // Both heroes have four stars, so what separates them is whether the event lists them.
    const Shared<CCharacterData> hero =
        CPlayer::CharacterInventory().CreateCharacter({.UID = 95, .ID = 2000001, .Star = 4});
    const Shared<CCharacterData> other =
        CPlayer::CharacterInventory().CreateCharacter({.UID = 96, .ID = 2000002, .Star = 4});
    ASSERT_TRUE(hero && other);
    ASSERT_GE(hero->ShowStarUI(), 3);
    CPlayer::Deck().CreateDeckList();
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Dungeon);
    const Shared<CCharacterDeck> deck = CPlayer::Deck().CurrentCharacterDeck();
    ASSERT_TRUE(deck);
    CPlayer::EventBoss().m_EventID = 77;
    struct Case {
        int dungeon, lastHP;
        int64_t member;
        std::string points;
        bool heroBonus, entrance, clear;
        std::string total;
    };
    // With 1,000 of 2,000 left the health taken is 1,000, and 10% for the hero and 5% for the
    // difficulty make 1,150. With the boss down it is 2,000, and 20% more for the clear gives 35%
    // and 2,700. On the first difficulty with the other hero 1,000 - 400 = 600 stays as it is.
    for (const Case& c :
         {Case{8151, 1000, 95, "1,150", true, true, false, "+15%"},
          Case{8151, 0, 95, "2,700", true, true, true, "+35%"}, Case{8150, 400, 96, "600", false, false, false, ""}}) {
        SCOPED_TRACE(Format("dungeon {0}, {1} left", c.dungeon, c.lastHP));
        // Puts the case's hero in slot 0, where the one of the case before stood.
        deck->AddCharactrer(0, c.member);
        CPlayer::CurrentDungeonID = c.dungeon;
        // The points are worked out from the health that is left, so this figure, not the damage
        // tally, decides the case.
        CBattleManager::Instance()->BossLastHP = c.lastHP;
        OpenResult(c.dungeon, true);
        Play({"seconds 2"});
        EXPECT_TRUE(Shown("CUIResultWindow/EventBoss"));
        EXPECT_EQ(TextOf("m_EventBossResultPointText"), c.points);
        EXPECT_EQ(Shown("Bonus1"), c.heroBonus);
        if (c.heroBonus) EXPECT_EQ(TextOf("Bonus1/m_EventBossTeamBonusValue"), "+10%");
        EXPECT_EQ(Shown("m_EventBossEntrance"), c.entrance);
        EXPECT_EQ(Shown("m_EventBossClear"), c.clear);
        // An empty total in the table stands for the hidden line.
        EXPECT_EQ(Shown("m_EventBossTotalBonusPoint"), !c.total.empty());
        if (!c.total.empty()) EXPECT_EQ(TextOf("m_EventBossTotalBonusPointValue"), c.total);
        Ui().GetUI<CUIResultWindow>()->Close();
        Play({"gone CUIResultWindow"});
    }
    CPlayer::Deck().RemoveAll();
    CBattleManager::Instance()->BossLastHP = 0;
    CPlayer::EventBoss().m_EventID = 0;
    CPlayer::CurrentDungeonID = 0;
}

// After a chase battle the result asks for the boss again and drains its health from the last figure to the new one.
// The retry stays while the boss lives and plays are left; a boss brought to nothing is marked as killed.
TEST_F(ResultWindowTest, AChaseResultDrainsTheBossToItsNewHealthAndOffersARetryOnlyWhileItCanBeFought) {
    ScriptedService service;
    SignIn(service);
    // Three plays are allowed and the boss has 1,000 health, which are the second numbers of the
    // "2/3" and "200/1,000" texts.
    LoadRows(TEMPLET_TYPE::IrregularChaseTemplet,
             R"(<Row ID="9001" GroupID="1" DungeonID="8160" MaxJoinCnt="3" BossHP="1000"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8160" DungeonMode="DM_IRREGULAR_CHASE"/>)");
    const Handle<CIrregularData> chase = CDataManager::IrregularData();
    ASSERT_TRUE(chase);
    // The ranking has to contain the player's own UID for a place to be found, so the reply is put
    // together with it.
    const std::string me = std::to_string(CPlayer::UserUID());
    service.Answer("irregular/chase/saveDeckInfo", R"({"IrregularChaseSaveDeckList":[]})");
    service.Answer("irregular/chase/log", "{}");
    service.Answer("irregular/chase/boss/end", "{}");
    service.Answer("irregular/chase/boss/info", R"({"RankingList":[{"UserUID":")" + me + R"(","Ranking":2}]})");
    struct Case {
        int health, played;
        bool retry, killed;
        std::string hp, left;
    };
    // The boss had 600 before the battle in all cases. With 200 left and one play used, two of
    // three remain and retry is shown; at 0 it is killed; with 200 left but three plays used there
    // is nothing to retry with. The last case shows that a living boss alone is not enough.
    for (const Case& c : {Case{200, 1, true, false, "200/1,000", "2/3"}, Case{0, 1, false, true, "0/1,000", ""},
                          Case{200, 3, false, false, "200/1,000", ""}}) {
        SCOPED_TRACE(Format("{0} left after {1} plays", c.health, c.played));
        // Each case starts again from 600, because a result writes the new health back.
        chase->SetChaseBossDatas({{.BossUID = "555", .ChaseID = 9001, .BossHP = 600}});
        chase->m_CurrentBossUID = 555;
        chase->m_CurrentBossHP = 600;
        chase->m_nCurrentGroupID = 1;
        // The damage fits the health that the service will report, 600 - 200 = 400 in the first
        // case.
        chase->m_BossTotalDamage = 600 - c.health;
        // Doubled braces stand for literal ones in the format string; {0} is the place of the
        // number.
        service.Answer("irregular/info", Format(R"({{"ChaseInfo":[{{"BossUID":"555","PlayCount":{0}}}]}})", c.played));
        service.Answer("irregular/chase/boss/list",
                       Format(R"({{"ChaseBossList":[{{"BossUID":"555","ChaseID":9001,"BossHP":{0}}}]}})", c.health));
        OpenResult(8160, true);
        // Right after opening the old figure must still be shown, as the new one is reached by
        // draining.
        EXPECT_EQ(TextOf("m_ChaseBossHpTextProgress"), "600/1,000");
        Play({"seconds 4"});
        EXPECT_EQ(TextOf("m_ChaseBossHpTextProgress"), c.hp);
        // The data is brought up to date as well as the text, so the next battle starts from the
        // reported health.
        EXPECT_EQ(chase->m_CurrentBossHP, c.health);
        EXPECT_EQ(Shown("m_ChaseBossKill"), c.killed);
        EXPECT_EQ(Shown("m_RetryButton"), c.retry);
        EXPECT_EQ(Shown("m_RetryButtonLimitCountObject"), c.retry);
        if (c.retry) EXPECT_EQ(TextOf("m_RetryButtonLimitCountText"), c.left);
        EXPECT_TRUE(Shown("m_ResultChase"));
        // The place comes from the reply and the second number is the length of the ranking, which
        // has one entry here.
        EXPECT_EQ(TextOf("m_ResultChase/m_Ranking"), "2/1");
        EXPECT_EQ(service.Requests("irregular/chase/boss/info").back()["BossUID"].AsString(), "555");
        Ui().GetUI<CUIResultWindow>()->Close();
        Play({"gone CUIResultWindow"});
    }
    chase->SetChaseBossDatas({});
    chase->m_CurrentBossUID = 0;
    chase->m_CurrentBossHP = chase->m_nCurrentGroupID = chase->m_BossTotalDamage = 0;
    CNetwork::Instance()->Logout();
}

// A run's damage is kept only by saving it: with none it is refused, the first save of a league offers to keep the team
// instead, and while there is no best yet the save is asked about; after that it is sent at once.
TEST_F(ResultWindowTest, AWorldBossSaveOffersTheTeamFirstAndAsksUntilThereIsABest) {
    ScriptedService service;
    SignIn(service);
    service.Answer("worldBoss/complete", "{}");
    for (const char* path : {"worldBoss/info", "worldBoss/myRankingInfo", "worldBoss/rankingList"})
        service.Answer(path, "{}");
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_bExerciseDungeon = false;
    // No damage, no best, and below also no stored mark of a saved team: the state before the
    // first save of a league.
    boss.m_nBossTempTotalDamage = 0;
    boss.ChallengeMaxDamage = 0;
    // The preference remembers that the team offer was made for this user and league dungeon, and
    // it may be left from an earlier run. Without a league the key uses 0 in place of the dungeon
    // ID.
    Preferences().DeleteKey(Format("WorldBossSaveDeck_{0}_{1}", CPlayer::UserUID(),
                                   boss.m_CurrentLeagueTemplet ? boss.m_CurrentLeagueTemplet->DungeonID : 0));
    // Opens a fresh result and presses save on it. The further presses below go to the same open
    // window instead.
    const auto save = [&] {
        const Handle<CUIResultWindow> window = OpenResult(WorldBoss, true);
        Play({"seconds 3"});
        window->OnBtnWorldBossSave();
    };
    // Builds the script line that compares the message box with a text key, so each step also says
    // which question it expects.
    const auto asked = [](std::string_view key) { return "expect CUIMessageBox \"" + GetML(key, "") + "\""; };

    save();
    // The seconds at the end let the toast go, so that the next check meets a new message box.
    Play({"wait CUIMessageBox/Toast", asked("SYS_WORLD_BOSS_RESULT_FAIL_NO_DMG_MSG"), "seconds 3"});

    boss.m_nBossTempTotalDamage = 5'000;
    Ui().GetUI<CUIResultWindow>()->OnBtnWorldBossSave();
    // The first press with damage offers to keep the team and sends nothing yet; declining leaves
    // the result open with the damage unsaved.
    Play({"wait CUIMessageBox/Yes", asked("SYS_POPUP_WORLD_BOSS_SAVE_DECK_01"), "tap CUIMessageBox/No",
          "gone CUIMessageBox"});
    EXPECT_TRUE(service.Requests("worldBoss/complete").empty());

    // The team offer comes once, so this press gets the question about the save itself, and the
    // yes sends it.
    Ui().GetUI<CUIResultWindow>()->OnBtnWorldBossSave();
    Play({"wait CUIMessageBox/Yes", asked("SYS_WORLD_BOSS_RESULT_SAVE_MSG"), "tap CUIMessageBox/Yes", "seconds 1"});
    EXPECT_EQ(service.Requests("worldBoss/complete").size(), 1u);

    // The world boss's own window, which the first save went back to, may tell of its season meanwhile.
    boss.ChallengeMaxDamage = 4'000;
    // With a best of 4,000 on record the press goes through without a question; the second request
    // is the proof.
    save();
    Play({"seconds 1"});
    EXPECT_EQ(service.Requests("worldBoss/complete").size(), 2u);
    CNetwork::Instance()->Logout();
}

TEST_F(ResultWindowTest, AWonMonadGateBattleTakesItsNodeBeforeGoingBackToTheMap) {
    ScriptedService service;
    SignIn(service);
    service.Answer("monadGate/getNode", "{}");
    const Handle<CMonadGateData> gate = CDataManager::MonadGateData();
    ASSERT_TRUE(gate);
    auto request = MakeShared<CWebREQ_MonadGateGetNode>();
    // The node that the player chose before the battle. It is kept as a request and sent only
    // after the win.
    request->NodeID = 77;
    gate->SetLastSelectNodeRequest(request);
    // This data is shared by the process, so a value left by another test is cleared.
    gate->m_savedBattleWinEventID = 0;

    // Exits without stepping, so the next two checks see the state between the request and its
    // answer.
    OpenResult(8106, true)->OnBtnExit();
    EXPECT_FALSE(Ui().IsOpen<CUIResultWindow>()) << "closed while the node is asked for";
    const CSceneManager& scenes = CSceneManager::Instance();
    EXPECT_EQ(scenes.LoadingTargetScene, SCENE_TYPE::NONE) << "the map waits for the node's answer";
    // The reply of the scripted service needs frames to arrive, and only then may the map start to
    // load.
    EXPECT_TRUE(StepUntil([&] { return scenes.LoadingTargetScene != SCENE_TYPE::NONE; })) << "the answer leads on";
    EXPECT_EQ(service.Requests("monadGate/getNode").size(), 1u);
    // Takes the ID of the stored request; the reply itself is empty. The stored request is then
    // gone, so the same node cannot be taken a second time.
    EXPECT_EQ(gate->m_CacheClearEffecNodeID, 77);
    EXPECT_FALSE(gate->GetLastSelectNodeRequest()) << "the node is taken once";
    CNetwork::Instance()->Logout();
}

// As with the plain monad gate battle, but the last node is a cube. Besides taking its node the
// exit has to leave the outcome behind for the cube board.
TEST_F(ResultWindowTest, AWonCubeBattleKeepsItsResultForTheCubeBoardAndTakesItsNodeToo) {
    ScriptedService service;
    SignIn(service);
    service.Answer("monadGate/getNode", "{}");
    const Handle<CMonadGateData> gate = CDataManager::MonadGateData();
    ASSERT_TRUE(gate);
    gate->m_savedBattleWinEventID = 0;
    auto request = MakeShared<CWebREQ_MonadGateGetNode>();
    // The templet is a local and the node keeps a pointer to it, so the node must not be used
    // after this test. The check that the last battle is cleared covers that as well.
    CMonadGateNodeStageTemplet cube;
    cube.NodeType = MONAD_GATE_NODE_TYPE::MGNT_CUBE;
    const auto node = MakeShared<CMonadGateNodeData>(2, 1);
    node->m_stageTemplet = &cube;
    gate->SetLastBattleNode(node);
    request->NodeID = 78;
    gate->SetLastSelectNodeRequest(request);
    OpenResult(8106, true)->OnBtnExit();
    Play({"seconds 0.5"});
    // 1 is the value kept for a win.
    EXPECT_EQ(gate->m_savedCubeBattleResult, 1);
    EXPECT_EQ(service.Requests("monadGate/getNode").size(), 1u);
    EXPECT_EQ(gate->m_CacheClearEffecNodeID, 78);
    EXPECT_FALSE(gate->GetLastBattleNodeStageTemplet()) << "the last battle is cleared";
    CNetwork::Instance()->Logout();
}

TEST_F(ResultWindowTest, AWonCubeBattleWithoutAStoredNodeGoesBackToTheMapWithoutAnError) {
    const Handle<CMonadGateData> gate = CDataManager::MonadGateData();
    ASSERT_TRUE(gate);
    gate->m_savedBattleWinEventID = 0;
    // The point of this case: a cube battle has been won, but there is no stored request to send.
    gate->SetLastSelectNodeRequest(nullptr);
    CMonadGateNodeStageTemplet cube;
    cube.NodeType = MONAD_GATE_NODE_TYPE::MGNT_CUBE;
    const auto node = MakeShared<CMonadGateNodeData>(2, 1);
    node->m_stageTemplet = &cube;
    gate->SetLastBattleNode(node);
    OpenResult(8106, true)->OnBtnExit();
    // Runs through StepUntil, which collects errors in Logged instead of stopping at the first
    // one.
    EXPECT_TRUE(StepUntil([] { return !Ui().IsOpen<CUIResultWindow>(); }));
    Play({"seconds 0.5"});
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Logged.empty()) << Logged.front();
    EXPECT_EQ(gate->m_savedCubeBattleResult, 1) << "kept for the cube board";
}

TEST_F(ResultWindowTest, LeavingAResultPreparesTheScreenOfItsMode) {
    // Dungeon 8133 is a normal stage; it is its area that makes it part of the battle tutorial.
    LoadRows(TEMPLET_TYPE::AreaTemplet, R"(<Row ID="7105" AreaGroupType="AGT_BATTLE_TUTORIAL"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="8131" DungeonMode="DM_GOLD"/>
        <Row ID="8132" DungeonMode="DM_REMAINS"/>
        <Row ID="8133" DungeonMode="DM_NORMAL" AreaID="7105"/>
        <Row ID="8135" DungeonMode="DM_SIDESTORY"/>)");
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    CPveRemainsDataManager& remains = CPveRemainsDataManager::Instance();
    // Each case names a dungeon and the check to run directly after its exit.
    struct Case {
        int dungeon;
        std::function<void()> check;
    };
    // A cleared IsInitialized flag makes the screen ask for its data again. Each check also looks
    // at flags that must survive, since clearing all of them would cause needless requests and
    // still pass a one-sided check.
    const Case cases[] = {
        {8131,
         [&] {
             EXPECT_FALSE(dungeons.IsPveInitialized) << "a gold dungeon's screen reads its dungeons again";
             EXPECT_TRUE(remains.IsInitialized && dungeons.IsSideStoryInitialized);
         }},
        {8132,
         [&] {
             EXPECT_FALSE(remains.IsInitialized) << "the remains map reads its floors again";
             EXPECT_TRUE(dungeons.IsPveInitialized) << "the remains keep the repeatable modes as they were";
         }},
        {8135,
         [&] {
             EXPECT_FALSE(dungeons.IsSideStoryInitialized);
             EXPECT_TRUE(dungeons.IsPveInitialized) << "a side story is no repeatable mode";
         }},
        {8133, [&] { EXPECT_EQ(CPlayer::BattleTutorialDungeonID, 8133) << "a battle-tutorial area"; }},
    };
    // The screens reached ask a service that this test does not run; what they log of it is no concern here, and
    // each exit is read before the screen it reaches has run.
    const auto drain = [&] {
        // Steps the full ten seconds. The predicate is asked before each of 600 frames with counts
        // 1 to 600, none above 600, and the last call after the loop makes 601 and ends it as
        // true.
        int frames = 0;
        StepUntil([&] { return ++frames > 600; });
    };
    for (const Case& exit : cases) {
        // Lets the screen of the exit before finish and takes up what it logs, so that nothing of
        // it falls into the Play inside OpenResult, where it would end the test.
        drain();
        const Handle<CUIResultWindow> window = OpenResult(exit.dungeon, true);
        // Set after the window is open and before the exit, so a flag found cleared was cleared by
        // this exit.
        dungeons.IsPveInitialized = dungeons.IsSideStoryInitialized = remains.IsInitialized = true;
        CPlayer::BattleTutorialDungeonID = 0;
        window->OnBtnExit();
        // Runs before any frame is stepped; the screen that is reached would set the flags again
        // or log errors.
        exit.check();
    }
    drain();
}

TEST_F(ResultWindowTest, ARetryOpensTheTeamWindowOfItsMode) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="8141" DungeonMode="DM_EXPLORATION_NORMAL"/>
        <Row ID="8142" DungeonMode="DM_EXPLORATION_SPOT_BOSS"/>
        <Row ID="8143" DungeonMode="DM_NORMAL"/>)");
    // A spot boss has no island team of its own: it retries through the ordinary team window.
    const std::pair<int, DUNGEON_TEAM_TYPE> cases[] = {{8141, DUNGEON_TEAM_TYPE::RuinIslandBattle},
                                                       {8142, DUNGEON_TEAM_TYPE::Dungeon},
                                                       {8143, DUNGEON_TEAM_TYPE::Dungeon}};
    for (const auto& [dungeon, type] : cases) {
        // A progress record without clears today is what allows the retry.
        Progress(dungeon, 0);
        OpenResult(dungeon, true)->OnBtnRetry();
        const Handle<CUIDungeonTeam> team = Ui().GetUI<CUIDungeonTeam>();
        ASSERT_TRUE(team && team->IsOpen) << dungeon;
        // Exploration leads to the island's team, the spot boss and the story stage to the
        // ordinary one. The dungeon must be handed over too, as the team window would otherwise
        // start another battle.
        EXPECT_TRUE(team->IsDungeonTeamTypeAny(type)) << dungeon;
        EXPECT_EQ(team->SelectDungeonID(), dungeon);
        EXPECT_TRUE(Ui().IsOpen<CUIResultWindow>()) << "the result stays under the team window";
        // Only the team window is closed; the result under it is opened again by the next case.
        team->CloseUI();
    }
}

TEST_F(ResultWindowTest, ALostBattleAtAnEventSpotStartsItsStoryAgain) {
    // Stage 31 is an event spot whose story runs through group 5; events 501-503 are act group 2's start, middle
    // and end. Stage 32 is a plain battle spot.
    LoadRows(TEMPLET_TYPE::ExplorationStageTemplet, R"(
        <Row ID="31" SpotType="ST_EVENT" SpotValue="5"/>
        <Row ID="32" SpotType="ST_BATTLE" SpotValue="5"/>)");
    // The start to go back to has to match the act group as well as the type: 501 and 503 are both
    // START events of group 5, but only 501 shares act group 2 with the battle event 502.
    LoadRows(TEMPLET_TYPE::ExplorationEventTemplet, R"(
        <Row ID="501" SpotEventGroupID="5" SpotEventActGroupID="2" EventType="START"/>
        <Row ID="502" SpotEventGroupID="5" SpotEventActGroupID="2" EventType="BATTLE"/>
        <Row ID="503" SpotEventGroupID="5" SpotEventActGroupID="1" EventType="START"/>)");
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    ASSERT_TRUE(island);
    // Registers a battle at the given stage that stands at event 502 and selects it. The returned
    // spot is shared with the island's data, so a change made by the exit can be read from it.
    const auto spotAt = [&](int battleID, int stage) {
        auto spot = MakeShared<CRuinIslandSpotData>();
        spot->m_ExlporationStageTempletID = stage;
        spot->m_ExlporationEventTempletID = 502;
        island->SetRuinIslandBattleData({.ID = battleID, .DungeonID = Exploration, .SpotData = spot});
        island->CurrentSelectedBattleID = battleID;
        return spot;
    };

    const auto event = spotAt(1, 31);
    // The exit looks at how the battle finished, and OpenResult sets only the page, so a loss has
    // to be stated here too.
    scene->FinishType = FINISH_TYPE::FAIL;
    OpenResult(Exploration, false)->OnBtnExit();
    EXPECT_EQ(event->m_ExlporationEventTempletID, 501) << "back to the start of its own act group";

    const auto battle = spotAt(2, 32);
    OpenResult(Exploration, false)->OnBtnExit();
    EXPECT_EQ(battle->m_ExlporationEventTempletID, 502) << "a battle spot has no story to restart";

    // A new battle at the same event spot as the first, so the outcome is the only difference
    // between the two.
    const auto won = spotAt(3, 31);
    scene->FinishType = FINISH_TYPE::CLEAR;
    OpenResult(Exploration, true)->OnBtnExit();
    EXPECT_EQ(won->m_ExlporationEventTempletID, 502) << "a won battle goes on with the story";

    // No battle was registered under 99.
    island->CurrentSelectedBattleID = 99;
    scene->FinishType = FINISH_TYPE::FAIL;
    const Handle<CUIResultWindow> unknown = OpenResult(Exploration, false);
    unknown->OnBtnExit();
    // The logged error comes out of Play as a DriveFailure. If nothing is thrown the line after it
    // fails the test, so a silent exit does not pass.
    try {
        Play({"seconds 0.5"});
        ADD_FAILURE() << "an unknown battle is logged";
    } catch (const DriveFailure& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("Not found BattleData. id : 99, mode : 22"));
    }
}

TEST_F(ResultWindowTest, AReportTheServerRefusesIsToldAndEndsOnTheDefeatPageWithItsWayOut) {
    ScriptedService service;
    SignIn(service);
    // The report is turned down with an error code instead of an answer.
    service.Answer("dungeon/complete", ServiceReply::Code(1234));
    // The server's progress, which the clear that it refused is not in.
    service.Answer("dungeon/info", R"({"DungeonList":[{"DungeonID":)" + std::to_string(Story) +
                                       R"(,"MissionClear":[0,0,0],"ClearCount":0}],"AreaList":[]})");
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(Story);
    CPlayer::CurrentDungeonID = Story;
    // Runs the battle's own flow into its result state, so the report is sent by the scene and not
    // set up by the test as in OpenResult.
    scene->CreateStateMachine();
    scene->ChangeState(BATTLE_STATE::RESULT);

    // The refusal shows up first as a logged error, and StepUntil is needed here because Play
    // would end the test on it.
    ASSERT_TRUE(StepUntil([&] { return !Logged.empty(); }));
    EXPECT_THAT(Logged, testing::ElementsAre(testing::HasSubstr("Code : 1234")));
    EXPECT_EQ(service.Requests("dungeon/complete").size(), 1u);
    // The player is told by a message box, and the defeat page with its exit comes after that is
    // answered.
    Play({"wait CUIMessageBox/No", "shot result_refused.png"});
    Play({"tap CUIMessageBox/No", "gone CUIMessageBox", "wait DefeatExit", "shot result_refused_exit.png"});
    // The battle was won in the scene's flow, so the scene has to turn its finish type to a loss
    // when the report is refused.
    EXPECT_EQ(scene->FinishType, FINISH_TYPE::FAIL) << "nothing that the server did not take is shown as cleared";
    EXPECT_FALSE(Shown("ResultInfo"));
    // The clear may already have been entered in the local progress, so it is read again; the
    // reply lists the stage with a clear count of 0.
    EXPECT_EQ(service.Requests("dungeon/info").size(), 1u) << "the progress is read again";
    EXPECT_FALSE(CDungeonDataManager::Instance().IsDungeonClear(Story)) << "the refused clear is still held";
    CNetwork::Instance()->Logout();
}

TEST_F(ResultWindowTest, AWaveThatEndsAfterAGiveUpReportsNothingMoreAndTheBattleIsLeft) {
    ScriptedService service;
    SignIn(service);
    service.Answer("dungeon/complete", R"({"DungeonID":8102,"RewardList":[]})");
    // Set so that its clearing can serve as the sign that the battle was left for the side story's
    // screen.
    CDungeonDataManager::Instance().IsSideStoryInitialized = true;
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(Side);
    CPlayer::CurrentDungeonID = Side;
    scene->CreateStateMachine();
    scene->FinishType = FINISH_TYPE::GIVE_UP;
    // The give-up sends its report first. The change to the result state below is the second way
    // to the same report and must not send another.
    scene->RequestDungeonComplete();
    // The last foe falls as the player confirms: no foe is left, and the battle's flow reaches its result.
    ASSERT_TRUE(scene->m_EnemyTeam.IsAnnihilation());
    scene->ChangeState(BATTLE_STATE::RESULT);

    ASSERT_TRUE(StepUntil([] { return !CDungeonDataManager::Instance().IsSideStoryInitialized; }))
        << "the battle is left for the side story's screen";
    const std::vector<Json> sent = service.Requests("dungeon/complete");
    // Two requests would mean that the wave's end reported a run that was already closed.
    ASSERT_EQ(sent.size(), 1u) << "the server closed the run at the give-up";
    EXPECT_EQ(sent[0]["FinishType"].AsInt64(), int(FINISH_TYPE::GIVE_UP));
    EXPECT_EQ(sent[0]["IsClear"].AsInt64(), 0);
    // Reaching the result state must not turn the give-up into a clear, although no foe is left.
    EXPECT_EQ(scene->FinishType, FINISH_TYPE::GIVE_UP);
    EXPECT_FALSE(Ui().IsOpen<CUIResultWindow>()) << "a give-up has no result";
    EXPECT_THAT(Logged, testing::IsEmpty());
    CNetwork::Instance()->Logout();
}

// Given up, a stage of the main story is where its window opens again; a won one is settled by its result instead.
TEST_F(ResultWindowTest, GivingUpAMainStoryStageLeavesForTheStoryWindowOnThatStage) {
    CPlayer::NewMainStoryDungeonID = 0;
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(Story);
    // A clear first: DirectMoveAction must leave the ID alone, as it is the result window that
    // sets it after a win.
    scene->FinishType = FINISH_TYPE::CLEAR;
    scene->DirectMoveAction();
    EXPECT_EQ(CPlayer::NewMainStoryDungeonID, 0);
    scene->FinishType = FINISH_TYPE::GIVE_UP;
    scene->DirectMoveAction();
    EXPECT_EQ(CPlayer::NewMainStoryDungeonID, Story);
    // Lets the move to the story window run before the scene is destroyed.
    Play({"seconds 1"});
}

TEST_F(ResultWindowTest, AGiveUpWhoseReportIsRefusedStillLeavesTheBattle) {
    ScriptedService service;
    SignIn(service);
    // The same refusal as for a won battle, but here there is no result page to show it on.
    service.Answer("dungeon/complete", ServiceReply::Code(1234));
    // Leaving a side story has its list asked for afresh.
    CDungeonDataManager::Instance().IsSideStoryInitialized = true;
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(Side);
    scene->FinishType = FINISH_TYPE::GIVE_UP;
    scene->RequestDungeonComplete();
    // Waits for the exit itself. A refused report that held the player in the battle would run
    // into the ten-second limit and stop the test here.
    ASSERT_TRUE(StepUntil([] { return !CDungeonDataManager::Instance().IsSideStoryInitialized; }))
        << "the battle is left for the side story's screen";
    EXPECT_THAT(Logged, testing::ElementsAre(testing::HasSubstr("Code : 1234")));
    EXPECT_FALSE(Ui().IsOpen<CUIResultWindow>()) << "a give-up has no result";
    CNetwork::Instance()->Logout();
}

TEST_F(ResultWindowTest, AStoryClearShowsWhatItsFirstClearGave) {
    // DPM_SCENARIO makes this a stage of story without a battle, which answers with the scenario
    // popup instead of the result window.
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="8107" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_SCENARIO"/>)");
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(8107);
    scene->FinishType = FINISH_TYPE::CLEAR;
    CWebRES_DungeonComplete answer;
    answer.DungeonID = 8107;
    answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
    WSRewardData total, first;
    total.RewardType = REWARD_TYPE::RT_TOTAL;
    first.RewardType = REWARD_TYPE::RT_FIRST;
    first.ItemList.push_back({.ItemID = 21001, .Quantity = 2});
    answer.RewardList = {total, first};
    // Hands the answer straight to the scene, so no service is needed.
    scene->ResponseDungeonComplete(answer);
    // The reward cell has to be there and the line for no rewards gone. The total reward is empty,
    // so what is shown comes from the first clear.
    Play({"wait CUIScenarioDungeonClearPopup/RewardList/m_CellObject", "gone CUIScenarioDungeonClearPopup/NoRewards",
          "seconds 1.5", "shot scenario_clear_first.png"});
}

// The first clear of a story stage that makes heroes recruitable names each of them once; a later clear names nobody.
TEST_F(ResultWindowTest, AStorysFirstClearNamesTheHeroesItMakesRecruitableOnlyOnce) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="8107" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_SCENARIO"/>)");
    LoadRows(TEMPLET_TYPE::RecruitConditionTemplet, R"(<Row ID="1" ConditionLevel="3" DungeonID="8107"/>)");
    // Recipes 1 and 3 name the same hero, so the list from the table has three entries for two
    // heroes.
    LoadRows(TEMPLET_TYPE::RecruitRecipeTemplet, R"(<Row ID="1" CharacterID="2000001" ConditionLevel="3"/>
        <Row ID="2" CharacterID="2000002" ConditionLevel="3"/> <Row ID="3" CharacterID="2000001" ConditionLevel="3"/>)");
    const auto nameOf = [](int id) { return GetML(CharacterTables::Instance().GetCharacterTemplet(id)->NameIDSymbol); };
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(8107);
    scene->FinishType = FINISH_TYPE::CLEAR;
    CWebRES_DungeonComplete answer;
    answer.DungeonID = 8107;

    // The clear count must already be 1 when the answer is handled: that is how the first clear is
    // told from later ones.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 8107, .ClearCount = 1});
    scene->ResponseDungeonComplete(answer);
    Play({"wait CUIRewardPopup", "wait CUIScenarioDungeonClearPopup"});
    EXPECT_EQ(TextOf("CUIRewardPopup/Title"), GetML("SYS_RECRUIT_CONDITION_OPEN_TITLE"));
    // The names stand in the order of the recipes, joined by a comma, with 2000001 once and in its
    // first place.
    EXPECT_EQ(TextOf("CUIRewardPopup/Message"),
              GetML("SYS_RECRUIT_CONDITION_OPEN_DESC", nameOf(2000001) + "," + nameOf(2000002)));
    const Handle<CUIRewardPopup> recruits = Ui().FindOpen<CUIRewardPopup>();
    ASSERT_TRUE(recruits);
    EXPECT_EQ(recruits->RewardInfos().size(), 2u);
    Play({"seconds 1", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    Ui().FindOpen<CUIScenarioDungeonClearPopup>()->Close();
    Play({"gone CUIScenarioDungeonClearPopup"});

    // The same answer again, with only the count raised to 2, so the silence comes from the count
    // and not from a different answer.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 8107, .ClearCount = 2});
    scene->ResponseDungeonComplete(answer);
    Play({"wait CUIScenarioDungeonClearPopup", "seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>());
}

// Battling on its own opens with the first clear of the story stage; the result announces it once the rewards are
// shown.
TEST_F(ResultWindowTest, AFirstClearAnnouncesTheContentItOpensAfterTheRewards) {
    // The lock opens by clearing 8101 and asks for a popup, so one clear both unlocks the content
    // and has it announced.
    LoadRows(TEMPLET_TYPE::ContentLockTemplet,
             R"(<Row ID="1" ContentType="BATTLE_AUTO" UnLockConditionType="DUNGEON_CLAER"
        UnLockConditionValue="8101" OpenConditionType="DUNGEON_CLAER" OpenConditionValue="8101" IsPopUp="True"
        DescTextID="LOCK_OPENED_BATTLE_AUTO"/>)");
    // If the content were open already there would be nothing to announce, and the wait for the
    // popup would fail for another reason.
    ASSERT_FALSE(CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_AUTO));
    // Comes before Progress, while the content is still locked. The clear recorded next is what
    // opens it, so the order of the two calls decides whether there is a change to announce.
    CUIContentManager::CheckStart(Story);
    Progress(Story, 1);
    OpenResult(Story, true);
    Play({"wait CUIResultWindow/InfoNext", "tap CUIResultWindow/InfoNext", "wait CUIContentOpenPopup/Confirm",
          "shot result_content_open.png", "tap CUIContentOpenPopup/Confirm", "gone CUIContentOpenPopup"});
    EXPECT_TRUE(CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::BATTLE_AUTO));
}

// The gold dungeon sums its rewards up: one line of normal gold, one of the other gold carrying the first one's reward
// type and nothing else of it, and one of each kill item; the popup shows kill items as plain items.
TEST_F(ResultWindowTest, AGoldDungeonsSummaryMergesItsGoldAndKillItems) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8120" DungeonMode="DM_GOLD"/>)");
    const Handle<CUIResultWindow> window = OpenResult(8120, true);
    // The gold dungeon names itself on the plain line, not in the labelled block of the story.
    EXPECT_TRUE(Shown("m_PveDungeonNameText"));
    EXPECT_FALSE(Shown("m_DungeonInfoRoot"));
    // Makes one reward line; the reward type is set afterwards, as OfType does not take it.
    const auto line = [](UI_REWARD_ITEM_TYPE type, REWARD_TYPE reward, int itemID, int64_t value) {
        const auto made = CUIRewardInfo::OfType(type, itemID, value, false);
        made->m_eRewardType = reward;
        return made;
    };
    using enum UI_REWARD_ITEM_TYPE;
    using enum REWARD_TYPE;
    const auto firstGold = line(UIT_CREDIT, RT_FIRST, 0, 100);
    // Both marks are set on purpose, so that the sum can be shown to drop them while it keeps the
    // reward type.
    firstGold->m_bFirstReward = firstGold->m_bBonus = true;
    // Replaces the window's lines after it has opened, which works because they are read when the
    // page is turned. Normal gold gives 200 + 300 = 500, the other gold 100 + 50 = 150 under
    // RT_FIRST, the kill items 3 + 4 = 7, and the account experience has no line in the popup.
    window->ResDungeonComplete()->RewardInfos = {line(UIT_CREDIT, RT_NORMAL, 0, 200),
                                                 line(UIT_KILL_EXP, RT_NORMAL, 21001, 3),
                                                 firstGold,
                                                 line(UIT_CREDIT, RT_NORMAL, 0, 300),
                                                 line(UIT_KILL_EXP, RT_NORMAL, 21001, 4),
                                                 line(UIT_EARLY_CLAER_CREDIT, RT_TURN_BONUS, 0, 50),
                                                 line(UIT_ACC_EXP, RT_NORMAL, 0, 10)};
    Play({"wait CUIResultWindow/InfoNext", "tap CUIResultWindow/InfoNext", "wait CUIRewardPopup"});
    const Handle<CUIRewardPopup> popup = Ui().FindOpen<CUIRewardPopup>();
    ASSERT_TRUE(popup);
    const RewardInfoList& summed = popup->RewardInfos();
    ASSERT_EQ(summed.size(), 3u);
    struct Want {
        UI_REWARD_ITEM_TYPE type;
        REWARD_TYPE reward;
        int itemID;
        int64_t value;
    };
    // The order is checked as well: the other gold stands before the normal gold, and the items
    // come last.
    const Want wants[] = {
        {UIT_CREDIT, RT_FIRST, 0, 150}, {UIT_CREDIT, RT_NORMAL, 0, 500}, {UIT_ITEM, RT_NORMAL, 21001, 7}};
    for (size_t i = 0; i < summed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(summed[i]->m_eType, wants[i].type);
        EXPECT_EQ(summed[i]->m_eRewardType, wants[i].reward);
        EXPECT_EQ(summed[i]->m_nItemID, wants[i].itemID);
        EXPECT_EQ(summed[i]->m_nValue, wants[i].value);
        EXPECT_FALSE(summed[i]->m_bFirstReward);
        EXPECT_FALSE(summed[i]->m_bBonus);
    }
}

// A practice is not sent to the server, so the scene makes up the answer itself, and this test
// holds that answer to the scoring rules.
TEST_F(ResultWindowTest, APracticeOfTheGuildRaidIsScoredFromTheDamageOfTheBattle) {
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet,
             R"(<Row ID="71" GuildRaidID="1" Grade="3" BossMonsterHP="5000" BossFinishPoint="700"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8108" DungeonMode="DM_GUILD_RAID_SUB_BOSS"/>
        <Row ID="8109" DungeonMode="DM_GUILD_RAID_MAIN_BOSS"/>)");
    const Row<CGuildRaidGradeTemplet> grade = GuildTables::Instance().GetGuildRaidGradeTemplet(71);
    auto raid = MakeShared<CGuildRaidInfo>(CWebRES_GuildRaidInfo());
    raid->m_SelectBoss = MakeShared<CGuildRaidBossInfo>();
    raid->m_SelectBoss->m_GradeTemplet = grade;
    // The sub boss is measured by its remaining 1,200, while the main boss has the full 5,000 of
    // its grade to lose.
    raid->m_SelectBoss->m_nRemainHP = 1200;
    raid->m_SelectMainBossGradeTemplet = grade;
    raid->m_TotalGeisPointRate = 50;
    CPlayer::Guild().m_RaidInfo = raid;
    CPlayer::IsExerciseDungeon = true;

    struct Case {
        int dungeon, damage, finishPoint, totalPoints;
    };
    // Points are the damage plus the finish points once the health is used up. The sub boss gives
    // 1,200 + 700 = 1,900 without the geis rate; the main boss has 50% added to the sum, so 5,000
    // + 700 becomes 8,550.
    const Case cases[] = {{8108, 1000, 0, 1000},    // the sub boss keeps 200 of its 1,200
                          {8108, 1200, 700, 1900},  // its last hit points fall: the finish points count
                          {8109, 4000, 0, 6000},    // the geis add half to the main boss's points
                          {8109, 5000, 700, (5000 + 700) * 3 / 2}};
    const Handle<CUIResultWindow> window = Ui().GetUI<CUIResultWindow>();
    for (const auto& [dungeon, damage, finishPoint, totalPoints] : cases) {
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(dungeon);
        scene->FinishType = FINISH_TYPE::CLEAR;
        CBattleManager::Instance()->GuildRaidBossTotalDamage = damage;
        // Built from the tally set just above, then passed through the same response handling as
        // an answer of the server, which fills the window.
        CWebRES_DungeonComplete answer = scene->LocalCompleteAnswer(true);
        scene->ResponseDungeonComplete(answer);
        ASSERT_TRUE(window->ResDungeonComplete()) << dungeon << " " << damage;
        EXPECT_EQ(window->ResDungeonComplete()->TotalDamage, damage);
        EXPECT_EQ(window->ResDungeonComplete()->FinishPoint, finishPoint) << dungeon << " " << damage;
        EXPECT_EQ(window->ResDungeonComplete()->TotalPoints, totalPoints) << dungeon << " " << damage;
    }
    // Both are read by other modes as well, so the practice flag and the raid are taken away
    // again.
    CPlayer::IsExerciseDungeon = false;
    CPlayer::Guild().m_RaidInfo = nullptr;
}

// Leaving a counted guild raid result asks first to keep its team while no saved team fights a boss of the same kind:
// with none listed, none saved, or only teams of the other boss and of an unknown grade. Yes opens the saved teams.
TEST_F(ResultWindowTest, TheRaidResultOffersToKeepItsTeamWhileNoneOfTheBossesKindIsKept) {
    ScriptedService service;
    SignIn(service);
    service.Answer("guild/raid/saveDeckInfo", R"({"GuildRaidSaveDeck":[]})");
    // Grades 71 and 73 belong to different sub bosses by their group, and there is no row for
    // grade 99. A saved team of either 73 or 99 therefore does not count for the boss of grade 71.
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet, R"(
        <Row ID="71" GuildRaidID="1" Grade="1" GroupID="SubBoss1"/>
        <Row ID="73" GuildRaidID="1" Grade="1" GroupID="SubBoss2"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8120" DungeonMode="DM_GUILD_RAID_SUB_BOSS"/>)");
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 8120, .ClearCount = 1});
    // nullopt is a list never fetched, the empty vector one fetched without entries. All three
    // have to lead to the same question; in the first the reply of the service is empty too.
    const std::optional<std::vector<int>> saved[] = {std::nullopt, std::vector<int>{}, std::vector<int>{73, 99}};
    for (const auto& grades : saved) {
        // The trace shows the number of saved teams, or -1 when none were listed.
        SCOPED_TRACE(grades ? int(grades->size()) : -1);
        auto raid = MakeShared<CGuildRaidInfo>(CWebRES_GuildRaidInfo());
        raid->m_SelectBoss = MakeShared<CGuildRaidBossInfo>();
        raid->m_SelectGradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(71);
        if (grades) {
            raid->m_RaidSaveDeckDataList.emplace();
            for (const int grade : *grades) raid->m_RaidSaveDeckDataList->push_back({.GuildRaidGradeID = grade});
        }
        CPlayer::Guild().m_RaidInfo = raid;
        const Handle<CUIResultWindow> window = OpenResult(8120, true);
        Play({"seconds 3"});
        // The press that would leave the result asks first, and the yes opens the saved teams on
        // top of it.
        window->OnBtnNextReward();
        Play({"wait CUIMessageBox/Yes",
              "expect CUIMessageBox \"" + GetML("SYS_GUILD_RAID_TEAM_RECORD_SAVE_ASK", "") + "\"",
              "tap CUIMessageBox/Yes", "wait CUIGuildRaidDeckRecordPopup"});
        Ui().GetUI<CUIGuildRaidDeckRecordPopup>()->Close();
        Play({"gone CUIGuildRaidDeckRecordPopup"});
        // Saying yes must not leave the result, or the player would lose the way back from the
        // saved teams.
        EXPECT_TRUE(window->IsOpen);
        window->Close();
        Play({"gone CUIResultWindow"});
    }
    CPlayer::Guild().m_RaidInfo = nullptr;
    CNetwork::Instance()->Logout();
}

// The saved teams are asked for only when the service never listed them: a list of none is a list, and the record
// opens on it at once.
TEST_F(ResultWindowTest, TheRaidRecordButtonAsksForTheSavedTeamsOnlyWhenTheyWereNeverListed) {
    ScriptedService service;
    SignIn(service);
    service.Answer("guild/raid/saveDeckInfo", R"({"GuildRaidSaveDeck":[]})");
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet, R"(<Row ID="71" GuildRaidID="1" Grade="3" GroupID="SubBoss1"/>)");
    auto raid = MakeShared<CGuildRaidInfo>(CWebRES_GuildRaidInfo());
    raid->m_SelectGradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(71);
    // An optional that holds an empty vector: fetched and empty, which must not be taken for never
    // fetched.
    raid->m_RaidSaveDeckDataList = std::vector<WSGuildRaidSaveDeckData>{};
    CPlayer::Guild().m_RaidInfo = raid;
    // The window is loaded but not opened, as the handler needs only the guild's raid data.
    const Handle<CUIResultWindow> window = Ui().GetUI<CUIResultWindow>();

    window->OnBtnGuildRaidBattleRecord();
    Play({"wait CUIGuildRaidDeckRecordPopup"});
    EXPECT_TRUE(service.Requests("guild/raid/saveDeckInfo").empty());
    Ui().GetUI<CUIGuildRaidDeckRecordPopup>()->Close();
    Play({"gone CUIGuildRaidDeckRecordPopup"});

    // Now the optional is truly empty, so the same button has to ask the service once before it
    // opens the record.
    raid->m_RaidSaveDeckDataList.reset();
    window->OnBtnGuildRaidBattleRecord();
    Play({"wait CUIGuildRaidDeckRecordPopup"});
    EXPECT_EQ(service.Requests("guild/raid/saveDeckInfo").size(), 1u);
    CPlayer::Guild().m_RaidInfo = nullptr;
    CNetwork::Instance()->Logout();
}

}  // namespace result_window

namespace result_window {

// Looks at single panels of the window. Many of these tests open a plain story result to have the
// window in the tree, switch on the panel they need and fill it by hand.
class ResultPanelsTest : public ResultWindowTest {
protected:
    // Also finds inactive nodes, unlike the fixture's Shown and TextOf. Panels of other modes are
    // inactive under a story result, so they could not be switched on otherwise.
    static Handle<Node> Find(std::string_view path) { return Node::FindAnywhere(path, true); }
};

TEST_F(ResultPanelsTest, ContributionRowsStayTogetherAndMeasureEachUnitAgainstTheTeam) {
    for (const int64_t uid : {81, 82, 83}) CPlayer::CharacterInventory().CreateCharacter({.UID = uid, .ID = 2000001});
    CPlayer::SetSlotData({.SlotType = SLOT_TYPE::ST_DECK});
    CPlayer::GetSlotData(SLOT_TYPE::ST_DECK)->CurrentSlotCount = 2;
    CPlayer::Deck().CreateDeckList();
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Dungeon);
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    ASSERT_TRUE(deck);
    // Clears what the deck list came with. Slots 0, 2 and 3 are then filled, and the three units
    // are expected in rows 1 to 3 without a gap.
    deck->RemoveAll();
    deck->AddCharactrer(0, 81);
    deck->AddCharactrer(2, 82);
    deck->AddCharactrer(3, 83);

    const Handle<CUIResultWindow> window = OpenResult(Story, true);
    Play({"seconds 3"});
    window->OnClickContribution();
    // The empty second slot is passed over; the fourth row has nobody.
    Play({"seconds 1.5", "wait Row1", "wait Row2", "wait Row3", "gone Row4", "shot result_contribution.png"});

    // A unit that dealt 1,500 of the team's 6,000 shows its own figure, a plain number, on a bar a quarter long.
    const Handle<CUIContributionCtr> row = Node::FindAnywhere("Row1")->GetComponent<CUIContributionCtr>();
    CStatistic stat;
    // Mind the names: TotalHit is what the unit dealt and TotalDamage what it took, as the
    // DealtValue and TakenValue checks below show.
    stat.TotalHit = 1500;
    stat.TotalDamage = 200;
    // The three figures are the team's sums for dealt, taken and healed, which the bars are
    // measured against: 1,500 of 6,000 is 0.25. The last sum is 0, and the healed row must still
    // read "0".
    row->SetData(CPlayer::CharacterInventory().GetCharacter(81), stat, {6000, 800, 0}, false);
    row->Open(0);
    Play({"expect Row1/DealtValue \"1500\"", "expect Row1/TakenValue \"200\"", "expect Row1/HealedValue \"0\""});
    EXPECT_FLOAT_EQ(row->GetNode()->FindByName("DealtGauge")->GetComponent<Slider>()->NormalizedValue(), 0.25f);

    // One measure at a time; the back key closes only the panel.
    Play({"tap m_ContributionPopup/TakenTab", "gone Row1/Dealt", "wait Row1/Taken", "gone Row1/Healed", "back",
          "gone m_ContributionPopup"});
    EXPECT_TRUE(Ui().IsOpen<CUIResultWindow>());

    // It opens again on all three bars, and so does its tab bar.
    window->OnClickContribution();
    Play({"seconds 1.5", "wait Row1/Dealt", "wait Row1/Healed"});
    // Reads the tab itself and not the bars, as the two could fall apart when the panel is opened
    // again after the back key.
    const auto tabOn = [](std::string_view tab) {
        return Node::FindAnywhere(std::string("m_ContributionPopup/") + std::string(tab))
            ->GetComponent<Toggle>()
            ->IsOn();
    };
    EXPECT_TRUE(tabOn("AllTab"));
    EXPECT_FALSE(tabOn("TakenTab"));
}

// The world boss's list holds both teams in slot order; a unit with no record shows zeros, and a tab sets the bars at
// once rather than counting them up.
TEST_F(ResultPanelsTest, TheWorldBossListHoldsBothTeamsAndSetsItsBarsAtOnce) {
    // Builds a team in which a UID of 0 stands for an empty slot; a unit's place in the list is
    // its slot.
    const auto team = [](std::vector<int64_t> uids) {
        auto deck = MakeShared<CCharacterDeck>();
        for (size_t slot = 0; slot < uids.size(); ++slot) {
            if (uids[slot] == 0) continue;
            CPlayer::CharacterInventory().CreateCharacter({.UID = uids[slot], .ID = 2000001});
            deck->AddCharactrer(int(slot), uids[slot]);
        }
        auto data = MakeShared<CWorldBossDeckData>();
        data->m_Deck = deck;
        return data;
    };
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_DeckData1 = team({91, 0, 92});
    boss.m_DeckData2 = team({0, 93});
    // Adds a unit's record to the battle's statistics, keyed by UID. Unit 92 gets none on purpose.
    const auto record = [&](int64_t uid, int hit, int taken) {
        auto stat = MakeShared<CStatistic>();
        stat->TotalHit = hit;
        stat->TotalDamage = taken;
        scene->m_UserTeam.m_StatisticDic.emplace(uid, stat);
    };
    record(91, 1500, 100);
    record(93, 4500, 300);

    const Handle<CUIResultWindow> window = OpenResult(WorldBoss, true);
    Play({"seconds 3"});
    window->OnClickContribution();
    Play({"wait m_ContributionScrollPopup", "seconds 0.1", "shot result_contribution_world_boss.png"});
    const Handle<Node> popup = Find("m_ContributionScrollPopup");
    std::vector<std::string> dealt;
    std::vector<float> bars;
    // Read a tenth of a second after opening, which is too early for a count, so the bars must
    // have been set to their end values.
    for (const Handle<CUIContributionCtr>& row : popup->GetComponentsInChildren<CUIContributionCtr>()) {
        dealt.push_back(row->GetNode()->FindByName("DealtValue")->GetComponent<Text>()->GetText());
        bars.push_back(row->GetNode()->FindByName("DealtGauge")->GetComponent<Slider>()->NormalizedValue());
    }
    // First team before second, each in slot order: 91, 92, 93. The dealt sum covers both teams,
    // 1,500 + 4,500 = 6,000, hence a quarter and three quarters.
    EXPECT_EQ(dealt, (std::vector<std::string>{"1500", "0", "4500"}));
    EXPECT_EQ(bars, (std::vector<float>{0.25f, 0, 0.75f}));

    Play({"tap m_ContributionScrollPopup/TakenTab"});
    for (const Handle<CUIContributionCtr>& row : popup->GetComponentsInChildren<CUIContributionCtr>()) {
        EXPECT_FALSE(row->GetNode()->FindByName("Dealt")->IsActive());
        EXPECT_TRUE(row->GetNode()->FindByName("Taken")->IsActive());
        EXPECT_FALSE(row->GetNode()->FindByName("Healed")->IsActive());
    }
    // The last row is unit 93, which took 300 of the 400 that both teams took.
    EXPECT_FLOAT_EQ(popup->GetComponentsInChildren<CUIContributionCtr>()
                        .back()
                        ->GetNode()
                        ->FindByName("TakenGauge")
                        ->GetComponent<Slider>()
                        ->NormalizedValue(),
                    0.75f);
    Play({"back", "gone m_ContributionScrollPopup"});

    // Opened again, it shows every bar under its first tab.
    window->OnClickContribution();
    Play({"wait m_ContributionScrollPopup", "seconds 0.1", "wait m_ContributionScrollPopup/Dealt"});
    EXPECT_TRUE(Node::FindAnywhere("m_ContributionScrollPopup/AllTab")->GetComponent<Toggle>()->IsOn());
    EXPECT_FALSE(Node::FindAnywhere("m_ContributionScrollPopup/TakenTab")->GetComponent<Toggle>()->IsOn());
    Play({"back", "gone m_ContributionScrollPopup"});
    // The teams belong to the player's shared world boss data and are taken out again.
    boss.m_DeckData1 = boss.m_DeckData2 = nullptr;
}

TEST_F(ResultPanelsTest, ARaidReportBelowTheBattlesTallyIsToldAndCountsAsAKill) {
    // The battle counted 1,250, while the panel is told 1,000 below. The difference is what the
    // "(-250)" in the text stands for.
    CBattleManager::Instance()->GuildRaidBossTotalDamage = 1250;
    OpenResult(Story, true);
    const Handle<Node> node = Find("m_ResultGuildRaid");
    node->SetActive(true);
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8106" DungeonMode="DM_GUILD_RAID_SUB_BOSS"/>)");
    // Read while Set runs, so it can be dropped straight after the call.
    CPlayer::Guild().m_bExerciseDungeon = true;
    // Counting the templet as the first argument, the fourth is the damage reported, the sixth the
    // total points and the last the health that is left. Here 300 is left, and yet the kill is
    // shown, because the report falls short of the tally.
    node->GetComponent<CUIResultGuildRaid>()->Set(StageTables::Instance().GetDungeonTemplet(8106), 90, 0, 1000, 10, 500,
                                                  300);
    CPlayer::Guild().m_bExerciseDungeon = false;
    Play({"wait CUIMessageBox", "expect m_ResultGuildRaid/m_TotalDamageText \"1,000(-250)\"", "seconds 3",
          "wait m_ResultGuildRaid/Kill1", "expect m_ResultGuildRaid/m_TotalPointText \"500\""});
    // A practice says so after the points' title.
    EXPECT_EQ(node->FindByName("m_TotalPointTitleText")->GetComponent<Text>()->GetText(),
              GetML("SYS_GUILD_RAID_TOTAL_POINT") + GetML("SYS_PRACTICE_BATTLE"));
}

TEST_F(ResultPanelsTest, AChaseRankingReadsAsNoneWithoutAPlaceOrWithoutDamage) {
    OpenResult(Story, true);
    const Handle<Node> node = Find("m_ResultChase");
    node->SetActive(true);
    const Handle<CUIResultChase> panel = node->GetComponent<CUIResultChase>();
    // Reads the node directly, so each call gives the text after the latest SetStep2.
    const auto ranking = [&] { return node->FindByName("m_Ranking")->GetComponent<Text>()->GetText(); };
    const Handle<CIrregularData> chase = CDataManager::IrregularData();
    ASSERT_TRUE(chase);
    const int damage = std::exchange(chase->m_BossTotalDamage, 1200);

    // The first two arguments are the limit line, "2/3", the last two the place and the number of
    // ranked players, "4/9".
    panel->SetStep2(2, 3, 4, 9);
    EXPECT_EQ(ranking(), "4/9");
    EXPECT_EQ(node->FindByName("m_LimitCount")->GetComponent<Text>()->GetText(), "2/3");
    panel->SetStep2(2, 3, 0, 1);
    EXPECT_EQ(ranking(), GetML("SYS_IRR_CHASE_62"));
    // The same call as the first one, now without damage: a place alone is not enough to be shown.
    chase->m_BossTotalDamage = 0;
    panel->SetStep2(2, 3, 4, 9);
    EXPECT_EQ(ranking(), GetML("SYS_IRR_CHASE_62"));
    chase->m_BossTotalDamage = damage;
}

TEST_F(ResultPanelsTest, ASubBossHitForMoreThanItHadLeftIsShownAtNoneAndCountsAsKilled) {
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet, R"(<Row ID="71" GuildRaidID="1" Grade="3" BossMonsterHP="5000"/>)");
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8112" DungeonMode="DM_GUILD_RAID_SUB_BOSS"/>)");
    auto raid = MakeShared<CGuildRaidInfo>(CWebRES_GuildRaidInfo());
    raid->m_SelectBoss = MakeShared<CGuildRaidBossInfo>();
    raid->m_SelectBoss->m_GradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(71);
    // 1,200 left and a hit of 1,500: the result has to stop at 0 instead of going to -300.
    raid->m_SelectBoss->m_nRemainHP = 1200;
    CPlayer::Guild().m_RaidInfo = raid;
    CBattleManager::Instance()->GuildRaidBossTotalDamage = 1500;

    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(8112);
    CWebRES_DungeonComplete answer;
    answer.DungeonID = 8112;
    // Equal to the battle's tally, so no message about a difference gets in the way.
    answer.TotalDamage = 1500;
    answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
    const Handle<CUIResultWindow> window = Ui().GetUI<CUIResultWindow>();
    window->SetRewardData(answer);
    window->Open(true);
    Play({"seconds 4", "wait m_ResultGuildRaid/Kill1", "expect m_ResultGuildRaid/m_HPText \"0/5,000\""});
    // The killed boss is handed to the guild data as the same object, and its stored health is set
    // to 0. Both are cleared below, as they outlast the test.
    EXPECT_EQ(CPlayer::Guild().m_KillSubBossInfo, raid->m_SelectBoss);
    EXPECT_EQ(raid->m_SelectBoss->m_nRemainHP, 0);
    CPlayer::Guild().m_KillSubBossInfo = nullptr;
    CPlayer::Guild().m_RaidInfo = nullptr;
}

// A report that matches the battle's tally and leaves the sub-boss standing drains the bar to what is left, 2 s of
// real time after the panel is filled whatever the game's speed, and shows no kill.
TEST_F(ResultPanelsTest, ASubBossLeftStandingDrainsToItsShareWithoutAKill) {
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet, R"(<Row ID="71" GuildRaidID="1" Grade="3" BossMonsterHP="5000"/>)");
    auto raid = MakeShared<CGuildRaidInfo>(CWebRES_GuildRaidInfo());
    raid->m_SelectBoss = MakeShared<CGuildRaidBossInfo>();
    raid->m_SelectBoss->m_GradeTemplet = GuildTables::Instance().GetGuildRaidGradeTemplet(71);
    raid->m_SelectBoss->m_nRemainHP = 1200;
    raid->m_SelectBoss->m_strCharacterName = "Warden";
    CPlayer::Guild().m_RaidInfo = raid;
    // Set as if the boss had been killed before; a new report that leaves it standing has to clear
    // this.
    CPlayer::Guild().m_KillSubBossInfo = raid->m_SelectBoss;
    // Matches the 500 passed to Set, and so no message box is expected.
    CBattleManager::Instance()->GuildRaidBossTotalDamage = 500;

    OpenResult(Story, true);
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8112" DungeonMode="DM_GUILD_RAID_SUB_BOSS"/>)");
    const Handle<Node> node = Find("m_ResultGuildRaid");
    node->SetActive(true);
    // At half speed a drain measured in game time would come later, which makes the clock used
    // visible.
    Time::SetScale(0.5f);
    node->GetComponent<CUIResultGuildRaid>()->Set(StageTables::Instance().GetDungeonTemplet(8112), 90, 0, 500, 10, 0,
                                                  700);
    EXPECT_EQ(CPlayer::Guild().m_KillSubBossInfo, nullptr) << "the last kill is forgotten";
    // After 1.5 seconds the old 1,200 must still stand, and three seconds later the drain has
    // ended at 700.
    Play({"seconds 1.5", "expect m_ResultGuildRaid/m_HPText \"1,200/5,000\"",
          "expect m_ResultGuildRaid/m_SubBossNameGradeText \"Warden(" + GetML("SYS_GUILD_RAID_GRADE", 3) + ")\"",
          "seconds 3", "expect m_ResultGuildRaid/m_HPText \"700/5,000\""});
    // Put back before the checks, since a failing ASSERT or a later test should not run at half
    // speed.
    Time::SetScale(1);
    EXPECT_FALSE(Ui().IsOpen<CUIMessageBox>());
    EXPECT_FALSE(Shown("m_ResultGuildRaid/Kill1"));
    // 700 of 5,000 is 0.14. The record of the boss itself still holds 1,200: with the boss
    // standing, the panel draws the new health without storing it.
    EXPECT_FLOAT_EQ(node->FindByName("m_CurrentHpRateImage")->GetComponent<Slider>()->Value(), 0.14f);
    EXPECT_EQ(raid->m_SelectBoss->m_nRemainHP, 1200);
    CPlayer::Guild().m_RaidInfo = nullptr;
}

TEST_F(ResultPanelsTest, TheLevelGaugeFillsAtItsPaceAndEndsOnTheShareOfTheLevel) {
    // Level 2 runs from 1,000 to 3,000, so 1,150 experience is 150 into a span of 2,000.
    LoadRows(TEMPLET_TYPE::ExpCharacterTemplet, R"(<Row ID="1" Level="1" TotalExp="0"/>
        <Row ID="2" Level="2" TotalExp="1000"/> <Row ID="3" Level="3" TotalExp="3000"/>
        <Row ID="4" Level="4" TotalExp="6000"/>)");
    const Shared<CCharacterData> hero =
        CPlayer::CharacterInventory().CreateCharacter({.UID = 91, .ID = 2000001, .Level = 2, .Exp = 1150});
    ASSERT_TRUE(hero);
    OpenResult(Story, true);
    const Handle<Node> page = Find("m_ResultReward");
    ASSERT_TRUE(page);
    // The level tiles are on the reward page, which a story result does not show until its page is
    // turned; here it is switched on by hand.
    page->SetActive(true);
    const Handle<Node> member = Node::FindAnywhere("Member1");
    ASSERT_TRUE(member);
    const Handle<CUICharacterLevelCtr> tile = member->GetComponent<CUICharacterLevelCtr>();
    const Handle<Slider> gauge = member->FindByName("m_ExpGageSlider")->GetComponent<Slider>();
    // 150 gained: a hundred a second.
    tile->SetData(hero, 0, 150);
    // The gain of 150 starts from exactly 1,000, the foot of the level. After one second 100 of it
    // is filled in, after two the full 150, which is a share of 0.075.
    Play({"seconds 1"});
    EXPECT_NEAR(gauge->Value(), 100.0f / 2000, 0.01f);
    Play({"seconds 1"});
    EXPECT_FLOAT_EQ(gauge->Value(), 150.0f / 2000);
    EXPECT_FALSE(member->FindByName("m_LevelUpObj")->IsActive());

    // Across a level: the mark shows, and the gauge ends in the share of the new level.
    tile->SetData(hero, 1, 1150);
    // A gain of 1,150 starts at 0 in level 1 and crosses 1,000. A hundred a second would take over
    // eleven seconds, yet 2.5 must be enough, so a large gain has to run faster.
    Play({"seconds 2.5"});
    EXPECT_TRUE(member->FindByName("m_LevelUpObj")->IsActive());
    EXPECT_FLOAT_EQ(gauge->Value(), 150.0f / 2000);
}

// A character that reached its cap ends full with the cap's mark only; nothing gained shows the share at once. In an
// event dungeon each character shows its own bonus, and none without one.
TEST_F(ResultPanelsTest, TheLevelGaugeEndsFullAtTheCapAndAnEventShowsEachCharactersBonus) {
    LoadRows(TEMPLET_TYPE::ExpCharacterTemplet, R"(<Row ID="1" Level="1" TotalExp="0"/>
        <Row ID="2" Level="2" TotalExp="1000"/> <Row ID="3" Level="3" TotalExp="3000"/>
        <Row ID="4" Level="4" TotalExp="6000"/>)");
    const Shared<CCharacterData> capped =
        CPlayer::CharacterInventory().CreateCharacter({.UID = 92, .ID = 2000001, .Level = 3, .Exp = 3000});
    const Shared<CCharacterData> other =
        CPlayer::CharacterInventory().CreateCharacter({.UID = 93, .ID = 2000002, .Level = 2, .Exp = 1150});
    ASSERT_TRUE(capped && other);
    // The cap is set to the level already reached, 3, although the table goes on to level 4.
    capped->MaxLevel = 3;
    OpenResult(Story, true);
    // Loaded after the story result is open; the scene is then pointed at the event dungeon, from
    // whose area the bonus is found.
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="8140" DungeonMode="DM_EVENT" AreaID="61"/>)");
    // Heroes and bonus values are two lists that go together by position, here 2000001 with 20.
    LoadRows(TEMPLET_TYPE::EventDungeonChapterTemplet,
             R"(<Row ID="1" AreaID="61" EndDate="2031-01-01" BonusCharIDsList="2000001" BonusValues="20"/>)");
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(8140);
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Dungeon);
    const Handle<Node> page = Find("m_ResultReward");
    page->SetActive(true);
    const Handle<Node> member = Node::FindAnywhere("Member1");
    const Handle<CUICharacterLevelCtr> tile = member->GetComponent<CUICharacterLevelCtr>();
    const Handle<Slider> gauge = member->FindByName("m_ExpGageSlider")->GetComponent<Slider>();

    // One level was gained, but at the cap the mark for the maximum takes the place of the
    // level-up mark, and the bar is full instead of standing at the foot of level 3.
    tile->SetData(capped, 1, 2000);
    Play({"seconds 3"});
    EXPECT_FLOAT_EQ(gauge->Value(), 1);
    EXPECT_TRUE(member->FindByName("m_MaxLevelObj")->IsActive());
    EXPECT_FALSE(member->FindByName("m_LevelUpObj")->IsActive());
    EXPECT_TRUE(member->FindByName("m_EventBonusObj")->IsActive());
    EXPECT_EQ(member->FindByName("m_EventBonusText")->GetComponent<Text>()->GetText(), "20%");

    tile->SetData(other, 0, 0);
    // Read without a frame in between: with nothing gained the share is set at once. The marks and
    // the bonus of the capped hero have to be gone from the reused tile too.
    EXPECT_FLOAT_EQ(gauge->Value(), 150.0f / 2000);
    EXPECT_FALSE(member->FindByName("m_MaxLevelObj")->IsActive());
    EXPECT_FALSE(member->FindByName("m_LevelUpObj")->IsActive());
    EXPECT_FALSE(member->FindByName("m_EventBonusObj")->IsActive());
}

// The repeatable modes sum their rewards up in a popup: gold by its kind, items by their kind and id, the daily bonus
// after them and named in the title; the raids open none without a daily bonus, and converted items change in place.
TEST_F(ResultWindowTest, TheRewardPageSumsTheRepeatableModesRewardsUpInAPopup) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="8101" DungeonMode="DM_NORMAL"/> <Row ID="8140" DungeonMode="DM_GOLD"/>
        <Row ID="8141" DungeonMode="DM_EXP"/> <Row ID="8142" DungeonMode="DM_RAID_1"/>)");
    using enum UI_REWARD_ITEM_TYPE;
    using enum REWARD_TYPE;
    constexpr int Notes = 21001;
    // Makes a reward line; first marks it as a first-clear reward, which a sum must not carry on.
    const auto line = [](UI_REWARD_ITEM_TYPE type, int id, int64_t value, REWARD_TYPE reward, bool first = false) {
        const auto made = CUIRewardInfo::OfType(type, id, value, false);
        made->m_eRewardType = reward;
        made->m_bFirstReward = first;
        return made;
    };
    // Inside this test the name hides the fixture's Shown function, so nodes are looked up in
    // other ways here.
    struct Shown {
        UI_REWARD_ITEM_TYPE type;
        int64_t value;
        bool operator==(const Shown&) const = default;
    };
    // popup is empty where no popup may open, which is different from a popup without lines.
    struct Case {
        int dungeon;
        RewardInfoList lines;
        std::optional<std::vector<Shown>> popup;
        std::string title;
    };
    const std::string total = GetML("SYS_DUNGEON_CLEAR_TOTAL_REWARD");
    // For 8140 the normal gold is 100 + 50 = 150, the kill items 3 + 4 = 7 as plain items, the
    // mask gold 10 + 5 = 15 with the early-clear gold in it, and the daily 20 stays apart at the
    // end; character experience is left out. For 8141 the first-clear and normal items merge to 2
    // + 3 = 5. The raid has no daily bonus and so no popup.
    const Case cases[] = {
        {8140,
         {line(UIT_CREDIT, 0, 100, RT_NORMAL), line(UIT_KILL_EXP, Notes, 3, RT_TOTAL),
          line(UIT_KILL_GOLD_MASK, 0, 10, RT_SPAWN_BONUS), line(UIT_CREDIT, 0, 50, RT_NORMAL),
          line(UIT_KILL_EXP, Notes, 4, RT_TOTAL), line(UIT_EARLY_CLAER_CREDIT, 0, 5, RT_FIRST),
          line(UIT_CREDIT, 0, 20, RT_DAILY_BONUS), line(UIT_CHAR_EXP, 0, 900, RT_TOTAL)},
         std::vector<Shown>{{UIT_CREDIT, 150}, {UIT_ITEM, 7}, {UIT_KILL_GOLD_MASK, 15}, {UIT_CREDIT, 20}},
         total + " + " + GetML("SYS_DIALY_BONUS_CREDIT")},
        {8141,
         {line(UIT_ITEM, Notes, 2, RT_FIRST, true), line(UIT_CREDIT, 0, 30, RT_NORMAL),
          line(UIT_ITEM, Notes, 3, RT_NORMAL)},
         std::vector<Shown>{{UIT_ITEM, 5}, {UIT_CREDIT, 30}},
         total},
        {8142, {line(UIT_CREDIT, 0, 30, RT_NORMAL), line(UIT_ITEM, Notes, 3, RT_NORMAL)}, std::nullopt, ""},
    };
    const Handle<CUIResultWindow> window = OpenResult(Story, true);
    const Handle<CUIResultReward> page = window->GetNode()->GetComponentInChildren<CUIResultReward>(true);
    ASSERT_TRUE(page);
    for (const Case& c : cases) {
        page->GetNode()->SetActive(true);
        auto answer = MakeShared<CWebRES_DungeonComplete>();
        answer->DungeonID = c.dungeon;
        answer->RewardInfos = c.lines;
        // SetRewardItem returns the steps of the page, and Run has them carried out over the
        // following frames.
        page->Run(page->SetRewardItem(answer));
        Play({"seconds 6"});
        const Handle<CUIRewardPopup> popup = Ui().GetUI<CUIRewardPopup>();
        ASSERT_EQ(Ui().IsOpen<CUIRewardPopup>(), c.popup.has_value()) << c.dungeon;
        if (!c.popup) continue;
        std::vector<Shown> shown;
        for (const auto& each : popup->RewardInfos()) {
            shown.push_back({each->m_eType, each->m_nValue});
            EXPECT_FALSE(each->m_bFirstReward) << c.dungeon << " a sum is no first-clear reward";
        }
        EXPECT_EQ(shown, *c.popup) << c.dungeon;
        EXPECT_EQ(popup->GetNode()->FindByName("Title")->GetComponent<Text>()->GetText(), c.title) << c.dungeon;
        popup->Close();
        Play({"seconds 1"});
    }

    // During a repeat run the gold and experience dungeons keep their sums to themselves.
    CRepeatBattleManager::IsRepeatBattle = true;
    for (const int dungeon : {8140, 8141}) {
        auto answer = MakeShared<CWebRES_DungeonComplete>();
        answer->DungeonID = dungeon;
        // Lines of this kind gave a popup in the loop above, so the repeat run is the reason for
        // its absence.
        answer->RewardInfos = {line(UIT_CREDIT, 0, 100, RT_NORMAL), line(UIT_ITEM, Notes, 3, RT_NORMAL)};
        page->Run(page->SetRewardItem(answer));
        Play({"seconds 6"});
        EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>()) << dungeon;
    }
    CRepeatBattleManager::IsRepeatBattle = false;

    // Sold or dissolved on arrival: an item that came without a UID changes in place, no popup opens without a
    // daily bonus, and the mission feed hears how many were converted, none included.
    TaskRecorder recorder;
    // The recorder is a local registered with a singleton, so it is removed again before the test
    // ends.
    CContentTaskManager::Instance().AddContentManager(recorder);
    struct Converted {
        uint8_t option;
        uint64_t heldUID;
        CONTENT_TASK_TYPE task;
        int count;
    };
    // Option 2 sells and option 1 dissolves. The first item has no UID and is converted, count 1.
    // The second already has UID 77 and stays as it is, and the task is still reported, with a
    // count of 0.
    for (const Converted& c : {Converted{2, 0, CONTENT_TASK_TYPE::CTT_ITEM_SELL, 1},
                               Converted{1, 77, CONTENT_TASK_TYPE::CTT_ITEM_DISSOLVE, 0}}) {
        // The recorder keeps what it heard, so it is emptied to leave only this case's report for
        // the comparison.
        recorder.Checked.clear();
        CPlayer::ItemInventory().SetItemConvertOption(WSItemConvertOptionData{.ConvertType = c.option});
        auto answer = MakeShared<CWebRES_DungeonComplete>();
        answer->DungeonID = 8142;
        answer->RewardInfos = {line(UIT_ITEM, Notes, 3, RT_NORMAL)};
        answer->RewardInfos[0]->m_nItemUId = int64_t(c.heldUID);
        page->Run(page->SetRewardItem(answer));
        Play({"seconds 4"});
        EXPECT_EQ(answer->RewardInfos[0]->m_bChangeReward, c.heldUID == 0) << int(c.option);
        EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>()) << int(c.option);
        EXPECT_EQ(recorder.Checked, (std::map<CONTENT_TASK_TYPE, int>{{c.task, c.count}})) << int(c.option);
    }
    CContentTaskManager::Instance().RemoveContentManager(recorder);
    // No option at all is the state to leave behind; otherwise later rewards would still be
    // converted.
    CPlayer::ItemInventory().SetItemConvertOption(std::nullopt);
}

}  // namespace result_window
