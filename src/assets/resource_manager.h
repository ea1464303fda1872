#pragma once

#include "assets/bundle_names.h"
#include "assets/progress_result.h"
#include "assets/resource_type.h"
#include "assets/sound_type.h"
#include "engine/assets/assets.h"
#include "engine/template/scenes.h"
#include "foundation/option.h"
#include "foundation/singleton.h"

#include <deque>
#include <functional>
#include <map>

class AudioClip;
class Bundle;
class BundleResources;
class Material;
class Sprite;
class Texture;
struct BundleInfo;

/// The one road from game code to assets: see docs/content.md for which folder is which bundle. Nothing here throws
/// for a missing asset; it is logged and gives null. What no bundle on the device has is looked for among the built-in
/// resources, which is how the windows and sounds of the start-up work before the patch.
class CResourceManager : public CSingletonBehaviour<CResourceManager> {
public:
    using ObjectCallback = std::function<void(Handle<Node>)>;
    using AtlasCallback = std::function<void(Shared<Bundle>)>;

    /// The bundle cipher's initialisation vector and key, 16 characters each, from the build settings. Bundles are read
    /// as plain files, so nothing uses them yet.
    std::string iv;
    std::string key;

    /// Null until `CreateResources` has run.
    Shared<BundleResources> Resources;

    // Bundles

    /// Makes the bundle resources once the manifest is ready.
    Shared<BundleResources> Initialize();

    /// From the manifest stored on the device; throws if that is missing or damaged.
    void CreateResources(std::string_view patchServerUrl);

    /// Chooses the bundles of the current voice and text languages.
    void InitActiveVariants();

    /// Drops the bundle resources and all that was loaded from them. The next `Initialize` reads the manifest again.
    void BundleRelease();

    bool IsVoicePackAllDownload(COption::VOICE_LANGUAGE_TYPE language) const;
    std::vector<BundleInfo> GetTempletBundleDataInfo() const;

    /// Fetches the bundle from the patch server if it is not on the device.
    AsyncResult<Shared<Bundle>> LoadBundle(std::string_view bundleName, bool keepInCache = true);

    void ClearDefaultBundle();
    void ClearDefaultBundleOnlyVoice();
    void ClearDefaultBundleOnlyUI();
    void ShowBundleLRUCacheLog();

    // Where the assets of each kind lie in the content folder, and so which bundle holds them.

    static constexpr std::string_view PATH_ETC = "Prefabs/";
    static constexpr std::string_view PATH_CHARACTER = "Prefabs/Character/";
    static constexpr std::string_view PATH_CHARACTER_LOW = "Prefabs/Character_Low/";
    static constexpr std::string_view PATH_DIRECTED_OBJECT = "Prefabs/DirectedObject/";
    static constexpr std::string_view PATH_EFFECT = "Prefabs/Effect/";
    static constexpr std::string_view PATH_PVE_REMAINS_MAP = "Prefabs/Remains/";
    static constexpr std::string_view PATH_LOBBY_BG = "Prefabs/LobbyBG/";
    static constexpr std::string_view PATH_UI = "Prefabs/UI/";
    static constexpr std::string_view PATH_FACE_ICON = "Prefabs/UI/FaceIcon/";
    static constexpr std::string_view PATH_UI_PACKAGE = "Prefabs/UI/Package/";
    static constexpr std::string_view PATH_RECRUIT_GROUP = "Prefabs/UI/RecruitGroup/";
    static constexpr std::string_view PATH_Illust = "Prefabs/UI/Illust/";
    static constexpr std::string_view PATH_SPRITE = "Sprite/";
    static constexpr std::string_view PATH_SOUND = "Sound/";
    static constexpr std::string_view PATH_SOUND_EFFECT = "Sound/Effect/";
    static constexpr std::string_view PATH_SOUND_VOICE = "Sound/Voice/";
    static constexpr std::string_view PATH_SOUND_UI = "Sound/UI/";
    static constexpr std::string_view PATH_SOUND_BGM = "Sound/Bgm/";
    static constexpr std::string_view PATH_SOUND_AMBIENT = "Sound/Ambient/";
    static constexpr std::string_view RESOURCES_PATH = "Resources/";
    static constexpr std::string_view EDITOR_RESOURCES_PATH = "Editor/Resources/";

    static std::string GetBundleName(RESOURCE_TYPE type, std::string_view fileName);
    /// Empty for a type that has no sprites.
    static std::string_view GetAtlasName(RESOURCE_TYPE type);

