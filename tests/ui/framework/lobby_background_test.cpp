/*
 * Tests how the window on view decides the lobby's background, camera, blur, light and characters.
 * The fixture enters the lobby and borrows the inventory window; Show sets that window's kind and
 * background and runs the manager's check on it directly, without opening it. The camera tests
 * call ChangeCamera instead, and the raid test opens real windows, because the picture there
 * depends on which window follows. Many checks look at the state right after the call, while
 * others first step time so that blurs, glides or loading can finish.
 */
#include "engine/render/texture.h"
#include "engine/world/lighting.h"
#include "engine/world/renderer.h"
#include "features/lobby/lobby_character_controller.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/character/character.h"
#include "presentation/posteffect/blur.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "server/server_test.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/inventory.h"
#include "ui/lobby/mailbox.h"
#include "ui/raids/raid.h"

#include <gtest/gtest.h>

namespace {

using BG_TYPE = CUIManager::BG_TYPE;
using Mode = CLobbyCameraController::CAMERA_MODE;

/// The lobby scene as a player enters it, and one window whose kind and background each case sets.
class LobbyBackground : public ServerTest {
protected:
    // A blocked interface means the entry is still under way, so the window is fetched once the
    // block is gone. Failures here are EXPECTs, since an ASSERT cannot return from a constructor.
    LobbyBackground() {
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !Ui().IsBlocked(); }));
        m_Window = Ui().GetUI<CUIInventory>();
    }

    static CUIManager& Ui() { return CUIManager::Instance(); }
    static Handle<CLobbyCameraController> Camera() { return CLobbyScene::Instance()->m_CameraController; }

    /// The background check for the window, as a window change runs it.
    void Show(WINDOW_TYPE type, BG_TYPE background, bool blur = false) {
        // All three fields are written on each call, so nothing of the previous case is left on
        // the shared window.
        m_Window->m_eType = type;
        m_Window->m_BgType = background;
        m_Window->m_bBgBlur = blur;
        Ui().CheckLobbyBgAndCharacter(m_Window);
    }

    // Leaves out controllers that are null or have no character loaded. The result can therefore
    // be empty, and a loop over it would then check nothing.
    static std::vector<float> CharacterSpeeds() {
        std::vector<float> speeds;
        for (const Handle<CLobbyCharacterController>& character : CLobbyScene::Instance()->LobbyCharacters())
            if (character && character->Character()) speeds.push_back(character->Character()->AnimatorSpeed);
        return speeds;
    }

    Handle<CUIInventory> m_Window;
};

TEST_F(LobbyBackground, APopupABlankBackgroundTheBattleAndASceneWithoutCameraLeaveTheLobbyAsItIs) {
    // The cases below expect no change, so these lines first pin down the state that must stay.
    ASSERT_TRUE(Camera());
    ASSERT_EQ(Ui().CurBgType(), BG_TYPE::BT_LOBBY);
    ASSERT_EQ(Camera()->CameraMode(), Mode::MAIN_LOBBY);

    // A null error means that the case must be refused silently.
    struct Case {
        const char* what;
        SCENE_TYPE scene;
        WINDOW_TYPE type;
        BG_TYPE background;
        const char* error;
    };
    for (const Case& c : {
             Case{"a popup", SCENE_TYPE::LOBBY, WINDOW_TYPE::WT_NOTIFICATION, BG_TYPE::BT_WORLD_MAP, nullptr},
             Case{"no background", SCENE_TYPE::LOBBY, WINDOW_TYPE::WT_WINDOW, BG_TYPE::BT_NONE, nullptr},
             Case{"the battle", SCENE_TYPE::DUNGEON, WINDOW_TYPE::WT_WINDOW, BG_TYPE::BT_WORLD_MAP, nullptr},
             Case{"no hub", SCENE_TYPE::INTRO, WINDOW_TYPE::WT_WINDOW, BG_TYPE::BT_WORLD_MAP,
                  "Not Found LobbyCamera !! Current Scene : INTRO"},
             Case{"a hub whose scene is not there", SCENE_TYPE::AGIT, WINDOW_TYPE::WT_WINDOW, BG_TYPE::BT_WORLD_MAP,
                  "Not Found LobbyCamera !! Current Scene : AGIT"},
         }) {
        // The scene is changed just for the check and put back before the frames run, so the rest
        // of the game keeps stepping as the lobby it really is.
        CSceneManager::Instance().CurrentScene = c.scene;
        Show(c.type, c.background, true);
        CSceneManager::Instance().CurrentScene = SCENE_TYPE::LOBBY;
        // Thirty frames give a delayed camera change or blur the time to show itself.
        Step(30);
        // The window is remembered even when the check goes no further.
        EXPECT_EQ(Ui().BGChangeWindow, m_Window) << c.what;
        EXPECT_EQ(Ui().CurBgType(), BG_TYPE::BT_LOBBY) << c.what;
        EXPECT_EQ(Camera()->CameraMode(), Mode::MAIN_LOBBY) << c.what;
        EXPECT_FALSE(Camera()->Blur && Camera()->Blur->IsEnabled()) << c.what;
        // Silent cases search for the common start of the message and expect none of it. The intro
        // and AGIT scenes expect their own full message exactly once.
        EXPECT_EQ(TakeError(c.error ? c.error : "Not Found LobbyCamera"), c.error ? 1 : 0) << c.what;
    }
}

