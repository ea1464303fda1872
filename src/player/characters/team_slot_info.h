#pragma once

#include <string>

/// One cell of a list of teams.
struct TeamSlotInfo {
    int Index = 0;
    std::string DeckName;
};
