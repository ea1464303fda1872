#include "base/numeric.h"
#include "base/strings.h"
#include "engine/template/builder.h"

#include <fmt/format.h>
#include <algorithm>

namespace detail {
namespace {

constexpr size_t MaxTemplateListIndex = 9'999;

/// Splits "name.rest" or "name[rest" before the separator.
std::pair<std::string_view, std::string_view> SplitMemberPath(std::string_view path) {
    const size_t end = std::min(path.find_first_of(".["), path.size());
    return {path.substr(0, end), path.substr(end)};
}

const Member* FindExactMember(const TypeInfo& type, std::string_view name, bool wantsHandler) {
    const Member* member = type.Find(name);
    if (!member) return nullptr;
    return (wantsHandler ? !member->IsField() : !member->IsHandler()) ? member : nullptr;
}

/// Lets "color" mean Color or m_Color, and "click" the event OnClick or m_OnClick.
const Member* FindLooseMember(const TypeInfo& type, std::string_view name) {
    for (const Member& member : type.Members()) {
        if (member.IsHandler()) continue;
        const std::string_view bare = member.Name.substr(member.Name.starts_with("m_") ? 2 : 0);
        const bool isEvent = bare.starts_with("On") && member.Type->ExtensionAs<EventFieldType>();
        if (EqualsIgnoreCase(bare, name) || (isEvent && EqualsIgnoreCase(bare.substr(2), name))) return &member;
    }
    return nullptr;
}

bool RefersToNodes(const TypeInfo& type) {
    if (type.Element) return RefersToNodes(type.Element());
    return type.ExtensionAs<HandleFieldType>() || type.ExtensionAs<EventFieldType>();
}

bool HoldsHandles(const TypeInfo& type) {
    if (type.Element) return HoldsHandles(type.Element());
    return type.ExtensionAs<HandleFieldType>() != nullptr;
}

/// The node itself, or its first component of the handle's class.
HandleBase HandleOn(Handle<Node> node, const HandleFieldType& field) {
    if (DerivesFrom(typeid(Node), field.Target())) return node;
    for (const Component* component : node->ComponentList())
        if (DerivesFrom(typeid(*component), field.Target())) return HandleBase(component);
    throw std::runtime_error(fmt::format("\"{}\" has no {}", node->Name(), ShortTypeName(field.Target())));
}

/// The first unbound handle of a list, or else a new last element.
void* NextListElement(const TypeInfo& list, void* value) {
    const bool holdsHandles = list.Element().ExtensionAs<HandleFieldType>() != nullptr;
    size_t count = 0;
    void* free = nullptr;
    list.ForEach(value, [&](const void*, void* element) {
        ++count;
        if (holdsHandles && !free && !*static_cast<HandleBase*>(element)) free = element;
    });
    if (!free) free = list.At(value, count);
    if (!free) throw std::runtime_error(fmt::format("The array holds only {}", count));
    return free;
}

void BindNodeTo(Handle<Node> node, const TypeInfo& type, void* value) {
    if (type.Kind == TypeKind::List) return BindNodeTo(node, type.Element(), NextListElement(type, value));
    const auto* field = type.ExtensionAs<HandleFieldType>();
    if (!field) throw std::runtime_error(fmt::format("A node cannot be bound to a field of type {}", type.Name));

    HandleBase& handle = *static_cast<HandleBase*>(value);
    if (handle) throw std::runtime_error("The field is bound twice");
    handle = HandleOn(node, *field);
}

}  // namespace

TemplateBuilder::Target TemplateBuilder::FindMember(const std::vector<Component*>& components, std::string_view path,
                                                    bool wantsHandler) {
    auto [name, rest] = SplitMemberPath(path);
    const TypeInfo* qualifier = rest.starts_with('.') ? FindClass(name) : nullptr;
    if (qualifier && !DerivesFrom(*qualifier->Native, typeid(Component))) qualifier = nullptr;
    if (qualifier) std::tie(name, rest) = SplitMemberPath(rest.substr(1));

    for (const bool exact : {true, false}) {
        for (Component* component : components) {
            const ObjectRef object = ReflectObject(*component);
            if (!object || (qualifier && !object.Type->IsA(*qualifier))) continue;
            const Member* member =
                exact ? FindExactMember(*object.Type, name, wantsHandler) : FindLooseMember(*object.Type, name);
            if (member) return {component, object.Object, member, std::string(rest)};
        }
        if (wantsHandler) break;
    }
    return {};
}

TemplateBuilder::Target TemplateBuilder::FindMember(ObjectRef record, std::string_view path) {
    const auto [name, rest] = SplitMemberPath(path);
    const Member* member = FindExactMember(*record.Type, name, false);
    return {nullptr, record.Object, member ? member : FindLooseMember(*record.Type, name), std::string(rest)};
}

TemplateBuilder::Target TemplateBuilder::FindMemberAbove(Handle<Node> node, std::string_view path,
                                                         bool wantsHandler) const {
    for (; node; node = node == m_Root ? nullptr : node->Parent()) {
        Target target = FindMember(node->ComponentList(), path, wantsHandler);
        // Only the full name reaches across nodes.
        if (target.Found && Contains(path, target.Found->Name)) return target;
    }
    return {};
}

Handle<Node> TemplateBuilder::FindNode(Handle<Node> from, std::string_view reference) const {
    const auto follow = [&](Handle<Node> node, std::span<const std::string> names) {
        for (const std::string& name : names)
            if (node && name != ".")
                node = name != ".." ? node->FindByName(name) : node == m_Root ? nullptr : node->Parent();
        return node;
    };

    const std::vector<std::string> names = Split(reference, '/', EmptyParts::Skip);
    const bool isAnchored = reference.starts_with('/') || reference.starts_with('.');
    for (Handle<Node> scope = reference.starts_with('/') ? m_Root : from;; scope = scope->Parent()) {
        if (const Handle<Node> found = follow(scope, names)) return found;
        if (isAnchored || !scope || scope == m_Root) throw Mistake(fmt::format("There is no node \"{}\"", reference));
    }
}

void TemplateBuilder::WriteMember(const Member& member, void* object, std::string_view rest, Leaf leaf) {
    member.Write(object, [&](void* value) {
        // A property may be changed only in part, or be a list that is added to.
        if (!member.IsField()) member.Read(object, [&](const void* old) { member.Type->Assign(value, old); });
        WritePath(*member.Type, value, rest, leaf);
    });
}

void TemplateBuilder::WritePath(const TypeInfo& type, void* value, std::string_view path, Leaf leaf) {
    if (path.empty()) return leaf(type, value);
    if (type.Kind == TypeKind::Nullable) return WritePath(type.Element(), type.Ensure(value), path, leaf);

    if (path.starts_with('.')) {
        const Target target = FindMember({value, &type}, path.substr(1));
        if (!target.Found) throw Mistake(fmt::format("{} has no field \"{}\"", type.Name, path.substr(1)));
        return WriteMember(*target.Found, value, target.Rest, leaf);
    }

    const size_t close = path.find(']');
    if (!path.starts_with('[') || close == path.npos) throw Mistake(fmt::format("Malformed \"{}\"", path));
    const std::string_view index = path.substr(1, close - 1);
    void* element = nullptr;
    if (type.Kind == TypeKind::Map) {
        const AnyValue key(type.Key());
        if (ParseValue(key.Type(), key.Get(), index)) element = type.AtKey(value, key.Get());
    } else if (type.Kind == TypeKind::List && index.empty()) {
        element = NextListElement(type, value);
    } else if (const auto number = ParseUInt64(index); type.At && number && *number <= MaxTemplateListIndex) {
        element = type.At(value, *number);
    }
    if (!element) throw Mistake(fmt::format("[{}] is not an index or key of this field", index));
    WritePath(type.Element(), element, path.substr(close + 1), leaf);
}

void TemplateBuilder::SetMember(TemplateElement& element, const Target& target, const ExpandedAttribute& attribute) {
    // A class's own field binds where its node is written, so that moving or renaming the node cannot leave the field
    // pointing elsewhere. That holds for a class on an inner node as much as for the root. "." is the element itself,
    // which is no name. A control's properties (checkGraphic, content ...) may still name the nodes of its template,
    // and any field the nodes that a model brings.
    const bool bindsByName = !element.m_Source.IsDirective && attribute.Name.starts_with("m_") && target.Rest.empty() &&
                             Trim(attribute.Value) != "." && HoldsHandles(*target.Found->Type);
    const auto set = [this, &element, target, &attribute, bindsByName] {
        if (bindsByName && NamesWrittenNode(element.m_Node, attribute.Value)) {
            const std::string place = element.m_Node == m_Root ? "the root" : "<" + element.Tag() + ">";
            throw Mistake(
                fmt::format("{0}=\"{1}\" on {2} binds a node by its name: write field=\"{0}\" on that "
                            "element instead",
                            attribute.Name, attribute.Value, place));
        }
        WriteMember(*target.Found, target.Object, target.Rest,
                    [&](const TypeInfo& type, void* value) { SetValue(element, type, value, attribute.Value); });
    };
    if (!m_TreeExists && (!target.Rest.empty() || RefersToNodes(*target.Found->Type)))
        Defer(attribute.Where, set);
    else
        Attempt(attribute.Where, set);
}

bool TemplateBuilder::NamesWrittenNode(Handle<Node> from, std::string_view references) const {
    for (const std::string& reference : Split(references, ',', EmptyParts::Skip)) {
        Handle<Node> node;
        try {
            node = FindNode(from, Trim(reference));
        } catch (const Mistake&) {
            continue;
        }
        // A node outside the element, a sibling say, has no field="" that could reach its class: it may be named.
        Handle<Node> above = node;
        while (above && above != from) above = above->Parent();
        if (above &&
            std::ranges::any_of(m_Elements, [&](const TemplateElement& written) { return written.m_Node == node; }))
            return true;
    }
    return false;
}

void TemplateBuilder::SetValue(TemplateElement& element, const TypeInfo& type, void* value, std::string_view text) {
    for (const auto& [valueType, parse] : TemplateVocabulary::Get().Values)
        if (&valueType() == &type && parse(element, text, value)) return;

    if (const auto* handle = type.ExtensionAs<HandleFieldType>()) {
        *static_cast<HandleBase*>(value) =
            text.empty() ? HandleBase() : HandleOn(FindNode(element.m_Node, text), *handle);
        return;
    }
    if (const auto* event = type.ExtensionAs<EventFieldType>()) {
        for (HandlerCall& call : element.ResolveHandlers(text, event->Value ? &event->Value() : nullptr).Calls)
            event->Listeners(value).Calls.push_back(std::move(call));
        return;
    }

    const auto noteAsset = [&](std::string_view assetType) {
        if (m_IsChecking && !text.empty())
            m_Report.Assets.push_back({element.m_Source.Where.Text(), std::string(text), std::string(assetType)});
    };
    if (const auto* shared = type.ExtensionAs<SharedFieldType>(); shared && HasAssetLoader(shared->TargetName)) {
        noteAsset(shared->TargetName);
        return shared->Adopt(value, m_IsChecking || text.empty() ? nullptr : LoadAsset(shared->TargetName, text));
    }
    if (const auto* asset = type.ExtensionAs<AssetFieldType>()) noteAsset(asset->AssetType);

    if (type.Element) return SetContainer(element, type, value, text);
    if (!ParseValue(type, value, text)) throw Mistake(fmt::format("\"{}\" is not a valid {}", text, type.Name));
}

void TemplateBuilder::SetContainer(TemplateElement& element, const TypeInfo& type, void* value, std::string_view text) {
    type.Clear(value);
    if (Trim(text).empty()) return;
    if (type.Kind == TypeKind::Nullable) return SetValue(element, type.Element(), type.Ensure(value), text);

    size_t index = 0;
    for (const std::string& entry : Split(text, ',')) {
        std::string_view item = entry;
        std::string key = std::to_string(index++);
        if (type.Kind == TypeKind::Map) {
            const size_t equals = item.find('=');
            if (equals == item.npos) throw Mistake(fmt::format("\"{}\" is not key=value", Trim(item)));
            key = Trim(item.substr(0, equals));
            item.remove_prefix(equals + 1);
        }
        WritePath(type, value, "[" + key + "]",
                  [&](const TypeInfo& itemType, void* place) { SetValue(element, itemType, place, Trim(item)); });
    }
}

void TemplateBuilder::ApplySet(TemplateElement& set, const TypeInfo& type, void* value) {
    if (const std::optional<std::string> text = set.Take("value")) return SetValue(set, type, value, *text);
    if (type.Kind == TypeKind::Nullable) return ApplySet(set, type.Element(), type.Ensure(value));

    set.TakeMembers({value, &type});
    for (TemplateElement* inner : set.Children()) {
        Attempt(inner->m_Source.Where, [&] {
            if (inner->Tag() != "Set") throw Mistake("<Set> holds only <Set> elements");
            const std::string path = inner->Take("field").value_or("[]");
            WritePath(type, value, path.starts_with('[') ? path : "." + path,
                      [&](const TypeInfo& innerType, void* place) { ApplySet(*inner, innerType, place); });
        });
    }
}

void TemplateBuilder::BindField(Handle<Node> node, std::string_view path) {
    // The node's own components come last: a cell bound to its window's list may have a field of that name too.
    Target target = node == m_Root ? Target() : FindMemberAbove(node->Parent(), path, false);
    if (!target.Found) target = FindMemberAbove(node, path, false);
    if (!target.Found) throw Mistake(fmt::format("Unknown field \"{}\"", path));
    try {
        WriteMember(*target.Found, target.Object, target.Rest,
                    [&](const TypeInfo& type, void* value) { BindNodeTo(node, type, value); });
    } catch (const Mistake& mistake) {
        throw Mistake(fmt::format("{}: {}", path, mistake.what()));
    }
}

HandlerCall TemplateBuilder::ResolveHandler(TemplateElement& element, std::string_view text, const TypeInfo* value) {
    const size_t open = text.find('(');
    if (open != text.npos && !text.ends_with(')')) throw Mistake(fmt::format("Malformed handler \"{}\"", text));
    std::string_view name = Trim(text.substr(0, open));

    Handle<Node> node = element.m_Node;
    if (const size_t colon = name.find(':'); colon != name.npos) {
        node = FindNode(node, name.substr(0, colon));
        name.remove_prefix(colon + 1);
    }
    const Target target = FindMemberAbove(node, name, true);
    if (!target.Found || !target.Rest.empty()) throw Mistake(fmt::format("Unknown handler \"{}\"", name));

    HandlerCall call{target.Owner, target.Found};
    const TypeInfo* argument = target.Found->Type;
    if (open != text.npos && (argument || open + 2 < text.size())) {
        if (!argument) throw Mistake(fmt::format("{} takes no argument", name));
        call.Constant = std::make_shared<AnyValue>(*argument);
        SetValue(element, *argument, call.Constant->Get(), text.substr(open + 1, text.size() - open - 2));
    } else if (argument && argument != value) {
        throw Mistake(fmt::format("{} needs an argument of type {}", name, argument->Name));
    }
    return call;
}

}  // namespace detail