TEST_F(LobbyBackground, ABlurredLobbyStandsStillAndAClearOneMovesAgain) {
    // The sample lobby's camera has no blur of its own.
    Camera()->Blur = Camera()->GetNode()->AddComponent<CBlur>();
    // Guards the speed loops below, which would pass without checking anything if there were no
    // characters.
    ASSERT_FALSE(CharacterSpeeds().empty()) << "the sample lobby has characters";

    Show(WINDOW_TYPE::WT_WINDOW, BG_TYPE::BT_LOBBY, true);
    EXPECT_TRUE(Camera()->Blur->IsEnabled());
    EXPECT_EQ(Camera()->Blur->m_nBlurIterations, 3);
    // Size 1 over 1 x 0.15 x 2 seconds.
    StepSeconds(0.2);
    // The full time is 0.3 seconds, so after 0.2 the size is still growing; a fade of the plain
    // 0.15 would already have reached 1.
    EXPECT_LT(Camera()->Blur->m_fBlurSize, 1.0f) << "the blur comes in over twice its plain time";
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Camera()->Blur->m_fBlurSize, 1.0f);
    for (const float speed : CharacterSpeeds()) EXPECT_EQ(speed, 0);

    Show(WINDOW_TYPE::WT_WINDOW, BG_TYPE::BT_LOBBY, false);
    // Read before any frame is stepped: the characters move again at once, while the blur still
    // needs its time to fade.
    for (const float speed : CharacterSpeeds()) EXPECT_EQ(speed, 1);
    StepSeconds(0.2);
    EXPECT_FALSE(Camera()->Blur->IsEnabled()) << "the blur fades out in 0.15 seconds";
}

TEST_F(LobbyBackground, ASubWindowTurnsTheCameraAndLeavesTheDetailViewsWhileAWindowClearsThem) {
    const Handle<CLobbyCharacterController> view = CLobbyScene::Instance()->DetailViewCharacter();
    ASSERT_TRUE(view);
    // The detail view needs a character in it first, or its removal could not be seen. Loading may
    // take some frames, hence the wait.
    view->LoadCharacterByUID(CPlayer::CharacterInventory().GetRandomCharacter()->UID, ANIMATION_TYPE::LOBBY_ENTRY,
                             false);
    ASSERT_TRUE(RunUntil([&] { return view->IsCharacter(); }));

    // The sub-window comes first because the full window after it empties the view.
    Show(WINDOW_TYPE::WT_SUBWINDOW, BG_TYPE::BT_WORLD_RAID);
    EXPECT_EQ(Ui().CurBgType(), BG_TYPE::BT_WORLD_RAID);
    EXPECT_EQ(Camera()->CameraMode(), Mode::WORLD_RAID);
    EXPECT_TRUE(view->IsCharacter()) << "a sub-window leaves the detail view alone";

    Show(WINDOW_TYPE::WT_WINDOW, BG_TYPE::BT_WORLD_BOSS);
    EXPECT_EQ(Camera()->CameraMode(), Mode::WORLD_BOSS);
    EXPECT_FALSE(view->IsCharacter()) << "a window without the detail character takes it away";
}

