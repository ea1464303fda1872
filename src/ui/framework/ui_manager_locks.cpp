// What applies to all windows at once: locks, blockers, the busy indicator, hiding and fading.

#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

#include <algorithm>

namespace {

// Passes one lock, block, hide or layout change on to the windows the manager holds, walking a
// copy of its lists so that a window may open or close others meanwhile. Blockers sit in two
// separate lists of handles, and a list blocks while at least one handle in it is live. The
// background lock is worked out from the windows' own locks. The black panel and the slides run on
// tweens, so those calls can return before their effect ends.
constexpr float BlackFadeDuration = 0.2f;

bool AddBlocker(std::vector<Handle<Object>>& blockers, Handle<Object> blocker) {
    if (std::ranges::count(blockers, blocker) > 0) return false;
    blockers.push_back(blocker);
    return true;
}

// An empty list and a list of dead handles both give false, so a blocker destroyed without being
// released stops blocking by itself.
bool HasLiveBlocker(const std::vector<Handle<Object>>& blockers) {
    return !std::ranges::all_of(blockers, std::logical_not());
}

}  // namespace

// Handles that test false are dropped here, which lets the callers use each window without a
// check.
CUIManager::WindowList CUIManager::LockableWindows() const {
    WindowList windows = m_LoadWindowDic;
    windows.insert(windows.end(), m_OpenedNotificationList.begin(), m_OpenedNotificationList.end());
    std::erase_if(windows, std::logical_not());
    return windows;
}

void CUIManager::LockWindows(bool lock) {
    for (const Handle<CUIWindow>& window : LockableWindows()) {
        if (window->IsOpen) window->LockWindow(lock);
    }
}

void CUIManager::LockWindowsExceptMessagePopup(bool lock) {
    for (const Handle<CUIWindow>& window : LockableWindows()) {
        if (window->IsOpen && window->Name() != "CUIMessageBox") window->LockWindow(lock);
    }
}

// Does not test IsOpen, unlike LockWindows, so a window that closed while locked is released too.
void CUIManager::UnLockAllWindows() {
    for (const Handle<CUIWindow>& window : LockableWindows()) window->ReleaseLock();
}

// Call it after the windows' locks have changed: one locked window is enough to lock the
// background, and with no windows it is unlocked.
void CUIManager::LockBackground() {
    const bool locked =
        std::ranges::any_of(LockableWindows(), [](Handle<CUIWindow> window) { return window->IsLocked(); });
    if (!CUIRoot::IsNull()) CUIRoot::Instance()->LockBackground(locked);
    if (const Handle<CUIWindow> topMenu = TopMenuWindow()) topMenu->Interactable(!locked);
}

void CUIManager::RefreshBlocker() {
    for (const Handle<CUIWindow>& window : LockableWindows()) window->RefreshBlocks();
}

void CUIManager::RegisterBlockWindow(Handle<Object> blocker) {
    // A blocker already listed ends here, which keeps it from entering the root's list twice; one
    // release then undoes repeated registrations.
    if (!AddBlocker(m_BlockObjectList, blocker)) return;
    if (!CUIRoot::IsNull()) CUIRoot::Instance()->m_BlockObjectList.push_back(blocker);
    RefreshBlocker();
}

void CUIManager::ReleaseBlockWindow(Handle<Object> blocker) {
    if (std::erase(m_BlockObjectList, blocker) == 0) return;
    if (!CUIRoot::IsNull()) std::erase(CUIRoot::Instance()->m_BlockObjectList, blocker);
    RefreshBlocker();
}

bool CUIManager::IsBlocked() const { return HasLiveBlocker(m_BlockObjectList); }

// This list is neither copied to the root nor followed by a refresh; it counts when IsBackBlocked
// is asked.
void CUIManager::RegisterBackBlockWindow(Handle<Object> blocker) { AddBlocker(m_BackBlockObjectList, blocker); }

void CUIManager::ReleaseBackBlockWindow(Handle<Object> blocker) { std::erase(m_BackBlockObjectList, blocker); }

bool CUIManager::IsBackBlocked() const { return HasLiveBlocker(m_BackBlockObjectList); }

