#pragma once

#include "battle/flow/dungeon_scene.h"

/// The battle scene of the arena's simulator, which is an ordinary battle scene under another name.
class CPvPSimulatorScene : public CDungeonScene {
    REFLECT(CPvPSimulatorScene)
};
