#pragma once

#include "base/event.h"
#include "data/enums/item_enums.h"
#include "foundation/observer.h"
#include "foundation/singleton.h"
#include "player/player_enums.h"
#include "scenes/scene_type.h"
#include "ui/framework/window.h"
#include "ui/framework/window_history.h"
#include "ui/framework/wording.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Camera;
class CLobbyCameraController;
class CUIFaceIcon;
enum class FACE_TYPE : int;
class CLobbyCharacterController;
class CUICharacterThumbnail;
class CUIItemThumbnail;
class CUIMessageBox;
class CUIRewardInfo;
class CUIRewardPopup;
class CUIRoot;
class CUITopMenu;

using RewardInfoList = std::vector<Shared<CUIRewardInfo>>;

/// Loads windows and decides what is on screen: the history of full screens, the popups and sub-windows over them, the
/// top bar, and what is locked. A window is known by its template's name, which is its class's.
class CUIManager : public Singleton<CUIManager> {
public:
    using WINDOW_TYPE = ::WINDOW_TYPE;
    using BG_TYPE = ::BG_TYPE;
    using Action = std::function<void()>;
    using AnswerCallback = std::function<void(bool confirmed)>;
    using WindowList = std::vector<Handle<CUIWindow>>;

    enum class ANCHOR_MOVE_TYPE { AMT_LEFT, AMT_RIGHT, AMT_TOP, AMT_BOTTOM };

    static constexpr int NOTIFICATION_LAYER_ORDER = 10;
    /// Over the screens (0) and their panel windows (1), under the popups.
    static constexpr int TOP_MENU_LAYER_ORDER = 2;
    static constexpr float BUTTON_CLICK_DELAY = 0.5f;
    static constexpr float TWEEN_MOVE_DURATION = 0.2f;
    static constexpr auto m_SimpleNegativeSoundName = "UI_Button_Beep";
    static constexpr auto m_SimplePositiveSoundName = "UI_Button_Success";
    static constexpr auto m_SimpleCommonSoundName = "UI_Button_Question";

    /// Lets templates show texts by key, and the player hear of what is not available yet. Part of the start-up.
    static void Install();

    static Handle<CUIRoot> UIRoot();
    static Handle<Camera> UICamera();

    /// A pooled face by its template's name; null if there is none. Holders use the look-ups of `CUIFaceIcon`.
    static Handle<CUIFaceIcon> GetFaceIcon(const std::string& name, FACE_TYPE type, Handle<Node> parent,
                                           Vec2 position = {0, 0});
    static void GetAsyncFaceIcon(const std::string& name, FACE_TYPE type, Handle<Node> parent, Vec2 position,
                                 std::function<void(Handle<CUIFaceIcon>)> callback);

    // Fetching. A window that was not loaded comes inactive; a missing one is logged and null. With `instance` each
    // fetch gives an object of its own, which is never found by name.

    template <class T>
    Handle<T> GetUI(bool instance = false, std::string_view windowName = {}) {
        return Fetch(KindOf<T>(), instance, windowName).template As<T>();
    }

    /// Downloads the template first if it has to.
    template <class T>
    void GetUI(bool instance, std::function<void(Handle<T>)> callback) {
        FetchAsync(KindOf<T>(), instance, [callback](Handle<CUIWindow> window) { callback(window.As<T>()); });
    }

    template <class T>
    Awaited<Handle<T>> GetResultUI(bool instance = false) {
        Awaited<Handle<T>> result;
        GetUI<T>(instance, [result](Handle<T> window) { result.Set(window); });
        return result;
    }

    template <class T>
    Handle<T> GetUIWithParent(bool instance = false, Handle<Node> parent = nullptr) {
        return FetchWithParent(KindOf<T>(), instance, parent).template As<T>();
    }

    // Looking among the loaded windows; none of these loads one.

    Handle<CUIWindow> FindLoaded(std::string_view windowName) const;

    template <class T>
    bool GetUI(std::string_view windowName, Handle<T>& window) const {
        const Handle<CUIWindow> found = FindLoaded(windowName);
        window = found.As<T>();
        return bool(found);
    }

    template <class T>
    bool IsLoaded() const {
        return bool(FindLoaded(TypeName<T>()));
    }

