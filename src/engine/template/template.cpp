#include "engine/template/template.h"

#include "engine/log.h"
#include "engine/template/builder.h"

#include <filesystem>

namespace {

const AssetLoader<Template> TemplateLoader({".xml"}, [](const AssetFile& file) {
    return std::make_shared<Template>(file.Path, file.Bytes);
});

}  // namespace

Template::Template(std::string file, std::string_view xml)
    : m_Data(new detail::TemplateData{file, std::filesystem::path(file).stem().string(), ParseXml(xml, file)}) {}

Template::~Template() = default;

const std::string& Template::Name() const { return m_Data->Name; }

const XmlElement& Template::Source() const { return m_Data->Root; }

Handle<Node> Template::InstantiateInactive(Handle<Node> parent) const {
    detail::TemplateBuilder builder(false);
    const Handle<Node> root = builder.Build(detail::Expand(*m_Data), parent);
    for (const std::string& error : builder.Report().Errors) Log::Error("{}", error);
    return root;
}

Handle<Node> Template::Instantiate(Handle<Node> parent) const {
    const Handle<Node> root = InstantiateInactive(parent);
    const detail::ExpandedAttribute* active = detail::Expand(*m_Data).Root.Find("active");
    root->SetActive(!active || ParseBool(active->Value).value_or(true));
    return root;
}

TemplateReport Template::Check() const {
    detail::TemplateBuilder builder(true);
    builder.Build(detail::Expand(*m_Data), nullptr)->DestroyNow();
    return std::move(builder.Report());
}

TemplateReport Template::Check(std::string file, std::string_view xml) {
    try {
        return Template(std::move(file), xml).Check();
    } catch (const XmlError& error) {
        return {.Errors{error.what()}};
    }
}

Handle<Node> Instantiate(std::string_view templateName, Handle<Node> parent) {
    const Asset<Template> found = Assets::Load<Template>(templateName);
    return found ? found->Instantiate(parent) : nullptr;
}
