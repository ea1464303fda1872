/*
 * Reads table rows and texts from XML files as plain strings, and builds a record from each row to
 * find mistakes that the strings alone do not show. ReadTableSources first sets up a target for
 * each table, then reads the files and routes each to its target by name. Tables that share a
 * container also share a KeySpace, so a key used twice is caught across files. Errors are gathered
 * while the reading goes on.
 */
#include "content/table_source.h"

#include "base/format.h"
#include "base/strings.h"
#include "base/xml.h"
#include "data/loader/table_registry.h"
#include "data/text/text_records.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

/// The records read so far for one container, which several files may share.
struct KeySpace {
    TableBase Records;
    // Where each record came from, so that a duplicate key can name the earlier row.
    std::map<const void*, std::string> Origins;
};

struct SourceTarget {
    TableSource& Source;
    const RecordType& Type;
    KeySpace& Keys;
};

// The last value wins but the cell keeps its place: if the defaults set Grade to 1, a row's own 3
// replaces it there.
void SetSourceCell(TableSource::Cells& cells, const std::string& name, const std::string& value) {
    const auto found = std::ranges::find(cells, name, &TableSource::Cells::value_type::first);
    if (found == cells.end())
        cells.emplace_back(name, value);
    else
        found->second = value;
}

std::string SourceCell(const TableSource::Cells& cells, std::string_view name) {
    const auto found = std::ranges::find(cells, name, &TableSource::Cells::value_type::first);
    return found == cells.end() ? std::string() : found->second;
}

std::vector<fs::path> XmlFilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".xml") files.push_back(entry.path());
    }
    // A directory walk has no fixed order. Sorting keeps the order of the rows steady, and with it
    // which of two duplicates gets the blame.
    std::ranges::sort(files);
    return files;
}

/// One source file, and the complaints about it.
class TableSourceFile {
public:
    TableSourceFile(fs::path path, std::vector<std::string>& errors) : m_Path(std::move(path)), m_Errors(errors) {
        std::ifstream file(m_Path, std::ios::binary);
        try {
            Root = ParseXml(std::string(std::istreambuf_iterator<char>(file), {}), m_Path.string());
        } catch (const XmlError& error) {
            // After a parse error Root keeps no children, so ReadRows adds no rows.
            errors.emplace_back(error.what());
        }
    }

    void Refuse(int line, std::string_view why) { m_Errors.push_back(Format("{0}: {1}", Place(line), why)); }

    void ReadRows(const SourceTarget& target) {
        const bool isText = target.Type.Class.IsA(TypeOf<CTextBase>());
        TableSource::Cells defaults;
        for (const XmlElement& element : Root.Children) {
            const bool isDefaults = element.Name == "Defaults";
            if (!isDefaults && element.Name != (isText ? "Text" : "Row")) {
                Refuse(element.Line, Format("unknown element <{0}>", element.Name));
                continue;
            }

            // A row starts from the nearest Defaults above it. A second Defaults element replaces
            // the first outright: if the first sets Grade and the second only Speed, later rows
            // get no Grade.
            TableSource::Cells cells = isDefaults ? TableSource::Cells() : defaults;
            for (const XmlAttribute& attribute : element.Attributes)
                SetSourceCell(cells, attribute.Name, attribute.Value);
            if (isDefaults) {
                defaults = std::move(cells);
                continue;
            }

            // This comes before the check, so the borrowed English is tested against the language
            // columns too.
            if (isText) FillLanguages(cells, element.Line, target.Source);
            CheckRow(cells, element.Line, target);
            target.Source.Rows.push_back(std::move(cells));
        }
    }

    XmlElement Root;

private:
    std::string Place(int line) const { return Format("{0}:{1}", m_Path.string(), line); }

    void FillLanguages(TableSource::Cells& cells, int line, TableSource& source) {
        const std::string english = SourceCell(cells, "English");
        if (english.empty()) Refuse(line, "a text needs its English");
        std::vector<std::string> lacking;
        for (const char* language :
             {"Korean", "Japanese", "China_Simplified", "China_Traditional", "Spanish", "French"}) {
            const std::string given = SourceCell(cells, language);
            if (Trim(given).empty()) lacking.emplace_back(language);
            // Just an empty cell takes the English; one of spaces counts as lacking but is left as
            // it is.
            if (given.empty()) SetSourceCell(cells, language, english);
        }
        if (!lacking.empty()) source.Lacking[SourceCell(cells, "ID")] = std::move(lacking);
    }

