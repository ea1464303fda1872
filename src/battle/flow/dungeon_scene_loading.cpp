#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/units/character_battle.h"
#include "data/characters/character_records.h"
#include "data/templet_manager.h"
#include "engine/log.h"
#include "engine/pending.h"
#include "engine/scene/clock.h"
#include "net/wire/character_records.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"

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

CCharacterBattle* CDungeonScene::GetGhostCharacter(int64_t uid, int characterIDBeforeChange,
                                                   int costumeIDBeforeChange) {
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    const Shared<CCharacterDeck> deck = CPlayer::Deck().CurrentCharacterDeck();
    Shared<CCharacterData> data = inventory.GetCharacter(uid, deck && uid != 0 && deck->SupporterCharUID == uid);
    if (!data) {
        int characterID = characterIDBeforeChange;
        if (characterID == 0) {
            Log::Warning("_nOriginalCharacterID is 0. load FavoriteCharacterID");
            characterID = inventory.FavoriteCharacterID;
        }
        WSCharacterData wire;
        wire.CharUID = uid;
        wire.CharID = characterID;
        wire.Exp = 0;
        wire.First = wire.Second = wire.Ultimate = wire.ChainPassive = 1;
        wire.CreateTime = Time::UtcNow().ToLocalTime().ToString();
        wire.CostumeID = costumeIDBeforeChange;
        data = MakeShared<CCharacterData>(wire);
    }

    Handle<Node> slot;
    if (m_ResultPosition) slot = m_ResultPosition->UserTransform()[0];
    const Awaited<Handle<CCharacterBattle>> loaded = LoadCharacter(data, TEAM_TYPE::USER, slot, Vec3(0), 1, 1, -1, -1);
    CCharacterBattle* unit = loaded.KeepWaiting() ? nullptr : loaded.Result().Get();
    if (!unit) {
        Log::Error("Failed to load!! [{0}]", uid);
        return nullptr;
    }
    m_UserTeam.Clear();
    m_UserTeam.Add(unit);
    if (const Handle<CBattleManager> manager = CBattleManager::Instance()) manager->AddCharacter(unit);
    return unit;
}

int CDungeonScene::GetOriginalCharacterCostumeID(const CCharacterBattle* unit) const {
    if (!unit || !unit->CharacterData) return 0;
    const Row<CCostumeTemplet> costume = CTempletManager::Instance().GetCostumeTemplet(unit->CharacterData->CostumeID);
    return costume ? costume->ChangeCharacterCostumeID : 0;
}

void CDungeonScene::CheckChangeCharacter(CCharacterBattle*& unit) {
    if (!unit) return;
    const Row<CCharacterChangeTemplet> change = CTempletManager::Instance().GetCharacterChangeTemplet(unit->ID());
    if (!change || change->ChangeCharacterID != unit->ID()) return;
    const int64_t uid = unit->UID();
    const int costume = GetOriginalCharacterCostumeID(unit);
    unit->Remove();
    unit = GetGhostCharacter(uid, change->ID, costume);
}
