/*
 * Builds the canvas, camera and panels that windows hang under, then watches the screen size, safe
 * area, back key and first touch in every frame. Instance makes the root on demand, CreateObject
 * assembles its node, and OnCreated wires up the parts it finds there. UpdateCanvasScaler turns
 * the screen size into the shared Width and Height in canvas units. The letter box and safe area
 * are both worked out from those two, so the scaler has to run before them.
 */
#include "ui/framework/ui_root.h"

#include "base/numeric.h"
#include "engine/log.h"
#include "engine/render/display.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/world/camera.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/option.h"
#include "foundation/touch_ownership.h"
#include "presentation/camera/camera_controller.h"
#include "scenes/scene_manager.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/framework/touch_canvas.h"
#include "ui/framework/ui_manager.h"

namespace {

constexpr Vec2 RootResolution{1280, 720};
constexpr int BlackPanelOrder = 9000;
constexpr float WidestRatio = 20.0f / 9;
constexpr float LetterBoxInset = 5;
constexpr float BackKeyDelay = 0.1f;

// Only x and y come from the camera; the depth is fixed at -0.1, whatever plane the conversion
// lands on.
Vec3 TouchEffectPlace(Vec2 screen) { return {Vec2(CUIRoot::UICamera->ScreenToWorldPoint({screen, 0})), -0.1f}; }

Rect DeviceSafeArea() {
    const Vec4 area = Display::SafeArea();
    return {area.x, area.y, area.z, area.w};
}

}  // namespace

Handle<CUIRoot> CUIRoot::Instance() {
    // A quit flag left by an earlier run of the engine counts for nothing.
    if (!s_Instance && !(s_IsShuttingDown && Engine::Current().IsQuitting())) CreateObject();
    return s_Instance;
}

void CUIRoot::CreateObject() {
    // Every component and child that SetUpCanvas and OnCreated look up has to be on the node
    // before CUIRoot is added, or those lookups find nothing.
    const Handle<Node> node = RectTransform::Create("CUIRoot", nullptr, false)->GetNode();
    node->AddComponent<::Canvas>();
    node->AddComponent<::CanvasScaler>();
    node->AddComponent<::CanvasGroup>();
    node->AddComponent<::GraphicRaycaster>();
    Node::Create("UICamera", node)->AddComponent<Camera>();
    RectTransform::Create("UIRootRect", node);

    // OnCreated sets up only when no instance is stored, so an old handle left here would make the
    // new root skip its canvas and panels.
    s_Instance = nullptr;
    node->AddComponent<CUIRoot>();
    node->SetActive(true);
}

void CUIRoot::OnCreated() {
    // A further root made while one exists skips all of this and only refreshes its link to the
    // touch canvas.
    if (!s_Instance) {
        s_Instance = this;
        SetUpCanvas();
        RootRectTransform = RectTransform::Of(GetNode()->FindByName("UIRootRect"));
        RootRectTransform->GetNode()->SetLocalScale({1, 1, 1});
        RootRectTransform->Stretch();
        // Needs Width, Height and the canvas handles, so it comes after SetUpCanvas.
        AdjustRootRectTransform();
        CreateBlackPanel();

        // A fully clear image on the root's own node: it shows nothing, but as a raycast target it
        // can catch touches. LockBackground switches just that.
        m_BlockImage = GetNode()->AddComponent<Image>();
        m_BlockImage->SetColor(Color::Clear);
    }
    m_TouchCanvas = CUITouchCanvas::Instance();
    if (m_TouchCanvas) m_TouchCanvas->SetCanvasCamera(UICamera);
}

