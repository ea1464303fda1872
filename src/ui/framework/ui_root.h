#pragma once

#include "base/event.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/canvas.h"

#include <vector>

class Camera;
class CUITouchCanvas;
class Image;

/// Carries the canvas that every window hangs under, and turns the back key into `CUIManager::Back`. It goes with its
/// scene, and the next use makes a new one.
class CUIRoot : public Behaviour {
public:
    /// Null only when the root is gone and the application is quitting.
    static Handle<CUIRoot> Instance();
    static bool IsNull() { return !s_Instance; }
    static void CreateObject();

    static void UpdateCanvasScaler();
    static void SaveDeviceScreenSize();
    /// Narrows the interface to 20:9 on a wider screen.
    void AdjustRootRectTransform();
    void TurnOnOffLetterBox(bool on);

    /// True at most once in half a second, for all buttons together.
    bool IsEnableClick();
    /// Whether touches that no window takes are kept from the scene behind.
    void LockBackground(bool lock);
    bool IsBackgroundLocked() const;

    Handle<Image> BlackPanel() const { return m_BlackPanel; }
    /// Without a fade. The next change of screen fades a panel shown this way out again.
    void DirectBlackPanel(bool visible);
    void CheatBlackPanel(bool visible);

    void TouchStartPosition(Vec2 screen);
    void TouchMovePosition(Vec2 screen);
    void TouchEndPosition();

    void ChangeSafeAreaMode();
    bool IsChangeSafeArea() const;
    bool UpdateSafeArea(Vec2& sizeDelta, Vec2& anchoredPosition);

    static inline Handle<::Canvas> Canvas;
    static inline Handle<RectTransform> CanvasRect;
    static inline Handle<::CanvasScaler> CanvasScaler;
    static inline Handle<::CanvasGroup> CanvasGroup;
    static inline Handle<::GraphicRaycaster> GraphicRaycaster;
    static inline Handle<Camera> UICamera;
    static inline Handle<Node> LetterBox;
    /// In pixels, as first seen.
    static inline int DeviceWidth = 0;
    static inline int DeviceHeight = 0;
    /// In canvas units.
    static inline float Width = 0;
    static inline float Height = 0;
    static inline float ReferenceRatio = 0;
    static inline float CurreRatio = 0;
    static inline Rect SafeAreaRect;
    static inline Event<> m_OnTouchStartAction;

    /// The parent of the windows.
    Handle<RectTransform> RootRectTransform;
    float LetterBoxWidth = 0;
    bool IsBackBlocked = false;
    /// The objects that block all input, kept in step with the window manager's own list.
    std::vector<Handle<Object>> m_BlockObjectList;
    bool IsButtonClick = false;
    bool IsDirectBlack = false;
    bool m_bUseSafeArea = false;
    Rect m_ResolutionSafeArea;
    /// The insets of the safe area in canvas units: left, right, bottom and top.
    glm::vec4 m_SafeValue{0};
    /// What the safe area last gave the windows.
    Vec2 m_SafeSizeDalta{0};
    Vec2 m_SafeAnchoredPosition{0};

protected:
    void OnCreated() override;
    void Start() override;
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override { s_IsShuttingDown = true; }

private:
    void Update() override;
    void SetUpCanvas();
    void CreateBlackPanel();
    void CreateLetterBox();
    void ShowBlackPanel(bool visible, float alpha);
    void FollowScreen();
    void FollowTouch();
    Routine DelayClickCheck();

    /// Once the application quits, no new root is made.
    static inline bool s_IsShuttingDown = false;
    static inline Handle<CUIRoot> s_Instance;
    static inline bool s_StoredDeviceScreenSize = false;

    Handle<Image> m_BlackPanel;
    Handle<Image> m_BlockImage;
    Handle<CUITouchCanvas> m_TouchCanvas;
    glm::ivec2 m_ScreenSize{0, 0};
    bool m_bDrag = false;
    float m_BackDelay = 0;

    REFLECT(CUIRoot)
};
