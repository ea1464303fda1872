/*
 * Brings the lobby up through the real scene change against a local server and checks what the
 * player then finds: the account's data, the background, the characters, the camera, the bosses
 * and the cut scenes. Most tests call EnterLobby, change the set-up held in
 * CPlayer::LobbyCustom(), have the lobby apply it with a call such as InitBG, and step frames
 * until its callback or state says it is done. Rows, locks and injected faults have to be in place
 * before the entry, because the lobby reads them while it starts. Much of the state sits in
 * singletons, so the fixture resets the set-up for each test.
 */
#include "scenes/lobby_scene.h"

#include "data/battle/world_boss_records.h"
#include "data/modes/irregular_records.h"

#include "base/format.h"
#include "battle/rules/battle_position.h"
#include "battle/units/character_battle.h"
#include "data/table_test.h"
#include "engine/animation/animator.h"
#include "engine/io/preferences.h"
#include "engine/physics/collider.h"
#include "engine/template/scenes.h"
#include "features/friends/friends.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/recruit/recruit_data.h"
#include "net/wire/notice_records.h"
#include "player/characters/character_inventory.h"
#include "player/contents/world_boss.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "player/user/attendance_messages.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/cel_light.h"
#include "presentation/character/character.h"
#include "presentation/effects/dark_scene_effect.h"
#include "presentation/posteffect/depth_of_field.h"
#include "presentation/posteffect/post_effect.h"
#include "presentation/remains/remains_manager.h"
#include "presentation/world/world_render.h"
#include "scenes/directed/cut_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "scenes/special_lobby.h"
#include "server/server_test.h"
#include "ui/framework/ui_manager.h"
#include "ui/recruit/recruit_directing.h"
#include "ui/scenario/scenario_dialog.h"

#include "engine/render/texture.h"
#include "engine/world/camera.h"
#include "engine/world/graphics.h"
#include "engine/world/material.h"
#include "engine/world/renderer.h"

namespace {

/// The lobby entered after the sign-in, against the local server.
class LobbySceneTest : public ServerTest {
protected:
    // The set-up in use outlives a test, as it outlives a sign-in; each test starts from the account's.
    LobbySceneTest() {
        CPlayer::LobbyCustom().m_LobbyCustomDataTemp = nullptr;
        // With the flag down the next entry counts as one that has not taken its preset yet; the
        // first test below expects to find it raised again.
        CPlayer::LobbyCustom().m_bChangePreset = false;
    }

    /// Loads the lobby through the loading scene and waits for the end of its start.
    Handle<CLobbyScene> EnterLobby() {
        // From the lobby too: the one being left must not pass for the new one.
        const Handle<CLobbyScene> left = CLobbyScene::Instance();
        CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
        EXPECT_TRUE(RunUntil(
            [left] {
                // Asked for anew in each frame, because the instance changes while the scenes are
                // swapped. When the change starts from another scene, left is null and the first
                // condition alone decides.
                const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
                return lobby && lobby != left && lobby->IsStartCompleted();
            },
            60))
            << "the lobby did not finish its start";
        // The start can be complete while the loading scene still fades, so its end is a wait of
        // its own; two waits also tell which of the two stages got stuck.
        EXPECT_TRUE(RunUntil([] { return !CLoadingScene::Instance(); })) << "the loading scene stayed";
        // Null if the lobby never came up, as the expectations above do not end the test; callers
        // assert the handle first.
        return CLobbyScene::Instance();
    }
};

TEST_F(LobbySceneTest, AfterSignInTheLobbyBringsTheAccountUpToDateAndShowsItsStage) {
    // The day's check-in was taken already, so that no board waits for the player before the banners.
    CWebREQ_AttendanceReward checkIn;
    checkIn.Day = 1;
    // Has to be sent before the entry, since the lobby looks at the check-in while it starts and
    // would open the board over the window.
    ASSERT_TRUE(Send(checkIn));
    // The mark of a first entry after the sign-in. The lobby uses it up: further down it is
    // expected to be 0.
    Preferences().SetInt("IsLobbyEntry", 1);
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby);
    EXPECT_EQ(CSceneManager::Instance().CurrentScene, SCENE_TYPE::LOBBY);

    // Answered: the shop, the dungeon progress, the missions and the friends.
    EXPECT_TRUE(lobby->IsShopIgnoreRequestSucceeded);
    EXPECT_TRUE(CDungeonDataManager::Instance().IsInitialized);
    // The flag means that the missions still have to be read, so false is the state after a
    // successful answer.
    EXPECT_FALSE(CMissionManager::Instance().IsRefreshData);
    const auto sent = CPlayer::Friends().GetFriendDataList(FRIEND_TYPE::REQUEST);
    EXPECT_TRUE(sent && sent->IsInit);
    // At least one request, not exactly one, since other parts of the lobby may ask for the arena
    // as well.
    EXPECT_GE(Local.Count("pvp/info"), 1) << "the arena is open to this account";

    // The first entry after sign-in: the preset is taken, the lobby window has shown the day's banners, and the entry
    // is not first again.
    EXPECT_TRUE(CPlayer::LobbyCustom().m_bChangePreset);
    EXPECT_TRUE(CUIManager::Instance().IsOpen("CUILobby"));
    EXPECT_FALSE(lobby->IsShowFullBanner);
    EXPECT_EQ(Preferences().GetInt("IsLobbyEntry"), 0);
    EXPECT_EQ(Preferences().GetInt("HasPlayedFirstTutorial"), 1);
    EXPECT_TRUE(lobby->TutorialCheckComplete);
    ASSERT_TRUE(lobby->m_CameraController);
    EXPECT_EQ(lobby->m_CameraController->m_TargetTransform, lobby->m_LookAtLobby) << "the camera frames the lobby";

