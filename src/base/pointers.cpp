/*
 * Throws the error for a null pointer, with its type's readable name where demangling succeeds.
 */
#include "base/pointers.h"

#include <cxxabi.h>
#include <cstdlib>
#include <string>

void ThrowNullPointer(const std::type_info& pointerType) {
    // `__cxa_demangle` returns a malloc'd buffer, hence `std::free`, or null on failure.
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(pointerType.name(), nullptr, nullptr, nullptr), std::free);
    throw NullPointerError(std::string("followed a null ") + (name ? name.get() : pointerType.name()));
}
