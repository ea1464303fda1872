#include "scenes/agit_scene.h"

#include "data/modes/home_base_tables.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "engine/world/renderer.h"
#include "features/guild/guild.h"
#include "features/home_base/aether_changer.h"
#include "features/home_base/detachment.h"
#include "features/home_base/facility_manager.h"
#include "features/home_base/personal_shops.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/text.h"
#include "net/wire/collection_records.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "presentation/character/character.h"
#include "scenes/guild_agit_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "ui/crafting/crafting.h"
#include "ui/crafting/crafting_main.h"
#include "ui/crafting/crafting_result.h"
#include "ui/crafting/custom_craft.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/home_base/agit.h"
#include "ui/home_base/detachment.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

namespace {

using enum FACILITY_CATEGORY_TYPE;
using Mode = CAgitScene::Mode;

class AgitScene : public UITest {
protected:
    Handle<CAgitScene> Enter() {
        CSceneManager::Instance().LoadScene(SCENE_TYPE::AGIT);
        EXPECT_TRUE(RunUntil([] { return CAgitScene::Instance() && !CLoadingScene::Instance(); }, 30))
            << "the home base did not come up, or the loading screen stayed";
        Step(60);
        return CAgitScene::Instance();
    }

    static void Hold(int itemID, int64_t uid) {
        WSItemData item;
        item.ItemUID = uid;
        item.ItemID = itemID;
        item.Quantity = 1;
        CPlayer::ItemInventory().CreateItems({item});
    }

