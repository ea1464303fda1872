#pragma once

#include "base/handle.h"
#include "base/pointers.h"
#include "data/battle/buff_records.h"
#include "data/table.h"

#include <string>
#include <vector>

class CCharacterBattle;
class CCharacterData;
class CEffect;
class CTeam;

/// One buff on one unit: what its row says, with the turns, stacks and effects of this instance. Made and released by
/// the buff factory; the owner's buff list holds it from admission to removal. A released buff is never used again.
class CBuff : public EnableShared<CBuff> {
public:
    CBuff() = default;
    virtual ~CBuff() = default;

    // Admission and running

    /// True when the buff may be added. `turnDuration` -1 takes the row's.
    bool Initialize(Row<CBuffTemplet> templet, CCharacterBattle* caster, CCharacterBattle* owner,
                    bool skipCondition = false, int turnDuration = -1);
    void Run();

    /// The creation effect of its type; false stops `Run`.
    virtual bool OnCreate();

    /// The buff's condition, with `target` as the other unit (may be null).
    bool CheckCondition(CCharacterBattle* target);

    /// Whether it acts for a skill of that type; `SKT_NONE` stands for the owner's reserved skill.
    bool CheckAvailable(CCharacterBattle* target, SKILL_TYPE skillType);

    /// Adds a stack; true when that changed the buff.
    bool SetStack();

    /// Whether a buff of `newTurns` may not take the place of this one, which has `oldTurns` left.
    bool CheckCreateBuffRemainTurnCountDisable(int oldTurns, int newTurns) const;

    // Turn hooks, called by the holder

    virtual void OnTurnStart();
    /// Counts one of the owner's turns.
    void OnReturnFinishTurnOwner();
    virtual void OnTurnFinish();
    virtual void OnBattleFinish();

    // True when the buff ends at that moment.
    bool OnSkillFinish() const { return RemoveType() == BUFF_REMOVE_TYPE::ON_SKILL_FINISH; }
    bool OnSkillChainFinish() const { return RemoveType() == BUFF_REMOVE_TYPE::ON_SKILL_CHAIN_FINISH; }
    bool OnBreakFinish() const { return RemoveType() == BUFF_REMOVE_TYPE::ON_BREAK_FINISH; }
    bool OnBreakeEnter() const { return RemoveType() == BUFF_REMOVE_TYPE::ON_TURN_END_OR_BREAK_ENTER; }

    // Buffs that last for a number of skills' hits

    bool CheckHitOver([[maybe_unused]] CCharacterBattle* unit) const { return RemainHitOverCount > 0; }
    void UsedHitOverCount() { --RemainHitOverCount; }
    void MarkUsedHitOverThisSkill();
    bool ConsumeUsedHitOverOnSkillFinish();

    // Display

    void PlayCreateEffect();
    void PlayActivateEffect();
    void PlayActiveEffectToTarget(CCharacterBattle* unit);
    void ReturnLastingEffects();
    void PauseEffect(bool pause);

    /// Undoes the buff when it is removed.
    virtual void RemoveEffect();

    // Shared by the effects of the types

    /// A reverse heal of `amount` after the caps that the owner carries.
    int CheckReverseHealCAP(int amount);
    /// The owner dies when a reverse heal left it at 0 HP.
    void TrySetDieByReverseHeal();
    /// The action points that an action-gauge buff gives.
    int GetActionGaugeEnhanceValue() const;
    /// Turns the stacks of the owner's counter into this stack-stat buff's stat.
    void RefreshStackStat();
    static void AddUniqueResource(CCharacterBattle* unit, int amount);
    /// For an immediate damage-over-time buff, the type of damage over time that it sets off; else `BT_NONE`.
    BUFF_TYPE ConvertImmediatelyToDot([[maybe_unused]] BUFF_TYPE type) const;
    /// The heal of the heal types: A, or the share A of the stat S of caster or owner, less the arena's heal cut.
    int HealAmount() const;
    /// The stat value of the lost-HP stat types for the owner's current HP.
    int LostHPStatValue() const;

    // Team counts for the conditions

    static bool CheckTeamElementCount(const CTeam* team, CHARACTER_ELEMENT_TYPE element, int count);
    static bool CheckTeamClassCount(const CTeam* team, CHARACTER_CLASS_TYPE classType, int count);
    static bool CheckTeamCount(const CTeam* team, int count);
    static bool CheckTeamCharacterID(const CTeam* team, int characterID);

    /// A member-wise copy, for a deep copy of a unit's character data.
    Shared<CBuff> Clone() const;

    /// Releases once; false when already released.
    bool TryRelease();
    void Release();

    /// The caster while it is still the character that cast the buff; null once its unit was emptied or reused.
    CCharacterBattle* CurrentCaster() const;

    // Read through the row

