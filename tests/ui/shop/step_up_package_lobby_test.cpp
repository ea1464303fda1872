/*
 * Enters the lobby scene with a loaded account, opens the step-up window, shifts the detail view's
 * character and checks that closing restores its position from before the opening.
 */
#include "features/lobby/lobby_character_controller.h"
#include "scenes/lobby_scene.h"
#include "server/server_test.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/step_up_package.h"

namespace {

struct StepUpPackageLobbyTest : ServerTest {
    StepUpPackageLobbyTest() {
        LoadAccount();
        // EXPECT is used because a fatal ASSERT cannot return from a constructor.
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
    }
};

TEST_F(StepUpPackageLobbyTest, ClosingPutsTheLobbyHeroBackInItsPlace) {
    const Handle<CLobbyCharacterController> view = CLobbyScene::Instance()->DetailViewCharacter();
    ASSERT_TRUE(view);
    const Vec3 home = view->GetNode()->LocalPosition();
    const auto window = CUIManager::Instance().GetUI<CUIStepUpPackageMain>();
    window->Open(0);
    ASSERT_TRUE(RunUntil([&] { return window->IsOpen; }));
    // Without this shift the final comparison would hold even if closing restored nothing.
    view->GetNode()->SetLocalPosition(home + Vec3(3, 0, 0));
    window->Close();
    ASSERT_TRUE(RunUntil([&] { return !window->IsOpen; }));
    EXPECT_EQ(view->GetNode()->LocalPosition(), home);
}

}  // namespace
