#include "features/progression/tasks/task_notice.h"

#include "engine/pending.h"

void AnnounceCompletedTasks([[maybe_unused]] NOTICE_POPUP_TYPE type, const std::vector<int>& taskIDs) {
    if (taskIDs.empty()) return;
    Pending("CUINoticePopup::Open");
}
