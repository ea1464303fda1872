#pragma once

#include "engine/template/template.h"

#include <string>
#include <vector>

// The packer runs these on every character model and every battle interface template. Each gives its complaints.

/// A battle unit stands when idle, moves in tagged states, finishes its entry, every skill and its win, opens the chain
/// order and lets go of what it held meanwhile, calls the next striker of a chain, ends every dark scene it starts,
/// and has a material to dissolve when it dies.
std::vector<std::string> CheckBattleCharacter(const Template& source);

/// A floating text goes back to its pool when its "Pop" group completes with `OnFadeComplete`.
std::vector<std::string> CheckFloatingTexts(const Template& source);

struct PackJob;

/// A world boss league's special attacker strikes as a battle unit does and waits for its strike to end, so it must be
/// a character whose model is a battle unit's.
void CheckSpecialAttackers(PackJob& job);
