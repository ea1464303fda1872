/*
 * Keeps a list of restore functions and runs them on demand.
 */
#include "support/fresh_state.h"

#include <vector>

namespace {
// Built on first use, so static objects in other files can register whatever the order of
// initialisation.
std::vector<void (*)()>& Restores() {
    static std::vector<void (*)()> restores;
    return restores;
}
}  // namespace

FreshState::FreshState(void (*restore)()) { Restores().push_back(restore); }

void FreshState::RestoreAll() {
    for (const auto restore : Restores()) restore();
}
