/*
 * Takes a window through loading, opening, locking, closing and fitting to the safe area. OpenUI
 * only asks the manager for the change; OnChangeUI, handed over as a callback, does the real
 * opening. The closing paths here lead to CloseUI, directly or after a tween. Input depends on the
 * window's own lock count together with the manager's block, and RefreshBlocks applies both, so it
 * has to follow a change to either.
 */
#include "ui/framework/window.h"

#include "assets/sound_manager.h"
#include "engine/scene/random.h"
#include "engine/ui/canvas.h"
#include "player/lobby_custom.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/pve_hub.h"
#include "ui/controls/tween_group.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/worldmap/challenge_window.h"

#include <algorithm>
#include "data/items/item_tables.h"
#include "features/tutorial/tutorial_manager.h"

namespace {

Routine CoShake(Handle<Node> target, float magnitude, float duration, std::function<void(Handle<Node>)> onEnd) {
    const Vec3 home = target->LocalPosition();
    // A duration of zero or less skips the loop, and with it the division, and goes straight to
    // onEnd. The target is tested in each round because it may be destroyed between frames.
    for (float remaining = duration; remaining > 0 && target;) {
        RandomStream& random = Random::Presentation();
        const Vec3 swing{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), 0};
        // Measured from home, not from the last place, so the shake cannot drift. The swing fades
        // evenly: magnitude 10 over 0.5 seconds allows 10 units per axis at first and 5 when 0.25
        // seconds remain.
        target->SetLocalPosition(home + swing * (magnitude * remaining / duration));
        remaining -= Time::Delta();
        co_await EndOfFrame();
    }
    // For a target that was destroyed, onEnd is not called.
    if (!target) co_return;
    target->SetLocalPosition(home);
    if (onEnd) onEnd(target);
}

}  // namespace

void CUIWindow::Awake() {
    // A second call would put every text into the list twice.
    if (std::exchange(m_IsAwake, true)) return;
    for (const Handle<IUISystemText>& owner : GetComponentsInChildren<IUISystemText>(true)) {
        if (const Handle<CUISystemText> texts = owner->GetSystemText()) m_UISystemTextList.push_back(texts);
    }
    OnAwake();
}

void CUIWindow::OnLoad() {
    // Set first, so that a GetCanvas call made during the steps below does not start OnLoad again.
    IsLoad = true;
    WindowNameID = GetWindowNameID();
    WindowEnterSound = GetWindowEnterSound();
    WindowGuideID = GetWindowGuideID();
    if (!m_Canvas) m_Canvas = GetComponent<Canvas>();
    if (!m_CanvasGroup) m_CanvasGroup = GetNode()->GetOrAddComponent<CanvasGroup>();
    if (!m_GraphicRaycaster) m_GraphicRaycaster = GetComponent<GraphicRaycaster>();
    MakeTopMenuMask();
}

Handle<Canvas> CUIWindow::GetCanvas() {
    // Asking for the canvas may load the window, so this also works on one that has not been
    // opened yet.
    if (!IsLoad) OnLoad();
    return m_Canvas;
}

Handle<CanvasGroup> CUIWindow::GetCanvasGroup() {
    if (!m_CanvasGroup) m_CanvasGroup = GetComponent<CanvasGroup>();
    return m_CanvasGroup;
}

Handle<CTweenGroupPlayer> CUIWindow::GetTweenGroupPlayer() const { return GetComponent<CTweenGroupPlayer>(); }

void CUIWindow::OpenUI(bool usedBack) {
    CUIManager::Instance().Reclaim(this);
    // The block lasts until OnChangeUI releases it, which covers the time the manager needs for
    // the change.
    CUIManager::Instance().RegisterBlockWindow(this);
    OpenUI(usedBack, false);
}

void CUIWindow::OpenUI(bool usedBack, bool) {
    CUIManager::Instance().Reclaim(this);
    CUIManager::Instance().SetChangeUI(this, usedBack, Guard([this] { OnChangeUI(); }));
}

