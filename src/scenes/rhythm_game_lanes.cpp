/*
 * Runs the lanes of the rhythm game: Tick turns song time into note positions, and touches become
 * Hit, Flicked and Released events carrying the lane's index. Judging is not done here; Tick asks
 * the session whether a note is judged or held and answers with a hit reaction and a burst. Setup
 * has to come first, since it stores the session and the entries and picks out the lane's own
 * notes. Notes and bursts are pooled, and Deactivate is what makes one free to be taken again. A
 * captured finger is given up through Forget alone, so Released answers an earlier Hit.
 */
#include "scenes/rhythm_game_lanes.h"

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/texture.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"
#include "engine/scene/random.h"
#include "engine/template/clone.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/camera.h"
#include "engine/world/material.h"
#include "engine/world/sprite_renderer.h"
#include "ui/framework/ui_root.h"

#include <algorithm>
#include <cmath>

namespace {

/// How long a new note takes to fade in after it appears.
constexpr double s_FadeInSeconds = 0.15;

void ShowLaneNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Quick at first and slow at the end: halfway through, at 0.5, it already gives 0.75.
float EaseOut(float u) { return 1 - (1 - u) * (1 - u); }

/// A lane that cannot take touches says so in every build, not only in a development one.
void LaneWarning(const std::string& message) { Log::Write(LogLevel::Warning, message); }

/// A note's look fades by its sprites' tints, or by its meshes' main colours.
Color ColorOf(const Renderer& renderer) {
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&renderer)) return sprite->Tint;
    // A material without "_Color" counts as white here and is left alone by Tint, so such a mesh
    // keeps its look while the rest of the note fades.
    const Shared<Material> material = renderer.SharedMaterial();
    return material && material->Has("_Color") ? material->MainColor() : Color::White;
}

void Tint(Renderer& renderer, Color color) {
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(&renderer)) {
        sprite->Tint = color;
        return;
    }
    const Shared<Material> shared = renderer.SharedMaterial();
    // Leaving early when the colour already matches keeps the renderer on its shared material; its
    // own material is asked for only when a different colour has to be set.
    if (!shared || !shared->Has("_Color") || shared->MainColor() == color) return;
    renderer.OwnMaterial()->SetMainColor(color);
}

/// The sprites and meshes under a node, inactive ones included; particles draw themselves.
std::vector<Handle<Renderer>> LookRenderers(const Handle<Node>& root) {
    std::vector<Handle<Renderer>> renderers;
    for (const Handle<Renderer>& renderer : root->GetComponentsInChildren<Renderer>(true))
        if (dynamic_cast<SpriteRenderer*>(renderer.Get()) || dynamic_cast<MeshRenderer*>(renderer.Get()))
            renderers.push_back(renderer);
    return renderers;
}

}  // namespace

// ---- Bursts ----

void CRhythmGameHitEffect::Play(Vec3 position, float duration) {
    GetNode()->SetPosition(position);
    m_IsActive = true;
    GetNode()->SetActive(true);
    // The timer of an earlier play has to go first, or it would end this one too soon.
    m_Return.Stop();
    // The floor of 0.01 seconds gives a zero or negative duration a short life as well.
    m_Return = RunAfter(std::max(0.01f, duration), Guard([this] { Deactivate(); }));
}

void CRhythmGameHitEffect::Deactivate() {
    m_Return.Stop();
    // Clearing the flag is what offers the burst to PlayBurst again.
    m_IsActive = false;
    GetNode()->SetActive(false);
}

// ---- The judgement image ----

Handle<Node> CRhythmGameJudgementImage::LookOf(RHYTHM_JUDGEMENT judgement) const {
    switch (judgement) {
        case RHYTHM_JUDGEMENT::PERFECT: return m_PerfectObject;
        case RHYTHM_JUDGEMENT::GOOD: return m_GoodObject;
        case RHYTHM_JUDGEMENT::NORMAL: return m_NormalObject;
        case RHYTHM_JUDGEMENT::BAD: return m_BadObject;
        default: return nullptr;
    }
}

// A null look matches none of the four, so ShowOnly(nullptr) turns them all off.
void CRhythmGameJudgementImage::ShowOnly(const Handle<Node>& look) {
    for (const Handle<Node>& each : {m_PerfectObject, m_GoodObject, m_NormalObject, m_BadObject})
        ShowLaneNode(each, each && each == look);
}

