/*
 * Keeps the register of units in a battle and the queues that decide who acts next. Each tick lets
 * every battle unit gain action points, collects those that reached the maximum, sorts them and
 * puts them in the turn queue, from which GetCharacterTurnQueue takes one at a time.
 * Counterattacks wait in a queue of their own, and a separate sequence list ranks the units for
 * display. Real-time battles use their own comparison, built on the match order of the two sides.
 */
#include "battle/rules/battle_manager.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"

#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/turn_order.h"
#include "battle/units/character_battle.h"
#include "engine/log.h"
#include "foundation/common_define.h"
#include "player/characters/character_data.h"
#include "ui/battle/hud_turn_sequence.h"

#include <algorithm>
#include <climits>

namespace {

bool IsInBattleState() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene && scene->GetCurrentState() == BATTLE_STATE::BATTLE;
}

bool IsPvpRealtimeBattle() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene && scene->IsPvpRealtime();
}

}  // namespace

// Lifecycle

void CBattleManager::Initialize() {
    // Resets the register and the totals of a battle but leaves the turn, counter and sequence
    // lists alone. Release clears those itself before it calls this.
    m_dicCharacterList.clear();
    m_AllRangeDamageInstance.Reset();
    IsAllRangeAttack = false;
    m_bProcessedAllRangeAttack = false;
    m_KillEnemyList.clear();
    m_dicKillEnemyPos.clear();
    m_SpawnIDList.clear();
    ReviveCharacterUIDList.clear();
    TotalSpwanEnemyCount = 0;
    GuildRaidBossTotalDamage = 0;
    BossTotalDamage = 0;
    IsBossLastLevel = false;
}

void CBattleManager::Release() {
    m_TurnQueue.clear();
    m_PriorityTurnQueueSet.clear();
    m_CounterTurnQueue.clear();
    m_dicCharacterList.clear();
    ReviveCharacterUIDList.clear();
    m_SequenceList.clear();
    m_AllRangeTargetList.clear();
    m_AllRangeDamageInstance.Reset();
    m_bProcessedAllRangeAttack = false;
    BattleMissionLogInfoList.reset();
    Initialize();
}

void CBattleManager::PhysicsUpdate() {
    // The collision marks are cleared before the attack on all is processed, so that step starts
    // from fresh marks.
    for (const auto& [uid, character] : m_dicCharacterList)
        if (character) character->ClearCollisionChecked();
    if (IsAllRangeAttack) ProcessAllRangeAttack();
}

void CBattleManager::OnDestroy() {
    Log::Write(LogLevel::Info, "============> OnDestroy " + GetNode()->Name() + " <================");
}

// Registry

bool CBattleManager::AddCharacter(CCharacter* character) {
    if (!character) return false;
    const int64_t uid = character->UID();
    // The first unit keeps the id and the newcomer is refused. Replacing a registered unit is the
    // job of ChangeCharacter.
    if (m_dicCharacterList.contains(uid)) {
        Log::Error("Duplicate UID [{0}]", uid);
        return false;
    }
    m_dicCharacterList.insert_or_assign(uid, Handle<CCharacter>(character));
    Log::Info("[BattleLog] Add Character : {0}", character->ID());
    return true;
}

CCharacter* CBattleManager::GetCharacter(int64_t uid) const {
    const Handle<CCharacter>* found = m_dicCharacterList.Find(uid);
    return found ? found->Get() : nullptr;
}

void CBattleManager::RemoveCharacter(CCharacter* character) {
    if (!character || !character->CharacterData) return;
    // A unit that has changed into another form hands its id over: removing the old form must not take the new one.
    const Handle<CCharacter>* registered = m_dicCharacterList.Find(character->UID());
    if (registered && registered->Get() == character) m_dicCharacterList.erase(character->UID());
}

bool CBattleManager::RemoveCharacterByUID(int64_t uid) {
    if (uid == 0 || !m_dicCharacterList.contains(uid)) return false;
    m_dicCharacterList.erase(uid);
    return true;
}

void CBattleManager::ChangeCharacter(CCharacterBattle* oldCharacter, CCharacterBattle* newCharacter) {
    if (!oldCharacter) return Log::Warning("_OldCharacter is null");
    if (!newCharacter) return Log::Warning("_NewCharacter is null");
    // The new form is filed under the old form's id, replacing the entry in place. The old form
    // then leaves the turn queue, and the new one enters it with priority.
    m_dicCharacterList.insert_or_assign(oldCharacter->UID(), Handle<CCharacter>(newCharacter));
    RemoveTurnQueue(oldCharacter);
    InsertTurnQueue(newCharacter, true);
}

// Returns the battle units in ascending id order, so that ticks and ties do not depend on the
// order of the register. Empty handles and characters that are not battle units fail the cast and
// are left out.
std::vector<CCharacterBattle*> CBattleManager::BattleUnitsByUID() const {
    std::vector<std::pair<int64_t, CCharacterBattle*>> units;
    for (const auto& [uid, character] : m_dicCharacterList)
        if (auto* unit = dynamic_cast<CCharacterBattle*>(character.Get())) units.emplace_back(uid, unit);
    std::ranges::stable_sort(units, {}, [](const auto& entry) { return entry.first; });
    std::vector<CCharacterBattle*> result;
    for (const auto& [uid, unit] : units) result.push_back(unit);
    return result;
}

