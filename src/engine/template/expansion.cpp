/*
 * Expands a parsed template into a plain element tree, with its base templates, parameters,
 * repeats, conditions, slots and overrides worked out. ExpandTemplate and ExpandElement call each
 * other through Derive whenever a tag names another template, and m_Open holds the templates being
 * expanded, innermost last. Run then closes the remaining slots and supplies default attributes.
 * Expand keeps the result in the template's data, so later calls reuse it, and seals the tree for
 * quick lookups. Mistakes are collected as text and do not stop the expansion.
 */
#include "engine/template/expansion.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "engine/template/template.h"
#include "engine/template/template_element.h"

#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace detail {
namespace {

/// A parameter that was neither given nor has a default is there without a value.
using TemplateVariables = std::map<std::string, std::optional<std::string>, std::less<>>;
using SlotContents = std::map<std::string, std::vector<ExpandedElement>>;

/// Braces around anything but a variable stay, so that "{0}" can be written.
std::string SubstituteVariables(std::string text, const TemplateVariables& variables) {
    if (text.find('{') == text.npos) return text;
    // Variables are replaced one after another in the order of their names, so a value may bring
    // in a variable that sorts later: with a = "{b}" and b = "2", "{a}" becomes "{b}" and then
    // "2".
    for (const auto& [name, value] : variables) text = Replace(text, "{" + name + "}", value.value_or(""));
    return text;
}

// True only if the text is nothing but one valueless variable. With x unset, the attribute value
// "{x}" makes ExpandElement drop the attribute, while "a{x}" stays and becomes "a".
bool IsUnsetVariable(std::string_view text, const TemplateVariables& variables) {
    if (!text.starts_with('{') || !text.ends_with('}')) return false;
    const auto found = variables.find(text.substr(1, text.size() - 2));
    return found != variables.end() && !found->second;
}

// An absent attribute gives nullopt and an empty one gives "". ExpandTemplate needs the
// difference: a parameter passed as "" does not fall back to its default.
std::optional<std::string> RemoveAttribute(ExpandedElement& element, std::string_view name) {
    const auto found = std::ranges::find(element.Attributes, name, &ExpandedAttribute::Name);
    if (found == element.Attributes.end()) return std::nullopt;
    std::string value = std::move(found->Value);
    element.Attributes.erase(found);
    return value;
}

/// Takes the attributes and text of `user`, which is spent on them.
void MergeAttributes(ExpandedElement& base, ExpandedElement& user) {
    // The user's value replaces the base's, except that class and field add up with the base's
    // words first: "Panel" and "Wide" become "Panel Wide".
    for (ExpandedAttribute& attribute : user.Attributes) {
        const std::optional<std::string> old = RemoveAttribute(base, attribute.Name);
        if (old && (attribute.Name == "class" || attribute.Name == "field")) attribute.Value.insert(0, *old + " ");
        base.Attributes.push_back(std::move(attribute));
    }
    user.Attributes.clear();
    if (!user.Text.empty()) base.Text = std::move(user.Text);
}

/// A slot that gets nothing shows its own children; with `keepOpen` it stays a slot, for the next template to fill.
void FillSlots(ExpandedElement& element, SlotContents& contents, bool keepOpen) {
    std::vector<ExpandedElement> children;
    for (ExpandedElement& child : element.Children) {
        const ExpandedAttribute* name = child.Find("name");
        // Extracting removes the entry, so only the first slot of a name is filled, and what is
        // left in `contents` afterwards found no slot. A slot without a name goes by "".
        auto given = child.Tag == "Slot" ? contents.extract(name ? name->Value : "") : SlotContents::node_type();
        if (given) {
            // Given children are not searched, so a Slot among them stays for a later call.
            std::ranges::move(given.mapped(), std::back_inserter(children));
            continue;
        }

        FillSlots(child, contents, keepOpen);
        if (child.Tag == "Slot" && !keepOpen)
            std::ranges::move(child.Children, std::back_inserter(children));
        else
            children.push_back(std::move(child));
    }
    element.Children = std::move(children);
}

/// Each name of the path may lie at any depth below the one before.
ExpandedElement* FindExpanded(ExpandedElement& element, std::string_view path) {
    // For "List/Title", Title may be anywhere below a List. If that List has none, the search goes
    // on with the whole path below it and then in its siblings. A Slot never matches by itself but
    // is searched, while a directive without a name is skipped with all it contains. The pointer
    // returned lasts only until the list that holds the element changes.
    const size_t slash = path.find('/');
    for (ExpandedElement& child : element.Children) {
        if (IsTemplateDirective(child.Tag) && !child.Find("name")) continue;
        if (child.Tag != "Slot" && child.NodeName() == path.substr(0, slash)) {
            if (slash == path.npos) return &child;
            if (ExpandedElement* found = FindExpanded(child, path.substr(slash + 1))) return found;
        }
        if (ExpandedElement* found = FindExpanded(child, path)) return found;
    }
    return nullptr;
}

void RemoveExpanded(ExpandedElement& element, const ExpandedElement* target) {
    for (auto child = element.Children.begin(); child != element.Children.end(); ++child) {
        if (&*child == target) {
            element.Children.erase(child);
            // Must stop here: the next sibling has moved to the target's address and would be
            // erased as well.
            return;
        }
        RemoveExpanded(*child, target);
    }
}

// A static inside a function exists from its first use, so TemplateDefaults objects can register
// during static initialization, whichever source file is initialized first.
std::vector<void (*)(TemplateDefaults::Element&)>& DefaultSuppliers() {
    static std::vector<void (*)(TemplateDefaults::Element&)> suppliers;
    return suppliers;
}

void SupplyDefaults(ExpandedElement& source) {
    if (IsTemplateDirective(source.Tag)) return;

    TemplateDefaults::Element element(source);
    for (const auto supply : DefaultSuppliers()) supply(element);
    for (ExpandedElement& child : source.Children) SupplyDefaults(child);
}

class TemplateExpander {
public:
    Expansion Run(const TemplateData& data) {
        // The outermost template has no user, so its parameters take their defaults or stay unset.
        ExpandedElement user;
        ExpandedElement root = ExpandTemplate(data, user);
        SlotContents nothing;
        // Slots still open here can no longer be filled and give way to their own children.
        // Defaults follow, so that they reach those children too.
        FillSlots(root, nothing, false);
        SupplyDefaults(root);
        return {std::move(root), std::move(m_Errors)};
    }

private:
    static constexpr int MaxElements = 20'000;