    int Key() const { return Templet->ID; }
    const std::string& ID() const { return Templet->BuffID; }
    BUFF_TYPE Type() const { return Templet->Type; }
    const std::string& IconName() const { return Templet->IconName; }
    bool HasIcon() const { return !IconName().empty(); }
    bool IsNeutral() const { return Templet->BuffDebuffType == BUFF_DEBUFF_TYPE::NEUTRAL || IsNeutral2(); }
    bool IsNeutral2() const { return Templet->BuffDebuffType == BUFF_DEBUFF_TYPE::NEUTRAL2; }
    bool IsDebuff() const { return Templet->IsDebuff(); }
    bool IsEquipDebuff() const { return !Templet->IsEquipBuff; }
    bool IsDebuffIgnoreAll() const { return Templet->BuffDebuffType == BUFF_DEBUFF_TYPE::DEBUFF_IGNORE_ALL; }
    bool IsIgnoreInterruption() const { return Templet->IsIgnoreInterruption; }
    bool IsEquip() const { return Templet->IsEquip; }
    BUFF_CC_TYPE BuffCCType() const { return Templet->BuffCCType; }
    int Cool() const { return Templet->BuffCool; }
    STAT_TYPE StatType() const { return Templet ? Templet->StatType : STAT_TYPE{}; }
    OPTION_APPLYING_TYPE ApplyingType() const { return Templet ? Templet->ApplyingType : OPTION_APPLYING_TYPE{}; }
    /// For all its stacks.
    int Value() const { return Templet->Value * StackCount; }
    SKILL_TYPE TargetSkillType() const { return Templet->TargetSkillType; }
    BUFF_CONDITION_TYPE BuffConditionType() const { return Templet->BuffConditionType; }
    int BuffConditionValue() const { return Templet->BuffConditionValue; }
    int BuffConditionValue2() const { return Templet->BuffConditionValue2; }
    bool AdditiveAttack() const { return Templet->AdditiveAttack; }
    bool RemoveOnCasterDie() const { return Templet->RemoveOnCasterDie; }
    const std::string& CreateEffect() const { return Templet->CreateEffect; }
    std::string CreateText() const { return Templet->CreateText(); }
    const std::string& ActivateEffect() const { return Templet->ActivateEffect; }
    std::string ActivateText() const { return Templet->ActivateText(); }
    bool IsBuffStat() const {
        const BUFF_TYPE type = Type();
        return type == BUFF_TYPE::BT_STAT || type == BUFF_TYPE::BT_STAT_PREMIUM ||
               type == BUFF_TYPE::BT_STAT_TOWER_CONTENT || type == BUFF_TYPE::BT_STACK_STAT;
    }

    Row<CBuffTemplet> Templet;
    Handle<CCharacterBattle> Caster;
    int64_t CasterUID = 0;  ///< Who the caster was: a pooled unit may come back as another character.
    /// The caster's character when the buff started: a fallen caster's unit goes back to the pool and may come out
    /// as another monster, but its damage over time stays its own.
    Shared<CCharacterData> CasterData;
    Handle<CCharacterBattle> Owner;
    int CurrentCool = 0;
    int RemainTurnCont = 0;  ///< -1 lasts until removed; 0 is finished, and the holder removes it.
    int StackCount = 1;
    bool IsUseInstanceValue = false;  ///< The stats take `InstanceValue` in place of `Value`.
    int InstanceValue = 0;
    bool IsShowFirstEffect = false;  ///< Its activation was already shown this turn.
    bool IsCreatedThisTurn = false;  ///< Made in its owner's own turn, whose end does not count.
    std::vector<Handle<CEffect>> LastingEffectList;
    bool IsReleased = false;
    int RemainHitOverCount = 0;
    bool IsUsedHitOverThisSkill = false;

private:
    BUFF_REMOVE_TYPE RemoveType() const { return Templet->BuffRemoveType; }
    /// Admission against the buffs that the owner already holds: same id, priority, type, crowd control, shield.
    bool AdmitAgainstHeld(int turnDuration);
    void RemoveTeamMark(const CBuffTemplet& row);
    /// The owner's stats take this buff again, and a change of maximum HP keeps its share of HP.
    void RefreshOwnerStats();
    /// Joins the owner's stat buffs at creation.
    void ApplyStat();
    CCharacterBattle* Target(CCharacterBattle* argument) const;
    bool CheckConditionType(CCharacterBattle* caster, CCharacterBattle* owner, CCharacterBattle* target) const;
    bool OnCreateGroup();
    bool OnCreateReverseHeal(bool onTurnStart);
    void Heal(bool atCreation);
    void TakeBuffs(bool steal);
    void ConvertStatBuffs();
    void CopyCasterBuffs();
    void DetonateDamageOverTime();
    /// The owner's weak-point gauge rises by A, or by A per mille of its maximum.
    void HealWG();
};