// Turn queue

TurnOrderKey CBattleManager::OrderKeyOf(CCharacterBattle* unit) const {
    // Outside a started match MatchOrder is INT_MAX for every unit and so decides nothing.
    // TeamIndex is the place in the member list, which UpdateTick replaces for battles that are
    // not real-time. Designated initializers must follow the order in which the fields are
    // declared.
    return {.ActionPoint = unit->ActionPoint(),
            .Team = unit->TeamType,
            .TeamIndex = GetPvpRealtimeTeamIndex(unit),
            .Speed = unit->CharacterData ? unit->CharacterData->Speed() : 0,
            .MatchOrder = GetPvpRealtimeMatchOrder(unit),
            .CharacterID = unit->ID()};
}

void CBattleManager::UpdateTick() {
    const std::vector<CCharacterBattle*> units = BattleUnitsByUID();
    for (CCharacterBattle* unit : units) unit->UpdateTick(false);

    // Collected only after every unit has gained its points, so the comparison sees the final
    // values of this tick. Reaching the maximum exactly is enough.
    std::vector<CCharacterBattle*> due;
    std::ranges::copy_if(units, std::back_inserter(due), [](CCharacterBattle* unit) {
        return unit->ActionPoint() >= CCommonDefine::MAX_ACTION_POINT();
    });
    if (IsPvpRealtimeBattle()) {
        // Both sorts are stable, so units that compare equal stay in the id order set above.
        std::ranges::stable_sort(
            due, [this](CCharacterBattle* a, CCharacterBattle* b) { return ComparePvpRealtimeTurnQueue(a, b) < 0; });
    } else {
        std::ranges::stable_sort(due, [this](CCharacterBattle* a, CCharacterBattle* b) {
            TurnOrderKey keyA = OrderKeyOf(a), keyB = OrderKeyOf(b);
            // The team's own GetIndex takes the place of the index from OrderKeyOf, with 0 for a
            // unit that has no team.
            keyA.TeamIndex = a->GetTeam() ? a->GetTeam()->GetIndex(a) : 0;
            keyB.TeamIndex = b->GetTeam() ? b->GetTeam()->GetIndex(b) : 0;
            return CTurnOrder::GoesFirst(keyA, keyB);
        });
    }
    // Outside the battle state the points are gained but nobody is queued.
    if (!IsInBattleState()) return;
    for (CCharacterBattle* unit : due) InsertTurnQueue(unit, false);
}

void CBattleManager::InsertTurnQueue(CCharacterBattle* unit, bool bPriority) {
    if (!unit) return;
    // Outside a real-time battle this stays empty, and CTurnOrder::Insert receives no comparison
    // from here.
    std::function<int(const Handle<CCharacterBattle>&, const Handle<CCharacterBattle>&)> compare;
    if (IsPvpRealtimeBattle())
        compare = [this](const Handle<CCharacterBattle>& a, const Handle<CCharacterBattle>& b) {
            return ComparePvpRealtimeTurnQueue(a.Get(), b.Get());
        };
    CTurnOrder::Insert(m_TurnQueue, m_PriorityTurnQueueSet, Handle<CCharacterBattle>(unit), bPriority, compare);
}

void CBattleManager::RemoveTurnQueue(CCharacterBattle* unit) {
    if (unit) CTurnOrder::Remove(m_TurnQueue, m_PriorityTurnQueueSet, Handle<CCharacterBattle>(unit));
}

CCharacterBattle* CBattleManager::GetCharacterTurnQueue() {
    if (m_TurnQueue.empty()) return nullptr;
    // The head leaves both the queue and the priority set, even when it has fallen. Null therefore
    // does not prove that the queue is empty: with a fallen unit ahead of a living one, the first
    // call gives null and the second gives the living unit.
    const Handle<CCharacterBattle> head = m_TurnQueue.front();
    m_TurnQueue.pop_front();
    m_PriorityTurnQueueSet.erase(head);
    return head && head->IsAlive() ? head.Get() : nullptr;
}

// Always inserts with the real-time comparison and without priority, whatever kind of battle is
// running.
void CBattleManager::EnqueuePvpRealtimeTurnQueue(CCharacterBattle* unit) {
    if (!unit) return;
    CTurnOrder::Insert<Handle<CCharacterBattle>>(
        m_TurnQueue, m_PriorityTurnQueueSet, Handle<CCharacterBattle>(unit), false,
        [this](const Handle<CCharacterBattle>& a, const Handle<CCharacterBattle>& b) {
            return ComparePvpRealtimeTurnQueue(a.Get(), b.Get());
        });
}

int CBattleManager::ComparePvpRealtimeTurnQueue(CCharacterBattle* a, CCharacterBattle* b) const {
    // A negative result puts a first. Equal pointers, two nulls included, give 0, and a unit goes
    // before null, which keeps the order consistent for sorting.
    if (a == b) return 0;
    if (!a || !b) return a ? -1 : 1;
    return CTurnOrder::CompareRealtime(OrderKeyOf(a), OrderKeyOf(b));
}

