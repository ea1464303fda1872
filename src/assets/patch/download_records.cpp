/*
 * Remembers which game content has been downloaded and turns a request for such content into a
 * request for bundles. The download map lists bundle names by content id, and a preference key
 * holds a signature of the files behind them. For a single id, a matching signature or a missing
 * list means that nothing has to be fetched for it; otherwise its names go to Ensure, and the
 * signature is written once that succeeds. Signatures are computed from the manifest, so a record
 * lapses by itself when a file name changes. The same lookups tell the patch road which bundles
 * belong to what the player owns.
 */
#include "assets/bundles/bundle_resources.h"
#include "assets/patch/download_manager.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "base/strings.h"
#include "base/unicode.h"
#include "data/characters/character_tables.h"
#include "data/items/item_tables.h"
#include "engine/io/preferences.h"
#include "foundation/debug.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/lobby_custom.h"
#include "player/player.h"

#include <charconv>
#include <set>

namespace {

// These look like asset paths but serve as section names: LoadBundleMap passes them to
// GetDownloadMapSection to pick one part of the download map.
constexpr auto AreaMapPath = "AssetBundleTest/area_bundle_map";
constexpr auto SideStoryMapPath = "AssetBundleTest/sidestory_bundle_map";
constexpr auto CharacterMapPath = "AssetBundleTest/character_bundle_map";
constexpr auto DungeonModeMapPath = "AssetBundleTest/dungeon_mode_bundle_map";
constexpr auto EventChallengeMapPath = "AssetBundleTest/event_challenge_bundle_map";
constexpr auto LobbyMapPath = "AssetBundleTest/lobby_bundle_map";

using NameList = CBundleDownloadManager::NameList;

// A null list adds nothing, so the result of a failed lookup can be passed straight in. The set
// drops names that several contents share.
void AddNames(OrderedSet<std::string>& set, const NameList* names) {
    if (!names) return;
    for (const std::string& name : *names) set.insert(name);
}

// The whole text must be a number: "101" gives 101, while "101a" stops at the "a" and gives
// nothing, as do an empty text and a number too large for an int.
std::optional<int> ParseId(std::string_view text) {
    int id = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), id);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
    return id;
}

/// One line of a content request's story: its start, why it needs nothing, or its result.
void LogStep(std::string_view operation, std::string_view what, std::string_view step) {
    CDebug::LogWarning(Format("[{0}] {1} - {2}", operation, what, step));
}

/// A request that needs nothing answers at once.
void Skip(std::string_view operation, std::string_view what, std::string_view why,
          const std::function<void(bool)>& callback) {
    // The callback runs before the request returns, so a caller must be ready for its answer while
    // still inside the Ensure call.
    LogStep(operation, what, why);
    if (callback) callback(true);
}

// Both reasons end in a true answer: content that is recorded, or that has no list, does not hold
// the player back.
constexpr auto Recorded = "기록이 그대로라 건너뜀";
constexpr auto NotListed = "목록에 없어 건너뜀";

std::function<void(bool)> Logged(std::string operation, std::string what, std::function<void(bool)> then,
                                 std::function<void()> record) {
    // The closure keeps its own copies because the answer may come long after the request
    // returned. The record is written before the callback runs, so a callback that checks the
    // content again already finds it recorded. A failed or cancelled request writes nothing and is
    // asked for again next time.
    return [operation, what, then, record](bool ready) {
        LogStep(operation, what, Format("결과: {0}", ready ? "보유/다운로드 완료" : "실패 또는 취소"));
        if (ready && record) record();
        if (then) then(ready);
    };
}

}  // namespace

