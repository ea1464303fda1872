#include "ui/adventure/side_story.h"

#include "assets/patch/download_manager.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/template/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/player.h"
#include "ui/adventure/adventure_page.h"
#include "ui/adventure/dungeon_info.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/adventure/side_story_dungeon_popup.h"
#include "ui/controls/toggle.h"
#include "ui/framework/ui_root.h"
#include "ui/team/dungeon_team.h"

namespace {

constexpr int EmberHero = 2000001;
constexpr int EmberStory = 7990001;
constexpr int EmberFirst = 7990011;
constexpr int EmberLast = 7990013;

struct SideStoryTest : OnlineUITest {
    Handle<CUISideStory> OpenStory(int heroID) {
        const auto story = Ui().GetUI<CUISideStory>();
        story->Open(heroID);
        Play({"wait CUISideStory/DungeonList", "seconds 1"});
        return story;
    }

    static std::string TextAt(const std::string& path) {
        const auto node = Node::FindAnywhere(path);
        const auto text = node ? node->GetComponentInChildren<Text>() : nullptr;
        return text ? text->GetText() : std::string("(none)");
    }
};

TEST_F(SideStoryTest, AHeroNotOwnedOrWithoutAStoryLeavesTheWindowClosed) {
    for (const int hero : {0, 2000003 /* not owned */, 2000005 /* owned, no story */}) {
        Ui().GetUI<CUISideStory>()->Open(hero);
        Play({"seconds 0.5"});
        EXPECT_FALSE(Ui().IsOpen<CUISideStory>()) << hero;
    }
}

TEST_F(SideStoryTest, AFreshStoryOpensOnItsFirstDungeonAndALockedOneNamesTheDungeonBefore) {
    ASSERT_FALSE(CDungeonDataManager::Instance().GetDungeonData(EmberFirst));
    const auto story = OpenStory(EmberHero);
    EXPECT_EQ(story->SideStoryID(), EmberStory);
    EXPECT_EQ(story->SelectedDungeonID(), EmberFirst);
    EXPECT_TRUE(CDungeonDataManager::Instance().GetDungeonData(EmberFirst)) << "the first dungeon gets a record";
    EXPECT_EQ(TextAt("CUISideStory/ClearCount"), "0/3");
    EXPECT_FALSE(story->IsAllClear());
    Play({"wait CUISideStory/SideStoryDungeon_7990012/Locked", "shot side-story-fresh.png"});

    Play({"tap CUISideStory/SideStoryDungeon_7990012", "wait CUIMessageBox"});
    EXPECT_EQ(TextAt("CUIMessageBox"), GetML("SYS_CONTENT_LOCK_MSG", "1. Sparks in the Ash"));
    EXPECT_EQ(story->SelectedDungeonID(), EmberFirst) << "a locked dungeon is not chosen";

    // Nothing is claimable before all is cleared, and the illustration stays shut.
    story->OnClickRewardButton();
    story->OnClickCGButton();
    Play({"seconds 1", "gone CUIRewardPopup", "gone CUISideStory/Illustration"});

    Play({"gone CUIMessageBox", "tap CUISideStory/DungeonInfo/Enter", "wait CUIDungeonTeam"});
    ASSERT_TRUE(Ui().GetUI<CUIDungeonTeam>()->CurrentDungeonTemplet());
    EXPECT_EQ(Ui().GetUI<CUIDungeonTeam>()->CurrentDungeonTemplet()->ID, EmberFirst);
    EXPECT_EQ(CPlayer::CurrentSideStoryID, EmberStory);
}

TEST_F(SideStoryTest, TheChosenDungeonsPanelOffersAStoryToEnterAndABattleItsTeamWithoutStars) {
    Server.PutInState(CPlayer::UserUID(), "adventure-side-story-cleared");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_DungeonInfo()));
    const auto story = OpenStory(EmberHero);
    ASSERT_EQ(story->SelectedDungeonID(), EmberLast) << "the last chapter only tells its story";
    const auto stars = story->DungeonInfo()->GetNode()->FindByName("Stars");
    Play({"wait CUISideStory/DungeonInfo/Scenario", "gone CUISideStory/DungeonInfo/Battle",
          "shot side-story-chapter.png"});
    EXPECT_FALSE(stars->IsActive());
    EXPECT_EQ(TextAt("CUISideStory/DungeonInfo/MoveText"), GetML("SYS_DUNGEON_ENTER"));

    Play({"tap CUISideStory/SideStoryDungeon_7990012", "seconds 0.5", "wait CUISideStory/DungeonInfo/Battle",
          "gone CUISideStory/DungeonInfo/Scenario"});
    EXPECT_EQ(story->SelectedDungeonID(), 7990012);
    EXPECT_EQ(TextAt("CUISideStory/DungeonInfo/MoveText"), GetML("SYS_SELECT_DECKINFO"));
    EXPECT_FALSE(stars->IsActive()) << "the list shows the stars, not the panel";
}

