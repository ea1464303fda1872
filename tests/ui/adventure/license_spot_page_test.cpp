#include "ui/adventure/license_main.h"

#include "base/format.h"
#include "data/archive/archive_records.h"
#include "data/archive/archive_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_tables.h"
#include "data/table_test.h"
#include "drive/screen.h"
#include "engine/ui/control.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/contents/adventure_license.h"
#include "player/player.h"
#include "ui/adventure/license_popups.h"
#include "ui/adventure/license_spots.h"
#include "ui/display/description_texts.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/team/dungeon_team.h"

namespace {

using LicenseSpotPageTest = LobbyUITest;

// The map holds as many spot objects as its picture has places; a week with more bosses makes more, and those
// beyond the places stand at the map's origin.
TEST_F(LicenseSpotPageTest, AWeekWithMoreBossesThanTheMapHasSpotsMakesMoreSpots) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="1" Name="SYS_OK" DungeonMode="DM_ADVENTURE_MISSION"
        LevelMin="1" LevelMax="3" DungeonGroupID="5" SpotPositionStr="200,24/520,-24" MapWithd="2400" AdventureLevelIcon="icon_licence_1"/>)");
    std::string dungeons;
    std::vector<WSAdventureDungeonData> states;
    for (int id = 1; id <= 8; ++id) {
        dungeons += Format(
            R"(<Row ID="{0}" GroupID="5" Level="1" DungeonID="7987001" DungeonLevel="15" BossHP="100" BossLimitCount="3"
            BossRewardID="7987201" ImageStr="LICENCE_BOSS_1"/>)",
            id);
        states.push_back({.AdventureDungeonID = id, .HP = 100});
    }
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, dungeons);
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.Clear();
    license.Init(WSAdventureData{.AdventureID = 1, .DungeonLevel = 1}, states);

    Ui().GetUI<CUIAdventureLicenseMain>()->Open();
    Play({"wait CUIAdventureLicenseMain/InfoTab", "tap CUIAdventureLicenseMain/SpotTab"});
    std::vector<Vec2> shown;
    for (const auto& spot :
         Ui().GetUI<CUIAdventureLicenseMain>()->GetNode()->GetComponentsInChildren<CUIAdventureLicenseSpotBattleItem>())
        shown.push_back(spot->GetNode()->GetComponent<RectTransform>()->AnchoredPosition());
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[1], (Vec2{520, -24}));
    EXPECT_EQ(shown[7], (Vec2{0, 0}));
}

// Back from the battle that beat the chosen boss: the map opens without a panel, and a moment later brings the boss to
// 180 from its left edge and plays its beaten mark. The other bosses still stand, so nothing sinks.
TEST_F(LicenseSpotPageTest, ABossBeatenInTheLastBattleIsBroughtToTheMiddleAndMarkedWithoutItsPanel) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="1" Name="SYS_OK" DungeonMode="DM_ADVENTURE_MISSION"
        LevelMin="1" LevelMax="3" DungeonGroupID="5" SpotPositionStr="200,24/520,-24/840,24" MapWithd="2400"
        AdventureLevelIcon="icon_licence_1"/>)");
    std::string dungeons;
    for (int id = 1; id <= 3; ++id)
        dungeons += Format(
            R"(<Row ID="{0}" GroupID="5" Level="1" DungeonID="7987001" DungeonLevel="15" BossHP="100" BossLimitCount="3"
            BossRewardID="7987201" ImageStr="LICENCE_BOSS_1"/>)",
            id);
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, dungeons);
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.Clear();
    license.Init(WSAdventureData{.AdventureID = 1, .DungeonLevel = 1}, {{.AdventureDungeonID = 1, .HP = 100},
                                                                        {.AdventureDungeonID = 2, .HP = 0},
                                                                        {.AdventureDungeonID = 3, .HP = 100}});
    license.SetSelectSpotData(2, 0, true);

    const auto main = Ui().GetUI<CUIAdventureLicenseMain>();
    main->Open();
    Play({"wait CUIAdventureLicenseMain/BossSpot2", "gone CUIAdventureLicenseMain/BossPanel",
          "gone CUIAdventureLicenseMain/BossSpot2/Beaten"});
    const auto content = main->GetNode()->FindByName("Map")->FindByName("Content")->GetComponent<RectTransform>();
    EXPECT_EQ(content->AnchoredPosition().x, 0) << "the map waits a moment";
    Play({"seconds 0.5", "wait CUIAdventureLicenseMain/BossSpot2/Beaten", "gone CUIAdventureLicenseMain/BossPanel"});
    EXPECT_EQ(content->AnchoredPosition().x, 180 - 520);
    EXPECT_EQ(main->GetNode()->FindByName("BossSpot1")->GetComponent<RectTransform>()->AnchoredPosition().y, 24)
        << "no set sinks while bosses stand";
    EXPECT_EQ(license.m_nSelectedAdventureDungeonID, 0) << "the page has taken the choice over";
}

