#pragma once

#include "engine/animation/clip.h"
#include "engine/scene/node.h"
#include "engine/world/material.h"
#include "engine/world/mesh.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ModelNode {
    std::string Name;  ///< Unique within the model, and without '/'.
    int Parent = -1;   ///< Always an earlier node.
    Vec3 Position;
    Quat Rotation = IdentityRotation;
    Vec3 Scale{1};

    Shared<Mesh> Geometry;
    std::vector<Shared<Material>> Materials;
    std::vector<int> Bones;
    std::vector<float> BlendShapeWeights;
};

/// A tree of nodes with meshes, and its clips. An asset, loaded from ".gltf" and ".glb" files.
class Model {
public:
    /// Gives the bytes of a file that the model refers to, or nothing.
    using FileReader = std::function<std::optional<std::string>(const std::string& relativePath)>;

    /// Reads glTF 2.0 in either form, mirroring x to make it left-handed. Throws std::runtime_error if it is damaged.
    static Model FromGltf(std::string name, std::string_view bytes, const FileReader& readFile = {});

    /// A grey block the size of a person.
    static Model Placeholder();

    /// Makes the model's roots children of `parent`, which is where the paths of its clips begin.
    void Instantiate(Handle<Node> parent) const;

    /// Null when there is none of that name.
    Shared<AnimationClip> FindClip(std::string_view name) const;

    std::string Name;
    std::vector<ModelNode> Nodes;
    std::vector<Shared<AnimationClip>> Clips;
};
