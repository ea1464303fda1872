#pragma once

#include "assets/bundles/bundle_manager.h"
#include "assets/bundles/path_parser.h"
#include "engine/template/scenes.h"

REFLECT_ENUM(LoadState, int, None, AssetBundleLoaded, SceneActivationReady, Failed, Completed)

/// A scene on its way in from a bundle.
struct SceneLoadingResult {
    /// While false, the load waits at `SceneActivationReady`.
    bool AllowSceneActivation = true;
    std::function<void(SceneLoadingResult&)> OnStateChanged;

    LoadState State = LoadState::None;
    float Progress = 0;
    std::string Error;

    bool KeepWaiting() const { return State != LoadState::Failed && State != LoadState::Completed; }
};

/// The assets of all bundles, by path. Make it with `MakeShared`.
class BundleResources : public std::enable_shared_from_this<BundleResources> {
public:
    using FileMap = std::map<std::string, std::string>;

    BundleResources(Shared<BundleManifest> manifest, std::string baseUri);

    const Shared<BundleManifest>& Manifest() const { return m_Manifest; }
    const AutoMappingPathInfoParser& PathParser() const { return m_PathParser; }
    BundleManager& Bundles() const { return *m_Bundles; }

    /// Mounts the bundle that has an asset of that name, if one does. This is how a template finds what it names.
    void MountBundleOf(std::string_view assetName, const std::vector<std::string>& extensions);

    /// Reads files from the device over the following frames, each under its path. One that cannot be read is logged
    /// and left out. Throws `std::invalid_argument` for no paths.
    AsyncResult<FileMap> LoadAssetsToMapAsyncFromFile(std::vector<std::string> paths);

    /// Downloads the scene's bundles if it must. Nothing happens before the next frame.
    Shared<SceneLoadingResult> LoadSceneAsync(std::string path, SceneMode mode);
    /// From the device only; a scene that is not there has failed by the time this returns.
    Shared<SceneLoadingResult> LoadScene(const std::string& path, SceneMode mode);

    /// Lets every bundle go; assets still in use stay valid.
    void Dispose() { m_Bundles->Dispose(); }

private:
    Routine CoLoadFiles(std::vector<std::string> paths, AsyncResult<FileMap> result);
    Routine CoLoadScene(std::string path, SceneMode mode, Shared<SceneLoadingResult> result);

    Shared<BundleManifest> m_Manifest;
    AutoMappingPathInfoParser m_PathParser;
    Shared<BundleManager> m_Bundles;
};
