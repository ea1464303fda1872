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

void AddPaving(Sculpt& land, Dice& dice, Color floor, Color accent) {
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
        const float width = ArenaRadius / Rings, step = 2 * HalfTurn / count, gap = 0.02f / (ring + 0.5f);
        for (int i = 0; i < count; ++i) {
            const Color color = Lerp(Lerp(floor, accent, ring % 4 ? 0 : 0.3f), Color::White, dice(0, 0.14f));
            slab(ring * width + 0.02f, (ring + 1) * width - 0.02f, i * step + gap, (i + 1) * step - gap, color);
        }
    }
    land.Paint(floor * Color(0.8f, 0.78f, 0.8f))
        .Turn(Vec3(0), {{0, -0.01f}, {ArenaRadius, -0.01f}, {ArenaRadius + 0.15f, -0.05f}}, 1, 50);
}

}  // namespace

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