    bool RunUntil(const std::function<bool()>& done, int seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

TEST_F(AgitScene, TheBaseOpensOnItsOverviewWithItsHubAndHandsItsCameraToTheWindows) {
    const Handle<CAgitScene> scene = Enter();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(Ui().IsOpen<CUIAgit>());
    EXPECT_TRUE(scene->IsBackEnabled);
    EXPECT_EQ(scene->LastCameraMode(), Mode::AGIT);
    EXPECT_EQ(Ui().GetLobbyCamera(), scene->CameraController());
    ASSERT_TRUE(scene->CameraController());
    EXPECT_EQ(scene->CameraController()->CameraMode(), Mode::AGIT);
    // Nine categories, the limited stall's marks standing empty at its index.
    EXPECT_EQ(scene->LockObjects().size(), 9u);
    EXPECT_EQ(scene->AgitTransformCount(), 9);
    EXPECT_FALSE(scene->GetAgitTransform(9));
    // The hub floats a label over each of them, index for index, the three rooms of the far half included.
    const Handle<Node> labels = Node::FindAnywhere("CUIAgit/Labels", true);
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->ChildCount(), scene->AgitTransformCount());
    for (const char* room : {"LabelCustomCraft", "LabelGift", "LabelSynchro"}) {
        const Handle<Node> label = labels->FindByName(room);
        ASSERT_TRUE(label && label->GetComponent<Text>()) << room;
        EXPECT_FALSE(label->GetComponent<Text>()->GetText().empty()) << room;
    }
}

TEST_F(AgitScene, AClosedFacilityStaysPutAndAnOpenOneSendsTheCameraUntilItArrives) {
    const Handle<CAgitScene> scene = Enter();
    ASSERT_TRUE(scene);
    // The synchro room is not built on a new account.
    EXPECT_FALSE(scene->OpenFacility(FCT_SYNCHRO));
    EXPECT_TRUE(scene->IsBackEnabled);

    EXPECT_TRUE(scene->OpenFacility(FCT_NONE));
    EXPECT_FALSE(scene->IsBackEnabled);
    EXPECT_EQ(scene->CameraController()->CameraMode(), Mode::AGIT_FACILITY);
    EXPECT_TRUE(RunUntil([&] { return scene->IsBackEnabled; }, 10)) << "the camera never arrived";
    EXPECT_EQ(scene->CurrentType(), FCT_NONE);

    // Back at the hub, the camera returns to the overview it left.
    scene->SetAgitCameraMode(Mode::AGIT_2);
    scene->BackToAgit();
    EXPECT_EQ(scene->CameraController()->CameraMode(), Mode::AGIT_2);
}

// The hub counts the dispatch workers that are free, and the back key waits while the camera is on its way.
TEST_F(AgitScene, TheHubCountsFreeWorkersAndTakesNoBackKeyWhileTheCameraFlies) {
    const Handle<CAgitScene> scene = Enter();
    ASSERT_TRUE(scene);
    CFacilityManager::Instance().SetFacilityData({200, 201});  // dispatch built, one worker more than the two
    CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
    CFacilityManager::Detachment().SetDetachment({WSDetachmentData{8210201, {"71"}, "2030-05-03T15:00:00Z"}});
    const Handle<CUIAgit> hub = Ui().GetUI<CUIAgit>();
    hub->Close();
    Step(5);
    hub->OpenUI();
    EXPECT_TRUE(RunUntil([] { return bool(Node::FindAnywhere("CUIAgit/FacilityButtons")); }, 10))
        << "the camera never came back";
    const Handle<Node> notice = Node::FindAnywhere("CUIAgit/DispatchNoticeText");
    ASSERT_TRUE(notice && notice->IsActiveInTree());
    EXPECT_EQ(notice->GetComponent<Text>()->GetText(), "(2/3)");

    // Dispatch has no view in the base: the scene notes the visit and moves nothing (the hub opens its window).
    const Mode overview = scene->CameraController()->CameraMode();
    EXPECT_FALSE(scene->OpenFacility(FCT_DETACH));
    EXPECT_EQ(scene->CurrentType(), FCT_DETACH);
    EXPECT_TRUE(scene->IsBackEnabled);
    Step(5);
    EXPECT_EQ(scene->CameraController()->CameraMode(), overview);
    EXPECT_FALSE(Ui().IsOpen<CUIDetachment>());

    ASSERT_TRUE(scene->OpenFacility(FCT_NONE));
    Ui().Back();
    Step(30);
    EXPECT_EQ(CSceneManager::Instance().CurrentScene, SCENE_TYPE::AGIT);
    EXPECT_FALSE(CLoadingScene::Instance()) << "the back key left the base while the camera flew";
    EXPECT_EQ(CAgitScene::Instance(), scene);
    CFacilityManager::Detachment().Release();
    CFacilityManager::Instance().Release();
}

// Each turn button shows only in the view it leads away from, and its dot tells of the rooms in the half it leads to:
// the stall of the first half, built and not looked at today, lights only the dot of the way back from the second
// half; a wallet that can build the rooms not built yet lights both. At a facility neither button shows.
TEST_F(AgitScene, TheTurnButtonsLeadToTheOtherHalfAndTheirDotsTellOfItsRooms) {
    const Handle<CAgitScene> scene = Enter();
    ASSERT_TRUE(scene);
    const auto shown = [](const char* path) {
        const Handle<Node> node = Node::FindAnywhere(path, true);
        return node && node->IsActiveInTree();
    };
    const int stall = HomeBaseTables::Instance().GetFacilityTemplets(FCT_SHOP, 0).at(0)->ID;
    const Handle<CUIAgit> hub = Ui().GetUI<CUIAgit>();
    struct Case {
        std::vector<int> built;
        int64_t wallet;
        bool backDot, onDot;
    };
    // The aether changer stands, with nothing to collect and its free special reward taken.
    const int aether = 100;
    int& specials = CFacilityManager::AetherChanger().AetherData.m_BuySpecialRewardCount;
    const int specialsBefore = std::exchange(specials, 1);
    for (const Case& c : {Case{{aether}, 0, false, false}, Case{{aether, stall}, 0, true, false},
                          Case{{aether}, 100000000, true, true}}) {
        SCOPED_TRACE(testing::PrintToString(c.built) + " " + std::to_string(c.wallet));
        CFacilityManager::Instance().SetFacilityData(c.built);
        CFacilityManager::LimitedPersonalShop().SetShowShopDatemTime(DateTime(1900, 1, 1));
        CPlayer::SetServerTime(DateTime(2030, 5, 3, 12));
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, c.wallet);
        CPlayer::SetAsset(ASSET_TYPE::AT_FACILITY, c.wallet);

        hub->OnClickRotationLeft();
        EXPECT_TRUE(shown("CUIAgit/TurnRight"));
        EXPECT_FALSE(shown("CUIAgit/TurnLeft"));
        EXPECT_EQ(shown("CUIAgit/TurnRightDot"), c.onDot);

        hub->OnClickRotationRight();
        EXPECT_TRUE(shown("CUIAgit/TurnLeft"));
        EXPECT_FALSE(shown("CUIAgit/TurnRight"));
        EXPECT_EQ(shown("CUIAgit/TurnLeftDot"), c.backDot);
    }

