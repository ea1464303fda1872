/*
 * Plans the bundles of tables, texts and scenario scripts, reading only the sources that have to
 * be read again. `PlanTables` gathers tables into families, digests each family's classes and
 * files into one key and plans a bundle for each table and form under it. Those plans share a
 * `TableSources` that is filled after they are made, so their `Gather` must wait until then.
 * Scenario scripts are read apart, while they are planned.
 */
#include "content/pack_job.h"

#include "base/strings.h"
#include "content/table_writer.h"
#include "data/dungeons/story_tables.h"
#include "data/loader/file_gathering.h"
#include "data/loader/table_loader.h"
#include "data/loader/table_registry.h"

namespace {

constexpr TableForm BothTableForms[] = {TableForm::Xml, TableForm::Binary};

/// Tables whose keys must not collide, and which are therefore read together.
struct TableFamily {
    std::vector<std::string> Tables;
    std::vector<std::filesystem::path> Sources;
    // The signatures of the record classes, then the stamps of the source files. Its digest is the
    // key of every bundle of the family, so one changed file makes them all stale.
    std::string Ingredients;
};

std::string ArchivePathOf(std::string_view table, TableForm form) {
    return Replace(TableAssetPath(table, form), "Assets/", "");
}

// Needs every text table in `sources`, as `at` throws for one that is absent. It is therefore
// called only when the texts' key has changed, which has all their files read.
void RememberTexts(PackMemory& memory, const TableFamily& texts, const TableSources& sources) {
    memory.TextsKey = PackKey(texts.Ingredients);
    memory.NetworkTexts = WriteTable(sources.Tables.at("TextNetwork"), TableForm::Xml);
    memory.TextKeys.clear();
    memory.TextsLacking.clear();

    std::vector<std::string> tables = texts.Tables;
    // The network texts get no bundle planned by this name, but their keys count like the others.
    tables.push_back("TextNetwork");
    for (const std::string& table : tables) {
        for (const TableSource::Cells& row : sources.Tables.at(table).Rows) {
            const auto id = std::ranges::find_if(row, [](const auto& cell) { return cell.first == "ID"; });
            if (id != row.end()) memory.TextKeys.push_back(id->second);
        }
        for (const auto& [key, languages] : sources.Tables.at(table).Lacking) {
            std::string lacking;
            // Goes by the order of `WindowLanguages`, not that of the source: a key that lacks
            // French and Korean gives "Korean, French". Other languages are passed over, and a key
            // that lacks none of these gets no entry.
            for (const std::string_view language : WindowLanguages) {
                if (std::ranges::find(languages, language) != languages.end())
                    lacking += (lacking.empty() ? "" : ", ") + std::string(language);
            }
            if (!lacking.empty()) memory.TextsLacking[key] = std::move(lacking);
        }
    }
}

// Scripts are grouped anew for each form, because the two forms name their bundles differently and
// several scripts may share one.
void PlanScenarios(PackJob& job) {
    const RecordType& type = RecordTypeOf<CScenarioActionTemplet>();
    const auto bundleOf = [](const std::string& name, TableForm form) {
        return ToLowerAscii(form == TableForm::Xml ? "Templet/Scenario/" + name
                                                   : StoryTables::ScenarioBundleName(name));
    };

    for (const TableForm form : BothTableForms) {
        std::map<std::string, ContentFiles> scriptsByBundle;
        for (const auto& [path, file] : job.Files) {
            if (path.starts_with("scenario/")) scriptsByBundle[bundleOf(AssetNameOf(path), form)][path] = file;
        }

        for (const auto& [bundle, scripts] : scriptsByBundle) {
            std::string ingredients = job.SignatureOf(type.Class);
            // The scripts come in path order from their map, so unchanged files give the same key
            // in each run.
            for (const auto& [path, file] : scripts) ingredients += file.Stamp;
            BundlePlan& plan = job.Plans[bundle] = {PackKey(ingredients)};
            // The plan stays, with its key but no `Gather`, and the scripts are not read.
            if (job.IsPacked(bundle, plan.Key)) continue;

            ArchiveFiles files;
            for (const auto& [path, file] : scripts) {
                files[ArchivePathOf("Scenario/" + AssetNameOf(path), form)] =
                    WriteTable(ReadTableSource(file.Location, type, job.Errors), form);
            }
            // The files are already written at this point, so that mistakes in a script reach
            // `job.Errors` during planning, before anyone calls this.
            plan.Gather = [files] { return files; };
        }
    }
}

}  // namespace

