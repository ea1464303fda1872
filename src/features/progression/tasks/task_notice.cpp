/*
 * Passes the kind and the ids to the notice popup.
 */
#include "features/progression/tasks/task_notice.h"

#include "ui/progression/notice_popup.h"

void AnnounceCompletedTasks(NOTICE_POPUP_TYPE type, const std::vector<int>& taskIDs) {
    CUINoticePopup::Announce(type, taskIDs);
}
