#include "ui/controls/content_lock_item.h"

#include <algorithm>
#include "features/progression/unlock/notice_manager.h"
#include "features/tutorial/tutorial_action.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"

void CUIContentLockActiveCheckItem::CheckOpen() {
    if (IsTutorialTarget()) return CDebug::Log("ignore server lock : " + EnumName(m_eContentLockType));
    GetNode()->SetActive(CNoticeManager::Instance()->GetOpenCondition(this) != SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide);
}

// Any action of the running step that points at the entry, not only the one on screen: the step leads there.
bool CUIContentLockActiveCheckItem::IsTutorialTarget() const {
    const CTutorialManager& tutorial = CTutorialManager::Instance();
    if (!tutorial.IsTutorial) return false;
    for (const Shared<CTutorialAction>& action : tutorial.Actions()) {
        const Shared<CTutorialActionDialog> dialog = action ? action.As<CTutorialActionDialog>() : nullptr;
        if (!dialog) continue;
        for (const std::string& target : dialog->FocusTargetListUI) {
            CDebug::Log("focusTargetUI : " + target);
            if (target == GetNode()->Name()) return true;
        }
    }
    return false;
}