void PlanTables(PackJob& job) {
    const TableRegistry& registry = TableLoader::Instance().Registry();

    // By container. All texts are one family, since any file of text/ may hold any of their tables.
    std::map<const TableBase*, TableFamily> families;
    // What is remembered of the texts changes with this word, so that a new kind of it reads them again.
    TableFamily& texts = families[nullptr] = {.Tables = {"TextSystem"}, .Ingredients = "keys, every language lacking"};
    // These pointers stay valid while more families are added, since a `std::map` does not move
    // its elements.
    std::map<std::string, TableFamily*> familyOf{{"TextSystem", &texts}, {"TextNetwork", &texts}};
    for (const auto& [type, file] : registry.Files()) {
        // A text class joins the texts whatever its container is. Other tables share a family when
        // they share a container.
        TableFamily& family = file.Records->Class.IsA(TypeOf<CTextBase>()) ? texts : families[file.Container];
        family.Tables.push_back(file.Name());
        family.Ingredients += job.SignatureOf(file.Records->Class);
        familyOf[file.Name()] = &family;
    }

    std::set<std::filesystem::path> wanted;
    for (const auto& [path, file] : job.Files) {
        if (!path.starts_with("tables/") && !path.starts_with("text/")) continue;

        // The name of a file in text/ does not tell its tables, so "TextSystem" stands for the
        // whole family. A file in tables/ is found by its own name.
        const auto family = familyOf.find(path.starts_with("text/") ? "TextSystem" : AssetNameOf(path));
        if (family == familyOf.end()) {
            wanted.insert(file.Location);  // to be refused
            continue;
        }
        family->second->Sources.push_back(file.Location);
        family->second->Ingredients += file.Stamp;
    }

    // Still empty while the plans are made. They hold it by shared pointer, which keeps it alive
    // after this function returns.
    const auto sources = std::make_shared<TableSources>();
    // Taken after all stamps are in and before `RememberTexts` overwrites the remembered key.
    const bool haveTextsChanged = job.Memory.TextsKey != PackKey(texts.Ingredients);
    for (const auto& [container, family] : families) {
        const std::string key = PackKey(family.Ingredients);
        // The texts can need reading even when all their bundles are packed, because what is
        // remembered of them has a key of its own.
        bool isStale = &family == &texts && haveTextsChanged;
        for (const std::string& table : family.Tables) {
            for (const TableForm form : BothTableForms) {
                const std::string bundle = TableBundleName(table, form);
                // One stale bundle is enough to have the whole family read, since keys must be
                // compared across all its tables.
                isStale |= !job.IsPacked(bundle, key);
                // The capture copies the table's name and the shared pointer, because `families`
                // is gone by the time this is called.
                job.Plans[bundle] = {
                    key, [=] {
                        return ArchiveFiles{{ArchivePathOf(table, form), WriteTable(sources->Tables.at(table), form)}};
                    }};
            }
        }
        if (isStale) wanted.insert(family.Sources.begin(), family.Sources.end());
    }

    *sources = ReadTableSources(job.Content, registry, [&](const auto& file) { return wanted.contains(file); });
    job.Errors.insert(job.Errors.end(), sources->Errors.begin(), sources->Errors.end());
    if (haveTextsChanged) RememberTexts(job.Memory, texts, *sources);

    PlanScenarios(job);
}
