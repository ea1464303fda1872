/*
 * Moves the game from one top-level scene to another. For a scene marked async, LoadScene clears
 * up the old scene and loads the loading screen, which then runs LoadTargetScene to fetch the real
 * target; other scenes load directly. Both ways end in OnLoadCompleted, which updates CurrentScene
 * and clears the target, or in OnLoadFailed, which leads to a restart. The load callbacks are
 * static and look the manager up again, as a restart may have replaced it meanwhile. Additive
 * scenes are loaded and unloaded beside this flow and leave CurrentScene and the target alone.
 */
#include "scenes/scene_manager.h"

#include "account/platform/platform_manager.h"
#include "assets/patch/download_manager.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "data/archive/archive_tables.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/stage_tables.h"
#include "foundation/bundle_readiness.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/ticket_manager.h"
#include "scenes/agit_scene.h"
#include "scenes/guild_agit_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/ruin_island/ruin_island_scene.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/framework/message_box.h"
#include "ui/framework/touch_canvas.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/patch/patch_window.h"

#include <algorithm>

namespace {

constexpr float PatchResumeDelay = 5;

void EndTouchEffect() {
    if (!CUITouchCanvas::IsNull()) CUITouchCanvas::Instance()->TouchEndPosition();
}

void LogMissingSceneData(SCENE_TYPE scene) { CDebug::Log(Format("SceneData is null : {0}", EnumName(scene))); }

/// Only the intro is built into the program; every other scene comes from the bundles.
int BuildIndexOf(std::string_view sceneName) { return sceneName == "Intro" ? 0 : -1; }

}  // namespace

// The index is worked out from m_strSceneName, not from the parameter, which has been moved from
// by then. This relies on m_strSceneName being declared before m_nIndex, because members are
// initialised in the order of their declaration.
CSceneData::CSceneData(std::string sceneName, bool asyncLoad)
    : m_strSceneName(std::move(sceneName)), m_nIndex(BuildIndexOf(m_strSceneName)), m_bAsyncLoad(asyncLoad) {}

CSceneManager::CSceneManager() {
    using enum SCENE_TYPE;
    // The flag decides the route in LoadScene: true goes through the loading screen, false loads
    // the scene directly. For DUNGEON the name here is only the fallback for a change that gives
    // no battle scene name.
    m_SceneDataList = {
        {INTRO, {"Intro", false}},        {LOADING, {"Loading", false}},   {LOBBY, {"Lobby", true}},
        {AGIT, {"5000030", true}},        {GUILD_AGIT, {"5000040", true}}, {DUNGEON, {"None", true}},
        {RUIN_ISLAND, {"5000050", true}}, {FIRE_WORKS, {"5060100", true}}, {INFILTRATE, {"5000060", true}},
        {MONADGATE, {"5000070", true}},   {AFFINITY, {"5000080", false}},  {RHYTHM_GAME, {"RhythmGame", true}},
    };
    // `at` throws if the LOADING row is missing, so that row must stay in the table.
    m_strLoadingSceneName = m_SceneDataList.at(LOADING).m_strSceneName;
}

const CSceneData* CSceneManager::FindSceneData(SCENE_TYPE scene) const {
    const auto found = m_SceneDataList.find(scene);
    return found == m_SceneDataList.end() ? nullptr : &found->second;
}

std::string CSceneManager::GetCurrentSceneName() const { return Scenes::ActiveName(); }

