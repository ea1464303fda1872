/*
 * Finds the bundle that holds a path through the path parser, then reads files or starts a scene
 * from it. The asynchronous calls hand back a result object at once, and a detached routine fills
 * it over later frames. Both ways of loading a scene end either in `CoActivateScene` or in
 * `FailScene`, and the caller steers the first by changing the result while it runs.
 */
#include "assets/bundles/bundle_resources.h"

#include "base/format.h"
#include "foundation/debug.h"

namespace {

/// Enough to keep a frame short, and few enough frames for the whole set of tables.
constexpr size_t FilesReadPerFrame = 16;

// The state is set first, so the handler sees the new one. The handler is copied before the call
// because it may replace or clear `OnStateChanged`, which would destroy the function while it
// runs.
void EnterSceneState(SceneLoadingResult& result, LoadState state) {
    result.State = state;
    if (const auto changed = result.OnStateChanged) changed(result);
}

// The error is stored before the state changes, so a handler for `Failed` can read it.
void FailScene(SceneLoadingResult& result, std::string error) {
    result.Error = std::move(error);
    EnterSceneState(result, LoadState::Failed);
}

std::string NoBundleFor(std::string_view path) { return Format("No bundle on the device has {0}", path); }

Routine CoActivateScene(Asset<Template> scene, SceneMode mode, Shared<SceneLoadingResult> result) {
    EnterSceneState(*result, LoadState::AssetBundleLoaded);

    const Shared<SceneOperation> operation = Scenes::Load(scene, mode);
    operation->AllowActivation = result->AllowSceneActivation;
    while (!operation->IsDone()) {
        result->Progress = operation->Progress();
        // The test of the state lets this step be entered once only. A load that is done before
        // the loop sees it ready goes straight to `Completed`.
        if (operation->IsReady() && result->State == LoadState::AssetBundleLoaded)
            EnterSceneState(*result, LoadState::SceneActivationReady);
        // Copied again each frame, after the handler has run, so permission given inside the
        // handler counts at once.
        operation->AllowActivation = result->AllowSceneActivation;
        co_await NextFrame();
    }
    if (!operation->Error().empty()) co_return FailScene(*result, operation->Error());

    result->Progress = 1;
    EnterSceneState(*result, LoadState::Completed);
}

}  // namespace

BundleResources::BundleResources(Shared<BundleManifest> manifest, std::string baseUri)
    : m_Manifest(manifest),
      m_PathParser(*manifest),
      m_Bundles(MakeShared<BundleManager>(manifest, WebRequestBundleLoaderBuilder(std::move(baseUri), true))) {}

// Does nothing if the bundle is unknown or not wholly on the device. The `Mounted` test keeps a
// second call from mounting it twice.
void BundleResources::MountBundleOf(std::string_view assetName, const std::vector<std::string>& extensions) {
    const auto place = m_PathParser.Search(assetName, extensions);
    const Shared<Bundle> bundle = place ? m_Bundles->LoadBundleFromFile(place->BundleName) : nullptr;
    if (bundle && !Assets::Mounted(bundle->Name())) Assets::Mount(bundle.Std());
}

AsyncResult<BundleResources::FileMap> BundleResources::LoadAssetsToMapAsyncFromFile(std::vector<std::string> paths) {
    if (paths.empty()) throw std::invalid_argument("The paths is null or empty!");

    const auto result = MakeAsyncResult<FileMap>();
    RunDetached(CoLoadFiles(std::move(paths), result));
    return result;
}

Routine BundleResources::CoLoadFiles(std::vector<std::string> paths, AsyncResult<FileMap> result) {
    FileMap files;
    for (size_t i = 0; i < paths.size(); ++i) {
        // This also pauses before the first file: 40 paths wait before numbers 0, 16 and 32.
        if (i % FilesReadPerFrame == 0) co_await NextFrame();

        const auto place = m_PathParser.Parse(paths[i]);
        const Shared<Bundle> bundle = place ? m_Bundles->LoadBundleFromFile(place->BundleName, false) : nullptr;
        try {
            if (auto bytes = bundle ? bundle->ReadFile(paths[i]) : std::nullopt)
                files[paths[i]] = std::move(*bytes);
            else
                CDebug::LogWarning(NoBundleFor(paths[i]));
        } catch (const AssetError& error) {
            CDebug::LogError(error.what());
        }
        // Paths that failed count too, so the progress still reaches 1.
        result->UpdateProgress(float(i + 1) / float(paths.size()));
    }
    result->SetResult(std::move(files));
}

Shared<SceneLoadingResult> BundleResources::LoadSceneAsync(std::string path, SceneMode mode) {
    const auto result = MakeShared<SceneLoadingResult>();
    RunDetached(CoLoadScene(std::move(path), mode, result));
    return result;
}

Routine BundleResources::CoLoadScene(std::string path, SceneMode mode, Shared<SceneLoadingResult> result) {
    const auto place = m_PathParser.Parse(path);
    if (!place) {
        // Gives the caller a frame to set `OnStateChanged` before the failure is announced.
        co_await NextFrame();
        co_return FailScene(*result, NoBundleFor(path));
    }

    const AsyncResult<Shared<Bundle>> load = m_Bundles->LoadBundle(place->BundleName);
    const Shared<Bundle> bundle = co_await load;
    const Asset<Template> scene = bundle ? bundle->LoadAsset<Template>(path) : nullptr;
    // The error of the download comes first. Without one, the bundle arrived but has no such
    // scene.
    if (!scene) co_return FailScene(*result, load->Error().value_or(NoBundleFor(path)));
    co_await CoActivateScene(scene, mode, result);
}

// A failure is entered before the caller holds the result, so no handler hears of it: check
// `State` after the call.
Shared<SceneLoadingResult> BundleResources::LoadScene(const std::string& path, SceneMode mode) {
    const auto result = MakeShared<SceneLoadingResult>();
    const auto place = m_PathParser.Parse(path);
    const Shared<Bundle> bundle = place ? m_Bundles->LoadBundleFromFile(place->BundleName) : nullptr;
    if (const Asset<Template> scene = bundle ? bundle->LoadAsset<Template>(path) : nullptr)
        RunDetached(CoActivateScene(scene, mode, result));
    else
        FailScene(*result, NoBundleFor(path));
    return result;
}