    ASSERT_TRUE(scene->OpenFacility(FCT_NONE));
    hub->UpdateRotationButtonActive();
    EXPECT_FALSE(shown("CUIAgit/TurnLeft"));
    EXPECT_FALSE(shown("CUIAgit/TurnRight"));
    specials = specialsBefore;
    CFacilityManager::Instance().Release();
}

// A facility not built yet is offered for its opening price; after "yes" the wallet is checked, gold first, and what is
// short is named while nothing is built.
TEST_F(AgitScene, ABuildThatTheWalletCannotCoverSaysWhatIsShortAndBuildsNothing) {
    ASSERT_TRUE(Enter());
    struct Case {
        int64_t gold, points;
        std::string says;
    };
    const Case cases[] = {
        {0, 1000000, GetML("SYS_NOT_ENOUGH_ASSET")},
        {100000000, 0, GetML("SYS_NOT_ENOUGH", GetML("SYS_ASSET_FACILITY"))},
    };
    for (const Case& wallet : cases) {
        SCOPED_TRACE(wallet.says);
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, wallet.gold);
        CPlayer::SetAsset(ASSET_TYPE::AT_FACILITY, wallet.points);
        ASSERT_FALSE(CFacilityManager::Instance().IsOpenFacility(FCT_SHOP));
        Ui().GetUI<CUIAgit>()->OpenFacility(FCT_SHOP);
        Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes", "expect CUIMessageBox \"" + wallet.says + "\"",
              "seconds 3", "gone CUIMessageBox"});
        EXPECT_FALSE(CFacilityManager::Instance().IsOpenFacility(FCT_SHOP));
    }
}

// The workshop's windows take the camera to the bench: the way back starts again from the workshop's door, and only
// then flies to the overview. The keeper turns to face the overview that the camera shows.
TEST_F(AgitScene, TheWayBackFromTheWorkshopStartsAtItsDoorAndTheKeeperFacesEachOverview) {
    const Handle<CAgitScene> scene = Enter();
    ASSERT_TRUE(scene);
    const Handle<CLobbyCameraController> controller = scene->CameraController();
    ASSERT_TRUE(controller);
    CFacilityManager::Instance().SetFacilityData({400});  // the workshop built
    controller->SetCameraMode(Mode::AGIT_CRAFT_DOOR, Node::FindAnywhere("LookAtWorkshop", true), true);
    Step();
    const Vec3 door = controller->GetNode()->Position();

    ASSERT_TRUE(scene->OpenFacility(FCT_CRAFT));
    scene->SetFacilityCam(FCT_CRAFT, true);
    Step();
    ASSERT_GT(glm::distance(controller->GetNode()->Position(), door), 0.5f) << "the bench view is the door's";
    scene->BackToAgit();
    EXPECT_LT(glm::distance(controller->GetNode()->Position(), door), 0.01f)
        << "the way back did not start at the door";
    EXPECT_EQ(controller->CameraMode(), Mode::AGIT);
    EXPECT_EQ(scene->CurrentType(), FCT_NONE);
    EXPECT_TRUE(RunUntil([] { return bool(Node::FindAnywhere("CUIAgit/FacilityButtons")); }, 10))
        << "the hub's buttons never came back";

    const Handle<Node> keeper = scene->FacilityCharacter()->GetNode();
    for (const auto& [overview, yaw] : {std::pair{Mode::AGIT_2, 0.0f}, std::pair{Mode::AGIT, 180.0f}}) {
        scene->SetAgitCameraMode(overview);
        Step(40);
        EXPECT_GT(std::abs(glm::dot(keeper->LocalRotation(), Euler(0, yaw, 0))), 0.9999f) << EnumName(overview);
    }
    CFacilityManager::Instance().Release();
}

