#include "features/progression/dungeons/tower_messages.h"
#include "server/handler.h"

// The towers keep the enemies of their tables.
HANDLE(CWebREQ_TowerSpawnInfo) {}