// The week's bosses are all beaten at the top stage and the week is played: the window opens at once on the licence's
// own tab, the map shows its all-clear mark with the bosses in place, and a reset has nothing left to renew.
TEST_F(LicenseSpotPageTest, AWeekDoneAtTheTopStageOpensWithoutARequestAndRenewsNothing) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="1" Name="SYS_OK" DungeonMode="DM_ADVENTURE_MISSION"
        LevelMin="1" LevelMax="3" DungeonGroupID="5" SpotPositionStr="200,24/520,-24" MapWithd="2400"
        AdventureLevelIcon="icon_licence_1"/>)");
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(<Defaults GroupID="5" Level="3" DungeonID="7987001"
        DungeonLevel="15" BossHP="100" BossLimitCount="3" BossRewardID="7987201" ImageStr="LICENCE_BOSS_1"/>
        <Row ID="1"/> <Row ID="2"/>)");
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.Clear();
    license.Init(WSAdventureData{.AdventureID = 1, .DungeonLevel = 3, .WeeklyPlay = 1},
                 {{.AdventureDungeonID = 1, .HP = 0}, {.AdventureDungeonID = 2, .HP = 0}});

    const auto main = Ui().GetUI<CUIAdventureLicenseMain>();
    main->Open();
    Play({"wait CUIAdventureLicenseMain/InfoTab", "gone CUIAdventureLicenseMain/AllClear"});
    EXPECT_TRUE(Service.Requests("adventure/dungeon/open").empty());
    Play({"tap CUIAdventureLicenseMain/SpotTab", "wait CUIAdventureLicenseMain/AllClear", "seconds 2"});
    EXPECT_EQ(main->GetNode()->FindByName("BossSpot1")->GetComponent<RectTransform>()->AnchoredPosition().y, 24)
        << "a finished week at the top stage does not sink";
    EXPECT_TRUE(Service.Requests("adventure/dungeon/open").empty());

    Play({"tap CUIAdventureLicenseMain/ResetButton",
          "expect CUIMessageBox \"" + GetML("SYS_MISSION_LICENSE_COMPLETE_RESET") + "\""});
    EXPECT_TRUE(Service.Requests("adventure/dungeon/refresh").empty());
}

// Two of the week's three bosses still stand: a reset renews two spots at two prices. Without the crystals for it the
// player is told so and nothing goes out; with them the renewal is asked for.
TEST_F(LicenseSpotPageTest, AResetPricesEachUnbeatenSpotAndNeedsTheCrystalsForThem) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="1" Name="SYS_OK" DungeonMode="DM_ADVENTURE_MISSION"
        LevelMin="1" LevelMax="3" DungeonGroupID="5" SpotPositionStr="200,24/520,-24/840,24" MapWithd="2400"
        AdventureLevelIcon="icon_licence_1"/>)");
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(<Defaults GroupID="5" Level="1" DungeonID="7987001"
        DungeonLevel="15" BossHP="100" BossLimitCount="3" BossRewardID="7987201" ImageStr="LICENCE_BOSS_1"/>
        <Row ID="1"/> <Row ID="2"/> <Row ID="3"/>)");
    const int64_t price =
        2 * GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::ADVENTURE_DUNGEON_RESET_COST);
    ASSERT_GT(price, 0);
    // The box adds, on a line of its own, how many paid crystals the price takes while the free ones fall short.
    const std::string question = Format(GetML("SYS_ADVENTURE_LICENSE_MISSION_RESET_DESC"), 2, price);
    const std::string shortByOne = question + "\n" + GetML("SYS_GEM_FREE_USE", 1);
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.Clear();
    license.Init(WSAdventureData{.AdventureID = 1, .DungeonLevel = 1}, {{.AdventureDungeonID = 1, .HP = 40},
                                                                        {.AdventureDungeonID = 2, .HP = 0},
                                                                        {.AdventureDungeonID = 3, .HP = 100}});
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 0);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, price - 1);
    Service.Answer("adventure/dungeon/refresh", R"({"AdventureInfo":{"AdventureID":1,"DungeonLevel":1},
        "AdventureDungeonList":[{"AdventureDungeonID":1,"HP":100},{"AdventureDungeonID":2,"HP":100},
        {"AdventureDungeonID":3,"HP":100}]})");

    Ui().GetUI<CUIAdventureLicenseMain>()->Open();
    Play({"wait CUIAdventureLicenseMain/InfoTab", "tap CUIAdventureLicenseMain/SpotTab",
          "tap CUIAdventureLicenseMain/ResetButton", "expect CUIMessageBox \"" + shortByOne + "\"",
          "tap CUIMessageBox/Yes", "expect CUIMessageBox \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\"", "seconds 3",
          "gone CUIMessageBox"});
    EXPECT_TRUE(Service.Requests("adventure/dungeon/refresh").empty());

    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, price);
    Play({"tap CUIAdventureLicenseMain/ResetButton", "expect CUIMessageBox \"" + question + "\"",
          "tap CUIMessageBox/Yes"});
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("adventure/dungeon/refresh").empty(); }));
    EXPECT_EQ(Service.Requests("adventure/dungeon/refresh").size(), 1u);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 0);
}

