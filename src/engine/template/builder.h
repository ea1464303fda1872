#pragma once

#include "engine/template/expansion.h"
#include "engine/template/template.h"
#include "engine/template/template_element.h"

#include <deque>
#include <map>

// The second half of loading a template: nodes and components from expanded elements. Private to this folder.

namespace detail {

struct TemplateVocabulary {
    static TemplateVocabulary& Get();

    std::map<std::string, TemplateHook, std::less<>> Tags;
    std::map<std::string, TemplateHook, std::less<>> Directives;
    std::multimap<int, TemplateHook> Attributes;
    std::vector<std::pair<TypeGetter, std::function<bool(TemplateElement&, std::string_view, void*)>>> Values;
};

/// Builds one instance. The tree is made first; whatever refers to other nodes is deferred until all of it exists.
class TemplateBuilder {
public:
    explicit TemplateBuilder(bool isChecking) : m_IsChecking(isChecking) {}

    /// The root is left inactive.
    Handle<Node> Build(const Expansion& expansion, Handle<Node> parent);

    TemplateReport& Report() { return m_Report; }

private:
    friend class ::TemplateElement;

    /// Unwinds to the attribute or element being worked on, where it is reported.
    using Mistake = std::runtime_error;
    using Leaf = Visitor<const TypeInfo&, void*>;

    /// A member of one component, and the rest of the path that led to it.
    struct Target {
        Handle<Component> Owner;
        void* Object = nullptr;
        const Member* Found = nullptr;
        std::string Rest;
    };

    // builder.cpp: the tree.
    void BuildNode(const ExpandedElement& source, Handle<Node> parent, bool isRoot);
    void BuildTag(TemplateElement& element);
    void AddClasses(TemplateElement& element);
    Handle<Component> AddClass(TemplateElement& element, const std::string& name);
    void ApplyNodeAttributes(TemplateElement& element);
    void ApplyDirective(TemplateElement& directive);
    void ApplyMembers(TemplateElement& element, const std::vector<Component*>& components);
    void CheckRequired(const Component& component, const SourcePlace& where);
    void CheckUnderstood(const TemplateElement& element);

    void Error(const SourcePlace& where, std::string_view message);
    void Attempt(const SourcePlace& where, Visitor<> work);
    void Defer(const SourcePlace& where, std::function<void()> work);

    // binding.cpp: values, references and handlers.
    static Target FindMember(const std::vector<Component*>& components, std::string_view path, bool wantsHandler);
    static Target FindMember(ObjectRef record, std::string_view path);
    Target FindMemberAbove(Handle<Node> node, std::string_view path, bool wantsHandler) const;
    Handle<Node> FindNode(Handle<Node> from, std::string_view reference) const;
    void WriteMember(const Member& member, void* object, std::string_view rest, Leaf leaf);
    void WritePath(const TypeInfo& type, void* value, std::string_view path, Leaf leaf);
    void SetMember(TemplateElement& element, const Target& target, const ExpandedAttribute& attribute);
    /// Whether one of the references is to a node inside `from` that an element of this template makes.
    bool NamesWrittenNode(Handle<Node> from, std::string_view references) const;
    void SetValue(TemplateElement& element, const TypeInfo& type, void* value, std::string_view text);
    void SetContainer(TemplateElement& element, const TypeInfo& type, void* value, std::string_view text);
    void ApplySet(TemplateElement& set, const TypeInfo& type, void* value);
    void BindField(Handle<Node> node, std::string_view path);
    HandlerCall ResolveHandler(TemplateElement& element, std::string_view text, const TypeInfo* value);

    bool m_IsChecking;
    bool m_TreeExists = false;
    Handle<Node> m_Root;
    TemplateReport m_Report;
    std::deque<TemplateElement> m_Elements;
    std::deque<std::pair<SourcePlace, std::function<void()>>> m_Deferred;
    /// The components that the template named, as opposed to those the vocabulary made.
    std::vector<std::pair<Handle<Component>, SourcePlace>> m_Named;
};

}  // namespace detail
