#pragma once

#include "assets/bundles/manifest.h"
#include "content/archive_writer.h"
#include "content/content_files.h"

#include <functional>
#include <set>

// What the packer's steps share. Each result is kept from run to run under a key, a digest of all that it was made
// from, and is made again only when that key differs.

struct PackedBundle {
    std::string Key;
    std::string FileName;
    uint32_t Crc = 0;
    int64_t Size = 0;
    std::vector<std::string> Paths;

    REFLECT(PackedBundle, Key, FileName, Crc, Size, Paths)
};

struct CheckedTemplate {
    std::string Key;
    /// Its tags, and the classes that it names.
    std::vector<std::string> Names;
    std::vector<std::string> Templates;
    std::vector<std::string> OtherAssets;
    /// The place of each text key.
    std::map<std::string, std::string> TextKeys;

    REFLECT(CheckedTemplate, Key, Names, Templates, OtherAssets, TextKeys)
};

struct PackMemory {
    std::map<std::string, PackedBundle> Bundles;
    std::map<std::string, CheckedTemplate> Templates;
    std::string TextsKey;
    std::vector<std::string> TextKeys;
    /// The languages that a text lacks of those that every text on a window has, by key: "Korean, French".
    std::map<std::string, std::string> TextsLacking;
    std::string NetworkTexts;
    std::string BuiltInKey;

    REFLECT(PackMemory, Bundles, Templates, TextsKey, TextKeys, TextsLacking, NetworkTexts, BuiltInKey)
};

struct BundlePlan {
    std::string Key;
    /// Called only if the bundle has to be written.
    std::function<ArchiveFiles()> Gather;
    std::set<std::string> Dependencies;
};

struct PackJob {
    /// The hand-written content.
    std::filesystem::path Content;
    ContentFiles Files;

    /// Of the last run that succeeded, less the bundles whose files have gone. The steps bring it up to date.
    PackMemory Memory;

    /// By bundle name with variant.
    std::map<std::string, BundlePlan> Plans;
    /// The files that each template needs.
    std::map<std::string, std::set<std::string>> Uses;
    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;

    bool IsPacked(const std::string& bundle, const std::string& key) const;

    /// Changes with the names, types and enumerators of the class's reflected members.
    const std::string& SignatureOf(const TypeInfo& type);

private:
    std::map<const TypeInfo*, std::string> m_Signatures;
};

std::string PackKey(std::string_view ingredients);

/// Checks and plans the tables, texts and scenario scripts.
void PlanTables(PackJob& job);

/// The languages that every text shown on a window has, besides English: all of the game's.
inline constexpr std::string_view WindowLanguages[] = {"Korean",  "Japanese", "China_Simplified", "China_Traditional",
                                                       "Spanish", "French"};

/// Checks the templates and fills `Uses`. It comes after the tables, whose text keys it needs. A text that a template
/// shows and that lacks one of `WindowLanguages` is warned about.
void CheckTemplates(PackJob& job);
