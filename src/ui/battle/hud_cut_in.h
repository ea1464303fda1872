#pragma once

#include "engine/scene/routine.h"
#include "engine/ui/canvas_behaviour.h"

#include <functional>
#include <vector>

class Image;
class RawImage;
class Texture;

/// One frame of the chain cut-in: a striker's art that opens out and slides across.
class CHudCutInChild : public CanvasBehaviour {
public:
    static constexpr const char* nameFormat = "T_CutIn_{0}";
    /// Whose art stands in for a striker without one.
    static constexpr int FALLBACK_MODEL_ID = 2000000;

    /// Readies the frame with the striker's art, or the common art for a striker without one.
    void Initialize(int _nModelID);
    void Play();

protected:
    void OnDisable() override;

private:
    Handle<RectTransform> m_RectTransform;
    Handle<Image> m_FrameBgImage;
    Handle<Image> m_MaskImage;
    Handle<RawImage> m_CutInImage;
    float m_fCutInStartPos = 0;
    float m_fCutInEndPos = 0;

    REFLECT(CHudCutInChild, m_RectTransform, m_FrameBgImage, m_MaskImage, m_CutInImage, m_fCutInStartPos,
            m_fCutInEndPos)
};

/// The full-screen cut-in of a skill chain, one frame for each striker.
class CHudCutIn : public CanvasBehaviour {
public:
    /// Seconds of the real clock that the cut-in stands, at any battle speed.
    static constexpr float DURATION_SHOW = 1.0f;

    /// `modelIds` holds one striker for each frame, in chain order; frames past the end stay empty.
    void PlayCutIn(std::vector<int> modelIds, std::function<void()> onEnd);

private:
    Routine CoPlayCutIn(std::vector<int> modelIds, std::function<void()> onEnd);

    std::vector<Handle<CHudCutInChild>> m_CutinChildren;

    REFLECT(CHudCutIn, m_CutinChildren)
};
