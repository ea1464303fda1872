/*
 * Runs the template check on arbitrary input while an engine exists.
 */
#include "engine/scene/engine.h"
#include "engine/template/template.h"
#include "fuzz/fuzz_target.h"

FUZZ_TARGET(template) {
    const Engine engine({.virtualClock = true});
    Template::Check("Fuzzed.xml", input);
}