void CRhythmGameJudgementImage::CacheBase() {
    // The base is read once, before the first animation moves the node. Reading it at a later Show
    // could catch the image partway up, and it would drift a little with every judgement.
    if (m_IsBaseCached) return;
    m_BasePosition = GetNode()->LocalPosition();
    m_BaseScale = GetNode()->LocalScale();
    m_IsBaseCached = true;
}

void CRhythmGameJudgementImage::Show(RHYTHM_JUDGEMENT judgement) {
    const Handle<Node> look = LookOf(judgement);
    // A judgement without a look clears the image instead of leaving the previous one standing.
    if (!look) return Hide();
    CacheBase();
    m_Animation.Stop();
    ShowOnly(look);
    // The animation just stopped may have left the node below its base or still enlarged.
    GetNode()->SetLocalPosition(m_BasePosition);
    GetNode()->SetLocalScale(m_BaseScale);
    GetNode()->SetActive(true);
    m_Animation = Run(CoRise(this));
}

void CRhythmGameJudgementImage::Hide() {
    // Stopped before the node is put back, otherwise the running routine would move it again on
    // its next frame.
    m_Animation.Stop();
    ShowOnly(nullptr);
    if (m_IsBaseCached) {
        GetNode()->SetLocalPosition(m_BasePosition);
        GetNode()->SetLocalScale(m_BaseScale);
    }
    GetNode()->SetActive(false);
}

Routine CRhythmGameJudgementImage::CoRise(Handle<CRhythmGameJudgementImage> image) {
    const Handle<Node> node = image->GetNode();
    const Vec3 base = image->m_BasePosition;
    const Vec3 scale = image->m_BaseScale;
    // The image starts m_RiseDistance below its base, measured along its own up direction, so a
    // tilted image rises along its tilt. With a distance of 40 it is 10 below the base at half the
    // duration, because EaseOut(0.5) is 0.75.
    const Vec3 start = base - (node->LocalRotation() * Vec3(0, 1, 0)) * image->m_RiseDistance;
    const Vec3 punch = scale * image->m_PunchScale;
    const float duration = image->m_RiseDuration;
    for (float elapsed = 0; elapsed < duration; elapsed += Time::Delta()) {
        const float w = EaseOut(std::clamp(elapsed / duration, 0.0f, 1.0f));
        node->SetLocalPosition(start + (base - start) * w);
        node->SetLocalScale(punch + (scale - punch) * w);
        co_await NextFrame();
    }
    // The loop ends without drawing the final value, so the exact base is set here. With a zero
    // duration the loop is skipped and the image stands at its base at once.
    node->SetLocalPosition(base);
    node->SetLocalScale(scale);
    if (image->m_HoldDuration > 0) co_await WaitSeconds(image->m_HoldDuration);
    image->ShowOnly(nullptr);
    node->SetActive(false);
}

// ---- A note ----

CRhythmGameNodeItem::NodeVisual CRhythmGameNodeItem::CacheVisual(const Handle<Node>& root) {
    NodeVisual visual;
    visual.Root = root;
    if (!root) return visual;
    visual.Renderers = LookRenderers(root);
    // Colours and renderers share their index, and TintVisual relies on that. It multiplies these
    // stored colours rather than the current ones, so repeated fades do not add up.
    for (const Handle<Renderer>& renderer : visual.Renderers) visual.BaseColors.push_back(ColorOf(*renderer));
    visual.ParticleSystems = root->GetComponentsInChildren<ParticleSystem>(true);
    return visual;
}

void CRhythmGameNodeItem::EnsureInitialized() {
    if (m_Initialized) return;
    // Done once per item, before its first tint: a pooled note that has already faded would
    // otherwise pass on its dimmed colours as the base.
    m_Initialized = true;
    m_NormalVisual = CacheVisual(m_NormalNodeObject);
    m_LongPressVisual = CacheVisual(m_LongPressNodeObject);
    m_FlickVisual = CacheVisual(m_FlickNodeObject);
    m_LongPressEndVisual = CacheVisual(m_LongPressEndNodeObject);
    if (!m_LongPressBody) return;
    const std::vector<Handle<Renderer>> body = LookRenderers(m_LongPressBody);
    if (body.empty()) return;
    m_LongPressBodyRenderer = body.front();
    m_LongPressBodyBaseColor = ColorOf(*m_LongPressBodyRenderer);
    // A body drawn as a mesh stretches by the mesh's own depth.
    if (const auto* mesh = dynamic_cast<MeshRenderer*>(m_LongPressBodyRenderer.Get()); mesh && mesh->GetMesh()) {
        const float depth = mesh->GetMesh()->LocalBounds().Size().z;
        // The length divides the stretch in SetLongPressProgress: a mesh 2 deep with its tail 6
        // away gets a z scale of 3. A mesh with almost no depth keeps the default length, which
        // avoids dividing by nearly zero.
        if (depth > 0.0001f) m_LongPressBodyBaseLength = depth;
    }
}

