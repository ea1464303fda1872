/*
 * Checks the XML templates of the content and remembers what each check found, so that a later run
 * repeats only those whose ingredients changed. CheckTemplates passes each template file to a
 * TemplateChecker, which compares keys, with those of base templates folded in by recursion, and
 * checks where they differ. Errors, warnings and the files each template uses land in the shared
 * PackJob. Its text keys must be known beforehand, as the last step looks up the templates' keys
 * among them.
 */
#include "content/pack_job.h"

#include "base/format.h"
#include "base/strings.h"
#include "base/xml.h"
#include "content/template_rule.h"
#include "engine/io/files.h"
#include "engine/scene/engine.h"

#include <unordered_set>

namespace {

// A local static exists from the first call on, so TemplateRule objects may register from static
// initializers of other files, in whatever order those run.
std::multimap<std::string, TemplateRule::Check>& TemplateRules() {
    static std::multimap<std::string, TemplateRule::Check> rules;
    return rules;
}

bool IsTemplateFile(std::string_view path) { return IsAssetFile(path) && path.ends_with(".xml"); }

void CollectTemplateNames(const XmlElement& element, std::set<std::string>& names) {
    names.insert(element.Name);
    for (const XmlAttribute& attribute : element.Attributes) {
        // The value "Foo.Bar, Baz" gives the words Foo, Bar and Baz, and a word stays only if it
        // names a class. Element names go in unchecked, since KeyOf also tries them as base
        // templates.
        for (const std::string& word : SplitAny(attribute.Value, " .,", EmptyParts::Skip)) {
            if (FindClass(word)) names.insert(word);
        }
    }
    for (const XmlElement& child : element.Children) CollectTemplateNames(child, names);
}

class TemplateChecker {
public:
    explicit TemplateChecker(PackJob& job) : m_Job(job) {
        for (const auto& [path, file] : job.Files) {
            if (!IsAssetFile(path)) continue;
            m_PathsByName.emplace(ToLowerAscii(AssetNameOf(path)), path);
            if (path.ends_with(".theme")) m_ThemeStamps += file.Stamp;
        }
    }

    ~TemplateChecker() {
        if (m_IsMounted) Assets::Unmount("content");
    }

    /// Checks the template unless it is as it was, and gives its key.
    const std::string& Visit(const std::string& path) {
        CheckedTemplate& checked = m_Job.Memory.Templates[path];
        // Marking the path before any work ends the recursion when templates refer to each other
        // in a circle: the second visit gives the key as it stands.
        if (!m_Visited.insert(path).second) return checked.Key;

        // An empty key marks a template without an earlier result, so there are no names to build
        // a key from. A check may find other names, so the key is made again afterwards.
        if (checked.Key.empty() || checked.Key != KeyOf(path, checked)) {
            checked = Check(path);
            checked.Key = KeyOf(path, checked);
        }
        return checked.Key;
    }

private:
    /// The files that an asset's name may mean. A clip is named after its model: "1001:Idle".
    std::vector<std::string> Resolve(std::string_view name, bool isTemplate) const {
        std::vector<std::string> paths;
        const auto [first, last] = m_PathsByName.equal_range(ToLowerAscii(AssetNameOf(name.substr(0, name.find(':')))));
        for (auto entry = first; entry != last; ++entry) {
            if (IsTemplateFile(entry->second) == isTemplate) paths.push_back(entry->second);
        }
        return paths;
    }

    /// Also notes what the template uses.
    std::string KeyOf(const std::string& path, const CheckedTemplate& checked) {
        std::set<std::string> uses;
        std::string ingredients = m_Job.Files.at(path).Stamp + m_ThemeStamps;
        for (const std::string& name : checked.Names) {
            if (const TypeInfo* type = FindClass(name)) ingredients += m_Job.SignatureOf(*type);
            for (const std::string& base : Resolve(name, true)) {
                if (base == path || AssetNameOf(base) != name) continue;
                // The base's whole key goes in, not just its stamp, so a change reaches everything
                // built on it: if C builds on B and B on A, a new stamp for A changes all three
                // keys.
                ingredients += Visit(base);
                uses.insert(base);
            }
        }
        for (const bool isTemplate : {true, false}) {
            for (const std::string& name : isTemplate ? checked.Templates : checked.OtherAssets) {
                for (const std::string& used : Resolve(name, isTemplate)) {
                    ingredients += m_Job.Files.at(used).Stamp;
                    uses.insert(used);
                }
            }
        }
        m_Job.Uses[path] = std::move(uses);
        return PackKey(ingredients);
    }

