/*
 * Plays Theora video out of an Ogg file held in memory. Parse splits the file by stream: the first
 * Theora stream becomes three header packets and a list of frame packets, and the pages of the
 * first Vorbis stream are copied out as the sound. A TheoraDecoder reads the headers again for a
 * codec of its own, then feeds it frame packets in order up to the frame asked for. ConvertPicture
 * writes the result into the one buffer that Decode hands out, so a later call can overwrite what
 * an earlier one returned.
 */
#include "engine/video/theora.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace detail {
namespace {

constexpr size_t TheoraHeaderCount = 3;
constexpr unsigned MaxVideoSide = 8192;

// The packet points into the string without a copy, so the string must outlive it. libtheora
// accepts the first header only from a packet marked as the beginning of its stream.
ogg_packet AsPacket(const std::string& bytes, bool isFirst = false) {
    ogg_packet packet{};
    packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    packet.bytes = static_cast<long>(bytes.size());
    packet.b_o_s = isFirst;
    packet.granulepos = -1;
    return packet;
}

bool OpensStream(const ogg_page& page, std::string_view signature) {
    const std::string_view body(reinterpret_cast<const char*>(page.body), page.body_len);
    return ogg_page_bos(&page) && body.starts_with(signature);
}

struct OggReader {
    ogg_sync_state Sync{};
    ogg_stream_state Video{};

    ~OggReader() {
        ogg_stream_clear(&Video);
        ogg_sync_clear(&Sync);
    }
};

struct TheoraHeaders {
    th_info Info{};
    th_comment Comment{};
    th_setup_info* Setup = nullptr;

    ~TheoraHeaders() {
        th_setup_free(Setup);
        th_comment_clear(&Comment);
        th_info_clear(&Info);
    }

    bool Read(const std::vector<std::string>& packets) {
        th_info_init(&Info);
        for (const std::string& bytes : packets) {
            ogg_packet packet = AsPacket(bytes, &bytes == &packets.front());
            // Zero means a packet of video data and less than zero an error; neither is a header.
            if (th_decode_headerin(&Info, &Comment, &Setup, &packet) <= 0) return false;
        }
        return Setup && Info.pic_width > 0 && Info.pic_height > 0 && Info.frame_width <= MaxVideoSide &&
               Info.frame_height <= MaxVideoSide && Info.fps_numerator > 0 && Info.fps_denominator > 0;
    }
};

uint8_t ToColorByte(int fixedPoint) { return static_cast<uint8_t>(std::clamp((fixedPoint + 128) >> 8, 0, 255)); }

}  // namespace

TheoraFile TheoraFile::Parse(std::string_view bytes) {
    OggReader reader;
    ogg_sync_init(&reader.Sync);
    char* buffer = ogg_sync_buffer(&reader.Sync, static_cast<long>(bytes.size()));
    if (!buffer || bytes.empty()) throw std::runtime_error("not an Ogg file");
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&reader.Sync, static_cast<long>(bytes.size()));

    TheoraFile file;
    std::optional<int> videoSerial;
    std::optional<int> soundSerial;
    ogg_page page;
    while (const int status = ogg_sync_pageout(&reader.Sync, &page)) {
        if (status < 0) continue;  // Damaged bytes were skipped.
        const int serial = ogg_page_serialno(&page);
        if (!videoSerial && OpensStream(page, "\x80theora")) {
            videoSerial = serial;
            ogg_stream_init(&reader.Video, serial);
        }
        if (!soundSerial && OpensStream(page, "\x01vorbis")) soundSerial = serial;

        // A serial that isn't set yet compares unequal. The sound's pages are kept with their
        // headers, so that they still form an Ogg stream.
        if (serial == soundSerial) {
            file.Sound.append(reinterpret_cast<const char*>(page.header), page.header_len);
            file.Sound.append(reinterpret_cast<const char*>(page.body), page.body_len);
        } else if (serial == videoSerial) {
            ogg_stream_pagein(&reader.Video, &page);
            ogg_packet packet;
            while (const int found = ogg_stream_packetout(&reader.Video, &packet)) {
                if (found < 0) continue;
                auto& packets = file.Headers.size() < TheoraHeaderCount ? file.Headers : file.Frames;
                packets.emplace_back(reinterpret_cast<const char*>(packet.packet), packet.bytes);
            }
        }
    }

    TheoraHeaders headers;
    if (file.Frames.empty() || !headers.Read(file.Headers)) throw std::runtime_error("no playable Theora stream");
    file.Width = static_cast<int>(headers.Info.pic_width);
    file.Height = static_cast<int>(headers.Info.pic_height);
    // The cast comes before the division: 30000 / 1001 is about 29.97 and not 29.
    file.FrameRate = static_cast<double>(headers.Info.fps_numerator) / headers.Info.fps_denominator;
    return file;
}

