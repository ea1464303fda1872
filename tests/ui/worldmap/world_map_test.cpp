#include "ui/worldmap/world_map.h"
#include "ui/worldmap/adventure_list_map.h"
#include "ui/worldmap/adventure_map.h"

#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "drive/screen.h"
#include "engine/audio/audio_source.h"
#include "engine/io/preferences.h"
#include "engine/ui/control.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/text.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "ui/controls/toggle.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/team/dungeon_team.h"
#include "ui/ui_test.h"

namespace {

struct WorldMapTest : UITest {
    WorldMapTest() { CDungeonDataManager::Instance().Initialize({}); }
    ~WorldMapTest() override { CDungeonDataManager::Instance().Initialize({}); }

    /// Every stage of the area played, with `stars` of its three mission stars won.
    static void PlayArea(int areaID, int stars) {
        std::vector<WSDungeonData> played;
        for (const auto dungeon : StageTables::Instance().GetDungeonTemplets(areaID)) {
            std::vector<uint8_t> missions(3, 0);
            for (int i = 0; i < stars; ++i) missions[size_t(i)] = 1;
            played.push_back({.DungeonID = dungeon->ID, .MissionClear = missions, .ClearCount = 1});
        }
        CDungeonDataManager::Instance().Initialize(played);
        CDungeonDataManager::ClearNewOpenedAreaList();
    }

