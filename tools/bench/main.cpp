#include "bench/benchmark.h"
#include "engine/log.h"
#include "engine/scene/caught.h"

#include <fmt/core.h>

#include <cstdio>

namespace {
void PrintUsage(std::FILE* to) {
    fmt::print(to, "Usage: telvaran-bench [NAME...]\nPrints \"key: value\" lines. Without a name, runs all of:\n");
    for (const auto& [name, run] : Benchmark::All()) fmt::print(to, "  {}\n", name);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> names(argv + 1, argv + argc);
    for (const std::string& name : names) {
        if (Benchmark::All().contains(name)) continue;
        PrintUsage(name == "--help" ? stdout : stderr);
        return name == "--help" ? 0 : 2;
    }
    if (names.empty()) {
        for (const auto& [name, run] : Benchmark::All()) names.push_back(name);
    }

    for (const std::string& name : names) {
        if (names.size() > 1) fmt::print("benchmark: {}\n", name);
        CallCaught("the benchmark " + name, Benchmark::All().at(name));
    }
    return Log::ErrorCount() == 0 ? 0 : 1;
}
