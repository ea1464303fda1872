#include "ui/controls/content_lock_item.h"

#include "engine/pending.h"
#include "features/progression/unlock/notice_manager.h"
#include "foundation/debug.h"

void CUIContentLockActiveCheckItem::CheckOpen() {
    if (IsTutorialTarget()) return CDebug::Log("ignore server lock : " + EnumName(m_eContentLockType));
    GetNode()->SetActive(CNoticeManager::Instance()->GetOpenCondition(this) != SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide);
}

bool CUIContentLockActiveCheckItem::IsTutorialTarget() const {
    Pending("CTutorialManager: whether the running step's focus targets name this node");
    return false;
}
