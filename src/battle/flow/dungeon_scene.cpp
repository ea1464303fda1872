#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "engine/pending.h"
#include "features/irregular/infiltrate.h"

CDungeonScene::CDungeonScene() : SatelliteDungeonData(MakeShared<CInfiltrateSatelliteDungeonData>()) {}

void CDungeonScene::OnCreated() { Pending("CDungeonScene::OnCreated"); }

void CDungeonScene::OnDestroy() { Pending("CDungeonScene::OnDestroy"); }

void CDungeonScene::Start() { Pending("CDungeonScene::Start"); }

void CDungeonScene::HandleEvent(IEventType, const EventArgs&) { Pending("CDungeonScene::HandleEvent"); }
