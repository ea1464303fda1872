// CResourceManager: objects and their pools.

#include "assets/bundles/bundle_resources.h"
#include "assets/patch/download_manager.h"
#include "assets/resource_manager.h"
#include "base/strings.h"
#include "data/characters/character_tables.h"
#include "engine/template/clone.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "presentation/character/character.h"
#include "presentation/effects/effect_manager.h"
#include "scenes/intro_scene.h"

namespace {

constexpr int MaxReusedCharacterId = 2'999'999;

/// The favourite character and the current deck are likely to be seen in the next scene too.
bool IsReusedCharacterPool(const std::string& name) {
    // A name that is not a number is never reused. "3000000" is above the limit and is turned down
    // before the inventory is asked.
    const std::optional<int> id = ParseInt(name);
    return id && *id <= MaxReusedCharacterId && CPlayer::CharacterInventory().IsReUsedId(*id);
}

bool IsSceneResource(RESOURCE_TYPE type, const std::string& name) {
    using enum RESOURCE_TYPE;
    switch (type) {
        case RT_EFFECT:
        case RT_CHARACTER_LOW:
        case RT_FACE_ICON:
        case RT_DIRECTED_OBJECT: return true;
        // The last test matches anywhere in the name, so "CHudMap" and "MyCHud" both count as
        // scene windows.
        case RT_UI: return name == "CUIHud" || name == "CHeadUI" || name == "CUIResultWindow" || Contains(name, "CHud");
        case RT_CHARACTER: return !IsReusedCharacterPool(name);
        default: return false;
    }
}

}  // namespace

// Files of some types share a bundle: face icons and packages ignore the file name, while effects
// and characters go by group. The `PATH_` constants end in a slash and are joined directly, so a
// lobby background "Beach" gives "Prefabs/LobbyBG/Beach"; names from `BundleNames` get their slash
// from `in`. For any type not listed, the file name is itself the bundle name.
std::string CResourceManager::GetBundleName(RESOURCE_TYPE type, std::string_view fileName) {
    const auto in = [](std::string_view folder, std::string_view name) { return Format("{0}/{1}", folder, name); };

    using enum RESOURCE_TYPE;
    switch (type) {
        case RT_EFFECT: return in(BundleNames::Prefab_Effect, BundleNames::EffectGroup(fileName));
        case RT_CHARACTER:
            return in(BundleNames::Prefab_Character, CharacterTables::Instance().GetModelGroupBundleName(fileName));
        case RT_CHARACTER_LOW: return Format("{0}{1}", PATH_CHARACTER_LOW, fileName);
        case RT_UI: return in(BundleNames::Prefab_UI, fileName);
        case RT_FACE_ICON: return std::string(BundleNames::Prefab_FaceIcon);
        case RT_RECRUIT_GROUP: return Format("{0}{1}", PATH_RECRUIT_GROUP, fileName);
        case RT_DIRECTED_OBJECT: return Format("{0}{1}", PATH_DIRECTED_OBJECT, fileName);
        case RT_PVE_REMAINS_MAP: return Format("{0}{1}", PATH_PVE_REMAINS_MAP, fileName);
        case RT_LOBBY_BG: return Format("{0}{1}", PATH_LOBBY_BG, fileName);
        case RT_UI_PACKAGE: return std::string(BundleNames::Prefab_Package);
        case RT_Illust: return in(BundleNames::Prefab_Illust, fileName);
        case RT_RUIN_ISLAND_PREFAB: return in(BundleNames::Prefab_RuinIsland, fileName);
        case RT_ETC: return Format("{0}{1}", PATH_ETC, fileName);
        default: return std::string(fileName);
    }
}

Handle<Node> CResourceManager::GetGameObject(RESOURCE_TYPE type, const std::string& fileName, bool isolate) {
    // Cheapest source first: a returned instance, then a copy from the intro scene, and last a new
    // instance of the template, which may have to be read from its bundle.
    if (const Handle<Node> pooled = isolate ? nullptr : TakeFromPool(fileName)) return pooled;
    if (const Handle<Node> standIn = TakeStandIn(fileName)) return standIn;
    return MakeInstance(LoadGameObject(type, fileName, isolate), fileName, isolate);
}

