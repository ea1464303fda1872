/*
 * Runs the stage of the fireworks game. Start fetches the game's data, builds the table from use
 * item id to effect id text and opens the window; ShowFireWorks then reads that same data and
 * table to pick an effect and a sound. A launch without an effect name therefore shows nothing
 * until Start has filled both.
 */
#include "scenes/fireworks_scene.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/numeric.h"
#include "data/events/event_game_tables.h"
#include "features/events/event_game_manager.h"
#include "features/events/fireworks.h"
#include "foundation/text.h"
#include "scenes/loading_scene.h"
#include "scenes/scene_manager.h"
#include "ui/events/event_fireworks.h"
#include "ui/framework/ui_manager.h"

void CFireWorksScene::OnCreated() { s_Instance = this; }

void CFireWorksScene::OnDestroy() {
    // Another scene may have registered itself by now, and its handle must stay.
    if (s_Instance == this) s_Instance = nullptr;
}

void CFireWorksScene::Start() {
    m_GameData =
        CEventGameManager::Instance().GetEventGameData<CEventGameData_FireWorks>(EVENT_GAME_TYPE::EGT_FIREWORKS);
    // Without the game there is nothing to play here: the player is told so and goes back to the lobby.
    if (!m_GameData) {
        if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(true);
        CUIManager::Instance().NetWorkMessageBox("", GetML("SYS_SCENE_LOAD_FAILED"),
                                                 [](bool) { CSceneManager::Instance().LoadScene(SCENE_TYPE::LOBBY); });
        return;
    }

    m_EffectNameDic.clear();
    if (const auto& record = m_GameData->m_CurrentFireWorksTemplet) {
        // The lists pair by position and the shorter one sets the end: with three items and two
        // effects, the third item gets no entry. A repeated item id keeps its last effect.
        for (size_t k = 0; k < record->UseItemIDList.size() && k < record->UseItemEffectIDList.size(); ++k)
            m_EffectNameDic[record->UseItemIDList[k]] = record->UseItemEffectIDList[k];
    }

    if (const auto window = CUIManager::Instance().GetUI<CUIEventFireWorksMain>()) window->Open();
    if (const Handle<CLoadingScene> loading = CLoadingScene::Instance()) loading->DestroyLoadingScene(false);
}

void CFireWorksScene::ShowFireWorks(std::string strEffectName, std::string strSoundName) {
    // A given effect name skips the lookup and keeps the given sound. The lookup replaces both
    // names.
    if (strEffectName.empty()) {
        if (!m_GameData || m_GameData->m_nFireID == 0) return;
        const auto entry = m_EffectNameDic.find(m_GameData->m_nFireID);
        if (entry == m_EffectNameDic.end()) return;
        const std::optional<int> effectID = ParseInt(entry->second);
        if (!effectID) return;
        std::tie(strEffectName, strSoundName) = EventGameTables::Instance().GetFireWorkdsEffectName(*effectID);
    }

    if (!strEffectName.empty()) {
        if (const Handle<Node> effect =
                CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_EFFECT, strEffectName))
            effect->SetParent(m_EffectParentTransform ? m_EffectParentTransform : Handle<Node>(GetNode()));
    }
    // Tested apart from the effect, so the sound still plays when no effect object could be had.
    if (!strSoundName.empty()) CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, strSoundName);
}
