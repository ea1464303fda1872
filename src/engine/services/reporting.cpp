#include "engine/services/reporting.h"

#include <execinfo.h>
#include <fmt/core.h>
#include <cstdlib>
#include <memory>

Analytics& Analytics::Get() { return GetSystem<LocalAnalytics>(); }

CrashReports& CrashReports::Get() { return GetSystem<LocalCrashReports>(); }

std::string CrashReports::CurrentStackTrace() {
    void* frames[32];
    const int count = backtrace(frames, std::size(frames));
    const std::unique_ptr<char*, void (*)(void*)> names(backtrace_symbols(frames, count), std::free);
    std::string trace;
    for (int i = 1; names && i < count; ++i) trace.append(names.get()[i]).push_back('\n');
    return trace;
}

StoreReview& StoreReview::Get() { return GetSystem<LocalStoreReview>(); }

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    std::string call = name;
    for (const auto& parameter : parameters) {
        const char* quote = std::holds_alternative<std::string>(parameter.value) ? "\"" : "";
        std::visit([&](const auto& value) { call += fmt::format(" {}={}{}{}", parameter.name, quote, value, quote); },
                   parameter.value);
    }
    Record("LogEvent", call);
}

void LocalAnalytics::LogAttribution(const std::string& name, const AttributionValues& values) {
    std::string call = name;
    for (const auto& [key, value] : values) call += fmt::format(" {}=\"{}\"", key, value);
    Record("LogAttribution", call);
}