Handle<Node> CResourceManager::TakeStandIn(const std::string& fileName) {
    // The windows of the title come before the first part of the patch, and the intro scene carries their like.
    // Before the download manager exists, the first part of the patch has certainly not come.
    const Handle<CIntroScene> intro = CIntroScene::Instance();
    if (!intro || (!CBundleDownloadManager::IsNull() && CBundleDownloadManager::Instance()->IsPreDownloadComplete()))
        return nullptr;
    const Handle<Node> original = intro->GetDefaultObject(fileName);
    if (!original) return nullptr;

    // A copy is handed out so that the original stays in the intro scene for the next request.
    const Handle<Node> copy = Clone(original, m_PoolRoot);
    copy->SetName(fileName);
    return copy;
}

void CResourceManager::GetGameObject(RESOURCE_TYPE type, const std::string& fileName, ObjectCallback callback,
                                     bool isolate) {
    if (const Handle<Node> pooled = TakeFromPool(fileName)) return callback(pooled);

    const std::string bundleName = GetBundleName(type, fileName);
    // Looks directly and not through `LoadGameObject`, which logs an error for a file its bundle
    // lacks and keeps the template in `m_LoadList`.
    if (const auto source = Typed<Template>(FindAsset(TypeName<Template>(), bundleName, fileName, true), fileName))
        return callback(MakeInstance(source, fileName, isolate));

    CDebug::LogWarning("DownloadBundle File => " + bundleName);
    // The names are captured by value, because the caller's strings may be gone when the download
    // ends.
    LoadBundle(bundleName)->OnDone(Guard([=, this](const ProgressResult<float, Shared<Bundle>>& load) {
        if (load.Error()) return CDebug::LogErrorFormat("Load Bundle failure.Error:{0}", *load.Error());
        const Shared<Bundle> bundle = load.Result();
        callback(MakeInstance(bundle ? bundle->LoadAsset<Template>(fileName) : nullptr, fileName, false));
    }));
}

Handle<Node> CResourceManager::GetPrefabNode(RESOURCE_TYPE type, const std::string& fileName, bool isolate) {
    if (const Handle<Node> pooled = TakeFromPool(fileName)) return pooled;
    return MakeInstance(LoadGameObject(type, fileName, isolate), fileName, false);
}

Routine CResourceManager::GetAsyncGameObject(RESOURCE_TYPE type, std::string fileName, ObjectCallback callback,
                                             bool isolate) {
    // Its host is the caller, and may outlive this manager.
    const Handle<CResourceManager> self = this;
    const Asset<Template> source = co_await AsyncLoadGameObject(type, fileName, isolate);
    // The manager may have been destroyed during the wait, so its members must not be touched
    // before this test.
    if (!source || !self) co_return;

    // The pool is asked after the wait, as an instance may have been returned in the meantime.
    const Handle<Node> pooled = TakeFromPool(fileName);
    callback(pooled ? pooled : MakeInstance(source, fileName, isolate));
}

RoutineOf<Asset<Template>> CResourceManager::AsyncLoadGameObject(RESOURCE_TYPE type, std::string fileName,
                                                                 bool isolate) {
    // The shared templates are read here but not added to: a template loaded by this routine does
    // not enter `m_LoadList`.
    if (const auto loaded = m_LoadList.find(fileName); !isolate && loaded != m_LoadList.end()) co_return loaded->second;
    // Asked before the bundle, the reverse of `FindAsset`, so that a built-in template needs no
    // download.
    if (auto builtIn = FindBuiltInAsset(TypeName<Template>(), fileName)) co_return Typed<Template>(builtIn, fileName);

    const std::string bundleName = GetBundleName(type, fileName);
    const AsyncResult<Shared<Bundle>> load = LoadBundle(bundleName);
    // From here on the routine uses nothing but its own locals, so it can finish even if the
    // manager is gone. Keep it so: `GetAsyncGameObject` checks for the manager only after this
    // returns.
    const Shared<Bundle> bundle = co_await load;
    if (!bundle) {
        CDebug::LogErrorFormat("IBundle.Result is null. : {0}, Exception : {1}", bundleName,
                               load->Error().value_or(""));
        co_return nullptr;
    }

    const Asset<Template> source = bundle->LoadAsset<Template>(fileName);
    if (!source) CDebug::LogError("assetResult is null. : " + fileName);
    co_return source;
}

