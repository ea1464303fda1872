/*
 * Measures the process's live nodes, resident memory, heap use and open descriptors, and decides
 * from a run of such samples whether any of them keeps climbing. Sampling reads the numbers
 * afresh, keeps them in memory and, if a file was given, appends them as a tab-separated row. The
 * verdict compares the mean of the earliest third of the samples with that of the latest, so
 * samples must be in the order they were taken. One table holds each figure's name, member and
 * tolerance, and drives both the test and the report.
 */
#include "drive/figures.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "engine/scene/node_count.h"

#include <fmt/core.h>
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TELVARAN_ADDRESS_SANITIZER 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace {

// Gives 0 when the key is missing or its value does not parse. The colon test keeps a key from
// matching a longer name that merely begins with it.
int64_t StatusKilobytes(std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The count leaves out the three characters of the closing " kB": for "VmRSS:", a tab and
        // "2048 kB", the tab and 2048 remain, and `Trim` drops the tab.
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':')
            return ParseInt64(Trim(line.substr(key.size() + 1, line.size() - key.size() - 4))).value_or(0);
    }
    return 0;
}

int64_t HeapKilobytes() {
#if defined(TELVARAN_ADDRESS_SANITIZER)
    // The sanitizer's allocator stands in for malloc's, which would count nothing.
    return int64_t(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    // Large blocks are mapped outside the arenas and counted only in `hblkhd`, so both fields are
    // needed.
    const struct mallinfo2 info = mallinfo2();
    return int64_t((info.uordblks + info.hblkhd) / 1024);
#endif
}

int64_t OpenFiles() {
    std::error_code error;
    int64_t count = 0;
    // With the error-code overloads, a failed listing ends the count instead of throwing.
    for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end; !error && entry != end;
         entry.increment(error))
        ++count;
    // The listing's own descriptor is among them.
    return count - 1;
}

#if defined(TELVARAN_ADDRESS_SANITIZER)
/// The sanitizer's allocator keeps what is freed, and its shadow of every address once used, so that the resident size
/// of a sanitized build climbs for a long while over a level heap; there only the heap tells.
constexpr bool ResidentTells = false;
#else
constexpr bool ResidentTells = true;
#endif

struct Figure {
    std::string_view name;
    int64_t ProcessFigures::* value;
    /// Growth below this is noise: a cache filling, a pool of a few more entries.
    int64_t slack;
    // When false, the figure is still reported but cannot make the verdict growing.
    bool judged = true;
};

constexpr Figure Figures[] = {
    {"nodes", &ProcessFigures::nodes, 500},
    {"resident KB", &ProcessFigures::residentKilobytes, 64 * 1024, ResidentTells},
    {"heap KB", &ProcessFigures::heapKilobytes, 32 * 1024},
    {"open files", &ProcessFigures::openFiles, 4},
};

double Mean(std::span<const ProcessFigures> samples, int64_t ProcessFigures::* value) {
    double sum = 0;
    for (const ProcessFigures& sample : samples) sum += double(sample.*value);
    return samples.empty() ? 0 : sum / double(samples.size());
}

}  // namespace

ProcessFigures ProcessFigures::Sample() {
    return {.nodes = int64_t(CountLiveNodes()),
            .residentKilobytes = StatusKilobytes("VmRSS"),
            .heapKilobytes = HeapKilobytes(),
            .openFiles = OpenFiles()};
}

FiguresLog::FiguresLog(const std::filesystem::path& file) {
    // Without a file, samples are still collected in memory.
    if (file.empty()) return;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    m_File.open(file, std::ios::trunc);
    if (!m_File) throw std::runtime_error("cannot write " + file.string());
    m_File << "at\tnodes\tresident KB\theap KB\topen files\n" << std::flush;
}

void FiguresLog::Sample(const std::string& at) {
    const ProcessFigures figures = ProcessFigures::Sample();
    m_Samples.push_back(figures);
    // Flushed row by row, so that a process that is killed leaves its rows behind. The columns
    // must keep the header's order.
    if (m_File.is_open())
        m_File << fmt::format("{}\t{}\t{}\t{}\t{}\n", at, figures.nodes, figures.residentKilobytes,
                              figures.heapKilobytes, figures.openFiles)
               << std::flush;
}

FiguresLog::Verdict FiguresLog::Judge(const std::vector<ProcessFigures>& samples) {
    Verdict verdict;
    if (samples.size() < LeastSamples) {
        verdict.lines.push_back(
            fmt::format("figures: {} samples, too few to judge (at least {})", samples.size(), LeastSamples));
        return verdict;
    }
    verdict.judged = true;
    // Rounded down, with the middle left out: 10 samples compare the first 3 with the last 3.
    const size_t third = samples.size() / 3;
    const std::span<const ProcessFigures> all(samples);
    const auto first = all.first(third);
    const auto last = all.last(third);
    std::vector<std::string> growing;
    for (const Figure& figure : Figures) {
        const double before = Mean(first, figure.value);
        const double after = Mean(last, figure.value);
        // Both limits must be passed. Nodes going from 1000 to 1400 stay within the slack of 500,
        // and from 10000 to 10800 within the tenth; from 1000 to 1600 they count as growing.
        const bool grows = figure.judged && after > before * 1.1 && after - before > double(figure.slack);
        if (grows) growing.emplace_back(figure.name);
        const std::string_view note = grows           ? ", growing"
                                      : figure.judged ? ""
                                                      : ", not judged under the address sanitizer";
        // A mean that starts at 0 has no percentage, so 0.0 is printed, though the slack alone can
        // still mark it as growing.
        verdict.lines.push_back(fmt::format("figures: {}: first third {:.0f}, last third {:.0f} ({:+.1f}%){}",
                                            figure.name, before, after,
                                            before > 0 ? (after - before) / before * 100 : 0.0, note));
    }
    verdict.growing = !growing.empty();
    verdict.lines.push_back(
        verdict.growing ? fmt::format("figures: growing over {} samples: {}", samples.size(), Join(growing, ", "))
                        : fmt::format("figures: level over {} samples", samples.size()));
    return verdict;
}
