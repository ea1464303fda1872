#include "data/loader/table_loader.h"
#include "engine/io/preferences.h"
#include "engine/pending.h"
#include "foundation/debug.h"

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
    Pending("the server list, whose entry's group says whether to call SetDataType with JPN or DEF");
}

void TableLoader::SetDataType(DATA_GLOBALIZATION_TYPE type) {
    if (type != m_eDataType) {
        m_eDataType = type;
        m_IsFirstLoaded = m_IsLoaded = false;
        CDebug::Log("templet loaded false");
    }
    Preferences().SetInt(PrefsUseJapanTable, int(type));
}
