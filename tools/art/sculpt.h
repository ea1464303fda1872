#pragma once

#include "art/recipe.h"

#include <functional>

// Everything here is in glTF's space: y up, a figure facing +z, and its left hand towards +x.

struct SculptVertex {
    Vec3 Position{0};
    Vec3 Normal{0};
    Color Tint;
    int Bone = 0;
    int LowerBone = 0;
    float LowerShare = 0;
};

struct SculptMorph {
    std::string Name;
    std::vector<Vec3> Offsets;
};

/// One mesh with one material, and a pen that adds smooth solids to it.
struct Sculpt {
    std::string Name;
    /// The material: what shade multiplies the colours by, and the outline's width.
    Color Shade{0.74f, 0.7f, 0.84f};
    float Outline = 1.5f;

    std::vector<SculptVertex> Vertices;
    std::vector<uint32_t> Indices;
    std::vector<SculptMorph> Morphs;

    /// Later solids run from `start` to `end` along their length.
    Sculpt& Paint(Color start, Color end);
    Sculpt& Paint(Color color) { return Paint(color, color); }
    /// Later solids follow that bone, or `lower` where they are below the height `joint`.
    Sculpt& On(int bone, int lower, float joint);
    Sculpt& On(int bone) { return On(bone, bone, 0); }

    /// `place` is given the share of the length, and the angle around it.
    void Solid(int rings, int sides, const std::function<Vec3(float, float)>& place);
    void Ball(Vec3 centre, Vec3 radii, int sides = 10);
    /// Around an upright axis, through points of (radius, height); `depth` squeezes it along z.
    void Turn(Vec3 base, const std::vector<Vec2>& profile, float depth = 1, int sides = 14);
    /// Along a path, with `radii` spread evenly over it, and squeezed to `flat` in the direction `face`.
    void Sweep(const std::function<Vec3(float)>& path, const std::function<Vec3(float)>& face,
               const std::vector<float>& radii, float flat, int sides = 6);
    /// The same, from `from` to `to`, bowed towards `via`.
    void Curve(Vec3 from, Vec3 via, Vec3 to, const std::vector<float>& radii, float flat = 1,
               Vec3 face = {0.03f, 0.02f, 1});
    void Rod(Vec3 from, Vec3 to, float radius);
    /// Level, unless `upright`.
    void Hoop(Vec3 centre, Vec2 radii, float thickness, bool upright = false);
    /// Gives every triangle from index `first` on its own flat normal.
    void Facet(size_t first);

    struct {
        Color Start, End;
        int Bone = 0, LowerBone = 0;
        float Joint = 0;
    } Pen;
};
