#pragma once

#include "base/xml.h"

#include <optional>

// The first half of loading a template, done once: repeats, conditions, parameters and base templates are worked out
// on the XML alone. Private to this folder.

namespace detail {

struct ExpandedAttribute {
    std::string Name;
    std::string Value;
    /// "file:line".
    std::string Where;
};

struct ExpandedElement {
    std::string Tag;
    std::string Text;
    std::string Where;
    /// The template that it is an instance of, if any.
    std::string TemplateName;
    std::vector<ExpandedAttribute> Attributes;
    std::vector<ExpandedElement> Children;
    /// Once expanded: a bit for the first letter of each attribute's name, so that most attributes asked for and
    /// absent are told so at once. Zero while the element can still change.
    uint64_t Letters = 0;
    /// Once expanded: whether it adds to its parent's node instead of making one.
    bool IsDirective = false;

    const ExpandedAttribute* Find(std::string_view name) const;

    /// The blank-separated words of an attribute.
    std::vector<std::string> Words(std::string_view name) const;

    std::string NodeName() const;
};

struct Expansion {
    ExpandedElement Root;
    std::vector<std::string> Errors;
};

struct TemplateData {
    std::string File;
    std::string Name;
    XmlElement Root;
    std::optional<Expansion> Expanded;
};

const Expansion& Expand(TemplateData& data);

/// Whether an element with this tag adds to its parent's node instead of making one.
bool IsTemplateDirective(std::string_view tag);

}  // namespace detail
