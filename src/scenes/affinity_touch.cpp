/*
 * Turns the first finger's touches into gauge for one point of the scene, and tells the scene when
 * the point is picked or its gauge is full. Init binds the data row and the callbacks; until
 * PrepareForInteraction runs, a touch merely reports the point as selected, and afterwards it
 * fills the gauge. Each frame Update passes the touch to HandleInput, then drains an idle gauge,
 * then shows the result. Touches and decay both go through AddGauge, which also fires the feedback
 * and the completion. The static TouchOwner and GaugeOwner are shared by the points, so one
 * follows the finger and one writes to the window.
 */
#include "scenes/affinity_touch.h"

#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "base/strings.h"
#include "data/characters/trust_records.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/world/camera.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/debug.h"
#include "presentation/character/character.h"
#include "scenes/affinity_scene.h"
#include "ui/framework/ui_manager.h"
#include "ui/trust/affinity_window.h"

#include <algorithm>
#include <cmath>

namespace {

// Far enough in the past that the decay delay counts as over for a point that has had no input.
constexpr double s_NeverTouched = -999;
// A fraction of the full gauge: with a maximum of 100, feedback comes at each multiple of 5.
constexpr float s_FeedbackStep = 0.05f;

double TouchNow() { return Time::Now(); }

}  // namespace

void CAffinityTouch::OnCreated() {
    if (!m_TargetCamera) m_TargetCamera = Camera::Main();
    if (!m_TargetCollider) m_TargetCollider = GetNode()->GetComponent<BoxCollider>();
    // What a scene's template sets is kept sane: no negative counts, times or distances, and strokes at least a
    // hundredth of a second apart.
    m_nTapRequiredCount = std::max(0, m_nTapRequiredCount);
    // Zero stays a legal value for both counts and the hold time: the Resolve methods take it as
    // "work it out from the gauge settings".
    m_nSwipeRequiredCount = std::max(0, m_nSwipeRequiredCount);
    m_fLongTouchRequiredTime = std::max(0.0f, m_fLongTouchRequiredTime);
    m_fGaugeDecayStartDelay = std::max(0.0f, m_fGaugeDecayStartDelay);
    m_fLongTouchThreshold = std::max(0.0f, m_fLongTouchThreshold);
    m_fSwipeMinDistance = std::max(0.0f, m_fSwipeMinDistance);
    m_fSwipeCheckInterval = std::max(0.01f, m_fSwipeCheckInterval);
}

// Both owners are static, so a point switched off in mid-touch has to give them up, or HandleInput
// would turn the other points away. The window is cleared only by the gauge's owner, so putting an
// idle point away does not hide the gauge of the one in play.
void CAffinityTouch::OnDisable() {
    if (TouchOwner == this) TouchOwner = nullptr;
    if (GaugeOwner != this) return;
    GaugeOwner = nullptr;
    if (const auto window = MainUI()) {
        window->ShowGauge(false);
        window->ClearGesture();
    }
}

// Looked up on demand and then kept. It is null until the window is open, so callers test it each
// time.
Handle<CUIAffinityScene> CAffinityTouch::MainUI() {
    if (!m_MainUI && CUIManager::Instance().IsOpen("CUIAffinityScene"))
        m_MainUI = CUIManager::Instance().GetUI<CUIAffinityScene>();
    return m_MainUI;
}

// Requirements

int CAffinityTouch::ResolveTapRequiredCount() const {
    if (m_nTapRequiredCount > 0) return m_nTapRequiredCount;
    // Without a set count it follows from the gain per tap: 100 / 5 gives 20 taps. The floor of
    // 0.01 keeps a zero gain from dividing by zero.
    return std::max(1, int(std::ceil(m_fMaxGauge / std::max(0.01f, m_fTapGaugeAdd))));
}

int CAffinityTouch::ResolveSwipeRequiredCount() const {
    if (m_nSwipeRequiredCount > 0) return m_nSwipeRequiredCount;
    // Rounded up to whole strokes: 100 / 1.5 is 66.7, so 67 strokes, and GetSwipeGaugeAdd then
    // gives about 1.49 for each.
    return std::max(1, int(std::ceil(m_fMaxGauge / std::max(0.01f, m_fSwipeGaugeAdd))));
}

