#include "scenes/monad_gate_scene.h"

#include "data/loader/table_loader.h"
#include "foundation/option.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

void CMonadGateScene::OnCreated() { s_Instance = this; }

void CMonadGateScene::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
}

void CMonadGateScene::Start() { Run(CoStart()); }

Routine CMonadGateScene::CoStart() {
    COption::Load();
    TableLoader::Instance().LoadAllData();
    co_await NextFrame();

    if (m_CameraController) {
        m_CameraController->SetUseAcc(true);
        m_CameraController->SetCameraMode(m_LastCameraMode, m_LookAtSingularityLobby, true);
    }
    if (const auto root = CUIRoot::Instance()) root->DirectBlackPanel(true);
    CUIManager::Instance().SetVisibleBlackPanel(false);
    co_await NextFrame();

    // The move that brought the player here opens its window now.
    CSceneManager::Instance().CheckLoadAfterAction(SCENE_TYPE::MONADGATE);
    co_await NextFrame();
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(false);
}