// A rank-up challenge fails once its boss has been entered as often as it allows and still stands; a boss that has
// not been entered yet has not failed. The failure box's close asks the server to start the challenge over, and the
// renewed challenge is not found failed again.
TEST_F(LicenseSpotPageTest, AChallengeWhoseBossWasEnteredUpStillStandingFailsAndStartsOver) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="2" Name="SYS_OK" DungeonMode="DM_ADVENTURE_CHALLENGE"
        LevelMin="1" LevelMax="1" DungeonGroupID="6" SpotPositionStr="200,24" MapWithd="2400"
        AdventureLevelIcon="icon_licence_2"/>)");
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(<Row ID="9" GroupID="6" Level="1" DungeonID="7987001"
        DungeonLevel="15" BossHP="100" BossLimitCount="3" BossRewardID="7987201" ImageStr="LICENCE_BOSS_4"/>)");
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.Clear();
    license.Init(WSAdventureData{.AdventureID = 2, .DungeonLevel = 1},
                 {{.AdventureDungeonID = 9, .HP = 100, .PlayCount = 0}});
    EXPECT_FALSE(license.IsFailChallenge()) << "not entered yet";
    license.Init(WSAdventureData{.AdventureID = 2, .DungeonLevel = 1},
                 {{.AdventureDungeonID = 9, .HP = 0, .PlayCount = 3}});
    EXPECT_FALSE(license.IsFailChallenge()) << "beaten with its last entry";
    license.Init(WSAdventureData{.AdventureID = 2, .DungeonLevel = 1},
                 {{.AdventureDungeonID = 9, .HP = 30, .PlayCount = 3}});
    ASSERT_TRUE(license.IsFailChallenge());
    Service.Answer("adventure/dungeon/challenge/fail", R"({"AdventureInfo":{"AdventureID":2,"DungeonLevel":1},
        "AdventureDungeonList":[{"AdventureDungeonID":9,"HP":100,"PlayCount":0}]})");

    Ui().GetUI<CUIAdventureLicenseMain>()->Open();
    Play({"wait CUIAdventureLicenseMain/InfoTab", "tap CUIAdventureLicenseMain/SpotTab",
          "expect CUIMessageBox \"" + GetML("SYS_ADVENTURE_LICENSE_RANK_CHALLENGE_FAIL") + "\""});
    EXPECT_TRUE(Service.Requests("adventure/dungeon/challenge/fail").empty()) << "sent as the box closes";
    Play({"tap CUIMessageBox/Yes"});
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("adventure/dungeon/challenge/fail").empty(); }));
    Play({"seconds 1", "gone CUIMessageBox"});
    EXPECT_FALSE(license.IsFailChallenge());
}