    void Error(const SourcePlace& where, std::string_view message) {
        m_Errors.push_back(fmt::format("{}: {}", where.Text(), message));
    }

    // Names the file of the innermost open template, so it is right only while that template is on
    // m_Open.
    SourcePlace Where(int line) const { return {m_Open.back()->KeptFile, line}; }

    /// Takes the parameters out of `user`'s attributes.
    ExpandedElement ExpandTemplate(const TemplateData& data, ExpandedElement& user) {
        m_Open.push_back(&data);
        TemplateVariables variables;
        for (const XmlElement* parameter : data.Root.ChildrenNamed("Param")) {
            const std::string name = parameter->Attribute("name");
            if (name.empty()) Error(Where(parameter->Line), "<Param> needs a name");
            // Taken out of the user's attributes, because Derive later merges what remains there
            // into the base's root element.
            std::optional<std::string>& value = variables[name] = RemoveAttribute(user, name);
            if (const std::string* fallback = parameter->FindAttribute("default"); fallback && !value)
                value = *fallback;
        }

        ExpandedElement root = ExpandElement(data.Root, variables, true, false);
        // If the root itself came from a base template, this replaces the name of that base.
        root.TemplateName = data.Name;
        m_Open.pop_back();
        return root;
    }

    /// Within a template its own name means the element or class of that name, which also ends any cycle.
    Asset<Template> FindBase(const std::string& tag) {
        // Asked before the cache, which may well hold a template that is now open. If A uses B and
        // B uses A, the inner A is treated as a plain element and the expansion ends.
        if (std::ranges::any_of(m_Open, [&](const TemplateData* open) { return open->Name == tag; })) return {};
        // A window names the same few dozen tags thousands of times.
        const auto known = m_Bases.find(tag);
        if (known != m_Bases.end()) return known->second;
        Asset<Template> base = Assets::Find<Template>(tag);
        if (base && base->Name() != tag) base = nullptr;
        if (base) KeepTemplate(*base);
        // A tag that names no template is remembered too, as null.
        m_Bases.emplace(tag, base);
        return base;
    }

