/*
 * Keeps the choice between the default and the Japanese tables, both in the preferences and in the
 * loader. A change of choice also marks the loaded tables as stale.
 */
#include "data/loader/table_loader.h"
#include "engine/io/preferences.h"
#include "foundation/debug.h"
#include "net/project_setting.h"

namespace {
constexpr std::string_view PrefsUseJapanTable = "USE_JAPAN_TABLE";
}

void TableLoader::LoadDataGlobalization() {
    m_eDataType = DATA_GLOBALIZATION_TYPE(Preferences().GetInt(PrefsUseJapanTable));
    Preferences().SetInt(PrefsUseJapanTable, int(m_eDataType));
    CDebug::Log("Load JAPAN Table = " + EnumName(m_eDataType));
}

void TableLoader::SaveDataGlobalization(std::string_view serverKey) {
    CDebug::Log(Format("Save JAPAN , server = {0}", serverKey));
    const auto server = CProjectSetting::GetServerData(std::string(serverKey));
    // An unknown server leaves the earlier choice untouched, in memory and in the preferences.
    if (!server) return CDebug::LogErrorFormat("Not Found ServerData !! : {0}", serverKey);

    CDebug::Log("Save JAPAN , ServerGroupUID = " + EnumName(server->ServerGroupUID));
    const bool japan = server->ServerGroupUID == SERVER_GROUP_UID::REGION_JAPAN;
    SetDataType(japan ? DATA_GLOBALIZATION_TYPE::JPN : DATA_GLOBALIZATION_TYPE::DEF);
}

void TableLoader::SetDataType(DATA_GLOBALIZATION_TYPE type) {
    if (type != m_eDataType) {
        m_eDataType = type;
        // While m_IsLoaded is true the load roads return without reading, so it must be cleared
        // for the other region's tables to be read.
        m_IsFirstLoaded = m_IsLoaded = false;
        CDebug::Log("templet loaded false");
    }
    Preferences().SetInt(PrefsUseJapanTable, int(type));
}
