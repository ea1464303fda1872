#include "engine/services/reporting.h"

#include <fmt/core.h>

Analytics& Analytics::Get() { return GetSystem<LocalAnalytics>(); }

CrashReports& CrashReports::Get() { return GetSystem<LocalCrashReports>(); }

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

void LocalAnalytics::LogAttribution(const std::string& name, const std::map<std::string, std::string>& values) {
    std::string call = name;
    for (const auto& [key, value] : values) call += fmt::format(" {}=\"{}\"", key, value);
    Record("LogAttribution", call);
}
