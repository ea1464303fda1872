/*
 * Builds part meshes out of simple solids. Paint and On set the Pen, whose colours and bones go to
 * every solid made afterwards. Ball, Turn, Sweep and Hoop each describe a surface as a function of
 * the way along and the angle around, and Solid turns that into vertices, triangles and outward
 * normals. Facet can then rework the latest triangles into flat faces.
 */
#include "art/sculpt.h"

#include <algorithm>
#include <cmath>

namespace {

// Normalizing a vector of no length would give NaN, so that one becomes straight up.
Vec3 UnitOrUp(Vec3 v) { return glm::dot(v, v) > 1e-24f ? glm::normalize(v) : Vec3(0, 1, 0); }

}  // namespace

Sculpt& Sculpt::Paint(Color start, Color end) {
    Pen.Start = start;
    Pen.End = end;
    return *this;
}

Sculpt& Sculpt::On(int bone, int lower, float joint) {
    Pen.Bone = bone;
    Pen.LowerBone = lower;
    Pen.Joint = joint;
    return *this;
}

// Makes rings + 1 loops of `sides` vertices and joins neighbouring loops with two triangles per
// side. `place` gets 0 to 1 along and 0 to just under a full turn around. Both counts must be
// above zero.
void Sculpt::Solid(int rings, int sides, const std::function<Vec3(float, float)>& place) {
    const size_t first = Vertices.size(), firstIndex = Indices.size();
    Vec3 centre{0};
    for (int ring = 0; ring <= rings; ++ring) {
        const float along = float(ring) / rings;
        for (int side = 0; side < sides; ++side) {
            const Vec3 at = place(along, 2 * HalfTurn * side / sides);
            // Blends over 10 centimetres around the joint's height: 0 from 5 above, 0.5 at the
            // joint, 1 from 5 below. A joint at 0.63 gives 0.7 to a vertex at 0.61.
            const float share = Pen.Bone == Pen.LowerBone ? 0 : std::clamp((Pen.Joint - at.y) * 10 + 0.5f, 0.f, 1.f);
            Vertices.push_back({at, Vec3(0), Lerp(Pen.Start, Pen.End, along), Pen.Bone, Pen.LowerBone, share});
            centre += at / float((rings + 1) * sides);
            if (ring == rings) continue;
            // The remainder closes the loop: with 8 sides, side 7 joins side 0.
            const uint32_t a = first + ring * sides + side, b = first + ring * sides + (side + 1) % sides;
            Indices.insert(Indices.end(), {a, b, a + sides, b, b + sides, a + sides});
        }
    }

    // A solid that came out inside out has a negative volume.
    const auto corner = [&](size_t i) { return Vertices[Indices[i]].Position - centre; };
    float volume = 0;
    for (size_t i = firstIndex; i < Indices.size(); i += 3)
        volume += glm::dot(corner(i), glm::cross(corner(i + 1), corner(i + 2)));
    for (size_t i = firstIndex; i < Indices.size(); i += 3) {
        // The swap comes before the normal is taken, so the normal points outwards as well. This
        // lets the shapes ignore which way their angle runs.
        if (volume < 0) std::swap(Indices[i], Indices[i + 1]);
        // Left at its full length, twice the triangle's area, so that larger triangles weigh more
        // in the shared normal.
        const Vec3 normal = glm::cross(corner(i + 1) - corner(i), corner(i + 2) - corner(i));
        for (size_t k = i; k < i + 3; ++k) Vertices[Indices[k]].Normal += normal;
    }

    // An end that closes to a point shares one normal, or the outline would split there.
    for (const size_t start : {first, first + size_t(rings * sides)}) {
        // Two opposite vertices of the first or last ring tell whether that ring has shrunk to a
        // point.
        if (glm::distance(Vertices[start].Position, Vertices[start + sides / 2].Position) > 1e-4f) continue;
        Vec3 sum{0};
        for (int side = 0; side < sides; ++side) sum += Vertices[start + side].Normal;
        for (int side = 0; side < sides; ++side) Vertices[start + side].Normal = sum;
    }
    for (size_t i = first; i < Vertices.size(); ++i) Vertices[i].Normal = UnitOrUp(Vertices[i].Normal);
}

