/*
 * Gives the hooks that extend the template format their view of one expanded element while its
 * tree is built, and registers those hooks. Attributes are marked as they are taken, and
 * `TakeMembers` binds those left over to the members of a record, so an attribute that needs
 * special treatment must be taken before that call. Parsing, lookups and errors go through the
 * shared builder, along with the place in the source.
 */
#include "engine/template/template_element.h"

#include "base/strings.h"
#include "engine/template/builder.h"

TemplateElement::TemplateElement(detail::TemplateBuilder& builder, const detail::ExpandedElement& source,
                                 Handle<Node> node)
    : m_Builder(builder), m_Source(source), m_Node(node), m_Taken(source.Attributes.size()) {}

const std::string& TemplateElement::Tag() const { return m_Source.Tag; }

const std::string& TemplateElement::Text() const { return m_Source.Text; }

bool TemplateElement::Has(std::string_view attribute) const { return m_Source.Find(attribute) != nullptr; }

std::optional<std::string> TemplateElement::Take(std::string_view attribute) {
    const detail::ExpandedAttribute* found = m_Source.Find(attribute);
    if (!found) return std::nullopt;
    // `Find` points into the attribute vector, so the distance from its start is the index of the
    // mark.
    m_Taken[static_cast<size_t>(found - m_Source.Attributes.data())] = true;
    return found->Value;
}

bool TemplateElement::TakeValue(std::string_view attribute, const TypeInfo& type, void* value) {
    const detail::ExpandedAttribute* found = m_Source.Find(attribute);
    if (!found) return false;
    // Marked before parsing, so that `TakeMembers` does not try a value that failed here a second
    // time.
    m_Taken[static_cast<size_t>(found - m_Source.Attributes.data())] = true;

    bool isSet = false;
    m_Builder.Attempt(found->Where, [&] {
        m_Builder.SetValue(*this, type, value, found->Value);
        // Reached only if `SetValue` did not throw, so false means that the attribute is absent or
        // its value was refused.
        isSet = true;
    });
    return isSet;
}

void TemplateElement::TakeMembers(ObjectRef record) {
    for (size_t i = 0; i < m_Taken.size(); ++i) {
        if (m_Taken[i]) continue;
        const detail::ExpandedAttribute& attribute = m_Source.Attributes[i];
        const auto target = detail::TemplateBuilder::FindMember(record, attribute.Name);
        // Stays unmarked, so a later call with another record can still claim it. The first record
        // with a matching member wins.
        if (!target.Found) continue;
        m_Taken[i] = true;
        m_Builder.SetMember(*this, target, attribute);
    }
}

std::vector<TemplateElement*> TemplateElement::Children() {
    m_ChildrenTaken = true;
    std::vector<TemplateElement*> children;
    // Each call makes new elements with no attribute marked. The builder owns them, and they work
    // on this element's node.
    for (const detail::ExpandedElement& child : m_Source.Children)
        children.push_back(&m_Builder.m_Elements.emplace_back(m_Builder, child, m_Node));
    return children;
}

Handle<Component> TemplateElement::AddNamedSubclass(const std::type_info& base) {
    const std::vector<std::string> names = m_Source.Words("class");
    // The last fitting word wins: if `A` and `B` both derive from the base, `class="A B"` adds
    // `B`.
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        if (const TypeInfo* type = FindClass(*name); type && DerivesFrom(*type->Native, base))
            return m_Builder.AddClass(*this, *name);
    return nullptr;
}

void TemplateElement::Defer(std::function<void()> work) { m_Builder.Defer(m_Source.Where, std::move(work)); }

Handle<Node> TemplateElement::Resolve(std::string_view reference) {
    Handle<Node> node;
    m_Builder.Attempt(m_Source.Where, [&] { node = m_Builder.FindNode(m_Node, reference); });
    return node;
}

HandlerList TemplateElement::ResolveHandlers(std::string_view text, const TypeInfo* value) {
    HandlerList list;
    for (const std::string& call : Split(text, ';')) {
        // Allows a trailing or doubled semicolon: `A();;B(2)` gives two calls.
        if (Trim(call).empty()) continue;
        // Attempted one by one, so a call that cannot be resolved is left out and the others are
        // still bound.
        m_Builder.Attempt(m_Source.Where,
                          [&] { list.Calls.push_back(m_Builder.ResolveHandler(*this, Trim(call), value)); });
    }
    return list;
}

void TemplateElement::NoteTextKey(std::string key) {
    if (IsChecking()) m_Builder.m_Report.TextKeys.push_back({m_Source.Where.Text(), std::move(key)});
}

void TemplateElement::Error(std::string_view message) { m_Builder.Error(m_Source.Where, message); }

bool TemplateElement::IsChecking() const { return m_Builder.m_IsChecking; }

TemplateTag::TemplateTag(std::string tag, TemplateHook build) {
    // Registering the same tag again replaces the earlier hook; the same goes for directives.
    detail::TemplateVocabulary::Get().Tags[std::move(tag)] = std::move(build);
}

TemplateDirective::TemplateDirective(std::string tag, TemplateHook apply) {
    detail::TemplateVocabulary::Get().Directives[std::move(tag)] = std::move(apply);
}

TemplateAttributes::TemplateAttributes(TemplateHook apply, int order) {
    detail::TemplateVocabulary::Get().Attributes.emplace(order, std::move(apply));
}

TemplateValues::TemplateValues(TypeGetter type, std::function<bool(TemplateElement&, std::string_view, void*)> parse) {
    // Parsers are kept in the order in which they were registered.
    detail::TemplateVocabulary::Get().Values.emplace_back(type, std::move(parse));
}
