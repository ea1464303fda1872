/*
 * Parses and checks the bundle manifest, then answers questions by name, variant and dependency.
 * The constructor checks the entries before `SetActiveVariants` builds the index `m_Bundles`,
 * which picks one entry for each name in lower case. That index points into `m_Data`, so the
 * entries must not move while it is in use. Lookups by name go through the index; `GetAll` and the
 * voice checks walk the full list, where a name may occur once per variant.
 */
#include "assets/bundles/manifest.h"

#include "assets/bundles/storage.h"
#include "base/format.h"
#include "base/json.h"
#include "base/strings.h"
#include "engine/io/files.h"
#include "foundation/debug.h"

#include <algorithm>
#include <unordered_set>

namespace {

/// Far beyond any real bundle, and small enough that the sizes of a whole manifest add up safely.
constexpr int64_t MaxBundleSize = int64_t{1} << 36;

/// The server's words become parts of local paths and of addresses.
void RequirePlainName(std::string_view what, std::string_view name) {
    // Without the cast, bytes of non-ASCII letters would be negative where `char` is signed, and
    // be refused as control characters. An empty name passes here.
    const auto isForbidden = [](char c) { return c == '/' || c == '\\' || uint8_t(c) < ' '; };
    if (std::ranges::any_of(name, isForbidden) || name == "." || Contains(name, ".."))
        throw ManifestError(Format("The manifest has an unsafe {0}: \"{1}\"", what, name));
}

/// The files that the client keeps beside the bundles, for itself: a bundle of such a name would overwrite one.
bool IsBookkeepingName(std::string_view filename) {
    // Compared in lower case, since some file systems take "CRC.TXT" and "crc.txt" for the same
    // file.
    const std::string name = ToLowerAscii(filename);
    const std::string manifest = ToLowerAscii(BundleSetting::ManifestFilename());
    return name == "crc.txt" || name == manifest || name == manifest + ".bak" || name == manifest + ".etag" ||
           name.ends_with(".crc") || name.starts_with("downloadmap_");
}

void CheckBundleInfo(const BundleInfo& info) {
    RequirePlainName("filename", info.filename);
    if (IsBookkeepingName(info.filename))
        throw ManifestError(
            Format("The manifest names a bundle \"{0}\" like one of the client's own files", info.filename));
    RequirePlainName("version", info.version);
    // Catches the empty filename that the check for plain names lets through. A size of 0 is
    // accepted.
    if (info.filename.empty() || info.fileSize < 0 || info.fileSize > MaxBundleSize)
        throw ManifestError(Format("The manifest has no proper file for \"{0}\"", info.name));
}

}  // namespace

// Cuts at the first dot: "Voice/A.kr" becomes "voice/a". A name without a dot is kept whole.
std::string NormalizeBundleName(std::string_view name) { return ToLowerAscii(name.substr(0, name.find('.'))); }

bool BundleInfo::IsEnableVariant(std::span<const std::string> variants) const {
    return variant.empty() || std::ranges::find(variants, variant) != variants.end();
}

BundleManifest::BundleManifest(BundleManifestData data) : m_Data(std::move(data)) {
    RequirePlainName("version", m_Data.version);
    std::ranges::for_each(m_Data.bundleInfos, CheckBundleInfo);
    SetActiveVariants({});
}

Shared<BundleManifest> BundleManifest::Parse(std::string_view json) {
    // Drops the UTF-8 byte order mark, which is not part of the JSON.
    if (json.starts_with("\xEF\xBB\xBF")) json.remove_prefix(3);
    try {
        return MakeShared<BundleManifest>(FromJson<BundleManifestData>(json));
    } catch (const JsonError& error) {
        throw ManifestError(Format("The manifest is damaged: {0}", error.what()));
    }
}

