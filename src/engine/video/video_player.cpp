/*
 * Turns .ogv files into clips and plays them over a camera's picture, on a renderer or both. While
 * playing, each update moves m_Position on by unscaled time, and the frame to decode and the place
 * of the sound are both worked out from that position. Prepare has to succeed before Play takes
 * effect, since it checks for a clip and an enabled player; Stop undoes it. VideoOverlay asks the
 * player for its picture at the moment its camera's image is processed.
 */
#include "engine/video/video_player.h"

#include "engine/render/display.h"
#include "engine/world/camera.h"
#include "engine/world/graphics.h"
#include "engine/world/sprite_renderer.h"

#include <cmath>
#include <cstring>

namespace {

/// How far the sound may stray from the pictures before it is put back, in seconds.
constexpr double MaxSoundDrift = 0.15;

std::shared_ptr<VideoClip> LoadVideoClip(const AssetFile& file) {
    auto clip = std::make_shared<VideoClip>(file.Name, detail::TheoraFile::Parse(file.Bytes));
    if (!clip->File.Sound.empty()) clip->Sound = std::make_shared<AudioClip>(file.Name, std::move(clip->File.Sound));
    return clip;
}

const AssetLoader<VideoClip> VideoClipLoader({".ogv"}, LoadVideoClip);

/// Lays a player's picture over what the camera on its node has drawn.
class VideoOverlay : public Component, public ImageEffect {
public:
    explicit VideoOverlay(Handle<VideoPlayer> player) : m_Player(player) { m_Material->SetBlendMode(BlendMode::Alpha); }

    void OnRenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) override {
        Graphics::Blit(source, *destination);
        if (!m_Player || !m_Player->Picture()) return;

        const Vec2 zoom = Vec2(destination->Size()) / Vec2(m_Player->Picture()->Size());
        // Dividing by the larger zoom leaves one axis at 1 and crops the other evenly. A 1280x720
        // picture on a 1024x768 target has zooms of 0.8 and 1.067, so 0.75 of its width is shown,
        // from u 0.125 to 0.875.
        const Vec2 shown = zoom / std::max(zoom.x, zoom.y);
        m_Material->SetVector("_MainTex_ST", {shown, (1.0f - shown) / 2.0f});
        m_Material->SetMainColor({1, 1, 1, m_Player->CameraAlpha});
        Graphics::Blit(m_Player->Picture(), *destination, *m_Material);
    }

private:
    Handle<VideoPlayer> m_Player;
    Shared<Material> m_Material = Material::Create("Unlit");
};

}  // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::OnEnable() {
    if (PlayOnEnable) Play();
}

void VideoPlayer::OnDestroy() {
    if (m_Speaker) m_Speaker->GetNode()->Destroy();
}

void VideoPlayer::SetClip(Asset<VideoClip> clip) {
    // The decoder and the picture were made from the old clip, so they go before it is replaced.
    Stop();
    m_Clip = std::move(clip);
    if (PlayOnEnable) Play();
}

void VideoPlayer::Prepare() {
    if (m_IsPrepared || !IsActiveAndEnabled() || !m_Clip.Get()) return;
    m_IsPrepared = true;
    if (m_Clip->Sound) m_Clip->Sound->Load();
    ShowPicture();
}

void VideoPlayer::Play() {
    Prepare();
    m_IsPlaying = m_IsPrepared;
    if (m_IsPlaying && m_Position >= m_Clip->Length()) m_Position = 0;
}

void VideoPlayer::Pause() { m_IsPlaying = false; }

void VideoPlayer::Stop() {
    m_IsPlaying = m_IsPrepared = false;
    m_Position = 0;
    m_Decoder.reset();
    m_Picture = nullptr;
    if (m_Speaker) m_Speaker->Stop();
    if (m_Overlay) std::exchange(m_Overlay, nullptr)->DestroyComponent();
}

void VideoPlayer::SetPosition(double seconds) {
    m_Position = m_Clip.Get() ? std::min(std::max(0.0, seconds), m_Clip->Length()) : 0;
}

void VideoPlayer::Update() {
    if (m_IsPlaying) Advance();
    if (!m_IsPrepared) return;
    ShowPicture();
    FollowWithSound();
}

void VideoPlayer::Advance() {
    const double length = m_Clip->Length();
    m_Position += Time::UnscaledDelta();
    if (m_Position < length) return;

    // With a length of 10, a position of 10.2 loops to 0.2, so the overshoot is kept.
    m_Position = Loop ? std::fmod(m_Position, length) : length;
    ReachedEnd();
    // A listener may have stopped the player or changed its clip, so being prepared is tested
    // before the clip is measured. One that seeks below the end leaves it playing.
    if (m_IsPrepared && m_Position >= m_Clip->Length()) m_IsPlaying = false;
}

void VideoPlayer::ShowPicture() {
    if (!Display::IsDrawing()) return;
    const detail::TheoraFile& file = m_Clip->File;
    const glm::ivec2 size(file.Width, file.Height);
    if (!m_Decoder) {
        m_Decoder = std::make_unique<detail::TheoraDecoder>(file);
        m_Picture = MakeShared<Texture>(m_Clip->Name, Bitmap(size));
        m_Picture->Mipmaps = false;
        m_ShownFrame = -1;
        // A new texture has to be handed to the surface again, even when the surface is the same.
        m_ShownOn = nullptr;
    }

    const int frame = TruncateToInt(m_Position * file.FrameRate);
    // Updates that fall on the same frame decode nothing: at 30 frames a second, 1.51 s and 1.53 s
    // both give frame 45.
    if (std::exchange(m_ShownFrame, frame) != frame) {
        const std::vector<uint8_t>& pixels = m_Decoder->Decode(frame);
        Bitmap bitmap(size);
        std::memcpy(static_cast<void*>(bitmap.Pixels.data()), pixels.data(), pixels.size());
        m_Picture->SetPixels(std::move(bitmap));
    }

    if (Surface && std::exchange(m_ShownOn, Surface) != Surface) {
        if (const Handle<SpriteRenderer> sprite = Surface.As<SpriteRenderer>()) {
            sprite->SetSprite(Sprite::FromTexture(m_Picture));
        } else if (Surface->SharedMaterial()) {
            Surface->OwnMaterial()->SetTexture("_MainTex", m_Picture);
        }
    }

    // An overlay on the wrong camera goes at once, because the next line makes a new one only if
    // the handle reads as null.
    if (m_Overlay && (!TargetCamera || m_Overlay->GetNode() != TargetCamera->GetNode()))
        m_Overlay->DestroyComponentNow();
    if (!m_Overlay && TargetCamera) m_Overlay = TargetCamera->GetNode()->AddComponent<VideoOverlay>(this);
}

void VideoPlayer::FollowWithSound() {
    const std::shared_ptr<AudioClip>& sound = m_Clip->Sound;
    if (!m_IsPlaying || !sound || !AudioOutput || m_Position >= sound->Length()) {
        if (m_Speaker) m_Speaker->Stop();
        return;
    }

    if (!m_Speaker) m_Speaker = Node::Create("VideoSound", GetNode())->AddComponent<AudioSource>();
    m_Speaker->CopySettings(*AudioOutput);
    // Small drift is left alone, as each correction restarts the sound. With the pictures at 4.0
    // s, sound at 4.1 s plays on, while sound at 4.2 s is set back.
    if (m_Speaker->IsPlaying() && std::abs(m_Speaker->Position() - m_Position) < MaxSoundDrift) return;
    m_Speaker->SetClip(sound);
    m_Speaker->SetPosition(m_Position);
    m_Speaker->Play();
}