void CUIWindow::OnChangeUI() {
    // Released before RefreshBlocks below, which asks the manager whether it is still blocked.
    CUIManager::Instance().ReleaseBlockWindow(this);
    // The window was reopened while its closing tween ran. The tween must stop, or its completion
    // would close the window again. The player needs no test, because CloseAfterTween marks
    // closing only after finding one.
    if (m_IsClosing) {
        GetTweenGroupPlayer()->Stop("Close");
        SetClosing(false);
    }
    for (const Handle<CUISystemText>& texts : m_UISystemTextList) {
        if (texts) texts->UpdateText();
    }
    IsOpen = true;
    SetHideUI(false);
    RefreshBlocks();
    // Runs once the window is open, visible and unlocked as far as its state allows, so overrides
    // can rely on that.
    OnOpen();
    CheckTutorial();
}

void CUIWindow::CheckTutorial() {
    if (Name() == "CUIUserDetailPopup") return;
    if (const auto hub = Name() == "CUIPVE" ? GetComponent<CUIPVE>() : nullptr) {
        // The hub that is only passed through, on the way to a challenge or the remains, starts no tutorial. The
        // shortcut's mark is read once, whichever way the hub was passed.
        const bool shortcut = std::exchange(hub->m_bMoveRemainsShotcut, false);
        if (Handle<CUIChallengeWindow> challenge; CUIManager::Instance().IsOpen(challenge)) {
            using enum DUNGEON_MODE;
            const DUNGEON_MODE mode = challenge->GetDungeonMode();
            if (mode == DM_GOLD || mode == DM_EXP || mode == DM_DAYOFWEEK || mode == DM_FARMING) return;
        }
        if (hub->IsMoveRemains() || shortcut) return;
    }
    CTutorialManager::Instance().CheckStartIndependentWindow(Name());
}

void CUIWindow::OnEnter() {
    if (!WindowEnterSound.empty()) CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, WindowEnterSound);
}

void CUIWindow::CloseUI(bool destroy) {
    // The count is cleared at once but its old state remembered, because the background can be
    // worked out anew only after the manager has handled the close below.
    const bool wasLocked = std::exchange(nLockCount, 0) > 0;
    IsOpen = false;
    GetNode()->SetActive(false);
    // Makes the canvas group interactable again after a tweened close, ready for the next opening.
    SetClosing(false);
    m_WindowResult->Done();
    m_ParentWindow = nullptr;
    OnClose();
    Release();
    CUIManager::CloseUI(this, destroy || IsUsedOnce);
    // Comes after IsOpen is cleared and the manager has handled the close, so GiveBackTopMenu asks
    // for the screen that remains.
    if (m_eType == WINDOW_TYPE::WT_SUBWINDOW) GiveBackTopMenu();

    // Its lock held the top bar and the scene too.
    if (wasLocked) CUIManager::Instance().LockBackground();
}

void CUIWindow::PlayOpenTween(UI_SOUND_TYPE sound) {
    if (sound != UI_SOUND_TYPE::NONE) CSoundManager::Instance()->PlayUISound(sound);
    if (const Handle<CTweenGroupPlayer> player = GetTweenGroupPlayer()) player->Play("Open");
}

void CUIWindow::CloseAfterTween(UI_SOUND_TYPE sound, std::function<void()> onClosed) {
    // A repeated request during the tween is dropped, together with its sound and its onClosed.
    if (m_IsClosing) return;
    // The callback comes after CloseUI, so it finds this window already closed and may open
    // another.
    const auto finish = [this, onClosed = std::move(onClosed)] {
        CloseUI();
        if (onClosed) onClosed();
    };

    // Tweens do not run on a window that is not shown.
    if (!GetNode()->IsActiveInTree()) return finish();

    if (sound != UI_SOUND_TYPE::NONE) CSoundManager::Instance()->PlayUISound(sound);
    const Handle<CTweenGroupPlayer> player = GetTweenGroupPlayer();
    const Shared<CTweenGroup> closing = player ? player->GetTweenGroup("Close") : nullptr;
    if (!closing) return finish();

    // Blocks the window's controls while the tween plays; CloseUI or a reopening lifts this.
    SetClosing(true);
    player->Stop("Open");
    closing->Play()->OnComplete(Guard(finish));
}