void CRhythmGameNodeItem::ShowVisual(const NodeVisual& visual, bool shown) {
    if (!visual.Root) return;
    // The root goes on before the particles are played, and they are cleared first so that a
    // reused note does not show remains of its last use.
    visual.Root->SetActive(shown);
    for (const Handle<ParticleSystem>& particles : visual.ParticleSystems) {
        if (!particles) continue;
        if (shown) {
            particles->StopAndClear(false);
            particles->Play(false);
        } else {
            particles->StopAndClear(false);
        }
    }
}

void CRhythmGameNodeItem::TintVisual(const NodeVisual& visual, float alpha) {
    for (size_t k = 0; k < visual.Renderers.size(); ++k) {
        // The alpha scales the note's own transparency: a base of 0.8 at half fade gives 0.4.
        const Color base = visual.BaseColors[k];
        if (visual.Renderers[k]) Tint(*visual.Renderers[k], base.WithAlpha(base.a * alpha));
    }
}

// Needed only when the prefab brings no body of its own. The new body is a child of the note and
// stays with it, so a pooled item builds it once.
void CRhythmGameNodeItem::MakeLongPressBody() {
    m_LongPressBody = Node::Create("LongPressBody", GetNode());
    m_LongPressBody->SetAsFirstSibling();
    m_LongPressBody->SetLayer(GetNode()->Layer());
    const Handle<SpriteRenderer> sprite = m_LongPressBody->AddComponent<SpriteRenderer>();
    // One sprite serves all the notes whose body is built here.
    static const Shared<Sprite> white = Sprite::FromTexture(Texture::White());
    sprite->SetSprite(white);
    sprite->PixelsPerUnit = 1;
    sprite->Pivot = Vec2(0.5f, 0);
    sprite->Tint = m_LongPressBodyBaseColor;
    // Drawn just below the note's head.
    const NodeVisual& head = m_LongPressVisual;
    if (!head.Renderers.empty() && head.Renderers.front())
        sprite->SortingOrder = head.Renderers.front()->SortingOrder - 1;
    m_LongPressBodyRenderer = sprite;
}

// Makes a pooled item into the given note. The type and the active visual have to be set before
// SetAlpha at the end, which reads both to decide what to tint.
void CRhythmGameNodeItem::Activate(int line, int entry, NODE_ITEM_TYPE type) {
    EnsureInitialized();
    m_Reaction.Stop();
    LineIndex = line;
    EntryIndex = entry;
    ItemType = type;
    m_IsActive = true;
    m_IsReacting = false;
    const bool longPress = type == NODE_ITEM_TYPE::LONG_PRESS;
    // A type other than these three leaves no active visual: the loop below hides all heads, and
    // SetAlpha finds no head to tint.
    m_ActiveVisual = type == NODE_ITEM_TYPE::NORMAL  ? &m_NormalVisual
                     : longPress                     ? &m_LongPressVisual
                     : type == NODE_ITEM_TYPE::FLICK ? &m_FlickVisual
                                                     : nullptr;
    for (const NodeVisual* visual : {&m_NormalVisual, &m_LongPressVisual, &m_FlickVisual})
        ShowVisual(*visual, visual == m_ActiveVisual);
    if (longPress && !m_LongPressBody) MakeLongPressBody();
    if (m_LongPressBody) {
        m_LongPressBody->SetActive(longPress);
        // Zero length until SetLongPressProgress measures the tail, so a reused body does not
        // appear with its old stretch.
        m_LongPressBody->SetLocalScale(Vec3(1, 1, 0));
    }
    ShowVisual(m_LongPressEndVisual, longPress);
    ShowLaneNode(m_HoldingRoot, false);
    GetNode()->SetActive(true);
    // Undoes the fade the last reaction left behind. A note spawned by Tick gets its fade-in value
    // later in the same call, unless it is already judged.
    SetAlpha(1);
}

