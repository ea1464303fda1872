#include "battle/flow/states/state_scenario.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/rules/time_scale_manager.h"
#include "data/dungeons/story_records.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/posteffect/post_effect.h"
#include "ui/battle/hud.h"

#include <functional>
#include <optional>
#include "data/dungeons/story_tables.h"
#include "ui/framework/ui_manager.h"
#include "ui/scenario/scenario_dialog.h"

// A story scene inside the battle: the story dialog plays it over the scene's story stage.

int CStateScenario::ScenarioID() const { return ScenarioTemplet ? ScenarioTemplet->ID : -1; }

void CStateScenario::SetScenarioID(int id) { ScenarioTemplet = StoryTables::Instance().GetScenarioTemplet(id); }

namespace {

/// A full-screen colour fade; without the screen effects the step after it comes at once.
void ScenarioColorFade(bool on, std::optional<Color> color, std::function<void()> onEnd = {}) {
    constexpr float DURATION = 0.2f;
    const Handle<CCameraController> camera = CCameraController::Instance();
    if (camera && camera->PostEffect) {
        camera->PostEffect->SetColorFade(on, DURATION, color, 1, std::move(onEnd));
        return;
    }
    if (onEnd) onEnd();
}

/// Runs `step` only while this scenario is still the scene's current state.
std::function<void()> WhileCurrent(CStateScenario* state, void (CStateScenario::*step)()) {
    return [scene = Handle<CDungeonScene>(CDungeonScene::Instance()), state, step] {
        if (scene && scene->GetCurrentState<CStateScenario>() == state) (state->*step)();
    };
}

}  // namespace

void CStateScenario::OnStart() {
    CDungeonScene& scene = *CDungeonScene::Instance();
    CTimeScaleManager::Instance()->ResetTimeScale(false);
    SetScenarioID(scene.ScenarioID);
    if (scene.Hud) scene.Hud->SetVisible(false);
    scene.m_UserTeam.SetVisible(false);
    scene.m_EnemyTeam.SetVisible(false);
    // The one-shot start comes first: without the screen effects the fade ends at once.
    CState::OnStart();
    ScenarioColorFade(true, Color(0, 0, 0, 1), WhileCurrent(this, &CStateScenario::OnFadeOutComplete));
}

void CStateScenario::OnFadeOutComplete() {
    m_ScenarioDialog = CUIManager::Instance().GetUI<CUIScenarioDialog>();
    if (!m_ScenarioDialog) {
        // Without the story dialog the scene goes on as if the story had been read.
        ScenarioColorFade(false, std::nullopt);
        OnEndDialog();
        return;
    }
    m_ScenarioDialog->Open(CALLER_SCENE_TYPE::DUNGEON, CDungeonScene::Instance()->m_ScenarioPosition,
                           CDungeonScene::Instance()->ScenarioID, [this] { OnEndDialog(); });
    ScenarioColorFade(false, std::nullopt);
}

void CStateScenario::OnEndDialog() {
    if (m_ScenarioDialog && m_ScenarioDialog->IsOpen) m_ScenarioDialog->Close();
    m_ScenarioDialog = nullptr;
    if (m_OnEndAction) std::exchange(m_OnEndAction, {})(ScenarioID());
    CDungeonScene& scene = *CDungeonScene::Instance();
    switch (scene.NextStateAfterScenario) {
        case BATTLE_STATE::SCENARIO:
            scene.ChangeState(scene.PrepareNextScenarioMode() ? BATTLE_STATE::SCENARIO : BATTLE_STATE::RESULT);
            break;
        case BATTLE_STATE::BATTLE:
            scene.PlayDungeonBGM(false);
            scene.ChangeState(BATTLE_STATE::BATTLE);
            break;
        case BATTLE_STATE::RESULT:
            ScenarioColorFade(true, Color(1, 1, 1, 1), [] {
                if (CDungeonScene* current = CDungeonScene::Instance())
                    current->ChangeState(current->NextStateAfterScenario);
            });
            break;
        default: scene.ChangeState(scene.NextStateAfterScenario); break;
    }
}

void CStateScenario::OnEnd() {
    CTimeScaleManager::Instance()->SetBasicTimeScale();
    SetScenarioID(0);
    m_OnEndAction = {};
    CDungeonScene& scene = *CDungeonScene::Instance();
    scene.m_UserTeam.SetVisible(true);
    scene.m_EnemyTeam.SetVisible(true);
    CState::OnEnd();
}