    bool IsOpen(std::string_view windowName) const;

    template <class T>
    bool IsOpen() const {
        return IsOpen(TypeName<T>());
    }

    /// `window` is set for a loaded window even if that is not open, as a fetch would give it.
    template <class T>
    bool IsOpen(Handle<T>& window) {
        window = IsLoaded<T>() ? GetUI<T>() : nullptr;
        return window && window->IsOpen;
    }

    /// Null unless it is open: `if (const auto lobby = ui.FindOpen<CUILobby>()) lobby->Refresh();`
    template <class T>
    Handle<T> FindOpen() const {
        return IsOpen<T>() ? FindLoaded(TypeName<T>()).template As<T>() : nullptr;
    }

    /// In the order of loading; an entry may have been destroyed.
    const WindowList& LoadWindowDic() const { return m_LoadWindowDic; }

    /// The last step of a window's own `CloseUI`: forgets it, and pools or destroys it.
    static void CloseUI(Handle<CUIWindow> window, bool destroy = false);
    /// The first step of a window's `OpenUI`. A window whose opener kept it past its close is back in the pool, out of
    /// sight: it is put back in place as a fetch would put it.
    void Reclaim(Handle<CUIWindow> window);
    bool AddLoadList(Handle<CUIWindow> window);
    bool RemoveLoadList(Handle<CUIWindow> window);
    bool AddSpawnList(Handle<CUIWindow> window);
    bool RemoveSpawnList(Handle<CUIWindow> window);
    /// For a scene change: forgets windows, blockers and handlers, and closes nothing.
    void Release();

    /// The caller gives these back with `CResourceManager::ReturnObject`.
    Handle<CUICharacterThumbnail> GetCharacterThumbnail(Handle<Node> parent);
    Handle<CUICharacterThumbnail> GetMonsterThumbnail(Handle<Node> parent);
    Handle<CUIItemThumbnail> GetItemThumbnail(Handle<Node> parent, bool isV2 = false);

    // Events between windows, delivered once a frame.

    void AttachEvent(IEventHandler* handler) { m_Opserver.AttachEvent(handler); }
    void DetachEvent(IEventHandler* handler) { m_Opserver.DetachEvent(handler); }
    void Notify(IEventType type, EventArgs args = {}) { m_Opserver.NotifyByQueue(type, std::move(args)); }
    CBaseOpserver& Opserver() { return m_Opserver; }

    // The stack

    void SetChangeUI(Handle<CUIWindow> window, bool usedBack, Action openAction);
    void CloseAndOpenWindow(Handle<CUIWindow> window, Handle<CUIWindow> previous, bool usedBack, Action openAction);
    void OpenCheckUI(Handle<CUIWindow> window, Handle<CUIWindow> previous = nullptr);
    /// These two also enter a sub-window or popup in its list.
    static int GetSortIndex(WINDOW_TYPE type, Handle<CUIWindow> window);
    static int GetNotiIndex(Handle<CUIWindow> popup);
    static void UpdateLayer();
    static void CloseNotification(Handle<CUIWindow> popup);
    static bool IsOpenNotification() { return !Instance().m_OpenedNotificationList.empty(); }

    // The back history; its rules are those of `CWindowHistory`, and these are its only ways in.

    /// Enters a full screen that is on show; any other window is refused.
    void AddOpenedWindowStep(Handle<CUIWindow> window);
    /// Puts a name under the window's, unless it is a step already, so that the back key leads there.
    void InsertOpenedWindowStep(Handle<CUIWindow> window, std::string windowName);
    /// Back from `window` leads to `previous`, whose name moves there; kept for `window` until it is a step.
    void AddFrontOpenedWindowStep(Handle<CUIWindow> window, Handle<CUIWindow> previous);
    /// Back from `window` leads to the adventure page, unless the page is a step already.
    void PutAdventurePageInFront(Handle<CUIWindow> window);
    void PutMonadGateInFront(Handle<CUIWindow> window);
    /// Back from the guide opened over a result leads to the screen of the dungeon fought, or of its content.
    void PutViewDungeonScreenInFront(Handle<CUIWindow> window);
    void RemoveOpenedWindowStep(Handle<CUIWindow> window);
    void RemoveOpenedWindowStep(std::string windowName);
    const std::vector<std::string>& OpenedWindowSteps() const { return m_OpenedWindowStepList.List(); }
    CWindowHistory& History() { return m_OpenedWindowStepList; }