// Leaving the clear of a side story's chapter goes back to the side story of its hero.
TEST_F(SideStoryTest, LeavingAChaptersClearGoesBackToItsHerosSideStory) {
    Server.PutInState(CPlayer::UserUID(), "adventure-side-story-cleared");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_DungeonInfo()));
    CPlayer::CurrentSideStoryID = EmberStory;
    CPlayer::CurrentDungeonID = EmberLast;
    Ui().GetUI<CUIScenarioDungeonClearPopup>()->Open({}, StageTables::Instance().GetDungeonTemplet(EmberLast), false,
                                                     {});
    Play({"wait CUIScenarioDungeonClearPopup/Exit", "seconds 0.5", "tap CUIScenarioDungeonClearPopup/Exit",
          "wait CUISideStory/DungeonList"});
    EXPECT_EQ(Ui().GetUI<CUISideStory>()->SideStoryID(), EmberStory);
}

// The side story's own dungeon panel, which a host fills: a story chapter offers to enter with no power and no boss,
// a battle chapter its team with both.
TEST_F(SideStoryTest, TheDungeonPopupOffersAStoryToEnterAndABattleItsTeamWithPowerAndBosses) {
    Server.PutInState(CPlayer::UserUID(), "adventure-side-story-cleared");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_DungeonInfo()));
    const auto popup = Instantiate("CUISideStoryDungeonPopup", CUIRoot::Instance()->RootRectTransform->GetNode())
                           ->GetComponent<CUISideStoryDungeonPopup>();
    const auto dungeon = [](int id) { return StageTables::Instance().GetDungeonTemplet(id); };

    popup->SetData(dungeon(EmberLast), 0);
    Play({"seconds 0.5", "gone CUISideStoryDungeonPopup/Power", "wait CUISideStoryDungeonPopup/BossTitle"});
    EXPECT_EQ(TextAt("CUISideStoryDungeonPopup/Start"), GetML("SYS_DUNGEON_ENTER"));
    EXPECT_TRUE(popup->Monsters().empty());

    popup->SetData(dungeon(7990012), 0);
    Play({"seconds 0.5", "wait CUISideStoryDungeonPopup/Power", "wait CUISideStoryDungeonPopup/Bosses"});
    EXPECT_EQ(TextAt("CUISideStoryDungeonPopup/Start"), GetML("SYS_SELECT_DECKINFO"));
}

// A battle dungeon that has used up its runs of the day says so on its start button's normal and pressed looks, keeps
// the locked look's words, and refuses to start with the daily limit's message.
TEST_F(SideStoryTest, ABattleDungeonAtItsDailyLimitSaysSoAndRefusesToStart) {
    constexpr int HardStage = 7901101;  // three runs a day
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(HardStage);
    ASSERT_TRUE(dungeon);
    ASSERT_EQ(dungeon->LimitCount, 3);
    const auto popup = Instantiate("CUISideStoryDungeonPopup", CUIRoot::Instance()->RootRectTransform->GetNode())
                           ->GetComponent<CUISideStoryDungeonPopup>();
    // The button's own label, then its pressed and locked looks, which are hidden until their state comes.
    const auto label = [&popup](std::string_view name) {
        const auto looks = popup->GetNode()->FindByName("StartLooks");
        const auto node = looks ? looks->FindByName(name) : nullptr;
        return node ? node->GetComponent<Text>()->GetText() : std::string("(none)");
    };

    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = HardStage, .ClearCount = 2, .ClearCountDaily = 2});
    popup->SetData(dungeon, 0);
    for (const char* name : {"Text", "PressedText", "LockedText"})
        EXPECT_EQ(label(name), GetML("SYS_SELECT_DECKINFO")) << name << " with a run left";

    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = HardStage, .ClearCount = 3, .ClearCountDaily = 3});
    popup->SetData(dungeon, 0);
    EXPECT_EQ(label("Text"), GetML("SYS_LIMITCOUNT_OVER"));
    EXPECT_EQ(label("PressedText"), GetML("SYS_LIMITCOUNT_OVER"));
    EXPECT_EQ(label("LockedText"), GetML("SYS_SELECT_DECKINFO")) << "the third look keeps its words";
    Play({"seconds 0.5", "tap CUISideStoryDungeonPopup/Start",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_DUNGEON_LIMIT_DAILYCOUNT") + "\"", "seconds 2.5"});
    EXPECT_FALSE(Ui().IsOpen<CUIDungeonTeam>());
}