    static Color StarOf(int areaID) {
        const auto star = Node::FindAnywhere("CUIAreaScrollCell_" + std::to_string(areaID) + "/StarIcon");
        return star->GetComponent<Image>()->GetColor();
    }
};

// The star of an area card is white once every mission star of the area is won, and black until then.
TEST_F(WorldMapTest, AnAreaStarTurnsWhiteOnlyWithEveryMissionStarWon) {
    for (const auto& [stars, colour] : {std::pair{2, Color::Black}, std::pair{3, Color::White}}) {
        PlayArea(1, stars);
        Ui().GetUI<CUIWorld>()->Open(0, true, false);
        Play({"wait CUIWorld/Area0", "tap CUIWorld/Area0", "wait CUIAreaScrollCell_1/StarCount", "seconds 0.2"});
        EXPECT_EQ(StarOf(1), colour) << stars << " stars a stage";
        Ui().GetUI<CUIWorld>()->Close();
        Play({"gone CUIWorld"});
    }
}

// An area card shows the dungeon's own picture only once the area is open; a locked one keeps the backdrop alone and
// says what opens it.
TEST_F(WorldMapTest, OnlyAnOpenAreasCardLightsItsPicture) {
    const int first = StageTables::Instance().GetDungeonTemplets(1).front()->ID;
    CDungeonDataManager::Instance().Initialize({{.DungeonID = first, .MissionClear = {1, 1, 1}, .ClearCount = 1}});
    CDungeonDataManager::ClearNewOpenedAreaList();
    Ui().GetUI<CUIWorld>()->Open(0, true, false);
    Play({"wait CUIWorld/Area0", "tap CUIWorld/Area0", "wait CUIAreaScrollCell_2/Lock", "seconds 0.5"});
    ASSERT_FALSE(CDungeonDataManager::Instance().IsOpenArea(2));
    for (const auto& [area, open] : {std::pair{1, true}, std::pair{2, false}}) {
        const auto card = Node::FindAnywhere("CUIAreaScrollCell_" + std::to_string(area));
        ASSERT_TRUE(card) << area;
        EXPECT_EQ(card->FindByName("Picture")->GetComponent<RawImage>()->IsEnabled(), open) << area;
        EXPECT_TRUE(card->FindByName("Backdrop")->GetComponent<RawImage>()->IsEnabled()) << area;
    }
    // A tap on the locked area names, in the highlight colour, the stage that opens it, and stays on the areas.
    const auto before = StageTables::Instance().GetBeforeDungeonTempletFromArea(2);
    ASSERT_TRUE(before);
    Play({"tap CUIWorld/AreaList/CUIAreaScrollCell_2",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_AREA_LOCK_MES", before->SeasonFullName()) + "\"",
          "seconds 0.2"});
    EXPECT_EQ(Node::FindAnywhere("CUIMessageBox/Toast")->GetComponentInChildren<Text>()->GetText(),
              GetML("SYS_AREA_LOCK_MES", "<color=#f7ce54>" + before->SeasonFullName() + "</color>"));
    EXPECT_TRUE(Ui().GetUI<CUIWorld>()->IsWorldmap());
    Ui().GetUI<CUIWorld>()->Close();
    Play({"gone CUIWorld"});
}

// A tap on a locked season tab asks for both the season and its first area in one frame; only one toast tells why.
TEST_F(WorldMapTest, ALockedSeasonTabTellsWhyOnce) {
    PlayArea(1, 3);
    const auto world = Ui().GetUI<CUIWorld>();
    world->Open(0, true, false);
    Play({"wait CUIWorld/Area0", "seconds 0.2"});
    world->OnClickSeasonTab(1);
    Play({"wait CUIMessageBox"});
    EXPECT_EQ(ShownNodes::Find("CUIMessageBox").size(), 1u);
    world->Close();
    Play({"gone CUIWorld"});
}

// Seasons 2 and 3 share the second season tab: its area tabs name the normal and hard areas of both seasons, and each
// leads to the areas it names.
TEST_F(WorldMapTest, TheSharedSeasonTabsAreaTabsNameAndLeadToBothItsSeasons) {
    std::vector<WSDungeonData> played;
    for (const int area : {1, 2, 3, 4, 11, 12, 13, 14})
        for (const auto dungeon : StageTables::Instance().GetDungeonTemplets(area))
            played.push_back({.DungeonID = dungeon->ID, .MissionClear = {1, 1, 1}, .ClearCount = 1});
    CDungeonDataManager::Instance().Initialize(played);
    CDungeonDataManager::ClearNewOpenedAreaList();
    Preferences().SetInt("NewOpenedDungeonID", 0);
    const auto world = Ui().GetUI<CUIWorld>();
    world->Open(0, true, false);
    Play({"wait CUIWorld/AreaList", "tap CUIWorld/Season1", "wait CUIWorld/Area0", "tap CUIWorld/Season2",
          "wait CUIWorld/AreaTabs2", "seconds 1", "shot shared_season.png"});
    EXPECT_EQ(world->CurrentSeasonID(), 2);
    EXPECT_EQ(world->CurrentAreaGroupType(), AREA_GROUP_TYPE::AGT_NORMAL);
    const struct {
        int tab;
        const char* key;
        int season;
        AREA_GROUP_TYPE group;
    } tabs[] = {{2, "SYS_SEASON_NAME_NORMAL_2", 2, AREA_GROUP_TYPE::AGT_NORMAL},
                {3, "SYS_SEASON_NAME_HARD_2", 2, AREA_GROUP_TYPE::AGT_HARD},
                {4, "SYS_SEASON_NAME_NORMAL_3", 3, AREA_GROUP_TYPE::AGT_NORMAL},
                {5, "SYS_SEASON_NAME_HARD_3", 3, AREA_GROUP_TYPE::AGT_HARD}};
    for (const auto& t : tabs) {
        const std::string path = "CUIWorld/AreaTabs2/Area" + std::to_string(t.tab);
        Play({"expect " + path + "/Text_TabName \"" + GetML(t.key) + "\"", "tap " + path, "seconds 0.2"});
        EXPECT_EQ(world->CurrentSeasonID(), t.season) << t.key;
        EXPECT_EQ(world->CurrentAreaGroupType(), t.group) << t.key;
    }
    world->Close();
    Play({"gone CUIWorld"});
}

// The lessons' list opened with no lesson waiting for its unlock gives every window its input back.
TEST_F(WorldMapTest, TheLessonsListWithNoUnlockToPlayGivesTheWindowsTheirInput) {
    Preferences().SetInt("NewOpenedDungeonID", 0);
    const auto lessons = Ui().GetUI<CUIAdventureListMap>();
    lessons->Open(999, {});
    Play({"seconds 0.2"});
    CUIManager::Instance().LockWindows(true);
    ASSERT_TRUE(lessons->IsLocked());
    lessons->Open(999, {});
    Play({"seconds 0.2"});
    EXPECT_FALSE(lessons->IsLocked());
}

// With no lesson open the first one is the target and looks open, yet a tap on it or on a locked one selects nothing;
// entering it makes a record of no clears and opens the team window. Once open, a tapped lesson alone is selected.
TEST_F(WorldMapTest, TheFirstLessonIsEnteredOnARecordMadeForItAndATappedLessonAloneIsSelected) {
    const auto ids = StageTables::Instance().GetDungeonTemplets(CUIWorld::BATTLE_TUTORIAL_AREA_ID);
    ASSERT_GE(ids.size(), 2u);
    ASSERT_NE(ids[0]->DungeonPlayMode, DUNGEON_PLAY_MODE::DPM_SCENARIO);
    const std::string first = "CUIAdventureScrollCell_" + std::to_string(ids[0]->ID);
    const std::string second = "CUIAdventureScrollCell_" + std::to_string(ids[1]->ID);
    const auto shown = [](const std::string& path) {
        const auto node = Node::FindAnywhere(path, true);
        return node && node->IsActive();
    };
    CDungeonDataManager::Instance().Initialize({});
    Preferences().SetInt("NewOpenedDungeonID", 0);
    const auto lessons = Ui().GetUI<CUIAdventureListMap>();
    lessons->Open(CUIWorld::BATTLE_TUTORIAL_AREA_ID, {});
    Play({"wait " + first, "seconds 0.2"});
    EXPECT_EQ(lessons->SelectedDungeonID(), ids[0]->ID);
    EXPECT_TRUE(shown(first + "/Open"));
    EXPECT_FALSE(shown(first + "/Locked"));
    EXPECT_TRUE(shown(second + "/Locked"));
    for (const auto& cell : {first, second}) {
        Node::FindAnywhere(cell)->GetComponent<CUIAdventureScrollCell>()->OnCellClick();
        EXPECT_EQ(lessons->SelectedDungeonID(), ids[0]->ID) << cell;
    }
    // The locked one names the lesson that opens it.
    const auto opener = StageTables::Instance().GetPrevDungeonTemplet(ids[1]->ID);
    ASSERT_TRUE(opener);
    Play({"expect CUIMessageBox/Toast " + GetML("SYS_CONTENT_LOCK_MSG", opener->SeasonFullName()), "seconds 2.5"});

    lessons->OnClickEnter(ids[0]);
    Play({"wait CUIDungeonTeam"});
    const auto made = CDungeonDataManager::Instance().GetDungeonData(ids[0]->ID);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->StarCount, 0);
    EXPECT_FALSE(lessons->IsOpen);
    Ui().GetUI<CUIDungeonTeam>()->Close();
    Play({"gone CUIDungeonTeam"});

