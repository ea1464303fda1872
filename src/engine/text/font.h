#pragma once

#include "base/pointers.h"

#include <memory>
#include <string>
#include <string_view>

class FontFace;

enum class FontWeight { Regular, Bold };

/// Whose forms the Han characters and the punctuation take. Every region has all the scripts.
enum class FontRegion { Korea, Japan, SimplifiedChinese, TraditionalChinese };

/// A typeface, backed by the installed ones for the characters that it lacks.
class Font {
public:
    Font(std::string name, std::shared_ptr<FontFace> face, FontWeight weight, FontRegion region);

    /// Noto Sans CJK as installed, named "Regular" or "Bold". Its absence is logged once, as an error.
    static Shared<Font> Installed(FontWeight weight = FontWeight::Regular, FontRegion region = FontRegion::Korea);

    /// From the bytes of a font file. A damaged one is an error that names it, and gives the installed font.
    static Shared<Font> Decode(std::string name, std::string_view bytes);

    const std::string& Name() const { return m_Name; }
    FontWeight Weight() const { return m_Weight; }
    FontRegion Region() const { return m_Region; }

    /// The first face that has the character, else the main one. Null only on a machine without any usable font.
    const FontFace* FaceFor(char32_t character) const;

private:
    std::string m_Name;
    std::shared_ptr<FontFace> m_Face;
    FontWeight m_Weight;
    FontRegion m_Region;
};
