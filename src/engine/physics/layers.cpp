/*
 * Keeps one name for each of the 32 layers in a table shared by the whole program and searches it
 * in layer order.
 */
#include "engine/physics/layers.h"

#include <algorithm>
#include <array>

namespace {

std::array<std::string, Layers::Count>& LayerNames() {
    static std::array<std::string, Layers::Count> names{"Default", "TransparentFX", "IgnoreRaycast", "", "Water", "UI"};
    return names;
}

}  // namespace

int Layers::Find(std::string_view name) {
    const auto found = std::ranges::find(LayerNames(), name);
    // An empty name is refused, or it would match the first unnamed layer.
    return name.empty() || found == LayerNames().end() ? -1 : static_cast<int>(found - LayerNames().begin());
}

void Layers::SetName(int layer, std::string name) { LayerNames().at(layer) = std::move(name); }
