/*
 * Queues scene loads and unloads and carries them out in order, in the input phase of a later
 * frame. The functions of `Scenes` pass requests to `SceneSystem`, whose `Advance` checks the one
 * in front, runs it and marks its operation done. A load gets a fresh id, which its root nodes
 * carry, so unloading means destroying the roots with that id. Roots kept across scenes are
 * spared, and the active id decides which scene new roots join.
 */
#include "engine/template/scenes.h"

#include "engine/log.h"
#include "engine/scene/caught.h"
#include "engine/scene/engine.h"
#include "engine/template/expansion.h"

#include <algorithm>
#include <deque>

/// Works through the loads and unloads at the start of each frame.
class SceneSystem : public System {
public:
    struct Request {
        std::string Name;
        /// Empty for an unload.
        Asset<Template> Scene;
        SceneMode Mode = SceneMode::Single;
        bool IsUnload = false;
        Shared<SceneOperation> Operation = MakeShared<SceneOperation>();
        int64_t Frame = 0;
    };

    SceneSystem() {
        Hook(Phase::Input, [this] { Advance(); });
        Hook(Phase::FrameEnd, [this] { ++m_Frame; });
    }

    // The setting is static in `Node` and would outlive this system.
    ~SceneSystem() override { Node::SetSceneOfNewRoots(0); }

    Shared<SceneOperation> Ask(Request request) {
        request.Frame = m_Frame;
        return m_Requests.emplace_back(std::move(request)).Operation;
    }

    /// 0 if it is not loaded.
    int IdOf(std::string_view name) const {
        const auto found = std::ranges::find(m_Loaded, name, &LoadedScene::Name);
        return found == m_Loaded.end() ? 0 : found->Id;
    }

    std::string ActiveName() const {
        const auto found = std::ranges::find(m_Loaded, m_ActiveId, &LoadedScene::Id);
        return found == m_Loaded.end() ? "" : found->Name;
    }

    void SetActive(int id) {
        m_ActiveId = id;
        Node::SetSceneOfNewRoots(id);
    }

private:
    struct LoadedScene {
        int Id;
        std::string Name;
    };

    void Advance() {
        // A request made in frame 5 runs once `m_Frame` is 6, so one made by a callback inside
        // this loop waits for the next frame instead of prolonging the loop.
        while (!m_Requests.empty() && m_Requests.front().Frame < m_Frame) {
            SceneOperation& waiting = *m_Requests.front().Operation;
            // Judged when its turn comes, and again each frame while it waits: an unload asked for
            // right after the load of the same scene finds it loaded.
            waiting.m_Error = ErrorOf(m_Requests.front());
            waiting.m_Ready = waiting.m_Error.empty();
            if (waiting.m_Ready && !waiting.AllowActivation) return;

            // Keeps the operation alive after the pop, so `waiting` stays valid even if the asker
            // has let go of it.
            const Request request = std::move(m_Requests.front());
            m_Requests.pop_front();
            if (waiting.m_Ready) request.IsUnload ? Unload(IdOf(request.Name)) : Load(*request.Scene, request.Mode);
            waiting.m_Done = true;
            // Moved out of the operation, so that a callback that captures its own operation does
            // not keep it alive for good.
            if (const auto done = std::exchange(waiting.OnDone, nullptr)) CallCaught("Scene " + request.Name, done);
        }
    }

    std::string ErrorOf(const Request& request) const {
        if (request.IsUnload) return IdOf(request.Name) ? "" : fmt::format("The scene {} is not loaded", request.Name);
        return request.Scene.Get() ? "" : fmt::format("The scene {} cannot be read", request.Name);
    }

    void Load(const Template& scene, SceneMode mode) {
        const int id = ++m_LastId;
        if (mode == SceneMode::Single) {
            DestroyRoots([](const Node&) { return true; });
            m_Loaded.clear();
            SetActive(id);
        }
        m_Loaded.push_back({id, scene.Name()});

        const Handle<Node> top = scene.InstantiateInactive();
        // An additive load leaves the active id alone, so the new root would otherwise join the
        // active scene.
        top->SetSceneId(id);
        if (detail::Expand(scene.Data()).Root.Tag != "Scene") return top->SetActive(true);

        // Leaving the inactive top can set off a child's hooks, which may destroy or move a
        // sibling, hence the tests of the handle and the parent.
        for (const Handle<Node>& root : top->Children())
            if (root && root->Parent() == top) root->SetParent(nullptr, false);
        // Without components of its own the `<Scene>` node was a mere container. With them it
        // stays as a root, activated after its former children.
        if (top->ComponentList().empty())
            top->DestroyNow();
        else
            top->SetActive(true);
    }

    void Unload(int id) {
        DestroyRoots([id](const Node& root) { return root.SceneId() == id; });
        std::erase_if(m_Loaded, [id](const LoadedScene& scene) { return scene.Id == id; });
        // With scenes 1, 2 and 3 loaded in that order and 1 active, unloading 1 makes 2 active; 0
        // stands for no scene.
        if (m_ActiveId == id) SetActive(m_Loaded.empty() ? 0 : m_Loaded.front().Id);
    }

    static void DestroyRoots(const std::function<bool(const Node&)>& belongs) {
        for (const Handle<Node>& root : Node::Roots())
            if (root && !root->IsKeptAcrossScenes() && belongs(*root)) root->DestroyNow();
    }

    std::deque<Request> m_Requests;
    std::vector<LoadedScene> m_Loaded;
    int64_t m_Frame = 0;
    int m_LastId = 0;
    int m_ActiveId = 0;
};

Shared<SceneOperation> Scenes::Load(std::string_view templateName, SceneMode mode) {
    return Load(Asset<Template>(std::string(templateName)), mode);
}

Shared<SceneOperation> Scenes::Load(Asset<Template> scene, SceneMode mode) {
    return GetSystem<SceneSystem>().Ask({.Name = scene.Name(), .Scene = scene, .Mode = mode});
}

Shared<SceneOperation> Scenes::Unload(std::string_view name) {
    return GetSystem<SceneSystem>().Ask({.Name = std::string(name), .IsUnload = true});
}

std::string Scenes::ActiveName() { return GetSystem<SceneSystem>().ActiveName(); }

// Takes effect at once, unlike a load or unload. An unknown name changes nothing and gives false.
bool Scenes::SetActive(std::string_view name) {
    const int id = GetSystem<SceneSystem>().IdOf(name);
    if (id != 0) GetSystem<SceneSystem>().SetActive(id);
    return id != 0;
}

bool Scenes::IsLoaded(std::string_view name) { return GetSystem<SceneSystem>().IdOf(name) != 0; }

std::vector<Handle<Node>> Scenes::Roots(std::string_view name) {
    const int id = GetSystem<SceneSystem>().IdOf(name);
    std::vector<Handle<Node>> roots = Node::Roots();
    std::erase_if(roots,
                  [id](Handle<Node> root) { return id == 0 || root->SceneId() != id || root->IsKeptAcrossScenes(); });
    return roots;
}