float CAffinityTouch::ResolveLongTouchRequiredTime() const {
    if (m_fLongTouchRequiredTime > 0) return m_fLongTouchRequiredTime;
    // The threshold is part of the time: 0.5 + 100 / 8 gives 13 seconds, and
    // GetLongTouchGaugePerSecond spreads the gauge over all 13, about 7.7 a second.
    return std::max(0.1f, m_fLongTouchThreshold + m_fMaxGauge / std::max(0.01f, m_fLongTouchGaugePerSecond));
}

// The setters raise each value to at least one tap, one stroke or 0.1 seconds, so after this call
// the Resolve methods return set values and no longer derive them.
void CAffinityTouch::SetActionRequirement(int taps, int strokes, float seconds) {
    SetTapRequiredCount(taps);
    SetSwipeRequiredCount(strokes);
    SetLongTouchRequiredTime(seconds);
}

void CAffinityTouch::ApplyTouchGauge(TouchActionType type, float amount) {
    if (type == m_TargetTouchType) AddGauge(amount);
}

// Binding

void CAffinityTouch::Init(Row<CEmotionConnectTemplet> row, RowAction onComplete, RowAction onCancel,
                          std::function<void(Handle<CAffinityTouch>)> onSelect) {
    m_OnCompleteAction = std::move(onComplete);
    m_OnCancelAction = std::move(onCancel);
    m_OnSelectAction = std::move(onSelect);
    // Without a row the callbacks are already replaced, but the old row, position and requirement
    // stay as they were.
    if (!row) return CDebug::LogWarning("m_EmotionConnectTemplet is null");

    m_EmotionConnectTemplet = row;
    m_bInteractionReady = false;
    m_TargetTouchType = row->ActionType;
    GetNode()->SetLocalPosition(row->TouchItemOffsetVector);
    GetNode()->SetLocalScale(row->TouchItemScaleVector * 0.2f);
    GetNode()->SetActive(true);
    if (const auto scene = CAffinityScene::Instance()) m_fTouchIncreaseShakeValue = scene->m_fGaugeShakeValue;
    // Only the requirement of the row's own gesture is set. The counts lose their fraction and are
    // raised to at least 1, so 0 in the row means one tap, not the derived count.
    switch (row->ActionType) {
        case TouchActionType::LONG_TOUCH: SetLongTouchRequiredTime(row->ActionGaugeValue); break;
        case TouchActionType::SWIPE: SetSwipeRequiredCount(int(row->ActionGaugeValue)); break;
        case TouchActionType::TAP: SetTapRequiredCount(int(row->ActionGaugeValue)); break;
        default: break;
    }
}

// From here a touch on the point fills the gauge instead of selecting the point. That holds even
// while the window is not open.
void CAffinityTouch::PrepareForInteraction() {
    m_bInteractionReady = true;
    if (const auto window = MainUI()) {
        window->SetGauge(0, m_fMaxGauge);
        window->ShowGauge(false);
    }
}

// Takes the point back to merely reporting touches. The collider is enabled again because a full
// gauge disables it; the row, the callbacks and the node's active state are left alone.
void CAffinityTouch::ResetTouchState() {
    m_fGauge = 0;
    m_bFullTriggered = m_bInteractionReady = m_bTouchingTarget = m_bLongTouchActive = m_bHalfTriggered =
        m_bFirstTouched = false;
    m_nLastSwipeSide = 0;
    m_nTrackingFingerId = -1;
    m_fLastInputTime = s_NeverTouched;
    if (m_TargetCollider) m_TargetCollider->SetEnabled(true);
    if (TouchOwner == this) TouchOwner = nullptr;
    if (GaugeOwner == this) GaugeOwner = nullptr;
    if (const auto window = MainUI()) window->ClearGauge();
}

// Input

void CAffinityTouch::Update() {
    const auto touches = Input::Touches();
    if (!touches.empty()) {
        // The interface raycast is made only for a touch that begins, since HandleInput reads
        // overUI for no other phase.
        const Touch& first = touches.front();
        // The camera's raycaster finds the touch points too; only an interface element in front keeps a touch off.
        const PointerHit hit =
            first.Phase == TouchPhase::Began ? GetSystem<PointerSystem>().Raycast(first.Position) : PointerHit{};
        const bool overUI = hit.Target && hit.Target->GetComponent<RectTransform>();
        HandleInput({first.Id, first.Position, first.Phase}, overUI);
    }
    // Input comes first because it renews the last input time and so holds off the decay; the
    // window comes last, so it shows the value that this frame ends with.
    UpdateGaugeDecay();
    UpdateGaugeUI();
}

