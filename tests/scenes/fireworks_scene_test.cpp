#include "scenes/fireworks_scene.h"

#include "features/events/event_game_manager.h"
#include "ui/framework/message_box.h"
#include "ui/ui_test.h"

namespace {

using FireWorksScene = UITest;

TEST_F(FireWorksScene, WithoutTheEventGameThePlayerIsToldAndNothingIsLaunched) {
    CEventGameManager::Instance().Release();
    const Handle<CFireWorksScene> scene = Node::Create("Stage")->AddComponent<CFireWorksScene>();
    Step();
    Play({"wait CUIMessageBox"});
    EXPECT_TRUE(scene->EffectNames().empty());
    scene->ShowFireWorks();
    EXPECT_EQ(scene->GetNode()->ChildCount(), 0);
}

}  // namespace
