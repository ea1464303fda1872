// The state of the contents as a new account has it. A content that the server comes to run takes its handler along.

#include "player/messages/archive_messages.h"
#include "player/messages/craft_messages.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/facility_messages.h"
#include "player/messages/world_boss_messages.h"
#include "player/user/user_messages.h"
#include "server/handler.h"

HANDLE(CWebREQ_ArchiveInfo) {}
HANDLE(CWebREQ_FacilityInfo) {}
HANDLE(CWebREQ_DetachmentInfo) {}

HANDLE(CWebREQ_ItemCustomInfo) { answer.ItemCustomData.emplace(); }