    // The background of the set-up, and its first character standing in the first slot.
    EXPECT_EQ(lobby->GetLoadedBGSceneName(), "Lobby_Garden");
    EXPECT_TRUE(Scenes::IsLoaded("Lobby_Garden"));
    // Read after the entry and not before: the fixture set this pointer to null, and the start of
    // the lobby fills it from the account.
    const Shared<CLobbyCustomData> custom = CPlayer::LobbyCustom().m_LobbyCustomDataTemp;
    ASSERT_TRUE(custom);
    ASSERT_FALSE(lobby->LobbyCharacters().empty());
    EXPECT_EQ(lobby->LobbyCharacters()[0]->GetID(), custom->m_SelectCharIDs[0]);
    EXPECT_TRUE(lobby->LobbyCharacters()[0]->IsCharacter());
    // This account's set-up names one character, so the slots from the second on exist as
    // controllers but have to be empty.
    for (size_t slot = 1; slot < lobby->LobbyCharacters().size(); ++slot)
        EXPECT_FALSE(lobby->LobbyCharacters()[slot]->IsCharacter()) << slot;
}

TEST_F(LobbySceneTest, AStoryOnTheRemainsBoardIsFramedByTheBoardsOwnStoryViewOnItsStage) {
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby && lobby->m_CameraController);
    const Handle<CLobbyCameraController> camera = lobby->m_CameraController;
    const Handle<Node> stageRoot = Node::Create("StoryStage");
    // Far below the lobby on purpose: a camera that stayed near height 0 would be about 200 away
    // from this stage and fail the distance check of 20 further down.
    stageRoot->SetPosition(Vec3(4, -200, 6));
    const Handle<CBattlePosition> stage = stageRoot->AddComponent<CBattlePosition>();
    stage->m_CameraLookAt = Node::Create("LookAt", stageRoot);
    // Relative to the stage's root, so the point to look at lies at (4, -198.8, 6) in the world.
    stage->m_CameraLookAt->SetLocalPosition(Vec3(0, 1.2f, 0));
    const Handle<CPveRemainsManager> board = Node::Create("RemainsBoard")->AddComponent<CPveRemainsManager>();

    // A story of the lobby keeps the lobby's view; one on the board in its story mode takes the board's.
    using enum CLobbyCameraController::CAMERA_MODE;
    // The stage and the dialog are the same in both rounds and the board exists in both; its story
    // mode alone makes the difference, so the mere presence of a board must not change the view.
    for (const bool onBoard : {false, true}) {
        board->IsScenarioMode = onBoard;
        const auto dialog = CUIManager::Instance().GetUI<CUIScenarioDialog>();
        dialog->Open(CALLER_SCENE_TYPE::LOBBY, stage, 37010011, {});
        // The camera mode is read after two steps, which gives the opened dialog its first frames
        // to choose the view.
        Step(2);
        EXPECT_EQ(camera->CameraMode(), onBoard ? PVE_REMAINS_SCENARIO_DIALOG : SCENARIO_DIALOG);
        if (onBoard) {
            // It looks down at the stage from close by.
            const Vec3 towards = stage->m_CameraLookAt->Position() - camera->GetNode()->Position();
            EXPECT_LT(glm::length(towards), 20.f);
            // Both vectors have length one, so the product is the cosine of the angle between
            // them: above 0.8 the stage lies within about 37 degrees of the camera's forward axis,
            // +Z.
            EXPECT_GT(glm::dot(glm::normalize(towards), camera->GetNode()->Rotation() * Vec3(0, 0, 1)), 0.8f);
            EXPECT_LT(camera->GetNode()->Position().y - stage->m_CameraLookAt->Position().y, 6.f);
        }
        // Closed in each round, so that the second opening starts from the lobby's own view and
        // not from the first dialog's.
        dialog->Close();
        Step(2);
    }
    // The board and the stage were created without a parent in the lobby, so the test clears the
    // mode and removes both by itself.
    board->IsScenarioMode = false;
    board->GetNode()->Destroy();
    stageRoot->Destroy();
}

TEST_F(LobbySceneTest, AClipsCameraEventsMoveTheLobbyCameraToTheDetailViewToTheAnimationAndBack) {
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby && lobby->m_CameraController);
    const Handle<CLobbyCameraController> camera = lobby->m_CameraController;
    // A bare unit is enough: EventCamera is called directly with the text that a clip's event
    // would carry, a name and, for some, a number after a comma.
    const Handle<CCharacterBattle> unit = Node::Create("ClipUnit")->AddComponent<CCharacterBattle>();

    using enum CLobbyCameraController::CAMERA_MODE;
    // Back to the lobby only from the animation's own view.
    const auto before = camera->CameraMode();
    // "LOBBY" is tried from three modes: the one after the entry, GACHA_SHOW and
    // CHARACTER_ANIMATION. The first two must stay as they are, and the third gives way to
    // MAIN_LOBBY. The mode is read right after each call, as it changes within the call and needs
    // no frame.
    unit->EventCamera("LOBBY");
    EXPECT_EQ(camera->CameraMode(), before);
    unit->EventCamera("CENTER, 0");
    EXPECT_EQ(camera->CameraMode(), GACHA_SHOW);
    unit->EventCamera("LOBBY");
    EXPECT_EQ(camera->CameraMode(), GACHA_SHOW);
    unit->EventCamera("ANIMATION, 0");
    EXPECT_EQ(camera->CameraMode(), CHARACTER_ANIMATION);
    unit->EventCamera("LOBBY");
    EXPECT_EQ(camera->CameraMode(), MAIN_LOBBY);
    unit->GetNode()->Destroy();
}

TEST_F(LobbySceneTest, WithTheArenaClosedByTheServerTheLobbyDoesNotAskForIt) {
    // The span from 2000 to 2099 is meant to contain the present day, since a lock holds between
    // its start and its end.
    CNoticeManager::Instance()->SetContentLockDatas(
        std::vector{WSContentLockData{.ContentLockID = int(CONTENT_LOCK_TYPE::PVP),
                                      .StartTime = "2000-01-01T00:00:00Z",
                                      .EndTime = "2099-01-01T00:00:00Z",
                                      .Status = int(SEVER_CONTENT_LOCK_CONDITION_TYPE::Lock)}});
    // Makes sure that the lock really took hold; otherwise a count of zero below could have
    // another cause.
    ASSERT_FALSE(CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PVP));
    ASSERT_TRUE(EnterLobby());
    EXPECT_EQ(Local.Count("pvp/info"), 0);
    // The notice manager is a singleton, so the lock would close the arena for later tests too if
    // it stayed.
    CNoticeManager::Instance()->SetContentLockDatas(std::vector<WSContentLockData>{});
}

