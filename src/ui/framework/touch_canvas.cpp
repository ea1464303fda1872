/*
 * Keeps one canvas for touch effects and moves two effect nodes on it to follow the finger.
 * Instance() builds the canvas on first use, and its node then outlives scene changes.
 * EffectEnable() has to run before a touch can show anything: it reads the option and requests
 * both effects, which may arrive later. Until both are there, start and move do nothing.
 */
#include "ui/framework/touch_canvas.h"

#include "assets/resource_manager.h"
#include "engine/render/display.h"
#include "engine/ui/canvas.h"
#include "foundation/option.h"
#include "ui/framework/ui_root.h"

namespace {

constexpr int TouchCanvasOrder = 300;

}  // namespace

Handle<CUITouchCanvas> CUITouchCanvas::Instance() {
    // A quit flag left by an earlier run of the engine counts for nothing.
    if (!s_Instance && !(s_IsShuttingDown && Engine::Current().IsQuitting())) CreateObject();
    return s_Instance;
}

void CUITouchCanvas::CreateObject() {
    const Handle<Node> node = RectTransform::Create("CUITouchCanvas")->GetNode();
    s_TouchCanvas = node->AddComponent<Canvas>();
    s_TouchCanvas->SetMode(CanvasMode::ScreenCamera);
    // May still be null here; SetCanvasCamera() fills the gap later.
    s_TouchCanvas->SetWorldCamera(CUIRoot::UICamera);
    s_TouchCanvas->SetPlaneDistance(0);
    s_TouchCanvas->SetSortingOrder(TouchCanvasOrder);
    s_CanvasScaler = node->AddComponent<CanvasScaler>();
    UpdateCanvasScaler();
    s_Instance = node->AddComponent<CUITouchCanvas>();
}

void CUITouchCanvas::UpdateCanvasScaler() {
    if (!s_CanvasScaler) return;
    const Vec2 screen = Display::Size();
    const Vec2 reference = s_CanvasScaler->ReferenceResolution();
    // Compares aspect ratios by cross-multiplying, without a division. With a 1280x720 reference,
    // a 2400x1080 screen gives 1,728,000 against 1,382,400 and matches height (1); 1024x768 gives
    // 737,280 against 983,040 and matches width (0).
    s_CanvasScaler->SetMatchWidthOrHeight(screen.x * reference.y >= reference.x * screen.y ? 1 : 0);
}

void CUITouchCanvas::OnCreated() {
    if (!s_Instance) s_Instance = this;
    GetNode()->KeepAcrossScenes();
}

void CUITouchCanvas::SetCanvasCamera(Handle<Camera> camera) {
    if (s_TouchCanvas && !s_TouchCanvas->WorldCamera()) s_TouchCanvas->SetWorldCamera(camera);
}

void CUITouchCanvas::EffectEnable() {
    m_IsShowTouch = COption::TouchEffect();
    FetchEffect("FX_Touch_01", &CUITouchCanvas::m_TouchEffect);
    FetchEffect("FX_Touch_01_Loop", &CUITouchCanvas::m_TouchEffectLoop);
}

void CUITouchCanvas::FetchEffect(const char* name, Handle<Node> CUITouchCanvas::* effect) {
    if (this->*effect) return;
    CResourceManager::Instance()->GetGameObject(
        RESOURCE_TYPE::RT_EFFECT, name, CResourceManager::ObjectCallback(Guard([this, effect](Handle<Node> object) {
            if (!object) return;
            // Two requests can be under way at once, as the check above sees only effects that
            // have arrived; the later copy is dropped.
            if (this->*effect) return object->Destroy();
            this->*effect = object;
            object->SetActive(false);
            object->SetParent(GetNode(), false);
            object->SetLocalScale({1, 1, 1});
        })));
}

void CUITouchCanvas::TouchStartPosition(Vec3 world) {
    if (!ShowsEffects()) return;
    // Switched off and on again so that a quick second tap restarts the effect at the new spot.
    m_TouchEffect->SetActive(false);
    TouchMovePosition(world);
    m_TouchEffect->SetActive(true);
    m_TouchEffectLoop->SetActive(true);
}

void CUITouchCanvas::TouchMovePosition(Vec3 world) {
    if (!ShowsEffects()) return;
    m_TouchEffect->SetPosition(world);
    m_TouchEffectLoop->SetPosition(world);
}

void CUITouchCanvas::TouchEndPosition() {
    // Doesn't ask for the option, so a trail already showing still ends if the option goes off
    // mid-touch.
    if (m_TouchEffectLoop) m_TouchEffectLoop->SetActive(false);
}