// The world boss and the chase boss stand far from the lobby's stage: the lobby's fog would wash them out and its
// sun come from the wrong side, so each view brings its own while its window shows it, and the lobby has its own back
// after.
TEST_F(LobbyBackground, TheContentBossesStandInALightOfTheirOwnWithoutTheLobbysFog) {
    // Taken before any boss is shown, so that the last check can ask for this same object and not
    // merely one that looks alike.
    const Handle<Atmosphere> lobbyAir = Atmosphere::Current();
    ASSERT_TRUE(lobbyAir);
    ASSERT_GT(lobbyAir->FogColor.a, 0) << "the sample lobby is foggy";

    std::vector<Handle<Atmosphere>> seen;
    for (const BG_TYPE background : {BG_TYPE::BT_WORLD_BOSS, BG_TYPE::BT_CHASE_BOSS}) {
        Show(WINDOW_TYPE::WT_WINDOW, background);
        const Handle<Atmosphere> bossAir = Atmosphere::Current();
        // An ASSERT leaves the test at once, so past the loop both entries of seen exist and can
        // be indexed.
        ASSERT_TRUE(bossAir) << int(background);
        EXPECT_NE(bossAir, lobbyAir) << int(background);
        EXPECT_EQ(bossAir->FogColor.a, 0) << int(background);
        seen.push_back(bossAir);
    }
    EXPECT_NE(seen[0], seen[1]) << "each boss has its own light";

    Show(WINDOW_TYPE::WT_WINDOW, BG_TYPE::BT_LOBBY);
    EXPECT_EQ(Atmosphere::Current(), lobbyAir);
}

// The chase's boss stands before the picture of its field, not a flat coloured wall.
TEST_F(LobbyBackground, TheChaseBossStandsBeforeThePictureOfItsField) {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    const Handle<Node> backdrop = lobby->GetNode()->FindByName("ChaseBossBackdrop");
    ASSERT_TRUE(backdrop);
    const Handle<MeshRenderer> renderer = backdrop->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    // The picture is set by name, and the name is then read back from the material's main texture.
    // The material is fetched afterwards, so it does not matter whether the call swaps the
    // material or just its texture.
    lobby->SetChaseBossBG("chase_field");
    const Shared<Material> material = renderer->SharedMaterial();
    ASSERT_TRUE(material);
    const Shared<Texture> picture = material->GetTexture("_MainTex");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Name(), "chase_field");
}

// The close-ups of one character glide into each other; from anywhere else the camera jumps to its place.
TEST_F(LobbyBackground, TheCloseUpGlidesInFromTheCharacterViewAndJumpsInFromElsewhere) {
    const Handle<CLobbyCharacterController> view = CLobbyScene::Instance()->DetailViewCharacter();
    ASSERT_TRUE(view);
    view->LoadCharacterByUID(CPlayer::CharacterInventory().GetRandomCharacter()->UID, ANIMATION_TYPE::LOBBY_ENTRY,
                             false);
    ASSERT_TRUE(RunUntil([&] { return view->IsCharacter(); }));
    const Handle<Node> cameraNode = Camera()->GetNode();

    // Returns the camera's position before and after a switch to the close-up. The three seconds
    // let any move into the first view end, so the first position is one at rest. No frame runs
    // between the switch and the second reading: a glide has not moved yet and gives equal
    // positions, while a jump has already landed elsewhere.
    const auto positionAfterSwitch = [&](BG_TYPE from) {
        Ui().ChangeCamera(from);
        StepSeconds(3);
        const Vec3 before = cameraNode->Position();
        Ui().ChangeCamera(BG_TYPE::BT_ILUUSION_LEFT);
        EXPECT_EQ(Camera()->CameraMode(), Mode::CHARACTER_ENHANCE);
        return std::pair{before, cameraNode->Position()};
    };
    const auto [fromIllusion, glided] = positionAfterSwitch(BG_TYPE::BT_ILLUSION);
    EXPECT_EQ(glided, fromIllusion) << "from the character view the camera sets off from where it stands";
    const auto [fromMap, jumped] = positionAfterSwitch(BG_TYPE::BT_WORLD_MAP);
    EXPECT_NE(jumped, fromMap) << "from the world map the camera is at the close-up at once";
    EXPECT_EQ(Ui().CurBgType(), BG_TYPE::BT_ILUUSION_LEFT);
}

