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
    std::vector<Handle<Node>> found;
    bool first = true;
    for (const Step& step : Parse(path)) {
        const std::vector<Handle<Node>> above = std::exchange(found, {});
        if (!first && above.empty()) break;
        walk([&](const Node& node) {
            if (node.Name() != step.Name) return;
            const auto holds = [&](const Handle<Node>& top) { return top != &node && node.IsChildOf(top); };
            if (first || std::ranges::any_of(above, holds)) found.emplace_back(const_cast<Node*>(&node));
        });
        if (step.Index) {
            found = *step.Index >= 0 && size_t(*step.Index) < found.size() ? std::vector{found[size_t(*step.Index)]}
                                                                           : std::vector<Handle<Node>>();
        }
        first = false;
    }
    return found;
}

}  // namespace NodePath
