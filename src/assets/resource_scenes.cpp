// CResourceManager: scenes.

#include "assets/bundles/bundle_resources.h"
#include "assets/resource_manager.h"
#include "foundation/debug.h"

namespace {

std::string ScenePath(std::string_view name) { return Format("Scenes/{0}.xml", name); }

void ReportSceneFailure(std::string_view path, std::string_view error) {
    CDebug::LogErrorFormat("Loads scene '{0}' failure.Error:{1}", path, error);
}

constexpr std::string_view NoManifestYet = "There is no manifest yet";

}  // namespace

void CResourceManager::LoadSceneAsync(std::string name, std::function<void()> onComplete,
                                      std::function<void()> onFailed) {
    Run(LoadSceneAsync(std::move(name), SceneMode::Single, std::move(onComplete), std::move(onFailed)));
}

// "Intro" goes by its bare name to the scene manager, and this routine waits for it. Any other
// name, say "Town", becomes "Scenes/Town.xml" and goes to the callback version, which is not
// awaited: this routine then ends without telling whether the scene is there, and only the
// callbacks do.
Routine CResourceManager::LoadSceneAsync(std::string name, SceneMode mode, std::function<void()> onComplete,
                                         std::function<void()> onFailed) {
    if (name == "Intro")
        co_await SceneManagerLoadSceneAsync(name, mode, onComplete);
    else
        LoadSceneAsyncByCallback(ScenePath(name), mode, onComplete, onFailed);
}

void CResourceManager::LoadSceneAsyncByCallback(const std::string& path, SceneMode mode,
                                                std::function<void()> onComplete, std::function<void()> onFailed) {
    // Holds copies of the path and the callback, because the state handler below keeps this lambda
    // and can call it after the caller's path string is gone.
    const auto fail = [path, onFailed](std::string_view error) {
        ReportSceneFailure(path, error);
        if (onFailed) onFailed();
    };
    if (!Resources) return fail(NoManifestYet);

    const Shared<SceneLoadingResult> loading = Resources->LoadSceneAsync(path, mode);
    // Activation is held back here and released by the handler once the state reaches
    // SceneActivationReady, so the two assignments belong together.
    loading->AllowSceneActivation = false;
    loading->OnStateChanged = [=](SceneLoadingResult& result) {
        if (result.State == LoadState::AssetBundleLoaded) {
            CDebug::Log("The AssetBundle has been loaded.");
        } else if (result.State == LoadState::SceneActivationReady) {
            CDebug::Log("Ready to activate the scene.");
            result.AllowSceneActivation = true;
        } else if (result.State == LoadState::Failed) {
            fail(result.Error);
        } else if (result.State == LoadState::Completed) {
            CDebug::LogFormat("Loads scene '{0}' completed.", path);
            if (onComplete) onComplete();
        }
    };
}

// Waits for nothing: the state is read straight after the call, anything but Failed counts as
// loaded, and onComplete runs before this returns. A failure is only logged.
void CResourceManager::LoadScene(std::string_view name, SceneMode mode, const std::function<void()>& onComplete) {
    const std::string path = ScenePath(name);
    if (!Resources) return ReportSceneFailure(path, NoManifestYet);

    const Shared<SceneLoadingResult> loading = Resources->LoadScene(path, mode);
    if (loading->State == LoadState::Failed) return ReportSceneFailure(path, loading->Error);
    if (onComplete) onComplete();
}

Routine CResourceManager::SceneManagerLoadSceneAsync(std::string name, SceneMode mode,
                                                     std::function<void()> onComplete) {
    const Shared<SceneOperation> operation = Scenes::Load(name, mode);
    operation->AllowActivation = false;
    // Being done also ends the wait, so an operation that finishes without reporting ready does
    // not hold the routine forever.
    co_await Until([operation] { return operation->IsReady() || operation->IsDone(); });
    if (!operation->Error().empty()) co_return ReportSceneFailure(name, operation->Error());

    operation->AllowActivation = true;
    if (onComplete) onComplete();
}

Routine CResourceManager::UnloadAdditiveScene(std::string name) {
    // Keeps what follows the last slash: "Stages/Town" gives "Town". Without a slash rfind returns
    // npos, which plus 1 wraps to 0, so the whole name is used.
    const Shared<SceneOperation> operation = Scenes::Unload(name.substr(name.rfind('/') + 1));
    co_await Until([operation] { return operation->IsDone(); });

    CDebug::Log("UnloadAdditiveScene - UnloadUnusedAssets Start");
    co_await NextFrame();
    Assets::UnloadUnused();
    CDebug::Log("UnloadAdditiveScene - UnloadUnusedAssets End");
}
