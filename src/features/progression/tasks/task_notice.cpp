#include "features/progression/tasks/task_notice.h"

#include "features/progression/notices/notice_popup.h"

void AnnounceCompletedTasks(NOTICE_POPUP_TYPE type, const std::vector<int>& taskIDs) {
    CUINoticePopup::Announce(type, taskIDs);
}