// A rank-up challenge's boss is locked over the share of its missions not yet done: with one of two done, over half of
// its picture. A tap on it says why and opens no panel. The mission done shows its mark; the other one, completed,
// its red dot, and its panel claims it alone, with no reward popup and no shortcut for a mission without one. With
// both done the boss opens.
TEST_F(LicenseSpotPageTest, AChallengesBossIsLockedOverItsMissionsLeftUntilTheirClaims) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="2" Name="SYS_OK" DungeonMode="DM_ADVENTURE_CHALLENGE"
        LevelMin="1" LevelMax="1" DungeonGroupID="6" SpotPositionStr="120,-24/310,24/500,-24" MapWithd="2400"
        AdventureLevelIcon="icon_licence_2"/>)");
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(<Row ID="9" GroupID="6" Level="1" DungeonID="7987001"
        DungeonLevel="15" BossHP="100" BossLimitCount="3" BossRewardID="7987201" ImageStr="LICENCE_BOSS_4"/>)");
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.Clear();
    license.Init(WSAdventureData{.AdventureID = 2, .DungeonLevel = 1}, {{.AdventureDungeonID = 9, .HP = 100}});
    CAdventureLicenseMissionManager& missions = CAdventureLicenseMissionManager::Instance();
    missions.Initialize();
    const auto tasks = missions.GetMissionTaskDatas();
    ASSERT_EQ(tasks.size(), 2u) << "the sample challenge's two missions";
    missions.SetDone({tasks[0]->MissionTaskID()});
    tasks[1]->TaskStatus = MISSION_TASK_STATUS::MST_COMPLETED;
    tasks[1]->CurrentValue = tasks[1]->Templet->Value;
    ASSERT_EQ(tasks[1]->Templet->ShortcutMenu, MENU_STATE::NONE);
    Service.Answer("mission/taskReward", "{}");

    Ui().GetUI<CUIAdventureLicenseMain>()->Open();
    Play({"wait CUIAdventureLicenseMain/InfoTab", "tap CUIAdventureLicenseMain/SpotTab",
          "wait CUIAdventureLicenseMain/BossSpot1/Press/LockMask/LockedBoss",
          "wait CUIAdventureLicenseMain/MissionSpot1/Press/Done",
          "gone CUIAdventureLicenseMain/MissionSpot2/Press/Done", "seconds 0.5"});
    const auto mask = Node::FindAnywhere("CUIAdventureLicenseMain/BossSpot1/Press/LockMask")->GetRect();
    EXPECT_EQ(mask->SizeDelta().y, 60) << "half of the boss's 120";
    Play({"tap CUIAdventureLicenseMain/BossSpot1/Press",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_ADVENTURE_LICENSE_RANK_CHALLENGE_DESC_01") + "\"",
          "gone CUIAdventureLicenseMain/BossPanel", "seconds 2.5"});

    const std::string target = std::to_string(tasks[1]->Templet->Value);
    Play({"wait CUIAdventureLicenseMain/MissionSpot2/Press/RedDot", "tap CUIAdventureLicenseMain/MissionSpot2/Press",
          "expect CUIAdventureLicenseMain/MissionPanel/ProgressText " + target + "/" + target,
          "gone CUIAdventureLicenseMain/MissionPanel/Shortcut", "tap CUIAdventureLicenseMain/MissionPanel/Claim",
          "gone CUIAdventureLicenseMain/MissionPanel",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_ADVENTURE_LICENSE_CHALLENGE_BOSS_OPEN") + "\"",
          "gone CUIAdventureLicenseMain/BossSpot1/Press/LockMask/LockedBoss", "gone CUIRewardPopup"});
    const auto claims = Service.Requests("mission/taskReward");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]["Type"].AsInt64(), int(MISSION_CATEGORY_TYPE::MCT_ADVENTURE_ADVANCEMENT));
    ASSERT_EQ(claims[0]["TaskIDList"].AsArray().size(), 1u);
    EXPECT_EQ(claims[0]["TaskIDList"].AsArray()[0].AsInt64(), tasks[1]->MissionTaskID());
    missions.Initialize();
}

// Two level rewards are due at once: a tap on either claims both in one request, and the strip then shows both
// taken.
TEST_F(LicenseSpotPageTest, OneClaimTakesEveryLevelRewardThatIsDue) {
    const int category = int(MISSION_CATEGORY_TYPE::MCT_ADVENTURE_LEVEL);
    std::string tasks;
    for (const int id : {7987501, 7987502, 7987503, 7987504})
        tasks += Format(R"({0}{{"Type":{1},"TaskGroupID":{2},"TaskRank":1}})", tasks.empty() ? "" : ",", category, id);
    CContentTaskManager::Instance().Initialize();
    Service.Answer("mission/info", "{\"TaskList\":[" + tasks + "]}");
    const auto loaded = CNetwork::Request(CWebREQ_MissionInfo{});
    ASSERT_TRUE(StepUntil([&] { return loaded.IsDone(); }));
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="1" Name="SYS_OK" DungeonMode="DM_ADVENTURE_MISSION"
        LevelMin="1" LevelMax="3" DungeonGroupID="5" SpotPositionStr="200,24" MapWithd="2400"
        AdventureLevelIcon="icon_licence_1"/>)");
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(<Row ID="1" GroupID="5" Level="1" DungeonID="7987001"
        DungeonLevel="15" BossHP="100" BossLimitCount="3" BossRewardID="7987201" ImageStr="LICENCE_BOSS_1"/>)");
    // Licence levels 1 to 3 of the first grade are reached: the rewards waiting for levels 2 and 3 are due.
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.Clear();
    license.Init(WSAdventureData{.AdventureID = 1, .Exp = 250, .DungeonLevel = 1},
                 {{.AdventureDungeonID = 1, .HP = 100}});
    Service.Answer("mission/taskReward", R"({"ResultInfoList":[]})");

    Ui().GetUI<CUIAdventureLicenseMain>()->Open();
    Play({"wait CUIAdventureLicenseMain/InfoTab", "wait CUIAdventureLicenseMain/LevelRewards/Claim[1]",
          "tap CUIAdventureLicenseMain/LevelRewards/Claim[1]"});
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("mission/taskReward").empty(); }));
    const Json sent = Service.Last("mission/taskReward");
    EXPECT_EQ(sent["Type"], Json(category));
    ASSERT_EQ(sent["TaskIDList"].AsArray().size(), 2u);
    EXPECT_EQ(sent["TaskIDList"].AsArray()[0], Json(7987501));
    EXPECT_EQ(sent["TaskIDList"].AsArray()[1], Json(7987502));
    Play({"seconds 1", "gone CUIAdventureLicenseMain/LevelRewards/Claim"});
}