void CSceneManager::LoadScene(SCENE_TYPE scene, std::string targetSceneName, bool skillMode) {
    // The scene asked for is on its way already, behind its loading screen: a second tap or key that came through
    // before that screen did starts no second change over the first, whose loading screen nothing would remove.
    if (const CSceneData* coming = FindSceneData(scene);
        coming && coming->m_bAsyncLoad && scene == LoadingTargetScene && targetSceneName == LoadingTargetSceneName)
        return;
    // Other scenes leave the flag as the last battle set it, so it can still be read after the
    // battle has been left; Restart clears it.
    if (scene == SCENE_TYPE::DUNGEON) SkillMode = skillMode;
    // This must run while CurrentScene still names the scene being left, since both the release
    // and the window history work from it.
    ReleaseCurrentScene(scene);
    CUIManager::Instance().History().ChangeScene(CurrentScene, scene);
    CUIManager::Instance().Release();
    const Handle<CResourceManager> resources = CResourceManager::Instance();
    resources->Clear();

    const CSceneData* data = FindSceneData(scene);
    if (!data) return;

    // The target is stored before the load is requested, because LoadTargetScene and
    // OnLoadCompleted read it from here and not from the request.
    LoadingTargetSceneName = std::move(targetSceneName);
    LoadingTargetScene = scene;
    if (data->m_bAsyncLoad)
        resources->LoadSceneAsync(m_strLoadingSceneName, OnLoadingLoadCompleted, OnLoadFailed);
    else
        resources->LoadSceneAsync(
            data->m_strSceneName, [scene, name = LoadingTargetSceneName] { OnLoadCompleted(scene, name); },
            OnLoadFailed);
}

// Lets the scene being left clean up after itself. A scene without a branch here needs no call,
// and a scene whose instance is already gone is skipped.
void CSceneManager::ReleaseCurrentScene(SCENE_TYPE target) {
    if (CurrentScene == SCENE_TYPE::LOBBY) {
        if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance()) lobby->Release();
    }
    if (CurrentScene == SCENE_TYPE::AGIT) {
        if (const Handle<CAgitScene> agit = CAgitScene::Instance()) agit->Release();
    }
    if (CurrentScene == SCENE_TYPE::GUILD_AGIT) {
        if (const Handle<CGuildAgitScene> guild = CGuildAgitScene::Instance()) guild->Release();
    }
    if (CurrentScene == SCENE_TYPE::DUNGEON) {
        // The argument is false when one battle follows another and true when the player leaves
        // battles altogether.
        if (CDungeonScene* dungeon = CDungeonScene::Instance()) dungeon->Release(target != SCENE_TYPE::DUNGEON);
    }
}

void CSceneManager::OnLoadingLoadCompleted() { CResourceManager::Instance()->Run(LoadCheck()); }

Routine CSceneManager::LoadCheck() {
    // The load may be reported before the loading scene has set its instance, and the next line
    // would then go through a null pointer.
    co_await Until([] { return CLoadingScene::Instance() != nullptr; });
    CLoadingScene::Instance()->LoadCompleted = true;
}

Routine CSceneManager::LoadTargetScene() {
    const CSceneData* data = FindSceneData(LoadingTargetScene);
    if (!data) co_return;

    // The loading screen of an earlier change asked for this very scene before a newer screen took over from it.
    if (m_TargetInFlight == std::pair(LoadingTargetScene, LoadingTargetSceneName)) co_return;
    // Recorded before the request, so that the completion finds the pair and can clear it. Suppose
    // LOBBY is in flight, AGIT is asked for, and then LOBBY again before AGIT's load began: the
    // check above returns, and the first LOBBY load serves the last request.
    m_TargetInFlight = {LoadingTargetScene, LoadingTargetSceneName};

    // Only a battle may replace the table's name. DUNGEON with "1234" loads the scene "1234";
    // LOBBY with any name still loads "Lobby".
    const bool isNamedBattle = LoadingTargetScene == SCENE_TYPE::DUNGEON && !LoadingTargetSceneName.empty();
    // The callback takes copies of the scene and name as they are now, because the members may
    // hold a newer target when the load ends. OnLoadCompleted tells the two cases apart by
    // comparing them.
    CResourceManager::Instance()->LoadSceneAsync(
        isNamedBattle ? LoadingTargetSceneName : data->m_strSceneName,
        [scene = LoadingTargetScene, name = LoadingTargetSceneName] { OnLoadCompleted(scene, name); }, OnLoadFailed);
    // Waits one frame and not for the load, whose end is reported through the callbacks alone.
    co_await NextFrame();
}

