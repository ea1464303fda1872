#include "ui/worldmap/tower.h"

#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/player_prefs.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/ui_test.h"

#include <algorithm>

namespace {

constexpr int FirstFloor = 7950101;
constexpr int ThirdFloor = 7950103;

/// Two floors of the tower of trials cleared this month, ten last month.
struct TowerWindowTest : UITest {
    TowerWindowTest() {
        CNetwork::Instance()->Screen = Screen;
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        CPlayer::SetUserUID(42);
        Service.Answer("dungeon/towerSpawnInfo", R"({"List":{}})");
        const auto tower = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_TOWER);
        WSPveInfo info;
        info.DungeonMode = int(DUNGEON_MODE::DM_TOWER);
        info.DungeonLevel = 2;
        info.MaxLevel = 10;
        tower->PveDatas.push_back(info);
        CDungeonDataManager::Instance().SetPveItems({tower});
        FirstOpeningOfTheDay();
    }
    ~TowerWindowTest() override {
        for (const std::string_view key : {CPlayerPrefs::OPEN_NEW_TOWER, CPlayerPrefs::LAST_ENTER_TOWER})
            CPlayerPrefs::SetInt(key, 0);
        CPlayerPrefs::SetInt("LoginDay", 0);
        CPlayer::SetUserUID(0);
    }

    /// The next opening flies down from the top floor.
    static void FirstOpeningOfTheDay() { CPlayerPrefs::SetInt("LoginDay", 0); }

    Handle<CUITower> Open() {
        const auto window = Ui().GetUI<CUITower>();
        window->OpenDungeonMode(nullptr);
        Play({"wait CUITower/Floors/Floor3", "seconds 0.1"});
        return window;
    }

    Shared<RecordingScreen> Screen = MakeShared<RecordingScreen>();
    ScriptedService Service;
};

TEST_F(TowerWindowTest, AFloorMoveCutShortByAnotherOpeningOrByClosingGivesInputBack) {
    const auto window = Open();
    ASSERT_TRUE(window->IsLocked()) << "the day's fly-down holds the window";

    // Back from a team window while the fly-down still runs: the new opening's move replaces the old one.
    FirstOpeningOfTheDay();
    window->TeamBack(FirstFloor);
    Play({"seconds 0.1"});
    ASSERT_TRUE(window->IsLocked());
    Play({"seconds 4"});
    EXPECT_FALSE(window->IsLocked()) << "the stopped move let go of the window";
    EXPECT_EQ(window->SelectedFloor(), 1);

    FirstOpeningOfTheDay();
    window->TeamBack(FirstFloor);
    Play({"seconds 0.1"});
    ASSERT_TRUE(window->IsLocked());
    window->CloseUI();
    Play({"seconds 0.1"});
    EXPECT_FALSE(window->IsLocked());
}

TEST_F(TowerWindowTest, BackFromAFloorsTeamWindowTheTowerStandsOnTheFloorEntered) {
    const auto window = Open();
    Play({"seconds 4"});
    EXPECT_EQ(window->CurrentFloor(), 3);
    window->TeamBack(FirstFloor);
    Play({"seconds 0.5"});
    EXPECT_EQ(window->CurrentFloor(), 1);
    EXPECT_EQ(window->SelectedFloor(), 1);
    EXPECT_FALSE(window->IsLocked()) << "a second opening of the day makes no move";
}

// A floor of a harder tower that is not open yet, asked for by a shortcut, opens the tower of trials on its own floor
// due rather than an empty window; and a team window that outlived the tower brings it back on the floor entered.
TEST_F(TowerWindowTest, AShortcutToAClosedTowerShowsTheOpenOneAndTheTeamWindowBringsTheTowerBack) {
    ASSERT_FALSE(CDungeonDataManager::Instance().IsOpenDungeonMode(DUNGEON_MODE::DM_TOWER_HARD));
    const auto hard = DungeonGroupTables::Instance().GetPVEGroupTemplet(DUNGEON_MODE::DM_TOWER_HARD, 0, 1);
    ASSERT_TRUE(hard);
    const auto window = Open();
    window->CloseUI();
    Play({"gone CUITower"});
    window->OpenDungeonMode(hard);
    Play({"wait CUITower/Floors/Floor3", "seconds 4"});
    EXPECT_EQ(window->CurrentDifficult(), CUITower::Tower_Difficult::Normal);
    EXPECT_EQ(window->CurrentFloor(), 3);
    window->CloseUI();
    Play({"gone CUITower"});

    window->TeamBack(FirstFloor);
    Play({"wait CUITower/Floors/Floor1", "seconds 0.5"});
    EXPECT_TRUE(window->IsOpen);
    EXPECT_EQ(window->CurrentFloor(), 1);
}

