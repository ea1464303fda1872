#include "engine/net/net_faults.h"

#include "base/numeric.h"
#include "engine/log.h"

#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::string_view FaultNames[] = {"none", "drop", "delay", "cut", "garble"};

std::mutex s_Mutex;
std::mt19937_64 s_Random;
double s_Rate = 0;
int s_Count = 0;

double Uniform() { return std::uniform_real_distribution<double>(0, 1)(s_Random); }

}  // namespace

std::optional<NetFaultSettings> NetFaults::Parse(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == text.npos) return std::nullopt;
    const std::optional<uint64_t> seed = ParseUInt64(text.substr(0, colon));
    const std::string rateText(text.substr(colon + 1));
    char* end = nullptr;
    const double rate = rateText.empty() ? -1 : std::strtod(rateText.c_str(), &end);
    if (!seed || end != rateText.c_str() + rateText.size() || !(rate >= 0 && rate <= 1)) return std::nullopt;
    return NetFaultSettings{*seed, rate};
}

void NetFaults::Start(NetFaultSettings settings) {
    std::lock_guard lock(s_Mutex);
    s_Random.seed(settings.seed);
    s_Rate = settings.rate;
    s_Count = 0;
    detail::s_On = settings.rate > 0;
    if (settings.rate > 0) Log::Info("network faults at a rate of {} (seed {})", settings.rate, settings.seed);
}

NetFault NetFaults::detail::Draw(bool canDrop, bool canGarble) {
    std::lock_guard lock(s_Mutex);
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
    text.resize(std::uniform_int_distribution<size_t>(0, text.size() - 1)(s_Random));
}

int NetFaults::Count() {
    std::lock_guard lock(s_Mutex);
    return s_Count;
}
