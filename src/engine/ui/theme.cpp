/*
 * Reads an XML theme of colours, shapes, SVG drawings and styles, and answers lookups by name from
 * it. Parse() feeds the entries in document order to a ThemeReader, which throws on the first bad
 * one, so a theme is either read whole or not at all. Drawings keep their `$` colour marks until
 * MakeSprite() fills them in with a tint.
 */
#include "engine/ui/theme.h"

#include "base/strings.h"
#include "engine/assets/assets.h"
#include "engine/log.h"

#include <charconv>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

namespace {

/// Applies the "+20", "-20" and "/60" that may follow a colour.
std::optional<Color> AdjustColor(Color color, std::string_view steps) {
    // Steps apply from left to right. For "+20/60", a channel of 0.5 first moves a fifth of the
    // way to white, giving 0.6, and then the alpha is multiplied by 0.6. A sign without a number,
    // a number above 100 or stray characters make the whole colour invalid.
    while (!steps.empty()) {
        unsigned percent = 0;
        const auto [end, error] = std::from_chars(steps.data() + 1, steps.data() + steps.size(), percent);
        if (error != std::errc() || percent > 100 || !Contains("+-/", steps.substr(0, 1))) return std::nullopt;

        const float amount = float(percent) / 100;
        if (steps[0] == '/') {
            color.a *= amount;
        } else {
            color = Lerp(color, (steps[0] == '+' ? Color::White : Color::Black).WithAlpha(color.a), amount);
        }
        steps.remove_prefix(size_t(end - steps.data()));
    }
    return color;
}

/// One number stands for all four.
Vec4 ReadFourNumbers(const char* text) {
    // "8" gives 8 four times, and "1 2 3 4" is taken as it stands. With two or three numbers the
    // read fails part way, and the first one stands for all.
    std::istringstream numbers(text);
    Vec4 value;
    numbers >> value.x;
    return numbers >> value.y >> value.z >> value.w ? value : Vec4(value.x);
}

const AssetLoader<Theme> ThemeLoader({".theme"}, [](const AssetFile& file) { return Theme::Parse(file.Bytes); });

}  // namespace

// Adds entries to a theme that is still being filled. Names are looked up in what has been read so
// far, so an entry can use only the colours and styles that stand above it.
class ThemeReader {
public:
    explicit ThemeReader(Theme& theme) : m_Theme(theme) {}

    void Read(pugi::xml_node entry) {
        const std::string_view kind = entry.name();
        const std::string name = entry.attribute("name").value();
        if (kind == "Color") {
            Define(m_Theme.m_Colors, name, ReadColor(entry.attribute("value").value()));
        } else if (kind == "Shape") {
            Define(m_Theme.m_Shapes, name, ReadShape(entry));
        } else if (kind == "svg") {
            Define(m_Theme.m_Drawings, name, ReadDrawing(entry));
        } else if (kind == "Style") {
            Define(m_Theme.m_Styles, name, ReadStyle(entry));
        } else {
            throw std::runtime_error(fmt::format("unknown element <{}>", kind));
        }
    }

private:
    static void Define(auto& map, const std::string& name, auto value) {
        // `emplace` leaves an existing entry alone and reports false. Each kind has its own map,
        // so a shape and a drawing may share a name; MakeSprite() then picks the shape.
        if (!map.emplace(name, std::move(value)).second) throw std::runtime_error("'" + name + "' is defined twice");
    }

    Color ReadColor(const std::string& text) const {
        const std::optional<Color> color = m_Theme.FindColor(text);
        if (!color) throw std::runtime_error("unknown colour '" + text + "'");
        return *color;
    }

    std::vector<Color> ReadStops(pugi::xml_attribute list) const {
        std::vector<Color> stops;
        for (const std::string& stop : Split(list.value(), ' ', EmptyParts::Skip)) stops.push_back(ReadColor(stop));
        return stops;
    }

    RoundedShape ReadShape(pugi::xml_node entry) const {
        RoundedShape shape;
        shape.size = {entry.attribute("width").as_float(shape.size.x),
                      entry.attribute("height").as_float(shape.size.y)};
        shape.radii = ReadFourNumbers(entry.attribute("radius").as_string("0"));
        shape.fill = ReadStops(entry.attribute("fill"));
        shape.stroke = ReadStops(entry.attribute("stroke"));
        shape.across = entry.attribute("across").as_bool();
        shape.strokeWidth = entry.attribute("strokeWidth").as_float(1);
        shape.blur = entry.attribute("blur").as_float();
        return shape;
    }

    Theme::Drawing ReadDrawing(pugi::xml_node entry) const {
        std::ostringstream svg;
        // pugixml prints attribute values in double quotes, whichever quotes the source had.
        // FillInColors() depends on that, as it reads a colour up to the next double quote.
        entry.print(svg, "", pugi::format_raw);
        // Only to find a bad colour or size now, and not when it is first drawn.
        Bitmap::SvgSize(m_Theme.FillInColors(svg.str(), Color::White));
        return {svg.str(), ReadFourNumbers(entry.attribute("border").as_string("0"))};
    }

