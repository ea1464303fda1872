#include "features/lobby/lobby_character_controller.h"

#include "data/characters/trust_tables.h"
#include "engine/animation/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/node_count.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/mesh.h"
#include "engine/world/skinned_mesh_renderer.h"
#include "features/trust/trust.h"
#include "player/characters/character_inventory.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "presentation/character/character.h"
#include "presentation/character/face_controller.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "server/server_test.h"
#include "ui/character/character_info.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/trust/trust_main.h"

#include <glm/gtc/quaternion.hpp>

namespace {

/// The lobby entered after the sign-in, with its characters standing.
class LobbyCharacterTest : public ServerTest {
protected:
    LobbyCharacterTest() {
        CPlayer::LobbyCustom().m_LobbyCustomDataTemp = nullptr;
        CPlayer::LobbyCustom().m_bChangePreset = false;
        EXPECT_TRUE(EnterLobbyScene());
        Lobby = CLobbyScene::Instance();
    }

    Handle<CLobbyCharacterController> First() const { return Lobby->LobbyCharacters().at(0); }

    static bool PlaysTouch(const Handle<CLobbyCharacterController>& holder) {
        return holder->Character() && holder->Character()->IsPlayingLobbyTouch();
    }

    Handle<CLobbyScene> Lobby;
};

TEST_F(LobbyCharacterTest, TouchingTheLobbyCharacterPlaysAReactionAndASecondTapSoonAfterIsIgnored) {
    ASSERT_TRUE(Lobby);
    const Handle<CLobbyCharacterController> holder = First();
    ASSERT_TRUE(holder->IsCharacter());
    EXPECT_EQ(holder->Mode(), CLobbyCharacterController::MODE::MAIN_LOBBY);
    EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
    EXPECT_FALSE(PlaysTouch(holder));

    holder->OnPointerClick({});
    EXPECT_TRUE(RunUntil([&] { return PlaysTouch(holder); }, 1)) << "a touch animation starts";
    EXPECT_TRUE(holder->Character()->IsLeaderExpression) << "it ends on the character's own face";

    // The gate counts unscaled time: a stopped game clock neither opens nor holds it.
    Time::SetScale(0);
    EXPECT_FALSE(holder->TryEnterPointerClick()) << "within half a second";
    StepSeconds(0.6);
    EXPECT_TRUE(holder->TryEnterPointerClick());
    Time::SetScale(1);
    EXPECT_TRUE(RunUntil([&] { return !PlaysTouch(holder); }, 10)) << "and returns to its stand";
}

TEST_F(LobbyCharacterTest, WhileTheCustomisationListensATapReportsTheCharacterInsteadOfPlaying) {
    ASSERT_TRUE(Lobby);
    const Handle<CLobbyCharacterController> holder = First();
    ASSERT_TRUE(holder->IsCharacter());
    EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
    std::vector<int> reported;
    holder->OnClickCharacter = [&](int id) { reported.push_back(id); };
    holder->OnPointerClick({});
    holder->OnPointerClick({});
    Step(10);
    EXPECT_EQ(reported, std::vector<int>{holder->GetID()}) << "once within the delay";
    EXPECT_FALSE(PlaysTouch(holder));
    holder->OnClickCharacter = nullptr;
}

TEST_F(LobbyCharacterTest, LoadsThatFindNothingKeepTheModelAndARemovalEmptiesTheSlot) {
    ASSERT_TRUE(Lobby);
    const Handle<CLobbyCharacterController> holder = First();
    ASSERT_TRUE(holder->IsCharacter());
    const int shown = holder->GetID();
    holder->LoadCharacterByID(0);
    EXPECT_EQ(holder->GetID(), shown);
    ExpectError("CharacterData not found!! [987654321]");
    holder->LoadCharacterByUID(987654321);
    EXPECT_EQ(holder->GetID(), shown);

    holder->SetLobbyCustomCharacter();
    ASSERT_TRUE(holder->TriggerChecker());
    EXPECT_TRUE(holder->Character()->IsNoGravity);
    holder->RemoveCharacter();
    EXPECT_FALSE(holder->IsCharacter());
    EXPECT_FALSE(holder->TriggerChecker()) << "the overlap detector goes with the model";
    EXPECT_EQ(holder->GetID(), 0);

    // A model of a character with no lobby controller of its own still stands and moves.
    holder->LoadCharacterByID(2000002, ANIMATION_TYPE::LOBBY_STAND, false, false);
    ASSERT_TRUE(holder->IsCharacter());
    EXPECT_TRUE(holder->Character()->Animator()->Controller());
}

// The recruit's show makes its heroes' models ahead, so that bringing one on makes nothing in the frame it comes.
TEST_F(LobbyCharacterTest, AModelMadeAheadIsTheOneThatItsLoadBringsOn) {
    ASSERT_TRUE(Lobby);
    const Handle<CLobbyCharacterController> holder = First();
    holder->RemoveCharacter();
    Step(2);
    const size_t before = CountLiveNodes();
    EXPECT_TRUE(CLobbyCharacterController::PreloadCharacterByID(2400039)) << "its lobby animations";
    const size_t made = CountLiveNodes();
    EXPECT_GT(made, before) << "the model is made and waits in the pool";
    holder->LoadCharacterByID(2400039, ANIMATION_TYPE::LOBBY_STAND, false, true);
    ASSERT_TRUE(holder->IsCharacter());
    EXPECT_EQ(holder->GetID(), 2400039);
    EXPECT_EQ(CountLiveNodes(), made) << "the load takes the model made ahead";
}

TEST_F(LobbyCharacterTest, TheOverlapDetectorIgnoresTheModelsOwnPartsAndForgetsWhatIsLeft) {
    ASSERT_TRUE(Lobby);
    const Handle<CLobbyCharacterController> holder = First();
    ASSERT_TRUE(holder->IsCharacter());
    holder->SetLobbyCustomCharacter();
    const Handle<CLobbyCustomCharacterTriggerChecker> checker = holder->TriggerChecker();
    ASSERT_TRUE(checker);

    const Handle<Node> own = Node::Create("OwnPart", holder->Character()->GetNode());
    const Handle<Collider> ownCollider = own->AddComponent<BoxCollider>();
    const Handle<Collider> other = Node::Create("Other")->AddComponent<BoxCollider>();
    int entered = 0;
    checker->m_OnEnter = [&] { ++entered; };
    checker->OnTriggerEnter(ownCollider);
    EXPECT_FALSE(checker->IsTiriggerOn());
    checker->OnTriggerEnter(other);
    checker->OnTriggerStay(other);
    EXPECT_TRUE(checker->IsTiriggerOn());
    EXPECT_EQ(checker->m_TriggerObjects.size(), 1u);
    EXPECT_EQ(entered, 2);
    checker->OnTriggerExit(other);
    EXPECT_FALSE(checker->IsTiriggerOn());
    EXPECT_FALSE(checker->m_OnEnter) << "an exit clears the callback";
    other->GetNode()->DestroyNow();
}

// A boss stands where the raid window asks, in the world, whatever view holds it; its turn and size are its own.
TEST_F(LobbyCharacterTest, ATransformInfoPlacesTheHolderInTheWorldAndTurnsAndSizesItLocally) {
    ASSERT_TRUE(Lobby);
    const Handle<CLobbyCharacterController> boss = Lobby->DetailViews().at(1);
    ASSERT_TRUE(boss && boss->GetNode()->Parent());
    ASSERT_NE(boss->GetNode()->Parent()->Position(), Vec3(0)) << "the detail view stands away from the origin";
    boss->SetTransformInfo(1, 2, 3, 0, 90, 0, 2);
    EXPECT_LT(glm::distance(boss->GetNode()->Position(), Vec3(1, 2, 3)), 1e-4f);
    EXPECT_EQ(boss->GetNode()->LocalScale(), Vec3(2));
    EXPECT_LT(glm::distance(boss->GetNode()->LocalRotation() * Vec3(0, 0, 1), Vec3(1, 0, 0)), 1e-4f);
}

// The speed goes to the model as its own animation event, at once since no frames are given for the change.
TEST_F(LobbyCharacterTest, ASpeedReachesTheModelAtOnce) {
    ASSERT_TRUE(Lobby);
    const Handle<CLobbyCharacterController> holder = First();
    ASSERT_TRUE(holder->IsCharacter());
    holder->SetSpeed(2);
    EXPECT_FLOAT_EQ(holder->Character()->AnimatorSpeed, 2);
    EXPECT_FLOAT_EQ(holder->Character()->Animator()->Speed, 2);
    holder->SetSpeed(1);
    holder->RemoveCharacter();
    holder->SetSpeed(3);  // an empty holder has nothing to speed up
}

// A hero put under a point of the interface for the right side looks the other way, and its own collider stays off
// so that it never pushes what stands near it.
TEST_F(LobbyCharacterTest, AHeroLoadedUnderTheInterfaceForTheRightSideIsMirrored) {
    ASSERT_TRUE(Lobby);
    const Handle<CLobbyCharacterController> holder = First();
    const Handle<RectTransform> spot =
        Node::Create("Spot", CUIManager::UIRoot()->GetNode())->AddComponent<RectTransform>();
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left);
        holder->LoadCharacterOnUI(2000002, 0, spot, left, false);
        EXPECT_FALSE(holder->IsCharacter()) << "the holder is empty while the model comes";
        ASSERT_TRUE(RunUntil([&] { return holder->IsCharacter(); }));
        EXPECT_EQ(holder->GetID(), 2000002);
        EXPECT_EQ(holder->Character()->GetNode()->LocalScale().x < 0, !left);
        const Handle<CharacterController> body = holder->Character()->GetComponent<CharacterController>();
        ASSERT_TRUE(body);
        EXPECT_FALSE(body->IsEnabled());
    }
    spot->GetNode()->DestroyNow();
}

