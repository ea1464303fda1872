#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "engine/pending.h"

Routine CDungeonScene::LoadResourceSimulator() {
    Pending("CDungeonScene::LoadResourceSimulator");
    co_return;
}

Awaited<Handle<CCharacterBattle>> CDungeonScene::LoadCharacter(Shared<CCharacterData>, TEAM_TYPE, Handle<Node>, Vec3,
                                                               float, float, int, int) {
    Pending("CDungeonScene::LoadCharacter");
    Awaited<Handle<CCharacterBattle>> result;
    result.Set({});
    return result;
}

Awaited<Handle<CCharacterBattle>> CDungeonScene::LoadResultCharacter(Shared<CCharacterData>, TEAM_TYPE, Handle<Node>,
                                                                     Vec3, float, float, int, int, bool) {
    Pending("CDungeonScene::LoadResultCharacter");
    Awaited<Handle<CCharacterBattle>> result;
    result.Set({});
    return result;
}
