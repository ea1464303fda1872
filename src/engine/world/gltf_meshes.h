#pragma once

// Private to the model loader.

#include "engine/world/gltf_accessors.h"
#include "engine/world/mesh.h"

namespace detail {

/// glTF is right-handed. Mirroring x keeps a model facing +z, and its pictures as they were.
inline Vec3 FromGltf(float x, float y, float z) { return {-x, y, z}; }
Mat4 FromGltf(const Mat4& matrix);

/// glTF's factors and vertex colours are linear, while pictures and the screen are sRGB.
Color FromGltfColor(double r, double g, double b, double a);

/// One sub-mesh for each primitive, in order. `skin` may be null.
Shared<Mesh> ReadGltfMesh(const tinygltf::Model& file, GltfAccessors& accessors, const tinygltf::Mesh& mesh,
                          const tinygltf::Skin* skin);

}  // namespace detail
