#pragma once

#include "engine/scene/engine.h"

/// Ends every node and routine of the engine and sets the clocks and the random streams as a new engine would, but
/// keeps its systems, which are costly to make: for many short runs in a row, such as a fuzzer's.
void StartEngineOver(EngineOptions options);