    /// The current full screen, or the one `depth` steps under it if that is loaded.
    Handle<CUIWindow> GetCurrentUsedTopMenuWindow(int depth = 0) const;
    bool GetCurrentUsedTopMenuWindowAllowHorizontalFieldOfView() const;
    Handle<CUIWindow> GetCurrentUsedSubWindow() const;
    Handle<CUIWindow> GetCurrentNotiWindow();
    WindowList GetAllNotiWindows() const { return m_OpenedNotificationList; }
    bool IsSameCurrentTopMenuWindow(std::string_view windowName) const;
    template <class T>
    bool IsSameCurrentTopMenuWindow() const {
        return IsSameCurrentTopMenuWindow(TypeName<T>());
    }
    /// Whether the name is anywhere in the history.
    bool IsSameCurrentStepWindow(std::string_view windowName) const;

    void CloseAllNotification();
    void CloseAllSubWindow();
    void CloseAllStepExcludeLobby();
    /// Without `checkLobby` the window's own close hooks do not run. With it, `menuWindow` is spared.
    void CloseCurrentWindow(bool checkLobby = false, Handle<CUIWindow> menuWindow = nullptr);
    /// Closes nothing.
    void ClearOpenedWindow();
    void InitializeLobbyOpenedStep();
    void Refresh();

    void Back(bool ignoreNoti = false);
    void BackUsedWindow();

    // Moving to a content by its destination: the lock, the current screen's consent, the scene, then the window.

    static void MoveWindow(MENU_STATE eMenuState) { MoveWindow(eMenuState, 0, false); }
    static void MoveWindow(MENU_STATE eMenuState, bool bClear) { MoveWindow(eMenuState, 0, bClear); }
    /// `nValue` is a dungeon, character, tab, event or shop tab, as the destination reads it; `bClear` closes the
    /// history down to the hub windows first.
    static void MoveWindow(MENU_STATE eMenuState, int nValue, bool bClear);
    void MoveWindow_Internal(MENU_STATE eMenuState, int nValue, bool bClear);
    static void MoveStoryWindow(int dungeonID);
    static void MoveStoryAreaWindow(int areaID);
    static STORY_TYPE GetAdventureStoryType(int dungeonID);
    static int GetAdventureStoryDungeonID(int dungeonID);
    /// The scene that a destination needs; `NONE` opens in the current one.
    static SCENE_TYPE SceneCheck(MENU_STATE eMenuState);
    /// Closes the tutorial's action popup before the scene changes under it.
    static void SceneChangeCheck();
    static MENU_STATE GetMenuStateFromWindowName(std::string_view windowName);
    void BackClear(bool isClear);
    static void MoveToHome() { MoveWindow(MENU_STATE::LOBBY); }
    /// With `OnEndInitGuild`, the guild's information is fetched first and the callback opens the window.
    static void MoveGuild(Action OnEndInitGuild = {});
    static void MoveGuildShop(Action OnEndInitGuild = {});
    bool IsShopOpen() const;
    /// Before a shortcut's move: the back key is to lead to the window it leaves.
    void SetMoveQuickBeforeWindow();
    void CheckQuickBeforeWindow(SCENE_TYPE eSceneType);
    void ReleaseMoveQuickBeforeWindow() { m_QuickBeforeWindowName.clear(); }

    // The top bar

    void OpenTopMenu(Handle<CUIWindow> window);
    void OpenTopMenu(const TopMenuMask& mask, TOP_COLOR_TYPE color, const std::string& title = {});
    /// With a title and the window's colour only.
    void OpenTopMenu(Handle<CUIWindow> window, const std::string& title, int sortingOrder = 2);
    static void HideTopMenu(bool hide);
    void UpdateTopMenuProperty();
    void TopTweenClose();

    // Locks, blockers and screen modes

    void LockWindows(bool lock);
    void LockWindowsExceptMessagePopup(bool lock);
    void UnLockAllWindows();
    void Interactable(bool interactable) { LockWindows(!interactable); }
    void LockBackground();
    void RefreshBlocker();

