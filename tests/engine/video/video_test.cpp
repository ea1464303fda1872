/*
 * Plays a clip that MakeVideo encodes in memory, so what a frame must look like follows from its
 * number. The fixture mounts it as Ramp, together with a Cut version that breaks off early, and
 * gives Ramp to the player. One test follows time and the end of the clip with no display open;
 * the other seeks and reads the drawn picture back.
 */
#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/video/video_player.h"
#include "engine/world/camera.h"
#include "support/engine_test.h"

#include <theora/theoraenc.h>

namespace {

constexpr int VideoSide = 32;
constexpr int VideoFrames = 10;

/// One second. The lower half is black, and the upper half of frame n is grey of about 23 * n.
std::string MakeVideo() {
    th_info info;
    th_info_init(&info);
    info.frame_width = info.frame_height = info.pic_width = info.pic_height = VideoSide;
    info.fps_numerator = VideoFrames;
    info.fps_denominator = 1;
    info.quality = 63;
    // Two bits count the frames since a keyframe, so keyframes are at most four apart and most
    // seeks land between them.
    info.keyframe_granule_shift = 2;
    th_enc_ctx* encoder = th_encode_alloc(&info);

    std::string file;
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet packet;
    const auto writePacket = [&] {
        ogg_stream_packetin(&stream, &packet);
        // Flushing after each packet gives it pages of its own, as Ogg requires for the first
        // header. The pages point into the stream's buffers, so they are copied at once.
        for (ogg_page page; ogg_stream_flush(&stream, &page);) {
            file.append(page.header, page.header + page.header_len).append(page.body, page.body + page.body_len);
        }
    };

    th_comment comment{};
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) writePacket();
    // In video range 16 is black and 235 white, so 20 more in luma is 20 * 255 / 219 = 23.3 more
    // in grey. Chroma of 128 is colourless.
    std::vector<unsigned char> luma(VideoSide * VideoSide, 16);
    std::vector<unsigned char> chroma(luma.size() / 4, 128);
    const th_img_plane chromaPlane{VideoSide / 2, VideoSide / 2, VideoSide / 2, chroma.data()};
    th_ycbcr_buffer planes = {{VideoSide, VideoSide, VideoSide, luma.data()}, chromaPlane, chromaPlane};
    for (int frame = 0; frame < VideoFrames; ++frame) {
        std::fill_n(luma.begin(), luma.size() / 2, 16 + 20 * frame);
        th_encode_ycbcr_in(encoder, planes);
        while (th_encode_packetout(encoder, frame == VideoFrames - 1, &packet) > 0) writePacket();
    }
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    return file;
}

class VideoTest : public EngineTest {
protected:
    VideoTest() {
        Assets::Mount(
            AssetSource::FromMemory("test", {{"Ramp.ogv", MakeVideo()}, {"Cut.ogv", MakeVideo().substr(0, 99)}}));
        m_Player->SetClip(Assets::Load<VideoClip>("Ramp"));
    }

    ~VideoTest() override {
        StopEngine();
        Assets::Reset();
        Display::Close();
    }

    Handle<VideoPlayer> m_Player = Spawn<VideoPlayer>();
};

TEST_F(VideoTest, TakesItsTimeWithDrawingOffAndGoesOnAfterASeekAtTheEnd) {
    int ends = 0;
    m_Player->ReachedEnd.Add([&] {
        // Seeks back once; without the count the clip would go round for ever.
        if (++ends == 1) m_Player->SetPosition(0.5);
    });
    m_Player->Play();
    // At sixty steps a second the clip ends near step 60 and its second half near step 90, so 85
    // falls between the two ends and 115 after both.
    Step(85);
    EXPECT_EQ(ends, 1);
    Step(30);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(m_Player->IsPlaying());

    ExpectError("Cut.ogv");
    m_Player->SetClip(Assets::Load<VideoClip>("Cut"));
    m_Player->Play();
    EXPECT_FALSE(m_Player->IsPlaying());
}

TEST_F(VideoTest, ShowsAnyFrameUprightOnItsCamera) {
    Display::Open({.Mode = DisplayMode::Offscreen, .Size = {64, 48}});
    m_Player->TargetCamera = Spawn<Camera>();
    m_Player->Prepare();
    for (const int frame : {7, 2, 3, 9}) {
        // Aims at the middle of the frame, away from rounding at its edges: frame 7 is shown at
        // 0.75.
        m_Player->SetPosition((frame + 0.5) / VideoFrames);
        Step();
        const Bitmap picture = FrameRenderer::Capture();
        // The tolerance of 6 is well below the 23.3 between neighbours, so a frame too early or
        // too late fails.
        EXPECT_NEAR(picture.At(32, 4).g, 23.3 * frame, 6) << frame;
        EXPECT_NEAR(picture.At(32, 44).g, 0, 6);
    }
}

}  // namespace
