#pragma once

#include "data/characters/character_type_enums.h"
#include "engine/scene/node.h"

#include <span>
#include <string>

class Image;

// Missing images and objects are passed over.
namespace CUtilUI {

inline constexpr auto UnrankedIconName = "PVP_Rank_Unrank";

void SetPvpTierIcon(Handle<Image> image, const std::string& spriteName = UnrankedIconName);
void SetPvpLeagueIcon(Handle<Image> image, const std::string& spriteName);
/// Gives a tier or league icon's sprite back to the resource manager and leaves the image empty.
void ReleasePvpIcon(Handle<Image> image);
std::string PvpRealtimeRankIcon(int rank, const std::string& spriteName);
void SetCharacterEvolutionIcon(Handle<Image> image, int step);
std::string GetRuinIslandBossIconName(int modelID);
/// The name of an asset's variant for the current language.
std::string GetNameWithLanguageSuffix(std::string_view assetName);

void SetStarCount(std::span<const Handle<Node>> stars, int count);
/// Each count above six lights two more.
void SetSmeltingStarCount(std::span<const Handle<Node>> stars, int count);
/// A monster shows `transcendStar` plain stars; a hero shows those of that step, the last in the step's colour.
void SetStarImage(std::span<const Handle<Image>> stars, int basicStar, int transcendStar,
                  CHARACTER_TYPE type = CHARACTER_TYPE::CT_PC);
std::string GetStarColorImageName(CHARACTER_STAR_COLOR color);

/// Of the particle system on the object itself; 0 without one.
float GetTotalParticlesDuration(Handle<Node> effect);

constexpr bool IsBoss(CHARACTER_TYPE type) {
    return type >= CHARACTER_TYPE::CT_BOSS_MONSTER && type <= CHARACTER_TYPE::CT_SEASON_BOSS_MONSTER;
}

}  // namespace CUtilUI
