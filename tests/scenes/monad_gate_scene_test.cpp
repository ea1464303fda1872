#include "scenes/monad_gate_scene.h"

#include "features/lobby/lobby_character_controller.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

namespace {

using Mode = CMonadGateScene::Mode;

class MonadGateScene : public UITest {
protected:
    Handle<CMonadGateScene> Enter() {
        CSceneManager::Instance().LoadScene(SCENE_TYPE::MONADGATE);
        EXPECT_TRUE(RunUntil([] { return CMonadGateScene::Instance() && !CLoadingScene::Instance(); }, 30))
            << "the hall did not come up, or the loading screen stayed";
        Step(30);
        return CMonadGateScene::Instance();
    }

    bool RunUntil(const std::function<bool()>& done, int seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    bool Arrived(const Handle<CMonadGateScene>& scene) {
        return RunUntil([&] { return !scene->CameraController()->m_EndCallback; }, 30);
    }
};

// Only the gate spots hand the arrival to the caller; the entry spot opens nothing, and a mode without a spot is
// recorded and goes nowhere.
TEST_F(MonadGateScene, OnlyTheGateSpotsRunTheCallersArrival) {
    const Handle<CMonadGateScene> scene = Enter();
    ASSERT_TRUE(scene);
    for (const auto& [mode, runs] : {std::pair{Mode::MONADGATE_ENTER, false}, std::pair{Mode::MONADGATE_GATE, true},
                                     std::pair{Mode::SINGULARITY_BOSS_GATE, true}}) {
        bool ran = false;
        scene->MoveCamera(mode, [&] { ran = true; });
        EXPECT_EQ(scene->GetLastCameraMode(), mode);
        ASSERT_TRUE(Arrived(scene)) << int(mode);
        EXPECT_EQ(ran, runs) << int(mode);
        EXPECT_EQ(scene->CameraController()->CameraMode(), mode);
    }
    bool ran = false;
    scene->MoveCamera(Mode::MONADGATE_MONAD, [&] { ran = true; });
    Step(120);
    EXPECT_EQ(scene->GetLastCameraMode(), Mode::MONADGATE_MONAD);
    EXPECT_EQ(scene->CameraController()->CameraMode(), Mode::SINGULARITY_BOSS_GATE) << "no spot, no move";
    EXPECT_FALSE(ran);
}

// The guide steps out of the way of the report and comes back with the lobby view;
// the report stays the last spot.
TEST_F(MonadGateScene, TheGuideLeavesTheReportSpotAndComesBack) {
    const Handle<CMonadGateScene> scene = Enter();
    ASSERT_TRUE(scene && !scene->m_LobbyCharacters.empty());
    const Handle<Node> guide = scene->m_LobbyCharacters[0]->GetNode();
    ASSERT_TRUE(guide->IsActive());
    scene->MoveCamera(Mode::MONADGATE_REPORT);
    ASSERT_TRUE(Arrived(scene));
    EXPECT_FALSE(guide->IsActive());

    bool back = false;
    scene->MoveMonadGateLobby([&] { back = true; });
    EXPECT_TRUE(guide->IsActive());
    ASSERT_TRUE(Arrived(scene));
    EXPECT_TRUE(back);
    EXPECT_EQ(scene->CameraController()->CameraMode(), Mode::MONADGATE_MONAD);
    EXPECT_EQ(scene->GetLastCameraMode(), Mode::MONADGATE_REPORT);
}

// A hall without spots of the singularity's own lends it the gate's; the targets and the effects are in place in the
// scene's first frame, and the move that brought the player here opens its window a frame later.
TEST_F(MonadGateScene, AHallWithoutSingularitySpotsLendsItTheGatesFromItsFirstFrame) {
    const Handle<Node> root = Node::Create("Hall", nullptr, false);
    const auto hall = root->AddComponent<CMonadGateScene>();
    const auto spot = [&](const char* name) { return Node::Create(name, root); };
    hall->m_LookAtMonadGateLobby = spot("Lobby");
    hall->m_LookAtGradeSettingObject = spot("Grade");
    hall->m_LookAtBuff = spot("Buff");
    hall->m_LookAtGate = spot("Gate");
    hall->m_LookAtReport = spot("Report");
    hall->m_LookAtEnter = spot("Enter");
    const Handle<Node> effect = Node::Create("Glow", root, false);
    hall->m_LobbyEffect = {effect};
    bool opened = false;
    CSceneManager::Instance().AddSceneLoadAfterAction(SCENE_TYPE::MONADGATE, {},
                                                      [&](const std::string&) { opened = true; });

    root->SetActive(true);
    Step();
    const std::pair<Handle<Node>, Handle<Node>> lent[] = {
        {hall->m_LookAtSingularityLobby, hall->m_LookAtMonadGateLobby},
        {hall->m_LookAtEquipment, hall->m_LookAtGradeSettingObject},
        {hall->m_LookAtLeaderSkill, hall->m_LookAtBuff},
        {hall->m_LookAtBossGate, hall->m_LookAtGate},
        {hall->m_LookAtBossReport, hall->m_LookAtReport},
        {hall->m_LookAtSingularityEnter, hall->m_LookAtEnter},
    };
    for (const auto& [singularity, gate] : lent) {
        ASSERT_TRUE(gate);
        EXPECT_EQ(singularity, gate) << gate->Name();
    }
    EXPECT_TRUE(effect->IsActive());
    EXPECT_FALSE(opened) << "the window waits for the next frame";
    Step();
    EXPECT_TRUE(opened);
    root->Destroy();
    Step();
}

}  // namespace
