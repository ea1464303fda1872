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

    /// Whether a part of a benchmark (a window, a case) is to be run: every part, unless `--only A,B` named some.
    static bool Includes(std::string_view part);
    /// Keeps the runs to the parts named, comma-separated; the copies of the program that it starts keep to them too.
    static void KeepTo(const std::string& parts);
};

/// What a figure must come to.
class Bound {
public:
    static Bound AtMost(double limit) { return {limit, true}; }
    static Bound AtLeast(double limit) { return {limit, false}; }

    /// False for a figure that is not a number.
    bool Holds(double value) const { return m_IsUpper ? value <= m_Limit : value >= m_Limit; }
    /// "at most 1.2".
    std::string Describe() const;

private:
    Bound(double limit, bool isUpper) : m_Limit(limit), m_IsUpper(isUpper) {}

    double m_Limit;
    bool m_IsUpper;
};

/// A figure reported with its bound.
struct CheckedFigure {
    std::string Key;
    double Value;
    Bound Limit;

    bool Passes() const { return Limit.Holds(Value); }
};

/// Prints "key: value".
void ReportFigure(std::string_view key, double value);

/// Prints "key: value (at most 1.2: pass)", and keeps it for the summary.
void ReportFigure(std::string_view key, double value, Bound bound);

/// Every figure reported with a bound so far, in order.
const std::vector<CheckedFigure>& CheckedFigures();

/// The best time of each workload in seconds. They take turns, so that a busy machine slows them alike.
std::vector<double> BestSeconds(const std::vector<std::function<void()>>& workloads, int rounds);

/// Processor time of the calling thread, in seconds: a busy machine's other work and the graphics driver's own
/// threads do not add to it.
double ThreadSeconds();

/// Processor time of the whole process, in seconds: unlike the wall clock, it leaves out the other work of a busy
/// machine.
double ProcessSeconds();

/// How many times `work` called `operator new` on this thread.
long CountAllocations(const std::function<void()>& work);
