// Fetching, caching and pooling windows.

#include "ui/framework/ui_manager.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "foundation/debug.h"
#include "ui/framework/ui_root.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_thumbnail.h"

#include <algorithm>

namespace {

// Null without a root; a new window then gets a null parent.
Handle<Node> WindowParent() {
    const Handle<CUIRoot> root = CUIRoot::Instance();
    return root ? root->RootRectTransform->GetNode() : nullptr;
}

Handle<Node> TakeUIObject(std::string_view name) {
    return CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_UI, std::string(name));
}

// Sets activity, parent, scale and position on every take, so callers need not care what state the
// object arrives in.
Handle<Node> TakeThumbnail(std::string_view name, Handle<Node> parent) {
    const Handle<Node> thumbnail = TakeUIObject(name);
    if (!thumbnail) return nullptr;

    thumbnail->SetActive(true);
    thumbnail->SetParent(parent, false);
    thumbnail->SetLocalScale({1, 1, 1});
    RectTransform::Of(thumbnail)->SetAnchoredPosition({0, 0});
    return thumbnail;
}

}  // namespace

Handle<CUIRoot> CUIManager::UIRoot() { return CUIRoot::Instance(); }

Handle<Camera> CUIManager::UICamera() {
    // Called for its effect alone: the static camera is read only after the root has been asked
    // for.
    CUIRoot::Instance();
    return CUIRoot::UICamera;
}

// The name picks the prefab and is also the key for reuse, while `kind` says which component the
// prefab must carry. One window class can so serve several prefabs, each cached apart. With
// `instance` set, the cache is passed over and a new window is made.
Handle<CUIWindow> CUIManager::Fetch(WindowKind kind, bool instance, std::string_view windowName) {
    if (windowName.empty()) windowName = kind.Name;
    if (const Handle<CUIWindow> loaded = Reuse(windowName, instance)) return loaded;
    return Adopt(TakeUIObject(windowName), kind, windowName, instance, WindowParent());
}

Handle<CUIWindow> CUIManager::FetchWithParent(WindowKind kind, bool instance, Handle<Node> parent) {
    // A window found here keeps the parent it has; `parent` counts only for a newly made one.
    if (const Handle<CUIWindow> loaded = Reuse(kind.Name, instance)) return loaded;
    return Adopt(TakeUIObject(kind.Name), kind, kind.Name, instance, parent);
}

void CUIManager::FetchAsync(WindowKind kind, bool instance, std::function<void(Handle<CUIWindow>)> callback) {
    // For a loaded window the callback runs before FetchAsync returns, so callers must be ready
    // for it at once. Otherwise it runs when the load ends, with null if that failed.
    if (const Handle<CUIWindow> loaded = Reuse(kind.Name, instance)) return callback(loaded);

    // The resource manager does not call back on a failure, but its routine ends either way.
    const auto load = [](WindowKind kind, bool instance, std::function<void(Handle<CUIWindow>)> callback) -> Routine {
        const Handle<CResourceManager> resources = CResourceManager::Instance();
        Handle<Node> object;
        // Capturing `object` by reference works because it lives in the routine's frame, which
        // lasts across the wait.
        co_await resources->GetAsyncGameObject(RESOURCE_TYPE::RT_UI, std::string(kind.Name),
                                               [&object](Handle<Node> made) { object = made; });

        CUIManager& ui = Instance();
        // Another fetch of the same name may have finished during the wait. Its window wins and
        // the object just loaded goes back to the resource manager, so two requests for one shared
        // window end with the same window. With `instance` set, Reuse() finds nothing and each
        // request keeps its own object.
        if (const Handle<CUIWindow> loadedMeanwhile = ui.Reuse(kind.Name, instance)) {
            if (object) resources->ReturnObject(object, RESOURCE_TYPE::RT_UI);
            callback(loadedMeanwhile);
        } else {
            callback(ui.Adopt(object, kind, kind.Name, instance, WindowParent(), false));
        }
    };
    CResourceManager::Instance()->Run(load(kind, instance, std::move(callback)));
}

