/*
 * Runs a caller's action once the asset bundles it needs are there, asking the download manager
 * for them if necessary. The Ensure functions turn a dungeon, character, costume, deck, match or
 * video into bundle names or model ids and pass these to the request helpers. A ReadyAction runs
 * only on success, while a ReadyCallback is told true or false; OnSuccess turns the first into the
 * second, and AfterPause delays a success. The state kept here is the set of declined recruit
 * videos.
 */
#include "foundation/bundle_readiness.h"

#include "assets/bundle_names.h"
#include "assets/patch/download_manager.h"
#include "base/ordered_set.h"
#include "base/strings.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "features/arena/match_data.h"
#include "features/arena/pvp_manager.h"
#include "foundation/common_define.h"
#include "foundation/singleton.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"

#include <set>

namespace CUtils {

namespace {

using BundleList = std::vector<std::string>;

// Holds full bundle names, as BundleIn builds them, of videos whose request came back without
// success. EnsureRecruitVideo does not ask for these again until the set is cleared.
std::set<std::string> s_DeclinedRecruitVideos;
// Defined after the set on purpose: within a source file statics are built in order and destroyed
// in reverse, so the set exists for as long as the hook does.
const ResetHook s_ForgetDeclinedVideos(ClearDeclinedRecruitVideos);

CBundleDownloadManager& Downloads() { return *CBundleDownloadManager::Instance(); }

bool AreBundlesReady(const BundleList& names) { return Downloads().IsReady(names); }

bool IsCharacterDownloaded(int characterId) { return Downloads().IsCharacterBundleDownloaded(characterId); }

void RequestBundles(const BundleList& names, const ReadyCallback& answer) { Downloads().Ensure(names, answer); }

void RequestCharacters(const std::vector<int>& ids, bool cancelable, const ReadyCallback& answer) {
    Downloads().EnsureByCharacterIds(ids, cancelable, answer);
}

void RequestDungeonMode(DUNGEON_MODE mode, const ReadyCallback& answer) {
    Downloads().EnsureByDungeonMode(EnumName(mode), answer);
}

// The first match wins: area, then side story, then event challenge, then the dungeon's mode. A
// dungeon with AreaID 3 and SideStoryID 7 requests area 3 only.
void RequestDungeon(const CDungeonTemplet& dungeon, const ReadyCallback& answer) {
    if (dungeon.AreaID != 0) return Downloads().EnsureByAreaId(dungeon.AreaID, answer);
    if (dungeon.SideStoryID != 0) return Downloads().EnsureBySideStoryId(dungeon.SideStoryID, answer);
    if (dungeon.DungeonMode == DUNGEON_MODE::DM_EVENT_CHALLENGE)
        return Downloads().EnsureByEventChallengeDungeonId(dungeon.ID, answer);
    RequestDungeonMode(dungeon.DungeonMode, answer);
}

/// The computer's characters, or the battle models of the characters that the match describes.
std::vector<int> MatchModelIds(const std::string& matchId) {
    const auto match = CPVPManager::Instance().GetMatchData(matchId, false);
    // An unknown match gives an empty list, which EnsureModels answers with success, so the
    // caller's action still runs.
    if (!match) return {};

    std::vector<int> ids;
    if (match->type == PVP_MATCH_TYPE::PMT_NPC) {
        if (const auto deck = CPlayer::Deck().GetPVPNPCEnemyDeck(match->UserUID)) {
            for (const auto& character : deck->GetCharacterDataList()) {
                // Computer characters are listed by plain id; costume and fusion count only for
                // the characters of the other match types.
                if (character) ids.push_back(character->ID());
            }
        }
        return ids;
    }
    for (const auto& character : match->ExCharInfo) {
        if (character)
            ids.push_back(GetBattleModelID(character->CharID, character->CostumeID, character->FusionCharID));
    }
    return ids;
}

int BattleModelOf(const CCharacterData& character) {
    return GetBattleModelID(character.ID(), character.CostumeID, character.FusionCharID);
}

/// The battle models of a computer's deck, or else of the deck's supporter.
std::vector<int> BorrowedModelIds(const CCharacterDeck& deck) {
    std::vector<int> ids;
    if (deck.IsNPCDeck()) {
        for (const auto& character : deck.GetCharacterDataList()) {
            if (character) ids.push_back(BattleModelOf(*character));
        }
        return ids;
    }
    // No supporter means nothing borrowed; the empty list then counts as ready.
    if (deck.SupporterCharUID == 0) return ids;
    if (const auto supporter = deck.GetCharacterDataByUID(deck.SupporterCharUID, true))
        ids.push_back(BattleModelOf(*supporter));
    return ids;
}

// Gives the first dungeon of the first open event boss, or the dungeon of the current world boss
// league. 0 means that the menu has no boss dungeon to prepare.
int BossDungeonId(MENU_STATE menu) {
    if (menu == MENU_STATE::EVENT_BOSS_DUNGEON) {
        const auto bosses = EventDungeonTables::Instance().GetOpenEventBossDungeonTemplets();
        if (!bosses.empty() && !bosses.front()->DungeonIDList.empty()) return bosses.front()->DungeonIDList.front();
    }
    if (menu == MENU_STATE::WORLD_BOSS) {
        if (const auto league = CPlayer::WorldBoss().m_CurrentLeagueTemplet) return league->DungeonID;
    }
    return 0;
}

// A failure is dropped without a word to the caller. The action is called unchecked, so it must
// not be empty; the callers in this file test it first.
ReadyCallback OnSuccess(ReadyAction ready) {
    return [ready = std::move(ready)](bool isReady) {
        if (isReady) ready();
    };
}

// The one place that allows an empty callback, so callers may pass none.
void Answer(const ReadyCallback& callback, bool isReady) {
    if (callback) callback(isReady);
}

// Takes the callback by value, as the caller has long returned when the pause is over.
Routine CoReadyAfterPause(ReadyCallback callback) {
    co_await WaitSeconds(0.2f);
    Answer(callback, true);
}

/// Success is passed on only when the download window has had time to close.
ReadyCallback AfterPause(ReadyCallback callback) {
    // A failure is answered straight away; only success waits the 0.2 seconds.
    return [callback = std::move(callback)](bool isReady) {
        if (isReady)
            Downloads().Run(CoReadyAfterPause(callback));
        else
            Answer(callback, false);
    };
}

void EnsureModels(const std::vector<int>& ids, bool cancelable, ReadyCallback callback) {
    // Nothing to fetch is a success, answered before this function returns, with neither a request
    // nor a pause.
    if (ids.empty()) return Answer(callback, true);
    RequestCharacters(ids, cancelable, AfterPause(std::move(callback)));
}

// Turns a callback-style function into a routine that can be awaited. It resumes only when
// `ensure` answers, so a function passed here has to call back on every path, its early returns
// included.
Routine CoAwaitDungeon(void (*ensure)(int, ReadyCallback), int dungeonId, ReadyCallback callback) {
    const Awaited<bool> answer;
    ensure(dungeonId, [answer](bool isReady) { answer.Set(isReady); });
    const bool isReady = co_await answer;
    Answer(callback, isReady);
}

// Bundle names are lower case throughout: "video" and "Intro_A" give "video/intro_a".
std::string BundleIn(std::string_view folder, std::string_view name) {
    return ToLowerAscii(Format("{0}/{1}", folder, name));
}

// Scene 12 needs "scenes/12" and "scenemap/12".
BundleList SceneBundles(int sceneId) { return {Format("scenes/{0}", sceneId), Format("scenemap/{0}", sceneId)}; }

// Gathers the practised character, the scene, the music and the spawned opponents into one list,
// so that they are requested together. Names may occur twice, as nothing here removes repeats.
BundleList SkillPracticeBundles(int characterId, int sceneId, int spawnGroupId) {
    BundleList names = GetCharacterTestBundleNames(characterId);
    const auto add = [&](const BundleList& more) { names.insert(names.end(), more.begin(), more.end()); };

    add(SceneBundles(sceneId));
    // The music comes from the fixed TEMP_DUNGEON_ID record, while the scene comes from the
    // caller's `sceneId`.
    if (const auto dungeon = StageTables::Instance().GetDungeonTemplet(CCommonDefine::TEMP_DUNGEON_ID)) {
        for (const std::string& music : dungeon->BGMList) {
            // An empty entry would otherwise become a name made of the folder alone.
            if (!music.empty()) names.push_back(BundleIn(BundleNames::Sound_Bgm, music));
        }
    }
    if (const auto spawn = CDungeonSpawnTempletContainer::Instance().GetSpawnTempletGroup(spawnGroupId)) {
        for (const int id : spawn->IDs) {
            if (id != 0) add(GetCharacterTestBundleNames(id));
        }
    }
    return names;
}

}  // namespace

// The gate for most requests here: when it is false, they count as ready without asking the
// download manager.
bool IsOnDemand() { return Downloads().IsUsingLocalManifest(); }

void EnsureDungeonTestBundles(int dungeonId, ReadyAction ready) {
    // Without an action there is nobody to serve, so no download is started either.
    if (ready) EnsureDungeonTestBundles(dungeonId, OnSuccess(std::move(ready)));
}

void EnsureDungeonTestBundles(int dungeonId, ReadyCallback callback) {
    const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(dungeonId);
    // An unknown dungeon counts as ready, so a missing record does not block the caller.
    if (!dungeon || !IsOnDemand()) return Answer(callback, true);
    RequestDungeon(*dungeon, AfterPause(std::move(callback)));
}

Routine EnsureDungeonTestBundlesAsync(int dungeonId, ReadyCallback callback) {
    // The parameter type of CoAwaitDungeon selects the ReadyCallback overload, the one that also
    // reports failure; with the other, a failed download would leave the routine waiting.
    return CoAwaitDungeon(EnsureDungeonTestBundles, dungeonId, std::move(callback));
}

void EnsureDungeonModeBundles(DUNGEON_MODE mode, ReadyAction ready) {
    if (!ready) return;
    // Here the action runs before this function returns; otherwise it runs later, so callers must
    // cope with both.
    if (!IsOnDemand()) return ready();
    RequestDungeonMode(mode, AfterPause(OnSuccess(std::move(ready))));
}

// A menu without a boss dungeon opens at once. For the others the window opens only on success;
// after a failed or cancelled download the player stays where they are.
void MoveWindowWithBossTestBundles(MENU_STATE menu) {
    const ReadyAction open = [menu] { CUIManager::MoveWindow(menu); };
    const int dungeonId = BossDungeonId(menu);
    if (dungeonId == 0) return open();
    EnsureDungeonTestBundles(dungeonId, open);
}

void EnsureCharacterTestBundles(int characterId, ReadyAction ready) {
    EnsureCharacterTestBundles(std::vector{characterId}, std::move(ready));
}

void EnsureCharacterTestBundles(const std::vector<int>& characterIds, ReadyAction ready) {
    if (ready) EnsureCharacterTestBundles(characterIds, true, OnSuccess(std::move(ready)));
}

void EnsureCharacterTestBundles(const std::vector<int>& characterIds, ReadyCallback callback) {
    EnsureCharacterTestBundles(characterIds, true, std::move(callback));
}

// The character overloads all end here. Only ids that are not 0 and not yet downloaded are
// requested, each once: 5, 0, 5, 8 with 8 already present leaves just 5. If none is left, the
// answer is an immediate success.
void EnsureCharacterTestBundles(const std::vector<int>& characterIds, bool cancelable, ReadyCallback callback) {
    if (!IsOnDemand()) return Answer(callback, true);

    OrderedSet<int> missing;
    for (const int id : characterIds) {
        if (id != 0 && !IsCharacterDownloaded(id)) missing.insert(id);
    }
    EnsureModels(std::vector(missing.begin(), missing.end()), cancelable, std::move(callback));
}

void EnsureAcquiredCharacterTestBundles(const std::vector<int>& characterIds, ReadyCallback callback) {
    // The same request with `cancelable` false, unlike the other overloads that choose the value
    // themselves.
    EnsureCharacterTestBundles(characterIds, false, std::move(callback));
}

void EnsureCostumeTestBundles(int costumeId, ReadyAction ready) {
    const Row<CCostumeTemplet> costume = CharacterTables::Instance().GetCostumeTemplet(costumeId);
    // An unknown costume becomes id 0, which the character request filters out, so the action
    // still runs.
    EnsureCharacterTestBundles(costume ? costume->GetModelNameID(costume->CharacterID) : 0, std::move(ready));
}

void EnsureAllCharacterBundles(ReadyAction ready) {
    if (!ready) return;
    if (!IsOnDemand()) return ready();
    Downloads().EnsureAllCharacters(AfterPause(OnSuccess(std::move(ready))));
}

void EnsurePvpMatchCharacterBundles(const std::string& matchId, ReadyAction ready) {
    if (!ready) return;
    if (!IsOnDemand()) return ready();
    EnsureModels(MatchModelIds(matchId), true, OnSuccess(std::move(ready)));
}

void EnsureSupporterCharacterBundles(const Shared<CCharacterDeck>& deck, ReadyAction ready) {
    if (ready) EnsureSupporterCharacterBundles(deck, OnSuccess(std::move(ready)));
}

void EnsureSupporterCharacterBundles(const Shared<CCharacterDeck>& deck, ReadyCallback callback) {
    // No deck means no borrowed characters, hence success.
    if (!deck || !IsOnDemand()) return Answer(callback, true);
    EnsureModels(BorrowedModelIds(*deck), true, std::move(callback));
}

void EnsureSkillPracticeTestBundles(int characterId, int sceneId, int spawnGroupId, ReadyAction ready) {
    if (!ready) return;
    if (!IsOnDemand()) return ready();

    const BundleList names = SkillPracticeBundles(characterId, sceneId, spawnGroupId);
    // Tested before the request, so that an action whose bundles are all present runs without the
    // pause that AfterPause adds.
    if (AreBundlesReady(names)) return ready();
    RequestBundles(names, AfterPause(OnSuccess(std::move(ready))));
}

void EnsureLobbyTestBundles(int lobbyId, ReadyAction ready) {
    if (!ready) return;
    if (!IsOnDemand()) return ready();
    Downloads().EnsureByLobbyId(lobbyId, AfterPause(OnSuccess(std::move(ready))));
}

// Calls `ready` only when the video can be played. An empty name or "0" means no video, and then
// nothing is called; the same goes for a video that was declined before.
void EnsureRecruitVideo(const std::string& fileName, ReadyAction ready) {
    if (!ready || fileName.empty() || fileName == "0") return;

    const std::string bundle = BundleIn("video", fileName);
    if (!IsOnDemand() || AreBundlesReady({bundle})) return ready();
    if (s_DeclinedRecruitVideos.contains(bundle)) return;

    RequestBundles({bundle}, AfterPause([bundle, ready](bool isReady) {
                       if (isReady) return ready();
                       // Reached on any unsuccessful answer. Remembering the name keeps the same
                       // download from being offered each time the video comes up.
                       s_DeclinedRecruitVideos.insert(bundle);
                   }));
}

void ClearDeclinedRecruitVideos() { s_DeclinedRecruitVideos.clear(); }

// Id 0 stands for no character and needs nothing.
bool IsCharacterTestBundlesReady(int characterId) {
    return characterId == 0 || !IsOnDemand() || AreBundlesReady(GetCharacterTestBundleNames(characterId));
}

std::vector<std::string> GetCharacterTestBundleNames(int characterId) {
    // The download manager's own list takes precedence; the names below are built from the
    // character tables only when it has none.
    if (BundleList listed; Downloads().TryGetCharacterBundleNames(characterId, listed)) return listed;

    const std::string model = std::to_string(MakeShared<CCharacterData>(characterId)->GetChracterModelID());
    BundleList names{
        BundleIn(BundleNames::Prefab_Character, CharacterTables::Instance().GetModelGroupBundleName(model))};
    const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(characterId);
    // Characters of type CT_PC need a second bundle besides the model group's prefab.
    if (character && character->Type == CHARACTER_TYPE::CT_PC)
        names.push_back(BundleIn(BundleNames::Character_PC, model));
    return names;
}

// A fusion character replaces the base character, and a costume is then applied to the result.
// Character 100 with fusion 250 and no costume gives 250; with a known costume it gives that
// costume's model for 250. An unknown costume is ignored.
int GetBattleModelID(int characterId, int costumeId, int fusionCharacterId) {
    const int base = fusionCharacterId != 0 ? fusionCharacterId : characterId;
    const Row<CCostumeTemplet> costume = CharacterTables::Instance().GetCostumeTemplet(costumeId);
    return costumeId != 0 && costume ? costume->GetModelNameID(base) : base;
}

std::vector<std::string> GetDungeonBundleNames(int dungeonId) {
    const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(dungeonId);
    return dungeon ? SceneBundles(dungeon->SceneID) : BundleList();
}

bool CheckDownloadedScene(int dungeonId) {
    const BundleList names = GetDungeonBundleNames(dungeonId);
    // An unknown dungeon has no names and counts as downloaded, matching EnsureDungeonScene below.
    return names.empty() || AreBundlesReady(names);
}

void EnsureDungeonScene(int dungeonId, ReadyAction ready) {
    if (ready) EnsureDungeonScene(dungeonId, OnSuccess(std::move(ready)));
}

// Unlike the dungeon request above, this one covers just the two scene bundles. It does not
// consult IsOnDemand and passes the answer on without a pause.
void EnsureDungeonScene(int dungeonId, ReadyCallback callback) {
    const BundleList names = GetDungeonBundleNames(dungeonId);
    if (names.empty()) return Answer(callback, true);
    RequestBundles(names, [callback](bool isReady) { Answer(callback, isReady); });
}

Routine EnsureDungeonSceneAsync(int dungeonId, ReadyCallback callback) {
    // As with the other routine, the ReadyCallback overload is chosen, so a failure also resumes
    // the waiting caller.
    return CoAwaitDungeon(EnsureDungeonScene, dungeonId, std::move(callback));
}

}  // namespace CUtils