void CRhythmGameNodeItem::Deactivate() {
    m_Reaction.Stop();
    // An inactive item is what TakeItem looks for, and what Tick drops from its list.
    m_IsActive = m_IsReacting = false;
    LineIndex = EntryIndex = -1;
    GetNode()->SetActive(false);
}

void CRhythmGameNodeItem::SetProgress(Vec3 localPosition, float alpha) {
    GetNode()->SetLocalPosition(localPosition);
    SetAlpha(alpha);
}

void CRhythmGameNodeItem::SetAlpha(float alpha) {
    if (m_ActiveVisual) TintVisual(*m_ActiveVisual, alpha);
    // Only a long press has an end piece and a body to fade along with the head.
    if (ItemType != NODE_ITEM_TYPE::LONG_PRESS) return;
    TintVisual(m_LongPressEndVisual, alpha);
    if (m_LongPressBodyRenderer)
        Tint(*m_LongPressBodyRenderer, m_LongPressBodyBaseColor.WithAlpha(m_LongPressBodyBaseColor.a * alpha));
}

void CRhythmGameNodeItem::SetLongPressProgress(Vec3 localEndPosition, bool holding) {
    // The point is in the lane's space, which is the note's parent's.
    const Handle<Node> lane = GetNode()->Parent();
    // Goes from lane space to world space and then into the note's own space, so the tail is
    // measured from the head: with the head at z 2 and the tail at z 8, unrotated and unscaled,
    // the result is (0, 0, 6). The head's position has to be up to date, which is why Tick calls
    // SetProgress first.
    const Vec3 tail =
        GetNode()->InverseTransformPoint(lane ? lane->TransformPoint(localEndPosition) : localEndPosition);
    const float distanceSquared = glm::dot(tail, tail);
    if (m_LongPressBody) {
        m_LongPressBody->SetLocalPosition(Vec3(0));
        // Within 0.01 units of the head the tail gives no dependable direction, so the body keeps
        // its last rotation and only its length goes on shrinking.
        if (distanceSquared > 0.0001f)
            m_LongPressBody->SetLocalRotation(glm::quatLookAtLH(tail / std::sqrt(distanceSquared), Vec3(0, 1, 0)));
        const Vec3 scale = m_LongPressBody->LocalScale();
        m_LongPressBody->SetLocalScale(Vec3(scale.x, scale.y, std::sqrt(distanceSquared) / m_LongPressBodyBaseLength));
    }
    if (m_LongPressEndNodeObject) m_LongPressEndNodeObject->SetLocalPosition(tail);
    ShowLaneNode(m_HoldingRoot, holding);
}

void CRhythmGameNodeItem::PlayHitReaction(RHYTHM_JUDGEMENT judgement) {
    // A second judgement during a reaction is ignored; restarting would take the shaken position
    // as the new centre.
    if (!m_IsActive || m_IsReacting) return;
    m_IsReacting = true;
    ShowLaneNode(m_HoldingRoot, false);
    struct Reaction {
        float magnitude, duration;
    };
    // BAD, and a judgement not named here, gets no shake and only fades.
    const Reaction reaction =
        judgement == RHYTHM_JUDGEMENT::PERFECT  ? Reaction{m_PerfectShakeMagnitude, m_PerfectReactionDuration}
        : judgement == RHYTHM_JUDGEMENT::GOOD   ? Reaction{m_GoodShakeMagnitude, m_GoodReactionDuration}
        : judgement == RHYTHM_JUDGEMENT::NORMAL ? Reaction{m_NormalShakeMagnitude, m_NormalReactionDuration}
                                                : Reaction{0, m_BadReactionDuration};
    m_Reaction = Run(CoReact(this, reaction.magnitude, reaction.duration));
}

