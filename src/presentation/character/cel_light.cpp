/*
 * Turns the controller's own node after the camera's yaw and publishes the directions of two light
 * nodes as global shader vectors. Update writes the vectors and LateUpdate does the following.
 * SetRotation, alone or through TweenTo, writes the same node rotation as LateUpdate but leaves
 * m_bDontMove alone, so a caller that wants its direction to last must set that flag as well.
 */
#include "presentation/character/cel_light.h"

#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/world/camera.h"
#include "engine/world/graphics.h"
#include "presentation/character/character.h"

#include <cmath>

namespace {

Vec3 Flattened(Vec3 v) { return Vec3(v.x, 0, v.z); }

/// Every angle brought into 0..360.
float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so negative results need one more turn: -30 becomes 330,
    // while 725 becomes 5.
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

}  // namespace

void CCelLightController::OnCreated() {
    s_Instance = this;
    // A camera node that is already assigned wins over the main camera.
    if (!m_MainCamera) {
        if (const Handle<Camera> camera = Camera::Main()) m_MainCamera = camera->GetNode();
    }
}

void CCelLightController::OnEnable() { s_Instance = this; }

void CCelLightController::Start() {
    if (m_BodyLight) m_BodyLight->SetLocalEulerAngles(Vec3(30, -40, 0));
    if (m_FaceLight) m_FaceLight->SetLocalEulerAngles(Vec3(0, -40, 0));
}

void CCelLightController::OnDestroy() { m_bDontMove = false; }

void CCelLightController::Update() {
    ShaderParameters& globals = Graphics::Globals();
    if (m_BodyLight) {
        // The vector points against the node's forward axis; w is 0 because it is a direction, not
        // a position.
        m_BodyLightDir = m_BodyLight->Rotation() * Axis::Back;
        globals.SetVector("_CellLight_BodyDir", Vec4(m_BodyLightDir, 0));
    }
    if (m_FaceLight) {
        m_FaceLightDir = m_FaceLight->Rotation() * Axis::Back;
        globals.SetVector("_CellLight_FaceDir", Vec4(m_FaceLightDir, 0));
    }
}

void CCelLightController::LateUpdate() {
    if (m_bDontMove || !m_MainCamera) return;
    const float yaw = Wrap360(m_MainCamera->EulerAngles().y);
    const Quat target = Euler(0, yaw, 0);
    Node* rig = GetNode();
    // Unscaled time keeps the rig following in slow motion. At speed 2 and 60 frames a second, a
    // step covers about 3% of the remaining turn, so the motion eases out.
    rig->SetRotation(Slerp(rig->Rotation(), target, Time::UnscaledDelta() * m_fFollowSpeed));
}

void CCelLightController::RotateImmediate() {
    if (m_MainCamera) GetNode()->SetRotation(Euler(0, Wrap360(m_MainCamera->EulerAngles().y), 0));
}

void CCelLightController::TweenTo(Quat rotation, float duration) {
    // Two running tweens would both write the rig's rotation.
    if (m_RotationTween) m_RotationTween.Kill();
    Node* rig = GetNode();
    // One second at a time scale of 0.5 becomes a length of 2. At scale 0 the duration is used
    // unchanged, which avoids a division by zero.
    const float length = Time::Scale() > 0 ? duration / Time::Scale() : duration;
    const Quat from = rig->Rotation();
    m_RotationTween = Tweens::Value(Handle<Object>(this), 0, 1, length,
                                    [rig, from, rotation](float t) { rig->SetRotation(Slerp(from, rotation, t)); });
}

void CCelLightController::SetRotation(CCharacter* character, Vec3 angles, float duration, bool isFlip) {
    // Without a character or a flip, the angles are absolute and the camera plays no part.
    if (!character || !isFlip) {
        const Quat target = Euler(angles);
        if (duration == 0) {
            GetNode()->SetRotation(target);
        } else {
            TweenTo(target, duration);
        }
        return;
    }
    Vec3 forward = m_MainCamera ? Flattened(m_MainCamera->Forward()) : Axis::Forward;
    // A camera that looks straight down or up has no horizontal forward to normalize.
    if (SqrLength(forward) < 1e-6f) forward = Axis::Forward;
    forward = Normalized(forward);
    const Vec3 right = Normalized(m_MainCamera ? Flattened(m_MainCamera->Right()) : Axis::Right);
    const float radians = glm::radians(angles.y);
    // Yaw 0 gives the camera's forward, 90 its right, and 180 points back at the viewer.
    Vec3 direction = std::cos(radians) * forward + std::sin(radians) * right;
    if (SqrLength(direction) < 1e-6f) return;
    direction = MirrorDirectionInCharacterLocal(character->GetNode(), Normalized(direction));
    Quat rotation = LookRotation(direction, Axis::Up) * Euler(angles.x, 0, angles.z);
    // Only yaws strictly between 0 and 180 get the extra half turn: 90 does, -90 and 270 do not.
    if (angles.y > 0 && angles.y < 180) rotation = rotation * Euler(0, 180, 0);
    if (duration <= 0) {
        GetNode()->SetRotation(rotation);
    } else {
        TweenTo(rotation, duration);
    }
}

Vec3 CCelLightController::MirrorDirectionInCharacterLocal(const Node* root, Vec3 direction) {
    if (!root) return direction;
    Vec3 local = root->InverseTransformDirection(direction);
    // A local direction of (0.6, 0, 0.8) becomes (-0.6, 0, 0.8): the side changes, the depth
    // stays.
    local.x = -local.x;
    const Vec3 world = Flattened(root->TransformDirection(local));
    if (SqrLength(world) < 1e-6f) return direction;
    return Normalized(world);
}

bool CCelLightController::NeedYaw180_ByAnchorPosition(const Node* anchor, Vec3 characterPosition, Vec3 lightForward) {
    if (!anchor) return false;
    const Vec3 toAnchor = Flattened(anchor->Position() - characterPosition);
    const Vec3 forward = Flattened(lightForward);
    if (SqrLength(toAnchor) < 1e-6f || SqrLength(forward) < 1e-6f) return false;
    // The second product is the first one negated, so this is true when the horizontal angle to
    // the anchor is below 90 degrees.
    return glm::dot(Normalized(toAnchor), Normalized(forward)) > glm::dot(Normalized(toAnchor), -Normalized(forward));
}