TEST_F(LobbySceneTest, RefusedRequestsEndTheirWaitAndTheLobbyStillOpens) {
    // Three of the requests that the lobby sends while it starts are answered with code 1, the
    // number that the expected error text repeats.
    for (const char* path : {"event/info", "recruit/info", "friend/info"}) Local.Inject({path, FaultKind::Code, 1});
    ExpectError("Error !!! - Code : 1");
    // EnterLobby is not used here, because it steps without pressing anything, and the messages
    // about the refusals have to be closed while the lobby is still starting.
    CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY);
    // Each refusal is told to the player, who closes the message.
    EXPECT_TRUE(RunUntil(
        [&] {
            // Pressed in each frame before the state is read, as the three messages may come up at
            // different times.
            Screen->PressAll(true);
            return CLobbyScene::Instance() && CLobbyScene::Instance()->IsStartCompleted() && !CLoadingScene::Instance();
        },
        60))
        << "the lobby stayed behind the loading screen";
    for (const char* path : {"event/info", "recruit/info", "friend/info"}) EXPECT_GE(Local.Count(path), 1) << path;
    // This request comes after refused ones, so its arrival shows that a refusal ends the wait for
    // one answer and not the whole chain.
    EXPECT_GE(Local.Count("adventure/info"), 1) << "the requests after the refusals were not sent";
}

TEST_F(LobbySceneTest, ChoosingAnotherBackgroundSwapsTheSceneAndTheSameOneDoesNotReload) {
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby);
    Shared<CLobbyCustomData> custom = CPlayer::LobbyCustom().m_LobbyCustomDataTemp;

    int changes = 0;
    // The set-up still names the garden, so there is nothing to load, yet the callback has to come
    // all the same: whoever waits for it cannot tell the two cases apart.
    lobby->InitBG(false, [&] { ++changes; });
    EXPECT_TRUE(RunUntil([&] { return changes == 1; }));
    EXPECT_EQ(lobby->GetLoadedBGSceneName(), "Lobby_Garden");

    custom->m_SelectBGOID = 2;
    lobby->InitBG(true, [&] { ++changes; });
    EXPECT_TRUE(RunUntil([&] { return changes == 2; }));
    EXPECT_EQ(lobby->GetLoadedBGSceneName(), "Lobby_Ruins");
    // The callback reports that the new background is there. The old scene may take further frames
    // to unload, hence a wait instead of a direct check.
    EXPECT_TRUE(RunUntil([] { return !Scenes::IsLoaded("Lobby_Garden"); }));
    // The characters are set up apart from the background, so the slot is read once they report
    // that they are ready.
    EXPECT_TRUE(RunUntil([&] { return lobby->LobbyCharactersInitialized(); }));
    EXPECT_TRUE(lobby->LobbyCharacters()[0]->IsCharacter());
}

TEST_F(LobbySceneTest, ATalesBackgroundShowsItsPictureWithoutTheCharactersAndKeepsTheGreetingForLater) {
    // Loaded before the entry, which reads these rows. Row 201 names the garden's file on purpose:
    // the scene expected for it is Lobby_SideStory, so the type of the row has to decide and not
    // its file.
    LoadRows(TEMPLET_TYPE::LobbyCustomResourceTemplet, R"(
        <Row ID="1" Type="LRT_BACKGROUND" ResourceFile="Lobby_Garden" BasicPlacement="true"/>
        <Row ID="101" Type="LRT_BGM" ResourceFile="BGM_Lobby" BasicPlacement="true"/>
        <Row ID="201" Type="LRT_SIDESTORY" ResourceFile="Lobby_Garden" SideStoryID="7990001"/>)");
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby);
    // The picture is inactive over the garden, so the search has to take in inactive nodes too.
    const Handle<Node> picture = Node::FindAnywhere("SideStoryBackdrop", true);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->IsActive()) << "the garden has no picture";
    ASSERT_TRUE(lobby->LobbyCharacters()[0]->IsCharacter());

    CPlayer::LobbyCustom().m_LobbyCustomDataTemp->m_SelectBGOID = 201;
    bool changed = false;
    lobby->InitBG(false, [&] { changed = true; });
    // The background and the characters finish separately; the checks below look at both, so both
    // are waited for.
    ASSERT_TRUE(RunUntil([&] { return changed && lobby->LobbyCharactersInitialized(); }));
    EXPECT_EQ(lobby->GetLoadedBGSceneName(), "Lobby_SideStory")
        << "a picture has a stage of its own, whatever its file";
    EXPECT_TRUE(picture->IsActive());
    const Handle<MeshRenderer> plane = picture->GetComponent<MeshRenderer>();
    ASSERT_TRUE(plane);
    const Shared<Texture> shown = plane->OwnMaterial()->GetTexture("_MainTex");
    ASSERT_TRUE(shown) << "the tale's reward picture";
    EXPECT_EQ(shown->Name(), "CG_Ember");
    const Handle<CLobbyCharacterController> first = lobby->LobbyCharacters()[0];
    ASSERT_TRUE(first->IsCharacter());
    // The character is still loaded in its slot and merely switched off, so a later background
    // without a picture can show it again.
    EXPECT_FALSE(first->Character()->m_bIsEnable) << "the characters stand aside for the picture";

    // The next entry has no greeting while the picture is up, and keeps it for one without.
    Preferences().SetInt("LobbyGreetVoice", 1);
    const Handle<CLobbyScene> again = EnterLobby();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetLoadedBGSceneName(), "Lobby_SideStory");
    // Still 1 after a whole entry: the greeting was neither played nor used up. The entry over the
    // garden below brings it down to 0.
    EXPECT_EQ(Preferences().GetInt("LobbyGreetVoice"), 1);

    CPlayer::LobbyCustom().m_LobbyCustomDataTemp->m_SelectBGOID = 1;
    const Handle<CLobbyScene> garden = EnterLobby();
    ASSERT_TRUE(garden);
    EXPECT_EQ(Preferences().GetInt("LobbyGreetVoice"), 0);
}

TEST_F(LobbySceneTest, ABackgroundThatFailsToLoadLeavesTheLobbyUsable) {
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby);

    // A record whose scene is not in the content.
    CPlayer::LobbyCustom().m_LobbyCustomDataTemp->m_SelectBGOID = 101;
    bool changed = false;
    // Record 101 is the lobby's music, so its file name leads to a scene that does not exist. The
    // error is announced beforehand, because an unexpected one would fail the test.
    ExpectError("Loads scene 'Scenes/LobbyScene/BGM_Lobby.xml' failure");
    lobby->InitBG(true, [&] { changed = true; });
    // The callback has to come after a failure as well, or a caller that waits for it would never
    // go on.
    EXPECT_TRUE(RunUntil([&] { return changed; })) << "the background routine never ended";
}

