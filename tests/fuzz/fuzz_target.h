#pragma once

#include <map>
#include <string>
#include <string_view>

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
