#include "features/recruit/recruit_messages.h"
#include "server/handler.h"

// The client fills in the open banners that an answer leaves out.
HANDLE(CWebREQ_RecruitInfo) {}
HANDLE(CWebREQ_CustomPickUpInfo) { answer.CustomPickUpData.emplace(); }
