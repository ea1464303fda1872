/*
 * Tracks battle missions and takes snapshots of the battle. Mission rows become counters in
 * BattleMissionLogInfoList; the BattleMissionCheck overloads hand them events and pass progress to
 * the scene through Report. Separately, CreateBattleLog records the units' state, split into
 * attacking and defending side, into BattleLog at turn end and skill start, and
 * SetAnalyticsBattleLog reduces two such snapshots to one result code.
 */
#include "base/format.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_mission.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/log.h"
#include "engine/scene/clock.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "ui/battle/hud.h"

namespace {

int UserTurn() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene ? scene->UserTurnCount() : 0;
}

// Depends on the declaration order of the enum: both bounds and whatever is declared between them
// count, so a type added inside that range is tracked too.
bool IsCountedInBattle(DUNGEON_MISSION_TYPE type) {
    return type >= DUNGEON_MISSION_TYPE::DMT_ADV_ATK_ELEMENT && type <= DUNGEON_MISSION_TYPE::DMT_USED_HEAL_DEBUFF;
}

/// Tells the scene that a mission moved, and whether it is now accomplished.
void Report(const Shared<CBattleMissionLogInfo>& mission) {
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return;
    scene->UpdateBattleMission(mission);
    // Success is read after the general update, so the scene hears of the progress first and of
    // the accomplishment second.
    if (mission->IsSuccess()) scene->SetSuccessBattleMission(mission);
}

}  // namespace

void CBattleManager::CreateBattleMissionInfo(const std::vector<int>& missionIDs, const std::vector<uint8_t>& done) {
    // Starts a fresh list and drops the previous one. Even if no mission qualifies, the optional
    // now holds an empty list, whereas before the first call it holds nothing and the checks
    // return early.
    BattleMissionLogInfoList.emplace();
    for (size_t i = 0; i < missionIDs.size(); ++i) {
        const Row<CDungeonMissionTemplet> row = StageTables::Instance().GetDungeonMissionTemplet(missionIDs[i]);
        if (!row) {
            Log::Warning("A dungeon names a mission without a row: {0}", missionIDs[i]);
            continue;
        }
        if (!IsCountedInBattle(row->Type)) continue;
        // `done` runs parallel to `missionIDs`, so it is indexed by i and not by the length of the
        // built list, which skips some rows. With done = {0, 1} the second ID counts as done; an
        // ID beyond the end of `done` counts as open.
        const bool wasDone = i < done.size() && done[i] == 1;
        BattleMissionLogInfoList->push_back(
            MakeShared<CBattleMissionLogInfo>(row->Type, row->TypeValue, row->ID, wasDone));
    }
    if (const CDungeonScene* scene = CDungeonScene::Instance(); scene && scene->Hud) scene->Hud->StartMissionCheck();
    CDebug::Log("============= BattleMission Start");
}

// Gives null both when no list was created and when no entry has the type. Accomplished missions
// are returned as well, so callers test IsSuccess themselves.
Shared<CBattleMissionLogInfo> CBattleManager::GetBattleMission(DUNGEON_MISSION_TYPE type) const {
    if (!BattleMissionLogInfoList) return nullptr;
    for (const Shared<CBattleMissionLogInfo>& mission : *BattleMissionLogInfoList)
        if (mission->Type == type) return mission;
    return nullptr;
}

void CBattleManager::BattleMissionCheck(DUNGEON_MISSION_TYPE type) {
    const Shared<CBattleMissionLogInfo> mission = GetBattleMission(type);
    if (!mission || mission->IsSuccess()) return;
    // The result is not asked for here: the scene is told even if this turn was already counted.
    // The overload with a unit reports only when the count moved.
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
    // Works on a copy of the shared pointers, so the missions stay alive and the loop stays valid
    // if the list changes while Report runs in the scene.
    const std::vector<Shared<CBattleMissionLogInfo>> missions = *BattleMissionLogInfoList;
    for (const Shared<CBattleMissionLogInfo>& mission : missions)
        if (!mission->IsSuccess() && mission->Check(buff, unit)) Report(mission);
}

