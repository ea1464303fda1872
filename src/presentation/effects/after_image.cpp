/*
 * Leaves images with a routine and ages them in a per-frame pass. Play starts the routine, which
 * at each interval fetches a low-detail node, freezes it in the present pose and appends it to the
 * list; LateUpdate fades each entry by its own elapsed time and gives expired ones back. The list
 * links the two, so images go on fading after the routine has ended.
 */
#include "presentation/effects/after_image.h"

#include "assets/resource_manager.h"
#include "engine/animation/animator.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/world/material.h"
#include "engine/world/skinned_mesh_renderer.h"

#include <algorithm>

namespace {

void TintImage(const CAfterImageController::CAfterImage& image, Color color) {
    for (const Shared<Material>& material : image.m_MaterialList) {
        if (material && material->Has("_Color")) material->SetColor("_Color", color);
    }
}

}  // namespace

void CAfterImageController::OnCreated() { m_Animator = GetComponent<Animator>(); }

void CAfterImageController::Play(float duration, float interval) {
    if (!m_Animator) return;
    // The routine reads both fields again on each turn, so a later call also changes a routine
    // that is still running.
    Duration = duration;
    Interval = interval;
    Run(DoAddImage());
}

Routine CAfterImageController::DoAddImage() {
    const double start = Time::Now();
    while (true) {
        // While time is stopped no image is added; the routine looks again at the end of each
        // frame.
        if (Time::Scale() == 0) {
            co_await EndOfFrame();
            continue;
        }
        // Tested before an image is made, so a duration of 0 leaves none, and otherwise the first
        // image appears without waiting an interval.
        if (Time::Now() - start >= double(Duration)) co_return;
        CreateLodImage();
        co_await WaitSeconds(Interval);
    }
}

void CAfterImageController::CreateLodImage() {
    const Handle<Node> object =
        CResourceManager::Instance()->GetGameObject(RESOURCE_TYPE::RT_CHARACTER_LOW, GetNode()->Name() + "_low");
    if (!object) return;
    object->SetParent(nullptr, false);

    // A still copy of the present pose: it plays the same state at the same time once, and then stands.
    if (const Handle<Animator> copy = object->GetComponent<Animator>(); copy && m_Animator) {
        // With events off, the copy does not repeat the events of the state it is put into.
        copy->FireEvents = false;
        copy->Speed = 0;
        copy->SetController(m_Animator->Controller());
        const AnimatorStateInfo state = m_Animator->CurrentState();
        copy->Play(AnimatorId(state.FullPathHash), state.NormalizedTime);
        // The zero step applies the pose without moving time on, and the speed of 0 then holds it
        // there.
        copy->Advance(0);
    }

    CAfterImage image;
    image.m_Obj = object;
    for (const Handle<SkinnedMeshRenderer>& renderer : object->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        for (const Shared<Material>& material : renderer->OwnMaterials()) {
            if (!material) continue;
            if (material->Has("_Color")) material->SetColor("_Color", m_ImageColor);
            image.m_MaterialList.push_back(material);
        }
    }
    const Node* self = GetNode();
    object->SetLocalPosition(self->LocalPosition());
    object->SetLocalRotation(self->LocalRotation());
    object->SetLocalScale(self->LocalScale());

    if (int(m_AfterImageList.size()) > MAX_AFTERIMAGE_COUNT) m_AfterImageList.back().needRemove = true;
    m_AfterImageList.push_back(std::move(image));
}

void CAfterImageController::LateUpdate() {
    bool anyRemoved = false;
    for (CAfterImage& image : m_AfterImageList) {
        image.m_fElapsedTime += Time::Delta();
        if (image.m_fElapsedTime >= FADE_TIME) image.needRemove = true;
        if (!image.needRemove) {
            // Alpha falls in a straight line: 0.1 s into a fade of 0.4 s it is 1 - 0.25 = 0.75.
            TintImage(image, Color(m_ImageColor.r, m_ImageColor.g, m_ImageColor.b,
                                   std::max(0.0f, 1 - image.m_fElapsedTime / FADE_TIME)));
        }
        anyRemoved = anyRemoved || image.needRemove;
    }
    if (!anyRemoved) return;
    // Nodes go back before the erase, which drops the handles to them.
    for (const CAfterImage& image : m_AfterImageList) {
        if (image.needRemove) CResourceManager::Instance()->ReturnObject(image.m_Obj, RESOURCE_TYPE::RT_CHARACTER_LOW);
    }
    std::erase_if(m_AfterImageList, [](const CAfterImage& image) { return image.needRemove; });
}

void CAfterImageController::ReturnAll() {
    // The list is emptied by the exchange, so when OnDestroy follows OnDisable the second call
    // finds nothing and no node is returned twice.
    for (const CAfterImage& image : std::exchange(m_AfterImageList, {})) {
        if (image.m_Obj) CResourceManager::Instance()->ReturnObject(image.m_Obj, RESOURCE_TYPE::RT_CHARACTER_LOW);
    }
}

void CAfterImageController::OnDisable() { ReturnAll(); }

void CAfterImageController::OnDestroy() { ReturnAll(); }