void CUIRoot::SetUpCanvas() {
    Canvas = GetComponent<::Canvas>();
    CanvasRect = RectTransform::Of(GetNode());
    CanvasScaler = GetComponent<::CanvasScaler>();
    CanvasGroup = GetComponent<::CanvasGroup>();
    GraphicRaycaster = GetComponent<::GraphicRaycaster>();
    UICamera = GetComponentInChildren<Camera>();

    const Handle<Camera> main = Camera::Main();
    // One above the main camera if its order is positive, otherwise 1. A main camera at 3 gives 4;
    // one at 0 or -1, or none at all, gives 1.
    UICamera->Order = main && main->Order > 0 ? main->Order + 1 : 1;
    UICamera->Clear = CameraClear::Depth;
    // Canvases draw themselves; this camera only gives them places in the world.
    UICamera->CullingMask = {};
    UICamera->Orthographic = true;
    UICamera->FarClip = 10;
    UICamera->GetNode()->SetLocalPosition({0, 0, -100});

    Canvas->SetMode(CanvasMode::ScreenCamera);
    Canvas->SetWorldCamera(UICamera);
    Canvas->SetPlaneDistance(10);
    CanvasScaler->SetReferenceResolution(RootResolution);
    CanvasGroup->SetAlpha(1);
    CanvasGroup->SetInteractable(true);
    // Comes after CanvasScaler is assigned, because the static method skips the match setting
    // while that handle is null.
    UpdateCanvasScaler();
    Canvas->FitToScreen();
    // Noted here so that the first FollowScreen does not take the starting size for a change.
    m_ScreenSize = Display::Size();
    SaveDeviceScreenSize();
}

void CUIRoot::CreateBlackPanel() {
    const Handle<RectTransform> rect = RectTransform::Create("Black", GetNode(), false);
    rect->Stretch();
    // A canvas of its own that overrides sorting puts the panel at its fixed order, whatever its
    // place among the root's children.
    const Handle<::Canvas> canvas = rect->GetNode()->AddComponent<::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(BlackPanelOrder);
    rect->GetNode()->AddComponent<::GraphicRaycaster>();
    m_BlackPanel = rect->GetNode()->AddComponent<Image>();
    m_BlackPanel->SetColor(Color::Black);
}

void CUIRoot::UpdateCanvasScaler() {
    // At least one pixel each way, so a screen reported as 0 high cannot cause a division by zero.
    const Vec2 screen = glm::max(Display::Size(), 1);
    ReferenceRatio = RootResolution.x / RootResolution.y;
    CurreRatio = screen.x / screen.y;

    // The side that is short against 16:9 keeps its reference length and the other grows.
    // 2400x1080 has ratio 2.22, so it matches height and gives 1600x720 units; 1024x768 has ratio
    // 1.33, so it matches width and gives 1280x960.
    const bool isWide = CurreRatio >= ReferenceRatio;
    if (CanvasScaler) CanvasScaler->SetMatchWidthOrHeight(isWide ? 1 : 0);
    Width = isWide ? RootResolution.y * CurreRatio : RootResolution.x;
    Height = isWide ? RootResolution.y : RootResolution.x / CurreRatio;
}

void CUIRoot::SaveDeviceScreenSize() {
    Log::Info("SaveDeviceScreenSize()");
    // The exchange lets just the first call through, so later resizes leave DeviceWidth and
    // DeviceHeight alone.
    if (std::exchange(s_StoredDeviceScreenSize, true)) return;

    DeviceWidth = Display::Size().x;
    DeviceHeight = Display::Size().y;
    Log::Info("{}x{}", DeviceWidth, DeviceHeight);
}

void CUIRoot::AdjustRootRectTransform() {
    LetterBoxWidth = 0;
    // The margin of 0.05 keeps screens at or barely over 20:9 free of bars.
    if (Width / Height - WidestRatio <= 0.05f) return RootRectTransform->Stretch();

    // The share of the screen's width, in whole percent, that a 20:9 area takes.
    const Vec2 screen = glm::max(Display::Size(), 1);
    // At 2560x1080 a 20:9 area is 2400 pixels wide, 93.75 percent, cut to 93. The remaining 7
    // percent of a canvas about 1707 units wide is split in two, so LetterBoxWidth is about 59.7
    // and the inset 64.7.
    const int usedPercent = int(screen.y * 20 / 9 / screen.x * 100);
    Canvas->FitToScreen();  // the canvas takes a new screen size only at the end of the frame
    LetterBoxWidth = (1 - float(usedPercent) / 100) * CanvasRect->Width() * 0.5f;
    const float inset = LetterBoxWidth + LetterBoxInset;
    RootRectTransform->SetOffsets({inset, 0}, {-inset, 0});
    // Made once and kept. If the instantiation fails, the handle stays null and the next
    // adjustment tries again.
    if (!LetterBox) CreateLetterBox();
}

