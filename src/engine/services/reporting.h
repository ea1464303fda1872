#pragma once

#include "base/ordered_map.h"
#include "engine/services/service.h"

#include <cstdint>
#include <variant>
#include <vector>

// The local back ends here send nothing off the device.

/// The texts of one attribution event, in the order that the event lists them.
using AttributionValues = OrderedMap<std::string, std::string>;

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

class Analytics {
public:
    static Analytics& Get();
    virtual ~Analytics() = default;

    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    /// For the marketing attribution service, which takes only texts.
    virtual void LogAttribution(const std::string& name, const AttributionValues& values) = 0;
    virtual void StartAttribution() = 0;
};

/// Records texts in quotes and numbers bare: `LogEvent Lv_2 PrevLv="1" Gold=5`.
class LocalAnalytics : public Analytics, public LocalService {
public:
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void LogAttribution(const std::string& name, const AttributionValues& values) override;
    void StartAttribution() override { Record("StartAttribution"); }
};

class CrashReports {
public:
    static CrashReports& Get();
    virtual ~CrashReports() = default;
    /// The calling thread's stack, one frame a line, without this function's own frame.
    static std::string CurrentStackTrace();

    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetKey(const std::string& key, const std::string& value) = 0;
    /// A line that goes with the next report.
    virtual void AddNote(const std::string& text) = 0;
    virtual void ReportNonFatal(const std::string& message) = 0;
};

class LocalCrashReports : public CrashReports, public LocalService {
public:
    void SetUserId(const std::string& id) override { Record("SetUserId", id); }
    void SetKey(const std::string& key, const std::string& value) override { Record("SetKey", key + "=" + value); }
    void AddNote(const std::string& text) override { Record("AddNote", text); }
    void ReportNonFatal(const std::string& message) override { Record("ReportNonFatal", message); }
};

/// The store's prompt to rate the game.
class StoreReview {
public:
    static StoreReview& Get();
    virtual ~StoreReview() = default;

    /// Answers with the store's review information in `value`, which the prompt is then launched with.
    virtual void Request(ServiceCallback done) = 0;
    virtual void Launch(const std::string& reviewInfo, ServiceCallback done) = 0;
};

class LocalStoreReview : public StoreReview, public LocalService {
public:
    void Request(ServiceCallback done) override {
        Answer("Request", {}, std::move(done), [] { return ServiceResult::Success("review"); });
    }
    void Launch(const std::string& reviewInfo, ServiceCallback done) override {
        Answer("Launch", reviewInfo, std::move(done));
    }
};