Asset<Template> CResourceManager::LoadGameObject(RESOURCE_TYPE type, const std::string& fileName, bool isolate) {
    // Keyed by file name alone, as the pools are, so a name stands for one template whatever type
    // is asked for.
    if (const auto loaded = m_LoadList.find(fileName); !isolate && loaded != m_LoadList.end()) return loaded->second;

    const std::string bundleName = GetBundleName(type, fileName);
    const auto source = Typed<Template>(FindAsset(TypeName<Template>(), bundleName, fileName, true), fileName);
    if (source) {
        // An isolated template is not kept here, so the list does not hold it in memory.
        // `ReturnObject` also relies on this when it decides whether a model's bundle can go.
        if (!isolate) m_LoadList[fileName] = source;
        return source;
    }

    // The bundle manager says what is wrong with a bundle that it cannot give.
    if (const Shared<Bundle> bundle = Resources ? Resources->Bundles().LoadBundleFromFile(bundleName) : nullptr) {
        CDebug::LogWarningFormat("[번들진단] LoadAsset 실패 {0} / {1} : {2}", bundleName, fileName,
                                 bundle->Describe(fileName));
        CDebug::LogErrorFormat("File not found!! : [{0}] [{1}]", type, fileName);
    }
    return nullptr;
}

Handle<Node> CResourceManager::MakeInstance(const Asset<Template>& source, const std::string& fileName, bool isolate) {
    if (!source) return nullptr;

    const Handle<Node> instance = source->Instantiate(m_PoolRoot);
    // The name is more than a label: `ReturnObject` and `TakeBack` use it as the key of the pool,
    // so a renamed instance would end up in another one.
    instance->SetName(fileName);
    if (isolate) {
        // Handles of isolated objects that were destroyed without being returned are cleared out
        // at each addition, so they do not pile up.
        std::erase_if(m_IsolateLoadedObjectList, [](const Handle<Node>& object) { return !object; });
        m_IsolateLoadedObjectList.push_back(instance);
    }
    return instance;
}

void CResourceManager::CResourceObject::AddObject(Handle<Node> object) {
    // An instance queued twice would be handed to two callers at once.
    if (object && std::ranges::find(ObjectList, object) == ObjectList.end()) ObjectList.push_back(object);
}

Handle<Node> CResourceManager::CResourceObject::GetObject() {
    if (ObjectList.empty()) return nullptr;
    const Handle<Node> object = ObjectList.front();
    ObjectList.pop_front();
    return object;
}

void CResourceManager::CResourceObject::Release(std::deque<Handle<Node>>& destroyed) {
    for (const Handle<Node>& object : ObjectList) {
        // An object may have been destroyed while it lay in the pool; its handle is then null and
        // is dropped.
        if (object) destroyed.push_back(object);
    }
    ObjectList.clear();
}

Handle<Node> CResourceManager::TakeFromPool(const std::string& fileName) {
    const auto pool = m_ObjPoolList.find(fileName);
    // Dead instances are thrown away on the way: with a destroyed object in front of a live one,
    // both leave the queue and the second is returned. An emptied pool stays in the map.
    while (pool != m_ObjPoolList.end() && pool->second.Count() > 0) {
        const Handle<Node> object = pool->second.GetObject();
        if (object && !object->IsBeingDestroyed()) return object;
    }
    return nullptr;
}

