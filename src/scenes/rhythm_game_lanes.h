#pragma once

#include "base/event.h"
#include "base/geometry.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer.h"
#include "features/events/rhythm_game.h"

#include <climits>
#include <vector>

class Camera;
class Collider;
class ParticleSystem;
class Renderer;

/// The burst shown on a lane's hit point when a note is judged; pooled by the lane.
class CRhythmGameHitEffect : public Behaviour {
public:
    bool IsActive() const { return m_IsActive; }
    /// Shown at the point, and back to its pool after the duration of game time.
    void Play(Vec3 position, float duration);
    void Deactivate();

private:
    bool m_IsActive = false;
    RoutineHandle m_Return;

    REFLECT(CRhythmGameHitEffect)
};

/// A lane's word on a judged note: it rises into place, stays a moment and goes.
class CRhythmGameJudgementImage : public Behaviour {
public:
    void Show(RHYTHM_JUDGEMENT judgement);
    void Hide();

    Handle<Node> m_PerfectObject;
    Handle<Node> m_GoodObject;
    Handle<Node> m_NormalObject;
    Handle<Node> m_BadObject;
    float m_RiseDistance = 0.2f;
    float m_RiseDuration = 0.25f;
    float m_PunchScale = 1.2f;
    float m_HoldDuration = 0.4f;

private:
    Handle<Node> LookOf(RHYTHM_JUDGEMENT judgement) const;
    void ShowOnly(const Handle<Node>& look);
    void CacheBase();
    static Routine CoRise(Handle<CRhythmGameJudgementImage> image);

    Vec3 m_BasePosition{0};
    Vec3 m_BaseScale{1};
    bool m_IsBaseCached = false;
    RoutineHandle m_Animation;

    REFLECT(CRhythmGameJudgementImage, Optional(m_PerfectObject), Optional(m_GoodObject), Optional(m_NormalObject),
            Optional(m_BadObject), m_RiseDistance, m_RiseDuration, m_PunchScale, m_HoldDuration)
};

/// One pooled note on a lane: the look of its kind, the body of a long press stretched toward its tail, and its
/// reaction once judged.
class CRhythmGameNodeItem : public Behaviour {
public:
    int LineIndex = -1;
    int EntryIndex = -1;
    NODE_ITEM_TYPE ItemType = NODE_ITEM_TYPE::NORMAL;
    bool IsActive() const { return m_IsActive; }
    bool IsReacting() const { return m_IsReacting; }

    void Activate(int line, int entry, NODE_ITEM_TYPE type);
    void Deactivate();
    void SetProgress(Vec3 localPosition, float alpha);
    /// The shown look, the tail cap and the body, each at its own colour with the alpha multiplied.
    void SetAlpha(float alpha);
    /// The tail's point is in the lane's space; the body runs from the head to it.
    void SetLongPressProgress(Vec3 localEndPosition, bool holding);
    /// Shakes and goes back to the pool; only once for each activation.
    void PlayHitReaction(RHYTHM_JUDGEMENT judgement);

    Handle<Node> m_LongPressBody;
    Handle<Node> m_HoldingRoot;
    Handle<Node> m_NormalNodeObject;
    Handle<Node> m_LongPressNodeObject;
    Handle<Node> m_FlickNodeObject;
    Handle<Node> m_LongPressEndNodeObject;
    float m_PerfectShakeMagnitude = 0.06f;
    float m_PerfectReactionDuration = 0.18f;
    float m_GoodShakeMagnitude = 0.10f;
    float m_GoodReactionDuration = 0.22f;
    float m_NormalShakeMagnitude = 0.14f;
    float m_NormalReactionDuration = 0.26f;
    float m_BadReactionDuration = 0.05f;

private:
    /// One look of a note: its object, its sprites and meshes with the colours they had at first, and its particles.
    struct NodeVisual {
        Handle<Node> Root;
        std::vector<Handle<Renderer>> Renderers;
        std::vector<Color> BaseColors;
        std::vector<Handle<ParticleSystem>> ParticleSystems;
    };

    void EnsureInitialized();
    static NodeVisual CacheVisual(const Handle<Node>& root);
    /// Shown, its particles start again from empty; hidden, they stop and are cleared.
    static void ShowVisual(const NodeVisual& visual, bool shown);
    static void TintVisual(const NodeVisual& visual, float alpha);
    void MakeLongPressBody();
    static Routine CoReact(Handle<CRhythmGameNodeItem> item, float magnitude, float duration);

    bool m_IsActive = false;
    bool m_IsReacting = false;
    bool m_Initialized = false;
    /// The body's sprite or mesh, the one whose colour fades.
    Handle<Renderer> m_LongPressBodyRenderer;
    float m_LongPressBodyBaseLength = 1;
    Color m_LongPressBodyBaseColor{0.3f, 0.8f, 1.0f, 0.7f};
    NodeVisual m_NormalVisual;
    NodeVisual m_LongPressVisual;
    NodeVisual m_FlickVisual;
    NodeVisual m_LongPressEndVisual;
    const NodeVisual* m_ActiveVisual = nullptr;
    RoutineHandle m_Reaction;

    REFLECT(CRhythmGameNodeItem, Optional(m_LongPressBody), Optional(m_HoldingRoot), Optional(m_NormalNodeObject),
            Optional(m_LongPressNodeObject), Optional(m_FlickNodeObject), Optional(m_LongPressEndNodeObject),
            m_PerfectShakeMagnitude, m_PerfectReactionDuration, m_GoodShakeMagnitude, m_GoodReactionDuration,
            m_NormalShakeMagnitude, m_NormalReactionDuration, m_BadReactionDuration)
};

