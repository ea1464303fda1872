/*
 * Turns bundle listings into asset paths to request, then sorts the loaded bytes by table. The
 * load roads call GetTempletAssetPaths first and hand the files that come back to
 * FillTempletNewDic, or to FillTempletDic, which builds on it and splits the result by load group.
 * The lookups further down search a loaded file list by table name instead. No state is kept
 * between calls.
 */
#include "data/loader/file_gathering.h"

#include <algorithm>
#include <filesystem>

#include "base/format.h"
#include "base/strings.h"
#include "foundation/debug.h"

std::string_view TableFolder(TableForm form) { return form == TableForm::Binary ? "TempletBinary" : "Templet"; }

std::string_view TableExtension(TableForm form) { return form == TableForm::Binary ? "bytes" : "xml"; }

std::vector<std::string> GetTempletAssetPaths(const std::vector<ITableStore::Bundle>& bundles, TableForm form) {
    // Bundle names are matched in lower case. The closing slash keeps the forms apart:
    // "templetbinary/" does not contain "templet/".
    const std::string folder = ToLowerAscii(TableFolder(form)) + "/";

    std::vector<std::string> paths;
    for (const auto& [name, assets] : bundles) {
        // Exactly one slash is allowed, so bundles in deeper folders are skipped. The empty check
        // must come before front() below.
        if (!Contains(name, folder) || std::ranges::count(name, '/') != 1 || Contains(name, "textsystem") ||
            assets.empty())
            continue;

        // A bundle may also hold regional versions of its table, in folders such as "TempletBinary_JPN".
        std::string_view chosen = assets.front();
        // The last matching asset wins, and without a match the first one stays. The slash after
        // the folder name is what rules out "TempletBinary_JPN".
        for (const std::string& asset : assets) {
            if (Contains(asset, "/TempletBinary/")) chosen = asset;
        }
        paths.push_back(Replace(chosen, "Assets/", ""));
    }
    return paths;
}

TableFileBytes FillTempletNewDic(ITableStore::Files files) {
    TableFileBytes tables;
    for (auto& [path, bytes] : files) {
        // "TempletBinary/ItemTemplet.bytes" gives "ItemTemplet", so folder and extension play no
        // part in finding the type.
        const std::string name = std::filesystem::path(path).stem();
        const std::optional<TEMPLET_TYPE> type = FindTempletType(name);
        if (!type)
            CDebug::LogError("Not found templet type. filename : " + name);
        else if (!tables.try_emplace(*type, std::move(bytes)).second)
            CDebug::LogError(Format("duplicate key : {0}", *type));
    }
    return tables;
}

GroupedTableFileBytes FillTempletDic(ITableStore::Files files) {
    using enum TEMPLET_TYPE;
    static constexpr TEMPLET_TYPE Groups[] = {CHARACTER_BEGIN, ITEM_BEGIN, REWARD_BEGIN,  SKILL_BEGIN,
                                              BUFF_BEGIN,      TEXT_BEGIN, BADWORD_BEGIN, ETC1_BEGIN,
                                              ETC2_BEGIN,      ETC3_BEGIN, ETC4_BEGIN};

    GroupedTableFileBytes groups;
    for (auto& [type, bytes] : FillTempletNewDic(std::move(files))) {
        // A group's first marker is no file of it; the game's own tables numbered past a group's last marker are.
        const TEMPLET_TYPE group = LoadGroupOf(type);
        // Duplicates are already settled here, so emplace cannot meet a type twice.
        if (type != group && std::ranges::count(Groups, group) > 0) groups[group].emplace(type, std::move(bytes));
    }
    return groups;
}

static const std::string* FindTableAsset(const ITableStore::Files& files, std::string_view name, TableForm form) {
    // The leading slash forces a whole file name: "/ItemTemplet.xml" does not match
    // "a/SubItemTemplet.xml".
    const std::string suffix = Format("/{0}.{1}", name, TableExtension(form));
    const auto found = std::ranges::find_if(files, [&](const auto& file) { return file.first.ends_with(suffix); });
    // The pointer leads into the caller's list and is valid only as long as that entry is.
    return found == files.end() ? nullptr : &found->second;
}

const std::string* GetFileAsset(const ITableStore::Files& files, std::string_view name, TableForm form) {
    const std::string* bytes = FindTableAsset(files, name, form);
    if (!bytes) CDebug::LogError(Format("Failed Load xmlAsset : {0}", name));
    return bytes;
}

std::vector<std::string> GetFileDataList(const ITableStore::Files& files, const std::vector<std::string>& names,
                                         TableForm form) {
    // Results are not aligned with the names: if the second of three is missing, the third lands
    // at index 1.
    std::vector<std::string> list;
    for (const std::string& name : names) {
        if (const std::string* bytes = FindTableAsset(files, name, form))
            list.push_back(*bytes);
        else
            CDebug::FirebaseLog("[DataLog] File Key Check : " + name);
    }
    return list;
}

void ShowMultiLangDebug(const ITableStore::Bundle& bundle, std::string_view loadPath) {
    std::string text = Format("Recruit log : {0} => {1}", bundle.name, loadPath);
    for (size_t i = 0; i < bundle.assets.size(); ++i) text += Format("\n[{0}] {1}", i, bundle.assets[i]);
    CDebug::Log(text);
}
