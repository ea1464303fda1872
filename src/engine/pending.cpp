/*
 * Keeps one event for all callers, made at the first call.
 */
#include "engine/pending.h"

Event<std::string_view>& PendingNotice() {
    static Event<std::string_view> notice;
    return notice;
}