struct TheoraDecoder::Codec {
    TheoraHeaders Headers;
    th_dec_ctx* Context = nullptr;

    ~Codec() { th_decode_free(Context); }
};

TheoraDecoder::TheoraDecoder(const TheoraFile& file)
    : m_File(file), m_Codec(std::make_unique<Codec>()), m_Pixels(size_t{4} * file.Width * file.Height) {
    TheoraHeaders& headers = m_Codec->Headers;
    // On failure the context stays null, and Decode returns the buffer as it was first filled,
    // with zeros.
    if (headers.Read(file.Headers)) m_Codec->Context = th_decode_alloc(&headers.Info, headers.Setup);
}

TheoraDecoder::~TheoraDecoder() = default;

const std::vector<uint8_t>& TheoraDecoder::Decode(int frame) {
    if (!m_Codec->Context) return m_Pixels;
    frame = std::clamp(frame, 0, static_cast<int>(m_File.Frames.size()) - 1);
    if (frame == m_Frame) return m_Pixels;

    // Go back to a key frame, or to where the decoder stands if that is nearer.
    int first = frame;
    // With frame 10 decoded last, asking for 12 stops at 11, or at 12 if that is a key frame.
    // Asking for 5 goes back to the nearest key frame at or before 5, or to 0.
    for (; first > 0 && first != m_Frame + 1; --first) {
        ogg_packet packet = AsPacket(m_File.Frames[first]);
        if (th_packet_iskeyframe(&packet) == 1) break;
    }

    bool isChanged = false;
    for (int i = first; i <= frame; ++i) {
        ogg_packet packet = AsPacket(m_File.Frames[i]);
        // Zero means a new picture. A repeated frame gives a positive code and a failed one a
        // negative code, and neither calls for a conversion.
        if (th_decode_packetin(m_Codec->Context, &packet, nullptr) == 0) isChanged = true;
    }
    m_Frame = frame;
    if (isChanged) ConvertPicture();
    return m_Pixels;
}

void TheoraDecoder::ConvertPicture() {
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(m_Codec->Context, planes) != 0) return;

    const th_info& info = m_Codec->Headers.Info;
    // The colour planes have full resolution in 4:4:4, half the width in 4:2:2 and half of both in
    // 4:2:0. Since x and y count from the frame's corner, the shift stays right for a picture that
    // starts elsewhere: with half the width, x = 9 reads column 4.
    const int chromaShiftX = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int chromaShiftY = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    const int left = static_cast<int>(info.pic_x);
    const int top = static_cast<int>(info.pic_y);
    uint8_t* pixel = m_Pixels.data();
    for (int y = top; y < top + m_File.Height; ++y) {
        const uint8_t* lumas = planes[0].data + y * planes[0].stride;
        const uint8_t* blues = planes[1].data + (y >> chromaShiftY) * planes[1].stride;
        const uint8_t* reds = planes[2].data + (y >> chromaShiftY) * planes[2].stride;
        for (int x = left; x < left + m_File.Width; ++x, pixel += 4) {
            // Weights are scaled by 256, which ToColorByte takes out again with rounding. Luma 16
            // gives 0, and 235 gives 298 * 219 = 65262, which becomes 255; with both colour values
            // at 128 the pixel is grey.
            const int luma = 298 * (lumas[x] - 16);
            const int blue = blues[x >> chromaShiftX] - 128;
            const int red = reds[x >> chromaShiftX] - 128;
            pixel[0] = ToColorByte(luma + 409 * red);
            pixel[1] = ToColorByte(luma - 100 * blue - 208 * red);
            pixel[2] = ToColorByte(luma + 516 * blue);
            pixel[3] = 255;
        }
    }
}

}  // namespace detail