/// One track of the stage. It draws its notes from the spawn point to the hit point so that each reaches the hit
/// point at its time, turns the touches on its collider into a press, a release and a flick, and shows the feedback of
/// a judged note. It judges nothing: the scene feeds the judging state with its events.
class CRhythmGameNodeLine : public Behaviour {
public:
    static constexpr int NO_POINTER = INT_MIN;

    int LineIndex() const { return m_LineIndex; }
    const Handle<Node>& SpawnPoint() const { return m_SpawnPoint; }
    const Handle<Node>& HitPoint() const { return m_HitPoint; }
    bool IsCapturing() const { return m_PointerId != NO_POINTER; }
    /// The note objects on the path, oldest first.
    const std::vector<Handle<CRhythmGameNodeItem>>& ActiveItems() const { return m_Active; }

    void SetLineIndex(int index) { m_LineIndex = index; }
    void SetJudgementImage(Handle<CRhythmGameJudgementImage> image);
    /// A new play: the judging state with its sorted notes, and how long a note travels.
    void Setup(const CRhythmGameSession* session, std::vector<CRhythmNoteEntry> entries, float travelTime);
    void SetNoteTravelTime(float seconds) { m_NoteTravelTime = std::max(0.01f, seconds); }
    void Tick(double songTime);
    /// Forgets a captured finger, as a cancelled release.
    void CancelInput();
    void ShowJudgement(RHYTHM_JUDGEMENT judgement);

    /// The lane's index.
    Event<int> Hit;
    /// The lane's index, and whether the touch was lost rather than lifted.
    Event<int, bool> Released;
    Event<int> Flicked;

    int m_LineIndex = 0;
    Handle<Node> m_SpawnPoint;
    Handle<Node> m_HitPoint;
    Handle<CRhythmGameNodeItem> m_NodeItemPrefab;
    int m_PoolSize = 30;
    float m_MissFadeOutDuration = 0.15f;
    Handle<Camera> m_TouchCamera;
    Handle<Collider> m_TouchCollider;
    float m_FlickMinDistance = 40;
    float m_FlickMaxDuration = 0.25f;
    Handle<Node> m_HitEffectParent;
    Handle<CRhythmGameHitEffect> m_PerfectHitEffectPrefab;
    Handle<CRhythmGameHitEffect> m_GoodHitEffectPrefab;
    Handle<CRhythmGameHitEffect> m_NormalHitEffectPrefab;
    Handle<CRhythmGameHitEffect> m_BadHitEffectPrefab;
    Handle<CRhythmGameHitEffect> m_ComboPerfectHitEffectPrefab;
    int m_ComboPerfectMinCombo = 30;
    float m_HitEffectDuration = 0.3f;
    int m_HitEffectPoolSize = 30;

protected:
    void OnCreated() override;
    void OnDisable() override;

private:
    void Update() override;
    void ReadTouches();
    bool HitsLane(Vec2 point) const;
    bool IsBlocked(Vec2 point) const;
    void TestFlick(Vec2 point);
    void Capture(int id, Vec2 point);
    void Forget(bool cancelled);
    Handle<CRhythmGameNodeItem> TakeItem();
    void PlayBurst(int entryIndex, RHYTHM_JUDGEMENT judgement);
    Handle<CRhythmGameHitEffect> BurstTemplate(int entryIndex, RHYTHM_JUDGEMENT judgement) const;
    Handle<Camera> TouchCamera() const;
    void FillPools();
    Vec3 PathPoint(double progress) const;

    Handle<CRhythmGameJudgementImage> m_JudgementImage;
    std::vector<std::vector<Handle<CRhythmGameHitEffect>>> m_HitEffectPools;
    std::vector<Handle<CRhythmGameHitEffect>> m_ComboPerfectHitEffectPool;
    std::vector<Handle<CRhythmGameNodeItem>> m_Pool;
    std::vector<Handle<CRhythmGameNodeItem>> m_Active;
    std::vector<int> m_LineEntryIndices;
    /// Kept for the next ray test of the interface, which refills it.
    mutable std::vector<PointerHit> m_UIRaycastResults;
    const CRhythmGameSession* m_Session = nullptr;
    std::vector<CRhythmNoteEntry> m_Entries;
    float m_NoteTravelTime = 1;
    size_t m_SpawnCursor = 0;
    int m_PointerId = NO_POINTER;
    Vec2 m_PointerStartPosition{0};
    double m_PointerStartTime = 0;
    bool m_CanFlick = false;

    REFLECT(CRhythmGameNodeLine, m_LineIndex, Optional(m_SpawnPoint), Optional(m_HitPoint), Optional(m_NodeItemPrefab),
            m_PoolSize, m_MissFadeOutDuration, Optional(m_TouchCamera), Optional(m_TouchCollider), m_FlickMinDistance,
            m_FlickMaxDuration, Optional(m_HitEffectParent), Optional(m_PerfectHitEffectPrefab),
            Optional(m_GoodHitEffectPrefab), Optional(m_NormalHitEffectPrefab), Optional(m_BadHitEffectPrefab),
            Optional(m_ComboPerfectHitEffectPrefab), m_ComboPerfectMinCombo, m_HitEffectDuration, m_HitEffectPoolSize)
};
