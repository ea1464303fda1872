#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_target.h"

static FuzzFunction ChosenTarget() {
    const char* name = std::getenv("FUZZ_TARGET");
    if (auto found = FuzzTargets().find(name ? name : ""); found != FuzzTargets().end()) return found->second;

    std::fputs("Set FUZZ_TARGET to one of:\n", stderr);
    for (const auto& [known, function] : FuzzTargets()) std::fprintf(stderr, "  %s\n", known.c_str());
    std::_Exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFunction target = ChosenTarget();
    target({reinterpret_cast<const char*>(data), size});
    return 0;
}
