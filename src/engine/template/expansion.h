#pragma once

#include "base/xml.h"

#include <optional>

// The first half of loading a template, done once: repeats, conditions, parameters and base templates are worked out
// on the XML alone. Private to this folder.

class Template;

namespace detail {

/// Keeps a template that was built or based on, among those used last, through the sweeps of unused assets.
void KeepTemplate(const Template& used);

/// Where an element or attribute is written. Its file's name is kept for good, so that an expansion may outlive the
/// templates that it was made from, and "file:line" is made only for a message: most builds have none to give.
struct SourcePlace {
    const std::string* File = nullptr;
    int Line = 0;

    /// "file:line".
    std::string Text() const;
};

/// The lasting copy of a file's name.
const std::string* KeepFileName(std::string_view file);

struct ExpandedAttribute {
    std::string Name;
    std::string Value;
    SourcePlace Where;
};

struct ExpandedElement {
    std::string Tag;
    std::string Text;
    SourcePlace Where;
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
    const std::string* KeptFile = KeepFileName(File);
};

const Expansion& Expand(TemplateData& data);

/// Whether an element with this tag adds to its parent's node instead of making one.
bool IsTemplateDirective(std::string_view tag);

}  // namespace detail