    /// Builds the record as the game will, but forgives nothing.
    void CheckRow(const TableSource::Cells& cells, int line, const SourceTarget& target) {
        void* record = target.Keys.Records.NewRecord(target.Type);
        for (const auto& [name, value] : cells) {
            const Column* column = target.Type.FindColumn(name);
            // A bad cell does not end the loop, so one row can give several errors.
            try {
                if (!column)
                    Refuse(line, Format("{0} has no column {1}", target.Type.Name, name));
                else if (!column->Set(record, value) || IsBadDate(*column, value))
                    Refuse(line, Format("{0}: \"{1}\" is no {2}", name, value, column->Type->Name));
            } catch (const std::exception& error) {
                Refuse(line, Format("{0}: {1}", name, error.what()));
            }
        }

        const RecordKey key = target.Type.Key(record);
        const std::string id = SourceCell(cells, "ID");
        // Insert fails on a key already taken. If ID 7 stands at a.xml:5, a later row with the
        // same ID and key gives "7 has the same key as 7 at a.xml:5".
        if (target.Keys.Records.Insert(key, record))
            target.Keys.Origins[record] = Format("{0} at {1}", id, Place(line));
        else
            Refuse(line,
                   Format("{0} has the same key as {1}", id, target.Keys.Origins[target.Keys.Records.FindRecord(key)]));
    }

    // Lets an empty value and "0" through; any other text in a DateTime column has to parse.
    static bool IsBadDate(const Column& column, const std::string& value) {
        return column.Type == &TypeOf<DateTime>() && !value.empty() && value != "0" && !DateTime::Parse(value);
    }

    fs::path m_Path;
    std::vector<std::string>& m_Errors;
};

}  // namespace

TableSources ReadTableSources(const fs::path& content, const TableRegistry& registry,
                              const std::function<bool(const fs::path&)>& isWanted) {
    TableSources sources;
    std::map<const TableBase*, KeySpace> keySpaces;
    std::map<std::string, SourceTarget> targets;

    const auto expect = [&](const std::string& name, const RecordType& type, const TableBase* container) {
        sources.Tables[name].RowName = type.Name;
        // The target holds references into both maps, which works because adding to a std::map
        // does not move its entries.
        targets.emplace(name, SourceTarget{sources.Tables[name], type, keySpaces[container]});
    };
    for (const auto& [type, file] : registry.Files()) expect(file.Name(), *file.Records, file.Container);
    // TextSystem shares the key space of TextCharacter, so a key used in one is refused in the
    // other.
    expect("TextSystem", RecordTypeOf<CTextBase>(), registry.Find(TEMPLET_TYPE::TextCharacter)->Container);
    expect("TextNetwork", RecordTypeOf<CTextNetwork>(), nullptr);

    const auto read = [&](TableSourceFile& file, const std::string& name) {
        if (const auto target = targets.find(name); target != targets.end())
            file.ReadRows(target->second);
        else
            file.Refuse(file.Root.Line, "there is no table " + name);
    };
    for (const fs::path& path : XmlFilesUnder(content / "tables")) {
        if (isWanted && !isWanted(path)) continue;
        TableSourceFile file(path, sources.Errors);
        const std::string fileName = path.filename();
        // The name is cut at the first dot, so "Unit.xml" and "Unit.event.xml" both feed the table
        // "Unit".
        read(file, fileName.substr(0, fileName.find('.')));
    }
    for (const fs::path& path : XmlFilesUnder(content / "text")) {
        if (isWanted && !isWanted(path)) continue;
        TableSourceFile file(path, sources.Errors);
        // A text file picks its table by an attribute of its root; the file name has no say.
        read(file, file.Root.Attribute("table", "TextSystem"));
    }
    return sources;
}

TableSource ReadTableSource(const fs::path& file, const RecordType& type, std::vector<std::string>& errors) {
    TableSource source{std::string(type.Name)};
    // The key space is new for each call, so duplicates are looked for within this one file.
    KeySpace keys;
    TableSourceFile(file, errors).ReadRows({source, type, keys});
    return source;
}
