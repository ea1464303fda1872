#pragma once

#include "base/reflect.h"
#include "engine/physics/shape.h"
#include "engine/scene/component.h"

/// A shape that casts hit, characters stand on and triggers notice, while it is enabled on an active node. It follows
/// its node at once, and has its node's layer. Nothing falls or bounces by itself.
class Collider : public Component {
public:
    Collider();

    Vec3 Center{0};
    /// A trigger stops nothing; it reports what overlaps it to `TriggerListener`s.
    bool IsTrigger = false;

    Bounds WorldBounds() const;
    const detail::PhysicsShape& WorldShape() const;

    /// Breaks ties in casts and orders trigger reports.
    uint64_t CreationOrder() const { return m_CreationOrder; }

    virtual bool IsCharacter() const { return false; }

    REFLECT(Collider, Center, IsTrigger)

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// The numbers that `Measure` depends on.
    virtual Vec3 Dimensions() const = 0;
    /// Sets the extents and the radius for a node of that (positive) scale.
    virtual void Measure(detail::PhysicsShape& shape, Vec3 scale) const = 0;

private:
    struct ShapeKey {
        uint32_t TransformVersion = 0;
        Vec3 Center;
        Vec3 Dimensions;

        bool operator==(const ShapeKey&) const = default;
    };

    uint64_t m_CreationOrder;
    mutable std::optional<ShapeKey> m_ShapeKey;
    mutable detail::PhysicsShape m_Shape;
    /// Half the size of the box around the shape, worked out with it: a unit asks it of every other unit each frame.
    mutable Vec3 m_Reach{0};
};

class BoxCollider : public Collider {
public:
    Vec3 Size{1};

    REFLECT(BoxCollider, Size)

protected:
    Vec3 Dimensions() const override { return Size; }
    void Measure(detail::PhysicsShape& shape, Vec3 scale) const override;
};

class SphereCollider : public Collider {
public:
    float Radius = 0.5f;

    REFLECT(SphereCollider, Radius)

protected:
    Vec3 Dimensions() const override { return Vec3(Radius); }
    void Measure(detail::PhysicsShape& shape, Vec3 scale) const override;
};

/// Along the node's y axis.
class CapsuleCollider : public Collider {
public:
    float Radius = 0.5f;
    /// From tip to tip.
    float Height = 2;

    REFLECT(CapsuleCollider, Radius, Height)

protected:
    Vec3 Dimensions() const override { return {Radius, Height, 0}; }
    void Measure(detail::PhysicsShape& shape, Vec3 scale) const override;
};

/// For components on the node of either collider of an overlapping pair of which at least one is a trigger. Reports
/// come in physics steps: enter in the first, stay in each later one, exit in the first in which the two are apart or
/// one is disabled or gone (`other` reads null then).
class TriggerListener {
public:
    virtual void OnTriggerEnter([[maybe_unused]] Handle<Collider> other) {}
    virtual void OnTriggerStay([[maybe_unused]] Handle<Collider> other) {}
    virtual void OnTriggerExit([[maybe_unused]] Handle<Collider> other) {}

protected:
    ~TriggerListener() = default;
};
