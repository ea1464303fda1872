#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using FuzzFunction = void (*)(std::string_view input);

inline std::map<std::string, FuzzFunction>& FuzzTargets() {
    static std::map<std::string, FuzzFunction> targets;
    return targets;
}

/// Defines a function of `std::string_view input` that must survive any bytes: no crash, hang, escaped exception or
/// huge allocation. Its seeds lie in tests/fuzz/corpus/<name>/. The tests replay them; scripts/fuzz explores from them.
#define FUZZ_TARGET(name)                                                                       \
    static void Fuzz_##name(std::string_view input);                                            \
    static const bool FuzzRegistered_##name = FuzzTargets().emplace(#name, Fuzz_##name).second; \
    static void Fuzz_##name(std::string_view input)

/// Ends what targets keep from one input to the next. The fuzzer keeps it to the end of the run; the tests end it
/// after each target's seeds, so that the tests after them start from nothing.
inline std::vector<void (*)()>& FuzzKeepsakes() {
    static std::vector<void (*)()> ends;
    return ends;
}

inline void EndFuzzKeepsakes() {
    for (void (*end)() : std::exchange(FuzzKeepsakes(), {})) end();
}
