/*
 * Declares twelve families of timeline tracks that drive cel light, characters, faces, depth of
 * field, screen effects, shadow distance and sky from clips. The parameter structs are plain
 * reflected data with defaults, and a clip holds its struct by value, so no two clips share
 * parameters. A track's CreateMixer hands a mixer to the caller as a unique_ptr, and the frame's
 * work enters that mixer through ProcessFrame. Mixers are not reflected: their fields are runtime
 * state, such as a handle to the bound object or a flag that outlives one frame.
 */
#pragma once

#include "base/reflect.h"
#include "data/characters/voice_enums.h"
#include "engine/timeline/timeline.h"
#include "foundation/common_define.h"

// The game's own timeline tracks. Each family has a track that makes its mixer, a clip that holds its parameters, the
// parameters themselves, and the mixer, which turns the weighted clips of a frame into values of the bound object.

class CCelLightController;
// Forward declarations are enough because these classes appear below only inside Handle or as a
// reference. Code that calls their methods needs their full headers.
class CCharacterRender;
class CDepthOfField;
class CFaceController;
class CPostEffect;

// The numbers are written out, so reordering the names changes nothing. Renumbering one changes
// what an already stored integer means.
REFLECT_ENUM(POST_BLUR_TYPE, int, MOTION_BLUR = 0, RADIAL_BLUR = 1)
REFLECT_ENUM(POST_EFFECT_TYPE, int, CHROMATIC = 0, MONOCHROME = 1, SEPIA = 2, NEGATIVE = 3, THERMAL = 4, COLOR_FADE = 5,
             MOSAIC = 6, SPACE_DISTORTION = 7)
REFLECT_ENUM(POST_VIGNETTE_TYPE, int, VIGNETTE = 0, COLOR_VIGNETTE = 1)

// Cel light

struct CCelLightPlayableBehaviour {
    // Equal directions can be different numbers here: 350 and -10 name the same angle, yet a
    // component-wise average with 0 gives 175 for one and -5 for the other.
    Vec3 m_Rotation{0, 0, 0};  ///< Euler angles, degrees.
    REFLECT(CCelLightPlayableBehaviour, m_Rotation)
};

class CCelLightPlayableClip : public TimelineClip {
public:
    // Reflected under its own name, so the spelling is part of the data layout. Some clips below
    // spell the member Behaviour, and unifying them would change the reflected name.
    CCelLightPlayableBehaviour Behavior;
    REFLECT(CCelLightPlayableClip, Behavior)
};

class CCelLightPlayableMixerBehaviour : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override;
    void OnDestroy() override;

    // The object this mixer acts on, held by handle and not owned through a unique_ptr. It is
    // runtime state and is absent from the reflected data.
    Handle<CCelLightController> m_TrackBinding;
};

class CCelLightPlayableTrack : public TimelineTrack {
public:
    // The returned unique_ptr makes the caller the owner, so the track must not count on the mixer
    // living as long as itself.
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;
    // No fields are listed: the track adds no data of its own, and the parameters sit in its
    // clips.
    REFLECT(CCelLightPlayableTrack)
};

// Character dissolve

struct CCharacterDissolvePlayableBehaviour {
    // A choice, not a quantity: unlike the colors and the brightness below, it has no meaningful
    // halfway value between two clips.
    DISSOLVE_TYPE m_eType = DISSOLVE_TYPE::DEATH;
    // Red is above 1 on purpose of range: clamping to 0..1 would turn (5, 1, 0) into (1, 1, 0),
    // which is yellow instead of a strong orange red.
    Color m_DeathColor{5, 1, 0, 1};
    // Clamping this one to 0..1 would give (1, 1, 1), plain white, and lose the warm tint.
    Color m_SpawnColor{5, 4, 2, 1};
    int m_nWeaponIndex = 0;
    float m_fBrightnessValue = 1;
    REFLECT(CCharacterDissolvePlayableBehaviour, m_eType, m_DeathColor, m_SpawnColor, m_nWeaponIndex,
            m_fBrightnessValue)
};

