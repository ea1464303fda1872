#pragma once

#include "data/enums/menu_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/rect_transform.h"
#include "foundation/symbol.h"
#include "ui/framework/system_text.h"
#include "ui/framework/ui_sound.h"
#include "ui/framework/window_result.h"
#include "ui/framework/window_types.h"

#include <functional>
#include <string>
#include <vector>

class Canvas;
class CanvasGroup;
class CTweenGroupPlayer;
class GraphicRaycaster;

/// The base of every screen and popup; it sits on the root of the template that bears its class's name. Fetch one with
/// `CUIManager::GetUI` and call its own opening function, which fills it and ends in `OpenUI`. A closed window is
/// pooled and keeps its fields. See docs/templates.md.
///
/// `OnAwake` runs before `OnLoad`, and both before `GetUI` returns. The node is inactive until `OnOpen`, so that is the
/// first place where a routine can start.
class CUIWindow : public Behaviour, public IUISystemText {
public:
    /// The template's name, under which the manager knows the window.
    const std::string& Name() const { return GetNode()->Name(); }

    /// Blocks all input until the window is shown, which may be after a fade through black.
    void OpenUI(bool usedBack = false);
    /// Leaves the input free meanwhile.
    void OpenUI(bool usedBack, bool);
    /// Runs when the manager has put the window in place.
    void OnChangeUI();

    /// What the cross, the back key and the manager call. An override ends in `CloseUI`, now or later.
    virtual void Close() { CloseUI(); }
    void CloseUI(bool destroy = false);
    /// Goes one step back in the history.
    void BackClose();
    /// Done at the next close.
    virtual Shared<WindowResult<>> Result();

    virtual void OnLoad();
    virtual void Refresh() {}
    /// After `OnOpen`, but not for popups and the top bar.
    virtual void OnEnter();
    /// A popup hears that something other than a popup opens.
    virtual void OnChanged() {}
    virtual void OnSubWindowOpened() {}
    virtual void OnSubWindowClosed() { SetHideUI(false); }

    /// Whether menu navigation may leave for that destination.
    virtual bool OnBeforeMove(MENU_STATE) { return true; }
    /// The back key comes here first; true means that it was used up. Popups and sub-windows close.
    virtual bool OnTopSubMenuBackStep();
    /// Whether the back key may then go one step back in the history.
    virtual bool OnTopMenuBackStep() { return true; }

    virtual TextHash GetWindowNameID() { return {}; }
    virtual std::string GetWindowEnterSound() { return {}; }
    virtual int GetWindowGuideID() { return m_nGuideID; }
    virtual void SetWindowGuideID(int guideId);
    virtual std::string GetBgmGroupSound();
    /// Fills `m_maskTopMenuHashSet`. A window that leaves it empty leaves the top bar as it is.
    virtual void MakeTopMenuMask() { m_maskTopMenuHashSet.clear(); }
    TopMenuMask HardCopyTopMenu() const { return m_maskTopMenuHashSet; }

    /// Locks are counted, and the count stops at 0.
    void LockWindow(bool lock);
    void ReleaseLock();
    void RefreshBlocks();
    void LockAllWindows();
    void UnLockAllWindows();
    /// Also while the manager blocks all input.
    bool IsLocked() const;
    virtual void Interactable(bool interactable);
    bool IsInteractable() const;
    void SetIsInteractable(bool interactable);

    void SetHideUI(bool hide);
    virtual void ChangeHideUIMode(bool hide) { SetHideUI(hide); }

    Handle<CUISystemText> GetSystemText() override { return GetComponent<CUISystemText>(); }
    void ChangeLanguageText();
    void UpdateSafeArea(Vec2 sizeDelta, Vec2 anchoredPosition);
    void SetParentWindow(Handle<CUIWindow> parent);
    RoutineHandle StartShake(Handle<Node> target, float magnitude, float duration,
                             std::function<void(Handle<Node>)> onEnd = {});

