#include "assets/sound_manager.h"

#include "assets/audio_listener.h"
#include "assets/resource_manager.h"
#include "base/strings.h"
#include "engine/world/camera.h"
#include "foundation/debug.h"
#include "foundation/option.h"

namespace {

/// A battle's own music, its boss's and its result's.
constexpr size_t RecentBGMKept = 3;

}  // namespace

std::vector<Handle<CAudioListener>> CSoundManager::s_ListenerList;

void CSoundManager::OnCreated() {
    CSingletonBehaviour::OnCreated();
    if (m_SourceBGM) return;

    const auto makeChannel = [this](std::string name, float volume) {
        const Handle<AudioSource> channel = Node::Create(std::move(name), GetNode())->AddComponent<AudioSource>();
        channel->Volume = volume;
        return channel;
    };
    m_SourceBGM = makeChannel("MainBGM", 0);
    m_PrevSourceBGM = makeChannel("MainPrevBGM", 1);
    m_SourceVoice = makeChannel("MainVoice", 0);
    m_PrevSourceVoice = makeChannel("MainPrevVoice", 1);
    m_MainVoiceObj = m_SourceVoice->GetNode();
    m_MainPrevVoiceObj = m_PrevSourceVoice->GetNode();
    IsInitialize = true;
}

/// Its own channels go with it, but a voice may be playing on a character, so each is stopped and gives its clip
/// back.
void CSoundManager::OnDestroy() {
    m_FadeInRoutine = {};
    m_FadeOutRoutine = {};
    for (const Handle<AudioSource>& channel :
         {m_PrevSourceBGM, m_SourceBGM, m_PrevSourceVoice, m_SourceVoice, m_SourceFadeVoice}) {
        if (!channel) continue;
        const Asset<AudioClip> clip = channel->Clip();
        channel->Stop();
        if (clip) Unload(clip);
    }
    m_VoiceFadeRoutine = {};
    s_ListenerList.clear();
}

void CSoundManager::Update() {
    if (IsPlayingIntro && m_SourceBGM->Clip() && !m_SourceBGM->IsPlaying() && !IsBgmPaused) {
        IsPlayingIntro = false;
        PlayBGM(std::exchange(m_BackupMainBgmName, {}), false, false, true, IntroVolume);
    }
    m_CurrentBGMTime = float(m_SourceBGM->Position());
}

// Short sounds

Handle<AudioSource> CSoundManager::PlaySound(SOUND_TYPE type, const std::string& fileName, Handle<Node> target) {
    if (fileName.empty()) return nullptr;

    const Asset<AudioClip> clip = GetAudioClip(type, fileName);
    if (!clip) {
        CDebug::LogFormat("{0} Sound File NotFound : [{1}]", type, fileName);
        return nullptr;
    }
    if (!target) {
        const Handle<Camera> camera = Camera::Main();
        if (!camera) return nullptr;
        target = camera->GetNode();
    }

    const Handle<AudioSource> source = target->GetOrAddComponent<AudioSource>();
    source->SetPitch(1);
    source->PlayOneShot(clip, GetVolume(type));
    return source;
}

Handle<AudioSource> CSoundManager::PlayUISound(UI_SOUND_TYPE type) {
    return PlaySound(SOUND_TYPE::UI, CUtilUI::GetUISoundFileName(type));
}

float CSoundManager::GetVolume(SOUND_TYPE type) {
    switch (type) {
        case SOUND_TYPE::VOICE: return COption::SoundVoice() ? COption::SoundVoiceVolume() : 0;
        case SOUND_TYPE::BGM: return COption::SoundBgm() ? COption::SoundBgmVolume() : 0;
        case SOUND_TYPE::EFFECT:
        case SOUND_TYPE::UI:
        case SOUND_TYPE::AMBIENT: return COption::SoundEffect() ? COption::SoundEffectVolume() : 0;
    }
    return 0;
}

Asset<AudioClip> CSoundManager::GetAudioClip(SOUND_TYPE type, const std::string& fileName) {
    const Handle<CResourceManager> resources = CResourceManager::Instance();
    return resources ? resources->GetAudioClip(type, fileName) : nullptr;
}

void CSoundManager::Unload(const Asset<AudioClip>& clip) {
    if (!CResourceManager::IsNull()) CResourceManager::Instance()->UnloadAsset(clip);
}

std::string_view CSoundManager::GetSoundPath(SOUND_TYPE type) {
    switch (type) {
        case SOUND_TYPE::EFFECT: return m_SoundEffectPath;
        case SOUND_TYPE::VOICE: return m_SoundVoicePath;
        case SOUND_TYPE::UI: return m_SoundUIPath;
        case SOUND_TYPE::AMBIENT: return m_SoundAmbientPath;
        case SOUND_TYPE::BGM: return m_SoundBGPath;
    }
    CDebug::LogFormat("Type Error : {0}", type);
    return {};
}

