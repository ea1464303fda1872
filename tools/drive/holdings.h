#pragma once

#include <string>

struct TestHoldings;

/// How what the game shows the player to hold differs from what the server keeps: items by their record number, with
/// their count, wearer, lock, growth, sub options or gems and singularity option; every asset and bought slot level;
/// and each equipment preset with its name, items, favourite mark and place in the order. Empty when they agree. The
/// main options are drawn once, when an item is made, and are not compared.
std::string HoldingsDifference(const TestHoldings& server);