    ExpandedElement ExpandElement(const XmlElement& xml, const TemplateVariables& variables, bool isRoot, bool isData) {
        ExpandedElement element{xml.Name, SubstituteVariables(std::string(Trim(xml.Text)), variables), Where(xml.Line)};
        for (const auto& [name, value, line] : xml.Attributes) {
            // ExpandRepeats has dealt with these two for every element but the root, which does
            // not pass through it and so keeps them as ordinary attributes.
            if (!isRoot && (name == "repeat" || name == "if")) continue;
            // The first value wins. An attribute whose variable is unset is left out rather than
            // set to "", so a base template's own value survives the merge.
            if (element.Find(name))
                Error(Where(line), fmt::format("\"{}\" is given twice", name));
            else if (!IsUnsetVariable(value, variables))
                element.Attributes.push_back({name, SubstituteVariables(value, variables), Where(line)});
        }

        // Everything below a directive is data as well, so no tag in there is looked up as a
        // template.
        isData = isData || IsTemplateDirective(xml.Name);
        for (const XmlElement& child : xml.Children)
            if (!isRoot || child.Name != "Param") ExpandRepeats(child, variables, isData, element.Children);

        if (isData || xml.Name == "Slot" || xml.Name == "Override") return element;
        const Asset<Template> base = FindBase(xml.Name);
        // The children were expanded above with this template's variables; the base gets a set of
        // its own.
        return base ? Derive(base->Data(), std::move(element), isRoot) : std::move(element);
    }

    // The variables are taken by value, so i, n and item are seen inside this element but not by
    // its siblings, and an inner repeat hides the outer i and n.
    void ExpandRepeats(const XmlElement& xml, TemplateVariables variables, bool isData,
                       std::vector<ExpandedElement>& siblings) {
        const auto expandOnce = [&] {
            // The count covers the whole run, including elements left out by their condition.
            // Comparing with == reports the limit once; from then on every call returns false,
            // which ends the loop below.
            if (++m_Count == MaxElements) Error(Where(xml.Line), "Too many elements");
            if (m_Count >= MaxElements) return false;
            // Worked out anew for each pass, so the condition may use {i} or {item}. Only "" and
            // "false" leave the element out; "0" counts as true.
            const std::string condition = SubstituteVariables(xml.Attribute("if", "true"), variables);
            if (!condition.empty() && condition != "false")
                siblings.push_back(ExpandElement(xml, variables, false, isData));
            return true;
        };

        if (!xml.FindAttribute("repeat")) {
            expandOnce();
            return;
        }

        const std::string repeat = SubstituteVariables(xml.Attribute("repeat"), variables);
        const std::vector<std::string> items = Split(repeat, ',', EmptyParts::Skip);
        const std::optional<int> number = ParseInt(repeat);
        // "3" is a count and "a, b" a list; "-1" fails as a negative count, and "abc" because it
        // has no comma. A count of 0 is valid and makes nothing.
        if (number ? *number < 0 : !Contains(repeat, ","))
            return Error(Where(xml.Line), fmt::format("repeat=\"{}\" is neither a count nor a list", repeat));

        // For "a, b" the passes have i=0, n=1, item=a and then i=1, n=2, item=b. A count leaves
        // item alone, so that of an outer list stays visible.
        for (int i = 0; i < number.value_or(static_cast<int>(items.size())); ++i) {
            variables["i"] = std::to_string(i);
            variables["n"] = std::to_string(i + 1);
            if (!number) variables["item"] = std::string(Trim(items[static_cast<size_t>(i)]));
            if (!expandOnce()) return;
        }
    }