// The licence's own tab names the player as typed, the level with its mark at the grade's last one, the level's name
// and the experience of the current step; a rank-up challenge shows neither level nor experience.
TEST_F(LicenseSpotPageTest, TheInfoTabShowsTheLevelAndItsStepAndNoneInAChallenge) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="1" Name="SYS_OK" DungeonMode="DM_ADVENTURE_MISSION"
        LevelMin="1" LevelMax="3" DungeonGroupID="5" SpotPositionStr="200,24" MapWithd="2400"
        AdventureLevelIcon="icon_licence_1"/>
        <Row ID="2" Name="SYS_CANCEL" DungeonMode="DM_ADVENTURE_CHALLENGE" LevelMin="1" LevelMax="1"
        DungeonGroupID="5" SpotPositionStr="200,24" MapWithd="2400" AdventureLevelIcon="icon_licence_2"/>)");
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(<Row ID="1" GroupID="5" Level="1" DungeonID="7987001"
        DungeonLevel="15" BossHP="100" BossLimitCount="3" BossRewardID="7987201" ImageStr="LICENCE_BOSS_1"/>)");
    const std::string name = CPlayer::HeroName();
    CPlayer::SetHeroName("SYS_OK");  // a name that is also a text key
    CAdventureLicense& license = CPlayer::AdventureLicense();
    const auto show = [&](uint8_t adventure, int exp) {
        license.Clear();
        license.Init(WSAdventureData{.AdventureID = adventure, .Exp = exp, .DungeonLevel = 1},
                     {{.AdventureDungeonID = 1, .HP = 100}});
        Ui().GetUI<CUIAdventureLicenseMain>()->Open();
        Play({"wait CUIAdventureLicenseMain/Info/HeroName", "seconds 0.5"});
    };
    const auto text = [](std::string_view name) {
        return Node::FindAnywhere("CUIAdventureLicenseMain/Info/" + std::string(name))->GetComponent<Text>()->GetText();
    };

    show(1, 300);  // level 3 of 5: 250 reached, 450 the next
    EXPECT_EQ(text("HeroName"), "SYS_OK");
    EXPECT_EQ(text("Level"), Format(GetML("SYS_ADVENTURE_LICENSE_RANK"), 3));
    EXPECT_EQ(text("LevelName"), Format(GetML("ADVENTURE_LEVEL_NAME"), 3));
    EXPECT_EQ(text("Exp"), "50/200");

    Ui().GetUI<CUIAdventureLicenseMain>()->CloseUI();
    show(1, 700);  // the grade's last level
    EXPECT_EQ(text("Level"), Format(GetML("SYS_ADVENTURE_LICENSE_RANK"), 5) + "<color=#2babd5>(MAX)</color>");

    Ui().GetUI<CUIAdventureLicenseMain>()->CloseUI();
    show(2, 700);
    // Only shown nodes are found.
    EXPECT_FALSE(Node::FindAnywhere("CUIAdventureLicenseMain/Info/Level"));
    EXPECT_FALSE(Node::FindAnywhere("CUIAdventureLicenseMain/Info/Exp"));
    EXPECT_TRUE(Node::FindAnywhere("CUIAdventureLicenseMain/Info/LevelName"));
    CPlayer::SetHeroName(name);
}

using LicenseTitleTest = LobbyUITest;

// Confirming the title window without a change or cancelling it sends nothing; taking the worn title off and
// confirming sends title 0, and the player wears none once the server agrees.
TEST_F(LicenseTitleTest, OnlyAConfirmedChangeIsSentAndTakingTheWornTitleOffSendsNone) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="1" Name="SYS_OK" DungeonMode="DM_ADVENTURE_MISSION"
        LevelMin="1" LevelMax="3" DungeonGroupID="5" SpotPositionStr="200,24" MapWithd="2400"
        AdventureLevelIcon="icon_licence_1"/>)");
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.Clear();
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(<Row ID="1" GroupID="5" Level="1" DungeonID="7987001"
        DungeonLevel="15" BossHP="100" BossLimitCount="3" BossRewardID="7987201" ImageStr="LICENCE_BOSS_1"/>)");
    license.Init(WSAdventureData{.AdventureID = 1, .DungeonLevel = 1}, {{.AdventureDungeonID = 1, .HP = 100}});
    CPlayer::UserTitleDataList.clear();
    CPlayer::AddUserTitle(7987301);
    CPlayer::AddUserTitle(7987303);
    CUIAdventureLicenseTitleSelectWindow::Wear(7987301);
    Service.Answer("user/changeTitle", "{}");

    Ui().GetUI<CUIAdventureLicenseMain>()->Open();
    Play({"wait CUIAdventureLicenseMain/TitleButton", "tap CUIAdventureLicenseMain/TitleButton",
          "wait CUIAdventureLicenseTitleSelectWindow/Chosen", "tap CUIAdventureLicenseTitleSelectWindow/Confirm",
          "gone CUIAdventureLicenseTitleSelectWindow", "seconds 0.5"});
    EXPECT_TRUE(Service.Requests("user/changeTitle").empty()) << "no change";

    Play({"tap CUIAdventureLicenseMain/TitleButton", "wait CUIAdventureLicenseTitleSelectWindow/Choose",
          "tap CUIAdventureLicenseTitleSelectWindow/Choose", "tap CUIAdventureLicenseTitleSelectWindow/Cancel",
          "gone CUIAdventureLicenseTitleSelectWindow", "seconds 0.5"});
    EXPECT_TRUE(Service.Requests("user/changeTitle").empty()) << "cancelled";
    EXPECT_EQ(CPlayer::SelectedUserTitleID(), 7987301);

    Play({"tap CUIAdventureLicenseMain/TitleButton", "wait CUIAdventureLicenseTitleSelectWindow/Chosen",
          "tap CUIAdventureLicenseTitleSelectWindow/Chosen", "gone CUIAdventureLicenseTitleSelectWindow/Chosen",
          "tap CUIAdventureLicenseTitleSelectWindow/Confirm", "gone CUIAdventureLicenseTitleSelectWindow"});
    ASSERT_TRUE(StepUntil([&] { return CPlayer::SelectedUserTitleID() == 0; }));
    const auto sent = Service.Requests("user/changeTitle");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["TitleID"].AsInt64(), 0);
    CPlayer::UserTitleDataList.clear();
}