    /// While any live object is registered, no window takes input. One release undoes any number of registrations.
    void RegisterBlockWindow(Handle<Object> blocker);
    void ReleaseBlockWindow(Handle<Object> blocker);
    bool IsBlocked() const;
    /// The same for the back key alone.
    void RegisterBackBlockWindow(Handle<Object> blocker);
    void ReleaseBackBlockWindow(Handle<Object> blocker);
    bool IsBackBlocked() const;

    /// The busy indicator catches touches at once, and is seen after `showTime` seconds.
    void Indicator(bool show, float showTime = 0);
    bool IsActiveIndicator() const;

    /// Hides and locks the whole interface.
    static bool Hide() { return Instance().m_Hide; }
    static void SetHide(bool hide);
    void ChangeHideUIMode(bool hide);
    void HideAllOpenedUI(bool hide);
    void ChangeSafeArea(Vec2 sizeDelta, Vec2 anchoredPosition);
    void SetVisibleBlackPanel(bool visible, float duration, Action callback = {});
    void SetVisibleBlackPanel(bool visible, Action callback = {});
    static void TweenMove(Handle<RectTransform> rect, ANCHOR_MOVE_TYPE type, float target, float start = 0,
                          Action onComplete = {});
    void ChangeLanguageText();

    // The hub scene behind the windows

    void CheckLobbyBgAndCharacter(Handle<CUIWindow> window, Handle<CUIWindow> previous = nullptr);
    void ChangeCamera(BG_TYPE background);
    Handle<CLobbyCameraController> GetLobbyCamera() const;
    std::optional<std::vector<Handle<CLobbyCharacterController>>> GetLobbyCharacters() const;
    static bool IsChangeBgType(BG_TYPE from, BG_TYPE to);
    BG_TYPE CurBgType() const { return m_CurBgType; }

    // Message boxes: the openers of `CUIMessageBox` with an answer callback on top, for code that is not a routine;
    // a routine waits on the box's `ResultButton` instead. Include ui/framework/message_box.h to go on with the box.

    Handle<CUIMessageBox> OpenMessage();
    Handle<CUIMessageBox> MessageBox(Wording title, Wording message, AnswerCallback callback = {});
    Handle<CUIMessageBox> MessageBox(Wording message, AnswerCallback callback = {});
    Handle<CUIMessageBox> MessageBoxQuestion(Wording title, Wording message, AnswerCallback callback);
    Handle<CUIMessageBox> MessageBoxPropertyQuestion(Wording title, Wording message, ASSET_TYPE asset, int64_t price,
                                                     AnswerCallback callback, bool shortString = false);
    Handle<CUIMessageBox> MessageBoxItemQuestion(Wording title, Wording message, int itemId, int64_t price,
                                                 AnswerCallback callback);
    /// Lies above the other popups and the loading screen, and only its buttons answer it.
    Handle<CUIMessageBox> NetWorkMessageBox(Wording title, Wording message, AnswerCallback callback = {});

    // Toasts, which close after that many seconds, or with 0 at a touch. `onClose` may be `{}` or `nullptr`.

    Handle<CUIMessageBox> SimpleMessage(Wording message, float seconds = 2);
    Handle<CUIMessageBox> SimpleMessage(Wording message, Action onClose, float seconds = 2,
                                        SIMPLE_MESSAGE_POS position = SIMPLE_MESSAGE_POS::CENTER);
    Handle<CUIMessageBox> SimpleMessageTop(Wording message, float seconds = 2);
    Handle<CUIMessageBox> SimplePositiveMessage(Wording message, Action onClose = {}, float seconds = 2,
                                                SIMPLE_MESSAGE_POS position = SIMPLE_MESSAGE_POS::CENTER);
    void SimpleCommonMessage(Wording message, Action onClose = {}, float seconds = 2,
                             SIMPLE_MESSAGE_POS position = SIMPLE_MESSAGE_POS::CENTER);
    Handle<CUIMessageBox> SimpleMessageWithSound(Wording message, std::string soundName, Action onClose = {},
                                                 float seconds = 2,
                                                 SIMPLE_MESSAGE_POS position = SIMPLE_MESSAGE_POS::CENTER);

