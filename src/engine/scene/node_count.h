#pragma once

#include "engine/scene/node.h"

#include <cstddef>
#include <vector>

/// How many nodes live now, in every scene and below every root, shown or not: what leak checks compare.
inline size_t CountLiveNodes() {
    size_t count = 0;
    std::vector<Handle<Node>> open = Node::Roots();
    while (!open.empty()) {
        const Handle<Node> node = open.back();
        open.pop_back();
        if (!node) continue;
        ++count;
        for (int i = 0; i < node->ChildCount(); ++i) open.push_back(node->Child(i));
    }
    return count;
}
