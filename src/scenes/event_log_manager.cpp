/*
 * Turns game events into calls to the analytics and attribution services, and runs the store
 * review flow. The Event overloads reduce their arguments to a list of name and value pairs, and
 * Send passes that list to both services. Review is a separate coroutine that shares no state with
 * them.
 */
#include "scenes/event_log_manager.h"

#include "base/format.h"
#include "engine/services/reporting.h"
#include "foundation/debug.h"

#include <map>
#include <utility>

namespace {

// The decay is needed because held is a const reference, which would match neither type test. A
// type added to the variant must suit std::to_string or get its own branch.
std::string ValueText(const EventLogValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::string>)
                return held;
            else if constexpr (std::is_same_v<Held, double>)
                return Format("{0}", held);
            else
                return std::to_string(held);
        },
        value);
}

// Numbers stay numbers for analytics; get_if yields null for any other held type, which then falls
// through to text.
AnalyticsParameter ToParameter(const std::string& name, const EventLogValue& value) {
    if (const auto* number = std::get_if<double>(&value)) return {name, *number};
    if (const auto* number = std::get_if<int64_t>(&value)) return {name, *number};
    return {name, ValueText(value)};
}

void Send(const std::string& name, const std::vector<std::pair<std::string, EventLogValue>>& values) {
    std::vector<AnalyticsParameter> parameters;
    // The attribution service gets the texts by name, one for each name.
    std::map<std::string, std::string> byName;
    // Analytics keeps order and repeats, while in byName the last value wins: a=1 then a=2 gives
    // two parameters but the single text a=2.
    for (const auto& [key, value] : values) {
        parameters.push_back(ToParameter(key, value));
        byName[key] = ValueText(value);
    }
    AttributionValues texts;
    for (const auto& [key, text] : byName) texts.emplace(key, text);
    Analytics::Get().LogAttribution(name, texts);
    Analytics::Get().LogEvent(name, parameters);
}

}  // namespace

void CEventLogManager::Event(const std::string& name) {
    Send(name, {});
    CDebug::Log(name);
}

void CEventLogManager::Event(const OrderedMap<std::string, EventLogValue>& values, const std::string& name) {
    std::vector<std::pair<std::string, EventLogValue>> entries;
    for (const auto& [key, value] : values) entries.emplace_back(key, value);
    Send(name, entries);
}

void CEventLogManager::Event(const std::string& name, const std::vector<EventLogValue>& namesAndValues) {
    std::vector<std::pair<std::string, EventLogValue>> entries;
    // Writing i + 1 < size avoids unsigned wraparound on an empty list and skips a last name
    // without a value: with three entries only the first two are sent.
    for (size_t i = 0; i + 1 < namesAndValues.size(); i += 2)
        entries.emplace_back(ValueText(namesAndValues[i]), namesAndValues[i + 1]);
    Send(name, entries);
}

// The callbacks capture the Awaited by value, so they do not refer into the coroutine's frame.
// Launch needs the value from the first request, hence the early exit on failure.
Routine CEventLogManager::Review() {
    Awaited<ServiceResult> request;
    StoreReview::Get().Request([request](const ServiceResult& result) { request.Set(result); });
    const ServiceResult info = co_await request;
    if (!info.Succeeded()) {
        CDebug::Log(Format("requestFlowOperation:{0}", info.errorCode));
        co_return;
    }

    Awaited<ServiceResult> flow;
    StoreReview::Get().Launch(info.value, [flow](const ServiceResult& result) { flow.Set(result); });
    if (const ServiceResult answer = co_await flow; !answer.Succeeded())
        CDebug::Log(Format("requestFlowOperation:{0}", answer.errorCode));
    else
        CDebug::Log("review end!");
}
