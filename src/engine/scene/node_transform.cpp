#include "engine/scene/node.h"

namespace {
/// An axis that is scaled to nothing cannot be undone; it takes the value in `fallback`.
Vec3 Unscale(Vec3 value, Vec3 scale, Vec3 fallback = {0, 0, 0}) {
    for (int axis = 0; axis < 3; ++axis) value[axis] = scale[axis] != 0 ? value[axis] / scale[axis] : fallback[axis];
    return value;
}
}  // namespace

Vec3 Node::LocalEulerAngles() const { return ::EulerAngles(LocalRotation()); }

void Node::SetLocalPosition(Vec3 position) {
    Settle();
    if (m_LocalPosition == position) return;
    m_LocalPosition = position;
    LocalTransformChanged();
}

void Node::SetLocalRotation(Quat rotation) {
    // Compared once normalised: an animated bone that holds still gives the same rotation every frame, and
    // normalising it again need not give back the same bits.
    Settle();
    if (m_LocalRotation == rotation) return;
    const Quat normalized = glm::normalize(rotation);
    if (m_LocalRotation == normalized) return;
    m_LocalRotation = normalized;
    LocalTransformChanged();
}

void Node::SetLocalScale(Vec3 scale) {
    Settle();
    if (m_LocalScale == scale) return;
    m_LocalScale = scale;
    LocalTransformChanged();
}

void Node::SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }

Vec3 Node::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Node::Rotation() const {
    LocalToWorld();
    return m_WorldRotation;
}

Vec3 Node::EulerAngles() const { return ::EulerAngles(Rotation()); }

Vec3 Node::WorldScale() const { return m_Parent ? m_Parent->WorldScale() * LocalScale() : LocalScale(); }

void Node::SetPosition(Vec3 position) {
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(position) : position);
}

void Node::SetRotation(Quat rotation) {
    SetLocalRotation(m_Parent ? glm::conjugate(m_Parent->Rotation()) * rotation : rotation);
}

void Node::SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }

void Node::PlaceInWorld(Vec3 position, Quat rotation, Vec3 scale) {
    Settle();
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(position) : position;
    m_LocalRotation = m_Parent ? glm::conjugate(m_Parent->Rotation()) * rotation : rotation;
    m_LocalScale = m_Parent ? Unscale(scale, m_Parent->WorldScale(), m_LocalScale) : scale;
}

Vec3 Node::Forward() const { return TransformDirection(Axis::Forward); }

Vec3 Node::Right() const { return TransformDirection(Axis::Right); }

Vec3 Node::Up() const { return TransformDirection(Axis::Up); }

void Node::LookAt(Vec3 target, Vec3 up) {
    if (target != Position()) SetRotation(LookRotation(target - Position(), up));
}

const Mat4& Node::LocalToWorld() const {
    if (m_WorldStale) {
        // An owner that holds back writes has marked the world as stale.
        Settle();
        const Mat4 local = Trs(m_LocalPosition, m_LocalRotation, m_LocalScale);
        m_World = m_Parent ? m_Parent->LocalToWorld() * local : local;
        m_WorldRotation = m_Parent ? m_Parent->m_WorldRotation * m_LocalRotation : m_LocalRotation;
        m_WorldStale = false;
        ++m_WorldVersion;
    }
    return m_World;
}

// Undone step by step, because a matrix with a zero scale in it has no inverse.
Mat4 Node::WorldToLocal() const {
    Settle();
    Mat4 inverse = Trs(Vec3(0), IdentityRotation, Unscale(Vec3(1), m_LocalScale)) *
                   glm::mat4_cast(glm::conjugate(m_LocalRotation));
    inverse[3] = inverse * Vec4(-m_LocalPosition, 1);
    return m_Parent ? inverse * m_Parent->WorldToLocal() : inverse;
}

Vec3 Node::TransformPoint(Vec3 local) const { return ::TransformPoint(LocalToWorld(), local); }

Vec3 Node::InverseTransformPoint(Vec3 world) const {
    Settle();
    const Vec3 inParent = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    return Unscale(glm::conjugate(m_LocalRotation) * (inParent - m_LocalPosition), m_LocalScale);
}

Vec3 Node::TransformDirection(Vec3 local) const { return Rotation() * local; }

Vec3 Node::InverseTransformDirection(Vec3 world) const { return glm::conjugate(Rotation()) * world; }

uint32_t Node::TransformVersion() const {
    LocalToWorld();
    return m_WorldVersion;
}

// Everything below a stale node is stale already.
void Node::InvalidateWorld() {
    if (m_WorldStale) return;
    m_WorldStale = true;
    for (Node* child : m_Children) child->InvalidateWorld();
}

void Node::LocalTransformChanged() {
    InvalidateWorld();
    Notify(&Component::OnTransformChanged);
}