    CDungeonDataManager::Instance().Initialize({{.DungeonID = ids[0]->ID, .MissionClear = {1, 0, 0}, .ClearCount = 1},
                                                {.DungeonID = ids[1]->ID, .MissionClear = {0, 0, 0}}});
    lessons->Open(CUIWorld::BATTLE_TUTORIAL_AREA_ID, {});
    Play({"wait " + second, "seconds 0.2"});
    int last = 0;
    for (const auto lesson : ids)
        if (CDungeonDataManager::Instance().GetDungeonData(lesson->ID)) last = lesson->ID;
    ASSERT_NE(last, ids[0]->ID);
    EXPECT_EQ(lessons->SelectedDungeonID(), last) << "the last open lesson";
    lessons->OnClickDungeonItem(ids[0]->ID);
    EXPECT_TRUE(shown(first + "/Selected"));
    EXPECT_FALSE(shown(second + "/Selected"));
    lessons->Close();
    Play({"gone CUIAdventureListMap"});
}

// A lesson that a clear has just opened is chosen, and after a second its effect plays with every window held until
// it ends; the note of it is spent at the opening. A note of a lesson that is not in the list plays nothing and stays.
TEST_F(WorldMapTest, ANewlyOpenedLessonPlaysItsEffectAfterASecondAndAStrangeOneNothing) {
    const auto ids = StageTables::Instance().GetDungeonTemplets(CUIWorld::BATTLE_TUTORIAL_AREA_ID);
    ASSERT_GE(ids.size(), 2u);
    CDungeonDataManager::Instance().Initialize({{.DungeonID = ids[0]->ID, .MissionClear = {1, 0, 0}, .ClearCount = 1},
                                                {.DungeonID = ids[1]->ID, .MissionClear = {0, 0, 0}}});
    const std::string effect = "CUIAdventureScrollCell_" + std::to_string(ids[1]->ID) + "/OpenEffect";
    const auto effectShown = [&] {
        const auto node = Node::FindAnywhere(effect, true);
        return node && node->IsActiveInTree();
    };
    const auto lessons = Ui().GetUI<CUIAdventureListMap>();

    Preferences().SetInt("NewOpenedDungeonID", ids[1]->ID);
    lessons->Open(CUIWorld::BATTLE_TUTORIAL_AREA_ID, {});
    Play({"seconds 0.5"});
    EXPECT_EQ(lessons->SelectedDungeonID(), ids[1]->ID);
    EXPECT_EQ(Preferences().GetInt("NewOpenedDungeonID"), 0);
    EXPECT_FALSE(lessons->IsLocked()) << "nothing is held during the pause";
    EXPECT_FALSE(effectShown());
    Play({"seconds 0.7"});
    EXPECT_TRUE(lessons->IsLocked());
    EXPECT_TRUE(effectShown());
    Play({"seconds 1.5"});
    EXPECT_FALSE(lessons->IsLocked());
    EXPECT_FALSE(effectShown());
    lessons->Close();
    Play({"gone CUIAdventureListMap"});

    constexpr int stranger = 424242;
    Preferences().SetInt("NewOpenedDungeonID", stranger);
    lessons->Open(CUIWorld::BATTLE_TUTORIAL_AREA_ID, {});
    Play({"seconds 1.5"});
    int last = 0;
    for (const auto lesson : ids)
        if (CDungeonDataManager::Instance().GetDungeonData(lesson->ID)) last = lesson->ID;
    EXPECT_EQ(lessons->SelectedDungeonID(), last) << "the last open lesson";
    EXPECT_EQ(Preferences().GetInt("NewOpenedDungeonID"), stranger);
    EXPECT_FALSE(lessons->IsLocked());
    EXPECT_FALSE(effectShown());
    Preferences().SetInt("NewOpenedDungeonID", 0);
}