TEST_F(LobbySceneTest, TheChosenBackgroundSetsTheLensTheLightAndTheVignetteOfTheLobbyView) {
    using Mode = CLobbyCameraController::CAMERA_MODE;
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby);
    const Handle<CLobbyCameraController> camera = lobby->CameraController();
    ASSERT_TRUE(camera);
    const Handle<CDepthOfField> lens = camera->DepthOfField;
    const Handle<CPostEffect> screen = camera->PostEffect;
    const Handle<CCelLightController> light = CCelLightController::Instance();
    ASSERT_TRUE(lens && screen && light);
    Shared<CLobbyCustomData> custom = CPlayer::LobbyCustom().m_LobbyCustomDataTemp;
    ASSERT_TRUE(custom);

    // Writes the chosen record into the set-up and sets the lobby view again. No background scene
    // is loaded here; the view takes its values from the record alone, which is why an ID without
    // a record can be tried too.
    const auto showLobby = [&](int background) {
        custom->m_SelectBGOID = background;
        camera->SetCameraMode(Mode::MAIN_LOBBY, lobby->m_LookAtLobby, true);
        Step(2);
    };

    // The garden: a soft lens and a light vignette; its light keeps turning with the camera.
    showLobby(1);
    EXPECT_TRUE(lens->IsEnabled());
    EXPECT_EQ(lens->m_nFocalLength, 60);
    EXPECT_FLOAT_EQ(lens->m_fFocusDistance, 8.2f);
    EXPECT_TRUE(screen->m_bVignette);
    EXPECT_FLOAT_EQ(screen->m_fVignetteIntensity, 0.2f);
    // This flag holds the light at a fixed angle. The garden's record gives none, so the flag
    // stays down; the ruins' record does and raises it.
    EXPECT_FALSE(light->m_bDontMove);

    // The ruins: a longer lens, a darker vignette, and the light held at the record's angle.
    showLobby(2);
    EXPECT_TRUE(lens->IsEnabled());
    EXPECT_EQ(lens->m_nFocalLength, 100);
    EXPECT_TRUE(screen->m_bVignette);
    EXPECT_FLOAT_EQ(screen->m_fVignetteIntensity, 0.45f);
    EXPECT_TRUE(light->m_bDontMove);
    // A rotation and its negative quaternion turn things alike, hence the absolute value. A
    // product above 0.9999 leaves less than about 1.7 degrees between the light and the angle (20,
    // 130, 0).
    EXPECT_GT(std::abs(glm::dot(light->GetNode()->Rotation(), Euler(20, 130, 0))), 0.9999f);

    // Another view lets the light go and takes the lens and the vignette away.
    camera->SetCameraMode(Mode::CHARACTER_INFO, lobby->m_LookAtLobby, true);
    Step(2);
    // Coming from the ruins, all three settings were on, so this also shows that leaving the lobby
    // view undoes them and does not just leave them unset.
    EXPECT_FALSE(lens->IsEnabled());
    EXPECT_FALSE(screen->m_bVignette);
    EXPECT_FALSE(light->m_bDontMove);

    // A background without a record leaves the view plain.
    showLobby(999);
    EXPECT_FALSE(lens->IsEnabled());
    EXPECT_FALSE(screen->m_bVignette);
    EXPECT_FALSE(light->m_bDontMove);

    // The lens going off leaves the camera its depth while a map of the lobby still reads it.
    const Handle<Camera> view = lens->GetComponent<Camera>();
    ASSERT_TRUE(view && lobby->BGPrefabWorldRender());
    const Handle<CWorldRender> background = lobby->BGPrefabWorldRender()->GetComponent<CWorldRender>();
    // Not every lobby has this second map, so it may be null, while the background's map is
    // required.
    const Handle<CWorldRender> stage =
        lobby->WorldRender() ? lobby->WorldRender()->GetComponent<CWorldRender>() : nullptr;
    ASSERT_TRUE(background);
    // Takes the other possible reader of the depth away, so that the background's flag alone
    // decides in the loop below.
    if (stage) stage->m_bEnableDepthBuffer = false;
    for (const bool needed : {true, false}) {
        background->m_bEnableDepthBuffer = needed;
        lens->SetDOF(true, nullptr, 0);
        // Switching the lens on asks the camera for its depth texture, and switching it off gives
        // that up. If the background needs the depth it must remain, otherwise it must go: true
        // stays true, false ends as false.
        lens->SetDOF(false, nullptr, 0);
        EXPECT_EQ(view->MakesDepthTexture, needed) << needed;
        // The global shader keyword has to be off in both rounds, even in the one where the camera
        // keeps its depth texture.
        EXPECT_FALSE(Graphics::Globals().IsKeywordEnabled("_MAKE_DEPTH_TEXTURE"));
    }
}

TEST_F(LobbySceneTest, AFullDarkSceneHidesTheBackgroundUntilItFadesBackIn) {
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby && lobby->BGPrefabWorldRender());
    const Handle<Renderer> ground = lobby->BGPrefabWorldRender()->FindByName("Ground")->GetComponent<Renderer>();
    // The ground has to be visible at first, or its disappearance below would show nothing.
    ASSERT_TRUE(ground && ground->IsEnabled());

    const Handle<CDarkSceneEffect> dark = CreatePrimitive("Quad")->AddComponent<CDarkSceneEffect>();
    dark->m_bTransparentDarkScene = true;
    dark->FadeOut(1, {}, {}, 0);
    // Read without a step: the fade with a time of 0 is complete within the call, and the
    // background's renderers go off with it.
    EXPECT_FALSE(ground->IsEnabled());
    // The immediate form, so the ground is back in the same frame.
    dark->FadeIn(true);
    EXPECT_TRUE(ground->IsEnabled());
}

