#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// The message begins with "source:line: ".
struct XmlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct XmlAttribute {
    std::string Name;
    std::string Value;
    int Line = 0;
};

struct XmlElement {
    std::string Name;
    /// In document order.
    std::vector<XmlAttribute> Attributes;
    std::vector<XmlElement> Children;
    /// Its own character data, joined. Runs of nothing but blanks are dropped.
    std::string Text;
    int Line = 0;

    /// Null when absent.
    const std::string* FindAttribute(std::string_view name) const;
    const XmlElement* FindChild(std::string_view name) const;

    std::string Attribute(std::string_view name, std::string_view fallback = {}) const;
    std::vector<const XmlElement*> ChildrenNamed(std::string_view name) const;
};

/// The root element of a UTF-8 or UTF-16 document. `source` is for the message of the `XmlError`. Document type
/// declarations are skipped, so no entity is ever fetched or expanded.
XmlElement ParseXml(std::string_view text, std::string_view source = "XML");