// Gives null for `instance`, which makes the caller build a new window. The safe area is applied
// again because it may have changed since the window was cached.
Handle<CUIWindow> CUIManager::Reuse(std::string_view windowName, bool instance) {
    const Handle<CUIWindow> window = instance ? nullptr : FindLoaded(windowName);
    if (window) window->UpdateSafeArea(m_SafeSizeDalta, m_SafeAnchoredPosition);
    return window;
}

// Turns a fetched object into a registered window, or returns null. It takes charge of `object`:
// one without the wanted component is destroyed here, so callers have nothing to clean up. The
// window comes back inactive, and showing it is left to the caller.
Handle<CUIWindow> CUIManager::Adopt(Handle<Node> object, WindowKind kind, std::string_view windowName, bool instance,
                                    Handle<Node> parent, bool fill) {
    if (!object) {
        CDebug::LogError(Format("Not Found Prefab from CResourceManager ..[{0}]", windowName));
        return nullptr;
    }
    const std::vector<Component*>& components = object->ComponentList();
    const auto found = std::ranges::find_if(components, kind.Cast);
    const Handle<CUIWindow> window = found == components.end() ? nullptr : dynamic_cast<CUIWindow*>(*found);
    if (!window) {
        CDebug::LogError(Format("Not Found {0} in UIPrefab ..[{1}]", kind.Name, windowName));
        object->Destroy();
        return nullptr;
    }

    Place(window, parent, fill);
    // The node has never been active, and the caller is about to fill the window.
    window->Awake();
    // An object that comes from the pool may have been loaded in an earlier use, and is then not
    // loaded twice.
    if (!window->IsLoad) window->OnLoad();
    // An `instance` window stays out of the load list, so lookups by name don't return it, but it
    // joins the spawn list, which lets CloseUI() hand it back to the pool.
    if (!instance) AddLoadList(window);
    AddSpawnList(window);
    window->UpdateSafeArea(m_SafeSizeDalta, m_SafeAnchoredPosition);
    return window;
}

void CUIManager::Place(Handle<CUIWindow> window, Handle<Node> parent, bool fill) {
    const Handle<Node> object = window->GetNode();
    // Switched off before it moves, so the window isn't seen half placed under its new parent.
    object->SetActive(false);
    object->SetParent(parent, false);
    object->SetLocalScale({1, 1, 1});
    const Handle<RectTransform> rect = window->GetRect();
    if (fill) {
        rect->SetPivot({0.5f, 0.5f});
        rect->Stretch();
        return;
    }
    // A window that was downloaded keeps the anchors and pivot of its template.
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
}

// Brings back a window whose node was already returned to the pool, and does nothing if the
// resource manager can't give that node back. Unlike Adopt(), it runs neither Awake() nor
// OnLoad(), so the window goes on with what it had set up before.
void CUIManager::Reclaim(Handle<CUIWindow> window) {
    if (!window || !CResourceManager::Instance()->TakeBack(window->GetNode())) return;
    Place(window, WindowParent());
    // Fetched afresh meanwhile, the window's name belongs to the new one; this one is then a window of its own.
    if (!FindLoaded(window->Name())) AddLoadList(window);
    AddSpawnList(window);
    window->UpdateSafeArea(m_SafeSizeDalta, m_SafeAnchoredPosition);
}

// Handles of destroyed windows can linger in the list, so each is tested before its name is read.
Handle<CUIWindow> CUIManager::FindLoaded(std::string_view windowName) const {
    for (const Handle<CUIWindow>& window : m_LoadWindowDic) {
        if (window && window->Name() == windowName) return window;
    }
    return nullptr;
}

// False for a name that isn't loaded as well as for a loaded window that is closed.
bool CUIManager::IsOpen(std::string_view windowName) const {
    const Handle<CUIWindow> window = FindLoaded(windowName);
    return window && window->IsOpen;
}

