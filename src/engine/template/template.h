#pragma once

#include "engine/assets/assets.h"
#include "engine/scene/node.h"

struct XmlElement;

namespace detail {
struct TemplateData;
}

/// What a template holds that only the content packer can judge.
struct TemplateReport {
    struct Use {
        /// "file:line".
        std::string Where;
        std::string Name;
        /// For assets: their `TypeName`.
        std::string Type;
    };

    /// Each begins with "file:line: ".
    std::vector<std::string> Errors;
    std::vector<Use> TextKeys;
    std::vector<Use> Assets;
};

/// A tree of nodes written as XML: see docs/template-format.md. An asset, loaded from ".xml" files.
class Template : public std::enable_shared_from_this<Template> {
public:
    /// `file` is for messages, and its stem names the root. Throws `XmlError`.
    Template(std::string file, std::string_view xml);
    ~Template();

    const std::string& Name() const;
    /// The XML as written, before base templates and repeats are worked out.
    const XmlElement& Source() const;

    /// Builds the tree as the last child of `parent`. No creation hook runs until every field is bound. Each mistake
    /// is logged with its file and line, and the rest is still built.
    Handle<Node> Instantiate(Handle<Node> parent = nullptr) const;

    /// The same, but the root stays inactive, so the caller can set it up first.
    Handle<Node> InstantiateInactive(Handle<Node> parent = nullptr) const;

    /// Builds the tree, never activates it and destroys it again. Logs nothing. Needs an `Engine`.
    TemplateReport Check() const;

    /// As `Check`, with malformed XML reported like any other mistake.
    static TemplateReport Check(std::string file, std::string_view xml);

    detail::TemplateData& Data() const { return *m_Data; }

    /// What the templates kept through changes of scene come to, as far as it can be measured.
    static size_t KeptBytes();

private:
    std::unique_ptr<detail::TemplateData> m_Data;
};

/// Null, and logged, when there is no such template.
Handle<Node> Instantiate(std::string_view templateName, Handle<Node> parent = nullptr);
