#pragma once

#include "base/handle.h"
#include "base/pointers.h"
#include "data/battle/buff_enums.h"
#include "data/battle/skill_enums.h"
#include "engine/scene/routine.h"
#include "foundation/singleton.h"

#include <optional>
#include <vector>

class CBuff;
class CCharacterBattle;
class CStateBattle;

/// Plays the units that nobody commands, and keeps the enemy the player marked for automatic play and the target
/// rules that the tutorial gives enemies.
class CAIManager : public CSingletonBehaviour<CAIManager> {
public:
    /// An enemy that must aim at one character of the other side for some turns.
    class CEnemyCustomTargetPlay {
    public:
        CEnemyCustomTargetPlay(int attacker, int target, int turns)
            : Attacker(attacker), Target(target), UseTurnCount(turns) {}

        void Update(int target, int turns) {
            Target = target;
            UseTurnCount = turns;
        }
        void CheckTarget() {
            if (UseTurnCount > 0) --UseTurnCount;
        }
        bool IsEnd() const { return UseTurnCount < 1; }

        int Attacker = 0;  ///< Character ids.
        int Target = 0;
        int UseTurnCount = 0;
    };

    /// The buff whose holders an AI type looks for, or `BT_NONE`.
    static BUFF_TYPE AITypeToBuffType(AI_TYPE type);

    /// Plays the unit's turn as a player's taps would: a skill, perhaps a burst, then a target.
    void AutoPlay(CCharacterBattle* unit, CStateBattle& state);
    /// A taunted unit attacks its provoker with its first skill.
    void AutoPlayAggro(CCharacterBattle* unit, CStateBattle& state, const Shared<CBuff>& taunt);
    /// `SKT_NONE` when nothing can be chosen.
    void SelectSkill(CCharacterBattle* unit, SKILL_TYPE& skillType);
    bool FindTargetCharacter(CCharacterBattle* unit, CCharacterBattle*& target);
    /// For counters and other attacks outside the unit's own turn.
    bool FindTargetCharacterExtraAttack(CCharacterBattle* unit, CCharacterBattle*& target);
    /// The boss, else the nearest living enemy.
    CCharacterBattle* FindTargetCharacterSkillChain(CCharacterBattle* unit);
    /// A scripted rule of the tutorial may replace an enemy's target; each use counts down its turns.
    CCharacterBattle* GetCustomTargetPlay(CCharacterBattle* unit, CCharacterBattle* proposed);

    /// Nothing for the current target or a fallen one.
    void SetAutoTarget(CCharacterBattle* enemy);
    /// Only when it is the current target.
    void RemoveAutoTarget(CCharacterBattle* unit);
    void TurnOffAutoTarget();

    /// An enemy's existing rule takes the new target and turns.
    void AddEnemyCustomTargetPlay(int enemyID, int targetID, int turns);
    /// Forgets the rules of the battle that ends.
    void Release() { CustomTargetDataList.reset(); }

    Handle<CCharacterBattle> AutoTarget;
    std::optional<std::vector<Shared<CEnemyCustomTargetPlay>>> CustomTargetDataList;

private:
    void ShowAutoTargetMarker(bool on) const;
    SKILL_TYPE SelectSkillByType(CCharacterBattle& unit);
    /// The burst that a player's character's option allows, given the one available.
    static SKILL_TYPE OptionBurst(CCharacterBattle& unit, SKILL_TYPE available);
    Routine CoAutoPlay(Handle<CCharacterBattle> unit);

    REFLECT(CAIManager)
};