void CUIManager::CloseUI(Handle<CUIWindow> window, bool destroy) {
    if (!window) return;
    CUIManager& ui = Instance();
    // A window may have changed its kind while open (the team window turned into the deck settings in place): entered
    // as a panel, it leaves the panels' list all the same, or back would go on asking a window that is closed.
    const bool wasPanel = std::erase(ui.m_OpenedSubWindowList, window) > 0;
    if (window->m_eType == WINDOW_TYPE::WT_SUBWINDOW || wasPanel) {
        // Walks a copy, since a window told of the closing may fetch or close others and so change
        // the list. The closing window is still listed at this point.
        for (const Handle<CUIWindow>& other : WindowList(ui.m_LoadWindowDic)) {
            if (other && other->IsOpen) other->OnSubWindowClosed();
        }
    } else if (window->m_eType == WINDOW_TYPE::WT_NOTIFICATION) {
        CloseNotification(window);
    }

    ui.RemoveLoadList(window);
    // Only a window on the spawn list goes back to the pool. A second close without `destroy`
    // finds it gone from there and returns nothing twice.
    const bool wasSpawned = ui.RemoveSpawnList(window);
    if (destroy)
        window->GetNode()->Destroy();
    else if (wasSpawned)
        CResourceManager::Instance()->ReturnObject(window->GetNode(), RESOURCE_TYPE::RT_UI, true);
}

// The first window to hold a name keeps it; a later one is refused. A destroyed window doesn't
// block its name, as FindLoaded() skips it, and its dead handle is swept out here.
bool CUIManager::AddLoadList(Handle<CUIWindow> window) {
    if (FindLoaded(window->Name())) return false;
    std::erase_if(m_LoadWindowDic, std::logical_not());
    m_LoadWindowDic.push_back(window);
    return true;
}

bool CUIManager::RemoveLoadList(Handle<CUIWindow> window) {
    const Handle<CUIWindow> entry = FindLoaded(window->Name());
    return entry && std::erase(m_LoadWindowDic, entry) > 0;
}

// Compares the windows themselves, not their names, so several instances of one prefab can be
// listed side by side.
bool CUIManager::AddSpawnList(Handle<CUIWindow> window) {
    std::erase_if(m_SpawnedWindowHashSet, std::logical_not());
    if (std::ranges::count(m_SpawnedWindowHashSet, window) > 0) return false;
    m_SpawnedWindowHashSet.push_back(window);
    return true;
}

bool CUIManager::RemoveSpawnList(Handle<CUIWindow> window) { return std::erase(m_SpawnedWindowHashSet, window) > 0; }

void CUIManager::Release() {
    // With this list empty, the next fetch of a name takes a new object. The spawn list is left as
    // it is, so windows still out can go back to the pool when closed.
    m_LoadWindowDic.clear();
    m_BlockObjectList.clear();
    m_BackBlockObjectList.clear();
    m_Opserver.Release();
    ClearOpenedWindow();
}

Handle<CUICharacterThumbnail> CUIManager::GetCharacterThumbnail(Handle<Node> parent) {
    const Handle<Node> thumbnail = TakeThumbnail("UICharacterThumbnail", parent);
    return thumbnail ? thumbnail->GetComponent<CUICharacterThumbnail>() : nullptr;
}

// Uses the same component as the character thumbnail, on a different prefab.
Handle<CUICharacterThumbnail> CUIManager::GetMonsterThumbnail(Handle<Node> parent) {
    const Handle<Node> thumbnail = TakeThumbnail("UIMonsterThumbnail", parent);
    return thumbnail ? thumbnail->GetComponent<CUICharacterThumbnail>() : nullptr;
}

Handle<CUIItemThumbnail> CUIManager::GetItemThumbnail(Handle<Node> parent, bool isV2) {
    const Handle<Node> thumbnail = TakeThumbnail(isV2 ? "CUIItemThumbnailV2" : "CUIItemThumbnail", parent);
    if (!thumbnail) return nullptr;

    // The anchored position covers x and y only. This also clears z and puts the item on the
    // parent's origin whatever its anchors are, so it has to come last.
    thumbnail->SetLocalPosition({0, 0, 0});
    return thumbnail->GetComponent<CUIItemThumbnail>();
}