    ExpandedElement Derive(const TemplateData& data, ExpandedElement user, bool isRoot) {
        ExpandedElement base = ExpandTemplate(data, user);
        base.Where = user.Where;
        // Lets NodeName name the node after the field, unless the user gives a name, which the
        // merge puts in. This has to come before the merge, which empties the user's attributes.
        if (user.Find("field")) RemoveAttribute(base, "name");
        MergeAttributes(base, user);

        SlotContents contents;
        std::vector<ExpandedElement> additions;
        for (ExpandedElement& child : user.Children) {
            const std::optional<std::string> slot = RemoveAttribute(child, "slot");
            // Overrides and directives without a slot attribute concern the base's root and are
            // held back until the slots are filled; everything else is slot content.
            const bool isForRoot = !slot && (child.Tag == "Override" || IsTemplateDirective(child.Tag));
            (isForRoot ? additions : contents[slot.value_or("")]).push_back(std::move(child));
        }

        // When the base is the root of another template, its unfilled slots stay open for the
        // users of that one.
        FillSlots(base, contents, isRoot);
        // What found no slot is appended to the root. That is normal for children without a slot
        // name, and reported for a named slot that does not exist.
        for (auto& [slot, children] : contents) {
            if (!slot.empty()) Error(children[0].Where, fmt::format("{} has no slot \"{}\"", data.Name, slot));
            std::ranges::move(children, std::back_inserter(base.Children));
        }
        // Done last and in written order, so an override can also reach what was put into the
        // slots.
        for (ExpandedElement& addition : additions) {
            if (addition.Tag == "Override")
                Override(base, std::move(addition));
            else
                base.Children.push_back(std::move(addition));
        }
        return base;
    }

    void Override(ExpandedElement& base, ExpandedElement change) {
        const std::string path = RemoveAttribute(change, "target").value_or("");
        ExpandedElement* target = FindExpanded(base, path);
        if (!target) return Error(change.Where, fmt::format("{} has no \"{}\" to override", base.TemplateName, path));
        // Taken off even if it is not "true", so that it never ends up among the target's
        // attributes.
        if (RemoveAttribute(change, "remove") == "true") return RemoveExpanded(base, target);

        // Binding it to one more field does not rename it.
        if (!target->Find("name") && !IsTemplateDirective(target->Tag))
            target->Attributes.push_back({"name", target->NodeName(), target->Where});
        MergeAttributes(*target, change);
        // Children of the override are added after those the target has; they replace none.
        std::ranges::move(change.Children, std::back_inserter(target->Children));
    }

    std::vector<const TemplateData*> m_Open;
    std::vector<std::string> m_Errors;
    int m_Count = 0;
    std::map<std::string, Asset<Template>, std::less<>> m_Bases;
};

// Keeps the low six bits, so different characters can share a bit: 'a' is 97 and '!' is 33, and
// both give bit 33. That costs a needless search but never hides an attribute.
uint64_t LetterBit(char letter) { return uint64_t(1) << (static_cast<unsigned char>(letter) & 63); }

/// Nothing changes an element after its expansion: what it is asked for most is worked out once.
void Seal(ExpandedElement& element) {
    // Sets one bit even for an element without attributes, because Letters equal to 0 tells Find
    // that the element is not sealed and must be searched.
    element.Letters = LetterBit('\0');
    for (const ExpandedAttribute& attribute : element.Attributes)
        if (!attribute.Name.empty()) element.Letters |= LetterBit(attribute.Name[0]);
    element.IsDirective = IsTemplateDirective(element.Tag);
    for (ExpandedElement& child : element.Children) Seal(child);
}

}  // namespace