// A stage that a clear has just opened holds input from the map's opening, through the short pause and its effect,
// and gives it back with the preference cleared. The star button of a normal area stands at its place.
TEST_F(WorldMapTest, ANewlyOpenedStageHoldsInputFromTheOpeningToTheEndOfItsEffect) {
    PlayArea(1, 1);
    const int fresh = StageTables::Instance().GetDungeonTemplets(1).back()->ID;
    Preferences().SetInt("NewOpenedDungeonID", fresh);
    const auto map = Ui().GetUI<CUIAdventureMap>();
    map->Open(fresh, {});
    Step(1);
    EXPECT_TRUE(map->IsLocked()) << "held already during the pause";
    ASSERT_TRUE(map->SelectedSpot());
    EXPECT_EQ(map->SelectedSpot()->DungeonTemplet()->ID, fresh);
    const auto button = Node::FindAnywhere("CUIAdventureMap/StarRewardDock/StarRewardButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetRect()->AnchoredPosition(), Vec2(170, 122));
    Play({"seconds 1.5"});
    EXPECT_FALSE(map->IsLocked());
    EXPECT_EQ(Preferences().GetInt("NewOpenedDungeonID"), 0);

    // With no stage to play, input held by whatever came before lets go at once.
    map->Close();
    Play({"gone CUIAdventureMap"});
    map->Open(fresh, {});
    CUIManager::Instance().LockWindows(true);
    ASSERT_TRUE(map->IsLocked());
    map->Open(fresh, {});
    Step(1);
    EXPECT_FALSE(map->IsLocked());
}

// The first hard stage allows three entries a day and has had two today; the second has no daily limit, and the
// fourth only tells its story, so it has no stars to win.
TEST_F(WorldMapTest, ASpotCountsTheDaysEntriesLeftAndAStoryStageShowsNoStars) {
    std::vector<WSDungeonData> played;
    for (const auto dungeon : StageTables::Instance().GetDungeonTemplets(1))
        played.push_back({.DungeonID = dungeon->ID, .MissionClear = {1, 1, 1}, .ClearCount = 1});
    for (const int id : {7901101, 7901102, 7901103, 7901104})
        played.push_back({.DungeonID = id, .MissionClear = {1, 0, 0}, .ClearCount = 2, .ClearCountDaily = 2});
    CDungeonDataManager::Instance().Initialize(played);
    CDungeonDataManager::ClearNewOpenedAreaList();
    Preferences().SetInt("NewOpenedDungeonID", 0);

    const auto map = Ui().GetUI<CUIAdventureMap>();
    map->Open(7901101, {});
    Step(2);
    const auto shown = [](std::string_view path) {
        const auto node = Node::FindAnywhere("CUIAdventureMap/" + std::string(path), true);
        return node && node->IsActive();
    };
    ASSERT_TRUE(shown("7901101/Limit"));
    EXPECT_EQ(Node::FindAnywhere("CUIAdventureMap/7901101/LimitText", true)->GetComponent<Text>()->GetText(), "1/3");
    EXPECT_FALSE(shown("7901102/Limit"));
    EXPECT_TRUE(shown("7901101/Stars"));
    EXPECT_FALSE(shown("7901104/Stars"));
    map->Close();
}

// The second stage of the first area, at (560, 80) on the map, is chosen and scrolled into view: half its width of 176,
// less its place, and 50 more. Its six stars reach the first two of the area's steps of 3, 6 and 9, which light the
// dot.
TEST_F(WorldMapTest, TheChosenSpotIsScrolledIntoViewAndReachedStarStepsLightTheDot) {
    const auto stages = StageTables::Instance().GetDungeonTemplets(1);
    CDungeonDataManager::Instance().Initialize(
        {{.DungeonID = stages[0]->ID, .MissionClear = {1, 1, 1}, .ClearCount = 1},
         {.DungeonID = stages[1]->ID, .MissionClear = {1, 1, 1}, .ClearCount = 1}});
    CDungeonDataManager::ClearNewOpenedAreaList();
    CDungeonDataManager::Instance().SetAreaRewardData({.AreaID = 1, .RewardList = {1, 0, 0}});
    Preferences().SetInt("NewOpenedDungeonID", 0);
    const auto map = Ui().GetUI<CUIAdventureMap>();
    map->Open(stages[1]->ID, {});
    Step(2);
    ASSERT_TRUE(map->SelectedSpot());
    EXPECT_EQ(map->SelectedSpot()->DungeonTemplet()->ID, stages[1]->ID);
    const auto content = Node::FindAnywhere("CUIAdventureMap/MapArea/Map/Content", true);
    EXPECT_EQ(content->GetRect()->AnchoredPosition().x, 176 * 0.5f - 560 + 50);
    EXPECT_EQ(content->GetRect()->SizeDelta().x, 1600) << "the area's map width";
    const auto dot = Node::FindAnywhere("CUIAdventureMap/StarRewardDock/StarRewardButton/RedDot", true);
    EXPECT_TRUE(dot->IsActive());
    CDungeonDataManager::Instance().SetRewardData(1, 1);
    map->UpdateAreaStarRewardRedDot();
    EXPECT_FALSE(dot->IsActive());
    map->Close();
}

// A hard area with no stage open refuses the switch: the map stays on its normal area, and its tabs go back to the
// normal one, every tab still taking taps.
TEST_F(WorldMapTest, ARefusedSwitchToTheLockedHardAreaPutsTheTabsBackAsTheyWere) {
    const int first = StageTables::Instance().GetDungeonTemplets(1).front()->ID;
    CDungeonDataManager::Instance().Initialize({{.DungeonID = first, .MissionClear = {0, 0, 0}}});
    CDungeonDataManager::ClearNewOpenedAreaList();
    Preferences().SetInt("NewOpenedDungeonID", 0);
    const auto map = Ui().GetUI<CUIAdventureMap>();
    map->Open(first, {});
    Step(2);
    ASSERT_FALSE(
        CUIAdventureMap::EnableChangeAreaGroup(AREA_GROUP_TYPE::AGT_HARD, CUIAdventureMap::ConvertAreaID(1), false));
    map->OnClickDifficulty(1);
    Play({"wait CUIMessageBox"});
    EXPECT_EQ(map->AreaID(), 1);
    for (const auto& [name, on] : {std::pair{"NormalTab", true}, std::pair{"HardTab", false}}) {
        const auto tab = Node::FindAnywhere(std::string("CUIAdventureMap/Header/DifficultyTabs/") + name, true);
        ASSERT_TRUE(tab) << name;
        const auto toggle = tab->GetComponent<CUIToggle>();
        EXPECT_EQ(toggle->IsOn(), on) << name;
        EXPECT_TRUE(toggle->Interactable()) << name;
    }
    map->Close();
}

}  // namespace

