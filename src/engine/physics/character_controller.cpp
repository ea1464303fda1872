/*
 * Moves an upright capsule by sweeping it against the colliders of the physics world. `Move` hands
 * the work to a `CapsuleWalker`, which gathers an offset in `Moved` while the node stays put, and
 * applies the sum to the node once at the end. The steps run in order: out of overlaps, up,
 * sideways, down. What the downward step hits becomes the ground, and it is remembered both for
 * stepping up ledges in the next move and for skipping the work when nothing has changed.
 */
#include "engine/physics/character_controller.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"

#include <cmath>

namespace {

// Shorter motions count as none, which also keeps `Advance` from dividing by a length near zero.
constexpr float LeastMove = 1e-6f;
constexpr float LeastDepth = 1e-3f;
constexpr int MaxSlides = 3;

/// Moves a character's capsule through the world, without touching its node.
class CapsuleWalker {
public:
    struct Touch {
        Collider* Obstacle = nullptr;
        Vec3 Normal{0};
    };

    explicit CapsuleWalker(const CharacterController& character)
        : m_Character(character), m_Shape(character.WorldShape()) {}

    Vec3 Moved{0};

    /// Leaves whatever it was placed in, such as a floor that is a little higher than its feet.
    void PushOut() {
        for (Collider* obstacle : m_World.Colliders()) {
            if (!IsSolid(*obstacle)) continue;
            // Each test uses the capsule as already shifted by the obstacles before it, so the
            // corrections build on each other.
            const auto contact = detail::FindPenetration(Shape(), obstacle->WorldShape());
            if (!contact || contact->Distance > -LeastDepth) continue;
            // The distance is negative in an overlap, so subtracting moves along the normal: -0.1
            // with a normal straight up lifts by 0.1. Without a usable normal the way out is up.
            Moved -= (contact->Normal == Vec3(0) ? Axis::Up : contact->Normal) * contact->Distance;
        }
    }

    /// Goes straight until something is in the way, and leaves in `motion` what remains.
    Touch Advance(Vec3& motion) {
        const float length = glm::length(motion);
        if (length < LeastMove) return {};
        const Vec3 direction = motion / length;
        float free = length;
        Touch touch;
        for (Collider* obstacle : m_World.Colliders()) {
            if (!IsSolid(*obstacle)) continue;
            const auto contact = detail::SweepShape(Shape(), direction, free, obstacle->WorldShape());
            // The first contact counts even at exactly the full length; a later one has to be
            // nearer than the best so far.
            if (!contact || (touch.Obstacle && contact->Distance >= free)) continue;
            free = contact->Distance;
            touch = {obstacle, contact->Normal};
        }
        Moved += touch.Obstacle ? direction * free : motion;
        motion = direction * (length - free);
        return touch;
    }

    void Walk(Vec3 motion) {
        const Vec3 start = Moved;
        // Stepping up is for characters whose last move ended on the ground, so that one in
        // mid-air does not climb a ledge.
        if (!Slide(motion) || !m_Character.IsGrounded()) return;

        // A wall was in the way. It may be low enough to step over.
        const Vec3 blocked = std::exchange(Moved, start);
        Vec3 lift = Axis::Up * m_Character.StepOffset;
        Advance(lift);
        // Taken from the height really gained, as a ceiling may have cut the lift short.
        Vec3 drop = start - Moved;
        Slide(motion);
        const Touch landing = Advance(drop);
        // The capsule's round bottom can rest on an edge beside its lowest point. With radius 0.5
        // and a normal whose y is 0.8, the edge lies 0.1 above that point, and it is the edge that
        // `StepOffset` limits.
        const float touchHeight = Moved.y - start.y + m_Shape.Radius * (1 - landing.Normal.y);
        const bool isFurther = glm::dot(Moved - blocked, motion) > LeastMove;
        // The detour is kept only if it gained ground along the wanted motion and did not end on
        // something too high.
        if (!isFurther || (landing.Obstacle && touchHeight > m_Character.StepOffset)) Moved = blocked;
    }

private:
    /// Whether it met something too steep to walk up.
    bool Slide(Vec3 motion) {
        bool metWall = false;
        for (int i = 0; i < MaxSlides; ++i) {
            Touch touch = Advance(motion);
            if (!touch.Obstacle) break;
            if (touch.Normal.y < std::cos(m_Character.SlopeLimit * DegToRad)) {
                metWall = true;
                // Flattened so that sliding along a steep face leads sideways and not up it. A
                // walkable slope keeps its normal, and the motion climbs.
                touch.Normal = Normalized(Vec3(touch.Normal.x, 0, touch.Normal.z));
            }
            // Takes away the part that runs into the surface; the next round goes on with the
            // rest.
            motion -= touch.Normal * glm::dot(motion, touch.Normal);
        }
        return metWall;
    }

    detail::PhysicsShape Shape() const {
        detail::PhysicsShape shape = m_Shape;
        shape.Center += Moved;
        return shape;
    }

    bool IsSolid(const Collider& obstacle) const {
        // Excluding characters also excludes this one itself.
        return !obstacle.IsTrigger && !obstacle.IsCharacter() && m_World.CanMeet(m_Character, obstacle) &&
               !obstacle.GetNode()->IsChildOf(m_Character.GetNode());
    }

    const CharacterController& m_Character;
    const detail::PhysicsWorld& m_World = GetSystem<detail::PhysicsWorld>();
    detail::PhysicsShape m_Shape;
};

}  // namespace

void CharacterController::Measure(detail::PhysicsShape& shape, Vec3 scale) const {
    CapsuleCollider::Measure(shape, scale);
    // The node's tilt is dropped so that the capsule stays upright; its scale still counts.
    shape.Rotation = IdentityRotation;
}

// A purely downward push from an unchanged place on to unchanged ground would end where it began,
// so the last result can stand.
bool CharacterController::IsStillResting(Vec3 motion) const {
    return motion.x == 0 && motion.z == 0 && motion.y < 0 && m_Ground && m_Ground->IsActiveAndEnabled() &&
           !m_Ground->IsTrigger && WorldShape() == m_RestingShape && m_Ground->WorldShape() == m_GroundShape &&
           GetSystem<detail::PhysicsWorld>().CanMeet(*this, *m_Ground);
}

void CharacterController::Move(Vec3 motion) {
    if (!IsActiveAndEnabled() || !std::isfinite(SqrLength(motion)) || IsStillResting(motion)) return;

    CapsuleWalker walker(*this);
    walker.PushOut();
    Vec3 rise(0, std::max(motion.y, 0.0f), 0);
    Vec3 fall(0, std::min(motion.y, 0.0f), 0);
    walker.Advance(rise);
    walker.Walk({motion.x, 0, motion.z});
    // A motion without a downward part sweeps nothing here and leaves the character not grounded,
    // even when it stands on a floor.
    Collider* ground = walker.Advance(fall).Obstacle;

    if (walker.Moved != Vec3(0)) GetNode()->SetPosition(GetNode()->Position() + walker.Moved);
    m_IsGrounded = ground != nullptr;
    m_Ground = ground;
    if (!ground) return;
    m_GroundShape = ground->WorldShape();
    // Read after the node has been moved, since the next call compares against the final place.
    m_RestingShape = WorldShape();
}