void CAffinityTouch::HandleInput(const SimTouch& touch, bool overUI) {
    if (TouchOwner && TouchOwner != this && !m_bTouchingTarget) return;
    if (m_bTouchingTarget) {
        // A second finger can neither fill nor end a touch that another finger began.
        if (touch.fingerId != m_nTrackingFingerId) return;
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) return UpdateTouch(touch);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) return EndTouch(touch);
        return;
    }
    // A touch has to begin on the point; a finger that slides onto it from elsewhere does nothing.
    if (touch.phase != TouchPhase::Began || overUI || !HitsTarget(touch.position)) return;
    if (m_bInteractionReady) return BeginTouch(touch);
    // A copy is called, since the callback may bind this point anew, and replacing a std::function
    // while it runs would destroy the code being run.
    if (const auto select = m_OnSelectAction) select(this);
}

// All hits along the ray are searched, not just the nearest, so a collider in front of the point
// does not hide it.
bool CAffinityTouch::HitsTarget(Vec2 position) const {
    if (!m_TargetCamera || !m_TargetCollider || !m_TargetCollider->IsActiveAndEnabled()) return false;
    const auto hits = Physics::RaycastAll(m_TargetCamera->ScreenPointToRay(position));
    return std::ranges::any_of(hits, [&](const RaycastHit& hit) { return hit.Collider == m_TargetCollider; });
}

void CAffinityTouch::BeginTouch(const SimTouch& touch) {
    m_nTrackingFingerId = touch.fingerId;
    m_bTouchingTarget = true;
    m_bLongTouchActive = false;
    m_bFirstTouched = true;
    TouchOwner = GaugeOwner = this;
    m_TouchStartPosition = touch.position;
    m_nLastSwipeSide = 0;
    m_fTouchStartTime = m_fLastSwipeCheckTime = m_fLastInputTime = TouchNow();
}

void CAffinityTouch::UpdateTouch(const SimTouch& touch) {
    m_fLastInputTime = TouchNow();
    // Holding pays from the first frame on. The long-touch threshold below only decides whether
    // the release may still count as a tap.
    ApplyTouchGauge(TouchActionType::LONG_TOUCH, Time::Delta() * GetLongTouchGaugePerSecond());
    if (TouchNow() - m_fTouchStartTime >= m_fLongTouchThreshold) m_bLongTouchActive = true;
    if (m_TargetTouchType == TouchActionType::SWIPE) CheckSwipeByTouchStart(touch.position);
}

void CAffinityTouch::CheckSwipeByTouchStart(Vec2 position) {
    if (TouchNow() - m_fLastSwipeCheckTime < m_fSwipeCheckInterval) return;
    const int side = GetSwipeSide(position);
    // A stroke counts when the finger reaches another side of its starting place. With a minimum
    // of 15, offsets of +20, +30, -20 count twice; coming back to the middle gives 0 and keeps the
    // last side.
    if (side == 0 || side == m_nLastSwipeSide) return;
    m_nLastSwipeSide = side;
    m_fLastSwipeCheckTime = TouchNow();
    ApplyTouchGauge(TouchActionType::SWIPE, GetSwipeGaugeAdd());
}

// The larger axis decides, and a tie goes to the horizontal. With a minimum of 15, (10, -20) gives
// -2 and (12, 9) gives 0.
int CAffinityTouch::GetSwipeSide(Vec2 position) const {
    const Vec2 d = position - m_TouchStartPosition;
    const float least = std::max(0.01f, m_fSwipeMinDistance);
    if (std::abs(d.x) >= std::abs(d.y)) return std::abs(d.x) < least ? 0 : d.x > 0 ? 1 : -1;
    return std::abs(d.y) < least ? 0 : d.y > 0 ? 2 : -2;
}

void CAffinityTouch::EndTouch(const SimTouch& touch) {
    const Vec2 moved = touch.position - m_TouchStartPosition;
    // A tap is a release before the long-touch threshold and less than the swipe distance from the
    // start.
    if (!m_bLongTouchActive && std::sqrt(moved.x * moved.x + moved.y * moved.y) < m_fSwipeMinDistance)
        ApplyTouchGauge(TouchActionType::TAP, GetTapGaugeAdd());
    m_bTouchingTarget = m_bLongTouchActive = false;
    m_nTrackingFingerId = -1;
    m_nLastSwipeSide = 0;
    // The decay delay runs from the release.
    m_fLastInputTime = TouchNow();
    if (TouchOwner == this) TouchOwner = nullptr;
}

