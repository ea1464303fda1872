// Precompiled for the game and the tools: the headers that nearly every file includes and that seldom change.
#pragma once

#include "engine_pch.h"
