#include "art/generator.h"
#include "art/gltf_writer.h"

#include <fmt/core.h>

#include <cmath>

namespace {

constexpr float ArenaRadius = 7.5f;

void AddRock(Sculpt& land, Dice& dice, Vec3 centre, Vec3 radii, Color color) {
    const size_t first = land.Indices.size();
    const float twist = dice(0, 6);
    land.Paint(Lerp(color, Color::White, dice(0.05f, 0.2f)), color).Solid(4, 7, [&](float along, float angle) {
        const float ring = std::sin(along * HalfTurn) * dice(0.82f, 1.12f);
        return centre +
               radii * Vec3(ring * std::sin(angle + twist), std::cos(along * HalfTurn), ring * std::cos(angle + twist));
    });
    land.Facet(first);
}

void AddTurned(Sculpt& land, Vec3 base, float size, std::vector<Vec2> profile, int sides) {
    const size_t first = land.Indices.size();
    for (Vec2& point : profile) point *= size;
    land.Turn(base, profile, 1, sides);
    land.Facet(first);
}

void AddTree(Sculpt& land, Dice& dice, Vec3 at, Color leaves) {
    const float size = dice(0.8f, 1.4f);
    const Color color = Lerp(leaves, Color::FromRgb(0xC9D862), dice(0, 0.35f));
    AddTurned(land.Paint(Color::FromRgb(0x7A5640)), at, size, {{0.13f, 1.6f}, {0.16f, 0.3f}, {0.28f, 0}}, 6);
    if (dice() < 0.45f) {
        AddTurned(land.Paint(color, leaves), at, size,
                  {{0, 4}, {0.7f, 2.7f}, {0.35f, 2.7f}, {1, 1.7f}, {0.55f, 1.7f}, {1.3f, 0.7f}, {0, 0.7f}}, 7);
        return;
    }
    for (const Vec4& clump : {Vec4(0, 2.4f, 0, 1.05f), {0.75f, 1.8f, 0.2f, 0.75f}, {-0.7f, 1.9f, -0.2f, 0.8f}})
        AddRock(land, dice, at + Vec3(clump) * size, Vec3(1, 0.85f, 1) * clump.w * size, color);
}

void AddColumn(Sculpt& land, Dice& dice, Vec3 at, Color stone) {
    const bool whole = dice() < 0.55f;
    const float height = whole ? 3.4f : dice(1, 2.2f);
    AddTurned(land.Paint(stone), at, 1, {{0, height}, {0.33f, height}, {0.38f, 0.4f}, {0.55f, 0.3f}, {0.55f, 0}}, 8);
    if (whole) AddTurned(land, at + Vec3(0, height, 0), 1, {{0, 0.4f}, {0.58f, 0.4f}, {0.58f, 0.15f}, {0.33f, 0}}, 8);
}

/// A block from `low` to `high`, each face flat, its top lighter than its foot.
void AddBox(Sculpt& land, Vec3 low, Vec3 high, Color color) {
    const Color top = Lerp(color, Color::White, 0.12f);
    const auto face = [&](Vec3 normal, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        const uint32_t first = land.Vertices.size();
        for (const Vec3& corner : {a, b, c, d})
            land.Vertices.push_back({corner, normal, corner.y > low.y ? top : color});
        land.Indices.insert(land.Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    };
    const Vec3 l = low, h = high;
    face({0, 1, 0}, {l.x, h.y, l.z}, {l.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, l.z});
    face({0, 0, -1}, {l.x, l.y, l.z}, {l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, l.y, l.z});
    face({0, 0, 1}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}, {l.x, l.y, h.z});
    face({-1, 0, 0}, {l.x, l.y, h.z}, {l.x, h.y, h.z}, {l.x, h.y, l.z}, {l.x, l.y, l.z});
    face({1, 0, 0}, {h.x, l.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z});
}

void AddPaving(Sculpt& land, Dice& dice, Color floor, Color accent, float radius = ArenaRadius) {
    const auto slab = [&](float inner, float outer, float from, float to, Color color) {
        const uint32_t first = land.Vertices.size();
        for (const Vec2& corner : {Vec2(inner, from), {outer, from}, {outer, to}, {inner, to}})
            land.Vertices.push_back(
                {{corner.x * std::sin(corner.y), 0, corner.x * std::cos(corner.y)}, {0, 1, 0}, color});
        land.Indices.insert(land.Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    };
    constexpr int Rings = 9;
    for (int ring = 0; ring < Rings; ++ring) {
        const int count = 10 + ring * 5;
        const float width = radius / Rings, step = 2 * HalfTurn / count, gap = 0.02f / (ring + 0.5f);
        for (int i = 0; i < count; ++i) {
            const Color color = Lerp(Lerp(floor, accent, ring % 4 ? 0 : 0.3f), Color::White, dice(0, 0.14f));
            slab(ring * width + 0.02f, (ring + 1) * width - 0.02f, i * step + gap, (i + 1) * step - gap, color);
        }
    }
    land.Paint(floor * Color(0.8f, 0.78f, 0.8f))
        .Turn(Vec3(0), {{0, -0.01f}, {radius, -0.01f}, {radius + 0.15f, -0.05f}}, 1, 50);
}

/// Trees, rocks, crystals and far peaks around `centre`, from `near` out: all around a place seen from every side, or
/// leaving the camera's side (-z) clear for one seen from the front.
void AddWilds(Sculpt& land, Dice& dice, const Recipe& recipe, Vec2 centre, float near, bool frontClear) {
    const Color stone = recipe.Colour("stone"), accent = recipe.Colour("accent"), leaves = recipe.Colour("leaves");
    const auto around = [&](const char* what, float from, float to, const std::function<void(Vec3)>& add) {
        const int count = int(recipe.Number(what, 0, 0, 1000));
        for (int i = 0; i < count; ++i) {
            const float spread = frontClear ? 3.5f : 2 * HalfTurn;
            const float angle = ((i + dice(0.2f, 0.8f)) / count - 0.5f) * spread, distance = dice(from, to);
            add({centre.x + distance * std::sin(angle), -0.05f, centre.y + distance * std::cos(angle)});
        }
    };
    around("trees", near + 1, near + 14, [&](Vec3 at) { AddTree(land, dice, at, leaves); });
    around("rocks", near, near + 12,
           [&](Vec3 at) { AddRock(land, dice, at, Vec3(0.8f, 0.7f, 0.7f) * dice(0.4f, 1.4f), stone); });
    around("crystals", near, near + 10, [&](Vec3 at) {
        land.Paint(Lerp(accent, Color::White, 0.8f), accent);
        for (const float x : {0.f, 0.35f, -0.3f})
            AddTurned(land, at + Vec3(x, 0, x * x), x == 0 ? dice(1, 2) : dice(0.4f, 0.9f),
                      {{0, 1}, {0.2f, 0.72f}, {0.12f, 0}}, 5);
    });
    around("peaks", near + 40, near + 65, [&](Vec3 at) {
        AddTurned(land.Paint(Color::White, stone * Color(0.6f, 0.7f, 0.9f)), at, dice(5, 10),
                  {{0, 1}, {0.5f, 0.65f}, {1, 0.4f}, {2, 0}}, 7);
    });
}

/// A board of square flagstones, `half` out from `centre` each way, just above the ground at -0.1: the floor
/// that a board's cells stand on. A few stones carry the accent, as worn marks.
void AddFlagstones(Sculpt& land, Dice& dice, Vec2 centre, float half, Color floor, Color accent) {
    constexpr float Stone = 2, Gap = 0.08f;
    // The bed under the joints, for a board with no ground of its own below it.
    AddBox(land, {centre.x - half, -0.16f, centre.y - half}, {centre.x + half, -0.11f, centre.y + half},
           Lerp(floor, Color::Black, 0.6f));
    for (float x = centre.x - half; x < centre.x + half; x += Stone)
        for (float z = centre.y - half; z < centre.y + half; z += Stone) {
            const Color worn = Lerp(floor, Color::Black, dice(0, 0.3f));
            AddBox(land, {x + Gap, -0.1f, z + Gap}, {x + Stone - Gap, -0.08f, z + Stone - Gap},
                   dice() < 0.06f ? Lerp(worn, accent, 0.18f) : worn);
        }
}

/// A hanging cloth with the guild's mark, on a wall that faces -z.
void AddBanner(Sculpt& land, Vec3 top, Color cloth, Color mark) {
    AddBox(land, top + Vec3(-0.55f, -0.05f, -0.1f), top + Vec3(0.55f, 0.05f, 0), Color::FromRgb(0x6A4A30));
    AddBox(land, top + Vec3(-0.45f, -2.2f, -0.06f), top + Vec3(0.45f, 0, -0.02f), cloth);
    AddBox(land, top + Vec3(-0.45f, -2.2f, -0.07f), top + Vec3(0.45f, -2.05f, -0.05f), mark);
    land.Paint(mark);
    AddTurned(land, top + Vec3(0, -1.35f, -0.1f), 0.3f, {{0, 1}, {0.6f, 0.5f}, {0, 0}}, 4);
}

void AddLantern(Sculpt& land, Vec3 at, Color glow) {
    land.Paint(Color::FromRgb(0x3C3030));
    AddTurned(land, at, 0.2f, {{0, 2.2f}, {0.5f, 1.8f}, {0.6f, 1.6f}, {0, 1.6f}}, 6);
    land.Paint(Lerp(glow, Color::White, 0.5f), glow);
    AddTurned(land, at, 0.2f, {{0, 1.6f}, {0.45f, 1.5f}, {0.5f, 0.3f}, {0, 0.2f}}, 6);
}

/// The guild's hall: a plank floor under a hearth, stone walls on three sides, open to the camera at -z, banners
/// between the two doors at the back, the steward's shelves and the merchant's wares; and the monoliths' ring of
/// broken stones at `monoliths`.
void AddHall(Sculpt& land, Dice& dice, const Recipe& recipe, Vec3 monoliths) {
    const Color wood = recipe.Colour("floor"), stone = recipe.Colour("stone"), accent = recipe.Colour("accent");
    constexpr float Left = -7.5f, Right = 7.5f, Front = -3, Back = 8.5f, Height = 5;
    for (float x = Left; x < Right; x += 0.5f)
        AddBox(land, {x + 0.01f, -0.04f, Front}, {x + 0.49f, 0, Back}, Lerp(wood, Color::Black, dice(0, 0.18f)));
    const auto wall = [&](Vec3 from, Vec3 to) {
        const bool alongX = to.x - from.x > to.z - from.z;
        for (float y = 0, row = 0; y < Height; y += 0.5f, ++row) {
            const float length = alongX ? to.x - from.x : to.z - from.z;
            for (float at = (int(row) % 2) * -0.6f; at < length; at += 1.2f) {
                const float a = std::max(at, 0.f), b = std::min(at + 1.18f, length);
                const Color color = Lerp(stone, Color::Black, dice(0, 0.2f));
                if (alongX)
                    AddBox(land, {from.x + a, y, from.z}, {from.x + b, y + 0.48f, to.z}, color);
                else
                    AddBox(land, {from.x, y, from.z + a}, {to.x, y + 0.48f, from.z + b}, color);
            }
        }
    };
    wall({Left, 0, Back}, {Right, 0, Back + 0.4f});
    wall({Left - 0.4f, 0, Front}, {Left, 0, Back + 0.4f});
    wall({Right, 0, Front}, {Right + 0.4f, 0, Back + 0.4f});
    for (const float z : {-1.5f, 2.5f, 6.5f})
        for (const float x : {Left + 0.45f, Right - 0.45f}) {
            AddTurned(land.Paint(Lerp(stone, Color::White, 0.15f), stone), {x, 0, z}, 1,
                      {{0, Height}, {0.36f, Height}, {0.3f, 0.4f}, {0.45f, 0.3f}, {0.45f, 0}}, 8);
            AddLantern(land, {x + (x < 0 ? 0.45f : -0.45f), 2.2f, z}, accent);
        }
    AddBox(land, {Left, Height, Front}, {Right, Height + 0.35f, Back + 0.4f}, Lerp(wood, Color::Black, 0.4f));
    for (const float x : {-2.5f, 2.5f, 5.2f})
        AddBanner(land, {x, 4.6f, Back}, accent, Lerp(accent, Color::White, 0.7f));

    // The hearth, under the members' feet.
    land.Paint(Lerp(accent, Color::Black, 0.35f), accent);
    AddTurned(land, {0, 0, 0}, 1, {{0, 0.02f}, {2.3f, 0.02f}, {2.35f, 0}}, 24);
    for (int i = 0; i < 11; ++i) {
        const float angle = i * 2 * HalfTurn / 11;
        AddRock(land, dice, {0.75f * std::sin(angle), 0.05f, 0.75f * std::cos(angle)}, Vec3(0.2f, 0.16f, 0.18f), stone);
    }
    land.Paint(Color::FromRgb(0x6A4630), Color::FromRgb(0x3A2418));
    for (const float angle : {0.3f, 1.4f, 2.5f})
        land.Rod({0.45f * std::sin(angle), 0.05f, 0.45f * std::cos(angle)},
                 {-0.45f * std::sin(angle), 0.25f, -0.45f * std::cos(angle)}, 0.07f);

    // The steward's shelves behind the desk, and the merchant's crates and barrels by the stall.
    const Color dark = Lerp(wood, Color::Black, 0.45f);
    AddBox(land, {-4.6f, 0, 3.4f}, {-1.4f, 2.6f, 3.8f}, dark);
    for (float y = 0.6f; y < 2.6f; y += 0.65f)
        for (float x = -4.45f; x < -1.6f; x += dice(0.12f, 0.22f))
            AddBox(land, {x, y, 3.3f}, {x + 0.09f, y + dice(0.3f, 0.45f), 3.45f},
                   Lerp(accent, Color::FromRgb(0x406080), dice(0, 1)));
    for (const Vec3& at : {Vec3(4.4f, 0, 3.2f), Vec3(4.6f, 0.7f, 3.3f), Vec3(1.9f, 0, 3.3f)})
        AddBox(land, at + Vec3(-0.35f, 0, -0.35f), at + Vec3(0.35f, 0.7f, 0.35f), Lerp(wood, dark, dice(0, 1)));
    land.Paint(Color::FromRgb(0x8A5A34), Color::FromRgb(0x6A4024));
    for (const Vec3& at : {Vec3(5.5f, 0, 2.4f), Vec3(5.2f, 0, 1.4f)})
        AddTurned(land, at, 1, {{0, 0.95f}, {0.33f, 0.95f}, {0.4f, 0.5f}, {0.33f, 0}}, 10);
    // Notices pinned to the board's face.
    for (int i = 0; i < 6; ++i) {
        const Vec3 at(-0.6f + (i % 3) * 0.55f + dice(-0.05f, 0.05f), 1.05f + (i / 3) * 0.55f, 3.93f);
        AddBox(land, at, at + Vec3(0.34f, 0.4f, 0.02f), Lerp(Color::White, wood, dice(0.05f, 0.3f)));
    }

    // The monoliths' room: a round floor of flagstones inside a ring of broken columns, crystals between them.
    land.Paint(Lerp(stone, Color::Black, 0.3f), stone);
    AddTurned(land, monoliths, 1, {{0, 0.02f}, {7, 0.02f}, {7.3f, 0}}, 32);
    for (int i = 0; i < 10; ++i) {
        const float angle = (i / 9.f - 0.5f) * 3.4f;
        AddColumn(land, dice, monoliths + Vec3(9 * std::sin(angle), 0, 9 * std::cos(angle)), stone);
    }
    AddWilds(land, dice, recipe, {monoliths.x, monoliths.z}, 11, true);
}

/// A pitched roof over the box from `low` to `high` (its eaves at `low.y`), its ridge along x `rise` above the eaves.
void AddGable(Sculpt& land, Vec3 low, Vec3 high, float rise, Color color) {
    const float ridge = low.y + rise, middle = (low.z + high.z) / 2;
    const Color top = Lerp(color, Color::White, 0.12f);
    // Wound as the blocks are, so that the face looks towards `outward`.
    const auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
        if (glm::dot(glm::cross(b - a, d - a), outward) < 0) std::swap(b, d);
        const Vec3 normal = glm::normalize(glm::cross(b - a, d - a) + outward * 1e-6f);
        const uint32_t first = land.Vertices.size();
        for (const Vec3& corner : {a, b, c, d})
            land.Vertices.push_back({corner, normal, corner.y > low.y ? top : color});
        land.Indices.insert(land.Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    };
    const float slope = rise / std::max(0.01f, middle - low.z);
    quad({low.x, low.y, low.z}, {low.x, ridge, middle}, {high.x, ridge, middle}, {high.x, low.y, low.z},
         {0, 1, -slope});
    quad({high.x, low.y, high.z}, {high.x, ridge, middle}, {low.x, ridge, middle}, {low.x, low.y, high.z},
         {0, 1, slope});
    // The gables: a triangle each, given as a quad whose middle corners meet.
    quad({low.x, low.y, high.z}, {low.x, ridge, middle}, {low.x, ridge, middle}, {low.x, low.y, low.z}, {-1, 0, 0});
    quad({high.x, low.y, low.z}, {high.x, ridge, middle}, {high.x, ridge, middle}, {high.x, low.y, high.z}, {1, 0, 0});
}

/// The door and two lit windows on the front of a building, which faces +z.
void AddFront(Sculpt& land, float width, float front, float floor, Color frame, Color glow) {
    AddBox(land, {-0.36f, floor, front}, {0.36f, floor + 1.3f, front + 0.05f}, frame);
    AddBox(land, {-0.28f, floor, front + 0.05f}, {0.28f, floor + 1.2f, front + 0.08f}, Lerp(frame, Color::Black, 0.4f));
    for (const float x : {-width / 3, width / 3}) {
        if (std::abs(x) < 0.7f) continue;
        AddBox(land, {x - 0.32f, floor + 0.65f, front}, {x + 0.32f, floor + 1.25f, front + 0.05f}, frame);
        AddBox(land, {x - 0.24f, floor + 0.72f, front + 0.05f}, {x + 0.24f, floor + 1.18f, front + 0.07f}, glow);
    }
}

/// A building of the home base: stone footing, walls, timber corners, a roof, a door and lit windows.
void AddHouse(Sculpt& land, Vec3 size, Color main, Color roof, Color trim, Color glow, bool chimney) {
    const float w = size.x / 2, d = size.z / 2, h = size.y * 0.78f;
    AddBox(land, {-w - 0.06f, 0, -d - 0.06f}, {w + 0.06f, 0.22f, d + 0.06f}, Lerp(trim, Color::White, 0.3f));
    AddBox(land, {-w, 0.22f, -d}, {w, h, d}, main);
    for (const float x : {-w, w - 0.12f})
        for (const float z : {-d, d - 0.12f}) AddBox(land, {x, 0.22f, z}, {x + 0.12f, h, z + 0.12f}, trim);
    AddBox(land, {-w - 0.05f, h - 0.12f, -d - 0.05f}, {w + 0.05f, h, d + 0.05f}, trim);
    AddGable(land, {-w - 0.22f, h, -d - 0.28f}, {w + 0.22f, h, d + 0.28f}, size.y - h, roof);
    if (chimney) AddBox(land, {w * 0.4f, h, -d * 0.4f}, {w * 0.4f + 0.38f, size.y + 0.35f, -d * 0.4f + 0.38f}, trim);
    AddFront(land, size.x, d, 0.22f, trim, glow);
}

/// A round tower with a pointed roof and a glowing stone on its tip.
void AddTower(Sculpt& land, Vec3 size, Color main, Color roof, Color trim, Color glow) {
    const float r = size.x / 2, h = size.y * 0.7f;
    AddTurned(land.Paint(Lerp(trim, Color::White, 0.3f)), {}, 1, {{0, 0.3f}, {r + 0.12f, 0.3f}, {r + 0.12f, 0}}, 10);
    AddTurned(land.Paint(Lerp(main, Color::White, 0.1f), main), {}, 1, {{0, h}, {r * 0.88f, h}, {r, 0.3f}}, 10);
    for (const float y : {h * 0.45f, h - 0.15f})
        AddTurned(land.Paint(trim), {0, y, 0}, 1, {{r, 0.14f}, {r + 0.05f, 0.14f}, {r + 0.05f, 0}, {r, 0}}, 10);
    AddTurned(land.Paint(Lerp(roof, Color::White, 0.15f), roof), {0, h, 0}, 1,
              {{0, size.y - h}, {r + 0.25f, 0.05f}, {r + 0.25f, 0}}, 10);
    AddTurned(land.Paint(Lerp(glow, Color::White, 0.6f), glow), {0, size.y, 0}, 0.3f,
              {{0, 1.6f}, {0.55f, 0.8f}, {0, 0}}, 6);
    AddFront(land, 0, r * 0.92f, 0.3f, trim, glow);
}

/// A pedlar's stall: a counter with its wares, four posts and a striped awning.
void AddStall(Sculpt& land, Vec3 size, Color main, Color roof, Color trim, Color glow) {
    const float w = size.x / 2, d = size.z / 2, h = size.y * 0.82f;
    AddBox(land, {-w, 0, 0}, {w, 0.95f, d}, main);
    AddBox(land, {-w - 0.05f, 0.95f, -0.05f}, {w + 0.05f, 1.02f, d + 0.05f}, trim);
    for (int i = 0; i < 5; ++i) {
        const float x = -w + 0.3f + i * (2 * w - 0.6f) / 4;
        AddBox(land, {x - 0.14f, 1.02f, d * 0.3f}, {x + 0.14f, 1.25f, d * 0.7f}, i % 2 ? glow : Lerp(roof, glow, 0.4f));
    }
    land.Paint(trim);
    for (const float x : {-w + 0.08f, w - 0.08f})
        for (const float z : {-d + 0.08f, d - 0.08f}) land.Rod({x, 0, z}, {x, h, z}, 0.06f);
    const float stripe = size.x / 6;
    for (int i = 0; i < 6; ++i)
        AddGable(land, {-w - 0.15f + i * stripe, h, -d - 0.25f}, {-w - 0.15f + (i + 1) * stripe + 0.05f, h, d + 0.35f},
                 size.y - h, i % 2 ? Color::FromRgb(0xF2EEE4) : roof);
    AddBox(land, {-w, 0, -d}, {-w + 0.6f, 0.55f, -d + 0.6f}, Lerp(trim, main, 0.5f));
}

/// A craft machine: a body on feet, a tank, two gear wheels on its side, pipes and a glowing hatch.
void AddMachine(Sculpt& land, Vec3 size, Color main, Color roof, Color trim, Color glow) {
    const float w = size.x / 2, d = size.z / 2, h = size.y * 0.6f;
    AddBox(land, {-w, 0, -d}, {w, 0.2f, d}, trim);
    AddBox(land, {-w * 0.9f, 0.2f, -d * 0.9f}, {w * 0.9f, h, d * 0.9f}, main);
    AddTurned(land.Paint(Lerp(roof, Color::White, 0.2f), roof), {-w * 0.35f, h, 0}, 1,
              {{0, size.y - h}, {w * 0.4f, size.y - h - 0.15f}, {w * 0.45f, 0}}, 10);
    land.Paint(Lerp(trim, Color::White, 0.25f), trim);
    land.Hoop({-w * 0.55f, h * 0.62f, d * 0.92f}, {0.34f, 0.34f}, 0.09f, true);
    land.Hoop({w * 0.6f, h * 0.38f, d * 0.92f}, {0.24f, 0.24f}, 0.08f, true);
    land.Rod({w * 0.35f, h, d * 0.3f}, {w * 0.35f, size.y + 0.2f, d * 0.3f}, 0.1f);
    land.Rod({-w * 0.35f, h + 0.3f, d * 0.5f}, {w * 0.35f, h + 0.3f, d * 0.5f}, 0.07f);
    AddBox(land, {-w * 0.2f, h * 0.3f, d * 0.9f}, {w * 0.3f, h * 0.8f, d * 0.9f + 0.06f}, glow);
}

/// A room dressed as a wrapped present: the box, a ribbon both ways and a bow on top.
void AddGift(Sculpt& land, Vec3 size, Color main, Color trim, Color glow) {
    const float w = size.x / 2, d = size.z / 2, h = size.y * 0.82f;
    AddBox(land, {-w, 0, -d}, {w, h, d}, main);
    AddBox(land, {-w - 0.05f, h - 0.15f, -d - 0.05f}, {w + 0.05f, h + 0.05f, d + 0.05f},
           Lerp(main, Color::White, 0.2f));
    AddBox(land, {-0.2f, 0, -d - 0.03f}, {0.2f, h + 0.07f, d + 0.03f}, trim);
    AddBox(land, {-w - 0.03f, 0, -0.2f}, {w + 0.03f, h + 0.07f, 0.2f}, trim);
    land.Paint(trim);
    land.Hoop({-0.32f, h + 0.3f, 0}, {0.32f, 0.24f}, 0.09f, true);
    land.Hoop({0.32f, h + 0.3f, 0}, {0.32f, 0.24f}, 0.09f, true);
    AddFront(land, 0, d, 0, Lerp(trim, Color::Black, 0.2f), glow);
}

/// A monolith of the guild: a stepped plinth and a tapering stone whose carved bands glow.
void AddMonolith(Sculpt& land, Vec3 size, Color main, Color trim, Color glow) {
    const float r = size.x / 2, h = size.y;
    AddTurned(land.Paint(Lerp(trim, Color::White, 0.2f), trim), {}, 1,
              {{0, 0.3f}, {r * 1.15f, 0.3f}, {r * 1.3f, 0.15f}, {r * 1.45f, 0}}, 4);
    AddTurned(land.Paint(Lerp(main, Color::White, 0.18f), main), {0, 0.3f, 0}, 1,
              {{0, h - 0.3f}, {r * 0.45f, h - 0.65f}, {r * 0.72f, h - 0.85f}, {r, 0}}, 4);
    land.Paint(Lerp(glow, Color::White, 0.5f), glow);
    for (const float share : {0.3f, 0.55f}) {
        const float y = 0.3f + share * (h - 1.15f), at = r + (r * 0.72f - r) * share + 0.02f;
        AddTurned(land, {0, y, 0}, 1, {{at, 0.12f}, {at, 0}}, 4);
    }
    AddTurned(land, {0, h - 0.45f, 0}, 0.22f, {{0, 1}, {0.5f, 0.5f}, {0, 0}}, 4);
}

/// The yard's fountain: a round basin of stone, its water, and a pillar with a bowl that spills into it.
void AddFountain(Sculpt& land, Vec3 size, Color main, Color trim, Color glow) {
    const float r = size.x / 2, h = size.y;
    AddTurned(land.Paint(Lerp(main, Color::White, 0.15f), main), {}, 1,
              {{r * 0.86f, 0.05f}, {r * 0.86f, 0.5f}, {r, 0.55f}, {r, 0}}, 16);
    AddTurned(land.Paint(Lerp(glow, Color::White, 0.35f), glow), {}, 1, {{0, 0.4f}, {r * 0.87f, 0.4f}}, 16);
    AddTurned(land.Paint(Lerp(trim, Color::White, 0.2f), trim), {}, 1,
              {{0, h}, {0.12f, h}, {0.16f, h * 0.5f}, {0.24f, 0.4f}}, 8);
    AddTurned(land.Paint(Lerp(main, Color::White, 0.15f), main), {0, h * 0.72f, 0}, 1,
              {{0.5f, 0.18f}, {0.55f, 0.2f}, {0.3f, 0}, {0, 0}}, 12);
    AddTurned(land.Paint(Lerp(glow, Color::White, 0.6f), glow), {0, h * 0.72f, 0}, 1, {{0, 0.17f}, {0.48f, 0.17f}}, 12);
}

/// The remains' walker: a hooded traveller with a pack on the back and a lantern on a staff.
void AddWalker(Sculpt& land, Vec3 size, Color main, Color trim, Color glow, Color skin) {
    const float k = size.y / 1.45f;
    AddTurned(land.Paint(Lerp(main, Color::White, 0.15f), main), {}, k,
              {{0, 0.95f}, {0.17f, 0.9f}, {0.3f, 0.3f}, {0.34f, 0}}, 10);
    AddTurned(land.Paint(trim), {0, 0.55f * k, 0}, k, {{0.25f, 0.06f}, {0.27f, 0.06f}, {0.27f, 0}, {0.25f, 0}}, 10);
    land.Paint(skin).Ball({0, 1.08f * k, 0.02f * k}, Vec3(0.19f * k));
    AddTurned(land.Paint(Lerp(main, Color::Black, 0.25f), Lerp(main, Color::Black, 0.1f)), {0, 0.95f * k, -0.03f * k},
              k, {{0, 0.5f}, {0.16f, 0.32f}, {0.24f, 0.12f}, {0.22f, 0}}, 10);
    AddBox(land, Vec3(-0.17f, 0.45f, -0.36f) * k, Vec3(0.17f, 0.88f, -0.2f) * k, trim);
    land.Paint(Lerp(trim, Color::White, 0.2f), trim)
        .Rod(Vec3(0.34f, 0, 0.1f) * k, Vec3(0.34f, 1.35f, 0.1f) * k, 0.03f * k);
    AddLantern(land, Vec3(0.42f, 0.78f, 0.1f) * k, glow);
}

/// Broken stones heaped where nothing waits.
void AddRubble(Sculpt& land, Dice& dice, Vec3 size, Color main) {
    for (int i = 0; i < 5; ++i) {
        const float angle = i * 1.3f, reach = i == 0 ? 0 : size.x * 0.3f;
        AddRock(land, dice, {reach * std::sin(angle), 0, reach * std::cos(angle)},
                Vec3(size.x * 0.28f, size.y * (i == 0 ? 0.9f : 0.5f), size.z * 0.26f) * dice(0.7f, 1.1f), main);
    }
}

/// A pillar broken off at a slant, with its fallen drum beside it.
void AddPillar(Sculpt& land, Dice& dice, Vec3 size, Color main) {
    const float r = size.x / 2;
    AddTurned(land.Paint(Lerp(main, Color::White, 0.15f), main), {}, 1,
              {{0, size.y}, {r * 0.8f, size.y * 0.9f}, {r * 0.8f, 0.3f}, {r * 1.2f, 0.2f}, {r * 1.2f, 0}}, 8);
    AddTurned(land, {r * 1.6f, 0, r * 0.6f}, 1, {{0, r * 1.2f}, {r * 0.8f, r * 1.2f}, {r * 0.8f, 0}}, 8);
    AddRock(land, dice, {-r * 1.3f, 0, -r * 0.4f}, Vec3(r * 0.6f, r * 0.5f, r * 0.5f), main);
}

/// A guardian of the board: a hooded shape on a plinth, its eyes and the stone over its head glowing.
void AddSentinel(Sculpt& land, Vec3 size, Color main, Color trim, Color glow) {
    const float k = size.y / 2;
    AddTurned(land.Paint(Lerp(trim, Color::White, 0.2f), trim), {}, k, {{0, 0.18f}, {0.42f, 0.18f}, {0.48f, 0}}, 6);
    AddTurned(land.Paint(Lerp(main, Color::White, 0.2f), main), {0, 0.18f * k, 0}, k,
              {{0, 1.35f}, {0.2f, 1.25f}, {0.3f, 0.9f}, {0.38f, 0}}, 8);
    land.Paint(Lerp(glow, Color::White, 0.5f), glow);
    for (const float x : {-0.08f, 0.08f}) land.Ball(Vec3(x, 1.3f, 0.2f) * k, Vec3(0.045f * k));
    AddTurned(land, {0, 1.65f * k, 0}, 0.25f * k, {{0, 1}, {0.5f, 0.5f}, {0, 0}}, 4);
}

/// A chest with a gold lid, bands and a lock.
void AddChest(Sculpt& land, Vec3 size, Color main, Color trim) {
    const float w = size.x / 2, d = size.z / 2, h = size.y * 0.62f;
    AddBox(land, {-w, 0, -d}, {w, h, d}, main);
    AddBox(land, {-w - 0.03f, h, -d - 0.03f}, {w + 0.03f, size.y, d + 0.03f}, Lerp(main, Color::White, 0.1f));
    for (const float x : {-w * 0.6f, w * 0.6f})
        AddBox(land, {x - 0.05f, 0, -d - 0.04f}, {x + 0.05f, size.y + 0.02f, d + 0.04f}, trim);
    AddBox(land, {-0.08f, h - 0.12f, d + 0.03f}, {0.08f, h + 0.1f, d + 0.07f}, trim);
}

/// A chest without its lid, which a board lays on it as a part of its own to open: bands, corners and a lock.
void AddCoffer(Sculpt& land, Vec3 size, Color main, Color trim) {
    const float w = size.x / 2, d = size.z / 2, h = size.y;
    AddBox(land, {-w, 0, -d}, {w, h, d}, main);
    for (const float x : {-w * 0.6f, w * 0.6f})
        AddBox(land, {x - 0.04f, 0, -d - 0.02f}, {x + 0.04f, h + 0.005f, d + 0.02f}, trim);
    AddBox(land, {-w - 0.02f, h * 0.4f, -d - 0.02f}, {w + 0.02f, h * 0.5f, d + 0.02f}, Lerp(main, Color::Black, 0.25f));
    AddBox(land, {-0.06f, h * 0.55f, d + 0.02f}, {0.06f, h * 0.95f, d + 0.05f}, trim);
}

/// A speaking stone: a carved post that holds a glowing orb.
void AddBeacon(Sculpt& land, Vec3 size, Color main, Color trim, Color glow) {
    const float r = size.x / 2;
    AddTurned(land.Paint(Lerp(main, Color::White, 0.15f), main), {}, 1,
              {{0, size.y * 0.75f},
               {r * 0.9f, size.y * 0.75f},
               {r * 0.5f, size.y * 0.55f},
               {r * 0.6f, 0.2f},
               {r, 0.15f},
               {r, 0}},
              8);
    land.Paint(trim).Hoop({0, size.y * 0.78f, 0}, {r * 0.7f, r * 0.7f}, 0.04f);
    land.Paint(Lerp(glow, Color::White, 0.5f), glow).Ball({0, size.y * 0.88f, 0}, Vec3(r * 0.55f));
}

/// A sanctum: a round dais of two steps and a crystal floating over it.
void AddAltar(Sculpt& land, Vec3 size, Color main, Color glow) {
    const float r = size.x / 2;
    AddTurned(land.Paint(Lerp(main, Color::White, 0.2f), main), {}, 1,
              {{0, 0.3f}, {r * 0.7f, 0.3f}, {r * 0.72f, 0.16f}, {r, 0.15f}, {r, 0}}, 12);
    AddTurned(land.Paint(Lerp(glow, Color::White, 0.6f), glow), {0, size.y * 0.45f, 0}, size.y * 0.3f,
              {{0, 1.8f}, {0.45f, 1.1f}, {0.3f, 0.2f}, {0, 0}}, 5);
}

/// A healing spring: a ring of stones about a glowing pool.
void AddSpring(Sculpt& land, Dice& dice, Vec3 size, Color main, Color glow) {
    const float r = size.x / 2;
    AddTurned(land.Paint(Lerp(glow, Color::White, 0.4f), glow), {}, 1, {{0, 0.08f}, {r * 0.8f, 0.08f}, {r * 0.8f, 0}},
              14);
    for (int i = 0; i < 9; ++i) {
        const float angle = i * 2 * HalfTurn / 9;
        AddRock(land, dice, {r * 0.85f * std::sin(angle), 0, r * 0.85f * std::cos(angle)},
                Vec3(0.16f, 0.14f, 0.14f) * (size.x / 1.2f), main);
    }
}

/// A padlock that hangs over what is still locked: a shackle over a body with a keyhole.
void AddPadlock(Sculpt& land, Vec3 size, Color main, Color trim) {
    const float w = size.x / 2, d = size.z / 2, h = size.y * 0.58f;
    land.Paint(Lerp(trim, Color::White, 0.3f), trim).Hoop({0, h, 0}, {w * 0.62f, size.y * 0.36f}, w * 0.14f, true);
    AddBox(land, {-w, 0, -d}, {w, h, d}, main);
    AddBox(land, {-w - 0.02f, h - 0.06f, -d - 0.02f}, {w + 0.02f, h, d + 0.02f}, Lerp(main, Color::White, 0.25f));
    const Color hole = Lerp(main, Color::Black, 0.6f);
    land.Paint(hole).Ball({0, h * 0.58f, d + 0.01f}, Vec3(w * 0.16f, w * 0.16f, 0.02f));
    AddBox(land, {-w * 0.07f, h * 0.25f, d}, {w * 0.07f, h * 0.55f, d + 0.02f}, hole);
}

/// A door of the remains: two posts and a lintel of stone about a slab, banded, with a glow where it is opened; a
/// `gate` is the frame alone, about leaves that a board swings open itself.
void AddDoor(Sculpt& land, Vec3 size, Color main, Color trim, Color glow, bool slab) {
    const float w = size.x / 2, d = size.z / 2, h = size.y;
    const Color stone = Lerp(trim, Color::White, 0.1f);
    for (const float x : {-w, w - 0.22f}) AddBox(land, {x, 0, -d - 0.04f}, {x + 0.22f, h, d + 0.04f}, stone);
    AddBox(land, {-w - 0.08f, h, -d - 0.06f}, {w + 0.08f, h + 0.2f, d + 0.06f}, stone);
    if (!slab) return;
    AddBox(land, {-w + 0.22f, 0, -d * 0.6f}, {w - 0.22f, h, d * 0.6f}, main);
    for (const float y : {h * 0.25f, h * 0.7f})
        AddBox(land, {-w + 0.22f, y, -d * 0.6f - 0.02f}, {w - 0.22f, y + 0.08f, d * 0.6f + 0.02f}, trim);
    land.Paint(Lerp(glow, Color::White, 0.4f), glow).Ball({0, h * 0.48f, d * 0.6f + 0.02f}, Vec3(0.09f, 0.09f, 0.03f));
}

/// A brazier: a bowl of iron on a stone stand, its coals aglow.
void AddBrazier(Sculpt& land, Vec3 size, Color main, Color trim, Color glow) {
    const float r = size.x / 2, h = size.y;
    AddTurned(land.Paint(Lerp(trim, Color::White, 0.15f), trim), {}, 1,
              {{0, h * 0.55f}, {r * 0.3f, h * 0.55f}, {r * 0.35f, h * 0.15f}, {r * 0.7f, h * 0.1f}, {r * 0.7f, 0}}, 8);
    AddTurned(land.Paint(Lerp(main, Color::White, 0.2f), main), {0, h * 0.55f, 0}, 1,
              {{r * 0.85f, h * 0.45f}, {r, h * 0.42f}, {r * 0.6f, 0.05f}, {0, 0}}, 10);
    AddTurned(land.Paint(Lerp(glow, Color::White, 0.4f), glow), {0, h * 0.9f, 0}, 1, {{0, h * 0.08f}, {r * 0.8f, 0}},
              10);
}

/// A trap that rises from the floor in its turns: a plate and a ring of spikes.
void AddSpikes(Sculpt& land, Vec3 size, Color main, Color trim) {
    const float r = size.x / 2, h = size.y;
    AddTurned(land.Paint(Lerp(trim, Color::White, 0.1f), trim), {}, 1, {{0, 0.06f}, {r, 0.06f}, {r, 0}}, 6);
    land.Paint(Lerp(main, Color::White, 0.35f), main);
    for (int i = 0; i < 7; ++i) {
        const float angle = i * 2 * HalfTurn / 6, reach = i == 6 ? 0 : r * 0.6f;
        AddTurned(land, {reach * std::sin(angle), 0.06f, reach * std::cos(angle)}, 1,
                  {{0, h * (i == 6 ? 1 : 0.8f)}, {r * 0.14f, 0}}, 5);
    }
}

/// A cannon on its carriage, the barrel along +z: the way it points is the way it fires.
void AddCannon(Sculpt& land, Vec3 size, Color main, Color trim) {
    const float w = size.x / 2, d = size.z / 2, h = size.y;
    AddBox(land, {-w * 0.55f, h * 0.12f, -d * 0.8f}, {w * 0.55f, h * 0.42f, d * 0.4f}, trim);
    land.Paint(Lerp(trim, Color::White, 0.15f), Lerp(trim, Color::Black, 0.3f));
    for (const float x : {-w * 0.72f, w * 0.72f})
        land.Ball({x, h * 0.32f, -d * 0.15f}, Vec3(w * 0.16f, h * 0.32f, h * 0.32f));
    land.Paint(Lerp(main, Color::White, 0.25f), main).Rod({0, h * 0.55f, -d * 0.7f}, {0, h * 0.68f, d}, w * 0.34f);
    land.Ball({0, h * 0.68f, d}, Vec3(w * 0.44f, w * 0.44f, 0.08f));
    land.Ball({0, h * 0.55f, -d * 0.75f}, Vec3(w * 0.36f));
}

/// A key standing on its teeth: a ring, a shaft and a bit, gleaming.
void AddKey(Sculpt& land, Vec3 size, Color main) {
    const float h = size.y, r = size.x / 2;
    land.Paint(Lerp(main, Color::White, 0.35f), main);
    land.Hoop({0, h - r, 0}, {r * 0.7f, r * 0.7f}, r * 0.22f, true);
    land.Rod({0, h - r * 1.7f, 0}, {0, h * 0.08f, 0}, r * 0.16f);
    AddBox(land, {0, h * 0.08f, -r * 0.12f}, {r * 0.7f, h * 0.2f, r * 0.12f}, main);
    AddBox(land, {0, h * 0.26f, -r * 0.12f}, {r * 0.5f, h * 0.34f, r * 0.12f}, main);
}

/// A mirror of the remains on its stand, its pane facing +z.
void AddMirror(Sculpt& land, Vec3 size, Color main, Color trim, Color glow) {
    const float w = size.x / 2, h = size.y;
    AddBox(land, {-w * 0.7f, 0, -0.15f}, {w * 0.7f, 0.08f, 0.15f}, trim);
    for (const float x : {-w, w - 0.08f}) AddBox(land, {x, 0.08f, -0.05f}, {x + 0.08f, h, 0.05f}, trim);
    AddBox(land, {-w + 0.08f, h * 0.2f, -0.04f}, {w - 0.08f, h * 0.95f, 0.0f}, main);
    AddBox(land, {-w + 0.12f, h * 0.24f, 0.0f}, {w - 0.12f, h * 0.91f, 0.02f}, glow);
}

/// A podium of honour: a round dais with a bevelled edge and a band of its metal about its foot.
void AddPodium(Sculpt& land, Vec3 size, Color main, Color trim) {
    const float r = size.x / 2, h = size.y;
    AddTurned(land.Paint(Lerp(main, Color::White, 0.25f), main), {}, 1,
              {{0, h}, {r * 0.9f, h}, {r, h * 0.8f}, {r, h * 0.3f}, {r * 1.06f, h * 0.25f}, {r * 1.06f, 0}}, 16);
    AddTurned(land.Paint(trim), {0, h * 0.45f, 0}, 1, {{r * 1.01f, h * 0.12f}, {r * 1.01f, 0}}, 16);
}

/// A steward's desk: a top on four legs, with a ledger and a lamp on it.
void AddDesk(Sculpt& land, Vec3 size, Color main, Color trim, Color glow) {
    const float w = size.x / 2, d = size.z / 2, h = size.y * 0.62f;
    AddBox(land, {-w, h - 0.08f, -d}, {w, h, d}, Lerp(main, Color::White, 0.1f));
    for (const float x : {-w + 0.06f, w - 0.16f})
        for (const float z : {-d + 0.06f, d - 0.16f}) AddBox(land, {x, 0, z}, {x + 0.1f, h - 0.08f, z + 0.1f}, main);
    AddBox(land, {-w + 0.04f, h * 0.45f, d - 0.08f}, {w - 0.04f, h - 0.08f, d - 0.04f}, Lerp(main, Color::Black, 0.2f));
    AddBox(land, {-w * 0.5f, h, -d * 0.4f}, {0, h + 0.06f, d * 0.3f}, trim);
    AddTurned(land.Paint(Lerp(trim, Color::Black, 0.3f)), {w * 0.6f, h, 0}, 1,
              {{0.02f, size.y * 0.3f}, {0.03f, 0.05f}, {0.09f, 0}}, 6);
    land.Paint(Lerp(glow, Color::White, 0.5f), glow).Ball({w * 0.6f, h + size.y * 0.33f, 0}, Vec3(0.08f));
}

/// A notice board: two posts, a framed panel and the notes pinned on it.
void AddNoticeBoard(Sculpt& land, Vec3 size, Color main, Color trim, Color glow) {
    const float w = size.x / 2, d = size.z / 2, h = size.y;
    for (const float x : {-w, w - 0.12f}) AddBox(land, {x, 0, -d}, {x + 0.12f, h, d}, trim);
    AddBox(land, {-w + 0.12f, h * 0.4f, -d * 0.5f}, {w - 0.12f, h * 0.95f, d * 0.5f}, main);
    AddBox(land, {-w + 0.12f, h * 0.95f, -d * 0.6f}, {w - 0.12f, h, d * 0.6f}, trim);
    const Color paper = Lerp(glow, Color::White, 0.6f);
    for (const Vec2& note : {Vec2(-0.45f, 0.62f), {0.05f, 0.75f}, {0.45f, 0.58f}, {-0.1f, 0.5f}})
        AddBox(land, {note.x * w - 0.14f, note.y * h - 0.1f, d * 0.5f},
               {note.x * w + 0.14f, note.y * h + 0.1f, d * 0.5f + 0.02f}, paper);
}

/// A notice of the remains: a board on a post, written on the face that the board's camera sees (-z) and sealed on its
/// back, so that once reading it has turned it about it still reads as a notice, one that has been read.
void AddSign(Sculpt& land, Vec3 size, Color main, Color trim, Color glow) {
    // The board is a fifth of the depth given: the rest is the post's.
    const float w = size.x / 2, d = size.z / 10, h = size.y;
    AddBox(land, {-0.05f, 0, -0.05f}, {0.05f, h * 0.5f, 0.05f}, trim);
    AddBox(land, {-w, h * 0.4f, -d}, {w, h, d}, main);
    AddBox(land, {-w - 0.03f, h * 0.97f, -d - 0.01f}, {w + 0.03f, h + 0.04f, d + 0.01f}, trim);
    AddBox(land, {-w - 0.03f, h * 0.37f, -d - 0.01f}, {w + 0.03f, h * 0.4f, d + 0.01f}, trim);
    const Color ink = Lerp(trim, Color::Black, 0.35f);
    for (int line = 0; line < 4; ++line) {
        const float y = h * (0.86f - line * 0.11f), reach = line == 3 ? 0.35f : 0.75f;
        AddBox(land, {-w * 0.75f, y - 0.02f, -d - 0.015f}, {w * (2 * reach - 0.75f), y + 0.02f, -d}, ink);
    }
    land.Paint(Lerp(glow, Color::White, 0.3f), glow).Ball({0, h * 0.68f, d + 0.01f}, Vec3(w * 0.32f, w * 0.32f, 0.03f));
}

/// A cast weight: a bell of iron with a band and a ring to lift it by.
void AddWeight(Sculpt& land, Vec3 size, Color main, Color trim) {
    const float r = size.x / 2, h = size.y * 0.75f;
    AddTurned(land.Paint(Lerp(main, Color::White, 0.25f), Lerp(main, Color::Black, 0.2f)), {}, 1,
              {{0, h}, {r * 0.55f, h}, {r * 0.7f, h * 0.85f}, {r, h * 0.2f}, {r, 0}}, 8);
    AddTurned(land.Paint(trim), {0, h * 0.3f, 0}, 1, {{r * 0.93f, h * 0.12f}, {r * 0.97f, 0}}, 8);
    land.Paint(Lerp(trim, Color::White, 0.2f), trim).Hoop({0, h, 0}, {r * 0.35f, size.y - h}, r * 0.09f, true);
}

/// A balance that weights are laid on: a pedestal, a post, a beam and two hanging pans, and a wide dish in front
/// where a weight comes to rest.
void AddBalance(Sculpt& land, Vec3 size, Color main, Color trim) {
    const float w = size.x / 2, h = size.y;
    AddTurned(land.Paint(Lerp(trim, Color::White, 0.15f), trim), {}, 1,
              {{0, 0.12f}, {w * 0.35f, 0.12f}, {w * 0.5f, 0.04f}, {w * 0.5f, 0}}, 10);
    const Color metal = Lerp(main, Color::White, 0.2f);
    land.Paint(metal, main).Rod({0, 0.1f, 0}, {0, h, 0}, 0.04f);
    land.Ball({0, h, 0}, Vec3(0.06f));
    land.Rod({-w * 0.9f, h * 0.92f, 0}, {w * 0.9f, h * 0.92f, 0}, 0.03f);
    for (const float x : {-w * 0.85f, w * 0.85f}) {
        for (const float z : {-0.08f, 0.08f}) land.Rod({x, h * 0.92f, 0}, {x, h * 0.5f, z}, 0.01f);
        AddTurned(land.Paint(metal, main), {x, h * 0.46f, 0}, 1, {{w * 0.25f, 0.06f}, {w * 0.1f, 0}, {0, 0}}, 10);
    }
}

/// A bomb: an iron ball with a cap and a short fuse, which a spark lights at its tip.
void AddBomb(Sculpt& land, Vec3 size, Color main, Color trim) {
    const float r = size.x / 2;
    land.Paint(Lerp(main, Color::White, 0.3f), main).Ball({0, r, 0}, Vec3(r), 12);
    AddTurned(land.Paint(trim), {0, r * 1.85f, 0}, 1, {{r * 0.3f, r * 0.25f}, {r * 0.3f, 0}}, 8);
    land.Paint(Lerp(trim, Color::White, 0.4f), trim)
        .Curve({0, r * 2.1f, 0}, {r * 0.1f, r * 2.4f, 0}, {r * 0.35f, r * 2.5f, 0}, {0.025f, 0.02f});
    land.Paint(Lerp(main, Color::White, 0.55f)).Ball({-r * 0.4f, r * 1.45f, r * 0.55f}, Vec3(r * 0.16f));
}

/// A round plate let into a cell: the start's, with a compass star on it, or a trap's, an iron grate over a pit.
void AddPlate(Sculpt& land, Vec3 size, Color main, Color trim, bool grate) {
    // The plate lies nearly flush with its cell: a third of the height given stands out of it.
    const float r = size.x / 2, h = size.y * 0.3f;
    AddTurned(land.Paint(Lerp(main, Color::White, 0.12f), trim), {}, 1, {{0, h}, {r * 0.9f, h}, {r, h * 0.5f}, {r, 0}},
              16);
    AddTurned(land.Paint(trim), {0, h, 0}, 1, {{r * 0.86f, 0.015f}, {r * 0.8f, 0}}, 16);
    if (grate) {
        const Color pit = Lerp(main, Color::Black, 0.65f);
        AddTurned(land.Paint(pit), {0, h, 0}, 1, {{0, 0.005f}, {r * 0.7f, 0.005f}, {r * 0.7f, 0}}, 12);
        for (int bar = -2; bar <= 2; ++bar) {
            const float x = bar * r * 0.26f, reach = std::sqrt(std::max(0.0f, r * r * 0.49f - x * x));
            AddBox(land, {x - 0.03f, h, -reach}, {x + 0.03f, h + 0.04f, reach}, trim);
        }
        return;
    }
    const Color star = Lerp(trim, Color::White, 0.2f);
    for (int point = 0; point < 4; ++point) {
        const float angle = point * HalfTurn / 2;
        const Vec3 tip(r * 0.7f * std::sin(angle), h + 0.02f, r * 0.7f * std::cos(angle));
        land.Paint(star).Curve({0, h + 0.02f, 0}, tip * 0.5f + Vec3(0, h * 0.5f + 0.01f, 0), tip, {0.09f, 0.0f}, 0.2f,
                               {0, 1, 0});
    }
    land.Paint(Lerp(star, Color::White, 0.3f)).Ball({0, h + 0.02f, 0}, Vec3(r * 0.14f, 0.03f, r * 0.14f));
}

/// A lever's stone block with the slot that its handle stands in; the handle is a part of the board's own, which
/// throws it.
void AddLeverBase(Sculpt& land, Vec3 size, Color main, Color trim) {
    const float w = size.x / 2, d = size.z / 2, h = size.y;
    AddBox(land, {-w, 0, -d}, {w, h, d}, main);
    AddBox(land, {-w - 0.02f, h - 0.03f, -d - 0.02f}, {w + 0.02f, h, d + 0.02f}, Lerp(main, Color::White, 0.2f));
    AddBox(land, {-0.05f, h, -d * 0.7f}, {0.05f, h + 0.01f, d * 0.7f}, Lerp(main, Color::Black, 0.6f));
    for (const float x : {-0.09f, 0.09f}) AddBox(land, {x - 0.02f, h, -0.05f}, {x + 0.02f, h + 0.08f, 0.05f}, trim);
}

/// A lever's handle, turning about its foot at the origin: a shaft with a red knob.
void AddLeverHandle(Sculpt& land, Vec3 size, Color main, Color trim) {
    const float h = size.y;
    land.Paint(Lerp(trim, Color::White, 0.2f), trim).Rod({0, 0, 0}, {0, h * 0.85f, 0}, 0.035f);
    land.Paint(Lerp(main, Color::White, 0.35f), main).Ball({0, h * 0.88f, 0}, Vec3(size.x * 0.4f));
}

/// A crystal of blessing: a long faceted gem, pale at its tips and deep at its waist, with a ring of light about it.
void AddCrystal(Sculpt& land, Vec3 size, Color glow) {
    const float r = size.x / 2, h = size.y;
    const Color deep = Lerp(glow, Color::Black, 0.15f), pale = Lerp(glow, Color::White, 0.8f);
    AddTurned(land.Paint(pale, deep), {0, h * 0.42f, 0}, 1, {{0, h * 0.58f}, {r, h * 0.05f}, {r, 0}}, 6);
    AddTurned(land.Paint(deep, pale), {}, 1, {{r, h * 0.42f}, {r * 0.95f, h * 0.4f}, {0, 0}}, 6);
    land.Paint(Lerp(glow, Color::White, 0.5f)).Hoop({0, h * 0.44f, 0}, {r * 1.5f, r * 1.5f}, 0.015f);
}

/// A cell of a board of hexagons: a bevelled flagstone whose corners point along z, as the board lays them out, its
/// foot darker.
void AddTile(Sculpt& land, Vec3 size, Color main, Color trim) {
    const float r = size.x / 2, h = size.y;
    AddTurned(land.Paint(Lerp(main, Color::White, 0.08f), trim), {}, 1, {{0, h}, {r * 0.88f, h}, {r, h * 0.7f}, {r, 0}},
              6);
}

}  // namespace

/// One building or stone of a place outside battle, `scenery/<name>_Scenery.glb`, standing at the origin with its
/// front to +z, for a scene to place where its windows want it.
ArtFiles GenerateProp(const Recipe& recipe) {
    const std::string name = recipe.Names("name").front();
    const std::string kind = recipe.Choice(
        "kind",
        "house tower stall machine gift monolith fountain walker rubble pillar sentinel chest beacon altar spring "
        "padlock door gate brazier spikes tile desk noticeboard cannon coffer key mirror podium sign weight balance "
        "bomb "
        "startplate trapplate leverbase leverhandle crystal");
    const Vec3 size(recipe.Number("width", 2, 0.2f, 20), recipe.Number("height", 2.5f, 0.2f, 20),
                    recipe.Number("depth", 2, 0.2f, 20));
    const Color main = recipe.Colour("main"), trim = recipe.Colour("trim", Color::FromRgb(0x4A3A34));
    const Color roof = recipe.Colour("roof", trim), glow = recipe.Colour("glow", Color::FromRgb(0xFFD78A));
    Dice dice(uint32_t(recipe.Number("seed", 1, 0)));
    Sculpt land{"Scenery"};
    if (kind == "house") AddHouse(land, size, main, roof, trim, glow, recipe.Choice("chimney", "false true") == "true");
    if (kind == "tower") AddTower(land, size, main, roof, trim, glow);
    if (kind == "stall") AddStall(land, size, main, roof, trim, glow);
    if (kind == "machine") AddMachine(land, size, main, roof, trim, glow);
    if (kind == "gift") AddGift(land, size, main, trim, glow);
    if (kind == "monolith") AddMonolith(land, size, main, trim, glow);
    if (kind == "fountain") AddFountain(land, size, main, trim, glow);
    if (kind == "walker") AddWalker(land, size, main, trim, glow, recipe.Colour("skin", Color::FromRgb(0xF1D3B3)));
    if (kind == "rubble") AddRubble(land, dice, size, main);
    if (kind == "pillar") AddPillar(land, dice, size, main);
    if (kind == "sentinel") AddSentinel(land, size, main, trim, glow);
    if (kind == "chest") AddChest(land, size, main, trim);
    if (kind == "beacon") AddBeacon(land, size, main, trim, glow);
    if (kind == "altar") AddAltar(land, size, main, glow);
    if (kind == "spring") AddSpring(land, dice, size, main, glow);
    if (kind == "padlock") AddPadlock(land, size, main, trim);
    if (kind == "door" || kind == "gate") AddDoor(land, size, main, trim, glow, kind == "door");
    if (kind == "brazier") AddBrazier(land, size, main, trim, glow);
    if (kind == "spikes") AddSpikes(land, size, main, trim);
    if (kind == "tile") AddTile(land, size, main, trim);
    if (kind == "desk") AddDesk(land, size, main, trim, glow);
    if (kind == "noticeboard") AddNoticeBoard(land, size, main, trim, glow);
    if (kind == "cannon") AddCannon(land, size, main, trim);
    if (kind == "coffer") AddCoffer(land, size, main, trim);
    if (kind == "key") AddKey(land, size, main);
    if (kind == "mirror") AddMirror(land, size, main, trim, glow);
    if (kind == "podium") AddPodium(land, size, main, trim);
    if (kind == "sign") AddSign(land, size, main, trim, glow);
    if (kind == "weight") AddWeight(land, size, main, trim);
    if (kind == "balance") AddBalance(land, size, main, trim);
    if (kind == "bomb") AddBomb(land, size, main, trim);
    if (kind == "startplate" || kind == "trapplate") AddPlate(land, size, main, trim, kind == "trapplate");
    if (kind == "leverbase") AddLeverBase(land, size, main, trim);
    if (kind == "leverhandle") AddLeverHandle(land, size, main, trim);
    if (kind == "crystal") AddCrystal(land, size, glow);
    return {{"scenery/" + name + "_Scenery.glb", WriteSceneryModel(land)}};
}

ArtFiles GeneratePlace(const Recipe& recipe) {
    const std::string name = recipe.Names("name").front();
    Dice dice(uint32_t(recipe.Number("seed", 1, 0)));
    Sculpt land{"Scenery"};
    const std::string layout = recipe.Choice("layout", "hall yard plain");
    const Vec2 centre(recipe.Number("x", 0), recipe.Number("z", 0));
    const float radius = recipe.Number("radius", 8, 1, 100);
    if (layout == "hall") AddHall(land, dice, recipe, {centre.x, 0, centre.y});
    if (layout == "yard") {
        AddPaving(land, dice, recipe.Colour("floor"), recipe.Colour("accent"), radius);
        AddWilds(land, dice, recipe, centre, radius + 2, false);
    }
    if (layout == "plain") {
        AddFlagstones(land, dice, centre, radius, recipe.Colour("floor"), recipe.Colour("accent"));
        AddWilds(land, dice, recipe, centre, radius + 2, false);
    }
    return {{"scenery/" + name + "_Scenery.glb", WriteSceneryModel(land)}};
}

ArtFiles GenerateStage(const Recipe& recipe) {
    const std::string name = recipe.Names("name").front();
    const Color ground = recipe.Colour("ground"), stone = recipe.Colour("stone"), leaves = recipe.Colour("leaves");
    const Color accent = recipe.Colour("accent"), haze = recipe.Colour("haze");
    Dice dice(uint32_t(recipe.Number("seed", 1, 0)));
    Sculpt land{"Scenery"};

    // Nothing tall stands on the camera's side, which is -z.
    const auto scatter = [&](const char* what, float near, float far, const std::function<void(Vec3)>& add) {
        const int count = int(recipe.Number(what, 0, 0, 1000));
        for (int i = 0; i < count; ++i) {
            const float angle = ((i + dice(0.2f, 0.8f)) / count - 0.5f) * 3.5f,
                        distance = ArenaRadius + dice(near, far);
            add({distance * std::sin(angle), -0.05f, distance * std::cos(angle)});
        }
    };
    AddPaving(land, dice, recipe.Colour("floor"), accent);
    scatter("trees", 4, 22, [&](Vec3 at) { AddTree(land, dice, at, leaves); });
    scatter("bushes", 1, 8,
            [&](Vec3 at) { AddRock(land, dice, at, Vec3(0.8f, 0.6f, 0.8f) * dice(0.5f, 1.2f), leaves); });
    scatter("rocks", 0.5f, 10,
            [&](Vec3 at) { AddRock(land, dice, at, Vec3(0.8f, 0.7f, 0.7f) * dice(0.3f, 1.1f), stone); });
    scatter("columns", 0.8f, 1, [&](Vec3 at) { AddColumn(land, dice, at, stone); });
    scatter("flowers", 0.3f, 6, [&](Vec3 at) {
        AddTurned(land.Paint(dice() < 0.5f ? accent : Color::White), at, dice(0.06f, 0.1f), {{0, 2.6f}, {1, 2}, {0, 1}},
                  4);
    });
    scatter("crystals", 1, 10, [&](Vec3 at) {
        land.Paint(Lerp(accent, Color::White, 0.8f), accent);
        for (const float x : {0.f, 0.35f, -0.3f})
            AddTurned(land, at + Vec3(x, 0, x * x), x == 0 ? dice(1, 2) : dice(0.4f, 0.9f),
                      {{0, 1}, {0.2f, 0.72f}, {0.12f, 0}}, 5);
    });
    scatter("peaks", 55, 80, [&](Vec3 at) {
        AddTurned(land.Paint(Color::White, Lerp(stone, ground, 0.4f) * Color(0.6f, 0.7f, 0.9f)), at, dice(5, 10),
                  {{0, 1}, {0.5f, 0.65f}, {1, 0.4f}, {2, 0}}, 7);
    });

    const std::string scene =
        fmt::format(R"(<Node>
  <Camera name="Camera" IsMain="true" FieldOfView="26" position="0 3.3 -12.5" rotation="9.5 0 0"/>
  <Light rotation="46 28 0" Color="#{1}"/>
  <Atmosphere Sky="Sky _TopColor=#{2} _HorizonColor=#{3} _GroundColor=#{3} {4}" Ambient="#{5}"
              FogColor="#{3}D8" FogStart="16" FogEnd="95"/>
  <Node name="Floor" class="BoxCollider" Center="0 -0.5 0" Size="80 1 80"/>
  <Node name="Land">
    <Mesh name="Ground" Mesh="Plane" position="0 -0.05 0" scale="300 1 300" Material="Lit _Color=#{6}"/>
    <Model name="Scenery" source="{0}_Scenery"/>
    <Node name="Effect">
      <Particles name="Motes" position="0 1.5 4" Loop="true" Prewarm="true" Rate="8" Shape="Box" BoxSize="18 3 10"
                 Lifetime="4 6" Speed="0.1 0.3" StartSize="0.08 0.18" FadeIn="0.3" StartColor="#{7}"/>
    </Node>
  </Node>
</Node>
)",
                    name, recipe.Colour("sun").ToHexRgb(), recipe.Colour("sky").ToHexRgb(), haze.ToHexRgb(),
                    recipe.Choice("time", "day night") == "night" ? "_Stars=1 _CloudColor=#FFFFFF20" : "_Stars=0",
                    recipe.Colour("ambient").ToHexRgb(), ground.ToHexRgb(), accent.ToHexRgb());
    return {{"scenes/stages/" + name + ".xml", scene}, {"scenery/" + name + "_Scenery.glb", WriteSceneryModel(land)}};
}
