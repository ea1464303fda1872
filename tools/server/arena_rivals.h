#pragma once

#include "player/messages/character_messages.h"

#include <cstdint>
#include <optional>
#include <string_view>

/// A hero of a rival's defence team, as the arena's lists show it; nothing for any other user or hero.
std::optional<WSCharacterData> ArenaRivalHero(std::string_view userUID, int64_t charUID);