// Each title shows how it stands: the worn one its worn mark, another owned one the button to wear it and its own
// colour, with the time left for one that runs out, and one not owned its lock in the locked colour.
TEST_F(LicenseTitleTest, EachTitleShowsWhetherItIsWornOwnedOrLockedAndATimedOnesTimeLeft) {
    CPlayer::UserTitleDataList.clear();
    CPlayer::AddUserTitle(7987301);
    const std::string expiry = CPlayer::ServerTime_RealTime().AddDays(2).ToString("yyyy-MM-dd HH:mm:ss");
    CPlayer::AddUserTitle({WSUserTitleData{.TitleID = 7987302, .ExpiryTime = expiry}}, false);
    CUIAdventureLicenseTitleSelectWindow::Wear(7987301);

    const auto window = Ui().GetUI<CUIAdventureLicenseTitleSelectWindow>();
    window->Open();
    Play({"wait CUIAdventureLicenseTitleSelectWindow/Titles", "seconds 0.5"});
    const auto cellOf = [&](int titleID) -> Handle<Node> {
        const std::string name = GetML(Format("TITLE_{0}", titleID));
        for (const auto& cell :
             window->GetNode()->GetComponentsInChildren<CUIAdventureLicenseTitleSelectScrollCell>()) {
            const auto text = cell->GetNode()->FindByName("Name");
            if (text && text->GetComponent<Text>()->GetText().starts_with(name)) return cell->GetNode();
        }
        return {};
    };
    const auto shown = [](const Handle<Node>& cell, const char* part) {
        const auto node = cell->FindByName(part);
        return node && node->IsActiveInTree();
    };
    struct Case {
        int TitleID;
        bool Chosen, Choose, Locked, TimeLeft;
    };
    for (const Case& c : {Case{7987301, true, false, false, false}, Case{7987302, false, true, false, true},
                          Case{7987303, false, false, true, false}}) {
        const auto cell = cellOf(c.TitleID);
        ASSERT_TRUE(cell) << c.TitleID;
        EXPECT_EQ(shown(cell, "Chosen"), c.Chosen) << c.TitleID;
        EXPECT_EQ(shown(cell, "Choose"), c.Choose) << c.TitleID;
        EXPECT_EQ(shown(cell, "Locked"), c.Locked) << c.TitleID;
        const auto name = cell->FindByName("Name")->GetComponent<Text>();
        EXPECT_EQ(name->GetText().ends_with(")"), c.TimeLeft) << name->GetText();
        const auto title = ArchiveTables::Instance().GetUserNickNameTemplet(c.TitleID);
        EXPECT_EQ(name->GetColor(), c.Locked ? title->LockTextColor() : title->UnLockTextColor()) << c.TitleID;
    }
    Play({"tap CUIAdventureLicenseTitleSelectWindow/Cancel", "gone CUIAdventureLicenseTitleSelectWindow"});
    CPlayer::UserTitleDataList.clear();
}