// A special background stands its character where its stage setting says, and its touch regions answer in turn.
TEST_F(LobbySceneTest, ASpecialBackgroundPlacesItsCharacterByItsSettingOrLeavesItWithoutOne) {
    // The three special rows share character and file and differ in one point each: row 3 asks for
    // setting 1, row 4 fixes the angle of the light, row 5 does neither. Rows 4 and 5 therefore
    // use the setting at index 0.
    LoadRows(TEMPLET_TYPE::LobbyCustomResourceTemplet, R"(
        <Row ID="1" Type="LRT_BACKGROUND" ResourceFile="Lobby_Garden" BasicPlacement="true"/>
        <Row ID="101" Type="LRT_BGM" ResourceFile="BGM_Lobby" BasicPlacement="true"/>
        <Row ID="3" Type="LRT_SPECIAL" ResourceFile="Lobby_Garden" SpecialCharacterID="2000001" SceneSettingIndex="1"/>
        <Row ID="4" Type="LRT_SPECIAL" ResourceFile="Lobby_Garden" SpecialCharacterID="2000001"
             CellLightRotation="10,40,0"/>
        <Row ID="5" Type="LRT_SPECIAL" ResourceFile="Lobby_Garden" SpecialCharacterID="2000001"/>)");
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby && lobby->SpecialLobbyData() && !lobby->SpecialCharacters().empty());
    const Handle<CLobbyCharacterController> special = lobby->SpecialCharacters().front();

    // One circled setting: the character's spot and three touch regions, which the character carries.
    CSpecialLobbyData::CSpecialLobbySettings setting;
    // In the circled form the touches go to separate regions that take turns, and not to the
    // character's own box.
    setting.IsCircledTouch = true;
    setting.CharacterTransform.push_back(Node::Create("Spot", lobby->GetNode()));
    setting.CharacterTransform.front()->SetLocalPosition({2, 0, 1});
    for (int i = 0; i < 3; ++i) {
        const Handle<Node> shape = Node::Create(Format("Shape{0}", i), lobby->GetNode());
        // The three shapes stand at x = 0, 1 and 2 at height 1. The regions are matched to them by
        // index and should end up at the same places.
        shape->SetLocalPosition({float(i), 1, 0});
        setting.CharacterColider.push_back(shape->AddComponent<BoxCollider>());
        const Handle<Node> region = Node::Create(Format("Region{0}", i), special->GetNode());
        special->m_SpecialLobbyTouchItems.push_back(region->AddComponent<CSpecialLobbyTouchItem>());
    }
    // The list takes a copy, so later changes have to be made on the list's own entry, as is done
    // for the camera below.
    lobby->SpecialLobbyData()->m_SettingList.push_back(setting);

    const Shared<CLobbyCustomData> custom = CPlayer::LobbyCustom().m_LobbyCustomDataTemp;
    // Chooses a background and waits until it and the characters are ready. The wait comes before
    // the return because the callback writes to a variable of this function.
    const auto show = [&](int background) {
        custom->m_SelectBGOID = background;
        bool changed = false;
        lobby->InitBG(false, [&] { changed = true; });
        EXPECT_TRUE(RunUntil([&] { return changed && lobby->LobbyCharactersInitialized(); })) << background;
    };

    const Vec3 standing = special->GetNode()->LocalPosition();
    // The test put one setting in the list, whose index is 0. Row 3 asks for index 1, so the
    // lookup fails and the message names both numbers.
    ExpectError("m_SpecialLobbySettingIndex=1 , m_SpecialLobbyData.m_SettingList.Count=1");
    show(3);
    EXPECT_TRUE(lobby->IsSpecialLobby());
    EXPECT_EQ(special->GetNode()->LocalPosition(), standing) << "a setting that is not there moves nobody";
    // Without a valid setting there are no shapes to take places from, so the regions stay hidden
    // instead of answering at a wrong spot.
    for (const auto& region : special->m_SpecialLobbyTouchItems) EXPECT_FALSE(region->GetNode()->IsActive());

    show(4);
    EXPECT_EQ(special->GetNode()->Position(), Vec3(2, 0, 1));
    // The character's own box is off in this form; otherwise it could catch the touches meant for
    // the regions.
    EXPECT_FALSE(special->GetNode()->GetComponent<BoxCollider>()->IsEnabled());
    for (int i = 0; i < 3; ++i) {
        const auto& region = special->m_SpecialLobbyTouchItems[size_t(i)];
        EXPECT_TRUE(region->GetNode()->IsActive());
        EXPECT_EQ(region->Index(), i);
        // The regions hang on the character, which has itself been moved to its spot, so their
        // world positions pass through its transform; the small tolerance allows for the rounding.
        EXPECT_LT(glm::length(region->GetNode()->Position() - Vec3(float(i), 1, 0)), 1e-4f) << i;
    }
    EXPECT_TRUE(CCelLightController::Instance()->m_bDontMove) << "the record holds the light at its angle";
    EXPECT_EQ(lobby->m_nSpecialLobbyCurrentTouchIndex, 0);

    // The camera glides from the setting's start to its end, never in less than a second.
    CSpecialLobbyData::CSpecialLobbySettings& placed = lobby->SpecialLobbyData()->m_SettingList.front();
    placed.Camera = Node::Create("Eye", lobby->GetNode());
    placed.CameraTweenStart = Node::Create("GlideFrom", lobby->GetNode());
    placed.CameraTweenEnd = Node::Create("GlideTo", lobby->GetNode());
    placed.CameraTweenEnd->SetLocalPosition({0, 0, 4});
    // Shorter than the lower limit: 0.3 seconds are asked for, and the tween is expected to last
    // 1.
    placed.CameraTweenDuration = 0.3f;
    const Handle<CLobbyCameraController> camera = CUIManager::Instance().GetLobbyCamera();
    ASSERT_TRUE(camera);
    camera->SetSpecialCameraSettings();
    const Tween& glide = lobby->SpecialLobbyData()->m_Tween;
    ASSERT_TRUE(glide);
    EXPECT_FLOAT_EQ(glide.Duration(), 1);

    // Only the region of the touch on turn answers.
    special->m_SpecialLobbyTouchItems[1]->OnPointerClick(PointerEvent{});
    // The tap on region 1 while it is the turn of region 0 is logged once, with both numbers, and
    // begins nothing.
    EXPECT_EQ(CountWarnings("object index : 1, m_nSpecialLobbyCurrentTouchIndex : 0"), 1);
    EXPECT_FALSE(lobby->m_InProgressSpecialLobbyTouch);
    special->m_SpecialLobbyTouchItems[0]->OnPointerClick(PointerEvent{});
    EXPECT_TRUE(lobby->m_InProgressSpecialLobbyTouch);

    // Each finished touch moves the turn on by one, round the three, unless it played its second form ("_1", about
    // half the time), which keeps the number; a touch while one plays is ignored.
    const auto playing = [&](int number, bool second) {
        // The names count from 1 with two digits: number 1 gives Special_Lobby_Touch_01, and its
        // second form is Special_Lobby_Touch_01_1.
        const std::string name = Format("Special_Lobby_Touch_{0:D2}", number) + (second ? "_1" : "");
        return special->Character()->Animator()->CurrentState().IsName(AnimatorId(name));
    };
    int seconds = 0, firsts = 0;
    int before = 0;  // the touch that the first region's tap began
    // At the head of each round the touch of index before has already been tapped. Twelve rounds
    // give both forms their chance to appear, which the two counts after the loop ask for.
    for (int touch = 0; touch < 12; ++touch) {
        SCOPED_TRACE(touch);
        // The animator may need some frames to reach the new state. The index counts from 0 and
        // the animations from 1, hence before + 1.
        ASSERT_TRUE(RunUntil([&] { return playing(before + 1, false) || playing(before + 1, true); }, 2));
        const bool second = playing(before + 1, true);
        ++(second ? seconds : firsts);
        // From index 2 the first form leads to (2 + 1) % 3 = 0, while the second form leaves it at
        // 2. The lobby has moved its index by the time the animation plays, not when it ends.
        const int after = second ? before : (before + 1) % 3;
        EXPECT_EQ(lobby->m_nSpecialLobbyCurrentTouchIndex, after);
        // This is the region whose turn it is, so nothing but the touch still playing can be the
        // reason why the tap is ignored.
        special->m_SpecialLobbyTouchItems[size_t(after)]->OnPointerClick(PointerEvent{});
        EXPECT_EQ(lobby->m_nSpecialLobbyCurrentTouchIndex, after) << "ignored while a touch plays";

        ASSERT_TRUE(RunUntil([&] { return !lobby->m_InProgressSpecialLobbyTouch; }, 15));
        // The index is read again once the touch has ended, and its region is tapped to begin the
        // next round; the tap has to be accepted at once.
        before = lobby->m_nSpecialLobbyCurrentTouchIndex;
        special->m_SpecialLobbyTouchItems[size_t(before)]->OnPointerClick(PointerEvent{});
        ASSERT_TRUE(lobby->m_InProgressSpecialLobbyTouch);
    }
    EXPECT_GT(seconds, 0);
    EXPECT_GT(firsts, 0);

    show(5);
    EXPECT_FALSE(CCelLightController::Instance()->m_bDontMove) << "without an angle the light follows the camera";
}

