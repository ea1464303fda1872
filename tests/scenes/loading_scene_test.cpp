#include "scenes/loading_scene.h"

#include "base/reflect.h"
#include "data/dungeons/stage_tables.h"
#include "engine/ui/canvas_fixture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "features/events/event_game_manager.h"
#include "features/events/fireworks.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/ui_test.h"

namespace {

using LoadingPicture = CanvasFixture;

TEST_F(LoadingPicture, StaysAtLeastHalfAsHighAsItIsWideThroughEveryLayout) {
    const Handle<RawImage> picture = AddBox("Picture", {0, 0, 200, 50})->AddComponent<RawImage>();
    const Handle<RectTransform> rect = picture->GetRect();
    const Subscription kept = CLoadingScene::KeepPictureHighEnough(picture);
    EXPECT_EQ(rect->Size(), Vec2(200, 100));

    rect->SetSizeDelta({600, 100});
    Step();
    EXPECT_EQ(rect->Size(), Vec2(600, 300)) << "a wider screen widens it later";

    rect->SetSizeDelta({100, 300});
    Step();
    EXPECT_EQ(rect->Size(), Vec2(100, 300)) << "a picture high enough stays as it is";
}

// The kind of change decides what the loading screen shows: the scene being left when the lobby is the target, the
// target otherwise, and the tutorial's first battle the plain panel whatever the change.
class LoadingType : public UITest {
protected:
    ~LoadingType() override { CPlayer::CurrentDungeonID = 0; }

    /// The loading screen of a change to that scene, as soon as it is up.
    Handle<CLoadingScene> LoadingFor(SCENE_TYPE target) {
        CSceneManager::Instance().LoadScene(target);
        EXPECT_TRUE(StepUntil([] { return bool(CLoadingScene::Instance()); }));
        return CLoadingScene::Instance();
    }

    void Arrive(SCENE_TYPE scene) {
        EXPECT_TRUE(StepUntil(
            [scene] { return CSceneManager::Instance().CurrentScene == scene && !CLoadingScene::Instance(); }));
    }

    static int FirstDungeonOf(DUNGEON_MODE mode) {
        for (const auto& dungeon : StageTables::Instance().GetDungeonTemplets())
            if (dungeon->DungeonMode == mode && dungeon->DungeonPlayMode != DUNGEON_PLAY_MODE::DPM_PVP)
                return dungeon->ID;
        ADD_FAILURE() << "no sample dungeon of mode " << EnumName(mode);
        return 0;
    }
};

TEST_F(LoadingType, FollowsTheSceneLeftForTheLobbyAndTheTargetOtherwise) {
    using enum LOADING_TYPE;
    using enum DUNGEON_MODE;
    const struct {
        int dungeon;
        LOADING_TYPE in;
        LOADING_TYPE out;
    } battles[] = {
        {FirstDungeonOf(DM_NORMAL), LT_NORMAL_IN, LT_NORMAL_OUT},
        {FirstDungeonOf(DM_SIDESTORY), LT_SIDESTORY_IN, LT_SIDESTORY_OUT},
        {FirstDungeonOf(DM_PVP_REALTIME), LT_PVP_REALTIME, LT_INTRO},
        {FirstDungeonOf(DM_GOLD), LT_GOLD, LT_GOLD},
        {FirstDungeonOf(DM_TOWER), LT_TOWER, LT_TOWER},
        {100000000, LT_SKILL_PRACTICE, LT_SKILL_PRACTICE},
        {1, LT_NONE, LT_NONE},
    };

    // In the tutorial's first battle every change shows the plain panel, wherever it goes.
    CPlayer::CurrentDungeonID = 1;
    const Handle<CLoadingScene> toBase = LoadingFor(SCENE_TYPE::AGIT);
    ASSERT_TRUE(toBase);
    EXPECT_EQ(toBase->CurrentLoadingType(), LT_NONE);
    for (const auto& battle : battles) {
        CPlayer::CurrentDungeonID = battle.dungeon;
        EXPECT_EQ(toBase->GetLoadingType(SCENE_TYPE::DUNGEON), battle.in) << "entering dungeon " << battle.dungeon;
    }
    EXPECT_EQ(toBase->GetLoadingType(SCENE_TYPE::AGIT), LT_AGIT);
    EXPECT_EQ(toBase->GetLoadingType(SCENE_TYPE::FIRE_WORKS), LT_INTRO);
    CPlayer::CurrentDungeonID = 0;
    Arrive(SCENE_TYPE::AGIT);

    const Handle<CLoadingScene> toLobby = LoadingFor(SCENE_TYPE::LOBBY);
    ASSERT_TRUE(toLobby);
    EXPECT_EQ(toLobby->CurrentLoadingType(), LT_AGIT) << "the base that is left decides";
    for (const auto& battle : battles) {
        CPlayer::CurrentDungeonID = battle.dungeon;
        EXPECT_EQ(toLobby->GetLoadingType(SCENE_TYPE::DUNGEON), battle.out) << "leaving dungeon " << battle.dungeon;
    }
    CPlayer::CurrentDungeonID = 0;
}

TEST_F(LoadingType, OnlyTheFirstRemovalFadesAndAnImmediateOneEndsItAtOnce) {
    const Handle<CLoadingScene> loading = LoadingFor(SCENE_TYPE::AGIT);
    ASSERT_TRUE(loading);
    // The base asks for the removal itself once it has set itself up: that one starts the fade.
    ASSERT_TRUE(StepUntil([loading] { return !loading || loading->IsDestroying(); }));
    ASSERT_TRUE(loading) << "the screen fades before it goes";
    loading->DestroyLoadingScene(false);
    Step();
    EXPECT_TRUE(loading) << "a second request starts no fade of its own";
    loading->DestroyLoadingScene(true);
    Step();
    EXPECT_FALSE(loading) << "an immediate request ends the fade at once";
    EXPECT_FALSE(CLoadingScene::Instance());
}

// Only the lobby and the battles report how far they have come: any other target fills the bar at once. A report
// moves the bar there in a fifth of a second.
TEST_F(LoadingType, ATargetThatReportsNoProgressFillsTheBarAtOnce) {
    // With its game the fireworks scene fades the loading screen out, which leaves time to watch the bar.
    CEventGameManager::Instance().SetTestData(
        EVENT_GAME_TYPE::EGT_FIREWORKS,
        MakeShared<CEventGameData_FireWorks>(WSEventGame{.Type = EVENT_GAME_TYPE::EGT_FIREWORKS}, std::nullopt));
    const Handle<CLoadingScene> loading = LoadingFor(SCENE_TYPE::FIRE_WORKS);
    ASSERT_TRUE(loading);
    const Handle<Slider> bar = loading->GetNode()->FindByName("NormalLoadSlider")->GetComponent<Slider>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(StepUntil([bar] { return bar->Value() == 1; }));

    // The fireworks give no progress, so the report is made here, as the window manager hands the lobby's on.
    loading->HandleEvent(IEventType::SCENE_LOADING_PROGRESS, {0.4f});
    ASSERT_TRUE(StepUntil([bar] { return !bar || bar->Value() < 1; }));
    ASSERT_TRUE(bar);
    EXPECT_GT(bar->Value(), 0.4f) << "it moves there, and does not jump";
    ASSERT_TRUE(StepUntil([bar] { return !bar || bar->Value() == 0.4f; }));
    EXPECT_TRUE(bar) << "the screen stays up for longer than the move";
    CEventGameManager::Instance().Release();
}

}  // namespace
