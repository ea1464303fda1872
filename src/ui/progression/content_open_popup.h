#pragma once

#include "data/missions/content_lock_records.h"
#include "ui/framework/window.h"

class Animator;
class Text;
struct CContentLockTemplet;

/// Announces a content that has just opened.
class CUIContentOpenPopup : public PopupWindow, public IWindowResult<bool> {
public:
    /// The answer says whether to go on to the content's menu.
    Shared<WindowResult<bool>> Open(Row<CContentLockTemplet> content);

    void OnClickClose();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoWaitForOpening();
    void HoldInput(bool hold);

    Handle<Animator> m_ResultAnimator;
    Handle<Text> m_DescText;
    bool m_bMove = false;
    bool m_HoldsInput = false;

    REFLECT(CUIContentOpenPopup, m_ResultAnimator, m_DescText, OnClickClose)
};
