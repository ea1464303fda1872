/*
 * Packs content into bundle archives named by their hash, a built-in archive, a download map and a
 * manifest, rewriting only what changed. Packer gathers plans and errors in one PackJob and stops
 * before the first write if there is an error. A plan holds a key and a function that reads the
 * files, so an unchanged bundle need not be gathered. The memory kept in the output carries keys
 * and file names from run to run, and the manifest and the clean-up are built from it.
 */
#include "content/packer.h"

#include "assets/built_in.h"
#include "assets/bundles/storage.h"
#include "base/format.h"
#include "base/json.h"
#include "base/strings.h"
#include "content/battle_checks.h"
#include "content/pack_job.h"
#include "content/tutorial_checks.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "foundation/option.h"

#include <fstream>

namespace {

/// File names change with their content, so one version folder serves for good.
const std::string PatchVersion = "1";
constexpr std::string_view MemoryFileName = "memory.json";

/// Atomic, and unlike `Files::Write` it does not wait for the disk: there are hundreds, and all can be made again.
void WriteOutput(const std::filesystem::path& path, std::string_view bytes) {
    if (Files::ReadIfExists(path) == bytes) return;

    std::filesystem::create_directories(path.parent_path());
    const std::string temporary = path.string() + ".tmp";
    // The stream is a temporary that closes at the end of this statement, so the rename moves a
    // finished file. It lies beside its target, which keeps the rename within one folder.
    if (!std::ofstream(temporary, std::ios::binary).write(bytes.data(), std::ssize(bytes)).flush())
        throw std::runtime_error("cannot write " + temporary);
    std::filesystem::rename(temporary, path);
}

// Cuts at the first slash or dot: "scenes/lobby.hd" gives "scenes" and "ui.hd" gives "ui". A name
// with neither is its own folder.
std::string FolderOfBundle(const std::string& name) { return name.substr(0, name.find_first_of("/.")); }

class Packer {
public:
    // m_Versioned is made from m_Output, so m_Output must stay declared before it. The empty last
    // part adds the closing slash that PathOf relies on.
    explicit Packer(const PackOptions& options)
        : m_Output(options.Output), m_Versioned((PatchFolder(m_Output) / PatchVersion / "").string()) {
        m_Job.Content = options.Sources.at(0);
        m_Job.Files = ListContent(options.Sources);
        if (!options.All) Recall();
    }

    // The order matters: CheckTemplates fills the Uses that PlanAssets turns into dependencies,
    // and ReadDownloadMap looks up bundle names in the finished Plans.
    PackReport Run() {
        PlanTables(m_Job);
        CheckTemplates(m_Job);
        CheckTutorialFocusPaths(m_Job);
        CheckSpecialAttackers(m_Job);
        PlanAssets();
        ReadDownloadMap();

        // A mistake in a base template comes up in everything built on it.
        PackReport report{.Bundles = int(m_Job.Plans.size())};
        for (const std::string& error : m_Job.Errors) {
            if (std::ranges::find(report.Errors, error) == report.Errors.end()) report.Errors.push_back(error);
        }
        for (const std::string& warning : m_Job.Warnings) {
            if (std::ranges::find(report.Warnings, warning) == report.Warnings.end())
                report.Warnings.push_back(warning);
        }
        // The memory is not saved either, so a template with an error is checked again next time
        // and complains again.
        if (!report.Errors.empty()) return report;

        // Bundles are written before the manifest that names them, and old ones are deleted only
        // once it no longer does. The memory is saved last, so a run that throws midway leaves the
        // earlier one in place.
        report.BundlesWritten = WriteBundles();
        WriteBuiltIn();
        WriteOutput(m_Versioned + "downloadmap.json", m_DownloadMap.ToString());
        WriteManifest();
        RemoveStaleBundles();
        WriteOutput(m_Output / MemoryFileName, ToJson(m_Job.Memory));
        return report;
    }

private:
    std::string PathOf(const std::string& bundle, const PackedBundle& packed) const {
        return m_Versioned + FolderOfBundle(bundle) + "/" + packed.FileName + ".dat";
    }