// A boss whose entries are used up refuses the team window with a word, and offers the paid clear while it still has
// hit points; a beaten one offers neither.
TEST_F(LicenseSpotPageTest, ABossWithItsEntriesUsedUpIsRefusedAndOffersThePaidClearOnlyWhileItStands) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="1" Name="SYS_OK" DungeonMode="DM_ADVENTURE_MISSION"
        LevelMin="1" LevelMax="3" DungeonGroupID="5" SpotPositionStr="200,24/520,-24" MapWithd="2400"
        AdventureLevelIcon="icon_licence_1"/>)");
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(
        <Row ID="1" GroupID="5" Level="1" DungeonID="7987001" DungeonLevel="15" BossHP="100" BossLimitCount="3"
             BossRewardID="7987201" ImageStr="LICENCE_BOSS_1"/>
        <Row ID="2" GroupID="5" Level="1" DungeonID="7987001" DungeonLevel="15" BossHP="100" BossLimitCount="3"
             BossRewardID="7987201" ImageStr="LICENCE_BOSS_1"/>)");
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.Clear();
    license.Init(WSAdventureData{.AdventureID = 1, .DungeonLevel = 1},
                 {{.AdventureDungeonID = 1, .HP = 40, .PlayCount = 3}, {.AdventureDungeonID = 2, .PlayCount = 3}});
    const auto main = Ui().GetUI<CUIAdventureLicenseMain>();
    main->Open();
    Play({"wait CUIAdventureLicenseMain/InfoTab", "tap CUIAdventureLicenseMain/SpotTab", "seconds 0.5"});
    const auto panel = main->GetNode()->GetComponentInChildren<CUIAdventureLicenseSpotBattleInfoItem>(true);
    ASSERT_TRUE(panel);
    const auto offered = [] {
        const auto button = Node::FindAnywhere("CUIAdventureLicenseMain/BossPanel/AutoClear", true);
        return button && button->IsActive();
    };

    panel->Open(ChallengeTables::Instance().GetAdventureDungeonTemplet(1), {}, {});
    EXPECT_TRUE(offered());
    Play({"tap CUIAdventureLicenseMain/BossPanel/Enter", "wait CUIMessageBox", "seconds 0.5"});
    Handle<CUIDungeonTeam> team;
    EXPECT_FALSE(Ui().IsOpen(team));
    EXPECT_EQ(ShownNodes::Find("CUIMessageBox").size(), 1u);

    panel->Open(ChallengeTables::Instance().GetAdventureDungeonTemplet(2), {}, {});
    EXPECT_FALSE(offered()) << "a beaten boss has nothing left to clear";
}

// A boss whose entries are used up is beaten for crystals: a share of its hit points and one more, the one more also
// when the share comes out even. Without the crystals nothing goes out; a clear shows its reward, closes the panel and
// marks the boss beaten, remembered for the map's next opening; a refused clear leaves the panel open and the memory as
// it was.
TEST_F(LicenseSpotPageTest, APaidClearNeedsItsCrystalsAndOnlyAnAnswerBeatsTheBoss) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="1" Name="SYS_OK" DungeonMode="DM_ADVENTURE_MISSION"
        LevelMin="1" LevelMax="3" DungeonGroupID="5" SpotPositionStr="200,24/520,-24" MapWithd="2400"
        AdventureLevelIcon="icon_licence_1"/>)");
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(<Defaults GroupID="5" Level="1" DungeonID="7987001"
        DungeonLevel="15" BossHP="2000" BossLimitCount="3" BossRewardID="7987201" ImageStr="LICENCE_BOSS_1"/>
        <Row ID="1"/> <Row ID="2"/>)");
    ASSERT_EQ(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::ADVENTURE_DUNGEON_CLEAR_COST_RATIO), 500);
    const int64_t price = 1000 / 500 + 1;
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.Clear();
    license.Init(
        WSAdventureData{.AdventureID = 1, .DungeonLevel = 1},
        {{.AdventureDungeonID = 1, .HP = 1000, .PlayCount = 3}, {.AdventureDungeonID = 2, .HP = 1000, .PlayCount = 3}});
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, 0);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, price - 1);
    // One of the price is a paid crystal, which the box says on a line of its own.
    const std::string box =
        Format(GetML("SYS_ADVENTURE_LICENSE_MISSION_BOSS_AUTO_CLEAR_DESC"), CExtension::ToCurrency(1000)) + "\n" +
        GetML("SYS_GEM_FREE_USE", 1);
    constexpr const char* path = "adventure/dungeon/subjugation";
    Service.Answer(path, R"({"AdventureInfo":{"AdventureID":1,"DungeonLevel":1},
        "AdventureDungeonList":[{"AdventureDungeonID":1,"HP":0,"PlayCount":3},
        {"AdventureDungeonID":2,"HP":1000,"PlayCount":3}],
        "RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":500}]}]})");

    Ui().GetUI<CUIAdventureLicenseMain>()->Open();
    Play({"wait CUIAdventureLicenseMain/InfoTab", "tap CUIAdventureLicenseMain/SpotTab",
          "tap CUIAdventureLicenseMain/BossSpot1", "tap CUIAdventureLicenseMain/BossPanel/AutoClear",
          "expect CUIMessageBox \"" + box + "\"", "tap CUIMessageBox/Yes",
          "expect CUIMessageBox \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\"", "seconds 3", "gone CUIMessageBox"});
    EXPECT_TRUE(Service.Requests(path).empty());
    EXPECT_FALSE(license.m_bDungeonClear) << "nothing is remembered";

    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, price);
    Play({"tap CUIAdventureLicenseMain/BossPanel/AutoClear", "tap CUIMessageBox/Yes", "wait CUIRewardPopup"});
    ASSERT_EQ(Service.Requests(path).size(), 1u);
    EXPECT_EQ(Service.Requests(path)[0]["AdventureDungeonID"].AsInt64(), 1);
    EXPECT_TRUE(license.m_bDungeonClear);
    EXPECT_EQ(license.m_nSelectedAdventureDungeonID, 1);
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "gone CUIAdventureLicenseMain/BossPanel",
          "wait CUIAdventureLicenseMain/BossSpot1/Beaten"});

    Service.AnswerNext(path, ServiceReply::Code(1234));
    Play({"tap CUIAdventureLicenseMain/BossSpot2", "tap CUIAdventureLicenseMain/BossPanel/AutoClear",
          "wait CUIMessageBox/Yes"});
    // Pressed without the script, which ends at the error that the refusal logs.
    Node::FindAnywhere("CUIMessageBox/Yes")->GetComponent<Button>()->OnClick.Invoke();
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return Service.Requests(path).size() == 2 && !logged.empty(); }, &logged));
    Step(30);
    const auto panel = Node::FindAnywhere("CUIAdventureLicenseMain/BossPanel", true);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->IsActive()) << "the panel stays open";
    EXPECT_EQ(license.m_nSelectedAdventureDungeonID, 1) << "the boss that the server beat is still the one remembered";
    EXPECT_EQ(license.GetDungeonInfo(2)->m_nRemainHP, 1000);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 0);
}

}  // namespace

