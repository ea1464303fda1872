#pragma once

#include "engine/scene/node.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// How scripts, tests and tools name a node: names joined by '/', the first anywhere, each of the others anywhere
/// below the one before it. `Name[2]` is the third node of that name there, in tree order. `Node::FindAnywhere` and
/// the driver's `wait`, `tap` and the like read a path the same way; they differ only in the nodes that count.
namespace NodePath {

struct Step {
    std::string Name;
    std::optional<int> Index;  ///< From `Name[N]`.
};

/// Empty names are skipped, so "A//B" is "A/B".
std::vector<Step> Parse(std::string_view path);

/// The nodes at the end of `path`, in tree order. `walk(visit)` calls `visit(const Node&)` on every node that counts,
/// each before its children.
template <class Walk>
std::vector<Handle<Node>> Find(std::string_view path, const Walk& walk) {
    const std::vector<Step> steps = Parse(path);
    if (steps.empty()) return {};

    // One walk gathers, in tree order, the nodes that bear a name of the path; the steps then only look at those.
    std::vector<const Node*> named;
    walk([&](const Node& node) {
        if (std::ranges::any_of(steps, [&](const Step& step) { return node.Name() == step.Name; }))
            named.push_back(&node);
    });
    const auto below = [](const Node* node, const Node* top) {
        for (Handle<Node> parent = node->Parent(); parent; parent = parent->Parent()) {
            if (parent == top) return true;
        }
        return false;
    };

    std::vector<const Node*> found;
    bool first = true;
    for (const Step& step : steps) {
        const std::vector<const Node*> above = std::exchange(found, {});
        if (!first && above.empty()) break;
        for (const Node* node : named) {
            if (node->Name() != step.Name) continue;
            if (first || std::ranges::any_of(above, [&](const Node* top) { return below(node, top); }))
                found.push_back(node);
        }
        if (step.Index) {
            found = *step.Index >= 0 && size_t(*step.Index) < found.size() ? std::vector{found[size_t(*step.Index)]}
                                                                           : std::vector<const Node*>();
        }
        first = false;
    }

    std::vector<Handle<Node>> handles;
    handles.reserve(found.size());
    for (const Node* node : found) handles.emplace_back(const_cast<Node*>(node));
    return handles;
}

}  // namespace NodePath