    void Recall() {
        const std::string json = Files::ReadIfExists(m_Output / MemoryFileName).value_or("");
        m_Job.Memory = TryFromJson<PackMemory>(json).value_or(PackMemory());
        // WriteManifest lists whatever is remembered, so an entry whose archive has been deleted
        // must be dropped here.
        std::erase_if(m_Job.Memory.Bundles,
                      [&](const auto& entry) { return !std::filesystem::exists(PathOf(entry.first, entry.second)); });
    }

    BundlePlan PlanOf(const std::set<std::string>& paths) const {
        std::string stamps;
        for (const std::string& path : paths) stamps += m_Job.Files.at(path).Stamp;
        // The function copies the paths but keeps a pointer to this Packer, so it must not be
        // called after the Packer is gone.
        return {PackKey(stamps), [this, paths] {
                    ArchiveFiles files;
                    for (const std::string& path : paths) files[path] = Files::Read(m_Job.Files.at(path).Location);
                    return files;
                }};
    }

    void PlanAssets() {
        std::map<std::string, std::string> bundleOf;
        std::map<std::string, std::set<std::string>> pathsByBundle;
        for (const auto& [path, file] : m_Job.Files) {
            if (IsAssetFile(path)) pathsByBundle[bundleOf[path] = BundleOfFile(path)].insert(path);
        }

        for (const auto& [bundle, paths] : pathsByBundle) {
            if (bundle.empty()) continue;

            RefuseNamesakes(paths);
            BundlePlan& plan = m_Job.Plans[bundle] = PlanOf(paths);
            for (const std::string& path : paths) {
                for (const std::string& used : m_Job.Uses[path])
                    plan.Dependencies.insert(NormalizeBundleName(bundleOf[used]));
            }
            // Files without a bundle leave an empty name. If a template in "ui" uses files from
            // "ui", from "icons" and from no bundle, only "icons" remains.
            plan.Dependencies.erase("");
            plan.Dependencies.erase(NormalizeBundleName(bundle));
        }
        for (const std::string& path : pathsByBundle[""]) AddBuiltIn(path);
    }

    void AddBuiltIn(const std::string& path) {
        // A path already in the set ends the recursion, so files may use each other in a circle. A
        // file that has a bundle is built in as well if a built-in file uses it.
        if (!m_BuiltIn.insert(path).second) return;
        for (const std::string& used : m_Job.Uses[path]) AddBuiltIn(used);
    }

    /// The game could only ever reach one of them.
    void RefuseNamesakes(const std::set<std::string>& paths) {
        std::map<std::string, std::string> pathByName;
        for (const std::string& path : paths) {
            const auto [first, isNew] = pathByName.try_emplace(ToLowerAscii(path.substr(path.rfind('/') + 1)), path);
            if (!isNew) Refuse(path, "has the same name as " + first->second);
        }
    }

    void Refuse(const std::string& path, const std::string& why) {
        m_Job.Errors.push_back(Format("{0}:1: {1}", m_Job.Files.at(path).Location.string(), why));
    }

    void ReadDownloadMap() {
        const std::string path = "downloads.json";
        m_DownloadMap.Set("version", PatchVersion);
        if (!m_Job.Files.contains(path)) return;

        const auto checkBundles = [&](const Json& list) {
            const auto names = FromJson<std::vector<std::string>>(list.ToString());
            for (const std::string& name : names) {
                // Plans are sorted, so the first key from "ui." on tells whether "ui" has a
                // variant: "ui.hd" counts, "uikit" does not.
                const auto variant = m_Job.Plans.lower_bound(name + ".");
                const bool hasVariant = variant != m_Job.Plans.end() && variant->first.starts_with(name + ".");
                if (!hasVariant && !m_Job.Plans.contains(name)) Refuse(path, "there is no bundle " + name);
            }
            return names;
        };
        try {
            const Json source = Json::Parse(Files::Read(m_Job.Files.at(path).Location));
            for (const auto& [key, value] : source.AsObject()) {
                if (key == "preDownload") {
                    m_PreDownload = checkBundles(value);
                    continue;
                }
                if (key == "initialNames") checkBundles(value);
                // Each member of an object is taken as a list of bundle names. Other values, apart
                // from initialNames, are copied unchecked.
                if (value.IsObject()) {
                    for (const auto& [id, bundles] : value.AsObject()) checkBundles(bundles);
                }
                m_DownloadMap.Set(key, value);
            }
        } catch (const JsonError& error) {
            Refuse(path, error.what());
        }
    }