// In the normal form each special character answers on its own box: the box is switched on with its template's
// shape, and the character stands on its setting's spot.
TEST_F(LobbySceneTest, ASpecialBackgroundOfTheNormalFormGivesEachCharacterItsSpotAndItsTouchBox) {
    LoadRows(TEMPLET_TYPE::LobbyCustomResourceTemplet, R"(
        <Row ID="1" Type="LRT_BACKGROUND" ResourceFile="Lobby_Garden" BasicPlacement="true"/>
        <Row ID="101" Type="LRT_BGM" ResourceFile="BGM_Lobby" BasicPlacement="true"/>
        <Row ID="6" Type="LRT_SPECIAL" ResourceFile="Lobby_Garden" SpecialCharacterID="2000001"/>)");
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby && lobby->SpecialLobbyData() && !lobby->SpecialCharacters().empty());
    const Handle<CLobbyCharacterController> special = lobby->SpecialCharacters().front();
    const Handle<BoxCollider> box = special->GetNode()->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    // Switched off beforehand, so that finding it on later can be put down to the new background.
    box->SetEnabled(false);

    CSpecialLobbyData::CSpecialLobbySettings setting;
    setting.CharacterTransform.push_back(Node::Create("Spot", lobby->GetNode()));
    setting.CharacterTransform.front()->SetLocalPosition({-3, 0, 2});
    const Handle<BoxCollider> shape = Node::Create("Shape", lobby->GetNode())->AddComponent<BoxCollider>();
    // The box on this separate node is a pattern: its size and centre are expected on the
    // character's own box, whose values the test does not set.
    shape->Size = Vec3(2, 3, 2);
    shape->Center = Vec3(0, 1.5f, 0);
    setting.CharacterColider.push_back(shape);
    // Replaces the whole list, so the setting has index 0, the one that row 6 uses as it names no
    // other.
    lobby->SpecialLobbyData()->m_SettingList = {setting};

    CPlayer::LobbyCustom().m_LobbyCustomDataTemp->m_SelectBGOID = 6;
    bool changed = false;
    lobby->InitBG(false, [&] { changed = true; });
    ASSERT_TRUE(RunUntil([&] { return changed && lobby->LobbyCharactersInitialized(); }));
    ASSERT_TRUE(lobby->IsSpecialLobby());
    EXPECT_EQ(special->GetNode()->Position(), Vec3(-3, 0, 2));
    EXPECT_TRUE(box->IsEnabled());
    EXPECT_EQ(box->Size, Vec3(2, 3, 2));
    EXPECT_EQ(box->Center, Vec3(0, 1.5f, 0));
}

