#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"

#include <string>

class AudioSource;
class Image;
class RectTransform;
class SpriteRenderer;
class TimelinePlayer;
class VideoPlayer;

// Cut scenes are small scenes loaded over the running one. Each has one controller that its loader finds through
// `Instance`, waits on until `IsFinished`, and then unloads.

/// A story cut scene: one timeline, a black cover for its first frame, and a skip that asks first.
class CCutScene : public Behaviour {
public:
    static Handle<CCutScene> Instance() { return s_Instance; }

    bool IsFinished = false;

    /// Nothing without a timeline player.
    void Pause(bool pause);
    /// The end signal of the timeline.
    void OnFinishTimeline();
    void OnClickSkip();
    void OnClickGachaSkip() { OnFinishTimeline(); }

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

    Routine CoPlay();
    void RestoreBlocksRaycasts();
    void SetWindowsBlockRaycasts(bool asking);

    Handle<TimelinePlayer> m_PlayableDirector;
    Handle<Image> m_FaderImage;
    Handle<AudioSource> m_BgmSource;
    Handle<AudioSource> m_VoiceSource;

    static inline Handle<CCutScene> s_Instance;
    bool m_bSavedBlocksRaycasts = false;
    bool m_bPrevBlocksRaycasts = false;

    REFLECT(CCutScene, Optional(m_PlayableDirector), Optional(m_FaderImage), Optional(m_BgmSource),
            Optional(m_VoiceSource), Pause, OnFinishTimeline, OnClickSkip, OnClickGachaSkip)
};

/// The character recruit presentation: an intro, a press-and-hold, then the main sequence of the best grade drawn.
class CCutSceneGacha : public Behaviour {
public:
    static Handle<CCutSceneGacha> Instance() { return s_Instance; }

    bool IsFinishedIntro = false;
    bool IsFinished = false;
    /// The recruit camera reads touches while it is set.
    bool IsInputTrigger = false;

    /// The end signal of both the intro and the main sequence.
    void OnFinishTimeline();
    /// Ends the whole presentation, wherever it is.
    void OnClickSkip();
    void TouchTrigger(bool touching);
    void StartCutScene();
    void ShowTriggerGuide(bool on);
    void ShowTriggerRatingEffect(bool on);

    int Star() const { return m_nStar; }

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

    Routine CoPlay();

    Handle<TimelinePlayer> m_IntroDirector;
    Handle<TimelinePlayer> m_MainDirector_2Star;
    Handle<TimelinePlayer> m_MainDirector_3Star;
    Handle<Image> m_FaderImage;
    Handle<AudioSource> m_BgmSource;
    Handle<AudioSource> m_VoiceSource;
    Handle<Node> m_TriggerGuide;
    Handle<Node> m_TriggerGuide2;
    Handle<Node> m_ChargeEffect_2Star;
    Handle<Node> m_ChargeEffect_3Star;
    int m_nStar = 0;
    Handle<Node> m_StartBGEffect;

    static inline Handle<CCutSceneGacha> s_Instance;

    REFLECT(CCutSceneGacha, Optional(m_IntroDirector), Optional(m_MainDirector_2Star), Optional(m_MainDirector_3Star),
            Optional(m_FaderImage), Optional(m_BgmSource), Optional(m_VoiceSource), Optional(m_TriggerGuide),
            Optional(m_TriggerGuide2), Optional(m_ChargeEffect_2Star), Optional(m_ChargeEffect_3Star),
            Optional(m_nStar), Optional(m_StartBGEffect), OnFinishTimeline, OnClickSkip, TouchTrigger, StartCutScene)
};

/// The equipment recruit presentation: one timeline, skipped without a question.
class CCutSceneGachaEquip : public Behaviour {
public:
    static Handle<CCutSceneGachaEquip> Instance() { return s_Instance; }

    bool IsFinished = false;

    void Pause(bool pause);
    void OnFinishTimeline();
    void OnClickSkip() { OnFinishTimeline(); }

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroy() override;

    Routine CoPlay();

    Handle<TimelinePlayer> m_PlayableDirector;
    Handle<Image> m_FaderImage;
    Handle<AudioSource> m_BgmSource;
    Handle<AudioSource> m_VoiceSource;

    static inline Handle<CCutSceneGachaEquip> s_Instance;

    REFLECT(CCutSceneGachaEquip, Optional(m_PlayableDirector), Optional(m_FaderImage), Optional(m_BgmSource),
            Optional(m_VoiceSource), Pause, OnFinishTimeline, OnClickSkip)
};

/// Keeps the skip button clear of the letter box.
class CCutSceneUI : public Behaviour {
private:
    void OnEnable() override;

    Handle<RectTransform> m_SkipButtonRectTransform;

    REFLECT(CCutSceneUI, Optional(m_SkipButtonRectTransform))
};

/// Plays a video in a cut scene; for the target character, that character's own clip.
class CCutSceneVideoItem : public Behaviour {
private:
    void OnCreated() override;

    Handle<SpriteRenderer> m_SpriteRenderer;
    Handle<VideoPlayer> m_VideoPlayer;
    std::string m_strVideoBundleName;
    std::string m_strVideoFileName;
    int m_nTargetCharacter = 0;

    REFLECT(CCutSceneVideoItem, Optional(m_SpriteRenderer), Optional(m_VideoPlayer), Optional(m_strVideoBundleName),
            Optional(m_strVideoFileName), Optional(m_nTargetCharacter))
};
