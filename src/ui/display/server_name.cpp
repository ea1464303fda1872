/*
 * Makes the text key from the group's number and looks it up on every call.
 */
#include "ui/display/server_name.h"

#include "base/format.h"
#include "data/text/text_tables.h"

std::string CUtilUI::GetServerName(int serverGroupID) {
    return TextTables::Instance().GetText(Format("SYS_SERVERNAME_{0}", serverGroupID));
}
