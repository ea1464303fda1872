/*
 * Sorts the text of a game constant into a number, a list of numbers or a list of strings, and
 * looks constants up with a fallback for missing ones.
 */
#include "data/config/game_config_tables.h"

#include "base/numeric.h"
#include "data/loader/table_registry.h"
#include "data/splitter.h"
#include "foundation/debug.h"

void CGameConfigTemplet::SetValueString(std::string_view text) {
    std::vector<std::string> parts = Split(text, ',');
    // The first part decides the kind: "5" sets Value, "5,6" fills ValueList and "a,b" fills
    // ValueStringList.
    const std::optional<int> first = ParseInt(parts.front());
    if (!first)
        ValueStringList = std::move(parts);
    else if (parts.size() == 1)
        Value = *first;
    else if (parts.size() > 2 || ParseInt(parts.back()))
        ValueList = CSplitter::Split<int>(text);
}

void GameConfigTables::RegisterTables(TableRegistry& tables) { FRESH_TABLE(tables, GameConfigTemplet); }

int GameConfigTables::GetGameConfigValue(GAME_CONFIG id) const { return GetGameConfigOrEmpty(id).Value; }

const std::vector<int>& GameConfigTables::GetGameConfigList(GAME_CONFIG id) const {
    return GetGameConfigOrEmpty(id).ValueList;
}

const CGameConfigTemplet& GameConfigTables::GetGameConfigOrEmpty(GAME_CONFIG id) const {
    if (const auto constant = GetGameConfig(id)) return *constant;

    CDebug::LogError(Format("The game constant {0} is missing", id));
    // Static because the caller receives a reference, which must stay valid after the return.
    static const CGameConfigTemplet empty;
    return empty;
}
