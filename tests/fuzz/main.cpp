/*
 * Connects libFuzzer's entry points to the target named in the FUZZ_TARGET environment variable,
 * and to that target's own mutator if it has one.
 */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_target.h"

static std::string ChosenName() {
    const char* name = std::getenv("FUZZ_TARGET");
    return name ? name : "";
}

static FuzzFunction ChosenTarget() {
    if (auto found = FuzzTargets().find(ChosenName()); found != FuzzTargets().end()) return found->second;

    std::fputs("Set FUZZ_TARGET to one of:\n", stderr);
    for (const auto& [known, function] : FuzzTargets()) std::fprintf(stderr, "  %s\n", known.c_str());
    // Ends the process at once, without running static destructors or exit handlers.
    std::_Exit(2);
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    static const auto found = FuzzMutators().find(ChosenName());
    if (found == FuzzMutators().end()) return LLVMFuzzerMutate(data, size, maxSize);
    return found->second(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Looked up on the first input and kept, so later inputs skip the search.
    static const FuzzFunction target = ChosenTarget();
    target({reinterpret_cast<const char*>(data), size});
    return 0;
}
