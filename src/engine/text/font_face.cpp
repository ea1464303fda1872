// unity: off
#include "engine/text/font_face.h"

#include "base/strings.h"
#include "engine/log.h"

#include <ft2build.h>
#include <hb.h>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

namespace {

uint32_t lastFaceId = 0;

// A variable that is set but empty counts as unset.
std::string Environment(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

/// The first file of each name in the font folders.
std::map<std::string, std::filesystem::path, std::less<>> ListInstalledFonts() {
    const std::string home = Environment("HOME", "");
    std::vector<std::filesystem::path> folders = {Environment("XDG_DATA_HOME", home + "/.local/share") + "/fonts",
                                                  home + "/.fonts"};
    // The usual system folders are searched even when the variable names others. If it is unset,
    // the text starts with a colon, and the empty part before it is skipped.
    const std::string dataFolders = Environment("XDG_DATA_DIRS", "") + ":/usr/local/share:/usr/share";
    for (const std::string& folder : Split(dataFolders, ':', EmptyParts::Skip)) folders.push_back(folder + "/fonts");

    std::map<std::string, std::filesystem::path, std::less<>> files;
    for (const auto& folder : folders) {
        std::error_code error;
        std::filesystem::recursive_directory_iterator entry(
            folder, std::filesystem::directory_options::skip_permission_denied, error);
        // A folder that doesn't exist sets `error` at once and is passed over; a failure on the
        // way ends only that folder's search.
        for (; !error && entry != decltype(entry)(); entry.increment(error)) {
            // `emplace` leaves an existing entry alone, so the order of the folders decides: a
            // user's own copy of a file wins over the system's.
            files.emplace(entry->path().filename().string(), entry->path());
        }
    }
    return files;
}

// FreeType measures in 64ths of a pixel: 1.5 pixels become 96.
FT_Pos ToFixed(float pixels) { return std::lround(pixels * 64); }

}  // namespace

// Owns the HarfBuzz and FreeType objects of one face. It is filled step by step, and the
// destructor copes with the members that are still null, so an exception halfway through the
// constructor leaks nothing.
struct FontFace::Handles {
    hb_blob_t* blob = nullptr;
    hb_font_t* shaper = nullptr;
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // FreeType reads the font straight from the blob's memory, so the blob goes last. Closing the
    // library also closes the face.
    ~Handles() {
        FT_Done_FreeType(library);
        hb_font_destroy(shaper);
        hb_blob_destroy(blob);
    }

    // Replaces the open face with the one at `index`. A file that couldn't be read has left an
    // empty blob, which fails here as well, so a missing file and a damaged one give the same
    // exception.
    void OpenFace(FT_Long index) {
        FT_Done_Face(std::exchange(face, nullptr));
        unsigned length = 0;
        const auto* data = reinterpret_cast<const FT_Byte*>(hb_blob_get_data(blob, &length));
        if (FT_New_Memory_Face(library, data, length, index, &face) != 0 || !FT_IS_SCALABLE(face) ||
            !FT_IS_SFNT(face)) {
            throw std::runtime_error("not a TrueType or OpenType font");
        }
    }
};

FontFace::FontFace(std::unique_ptr<Handles> handles, std::string_view family)
    : m_Handles(std::move(handles)), m_Id(++lastFaceId) {
    if (FT_Init_FreeType(&m_Handles->library) != 0) throw std::runtime_error("FreeType doesn't start");

    // Searched from the back, so that the first face is the one left open when none matches.
    m_Handles->OpenFace(0);
    // Face 0 had to be opened first to learn how many there are. With four faces the indices tried
    // are 3, 2, 1 and 0; without a family the loop doesn't run.
    for (FT_Long index = family.empty() ? -1 : m_Handles->face->num_faces - 1; index >= 0; --index) {
        m_Handles->OpenFace(index);
        if (m_Handles->face->family_name && family == m_Handles->face->family_name) break;
    }

    // The shaper must use the same face index as FreeType, because the glyph ids from `Shape` are
    // passed to `Draw`. Its scale is left at the default, font units, which is why `Shape` and
    // `InkBox` divide by the units per em. The font keeps its own reference to the face, so the
    // local one is released.
    hb_face_t* face = hb_face_create(m_Handles->blob, unsigned(m_Handles->face->face_index));
    m_Handles->shaper = hb_font_create(face);
    hb_face_destroy(face);
}

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::Open(const std::filesystem::path& file, std::string_view family) {
    auto handles = std::make_unique<Handles>();
    handles->blob = hb_blob_create_from_file(file.c_str());
    // The constructor is private, so `std::make_shared` can't call it.
    return std::shared_ptr<FontFace>(new FontFace(std::move(handles), family));
}

std::shared_ptr<FontFace> FontFace::FromBytes(std::string_view bytes) {
    auto handles = std::make_unique<Handles>();
    // The bytes are copied, so the caller may free its own once this returns.
    handles->blob = hb_blob_create(bytes.data(), unsigned(bytes.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
    return std::shared_ptr<FontFace>(new FontFace(std::move(handles), {}));
}

std::shared_ptr<FontFace> FontFace::Installed(std::string_view fileName, std::string_view family) {
    // The folders are listed once, on the first call; a font installed later isn't found until the
    // next start. The faces aren't cached here: each call opens the file anew.
    static const auto files = ListInstalledFonts();
    const auto found = files.find(fileName);
    if (found == files.end()) return nullptr;

    try {
        return Open(found->second, family);
    } catch (const std::runtime_error& error) {
        Log::Error("Can't read the font {}: {}", found->second.string(), error.what());
        return nullptr;
    }
}

bool FontFace::Has(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(m_Handles->shaper, character, &glyph);
}

std::vector<RunGlyph> FontFace::Shape(std::string_view text, bool ligatures) const {
    const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), hb_buffer_destroy);
    hb_buffer_add_utf8(buffer.get(), text.data(), int(text.size()), 0, int(text.size()));
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    // Not the system's language: the face alone decides which regional forms are used.
    hb_buffer_set_language(buffer.get(), hb_language_from_string("und", -1));
    // Fills in only what is still unset, here the script, so the direction and language must be
    // set before it.
    hb_buffer_guess_segment_properties(buffer.get());

    const hb_feature_t ligatureSwitch{HB_TAG('l', 'i', 'g', 'a'), ligatures, 0, HB_FEATURE_GLOBAL_END};
    hb_shape(m_Handles->shaper, buffer.get(), &ligatureSwitch, 1);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    // From font units to ems: in a face with 1000 units per em, an advance of 500 becomes 0.5.
    const float em = m_Handles->face->units_per_EM;

    std::vector<RunGlyph> glyphs;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        glyphs.push_back({infos[i].codepoint,
                          infos[i].cluster,
                          float(positions[i].x_advance) / em,
                          {float(positions[i].x_offset) / em, float(positions[i].y_offset) / em}});
    }
    return glyphs;
}

