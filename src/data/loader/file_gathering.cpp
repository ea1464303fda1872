#include "data/loader/file_gathering.h"

#include <algorithm>
#include <filesystem>

#include "base/format.h"
#include "base/strings.h"
#include "foundation/debug.h"

std::string_view TableFolder(TableForm form) { return form == TableForm::Binary ? "TempletBinary" : "Templet"; }

std::vector<std::string> GetTempletAssetPaths(const std::vector<ITableStore::Bundle>& bundles, TableForm form) {
    const std::string folder = ToLowerAscii(TableFolder(form)) + "/";

    std::vector<std::string> paths;
    for (const auto& [name, assets] : bundles) {
        if (!Contains(name, folder) || std::ranges::count(name, '/') != 1 || Contains(name, "textsystem") ||
            assets.empty())
            continue;

        // A bundle may also hold regional versions of its table, in folders such as "TempletBinary_JPN".
        std::string_view chosen = assets.front();
        for (const std::string& asset : assets) {
            if (Contains(asset, "/TempletBinary/")) chosen = asset;
        }
        paths.push_back(Replace(chosen, "Assets/", ""));
    }
    return paths;
}

TableFileBytes FillTempletDic(ITableStore::Files files) {
    TableFileBytes tables;
    for (auto& [path, bytes] : files) {
        const std::string name = std::filesystem::path(path).stem();
        const std::optional<TEMPLET_TYPE> type = FindTempletType(name);
        if (!type)
            CDebug::LogError("Not found templet type. filename : " + name);
        else if (!tables.try_emplace(*type, std::move(bytes)).second)
            CDebug::LogError(Format("duplicate key : {0}", *type));
    }
    return tables;
}
