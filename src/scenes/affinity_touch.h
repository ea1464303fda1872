#pragma once

#include "base/geometry.h"
#include "base/reflect.h"
#include "data/characters/voice_enums.h"
#include "data/table.h"
#include "engine/input/input.h"
#include "engine/scene/behaviour.h"

#include <algorithm>
#include <functional>

class BoxCollider;
class Camera;
class CUIAffinityScene;
struct CEmotionConnectTemplet;

/// One touch point of the affinity scene, on a bone of the hero's model. While it is the chosen one, the player
/// fills its gauge with its one gesture: taps, side-to-side strokes, or holding; an idle gauge drains. Only the first
/// finger counts (the mouse is touch 0), and one point at a time follows it.
class CAffinityTouch : public Behaviour {
public:
    /// One touch as read from the input.
    struct SimTouch {
        int fingerId = 0;
        Vec2 position{0};
        TouchPhase phase = TouchPhase::Began;
    };
    using RowAction = std::function<void(Row<CEmotionConnectTemplet>)>;

    void Init(Row<CEmotionConnectTemplet> row, RowAction onComplete, RowAction onCancel,
              std::function<void(Handle<CAffinityTouch>)> onSelect);
    void PrepareForInteraction();
    void ResetTouchState();

    TouchActionType TargetTouchType() const { return m_TargetTouchType; }
    Row<CEmotionConnectTemplet> Templet() const { return m_EmotionConnectTemplet; }
    int ResolveTapRequiredCount() const;
    int ResolveSwipeRequiredCount() const;
    float ResolveLongTouchRequiredTime() const;

    // The settings, kept sane; the scene sets them from the data row when it binds the point.
    int TapRequiredCount() const { return ResolveTapRequiredCount(); }
    void SetTapRequiredCount(int count) { m_nTapRequiredCount = std::max(1, count); }
    int SwipeRequiredCount() const { return ResolveSwipeRequiredCount(); }
    void SetSwipeRequiredCount(int count) { m_nSwipeRequiredCount = std::max(1, count); }
    float LongTouchRequiredTime() const { return ResolveLongTouchRequiredTime(); }
    void SetLongTouchRequiredTime(float seconds) { m_fLongTouchRequiredTime = std::max(0.1f, seconds); }
    void SetActionRequirement(int taps, int strokes, float seconds);

    /// What one tap, one stroke or one second of holding adds to the gauge.
    float GetTapGaugeAdd() const { return m_fMaxGauge / float(ResolveTapRequiredCount()); }
    float GetSwipeGaugeAdd() const { return m_fMaxGauge / float(ResolveSwipeRequiredCount()); }
    float GetLongTouchGaugePerSecond() const { return m_fMaxGauge / ResolveLongTouchRequiredTime(); }
    /// Only the gesture that the point asks for fills it.
    void ApplyTouchGauge(TouchActionType type, float amount);
    float Gauge() const { return m_fGauge; }
    float MaxGauge() const { return m_fMaxGauge; }
    bool IsInteractionReady() const { return m_bInteractionReady; }

    /// The input of one frame; the scene's own update reads it from the real input.
    void HandleInput(const SimTouch& touch, bool overUI);

    static inline Handle<CAffinityTouch> TouchOwner;
    static inline Handle<CAffinityTouch> GaugeOwner;

    Handle<Camera> m_TargetCamera;
    Handle<BoxCollider> m_TargetCollider;
    TouchActionType m_TargetTouchType = TouchActionType::TAP;
    int m_nTapRequiredCount = 0;
    int m_nSwipeRequiredCount = 0;
    float m_fLongTouchRequiredTime = 0;
    float m_fMaxGauge = 100;
    float m_fTapGaugeAdd = 5;
    float m_fSwipeGaugeAdd = 1.5f;
    float m_fLongTouchGaugePerSecond = 8;
    float m_fGaugeDecayPerSecond = 15;
    float m_fGaugeDecayStartDelay = 0.5f;
    float m_fLongTouchThreshold = 0.5f;
    float m_fSwipeMinDistance = 15;
    float m_fSwipeCheckInterval = 0.03f;

protected:
    void OnCreated() override;
    void OnDisable() override;

private:
    void Update() override;
    bool HitsTarget(Vec2 position) const;
    void BeginTouch(const SimTouch& touch);
    void UpdateTouch(const SimTouch& touch);
    void EndTouch(const SimTouch& touch);
    void CheckSwipeByTouchStart(Vec2 position);
    int GetSwipeSide(Vec2 position) const;
    void UpdateGaugeDecay();
    void AddGauge(float amount);
    void CheckGaugeIncreaseStep(float prev, float current);
    void OnGaugeIncreasedByFivePercent();
    void CheckThresholdEvents(float prev, float current);
    void UpdateGaugeUI();
    void ShowExpression(const std::string& expression) const;
    Handle<CUIAffinityScene> MainUI();

    float m_fGauge = 0;
    bool m_bInteractionReady = false;
    bool m_bTouchingTarget = false;
    bool m_bLongTouchActive = false;
    bool m_bHalfTriggered = false;
    bool m_bFullTriggered = false;
    int m_nTrackingFingerId = -1;
    Vec2 m_TouchStartPosition{0};
    int m_nLastSwipeSide = 0;
    double m_fTouchStartTime = 0;
    double m_fLastSwipeCheckTime = 0;
    double m_fLastInputTime = -999;
    float m_fTouchIncreaseShakeValue = 0.01f;
    bool m_bFirstTouched = false;
    /// For the art tools' logging; nothing here depends on it.
    bool m_bEnableLog = true;
    Row<CEmotionConnectTemplet> m_EmotionConnectTemplet;
    Handle<CUIAffinityScene> m_MainUI;
    RowAction m_OnCompleteAction;
    RowAction m_OnCancelAction;
    std::function<void(Handle<CAffinityTouch>)> m_OnSelectAction;

    REFLECT(CAffinityTouch, Optional(m_TargetCamera), Optional(m_TargetCollider), m_TargetTouchType,
            m_nTapRequiredCount, m_nSwipeRequiredCount, m_fLongTouchRequiredTime, m_fMaxGauge, m_fTapGaugeAdd,
            m_fSwipeGaugeAdd, m_fLongTouchGaugePerSecond, m_fGaugeDecayPerSecond, m_fGaugeDecayStartDelay,
            m_fLongTouchThreshold, m_fSwipeMinDistance, m_fSwipeCheckInterval, m_bEnableLog)
};
