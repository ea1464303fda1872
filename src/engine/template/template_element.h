#pragma once

#include "base/reflect.h"
#include "engine/scene/node.h"
#include "engine/template/handler_list.h"

#include <functional>

namespace detail {
class TemplateBuilder;
struct ExpandedElement;
}  // namespace detail

/// One element while its tree is being built, as the vocabulary sees it: repeats, parameters and overrides are already
/// applied. The tree is inactive. An attribute that nobody takes must name a reflected member of one of the node's
/// components, so plain fields and events need no code. The element lives until the last `Defer` has run.
class TemplateElement {
public:
    TemplateElement(detail::TemplateBuilder& builder, const detail::ExpandedElement& source, Handle<Node> node);

    const std::string& Tag() const;
    /// The character data between its tags, trimmed.
    const std::string& Text() const;

    /// For a directive, the node of the element it stands in.
    Handle<Node> GetNode() const { return m_Node; }

    /// Makes the child elements' nodes children of `content`, such as a scroll view's inner node.
    void SetContent(Handle<Node> content) { m_Content = content; }

    /// Adds a `T` to the node, or the subclass of it that the element's `class` names.
    template <class T>
    Handle<T> AddComponent() {
        const Handle<Component> subclass = AddNamedSubclass(typeid(T));
        return subclass ? subclass.As<T>() : m_Node->AddComponent<T>();
    }

    bool Has(std::string_view attribute) const;

    /// Marks the attribute as understood. It can be taken more than once.
    std::optional<std::string> Take(std::string_view attribute);

    /// Any reflected type; a value that does not fit is reported and gives nothing. Handles only inside `Defer`.
    template <class T>
    std::optional<T> Take(std::string_view attribute) {
        T value{};
        return TakeValue(attribute, TypeOf<T>(), &value) ? std::optional<T>(std::move(value)) : std::nullopt;
    }

    template <class T>
    T Take(std::string_view attribute, T fallback) {
        return Take<T>(attribute).value_or(std::move(fallback));
    }

    bool TakeValue(std::string_view attribute, const TypeInfo& type, void* value);

    /// Gives every attribute not yet taken to the reflected members of a record, which must outlive the build if it
    /// has handles or events.
    void TakeMembers(ObjectRef record);

    /// Directives only: their child elements, which are theirs to interpret. All of them must be asked for.
    std::vector<TemplateElement*> Children();

    /// Runs once the whole tree exists, before it is activated.
    void Defer(std::function<void()> work);

    /// Inside `Defer`: the node that a reference written on this element means. Null is reported.
    Handle<Node> Resolve(std::string_view reference);

    /// Inside `Defer`: the calls in "OnClick", "OnTab(2)" or "First; Second". `value` is the event's, if it has one.
    HandlerList ResolveHandlers(std::string_view text, const TypeInfo* value = nullptr);

    /// Tells the content packer that a text with this key must exist.
    void NoteTextKey(std::string key);

    /// Reports a mistake at this element's file and line.
    void Error(std::string_view message);

    /// True under `Template::Check`, when nothing need be loaded.
    bool IsChecking() const;

private:
    friend class detail::TemplateBuilder;

    Handle<Component> AddNamedSubclass(const std::type_info& base);

    detail::TemplateBuilder& m_Builder;
    const detail::ExpandedElement& m_Source;
    Handle<Node> m_Node;
    Handle<Node> m_Content;
    std::vector<bool> m_Taken;
    bool m_ChildrenTaken = false;
};

// The vocabulary grows by objects at file level: `const TemplateTag RowTag("Row", BuildRow);`

using TemplateHook = std::function<void(TemplateElement&)>;

/// An element that makes a node. The hook gives the new node its components, before those of `class` are added.
struct TemplateTag {
    TemplateTag(std::string tag, TemplateHook build);
};

/// An element that makes no node but adds to the one it stands in, as a tween group does. The hook runs when that node
/// has all its components.
struct TemplateDirective {
    TemplateDirective(std::string tag, TemplateHook apply);
};

/// Attributes that any element may have, such as its rectangle. The hook runs for every element that makes a node, once
/// the node has its components and before its children exist. Lower orders run first.
struct TemplateAttributes {
    explicit TemplateAttributes(TemplateHook apply, int order = 0);
};

/// Attributes that an element has unless it gives its own, such as those of the theme's styles. The hook runs once for
/// each element of a template that makes a node, not for each instance.
struct TemplateDefaults {
    class Element {
    public:
        explicit Element(detail::ExpandedElement& source) : m_Source(source) {}

        const std::string& Tag() const;
        std::optional<std::string> Find(std::string_view attribute) const;
        void SetDefault(const std::string& attribute, const std::string& value);

    private:
        detail::ExpandedElement& m_Source;
    };

    explicit TemplateDefaults(void (*supply)(Element&));
};

/// Further spellings for the values of a type, such as the theme's colour names; tried before the type's own. The hook
/// gives false for text that is not one of them.
struct TemplateValues {
    TemplateValues(TypeGetter type, std::function<bool(TemplateElement&, std::string_view text, void* value)> parse);
};
