#include "engine/template/template.h"

#include "engine/log.h"
#include "engine/template/builder.h"

#include <filesystem>
#include <list>
#include <unordered_map>

namespace {

size_t HeapBytes(const std::string& text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; }

size_t NameBytes(const XmlElement& element) { return HeapBytes(element.Name); }
size_t NameBytes(const detail::ExpandedElement& element) {
    return HeapBytes(element.Tag) + HeapBytes(element.TemplateName);
}

/// What an element of the XML or of its expansion holds on the heap, with its children, as far as it can be measured.
template <class Element>
size_t Footprint(const Element& element) {
    using Attribute = typename decltype(element.Attributes)::value_type;
    size_t bytes = sizeof(Element) + NameBytes(element) + HeapBytes(element.Text) +
                   element.Attributes.capacity() * sizeof(Attribute) +
                   (element.Children.capacity() - element.Children.size()) * sizeof(Element);
    for (const Attribute& attribute : element.Attributes)
        bytes += HeapBytes(attribute.Name) + HeapBytes(attribute.Value);
    for (const Element& child : element.Children) bytes += Footprint(child);
    return bytes;
}

/// The templates built or based on last, kept through the sweeps of unused assets that follow each change of scene:
/// coming back to the lobby, its windows and their parts are built again, and would otherwise be read and expanded
/// again too. A template holds its XML and its expansion, and none of the art that it names. Scenes are not kept, and
/// what is kept is bounded.
class KeptTemplates {
public:
    static KeptTemplates& Get() {
        static KeptTemplates& kept = *new KeptTemplates;
        return kept;
    }

    void Keep(const Template& used) {
        if (used.Source().Name == "Scene") return;
        const bool isExpanded = used.Data().Expanded.has_value();
        if (const auto known = m_Places.find(&used); known != m_Places.end()) {
            Entry& entry = *known->second;
            m_Order.splice(m_Order.end(), m_Order, known->second);
            // Measured once as it stands, and again when a base comes to be built itself.
            if (isExpanded == entry.IsExpanded) return;
            m_Bytes -= entry.Bytes;
            entry = {std::move(entry.Held), Measure(used), isExpanded};
            m_Bytes += entry.Bytes;
        } else if (std::shared_ptr<const Template> held = used.weak_from_this().lock()) {
            const size_t bytes = Measure(used);
            m_Places.emplace(&used, m_Order.insert(m_Order.end(), {std::move(held), bytes, isExpanded}));
            m_Bytes += bytes;
        }
        while (m_Bytes > Budget && m_Order.size() > 1) Drop(m_Order.begin());
    }

    void Forget(const Template& gone) {
        if (const auto known = m_Places.find(&gone); known != m_Places.end()) Drop(known->second);
    }

    size_t Bytes() const { return m_Bytes; }

private:
    /// Every window and part that the menus reach, each destination visited, came to some 31 MB.
    static constexpr size_t Budget = size_t(32) << 20;

    struct Entry {
        std::shared_ptr<const Template> Held;
        size_t Bytes = 0;
        bool IsExpanded = false;
    };

    static size_t Measure(const Template& used) {
        detail::TemplateData& data = used.Data();
        return sizeof(Template) + sizeof(detail::TemplateData) + Footprint(data.Root) +
               (data.Expanded ? Footprint(data.Expanded->Root) : 0);
    }

    void Drop(std::list<Entry>::iterator entry) {
        m_Bytes -= entry->Bytes;
        m_Places.erase(entry->Held.get());
        // The asset library's sweep frees it if nothing else holds it.
        m_Order.erase(entry);
    }

    std::list<Entry> m_Order;
    std::unordered_map<const Template*, std::list<Entry>::iterator> m_Places;
    size_t m_Bytes = 0;
};

}  // namespace

void detail::KeepTemplate(const Template& used) { KeptTemplates::Get().Keep(used); }

size_t Template::KeptBytes() { return KeptTemplates::Get().Bytes(); }

namespace {

const AssetLoader<Template> TemplateLoader(
    {".xml"}, [](const AssetFile& file) { return std::make_shared<Template>(file.Path, file.Bytes); }, nullptr, nullptr,
    nullptr, [](const Template& gone) { KeptTemplates::Get().Forget(gone); });

}  // namespace

Template::Template(std::string file, std::string_view xml)
    : m_Data(new detail::TemplateData{file, std::filesystem::path(file).stem().string(), ParseXml(xml, file)}) {}

Template::~Template() = default;

const std::string& Template::Name() const { return m_Data->Name; }

const XmlElement& Template::Source() const { return m_Data->Root; }

Handle<Node> Template::InstantiateInactive(Handle<Node> parent) const {
    detail::TemplateBuilder builder(false);
    const detail::Expansion& expansion = detail::Expand(*m_Data);
    detail::KeepTemplate(*this);
    const Handle<Node> root = builder.Build(expansion, parent);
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