// The group names are the keys of the dungeon mode section and part of the preference key, so
// renaming one loses both its list and its existing records.
const OrderedMap<std::string, NameList>& CBundleDownloadManager::DungeonModeGroups() {
    static const OrderedMap<std::string, NameList> groups{
        {"GUILD", {"DM_GUILD_DUNGEON", "DM_GUILD_RAID_SUB_BOSS", "DM_GUILD_RAID_MAIN_BOSS"}},
        {"EXPLORATION", {"DM_EXPLORATION_NORMAL", "DM_EXPLORATION_SPOT_BOSS", "DM_EXPLORATION_MAIN_BOSS"}},
        {"ADVENTURE", {"DM_ADVENTURE_MISSION", "DM_ADVENTURE_CHALLENGE"}},
        {"IRREGULAR", {"DM_IRREGULAR_CHASE", "DM_IRREGULAR_INFILTRATE"}},
        {"MONAD", {"DM_MONAD_BATTLE_1", "DM_MONAD_BATTLE_2"}},
    };
    return groups;
}

// Maps "DM_GUILD_RAID_SUB_BOSS" to "GUILD", so all modes of a group share one list and one record.
// A name found in no group comes back unchanged, which is why "GUILD" itself can be passed too and
// why callers may convert twice without harm.
std::string CBundleDownloadManager::GetDungeonModeGroupName(const std::string& mode) {
    for (const auto& [group, modes] : DungeonModeGroups()) {
        if (std::ranges::find(modes, mode) != modes.end()) return group;
    }
    return mode;
}

// Signatures and records

Shared<BundleManifest> CBundleDownloadManager::SignatureManifest() const {
    // The manifest in use goes first. The manager's own field is the fallback, and it is null
    // while a new manifest is being fetched.
    if (const Shared<BundleManifest> held = CurrentManifest()) return held;
    return manifest;
}

// Identifies the exact files behind a list of bundles, dependencies included, as a count and a
// hash such as "3-" followed by 16 hex digits. The result is empty when there is no list, no
// manifest, or no name that the manifest knows; the record methods take that as "cannot tell".
std::string CBundleDownloadManager::GetBundleSetSignature(const NameList* names) const {
    const Shared<BundleManifest> signed_ = SignatureManifest();
    if (!names || !signed_) return "";

    // The set sorts the file names and drops dependencies shared by several bundles, so the
    // signature does not depend on the order of the list. The order is that of UTF-16 units, and
    // changing it would invalidate stored signatures.
    std::set<std::u16string> files;
    for (const std::string& name : *names) {
        // Names the manifest lacks are left out instead of failing the whole list, so the
        // remaining bundles can still be recorded.
        if (name.empty() || !signed_->GetBundleInfo(name)) continue;
        for (const auto& [bundle, info] : signed_->GetBundleInfoAndDependencies(name))
            files.insert(ToUtf16(info.filename));
    }
    if (files.empty()) return "";

    // FNV-1a over the names' UTF-16 units, each name closed by a "/".
    constexpr uint64_t prime = 1099511628211ull;
    uint64_t hash = 14695981039346656037ull;
    for (const std::u16string& file : files) {
        for (const char16_t unit : file) hash = (hash ^ uint64_t(unit)) * prime;
        // The closing "/" keeps name boundaries in the hash: without it, "ab" and "c" would feed
        // in the same units as "a" and "bc".
        hash = (hash ^ 0x2F) * prime;
    }
    std::string hex(16, '0');
    // Fills the text from its last digit backwards, four bits at a time, so leading zeros stay and
    // the hash part is always 16 characters long.
    for (int digit = 15; digit >= 0; --digit, hash >>= 4) hex[size_t(digit)] = "0123456789abcdef"[hash & 0xF];
    return Format("{0}-{1}", files.size(), hex);
}

bool CBundleDownloadManager::IsDownloadRecorded(const std::string& key, const NameList* names) const {
    const std::string signature = GetBundleSetSignature(names);
    // An empty signature never counts as recorded. Without that test, an empty stored value would
    // equal it and content that cannot be identified would pass as downloaded.
    return !signature.empty() && Preferences().GetString(key) == signature;
}

// Writes nothing when the signature is empty, so an earlier record survives a moment without a
// manifest, and ids without a list can be passed in freely.
void CBundleDownloadManager::SetDownloadRecorded(const std::string& key, const NameList* names) const {
    const std::string signature = GetBundleSetSignature(names);
    if (!signature.empty()) Preferences().SetString(key, signature);
}

