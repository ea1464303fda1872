// What is on screen: changing windows, their drawing order and their history.

#include "assets/sound_manager.h"
#include "engine/ui/canvas.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "presentation/camera/split_screen.h"
#include "scenes/lobby_scene.h"
#include "ui/character/character_info.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

#include <algorithm>

namespace {

/// Also a copy, since closing a window changes the list.
template <class T>
std::vector<T> NewestFirst(const std::vector<T>& list) {
    return {list.rbegin(), list.rend()};
}

Handle<CUIWindow> NewestThatHearsBack(const CUIManager::WindowList& windows) {
    for (size_t i = windows.size(); i-- > 0;) {
        if (windows[i] && !windows[i]->m_bIngnoreBack) return windows[i];
    }
    return nullptr;
}

void SetWindowOrder(Handle<CUIWindow> window, int order) {
    const Handle<Canvas> canvas = window->GetCanvas();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
}

void PlaySceneEnterSound(const CUIWindow& window) {
    const bool hasOwnSound =
        window.Name() == "CUIAgit" || window.Name() == "CUIGuildAgit" || !window.WindowEnterSound.empty();
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI,
                                         hasOwnSound ? "UI_Scene_Enter_Ready" : "UI_Scene_Enter_Normal");
}

bool IsCampaignWindow(const CUIWindow& window) { return window.Name() == "CUIWorld" || window.Name() == "CUIStory"; }

/// Lets the campaign come back to the dungeon that the player was looking at.
void KeepViewedDungeon(const CUIWindow& previous, const CUIWindow& next) {
    // A dungeon named by the hero window (where its pieces drop) is where the campaign opens, once.
    if (previous.Name() == "CUICharacterInfo" && IsCampaignWindow(next) &&
        CUICharacterInfo::m_nCurrentViewDungeonID != 0) {
        CPlayer::CurrentViewDungeonID = std::exchange(CUICharacterInfo::m_nCurrentViewDungeonID, 0);
        CPlayer::UseViewDungeonID = true;
    }
    if (CPlayer::CurrentViewDungeonID != 0 && previous.Name() == "CUIMissionMain" &&
        (IsCampaignWindow(next) || next.Name() == "CUIPVE"))
        CPlayer::UseViewDungeonID = true;
}

}  // namespace

void CUIManager::SetChangeUI(Handle<CUIWindow> window, bool usedBack, Action openAction) {
    const WINDOW_TYPE type = window->m_eType;
    if (type != WINDOW_TYPE::WT_NOTIFICATION) {
        for (const Handle<CUIWindow>& popup : NewestFirst(m_OpenedNotificationList)) {
            if (popup) popup->OnChanged();
        }
    }

    if (type == WINDOW_TYPE::WT_WINDOW) {
        ChangeFullWindow(window, usedBack, std::move(openAction));
    } else if (type == WINDOW_TYPE::WT_SUBWINDOW) {
        ChangeSubWindow(window, openAction);
    } else {
        window->GetNode()->SetActive(true);
        SetWindowOrder(window, GetSortIndex(type, window));
        openAction();
    }
    if (type != WINDOW_TYPE::WT_TOP) m_CurrentFocusWindow = window;
}

void CUIManager::ChangeSubWindow(Handle<CUIWindow> window, const Action& openAction) {
    // A window that was once a screen of its own (the team window as the deck editor) and now opens as a panel
    // leaves the history: the back key would bring it back as a panel over the current screen, whose back key
    // would only close it again, and the screens before it could never be reached.
    RemoveOpenedWindowStep(window);
    const Handle<CUIWindow> parent = GetCurrentUsedTopMenuWindow();
    if (parent) parent->OnSubWindowOpened();
    window->GetNode()->SetActive(true);
    window->SetParentWindow(parent);
    OpenCheckUI(window, parent);
    OpenTopMenu(window);
    openAction();
    window->OnEnter();
}

