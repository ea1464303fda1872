/*
 * Simulates particles on the processor, one `Advance` a frame while the system is alive and not
 * paused. `Play` leads to `Restart`, which reseeds the random stream and sets the clock; `Advance`
 * then ages and moves the particles, drops the dead and lets `CountDue` and `Emit` add new ones.
 * Emission and life are separate: `m_Emitting` ends with `Stop` or at `Duration`, and the
 * particles already out live on until their time is up. Drawing code asks `SizeOf` and `ColorOf`
 * for the present look, which is derived from age and not stored.
 */
#include "engine/particles/particle_system.h"

#include "base/strings.h"
#include "engine/particles/particle_drawing.h"
#include "engine/template/template_element.h"

#include <fmt/format.h>
#include <cmath>

namespace {

// Stands in for a `Duration` of zero, by which `CountDue` would otherwise divide.
constexpr float ShortestParticleLoop = 0.01f;

const TemplateTag ParticlesTag("Particles", [](TemplateElement& element) {
    // The system goes first because `ParticleRenderer::OnCreated` looks for it to set up the
    // material.
    element.GetNode()->AddComponent<ParticleSystem>();
    element.GetNode()->AddComponent<ParticleRenderer>();
});

// 0 at birth and 1 at death: with 0.5 of 2 seconds remaining it is 0.75. `Emit` keeps lifetimes
// above zero, so the division holds.
float AgeShare(const Particle& particle) { return Clamp01(1 - particle.RemainingLifetime / particle.Lifetime); }

}  // namespace

void DescribeType(TypeInfo& type, TypeTag<FloatRange>) {
    type.Kind = TypeKind::Value;
    type.Parse = [](void* value, std::string_view text) {
        const std::vector<std::string> parts = SplitAny(text, ", ", EmptyParts::Skip);
        if (parts.empty() || parts.size() > 2) return false;
        // With a single number the front and the back are the same part, so "2" gives 2 to 2. Text
        // that does not parse leaves the value untouched.
        const std::optional<float> min = ParseFloat(parts.front());
        const std::optional<float> max = ParseFloat(parts.back());
        if (min && max) *static_cast<FloatRange*>(value) = {*min, *max};
        return min && max;
    };
    type.Print = [](const void* value) {
        const auto& range = *static_cast<const FloatRange*>(value);
        return fmt::format("{} {}", range.Min, range.Max);
    };
}

std::vector<Handle<ParticleSystem>> ParticleSystem::Reach(bool withChildren) const {
    if (withChildren) return GetComponentsInChildren<ParticleSystem>();
    return {const_cast<ParticleSystem*>(this)};
}

