#pragma once

#include "base/handle.h"
#include "base/ordered_map.h"
#include "base/ordered_set.h"
#include "base/pointers.h"
#include "battle/rules/damage_instance.h"
#include "battle/rules/team_type.h"
#include "battle/rules/turn_order.h"
#include "data/battle/buff_enums.h"
#include "data/battle/skill_enums.h"
#include "data/enums/stage_enums.h"
#include "engine/physics/physics.h"
#include "foundation/singleton.h"
#include "net/wire/battle_log_records.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

class CBattleMissionLogInfo;
class CBuff;
class CCharacter;
class CCharacterBattle;
class CCharacterData;
class CSkillRecord;

/// A counter-attack waiting for its turn.
struct CCounterInfo {
    Handle<CCharacterBattle> Counter;
    SKILL_TYPE CounterSkillType = SKILL_TYPE::SKT_NONE;
    Handle<CCharacterBattle> Target;
    Shared<CBuff> Buff;  ///< What caused the counter, or null.
};

/// The rules of the current battle: who is in it, who acts next, damage, hits on a whole team, missions and the battle
/// log. The battle scene owns the units; this only refers to them.
class CBattleManager : public CSingletonBehaviour<CBattleManager> {
public:
    static constexpr float MAX_BUFFDMG_STAT_RATE = 1000.0f;
    static constexpr int WORLD_BOSS_FINISH_DAMAGE = 999999;

    // Lifecycle

    /// When the scene loads a battle. The turn and counter queues are left alone.
    void Initialize();
    /// When the scene is destroyed.
    void Release();

    // Registry

    bool AddCharacter(CCharacter* character);
    CCharacter* GetCharacter(int64_t uid) const;
    void RemoveCharacter(CCharacter* character);
    bool RemoveCharacterByUID(int64_t uid);
    /// The new unit takes the old one's entry and goes to the front of the turn queue.
    void ChangeCharacter(CCharacterBattle* oldCharacter, CCharacterBattle* newCharacter);

    // Turn queue

    /// One action-point tick of every unit; those that become due are queued only in the battle state.
    void UpdateTick();
    /// A unit already queued keeps its place. A priority insert goes ahead of everyone, the latest first.
    void InsertTurnQueue(CCharacterBattle* unit, bool bPriority);
    void RemoveTurnQueue(CCharacterBattle* unit);
    /// Null when the queue is empty or the head has died or gone; the head is taken in any case.
    CCharacterBattle* GetCharacterTurnQueue();
    bool IsTurnReady() const { return !m_TurnQueue.empty(); }

    // The order of the real-time battle against another player, the same on both clients

    void EnqueuePvpRealtimeTurnQueue(CCharacterBattle* unit);
    /// Negative when `a` goes first.
    int ComparePvpRealtimeTurnQueue(CCharacterBattle* a, CCharacterBattle* b) const;
    int GetPvpRealtimeMatchOrder(CCharacterBattle* unit) const;
    int GetPvpRealtimeTeamIndex(CCharacterBattle* unit) const;

    // Counter queue

    /// One pending counter per unit.
    void InsertCounterTurnQueue(CCharacterBattle* counter, SKILL_TYPE skillType, CCharacterBattle* target,
                                Shared<CBuff> buff);
    /// Takes the head; the outputs keep their defaults when the queue is empty or the counter has died.
    void GetCharacterCounterTurnQueue(CCharacterBattle*& counter, SKILL_TYPE& skillType, CCharacterBattle*& target,
                                      Shared<CBuff>& buff);
    bool IsCounterReady() const { return !m_CounterTurnQueue.empty(); }
    /// Whether a queued counter aims at the unit.
    bool GetIsEnableTurnQueue(CCharacterBattle* unit) const;

    // Turn sequence, for the turn-order bar

    void UpdateTurnSequence();
    /// The unit's rank among its own side, from 1; 0 when it is not in the last sequence.
    int GetMySequence(CCharacterBattle* unit) const;
    const std::vector<Handle<CCharacterBattle>>& SequenceList() const { return m_SequenceList; }

    // Damage

    static bool ProcessDamage(CDamageInstance& damage, CCharacterBattle* attacker, CCharacterBattle* defender,
                              Vec3 hitPosition, Vec3 hitRotation);
    static void ShowDamage(CCharacterBattle* attacker, CCharacterBattle* defender, int damage, bool critical);
    static int ProcessDamageSimulator(Row<CDamageTemplet> damage, const RowList<CBuffTemplet>* buffs,
                                      CCharacterBattle* attacker, CCharacterBattle* defender);
    static bool ProcessDamageOverTime(Shared<CBuff> buff, int buffValue, int count, CCharacterBattle* detonator);
    static int ApplyImmediatelyDotDamageCap(CCharacterBattle* unit, BUFF_TYPE dotType, int damage);
    static BUFF_TYPE GetImmediatelyDotDamageCapBuffType(BUFF_TYPE dotType);
    /// One tick of damage over time of `type` from `caster` on `owner`; none for a stat-based type without its stat.
    static std::optional<int> CalcDotTickDamage(BUFF_TYPE type, const CCharacterData& caster,
                                                const CCharacterData& owner, int value, int rate, STAT_TYPE stat);
    static int ApplyDamageCap(CCharacterBattle* unit, BUFF_TYPE capType, int damage);
    static void SetGuildRaidBossDamage(CCharacterBattle* unit, int damage);
    /// The reaction that a defender can show: one that cannot be lifted falls back to a small one, or a break.
    static DAMAGE_REACT_TYPE ReactionOf(const CCharacterBattle& defender, DAMAGE_REACT_TYPE react);
    static void SetChaseBossDamage(CCharacterBattle* unit, int damage);

