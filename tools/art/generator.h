#pragma once

#include "art/recipe.h"

/// Everything that the recipe files describe, given their texts by file name. Throws `XmlError`.
ArtFiles GenerateArt(const std::map<std::string, std::string>& recipeFiles);

// One for each kind of recipe.
ArtFiles GenerateFigure(const Recipe& recipe, const Recipe& rig);
ArtFiles GenerateBackdrop(const Recipe& recipe);
/// `figures` are the `<Figure>` recipes by their id.
ArtFiles GenerateBanner(const Recipe& recipe, const Recipe& rig, const std::map<std::string, const Recipe*>& figures);
ArtFiles GenerateStage(const Recipe& recipe);
ArtFiles GeneratePlace(const Recipe& recipe);
ArtFiles GenerateProp(const Recipe& recipe);
ArtFiles GenerateSound(const Recipe& recipe);
ArtFiles GenerateMusic(const Recipe& recipe);
