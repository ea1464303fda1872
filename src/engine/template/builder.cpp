/*
 * Turns a tree of expanded elements into live nodes and components. Build walks the tree once,
 * making each node with its components and plain values, and queues through Defer whatever needs
 * the whole tree. That queue runs next, and the checks for unbound members and unknown attributes
 * come last. A Mistake thrown inside Attempt becomes an entry in the report, and building goes on
 * with the next step. Deferred work holds references to elements, which stay valid because
 * m_Elements is a deque and appending to it moves nothing.
 */
#include "engine/template/builder.h"

#include <fmt/format.h>
#include <algorithm>

namespace detail {
namespace {

// A container is bound only if it has at least one element and all of them are bound, so an empty
// list counts as unbound. Elements that are records pass without a look at their members. A type
// without ForEach passes if it is Custom or prints as something other than empty text.
bool IsFieldBound(const TypeInfo& type, const void* value) {
    if (type.ExtensionAs<HandleFieldType>()) return bool(*static_cast<const HandleBase*>(value));
    if (const auto* event = type.ExtensionAs<EventFieldType>())
        return !event->Listeners(const_cast<void*>(value)).Calls.empty();
    if (!type.ForEach) return type.Kind == TypeKind::Custom || !PrintValue(type, value).empty();

    bool any = false;
    bool all = true;
    type.ForEach(value, [&](const void*, void* element) {
        any = true;
        all = all && (type.Element().Kind == TypeKind::Record || IsFieldBound(type.Element(), element));
    });
    return any && all;
}

}  // namespace

TemplateVocabulary& TemplateVocabulary::Get() {
    static TemplateVocabulary vocabulary;
    return vocabulary;
}

bool IsTemplateDirective(std::string_view tag) {
    return tag == "Component" || tag == "Set" || TemplateVocabulary::Get().Directives.contains(tag);
}

Handle<Node> TemplateBuilder::Build(const Expansion& expansion, Handle<Node> parent) {
    m_Report.Errors = expansion.Errors;
    BuildNode(expansion.Root, parent, true);

    m_TreeExists = true;
    // Goes by index because deferred work may defer more, which is appended and runs in this same
    // loop. Appending to a deque leaves the references given to Attempt valid.
    for (size_t i = 0; i < m_Deferred.size(); ++i) Attempt(m_Deferred[i].first, m_Deferred[i].second);

    // Has to follow the deferred work, which takes attributes too: Set takes its "field" only
    // then, and would be reported as unknown if this ran earlier.
    for (const TemplateElement& element : m_Elements) CheckUnderstood(element);
    for (const auto& [component, where] : m_Named)
        if (component) CheckRequired(*component, where);
    return m_Root;
}

void TemplateBuilder::BuildNode(const ExpandedElement& source, Handle<Node> parent, bool isRoot) {
    const Handle<Node> node = Node::Create(source.NodeName(), parent, !isRoot);
    if (isRoot) m_Root = node;
    TemplateElement& element = m_Elements.emplace_back(*this, source, node);
    // The last loop of this method builds the children, so CheckUnderstood must not report them as
    // unwanted.
    element.m_ChildrenTaken = true;
    element.Take("name");
    ApplyNodeAttributes(element);

    element.Take("field");
    for (const std::string& field : source.Words("field"))
        Defer(source.Find("field")->Where, [this, node, field] { BindField(node, field); });

    Attempt(source.Where, [&] { BuildTag(element); });
    AddClasses(element);
    const auto applyDirectives = [&](bool components) {
        for (const ExpandedElement& child : source.Children)
            if (child.IsDirective && (child.Tag == "Component") == components)
                Attempt(child.Where, [&] { ApplyDirective(m_Elements.emplace_back(*this, child, node)); });
    };

    // Component directives go first, so that the attribute hooks and ApplyMembers find those
    // components on the node. The hooks then run in ascending order of their key, and only
    // attributes that nobody has taken by then are tried as members.
    applyDirectives(true);
    for (const auto& [order, apply] : TemplateVocabulary::Get().Attributes)
        Attempt(source.Where, [&] { apply(element); });
    ApplyMembers(element, std::vector(node->ComponentList()));
    applyDirectives(false);

    for (const ExpandedElement& child : source.Children)
        if (!child.IsDirective) BuildNode(child, element.m_Content ? element.m_Content : node, false);
}

void TemplateBuilder::BuildTag(TemplateElement& element) {
    const std::string& tag = element.Tag();
    const auto& tags = TemplateVocabulary::Get().Tags;
    // The vocabulary is asked first, so a registered tag wins over a class of the same name.
    if (const auto found = tags.find(tag); found != tags.end()) return found->second(element);
    if (tag == "Node" || tag == "Scene") return;

    const TypeInfo* type = FindClass(tag);
    if (!type) throw Mistake(fmt::format("Unknown element <{}>", tag));
    if (!element.AddNamedSubclass(*type->Native)) AddClass(element, tag);
}

void TemplateBuilder::AddClasses(TemplateElement& element) {
    if (!element.Take("class")) return;

    // A subclass replaces the class that its base template names.
    const std::vector<std::string> names = element.m_Source.Words("class");
    // With class="Panel FancyPanel", where FancyPanel extends Panel, Panel is skipped and only
    // FancyPanel is made, in whichever order they stand. A class is also skipped if the node
    // already has a component of it or of a subclass, so a name given twice adds one component. An
    // unknown name has no type, gets past the test and fails in AddClass; each name has its own
    // Attempt, so the rest are still added.
    for (const std::string& name : names) {
        const TypeInfo* type = FindClass(name);
        const auto extendsIt = [&](const std::string& other) {
            const TypeInfo* otherType = FindClass(other);
            return otherType && otherType != type && otherType->IsA(*type);
        };
        const auto isIt = [&](const Component* component) { return DerivesFrom(typeid(*component), *type->Native); };
        if (type &&
            (std::ranges::any_of(names, extendsIt) || std::ranges::any_of(element.m_Node->ComponentList(), isIt)))
            continue;
        Attempt(element.m_Source.Find("class")->Where, [&] { AddClass(element, name); });
    }
}

Handle<Component> TemplateBuilder::AddClass(TemplateElement& element, const std::string& name) {
    const TypeInfo* type = FindClass(name);
    if (!type) throw Mistake(fmt::format("Unknown class {}", name));
    std::unique_ptr<Component> made = type->Create<Component>();
    if (!made) throw Mistake(fmt::format("{} is not a component that can be made", name));

    const Handle<Component> component = element.m_Node->AdoptComponent(std::move(made));
    // Noted so that Build can run CheckRequired on it at the end, when references have been bound.
    m_Named.emplace_back(component, element.m_Source.Where);
    return component;
}

void TemplateBuilder::ApplyNodeAttributes(TemplateElement& element) {
    Node& node = *element.m_Node;
    if (const auto layer = element.Take<int>("layer")) node.SetLayer(*layer);
    // The attribute is taken even on the root, so it is not reported as unknown, but it has no
    // effect there: the root stays inactive.
    if (const auto active = element.Take<bool>("active"); active && m_Root != &node) node.SetActive(*active);
    if (const auto position = element.Take<Vec3>("position")) node.SetLocalPosition(*position);
    if (const auto rotation = element.Take<Quat>("rotation")) node.SetLocalRotation(*rotation);
    if (const auto scale = element.Take<Vec3>("scale")) node.SetLocalScale(*scale);
}

void TemplateBuilder::ApplyDirective(TemplateElement& directive) {
    if (directive.Tag() == "Component") {
        const Handle<Component> component = AddClass(directive, directive.Take("class").value_or(""));
        component->SetEnabled(directive.Take("enabled", true));
        // Only this component is offered, so the directive's attributes cannot reach another
        // component of the node.
        return ApplyMembers(directive, {component.Get()});
    }
    if (directive.Tag() != "Set") return TemplateVocabulary::Get().Directives.at(directive.Tag())(directive);

    // Put off because the path is looked up from the node upwards and may lead to something that
    // is not built yet.
    directive.Defer([this, &directive] {
        const std::string path = directive.Take("field").value_or("");
        const Target target = FindMemberAbove(directive.m_Node, path, false);
        if (!target.Found) throw Mistake(fmt::format("Unknown field \"{}\"", path));
        WriteMember(*target.Found, target.Object, target.Rest,
                    [&](const TypeInfo& type, void* value) { ApplySet(directive, type, value); });
    });
}

void TemplateBuilder::ApplyMembers(TemplateElement& element, const std::vector<Component*>& components) {
    for (size_t i = 0; i < element.m_Taken.size(); ++i) {
        if (element.m_Taken[i]) continue;
        const ExpandedAttribute& attribute = element.m_Source.Attributes[i];
        if (const Target target = FindMember(components, attribute.Name, false); target.Found) {
            // Marked before the value is written, so that a value that fails is not reported as an
            // unknown attribute as well.
            element.m_Taken[i] = true;
            SetMember(element, target, attribute);
        }
    }
}

void TemplateBuilder::CheckRequired(const Component& component, const SourcePlace& where) {
    const ObjectRef object = ReflectObject(component);
    for (const Member& member : object.Type->Members()) {
        const bool isHandleField = member.IsField() && member.Type->ExtensionAs<HandleFieldType>();
        // Need::Default is enforced for handle fields only; other members with that need may stay
        // as they are.
        if (member.Needed != Need::Required && !(member.Needed == Need::Default && isHandleField)) continue;
        member.Read(object.Object, [&](const void* value) {
            if (!IsFieldBound(*member.Type, value))
                Error(where, fmt::format("{}.{} is not bound", object.Type->Name, member.Name));
        });
    }
}

void TemplateBuilder::CheckUnderstood(const TemplateElement& element) {
    const ExpandedElement& source = element.m_Source;
    // m_Taken runs parallel to the source's attributes, index for index.
    for (size_t i = 0; i < element.m_Taken.size(); ++i)
        if (const ExpandedAttribute& attribute = source.Attributes[i]; !element.m_Taken[i])
            Error(attribute.Where,
                  fmt::format("Unknown attribute or field \"{}\" on <{}>", attribute.Name, source.Tag));
    if (!element.m_ChildrenTaken && !source.Children.empty())
        Error(source.Children[0].Where, fmt::format("<{}> takes no child elements", source.Tag));
}

void TemplateBuilder::Error(const SourcePlace& where, std::string_view message) {
    std::string error = fmt::format("{}: {}", where.Text(), message);
    // Elements made by one repeat share their line, so the same mistake in each of them is listed
    // once.
    if (std::ranges::find(m_Report.Errors, error) == m_Report.Errors.end()) m_Report.Errors.push_back(std::move(error));
}

// What the work did before it threw is kept; nothing is rolled back. Exceptions not derived from
// std::exception pass through.
void TemplateBuilder::Attempt(const SourcePlace& where, Visitor<> work) {
    try {
        work();
    } catch (const std::exception& error) {
        Error(where, error.what());
    }
}

void TemplateBuilder::Defer(const SourcePlace& where, std::function<void()> work) {
    m_Deferred.emplace_back(where, std::move(work));
}

}  // namespace detail
