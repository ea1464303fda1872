/*
 * Wraps an XML element so that its attributes are read by type, checked and remembered. The
 * getters go through Text, which notes each name in m_Read; once all readers are done,
 * RefuseUnread reports an attribute that none of them asked for. Errors leave through Fail, which
 * adds the file and line.
 */
#include "art/recipe.h"

#include <fmt/core.h>

#include <algorithm>
#include <sstream>

namespace {

std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

}  // namespace

// Keeps a pointer to the element, so the XML tree must outlive the recipe. Each child notes its
// own reads: go through Children() by reference, as reads on a copy are lost to RefuseUnread.
Recipe::Recipe(const XmlElement& element, std::string file) : m_Element(&element), m_File(std::move(file)) {
    for (const XmlElement& child : element.Children) m_Children.emplace_back(child, m_File);
}

std::string Recipe::Text(const std::string& name) const {
    if (!Has(name)) Fail(fmt::format("<{}> needs \"{}\"", Kind(), name));
    return Text(name, "");
}

std::string Recipe::Text(const std::string& name, const std::string& fallback) const {
    // Absent names are noted too, which does no harm, as RefuseUnread looks only at attributes
    // that exist.
    m_Read.insert(name);
    return m_Element->Attribute(name, fallback);
}

std::vector<std::string> Recipe::Words(const std::string& name) const { return WordsOf(Text(name, "")); }

std::vector<std::string> Recipe::Names(const std::string& name) const {
    const std::vector<std::string> names = WordsOf(Text(name));
    // Some interface sounds name their variant in brackets: "UI_Button_Normal(Whoosh)".
    const auto plain = [](const std::string& word) {
        // The unsigned char matters: isalnum is undefined for negative values. Slashes and dots
        // are refused, so a name cannot add a folder or an extension.
        return std::ranges::all_of(word,
                                   [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '(' || c == ')'; });
    };
    if (names.empty() || !std::ranges::all_of(names, plain))
        Fail(name + " must be letters, digits, _ and brackets", name);
    return names;
}

std::string Recipe::Choice(const std::string& name, const std::string& choices) const {
    const std::set<std::string> chosen = Choices(name, choices);
    if (chosen.size() > 1) Fail(name + " takes one word", name);
    // `choices` must hold at least one word. With "smooth in out", an absent attribute gives
    // "smooth".
    return chosen.empty() ? WordsOf(choices).front() : *chosen.begin();
}

std::set<std::string> Recipe::Choices(const std::string& name, const std::string& choices) const {
    const std::vector<std::string> known = WordsOf(choices), chosen = Words(name);
    for (const std::string& word : chosen) {
        if (!std::ranges::count(known, word)) Fail(fmt::format("{} \"{}\" is none of: {}", name, word, choices), name);
    }
    // A repeated word counts once, and an absent attribute gives an empty set.
    return {chosen.begin(), chosen.end()};
}

float Recipe::Number(const std::string& name, float fallback, float least, float most) const {
    if (!Has(name)) return fallback;
    std::istringstream stream(Text(name));
    float value = 0;
    // The end of the text must follow the number directly, so "1.5m" is refused. The fallback is
    // not held to the range.
    if (!(stream >> value) || !stream.eof() || value < least || value > most)
        Fail(fmt::format("{} must be a number from {} to {}", name, least, most), name);
    return value;
}

Vec3 Recipe::Vector(const std::string& name) const {
    std::istringstream stream(Text(name));
    Vec3 value{0};
    if (!(stream >> value.x >> value.y >> value.z) || !stream.eof()) Fail(name + " must be three numbers", name);
    return value;
}

Color Recipe::Colour(const std::string& name) const {
    const std::optional<Color> color = Color::Parse(Text(name));
    if (!color) Fail(name + " must be a colour", name);
    return *color;
}

void Recipe::AcceptAll() const {
    for (const XmlAttribute& attribute : m_Element->Attributes) m_Read.insert(attribute.Name);
    for (const Recipe& child : m_Children) child.AcceptAll();
}

// Call it only after everything that reads the recipe has run. It throws at the first attribute
// left over.
void Recipe::RefuseUnread() const {
    for (const XmlAttribute& attribute : m_Element->Attributes) {
        if (!m_Read.contains(attribute.Name))
            Fail(fmt::format("<{}> has no use for \"{}\"", Kind(), attribute.Name), attribute.Name);
    }
    for (const Recipe& child : m_Children) child.RefuseUnread();
}

void Recipe::Fail(const std::string& message, const std::string& attribute) const {
    // Without an attribute, or with one that is absent, the error points to the element's own
    // line.
    const auto found = std::ranges::find(m_Element->Attributes, attribute, &XmlAttribute::Name);
    const int line = found == m_Element->Attributes.end() ? m_Element->Line : found->Line;
    throw XmlError(fmt::format("{}:{}: {}", m_File, line, message));
}