// Scene and name are compared together, since two battles share DUNGEON and differ only in name.
// Example: LOBBY finishes after AGIT has been asked for. CurrentScene becomes LOBBY, so that the
// lobby is the scene to release next, while the target stays AGIT. When AGIT finishes, both match
// and the target becomes NONE.
void CSceneManager::OnLoadCompleted(SCENE_TYPE loaded, const std::string& loadedName) {
    CSceneManager& self = Instance();
    CDebug::Log("SceneLoadLoadCompleted " + EnumName(self.LoadingTargetScene));
    if (self.m_TargetInFlight == std::pair(loaded, loadedName)) self.m_TargetInFlight = {SCENE_TYPE::NONE, {}};

    // Of two loads under way, the first to end has taken the target already. A change asked for while this scene was
    // loading keeps its own target, which its loading screen loads next over the scene that has just come.
    if (self.LoadingTargetScene != SCENE_TYPE::NONE) {
        self.CurrentScene = loaded;
        if (self.LoadingTargetScene == loaded && self.LoadingTargetSceneName == loadedName)
            self.LoadingTargetScene = SCENE_TYPE::NONE;
    }
    EndTouchEffect();
    // A download that was paused for the change of scene goes on once the new scene has settled.
    const auto manager = CBundleDownloadManager::Instance();
    if (CUIPatchDownload::Instance() && !CUIRoot::IsNull() && manager &&
        manager->DownloadState() != BUNDLE_DOWNLOAD_STATE::COMPLETED)
        CResourceManager::Instance()->Run(ReStartPatchDownload());
}

// Clearing the pair lets the same target be requested again. The box's answer is ignored: either
// way of closing it restarts the game.
void CSceneManager::OnLoadFailed() {
    Instance().m_TargetInFlight = {SCENE_TYPE::NONE, {}};
    CUIManager::Instance().NetWorkMessageBox("", GetML("SYS_SCENE_LOAD_FAILED"), [](bool) { Instance().Restart(); });
}

// The manager is looked up after the wait, not before, as it may have gone or been replaced in
// those five seconds.
Routine CSceneManager::ReStartPatchDownload() {
    co_await WaitSeconds(PatchResumeDelay);
    if (const auto manager = CBundleDownloadManager::Instance()) manager->PlayDownloading();
}

// Opens a practice battle with a temporary character built here instead of one the player owns.
// The archive profile supplies the battle scene and the spawn; an originalCharacterId of 0 means
// that the character's own profile is used.
void CSceneManager::LoadSkillScene(MENU_STATE returnTo, int characterId, int originalCharacterId) {
    const auto templet = CharacterTables::Instance().GetCharacterTemplet(characterId);
    if (!templet) return;

    // The character at its best, as far as its basic star lets it grow; the last skill stays at 2.
    const auto skillMax =
        uint8_t(std::clamp(GrowthTables::Instance().GetSkillMaxLevelByBasicStar(templet->BasicStar), 0, 255));
    CharacterSetup setup{.UID = CCommonDefine::CHARACTER_TEMP_UID,
                         .ID = characterId,
                         .Level = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_CHARACTER_LEVEL),
                         .Star = GrowthTables::Instance().GetCharacterMaxTranscendentByBasicStar(templet->BasicStar),
                         .SkillLevels = {skillMax, skillMax, skillMax, skillMax, 2}};
    if (CharacterTables::Instance().GetCharacterFusionTempletByFusionCharID(characterId))
        setup.FusionCharID = characterId;
    const Shared<CCharacterData> practiced = MakeShared<CCharacterData>(setup);

    const auto profile = ArchiveTables::Instance().GetArchiveCharacterProfileTemplet(
        originalCharacterId != 0 ? originalCharacterId : characterId);
    if (!profile || profile->SkillSceneID == 0) return;

    // The callback captures by value, because it may run after this function has returned. It
    // fills in the player's dungeon state before LoadScene, so the battle finds its character and
    // spawn list ready.
    CUtils::EnsureSkillPracticeTestBundles(characterId, profile->SkillSceneID, profile->SkillSpawnID, [=] {
        CPlayer::CurrentDungeonID = CCommonDefine::TEMP_DUNGEON_ID;
        CCharacterInventory& inventory = CPlayer::CharacterInventory();
        inventory.ClearTempCharacter();
        inventory.SetTempCharacter(0, practiced);
        CPlayer::CurrentDungeonSpawnList = {};
        const auto spawn = StageTables::Instance().GetDungeonSpawnTemplet(profile->SkillSpawnID);
        if (!spawn) return;
        CPlayer::CurrentDungeonSpawnList[0] = {spawn->ID};
        Instance().DungeonMoveBackUpState = returnTo;
        Instance().LoadScene(SCENE_TYPE::DUNGEON, std::to_string(profile->SkillSceneID), true);
    });
}

