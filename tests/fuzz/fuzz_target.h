#pragma once

#include <cstddef>
#include <cstdint>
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

/// Changes an input in place within `maxSize` bytes and gives its new size, as libFuzzer's custom mutator does; a
/// target without one is mutated byte by byte.
using FuzzMutator = size_t (*)(uint8_t* data, size_t size, size_t maxSize, unsigned seed);

inline std::map<std::string, FuzzMutator>& FuzzMutators() {
    static std::map<std::string, FuzzMutator> mutators;
    return mutators;
}

/// Defines the mutator of a target, for inputs whose shape most changed bytes would break before the target sees them.
#define FUZZ_MUTATOR(name)                                                                            \
    static size_t Mutate_##name(uint8_t* data, size_t size, size_t maxSize, unsigned seed);           \
    static const bool MutatorRegistered_##name = FuzzMutators().emplace(#name, Mutate_##name).second; \
    static size_t Mutate_##name(uint8_t* data, size_t size, size_t maxSize, unsigned seed)

/// Ends what targets keep from one input to the next. The fuzzer keeps it to the end of the run; the tests end it
/// after each target's seeds, so that the tests after them start from nothing.
inline std::vector<void (*)()>& FuzzKeepsakes() {
    static std::vector<void (*)()> ends;
    return ends;
}

inline void EndFuzzKeepsakes() {
    for (void (*end)() : std::exchange(FuzzKeepsakes(), {})) end();
}
