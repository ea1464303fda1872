#include "ui/controls/content_lock_item.h"

#include "data/dungeons/story_records.h"
#include "data/dungeons/story_tables.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"

void CUIContentLockActiveCheckItem::CheckOpen() {
    if (IsTutorialTarget()) return CDebug::Log("ignore server lock : " + EnumName(m_eContentLockType));
    GetNode()->SetActive(CNoticeManager::Instance()->GetOpenCondition(this) != SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide);
}

// Any action of the running step that points at the entry, not only the one on screen: the step leads there. The step's
// own records are asked, whatever of its list the tutorial has already passed over.
bool CUIContentLockActiveCheckItem::IsTutorialTarget() const {
    const CTutorialManager& tutorial = CTutorialManager::Instance();
    if (!tutorial.IsTutorial) return false;
    for (const Row<CTutorialActionTemplet> action :
         StoryTables::Instance().GetTutorialActionList(tutorial.CurrentTutorialStep)) {
        for (const std::string& target : action->FocusTargetListUI) {
            CDebug::Log("focusTargetUI : " + target);
            if (target == GetNode()->Name()) return true;
        }
    }
    return false;
}