void CSceneManager::Restart(bool) {
    // Further calls do nothing until the singletons are reset; the new manager starts with the
    // flag false.
    if (std::exchange(m_IsRestarting, true)) return;
    SkillMode = false;
    LoadingTargetScene = SCENE_TYPE::INTRO;

    // First, so that no answer arrives for a player who is gone.
    if (!CNetwork::IsNull()) CNetwork::Instance()->Logout();
    CPlayer::RemoveAll();
    RunDetached(CoRestart());
}

Routine CSceneManager::CoRestart() {
    // Waiting for the end of the frame lets the caller of Restart finish before the singletons are
    // reset beneath it.
    co_await EndOfFrame();
    const SCENE_TYPE leaving = Instance().CurrentScene;
    // The managers that live on through a reset of the singletons, and the repeat run, which is no singleton, let go
    // of the player themselves.
    CPlatformManager::Release();
    if (!CTicketManager::IsNull()) CTicketManager::Instance()->Release();
    if (!CBundleDownloadManager::IsNull()) CBundleDownloadManager::Instance()->Release();
    if (!CSoundManager::IsNull()) CSoundManager::Instance()->StopBGM();
    CRepeatBattleManager::ClearRepeatBattle();
    ResetSingletons();

    // The new manager starts with CurrentScene at INTRO. Without the old value,
    // ReleaseCurrentScene would take no branch and a lobby or battle still standing would not be
    // released.
    Instance().CurrentScene = leaving;
    Instance().LoadScene(SCENE_TYPE::INTRO);
}

void CSceneManager::AddSceneLoadAfterAction(SCENE_TYPE scene, std::string windowName,
                                            std::function<void(const std::string&)> action) {
    // An empty action is ignored and leaves an earlier one in place, so CheckLoadAfterAction can
    // call what it finds without testing it.
    if (action) m_SceneLoadAfterAction[scene] = {std::move(windowName), std::move(action)};
}

void CSceneManager::CheckLoadAfterAction(SCENE_TYPE scene) {
    const auto entry = m_SceneLoadAfterAction.find(scene);
    if (entry == m_SceneLoadAfterAction.end()) return;

    // Works on a copy, so the running function stays alive even if it replaces its own entry. The
    // entry is erased only afterwards, so IsLoadAfterAction stays true while the action runs.
    const CSceneLoadAfterAction after = entry->second;
    CUIRoot::Instance()->DirectBlackPanel(true);
    after.m_Actiion(after.m_strWindowName);
    m_SceneLoadAfterAction.erase(scene);
}

void CSceneManager::LoadAdditiveScene(const std::string& sceneName) {
    CResourceManager::Instance()->LoadScene(sceneName, SceneMode::Additive);
    EndTouchEffect();
}

void CSceneManager::LoadAdditiveScene(SCENE_TYPE scene) {
    const CSceneData* data = FindSceneData(scene);
    if (!data) return LogMissingSceneData(scene);
    CResourceManager::Instance()->LoadScene(data->m_strSceneName, SceneMode::Additive);
}

void CSceneManager::LoadAdditiveSceneAsync(const std::string& sceneName) {
    const Handle<CResourceManager> resources = CResourceManager::Instance();
    resources->Run(resources->LoadSceneAsync(sceneName, SceneMode::Additive));
}

Routine CSceneManager::UnloadAdditiveScene(SCENE_TYPE scene) {
    const CSceneData* data = FindSceneData(scene);
    if (!data) co_return LogMissingSceneData(scene);

    // The island is released first, while its scene is still loaded.
    if (scene == SCENE_TYPE::RUIN_ISLAND)
        if (const auto island = CRuinIslandScene::Instance()) island->Release();
    co_await UnloadAdditiveScene(data->m_strSceneName);
}

// The name is taken by value because a coroutine keeps its parameters across a suspension, whereas
// a reference could outlive the caller's string.
Routine CSceneManager::UnloadAdditiveScene(std::string sceneName) {
    co_await CResourceManager::Instance()->UnloadAdditiveScene(std::move(sceneName));
    EndTouchEffect();
}
