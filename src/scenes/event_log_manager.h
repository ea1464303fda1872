#pragma once

#include "base/ordered_map.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "foundation/singleton.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

/// One value of an event. Analytics keeps doubles and 64-bit integers as numbers and gets everything else as text.
using EventLogValue = std::variant<std::string, int, int64_t, double, uint8_t>;

/// The one entry for marketing and usage events: each goes at once to the attribution and the analytics services.
/// It keeps nothing.
class CEventLogManager : public Singleton<CEventLogManager> {
public:
    static void Event(const std::string& name);
    static void Event(const OrderedMap<std::string, EventLogValue>& values, const std::string& name);
    /// Names and values take turns; a name left without a value is dropped.
    static void Event(const std::string& name, const std::vector<EventLogValue>& namesAndValues);

    /// Asks the store for its rating prompt and waits for it.
    static Routine Review();
};

/// The tracking-consent log's receiver; it has nothing to do on this platform.
class ATTLogReceiver : public Behaviour {
    REFLECT(ATTLogReceiver)
};