std::string_view CSoundManager::GetSoundExtention(SOUND_TYPE type) {
    switch (type) {
        case SOUND_TYPE::EFFECT:
        case SOUND_TYPE::VOICE:
        case SOUND_TYPE::UI: return ".wav";
        case SOUND_TYPE::AMBIENT:
        case SOUND_TYPE::BGM: return ".ogg";
    }
    CDebug::LogFormat("Type Error : {0}", type);
    return {};
}

// Music

void CSoundManager::PlayBGM(std::string_view resourceFile) {
    if (resourceFile.empty()) return CDebug::LogWarning("_strResourceFile is null or empty!");

    const std::vector<std::string> names = Split(resourceFile, ',');
    if (names.size() >= 2)
        PlayBGM(names[0], names[1]);
    else
        PlayBGM(std::string(), names[0]);
}

void CSoundManager::PlayBGM(const std::string& introName, const std::string& mainName, float volume) {
    if (mainName.empty() || mainName == "null") return;
    if (introName.empty()) return PlayBGM(mainName, true, true, true, volume);

    PlayBGM(introName, false, false, false, volume);
    // Decoded now, so that it follows without a gap.
    if (const Asset<AudioClip> main = GetAudioClip(SOUND_TYPE::BGM, mainName)) main->Load();
    m_BackupMainBgmName = mainName;
    IntroVolume = volume;
    IsPlayingIntro = true;
    IsBgmPaused = false;
}

void CSoundManager::PlayBGM(const std::string& name, bool isContinued, bool fade, bool loop, float volume) {
    const std::string current = m_SourceBGM->Clip().Name();
    if (name.empty() || name == current) return;

    if (!current.empty()) m_BGMPositionDic[current] = float(m_SourceBGM->Position());
    // Without the clip the music goes on as it was.
    const Asset<AudioClip> clip = GetAudioClip(SOUND_TYPE::BGM, name);
    if (!clip) return;
    const auto saved = m_BGMPositionDic.find(name);
    ChangeBGM(clip, isContinued && saved != m_BGMPositionDic.end() ? saved->second : 0, fade, loop, volume);
}

/// A fade-in still running would carry its level over to the new track, and a pause's fade-out of the playing track
/// its pause; a track that an earlier change still fades out is silenced and given back before the next takes its
/// channel.
void CSoundManager::ChangeBGM(const Asset<AudioClip>& clip, double position, bool fade, bool loop, float volume) {
    m_FadeInRoutine.Stop();
    // A track that follows an intro, or a pause, belongs to the music that is being replaced.
    IsPlayingIntro = IsBgmPaused = false;

    if (m_SourceBGM->IsPlaying()) {
        m_FadeOutRoutine.Stop();
        ClearPrevBGM();
        m_PrevSourceBGM->SetClip(m_SourceBGM->Clip());
        m_PrevSourceBGM->SetLoop(m_SourceBGM->Loop());
        m_PrevSourceBGM->SetPosition(m_SourceBGM->Position());
        m_PrevSourceBGM->Volume = m_SourceBGM->Volume;
        m_PrevSourceBGM->Play();
        if (fade)
            m_FadeOutRoutine = Run(FadeOut(m_PrevSourceBGM, [this] { ClearPrevBGM(); }));
        else
            ClearPrevBGM();
    }

    KeepRecentBGM(clip);
    m_SourceBGM->SetClip(clip);
    m_SourceBGM->SetLoop(loop);
    m_SourceBGM->SetPosition(position);
    m_SourceBGM->Volume = fade ? 0 : volume * GetVolume(SOUND_TYPE::BGM);
    m_SourceBGM->Play();
    if (fade) m_FadeInRoutine = Run(FadeIn(m_SourceBGM, volume));
}

void CSoundManager::KeepRecentBGM(const Asset<AudioClip>& clip) {
    std::erase_if(m_RecentBGM, [&](const Asset<AudioClip>& kept) { return kept.Get() == clip.Get(); });
    m_RecentBGM.push_front(clip);
    // What falls out is given back, to leave memory once nothing plays it.
    if (m_RecentBGM.size() > RecentBGMKept) {
        Unload(m_RecentBGM.back());
        m_RecentBGM.pop_back();
    }
}

void CSoundManager::PauseBGM(bool pause, bool useFade, float volume) {
    CDebug::LogFormat("PauseBGM _bPause={0} bUseFade={1} {2}", pause, useFade, volume);

    // While it fades out for a pause it still plays, and can be resumed.
    const bool isPlaying = m_SourceBGM->IsPlaying();
    if (pause ? !isPlaying : isPlaying && !IsBgmPaused) return;

    IsBgmPaused = pause;
    if (pause && !useFade) return m_SourceBGM->Pause();

    // Two fades on the one channel would fight over its level, and a cross-fade cut short would leave the old track
    // sounding.
    StopFades();
    if (pause) {
        m_FadeOutRoutine = Run(FadeOut(m_SourceBGM, [this] { m_SourceBGM->Pause(); }));
    } else {
        if (!isPlaying) m_SourceBGM->Play();
        if (useFade)
            m_FadeOutRoutine = Run(FadeIn(m_SourceBGM, volume));
        else
            m_SourceBGM->Volume = Clamp01(volume) * GetVolume(SOUND_TYPE::BGM);
    }
}