bool CResourceManager::TakeBack(Handle<Node> object) {
    // Lying directly under the pool root is what marks an object as put away; one in use has been
    // moved elsewhere by its caller.
    if (!object || !m_PoolRoot || object->Parent() != m_PoolRoot) return false;
    if (const auto pool = m_ObjPoolList.find(object->Name()); pool != m_ObjPoolList.end())
        std::erase(pool->second.ObjectList, object);
    return true;
}

void CResourceManager::ReturnObject(Handle<Node> object, RESOURCE_TYPE type, bool unload) {
    if (!object) return;

    const std::string name = object->Name();
    // Being in this list is what makes an object isolated. It is taken off the list and destroyed
    // at once, and never enters a pool.
    if (std::erase(m_IsolateLoadedObjectList, object) > 0) {
        // Only a character model frees its model bundle, and not while a shared template of it is loaded.
        if (type == RESOURCE_TYPE::RT_CHARACTER && Resources && object->GetComponent<CCharacter>() &&
            !m_LoadList.contains(name))
            Resources->Bundles().ClearDefaultBundle(GetBundleName(type, name));
        object->DestroyNow();
        // Or-ed in, so that a return with `unload` false does not cancel a sweep that is already
        // due.
        m_IsUnloadDue |= unload;
        return;
    }
    if (!m_PoolRoot) return;

    object->SetParent(m_PoolRoot, false);
    // The first return makes the pool and fixes its type. Later returns under the same name join
    // it whatever type they pass, and `ReleasePools` judges by that first type.
    m_ObjPoolList.try_emplace(name, type, name).first->second.AddObject(object);
}

void CResourceManager::Clear() {
    // Comes before the pools are emptied, so that any object given back to them here is released
    // along with the rest.
    if (!CEffectManager::IsNull()) CEffectManager::Instance()->Release();
    ReleasePools(IsSceneResource);
    VoiceSoundRelease();
    ClearUIPool();
    // Just a request: `LateUpdate` begins the sweep once the objects queued by the calls above
    // have been taken off `m_Releasing`.
    m_IsUnloadDue = true;
}

namespace {

/// A few milliseconds of destroying, counted in nodes rather than timed so that a run takes the same frames each time.
constexpr int ReleasedNodesPerFrame = 6'000;

// Counts the node itself and all its descendants, so a node with two childless children gives 3.
int CountNodes(const Node& node) {
    int count = 1;
    for (const Node* child : node.ChildList()) count += CountNodes(*child);
    return count;
}

}  // namespace

void CResourceManager::DestroySomeReleased() {
    // At least one object a frame, however large.
    for (int nodes = 0; !m_Releasing.empty() && nodes < ReleasedNodesPerFrame;) {
        const Handle<Node> object = m_Releasing.front();
        m_Releasing.pop_front();
        // Objects that are already gone use up none of the frame's share.
        if (!object || object->IsBeingDestroyed()) continue;
        // The share is checked before an object is taken, not after, so the last one may exceed
        // it: objects of 5,000 and 4,000 nodes both go in one frame, and a third waits for the
        // next.
        nodes += CountNodes(*object);
        object->Destroy();
    }
}

void CResourceManager::ClearUIPool() {
    // Goes by the start of the name and not by type: "CUIShop" is emptied, "CHeadUI" is left to
    // `IsSceneResource`.
    ReleasePools([](RESOURCE_TYPE, const std::string& name) { return name.starts_with("CUI"); });
}

// Reaches only the instances that lie in a pool. Those still in use are left alone, and start a
// new pool when they are returned.
void CResourceManager::ReleasePools(const std::function<bool(RESOURCE_TYPE, const std::string&)>& isReleased) {
    for (auto pool = m_ObjPoolList.begin(); pool != m_ObjPoolList.end();) {
        if (!isReleased(pool->second.Type, pool->first)) {
            ++pool;
            continue;
        }
        pool->second.Release(m_Releasing);
        // Must come before the pool is erased, since the name belongs to the pool's own map entry.
        // Without its template, the next request for this name loads it anew.
        m_LoadList.erase(pool->first);
        // Erasing makes the iterator invalid, so the loop goes on from the one that `erase`
        // returns.
        pool = m_ObjPoolList.erase(pool);
    }
}