class CCharacterDissolvePlayableClip : public TimelineClip {
public:
    CCharacterDissolvePlayableBehaviour Behavior;
    REFLECT(CCharacterDissolvePlayableClip, Behavior)
};

class CCharacterDissolvePlayableMixerBehaviour : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override;
    void OnDestroy() override;

    Handle<CCharacterRender> m_TrackBinding;
    // Starts false with each new mixer and, being a member, keeps its value from one ProcessFrame
    // call to the next.
    bool IsDissolveOn = false;
};

class CCharacterDissolvePlayableTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;
    REFLECT(CCharacterDissolvePlayableTrack)
};

// Character face

struct CCharacterFacePlayableBehaviour {
    // Eyes and mouth are separate values of one enum, so a clip can pair different expressions for
    // the two.
    EXPRESSION_TYPE m_eEyeType = EXPRESSION_TYPE::NORMAL;
    EXPRESSION_TYPE m_eMouthType = EXPRESSION_TYPE::NORMAL;
    bool m_bSpeaking = false;
    // At 0.1 there are ten intervals in a second, so a time of 0.25 falls in the third one, which
    // runs from 0.2 to 0.3.
    float m_fSpeakingInterval = 0.1f;  ///< Seconds.
    REFLECT(CCharacterFacePlayableBehaviour, m_eEyeType, m_eMouthType, m_bSpeaking, m_fSpeakingInterval)
};

class CCharacterFacePlayableClip : public TimelineClip {
public:
    CCharacterFacePlayableBehaviour Behavior;
    REFLECT(CCharacterFacePlayableClip, Behavior)
};

// Holds no binding and no flag, unlike most mixers here. Both helpers are static, so they cannot
// read mixer state: the controller, the expressions, the weight and the time must all be passed
// in. The controller is a reference, so a caller has to have a valid one before calling.
class CCharacterFacePlayableMixerBehaviour : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override;

    /// From `previous` to `current` by `weight`; the mouth too unless it is speaking.
    static void SetFace(CFaceController& face, EXPRESSION_TYPE prevEye, EXPRESSION_TYPE prevMouth, EXPRESSION_TYPE eye,
                        EXPRESSION_TYPE mouth, float weight, bool speaking);
    /// Eases the mouth towards the speaking shape of the interval that `time` falls in.
    static void Speak(CFaceController& face, double time, float interval);
};

class CCharacterFacePlayableTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;
    REFLECT(CCharacterFacePlayableTrack)
};

// Receive shadow

struct CCharacterReceiveShadowBehaviour {
    // Carries no values; the reflection entry still makes it a type that a clip can hold as a
    // field.
    REFLECT(CCharacterReceiveShadowBehaviour)
};

class CCharacterReceiveShadowClip : public TimelineClip {
public:
    // The trailing underscore is needed because template is a C++ keyword. As() gives the field
    // its reflected name without the underscore, and the field is marked optional.
    CCharacterReceiveShadowBehaviour template_;
    // With an empty parameter struct there is nothing to interpolate between two of these clips.
    bool CanBlend() const override { return false; }
    REFLECT(CCharacterReceiveShadowClip, As("template", template_, Need::Optional))
};

class CCharacterReceiveShadowMixerBehaviour : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override;
    void OnDestroy() override;

    Handle<CCharacterRender> m_TrackBinding;
    // Starts false and lasts as long as the mixer, so one frame can see what an earlier frame left
    // here.
    bool m_IsReceiveShadow = false;
};

class CCharacterReceiveShadowTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;
    REFLECT(CCharacterReceiveShadowTrack)
};

// Shader effect

struct CCharacterShaderEffectBehaviour {
    Color m_Color{1, 1, 1, 1};
    float m_fRimThreshold = 0.4f;
    float m_fRimRange = 0.5f;
    Color m_RimColor{0.5f, 0.5f, 0.5f, 1};
    float m_fBrightness = 1;
    REFLECT(CCharacterShaderEffectBehaviour, m_Color, m_fRimThreshold, m_fRimRange, m_RimColor, m_fBrightness)
};