void CBattleManager::BattleMissionCheck(CCharacterBattle* unit, const std::vector<CCharacterBattle*>& damaged) {
    // Offers the event to each open mission instead of looking one up by type; the mission's own
    // judgement decides whether the attack concerns it.
    if (!BattleMissionLogInfoList) return;
    const std::vector<Shared<CBattleMissionLogInfo>> missions = *BattleMissionLogInfoList;
    for (const Shared<CBattleMissionLogInfo>& mission : missions)
        if (!mission->IsSuccess() && mission->Check(unit, damaged)) Report(mission);
}

// Battle snapshots

WSBattleLog CBattleManager::CreateBattleLog(CCharacterBattle* turnOwner) {
    if (!turnOwner) CDebug::Log(" 턴 오너가 없을때의 테이터 상태를 보자 ");
    const int side = int(turnOwner ? turnOwner->TeamType : TEAM_TYPE::USER);
    // A snapshot of a turn carries skill type 0 and target 0. Without a turn owner the user side
    // is taken as the attacking one and the attacker UID is 0.
    BattleLog = CreateBattleLog(SKILL_TYPE(0), side, turnOwner ? turnOwner->UID() : 0, 0, COption::AutoMode());
    return BattleLog;
}

WSBattleLog CBattleManager::CreateBattleLog(SKILL_TYPE skillType, int side, int64_t attackerUID, int64_t targetUID,
                                            bool usedAuto) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    WSBattleLog log;
    // Month, day and year with slashes, then the time on a 24-hour clock.
    log.UtcTime = Time::UtcNow().ToString("MM/dd/yyyy HH:mm:ss");
    log.UserUID = CPlayer::UserUID();
    if (scene && scene->IsPvpRealtime()) log.MatchUserUID = CPVPRealTimeManager::PRMInstance().MyMatchUserUID;
    if (scene && scene->DungeonTemplet) log.DungeonMode = scene->DungeonTemplet->DungeonMode;
    log.TurnIndex = scene ? scene->TurnIndex() : 0;
    log.TurnCount = scene ? scene->UserTurnCount() : 0;
    log.AttackerSkillType = int(skillType);
    log.AttackerUID = attackerUID;
    log.SelectTargetUID = targetUID;
    log.bUsedAuto = usedAuto ? 1 : 0;

    for (const auto& [uid, character] : m_dicCharacterList) {
        auto* unit = dynamic_cast<CCharacterBattle*>(character.Get());
        if (!unit) continue;
        // Attacking and defending are relative to `side`, not fixed to a team: when an enemy unit
        // acts, the enemy units fill the AtkTeam maps and the user's units the DefTeam maps. Two
        // snapshots are therefore comparable only if taken for the same side.
        const bool attacking = int(unit->TeamType) == side;
        (attacking ? log.ActionListAtkTeam : log.ActionListDefTeam)[uid] = unit->ActionPoint();
        (attacking ? log.HpListAtkTeam : log.HpListDefTeam)[uid] = unit->HP();
        (attacking ? log.StatListAtkTeam : log.StatListDefTeam)[uid] = unit->GetStatLog();
        (attacking ? log.BuffListAtkTeam : log.BuffListDefTeam)[uid] = unit->GetBuffLog();
        (attacking ? log.TurnRecordAtkTeam : log.TurnRecordDefTeam)[uid] = unit->GetTurnRecordLog();
    }
    return log;
}

void CBattleManager::CreateBattleLogTurnEnd(CCharacterBattle* unit) {
    CDebug::Log(Format("<color=red>//*********** TurnEnd {0}, {1} ***********//</color>", unit ? unit->UID() : 0,
                       unit && unit->CharacterData ? unit->ID() : 0));
    // Called for its side effect: the overload replaces BattleLog, and the returned copy is
    // dropped.
    CreateBattleLog(unit);
}