// A custom craft's answer closes the craft window for good, shows the machine at work without the top bar, and hands
// the piece over in the reward popup; after it the hub comes back on the far overview.
TEST_F(AgitScene, TheMachinesPerformanceTakesTheCraftWindowAwayAndEndsOnTheFarOverview) {
    const Handle<CAgitScene> scene = Enter();
    ASSERT_TRUE(scene && scene->CameraController());
    Hold(10201, 900004);
    Ui().GetUI<CUICustomCraft>()->Open();
    Play({"wait CUICustomCraft"});
    WSItemData piece;
    piece.ItemUID = 900004;
    piece.ItemID = 10201;
    piece.Quantity = 1;
    scene->ShowCustomCraftResultAnimation(piece);
    EXPECT_TRUE(RunUntil([] { return !Ui().IsOpen<CUICustomCraft>(); }, 2)) << "the craft window stayed";
    const auto& steps = Ui().OpenedWindowSteps();
    EXPECT_EQ(std::ranges::find(steps, "CUICustomCraft"), steps.end()) << "the back key would open it again";
    Step(5);
    EXPECT_EQ(scene->CameraController()->CameraMode(), Mode::AGIT_CUSTOM_CRAFT);
    EXPECT_TRUE(Ui().m_UITopMenu->IsHideUI);
    EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>()) << "the piece came before the machine had worked";

    Play({"timeout 10", "wait CUIRewardPopup/Dim", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    Step(2);
    EXPECT_FALSE(Ui().m_UITopMenu->IsHideUI);
    EXPECT_TRUE(Ui().IsOpen<CUIAgit>());
    EXPECT_EQ(scene->CameraController()->CameraMode(), Mode::AGIT_2);
}

TEST_F(AgitScene, AWindowOverTheBaseTurnsItsCameraToTheCraftCornerAndBackToTheOverviewLeftLast) {
    const Handle<CAgitScene> scene = Enter();
    ASSERT_TRUE(scene);
    const Handle<CLobbyCameraController> camera = scene->CameraController();
    ASSERT_TRUE(camera);
    Ui().ChangeCamera(BG_TYPE::BT_AGIT_CRAFT);
    EXPECT_EQ(camera->CameraMode(), Mode::AGIT_CRAFT);

    scene->SetAgitCameraMode(Mode::AGIT_2);
    Ui().ChangeCamera(BG_TYPE::BT_AGIT);
    EXPECT_EQ(camera->CameraMode(), Mode::AGIT_2);
    // From the lobby's background the base keeps its camera where it is.
    Ui().ChangeCamera(BG_TYPE::BT_LOBBY);
    Ui().ChangeCamera(BG_TYPE::BT_AGIT_CRAFT);
    Ui().ChangeCamera(BG_TYPE::BT_LOBBY);
    Ui().ChangeCamera(BG_TYPE::BT_AGIT);
    EXPECT_EQ(camera->CameraMode(), Mode::AGIT_CRAFT);
}

// A room's close-up and the awakening hall's view over the gift room show the whole room, roof and door: a lens too
// narrow for the room, or a view without a setting of its own, leaves a wall filling the screen. The hall's view puts
// the room in the middle column that its type buttons and its list leave free.
TEST_F(AgitScene, TheRoomsCloseUpsAndTheHallsViewShowTheirRoomWhole) {
    const Handle<CAgitScene> scene = Enter();
    ASSERT_TRUE(scene);
    const Handle<CLobbyCameraController> controller = scene->CameraController();
    const Handle<Camera> camera = controller ? controller->GetComponent<Camera>() : nullptr;
    ASSERT_TRUE(camera);
    struct Case {
        Mode mode;
        const char* target;
        const char* room;
        float leftmost, rightmost;
    };
    const Case cases[] = {
        {Mode::AGIT_GIFT, "LookAtGiftRoom", "Button_Gift", 0, 1},
        {Mode::AGIT_SYNCRO, "LookAtSynchroRoom", "Button_Synchro", 0, 1},
        // After the gift room's close-up, as the hall opens on it.
        {Mode::CHARACTER_GIFT, "LookAtGiftCharacter", "Button_Gift", 0.3f, 0.57f},
    };
    for (const Case& view : cases) {
        controller->SetCameraMode(view.mode, Node::FindAnywhere(view.target, true), true);
        Step();
        const Bounds room = Node::FindAnywhere(view.room, true)->GetComponent<Collider>()->WorldBounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 point(corner & 1 ? room.Max().x : room.Min().x, corner & 2 ? room.Max().y : room.Min().y,
                             corner & 4 ? room.Max().z : room.Min().z);
            const Vec3 seen = camera->WorldToViewportPoint(point);
            EXPECT_GT(seen.z, 0) << view.room << " " << EnumName(view.mode);
            EXPECT_TRUE(seen.x >= 0 && seen.x <= 1 && seen.y >= 0 && seen.y <= 1)
                << view.room << " " << EnumName(view.mode) << " at " << seen.x << ", " << seen.y;
        }
        const float middle = camera->WorldToViewportPoint(room.center).x;
        EXPECT_TRUE(middle >= view.leftmost && middle <= view.rightmost) << EnumName(view.mode) << " at " << middle;
    }
}