Routine CRhythmGameNodeItem::CoReact(Handle<CRhythmGameNodeItem> item, float magnitude, float duration) {
    const Handle<Node> node = item->GetNode();
    const Vec3 start = node->LocalPosition();
    RandomStream& random = Random::Presentation();
    for (float elapsed = 0; elapsed < duration; elapsed += Time::Delta()) {
        // One factor falls from 1 to 0 and drives both shake and fade: with a magnitude of 0.2,
        // half the duration leaves a shake of at most 0.1 and half the note's opacity.
        const float f = 1 - std::clamp(elapsed / duration, 0.0f, 1.0f);
        if (magnitude > 0) {
            const float angle = random.Range(0.0f, 6.2831853f);
            // The square root spreads the offsets evenly over the disc; a plain random radius
            // would crowd them around the centre.
            const float radius = std::sqrt(random.Range(0.0f, 1.0f));
            // Offsets are added to the starting position, not to the last one, so the note
            // trembles in place and does not wander.
            node->SetLocalPosition(start + Vec3(std::cos(angle), std::sin(angle), 0) * radius * magnitude * f);
        }
        item->SetAlpha(f);
        co_await NextFrame();
    }
    // This has to be the last step: Deactivate stops m_Reaction, which is this very routine.
    item->Deactivate();
}

// ---- The lane ----

void CRhythmGameNodeLine::OnCreated() {
    // Only a warning at this moment. HitsLane looks the camera up again for each touch it tests,
    // so a main camera that appears later is still found.
    if (!TouchCamera())
        LaneWarning(GetNode()->Name() +
                    ": without a camera no screen point can be turned into a ray, so the "
                    "lane takes no touch");
    // Falls back on a collider of the lane's own node. The search happens only here, and
    // ReadTouches does nothing while the field is empty.
    if (!m_TouchCollider) m_TouchCollider = GetComponent<Collider>();
    if (!m_TouchCollider) LaneWarning(GetNode()->Name() + ": without a touch collider the lane takes no touch");
}

void CRhythmGameNodeLine::OnDisable() {
    // A disabled lane no longer reads touches, so a finger still held is released now as
    // cancelled; otherwise listeners would go on waiting for it.
    CancelInput();
    if (m_JudgementImage) m_JudgementImage->Hide();
}

Handle<Camera> CRhythmGameNodeLine::TouchCamera() const { return m_TouchCamera ? m_TouchCamera : Camera::Main(); }

void CRhythmGameNodeLine::SetJudgementImage(Handle<CRhythmGameJudgementImage> image) {
    m_JudgementImage = image;
    if (m_JudgementImage) m_JudgementImage->Hide();
}

// Starts the lane afresh for a session, or empties it when the session is null. The session is
// kept as a plain pointer and not owned, so it has to outlive the lane's use of it.
void CRhythmGameNodeLine::Setup(const CRhythmGameSession* session, std::vector<CRhythmNoteEntry> entries,
                                float travelTime) {
    // Comes before the new data, so listeners hear of the released finger while the old session
    // and entries are still in place.
    CancelInput();
    for (const Handle<CRhythmGameNodeItem>& item : std::vector(m_Active))
        if (item) item->Deactivate();
    m_Active.clear();
    if (m_JudgementImage) m_JudgementImage->Hide();

    m_Session = session;
    m_Entries = session ? std::move(entries) : std::vector<CRhythmNoteEntry>();
    m_SpawnCursor = 0;
    SetNoteTravelTime(travelTime);
    m_LineEntryIndices.clear();
    // Keeps indices into the full list, because the session is asked about notes by those numbers.
    // With entries on lanes 0, 1, 0, lane 0 gets indices 0 and 2. Their order is kept, and Tick's
    // cursor needs it to be by time.
    for (int index = 0; index < int(m_Entries.size()); ++index)
        if (m_Entries[size_t(index)].LineIndex() == m_LineIndex) m_LineEntryIndices.push_back(index);
    FillPools();
    // A lane without notes in this song is switched off altogether and so takes no touches.
    GetNode()->SetActive(!m_LineEntryIndices.empty());
}

