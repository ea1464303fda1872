/*
 * Logs the exception being handled under its owner's name and adds it to a count for the whole
 * process.
 */
#include "engine/scene/caught.h"

#include "engine/log.h"
#include "engine/scene/component.h"

#include <atomic>
#include <exception>

namespace {
std::atomic<int> s_CaughtExceptions;
}

void ReportCaughtException(std::string_view owner) noexcept {
    ++s_CaughtExceptions;
    try {
        // Throwing it again lets the handlers below tell its type; with no exception in flight
        // this would end the process.
        throw;
    } catch (const std::exception& exception) {
        Log::Error("Exception in {}: {}", owner, exception.what());
    } catch (...) {
        Log::Error("Exception in {}: of an unknown kind", owner);
    }
}

void ReportCaughtException(const Component* owner) noexcept {
    ReportCaughtException(owner ? owner->Describe() : "something without an owner");
}

int CaughtExceptionCount() { return s_CaughtExceptions; }