// Copies the section into the cache at the first success and answers from there afterwards. A
// missing or empty section is not remembered, so the next call looks again and logs again. The
// returned pointer leads into the cache and is good only as long as the cache is left alone.
const CDownloadMapData::Section* CBundleDownloadManager::LoadBundleMap(BundleMap& cache,
                                                                       std::string_view resourcePath) {
    if (cache) return &*cache;
    const CDownloadMapData::Section* section = GetDownloadMapSection(resourcePath);
    if (!section || section->empty()) {
        CDebug::LogWarning("LoadBundleMap - downloadmap.json 에서 '" + std::string(resourcePath) +
                           "' 를 찾을 수 없습니다.");
        return nullptr;
    }
    cache = *section;
    return &*cache;
}

// Null means either that the section is missing or that the id is not in it. The id gets no
// warning here, which suits the checks that run often; FindContentNames adds one for requests.
const NameList* CBundleDownloadManager::GetMapBundleNames(BundleMap& cache, std::string_view resourcePath,
                                                          const std::string& key) {
    const CDownloadMapData::Section* section = LoadBundleMap(cache, resourcePath);
    if (!section) return nullptr;
    const auto found = section->find(key);
    return found == section->end() ? nullptr : &found->second;
}

const NameList* CBundleDownloadManager::FindContentNames(BundleMap& cache, std::string_view resourcePath,
                                                         const std::string& key) {
    const NameList* names = GetMapBundleNames(cache, resourcePath, key);
    if (!names) {
        CDebug::LogWarning("EnsureByMapId - '" + std::string(resourcePath) + "' 에서 id '" + key +
                           "' 를 찾을 수 없습니다.");
    }
    return names;
}

// Also false for an area without a list, since its signature is empty. The requests below
// therefore look the list up again to tell "not recorded" from "not listed".
bool CBundleDownloadManager::IsAreaBundleDownloaded(int id) {
    const std::string key = std::to_string(id);
    return IsDownloadRecorded(PrefKeyAreaDownloadedPrefix + key, GetMapBundleNames(m_AreaBundleMap, AreaMapPath, key));
}

bool CBundleDownloadManager::IsSideStoryBundleDownloaded(int id) {
    const std::string key = std::to_string(id);
    return IsDownloadRecorded(PrefKeySideStoryDownloadedPrefix + key,
                              GetMapBundleNames(m_SideStoryBundleMap, SideStoryMapPath, key));
}

bool CBundleDownloadManager::IsCharacterBundleDownloaded(int id) {
    const std::string key = std::to_string(id);
    return IsDownloadRecorded(PrefKeyCharacterDownloadedPrefix + key,
                              GetMapBundleNames(m_CharacterBundleMap, CharacterMapPath, key));
}

// Accepts a mode or a group. The record belongs to the group, so fetching one mode marks its
// sister modes as well.
bool CBundleDownloadManager::IsDungeonModeBundleDownloaded(const std::string& modeOrGroup) {
    const std::string group = GetDungeonModeGroupName(modeOrGroup);
    return IsDownloadRecorded(PrefKeyDungeonModeDownloadedPrefix + group,
                              GetMapBundleNames(m_DungeonModeBundleMap, DungeonModeMapPath, group));
}

void CBundleDownloadManager::SetAreaBundleDownloaded(int id) {
    const std::string key = std::to_string(id);
    SetDownloadRecorded(PrefKeyAreaDownloadedPrefix + key, GetMapBundleNames(m_AreaBundleMap, AreaMapPath, key));
}

void CBundleDownloadManager::SetSideStoryBundleDownloaded(int id) {
    const std::string key = std::to_string(id);
    SetDownloadRecorded(PrefKeySideStoryDownloadedPrefix + key,
                        GetMapBundleNames(m_SideStoryBundleMap, SideStoryMapPath, key));
}