// With the rest of the game fetched on demand, a dungeon waits for the story's own bundles and a fifth of a second
// for the loader to settle before its team window opens.
TEST_F(SideStoryTest, OnDemandEnteringWaitsForTheStorysBundlesAndAFifthOfASecond) {
    CBundleDownloadManager::Instance()->ApplyDownloadMap(R"({"initialNames": ["a"]})");
    ASSERT_TRUE(CBundleDownloadManager::Instance()->IsUsingLocalManifest());
    OpenStory(EmberHero);
    const double pressed = Time::Now();
    Play({"tap CUISideStory/DungeonInfo/Enter"});
    EXPECT_FALSE(Ui().IsOpen<CUIDungeonTeam>());
    ASSERT_TRUE(StepUntil([&] { return Ui().IsOpen<CUIDungeonTeam>(); }));
    EXPECT_GE(Time::Now() - pressed, 0.2 - 1e-4) << "the loader had no time to settle";
    EXPECT_EQ(Ui().GetUI<CUIDungeonTeam>()->CurrentDungeonTemplet()->ID, EmberFirst);
    EXPECT_EQ(CPlayer::CurrentSideStoryID, EmberStory);
}

TEST_F(SideStoryTest, AClearedStoryPaysItsRewardOnceAndBackClosesTheIllustrationBeforeTheWindow) {
    Server.PutInState(CPlayer::UserUID(), "adventure-side-story-cleared");
    LoadAccount();
    ASSERT_TRUE(Send(CWebREQ_DungeonInfo()));
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    const auto story = OpenStory(EmberHero);
    EXPECT_TRUE(story->IsAllClear());
    EXPECT_EQ(story->SelectedDungeonID(), EmberLast) << "the last dungeon with a record";
    EXPECT_EQ(TextAt("CUISideStory/ClearCount"), "3/3");

    // The reward brings one hero's pieces: nothing is sent until the player has picked whose. A tap on the pieces'
    // picture picks them as a tap beside it does.
    Play({"wait CUISideStory/Reward/RewardButton/RedDot", "tap CUISideStory/Claim", "seconds 1", "gone CUIRewardPopup",
          "tap CUISideStory/PieceChoices/Piece2000002", "wait CUISideStory/PieceChoices/Piece2000002/Picked",
          "tap CUISideStory/PieceChoices/Piece2000001/Slot", "wait CUISideStory/PieceChoices/Piece2000001/Picked",
          "gone CUISideStory/PieceChoices/Piece2000002/Picked"});
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals);
    Play({"tap CUISideStory/Claim", "wait CUIRewardPopup", "seconds 1", "shot side-story-reward.png",
          "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "gone CUISideStory/Reward/RewardButton/RedDot",
          "wait CUISideStory/ClaimLocked", "gone CUISideStory/PieceChoice"});
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 100);
    EXPECT_EQ(CDungeonDataManager::Instance().GetSideStoryRewardData(EmberStory), 1);
    story->OnClickRewardButton();
    Play({"seconds 1", "gone CUIRewardPopup"});
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals + 100) << "a second claim sends nothing";

    Play({"tap CUISideStory/IllustrationButton/Press", "wait CUISideStory/Illustration/Picture", "seconds 1",
          "shot side-story-illustration.png"});
    Ui().Back();
    Play({"seconds 1", "gone CUISideStory/Illustration", "wait CUITopMenu/Bar"});
    EXPECT_TRUE(Ui().IsOpen<CUISideStory>());

    // The illustration, 2:1, covers the screen: as high as it on a narrower screen, as wide on a wider one.
    const struct {
        Vec2 screen, picture;
    } shapes[] = {{{1280, 720}, {1440, 720}}, {{1920, 720}, {1920, 960}}};
    for (const auto& [screen, picture] : shapes) {
        Display::Resize(screen);
        Step(2);
        story->OnClickCGButton();
        Play({"wait CUISideStory/Illustration/Picture", "seconds 1"});
        const Rect shown = Node::FindAnywhere("CUISideStory/Illustration/Picture")->GetRect()->ScreenRect();
        EXPECT_NEAR(shown.width, picture.x, 1) << screen.x << "x" << screen.y;
        EXPECT_NEAR(shown.height, picture.y, 1) << screen.x << "x" << screen.y;
        Ui().Back();
        Play({"seconds 1", "gone CUISideStory/Illustration"});
    }
    Display::Resize({1280, 720});
}