// HarfBuzz measures from the top of the ink and gives a negative height. With 1000 units per em, a
// top of 700 and a height of -900, the box starts at -0.2 and is 0.9 high. A glyph without extents
// gives an empty box.
Rect FontFace::InkBox(uint32_t glyph) const {
    hb_glyph_extents_t extents{};
    hb_font_get_glyph_extents(m_Handles->shaper, glyph, &extents);
    const float em = m_Handles->face->units_per_EM;
    return {float(extents.x_bearing) / em, float(extents.y_bearing + extents.height) / em, float(extents.width) / em,
            float(-extents.height) / em};
}

// Although const, this changes the size and the glyph slot of the shared FreeType face, so calls
// for one face must not overlap. Any failure before the rendering gives an empty image.
GlyphImage FontFace::Draw(uint32_t glyph, float pixelsPerEm, float shift, float outline, bool hinted) const {
    FT_Face face = m_Handles->face;
    // Embedded bitmaps are refused because the shift and the stroker need an outline. Light
    // hinting snaps only vertically, so it doesn't fight the horizontal shift.
    const FT_Int32 flags = FT_LOAD_NO_BITMAP | (hinted ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING);
    // At 72 dots per inch a point is a pixel, so the size can be given in pixels.
    if (FT_Set_Char_Size(face, 0, ToFixed(pixelsPerEm), 72, 72) != 0) return {};
    if (FT_Load_Glyph(face, glyph, flags) != 0) return {};
    // Must come before `FT_Get_Glyph`, which copies the outline out of the slot.
    FT_Outline_Translate(&face->glyph->outline, ToFixed(shift), 0);

    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(face->glyph, &shape) != 0) return {};

    FT_Stroker stroker = nullptr;
    if (outline > 0 && FT_Stroker_New(m_Handles->library, &stroker) == 0) {
        FT_Stroker_Set(stroker, ToFixed(outline), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // Keeps only the outer border, which gives a solid, fatter glyph rather than a hollow
        // ring. The last argument frees the old shape and puts the new one in its place.
        FT_Glyph_StrokeBorder(&shape, stroker, false, true);
        FT_Stroker_Done(stroker);
    }

    GlyphImage image;
    // On success the bitmap replaces the outline in `shape`; on failure the outline stays. Either
    // way there is one glyph to free at the end.
    if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        const auto* drawn = reinterpret_cast<FT_BitmapGlyph>(shape);
        image = {Bitmap({drawn->bitmap.width, drawn->bitmap.rows}, {255, 255, 255, 0}), {drawn->left, drawn->top}};
        for (int y = 0; y < image.bitmap.Size.y; ++y) {
            // Rows are `pitch` bytes apart, which can be more than the width.
            const unsigned char* row = drawn->bitmap.buffer + y * drawn->bitmap.pitch;
            for (int x = 0; x < image.bitmap.Size.x; ++x) image.bitmap.At(x, y).a = row[x];
        }
    }
    FT_Done_Glyph(shape);
    return image;
}
