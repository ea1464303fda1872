#pragma once

#include "base/pointers.h"
#include "engine/template/template.h"

#include <functional>

enum class SceneMode {
    Single,  ///< Destroys every tree that is not kept across scenes.
    Additive,
};

/// A scene on its way in or out. It always ends in a later frame than it began, and in the order of asking.
class SceneOperation {
public:
    /// While false, a load stops at a progress of 0.9, and those asked for after it wait.
    bool AllowActivation = true;

    /// Runs when it has ended, well or not: after the creation hooks of a loaded scene.
    std::function<void()> OnDone;

    /// The scene is read and waits only for `AllowActivation`.
    bool IsReady() const { return m_Ready; }
    bool IsDone() const { return m_Done; }
    float Progress() const { return m_Done ? 1.0f : m_Ready ? 0.9f : 0.0f; }

    /// Empty unless it failed; a failed load leaves the current scenes alone.
    const std::string& Error() const { return m_Error; }

private:
    friend class SceneSystem;

    bool m_Ready = false;
    bool m_Done = false;
    std::string m_Error;
};

/// A scene is a template. The children of a `<Scene>` root become roots, activated in order.
namespace Scenes {

Shared<SceneOperation> Load(std::string_view templateName, SceneMode mode = SceneMode::Single);
Shared<SceneOperation> Load(Asset<Template> scene, SceneMode mode = SceneMode::Single);

/// Destroys the trees of a loaded scene, apart from the kept ones.
Shared<SceneOperation> Unload(std::string_view name);

/// The scene that new roots join: the last one loaded single, unless set. Empty before the first.
std::string ActiveName();
bool SetActive(std::string_view name);

bool IsLoaded(std::string_view name);
std::vector<Handle<Node>> Roots(std::string_view name);

}  // namespace Scenes
