#include "assets/sound_manager.h"
#include "battle/rules/battle_position.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/world/renderer.h"
#include "presentation/remains/remains_manager.h"
#include "presentation/world/world_render.h"
#include "scenes/lobby_scene.h"
#include "server/server_test.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/lobby/lobby.h"
#include "ui/scenario/scenario_dialog.h"
#include "ui/scenario/scenario_playback.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class LobbyPlayback : public ServerTest {
protected:
    LobbyPlayback() {
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
        Stage = Node::Create("StoryStage")->AddComponent<CBattlePosition>();
    }

    /// The lobby's world renderers, its own and its background's.
    static std::vector<Handle<Renderer>> WorldRenderers() {
        std::vector<Handle<Renderer>> renderers;
        const Handle<CLobbyScene> lobby = CLobbyScene::Instance();
        for (const Handle<Node>& node : {lobby->WorldRender(), lobby->BGPrefabWorldRender()}) {
            if (!node) continue;
            if (const auto world = node->GetComponent<CWorldRender>())
                for (const Handle<Renderer>& renderer : world->m_RendererList)
                    if (renderer) renderers.push_back(renderer);
        }
        return renderers;
    }

    static bool AnyShown(const std::vector<Handle<Renderer>>& renderers) {
        return std::ranges::any_of(renderers, [](const Handle<Renderer>& renderer) { return renderer->IsEnabled(); });
    }

    Handle<CBattlePosition> Stage;
};

// The lobby's world is put out of sight, not switched off, while the scenes play: a scene that shows the world of its
// caller when it ends shows the same renderers that the playback hid, and the next scene finds them hidden again.
TEST_F(LobbyPlayback, TheLobbyWorldIsHiddenWhileEveryScenePlaysAndShownAfter) {
    const std::vector<Handle<Renderer>> renderers = WorldRenderers();
    ASSERT_FALSE(renderers.empty()) << "the sample lobby has a world to hide";
    ASSERT_TRUE(AnyShown(renderers));
    const Handle<Node> world = CLobbyScene::Instance()->WorldRender();

    // Scenes that the lobby's story does not have end as soon as they open, which is all that this needs.
    const RoutineHandle playback = RunDetached(CUtilUI::PlayScenario({4241, 4242, 4243}, Stage, "", nullptr, false));
    std::vector<int> scenes;
    for (int frame = 0; frame < 60 * 60 && playback; ++frame) {
        Step();
        const auto dialog = CUIManager::Instance().FindOpen<CUIScenarioDialog>();
        if (dialog && dialog->ScenarioID() != 0 && (scenes.empty() || scenes.back() != dialog->ScenarioID())) {
            scenes.push_back(dialog->ScenarioID());
            EXPECT_FALSE(AnyShown(renderers)) << "scene " << scenes.back() << " opens over a hidden world";
        }
        if (world) EXPECT_TRUE(world->IsActive()) << "the world stays switched on";
    }
    EXPECT_FALSE(playback) << "the playback ends";
    EXPECT_EQ(scenes, (std::vector<int>{4241, 4242, 4243}));
    EXPECT_TRUE(AnyShown(renderers)) << "the lobby has its world back";
}

// With nothing to play it still goes behind the black screen with the windows hidden, then gives everything back,
// and it ends only when the caller's own follow-up has ended.
TEST_F(LobbyPlayback, AnEmptyListHidesAndRestoresAndWaitsForTheFollowUp) {
    const Handle<Node> black = CUIRoot::Instance()->BlackPanel()->GetNode();
    bool followedUp = false;
    const auto followUp = [&]() -> Routine {
        for (int frame = 0; frame < 10; ++frame) co_await NextFrame();
        followedUp = true;
    };
    bool wentBlack = false, hidWindows = false;
    const RoutineHandle playback = RunDetached(CUtilUI::PlayScenario({}, Stage, "BGM_Boss", followUp, false));
    for (int frame = 0; frame < 600 && playback; ++frame) {
        Step();
        wentBlack |= black->IsActive();
        if (const auto lobby = CUIManager::Instance().FindOpen<CUILobby>()) hidWindows |= lobby->IsHideUI;
        if (playback) EXPECT_FALSE(followedUp) << "it ends as soon as the follow-up does";
    }
    EXPECT_FALSE(playback);
    EXPECT_TRUE(followedUp);
    EXPECT_TRUE(wentBlack);
    EXPECT_TRUE(hidWindows);
    EXPECT_FALSE(CUIManager::Instance().FindOpen<CUIScenarioDialog>());
    EXPECT_EQ(CSoundManager::Instance()->GetCurrentBGMSource()->Clip().Name(), "BGM_Boss") << "the caller's music";
    EXPECT_EQ(CUIManager::Instance().CurBgType(), BG_TYPE::BT_ILLUSION);
    Step(30);
    EXPECT_FALSE(black->IsActive()) << "the black screen fades out";
    ASSERT_TRUE(CUIManager::Instance().FindOpen<CUILobby>());
    EXPECT_FALSE(CUIManager::Instance().FindOpen<CUILobby>()->IsHideUI);
}

// Behind the remains board's story the playback gives nothing back: the board takes its windows and its black
// screen back itself.
TEST_F(LobbyPlayback, TheRemainsBoardsStoryLeavesTheWindowsAndTheBlackScreenToTheBoard) {
    const Handle<Node> board = Node::Create("RemainsBoard");
    board->AddComponent<CPveRemainsManager>()->IsScenarioMode = true;
    const Handle<Node> black = CUIRoot::Instance()->BlackPanel()->GetNode();
    const std::string music = CSoundManager::Instance()->GetCurrentBGMSource()->Clip().Name();
    const BG_TYPE background = CUIManager::Instance().CurBgType();
    ASSERT_NE(music, "BGM_Boss");
    ASSERT_NE(background, BG_TYPE::BT_ILLUSION) << "the lobby stands on a background of its own";
    const RoutineHandle playback = RunDetached(CUtilUI::PlayScenario({}, Stage, "BGM_Boss", nullptr, false));
    for (int frame = 0; frame < 600 && playback; ++frame) Step();
    EXPECT_FALSE(playback);
    Step(30);
    EXPECT_EQ(CSoundManager::Instance()->GetCurrentBGMSource()->Clip().Name(), music) << "the music is the board's";
    EXPECT_EQ(CUIManager::Instance().CurBgType(), background);
    EXPECT_TRUE(black->IsActive()) << "the black screen stays in";
    ASSERT_TRUE(CUIManager::Instance().FindOpen<CUILobby>());
    EXPECT_TRUE(CUIManager::Instance().FindOpen<CUILobby>()->IsHideUI) << "the windows stay hidden";
    board->DestroyNow();
    CUIManager::Instance().HideAllOpenedUI(false);
    CUIManager::Instance().SetVisibleBlackPanel(false, 0.2f);
    Step(30);
}

}  // namespace