// The hero's card turns its hero only after the finger has been held a moment; the drag that turns it is no tap.
TEST_F(LobbyCharacterTest, ADragInTheDetailViewTurnsTheHeroOnlyOnceThePressHasBeenHeld) {
    ASSERT_TRUE(Lobby);
    const Shared<CCharacterData> hero = CPlayer::CharacterInventory().GetRandomCharacter();
    ASSERT_TRUE(hero);
    CPlayer::SelectedCharacterUID = hero->UID;
    CUIManager::Instance().GetUI<CUICharacterInfo>()->Open({hero->UID});
    const Handle<CLobbyCharacterController> view = Lobby->DetailViewCharacter();
    ASSERT_TRUE(RunUntil([&] { return view->IsCharacter(); }));
    const Handle<Node> area = CUIManager::Instance().GetUI<CUICharacterInfo>()->GetNode()->FindByName("ModelTouch");
    ASSERT_TRUE(area);
    const Handle<CDetailViewLongPressRotateHandler> handler = area->GetComponent<CDetailViewLongPressRotateHandler>();
    ASSERT_TRUE(handler);
    const Handle<Node> model = view->Character()->GetNode();
    model->SetRotation(view->GetNode()->Rotation());
    // How far the hero has turned from the way its holder faces, about the up axis.
    const auto turned = [&] {
        const Quat relative = glm::inverse(view->GetNode()->Rotation()) * model->Rotation();
        return glm::degrees(2 * std::atan2(relative.y, relative.w));
    };

    PointerEvent drag;
    drag.Delta = {5, 0};
    drag.EligibleForClick = true;
    handler->OnDrag(drag);
    EXPECT_NEAR(turned(), 0, 1e-3f) << "no press, no turn";

    handler->OnPointerDown(drag);
    StepSeconds(0.1);
    handler->OnDrag(drag);
    EXPECT_NEAR(turned(), 0, 1e-3f) << "held for less than 0.3 s";
    EXPECT_TRUE(drag.EligibleForClick);

    StepSeconds(0.3);
    handler->OnDrag(drag);
    EXPECT_NEAR(turned(), -10, 1e-2f) << "twice the pointer's movement, the other way";
    EXPECT_FALSE(drag.EligibleForClick) << "a turning drag ends in no tap";
    handler->OnDrag(drag);
    EXPECT_NEAR(turned(), -20, 1e-2f);

    handler->OnPointerUp(drag);
    handler->OnDrag(drag);
    EXPECT_NEAR(turned(), -20, 1e-2f) << "the finger has gone";

    view->ResetRotation();
    StepSeconds(0.6);
    EXPECT_NEAR(turned(), 0, 1e-2f) << "back to the front in half a second";
    CPlayer::SelectedCharacterUID = 0;
}