class CCharacterShaderEffectClip : public TimelineClip {
public:
    // Reflected as templet, exactly as spelled, without the As() mapping that the template_
    // members use.
    CCharacterShaderEffectBehaviour templet;
    // Blending is refused although the colors and floats could be averaged, so parameters are not
    // meant to be mixed across two clips.
    bool CanBlend() const override { return false; }
    REFLECT(CCharacterShaderEffectClip, templet)
};

class CCharacterShaderEffectMixerBehaviour : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override;
    void OnDestroy() override;

    Handle<CCharacterRender> m_TrackBinding;
    bool m_IsShaderEffect = false;
};

class CCharacterShaderEffectTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;
    REFLECT(CCharacterShaderEffectTrack)
};

// Depth of field

struct CDOFPlayableBehaviour {
    // The only optional field of the four: a clip may name no target, so code reading this must
    // allow for an empty handle.
    Handle<Node> m_DOFTarget;
    float m_fDOFFocusDistance = 3;
    // A whole number, unlike the distance and aperture around it. An even mix of 50 and 35 is
    // 42.5, which needs a float until it is stored.
    int m_nDOFFocalLength = 50;
    float m_fDOFAperture = 3;
    REFLECT(CDOFPlayableBehaviour, Optional(m_DOFTarget), m_fDOFFocusDistance, m_nDOFFocalLength, m_fDOFAperture)
};

class CDOFPlayableClip : public TimelineClip {
public:
    CDOFPlayableBehaviour Behavior;
    REFLECT(CDOFPlayableClip, Behavior)
};

class CDOFPlayableMixerBehaviour : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override;
    void OnDestroy() override;

    Handle<CDepthOfField> m_TrackBinding;
};

class CDOFPlayableTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;
    REFLECT(CDOFPlayableTrack)
};

// Post blur

struct CPostBlurPlayableBehaviour {
    // The values for both kinds are stored whichever one is chosen here, so switching the type
    // leaves the other kind's settings in place.
    POST_BLUR_TYPE m_eType = POST_BLUR_TYPE::MOTION_BLUR;
    float m_fMotionBlurAmount = 0.8f;
    // The default is the middle: on a 1920 by 1080 screen it is the point (960, 540). Being
    // fractions, it holds at other resolutions.
    Vec2 m_RadialBlurCenterPos{0.5f, 0.5f};  ///< Fractions of the screen.
    float m_fRadialBlurSize = 10;
    int m_nRadialBlurSampleCount = 8;
    REFLECT(CPostBlurPlayableBehaviour, m_eType, m_fMotionBlurAmount, m_RadialBlurCenterPos, m_fRadialBlurSize,
            m_nRadialBlurSampleCount)
};

class CPostBlurPlayableClip : public TimelineClip {
public:
    CPostBlurPlayableBehaviour Behaviour;
    REFLECT(CPostBlurPlayableClip, Behaviour)
};

class CPostBlurPlayableMixerBehaviour : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override;
    void OnDestroy() override;

    Handle<CPostEffect> m_TrackBinding;
    bool m_IsMotionBlur = false;
};

class CPostBlurPlayableTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;
    REFLECT(CPostBlurPlayableTrack)
};

// Post effect

struct CPostEffectPlayableBehaviour {
    // One clip names one effect. Two effects at the same moment take two clips, each with its own
    // type.
    POST_EFFECT_TYPE m_eType = POST_EFFECT_TYPE::CHROMATIC;
    float m_fChromaticBlendedStrength = 1;
    float m_fMonoChromeStrength = 1;
    float m_fSepiaStrength = 1;
    float m_fThermalColorShift = 1;
    Color m_ColorFadeColor{1, 1, 1, 1};
    float m_ColorFadeStrength = 1;
    float m_fMosaicSize = 1;
    bool m_bNoAlphaMask = false;
    float m_fDistortionPower = 0.02f;
    REFLECT(CPostEffectPlayableBehaviour, m_eType, m_fChromaticBlendedStrength, m_fMonoChromeStrength, m_fSepiaStrength,
            m_fThermalColorShift, m_ColorFadeColor, m_ColorFadeStrength, m_fMosaicSize, m_bNoAlphaMask,
            m_fDistortionPower)
};