void CUIRoot::CreateLetterBox() {
    LetterBox = Instantiate("UILetterBox", RootRectTransform->GetNode());
    if (!LetterBox) return;
    LetterBox->SetLocalScale({1, 1, 1});
    RectTransform::Of(LetterBox)->Stretch();
}

void CUIRoot::TurnOnOffLetterBox(bool on) {
    if (!LetterBox) return;
    LetterBox->SetActive(on);
    if (on)
        AdjustRootRectTransform();
    else
        RootRectTransform->Stretch();
}

bool CUIRoot::IsEnableClick() {
    // Tests and takes the flag in one step: the first click gets true, and further ones get false
    // until DelayClickCheck clears it.
    if (std::exchange(IsButtonClick, true)) return false;
    Run(DelayClickCheck());
    return true;
}

Routine CUIRoot::DelayClickCheck() {
    co_await WaitSeconds(CUIManager::BUTTON_CLICK_DELAY);
    IsButtonClick = false;
}

void CUIRoot::LockBackground(bool lock) {
    if (m_BlockImage) m_BlockImage->SetRaycastTarget(lock);
}

bool CUIRoot::IsBackgroundLocked() const { return m_BlockImage && m_BlockImage->RaycastTarget(); }

void CUIRoot::DirectBlackPanel(bool visible) {
    ShowBlackPanel(visible, 1);
    if (visible) IsDirectBlack = true;
}

void CUIRoot::CheatBlackPanel(bool visible) { ShowBlackPanel(visible, 0.8f); }

void CUIRoot::ShowBlackPanel(bool visible, float alpha) {
    // This one panel serves both callers, fully black for DirectBlackPanel and at 0.8 for
    // CheatBlackPanel, so the latest call decides how it looks.
    m_BlackPanel->GetNode()->SetActive(visible);
    m_BlackPanel->SetColor(Color::Black.WithAlpha(visible ? alpha : 0));
}

// m_bUseSafeArea begins as false, so this has an effect only when the manager's safe area setting
// is on.
void CUIRoot::Start() { ChangeSafeAreaMode(); }

void CUIRoot::Update() {
    // A root that is not the stored instance must not act on the shared state or answer the back
    // key a second time.
    if (s_Instance != this) return;
    if (!CUIManager::IsNull()) CUIManager::Instance().Opserver().FlushEvents();
    FollowScreen();

    // Unscaled time lets the delay run out even while game time is slowed or stopped. A second
    // press within 0.1 seconds is dropped.
    if (m_BackDelay > 0) m_BackDelay -= Time::UnscaledDelta();
    if (Input::WentDown(Key::Escape)) {
        if (CTutorialManager::Instance().IsTutorial) return;  // the tutorial decides where the player goes
        if (m_BackDelay > 0) return;
        m_BackDelay = BackKeyDelay;
        CUIManager::Instance().Back();
    }
    FollowTouch();
    // The idle timer of a repeat run brings up the power-saving screen.
    if (CRepeatBattleManager::IsSleepModeCheckCount) CRepeatBattleManager::SetSleepMode(false);
}

void CUIRoot::FollowScreen() {
    // The manager's setting can change at any time, so it is compared in each frame instead of
    // being announced.
    if (m_bUseSafeArea != CUIManager::IsSafeArea) ChangeSafeAreaMode();
    Vec2 sizeDelta;
    Vec2 anchoredPosition;
    // The two vectors are filled only when UpdateSafeArea returns true, which happens only after
    // the device's area has changed.
    if (m_bUseSafeArea && UpdateSafeArea(sizeDelta, anchoredPosition))
        CUIManager::Instance().ChangeSafeArea(sizeDelta, anchoredPosition);

    // Stores the current size and goes on only if it differs from the last one seen.
    if (std::exchange(m_ScreenSize, Display::Size()) == Display::Size()) return;
    SaveDeviceScreenSize();
    COption::ResetScreenResolution();
    // Has to precede AdjustRootRectTransform, which decides from Width and Height whether bars are
    // needed.
    UpdateCanvasScaler();
    CUITouchCanvas::UpdateCanvasScaler();
    // A letter box that was switched off stays off through a resize; without this test the root
    // would be narrowed again.
    if (!LetterBox || LetterBox->IsActive()) AdjustRootRectTransform();
    if (CSceneManager::Instance().CurrentScene != SCENE_TYPE::DUNGEON) return;
    if (const Handle<CCameraController> camera = CCameraController::Instance()) camera->ResetScreen();
}