    CheckedTemplate Check(const std::string& path) {
        // The engine and the mount are put off until here, so a run in which all keys match needs
        // neither.
        if (!Engine::Exists()) m_Engine.emplace(EngineOptions{.virtualClock = true});
        if (!std::exchange(m_IsMounted, true)) Assets::Mount(OpenAssetFiles(m_Job.Files));

        const std::string file = m_Job.Files.at(path).Location;
        const std::string xml = Files::Read(file);
        std::set<std::string> names;
        try {
            CollectTemplateNames(ParseXml(xml, file), names);
        } catch (const XmlError& error) {
            m_Job.Errors.emplace_back(error.what());
            return {};
        }

        const Template source(file, xml);
        const TemplateReport report = source.Check();
        m_Job.Errors.insert(m_Job.Errors.end(), report.Errors.begin(), report.Errors.end());
        for (const auto& [folder, check] : TemplateRules()) {
            // Rules see only templates that passed the general check. Folders match by prefix, so
            // a template under "ui/shop/" meets the rules for "ui/" as well as those for
            // "ui/shop/".
            if (!report.Errors.empty() || !path.starts_with(folder)) continue;
            for (const std::string& complaint : check(source))
                m_Job.Errors.push_back(Format("{0}:{1}: {2}", file, source.Source().Line, complaint));
        }

        CheckedTemplate checked{.Names = {names.begin(), names.end()}};
        for (const TemplateReport::Use& key : report.TextKeys) checked.TextKeys.emplace(key.Name, key.Where);
        for (const TemplateReport::Use& asset : report.Assets) {
            auto& list = asset.Type == TypeName<Template>() ? checked.Templates : checked.OtherAssets;
            if (std::ranges::find(list, asset.Name) == list.end()) list.push_back(asset.Name);
        }
        return checked;
    }

    PackJob& m_Job;
    std::multimap<std::string, std::string> m_PathsByName;
    std::string m_ThemeStamps;
    std::set<std::string> m_Visited;
    std::optional<Engine> m_Engine;
    bool m_IsMounted = false;
};

}  // namespace

TemplateRule::TemplateRule(std::string_view folder, Check check) { TemplateRules().emplace(folder, check); }

void CheckTemplates(PackJob& job) {
    std::erase_if(job.Memory.Templates, [&](const auto& entry) { return !job.Files.contains(entry.first); });

    TemplateChecker checker(job);
    for (const auto& [path, file] : job.Files) {
        if (IsTemplateFile(path)) checker.Visit(path);
    }

    const std::unordered_set<std::string_view> texts(job.Memory.TextKeys.begin(), job.Memory.TextKeys.end());
    // This goes through the templates that were not checked again too, since a text can vanish
    // while the template stays the same.
    for (const auto& [path, checked] : job.Memory.Templates) {
        for (const auto& [key, where] : checked.TextKeys) {
            if (key.empty()) continue;
            if (!texts.contains(key)) {
                job.Errors.push_back(Format("{0}: there is no text {1}", where, key));
            } else if (const auto lacking = job.Memory.TextsLacking.find(key);
                       lacking != job.Memory.TextsLacking.end()) {
                // A key handed to a base template is placed in the base; the window that shows it is named too.
                const std::string file = job.Files.contains(path) ? job.Files.at(path).Location.string() : path;
                // With `where` at "Base.xml:12" and the file "Shop.xml", the warning ends in ", on
                // Shop.xml"; with "Shop.xml:7" nothing is added.
                const std::string shownBy = where.starts_with(file) ? "" : ", on " + file;
                job.Warnings.push_back(
                    Format("{0}: warning: the text {1} has no {2}{3}", where, key, lacking->second, shownBy));
            }
        }
    }
}