// The workshop's character stands beside a recipe and leaves when the player steps back to the workshop's front.
TEST_F(AgitScene, TheCraftingCharacterStandsBesideARecipeOnly) {
    const Handle<CAgitScene> scene = Enter();
    ASSERT_TRUE(scene && scene->CraftingCharacter());
    Ui().GetUI<CUICraftingMain>()->Open();
    Play({"wait CUICraftingMain"});
    Ui().GetUI<CUICrafting>()->Open(CUICrafting::UI_CRAFTING_TYPE::WEAPON);
    Play({"wait CUICrafting"});
    EXPECT_TRUE(scene->CraftingCharacter()->GetNode()->IsActive());
    // He is seen: through the bench camera his middle falls in the open stage beside the recipe, not behind it.
    Step(2);
    const Handle<CLobbyCharacterController> smith = scene->CraftingCharacter();
    ASSERT_TRUE(smith->Character());
    const Vec3 middle = scene->CameraController()->m_Camera->WorldToScreenPoint(smith->GetNode()->Position() +
                                                                                smith->Character()->CharacterCenter());
    const auto rectOf = [](const char* path) { return Node::FindAnywhere(path)->GetComponent<RectTransform>(); };
    EXPECT_TRUE(rectOf("CUICrafting/Stage")->ContainsScreenPoint(Vec2(middle)))
        << "the smith's middle is at " << middle.x << ", " << middle.y;
    EXPECT_FALSE(rectOf("CUICrafting/Recipe")->ContainsScreenPoint(Vec2(middle)));
    EXPECT_FALSE(Node::FindAnywhere("CUICrafting/Backdrop")) << "the scene shows through the window";

    // A craft's performance flies the camera to him before he works, and back to the bench after.
    Hold(10201, 900003);
    WSItemData piece;
    piece.ItemUID = 900003;
    piece.ItemID = 10201;
    const auto result = Ui().GetUI<CUICraftingResult>();
    // The performance calls him in itself, model and all, even when he was sent away.
    scene->SetCraftingNPC(false);
    result->Open({piece}, true);
    EXPECT_TRUE(RunUntil([&] { return scene->CameraController()->CameraMode() == Mode::AGIT_CRAFT_ANIMATION; }, 2));
    Play({"timeout 20", "wait CUICraftingResult/Item[0]", "gone CUICraftingResult/TouchCatcher"});
    EXPECT_TRUE(result->CameraArrived()) << "the performance went on without the camera";
    EXPECT_EQ(scene->CameraController()->CameraMode(), Mode::AGIT_CRAFT);
    EXPECT_TRUE(smith->Character()->m_bIsEnable) << "he worked unseen";
    Play({"tap CUICraftingResult/Done", "gone CUICraftingResult"});

    EXPECT_TRUE(smith->Character()->m_bIsEnable);
    Play({"back", "wait CUICraftingMain", "gone CUICrafting"});
    EXPECT_FALSE(scene->CraftingCharacter()->GetNode()->IsActive());
    EXPECT_FALSE(smith->Character()->m_bIsEnable) << "his model is hidden with him";
}

