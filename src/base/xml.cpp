/*
 * Parses XML with pugixml and copies the tree into plain XmlElement values that carry line
 * numbers. ParseXml makes an XmlReader for one document, which notes the newlines, parses its own
 * copy of the text and converts the root and its descendants recursively. Errors leave through
 * Fail as an XmlError with source and line. The look-up methods of XmlElement work on the finished
 * values alone.
 */
#include "base/xml.h"

#include <fmt/format.h>
#include <algorithm>
#include <pugixml.hpp>

namespace {

/// Turns pugixml's tree into plain values with line numbers.
class XmlReader {
public:
    XmlReader(std::string_view text, std::string_view source) : m_Buffer(text), m_Source(source) {
        // Taken from `text` before parsing, because parsing in place overwrites the buffer.
        for (size_t i = text.find('\n'); i != text.npos; i = text.find('\n', i + 1))
            m_LineEnds.push_back(static_cast<ptrdiff_t>(i));
    }

    XmlElement Read() {
        // Parsed in place, so that an attribute's address tells its line.
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer_inplace(m_Buffer.data(), m_Buffer.size());
        if (!result) Fail(result.offset, result.description());

        const pugi::xml_node root = document.document_element();
        if (const pugi::xml_node extra = root.next_sibling()) Fail(extra.offset_debug(), "Content after the root");
        // Convert copies names and values into strings, so the result outlives `document`.
        return Convert(root, 0);
    }

private:
    static constexpr int MaxDepth = 200;

    int LineAt(ptrdiff_t offset) const {
        return 1 + static_cast<int>(std::ranges::lower_bound(m_LineEnds, offset) - m_LineEnds.begin());
    }

    int LineOf(const char* name, int fallback) const {
        // pugixml moves to another buffer when it converts the encoding, as for UTF-16. The
        // subtraction is unsigned, so an address below the buffer wraps to a huge offset and takes
        // the fallback too.
        const uintptr_t offset = reinterpret_cast<uintptr_t>(name) - reinterpret_cast<uintptr_t>(m_Buffer.data());
        return offset < m_Buffer.size() ? LineAt(static_cast<ptrdiff_t>(offset)) : fallback;
    }

    [[noreturn]] void Fail(ptrdiff_t offset, std::string_view message) const {
        throw XmlError(fmt::format("{}:{}: {}", m_Source, LineAt(offset), message));
    }

    XmlElement Convert(pugi::xml_node node, int depth) const {
        // The root has depth 0. The limit bounds the recursion, and with it the stack.
        if (depth > MaxDepth) Fail(node.offset_debug(), "Elements are nested too deeply");

        XmlElement element{.Name = node.name(), .Line = LineAt(node.offset_debug())};
        for (const pugi::xml_attribute attribute : node.attributes())
            element.Attributes.push_back({attribute.name(), attribute.value(), LineOf(attribute.name(), element.Line)});
        for (const pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element)
                element.Children.push_back(Convert(child, depth + 1));
            else
                element.Text += child.value();
        }
        return element;
    }

    std::string m_Buffer;
    std::string_view m_Source;
    std::vector<ptrdiff_t> m_LineEnds;
};

}  // namespace

const std::string* XmlElement::FindAttribute(std::string_view name) const {
    // The first of several equal names wins. The pointer holds only while `Attributes` is
    // unchanged.
    const auto found = std::ranges::find(Attributes, name, &XmlAttribute::Name);
    return found == Attributes.end() ? nullptr : &found->Value;
}

const XmlElement* XmlElement::FindChild(std::string_view name) const {
    const auto found = std::ranges::find(Children, name, &XmlElement::Name);
    return found == Children.end() ? nullptr : &*found;
}

std::string XmlElement::Attribute(std::string_view name, std::string_view fallback) const {
    // An attribute that is present but empty gives its empty value, not the fallback.
    const std::string* value = FindAttribute(name);
    return value ? *value : std::string(fallback);
}

std::vector<const XmlElement*> XmlElement::ChildrenNamed(std::string_view name) const {
    std::vector<const XmlElement*> named;
    for (const XmlElement& child : Children)
        if (child.Name == name) named.push_back(&child);
    return named;
}

XmlElement ParseXml(std::string_view text, std::string_view source) { return XmlReader(text, source).Read(); }
