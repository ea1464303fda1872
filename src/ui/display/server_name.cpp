#include "ui/display/server_name.h"

#include "base/format.h"
#include "data/templet_manager.h"

std::string CUtilUI::GetServerName(int serverGroupID) {
    return CTempletManager::Instance().GetText(Format("SYS_SERVERNAME_{0}", serverGroupID));
}
