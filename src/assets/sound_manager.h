#pragma once

#include "assets/sound_type.h"
#include "engine/audio/audio_source.h"
#include "foundation/singleton.h"

#include <deque>
#include <functional>
#include <map>

class CAudioListener;

/// Every sound of the game: one-shots, two voice channels and two music channels. Names are file names without folder
/// or extension. Volumes come from the options at the moment a sound starts.
class CSoundManager : public CSingletonBehaviour<CSoundManager> {
public:
    using SOUND_TYPE = ::SOUND_TYPE;

    /// Levels a second: every fade lasts one.
    static constexpr float FADE_SPEED = 1;

    // Short sounds

    /// A one-shot on the target's audio source, or on the main camera's. Null if nothing plays.
    Handle<AudioSource> PlaySound(SOUND_TYPE type, const std::string& fileName, Handle<Node> target = nullptr);
    Handle<AudioSource> PlayUISound(UI_SOUND_TYPE type);

    /// 0 while that kind of sound is switched off.
    static float GetVolume(SOUND_TYPE type);
    static Asset<AudioClip> GetAudioClip(SOUND_TYPE type, const std::string& fileName);
    static void Unload(const Asset<AudioClip>& clip);
    static constexpr std::string_view m_SoundEffectPath = "Sound/Effect/";
    static constexpr std::string_view m_SoundVoicePath = "Sound/Voice/";
    static constexpr std::string_view m_SoundUIPath = "Sound/UI/";
    static constexpr std::string_view m_SoundBGPath = "Sound/Bgm/";
    static constexpr std::string_view m_SoundAmbientPath = "Sound/Ambient/";
    static std::string_view GetSoundPath(SOUND_TYPE type);
    static std::string_view GetSoundExtention(SOUND_TYPE type);

    // Music. Asking for the track that the main channel holds does nothing, even while it is paused.

    /// "Track", or "Intro,Track".
    void PlayBGM(std::string_view resourceFile);

    /// Without an intro the track fades in where it was left; with one, both start from their beginning.
    void PlayBGM(const std::string& introName, const std::string& mainName, float volume = 1);
    void PlayBGM(const std::string& name, bool isContinued, bool fade, bool loop, float volume = 1);

    void PauseBGM(bool pause, bool useFade = true, float volume = 1);
    void StopBGM();

    /// Sets both music channels directly.
    void SetVolume(float volume);

    /// Whether sound goes on while the game is in the background is the system's to decide, so the option of it
    /// changes nothing here.
    void RefreshBackgroundSound() {}

    Handle<AudioSource> GetCurrentBGMSource() const { return m_SourceBGM; }
    float CurrentBGMTime() const { return m_CurrentBGMTime; }

    /// An intro plays, and the main track waits behind it.
    bool IsPlayingIntro = false;
    /// The volume factor of the main track that follows the intro.
    float IntroVolume = 1;
    /// The music was paused through PauseBGM.
    bool IsBgmPaused = false;
    /// The four channels exist.
    bool IsInitialize = false;

    // Voices, for CVoiceManager. Without a target they play on the main voice channel.

    Handle<AudioSource> PlaySoundVoice(const std::string& fileName, Handle<Node> target = nullptr);
    Handle<AudioSource> PlaySoundVoicePrevStop(const std::string& fileName, Handle<Node> target = nullptr);
    Handle<AudioSource> PlaySoundVoiceWhenNotPlay(const std::string& fileName, Handle<Node> target = nullptr);

    /// Fades out the voice that is playing.
    void StopPrevSoundVoice();

    /// Forgets the cached voice clips.
    void Release();

    // Only the earliest listener that still exists hears the scene.

    static void EnableListener(Handle<CAudioListener> listener);
    static void DisableListener(Handle<CAudioListener> listener);

protected:
    /// The registered listeners, in the order they came.
    static std::vector<Handle<CAudioListener>> s_ListenerList;

    void OnCreated() override;
    void OnDestroy() override;

private:
    void Update() override;

    void ChangeBGM(const Asset<AudioClip>& clip, double position, bool fade, bool loop, float volume);
    void KeepRecentBGM(const Asset<AudioClip>& clip);
    void StopFades();
    void ClearPrevBGM();
    static Routine FadeIn(Handle<AudioSource> channel, float target);
    static Routine FadeOut(Handle<AudioSource> channel, std::function<void()> onEnd);
    static void EnableFirstListener();

    bool IsVoicePlaying() const { return m_SourceVoice && m_SourceVoice->IsPlaying(); }
    void EndVoiceFade();

    Handle<AudioSource> m_SourceBGM;
    Handle<AudioSource> m_PrevSourceBGM;
    RoutineHandle m_FadeInRoutine;
    RoutineHandle m_FadeOutRoutine;
    std::map<std::string, float> m_BGMPositionDic;
    std::string m_BackupMainBgmName;
    /// The last tracks played, newest first, held loaded: a battle goes from its own music to the boss's and the
    /// result's, and the next battle back to the first, which would otherwise be read and decoded again each time.
    std::deque<Asset<AudioClip>> m_RecentBGM;
    float m_CurrentBGMTime = 0;

    Handle<Node> m_MainVoiceObj;
    Handle<Node> m_MainPrevVoiceObj;
    Handle<AudioSource> m_PrevSourceVoice;
    /// The channel used last, which may be a character's own.
    Handle<AudioSource> m_SourceVoice;
    Handle<AudioSource> m_SourceFadeVoice;
    RoutineHandle m_VoiceFadeRoutine;
};
