#pragma once

#include "base/handle.h"
#include "base/reflect.h"
#include "data/characters/voice_enums.h"
#include "engine/scene/behaviour.h"

#include <vector>

class SkinnedMeshRenderer;

/// A character's face through the blend shapes of its face mesh: eye and mouth expressions, set at once or blended,
/// blinking at random intervals and a talking mouth. Every write goes to a cache that reaches the mesh once a frame.
class CFaceController : public Behaviour {
public:
    REFLECT_NESTED_ENUM(BLINK_STATE, int, OPEN = 0, HALF = 1, CLOSE = 2)

    /// The weights of one expression of a part, one per blend shape of that part.
    struct CBlendShapeWeights {
        EXPRESSION_TYPE m_eType = EXPRESSION_TYPE::NORMAL;
        std::vector<float> m_fWeights;
        REFLECT(CBlendShapeWeights, m_eType, m_fWeights)
    };

    /// One mouth shape of talking.
    struct CSpeakingValue {
        int m_nIndex = 0;
        float m_fValue = 0;
        REFLECT(CSpeakingValue, m_nIndex, m_fValue)
    };

    struct SWeightsCache {
        std::vector<float> m_fWeights;
        bool IsChanged = false;

        void SetWeight(int index, float value) {
            if (index < 0 || index >= Count()) return;
            m_fWeights[size_t(index)] = value;
            IsChanged = true;
        }
        float GetWeight(int index) const { return index >= 0 && index < Count() ? m_fWeights[size_t(index)] : 0.0f; }
        int Count() const { return int(m_fWeights.size()); }
    };

    static constexpr float BLINK_INTERVAL_MIN = 3.0f;
    static constexpr float BLINK_INTERVAL_MAX = 5.0f;
    static constexpr float BLINK_RATIO = 0.7f;
    static constexpr float BLINK_TIME = 0.1f;

    void Initialize();
    /// A type outside a part's table leaves that part as it is.
    void SetFace(EXPRESSION_TYPE eyeType, EXPRESSION_TYPE mouthType, float duration);
    void SpeakingStart();
    void SpeakingEnd();

    Handle<SkinnedMeshRenderer> m_Face;
    std::vector<CBlendShapeWeights> m_BlendShapeEye;
    std::vector<CBlendShapeWeights> m_BlendShapeMouth;
    int m_nMouthIndexStart = 0;
    EXPRESSION_TYPE m_ePrevTypeEye = EXPRESSION_TYPE::NORMAL;
    EXPRESSION_TYPE m_eCurrentTypeEye = EXPRESSION_TYPE::NORMAL;
    EXPRESSION_TYPE m_ePrevTypeMouth = EXPRESSION_TYPE::NORMAL;
    EXPRESSION_TYPE m_eCurrentTypeMouth = EXPRESSION_TYPE::NORMAL;
    bool HasBlendShape = false;
    int m_nBlinkIndex = 0;
    std::vector<EXPRESSION_TYPE> m_BlinkIgnoreExpressions;
    bool UseBlink = false;
    float m_fSpeakingInterval = 0.1f;
    std::vector<CSpeakingValue> m_SpeakingShapes;
    bool IsSpeaking = false;
    bool IsBlink = false;
    float m_fBlinkRemainingTime = 0;
    float m_fNextBlinkTime = 0;
    BLINK_STATE m_eCurrentBlinkState = BLINK_STATE::OPEN;
    SWeightsCache m_WeightsCache;
    RoutineHandle m_EyeCoroutine;
    RoutineHandle m_MouthCoroutine;

protected:
    void OnCreated() override;

private:
    void Update() override;
    void LateUpdate() override;
    void WriteEye();
    void WriteMouth();
    Routine CoBlend(bool eye, float duration);
    Routine CoBlink();
    Routine CoSpeaking();

    REFLECT(CFaceController, Optional(m_Face), m_BlendShapeEye, m_BlendShapeMouth, m_nMouthIndexStart, m_nBlinkIndex,
            m_BlinkIgnoreExpressions, m_fSpeakingInterval, m_SpeakingShapes)
};