    // Objects. Each is named after its file and comes under the hidden pool root: the caller moves it to its place. An
    // isolated one is made afresh, and is destroyed when returned.

    Handle<Node> GetGameObject(RESOURCE_TYPE type, const std::string& fileName, bool isolate = false);

    /// Calls back at once if the bundle is on the device, later if it has to be fetched, and never if that fails.
    void GetGameObject(RESOURCE_TYPE type, const std::string& fileName, ObjectCallback callback, bool isolate = false);

    /// Does not call back on a failure.
    Routine GetAsyncGameObject(RESOURCE_TYPE type, std::string fileName, ObjectCallback callback, bool isolate = false);

    template <class T>
    Handle<T> GetPrefabObject(RESOURCE_TYPE type, const std::string& fileName, bool isolate = false) {
        const Handle<Node> object = GetPrefabNode(type, fileName, isolate);
        return object ? object->GetComponent<T>() : nullptr;
    }

    void ReturnObject(Handle<Node> object, RESOURCE_TYPE type, bool unload = true);
    /// A returned instance of that file, if its pool has one; null where `GetGameObject` would make one afresh.
    Handle<Node> TakePooledObject(const std::string& fileName) { return TakeFromPool(fileName); }
    /// Takes that very object out of its pool; false when it is not in one.
    bool TakeBack(Handle<Node> object);

    /// Empties the pools that belong to the scene being left.
    void Clear();
    /// Empties the pools of the windows.
    void ClearUIPool();
    /// Whether objects of emptied pools are still waiting to be destroyed: a few go each frame.
    bool IsReleasingPools() const { return !m_Releasing.empty(); }
    /// A frame's share of a sweep of the assets that nothing holds; true while more may be left.
    static bool UnloadSomeUnused();

    // Assets

    /// Quietly empty if there is no such asset.
    template <class T>
    Asset<T> LoadAsset(std::string_view bundleName, std::string_view fileName) {
        return Typed<T>(FindAsset(TypeName<T>(), bundleName, fileName, false), fileName);
    }

    template <class T>
    AsyncResult<Asset<T>> LoadAssetAsync(std::string bundleName, std::string fileName) {
        const auto result = MakeAsyncResult<Asset<T>>();
        Run(CoLoadAsset(
            TypeName<T>(), std::move(bundleName), fileName,
            [=](std::shared_ptr<void> asset) { result->SetResult(Typed<T>(std::move(asset), fileName)); },
            [=](std::string error) { result->SetException(std::move(error)); }));
        return result;
    }

    Shared<Texture> GetTexture(std::string_view bundleName, std::string_view textureName);
    /// The texture leaves memory once nothing shows it.
    void ReturnTexture(const Shared<Texture>& texture);

    Shared<Material> GetMaterial(std::string_view materialName);
    Shared<Material> GetMaterial(std::string_view bundleName, std::string_view materialName);

    /// Dungeon sprites are counted, and wait for their `ReturnSprite`.
    Shared<Sprite> GetSprite(RESOURCE_TYPE type, const std::string& fileName, bool errorOnMissing = true);
    /// Counted.
    Shared<Sprite> GetSpriteByBundleName(RESOURCE_TYPE type, std::string_view bundleName, const std::string& fileName);
    void ReturnSprite(const Shared<Sprite>& sprite);

    /// An atlas is a bundle of sprites. There is no call back for one that is missing.
    void RequestSpriteAtlas(const std::string& atlasName, const AtlasCallback& callback);
    static void RequestLateBindingAtlas(const std::string& atlasName, const AtlasCallback& callback);

    Asset<AudioClip> GetAudioClip(SOUND_TYPE type, const std::string& fileName);
    Asset<AudioClip> GetVoiceAudioClip(std::string_view bundleName, const std::string& clipPath);
    void VoiceSoundRelease() { m_VoiceAudioClipList.clear(); }
    /// The clip leaves memory once nothing plays it.
    void UnloadAsset(const Asset<AudioClip>& clip);

    /// The first texture of an id stays.
    void AddBannerTexture(int bannerId, Shared<Texture> texture);
    Shared<Texture> GetBannerTexture(int bannerId) const;

    // Scenes, by their path below "Scenes/" without an extension. A failed load is logged and leaves the current scene
    // as it is; `onFailed` then runs in place of `onComplete`.

    /// Starts a single load on this component.
    void LoadSceneAsync(std::string name, std::function<void()> onComplete = {}, std::function<void()> onFailed = {});