int CBattleManager::GetPvpRealtimeMatchOrder(CCharacterBattle* unit) const {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!unit || !scene || CPVPRealTimeManager::IsNull()) return INT_MAX;
    const CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().CurrentMatchInfo();
    if (!match.IsMatchStarted) return INT_MAX;
    const CTeam* side = unit->GetTeam();
    // Gives 0 or 1 for the side's place in the match. A unit of the second user's team fails at 0,
    // matches at 1 and returns 1. INT_MAX stands for no order, when there is no started match or
    // neither team is the unit's.
    for (int order = 0; order < 2; ++order) {
        const CTeam* team = scene->GetTeam(match.GetMatchUserUID(order));
        if (team && team == side) return order;
    }
    return INT_MAX;
}

int CBattleManager::GetPvpRealtimeTeamIndex(CCharacterBattle* unit) const {
    const CTeam* team = unit ? unit->GetTeam() : nullptr;
    if (!team) return INT_MAX;
    const auto& members = team->MemberList();
    const auto found = std::ranges::find(members, Handle<CCharacterBattle>(unit));
    // The index counts from zero, so the third member gives 2. A unit that its team does not list
    // gets INT_MAX.
    return found == members.end() ? INT_MAX : int(found - members.begin());
}

// Counter queue

void CBattleManager::InsertCounterTurnQueue(CCharacterBattle* counter, SKILL_TYPE skillType, CCharacterBattle* target,
                                            Shared<CBuff> buff) {
    const Handle<CCharacterBattle> counterHandle(counter);
    // A unit can have one counter waiting at a time. A second request is dropped with its skill,
    // target and buff, and the first one stays unchanged.
    if (std::ranges::any_of(m_CounterTurnQueue,
                            [&](const CCounterInfo& info) { return info.Counter == counterHandle; }))
        return;
    m_CounterTurnQueue.push_back({counterHandle, skillType, Handle<CCharacterBattle>(target), std::move(buff)});
}

void CBattleManager::GetCharacterCounterTurnQueue(CCharacterBattle*& counter, SKILL_TYPE& skillType,
                                                  CCharacterBattle*& target, Shared<CBuff>& buff) {
    // The outputs are cleared first, so a null counter tells the caller that nothing is to be
    // done. That happens for an empty queue and also when the entry's unit has fallen, in which
    // case the entry is used up.
    counter = nullptr;
    skillType = SKILL_TYPE::SKT_NONE;
    target = nullptr;
    buff = nullptr;
    if (m_CounterTurnQueue.empty()) return;
    // Moved out before the pop, which destroys the element at the front.
    CCounterInfo info = std::move(m_CounterTurnQueue.front());
    m_CounterTurnQueue.pop_front();
    if (!info.Counter || !info.Counter->IsAlive()) return;
    counter = info.Counter.Get();
    skillType = info.CounterSkillType;
    // Only the countering unit was checked for life. The target may be null or fallen, and the
    // caller has to expect that.
    target = info.Target.Get();
    buff = std::move(info.Buff);
}

bool CBattleManager::GetIsEnableTurnQueue(CCharacterBattle* unit) const {
    const Handle<CCharacterBattle> handle(unit);
    // Asks whether the unit is the target of a waiting counter, not whether it waits to counter.
    return std::ranges::any_of(m_CounterTurnQueue, [&](const CCounterInfo& info) { return info.Target == handle; });
}

// Turn sequence

void CBattleManager::UpdateTurnSequence() {
    m_SequenceList.clear();
    for (const auto& [uid, character] : m_dicCharacterList)
        if (auto* unit = dynamic_cast<CCharacterBattle*>(character.Get())) m_SequenceList.emplace_back(unit);
    // Sorts by action points from high to low. The list is rebuilt before the HUD is looked up,
    // because GetMySequence needs it even when there is no panel.
    std::ranges::stable_sort(m_SequenceList, std::greater{},
                             [](const Handle<CCharacterBattle>& unit) { return unit->ActionPoint(); });
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene || !scene->Hud) return;
    if (CHudTurnSequencePanel* panel = CHudTurnSequencePanel::Instance()) {
        std::vector<CCharacterBattle*> units;
        for (const Handle<CCharacterBattle>& unit : m_SequenceList)
            if (unit) units.push_back(unit.Get());
        panel->SortIcon(units);
    }
}

int CBattleManager::GetMySequence(CCharacterBattle* unit) const {
    if (!unit) return 0;
    // The rank counts from one among units of the same side, in the order of the last
    // UpdateTurnSequence. In a list of ally, enemy, ally, the second ally gets 2 and the enemy
    // gets 1. A unit that is not listed gets 0.
    int rank = 0;
    for (const Handle<CCharacterBattle>& other : m_SequenceList) {
        if (!other) continue;
        if (other->TeamType == unit->TeamType) ++rank;
        if (other == unit) return rank;
    }
    return 0;
}
