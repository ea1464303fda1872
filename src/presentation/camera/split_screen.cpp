/*
 * Divides the screen between two cameras with a line quad and a mask quad parented to it.
 * LateUpdate builds the quads when the sub camera is first active, keeps their tilt current, and
 * switches the main camera's clear mode as the sub camera goes on and off. The mode put back is
 * the one OnCreated stored.
 */
#include "presentation/camera/split_screen.h"

#include "assets/resource_manager.h"
#include "engine/physics/layers.h"
#include "engine/scene/node.h"
#include "engine/world/renderer.h"

// The split screen

void CSplitScreen::OnCreated() {
    if (m_MainCamera) m_MainCamOldClearFlags = m_MainCamera->Clear;
}

void CSplitScreen::CreateSplitter() {
    if (m_SubCamera && m_MainCamera) {
        m_SubCamera->Order = m_MainCamera->Order - 1;
        // Keeps the line and mask, which sit on TransparentFX, out of the sub camera's picture.
        m_SubCamera->CullingMask = Layers::All & ~Layers::Mask(Layers::TransparentFX);
    }
    if (m_Splitter) return;
    const float width = m_SplitWidth / 10;
    m_Splitter = CreatePrimitive("Quad", GetNode());
    m_Splitter->SetName("Splitter");
    m_Splitter->SetLocalPosition(Vec3(0, 0, 1));
    m_Splitter->SetLocalScale(Vec3(2, width, 1));
    m_Splitter->SetLocalEulerAngles(Vec3(0));
    m_Splitter->SetActive(false);
    m_Splitter->SetLayer(Layers::TransparentFX);
    if (const Handle<Renderer> line = m_Splitter->GetComponent<Renderer>()) {
        line->SetMaterial(CResourceManager::Instance()->GetMaterial("M_SplitterLine"));
        line->SortingOrder = 2;
    }
    const Handle<Node> mask = CreatePrimitive("Quad", m_Splitter);
    mask->SetName("SplitMaskPlane");
    // These values are in the line's space, so dividing by width cancels its y scale. With
    // m_SplitWidth 1, width is 0.1: offset -10 and height 20 come out as -1 and 2, which puts the
    // mask's upper edge on the line's middle.
    mask->SetLocalPosition(Vec3(0, -1 / width, 0.0001f));
    mask->SetLocalScale(Vec3(1, 2 / width, 1));
    mask->SetLocalEulerAngles(Vec3(0));
    mask->SetLayer(Layers::TransparentFX);
    if (const Handle<Renderer> renderer = mask->GetComponent<Renderer>())
        renderer->SetMaterial(CResourceManager::Instance()->GetMaterial("M_SplitterMask"));
}

void CSplitScreen::LateUpdate() {
    const bool subOn = m_SubCamera && m_SubCamera->IsActiveAndEnabled();
    if (subOn) {
        if (!m_Splitter) CreateSplitter();
        if (!m_Splitter->IsActive()) {
            m_Splitter->SetActive(true);
            if (m_MainCamera) m_MainCamera->Clear = CameraClear::Depth;
        }
        m_Splitter->SetLocalEulerAngles(Vec3(0, 0, m_SplitAngle));
        return;
    }
    if (m_Splitter && m_Splitter->IsActive()) {
        m_Splitter->SetActive(false);
        if (m_MainCamera) m_MainCamera->Clear = m_MainCamOldClearFlags;
    }
}