class CPostEffectPlayableClip : public TimelineClip {
public:
    CPostEffectPlayableBehaviour Behaviour;
    REFLECT(CPostEffectPlayableClip, Behaviour)
};

class CPostEffectPlayableMixerBehaviour : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override;
    void OnDestroy() override;

    // The blur, noise and vignette mixers bind the same class, so several mixers may act on one
    // CPostEffect in a frame. Keep each to its own settings.
    Handle<CPostEffect> m_TrackBinding;
};

class CPostEffectPlayableTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;
    REFLECT(CPostEffectPlayableTrack)
};

// Post noise

struct CPostNoisePlayableBehaviour {
    REFLECT(CPostNoisePlayableBehaviour)
};

class CPostNoisePlayableClip : public TimelineClip {
public:
    CPostNoisePlayableBehaviour Behaviour;
    // The struct is empty and optional, so the clip's place on the timeline is all the information
    // it carries.
    REFLECT(CPostNoisePlayableClip, Optional(Behaviour))
};

class CPostNoisePlayableMixerBehaviour : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override;
    void OnDestroy() override;

    Handle<CPostEffect> m_TrackBinding;
    bool m_IsNoise = false;
};

class CPostNoisePlayableTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;
    REFLECT(CPostNoisePlayableTrack)
};

// Vignette

struct CVignettePlayableBehaviour {
    // Each kind has its own intensity below, and the color belongs to the color kind by name, so
    // set the intensity that matches this choice.
    POST_VIGNETTE_TYPE m_eType = POST_VIGNETTE_TYPE::VIGNETTE;
    float m_fVignetteIntensity = 0.3f;
    float m_fColorVignetteIntensity = 0.3f;
    Color m_ColorVignetteColor{1, 1, 1, 1};
    REFLECT(CVignettePlayableBehaviour, m_eType, m_fVignetteIntensity, m_fColorVignetteIntensity, m_ColorVignetteColor)
};

class CVignettePlayableClip : public TimelineClip {
public:
    CVignettePlayableBehaviour Behaviour;
    REFLECT(CVignettePlayableClip, Behaviour)
};

class CVignettePlayableMixerBehaviour : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override;
    void OnDestroy() override;

    Handle<CPostEffect> m_TrackBinding;
};

class CVignettePlayableTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;
    REFLECT(CVignettePlayableTrack)
};

// Shadow distance

struct CShadowDistanceBehaviour {
    int m_nShadowDistance = 25;  ///< World units.
    REFLECT(CShadowDistanceBehaviour, m_nShadowDistance)
};

class CShadowDistanceClip : public TimelineClip {
public:
    CShadowDistanceBehaviour template_;
    bool CanBlend() const override { return false; }
    REFLECT(CShadowDistanceClip, As("template", template_))
};

// Has no handle to a bound object, only the flag, so the flag is all that it remembers between
// frames.
class CShadowDistanceMixerBehaviour : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override;
    void OnDestroy() override;

    bool m_IsUseDistance = false;
};

class CShadowDistanceTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;
    REFLECT(CShadowDistanceTrack)
};

// Sky rotation

struct CSkyboxRotationBehaviour {
    // A rate, not an angle: at 6 a full turn takes 60 seconds, at 0 the rate adds no rotation, and
    // a negative value reverses the direction.
    float m_fRotationSpeed = 0;  ///< Degrees a second.
    REFLECT(CSkyboxRotationBehaviour, m_fRotationSpeed)
};

class CSkyboxRotationClip : public TimelineClip {
public:
    CSkyboxRotationBehaviour template_;
    bool CanBlend() const override { return false; }
    REFLECT(CSkyboxRotationClip, As("template", template_))
};

// Declares no fields, so any angle or starting value must come from outside this class.
class CSkyboxRotationMixerBehaviour : public TimelineMixer {
public:
    void ProcessFrame(const TimelineFrame& frame) override;
    void OnDestroy() override;
};

class CSkyboxRotationTrack : public TimelineTrack {
public:
    std::unique_ptr<TimelineMixer> CreateMixer(int inputCount) override;
    REFLECT(CSkyboxRotationTrack)
};