// Without a floor asked for, the hardest tower that is open and has a climb of this month is shown, on the floor after
// its highest cleared; a harder tower open but never climbed is passed over.
TEST_F(TowerWindowTest, TheHardestOpenTowerWithAClimbIsShownFirst) {
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 7950112, .MissionClear = {}, .ClearCount = 1});
    ASSERT_TRUE(CDungeonDataManager::Instance().IsOpenDungeonMode(DUNGEON_MODE::DM_TOWER_HARD));
    auto window = Open();
    EXPECT_EQ(window->CurrentDifficult(), CUITower::Tower_Difficult::Normal) << "the hard tower has no climb yet";
    EXPECT_EQ(window->CurrentFloor(), 3);
    window->CloseUI();
    Play({"gone CUITower"});

    const auto climb = [](DUNGEON_MODE mode, int cleared) {
        const auto holder = MakeShared<CUIDungeonPveData>(mode);
        holder->PveDatas.push_back({.DungeonMode = int(mode), .DungeonLevel = cleared});
        return holder;
    };
    CDungeonDataManager::Instance().SetPveItems(
        {climb(DUNGEON_MODE::DM_TOWER, 2), climb(DUNGEON_MODE::DM_TOWER_HARD, 4)});
    window = Open();
    EXPECT_EQ(window->CurrentDifficult(), CUITower::Tower_Difficult::Hard);
    EXPECT_EQ(window->CurrentFloor(), 5);
}

// A floor cleared once within this month's climb still shows its first-clear reward; cleared again, its own. The story
// floor has no number, and the battle floors above it count on without it.
TEST_F(TowerWindowTest, AFloorCellShowsTheRewardsItsClearsLeaveAndTheStoryFloorGoesUncounted) {
    const auto rewardsShown = [](int floor) {
        const Handle<Node> cell = Node::FindAnywhere("CUITower/Floors/Floor" + std::to_string(floor));
        int shown = 0;
        for (int slot = 0; slot < 8; ++slot)
            if (const auto reward = cell ? cell->FindByName("Reward" + std::to_string(slot)) : Handle<Node>(); reward)
                shown += reward->IsActive() ? 1 : 0;
        return shown;
    };
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 7950102, .ClearCount = 1});
    CPlayerPrefs::SetInt("LoginDay", Time::UtcNow().Day());
    CPlayerPrefs::SetInt(CPlayerPrefs::LAST_ENTER_TOWER, 3);
    auto window = Open();
    Play({"seconds 1", "wait CUITower/Floors/Floor5"});
    EXPECT_EQ(rewardsShown(2), 1) << "the crystals of the first clear";
    EXPECT_TRUE(CanReach("CUITower/Floors/Floor4/Story"));
    EXPECT_FALSE(CanReach("CUITower/Floors/Floor4/FloorNumber"));
    Play({"expect CUITower/Floors/Floor5/FloorNumber 04", "expect CUITower/Floors/Floor3/FloorNumber 03"});
    window->CloseUI();
    Play({"gone CUITower"});

    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 7950102, .ClearCount = 2});
    window = Open();
    Play({"seconds 1", "wait CUITower/Floors/Floor2"});
    EXPECT_GT(rewardsShown(2), 1) << "the floor's own rewards, every one";
}

TEST_F(TowerWindowTest, AFloorThatTheLastClearOpenedIsClimbedToAndPlaysItsOpeningOnce) {
    CPlayerPrefs::SetInt("LoginDay", Time::UtcNow().Day());
    CPlayerPrefs::SetInt(CPlayerPrefs::OPEN_NEW_TOWER, ThirdFloor);
    CPlayerPrefs::SetInt(CPlayerPrefs::LAST_ENTER_TOWER, 1);
    const auto window = Open();
    EXPECT_EQ(window->SelectedFloor(), 1) << "it starts from the floor last entered";
    EXPECT_EQ(CPlayerPrefs::GetInt(CPlayerPrefs::OPEN_NEW_TOWER), 0) << "one opening uses it up";
    Play({"seconds 1.5"});
    EXPECT_EQ(window->SelectedFloor(), 3);
    EXPECT_TRUE(window->IsLocked()) << "the window waits for the new floor's opening";
    Play({"seconds 2.5"});
    EXPECT_FALSE(window->IsLocked());

    // Closed while the opening plays, the window lets go and opens free the next time.
    CPlayerPrefs::SetInt(CPlayerPrefs::OPEN_NEW_TOWER, ThirdFloor);
    CPlayerPrefs::SetInt(CPlayerPrefs::LAST_ENTER_TOWER, 1);
    window->TeamBack(FirstFloor);
    Play({"seconds 1.5"});
    ASSERT_TRUE(window->IsLocked());
    window->CloseUI();
    Play({"seconds 0.1"});
    EXPECT_FALSE(window->IsLocked());
    FirstOpeningOfTheDay();
    window->OpenDungeonMode(nullptr);
    Play({"seconds 4"});
    EXPECT_FALSE(window->IsLocked()) << "the next opening's move ends free";
}