// The gauge

void CAffinityTouch::UpdateGaugeDecay() {
    // At the default settings a gauge of 30 waits half a second and is then empty after two more.
    if (m_bTouchingTarget || TouchNow() - m_fLastInputTime < m_fGaugeDecayStartDelay) return;
    if (m_fGauge > 0) AddGauge(-Time::Delta() * m_fGaugeDecayPerSecond);
}

void CAffinityTouch::AddGauge(float amount) {
    const float before = m_fGauge;
    // Only a gain claims the window, so a point that drains does not take it from the one being
    // filled.
    if (amount > 0) GaugeOwner = this;
    m_fGauge = std::clamp(before + amount, 0.0f, m_fMaxGauge);
    CheckGaugeIncreaseStep(before, m_fGauge);
    CheckThresholdEvents(before, m_fGauge);
    if (before > 0 && m_fGauge <= 0 && m_EmotionConnectTemplet)
        ShowExpression(m_EmotionConnectTemplet->Expression_Ready);
}

void CAffinityTouch::CheckGaugeIncreaseStep(float prev, float current) {
    const float step = s_FeedbackStep * m_fMaxGauge;
    if (current <= prev || m_fMaxGauge <= 0 || step <= 0) return;
    // With steps of 5, going from 4 to 6 fires and from 6 to 9 does not; a jump from 4 to 16
    // passes three steps but fires once.
    if (std::floor(current / step) > std::floor(prev / step)) OnGaugeIncreasedByFivePercent();
}

void CAffinityTouch::OnGaugeIncreasedByFivePercent() {
    if (const auto scene = CAffinityScene::Instance()) scene->ShakeCamera(m_fTouchIncreaseShakeValue, 0.2f);
    if (!m_EmotionConnectTemplet) return;
    const CEmotionConnectTemplet& row = *m_EmotionConnectTemplet;
    switch (row.ActionType) {
        case TouchActionType::LONG_TOUCH:
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Affinity_LongTouch");
            break;
        case TouchActionType::SWIPE:
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Affinity_Swipe");
            break;
        case TouchActionType::TAP:
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Affinity_Tap");
            break;
        default: break;
    }
    ShowExpression(row.Expression_Touch);
    if (row.Touch_Sound.empty()) return;
    const std::vector<std::string> parts = Split(row.Touch_Sound, ',');
    // Touch_Sound is a comma-separated list, from which one entry is picked at random; an empty
    // entry plays no voice.
    const std::string& line = parts.at(size_t(Random::Presentation().Range(0, int(parts.size()))));
    if (line.empty()) return;
    CVoiceManager::Instance()->PlaySoundVoiceName(row.CharacterID, line, true);
}

void CAffinityTouch::CheckThresholdEvents(float prev, float current) {
    if (current >= 0.5f * m_fMaxGauge && prev < 0.5f * m_fMaxGauge && !m_bHalfTriggered) m_bHalfTriggered = true;
    // Fires on the crossing alone, and m_bFullTriggered bars a second time until ResetTouchState.
    if (current < m_fMaxGauge || prev >= m_fMaxGauge || m_bFullTriggered) return;
    m_bFullTriggered = true;
    m_fGauge = 0;
    if (m_TargetCollider) m_TargetCollider->SetEnabled(false);
    if (const auto window = MainUI()) window->ShowGauge(false);
    if (GaugeOwner == this) GaugeOwner = nullptr;
    if (TouchOwner == this) TouchOwner = nullptr;
    // The gauge, the collider and both owners are settled before the callback, so it finds a
    // finished point and is free to put another in play. The node is switched off after it.
    if (const RowAction complete = m_OnCompleteAction) complete(m_EmotionConnectTemplet);
    GetNode()->SetActive(false);
}

void CAffinityTouch::UpdateGaugeUI() {
    // Each point updates every frame; without the owner test they would overwrite one another's
    // value in the window.
    if (GaugeOwner != this || !m_bFirstTouched) return;
    if (const auto window = MainUI()) window->SetGauge(m_fGauge, m_fMaxGauge);
}

void CAffinityTouch::ShowExpression(const std::string& expression) const {
    const auto scene = CAffinityScene::Instance();
    const Handle<CCharacter> model = scene ? scene->CharacterModel() : nullptr;
    if (model && !expression.empty()) model->EventExpressionLast(expression);
}