namespace {

// The back key closes a boss's panel before it leaves the window, and the boss stays chosen. When the week ends with
// the map open, its countdown goes blank and a box says so; its close takes the player to the lobby.
TEST_F(LicenseSpotPageTest, TheBackKeyClosesThePanelFirstAndTheWeeksEndLeadsToTheLobby) {
    LoadRows(TEMPLET_TYPE::AdventureTemplet, R"(<Row ID="1" Name="SYS_OK" DungeonMode="DM_ADVENTURE_MISSION"
        LevelMin="1" LevelMax="3" DungeonGroupID="5" SpotPositionStr="200,24/520,-24" MapWithd="2400"
        AdventureLevelIcon="icon_licence_1"/>)");
    LoadRows(TEMPLET_TYPE::AdventureDungeonTemplet, R"(<Defaults GroupID="5" Level="1" DungeonID="7987001"
        DungeonLevel="15" BossHP="100" BossLimitCount="3" BossRewardID="7987201" ImageStr="LICENCE_BOSS_1"/>
        <Row ID="1"/> <Row ID="2"/>)");
    CAdventureLicense& license = CPlayer::AdventureLicense();
    license.Clear();
    license.Init(WSAdventureData{.AdventureID = 1, .DungeonLevel = 1},
                 {{.AdventureDungeonID = 1, .HP = 100}, {.AdventureDungeonID = 2, .HP = 100}});
    EnterLobby();
    const DateTime weekly = CPlayer::m_ResetTimeWeekly, before = CPlayer::ServerTime_RealTime();
    const DateTime now(2025, 1, 10, 12);
    CPlayer::SetServerTime(now);
    // The week started seven days ago, less a few seconds.
    CPlayer::m_ResetTimeWeekly = now.AddDays(-7).AddSeconds(4);

    const auto main = Ui().GetUI<CUIAdventureLicenseMain>();
    main->Open();
    Play({"wait CUIAdventureLicenseMain/InfoTab", "tap CUIAdventureLicenseMain/SpotTab",
          "tap CUIAdventureLicenseMain/BossSpot1", "wait CUIAdventureLicenseMain/BossPanel", "back",
          "gone CUIAdventureLicenseMain/BossPanel", "wait CUIAdventureLicenseMain/BossSpot1/Selected"});
    EXPECT_TRUE(main->IsOpen);
    EXPECT_NE(main->GetNode()->FindByName("MissionTime")->GetComponent<Text>()->GetText(), "");

    CPlayer::SetServerTime(now.AddSeconds(5));
    Play({"seconds 2", "expect CUIMessageBox \"" + GetML("SYS_ADVENTURE_LICENSE_MISSION_END") + "\""});
    EXPECT_EQ(main->GetNode()->FindByName("MissionTime")->GetComponent<Text>()->GetText(), "");
    Play({"tap CUIMessageBox/Yes", "gone CUIAdventureLicenseMain", "wait CUILobby"});
    CPlayer::m_ResetTimeWeekly = weekly;
    CPlayer::SetServerTime(before);
}

}  // namespace