// Needs no lobby, as the question is answered by a static function from the two backgrounds alone.
TEST(LobbyBackgroundChange, OnlyALeaveOfTheCharacterViewsCountsAsAChange) {
    using enum BG_TYPE;
    struct Case {
        BG_TYPE from, to;
        bool change;
    };
    // The answer depends on direction: going from BT_ILLUSION to the archive is no change, but
    // coming back from the archive is one. Staying on the same background is none either.
    for (const Case& c :
         {Case{BT_LOBBY, BT_LOBBY, false}, Case{BT_ILLUSION, BT_ILUUSION_LEFT, false},
          Case{BT_ILUUSION_LEFT, BT_ILLUSION, false}, Case{BT_ILLUSION, BT_ILLUUSION_ARCHIVE, false},
          Case{BT_ILUUSION_LEFT, BT_ILLUUSION_ARCHIVE, false}, Case{BT_ILLUUSION_ARCHIVE, BT_ILLUSION, true},
          Case{BT_ILLUSION, BT_LOBBY, true}, Case{BT_LOBBY, BT_ILLUSION, true}, Case{BT_NONE, BT_WORLD_MAP, true}})
        EXPECT_EQ(CUIManager::IsChangeBgType(c.from, c.to), c.change) << int(c.from) << " to " << int(c.to);
}

}  // namespace

// The raid's boss picture stands behind the bosses while the raid is open; it stays for the mailbox, which opens
// from the raid and leads back to it, and goes when the raid gives way to any other window.
TEST_F(LobbyBackground, TheRaidsPictureStaysBehindTheMailboxAndGoesForAnyOtherWindow) {
    const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
    const Handle<Node> backdrop = lobby->GetNode()->FindByName("RaidBackdrop");
    ASSERT_TRUE(backdrop);
    // An active backdrop without a texture counts as not shown, so the node being on is not
    // enough.
    const auto shown = [&] {
        const Handle<MeshRenderer> renderer = backdrop->GetComponent<MeshRenderer>();
        const Shared<Material> material = renderer ? renderer->SharedMaterial() : nullptr;
        return backdrop->IsActive() && material && material->GetTexture("_MainTex");
    };
    EXPECT_FALSE(shown()) << "the detail view shows no raid picture of its own";

    // Opens the raid, lets the next window take its place and compares the picture with what is
    // expected. Both waits also ask for an unblocked interface, so the check falls after the
    // change of window has finished.
    const auto leaveFor = [&](Handle<CUIWindow> next, bool kept) {
        const Handle<CUIRaid> raid = Ui().GetUI<CUIRaid>();
        raid->OpenDungeonMode(DUNGEON_MODE::DM_RAID_1, 0);
        ASSERT_TRUE(RunUntil([&] { return raid->IsOpen && !Ui().IsBlocked(); })) << next->Name();
        EXPECT_TRUE(shown()) << next->Name();
        next->OpenUI();
        ASSERT_TRUE(RunUntil([&] { return !raid->IsOpen && !Ui().IsBlocked(); })) << next->Name();
        EXPECT_EQ(bool(shown()), kept) << next->Name();
        next->CloseUI();
        // The mailbox round leaves the picture standing, so it is released here to give the next
        // round a clean start.
        lobby->ReleseRaidBG();
    };
    leaveFor(Ui().GetUI<CUIMailbox>(), true);
    leaveFor(Ui().GetUI<CUIInventory>(), false);
}
