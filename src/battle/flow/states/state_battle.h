#pragma once

#include "base/handle.h"
#include "base/pointers.h"
#include "data/battle/battle_enums.h"
#include "data/battle/skill_enums.h"
#include "engine/scene/routine.h"
#include "foundation/state_machine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CBuff;
class CCharacterBattle;
class CCharacterData;
class CTeam;

/// The fight itself: action points tick until a unit is due, and that unit then takes its turn, with chains, extra
/// attacks and counters, before the end-of-turn processing hands back to the tick.
class CStateBattle : public CState {
public:
    REFLECT_NESTED_ENUM(SUB_STATE, int, TICK = 0, TURN = 1, TURN_EXTRA = 2, COMMAND = 3, PLAY_SKILL = 4,
                        PLAY_ESCAPE = 5, BREAK_ENTER = 6, RETURN = 7, HOLD = 8)

    /// What is needed to bring back one fallen unit as another character.
    class CReviveChangeCharacterContext {
    public:
        int64_t UID = 0;  ///< The revived unit keeps it.
        int TeamIndex = 0;
        int ChangeTargetID = 0;
        int CostumeID = 0;  ///< 0 for none.
        std::string ModelID;
        float Scale = 1;
        CTeam* Team = nullptr;
        Shared<CCharacterData> OldCharacterData;
        Handle<CCharacterBattle> OldCharacterBattle;  ///< Null once the old unit is gone.
        Handle<Node> BattleTransform;
    };

    CStateBattle(BATTLE_STATE type, Handle<CStateMachine> machine) : CState(type, machine) {}

    /// The revived character: the target, with the fallen one's identity, growth, skill levels and equipment. Null
    /// without `old`.
    static Shared<CCharacterData> CreateReviveChangeCharacterData(const CCharacterData* old, int64_t uid, int targetID,
                                                                  int costumeID);

    void OnStart() override;
    void OnEnd() override;
    void OnUpdate() override;

    // The turn loop

    /// The only way to change the sub-state.
    void ChangeSubState(SUB_STATE state);
    void OnActivate(CCharacterBattle* unit, bool bOnTurn);
    void SelectSkill(SKILL_TYPE type);
    /// True once the command is taken: the skill plays, or in a real-time battle the server has been asked for it (by
    /// this choice or an earlier one of the turn) and plays it when it echoes the choice.
    bool SelectTarget(CCharacterBattle* target);
    /// The unit cannot be commanded: it gives up its action and the end of the turn runs as usual.
    void PassCommand(CCharacterBattle& unit, std::string_view reason);
    /// Real-time battle: what the server announced.
    void OnPlaySkill(int64_t targetUID, SKILL_TYPE type);

    // Chains, backup strikers and extra attacks

    void StartSkillChain();
    /// The art of a striker in the cut-in: that of the player's own character when it is one, costume included.
    static int CutInModelID(const CCharacterBattle& striker);
    void CallChainStriker(CCharacterBattle* target);
    void CallBackupStriker(CCharacterBattle* target);
    void StartBackupChain(CCharacterBattle* caller, int strikerCount, CCharacterBattle* target);
    CCharacterBattle* GetNextStriker() const;
    void OnExtraAttack(CCharacterBattle* unit, SKILL_TYPE type);
    void OnSkillFinish(CCharacterBattle* unit);
    void OnSkillStartOther(CCharacterBattle* unit);
    void CheckOnSkillStartOther(CCharacterBattle* unit);
    void CheckOnSkillFinishOther(CCharacterBattle* unit);

    // The end of a turn

    Routine ReturnCoroutine();
    bool TryRunCounterTurnQueue();
    Routine PvpAttackTeamPenaltyDmg(int damageRate);
    CTeam* GetAttackTeam() const;
    CTeam* GetDefenceTeam() const;

    // Scripted special attacks

