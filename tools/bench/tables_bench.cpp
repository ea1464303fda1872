// unity: off
#include "base/format.h"
#include "bench/benchmark.h"
#include "content/memory_table_store.h"
#include "content/table_writer.h"
#include "data/loader/table_loader.h"
#include "data/loader/table_registry.h"
#include "engine/log.h"
#include "engine/scene/engine.h"

#include <pugixml.hpp>

#include <chrono>
#include <limits>
#include <optional>
#include <random>

#include <malloc.h>
#include <sys/resource.h>

namespace {

constexpr int RowCount = 100'000;
constexpr int WantedColumns = 30;
/// A shared machine slows a short read by as much as half at times, so a figure is the best of many.
constexpr int Rounds = 11;

/// One column for each member and slot. Setters have formats of their own, which cannot be made up here.
std::vector<const Column*> PlainColumns(const RecordType& type) {
    std::map<std::pair<const Member*, int>, const Column*> columns;
    for (const Column& column : type.Columns()) {
        if (column.Source->IsField()) columns[{column.Source, column.Slot}] = &column;
    }

    std::vector<const Column*> list;
    for (const auto& [member, column] : columns) list.push_back(column);
    return list;
}

/// The game's record class, keyed by a number, whose width is nearest to the wanted one.
const RecordType& ChooseRecordType() {
    const auto distance = [](const RecordType& type) {
        return std::abs(int(PlainColumns(type).size()) - WantedColumns);
    };

    const RecordType* best = &RecordTypeOf<CEmoticonTemplet>();
    for (const auto& [type, file] : TableLoader::Instance().Registry().Files()) {
        const Column* id = file.Records->FindColumn("ID");
        if (id && id->Type->Kind == TypeKind::Int32 && distance(*file.Records) < distance(*best)) best = file.Records;
    }
    return *best;
}

std::string MakeCell(const TypeInfo& type, std::mt19937& random) {
    switch (type.Kind) {
        case TypeKind::Bool: return random() % 2 ? "True" : "False";
        case TypeKind::UInt8: return std::to_string(random() % 100);
        case TypeKind::Float: return Format("{0}.5", random() % 10);
        case TypeKind::String: return Format("Image_{0}", random() % 1000);
        case TypeKind::Enum:
            return std::string(type.Enum->Enumerators()[random() % type.Enum->Enumerators().size()].Name);
        case TypeKind::Nullable: return MakeCell(type.Element(), random);
        case TypeKind::List: return MakeCell(type.Element(), random) + "," + MakeCell(type.Element(), random);
        case TypeKind::Value:
            if (&type == &TypeOf<Symbol>()) return Format("NAME_{0}", random() % 100'000);
            return &type == &TypeOf<DateTime>() ? "2026-03-01 09:00:00" : "1.5,0,2";
        default: return std::to_string(random() % 10'000);
    }
}

TableSource MakeTable(const RecordType& type, int rowCount) {
    const std::vector<const Column*> columns = PlainColumns(type);
    std::mt19937 random(rowCount);
    TableSource table{std::string(type.Name)};
    for (int id = 1; id <= rowCount; ++id) {
        TableSource::Cells& cells = table.Rows.emplace_back();
        for (const Column* column : columns)
            cells.emplace_back(column->Name,
                               column->Name == "ID" ? std::to_string(id) : MakeCell(*column->Type, random));
    }
    return table;
}

class Stopwatch {
public:
    double Milliseconds() const { return std::chrono::duration<double, std::milli>(Clock::now() - m_Start).count(); }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point m_Start = Clock::now();
};

double KernelMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
}

/// One timed read: its whole time and the part of it spent in the kernel, mostly handing out pages.
struct Timing {
    double Milliseconds = 0;
    double KernelMilliseconds = 0;
};

/// Whether a read gets memory new to the process, as the game's one read of each table does, or may reuse what an
/// earlier round freed.
enum class Memory { Fresh, Reused };

/// While it lives, the heap keeps what is freed and hands out even large blocks itself, rather than giving them back
/// to the system and mapping new ones.
class HeapKeeping {
public:
    HeapKeeping() {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    }
    ~HeapKeeping() {
        mallopt(M_MMAP_MAX, 65'536);
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
    }
};

/// Times `read`, whose result is freed after the watch stops. For fresh memory, what earlier rounds freed goes back to
/// the system first, so that the heap has none of it to hand out again; for reused memory, the heap keeps it.
template <class Read>
Timing Time(Memory memory, Read read) {
    std::optional<HeapKeeping> keeping;
    if (memory == Memory::Fresh) {
        malloc_trim(0);
    } else {
        keeping.emplace();
    }
    const double kernelBefore = KernelMilliseconds();
    const Stopwatch watch;
    auto result = read();
    return {watch.Milliseconds(), KernelMilliseconds() - kernelBefore};
}

std::unique_ptr<pugi::xml_document> ParsePlainXml(const std::string& xml) {
    auto document = std::make_unique<pugi::xml_document>();
    if (!document->load_buffer(xml.data(), xml.size())) throw std::runtime_error("The XML does not parse");
    return document;
}

std::unique_ptr<TableBase> ReadOne(const std::string& file, TableForm form, const RecordType& type) {
    auto table = std::make_unique<TableBase>();
    if (const auto error = ReadTable(file, form, type, *table).Error) throw std::runtime_error(*error);
    return table;
}

/// Starts timing once the files are gathered, which is the same work on every road.
class TimedTableStore final : public ITableStore {
public:
    explicit TimedTableStore(const TableSources& sources) : m_Files(sources) {}

    std::vector<Bundle> Bundles() override { return m_Files.Bundles(); }
    std::optional<std::string> ReadBuiltIn(std::string_view name) override { return m_Files.ReadBuiltIn(name); }

    std::optional<std::string> ReadFile(std::string_view bundle, std::string_view asset) override {
        return m_Files.ReadFile(bundle, asset);
    }

    Request RequestFiles(const std::vector<std::string>& paths) override {
        Request request = m_Files.RequestFiles(paths);
        Watch = {};
        return request;
    }

    Stopwatch Watch;

private:
    MemoryTableStore m_Files;
};

Routine CoLoadInParallel(TableLoader* loader) { co_await loader->LoadAsyncAllDataUniTask(); }

/// One file in each load group.
std::vector<TEMPLET_TYPE> FirstFilesOfGroups() {
    std::vector<TEMPLET_TYPE> files;
    for (const TEMPLET_TYPE type : EnumValues<TEMPLET_TYPE>()) {
        if (int(type) == int(LoadGroupOf(type)) + 1) files.push_back(type);
    }
    return files;
}

/// The tables it loads are freed after the watch stops.
double TimeRoad(bool isParallel, const RecordType& type, const std::shared_ptr<TimedTableStore>& store) {
    malloc_trim(0);
    std::deque<TableBase> kept;
    TableLoader loader;
    loader.SetStore(store);
    loader.Registry() = {};
    for (const TEMPLET_TYPE file : FirstFilesOfGroups())
        loader.Registry().Register({file, &kept.emplace_back(), &type, typeid(TableBase), false});

    const RoutineHandle road = RunDetached(isParallel ? CoLoadInParallel(&loader) : loader.LoadAllAsync({}));
    while (road) Engine::Current().Step();
    if (!loader.IsLoaded()) throw std::runtime_error("The road failed");
    return store->Watch.Milliseconds();
}

void RunTablesBench() {
    const Engine engine({.virtualClock = true});

    const RecordType& type = ChooseRecordType();
    const TableSource rows = MakeTable(type, RowCount);
    const std::string xml = WriteTable(rows, TableForm::Xml);
    const std::string binary = WriteTable(rows, TableForm::Binary);
    const std::string tenth = WriteTable(MakeTable(type, RowCount / 10), TableForm::Binary);

    const std::vector<TEMPLET_TYPE> groupFiles = FirstFilesOfGroups();
    TableSources groups{{{"TextSystem", TableSource{"CTextSystem"}}}};
    for (const TEMPLET_TYPE file : groupFiles)
        groups.Tables[EnumName(file)] = MakeTable(type, RowCount / int(groupFiles.size()));
    const auto store = std::make_shared<TimedTableStore>(groups);

    // The best of several rounds, taken in turn so that a busy moment spoils no one figure. Every read but one gets
    // fresh memory, as the game's reads do, and the bare parse it is measured against does too; the one more parse
    // reuses the memory its round before freed, which is as fast as that parse goes.
    std::map<std::string, Timing> best;
    const auto note = [&](const std::string& name, Timing timing) {
        Timing& kept = best.emplace(name, timing).first->second;
        if (timing.Milliseconds < kept.Milliseconds) kept = timing;
    };
    for (int round = 0; round < Rounds; ++round) {
        note("pugixml", Time(Memory::Fresh, [&] { return ParsePlainXml(xml); }));
        // The second takes the memory the first freed.
        for (int parse = 0; parse < 2; ++parse)
            note("pugixml_reused", Time(Memory::Reused, [&] { return ParsePlainXml(xml); }));
        note("binary", Time(Memory::Fresh, [&] { return ReadOne(binary, TableForm::Binary, type); }));
        note("tenth", Time(Memory::Fresh, [&] { return ReadOne(tenth, TableForm::Binary, type); }));
        note("xml", Time(Memory::Fresh, [&] { return ReadOne(xml, TableForm::Xml, type); }));
        note("stepped", {TimeRoad(false, type, store)});
        note("parallel", {TimeRoad(true, type, store)});
    }

    ReportFigure("columns", double(PlainColumns(type).size()));
    for (const auto& [name, timing] : best) ReportFigure(name + "_ms", timing.Milliseconds);
    for (const char* name : {"binary", "pugixml", "pugixml_reused"})
        ReportFigure(std::string(name) + "_kernel_ms", best[name].KernelMilliseconds);
    // Typed records from binary rows in a quarter of a bare XML parse of the same rows, and from XML in half as much
    // again as that parse.
    ReportFigure("binary_ratio", best["binary"].Milliseconds / best["pugixml"].Milliseconds, Bound::AtMost(0.25));
    ReportFigure("xml_ratio", best["xml"].Milliseconds / best["pugixml"].Milliseconds, Bound::AtMost(1.5));
    // Against the bare parse at its fastest, in memory it had before: the whole cost of the game's fresh pages shows.
    ReportFigure("binary_reused_ratio", best["binary"].Milliseconds / best["pugixml_reused"].Milliseconds,
                 Bound::AtMost(1));
    // The groups read on the workers come in sooner than read a step a frame.
    ReportFigure("parallel_speedup", best["stepped"].Milliseconds / best["parallel"].Milliseconds,
                 Bound::AtLeast(1.05));
    // Ten times the rows cost about ten times as much: the larger table only reaches further into memory.
    ReportFigure("growth_ratio", best["binary"].Milliseconds / (best["tenth"].Milliseconds * 10), Bound::AtMost(2));
}

const Benchmark s_Tables("tables", RunTablesBench);

}  // namespace