void CBattleManager::CreateBattleLogSkillStart(SKILL_TYPE skillType, CCharacterBattle* unit, CCharacterBattle* target,
                                               bool usedAuto) {
    const int64_t uid = unit ? unit->UID() : 0;
    CDebug::Log(Format("<color=red>//============ SkillStart {0}, {1} ============//</color>", uid,
                       unit && unit->CharacterData ? unit->ID() : 0));
    // Remembers who began the skill apart from BattleLog, which the next snapshot overwrites.
    BattleLogStarter = uid;
    const int side = int(unit ? unit->TeamType : TEAM_TYPE::USER);
    BattleLog = CreateBattleLog(skillType, side, uid, target ? target->UID() : 0, usedAuto);
}

namespace {

/// The first difference between two maps of a snapshot; `values` compares the entries under one key, and gives 0 when
/// they match.
template <class Value, class Compare>
int CompareLogMaps(const OrderedMap<int64_t, Value>& a, const OrderedMap<int64_t, Value>& b, int missing,
                   Compare values) {
    // Follows the key order of `a` and stops at the first mismatch. For the attackers' HP, {7:
    // 100} against {7: 90} gives 2101, and against a map without key 7 gives 2102.
    for (const auto& [uid, value] : a) {
        const Value* other = b.Find(uid);
        if (!other) return missing;
        if (const int code = values(value, *other)) return code;
    }
    return 0;
}

auto SameValue(int differs) {
    return [differs](int a, int b) { return a == b ? 0 : differs; };
}

auto SameList(int differs, int length) {
    return [differs, length](const std::vector<int>& a, const std::vector<int>& b) {
        // Length is compared first so that a missing or extra entry gets its own code instead of
        // passing as a changed value.
        if (a.size() != b.size()) return length;
        return a == b ? 0 : differs;
    };
}

}  // namespace

// Returns 1 for a match, otherwise a code that can be read by digit: the first names the block (1
// action points, 2 HP, 3 stats, 4 buffs, 5 turn records), the second the side (1 attacking, 2
// defending), the last the kind (1 value, 2 missing unit, 3 list length). So 3203 is a defender's
// stat list of another length. A differing turn count gives 1001 before any map is compared.
int CBattleManager::SetAnalyticsBattleLog(const WSBattleLog& a, const WSBattleLog& b) {
    if (a.TurnCount != b.TurnCount) return 1001;
    // The contents of turn records are not compared; only a unit missing from `b` yields a code
    // for them.
    const auto anyRecords = [](const std::vector<WSTurnRecord>&, const std::vector<WSTurnRecord>&) { return 0; };
    // The braces evaluate all ten comparisons before the loop begins; their order decides which
    // code is returned when several differ.
    for (const int code : {CompareLogMaps(a.ActionListAtkTeam, b.ActionListAtkTeam, 1102, SameValue(1101)),
                           CompareLogMaps(a.ActionListDefTeam, b.ActionListDefTeam, 1202, SameValue(1201)),
                           CompareLogMaps(a.HpListAtkTeam, b.HpListAtkTeam, 2102, SameValue(2101)),
                           CompareLogMaps(a.HpListDefTeam, b.HpListDefTeam, 2202, SameValue(2201)),
                           CompareLogMaps(a.StatListAtkTeam, b.StatListAtkTeam, 3102, SameList(3101, 3103)),
                           CompareLogMaps(a.StatListDefTeam, b.StatListDefTeam, 3202, SameList(3201, 3203)),
                           CompareLogMaps(a.BuffListAtkTeam, b.BuffListAtkTeam, 4102, SameList(4101, 4103)),
                           CompareLogMaps(a.BuffListDefTeam, b.BuffListDefTeam, 4202, SameList(4201, 4203)),
                           CompareLogMaps(a.TurnRecordAtkTeam, b.TurnRecordAtkTeam, 5102, anyRecords),
                           CompareLogMaps(a.TurnRecordDefTeam, b.TurnRecordDefTeam, 5202, anyRecords)}) {
        if (code != 0) return code;
    }
    return 1;
}

int CBattleManager::SetAnalyticsTurnLog(int, const std::vector<WSTurnRecord>&, const std::vector<WSTurnRecord>&) {
    return 1;
}
