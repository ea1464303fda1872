/*
 * Sets up the fireworks event game, or its absence, behind CEventGameManager and checks which
 * effect names the scene collects and that ShowFireWorks adds no child node when there is nothing
 * to launch.
 */
#include "scenes/fireworks_scene.h"

#include "data/events/event_game_records.h"
#include "features/events/event_game_manager.h"
#include "features/events/fireworks.h"
#include "ui/framework/message_box.h"
#include "ui/ui_test.h"

namespace {

using FireWorksScene = UITest;

TEST_F(FireWorksScene, WithoutTheEventGameThePlayerIsToldAndNothingIsLaunched) {
    // Clears any game data still held, so the scene starts without an event game.
    CEventGameManager::Instance().Release();
    const Handle<CFireWorksScene> scene = Node::Create("Stage")->AddComponent<CFireWorksScene>();
    Step();
    Play({"wait CUIMessageBox"});
    EXPECT_TRUE(scene->EffectNames().empty());
    scene->ShowFireWorks();
    EXPECT_EQ(scene->GetNode()->ChildCount(), 0);
}

// A fire id of 0, one that no use item has, or one whose effect is no number launches nothing.
TEST_F(FireWorksScene, TheUseItemsNameTheirEffectsAndAFireWithoutOneLaunchesNothing) {
    static CEventFireWorksTemplet record;
    // The two lists are paired by index: 501 gets "7" and 502 gets "Sparkle".
    record.UseItemIDList = {501, 502};
    record.UseItemEffectIDList = {"7", "Sparkle"};
    const auto game =
        MakeShared<CEventGameData_FireWorks>(WSEventGame{.Type = EVENT_GAME_TYPE::EGT_FIREWORKS}, std::nullopt);
    game->m_CurrentFireWorksTemplet = Row<CEventFireWorksTemplet>(&record);
    // The game is registered before the scene exists, since the effect names are expected after
    // its first frame.
    CEventGameManager::Instance().SetTestData(EVENT_GAME_TYPE::EGT_FIREWORKS, game);

    const Handle<CFireWorksScene> scene = Node::Create("Stage")->AddComponent<CFireWorksScene>();
    Step();
    EXPECT_EQ(scene->EffectNames(), (std::map<int, std::string>{{501, "7"}, {502, "Sparkle"}}));
    for (const int fire : {0, 999, 502}) {
        game->m_nFireID = fire;
        scene->ShowFireWorks();
        EXPECT_EQ(scene->GetNode()->ChildCount(), 0) << fire;
    }
    CEventGameManager::Instance().Release();
}

}  // namespace