// A change of scene asked for again while the first is still loading, as a second tap that came through before the
// loading screen did: the base comes up once its change is over, and no loading screen is left over it, at whatever
// frame of the first load the second request falls.
class AgitSceneAskedTwice : public AgitScene, public testing::WithParamInterface<int> {};

TEST_P(AgitSceneAskedTwice, LeavesNoLoadingScreenOverTheBase) {
    ASSERT_TRUE(Enter());
    CSceneManager& scenes = CSceneManager::Instance();
    scenes.LoadScene(SCENE_TYPE::AGIT);
    Step(GetParam());
    scenes.LoadScene(SCENE_TYPE::AGIT);
    EXPECT_TRUE(RunUntil(
        [&] {
            return scenes.LoadingTargetScene == SCENE_TYPE::NONE && CAgitScene::Instance() && Ui().IsOpen<CUIAgit>() &&
                   !Node::FindAnywhere("LoadingCanvas");
        },
        30))
        << "still loading " << EnumName(scenes.LoadingTargetScene) << ", the hub open " << Ui().IsOpen<CUIAgit>()
        << ", a loading screen up " << bool(Node::FindAnywhere("LoadingCanvas")) << ", the live one "
        << bool(CLoadingScene::Instance());
    Step(60);
    EXPECT_FALSE(Node::FindAnywhere("LoadingCanvas"));
    EXPECT_TRUE(CanReach("CUIAgit/FacilityButton"));
}

INSTANTIATE_TEST_SUITE_P(FramesApart, AgitSceneAskedTwice, testing::Values(0, 1, 2, 3, 5, 8, 12, 20));

// Another scene asked for while the base still loads, as the guild hall from a menu tapped in the same moment: the
// later request wins, the hall comes up, and no loading screen is left over it.
class AgitSceneLeftWhileLoading : public AgitScene, public testing::WithParamInterface<int> {
protected:
    ~AgitSceneLeftWhileLoading() override { CPlayer::Guild().m_MyGuildInfo = nullptr; }
};

TEST_P(AgitSceneLeftWhileLoading, ForTheGuildHallLeavesNoLoadingScreenOverTheHall) {
    ASSERT_TRUE(Enter());
    CPlayer::Guild().m_MyGuildInfo = MakeShared<CGuildInfo>(WSGuildInfo{});
    CSceneManager& scenes = CSceneManager::Instance();
    scenes.LoadScene(SCENE_TYPE::AGIT);
    Step(GetParam());
    scenes.LoadScene(SCENE_TYPE::GUILD_AGIT);
    // The hall's window opens on the guild made here, asking no server for it.
    scenes.AddSceneLoadAfterAction(SCENE_TYPE::GUILD_AGIT, {}, [](const std::string&) {});
    EXPECT_TRUE(RunUntil(
        [&] {
            return scenes.LoadingTargetScene == SCENE_TYPE::NONE && CGuildAgitScene::Instance() &&
                   !Node::FindAnywhere("LoadingCanvas");
        },
        30))
        << "still loading " << EnumName(scenes.LoadingTargetScene) << ", the hall up "
        << bool(CGuildAgitScene::Instance()) << ", a loading screen up " << bool(Node::FindAnywhere("LoadingCanvas"));
    Step(60);
    EXPECT_EQ(scenes.CurrentScene, SCENE_TYPE::GUILD_AGIT);
    EXPECT_FALSE(CAgitScene::Instance());
    EXPECT_FALSE(Node::FindAnywhere("LoadingCanvas"));
}