void ParticleSystem::Play(bool withChildren) {
    for (const Handle<ParticleSystem>& system : Reach(withChildren)) {
        if (!system->IsActiveAndEnabled()) continue;
        // A paused system only resumes, even if it had ceased to emit. One that restarts keeps the
        // particles that are still out.
        if (!std::exchange(system->m_Paused, false) && !system->m_Emitting) system->Restart();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    // A dead system is not marked as paused, or the next `Play` would merely clear the mark
    // instead of starting it.
    for (const Handle<ParticleSystem>& system : Reach(withChildren)) system->m_Paused = system->IsAlive(false);
}

void ParticleSystem::Stop(bool withChildren) {
    // The pause is lifted too, so that the remaining particles can finish their lives.
    for (const Handle<ParticleSystem>& system : Reach(withChildren)) system->m_Emitting = system->m_Paused = false;
}

void ParticleSystem::Clear(bool withChildren) {
    for (const Handle<ParticleSystem>& system : Reach(withChildren)) system->m_Particles.clear();
}

void ParticleSystem::StopAndClear(bool withChildren) {
    Stop(withChildren);
    Clear(withChildren);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (m_Emitting || !m_Particles.empty()) return true;
    return withChildren && std::ranges::any_of(Reach(true), [](const auto& system) { return system->IsAlive(false); });
}

Handle<Renderer> ParticleSystem::GetRenderer() const { return GetNode()->GetOrAddComponent<ParticleRenderer>(); }

float ParticleSystem::SizeOf(const Particle& particle) const {
    // Most of the change comes early, as it does in anything that bursts.
    const float left = 1 - AgeShare(particle);
    // Growing to 3 times a size of 2 gives 5 at half life, since `left * left` is 0.25; a linear
    // change would give 4. Shrinking is linear.
    return particle.Size * Lerp(Growth, 1.0f, Growth > 1 ? left * left : left);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    const float age = AgeShare(particle);
    Color color = EndColor ? Lerp(particle.Tint, *EndColor, age) : particle.Tint;
    // A share of zero makes the test fail, so there is no division by zero here or below. Where
    // both fades overlap they multiply.
    if (age < FadeIn) color.a *= age / FadeIn;
    if (1 - age < FadeOut) color.a *= (1 - age) / FadeOut;
    return color;
}

void ParticleSystem::OnEnable() {
    // Called for its side effect, which is to add a renderer if the node has none.
    GetRenderer();
    ParticleGraphic::AddOrRemove(*GetNode());
    // Leaves the children out, as they start through their own `OnEnable` if they are set to.
    if (PlayOnEnable) Play(false);
}

void ParticleSystem::OnDisable() { StopAndClear(false); }

void ParticleSystem::OnAncestryChanged() {
    if (IsCreated() && IsActiveAndEnabled()) ParticleGraphic::AddOrRemove(*GetNode());
}

void ParticleSystem::LateUpdate() {
    if (IsPlaying()) Advance(Unscaled ? Time::UnscaledDelta() : Time::Delta());
}

void ParticleSystem::Restart() {
    m_Random.Seed(Random::Presentation().NextBits());
    m_Time = -StartDelay;
    m_Emitting = true;
    if (!Loop || !Prewarm) return;

    constexpr int Steps = 40;
    m_Time = 0;
    // One longest lifetime is enough, as anything emitted earlier would be dead by now. The clock
    // is then set back so that the loop starts at its beginning; a start delay is skipped.
    for (int step = 0; step < Steps; ++step) Advance(Lifetime.Max / Steps);
    m_Time = 0;
}

// The order matters: the dead go before the new come, which frees room under `MaxParticles`, and
// new particles are not moved in the step that emits them.
void ParticleSystem::Advance(float seconds) {
    // Exponential, so that two half steps slow a particle as much as one whole step, whatever the
    // frame rate.
    const float slowing = std::exp(-Drag * seconds);
    Vec3 fall = Axis::Down * Gravity * seconds;
    // World-space particles get gravity scaled with the node, as their size is. For the others,
    // down is turned into the node's axes so that a tilted node does not tilt the fall.
    fall = WorldSpace ? fall * std::abs(GetNode()->WorldScale().y) : GetNode()->InverseTransformDirection(fall);
    for (Particle& particle : m_Particles) {
        particle.RemainingLifetime -= seconds;
        particle.Velocity = particle.Velocity * slowing + fall;
        particle.Position += particle.Velocity * seconds;
        particle.Angle += particle.Spin * seconds;
    }
    std::erase_if(m_Particles, [](const Particle& particle) { return particle.RemainingLifetime <= 0; });

    const double before = std::exchange(m_Time, m_Time + seconds);
    if (!m_Emitting) return;
    // Time before the end of the start delay does not count: a step from -0.04 to 0.06 emits for 0
    // to 0.06.
    if (m_Time > 0) Emit(CountDue(std::max(before, 0.0), m_Time));
    if (!Loop && m_Time >= Duration) m_Emitting = false;
}

/// The particles that are due from `from` up to but not including `to`, however many loops lie between.
int ParticleSystem::CountDue(double from, double to) const {
    const double end = Loop ? to : std::min<double>(to, Duration);
    // Comparing running totals needs no stored remainder. With `Rate` 10, a step from 0.25 to 0.47
    // gives 4 - 2 = 2 particles, and short steps add up to the same as a long one.
    double count = std::max(std::floor(end * Rate) - std::floor(from * Rate), 0.0);

    const double period = std::max(Duration, ShortestParticleLoop);
    for (const ParticleBurst& burst : Bursts) {
        const auto firedBefore = [&](double time) {
            // Counts the firings strictly before `time`. With a period of 2 and a burst at 0.5,
            // time 4.6 gives ceil(2.05) = 3, for 0.5, 2.5 and 4.5. A burst at 0 therefore falls
            // into the first step.
            return Loop ? std::max(std::ceil((time - burst.Time) / period), 0.0) : double(time > burst.Time);
        };
        count += (firedBefore(to) - firedBefore(from)) * burst.Count;
    }
    return TruncateToInt(count);
}

void ParticleSystem::Emit(int count) {
    const auto pick = [&](const FloatRange& range) { return m_Random.Range(range.Min, range.Max); };
    // What does not fit under the limit is dropped, not put off until there is room.
    for (; count > 0 && int(m_Particles.size()) < MaxParticles; --count) {
        const Ray start = PickStart();
        const float lifetime = std::max(pick(Lifetime), 0.001f);
        // The values follow the order of the fields in `Particle`; the lifetime stands there
        // twice, as the total and as what remains.
        Particle particle{
            start.origin, start.direction * pick(Speed), lifetime, lifetime, pick(StartSize), pick(Roll), pick(Spin),
            StartColor};
        if (WorldSpace) {
            // Converted once, at birth, so later movement of the node does not carry the particle
            // along.
            particle.Position = GetNode()->TransformPoint(particle.Position);
            particle.Velocity = TransformVector(GetNode()->LocalToWorld(), particle.Velocity);
        }
        m_Particles.push_back(particle);
    }
}

Ray ParticleSystem::PickStart() {
    const float turn = m_Random.Range(0.0f, 2 * Pi);
    const Vec3 outward(std::cos(turn), 0, std::sin(turn));
    const auto within = [&](float degreesFromUp) {
        // Equal slices of height cover equal areas of a sphere, so an even height spreads
        // directions evenly over the cap. An even angle would crowd them around the top. 180
        // degrees covers the whole sphere.
        const float height = m_Random.Range(std::cos(degreesFromUp * DegToRad), 1.0f);
        return outward * std::sqrt(std::max(1 - height * height, 0.0f)) + Axis::Up * height;
    };

    switch (Shape) {
        // The square root evens out the spread over the disc, where half of the area lies beyond
        // 0.71 of the radius. Position and direction share `turn`, so particles lean away from the
        // centre.
        case EmitterShape::Cone: return {outward * Radius * std::sqrt(m_Random.Value()), within(Angle)};
        case EmitterShape::Ring: return {outward * Radius, outward};
        case EmitterShape::Circle: return {Vec3(outward.x, outward.z, 0) * Radius, {outward.x, outward.z, 0}};
        case EmitterShape::Box:
            return {(Vec3{m_Random.Value(), m_Random.Value(), m_Random.Value()} - 0.5f) * BoxSize, within(Angle)};
        default: break;
    }
    const Vec3 direction = within(180);
    // The cube root does for the volume what the square root does for a disc. With a radius of
    // zero the particles start at one point but still fly in all directions.
    return {direction * Radius * std::cbrt(m_Random.Value()), direction};
}