    void CompensateMissedDamage(CCharacterBattle* attacker);
    void SetBossDamage(CCharacterBattle* unit, int damage);
    void ProcessBossDamage(CCharacterBattle* unit, int damage);
    void SetLastBossHP(CCharacterBattle* unit, int hp);
    void AddKillEnemy(CCharacterBattle* unit);
    void StartKillCheck();
    bool IsMonsterAllKill() const;

    // Attacks on the whole enemy team

    void BeginAllRangeAttack(Row<CDamageTemplet> damage, std::optional<RowList<CBuffTemplet>> buffs,
                             CCharacter* attacker, float hitRotation);
    void EndAllRangeAttack();
    void ForceProcessAllRangeAttack();
    void SetGlobalFreeze(CCharacter* source, float time, bool bEnemyOnly, bool bWithMe);

    // Missions and the battle log

    void CreateBattleMissionInfo(const std::vector<int>& missionIDs, const std::vector<uint8_t>& done);
    Shared<CBattleMissionLogInfo> GetBattleMission(DUNGEON_MISSION_TYPE type) const;
    void BattleMissionCheck(DUNGEON_MISSION_TYPE type);
    void BattleMissionCheck(DUNGEON_MISSION_TYPE type, CCharacterBattle* unit);
    void BattleMissionCheck(const Shared<CBuff>& buff, CCharacterBattle* unit);
    void BattleMissionCheck(CCharacterBattle* unit, const std::vector<CCharacterBattle*>& damaged);
    bool IsBattleMission() const { return BattleMissionLogInfoList && !BattleMissionLogInfoList->empty(); }

    WSBattleLog CreateBattleLog(CCharacterBattle* turnOwner);
    WSBattleLog CreateBattleLog(SKILL_TYPE skillType, int side, int64_t attackerUID, int64_t targetUID, bool usedAuto);
    void CreateBattleLogTurnEnd(CCharacterBattle* unit);
    void CreateBattleLogSkillStart(SKILL_TYPE skillType, CCharacterBattle* unit, CCharacterBattle* target,
                                   bool usedAuto);
    void AddLog([[maybe_unused]] const CSkillRecord& record) {}
    static int SetAnalyticsBattleLog(const WSBattleLog& a, const WSBattleLog& b);
    static int SetAnalyticsTurnLog(int startIndex, const std::vector<WSTurnRecord>& a,
                                   const std::vector<WSTurnRecord>& b);

    // Read by the damage rules, the scene and the result

    const std::vector<int>& KillEnemyList() const { return m_KillEnemyList; }
    const OrderedMap<int, std::vector<uint8_t>>& KillEnemyPos() const { return m_dicKillEnemyPos; }
    const std::vector<int>& SpawnIDList() const { return m_SpawnIDList; }

    OrderedMap<int64_t, Handle<CCharacter>> m_dicCharacterList;  ///< By UID, in the order of registration.
    std::vector<Handle<CCharacterBattle>> m_SequenceList;
    CDamageInstance m_AllRangeDamageInstance;
    std::vector<Handle<CCharacterBattle>> m_AllRangeTargetList;
    bool IsAllRangeAttack = false;
    bool m_bProcessedAllRangeAttack = false;  ///< The open attack has run in at least one physics step.
    Handle<CCharacterBattle> AllRangeAttacker;
    float AllRangeAttackHitRotation = 0;             ///< Degrees.
    std::array<RaycastHit, 32> m_RaycastHitCache{};  ///< Shared by the sweeps of every attack collider.
    std::deque<Handle<CCharacterBattle>> m_TurnQueue;
    OrderedSet<Handle<CCharacterBattle>> m_PriorityTurnQueueSet;  ///< Those queued at the front.
    std::deque<CCounterInfo> m_CounterTurnQueue;
    std::vector<int> m_KillEnemyList;                         ///< Character ids, in order.
    OrderedMap<int, std::vector<uint8_t>> m_dicKillEnemyPos;  ///< By wave, the spawn positions of the killed.
    std::vector<int> m_SpawnIDList;                           ///< Of each wave started.
    int TotalSpwanEnemyCount = 0;
    int GuildRaidBossTotalDamage = 0;
    int GuildRaidMaxDamage = 0;
    int BossTotalDamage = 0;
    int BossLastHP = 0;
    bool IsBossLastLevel = false;
    std::optional<std::vector<Shared<CBattleMissionLogInfo>>> BattleMissionLogInfoList;  ///< None before the battle.
    std::vector<int64_t> ReviveCharacterUIDList;  ///< Fallen units waiting to come back as another character.
    int64_t BattleLogStarter = 0;
    WSBattleLog BattleLog;

    /// The damage type's hit colour on the unit, unless it is opaque black or lasts no time.
    static void FlashHitColour(const CDamageTypeTemplet& look, CCharacterBattle& unit);

protected:
    void OnDestroy() override;

private:
    void PhysicsUpdate() override;
    /// Sound, particles, time scale, colour and shake of a hit that landed.
    static void PresentHit(const CDamageTypeTemplet& look, const CDamageTemplet& row, CDamageInstance& damage,
                           CCharacterBattle& attacker, CCharacterBattle& defender, Vec3 position, Vec3 rotation,
                           bool critical, DAMAGE_TYPE presentation);
    static void KillIfDownByDot(CCharacterBattle& owner);
    /// One physics step of the open attack on the whole enemy team.
    void ProcessAllRangeAttack();
    /// Every target of the open attack on the whole enemy team, once.
    void TouchAllRangeTargets();

    /// The registered characters that are battle units, by UID.
    std::vector<CCharacterBattle*> BattleUnitsByUID() const;
    /// With the place in the side's member list that the real-time order uses.
    TurnOrderKey OrderKeyOf(CCharacterBattle* unit) const;

    REFLECT(CBattleManager)
};