TEST_F(TowerWindowTest, AnOpeningCutOffWhileItsFloorWasHiddenKeepsTheTowerWaitingNoLonger) {
    CPlayerPrefs::SetInt("LoginDay", Time::UtcNow().Day());
    CPlayerPrefs::SetInt(CPlayerPrefs::OPEN_NEW_TOWER, ThirdFloor);
    CPlayerPrefs::SetInt(CPlayerPrefs::LAST_ENTER_TOWER, 1);
    const auto window = Open();
    Play({"seconds 1.5"});
    ASSERT_TRUE(window->IsLocked()) << "the new floor's opening plays";
    const auto floor = Node::FindAnywhere("CUITower/Floors/Floor3");
    ASSERT_TRUE(floor);
    // Hidden, the cell's effect stops where it stood; shown again, nothing is left to wait for.
    floor->SetActive(false);
    floor->SetActive(true);
    Play({"seconds 3"});
    EXPECT_FALSE(window->IsLocked());
}

// The day's fly-down from the top crosses more than five floors and shows the enter effect; a tap two floors on does
// not. The floor tapped, above the month's climb, answers the team button with the floor still to clear.
TEST_F(TowerWindowTest, ALongMoveShowsTheEnterEffectAndALockedFloorNamesTheFloorBeforeIt) {
    const auto window = Ui().GetUI<CUITower>();
    window->OpenDungeonMode(nullptr);
    const auto effect = [&] { return window->GetNode()->FindByName("EnterEffect")->IsActive(); };
    EXPECT_TRUE(effect()) << "twelve to three, selected " << window->SelectedFloor();
    Play({"seconds 4"});
    EXPECT_FALSE(effect());
    ASSERT_EQ(window->SelectedFloor(), 3);

    Play({"tap CUITower/Floors/Floor5", "seconds 0.1"});
    EXPECT_FALSE(effect()) << "three to five";
    Play({"seconds 3"});
    ASSERT_EQ(window->SelectedFloor(), 5);
    const auto before = StageTables::Instance().GetPrevDungeonTemplet(7950105);
    ASSERT_TRUE(before);
    Play({"tap CUITower/EnterButton", "expect Toast " + GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName())});
}

TEST_F(TowerWindowTest, TheRewardHeroPreviewShowsTheTowersHeroAtFullPowerUntilTheLastFloorIsCleared) {
    Open();
    Play({"wait CUITower/RewardHero", "tap CUITower/RewardHero", "wait CUICharacterInfoPopup", "seconds 1"});
    const auto popup = Ui().GetUI<CUICharacterInfoPopup>();
    const auto texts = popup->GetNode()->GetComponentsInChildren<Text>(true);
    std::string shown;
    for (const auto& text : texts) shown += text->GetText() + "|";
    EXPECT_NE(shown.find("Vesper Thorn"), std::string::npos) << shown;
    const auto preview = popup->GetNode()->FindByName("SkillPreview");
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->IsActiveInTree()) << "the hero's skills can be tried";
    popup->Close();
    Play({"gone CUICharacterInfoPopup"});

    CDungeonDataManager::Instance().SetDungeonData(WSDungeonData{.DungeonID = 7950112, .ClearCount = 1});
    Ui().GetUI<CUITower>()->OpenDungeonMode(nullptr);
    Play({"seconds 4", "gone CUITower/RewardHero"});
}

