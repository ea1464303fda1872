#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Bit n stands for the nodes of layer n.
using LayerMask = uint32_t;

/// The 32 layers that casts and cameras choose nodes by. Those from 8 up are the game's to name.
namespace Layers {
inline constexpr int Count = 32;
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;

/// Empty for a number that is no layer.
constexpr LayerMask Mask(int layer) { return layer >= 0 && layer < Count ? LayerMask{1} << layer : 0; }

inline constexpr LayerMask All = ~LayerMask{0};
inline constexpr LayerMask DefaultCast = All & ~Mask(IgnoreRaycast);

/// -1 when no layer has that name.
int Find(std::string_view name);
void SetName(int layer, std::string name);
}  // namespace Layers