    Handle<RectTransform> GetRect() const { return RectTransform::Of(GetNode()); }
    Handle<Canvas> GetCanvas();
    Handle<CanvasGroup> GetCanvasGroup();
    /// The player of the root's `<TweenGroup>` elements.
    Handle<CTweenGroupPlayer> GetTweenGroupPlayer() const;

    WINDOW_TYPE m_eType = WINDOW_TYPE::WT_WINDOW;
    TopMenuMask m_maskTopMenuHashSet;
    TOP_COLOR_TYPE m_eColorTopMenu = TOP_COLOR_TYPE::DARKNESS;
    BG_TYPE m_BgType = BG_TYPE::BT_NONE;
    bool m_bBgBlur = false;
    bool m_bUseDetailCharacter = false;
    bool m_bUseSceneSound = false;
    /// The back key passes this popup or sub-window over.
    bool m_bIngnoreBack = false;
    bool m_bSaftyAreaRescale = false;
    bool m_bIgnoreSftyArea = false;
    int m_nGuideID = 0;
    /// Keeps a popup above the others however they are renumbered.
    int LeastSortingOrder = 0;
    int nLockCount = 0;
    Handle<CUIWindow> m_ParentWindow;

    TextHash WindowNameID;
    std::string WindowEnterSound;
    int WindowGuideID = 0;
    bool IsLoad = false;
    bool IsOpen = false;
    bool IsHideUI = false;
    bool IsIgnoreLock = false;
    bool IsAlwaysUseBlack = false;
    /// The back key does not return to this screen.
    bool IsRemoveStep = false;
    /// Closing destroys the object in place of pooling it.
    bool IsUsedOnce = false;

protected:
    /// Runs once for each object.
    virtual void OnAwake() {}
    virtual void OnOpen() {}
    virtual void OnClose() {}
    /// Frees the content, after `OnClose`.
    virtual void Release() {}
    virtual void OnUpdateSafeScale([[maybe_unused]] Vec3 scale) {}

    /// Plays the tween group "Open" with a sound.
    void PlayOpenTween(UI_SOUND_TYPE sound = UI_SOUND_TYPE::POPUP_OPEN);
    /// Plays the tween group "Close" with a sound, then runs `CloseUI` and `onClosed`. Meanwhile the controls are dead
    /// and further calls do nothing; opening the window again calls the close off.
    void CloseAfterTween(UI_SOUND_TYPE sound = UI_SOUND_TYPE::POPUP_CLOSE, std::function<void()> onClosed = {});

    void OnCreated() final { Awake(); }

    Handle<Canvas> m_Canvas;
    Handle<CanvasGroup> m_CanvasGroup;
    Handle<GraphicRaycaster> m_GraphicRaycaster;
    Shared<WindowResult<>> m_WindowResult = MakeShared<WindowResult<>>();

private:
    friend class CUIManager;

    void Awake();
    void SetClosing(bool closing);
    void CheckTutorial();
    void GiveBackTopMenu();
    void RescaleToSafeArea(Vec2 sizeDelta);

    std::vector<Handle<CUISystemText>> m_UISystemTextList;
    bool m_IsAwake = false;
    bool m_IsClosing = false;

    REFLECT(CUIWindow, m_eType, m_eColorTopMenu, m_BgType, m_bBgBlur, m_bUseDetailCharacter, m_bUseSceneSound,
            m_bIngnoreBack, m_bSaftyAreaRescale, m_bIgnoreSftyArea, m_nGuideID, IsIgnoreLock, IsAlwaysUseBlack,
            IsRemoveStep, Optional(m_Canvas), Optional(m_CanvasGroup), Optional(m_GraphicRaycaster), Close, BackClose)
};

/// The usual popup: it opens and closes with its tweens and sounds. An override of either function calls this one.
class PopupWindow : public CUIWindow {
public:
    void Close() override { CloseAfterTween(); }

protected:
    void OnOpen() override { PlayOpenTween(); }

    REFLECT(PopupWindow)
};

namespace CExtension {

/// Closes the window without destroying it.
inline void CloseWindow(CUIWindow& window) { window.CloseUI(false); }

}  // namespace CExtension