// A race's symbol turns in again when the same race is shown once more; a race without one hides the last.
TEST_F(LobbySceneTest, ARaceSymbolReplaysForTheSameRaceAndARaceWithoutOneHidesTheLast) {
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby);
    // A reference to the lobby's own list, so the symbols put in here are the ones that
    // ChangeRaceSymbol works with.
    std::vector<Handle<CLobbySceneSymbolItem>>& symbols = lobby->RaceSymbolItems();
    symbols.clear();
    for (int race = 0; race < 2; ++race)
        symbols.push_back(
            Node::Create(Format("Symbol{0}", race), lobby->GetNode())->AddComponent<CLobbySceneSymbolItem>());
    // The null entry at index 2 stands for a race without a symbol.
    symbols.push_back(nullptr);
    const auto turn = [&](int race) { return symbols[size_t(race)]->GetNode()->LocalEulerAngles().z; };

    lobby->ChangeRaceSymbol(0);
    EXPECT_TRUE(symbols[0]->GetNode()->IsActive());
    // The turn begins at 90 degrees within the call, before any frame has passed, and has come
    // down to 0 after 1.2 seconds.
    EXPECT_NEAR(turn(0), 90, 1e-3);
    StepSeconds(1.2f);
    EXPECT_NEAR(turn(0), 0, 1e-3);
    // The symbol is already active and at rest, so a check for a change of race alone would leave
    // it still; the angle of 90 shows that the turn started over.
    lobby->ChangeRaceSymbol(0);
    EXPECT_NEAR(turn(0), 90, 1e-3) << "shown again from the start";

    lobby->ChangeRaceSymbol(1);
    EXPECT_FALSE(symbols[0]->GetNode()->IsActive());
    EXPECT_TRUE(symbols[1]->GetNode()->IsActive());
    lobby->ChangeRaceSymbol(2);
    EXPECT_FALSE(symbols[1]->GetNode()->IsActive());
    // Hiding the last symbol is not enough: the lobby must also forget it, so that it does not
    // count as shown any more.
    EXPECT_FALSE(lobby->CurrentSymbolItem);
    symbols.clear();
}

// A hero of the set-up whom the player no longer holds still stands there, as the hero of the tables.
TEST_F(LobbySceneTest, AHeroOfTheSetUpWhomThePlayerDoesNotHoldStillStands) {
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby);
    const Shared<CLobbyCustomData> custom = CPlayer::LobbyCustom().m_LobbyCustomDataTemp;
    ASSERT_TRUE(custom);
    int stranger = 0;
    // Keeps the first ID that the inventory does not know; once stranger is set, further missing
    // ones do not replace it. If the player held all nine, it would stay 0 and the assertion below
    // would end the test.
    for (const int id : {2000001, 2000002, 2000003, 2000004, 2000005, 2000006, 2000007, 2000008, 2000009})
        if (!CPlayer::CharacterInventory().GetCharacterByID(id)) stranger = stranger ? stranger : id;
    ASSERT_NE(stranger, 0);
    custom->m_SelectCharIDs[0] = stranger;
    lobby->InitLobbyCharacters();
    ASSERT_TRUE(RunUntil([&] { return lobby->LobbyCharactersInitialized(); }));
    const Handle<CLobbyCharacterController> slot = lobby->LobbyCharacters().at(0);
    EXPECT_TRUE(slot->IsCharacter());
    EXPECT_EQ(slot->GetID(), stranger);
    // A hero of the player's own has a UID. The 0 shows that this one was made from the tables and
    // not taken from the inventory.
    EXPECT_EQ(slot->GetUID(), 0);
}

TEST_F(LobbySceneTest, DefaultPlacementsFollowTheNumberOfCharacters) {
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby);
    const float one = lobby->GetDefaultPosition(1).roation1;
    // Addresses are compared, as the method returns a reference to a stored placement. The counts
    // 0 and 4 share the entry for three characters, while two characters have one of their own.
    EXPECT_EQ(&lobby->GetDefaultPosition(0), &lobby->GetDefaultPosition(3));
    EXPECT_EQ(&lobby->GetDefaultPosition(4), &lobby->GetDefaultPosition(3));
    EXPECT_NE(&lobby->GetDefaultPosition(2), &lobby->GetDefaultPosition(3));
    EXPECT_FLOAT_EQ(one, 180);
}

TEST_F(LobbySceneTest, ABossStandsOnceAtItsOffsetAndAShortPositionLeavesItWhereTheSlotIs) {
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby);
    const Handle<CLobbyCharacterController> slot = lobby->WorldBossCharacter();
    ASSERT_TRUE(slot);
    // Taken before the first boss is placed, because the positions further down are measured from
    // here.
    const Vec3 home = slot->GetNode()->LocalPosition();

    CWorldBossTemplet boss;
    boss.BossID = 2000006;
    boss.BossLocalPositionStr = "1,0,2";
    boss.BossLocalScaleStr = "2,2,2";
    boss.BossRotationY = 90;
    // Lowered first, so that a raised flag can come from nothing but the call below.
    CPlayer::WorldBoss().m_bShowFirstEnterUI = false;
    lobby->SetWorldBoss(boss);
    ASSERT_EQ(slot->GetID(), 2000006);
    EXPECT_TRUE(CPlayer::WorldBoss().m_bShowFirstEnterUI) << "the boss window presents the newly placed boss";
    EXPECT_EQ(slot->GetNode()->LocalPosition(), home + Vec3(1, 0, 2));
    EXPECT_EQ(slot->GetNode()->LocalScale(), Vec3(2));
    // The same boss again is neither reloaded nor moved.
    lobby->SetWorldBoss(boss);
    // The offset is added to the slot's position, so applying it a second time would give home +
    // (2, 0, 4).
    EXPECT_EQ(slot->GetNode()->LocalPosition(), home + Vec3(1, 0, 2));

    boss.BossID = 2000007;
    boss.BossLocalPositionStr = "1,2";
    // Neither text gives three numbers, but the two are handled differently: the position stays as
    // the last boss left it, at home + (1, 0, 2), while the scale goes back from 2 to 1.
    boss.BossLocalScaleStr = "x";
    lobby->SetWorldBoss(boss);
    EXPECT_EQ(slot->GetID(), 2000007);
    EXPECT_EQ(slot->GetNode()->LocalPosition(), home + Vec3(1, 0, 2));
    EXPECT_EQ(slot->GetNode()->LocalScale(), Vec3(1));

    // The chase boss is put at its place, not moved by it, and turned by all three angles.
    CIrregularChaseTemplet chase;
    chase.BossID = 2000005;
    chase.BossPos = "0.5,0,1";
    chase.BossRot = "0,45,0";
    chase.BossScale = 1.5f;
    lobby->SetChaseBoss(chase);
    EXPECT_EQ(lobby->ChaseBossCharacter()->GetNode()->LocalPosition(), Vec3(0.5f, 0, 1));
    // The scale of this boss is a single number that counts for all three axes, not a text to be
    // split.
    EXPECT_EQ(lobby->ChaseBossCharacter()->GetNode()->LocalScale(), Vec3(1.5f));
    EXPECT_FALSE(CLobbyScene::IsBell());
}

}  // namespace

