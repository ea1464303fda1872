#include "scenes/scene_manager.h"

#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

struct RestartProbe : Singleton<RestartProbe> {
    int Visits = 0;

    void RestartAndGoOn() {
        CSceneManager::Instance().Restart();
        ++Visits;
    }
};

using SceneChanges = UITest;

TEST_F(SceneChanges, ASingletonMayAskForTheRestartThatResetsIt) {
    RestartProbe::Instance().RestartAndGoOn();
    EXPECT_EQ(RestartProbe::Instance().Visits, 1);
    EXPECT_TRUE(CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::INTRO));

    Engine::Current().Step();
    EXPECT_TRUE(RestartProbe::IsNull());
    Play({"seconds 0.2"});
    EXPECT_EQ(CSceneManager::Instance().CurrentScene, SCENE_TYPE::INTRO);
    EXPECT_TRUE(CUIRoot::IsNull());
}

TEST_F(SceneChanges, OnlyTheLastAfterLoadActionRunsOnceBehindBlack) {
    CSceneManager& scenes = CSceneManager::Instance();
    std::string heard;
    for (const char* name : {"first", "second"})
        scenes.AddSceneLoadAfterAction(SCENE_TYPE::LOBBY, name, [&](const std::string& window) { heard += window; });
    scenes.CheckLoadAfterAction(SCENE_TYPE::LOBBY);
    scenes.CheckLoadAfterAction(SCENE_TYPE::LOBBY);
    EXPECT_EQ(heard, "second");

    Play({"wait Black"});
    Ui().GetUI<CUIWindow>(false, "TrialMap")->OpenUI();
    Play({"wait TrialMap", "gone Black"});
}

}  // namespace
