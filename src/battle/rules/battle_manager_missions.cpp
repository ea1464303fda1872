#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_mission.h"
#include "data/templet_manager.h"
#include "engine/log.h"
#include "engine/pending.h"
#include "foundation/debug.h"

namespace {

int UserTurn() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene ? scene->UserTurnCount() : 0;
}

bool IsCountedInBattle(DUNGEON_MISSION_TYPE type) {
    return type >= DUNGEON_MISSION_TYPE::DMT_ADV_ATK_ELEMENT && type <= DUNGEON_MISSION_TYPE::DMT_USED_HEAL_DEBUFF;
}

/// Tells the scene that a mission moved, and whether it is now accomplished.
void Report([[maybe_unused]] const Shared<CBattleMissionLogInfo>& mission) {
    if (!CDungeonScene::Instance()) return;
    Pending("CDungeonScene::UpdateBattleMission and SetSuccessBattleMission");
}

}  // namespace

void CBattleManager::CreateBattleMissionInfo(const std::vector<int>& missionIDs, const std::vector<uint8_t>& done) {
    BattleMissionLogInfoList.emplace();
    for (size_t i = 0; i < missionIDs.size(); ++i) {
        const Row<CDungeonMissionTemplet> row = CTempletManager::Instance().GetDungeonMissionTemplet(missionIDs[i]);
        if (!row) {
            Log::Warning("A dungeon names a mission without a row: {0}", missionIDs[i]);
            continue;
        }
        if (!IsCountedInBattle(row->Type)) continue;
        const bool wasDone = i < done.size() && done[i] == 1;
        BattleMissionLogInfoList->push_back(
            MakeShared<CBattleMissionLogInfo>(row->Type, row->TypeValue, row->ID, wasDone));
    }
    if (const CDungeonScene* scene = CDungeonScene::Instance(); scene && scene->Hud)
        Pending("CUIHud::StartMissionCheck");
    CDebug::Log("============= BattleMission Start");
}

Shared<CBattleMissionLogInfo> CBattleManager::GetBattleMission(DUNGEON_MISSION_TYPE type) const {
    if (!BattleMissionLogInfoList) return nullptr;
    for (const Shared<CBattleMissionLogInfo>& mission : *BattleMissionLogInfoList)
        if (mission->Type == type) return mission;
    return nullptr;
}

void CBattleManager::BattleMissionCheck(DUNGEON_MISSION_TYPE type) {
    const Shared<CBattleMissionLogInfo> mission = GetBattleMission(type);
    if (!mission || mission->IsSuccess()) return;
    mission->Check(UserTurn());
    Report(mission);
}

void CBattleManager::BattleMissionCheck(DUNGEON_MISSION_TYPE type, CCharacterBattle* unit) {
    const Shared<CBattleMissionLogInfo> mission = GetBattleMission(type);
    if (!mission || mission->IsSuccess()) return;
    if (mission->Check(unit, UserTurn())) Report(mission);
}

void CBattleManager::BattleMissionCheck(const Shared<CBuff>& buff, CCharacterBattle* unit) {
    if (!BattleMissionLogInfoList) return;
    const std::vector<Shared<CBattleMissionLogInfo>> missions = *BattleMissionLogInfoList;
    for (const Shared<CBattleMissionLogInfo>& mission : missions)
        if (!mission->IsSuccess() && mission->Check(buff, unit)) Report(mission);
}

void CBattleManager::BattleMissionCheck(CCharacterBattle* unit, const std::vector<CCharacterBattle*>& damaged) {
    if (!BattleMissionLogInfoList) return;
    const std::vector<Shared<CBattleMissionLogInfo>> missions = *BattleMissionLogInfoList;
    for (const Shared<CBattleMissionLogInfo>& mission : missions)
        if (!mission->IsSuccess() && mission->Check(unit, damaged)) Report(mission);
}