TEST_F(SideStoryTest, TheCardsListOpenStoriesFirstEachGroupInItsSortOrder) {
    // The wanderer's road sorts first but is closed to a new player; the ember oath sorts before the tide.
    EXPECT_EQ(CUISideStoryCardList::OrderCards({7990003, 7990002, EmberStory}),
              (std::vector<int>{EmberStory, 7990002, 7990003}));
}

// A story that has just opened shows its lock and what opened it, loses the lock a little after two seconds, and
// shows none on the next redraw.
TEST_F(SideStoryTest, AJustOpenedStoryCardLetsGoOfItsLockOnce) {
    CDungeonDataManager::Instance().SaveNewOpenSideStory({EmberStory});
    const auto page = Ui().GetUI<CUIAdventurePage>();
    page->Open();
    Play({"wait CUIAdventurePage", "seconds 0.5"});
    page->OnClickSideStory();
    Play({"wait SideStory_7990001", "seconds 0.05"});
    const auto lock = Node::FindAnywhere("SideStory_7990001/Lock");
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->IsActive()) << "the lock is shown for now";
    EXPECT_FALSE(CDungeonDataManager::Instance().IsNoticeNewOpenSideStory(EmberStory)) << "it plays once";
    Play({"seconds 2.2"});
    EXPECT_FALSE(lock->IsActive());
}

// A closed story names what opens it: its hero line always, then each condition still unmet.
TEST_F(SideStoryTest, AClosedStoryCardNamesItsHeroAndEachConditionNotMet) {
    const auto page = Ui().GetUI<CUIAdventurePage>();
    page->Open();
    Play({"wait CUIAdventurePage", "seconds 0.5"});
    page->OnClickSideStory();
    Play({"wait SideStory_7990001", "seconds 0.2"});
    const auto tab = Node::FindAnywhere("CategoryTab2");
    ASSERT_TRUE(tab);
    tab->GetComponent<CUIToggle>()->SetIsOn(true);
    Play({"wait SideStory_7990003", "seconds 0.2"});
    const auto lock = Node::FindAnywhere("SideStory_7990003/Lock");
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->IsActive());
    const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(7990003);
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(story->ClearDungeonID);
    ASSERT_TRUE(dungeon);
    const auto area = StageTables::Instance().GetAreaTemplet(dungeon->AreaID);
    const std::string hero = GetML(CharacterTables::Instance().GetCharacterTemplet(story->CharID)->NameIDSymbol);
    const std::string expected =
        GetML("SYS_SIDE_STORY_OPEN_CHARACTER_LEVEL", hero, story->CharLevel) + "\n" +
        GetML("SYS_SIDE_STORY_OPEN_DUNGEON_CLEAR",
              (area ? area->SeasonName() : std::string()) + GetML(dungeon->ShortNameIDSymbol)) +
        "\n" + GetML("SYS_SIDE_STORY_LOCK_USERLEVEL", story->UserLevel);
    EXPECT_EQ(TextAt("SideStory_7990003/Conditions"), expected);
    EXPECT_EQ(TextAt("SideStory_7990003/ProgressValue"), "0%");
}

}  // namespace
