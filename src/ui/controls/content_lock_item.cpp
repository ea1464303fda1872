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

bool CUIContentLockActiveCheckItem::IsTutorialTarget() const {
    const CTutorialManager& tutorial = CTutorialManager::Instance();
    if (!tutorial.IsTutorial) return false;
    const Shared<CTutorialAction> action = tutorial.GetCurrentAction();
    const Shared<CTutorialActionDialog> dialog = action ? action.As<CTutorialActionDialog>() : nullptr;
    return dialog && std::ranges::count(dialog->FocusTargetListUI, GetNode()->Name()) > 0;
}
