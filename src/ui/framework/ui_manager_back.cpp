// The back key.

#include "scenes/scene_manager.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <ranges>

void CUIManager::Back(bool ignoreNoti) {
    Notify(IEventType::UI_ESC_BACK);
    if (IsBlocked() || IsBackBlocked()) return;

    const Handle<CUIWindow> topMenu = TopMenuWindow();
    if (topMenu && topMenu->IsHideUI && HiddenModeTakesBack()) return;

    const Handle<CUIWindow> popup = GetCurrentNotiWindow();
    if (!popup && topMenu && topMenu->OnTopSubMenuBackStep()) return;

    Handle<CUIWindow> target = ignoreNoti ? nullptr : popup;
    if (!target) target = GetCurrentUsedSubWindow();
    if (!target) target = ScreenOnView();
    if (!target || target->IsLocked()) return;

    if (!target->OnTopSubMenuBackStep() && target->OnTopMenuBackStep()) BackUsedWindow();
}

bool CUIManager::HiddenModeTakesBack() {
    if (IsOpen("CUIRecruitDirecting")) return true;
    if (IsOpen("CUIScenarioDialog")) return CSceneManager::Instance().CurrentScene != SCENE_TYPE::LOBBY;
    if (!IsOpen("CUILobby") && !IsOpen("CUITrustMain") && !IsOpen("CUICostumePreviewMain")) return false;

    m_UITopMenu->OnClickChangeHideUIMode();
    return true;
}

Handle<CUIWindow> CUIManager::ScreenOnView() {
    const std::vector<std::string>& steps = OpenedWindowSteps();
    const auto open = std::ranges::find_if(steps | std::views::reverse, [this](const std::string& step) {
        const Handle<CUIWindow> window = FindLoaded(step);
        return window && window->IsOpen;
    });
    // With none open, the history stays as it is.
    if (open == steps.rend() || open == steps.rbegin()) return GetCurrentUsedTopMenuWindow();
    // Names over the screen on view are of windows that closed without the back key or a change of screen. They go,
    // and the screen on view is the current one again.
    m_OpenedWindowStepList.DropAbove(*open);
    return GetCurrentUsedTopMenuWindow();
}

void CUIManager::BackUsedWindow() {
    ScreenOnView();
    while (const std::optional<std::string> previous = m_OpenedWindowStepList.At(1)) {
        const bool returned = ReturnToStep(*previous);
        m_QuickBeforeWindowName.clear();
        m_bAddBeforeWindow = true;
        if (returned) return;
        m_OpenedWindowStepList.Remove(*previous);
    }
}

bool CUIManager::ReturnToStep(const std::string& windowName) {
    if (windowName == "CUIHud") return true;
    // These work on an item that they no longer hold.
    if (windowName == "CUIEquipItemChange" || windowName == "CUIItemGrowth") return false;

    const SCENE_TYPE current = CSceneManager::Instance().CurrentScene;
    if (m_eQuickBeforeScene != SCENE_TYPE::NONE && m_eQuickBeforeScene != current) {
        // The return window of a shortcut lies in the scene that the shortcut left: the move goes back there.
        const MENU_STATE state = GetMenuStateFromWindowName(windowName);
        if (SceneCheck(state) != current) {
            m_eQuickBeforeScene = SCENE_TYPE::NONE;
            // A window that no move leads to cannot be reached from here: the step under it is tried instead.
            if (state == MENU_STATE::NONE) return false;
            MoveWindow(state);
            return true;
        }
    }

    if (const Handle<CUIWindow> window = GetUI<CUIWindow>(false, windowName)) window->OpenUI(true);
    return true;
}