    Routine CallWorldBossSpecialAttack(CCharacterBattle* attacker, CCharacterBattle* target,
                                       std::function<void()> onFinish);
    Routine CallInfiltrateSateliteAttack(CCharacterBattle* attacker, CCharacterBattle* target,
                                         std::function<void()> onFinish);
    void CallWolrdBossFinishAttack(CCharacterBattle* attacker, CCharacterBattle* target);

    // Revive changes and character changes

    bool TryRunReviveChangeCharacter();
    bool HasRunnableReviveChangeCharacter() const;
    bool IsPendingReviveChangeCharacter(const CCharacterBattle* unit) const;
    bool TryRunPendingReviveChangeSecondSkill();
    bool TryBuildReviveChangeCharacterContext(int64_t uid, CReviveChangeCharacterContext& context, bool& keepWaiting);
    void StartReviveChangeCharacter(CReviveChangeCharacterContext context);
    void RunReviveChangeSecondSkill(CCharacterBattle* unit);
    bool TryRunReviveChangeCounterBeforeSecondSkill(CCharacterBattle* unit);
    void ChangeCharacter(CCharacterBattle* unit, int targetCharacterID);

    static constexpr float TURN_TIME = 0.6f;   ///< Of `TURN` and `TURN_EXTRA`.
    static constexpr float BREAK_TIME = 2.5f;  ///< Of `BREAK_ENTER`.

    RoutineHandle m_UpdateTickCoroutine;
    Handle<CCharacterBattle> PrevActiveCharacter;
    Handle<CCharacterBattle> ActiveCharacter;  ///< Null in `TICK`.
    Handle<CCharacterBattle> TurnOwnerCharacter;
    CHAIN_TYPE ChainType = CHAIN_TYPE::NONE;
    int ChainSequence = 0;                                ///< Strikers already called.
    std::vector<Handle<CCharacterBattle>> m_StrikerList;  ///< Still to call, the next first.
    float TurnTime = 0;
    bool IsCommandFinish = false;
    Handle<CCharacterBattle> m_PendingReviveChangeSecondSkillCharacter;
    SUB_STATE PrvSubState = SUB_STATE::TICK;
    SUB_STATE CurSubState = SUB_STATE::TICK;
    bool IsStopBattleStart = false;            ///< The tutorial parks the tick routine.
    std::function<Routine()> OnStopBattleEnd;  ///< The tutorial's, awaited before the next wave.
    bool m_ShowPenalty = false;
    /// The tick routine's poll while a unit acts, made once.
    const detail::TimedWait TICK_INTERVAL_CACHE = WaitSeconds(0.1f);
    bool m_bSkillResultWait = false;  ///< Real-time battle: the server's skill result is awaited.

private:
    Routine UpdateTickCoroutine();
    void CreateBattleMissions();
    /// Of `TurnTime`; true once it has run out.
    bool CountDown();
    void UpdateTick();
    void UpdateCommand();
    void UpdatePvpRealtimeWait();
    bool IsAutoCommanded(const CCharacterBattle& unit) const;
    void AutoPlay(CCharacterBattle* unit);
    void EnterTurn();
    void EnterCommand();
    void EnterPlaySkill();
    void EnterReturn();
    bool IsTargetAllowed(CCharacterBattle& unit, CCharacterBattle* target);
    /// The end-of-turn checks of a living unit's return, from the reactions to the next turn.
    Routine RunTurnEnd();
    bool RunCounter();
    void OnReviveChangeObjectLoaded(const CReviveChangeCharacterContext& context, Handle<Node> object);
    void OnChangeCharacterLoaded(Handle<CCharacterBattle> old, int targetCharacterID, int costumeID,
                                 Handle<Node> object);
    void PlayUnchanged(Handle<CCharacterBattle> old, std::string_view why);
    void StartScriptedAttack(CCharacterBattle* attacker, CCharacterBattle* target, SKILL_TYPE type);
};

/// Every battle unit that the battle manager knows, in its order, and those of them alive.
std::vector<CCharacterBattle*> BattleUnits();
std::vector<CCharacterBattle*> LivingBattleUnits();