void CRhythmGameNodeLine::FillPools() {
    if (m_NodeItemPrefab) {
        // Only fills up to the wanted size, so a second Setup reuses what the first one cloned.
        while (int(m_Pool.size()) < m_PoolSize) {
            const Handle<CRhythmGameNodeItem> item = Clone(m_NodeItemPrefab, GetNode());
            item->GetNode()->SetActive(false);
            m_Pool.push_back(item);
        }
    }
    // The pools are indexed by the judgement's value, so BAD has to stay the highest of the four
    // used below.
    m_HitEffectPools.resize(size_t(RHYTHM_JUDGEMENT::BAD) + 1);
    const Handle<Node> parent = m_HitEffectParent ? m_HitEffectParent : Handle<Node>(GetNode());
    const auto fill = [&](std::vector<Handle<CRhythmGameHitEffect>>& pool, const Handle<CRhythmGameHitEffect>& prefab) {
        if (!prefab) return;
        while (int(pool.size()) < m_HitEffectPoolSize) {
            const Handle<CRhythmGameHitEffect> burst = Clone(prefab, parent);
            burst->GetNode()->SetActive(false);
            pool.push_back(burst);
        }
    };
    fill(m_HitEffectPools[size_t(RHYTHM_JUDGEMENT::PERFECT)], m_PerfectHitEffectPrefab);
    fill(m_HitEffectPools[size_t(RHYTHM_JUDGEMENT::GOOD)], m_GoodHitEffectPrefab);
    fill(m_HitEffectPools[size_t(RHYTHM_JUDGEMENT::NORMAL)], m_NormalHitEffectPrefab);
    fill(m_HitEffectPools[size_t(RHYTHM_JUDGEMENT::BAD)], m_BadHitEffectPrefab);
    fill(m_ComboPerfectHitEffectPool, m_ComboPerfectHitEffectPrefab);
}

Handle<CRhythmGameNodeItem> CRhythmGameNodeLine::TakeItem() {
    for (const Handle<CRhythmGameNodeItem>& item : m_Pool)
        if (item && !item->IsActive()) return item;
    // The pool grows when all items are busy, so a dense passage does not lose notes; null comes
    // back only when there is no prefab.
    if (!m_NodeItemPrefab) return nullptr;
    const Handle<CRhythmGameNodeItem> item = Clone(m_NodeItemPrefab, GetNode());
    m_Pool.push_back(item);
    return item;
}

// Progress 0 is the spawn point and 1 the hit point, and it is not clamped: with the spawn at z 10
// and the hit at z 0, a late note at 1.2 stands at z -2. Both points have to be set, which Tick
// checks.
Vec3 CRhythmGameNodeLine::PathPoint(double progress) const {
    const Vec3 spawn = m_SpawnPoint->LocalPosition();
    return spawn + (m_HitPoint->LocalPosition() - spawn) * float(progress);
}

void CRhythmGameNodeLine::Tick(double t) {
    if (!m_Session || !m_SpawnPoint || !m_HitPoint) return;
    const auto& entries = m_Entries;
    const double travel = m_NoteTravelTime;
    // A loop and not a single test, since a long frame can bring several notes due at once.
    while (m_SpawnCursor < m_LineEntryIndices.size()) {
        const int entry = m_LineEntryIndices[m_SpawnCursor];
        // A note sets out one travel time ahead: one due at 5 with a travel of 2 appears at 3. The
        // first note not yet due ends the search.
        if (t < entries[size_t(entry)].Time() - travel) break;
        if (const Handle<CRhythmGameNodeItem> item = TakeItem()) {
            item->Activate(m_LineIndex, entry, entries[size_t(entry)].ItemType());
            m_Active.push_back(item);
        }
        // Moves on even when no item could be had, so the entry is passed over instead of holding
        // up those behind it.
        ++m_SpawnCursor;
    }

    // Runs backwards because erasing shifts only the items already dealt with.
    for (size_t k = m_Active.size(); k-- > 0;) {
        const Handle<CRhythmGameNodeItem> item = m_Active[k];
        if (!item || !item->IsActive()) {
            m_Active.erase(m_Active.begin() + ptrdiff_t(k));
            continue;
        }
        const int entry = item->EntryIndex;
        const CRhythmNoteEntry& note = entries[size_t(entry)];
        if (m_Session->IsNoteJudged(entry)) {
            // The reaction and the burst start once, on the first tick that finds the note judged.
            // From then on the reaction moves and fades the item, and Tick leaves it alone until
            // it has been deactivated.
            if (!item->IsReacting()) {
                const RHYTHM_JUDGEMENT judgement = m_Session->GetNoteJudgement(entry);
                item->PlayHitReaction(judgement);
                PlayBurst(entry, judgement);
            }
            continue;
        }
        const bool holding = m_Session->IsNoteHolding(entry);
        // A held note's head stays on the hit point. Otherwise a note due at 5 with a travel of 2
        // is halfway at 4. The travel time is a divisor here and has to be above zero.
        const double progress = holding ? 1 : (t - (note.Time() - travel)) / travel;
        // A note's time is single precision: a hair's tolerance keeps the fade's end on the frame that reaches it.
        if (!holding && t - note.Time() >= double(m_MissFadeOutDuration) - 1e-6) {
            // Ends only the drawing of the missed note; the session is told nothing from here.
            item->Deactivate();
            m_Active.erase(m_Active.begin() + ptrdiff_t(k));
            continue;
        }
        // It fades in as it appears, and a missed note fades out past its time.
        double alpha = 1;
        if (!holding) {
            // With a fade-in of 0.15 seconds, a note is at half strength 0.075 seconds after it
            // set out.
            alpha = std::clamp((t - (note.Time() - travel)) / s_FadeInSeconds, 0.0, 1.0);
            // A fade-out of zero does not reach this division: such a note was already removed
            // above once its time had come.
            if (t > note.Time()) alpha *= 1 - std::clamp((t - note.Time()) / double(m_MissFadeOutDuration), 0.0, 1.0);
        }
        item->SetProgress(PathPoint(progress), float(alpha));
        if (note.IsLongPress()) {
            // The tail sets out when the end is one travel time away, waits at the spawn point
            // until then and cannot pass the head. For a note from 5 to 6 with a travel of 2, at
            // 4.5 the head is at 0.75 and the tail at 0.25. The inner maximum keeps the upper
            // bound from falling below the lower one, which std::clamp does not allow.
            const double tail = std::clamp((t - (note.EndTime() - travel)) / travel, 0.0, std::max(progress, 0.0));
            item->SetLongPressProgress(PathPoint(tail), holding);
        }
    }
}

