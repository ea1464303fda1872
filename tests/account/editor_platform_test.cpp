#include "account/platform/platform_base.h"
#include "assets/content_test.h"
#include "net/service_test.h"
#include "scenes/scene_manager.h"

#include <gmock/gmock.h>

namespace {

using EditorPlatformTest = WithService<ContentTest>;

constexpr auto ResetPath = "account/resetMarathon";

// The development platform has no account of its own to delete: giving it up resets the player on the server, and
// only a reset that the server took restarts the game.
TEST_F(EditorPlatformTest, AWithdrawalResetsThePlayerAndRestartsOnlyWhenTheServerTookIt) {
    const Handle<CEditorPlatform> platform = Node::Create("Platform")->AddComponent<CEditorPlatform>();
    Service.AnswerNext(ResetPath, ServiceReply::Code(151));
    platform->Withdraw();
    ASSERT_TRUE(RunUntil([&] { return Service.Requests(ResetPath).size() == 1; }));
    StepSeconds(1);
    EXPECT_NE(CSceneManager::Instance().LoadingTargetScene, SCENE_TYPE::INTRO);
    TakeError("");

    Service.Answer(ResetPath, "{}");
    platform->ServerReset();
    ASSERT_TRUE(RunUntil([] { return CSceneManager::Instance().LoadingTargetScene == SCENE_TYPE::INTRO; }));
    EXPECT_THAT(Service.Paths(), testing::Each(testing::Eq(ResetPath)));
    EXPECT_EQ(Service.Requests(ResetPath).size(), 2u);
}

}  // namespace
