#include "features/lobby/lobby_character_controller.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/node_count.h"
#include "player/lobby_custom.h"
#include "presentation/character/character.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "server/server_test.h"
#include "ui/framework/ui_manager.h"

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

}  // namespace
