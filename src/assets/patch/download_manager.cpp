/*
 * Keeps the bookkeeping of the patch: the state shown to the view, the selected bundle list, the
 * cached manifest and download map, and the question of which bundles are missing. The manifest
 * and the map are each stored beside a small ETag record, and a failed read or write ends in a
 * warning and an empty result. ApplyDownloadMap fills the map that GetDownloadMapSection reads; if
 * the map names an initial download, it also sets the flag that changes how GetMissingBundleInfos
 * checks for files. IsReady and GetDownloadSize both rest on that missing list, which needs a
 * manifest held by the resource manager.
 */
#include "assets/patch/download_manager.h"

#include "assets/built_in.h"
#include "assets/bundles/bundle_resources.h"
#include "assets/bundles/storage.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "base/json.h"
#include "base/strings.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "foundation/debug.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

namespace {

/// Server words that become part of a local file name must not lead anywhere else. An empty one is no harm.
bool IsPlainNamePart(std::string_view name) {
    // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative
    // there and count as control characters.
    const auto isForbidden = [](char c) { return c == '/' || c == '\\' || uint8_t(c) < ' '; };
    // Two dots in a row are refused anywhere in the name, so "1.2.3" passes and "1..2" does not.
    return name != "." && !Contains(name, "..") && std::ranges::none_of(name, isForbidden);
}

void RemoveIfExists(const std::string& path) {
    // The overload with an error code reports a failure there instead of throwing, so a file that
    // cannot be removed does not stop the caller.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

template <class Section>
size_t CountOf(const std::optional<Section>& section) {
    return section ? section->size() : 0;
}

}  // namespace

// The view

IBundleDownloadView& CBundleDownloadManager::View() {
    if (const Handle<IBundleDownloadView> view = m_View) return *view;
    return m_DefaultView;
}

// A view that has already been replaced by another may still unregister late; the comparison keeps
// it from removing its successor.
void CBundleDownloadManager::UnregisterView(Handle<IBundleDownloadView> view) {
    if (m_View == view) m_View = nullptr;
}

// State and mode

void CBundleDownloadManager::SetDownloadState(BUNDLE_DOWNLOAD_STATE state) {
    CDebug::Log(Format("DownloadState : {0} -> {1}", EnumName(m_DownloadState), EnumName(state)));
    // Stored before the view is told, so that a view that asks for DownloadState() in its callback
    // gets the new value. The log line above still needs the old one.
    m_DownloadState = state;
    View().OnStateChanged(state);
}

// Both flags are set before the state changes, because SetDownloadState calls the view at once and
// the view may look at them.
void CBundleDownloadManager::SetCompleteWithoutDownload() {
    m_IsPreDownloadComplete = true;
    m_IsManifestReady = true;
    SetDownloadState(BUNDLE_DOWNLOAD_STATE::COMPLETED);
}

// Takes back the player's earlier yes along with the completion flag, but leaves m_IsManifestReady
// as it is.
void CBundleDownloadManager::ResetDownloadProgress() {
    m_IsPreDownloadComplete = false;
    IsDonwloadConfirm = false;
    SetDownloadState(BUNDLE_DOWNLOAD_STATE::DOWNLOADING);
}

int CBundleDownloadManager::GetDownloadMode() { return Preferences().GetInt(PrefKeyDownloadMode, DOWNLOAD_MODE_NONE); }

void CBundleDownloadManager::SetDownloadMode(int mode) {
    Preferences().SetInt(PrefKeyDownloadMode, mode);
    Preferences().Save();
}

// The list, the flag and the size must change together, since the size describes the selected
// list. The list is copied, so m_MinimalBundles stays intact for a later switch between the modes.
void CBundleDownloadManager::UseMinimal(bool remember) {
    m_Bundles = m_MinimalBundles;
    m_bMinimalSelected = true;
    m_fMaxDownloadSize = m_fMaxDownloadSizeMinimal;
    if (remember) SetDownloadMode(DOWNLOAD_MODE_MINIMAL);
}

void CBundleDownloadManager::UseFull(bool remember) {
    m_Bundles = m_FullBundles;
    m_bMinimalSelected = false;
    m_fMaxDownloadSize = m_fMaxDownloadSizeFull;
    if (remember) SetDownloadMode(DOWNLOAD_MODE_FULL);
}

bool CBundleDownloadManager::UseStoredMode(float fullMB, float minimalMB) {
    const int mode = GetDownloadMode();
    if (mode == DOWNLOAD_MODE_FULL) {
        UseFull(false);
        // The full list was chosen before, so only its own size decides whether there is something
        // to ask.
        return fullMB > 0;
    }
    // A remembered minimal download asks only when the minimal list itself has something.
    UseMinimal(false);
    // With no remembered mode, 50 MB full and 0 MB minimal give true, as the player may still want
    // the full list. With minimal remembered, the same sizes give false. The minimal list is
    // selected in both cases.
    return (mode != DOWNLOAD_MODE_MINIMAL && fullMB > 0) || minimalMB > 0;
}

// The manifest's record

std::string CBundleDownloadManager::GetManifestFilePath() {
    return BundleUtil::GetStorableDirectory() + BundleSetting::ManifestFilename();
}

std::string CBundleDownloadManager::GetManifestUrl(const std::string& address) {
    return address + (address.ends_with('/') ? "" : "/") + BundleSetting::ManifestFilename();
}

// Reduces weak and strong tags to the same text: W/"abc" loses its prefix and then its quotes, and
// becomes abc, just as "abc" does.
std::string CBundleDownloadManager::NormalizeETag(std::string_view etag) {
    std::string_view value = Trim(etag);
    if (value.size() >= 2 && EqualsIgnoreCase(value.substr(0, 2), "W/")) value.remove_prefix(2);
    return std::string(Trim(value, "\""));
}

// Turns a read error into the same answer as a missing file, so callers have one case to handle.
std::optional<std::string> CBundleDownloadManager::ReadTextOrNull(const std::string& path) {
    try {
        return Files::ReadIfExists(path);
    } catch (const std::exception& error) {
        CDebug::LogWarning("LoadDownloadMap - 파일 읽기 실패(" + path + "): " + error.what());
        return std::nullopt;
    }
}

// The record holds three lines: address, ETag and the manifest's length in bytes. All three must
// match before the file is parsed, and any mismatch or exception gives null. Only the stored tag
// is normalized here, so remoteETag must already have been through NormalizeETag.
Shared<BundleManifest> CBundleDownloadManager::ReadCachedManifest(const std::string& address,
                                                                  const std::string& remoteETag) {
    try {
        const std::optional<std::string> record = ReadTextOrNull(GetManifestETagPath());
        if (!record || record->empty()) return nullptr;

        const std::vector<std::string> lines = Split(*record, '\n');
        if (lines.size() < 3) return nullptr;
        if (Trim(lines[0]) != address || NormalizeETag(lines[1]) != remoteETag) return nullptr;

        const std::string path = GetManifestFilePath();
        std::error_code missing;
        const uintmax_t length = std::filesystem::file_size(path, missing);
        // Must come before the length is used, which is not a real size after an error.
        if (missing) return nullptr;
        const std::string_view stated = Trim(lines[2]);
        int64_t statedLength = -1;
        const auto parsed = std::from_chars(stated.data(), stated.data() + stated.size(), statedLength);
        // The whole line has to be a number: "12x" parses as 12 but stops before the end, so it is
        // refused. The comparison then rejects a manifest whose size has changed since the record
        // was written, such as a truncated one.
        if (parsed.ec != std::errc() || parsed.ptr != stated.data() + stated.size() || statedLength != int64_t(length))
            return nullptr;

        return BundleManifest::Parse(Files::Read(path));
    } catch (const std::exception& error) {
        CDebug::LogWarning(std::string("ManifestDownload - 저장해둔 매니페스트를 쓸 수 없습니다: ") + error.what());
        return nullptr;
    }
}

// Call it after the manifest has been written, since the length is measured from the file on disk.
void CBundleDownloadManager::SaveManifestETag(const std::string& address, const std::string& etag) {
    try {
        const std::string path = GetManifestFilePath();
        // Without a tag or a manifest, an older record would describe something that no longer
        // holds, so it is deleted.
        if (etag.empty() || !std::filesystem::exists(path)) return RemoveIfExists(GetManifestETagPath());
        Files::Write(GetManifestETagPath(), Format("{0}\n{1}\n{2}", address, etag, std::filesystem::file_size(path)));
    } catch (const std::exception& error) {
        CDebug::LogWarning(std::string("ManifestDownload - 매니페스트 기록 저장 실패: ") + error.what());
    }
}

// The download map

std::string CBundleDownloadManager::GetDownloadMapCachePath(const std::string& version) {
    // An empty path means "do not cache"; SaveDownloadMapCache returns at once when it gets one.
    return IsPlainNamePart(version) ? BundleUtil::GetStorableDirectory() + "downloadmap_" + version + ".json" : "";
}

std::string CBundleDownloadManager::GetDownloadMapETagPath(const std::string& version) {
    return IsPlainNamePart(version) ? BundleUtil::GetStorableDirectory() + "downloadmap_" + version + ".etag" : "";
}

void CBundleDownloadManager::SaveDownloadMapCache(const std::string& cachePath, const std::string& etagPath,
                                                  std::string_view bytes, const std::string& etag) {
    if (cachePath.empty() || etagPath.empty()) return;
    try {
        // The map goes first: if this write throws, the new ETag is not recorded for bytes that
        // were never stored.
        Files::Write(cachePath, bytes);
        if (!etag.empty()) return Files::Write(etagPath, etag);

        CDebug::LogWarning(
            "LoadDownloadMap - 서버가 ETag 를 주지 않아 갱신 확인을 할 수 없습니다. 다음 부팅에 다시 받습니다.");
        // A tag left from an earlier map would otherwise be taken for the tag of the bytes just
        // written.
        RemoveIfExists(etagPath);
    } catch (const std::exception& error) {
        CDebug::LogWarning(std::string("LoadDownloadMap - 캐시 저장 실패: ") + error.what());
    }
}

std::optional<std::string> CBundleDownloadManager::LoadDownloadMapFromResources() {
    std::optional<std::string> text = BuiltIn::ReadText(DownloadMapResourcePath);
    if (!text) {
        CDebug::LogWarning(
            "LoadDownloadMap - Resources/AssetBundleTest/downloadmap 도 없어 분할 다운로드를 쓰지 않습니다.");
    }
    return text;
}

void CBundleDownloadManager::ApplyDownloadMap(std::string_view json) {
    // A map that says nothing at all is no map, and not a broken one.
    if (const std::string_view text = Trim(json); text.empty() || text == "null") {
        m_DownloadMap.reset();
        return;
    }
    try {
        m_DownloadMap = FromJson<CDownloadMapData>(json);
    } catch (const std::exception& error) {
        CDebug::LogError(Format("LoadDownloadMap - 파싱 실패: {0}", error.what()));
        // A broken map also drops the one held before, so lookups find no sections rather than old
        // ones.
        m_DownloadMap.reset();
        return;
    }

    const CDownloadMapData& map = *m_DownloadMap;
    CDebug::Log(Format(
        "LoadDownloadMap : version={0}, 지역 {1}, 외전 {2}, 캐릭터 {3}, 던전모드 {4}, 이벤트챌린지 {5}, 로비 {6}",
        map.version, CountOf(map.area), CountOf(map.sidestory), CountOf(map.character), CountOf(map.dungeonMode),
        CountOf(map.eventChallenge), CountOf(map.lobby)));
    // Such a map still serves its sections, but does not narrow the first download.
    if (map.initialNames.empty()) return;

    m_LocalInitialDownloadNames = map.initialNames;
    // From here on IsUsingLocalManifest is true, and GetMissingBundleInfos checks files with
    // ExistsInStorableDirectory.
    m_bLocalManifestTestSession = true;
    CDebug::Log(Format("LoadDownloadMap : 최초 다운로드 대상 {0}개", map.initialNames.size()));
}

const std::map<std::string, std::string, std::less<>>& CBundleDownloadManager::MapSectionByResourcePath() {
    // The transparent comparison lets find take a string_view without building a string.
    static const std::map<std::string, std::string, std::less<>> sections{
        {"AssetBundleTest/area_bundle_map", "area"},
        {"AssetBundleTest/sidestory_bundle_map", "sidestory"},
        {"AssetBundleTest/character_bundle_map", "character"},
        {"AssetBundleTest/dungeon_mode_bundle_map", "dungeonMode"},
        {"AssetBundleTest/dungeon_mode_dungeon_map", "dungeonModeDungeon"},
        {"AssetBundleTest/event_challenge_bundle_map", "eventChallenge"},
        {"AssetBundleTest/lobby_bundle_map", "lobby"},
    };
    return sections;
}

// Looks up in two steps, from path to section name to member: "AssetBundleTest/lobby_bundle_map"
// gives "lobby", the last index, and so map.lobby. The result points into m_DownloadMap and is
// valid only until ApplyDownloadMap replaces or resets it.
const CDownloadMapData::Section* CBundleDownloadManager::GetDownloadMapSection(std::string_view resourcePath) const {
    const auto found = MapSectionByResourcePath().find(resourcePath);
    if (!m_DownloadMap || found == MapSectionByResourcePath().end()) return nullptr;

    CDownloadMapData& map = const_cast<CDownloadMapData&>(*m_DownloadMap);
    // This array and the names below are matched by index. A new section needs an entry at the
    // same place in both, and one in MapSectionByResourcePath.
    std::optional<CDownloadMapData::Section>* const sections[] = {
        &map.area,           &map.sidestory, &map.character, &map.dungeonMode, &map.dungeonModeDungeon,
        &map.eventChallenge, &map.lobby};
    static constexpr std::string_view names[] = {
        "area", "sidestory", "character", "dungeonMode", "dungeonModeDungeon", "eventChallenge", "lobby"};
    for (size_t i = 0; i < std::size(names); ++i) {
        // A section that the JSON left out is an empty optional and gives null, unlike one that is
        // present but has no entries.
        if (names[i] == found->second) return *sections[i] ? &**sections[i] : nullptr;
    }
    return nullptr;
}

// Bundles

Shared<BundleManifest> CBundleDownloadManager::CurrentManifest() const {
    // Asks the resource manager, not this class's own manifest member. The local shared pointer
    // keeps the resources alive during the checks below.
    const Shared<BundleResources> held = CResourceManager::IsNull() ? nullptr : CResourceManager::Instance()->Resources;
    return held && held->Manifest() ? held->Manifest() : nullptr;
}

CBundleDownloadManager::NameList CBundleDownloadManager::ExpandWithDependencies(const Shared<BundleManifest>& manifest,
                                                                                const NameList& names) {
    if (!manifest) return names;

    // Starting from the names themselves keeps those that the manifest does not know; the loop
    // only adds dependencies.
    OrderedSet<std::string> expanded(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name.empty() || !manifest->GetBundleInfo(name)) continue;
        for (const auto& [bundle, info] : manifest->GetBundleInfoAndDependencies(name)) expanded.insert(bundle);
    }
    CDebug::Log(Format("ExpandWithDependencies : {0}개 -> {1}개 (의존 번들 {2}개 추가)", names.size(), expanded.size(),
                       expanded.size() - std::min(expanded.size(), names.size())));
    return {expanded.begin(), expanded.end()};
}

