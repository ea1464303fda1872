#include "art/generator.h"

#include <algorithm>
#include <deque>

ArtFiles GenerateArt(const std::map<std::string, std::string>& recipeFiles) {
    std::deque<XmlElement> documents;
    std::vector<Recipe> recipes;
    for (const auto& [file, text] : recipeFiles) {
        for (const XmlElement& element : documents.emplace_back(ParseXml(text, file)).Children)
            recipes.emplace_back(element, file);
    }

    const auto rig = std::ranges::find(recipes, "Rig", &Recipe::Kind);
    std::map<std::string, const Recipe*> figures;
    for (const Recipe& recipe : recipes) {
        if (recipe.Kind() == "Figure") figures[recipe.Text("id")] = &recipe;
    }
    const auto generate = [&](const Recipe& recipe) {
        if (recipe.Kind() == "Backdrop") return GenerateBackdrop(recipe);
        if (recipe.Kind() == "Stage") return GenerateStage(recipe);
        if (recipe.Kind() == "Place") return GeneratePlace(recipe);
        if (recipe.Kind() == "Sound") return GenerateSound(recipe);
        if (recipe.Kind() == "Music") return GenerateMusic(recipe);
        if (recipe.Kind() == "Banner") {
            if (rig == recipes.end()) recipe.Fail("a banner needs a <Rig>");
            return GenerateBanner(recipe, *rig, figures);
        }
        if (recipe.Kind() != "Figure") recipe.Fail("there is no recipe <" + recipe.Kind() + ">");
        if (rig == recipes.end()) recipe.Fail("a figure needs a <Rig>");
        return GenerateFigure(recipe, *rig);
    };

    ArtFiles files;
    for (const Recipe& recipe : recipes) {
        if (recipe.Kind() == "Rig") {
            if (&recipe != &*rig) recipe.Fail("there is a rig already");
            continue;
        }
        ArtFiles made = generate(recipe);
        recipe.RefuseUnread();
        files.merge(made);
        if (!made.empty()) recipe.Fail("another recipe makes " + made.begin()->first);
    }
    return files;
}
