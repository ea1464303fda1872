#include "data/loader/table_loader.h"
#include "engine/pending.h"
#include "foundation/debug.h"

void TableLoader::LoadDataGlobalization() {
    Pending("the preference USE_JAPAN_TABLE");
    CDebug::Log("Load JAPAN Table = " + EnumName(m_eDataType));
}

void TableLoader::SaveDataGlobalization(std::string_view serverKey) {
    CDebug::Log(Format("Save JAPAN , server = {0}", serverKey));
    Pending("the server list, whose entry says whether the server is in the Japanese region");
}