void CUIManager::Indicator(bool show, float showTime) {
    const bool isShown = m_Indicator && m_Indicator->IsOpen;
    if (show == isShown) return;
    // The member is emptied before Close runs, so code reached from Close already finds no
    // indicator.
    if (!show) return std::exchange(m_Indicator, nullptr)->Close();

    m_Indicator = GetUI<CUIMessageBox>(true);
    if (m_Indicator) m_Indicator->Indicator(showTime);
}

bool CUIManager::IsActiveIndicator() const { return m_Indicator && m_Indicator->IsActiveAndEnabled(); }

void CUIManager::SetHide(bool hide) {
    Instance().m_Hide = hide;
    if (CUIRoot::Instance()) {
        CUIRoot::CanvasGroup->SetAlpha(hide ? 0 : 1);
        CUIRoot::CanvasGroup->SetInteractable(!hide);
    }
    Instance().LockWindows(hide);
}

void CUIManager::ChangeHideUIMode(bool hide) {
    for (const Handle<CUIWindow>& window : WindowList(m_LoadWindowDic)) {
        if (window && window->IsOpen) window->ChangeHideUIMode(hide);
    }
}

void CUIManager::HideAllOpenedUI(bool hide) {
    for (const Handle<CUIWindow>& window : WindowList(m_LoadWindowDic)) {
        if (window && window->IsOpen) window->SetHideUI(hide);
    }
}

void CUIManager::ChangeSafeArea(Vec2 sizeDelta, Vec2 anchoredPosition) {
    m_SafeSizeDalta = sizeDelta;
    m_SafeAnchoredPosition = anchoredPosition;
    for (const Handle<CUIWindow>& window : WindowList(m_LoadWindowDic)) {
        if (window && window->IsOpen) window->UpdateSafeArea(sizeDelta, anchoredPosition);
    }
}

void CUIManager::SetVisibleBlackPanel(bool visible, Action callback) {
    SetVisibleBlackPanel(visible, BlackFadeDuration, std::move(callback));
}

void CUIManager::SetVisibleBlackPanel(bool visible, float duration, Action callback) {
    const Handle<Image> panel = CUIRoot::Instance()->BlackPanel();
    // With nothing to fade, the callback runs before this call returns, not on a later frame.
    if (panel->GetNode()->IsActive() == visible) {
        if (callback) callback();
        return;
    }

    // Showing goes from alpha 0 to 1 and hiding from 1 to 0, as the target is 1 - from.
    const float from = visible ? 0 : 1;
    panel->GetNode()->SetActive(true);
    panel->SetColor(Color::Black.WithAlpha(from));
    // Unscaled: input is blocked meanwhile, and a paused game would never get it back.
    Tweens::Value(panel, from, 1 - from, duration, [panel](float alpha) { panel->SetAlpha(alpha); })
        .SetEase(visible ? Ease::OutSine : Ease::InSine)
        .SetUnscaled()
        .OnComplete([=] {
            // Hiding switches the node off only once the fade is over. The callback comes after
            // that, so it sees the final state.
            if (!visible) panel->GetNode()->SetActive(false);
            if (callback) callback();
        });
}

void CUIManager::TweenMove(Handle<RectTransform> rect, ANCHOR_MOVE_TYPE type, float target, float start,
                           Action onComplete) {
    const int axis = type == ANCHOR_MOVE_TYPE::AMT_TOP || type == ANCHOR_MOVE_TYPE::AMT_BOTTOM ? 1 : 0;
    const auto place = [rect, axis](float value) {
        Vec2 position = rect->AnchoredPosition();
        position[axis] = value;
        rect->SetAnchoredPosition(position);
    };
    // Placed at once, so that the rect does not show at its old position until the tween's first
    // step.
    place(start);
    Tweens::Value(rect, start, target, TWEEN_MOVE_DURATION, place)
        .SetEase(Ease::InSine)
        .OnComplete(std::move(onComplete));
}

void CUIManager::ChangeLanguageText() {
    for (const Handle<CUIWindow>& window : WindowList(m_LoadWindowDic)) {
        if (window) window->ChangeLanguageText();
    }
    ChangeLanguageAction();
}