void CUIWindow::SetClosing(bool closing) {
    // Touches the canvas group only when the state really changes.
    if (std::exchange(m_IsClosing, closing) == closing) return;
    if (const Handle<CanvasGroup> group = GetCanvasGroup()) group->SetInteractable(!closing);
}

void CUIWindow::BackClose() { CUIManager::Instance().BackUsedWindow(); }

Shared<WindowResult<>> CUIWindow::Result() {
    // A new one, because a waiter may not have seen the last close yet.
    if (m_WindowResult->IsDone) m_WindowResult = MakeShared<WindowResult<>>();
    // Until the window closes, every caller shares this same object, and one close completes it
    // for all.
    return m_WindowResult;
}

bool CUIWindow::OnTopSubMenuBackStep() {
    // False tells the caller that this type of window does not handle the back step itself.
    if (m_eType != WINDOW_TYPE::WT_NOTIFICATION && m_eType != WINDOW_TYPE::WT_SUBWINDOW) return false;

    // The bar comes back at the key press, not only once a tweened close has played out.
    CUIManager& ui = CUIManager::Instance();
    if (m_eType == WINDOW_TYPE::WT_SUBWINDOW) {
        if (const Handle<CUIWindow> screen = ui.GetCurrentUsedTopMenuWindow()) ui.OpenTopMenu(screen);
    }
    Close();
    return true;
}

// A panel that set the bar to its own (the draw of lots hides it whole, the team panel retitles it) leaves it so
// unless the screen below takes it back, however the panel ends: by the back key, by its own close button or by
// its scene's end.
void CUIWindow::GiveBackTopMenu() {
    CUIManager& ui = CUIManager::Instance();
    // The current screen must still be open; a closed one would put its own title and mask back on
    // the bar.
    if (const Handle<CUIWindow> screen = ui.GetCurrentUsedTopMenuWindow(); screen && screen->IsOpen)
        ui.OpenTopMenu(screen);
}

void CUIWindow::SetWindowGuideID(int guideId) {
    m_nGuideID = WindowGuideID = guideId;
    if (const Handle<CUITopMenu> bar = CUIManager::Instance().m_UITopMenu) bar->SetGuideID(guideId);
}

std::string CUIWindow::GetBgmGroupSound() {
    const SCENE_TYPE scene = CSceneManager::Instance().CurrentScene;
    // An empty name is the answer for other scenes, for missing custom data and for an unknown
    // music id.
    if (scene != SCENE_TYPE::LOBBY && scene != SCENE_TYPE::AGIT) return {};
    const Shared<CLobbyCustomData>& custom = CPlayer::LobbyCustom().m_LobbyCustomDataTemp;
    if (!custom) return {};
    const auto music = ItemTables::Instance().GetLobbyCustomResourceTemplet(custom->m_SelectBGMID);
    return music ? music->ResourceFile : std::string();
}

void CUIWindow::LockWindow(bool lock) {
    if (IsIgnoreLock) return;
    // Locks nest: after two locks and one unlock the count is 1 and the window stays locked. A
    // surplus unlock stops at 0, so it cannot cancel a later lock.
    nLockCount = std::max(nLockCount + (lock ? 1 : -1), 0);
    RefreshBlocks();
}

void CUIWindow::ReleaseLock() {
    // Drops every nested lock at once, however many are held.
    nLockCount = 0;
    RefreshBlocks();
}

void CUIWindow::RefreshBlocks() {
    CUIManager::Instance().LockBackground();
    Interactable(!IsLocked());
}

