#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Faults put on the game's own connections on purpose, to see it cope with a bad network: off unless asked for.
/// Each request, each opening of a socket and each frame it sends or receives meets a fault at the given rate.
enum class NetFault {
    None,
    Drop,    ///< a request never leaves, a socket never opens
    Delay,   ///< an answer or a frame comes late
    Cut,     ///< the connection ends: a request's answer is lost after the server had it, a socket closes
    Garble,  ///< an answer or a received frame is damaged
};

/// One fault put on one chosen event, besides those at the rate: the `count`th event since the start, on the
/// connections whose address holds `where`, that can meet `fault`. A socket's received frames are the only events
/// of that socket that can be garbled, so "garble" and a socket's path count its frames.
struct AimedNetFault {
    NetFault fault = NetFault::None;
    std::string where;
    int count = 1;
};

struct NetFaultSettings {
    uint64_t seed = 0;
    double rate = 0;  ///< 0 is off, 1 every time
    AimedNetFault aimed;
};

namespace NetFaults {

/// Reads "SEED:RATE", such as "7:0.04". Says nothing for anything else.
std::optional<NetFaultSettings> Parse(std::string_view text);

/// Reads "KIND:WHERE:COUNT", such as "garble:/Pvp:4", KIND being drop, delay, cut or garble, WHERE a part of the
/// address and COUNT from 1. Says nothing for anything else.
std::optional<AimedNetFault> ParseAimed(std::string_view text);

/// For the whole process, from now on; a rate of 0 ends them.
void Start(NetFaultSettings settings);

namespace detail {
inline std::atomic<bool> s_On = false;
NetFault Draw(bool canDrop, bool canGarble, std::string_view address);
}  // namespace detail

/// The fault that the next event meets, from any thread, on the connection to `address`. Costs one load while
/// faults are off.
inline NetFault Next(bool canDrop = true, bool canGarble = true, std::string_view address = {}) {
    if (!detail::s_On.load(std::memory_order_relaxed)) return NetFault::None;
    return detail::Draw(canDrop, canGarble, address);
}

/// Real seconds that a delayed answer or frame waits: from a tenth of a second to two.
double DelaySeconds();

/// Damages `text` as a broken server or connection would: cuts it short at a random place.
void Garble(std::string& text);

/// How many faults have been put on so far, for a report.
int Count();

}  // namespace NetFaults