std::string CBundleDownloadManager::GetCrcFailureDetail(const BundleInfo& info) {
    return info.FullName() + "\n" + WebRequestDownloader::GetBundleDownloadPath(info) + "\nCRC mismatch";
}

int64_t CBundleDownloadManager::TotalSize(const BundleList& bundles) {
    int64_t total = 0;
    for (const BundleInfo& info : bundles) total += info.fileSize;
    return total;
}

std::string CBundleDownloadManager::GetSizeText(int64_t bytes) {
    // 1572864 bytes give "1.5", while 1000 bytes, or none, are raised to "0.1".
    return FormatValue(std::max(float(bytes) / 1048576.0f, MIN_DISPLAY_SIZE_MB), "F1");
}

// Without a manifest nothing can be judged missing, so the answer is true. Names unknown to the
// manifest do not count as missing either.
bool CBundleDownloadManager::IsReady(const NameList& names) const {
    const std::optional<BundleList> missing = GetMissingBundleInfos(names);
    return !missing || missing->empty();
}

std::optional<CBundleDownloadManager::BundleList> CBundleDownloadManager::GetMissingBundleInfos(
    const NameList& names) const {
    const Shared<BundleManifest> manifest = CurrentManifest();
    if (!manifest) return std::nullopt;

    OrderedMap<std::string, BundleInfo> missing;
    std::set<std::string> seen;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        const OrderedMap<std::string, BundleInfo> needed = manifest->GetBundleInfo(name)
                                                               ? manifest->GetBundleInfoAndDependencies(name)
                                                               : OrderedMap<std::string, BundleInfo>{};
        if (needed.empty()) {
            // Unknown names are skipped, not reported as missing; those under "scenemap/" are
            // skipped without a warning.
            if (!name.starts_with("scenemap/")) CDebug::LogWarning("Ensure - Not found in manifest : " + name);
            continue;
        }
        for (const auto& [bundle, info] : needed) {
            // Bundles often share dependencies, so each one is looked for on the device once per
            // call.
            if (!seen.insert(bundle).second) continue;
            const bool present =
                m_bLocalManifestTestSession ? BundleUtil::ExistsInStorableDirectory(info) : BundleUtil::Exists(info);
            if (!present) missing.insert({bundle, info});
        }
    }
    BundleList list;
    for (const auto& [bundle, info] : missing) list.push_back(info);
    return list;
}

int64_t CBundleDownloadManager::GetDownloadSize(const NameList& names) const {
    // Gives 0 without a manifest too, so 0 alone does not prove that the bundles are present.
    return TotalSize(GetMissingBundleInfos(names).value_or(BundleList{}));
}
