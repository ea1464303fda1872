/*
 * Splits a path at '/' into steps and takes a trailing `[N]` off a name as its index; brackets
 * that hold no number stay part of the name.
 */
#include "engine/scene/node_path.h"

#include "base/numeric.h"
#include "base/strings.h"

namespace NodePath {

std::vector<Step> Parse(std::string_view path) {
    std::vector<Step> steps;
    for (std::string name : Split(path, '/', EmptyParts::Skip)) {
        std::optional<int> index;
        if (const size_t open = name.rfind('['); open != name.npos && name.ends_with(']')) {
            index = ParseInt(std::string_view(name).substr(open + 1, name.size() - open - 2));
            if (index) name.erase(open);
        }
        steps.push_back({std::move(name), index});
    }
    return steps;
}

}  // namespace NodePath