    /// The attributes of the style that it extends come last, since the first of a name counts.
    Theme::Style ReadStyle(pugi::xml_node entry) const {
        Theme::Style style;
        for (const pugi::xml_attribute attribute : entry.attributes()) {
            const std::string_view name = attribute.name();
            if (name != "name" && name != "extends") style.emplace_back(name, attribute.value());
        }
        if (const pugi::xml_attribute extends = entry.attribute("extends")) {
            const Theme::Style* base = m_Theme.FindStyle(extends.value());
            if (!base) throw std::runtime_error(fmt::format("unknown style '{}'", extends.value()));
            // The base already contains whatever it inherited, so one copy covers a whole chain.
            // If the base has size 20 and this style sets 30, the list holds 30 before 20, and 30
            // counts.
            style.insert(style.end(), base->begin(), base->end());
        }
        return style;
    }

    Theme& m_Theme;
};

std::shared_ptr<Theme> Theme::Parse(std::string_view document) {
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(document.data(), document.size());
    if (!parsed) throw std::runtime_error(parsed.description());

    auto theme = std::make_shared<Theme>();
    // By default pugixml drops comments and blank text, but stray words between entries arrive as
    // a node without a name, which Read() rejects.
    for (const pugi::xml_node entry : xml.document_element().children()) ThemeReader(*theme).Read(entry);
    return theme;
}

std::shared_ptr<const Theme> Theme::Current() {
    static const auto empty = std::make_shared<const Theme>();
    // Asked for each colour and style of every window that is built, so the search is kept until the mounts change or
    // the theme is let go.
    thread_local std::weak_ptr<const Theme> found;
    thread_local uint64_t foundIn = 0;
    // The weak pointer lets an unmounted theme be freed, and a failed lock leads to a new search.
    // The empty theme is held by a static, so finding no theme is remembered too.
    if (foundIn == Assets::SearchGeneration())
        if (std::shared_ptr<const Theme> theme = found.lock()) return theme;
    const std::shared_ptr<const Theme> mounted = Assets::Find<Theme>("default").Share();
    found = mounted ? mounted : empty;
    foundIn = Assets::SearchGeneration();
    return mounted ? mounted : empty;
}

std::optional<Color> Theme::FindColor(std::string_view text) const {
    // The name ends at the first sign: "accent-20" is looked up as "accent" and then adjusted by
    // "-20". Names of colours therefore can't contain any of the three signs. The theme's own
    // colours come before those that Color::Parse() knows.
    const std::string_view name = text.substr(0, text.find_first_of("+-/"));
    const auto found = m_Colors.find(name);
    const std::optional<Color> color = found != m_Colors.end() ? found->second : Color::Parse(name);
    return color ? AdjustColor(*color, text.substr(name.size())) : std::nullopt;
}

Color Theme::ColorOf(std::string_view name) {
    const std::optional<Color> color = Current()->FindColor(name);
    if (!color) Log::Error("The theme has no colour '{}'", name);
    return color.value_or(Color::White);
}

const Theme::Style* Theme::FindStyle(std::string_view name) const {
    const auto found = m_Styles.find(name);
    // Points into the theme's map, so the caller must hold on to the theme while using it.
    return found == m_Styles.end() ? nullptr : &found->second;
}

std::shared_ptr<Sprite> Theme::MakeSprite(std::string_view name, Color tint) const {
    if (const auto found = m_Shapes.find(name); found != m_Shapes.end()) {
        const RoundedShape& shape = found->second;
        // The painter has its own copy of the shape, so the sprite can outlive the theme. The tint
        // affects only drawings.
        return std::make_shared<Sprite>(found->first, shape.size, shape.Border(),
                                        [shape](glm::ivec2 pixels) { return shape.Paint(pixels); });
    }
    if (const auto found = m_Drawings.find(name); found != m_Drawings.end()) {
        return Sprite::Decode(found->first, FillInColors(found->second.svg, tint), found->second.border).Std();
    }
    return nullptr;
}

std::string Theme::FillInColors(std::string_view svg, Color tint) const {
    std::string result;
    // Each round copies the text before a `$` and puts a hex colour in place of the mark and its
    // name. The closing quote stays at the front of the rest and is copied with the next piece.
    // "$tint-20" means the caller's tint, darkened by 20 percent.
    for (size_t start; (start = svg.find('$')) != svg.npos;) {
        const size_t end = svg.find('"', start);
        const std::string_view text = svg.substr(start + 1, end - start - 1);
        const std::optional<Color> color =
            text.starts_with("tint") ? AdjustColor(tint, text.substr(4)) : FindColor(text);
        if (!color) throw std::runtime_error(fmt::format("unknown colour '{}'", text));

        result.append(svg.substr(0, start)).append("#" + color->ToHexRgb());
        svg.remove_prefix(end);
    }
    return result.append(svg);
}
