/*
 * Loads the input as glTF; a std::runtime_error is an accepted refusal.
 */
#include "engine/world/model.h"
#include "fuzz/fuzz_target.h"

#include <stdexcept>

FUZZ_TARGET(model) {
    try {
        Model::FromGltf("fuzz", input);
    } catch (const std::runtime_error&) {
    }
}
