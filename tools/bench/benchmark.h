#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// Registers a benchmark. Each lives in a file of its own, makes its own `Engine` if it needs one, and measures
/// both sides of a ratio in the same run:
///
///     const Benchmark s_Tables("tables", [] { ReportFigure("load_ratio", ...); });
class Benchmark {
public:
    Benchmark(std::string name, void (*run)());

    static const std::map<std::string, void (*)()>& All();
};

/// Prints "key: value".
void ReportFigure(std::string_view key, double value);

/// The best time of each workload in seconds. They take turns, so that a busy machine slows them alike.
std::vector<double> BestSeconds(const std::vector<std::function<void()>>& workloads, int rounds);

/// How many times `work` called `operator new` on this thread.
long CountAllocations(const std::function<void()>& work);
