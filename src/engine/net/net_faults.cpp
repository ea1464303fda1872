/*
 * Draws the faults that network events meet, from one seeded generator shared by the whole
 * process. The parsers turn text into settings, and Start puts settings into the shared state and
 * sets the switch that the inline check in the header reads, so Draw is reached only while that
 * switch is on. Draw tries the aimed fault first and the random rate after it. One mutex guards
 * the state, as events may come from several threads.
 */
#include "engine/net/net_faults.h"

#include "base/numeric.h"
#include "engine/log.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

// In the order of NetFault, because names become values and values become names by index.
constexpr std::string_view FaultNames[] = {"none", "drop", "delay", "cut", "garble"};

std::mutex s_Mutex;
std::mt19937_64 s_Random;
double s_Rate = 0;
int s_Count = 0;
AimedNetFault s_Aimed;

// The caller holds s_Mutex, as each draw changes the generator.
double Uniform() { return std::uniform_real_distribution<double>(0, 1)(s_Random); }

}  // namespace

std::optional<NetFaultSettings> NetFaults::Parse(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == text.npos) return std::nullopt;
    const std::optional<uint64_t> seed = ParseUInt64(text.substr(0, colon));
    const std::string rateText(text.substr(colon + 1));
    char* end = nullptr;
    const double rate = rateText.empty() ? -1 : std::strtod(rateText.c_str(), &end);
    // An empty rate leaves `end` null and fails here, as does text after the number. The negated
    // range test also refuses NaN, which fails both comparisons.
    if (!seed || end != rateText.c_str() + rateText.size() || !(rate >= 0 && rate <= 1)) return std::nullopt;
    return NetFaultSettings{*seed, rate};
}

std::optional<AimedNetFault> NetFaults::ParseAimed(std::string_view text) {
    // Splitting at the first and last colon lets the address part hold colons: "cut:host:80:2"
    // gives cut, "host:80" and 2.
    const size_t first = text.find(':'), last = text.rfind(':');
    if (first == text.npos || first == last) return std::nullopt;
    const auto kind = std::ranges::find(FaultNames, text.substr(0, first));
    const std::optional<int> count = ParseInt(text.substr(last + 1));
    if (kind == std::begin(FaultNames) || kind == std::end(FaultNames) || last == first + 1 || !count || *count < 1)
        return std::nullopt;
    return AimedNetFault{NetFault(kind - std::begin(FaultNames)), std::string(text.substr(first + 1, last - first - 1)),
                         *count};
}

void NetFaults::Start(NetFaultSettings settings) {
    std::lock_guard lock(s_Mutex);
    s_Random.seed(settings.seed);
    s_Rate = settings.rate;
    s_Count = 0;
    s_Aimed = settings.aimed;
    detail::s_On = settings.rate > 0 || s_Aimed.fault != NetFault::None;
    if (settings.rate > 0) Log::Info("network faults at a rate of {} (seed {})", settings.rate, settings.seed);
    if (s_Aimed.fault != NetFault::None)
        Log::Info("a network fault aimed: {} at event {} of {}", FaultNames[size_t(s_Aimed.fault)], s_Aimed.count,
                  s_Aimed.where);
}

NetFault NetFaults::detail::Draw(bool canDrop, bool canGarble, std::string_view address) {
    std::lock_guard lock(s_Mutex);
    const NetFault aimed = s_Aimed.fault;
    // The count goes down only for events that can meet the fault and whose address matches. With
    // a count of 4, three such events bring it to 1 and go on to the random draw, and the fourth
    // meets the fault.
    const bool canMeetAimed = (aimed != NetFault::Drop || canDrop) && (aimed != NetFault::Garble || canGarble);
    if (aimed != NetFault::None && canMeetAimed && address.find(s_Aimed.where) != address.npos &&
        --s_Aimed.count == 0) {
        s_Aimed.fault = NetFault::None;
        ++s_Count;
        Log::Info("network fault {}: {}, as aimed, on {}", s_Count, FaultNames[size_t(aimed)], address);
        return aimed;
    }
    // Uniform draws from 0 up to but not including 1, so a rate of 0 ends here every time.
    if (Uniform() >= s_Rate) return NetFault::None;
    std::vector<NetFault> kinds{NetFault::Delay, NetFault::Cut};
    if (canDrop) kinds.push_back(NetFault::Drop);
    if (canGarble) kinds.push_back(NetFault::Garble);
    const NetFault fault = kinds[std::uniform_int_distribution<size_t>(0, kinds.size() - 1)(s_Random)];
    ++s_Count;
    Log::Info("network fault {}: {}", s_Count, FaultNames[size_t(fault)]);
    return fault;
}

double NetFaults::DelaySeconds() {
    std::lock_guard lock(s_Mutex);
    return 0.1 + 1.9 * Uniform();
}

void NetFaults::Garble(std::string& text) {
    std::lock_guard lock(s_Mutex);
    // Cut short, so that what is left cannot be read as a whole answer: a damaged number that still reads well
    // would be a lie no client could catch.
    if (text.empty()) return text.push_back('\x01');
    // At least one character goes: "abcd" keeps 0 to 3 of them.
    text.resize(std::uniform_int_distribution<size_t>(0, text.size() - 1)(s_Random));
}

int NetFaults::Count() {
    std::lock_guard lock(s_Mutex);
    return s_Count;
}