namespace {

// Before any stage is cleared the first area counts as newly opened: its card plays the unlock, holding every window
// until the area's popup comes, and the mark is then gone.
TEST_F(WorldMapTest, WithNoStageClearedTheFirstAreasCardPlaysItsUnlock) {
    CDungeonDataManager::ClearNewOpenedAreaList();
    Preferences().SetInt("NewOpenedDungeonID", 0);
    const auto world = Ui().GetUI<CUIWorld>();
    world->Open(0, true, false);
    Step(2);
    ASSERT_TRUE(world->IsWorldmap());
    EXPECT_EQ(world->CurrentAreaID(), 1);
    EXPECT_TRUE(CPlayer::ShowAreaOpenAnimation) << "the first area's unlock plays";
    Play({"seconds 4"});
    EXPECT_FALSE(CPlayer::ShowAreaOpenAnimation);
    EXPECT_TRUE(CDungeonDataManager::GetNewOpenedAreaList().empty()) << "it plays once";
    EXPECT_TRUE(Ui().IsOpen("CUIOpenAreaPopup"));
    world->Close();
    Play({"gone CUIWorld"});
}

// The enter sound follows the view: a newly opened area skips it once, except area 2, which keeps it.
TEST_F(WorldMapTest, ANewlyOpenedAreaSkipsTheEnterSoundOnceSaveTheSecondArea) {
    const Handle<Node> node = Node::Create("Listener");
    const Handle<Camera> camera = node->AddComponent<Camera>();
    camera->IsMain = true;
    for (const auto& [area, sound] : {std::pair{2, true}, std::pair{3, false}}) {
        PlayArea(1, 3);
        Preferences().SetInt("NewOpenedDungeonID", 0);
        CDungeonDataManager::SaveNewOpenedArea(area);
        if (const auto source = camera->GetNode()->GetComponent<AudioSource>()) source->Stop();
        const auto world = Ui().GetUI<CUIWorld>();
        world->Open(0, false, false);
        Step(1);
        ASSERT_TRUE(world->IsWorldmap()) << area;
        EXPECT_EQ(world->CurrentAreaID(), area);
        const auto source = camera->GetNode()->GetComponent<AudioSource>();
        const auto shot = source ? source->LastOneShot() : std::nullopt;
        EXPECT_EQ(shot && shot->Clip.Name() == "UI_Enter_WorldMap", sound) << area;
        world->Close();
        Play({"gone CUIWorld"});
    }
    CDungeonDataManager::ClearNewOpenedAreaList();
    node->DestroyNow();
}

// A lesson's dungeon opens the lessons' list rather than a drawn map. Closing the list comes back to the chronicle's
// areas at the story's stage to resume, with the season tabs in view and the area tabs of that season.
TEST_F(WorldMapTest, ALessonOpensTheLessonsListAndClosingItComesBackToTheAreaOfTheStoryToResume) {
    const auto stages = StageTables::Instance().GetDungeonTemplets(1);
    const auto lessons = StageTables::Instance().GetDungeonTemplets(CUIWorld::BATTLE_TUTORIAL_AREA_ID);
    ASSERT_GE(stages.size(), 2u);
    ASSERT_FALSE(lessons.empty());
    CDungeonDataManager::Instance().Initialize(
        {{.DungeonID = stages[0]->ID, .MissionClear = {1, 0, 0}, .ClearCount = 1},
         {.DungeonID = stages[1]->ID, .MissionClear = {0, 0, 0}},
         {.DungeonID = lessons.front()->ID, .MissionClear = {0, 0, 0}}});
    CDungeonDataManager::ClearNewOpenedAreaList();
    Preferences().SetInt("NewOpenedDungeonID", 0);
    const auto world = Ui().GetUI<CUIWorld>();
    world->Open(lessons.front()->ID, false, false);
    Play({"wait CUIAdventureListMap", "seconds 0.2"});
    EXPECT_FALSE(world->IsWorldmap());
    EXPECT_FALSE(ShownNodes::Find("CUIAdventureMap").size());
    EXPECT_FALSE(Node::FindAnywhere("CUIWorld/Body/Seasons", true)->IsActive()) << "the tabs step aside";

    Ui().GetUI<CUIAdventureListMap>()->Close();
    Play({"gone CUIAdventureListMap", "seconds 0.2"});
    EXPECT_TRUE(world->IsWorldmap());
    EXPECT_EQ(world->CurrentAreaID(), 1);
    EXPECT_EQ(world->CurrentAreaGroupType(), AREA_GROUP_TYPE::AGT_NORMAL);
    EXPECT_TRUE(Node::FindAnywhere("CUIWorld/Body/Seasons", true)->IsActive());
    EXPECT_TRUE(Node::FindAnywhere("CUIWorld/Body/AreaTabs/AreaTabs1", true)->IsActive());
    world->Close();
    Play({"gone CUIWorld"});
}

// The map of an area can turn to its hard twin; closing it then lists the hard areas under the hard tab, not the
// normal one that was on when the map opened.
TEST_F(WorldMapTest, AMapThatTurnedToTheHardAreaClosesOnTheHardTab) {
    std::vector<WSDungeonData> played;
    for (const auto dungeon : StageTables::Instance().GetDungeonTemplets(1))
        played.push_back({.DungeonID = dungeon->ID, .MissionClear = {1, 1, 1}, .ClearCount = 1});
    played.push_back(
        {.DungeonID = StageTables::Instance().GetDungeonTemplets(11).front()->ID, .MissionClear = {0, 0, 0}});
    CDungeonDataManager::Instance().Initialize(played);
    CDungeonDataManager::ClearNewOpenedAreaList();
    Preferences().SetInt("NewOpenedDungeonID", 0);
    const auto world = Ui().GetUI<CUIWorld>();
    world->Open(played.front().DungeonID, false, false);
    Play({"wait CUIAdventureMap", "seconds 0.2"});
    const auto map = Ui().GetUI<CUIAdventureMap>();
    ASSERT_EQ(map->AreaID(), 1);
    map->OnClickDifficulty(1);
    Play({"seconds 0.2"});
    ASSERT_EQ(map->AreaID(), 11);
    map->Close();
    Play({"gone CUIAdventureMap", "wait CUIWorld/AreaList", "seconds 0.2"});
    EXPECT_EQ(world->CurrentAreaGroupType(), AREA_GROUP_TYPE::AGT_HARD);
    for (const auto& [tab, on] : {std::pair{"Area0", false}, std::pair{"Area1", true}}) {
        const auto toggle = Node::FindAnywhere(std::string("CUIWorld/AreaTabs1/") + tab)->GetComponent<CUIToggle>();
        EXPECT_EQ(toggle->IsOn(), on) << tab;
    }
    world->Close();
    Play({"gone CUIWorld"});
}

// The tactics guide's button lays the lessons' list over the areas, with the tabs and the button itself stepped aside,
// and closing the list brings them back. While its content is shut the button only says why.
TEST_F(WorldMapTest, TheTacticsGuideButtonOpensTheLessonsOverTheAreasAndWhileShutSaysWhy) {
    PlayArea(1, 1);
    Preferences().SetInt("NewOpenedDungeonID", 0);
    const auto world = Ui().GetUI<CUIWorld>();
    const auto shown = [](const char* path) { return Node::FindAnywhere(path, true)->IsActive(); };
    world->Open(0, true, false);
    Play({"wait CUIWorld/AreaList", "seconds 0.2"});
    const int resumed = world->CurrentAreaID();
    Play({"tap CUIWorld/BattleTutorial", "wait CUIAdventureListMap", "seconds 0.2"});
    EXPECT_FALSE(shown("CUIWorld/Body/Seasons"));
    EXPECT_FALSE(shown("CUIWorld/Body/Foot/BattleTutorial"));
    EXPECT_FALSE(shown("CUIWorld/Body/AreaList"));
    EXPECT_TRUE(world->IsWorldmap()) << "only a map of an area takes the place of the areas";

    Ui().GetUI<CUIAdventureListMap>()->Close();
    Play({"gone CUIAdventureListMap", "wait CUIWorld/AreaList", "seconds 0.2"});
    EXPECT_TRUE(shown("CUIWorld/Body/Seasons"));
    EXPECT_TRUE(shown("CUIWorld/Body/Foot/BattleTutorial"));
    EXPECT_EQ(world->CurrentAreaID(), resumed) << "the areas of the story to resume";

    LoadRows(TEMPLET_TYPE::ContentLockTemplet,
             R"(<Row ID="1" ContentType="EVA_BATTLE_TUTORIAL" UnLockConditionType="DUNGEON_CLAER"
                 UnLockConditionValue="99" LockTextID="SYS_CANCEL"/>)");
    CUIContentManager::Instance().Release();
    world->OnClickBattleTutorial();
    Play({"expect CUIMessageBox/Toast \"" + GetML("SYS_CANCEL") + "\"", "seconds 0.2"});
    EXPECT_FALSE(Ui().IsOpen<CUIAdventureListMap>());
    EXPECT_TRUE(shown("CUIWorld/Body/AreaList"));
    CUIContentManager::Instance().Release();
    world->Close();
    Play({"gone CUIWorld"});
}

// A stage that a clear has opened keeps the map on it while it is uncleared; once cleared, the marker is dropped.
TEST_F(WorldMapTest, TheNewlyOpenedStageLeadsUntilItIsCleared) {
    const auto stages = StageTables::Instance().GetDungeonTemplets(1);
    ASSERT_GE(stages.size(), 2u);
    const int first = stages.front()->ID, fresh = stages[1]->ID;
    for (const bool cleared : {false, true}) {
        const std::vector<uint8_t> stars = cleared ? std::vector<uint8_t>{1, 0, 0} : std::vector<uint8_t>{0, 0, 0};
        CDungeonDataManager::Instance().Initialize({{.DungeonID = first, .MissionClear = {1, 1, 1}, .ClearCount = 1},
                                                    {.DungeonID = fresh, .MissionClear = stars}});
        CDungeonDataManager::ClearNewOpenedAreaList();
        Preferences().SetInt("NewOpenedDungeonID", fresh);
        const auto world = Ui().GetUI<CUIWorld>();
        world->Open(0, true, false);
        Step(1);
        EXPECT_EQ(Preferences().GetInt("NewOpenedDungeonID"), cleared ? 0 : fresh) << cleared;
        if (!cleared) EXPECT_EQ(world->CurrentDungeonID(), fresh);
        world->Close();
        Play({"gone CUIWorld"});
    }
}

}  // namespace

