#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace detail {

/// An Ogg file taken apart: the packets of its Theora stream, and its sound track as an Ogg file of its own.
struct TheoraFile {
    int Width = 0;
    int Height = 0;
    double FrameRate = 0;
    std::vector<std::string> Headers;
    std::vector<std::string> Frames;
    std::string Sound;

    /// Throws when the bytes hold no playable video.
    static TheoraFile Parse(std::string_view bytes);
};

/// Decodes any frame of a file, which must outlive it; the frames that follow the last one decoded are cheapest.
class TheoraDecoder {
public:
    explicit TheoraDecoder(const TheoraFile& file);
    ~TheoraDecoder();

    /// RGBA, top row first. A damaged frame repeats the one before it.
    const std::vector<uint8_t>& Decode(int frame);

private:
    struct Codec;

    void ConvertPicture();

    const TheoraFile& m_File;
    std::unique_ptr<Codec> m_Codec;
    int m_Frame = -1;
    std::vector<uint8_t> m_Pixels;
};

}  // namespace detail