void CSoundManager::StopBGM() {
    // Everything stops at once; no clip is given back here.
    m_FadeInRoutine.Stop();
    m_FadeOutRoutine.Stop();
    if (m_PrevSourceBGM->Clip()) m_PrevSourceBGM->Stop();
    m_SourceBGM->Stop();
    m_SourceBGM->SetClip(nullptr);
}

void CSoundManager::SetVolume(float volume) { m_SourceBGM->Volume = m_PrevSourceBGM->Volume = volume; }

/// The outgoing track ends with its fade: nothing else would ever silence it.
void CSoundManager::StopFades() {
    m_FadeInRoutine.Stop();
    m_FadeOutRoutine.Stop();
    ClearPrevBGM();
}

void CSoundManager::ClearPrevBGM() {
    Unload(m_PrevSourceBGM->Clip());
    m_PrevSourceBGM->Stop();
    m_PrevSourceBGM->SetClip(nullptr);
}

Routine CSoundManager::FadeIn(Handle<AudioSource> channel, float target) {
    for (float level = 0; level < target;) {
        co_await NextFrame();
        level = std::min(target, level + target * FADE_SPEED * Time::Delta());
        channel->Volume = level * GetVolume(SOUND_TYPE::BGM);
    }
}

Routine CSoundManager::FadeOut(Handle<AudioSource> channel, std::function<void()> onEnd) {
    const float start = channel->Volume;
    for (float level = start; level > 0;) {
        co_await NextFrame();
        if (!channel) co_return;
        level = std::max(0.0f, level - start * FADE_SPEED * Time::Delta());
        channel->Volume = level;
    }
    if (onEnd) onEnd();
}

// Voices

Handle<AudioSource> CSoundManager::PlaySoundVoice(const std::string& fileName, Handle<Node> target) {
    const Asset<AudioClip> clip = fileName.empty() ? nullptr : GetAudioClip(SOUND_TYPE::VOICE, fileName);
    if (!clip) return nullptr;

    m_SourceVoice = (target ? target : m_MainVoiceObj)->GetOrAddComponent<AudioSource>();
    // A character has only the one source, and the fade of its last line would take the new one with it.
    if (m_SourceVoice == m_SourceFadeVoice) EndVoiceFade();

    m_SourceVoice->SetPitch(1);
    m_SourceVoice->Volume = 1;
    m_SourceVoice->PlayOneShot(clip, GetVolume(SOUND_TYPE::VOICE));
    return m_SourceVoice;
}

Handle<AudioSource> CSoundManager::PlaySoundVoicePrevStop(const std::string& fileName, Handle<Node> target) {
    if (fileName.empty()) return nullptr;

    StopPrevSoundVoice();
    return PlaySoundVoice(fileName, target);
}

Handle<AudioSource> CSoundManager::PlaySoundVoiceWhenNotPlay(const std::string& fileName, Handle<Node> target) {
    return IsVoicePlaying() ? nullptr : PlaySoundVoice(fileName, target);
}

void CSoundManager::StopPrevSoundVoice() {
    if (!IsVoicePlaying()) return;
    EndVoiceFade();

    m_SourceFadeVoice = m_SourceVoice;
    if (m_MainVoiceObj == m_SourceVoice->GetNode()) {
        // Handed over, so that the main channel is free for the next line at once.
        if (const std::optional<AudioSource::OneShot> line = m_SourceVoice->LastOneShot()) {
            m_PrevSourceVoice->SetClip(line->Clip);
            m_PrevSourceVoice->SetPosition(line->Position);
            m_PrevSourceVoice->Volume = m_SourceVoice->Volume * line->VolumeScale;
            m_PrevSourceVoice->Play();
        }
        m_SourceVoice->Stop();
        m_SourceFadeVoice = m_PrevSourceVoice;
    }
    m_VoiceFadeRoutine = Run(FadeOut(m_SourceFadeVoice, nullptr));
}

void CSoundManager::EndVoiceFade() {
    m_VoiceFadeRoutine.Stop();
    if (const Handle<AudioSource> faded = std::exchange(m_SourceFadeVoice, nullptr)) faded->Stop();
}

void CSoundManager::Release() {
    if (!CResourceManager::IsNull()) CResourceManager::Instance()->VoiceSoundRelease();
}

// Listeners

void CSoundManager::EnableListener(Handle<CAudioListener> listener) {
    if (std::ranges::find(s_ListenerList, listener) == s_ListenerList.end()) s_ListenerList.push_back(listener);
    EnableFirstListener();
}

void CSoundManager::DisableListener(Handle<CAudioListener> listener) {
    if (IsShuttingDown()) return;

    std::erase(s_ListenerList, listener);
    EnableFirstListener();
}

void CSoundManager::EnableFirstListener() {
    std::erase_if(s_ListenerList, [](const Handle<CAudioListener>& listener) { return !listener; });
    for (const Handle<CAudioListener>& listener : s_ListenerList)
        listener->SetEnable(listener == s_ListenerList.front());
}
