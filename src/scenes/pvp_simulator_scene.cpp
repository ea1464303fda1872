#include "scenes/pvp_simulator_scene.h"
