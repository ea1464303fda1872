#pragma once

#include "base/pointers.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/menu_enums.h"
#include "engine/scene/routine.h"

#include <functional>
#include <string>
#include <vector>

class CCharacterDeck;

// Each of these makes the bundles of some content present before it opens, asking the player first if there is
// anything to download. The continuation may run before the call returns, or later. Apart from the dungeon's scene,
// nothing is missing unless the game was installed with a partial download.
namespace CUtils {

/// Runs only on success.
using ReadyAction = std::function<void()>;
using ReadyCallback = std::function<void(bool isReady)>;

/// Whether bundles are fetched as they are needed rather than all at the start.
bool IsOnDemand();
void EnsureDungeonTestBundles(int dungeonId, ReadyAction ready);
void EnsureDungeonTestBundles(int dungeonId, ReadyCallback callback);
Routine EnsureDungeonTestBundlesAsync(int dungeonId, ReadyCallback callback);
void EnsureDungeonModeBundles(DUNGEON_MODE mode, ReadyAction ready);

/// Opens a destination, after fetching its boss's dungeon if it has one.
void MoveWindowWithBossTestBundles(MENU_STATE menu);

void EnsureCharacterTestBundles(int characterId, ReadyAction ready);
void EnsureCharacterTestBundles(const std::vector<int>& characterIds, ReadyAction ready);
void EnsureCharacterTestBundles(const std::vector<int>& characterIds, ReadyCallback callback);
void EnsureCharacterTestBundles(const std::vector<int>& characterIds, bool cancelable, ReadyCallback callback);

/// The player cannot decline this one.
void EnsureAcquiredCharacterTestBundles(const std::vector<int>& characterIds, ReadyCallback callback);

void EnsureCostumeTestBundles(int costumeId, ReadyAction ready);
void EnsureAllCharacterBundles(ReadyAction ready);
void EnsurePvpMatchCharacterBundles(const std::string& matchId, ReadyAction ready);
void EnsureSupporterCharacterBundles(const Shared<CCharacterDeck>& deck, ReadyAction ready);
void EnsureSupporterCharacterBundles(const Shared<CCharacterDeck>& deck, ReadyCallback callback);
void EnsureSkillPracticeTestBundles(int characterId, int sceneId, int spawnGroupId, ReadyAction ready);
void EnsureLobbyTestBundles(int lobbyId, ReadyAction ready);

/// A video that was declined or failed is not asked for again until `ClearDeclinedRecruitVideos`.
void EnsureRecruitVideo(const std::string& fileName, ReadyAction ready);
void ClearDeclinedRecruitVideos();

bool IsCharacterTestBundlesReady(int characterId);
std::vector<std::string> GetCharacterTestBundleNames(int characterId);

/// The model that stands for a character in battle. 0 means no costume, or no fusion.
int GetBattleModelID(int characterId, int costumeId, int fusionCharacterId);

std::vector<std::string> GetDungeonBundleNames(int dungeonId);
bool CheckDownloadedScene(int dungeonId);
void EnsureDungeonScene(int dungeonId, ReadyAction ready);
void EnsureDungeonScene(int dungeonId, ReadyCallback callback);
Routine EnsureDungeonSceneAsync(int dungeonId, ReadyCallback callback);

}  // namespace CUtils