INSTANTIATE_TEST_SUITE_P(FramesApart, AgitSceneLeftWhileLoading, testing::Values(0, 1, 2, 3, 5, 8, 12, 20));

// Each overview shows the rooms of its half whole, since the hub's red dots send the player to the other view for
// them: the first holds the personal shop, the aether changer and the synchro room, the second the gift room and custom
// crafting. A room counts as shown when its name and its middle are on the screen and a tap on its middle reaches it.
TEST_F(AgitScene, EachOverviewShowsTheRoomsOfItsHalf) {
    for (const glm::ivec2& size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768), glm::ivec2(1920, 1080)}) {
        Display::Open({DisplayMode::Offscreen, size, ""});
        const Handle<CAgitScene> scene = Enter();
        ASSERT_TRUE(scene);
        const Handle<Camera> camera = scene->CameraController()->m_Camera;
        const auto onScreen = [&](Vec3 world) {
            const Vec3 point = camera->WorldToScreenPoint(world);
            return point.z > 0 && point.x > 0 && point.y > 0 && point.x < float(size.x) && point.y < float(size.y);
        };
        const auto expectShown = [&](FACILITY_CATEGORY_TYPE room) {
            const Handle<Node> label = scene->GetAgitTransform(int(room));
            ASSERT_TRUE(label) << int(room);
            const Handle<BoxCollider> box = label->Parent()->GetComponentInChildren<BoxCollider>();
            ASSERT_TRUE(box) << label->Name();
            const Vec3 middle = box->GetNode()->TransformPoint(box->Center);
            const Vec3 screen = camera->WorldToScreenPoint(middle);
            EXPECT_TRUE(onScreen(label->Position())) << label->Name() << " at " << size.x << "x" << size.y;
            ASSERT_TRUE(onScreen(middle)) << label->Name() << " stands at " << screen.x << ", " << screen.y;
            const auto hit =
                Physics::Raycast(camera->ScreenPointToRay(Vec2(screen)), Infinity, Layers::Mask(Layers::Find("UI")));
            ASSERT_TRUE(hit) << label->Name();
            EXPECT_EQ(hit->Collider, box)
                << "a tap on " << label->Name() << " reaches " << hit->Collider->GetNode()->Name();
        };

        for (const FACILITY_CATEGORY_TYPE room : {FCT_SHOP, FCT_AETHER, FCT_SYNCHRO}) expectShown(room);
        Ui().GetUI<CUIAgit>()->OnClickRotationRight();
        Step(180);
        ASSERT_EQ(scene->CameraController()->CameraMode(), Mode::AGIT_2);
        for (const FACILITY_CATEGORY_TYPE room : {FCT_GIFT, FCT_CUSTOM_CRAFT}) expectShown(room);
        Display::Close();
    }
}