namespace {

struct AdventureMapEntryTest : LobbyUITest {
    AdventureMapEntryTest() {
        // The first area done and the first two hard stages, which opens the third; the story stage after it is shut.
        std::vector<WSDungeonData> played;
        for (const auto dungeon : StageTables::Instance().GetDungeonTemplets(1))
            played.push_back({.DungeonID = dungeon->ID, .MissionClear = {1, 1, 1}, .ClearCount = 1});
        for (const int id : {7901101, 7901102})
            played.push_back({.DungeonID = id, .MissionClear = {1, 1, 1}, .ClearCount = 1});
        Played = played;
        CDungeonDataManager::Instance().Initialize(played);
        CDungeonDataManager::ClearNewOpenedAreaList();
        Preferences().SetInt("NewOpenedDungeonID", 0);
        CPlayer::SetSlotData({.SlotType = SLOT_TYPE::ST_DECK});
        CPlayer::Deck().CreateDeckList();
    }
    ~AdventureMapEntryTest() override { CDungeonDataManager::Instance().Initialize({}); }

    std::vector<WSDungeonData> Played;
};

// A stage not open yet names the stage whose clear opens it and starts nothing. Once open, the story stage starts at
// its enter button as the dungeon played now, without the team window.
TEST_F(AdventureMapEntryTest, ALockedStageNamesItsOpenerAndAStoryStageStartsWithoutTheTeamWindow) {
    constexpr int story = 7901104;
    const auto map = Ui().GetUI<CUIAdventureMap>();
    map->Open(7901103, {});
    Play({"wait CUIAdventureMap/7901104", "seconds 1", "tap CUIAdventureMap/7901104/Press"});
    ASSERT_TRUE(map->SelectedSpot());
    ASSERT_EQ(map->SelectedSpot()->DungeonTemplet()->ID, story);
    Play({"tap CUIAdventureMap/DungeonInfo/Enter",
          "expect CUIMessageBox/Toast " +
              GetML("SYS_CONTENT_LOCK_MSG", StageTables::Instance().GetPrevDungeonTemplet(story)->SeasonFullName()),
          "seconds 2.5"});
    EXPECT_TRUE(Service.Requests("dungeon/start").empty());
    EXPECT_TRUE(map->IsOpen);
    map->Close();
    Play({"gone CUIAdventureMap"});

    // The third stage won opens the story stage.
    Played.push_back({.DungeonID = 7901103, .MissionClear = {1, 1, 1}, .ClearCount = 1});
    CDungeonDataManager::Instance().Initialize(Played);
    CDungeonDataManager::ClearNewOpenedAreaList();
    // The start is refused, so that no battle scene loads here.
    Service.Answer("dungeon/start", ServiceReply::Code(1234));
    CPlayer::CurrentSideStoryID = 7990001;
    map->Open(story, {});
    Play({"wait CUIAdventureMap/DungeonInfo/Enter", "seconds 1"});
    // Pressed without the script, which ends at the error that the refusal logs.
    Node::FindAnywhere("CUIAdventureMap/DungeonInfo/Enter")->GetComponent<Button>()->OnClick.Invoke();
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("dungeon/start").empty() && !logged.empty(); }, &logged));
    EXPECT_EQ(Service.Requests("dungeon/start")[0]["DungeonID"].AsInt64(), story);
    EXPECT_EQ(CPlayer::CurrentDungeonID, story);
    EXPECT_EQ(CPlayer::CurrentSideStoryID, 0);
    EXPECT_FALSE(Ui().IsOpen<CUIDungeonTeam>());
}

}  // namespace