void CUIManager::ChangeFullWindow(Handle<CUIWindow> window, bool usedBack, Action openAction) {
    Handle<CUIWindow> previous = GetCurrentUsedTopMenuWindow();
    // The first change after a shortcut's window came back across a scene closes the screen on view, not a return
    // step over it that has no window of its own.
    if (std::exchange(m_bPrewindowJump, false) && !(previous && previous->IsOpen)) {
        if (const Handle<CUIWindow> under = GetCurrentUsedTopMenuWindow(1)) previous = under;
    }
    m_OldWindow = previous;

    bool throughBlack = previous && (window->IsAlwaysUseBlack || IsChangeBgType(previous->m_BgType, window->m_BgType));
    if (window->m_bUseSceneSound) PlaySceneEnterSound(*window);
    if (std::exchange(CUIRoot::Instance()->IsDirectBlack, false)) throughBlack = true;
    window->UpdateSafeArea(m_SafeSizeDalta, m_SafeAnchoredPosition);

    if (!throughBlack) {
        CloseAndOpenWindow(window, previous, usedBack, openAction);
        window->OnEnter();
        return;
    }

    if (previous && window->m_BgType == BG_TYPE::BT_PVE_REMAINS_MAP) {
        if (const Handle<CLobbyScene> lobby = CLobbyScene::Instance(); lobby && lobby->CameraController())
            lobby->CameraController()->SetTargetRelease();
    }
    SetVisibleBlackPanel(true, [=, wasOpen = previous && previous->IsOpen] {
        CUIManager& ui = Instance();
        const Handle<CUIWindow> current = ui.GetCurrentUsedTopMenuWindow();
        if (window && !wasOpen && current && current != window && current->IsOpen) {
            // It came first, with nothing before it, and a window asked for after it has come up during the fade
            // (the lobby and the story that a battle returns to): it waits under that one, for the back key.
            ui.ReleaseBlockWindow(window);
            ui.m_OpenedWindowStepList.PutUnder(current->Name(), window->Name());
        } else if (window) {
            // Another change may have overtaken this one during the fade.
            const bool overtaken = wasOpen && !(previous && previous->IsOpen);
            ui.CloseAndOpenWindow(window, overtaken ? ui.GetCurrentUsedTopMenuWindow() : previous, usedBack,
                                  openAction);
            window->OnEnter();
        }
        ui.SetVisibleBlackPanel(false);
    });
}

void CUIManager::CloseAndOpenWindow(Handle<CUIWindow> window, Handle<CUIWindow> previous, bool usedBack,
                                    Action openAction) {
    ChangeOpenWindow = window;
    if (previous && previous != window) LeaveWindow(previous, window, usedBack);
    window->GetNode()->SetActive(true);
    OpenCheckUI(window, previous);
    openAction();
}

void CUIManager::LeaveWindow(Handle<CUIWindow> previous, Handle<CUIWindow> next, bool usedBack) {
    if (const Handle<CUIWindow> subWindow = GetCurrentUsedSubWindow()) {
        previous->SetHideUI(false);
        previous->Refresh();
        subWindow->Close();
    }
    KeepViewedDungeon(*previous, *next);
    // Told at once: the campaign window is about to close, and only while it is open does it listen.
    if (IsCampaignWindow(*previous) && next->Name() == "CUIInventory")
        m_Opserver.Notify(IEventType::UI_CUIINVENTORY_BACK_CUIWORLD);

    previous->CloseUI();
    if (usedBack || previous->IsRemoveStep) RemoveOpenedWindowStep(previous);
}

void CUIManager::OpenCheckUI(Handle<CUIWindow> window, Handle<CUIWindow> previous) {
    SetWindowOrder(window, GetSortIndex(window->m_eType, window));

    const std::string music = window->GetBgmGroupSound();
    if (!music.empty() && (!previous || previous->Name() == "CUIEventDungeon" || previous->GetBgmGroupSound() != music))
        CSoundManager::Instance()->PlayBGM(music);

    CheckLobbyBgAndCharacter(window, previous);
    if (window->m_eType != WINDOW_TYPE::WT_WINDOW) return;

    OpenTopMenu(window);
    if (FindLoaded(window->Name())) AddOpenedWindowStep(window);
}

int CUIManager::GetSortIndex(WINDOW_TYPE type, Handle<CUIWindow> window) {
    if (type == WINDOW_TYPE::WT_NOTIFICATION) return GetNotiIndex(window);
    if (type != WINDOW_TYPE::WT_SUBWINDOW) return type == WINDOW_TYPE::WT_TOP ? TOP_MENU_LAYER_ORDER : 0;

    WindowList& subWindows = Instance().m_OpenedSubWindowList;
    if (std::ranges::count(subWindows, window) == 0) subWindows.push_back(window);
    return 1;
}

int CUIManager::GetNotiIndex(Handle<CUIWindow> popup) {
    if (!popup) return NOTIFICATION_LAYER_ORDER;
    WindowList& popups = Instance().m_OpenedNotificationList;
    if (std::ranges::count(popups, popup) == 0) popups.push_back(popup);
    UpdateLayer();
    return popup->GetCanvas()->SortingOrder();
}

void CUIManager::UpdateLayer() {
    int order = NOTIFICATION_LAYER_ORDER;
    Handle<CUIWindow> tutorial;
    Handle<CUIWindow> powerSaving;
    for (const Handle<CUIWindow>& popup : Instance().m_OpenedNotificationList) {
        if (!popup) continue;
        if (popup->Name() == "CUITutorialActionPopup")
            tutorial = popup;
        else if (popup->Name() == "CUIPowerSavingMode")
            powerSaving = popup;
        else
            SetWindowOrder(popup, std::max(order++, popup->LeastSortingOrder));
    }
    if (tutorial) SetWindowOrder(tutorial, order + 2);
    if (powerSaving) SetWindowOrder(powerSaving, order + 100);
}

