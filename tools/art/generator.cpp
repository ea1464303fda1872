/*
 * Turns the recipe texts into the finished files, keyed by path. GenerateArt parses all texts,
 * lets DressAlike fill in the figures that build on another, and only then wraps the elements as
 * recipes and hands each one but the rig to the generator for its kind. As the whole set is read
 * first, a recipe may refer to one in a later file.
 */
#include "art/generator.h"

#include <algorithm>
#include <deque>

namespace {

/// A figure `like` another (a hero in a costume) takes that one's look and states, and changes what it says.
void DressAlike(std::deque<XmlElement>& documents, const std::map<std::string, std::string>& recipeFiles) {
    // Only a figure without a like of its own can be a base, so a costume of a costume fails
    // below. A base is thus never changed while others copy from it.
    std::map<std::string, const XmlElement*> figures;
    for (const XmlElement& document : documents) {
        for (const XmlElement& element : document.Children)
            if (element.Name == "Figure" && !element.FindAttribute("like")) figures[element.Attribute("id")] = &element;
    }
    // The documents were parsed in the map's order, so stepping both together gives each its file
    // name.
    auto file = recipeFiles.begin();
    for (XmlElement& document : documents) {
        for (XmlElement& element : document.Children) {
            const std::string* like = element.Name == "Figure" ? element.FindAttribute("like") : nullptr;
            if (!like) continue;
            const auto base = figures.find(*like);
            if (base == figures.end()) Recipe(element, file->first).Fail("there is no <Figure id=\"" + *like + "\">");

            std::vector<XmlAttribute> attributes;
            for (const XmlAttribute& attribute : base->second->Attributes)
                if (!element.FindAttribute(attribute.Name)) attributes.push_back(attribute);
            // It keeps its `like`, which tells a costume's figure from a hero's own.
            for (const XmlAttribute& attribute : element.Attributes) attributes.push_back(attribute);
            element.Attributes = std::move(attributes);
            // The base's states go first, so that ApplyState takes the figure's own later and they
            // win where names match.
            element.Children.insert(element.Children.begin(), base->second->Children.begin(),
                                    base->second->Children.end());
        }
        ++file;
    }
}

}  // namespace

ArtFiles GenerateArt(const std::map<std::string, std::string>& recipeFiles) {
    std::deque<XmlElement> documents;
    for (const auto& [file, text] : recipeFiles) documents.push_back(ParseXml(text, file));
    DressAlike(documents, recipeFiles);
    std::vector<Recipe> recipes;
    auto file = recipeFiles.begin();
    for (const XmlElement& document : documents) {
        for (const XmlElement& element : document.Children) recipes.emplace_back(element, file->first);
        ++file;
    }

    const auto rig = std::ranges::find(recipes, "Rig", &Recipe::Kind);
    // These point into the list of recipes, which must not grow from here on.
    std::map<std::string, const Recipe*> figures;
    for (const Recipe& recipe : recipes) {
        if (recipe.Kind() == "Figure") figures[recipe.Text("id")] = &recipe;
    }
    const auto generate = [&](const Recipe& recipe) {
        if (recipe.Kind() == "Backdrop") return GenerateBackdrop(recipe);
        if (recipe.Kind() == "Stage") return GenerateStage(recipe);
        if (recipe.Kind() == "Place") return GeneratePlace(recipe);
        if (recipe.Kind() == "Prop") return GenerateProp(recipe);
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
            // The first rig only serves other recipes and makes no files itself.
            if (&recipe != &*rig) recipe.Fail("there is a rig already");
            continue;
        }
        ArtFiles made = generate(recipe);
        // Generating is what reads a recipe, so the check for unread parts has to follow it.
        recipe.RefuseUnread();
        // A merge leaves behind the entries whose path is already taken, so whatever remains in
        // made is a clash.
        files.merge(made);
        if (!made.empty()) recipe.Fail("another recipe makes " + made.begin()->first);
    }
    return files;
}