void CBundleDownloadManager::SetCharacterBundleDownloaded(int id) {
    const std::string key = std::to_string(id);
    SetDownloadRecorded(PrefKeyCharacterDownloadedPrefix + key,
                        GetMapBundleNames(m_CharacterBundleMap, CharacterMapPath, key));
}

void CBundleDownloadManager::SetDungeonModeBundleDownloaded(const std::string& modeOrGroup) {
    const std::string group = GetDungeonModeGroupName(modeOrGroup);
    SetDownloadRecorded(PrefKeyDungeonModeDownloadedPrefix + group,
                        GetMapBundleNames(m_DungeonModeBundleMap, DungeonModeMapPath, group));
}

// Replaces the contents of names in either case: when the character is not listed, names is left
// empty and the answer is false.
bool CBundleDownloadManager::TryGetCharacterBundleNames(int characterId, NameList& names) {
    const NameList* found = GetMapBundleNames(m_CharacterBundleMap, CharacterMapPath, std::to_string(characterId));
    names = found ? *found : NameList{};
    return found != nullptr;
}

// Gives the characters shown in a special lobby, without zeros and duplicates: a list of 0, 12,
// 12, 30 yields 12 and 30. An unknown lobby or one of another type yields nothing.
std::vector<int> CBundleDownloadManager::GetLobbySpecialCharacterIds(int lobbyId) {
    const Row<CLobbyCustomResourceTemplet> lobby = ItemTables::Instance().GetLobbyCustomResourceTemplet(lobbyId);
    if (!lobby || lobby->Type != LobbyCustomResourceType::LRT_SPECIAL) return {};
    OrderedSet<int> ids;
    for (const int id : lobby->SpecialCharacterIDsList) {
        if (id != 0) ids.insert(id);
    }
    return {ids.begin(), ids.end()};
}

// Content requests

void CBundleDownloadManager::EnsureContent(std::string operation, std::string what, std::string key,
                                           const NameList* names, EnsureCallback callback) {
    // Callers must have ruled out a null list. The copy is what gets recorded later, when the
    // pointer into the map may no longer be good; the signature itself is computed at that moment,
    // from the manifest then in use.
    const NameList list = *names;
    Ensure(list, true,
           Logged(operation, what, std::move(callback), [this, key, list] { SetDownloadRecorded(key, &list); }));
}

void CBundleDownloadManager::EnsureByAreaId(int areaId, EnsureCallback callback) {
    constexpr auto operation = "EnsureByAreaId";
    const std::string id = std::to_string(areaId);
    const std::string what = "AreaID=" + id;
    LogStep(operation, what, "시작");
    // The record is tested before the list is looked up with a warning, so a request for content
    // that is already there stays free of lookup messages.
    if (IsAreaBundleDownloaded(areaId)) return Skip(operation, what, Recorded, callback);
    const NameList* names = FindContentNames(m_AreaBundleMap, AreaMapPath, id);
    if (!names) return Skip(operation, what, NotListed, callback);
    EnsureContent(operation, what, PrefKeyAreaDownloadedPrefix + id, names, std::move(callback));
}

void CBundleDownloadManager::EnsureBySideStoryId(int sideStoryId, EnsureCallback callback) {
    constexpr auto operation = "EnsureBySideStoryId";
    const std::string id = std::to_string(sideStoryId);
    const std::string what = "SideStoryID=" + id;
    LogStep(operation, what, "시작");
    if (IsSideStoryBundleDownloaded(sideStoryId)) return Skip(operation, what, Recorded, callback);
    const NameList* names = FindContentNames(m_SideStoryBundleMap, SideStoryMapPath, id);
    if (!names) return Skip(operation, what, NotListed, callback);
    EnsureContent(operation, what, PrefKeySideStoryDownloadedPrefix + id, names, std::move(callback));
}

void CBundleDownloadManager::EnsureByCharacterId(int characterId, EnsureCallback callback) {
    constexpr auto operation = "EnsureByCharacterId";
    const std::string id = std::to_string(characterId);
    const std::string what = "CharacterID=" + id;
    LogStep(operation, what, "시작");
    if (IsCharacterBundleDownloaded(characterId)) return Skip(operation, what, Recorded, callback);
    const NameList* names = FindContentNames(m_CharacterBundleMap, CharacterMapPath, id);
    if (!names) return Skip(operation, what, NotListed, callback);
    EnsureContent(operation, what, PrefKeyCharacterDownloadedPrefix + id, names, std::move(callback));
}

