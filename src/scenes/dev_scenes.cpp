#include "scenes/dev_scenes.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "battle/units/character_battle.h"
#include "data/loader/table_loader.h"
#include "engine/animation/animator.h"
#include "engine/scene/clock.h"
#include "engine/world/camera.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/posteffect/post_effect.h"
#include "presentation/world/world_render.h"
#include "ui/framework/touch_canvas.h"
#include "ui/framework/ui_manager.h"
#include "ui/scenario/scenario_dialog.h"

// The character viewer

void CDevCharacterScene::OnCreated() { s_Instance = this; }

void CDevCharacterScene::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
}

void CDevCharacterScene::Start() {
    COption::Load();
    TableLoader::Instance().LoadAllData();
    m_CharacterList = Node::FindComponentsAnywhere<CCharacterBattle>();
    CPlayer::CharacterInventory().RemoveAll();

    for (const Handle<CCharacterBattle>& character : m_CharacterList) {
        if (!character || !character->CharacterData) continue;
        const int id = character->CharacterData->ID();
        const Shared<CCharacterData> data = CPlayer::CharacterInventory().CreateCharacter(
            CharacterSetup{.UID = m_TempUID++, .ID = id, .Level = 1, .SkillLevels = {1, 1, 1}});
        if (!data) continue;
        character->Initialize(data, m_eTeamType);
        const int model = data->GetChracterModelID();
        const Asset<AnimatorController> controller = CResourceManager::Instance()->LoadAsset<AnimatorController>(
            Format("{0}/{1}", "character/pc", model), Format("AC_{0}_Lobby", model));
        if (controller && character->Animator()) character->Animator()->SetController(controller);
        character->SetRotation(Vec3(0, SideYaw(), 0));
    }
}

void CDevCharacterScene::Update() {
    DissolveTime -= Time::Delta();
    if (DissolveTime > 0) return;
    DissolveTime = 0;
    for (const Handle<CCharacterBattle>& character : m_CharacterList)
        if (character) RunDissolveTest(*character);
    DissolveTime = 2.5f;
}

void CDevCharacterScene::RunDissolveTest(CCharacterBattle& character) const {
    switch (m_eDissolveTestType) {
        case DISSOLVE_TEST_TYPE::DEATH: character.PlayDeathEffect({}); break;
        case DISSOLVE_TEST_TYPE::SPAWN: character.PlaySpawnEffect(1, true, DISSOLVE_TYPE::SPAWN); break;
        case DISSOLVE_TEST_TYPE::WEAPON_IN:
        case DISSOLVE_TEST_TYPE::WEAPON_OUT: {
            const char* inverse = m_eDissolveTestType == DISSOLVE_TEST_TYPE::WEAPON_IN ? "true" : "false";
            character.EventWeaponDissolve(Format("0,1,{0},WEAPON,(1,1,1,1)", inverse));
            character.EventWeaponDissolve(Format("1,1,{0},WEAPON,(1,1,1,1)", inverse));
            break;
        }
        default: break;
    }
}

// The scenario viewer

void CDevScenarioScene::OnCreated() { s_Instance = this; }

void CDevScenarioScene::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
}

void CDevScenarioScene::Start() {
    COption::Load();
    CResourceManager::Instance()->Initialize();
    TableLoader::Instance().LoadAllData();
    if (!CUITouchCanvas::IsNull()) CUITouchCanvas::Instance()->EffectEnable();
    CPlayer::SetHeroName(m_TestUserName);
    Run(CoDialogLoop());
}

Routine CDevScenarioScene::CoDialogLoop() {
    // The scene under work plays again as soon as it ends, so that a change to its script can be watched at once.
    constexpr float MosaicSeconds = 0.6f;
    constexpr float MosaicSize = 100;
    auto ended = std::make_shared<bool>(false);
    while (true) {
        const Handle<CUIScenarioDialog> dialog = CUIManager::Instance().GetUI<CUIScenarioDialog>();
        if (!dialog) co_return;
        const Handle<Camera> camera = Camera::Main();
        const Handle<CPostEffect> post = camera ? camera->GetComponent<CPostEffect>() : nullptr;
        auto covered = std::make_shared<bool>(!post);
        if (post) post->SetMossaic(true, MosaicSeconds, MosaicSize, [covered] { *covered = true; });
        if (m_nStartJumpID != 0) dialog->SetJump(m_nStartJumpID);
        co_await Until([covered] { return *covered; });

        *ended = false;
        dialog->Open(CALLER_SCENE_TYPE::DEV_SCENE, m_ScenarioPosition, m_nScenarioDialogID, [ended] { *ended = true; });
        if (post) post->SetMossaic(false, MosaicSeconds);
        if (m_nFastForwardTargetID != 0 && !*ended) dialog->DoFastForward(m_nFastForwardTargetID);
        co_await Until([ended] { return *ended; });
        if (dialog && dialog->IsOpen) dialog->Close();
        co_await WaitSeconds(2);
    }
}

void CDevScenarioScene::SetVisibleWorldRender(bool visible) {
    if (m_WorldRender) m_WorldRender->SetVisible(visible);
}

void CDevScenarioScene::SetActiveForCutScene(bool active) {
    if (m_WorldRender) m_WorldRender->SetActiveForCutscene(active);
}
