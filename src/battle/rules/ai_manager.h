#pragma once

#include "base/handle.h"
#include "base/pointers.h"
#include "data/battle/buff_enums.h"
#include "data/battle/skill_enums.h"
#include "foundation/singleton.h"

#include <optional>
#include <vector>

class CCharacterBattle;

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

    REFLECT(CAIManager)
};
