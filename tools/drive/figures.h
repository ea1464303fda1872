#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

/// What a long run watches for growth: the game's live nodes and the process's resident size, heap and open files.
struct ProcessFigures {
    int64_t nodes = 0;
    int64_t residentKilobytes = 0;
    /// What the allocator has handed out and not had back.
    int64_t heapKilobytes = 0;
    int64_t openFiles = 0;

    /// The figures now.
    static ProcessFigures Sample();
};

/// Samples taken at the same point of a run, such as each return to the lobby, written to a file as they come, one
/// line each, and judged at the end.
class FiguresLog {
public:
    /// Writes to `file`, which it truncates; nothing is written with an empty path.
    explicit FiguresLog(const std::filesystem::path& file);

    /// Takes a sample and writes its line, after `at` (such as "action 300").
    void Sample(const std::string& at);

    const std::vector<ProcessFigures>& Samples() const { return m_Samples; }

    /// A line for each figure, its mean over the first third of the samples against the last third, and last the
    /// verdict; with fewer than `LeastSamples` there is no verdict. Growing is a last third above the first by more
    /// than a tenth and by more than the figure's own slack.
    struct Verdict {
        std::vector<std::string> lines;
        bool judged = false;
        bool growing = false;
    };
    static constexpr size_t LeastSamples = 6;
    static Verdict Judge(const std::vector<ProcessFigures>& samples);

private:
    std::ofstream m_File;
    std::vector<ProcessFigures> m_Samples;
};