// A tap on the hero of the character screen opens the hero's trust window, which takes the model over.
TEST_F(LobbyCharacterTest, ATapOnTheHeroOfTheCharacterScreenOpensItsTrust) {
    ASSERT_TRUE(Lobby);
    const Shared<CCharacterData> hero = CPlayer::CharacterInventory().GetRandomCharacter();
    ASSERT_TRUE(hero);
    CPlayer::SelectedCharacterUID = hero->UID;
    CUIManager& ui = CUIManager::Instance();
    ui.GetUI<CUICharacterInfo>()->Open({hero->UID});
    const Handle<CLobbyCharacterController> view = Lobby->DetailViewCharacter();
    ASSERT_TRUE(RunUntil([&] { return view->IsCharacter() && !ui.IsBlocked(); }));
    ASSERT_TRUE(ui.IsSameCurrentTopMenuWindow("CUICharacterInfo"));

    view->OnPointerClick({});
    EXPECT_TRUE(RunUntil([&] { return ui.IsSameCurrentTopMenuWindow("CUITrustMain"); }));
    CPlayer::SelectedCharacterUID = 0;
}

// A voice puts its own face on the hero, and its end the face last looked at; the trust window closed in the middle of
// a voice leaves the hero in its chosen face, not the one looked at before.
TEST_F(LobbyCharacterTest, TheTrustWindowClosedDuringAVoiceLeavesTheHeroInItsChosenFace) {
    ASSERT_TRUE(Lobby);
    const Shared<CCharacterData> hero = CPlayer::CharacterInventory().GetCharacterByID(2000001);
    ASSERT_TRUE(hero);
    CPlayer::SelectedCharacterUID = hero->UID;
    CUIManager& ui = CUIManager::Instance();
    const Handle<CUITrustMain> trust = ui.GetUI<CUITrustMain>();
    trust->Open(hero->UID);
    const Handle<CLobbyCharacterController> view = Lobby->DetailViewCharacter();
    ASSERT_TRUE(RunUntil([&] { return view->IsCharacter() && !ui.IsBlocked(); }));
    // The sample hero has no face of its own: it is given one.
    const Handle<Node> faceNode = Node::Create("Face", view->Character()->GetNode(), false);
    const Shared<Mesh> mesh = MakeShared<Mesh>();
    mesh->Vertices.resize(1);
    for (const char* name : {"Eye", "Mouth"}) mesh->BlendShapes.push_back({name, {}});
    const Handle<SkinnedMeshRenderer> renderer = faceNode->AddComponent<SkinnedMeshRenderer>();
    renderer->SetMesh(mesh);
    const Handle<CFaceController> face = faceNode->AddComponent<CFaceController>();
    face->m_Face = renderer;
    // The tables are read by the expression's value.
    for (int type = 0; type <= int(EXPRESSION_TYPE::SHY); ++type) {
        face->m_BlendShapeEye.push_back({EXPRESSION_TYPE(type), {float(type)}});
        face->m_BlendShapeMouth.push_back({EXPRESSION_TYPE(type), {float(type)}});
    }
    face->m_nMouthIndexStart = 1;
    faceNode->SetActive(true);
    view->Character()->m_FaceController = face;
    const Shared<CTrustData> data = CTrust::GetData(hero->UID);
    ASSERT_TRUE(data);

    const auto shy = std::ranges::find_if(data->ExpressionList, [](const auto& entry) {
        const auto row = TrustTables::Instance().GetExpressionTemplet(entry->m_nExpressionID);
        return row && row->ExpressionType == EXPRESSION_TYPE::SHY;
    });
    ASSERT_NE(shy, data->ExpressionList.end());
    trust->OnClickFaceSlot(*shy);
    ASSERT_EQ(face->m_eCurrentTypeEye, EXPRESSION_TYPE::SHY);
    ASSERT_FALSE(data->VoiceList.empty());
    trust->OnClickVoicePlay(data->VoiceList.front());
    ASSERT_NE(trust->CurrentPlayID(), 0);

    trust->Close();
    EXPECT_TRUE(RunUntil([&] { return !trust->IsOpen; }));
    EXPECT_EQ(face->m_eCurrentTypeEye, EXPRESSION_TYPE::NORMAL);
    CPlayer::SelectedCharacterUID = 0;
}

}  // namespace
