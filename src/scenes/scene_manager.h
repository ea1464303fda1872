#pragma once

#include "data/enums/menu_enums.h"
#include "engine/scene/routine.h"
#include "foundation/singleton.h"
#include "scenes/scene_type.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

struct CSceneData {
    CSceneData(std::string sceneName, bool asyncLoad);

    std::string m_strSceneName;
    /// The scene's place among those built into the program, -1 for one that comes from the bundles. Nothing reads it.
    int m_nIndex = -1;
    /// A change to this scene passes through the loading scene.
    bool m_bAsyncLoad = false;
};

struct CSceneLoadAfterAction {
    std::string m_strWindowName;
    std::function<void(const std::string& windowName)> m_Actiion;
};

/// The one road by which the game changes its top-level scene.
class CSceneManager : public Singleton<CSceneManager> {
public:
    CSceneManager();

    /// Names the scene being left until the next has loaded.
    SCENE_TYPE CurrentScene = SCENE_TYPE::INTRO;
    /// `NONE` while no change is under way.
    SCENE_TYPE LoadingTargetScene = SCENE_TYPE::NONE;
    /// Which battle scene to load.
    std::string LoadingTargetSceneName;
    /// The battle is a skill practice, after which the player goes back to `DungeonMoveBackUpState`.
    bool SkillMode = false;
    MENU_STATE DungeonMoveBackUpState = MENU_STATE::NONE;

    /// A scene that is being loaded counts as current already.
    bool CheckCurrentScene(SCENE_TYPE scene) const { return scene == CurrentScene || scene == LoadingTargetScene; }
    std::string GetCurrentSceneName() const;

    /// Ends in a later frame. The name and the mode are for `DUNGEON` only.
    void LoadScene(SCENE_TYPE scene, std::string targetSceneName = {}, bool skillMode = false);
    void LoadSkillScene(MENU_STATE returnTo, int characterId, int originalCharacterId = 0);

    /// The loading scene runs this when it is ready.
    Routine LoadTargetScene();

    /// Goes back to the intro. The singletons are reset at the end of this frame, so one of them may call this.
    /// A manager that is a component, or state outside any singleton, takes part through a `ResetHook`.
    void Restart(bool logOut = false);

    /// One for each scene; a later one replaces the earlier. It may be added just after `LoadScene`.
    void AddSceneLoadAfterAction(SCENE_TYPE scene, std::string windowName,
                                 std::function<void(const std::string&)> action);
    /// A scene calls this once it can open windows. The action runs behind the black panel.
    void CheckLoadAfterAction(SCENE_TYPE scene);
    bool IsLoadAfterAction(SCENE_TYPE scene) const { return m_SceneLoadAfterAction.contains(scene); }

    void LoadAdditiveScene(const std::string& sceneName);
    void LoadAdditiveScene(SCENE_TYPE scene);
    void LoadAdditiveSceneAsync(const std::string& sceneName);
    Routine UnloadAdditiveScene(SCENE_TYPE scene);
    Routine UnloadAdditiveScene(std::string sceneName);

private:
    const CSceneData* FindSceneData(SCENE_TYPE scene) const;
    void ReleaseCurrentScene(SCENE_TYPE target);

    // A load outlasts a restart, so these go to whichever manager there is by then.
    static void OnLoadingLoadCompleted();
    static void OnLoadCompleted(SCENE_TYPE loaded, const std::string& loadedName);
    static void OnLoadFailed();
    static Routine LoadCheck();
    static Routine ReStartPatchDownload();
    static Routine CoRestart();

    std::map<SCENE_TYPE, CSceneData> m_SceneDataList;
    std::string m_strLoadingSceneName;
    std::map<SCENE_TYPE, CSceneLoadAfterAction> m_SceneLoadAfterAction;
    bool m_IsRestarting = false;
    /// The target whose load the loading screen has asked for, until it has loaded.
    std::pair<SCENE_TYPE, std::string> m_TargetInFlight{SCENE_TYPE::NONE, {}};
};
