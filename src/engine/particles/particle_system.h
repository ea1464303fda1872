#pragma once

#include "engine/assets/assets.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/random.h"

#include <span>
#include <vector>

class Renderer;
class Sprite;

/// A number drawn anew for each particle. Written "2" or "1 3".
struct FloatRange {
    FloatRange(float value = 0) : Min(value), Max(value) {}
    FloatRange(float min, float max) : Min(min), Max(max) {}

    float Min;
    float Max;
};

void DescribeType(TypeInfo& type, TypeTag<FloatRange>);

/// Where particles begin, and which way they fly.
///     Sphere  within `Radius`, outwards
///     Cone    on the ground within `Radius`, up to `Angle` from straight up
///     Ring    on the ground at `Radius`, outwards
///     Circle  in the x-y plane at `Radius`, outwards: the shape for a canvas
///     Box     within `BoxSize`, up to `Angle` from straight up
REFLECT_ENUM(EmitterShape, int, Sphere, Cone, Ring, Circle, Box)

REFLECT_ENUM(ParticleFigure, int, Glow, Disc, Ring, Star, Smoke, Arc, Square)

/// Towards the camera; the same, drawn out along its flight; flat in the node's x-z plane; or upright in its x-y plane.
REFLECT_ENUM(ParticleFacing, int, Camera, Velocity, Ground, Node)

struct ParticleBurst {
    float Time = 0;
    int Count = 0;

    REFLECT(ParticleBurst, Time, Count)
};

struct Particle {
    /// In the system's own space, or the world's if that is what it simulates in.
    Vec3 Position;
    Vec3 Velocity;
    float Lifetime = 0;
    float RemainingLifetime = 0;
    float Size = 0;
    float Angle = 0;
    float Spin = 0;
    Color Tint;
};

/// Emits and moves particles, with drawing off too. Below a canvas it is drawn as one of that canvas's graphics and
/// measures in its units. Play, Pause, Stop, Clear and IsAlive also reach the systems below this one unless told not
/// to.
class ParticleSystem : public Behaviour {
public:
    /// Resumes a paused system, and starts from the beginning one that has ceased to emit. Needs an active node.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    /// Ends the emission; the particles live on.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    void StopAndClear(bool withChildren = true);

    /// Whether it has particles, or may still emit some.
    bool IsAlive(bool withChildren = true) const;
    bool IsPlaying() const { return IsAlive(false) && !m_Paused; }
    bool IsPaused() const { return m_Paused; }

    /// Seconds since the start delay ended. It keeps counting across loops, and stands once the system is dead.
    float PlaybackTime() const { return float(std::max(m_Time, 0.0)); }

    /// The live ones, oldest first, which may be changed. One given no remaining lifetime goes at the next step.
    std::span<Particle> Particles() { return m_Particles; }

    /// Draws the particles, or with a canvas only decides whether they are drawn.
    Handle<Renderer> GetRenderer() const;

    /// How a particle looks at its present age.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;

    float Duration = 1;
    bool Loop = false;
    bool PlayOnEnable = true;
    /// A looping system begins as if it had been running for a while.
    bool Prewarm = false;
    bool Unscaled = false;
    /// Particles stay where they are when the node moves.
    bool WorldSpace = false;
    float StartDelay = 0;

    float Rate = 0;  ///< Particles a second.
    std::vector<ParticleBurst> Bursts;
    int MaxParticles = 500;

    EmitterShape Shape = EmitterShape::Sphere;
    float Radius = 0;
    float Angle = 20;
    Vec3 BoxSize{1};

    FloatRange Lifetime = 1;
    FloatRange Speed = 0;
    FloatRange StartSize = 1;
    FloatRange Roll = 0;  ///< Degrees.
    FloatRange Spin = 0;  ///< Degrees a second.
    float Gravity = 0;    ///< Downward acceleration.
    float Drag = 0;       ///< The speed falls to 1/e in 1/Drag seconds.

    Color StartColor = Color::White;
    std::optional<Color> EndColor;
    float Growth = 1;  ///< The size at death, against that at birth.
    /// The shares of the lifetime that are spent fading.
    float FadeIn = 0;
    float FadeOut = 0.5f;

    ParticleFigure Figure = ParticleFigure::Glow;
    Asset<Sprite> Picture;  ///< In place of the figure.
    bool Additive = true;   ///< Not on a canvas.
    ParticleFacing Facing = ParticleFacing::Camera;
    float Stretch = 0.05f;  ///< With `Velocity`: the seconds of flight that a particle is drawn out over.

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAncestryChanged() override;

private:
    void LateUpdate() override;

    std::vector<Handle<ParticleSystem>> Reach(bool withChildren) const;
    void AddBurst(int count) { Bursts.push_back({0, count}); }
    void Restart();
    void Advance(float seconds);
    int CountDue(double from, double to) const;
    void Emit(int count);
    Ray PickStart();

    std::vector<Particle> m_Particles;
    RandomStream m_Random;
    double m_Time = 0;  ///< Negative during the start delay.
    bool m_Emitting = false;
    bool m_Paused = false;

    REFLECT(ParticleSystem, Duration, Loop, PlayOnEnable, Prewarm, Unscaled, WorldSpace, StartDelay, Rate, Bursts,
            Setter("Burst", AddBurst), MaxParticles, Shape, Radius, Angle, BoxSize, Lifetime, Speed, StartSize, Roll,
            Spin, Gravity, Drag, StartColor, EndColor, Growth, FadeIn, FadeOut, Figure, Picture, Additive, Facing,
            Stretch, Call(Play), Call(Stop))
};
