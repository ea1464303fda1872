#include "engine/pending.h"

#include "engine/log.h"

void Pending(std::string_view what, AskedBy askedBy) {
    Log::Warning("Not available yet: {}", what);
    if (askedBy == AskedBy::Player) PendingNotice().Invoke(what);
}

Event<std::string_view>& PendingNotice() {
    static Event<std::string_view> notice;
    return notice;
}
