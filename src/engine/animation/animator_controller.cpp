/*
 * Turns a hashed name into an index by a linear scan, so of two entries with an equal hash the
 * first one wins.
 */
#include "engine/animation/animator_controller.h"

int AnimatorController::FindState(AnimatorId id) const {
    for (size_t i = 0; i < States.size(); ++i) {
        if (States[i].NameHash == id.Hash || States[i].FullPathHash == id.Hash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(AnimatorId id) const {
    for (size_t i = 0; i < Parameters.size(); ++i) {
        if (Parameters[i].Hash == id.Hash) return static_cast<int>(i);
    }
    return -1;
}