void CBundleDownloadManager::EnsureByDungeonMode(const std::string& mode, EnsureCallback callback) {
    constexpr auto operation = "EnsureByDungeonMode";
    const std::string group = GetDungeonModeGroupName(mode);
    const std::string what = "Mode=" + mode + ", Group=" + group;
    LogStep(operation, what, "시작");
    // An empty mode is let through before any lookup, since it would otherwise search the map and
    // the preferences under an empty group name.
    if (mode.empty()) return Skip(operation, what, "모드가 없어 건너뜀", callback);
    if (IsDungeonModeBundleDownloaded(mode)) return Skip(operation, what, Recorded, callback);
    const NameList* names = FindContentNames(m_DungeonModeBundleMap, DungeonModeMapPath, group);
    if (!names) return Skip(operation, what, NotListed, callback);
    EnsureContent(operation, what, PrefKeyDungeonModeDownloadedPrefix + group, names, std::move(callback));
}

void CBundleDownloadManager::EnsureByEventChallengeDungeonId(int dungeonId, EnsureCallback callback) {
    constexpr auto operation = "EnsureByEventChallengeDungeonId";
    const std::string id = std::to_string(dungeonId);
    const std::string what = "DungeonID=" + id;
    LogStep(operation, what, "시작");
    // Uses the quiet lookup, so a dungeon that has no list goes on without the warning about its
    // id that the other single requests log.
    const NameList* names = GetMapBundleNames(m_EventChallengeBundleMap, EventChallengeMapPath, id);
    if (!names) return Skip(operation, what, "목록이 없어 확인 없이 진행", callback);
    const std::string key = PrefKeyEventChallengeDownloadedPrefix + id;
    if (IsDownloadRecorded(key, names)) return Skip(operation, what, Recorded, callback);
    EnsureContent(operation, what, key, names, std::move(callback));
}

// Joins several characters into one bundle request with one answer. Zeros, duplicates and
// characters already recorded drop out first: of 5, 0, 5 and 7 with nothing recorded, 5 and 7
// remain, though the start is logged with the 4 ids that were asked for.
void CBundleDownloadManager::EnsureByCharacterIds(const std::vector<int>& ids, bool cancelable,
                                                  EnsureCallback callback) {
    constexpr auto operation = "EnsureByCharacterIds";
    const std::string asked = Format("{0}명", ids.size());
    LogStep(operation, asked, "시작");
    OrderedSet<int> remaining;
    for (const int id : ids) {
        if (id != 0 && !IsCharacterBundleDownloaded(id)) remaining.insert(id);
    }
    if (remaining.empty()) return Skip(operation, asked, "받을 캐릭터가 없어 건너뜀", callback);

    OrderedSet<std::string> names;
    for (const int id : remaining) {
        const NameList* found = GetMapBundleNames(m_CharacterBundleMap, CharacterMapPath, std::to_string(id));
        if (!found)
            CDebug::LogWarning(
                Format("[EnsureByCharacterIds] character_bundle_map 에서 id '{0}' 를 찾을 수 없습니다.", id));
        AddNames(names, found);
    }
    // Ids without a list are kept here as well. That does no harm, because their signature is
    // empty and SetCharacterBundleDownloaded then writes nothing.
    const std::vector<int> recorded(remaining.begin(), remaining.end());
    Ensure(NameList(names.begin(), names.end()), cancelable,
           Logged(operation, Format("{0}명", recorded.size()), std::move(callback), [this, recorded] {
               for (const int id : recorded) SetCharacterBundleDownloaded(id);
           }));
}