    /// The routine ends once the load is under way; only for the built-in "Intro" does it wait.
    Routine LoadSceneAsync(std::string name, SceneMode mode, std::function<void()> onComplete = {},
                           std::function<void()> onFailed = {});

    /// From the device only. `onComplete` runs at once, though the scene comes with the next frame.
    void LoadScene(std::string_view name, SceneMode mode, const std::function<void()>& onComplete = {});

    /// A built-in scene. `onComplete` runs just before it is activated.
    Routine SceneManagerLoadSceneAsync(std::string name, SceneMode mode, std::function<void()> onComplete = {});

    Routine UnloadAdditiveScene(std::string name);

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    /// The returned instances of one template, oldest first.
    struct CResourceObject {
        CResourceObject(RESOURCE_TYPE type, std::string name) : Type(type), Name(std::move(name)) {}

        /// Queues an instance unless it is null or queued already.
        void AddObject(Handle<Node> object);
        /// The oldest queued instance, or null when the queue is empty.
        Handle<Node> GetObject();
        int Count() const { return static_cast<int>(ObjectList.size()); }
        /// Empties the queue; its instances go to `destroyed`, which the manager destroys a few each frame.
        void Release(std::deque<Handle<Node>>& destroyed);

        RESOURCE_TYPE Type;
        /// When the pool was last used; nothing sets or reads it.
        int64_t LastUsedTime = 0;
        std::string Name;
        std::deque<Handle<Node>> ObjectList;
    };

    struct CResourceSprite {
        RESOURCE_TYPE Type;
        int RefCount = 0;
        Shared<Sprite> Img;
    };

    template <class T>
    static Asset<T> Typed(std::shared_ptr<void> asset, std::string_view name) {
        return asset ? Asset<T>(std::static_pointer_cast<T>(std::move(asset)), std::string(name)) : Asset<T>();
    }

    void LateUpdate() override;

    std::shared_ptr<void> FindAsset(std::string_view type, std::string_view bundleName, std::string_view fileName,
                                    bool keepInCache);
    std::shared_ptr<void> FindBuiltInAsset(std::string_view type, std::string_view fileName) const;
    Shared<Bundle> FindBundle(std::string_view bundleName, bool keepInCache) const;
    Routine CoLoadAsset(std::string_view type, std::string bundleName, std::string fileName,
                        std::function<void(std::shared_ptr<void>)> onLoaded, std::function<void(std::string)> onFailed);

    Asset<Template> LoadGameObject(RESOURCE_TYPE type, const std::string& fileName, bool isolate);
    RoutineOf<Asset<Template>> AsyncLoadGameObject(RESOURCE_TYPE type, std::string fileName, bool isolate);
    Handle<Node> GetPrefabNode(RESOURCE_TYPE type, const std::string& fileName, bool isolate);
    Handle<Node> TakeFromPool(const std::string& fileName);
    /// A copy of the intro scene's own object of that name, while the first part of the patch is still coming.
    Handle<Node> TakeStandIn(const std::string& fileName);
    Handle<Node> MakeInstance(const Asset<Template>& source, const std::string& fileName, bool isolate);
    void ReleasePools(const std::function<bool(RESOURCE_TYPE, const std::string&)>& isReleased);
    void DestroySomeReleased();

    Shared<Bundle> GetAtlas(const std::string& atlasName);
    Shared<Sprite> TakeCountedSprite(const std::string& fileName);

    void LoadSceneAsyncByCallback(const std::string& path, SceneMode mode, std::function<void()> onComplete,
                                  std::function<void()> onFailed);

    Handle<Node> m_PoolRoot;
    std::map<std::string, CResourceObject> m_ObjPoolList;
    std::map<std::string, Asset<Template>> m_LoadList;
    std::map<std::string, Shared<Bundle>> m_SpriteAtlasList;
    std::map<std::string, Asset<AudioClip>> m_VoiceAudioClipList;
    std::map<std::string, CResourceSprite> m_SpriteList;
    std::map<int, Shared<Texture>> m_BannerTextureDic;
    std::vector<Handle<Node>> m_IsolateLoadedObjectList;
    bool m_IsUnloadDue = false;
    /// Pooled objects of emptied pools. Inactive under the pool root and out of every pool, they are destroyed a few
    /// nodes' worth each frame, so that leaving a scene with many windows made does not take one long frame.
    std::deque<Handle<Node>> m_Releasing;
    /// Assets given back one by one, dropped at the end of the frame if nothing holds them by then.
    std::vector<const void*> m_UnloadDue;
};
