#pragma once

#include "engine/scene/node.h"
#include "engine/template/template.h"

#include <string_view>

/// A part of a window that waits in a template of its own, such as a page of a tab or a panel that a button brings up:
/// made the first time that it is asked for, under `parent`, at `index` among its children (the last without one),
/// and kept in `part` from then on. Null if the template or its class is missing, which the template load logs.
template <class Part>
Handle<Part> MakePart(Handle<Part>& part, std::string_view templateName, Handle<Node> parent, int index = -1) {
    if (part) return part;
    const Handle<Node> node = Instantiate(templateName, parent);
    if (!node) return nullptr;
    if (index >= 0) node->SetSiblingIndex(index);
    part = node->GetComponent<Part>();
    return part;
}
