#pragma once

#include "base/color.h"
#include "base/handle.h"
#include "base/pointers.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"

#include <vector>

class Animator;
class Material;

/// The trail of a moving character: every so often a still copy of its low-detail model in its present pose, which
/// fades out in a moment.
class CAfterImageController : public Behaviour {
public:
    static constexpr int MAX_AFTERIMAGE_COUNT = 10;
    static constexpr float FADE_TIME = 0.4f;

    struct CAfterImage {
        Handle<Node> m_Obj;
        std::vector<Shared<Material>> m_MaterialList;
        float m_fElapsedTime = 0;
        bool needRemove = false;
    };

    /// Leaves an image every `interval` seconds of game time for `duration` seconds.
    void Play(float duration, float interval);

    Color m_ImageColor{1, 1, 1, 1};
    Handle<Animator> m_Animator;
    std::vector<CAfterImage> m_AfterImageList;
    float Duration = 1.0f;
    float Interval = 0.1f;

protected:
    void OnCreated() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LateUpdate() override;
    Routine DoAddImage();
    void CreateLodImage();
    void ReturnAll();

    REFLECT(CAfterImageController, m_ImageColor)
};