namespace {

// A recruit's cut scene hides the special lobby's character and gives it back afterwards.
TEST_F(LobbySceneTest, ARecruitsCutSceneInASpecialLobbyBringsItsCharacterBack) {
    LoadRows(TEMPLET_TYPE::LobbyCustomResourceTemplet, R"(
        <Row ID="1" Type="LRT_BACKGROUND" ResourceFile="Lobby_Garden" BasicPlacement="true"/>
        <Row ID="101" Type="LRT_BGM" ResourceFile="BGM_Lobby" BasicPlacement="true"/>
        <Row ID="5" Type="LRT_SPECIAL" ResourceFile="Lobby_Garden" SpecialCharacterID="2000001"/>)");
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby && !lobby->SpecialCharacters().empty());
    const Handle<CLobbyCharacterController> special = lobby->SpecialCharacters().front();
    ASSERT_TRUE(lobby->SpecialLobbyData());
    // Row 5 uses index 0, so the list needs an entry there. The setting is empty and names no
    // spot, which leaves the character where it stands.
    lobby->SpecialLobbyData()->m_SettingList.push_back({});
    CPlayer::LobbyCustom().m_LobbyCustomDataTemp->m_SelectBGOID = 5;
    bool changed = false;
    lobby->InitBG(false, [&] { changed = true; });
    ASSERT_TRUE(RunUntil([&] { return changed && lobby->LobbyCharactersInitialized(); }));
    ASSERT_TRUE(lobby->IsSpecialLobby() && special->IsCharacter());

    bool loaded = false;
    bool finished = false;
    // Runs as a coroutine of the lobby, so it advances with the frames stepped below. One callback
    // reports that the cut scene is up, the other that all is over; the character is hidden
    // between the two.
    lobby->Run(
        lobby->PlayGachaCoroutine([&] { finished = true; }, [&] { loaded = true; }, RECRUIT_CUTSCENE_TYPE::NORMAL));
    ASSERT_TRUE(RunUntil([&] { return loaded; }, 30)) << "the cut scene did not come";
    EXPECT_FALSE(special->GetNode()->IsActive()) << "hidden while the cut scene plays";
    // Skipping shortens the cut scene but has to pass through the same ending, which gives the
    // character back.
    CCutSceneGacha::Instance()->OnClickSkip();
    ASSERT_TRUE(RunUntil([&] { return finished; }, 30));
    EXPECT_TRUE(special->GetNode()->IsActive());
    // Active again and still holding its character: the controller was hidden, not emptied.
    EXPECT_TRUE(special->IsCharacter());
}

TEST_F(LobbySceneTest, TheRecruitShowTurnsTheCameraToTheDetailViewWhereTheHeroStands) {
    const Handle<CLobbyScene> lobby = EnterLobby();
    ASSERT_TRUE(lobby && lobby->DetailViewCharacter() && lobby->LookAtDetailView());
    const Handle<CLobbyCameraController> camera = CUIManager::Instance().GetLobbyCamera();
    ASSERT_TRUE(camera);
    const auto done = CUIManager::Instance().GetUI<CUIRecruitDirecting>()->Open(2000003, true);
    // The hero walks on the detail view, away from the lobby's own characters, and the camera frames it there.
    ASSERT_TRUE(RunUntil([&] { return lobby->DetailViewCharacter()->IsCharacter(); }, 10));
    const Vec3 look = lobby->LookAtDetailView()->Position();
    const Vec3 eye = camera->GetNode()->Position();
    // The comparison is along x alone, with the other axes set to 0, so it asks whether the camera
    // stands in front of the detail view and not how far back or how high it is.
    EXPECT_LT(glm::distance(Vec3(eye.x, 0, 0), Vec3(look.x, 0, 0)), 1.0f) << eye.x << " " << eye.z;
    EXPECT_LT(glm::distance(eye, look), 12.0f) << "the camera stays over the lobby's stage";
    CUIManager::Instance().GetUI<CUIRecruitDirecting>()->Close();
    // Closing the window completes the operation that Open returned, with no step in between, so
    // whoever waits for the show goes on even if it is cut short.
    EXPECT_TRUE(done->IsDone);
}

TEST_F(LobbySceneTest, DemiurgeSlotsReadAgainOnEntryComeWithTheirRanks) {
    // The first demiurge mission is claimed; the last mission information found the event still closed, so the lobby
    // reads the slots again while the other missions are up to date.
    constexpr int Claimed = 9140001;
    CContentTaskManager::Instance().Initialize();
    CDemiurgeMissionManager& demiurge = CDemiurgeMissionManager::Instance();
    // The manager is a singleton; releasing it drops slots read earlier, so that what is found at
    // the end came from the requests below.
    demiurge.Release();
    Local.PutInState(CPlayer::UserUID(), "events-demiurge");
    // The account was changed on the server's side, so the client has to load it again before it
    // can ask for the missions of that state.
    LoadAccount();
    demiurge.OpenRecruitByAlternativeCondition();
    ASSERT_TRUE(Send(CWebREQ_MissionDemiurgeInfo{}));
    ASSERT_TRUE(Send(CWebREQ_MissionInfo{}));
    CWebREQ_MissionDemiurgeReward claim;
    claim.TaskGroupIDList = {Claimed};
    ASSERT_TRUE(Send(claim));
    // Marks the demiurge slots as out of date after the claim. The assertion below makes sure that
    // the other missions are not, so the lobby has to look at this flag by itself.
    demiurge.IsRefreshData = true;
    ASSERT_FALSE(CMissionManager::Instance().IsRefreshData);

    ASSERT_TRUE(EnterLobby());
    Shared<CMissionTaskData> held;
    // The slots are searched by task group, because the slot number of the claimed mission is not
    // fixed here. If none matches, held stays null and the assertion after the loop stops the
    // test.
    for (const auto& [slot, task] : demiurge.GetMissionTaskData())
        if (task->Templet->TaskGroupID == Claimed) held = task;
    ASSERT_TRUE(held);
    // The slot must come back as done and not as claimable again, which requires the rank reached
    // to arrive together with it; the message prints that rank.
    EXPECT_EQ(held->TaskStatus, MISSION_TASK_STATUS::MST_DONE) << "rank " << held->CurrentRank;
}

}  // namespace