// The list reaches down to the buttons on every screen, and a taller one still brings the floor due, the first one
// too, to its middle and chooses it, not the floor that the middle of a list too short to centre it shows.
TEST_F(TowerWindowTest, OnEveryScreenTheListFillsItsColumnAndCentresAndChoosesTheFloorDueEvenTheFirst) {
    for (const int level : {0, 2, 10}) {
        for (const glm::ivec2& size : {glm::ivec2(1024, 768), glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " at " << size.x << "x" << size.y);
            WSPveInfo info;
            info.DungeonMode = int(DUNGEON_MODE::DM_TOWER);
            info.DungeonLevel = level;
            info.MaxLevel = 10;
            const auto tower = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_TOWER);
            tower->PveDatas.push_back(info);
            CDungeonDataManager::Instance().SetPveItems({tower});
            Display::Resize(size);
            Step(2);
            const auto window = Ui().GetUI<CUITower>();
            window->OpenDungeonMode(nullptr);
            Play({"wait CUITower/Floors", "seconds 4"});

            const auto floors = Node::FindAnywhere("CUITower/Floors")->GetComponent<CUITowerFloorScrollView>();
            const int due = level + 1;
            EXPECT_EQ(floors->GetSelectedFloor(), due);
            const Rect view = floors->GetRect()->ScreenRect();
            const Rect chosen = Node::FindAnywhere(Format("CUITower/Floors/Floor{0}", due))->GetRect()->ScreenRect();
            EXPECT_NEAR(chosen.y + chosen.height / 2, view.y + view.height / 2, 1)
                << "the floor due stands off the middle";
            EXPECT_NEAR(view.y, Node::FindAnywhere("CUITower/EnterButton")->GetRect()->ScreenRect().y, 1)
                << "the list stops short of the buttons";
            window->Close();
            Play({"gone CUITower"});
        }
    }
    Display::Resize({1280, 720});
}

TEST_F(TowerWindowTest, TheFloorListSelectsAFloorByNumberOrByTheMiddleOfTheView) {
    Open();
    const auto node = Node::FindAnywhere("CUITower/Floors");
    ASSERT_TRUE(node);
    const auto floors = node->GetComponent<CUITowerFloorScrollView>();
    ASSERT_TRUE(floors);
    floors->SelectItem(2);
    EXPECT_EQ(floors->GetSelectedFloor(), 2);
    floors->SelectItem(0);
    EXPECT_EQ(floors->GetSelectedFloor(), 2) << "floor 0 is ignored";

    // Asked where it stands, the list chooses the floor at the middle of the view again.
    floors->OnValueChanged();
    const int middle = floors->GetSelectedFloor();
    EXPECT_GT(middle, 0);
    floors->DeSelect();
    EXPECT_EQ(floors->GetSelectedFloor(), 0);
    floors->OnValueChanged();
    EXPECT_EQ(floors->GetSelectedFloor(), middle);
}

}  // namespace

TEST_F(TowerWindowTest, AClimbGoesOutOnlyOnceConfirmedAndItsRewardsRevealBeforeTheButtonCloses) {
    CPlayer::SetTicket(
        {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 60, .ResetTime = "2030-01-01 00:00:00"});
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1'000'000);
    for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
        auto slots = MakeShared<CSlotData>(type);
        slots->CurrentSlotCount = 100;
        CPlayer::SlotCountDic.insert_or_assign(type, slots);
    }
    Service.Answer("dungeon/tower/skip",
                   R"({"RewardList":[{"RewardType":0,"AssetList":[{"AssetType":1,"Quantity":500}]}]})");
    const auto window = Open();
    Play({"seconds 4"});

    // Cancelled, or backed out of: nothing is sent.
    Play({"tap CUITower/ClimbButton", "wait CUITowerClimbingPopup/Plus", "tap CUITowerClimbingPopup/Cancel",
          "gone CUITowerClimbingPopup", "tap CUITower/ClimbButton", "wait CUITowerClimbingPopup/Plus", "back",
          "gone CUITowerClimbingPopup", "seconds 0.5"});
    EXPECT_TRUE(Service.Requests("dungeon/tower/skip").empty());
    EXPECT_FALSE(window->IsLocked());

    // The back step first only folds the confirming panel away.
    Play({"tap CUITower/ClimbButton", "wait CUITowerClimbingPopup/Plus", "tap CUITowerClimbingPopup/Plus",
          "expect CUITowerClimbingPopup/TargetFloor \"Climb to floor 4\"", "tap CUITowerClimbingPopup/Confirm",
          "wait CUITowerClimbingPopup/NoticeConfirm", "back", "gone CUITowerClimbingPopup/NoticeConfirm",
          "wait CUITowerClimbingPopup/Plus", "tap CUITowerClimbingPopup/Confirm",
          "wait CUITowerClimbingPopup/NoticeConfirm", "tap CUITowerClimbingPopup/NoticeConfirm",
          "gone CUITowerClimbingPopup", "wait CUITowerClimbingRewardPopup/Confirm"});
    ASSERT_EQ(Service.Requests("dungeon/tower/skip").size(), 1u);
    EXPECT_EQ(Service.Last("dungeon/tower/skip")["DungeonLevel"].AsInt64(), 4);
    EXPECT_TRUE(window->IsLocked()) << "the tower waits for the reward popup";

    // While the rewards reveal, the button only finishes the reveal; then it closes the popup and frees the tower.
    Play({"tap CUITowerClimbingRewardPopup/Confirm", "seconds 0.1"});
    EXPECT_TRUE(Ui().IsOpen<CUITowerClimbingRewardPopup>()) << "the first press finishes the reveal";
    Play({"tap CUITowerClimbingRewardPopup/Confirm", "gone CUITowerClimbingRewardPopup", "seconds 0.1"});
    EXPECT_FALSE(window->IsLocked());
    EXPECT_EQ(window->CurrentFloor(), 5);
}