    // The reward popup, of which one is open at a time. Chain its setters, and `co_await` its `Result` last.

    Handle<CUIRewardPopup> OpenReward(RewardInfoList lines, bool isTouch = true);
    Handle<CUIRewardPopup> OpenReward(Shared<CUIRewardInfo> line);
    /// Equipment that the automatic conversion sells or dissolves shows its new form once revealed.
    Handle<CUIRewardPopup> OpenRewardDelayedChangeReward(RewardInfoList lines, bool isTouch = true);

    Handle<CUITopMenu> m_UITopMenu;
    /// The last window opened, apart from the top bar.
    Handle<CUIWindow> m_CurrentFocusWindow;
    /// The full screens left and entered by the last change.
    Handle<CUIWindow> m_OldWindow;
    Handle<CUIWindow> ChangeOpenWindow;
    Handle<CUIWindow> BGChangeWindow;
    /// Where the back key leads after a quick move.
    std::string m_QuickBeforeWindowName;
    SCENE_TYPE m_eQuickBeforeScene = SCENE_TYPE::NONE;
    /// Whether names may be put under a window in the history.
    bool m_bAddBeforeWindow = true;
    /// The next change of screen looks past a top step whose window is not on view: set when a shortcut's return
    /// window has been restored after a scene change.
    bool m_bPrewindowJump = false;

    static inline bool IsSafeArea = false;
    static inline Event<> ChangeLanguageAction;

private:
    struct WindowKind {
        std::string_view Name;
        detail::ComponentCast Cast;
    };

    template <class T>
    static WindowKind KindOf() {
        return {TypeName<T>(), detail::CastComponent<T>};
    }

    Handle<CUIWindow> Fetch(WindowKind kind, bool instance, std::string_view windowName);
    Handle<CUIWindow> FetchWithParent(WindowKind kind, bool instance, Handle<Node> parent);
    void FetchAsync(WindowKind kind, bool instance, std::function<void(Handle<CUIWindow>)> callback);
    Handle<CUIWindow> Reuse(std::string_view windowName, bool instance);
    /// Without `fill`, the window keeps its template's anchors and pivot.
    Handle<CUIWindow> Adopt(Handle<Node> object, WindowKind kind, std::string_view windowName, bool instance,
                            Handle<Node> parent, bool fill = true);
    void Place(Handle<CUIWindow> window, Handle<Node> parent, bool fill = true);

    /// The last step of a move, in the destination's scene.
    void OpenDestination(MENU_STATE eMenuState, int nValue, bool bClear, Handle<CUIWindow> startWindow);
    void ChangeSubWindow(Handle<CUIWindow> window, const Action& openAction);
    void ChangeFullWindow(Handle<CUIWindow> window, bool usedBack, Action openAction);
    void LeaveWindow(Handle<CUIWindow> previous, Handle<CUIWindow> next, bool usedBack);
    bool HiddenModeTakesBack();
    /// The full screen that the back key goes back from: the newest one of the history that is open, which the history
    /// then ends with.
    Handle<CUIWindow> ScreenOnView();
    /// False when the step was dropped and the one under it is to be tried.
    bool ReturnToStep(const std::string& windowName);
    Handle<CUIWindow> TopMenuWindow() const { return m_UITopMenu.As<CUIWindow>(); }
    /// The loaded windows and then the popups; a popup that is both comes twice.
    WindowList LockableWindows() const;

    WindowList m_LoadWindowDic;
    WindowList m_SpawnedWindowHashSet;
    CWindowHistory m_OpenedWindowStepList;
    WindowList m_OpenedNotificationList;
    WindowList m_OpenedSubWindowList;
    BG_TYPE m_CurBgType = BG_TYPE::BT_NONE;
    Handle<CUIMessageBox> m_Indicator;
    Vec2 m_SafeSizeDalta{0, 0};
    Vec2 m_SafeAnchoredPosition{0, 0};
    std::vector<Handle<Object>> m_BlockObjectList;
    std::vector<Handle<Object>> m_BackBlockObjectList;
    CBaseOpserver m_Opserver;
    bool m_Hide = false;
};