Handle<CRhythmGameHitEffect> CRhythmGameNodeLine::BurstTemplate(int entryIndex, RHYTHM_JUDGEMENT judgement) const {
    const bool longPress = m_Entries.at(size_t(entryIndex)).IsLongPress();
    // The combo burst needs a perfect tap or flick, its own prefab and a long enough combo. The
    // combo is read when the burst is played, so it is the session's count at that tick.
    if (judgement == RHYTHM_JUDGEMENT::PERFECT && m_ComboPerfectHitEffectPrefab && !longPress &&
        m_Session->CurrentCombo() >= m_ComboPerfectMinCombo)
        return m_ComboPerfectHitEffectPrefab;
    switch (judgement) {
        case RHYTHM_JUDGEMENT::PERFECT: return m_PerfectHitEffectPrefab;
        case RHYTHM_JUDGEMENT::GOOD: return m_GoodHitEffectPrefab;
        case RHYTHM_JUDGEMENT::NORMAL: return m_NormalHitEffectPrefab;
        case RHYTHM_JUDGEMENT::BAD: return m_BadHitEffectPrefab;
        default: return nullptr;
    }
}

void CRhythmGameNodeLine::PlayBurst(int entryIndex, RHYTHM_JUDGEMENT judgement) {
    const Handle<CRhythmGameHitEffect> prefab = BurstTemplate(entryIndex, judgement);
    if (!prefab || !m_HitPoint) return;
    // The pool follows the prefab that was chosen, not the judgement alone, so combo bursts do not
    // get mixed in with ordinary perfect ones.
    auto& pool =
        prefab == m_ComboPerfectHitEffectPrefab ? m_ComboPerfectHitEffectPool : m_HitEffectPools.at(size_t(judgement));
    Handle<CRhythmGameHitEffect> burst;
    for (const Handle<CRhythmGameHitEffect>& each : pool)
        if (each && !each->IsActive()) {
            burst = each;
            break;
        }
    // All bursts of this kind are still playing, so the pool grows and none is cut short.
    if (!burst) {
        burst = Clone(prefab, m_HitEffectParent ? m_HitEffectParent : Handle<Node>(GetNode()));
        burst->GetNode()->SetActive(false);
        pool.push_back(burst);
    }
    burst->Play(m_HitPoint->Position(), m_HitEffectDuration);
}

void CRhythmGameNodeLine::ShowJudgement(RHYTHM_JUDGEMENT judgement) {
    // OnDisable has hidden the image, and a late judgement must not bring it back over a lane that
    // is off.
    if (m_JudgementImage && GetNode()->IsActiveInTree() && IsEnabled()) m_JudgementImage->Show(judgement);
}

// ---- Touches ----

void CRhythmGameNodeLine::Update() { ReadTouches(); }