void CUIWindow::LockAllWindows() { CUIManager::Instance().LockWindows(true); }

void CUIWindow::UnLockAllWindows() { CUIManager::Instance().LockWindows(false); }

bool CUIWindow::IsLocked() const { return nLockCount > 0 || CUIManager::Instance().IsBlocked(); }

void CUIWindow::Interactable(bool interactable) {
    // Locking uses the raycast flag while closing uses the interactable flag of the same group, so
    // neither undoes the other.
    if (const Handle<CanvasGroup> group = GetCanvasGroup()) group->SetBlocksRaycasts(interactable && IsInteractable());
}

// A window without a raycaster counts as interactable, leaving the decision to the locks.
bool CUIWindow::IsInteractable() const { return !m_GraphicRaycaster || m_GraphicRaycaster->IsEnabled(); }

void CUIWindow::SetIsInteractable(bool interactable) {
    if (m_GraphicRaycaster) m_GraphicRaycaster->SetEnabled(interactable);
}

void CUIWindow::SetHideUI(bool hide) {
    IsHideUI = hide;
    // Only drawing is switched off: the node stays active, so a hidden window still counts as
    // open.
    if (const Handle<Canvas> canvas = GetCanvas()) canvas->SetEnabled(!hide);
}

void CUIWindow::ChangeLanguageText() {
    // Windows not shown are skipped here; OnChangeUI updates the texts when they next open.
    if (!IsActiveAndEnabled()) return;
    for (const Handle<CUISystemText>& texts : m_UISystemTextList) {
        if (texts) texts->LoadText();
    }
}

void CUIWindow::UpdateSafeArea(Vec2 sizeDelta, Vec2 anchoredPosition) {
    if (m_bIgnoreSftyArea) return;
    if (m_bSaftyAreaRescale && CUIRoot::Instance()->m_bUseSafeArea) return RescaleToSafeArea(sizeDelta);

    GetRect()->SetSizeDelta(sizeDelta);
    GetRect()->SetAnchoredPosition(anchoredPosition);
    OnUpdateSafeScale({1, 1, 1});
}

void CUIWindow::RescaleToSafeArea(Vec2 sizeDelta) {
    const Handle<RectTransform> rect = GetRect();
    const float height = CUIRoot::CanvasRect->Height();
    // The share of the canvas height outside the safe area. With 720 units and a safe height of
    // 680, it is 40 / 720, about 0.056, so the window is scaled to about 0.944.
    const float shrink = (height - CUIRoot::Instance()->m_ResolutionSafeArea.height) / height;
    // Scaling about the middle of the top edge leaves the freed height at the bottom and splits
    // the freed width evenly.
    rect->SetPivot({0.5f, 1});
    GetNode()->SetLocalScale({1 - shrink, 1 - shrink, 1});

    // Scaling has already narrowed the window, so only the rest is inset. For a sizeDelta.x of
    // -120 and a width of 1600, scaling takes about 89 and each side gets about 15.6. If scaling
    // covers it all, the offsets stay as they are.
    const float inset = (std::abs(sizeDelta.x) - shrink * rect->Width()) / 2;
    if (inset > 0) rect->SetOffsets({inset, rect->OffsetMin().y}, {-inset, rect->OffsetMax().y});
    OnUpdateSafeScale(GetNode()->LocalScale());
}

void CUIWindow::SetParentWindow(Handle<CUIWindow> parent) {
    // Null does not clear the parent; CloseUI does that.
    if (parent) m_ParentWindow = parent;
}

RoutineHandle CUIWindow::StartShake(Handle<Node> target, float magnitude, float duration,
                                    std::function<void(Handle<Node>)> onEnd) {
    // The shake restores the position and calls onEnd only when it runs to its end, so stopping
    // the returned routine early does neither.
    return Run(CoShake(target, magnitude, duration, std::move(onEnd)));
}
