/*
 * Holds the fixed names by which bundles and their folders are looked up, and declares the two
 * functions that derive a group name from a file name. The constants are grouped by the first part
 * of their path. A constant's own name is no guide to its value, so the value has to be changed
 * only together with the content it refers to.
 */
#pragma once

#include <string>
#include <string_view>

/// The names of bundles, and of folders of bundles. They are the patch server's, misspellings included. Letter case
/// does not matter.
namespace BundleNames {

// These stand alone, without a folder in front.
inline constexpr std::string_view spriteAtlas = "spriteatlas";
inline constexpr std::string_view materials = "materials";
inline constexpr std::string_view AssetBundlePriority = "assetbundlepriority";
// Lies outside "prefabs/", unlike `Prefab_Character` below.
inline constexpr std::string_view Character_PC = "character/pc";

// None of the folder names ends in a slash, so whoever appends a file name has to add one.
inline constexpr std::string_view Prefab_Character = "prefabs/character";
// `BundleManager::ClearDefaultBundleOnlyUI` unloads what starts with "prefabs/ui/", which covers
// the face icons, packages, illustrations and downloading screens below.
inline constexpr std::string_view Prefab_UI = "prefabs/ui";
inline constexpr std::string_view Prefab_FaceIcon = "prefabs/ui/faceicon";
inline constexpr std::string_view Prefab_Package = "prefabs/ui/package";
inline constexpr std::string_view Prefab_Effect = "prefabs/effect";
inline constexpr std::string_view Prefab_RuinIsland = "prefabs/ruinisland";
inline constexpr std::string_view Prefab_Illust = "prefabs/ui/illust";
inline constexpr std::string_view Prefab_Downloading = "prefabs/ui/downloading";
// Despite its name this is under "prefabs/character", so clearing the UI bundles does not touch
// it.
inline constexpr std::string_view Prefab_Character_UI_Effect = "prefabs/character/ui_effect";

inline constexpr std::string_view Sound_Ambient = "sound/ambient";
inline constexpr std::string_view Sound_Bgm = "sound/bgm";
inline constexpr std::string_view Sound_Effect = "sound/effect";
inline constexpr std::string_view Sound_UI = "sound/ui";
// Has no "sound/" in front, unlike its neighbours. `BundleManager` recognises voice bundles by
// "voice/" and treats a change of their variant specially.
inline constexpr std::string_view Sound_Voice = "voice";

inline constexpr std::string_view Tex_BattlePass = "texture/battlepass";
inline constexpr std::string_view Tex_Challenge = "texture/challenge";
inline constexpr std::string_view Tex_CutIn = "texture/cutin";
// Also the beginning of "texture/dungeonarea", so a test for this folder by prefix has to include
// the slash.
inline constexpr std::string_view Tex_Dungeon = "texture/dungeon";
inline constexpr std::string_view Tex_DungeonArea = "texture/dungeonarea";
// Some values separate their words with an underscore and others, such as "texture/battlepass", do
// not, so a value cannot be worked out from its constant.
inline constexpr std::string_view Tex_EventDungeon = "texture/event_dungeon";
inline constexpr std::string_view Tex_Chase = "texture/chase";
inline constexpr std::string_view Tex_MonadGate = "texture/monadgate";
inline constexpr std::string_view Tex_EventBanner = "texture/event_banner";
inline constexpr std::string_view Tex_Emoticon = "texture/emoticon";
inline constexpr std::string_view Tex_Loading = "texture/loading";
inline constexpr std::string_view Tex_LobbyCustom = "texture/lobbycustom";
inline constexpr std::string_view Tex_PveRemainsCard = "texture/pveremainscard";
inline constexpr std::string_view Tex_LobbyBanner = "texture/lobby_banner";
inline constexpr std::string_view Tex_ScenarioBG = "texture/scenariobg";
inline constexpr std::string_view Tex_ScenarioCG = "texture/scenariocg";
// The costume and package folders below begin with the same text, so the slash matters here too.
inline constexpr std::string_view Tex_Shop = "texture/shop";
inline constexpr std::string_view Tex_ShopCostume = "texture/shop_costume";
inline constexpr std::string_view Tex_ShopPackage = "texture/shop_package";
inline constexpr std::string_view Tex_SideStoryCard = "texture/sidestorycard";
inline constexpr std::string_view Tex_SubClass = "texture/sub_class";
inline constexpr std::string_view Tex_GuildRaid = "texture/guild_raid";
inline constexpr std::string_view Tex_RuinIsland = "texture/ruin_island";
inline constexpr std::string_view Tex_Illust = "texture/illust";
inline constexpr std::string_view Tex_CharacterRace = "texture/CharacterRace";
inline constexpr std::string_view Tex_Guide = "texture/guide";
inline constexpr std::string_view Tex_DemiPopup = "texture/demipopup";
inline constexpr std::string_view Tex_Tutorial = "texture/tutorial";
// The value is spelled "licence", the constant "License".
inline constexpr std::string_view Tex_AdventureLicense = "texture/licence";
inline constexpr std::string_view Tex_Scenarioattachment = "texture/scenarioattachment";
inline constexpr std::string_view Tex_Recruit = "texture/recruit";
// The letters of "Recurit" are the server's; putting them right would make the lookup miss.
inline constexpr std::string_view Tex_RecruitResult = "texture/RecuritResult";

/// The family of effects that share a bundle: "FX_Hit_Big" belongs to "FX_Hit".
std::string EffectGroup(std::string_view fileName);

/// The same for sounds, with three parts.
std::string SoundGroup(std::string_view fileName);

}  // namespace BundleNames
