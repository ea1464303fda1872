/*
 * Checks that the windows and nodes named by the tutorial tables exist in the interface templates,
 * and adds an error to the job for each that does not. The check walks the rows of the focus
 * tables and asks one TemplateNames, shared by all of them, about each name. That class reads a
 * template when it is first asked about and keeps its names, so a window used by many rows is
 * parsed once.
 */
#include "content/tutorial_checks.h"

#include "base/format.h"
#include "base/strings.h"
#include "base/xml.h"
#include "content/content_files.h"
#include "content/pack_job.h"
#include "data/loader/xml_parser.h"
#include "engine/io/files.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

namespace {

constexpr std::string_view FocusTables[] = {"TutorialActionTemplet", "TutorialMoveGroupTemplet"};

/// Roots that name no window: none, and the infiltrate board.
bool IsWindowRoot(std::string_view root) { return !root.empty() && root != "0" && root != "INFILTRATE_NODE"; }

/// Names that code gives at run time: the cells of a list take their data's number, and the strongest character's
/// marker becomes that character's.
bool IsNamedAtRunTime(std::string_view name) {
    // "12" passes, "12a" and an empty name do not.
    return name == "HIGHT_CHARACTER_BATTLE_POINT" ||
           (!name.empty() && std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; }));
}

// Knows every interface template by its asset name from the start, but collects node names on
// demand. It keeps a reference to the job, which must outlive it.
class TemplateNames {
public:
    explicit TemplateNames(const PackJob& job) : m_Job(job) {
        for (const auto& [path, file] : job.Files) {
            if (IsAssetFile(path) && path.starts_with("ui/") && path.ends_with(".xml"))
                m_Paths.emplace(AssetNameOf(path), path);
        }
    }

    bool HasTemplate(const std::string& name) const { return m_Paths.contains(name); }

    /// Whether the template, or one it is built of, has a node of that name.
    bool HasNode(const std::string& window, const std::string& name) {
        const Names& names = NamesOf(window);
        if (names.plain.contains(name)) return true;
        // A pattern has to match the whole name, not a part of it.
        return std::ranges::any_of(names.patterns,
                                   [&](const std::regex& pattern) { return std::regex_match(name, pattern); });
    }

private:
    struct Names {
        std::set<std::string> plain;
        std::vector<std::regex> patterns;  ///< Names with a repeat's or a parameter's placeholder.
    };

    const Names& NamesOf(const std::string& templateName) {
        if (const auto found = m_Names.find(templateName); found != m_Names.end()) return found->second;
        // The entry is made before the file is read, so templates that lead back to each other
        // find it and the recursion ends. References into a std::map stay valid while the nested
        // calls add entries of their own.
        Names& names = m_Names[templateName];
        const auto path = m_Paths.find(templateName);
        if (path == m_Paths.end()) return names;
        try {
            const std::string file = m_Job.Files.at(path->second).Location.string();
            // A file that does not parse throws here, before any name is added, and its entry
            // stays empty.
            const XmlElement root = ParseXml(Files::Read(file), file);
            names.plain.insert(templateName);
            Collect(root, templateName, names);
        } catch (const XmlError&) {
            // The template check reports it.
        }
        return m_Names[templateName];
    }

    void Add(const std::string& name, Names& names) {
        if (name.find('{') == std::string::npos) {
            names.plain.insert(name);
            return;
        }
        static const std::regex placeholder(R"(\{[^}]*\})");
        // Each placeholder may stand for any text, even none: "Slot{0}" becomes "Slot.*", which
        // matches "Slot12" and "Slot".
        names.patterns.emplace_back(std::regex_replace(name, placeholder, ".*"));
    }

    void Collect(const XmlElement& element, const std::string& owner, Names& names) {
        // A node goes by its name attribute, else by the first word of its field, else by its tag.
        if (const std::string* name = element.FindAttribute("name"))
            Add(*name, names);
        else if (const std::string* field = element.FindAttribute("field"))
            Add(Split(*field, ' ', EmptyParts::Skip).front(), names);
        else
            Add(element.Name, names);
        // An element that is another template brings that template's nodes along.
        if (element.Name != owner && m_Paths.contains(element.Name)) {
            const Names& inner = NamesOf(element.Name);
            Names& mine = m_Names[owner];
            // Copied rather than linked, so that one lookup in the owner's entry covers all that
            // it is built of.
            mine.plain.insert(inner.plain.begin(), inner.plain.end());
            mine.patterns.insert(mine.patterns.end(), inner.patterns.begin(), inner.patterns.end());
        }
        for (const XmlElement& child : element.Children) Collect(child, owner, m_Names[owner]);
    }

    const PackJob& m_Job;
    std::map<std::string, std::string> m_Paths;
    std::map<std::string, Names> m_Names;
};

}  // namespace

void CheckTutorialFocusPaths(PackJob& job) {
    TemplateNames templates(job);
    for (const auto& [path, file] : job.Files) {
        if (!path.starts_with("tables/") || !path.ends_with(".xml")) continue;
        if (std::ranges::find(FocusTables, AssetNameOf(path.substr(path.rfind('/') + 1))) == std::end(FocusTables))
            continue;
        const std::string location = file.Location.string();
        XmlElement table;
        try {
            table = ParseXml(Files::Read(location), location);
        } catch (const XmlError&) {
            continue;  // the table check reports it
        }
        // Defaults belong to one table and start empty for the next.
        std::map<std::string, std::string> defaults;
        for (const XmlElement& row : table.Children) {
            // The row's own attribute wins, even when it is empty; then the default, then an empty
            // string.
            const auto value = [&](std::string_view name) -> std::string {
                if (const std::string* own = row.FindAttribute(name)) return *own;
                const auto fallback = defaults.find(std::string(name));
                return fallback == defaults.end() ? std::string() : fallback->second;
            };
            if (row.Name == "Defaults") {
                // These hold for the rows below. A second Defaults element replaces the attributes
                // it repeats and leaves the others standing.
                for (const XmlAttribute& attribute : row.Attributes) defaults[attribute.Name] = attribute.Value;
                continue;
            }
            const std::string root = value("FocusRootUI");
            if (row.Name != "Row" || !IsWindowRoot(root)) continue;
            const std::string where = Format("{0}:{1}: the tutorial action {2}", location, row.Line, value("ID"));
            if (!templates.HasTemplate(root)) {
                job.Errors.push_back(Format("{0} focuses on the window {1}, which has no template", where, root));
                // One error for the missing window is enough; without this, each of its nodes
                // would be reported too.
                continue;
            }
            // Each name is looked up by itself, anywhere in the window, so nesting is not
            // compared. Of "Panel, 3, OkButton", the 3 is passed over and the other two must
            // exist.
            for (std::string name : Split(value("FocusTargetUI"), ',', EmptyParts::Skip)) {
                name = std::string(Trim(name));
                if (IsNamedAtRunTime(name) || templates.HasNode(root, name)) continue;
                job.Errors.push_back(
                    Format("{0} looks for {1} in the window {2}, which has no node of that name", where, name, root));
            }
        }
    }
}