    int WriteBundles() {
        // WriteManifest looks up the plan of each remembered bundle and would throw on one that is
        // no longer planned.
        std::erase_if(m_Job.Memory.Bundles, [&](const auto& entry) { return !m_Job.Plans.contains(entry.first); });

        int written = 0;
        for (const auto& [bundle, plan] : m_Job.Plans) {
            if (m_Job.IsPacked(bundle, plan.Key)) continue;

            const ArchiveFiles files = plan.Gather();
            const std::string archive = WriteArchive(files);
            PackedBundle& packed =
                m_Job.Memory.Bundles[bundle] = {plan.Key, Crypto::ToHex(Crypto::Sha256(archive).substr(0, 16)),
                                                Crypto::Crc32(archive), std::ssize(archive)};
            // The paths are remembered because the manifest lists them even for bundles that are
            // not gathered in this run.
            for (const auto& [path, bytes] : files) packed.Paths.push_back(path);
            WriteOutput(PathOf(bundle, packed), archive);
            ++written;
        }
        return written;
    }

    void WriteBuiltIn() {
        const std::filesystem::path path = m_Output / BuiltIn::ArchiveName;
        const BundlePlan plan = PlanOf(m_BuiltIn);
        // The network texts come from the memory, not from a file in the plan, so they need their
        // own share in the key.
        const std::string key = PackKey(plan.Key + m_Job.Memory.NetworkTexts);
        if (std::exchange(m_Job.Memory.BuiltInKey, key) == key && std::filesystem::exists(path)) return;

        // Not ".xml", or it would pass for a template.
        ArchiveFiles files = plan.Gather();
        files["TextNetwork.table"] = m_Job.Memory.NetworkTexts;
        WriteOutput(path, WriteArchive(files));
    }

    void WriteManifest() {
        BundleManifestData manifest{.preDownload = m_PreDownload, .version = PatchVersion};
        for (const auto& [bundle, packed] : m_Job.Memory.Bundles) {
            // Dependencies come from the plan, not from the memory: a used file may move to
            // another bundle while this bundle's own key stays the same.
            const std::set<std::string>& dependencies = m_Job.Plans.at(bundle).Dependencies;
            // "scenes/lobby.hd" has the name "scenes/lobby" and the variant "hd"; without a dot
            // the variant is empty.
            const size_t dot = bundle.find('.');
            BundleInfo& info = manifest.bundleInfos.emplace_back(BundleInfo{
                .folder = FolderOfBundle(bundle),
                .name = bundle.substr(0, dot),
                .variant = dot == bundle.npos ? "" : bundle.substr(dot + 1),
                .hash = packed.FileName,
                .crc = packed.Crc,
                .packedcrc = packed.Crc,
                .fileSize = packed.Size,
                .filename = packed.FileName,
                .published = true,
                .dependencies = {dependencies.begin(), dependencies.end()},
                .streamedScene = bundle.starts_with("scenes/"),
                .version = PatchVersion,
            });
            for (const std::string& path : packed.Paths) info.assets.push_back("Assets/" + path);
        }
        WriteOutput(PatchFolder(m_Output) / BundleSetting::DefaultManifestFilename, ToJson(manifest));
    }

    void RemoveStaleBundles() const {
        std::set<std::string> kept;
        for (const auto& [bundle, packed] : m_Job.Memory.Bundles) kept.insert(PathOf(bundle, packed));

        // The paths are collected first, so that nothing is deleted under the running iterator.
        // The walk would throw on a missing folder, but Run has written the download map there by
        // now.
        std::vector<std::string> stale;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Versioned)) {
            const std::string& path = entry.path().native();
            if (path.ends_with(".dat") && !kept.contains(path)) stale.push_back(path);
        }
        for (const std::string& path : stale) std::filesystem::remove(path);
    }

    std::filesystem::path m_Output;
    /// The folder of the bundles, ending with "/".
    std::string m_Versioned;
    PackJob m_Job;
    std::set<std::string> m_BuiltIn;
    Json m_DownloadMap;
    std::vector<std::string> m_PreDownload;
};

}  // namespace

PackReport PackContent(const PackOptions& options) { return Packer(options).Run(); }

std::filesystem::path PatchFolder(const std::filesystem::path& packed) {
    return packed / "patch" / COption::Platform();
}