// What the climb cannot be paid for, or has no room for, is said in turn, and the count stays asked for with nothing
// sent; only once all is there does the confirming panel come.
TEST_F(TowerWindowTest, AClimbWithoutGoldRoomOrStaminaStaysAskedForAndSendsNothing) {
    CPlayer::SetTicket(
        {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 60, .ResetTime = "2030-01-01 00:00:00"});
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
    for (const SLOT_TYPE type : {SLOT_TYPE::ST_INVENTORY_EQUIP, SLOT_TYPE::ST_INVENTORY_EQUIP_SPECIAL}) {
        auto slots = MakeShared<CSlotData>(type);
        slots->CurrentSlotCount = 100;
        CPlayer::SlotCountDic.insert_or_assign(type, slots);
    }
    Service.Answer("shop/info", R"({"ProductList":[]})");
    Open();
    Play({"seconds 4", "tap CUITower/ClimbButton", "wait CUITowerClimbingPopup/Plus"});
    const auto asking = [&](const char* why) {
        EXPECT_TRUE(Ui().IsOpen<CUITowerClimbingPopup>()) << why;
        EXPECT_FALSE(
            Ui().GetUI<CUITowerClimbingPopup>()->GetNode()->FindByName("NoticeConfirm", true)->IsActiveInTree())
            << why;
        EXPECT_TRUE(Service.Requests("dungeon/tower/skip").empty()) << why;
    };

    Play({"tap CUITowerClimbingPopup/Confirm", "expect CUIMessageBox \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\"",
          "seconds 3", "gone CUIMessageBox"});
    asking("no gold");

    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1'000'000);
    CPlayer::SlotCountDic.at(SLOT_TYPE::ST_INVENTORY_EQUIP)->CurrentSlotCount = 0;
    Play({"tap CUITowerClimbingPopup/Confirm", "wait CUIMessageBox/No", "tap CUIMessageBox/No", "gone CUIMessageBox"});
    asking("a full bag");

    CPlayer::SlotCountDic.at(SLOT_TYPE::ST_INVENTORY_EQUIP)->CurrentSlotCount = 100;
    CPlayer::SetTicket(
        {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 0, .ResetTime = "2030-01-01 00:00:00"});
    Play({"tap CUITowerClimbingPopup/Confirm", "wait CUIBuyTicketPopup", "seconds 0.5", "back",
          "gone CUIBuyTicketPopup"});
    asking("no stamina, and stamina offered");

    CPlayer::SetTicket(
        {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 60, .ResetTime = "2030-01-01 00:00:00"});
    Play({"tap CUITowerClimbingPopup/Confirm", "wait CUITowerClimbingPopup/NoticeConfirm"});
    EXPECT_TRUE(Service.Requests("dungeon/tower/skip").empty()) << "asked, not yet sent";
}

// A best record whose share does not reach the floor in view has no climb to offer.
TEST_F(TowerWindowTest, ARecordTooLowForTheFloorInViewOffersNoClimb) {
    const auto tower = MakeShared<CUIDungeonPveData>(DUNGEON_MODE::DM_TOWER);
    tower->PveDatas.push_back({.DungeonMode = int(DUNGEON_MODE::DM_TOWER), .DungeonLevel = 2, .MaxLevel = 3});
    CDungeonDataManager::Instance().SetPveItems({tower});
    Open();
    Play({"seconds 4", "tap CUITower/ClimbButton",
          "expect CUIMessageBox \"" + GetML("SYS_TOWER_VERY_HARD_SKIP_COMPLETE") + "\""});
    EXPECT_FALSE(Ui().IsOpen<CUITowerClimbingPopup>());
}