// The later a variant stands in the list, the higher it ranks. With default "en" and the argument
// "kr" the list is "", "en", "kr", so a bundle present in both languages resolves to "kr". An
// entry of an inactive variant ranks -1 and is chosen only if its name has no active one. Between
// equals, the later entry wins.
void BundleManifest::SetActiveVariants(const std::vector<std::string>& variants) {
    std::vector<std::string> active{""};
    const auto add = [&](const std::string& variant) {
        if (std::ranges::find(active, variant) == active.end()) active.push_back(variant);
    };
    add(m_Data.defaultVariant);
    std::ranges::for_each(variants, add);
    m_ActiveVariants = std::move(active);

    const auto rank = [&](const BundleInfo& info) {
        const auto found = std::ranges::find(m_ActiveVariants, info.variant);
        return found == m_ActiveVariants.end() ? -1 : found - m_ActiveVariants.begin();
    };
    m_Bundles.clear();
    for (const BundleInfo& info : m_Data.bundleInfos) {
        // A reference to the slot in the map, null when new, so assigning to it updates the index.
        const BundleInfo*& chosen = m_Bundles[ToLowerAscii(info.name)];
        if (!chosen || rank(info) >= rank(*chosen)) chosen = &info;
    }
    // Comes last, so that whatever it calls finds the new index.
    activeVariantsChanged();
}

Row<BundleInfo> BundleManifest::GetBundleInfo(std::string_view name) const {
    const auto found = m_Bundles.find(NormalizeBundleName(name));
    return found == m_Bundles.end() ? nullptr : found->second;
}

std::vector<BundleInfo> BundleManifest::GetBundleInfos(std::span<const std::string> names) const {
    std::vector<BundleInfo> infos;
    std::unordered_set<std::string> seen;
    for (const std::string& name : names) {
        const Row<BundleInfo> info = GetBundleInfo(name);
        // Compares the name of the entry found, not the one asked for, so two spellings of one
        // bundle give one result. Unknown names are skipped.
        if (info && seen.insert(info->name).second) infos.push_back(*info);
    }
    return infos;
}

std::vector<BundleInfo> BundleManifest::GetAll(bool checkVariants) const {
    std::vector<BundleInfo> infos;
    for (const BundleInfo& info : m_Data.bundleInfos) {
        // May return several entries of one name, one for each active variant, unlike a lookup by
        // name.
        if (!checkVariants || info.IsEnableVariant(m_ActiveVariants)) infos.push_back(info);
    }
    return infos;
}

OrderedMap<std::string, BundleInfo> BundleManifest::GetBundleInfoAndDependencies(std::string_view name) const {
    OrderedMap<std::string, BundleInfo> infos;
    std::vector<std::string_view> wanted{name};
    // Goes by index because `wanted` grows inside the loop. If a needs b and c, and b needs a, the
    // list becomes a, b, c, a; the second a is skipped, so cycles end. A dependency that the
    // manifest lacks is left out silently.
    for (size_t i = 0; i < wanted.size(); ++i) {
        const Row<BundleInfo> info = GetBundleInfo(wanted[i]);
        if (!info || infos.contains(info->name)) continue;
        infos[info->name] = *info;
        wanted.insert(wanted.end(), info->dependencies.begin(), info->dependencies.end());
    }
    return infos;
}

bool BundleManifest::IsExistVoiceVariant() const {
    return std::ranges::any_of(m_Data.bundleInfos, [](const BundleInfo& info) {
        return (info.variant == "kr" || info.variant == "jp" || info.variant == "en") && BundleUtil::Exists(info);
    });
}

bool BundleManifest::IsVoicePackAllDownload(std::string_view variant) const {
    // Also true for a variant that has no voice bundles in the manifest.
    return variant.empty() || std::ranges::none_of(m_Data.bundleInfos, [&](const BundleInfo& info) {
               return info.variant == variant && info.ContainsName("voice/") && !BundleUtil::Exists(info);
           });
}

Shared<BundleManifest> BundleManifestLoader::Load(const std::string& path) {
    const size_t mark = path.find("!/");
    const auto isArchive = [&](std::string_view extension) { return path.substr(0, mark).ends_with(extension); };
    if (mark == path.npos || std::ranges::none_of(std::array{".jar", ".apk", ".obb", ".zip"}, isArchive))
        return BundleManifest::Parse(Files::Read(path));

    const std::string archive = Replace(path.substr(0, mark), "jar:file://", "");
    if (const auto json = Files::ReadFromZip(archive, path.substr(mark + 2))) return BundleManifest::Parse(*json);
    CDebug::LogWarning(Format("Not found the BundleManifest '{0}'.", path));
    return nullptr;
}