// Asks for the bundles of every listed character without looking at the single records; on success
// each character is recorded. A missing section counts as nothing to fetch and is answered with
// true.
void CBundleDownloadManager::EnsureAllCharacters(EnsureCallback callback) {
    constexpr auto operation = "EnsureAllCharacters";
    LogStep(operation, "All", "시작");
    const CDownloadMapData::Section* section = LoadBundleMap(m_CharacterBundleMap, CharacterMapPath);
    if (!section) {
        CDebug::LogWarning("[EnsureAllCharacters] character_bundle_map 을 찾을 수 없습니다.");
        return callback ? callback(true) : void();
    }
    OrderedSet<std::string> names;
    std::vector<int> ids;
    for (const auto& [key, list] : *section) {
        AddNames(names, &list);
        // A key that is not a plain number still contributes its bundles, but there is no id under
        // which it could be recorded.
        if (const std::optional<int> id = ParseId(key)) ids.push_back(*id);
    }
    Ensure(NameList(names.begin(), names.end()), true,
           Logged(operation, Format("{0}명", ids.size()), std::move(callback), [this, ids] {
               for (const int id : ids) SetCharacterBundleDownloaded(id);
               Preferences().Save();
           }));
}

// A lobby needs its own bundles and, if it is a special one, those of its characters. Each part is
// checked on its own and whatever is lacking goes into one request, so a lobby that is already
// recorded can still cause a download for a single character.
void CBundleDownloadManager::EnsureByLobbyId(int lobbyId, EnsureCallback callback) {
    constexpr auto operation = "EnsureByLobbyId";
    const std::string id = std::to_string(lobbyId);
    const std::string what = "LobbyID=" + id;
    LogStep(operation, what, "시작");
    const std::string key = PrefKeyLobbyDownloadedPrefix + id;
    const NameList* scenes = GetMapBundleNames(m_LobbyBundleMap, LobbyMapPath, id);

    OrderedSet<std::string> names;
    const bool lobbyNeeded = scenes && !IsDownloadRecorded(key, scenes);
    if (lobbyNeeded) AddNames(names, scenes);
    std::vector<int> specials;
    for (const int special : GetLobbySpecialCharacterIds(lobbyId)) {
        if (IsCharacterBundleDownloaded(special)) continue;
        const NameList* found = GetMapBundleNames(m_CharacterBundleMap, CharacterMapPath, std::to_string(special));
        if (!found) {
            CDebug::LogWarning(
                Format("[EnsureByLobbyId] character_bundle_map 에서 스페셜 로비 캐릭터 id '{0}' 를 찾을 수 없습니다.",
                       special));
            continue;
        }
        AddNames(names, found);
        specials.push_back(special);
    }
    if (names.empty()) return Skip(operation, what, "받을 것이 없어 건너뜀", callback);

    // Filled even if the lobby was already recorded. Writing the record again then stores the
    // signature of the same list.
    const NameList lobbyNames = scenes ? *scenes : NameList{};
    Ensure(NameList(names.begin(), names.end()), true,
           Logged(operation, what, std::move(callback), [this, key, lobbyNames, specials] {
               if (!lobbyNames.empty()) SetDownloadRecorded(key, &lobbyNames);
               for (const int special : specials) SetCharacterBundleDownloaded(special);
           }));
}

// What the patch road needs

OrderedSet<std::string> CBundleDownloadManager::CollectOwnedCharacterBundleNames() {
    OrderedSet<std::string> names;
    // Ids missing from the character section are passed over silently, because AddNames ignores a
    // null list.
    const auto add = [&](int id) {
        AddNames(names, GetMapBundleNames(m_CharacterBundleMap, CharacterMapPath, std::to_string(id)));
    };
    int characters = 0, fusions = 0, costumes = 0;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) {
        if (!character) continue;
        ++characters;
        const int id = character->ID();
        add(id);
        if (character->FusionCharID != 0) ++fusions, add(character->FusionCharID);
        for (const auto& costume : CharacterTables::Instance().GetCharCostumeTempletList(id)) {
            // The costume being worn counts even if the costume inventory does not list it; any
            // other must be owned.
            if (costume->ID != character->CostumeID && !CPlayer::CharacterCostume().IsHaveCostume(costume->ID))
                continue;
            ++costumes;
            add(costume->GetModelNameID(id));
            // A fused character needs each costume in both forms. With a fusion and two costumes,
            // one character makes six lookups: two for the bodies and four for the costumes.
            if (character->FusionCharID != 0) add(costume->GetModelNameID(character->FusionCharID));
        }
    }
    CDebug::Log(
        Format("CollectOwnedCharacterBundleNames : 보유 캐릭터 {0}명(코어융합 {1}개, 코스튬 {2}개) - 번들 {3}개를 "
               "최초 다운로드 대상에 추가",
               characters, fusions, costumes, names.size()));
    return names;
}

