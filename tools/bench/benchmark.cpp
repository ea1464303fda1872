/*
 * Keeps the registry of benchmarks and the list of bounded figures, and supplies the timers and
 * allocation counter that benchmarks measure with. Outside sanitizer builds it replaces the global
 * `operator new`, so each call bumps a per-thread counter that `CountAllocations` reads before and
 * after the work. The choice of parts travels in an environment variable, which child processes
 * inherit.
 */
#include "bench/benchmark.h"

#include <fmt/core.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

namespace {
thread_local long s_Allocations = 0;

// A function-local static is built on first use, so `Benchmark` objects at namespace scope in
// other files can register before this file's own globals are initialised.
std::map<std::string, void (*)()>& Registered() {
    static std::map<std::string, void (*)()> benchmarks;
    return benchmarks;
}

std::vector<CheckedFigure>& Checked() {
    static std::vector<CheckedFigure> figures;
    return figures;
}
}  // namespace

#if __has_feature(address_sanitizer)
// The sanitizer owns operator new, and offers a hook in its place.
extern "C" void __sanitizer_malloc_hook(const volatile void*, size_t) { ++s_Allocations; }
#else
void* operator new(size_t size) {
    ++s_Allocations;
    // `malloc(0)` may return null, which would pass for exhausted memory, so at least one byte is
    // requested.
    if (void* memory = std::malloc(std::max<size_t>(size, 1))) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, size_t) noexcept { std::free(memory); }
#endif

// A repeated name replaces the earlier function.
Benchmark::Benchmark(std::string name, void (*run)()) { Registered()[std::move(name)] = run; }

const std::map<std::string, void (*)()>& Benchmark::All() { return Registered(); }

namespace {
/// Carries `--only` to the copies of the program that run benchmarks apart.
constexpr const char* OnlyVariable = "TELVARAN_BENCH_ONLY";
}  // namespace

bool Benchmark::Includes(std::string_view part) {
    const char* only = std::getenv(OnlyVariable);
    if (!only || !*only) return true;
    // With "load,draw" and part "draw", "load" fails to match, `rest` becomes "draw", and that
    // matches. Names compare whole and spaces count.
    for (std::string_view rest = only; !rest.empty();) {
        const size_t comma = rest.find(',');
        if (rest.substr(0, comma) == part) return true;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return false;
}

void Benchmark::KeepTo(const std::string& parts) { setenv(OnlyVariable, parts.c_str(), 1); }

std::string Bound::Describe() const { return fmt::format("{} {:.6g}", m_IsUpper ? "at most" : "at least", m_Limit); }

void ReportFigure(std::string_view key, double value) {
    fmt::print("{}: {:.6g}\n", key, value);
    std::fflush(stdout);
}

void ReportFigure(std::string_view key, double value, Bound bound) {
    // The reference holds only until the vector next grows.
    const CheckedFigure& figure = Checked().emplace_back(std::string(key), value, bound);
    fmt::print("{}: {:.6g} ({}: {})\n", key, value, bound.Describe(), figure.Passes() ? "pass" : "FAIL");
    std::fflush(stdout);
}

const std::vector<CheckedFigure>& CheckedFigures() { return Checked(); }

std::vector<double> BestSeconds(const std::vector<std::function<void()>>& workloads, int rounds) {
    // Infinity lets the first timing win; with zero rounds it is what the caller gets.
    std::vector<double> best(workloads.size(), std::numeric_limits<double>::infinity());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < workloads.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            workloads[i]();
            best[i] =
                std::min(best[i], std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    return best;
}

// Only the difference between two calls on the same thread is meaningful.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

long CountAllocations(const std::function<void()>& work) {
    const long before = s_Allocations;
    work();
    // Frees are not subtracted: ten allocations, all released, still give 10.
    return s_Allocations - before;
}