void CUIRoot::FollowTouch() {
    if (Input::TouchCount() == 0) return;
    // Just the first touch in the list drives the touch effect; further fingers are ignored here.
    const Touch touch = Input::Touches().front();
    if (touch.Phase == TouchPhase::Began)
        TouchStartPosition(touch.Position);
    else if (touch.IsDown())
        TouchMovePosition(touch.Position);
    else
        TouchEndPosition();
}

void CUIRoot::TouchStartPosition(Vec2 screen) {
    if (m_TouchCanvas) m_TouchCanvas->TouchStartPosition(TouchEffectPlace(screen));
    m_bDrag = true;
    // While the idle check is on, each new touch restarts its clock.
    if (CRepeatBattleManager::IsSleepModeCheckCount)
        CRepeatBattleManager::RepeatSleepModeTime = Time::UtcNow().ToLocalTime();
    m_OnTouchStartAction();
}

void CUIRoot::TouchMovePosition(Vec2 screen) {
    // Moves count only between a start and an end, which m_bDrag marks.
    if (m_bDrag && m_TouchCanvas) m_TouchCanvas->TouchMovePosition(TouchEffectPlace(screen));
}

void CUIRoot::TouchEndPosition() {
    if (m_TouchCanvas) m_TouchCanvas->TouchEndPosition();
    m_bDrag = false;
}

void CUIRoot::OnAppPause(bool paused) {
    // The end of a touch may never be reported once the application is in the background, so held
    // touches are let go now. Losing focus does the same.
    if (paused) CUIInputTouchManager::ForceRelease();
}

void CUIRoot::OnAppFocus(bool focused) {
    if (!focused) CUIInputTouchManager::ForceRelease();
}

void CUIRoot::ChangeSafeAreaMode() {
    if (std::exchange(m_bUseSafeArea, CUIManager::IsSafeArea) == CUIManager::IsSafeArea) return;
    // An emptied rectangle differs from any real safe area, so when the mode has just been turned
    // on the next UpdateSafeArea recomputes the insets.
    SafeAreaRect = {};
    // Zero values take the insets back off the windows.
    if (!m_bUseSafeArea) CUIManager::Instance().ChangeSafeArea({0, 0}, {0, 0});
}

bool CUIRoot::IsChangeSafeArea() const { return SafeAreaRect != DeviceSafeArea(); }

bool CUIRoot::UpdateSafeArea(Vec2& sizeDelta, Vec2& anchoredPosition) {
    if (!IsChangeSafeArea()) return false;
    SafeAreaRect = DeviceSafeArea();

    const Vec2 canvas{Width, Height};
    // Converts device pixels to canvas units. A 2400x1080 screen is 1600x720 units, a factor of
    // 2/3, so a safe area starting at x 90 and 2310 wide becomes 60 and 1540.
    const Vec2 scale = canvas / Vec2(Display::Size());
    const Vec2 corner = Vec2(SafeAreaRect.x, SafeAreaRect.y) * scale;
    const Vec2 size = Vec2(SafeAreaRect.width, SafeAreaRect.height) * scale;
    m_ResolutionSafeArea = {corner.x, corner.y, size.x, size.y};

    const Vec2 lowInsets = glm::roundEven(corner);
    // Taken as the remainder, so both insets and the rounded size add up to the canvas exactly.
    Vec2 highInsets = canvas - lowInsets - glm::roundEven(size);
    m_SafeValue = {lowInsets.x, highInsets.x, lowInsets.y, highInsets.y};
    highInsets.x = std::max(highInsets.x - LetterBoxWidth, 0.0f);
    sizeDelta = m_SafeSizeDalta = -lowInsets - highInsets;
    // Shifts the shrunken window by the difference between its two insets. With 60 on the left and
    // 0 on the right, sizeDelta.x is -60 and the shift is -30 + 60 = 30 to the right.
    anchoredPosition = m_SafeAnchoredPosition = sizeDelta * 0.5f + lowInsets;
    return true;
}