OrderedSet<std::string> CBundleDownloadManager::CollectOwnedLobbyBundleNames() {
    OrderedSet<std::string> names;
    const CLobbyCustom& custom = CPlayer::LobbyCustom();
    // Lobby ids come from three places: the list of lobbies, the saved presets and the layout
    // being held temporarily. The set makes a lobby that appears in more than one of them count
    // once.
    OrderedSet<int> lobbies(custom.m_LobbyResourceList.begin(), custom.m_LobbyResourceList.end());
    for (const auto& preset : custom.m_LobbyCustomDataPresets) {
        if (preset) lobbies.insert(preset->m_SelectBGOID);
    }
    if (custom.m_LobbyCustomDataTemp) lobbies.insert(custom.m_LobbyCustomDataTemp->m_SelectBGOID);

    int entries = 0, specials = 0, figures = 0;
    for (const int lobby : lobbies) {
        if (const NameList* found = GetMapBundleNames(m_LobbyBundleMap, LobbyMapPath, std::to_string(lobby)))
            ++entries, AddNames(names, found);
        // A character special to two lobbies is counted twice in the log, while its bundle names
        // enter the set once.
        for (const int special : GetLobbySpecialCharacterIds(lobby)) {
            if (const NameList* found =
                    GetMapBundleNames(m_CharacterBundleMap, CharacterMapPath, std::to_string(special)))
                ++specials, AddNames(names, found);
        }
    }
    OrderedSet<int> figureIds;
    for (const int figure : custom.m_LobbyFigureList) {
        // The set serves only to skip repeated figures, so that a missing one is warned about
        // once.
        if (figure == 0 || !figureIds.insert(figure).second) continue;
        const NameList* found = GetMapBundleNames(m_CharacterBundleMap, CharacterMapPath, std::to_string(figure));
        if (!found) {
            CDebug::LogWarning(Format(
                "CollectOwnedLobbyBundleNames : character_bundle_map 에서 로비 피규어 id '{0}' 를 찾을 수 없습니다.",
                figure));
            continue;
        }
        ++figures, AddNames(names, found);
    }
    CDebug::Log(
        Format("CollectOwnedLobbyBundleNames : 로비 {0}개(맵 {1}개, 스페셜 캐릭터 {2}개, 피규어 {3}개) - 번들 {4}개",
               lobbies.size(), entries, specials, figures, names.size()));
    return names;
}

// Records the initial areas and characters named by the download map. Nothing here checks that
// their files exist, so it must run only after the patch has finished its list, as PatchDownload
// does.
void CBundleDownloadManager::SeedDownloadedFromDownloadMap() {
    if (!m_DownloadMap) return;
    const std::vector<int> areas = m_DownloadMap->initialAreaIds;
    const std::vector<int> characters = m_DownloadMap->initialCharacterIds;
    for (const int id : areas) SetAreaBundleDownloaded(id);
    for (const int id : characters) SetCharacterBundleDownloaded(id);
    if (areas.empty() && characters.empty()) return;
    // The records are written one by one above and saved together here. The counts in the log are
    // those of the map, including ids whose record could not be written.
    Preferences().Save();
    CDebug::Log(Format("SeedDownloadedFromDownloadMap : AreaID {0}개, CharacterID {1}개 다운로드 완료로 표시",
                       areas.size(), characters.size()));
}