void Sculpt::Ball(Vec3 centre, Vec3 radii, int sides) {
    // Twelve sides make eight rings. The first ring is the top, so the Pen's start colour lies
    // there and its end colour at the bottom.
    Solid(sides * 2 / 3, sides, [&](float along, float angle) {
        const float ring = std::sin(along * HalfTurn);
        return centre + radii * Vec3(ring * std::sin(angle), std::cos(along * HalfTurn), ring * std::cos(angle));
    });
}

void Sculpt::Turn(Vec3 base, const std::vector<Vec2>& profile, float depth, int sides) {
    const int rings = int(profile.size()) - 1;
    Solid(rings, sides, [&](float along, float angle) {
        // Rounds because ring / rings * rings can fall just short of a whole number, and cutting
        // it off would pick the point before. The profile needs at least two points, each a radius
        // and a height.
        const Vec2 point = profile[std::lround(along * rings)];
        return base + Vec3(point.x * std::sin(angle), point.y, point.x * std::cos(angle) * depth);
    });
}

void Sculpt::Sweep(const std::function<Vec3(float)>& path, const std::function<Vec3(float)>& face,
                   const std::vector<float>& radii, float flat, int sides) {
    const int rings = int(radii.size()) - 1;
    Solid(rings, sides, [&](float along, float angle) {
        // Looks slightly beyond both ends, so `path` must also answer for -0.01 and 1.01.
        const Vec3 ahead = UnitOrUp(path(along + 0.01f) - path(along - 0.01f));
        const Vec3 across = UnitOrUp(glm::cross(ahead, face(along)));
        // `flat` scales the thickness towards `face`; below 1 it gives a band whose broad side
        // looks that way.
        const Vec3 out = across * std::cos(angle) + glm::cross(across, ahead) * std::sin(angle) * flat;
        return path(along) + out * radii[std::lround(along * rings)];
    });
}

void Sculpt::Curve(Vec3 from, Vec3 via, Vec3 to, const std::vector<float>& radii, float flat, Vec3 face) {
    // Only leans towards `via`: the middle is a quarter of `from`, half of `via` and a quarter of
    // `to`.
    Sweep([&](float t) { return glm::mix(glm::mix(from, via, t), glm::mix(via, to, t), t); },
          [&](float) { return face; }, radii, flat, 8);
}

void Sculpt::Rod(Vec3 from, Vec3 to, float radius) {
    Sweep([&](float t) { return glm::mix(from, to, t); }, [](float) { return Vec3(1, 0.37f, 0.11f); }, {radius, radius},
          1);
}

void Sculpt::Hoop(Vec3 centre, Vec2 radii, float thickness, bool upright) {
    Solid(16, 6, [&](float along, float angle) {
        const float turn = along * 2 * HalfTurn;
        const Vec2 flat = (radii + thickness * std::cos(angle)) * Vec2(std::sin(turn), -std::cos(turn));
        const float off = thickness * std::sin(angle);
        // Exchanging the two axes turns the surface inside out, which the volume test in Solid
        // puts right.
        return centre + (upright ? Vec3(flat.x, flat.y, off) : Vec3(flat.x, off, flat.y));
    });
}

void Sculpt::Facet(size_t first) {
    std::vector<SculptVertex> corners;
    for (size_t i = first; i < Indices.size(); ++i) corners.push_back(Vertices[Indices[i]]);
    // Drops every vertex from the lowest one used here, so no triangle before `first` may use any
    // of those. The corners are copied beforehand because both lists are cut.
    Vertices.resize(*std::min_element(Indices.begin() + first, Indices.end()));
    Indices.resize(first);
    for (size_t i = 0; i < corners.size(); i += 3) {
        const Vec3 origin = corners[i].Position;
        const Vec3 normal = glm::cross(corners[i + 1].Position - origin, corners[i + 2].Position - origin);
        // Leaves out triangles with almost no area, such as those at the poles of a ball, which
        // have no usable normal.
        if (glm::length(normal) < 1e-6f) continue;
        for (size_t k = i; k < i + 3; ++k) {
            corners[k].Normal = glm::normalize(normal);
            // Each corner gets a vertex of its own, since a shared one could not hold the normals
            // of several faces. The vertex numbers change, so offsets listed for the old ones no
            // longer fit.
            Indices.push_back(Vertices.size());
            Vertices.push_back(corners[k]);
        }
    }
}