const ExpandedAttribute* ExpandedElement::Find(std::string_view name) const {
    // Asked for every attribute that the vocabulary knows, most of them absent: the first letter settles most.
    if (name.empty() || (Letters != 0 && !(Letters & LetterBit(name[0])))) return nullptr;
    for (const ExpandedAttribute& attribute : Attributes) {
        const std::string& written = attribute.Name;
        if (written.size() == name.size() && !name.empty() && written[0] == name[0] && written == name)
            return &attribute;
    }
    return nullptr;
}

std::vector<std::string> ExpandedElement::Words(std::string_view name) const {
    const ExpandedAttribute* attribute = Find(name);
    return attribute ? SplitAny(attribute->Value, AsciiBlanks, EmptyParts::Skip) : std::vector<std::string>();
}

// The name comes from the first of these that is present: the name attribute, the last field, the
// last class if the element came from no template, the template's name, the tag. For
// field="Menu.Items[2]" the part after the last dot is "Items[2]", and cutting at the bracket
// gives "Items". Without a dot, rfind gives npos, and adding 1 wraps to 0, which keeps the whole
// word.
std::string ExpandedElement::NodeName() const {
    if (const ExpandedAttribute* name = Find("name")) return name->Value;
    if (const std::vector<std::string> fields = Words("field"); !fields.empty()) {
        const std::string member = fields.back().substr(fields.back().rfind('.') + 1);
        return member.substr(0, member.find('['));
    }
    if (const std::vector<std::string> classes = Words("class"); !classes.empty() && TemplateName.empty())
        return classes.back();
    return TemplateName.empty() ? Tag : TemplateName;
}

std::string SourcePlace::Text() const { return File ? fmt::format("{}:{}", *File, Line) : std::string(); }

const std::string* KeepFileName(std::string_view file) {
    // A few thousand names at most, each asked for once a template; templates may be checked on several threads.
    static std::mutex lock;
    // Never deleted, so the pointers handed out stay good until the program ends. Adding to a set
    // does not move the strings already in it.
    static std::set<std::string, std::less<>>& names = *new std::set<std::string, std::less<>>;
    const std::scoped_lock held(lock);
    const auto found = names.find(file);
    return &*(found != names.end() ? found : names.emplace(file).first);
}

const Expansion& Expand(TemplateData& data) {
    if (!data.Expanded) {
        data.Expanded = TemplateExpander().Run(data);
        ExpandedElement& root = data.Expanded->Root;
        // Has to come before Seal, which records the first letters of the attributes; Find would
        // miss a name added later.
        if (!root.Find("name")) root.Attributes.push_back({"name", data.Name, root.Where});
        Seal(root);
    }
    return *data.Expanded;
}

}  // namespace detail

TemplateDefaults::TemplateDefaults(void (*supply)(Element&)) { detail::DefaultSuppliers().push_back(supply); }

const std::string& TemplateDefaults::Element::Tag() const { return m_Source.Tag; }

std::optional<std::string> TemplateDefaults::Element::Find(std::string_view attribute) const {
    const detail::ExpandedAttribute* found = m_Source.Find(attribute);
    return found ? std::optional(found->Value) : std::nullopt;
}

// An attribute that is present stays, even if it is empty, and so does a default set by an earlier
// supplier. It takes the element's place in the source, having none of its own.
void TemplateDefaults::Element::SetDefault(const std::string& attribute, const std::string& value) {
    if (!m_Source.Find(attribute)) m_Source.Attributes.push_back({attribute, value, m_Source.Where});
}