// Follows one finger at a time: while one is captured, further touches on the lane are not looked
// at.
void CRhythmGameNodeLine::ReadTouches() {
    if (!m_TouchCollider) return;
    const auto touches = Input::Touches();
    if (m_PointerId == NO_POINTER) {
        for (const Touch& touch : touches) {
            // Only a finger that comes down on the lane counts; one sliding in from elsewhere does
            // not. The lane test precedes IsBlocked, so a warning is logged only for touches that
            // meant this lane.
            if (touch.Phase != TouchPhase::Began || !HitsLane(touch.Position)) continue;
            if (IsBlocked(touch.Position)) continue;
            return Capture(touch.Id, touch.Position);
        }
        return;
    }
    const auto held = std::ranges::find(touches, m_PointerId, &Touch::Id);
    // The finger is gone from the list without its end having been seen, so listeners are told it
    // was cancelled.
    if (held == touches.end()) return Forget(true);
    // Tested before the release, so the movement of the frame in which the finger lifts can still
    // make a flick.
    TestFlick(held->Position);
    if (held->Phase == TouchPhase::Ended || held->Phase == TouchPhase::Canceled) Forget(false);
}

bool CRhythmGameNodeLine::HitsLane(Vec2 point) const {
    const Handle<Camera> camera = TouchCamera();
    if (!camera || !m_TouchCollider->IsActiveAndEnabled()) return false;
    const auto hits = Physics::RaycastAll(camera->ScreenPointToRay(point));
    // Looks through all the hits, so a collider standing in front of the lane's does not take the
    // touch away.
    return std::ranges::any_of(hits, [&](const RaycastHit& hit) { return hit.Collider == m_TouchCollider; });
}

bool CRhythmGameNodeLine::IsBlocked(Vec2 point) const {
    // A touch is refused if the root's group is not interactable, or if any group above the lane,
    // inactive ones included, lets raycasts through.
    const bool rootClosed = CUIRoot::CanvasGroup && !CUIRoot::CanvasGroup->Interactable();
    const auto groups = GetNode()->GetComponentsInParent<CanvasGroup>(true);
    if (rootClosed || std::ranges::any_of(groups, [](const auto& group) { return !group->BlocksRaycasts(); })) {
        LaneWarning(GetNode()->Name() +
                    ": the touch was blocked by a canvas group (another window, or the "
                    "window manager's input switched off)");
        return true;
    }
    m_UIRaycastResults = GetSystem<PointerSystem>().RaycastAll(point);
    for (const PointerHit& hit : m_UIRaycastResults) {
        // The lane's own node and its children may lie under the finger; any other interface
        // element there takes the touch.
        if (!hit.Target || hit.Target == GetNode() || hit.Target->IsChildOf(GetNode())) continue;
        LaneWarning(GetNode()->Name() + ": another interface element took the touch");
        return true;
    }
    return false;
}

void CRhythmGameNodeLine::Capture(int id, Vec2 point) {
    m_PointerId = id;
    m_PointerStartPosition = point;
    m_PointerStartTime = Time::RealNow();
    m_CanFlick = true;
    // Raised after the finger is recorded, so a listener that cancels the lane's input finds
    // something to release.
    Hit.Invoke(m_LineIndex);
}

void CRhythmGameNodeLine::TestFlick(Vec2 point) {
    if (!m_CanFlick) return;
    if (Time::RealNow() - m_PointerStartTime > std::max(0.01f, m_FlickMaxDuration)) {
        // Too slow is final: this touch can no longer become a flick, however far it moves
        // afterwards.
        m_CanFlick = false;
        return;
    }
    const Vec2 moved = point - m_PointerStartPosition;
    const float least = std::max(1.0f, m_FlickMinDistance);
    // Compares squares, which saves the root: with a least distance of 50, a move of (30, 40)
    // gives 2500 and just counts. The floor of 1 keeps a resting finger from flicking when the
    // setting is zero.
    if (glm::dot(moved, moved) < least * least) return;
    m_CanFlick = false;
    Flicked.Invoke(m_LineIndex);
}

void CRhythmGameNodeLine::Forget(bool cancelled) {
    // Cleared before the event, so a listener that calls Setup, and with it CancelInput, does not
    // raise Released a second time.
    m_PointerId = NO_POINTER;
    m_CanFlick = false;
    Released.Invoke(m_LineIndex, cancelled);
}

void CRhythmGameNodeLine::CancelInput() {
    // Without a finger no event is raised, so repeated calls have no effect.
    if (m_PointerId != NO_POINTER) Forget(true);
}
