#include "battle/flow/states/state_scenario.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/rules/time_scale_manager.h"
#include "data/dungeons/story_records.h"
#include "data/templet_manager.h"
#include "engine/pending.h"
#include "ui/framework/ui_manager.h"
#include "ui/scenario/scenario_dialog.h"

// A story scene inside the battle: the story dialog plays it over the scene's story stage.

int CStateScenario::ScenarioID() const { return ScenarioTemplet ? ScenarioTemplet->ID : -1; }

void CStateScenario::SetScenarioID(int id) { ScenarioTemplet = CTempletManager::Instance().GetScenarioTemplet(id); }

void CStateScenario::OnStart() {
    CDungeonScene& scene = *CDungeonScene::Instance();
    CTimeScaleManager::Instance()->ResetTimeScale(false);
    SetScenarioID(scene.ScenarioID);
    scene.m_UserTeam.SetVisible(false);
    scene.m_EnemyTeam.SetVisible(false);
    Pending("CPostEffect::SetColorFade to black");
    CState::OnStart();
    OnFadeOutComplete();
}

void CStateScenario::OnFadeOutComplete() {
    m_ScenarioDialog = CUIManager::Instance().GetUI<CUIScenarioDialog>();
    if (!m_ScenarioDialog) {
        OnEndDialog();
        return;
    }
    m_ScenarioDialog->Open(CALLER_SCENE_TYPE::DUNGEON, CDungeonScene::Instance()->m_ScenarioPosition,
                           CDungeonScene::Instance()->ScenarioID, [this] { OnEndDialog(); });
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
