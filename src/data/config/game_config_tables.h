#pragma once

#include "data/enums/game_config_enum.h"
#include "data/loader/table_registry.h"
#include "data/record.h"
#include "data/table.h"

class TableRegistry;

/// One game constant. How its text is written decides which of the three values is filled.
struct CGameConfigTemplet {
    GAME_CONFIG ID{};
    int Value = 0;                             ///< One integer.
    std::vector<int> ValueList;                ///< Two or more integers.
    std::vector<std::string> ValueStringList;  ///< Anything that does not start with an integer.
    REFLECT(CGameConfigTemplet, ID, Setter("ValueString", SetValueString))

    void SetValueString(std::string_view text);
};

/// The game constants. A base of CTempletManager.
class GameConfigTables {
public:
    /// The game's one, which CTempletManager holds.
    static GameConfigTables& Instance();

    Row<CGameConfigTemplet> GetGameConfig(GAME_CONFIG id) const { return m_dicGameConfigTemplet.Find(id); }

    /// For readers with no rule of their own for a missing constant: it is logged, and reads as 0 or an empty list.
    int GetGameConfigValue(GAME_CONFIG id) const;
    const std::vector<int>& GetGameConfigList(GAME_CONFIG id) const;

    Table<CGameConfigTemplet, GAME_CONFIG> m_dicGameConfigTemplet;

protected:
    void RegisterTables(TableRegistry& tables);

private:
    const CGameConfigTemplet& GetGameConfigOrEmpty(GAME_CONFIG id) const;
};
