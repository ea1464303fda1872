// The recruit's banners and pages, the lobby's recruit banners, the season pass's pictures, the heroes that event
// missions give and the shop's costume cards: each shows its own heroes, drawn from the figures that the battles show,
// before a ground in its colours, so that a picture can never show a hero other than the one it offers.

#include "art/generator.h"
#include "art/portrait.h"

#include <fmt/core.h>

namespace {

struct BannerShape {
    std::string_view Folder;
    int Width, Height;
    /// The height in the middle of the picture and the metres from its top to its bottom: a bust on a banner, and on
    /// a page the whole figure, standing clear of the draw buttons below.
    float Middle, Span;
    /// Metres between neighbours.
    float Gap;
};

const std::map<std::string, BannerShape> Shapes = {
    {"tab", {"texture/recruitpickup", 344, 112, 1.16f, 0.82f, 0.42f}},
    {"page", {"texture/recruit", 840, 600, 0.4f, 3.0f, 0.62f}},
    {"prize", {"texture/battlepass", 320, 96, 1.16f, 0.82f, 0.42f}},
    {"stage", {"texture/battlepass", 720, 180, 0.8f, 1.92f, 0.62f}},
    {"prize_hero", {"spriteatlas/AT_Challenge", 160, 160, 1.08f, 1.2f, 0.42f}},
    {"lobby", {"texture/lobby_banner", 344, 144, 1.1f, 1.0f, 0.42f}},
    {"costume", {"texture/shop_costume", 472, 360, 0.85f, 1.7f, 0.5f}},
};

/// The first hero stands in front in the middle, the others beside and behind it, by turns left and right.
PosedFigure PlaceInGroup(const Figure& figure, const RigPose& pose, const std::string& morph, int place, float gap) {
    const int side = place % 2 ? -1 : 1, row = (place + 1) / 2;
    return {&figure, &pose, morph, float(side * row) * gap, -0.5f * float(row)};
}

}  // namespace

ArtFiles GenerateBanner(const Recipe& recipe, const Recipe& rig, const std::map<std::string, const Recipe*>& figures) {
    const BannerShape& shape = Shapes.at(recipe.Choice("shape", "tab page prize stage prize_hero lobby costume"));
    const std::vector<std::string> heroes = recipe.Names("heroes");
    const float gap = recipe.Number("gap", shape.Gap, 0, 3), middle = recipe.Number("middle", 0.78f, 0, 1);
    const PortraitGround ground{recipe.Colour("from"), recipe.Colour("to"), recipe.Colour("glow"),
                                recipe.Number("glowHeight", 0.42f, 0, 1),
                                recipe.Choice("fades", "false true") == "true"};

    // Figures and poses are kept apart from the list that points into them.
    std::vector<Figure> models;
    std::vector<RigMotion> motions;
    std::vector<std::string> morphs;
    models.reserve(heroes.size());
    motions.reserve(heroes.size());
    for (const std::string& hero : heroes) {
        const auto found = figures.find(hero);
        if (found == figures.end()) recipe.Fail("there is no <Figure id=\"" + hero + "\">", "heroes");
        const FigureLook look(*found->second);
        models.emplace_back(look);
        motions.emplace_back(rig, look.FightingStyle());
        morphs.push_back(look.Mood == "bright" ? "MouthSmile" : "");
    }
    std::vector<PosedFigure> group;
    for (size_t place = 0; place < models.size(); ++place)
        group.push_back(
            PlaceInGroup(models[place], motions[place].Poses.at("portrait"), morphs[place], int(place), gap));

    const std::string picture =
        PaintGroup(group, {shape.Width, shape.Height, shape.Middle, shape.Span}, middle, ground);
    ArtFiles files;
    for (const std::string& name : recipe.Names("name"))
        files[std::string(shape.Folder) + "/" + name + ".png"] = picture;
    return files;
}