void CUIManager::CloseNotification(Handle<CUIWindow> popup) {
    std::erase(Instance().m_OpenedNotificationList, popup);
    UpdateLayer();
}

void CUIManager::AddOpenedWindowStep(Handle<CUIWindow> window) {
    // Only the screen on view goes on top: a name there whose window is not open leaves the back key nothing to close.
    if (!window || !window->GetNode()->IsActive() || window->m_eType != WINDOW_TYPE::WT_WINDOW) return;
    m_OpenedWindowStepList.Enter(window->Name());
}

void CUIManager::InsertOpenedWindowStep(Handle<CUIWindow> window, std::string windowName) {
    if (m_bAddBeforeWindow && window) m_OpenedWindowStepList.InsertUnder(window->Name(), windowName);
}

void CUIManager::AddFrontOpenedWindowStep(Handle<CUIWindow> window, Handle<CUIWindow> previous) {
    if (m_bAddBeforeWindow && window && previous) m_OpenedWindowStepList.PutUnder(window->Name(), previous->Name());
}

void CUIManager::RemoveOpenedWindowStep(Handle<CUIWindow> window) {
    if (window) RemoveOpenedWindowStep(window->Name());
}

void CUIManager::RemoveOpenedWindowStep(std::string windowName) { m_OpenedWindowStepList.Remove(windowName); }

Handle<CUIWindow> CUIManager::GetCurrentUsedTopMenuWindow(int depth) const {
    const std::optional<std::string> step = m_OpenedWindowStepList.At(depth);
    return step ? FindLoaded(*step) : nullptr;
}

bool CUIManager::GetCurrentUsedTopMenuWindowAllowHorizontalFieldOfView() const {
    const Handle<CUIWindow> window = GetCurrentUsedTopMenuWindow();
    if (!window) return false;
    const auto allow = window->GetComponent<CUIAllowHorizontalFieldOfView>();
    return allow && allow->AllowFovH;
}

Handle<CUIWindow> CUIManager::GetCurrentUsedSubWindow() const { return NewestThatHearsBack(m_OpenedSubWindowList); }

Handle<CUIWindow> CUIManager::GetCurrentNotiWindow() {
    std::erase_if(m_OpenedNotificationList, std::logical_not());
    return NewestThatHearsBack(m_OpenedNotificationList);
}

bool CUIManager::IsSameCurrentTopMenuWindow(std::string_view windowName) const {
    return m_OpenedWindowStepList.IsTop(windowName);
}

bool CUIManager::IsSameCurrentStepWindow(std::string_view windowName) const {
    return m_OpenedWindowStepList.Contains(windowName);
}

void CUIManager::CloseAllNotification() {
    for (const Handle<CUIWindow>& popup : NewestFirst(m_OpenedNotificationList)) {
        if (!popup || !popup->IsOpen) continue;
        popup->Close();
        CloseNotification(popup);
    }
    m_OpenedNotificationList.clear();
}

void CUIManager::CloseAllSubWindow() {
    for (const Handle<CUIWindow>& subWindow : NewestFirst(m_OpenedSubWindowList)) {
        if (subWindow && subWindow->IsOpen) subWindow->Close();
    }
    m_OpenedSubWindowList.clear();
}

void CUIManager::CloseAllStepExcludeLobby() {
    CloseAllSubWindow();
    const auto isHub = [](const std::string& step) { return CWindowHistory::IsSceneHub(step); };
    for (const std::string& step : NewestFirst(OpenedWindowSteps())) {
        if (!isHub(step) && IsOpen(step)) FindLoaded(step)->Close();
    }
    m_OpenedWindowStepList.KeepOnly(isHub);
    CheckQuickBeforeWindow(SCENE_TYPE::NONE);
}

void CUIManager::CloseCurrentWindow(bool checkLobby, Handle<CUIWindow> menuWindow) {
    const Handle<CUIWindow> current = GetCurrentUsedTopMenuWindow();
    if (!current) return;
    if (!checkLobby)
        CloseUI(current);
    else if (current != menuWindow)
        current->Close();
}

void CUIManager::ClearOpenedWindow() {
    m_OpenedWindowStepList.Clear();
    m_OpenedSubWindowList.clear();
    m_OpenedNotificationList.clear();
}

void CUIManager::InitializeLobbyOpenedStep() {
    m_OpenedWindowStepList.KeepOnly([](const std::string& step) { return step == "CUILobby"; });
}

void CUIManager::Refresh() {
    if (const Handle<CUIWindow> screen = GetCurrentUsedTopMenuWindow()) screen->Refresh();
    if (const Handle<CUIWindow> subWindow = GetCurrentUsedSubWindow()) subWindow->Refresh();
    if (const Handle<CUIWindow> popup = GetCurrentNotiWindow()) popup->Refresh();
    if (const Handle<CUIWindow> topMenu = TopMenuWindow()) topMenu->Refresh();
}