// The residents stand where the scene puts them, on the yard in front of the camera, and are drawn there: the base
// has no floor for a body to land on.
TEST_F(AgitScene, TheResidentsStayOnTheYardAndAreDrawn) {
    Display::Open({DisplayMode::Offscreen, {1280, 720}, ""});
    const Handle<CAgitScene> scene = Enter();
    ASSERT_TRUE(scene);
    Step(120);
    const Handle<CLobbyCharacterController> keeper = scene->FacilityCharacter();
    ASSERT_TRUE(keeper && keeper->Character());
    EXPECT_NEAR(keeper->Character()->GetNode()->Position().y, 0, 0.01f) << "the keeper left the yard";
    FrameRenderer::Capture();
    const auto parts = keeper->GetNode()->GetComponentsInChildren<Renderer>();
    ASSERT_FALSE(parts.empty());
    for (const Handle<Renderer>& part : parts) EXPECT_TRUE(part->IsVisible()) << part->GetNode()->Name() << " unseen";

    // The smith too, once he waits at the bench and stands beside a recipe.
    Ui().GetUI<CUICraftingMain>()->Open();
    Play({"wait CUICraftingMain"});
    Ui().GetUI<CUICrafting>()->Open(CUICrafting::UI_CRAFTING_TYPE::WEAPON);
    Play({"wait CUICrafting", "seconds 2"});
    const Handle<CLobbyCharacterController> smith = scene->CraftingCharacter();
    ASSERT_TRUE(smith && smith->Character());
    const float feet = smith->Character()->GetNode()->Position().y;
    Step(120);
    EXPECT_NEAR(smith->Character()->GetNode()->Position().y, feet, 0.01f) << "the smith sank";
    FrameRenderer::Capture();
    for (const Handle<Renderer>& part : smith->GetNode()->GetComponentsInChildren<Renderer>())
        EXPECT_TRUE(part->IsVisible()) << part->GetNode()->Name() << " unseen";
    Display::Close();
}

// The home base against a service that builds what it is asked to, on the day that the test names.
class AgitBuild : public LobbyUITest, public testing::WithParamInterface<DateTime> {
protected:
    AgitBuild() {
        Service.Answer("facility/enchant", "{}");
        CFacilityManager::Instance().SetFacilityData({});
    }
    ~AgitBuild() override { CFacilityManager::Instance().Release(); }
};

// A facility built from the hub plays its opening with the hub closed to taps, then says that the facility is open. The
// stall, now built, lights its dot for the day it was last looked at, which it sets to the first of January: so on any
// other day the dot shows, and on that day it stays dark.
TEST_P(AgitBuild, ABuiltStallSaysItIsOpenAndLightsItsDotOnAnyDayButTheFirstOfTheYear) {
    const auto opening = HomeBaseTables::Instance().GetFacilityTemplets(FCT_SHOP, 0);
    ASSERT_FALSE(opening.empty());
    CPlayer::SetServerTime(GetParam());
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 100000000);
    CPlayer::SetAsset(ASSET_TYPE::AT_FACILITY, 1000000);
    CSceneManager::Instance().LoadScene(SCENE_TYPE::AGIT);
    ASSERT_TRUE(StepUntil([] { return CAgitScene::Instance() && !CLoadingScene::Instance(); }));
    Play({"wait CUIAgit/FacilityButtons"});

    Ui().GetUI<CUIAgit>()->OpenFacility(FCT_SHOP);
    Play({"wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes"});
    ASSERT_TRUE(StepUntil([] { return CFacilityManager::Instance().IsOpenFacility(FCT_SHOP); }));
    // The unlock effect plays for a second and a half.
    Play({"seconds 0.5"});
    EXPECT_FALSE(CanReach("CUIAgit/ShopButton")) << "a second build could start during the opening";
    const auto requests = Service.Requests("facility/enchant");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.back()["FacilityID"].AsInt64(), opening.front()->ID);

    Play({"expect CUIMessageBox/Message \"" + GetML("SYS_AGIT_OPEN_MES", GetML("SYS_MENU_PERSONALSHOP")) + "\""});
    const Handle<Node> dot = Node::FindAnywhere("CUIAgit/ShopButton/RedDot", true);
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->IsActive(), GetParam().DayOfYear() != 1);
    Play({"tap CUIMessageBox/Yes", "gone CUIMessageBox"});
    EXPECT_TRUE(CanReach("CUIAgit/ShopButton"));
}

INSTANTIATE_TEST_SUITE_P(Days, AgitBuild, testing::Values(DateTime(2030, 5, 3, 12), DateTime(2030, 1, 1, 12)));

}  // namespace
