#pragma once

#include "base/event.h"
#include "base/pointers.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/behaviour.h"
#include "engine/video/theora.h"

class Camera;
class Renderer;
class Texture;

/// An asset made from an .ogv file: Theora pictures, perhaps with Vorbis sound.
struct VideoClip {
    std::string Name;
    detail::TheoraFile File;
    std::shared_ptr<AudioClip> Sound;

    /// In seconds.
    double Length() const { return static_cast<double>(File.Frames.size()) / File.FrameRate; }
};

/// Plays a video in unscaled time. With drawing off no picture is decoded, but it takes its time and ends all the
/// same. Disabling it stops it.
class VideoPlayer : public Behaviour {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    /// Also starts a clip that is given to it while enabled.
    bool PlayOnEnable = false;
    bool Loop = false;

    /// The video covers what this camera draws, cropped to fill its view.
    Handle<Camera> TargetCamera;
    float CameraAlpha = 1;
    /// Shows the video as its texture.
    Handle<Renderer> Surface;
    /// The video's sound is as loud as this source, whose own playing it leaves alone. Without one it is silent.
    Handle<AudioSource> AudioOutput;

    /// Raised at the end, looping or not. A listener that seeks keeps it playing from there.
    Event<> ReachedEnd;

    const Asset<VideoClip>& Clip() const { return m_Clip; }
    void SetClip(Asset<VideoClip> clip);

    /// Decodes the sound and the first picture.
    void Prepare();
    bool IsPrepared() const { return m_IsPrepared; }

    void Play();
    void Pause();
    /// Rewinds, and takes the picture off the camera.
    void Stop();
    bool IsPlaying() const { return m_IsPlaying; }

    /// Seconds.
    double Position() const { return m_Position; }
    void SetPosition(double seconds);

    /// Null until it is prepared, and with drawing off.
    const Shared<Texture>& Picture() const { return m_Picture; }

    REFLECT(VideoPlayer, PlayOnEnable, Loop, Optional(TargetCamera), CameraAlpha, Optional(Surface),
            Optional(AudioOutput), Property("Clip", Clip, SetClip), Play, Pause, Stop)

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override;

private:
    void Update() override;
    void Advance();
    void ShowPicture();
    void FollowWithSound();

    Asset<VideoClip> m_Clip;
    double m_Position = 0;
    bool m_IsPrepared = false;
    bool m_IsPlaying = false;

    std::unique_ptr<detail::TheoraDecoder> m_Decoder;
    Shared<Texture> m_Picture;
    int m_ShownFrame = -1;
    Handle<Renderer> m_ShownOn;
    Handle<Component> m_Overlay;
    Handle<AudioSource> m_Speaker;
};
