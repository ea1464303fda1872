#pragma once

#include "base/handle.h"
#include "base/reflect.h"
#include "data/battle/battle_enums.h"
#include "data/battle/battle_records.h"
#include "data/battle/buff_records.h"
#include "data/battle/skill_enums.h"
#include "data/table.h"

#include <cstdint>
#include <string_view>

class CCharacterBattle;

REFLECT_ENUM(RAGE_STATUS, int, NORMAL = 0, BREAK = 1, RAGE = 2)

/// A boss's two gauges besides its HP. The weak gauge falls under the player's hits, and when it is empty the boss
/// breaks for as many of the player's turns as the player has units that can act. The rage gauge fills by the trigger
/// of the boss's rage record; when it is full the boss acts at once, enters rage and stays enraged for some of its own
/// turns. Only a unit with a rage record rages or breaks.
class CRageManager {
public:
    void Initialize(CCharacterBattle* unit);
    void Release();

    /// With every HP change of the unit.
    void CheckRageHP(int hp, int maxHP);
    void CheckRageTurnCount();
    void CheckRageUserTurnCount();
    /// At the end of each turn: with the owner's flag when the boss owned the turn, and with false after every return.
    void UpdateTurn(bool isMyTurn);
    /// False when this turn of the unit has already been counted.
    bool TryRecordRageTurnOwner(const CCharacterBattle* unit);
    void ChangeRageStatus(RAGE_STATUS status);
    /// In the turn return: an empty weak gauge breaks the boss.
    void CheckBreak();
    /// Skips the steps that a boss entering the battle at `hp` has already passed.
    void SkipPassedSteps(int hp, int maxHP);

    bool IsHPTrigger() const { return IsTrigger(RAGE_TRIGGER_TYPE::HP_RATE); }
    bool IsTurnTrigger() const { return IsTrigger(RAGE_TRIGGER_TYPE::TURN_COUNT); }
    bool IsUserTurnTrigger() const { return IsTrigger(RAGE_TRIGGER_TYPE::USER_TURN_COUNT); }
    bool IsLoseHPValueTrigger() const { return IsTrigger(RAGE_TRIGGER_TYPE::LOSE_HP_VALUE); }
    bool IsEnableRage() const { return Templet && Templet->TriggerType != RAGE_TRIGGER_TYPE::NONE; }
    bool IsNormal() const { return RageStatus == RAGE_STATUS::NORMAL; }
    bool IsBreak() const { return RageStatus == RAGE_STATUS::BREAK; }
    bool IsRage() const { return RageStatus == RAGE_STATUS::RAGE; }
    /// A boss has at most two steps, and the last may be passed already.
    bool HasRageStep() const;
    /// The current step; only while `HasRageStep`.
    const CRageData& RageData() const { return Templet->Datas.at(CurrentRageIndex); }
    SKILL_TYPE RageEnterSkillType() const { return SKILL_TYPE(14 + 2 * CurrentRageIndex); }
    SKILL_TYPE RageFinishSkillType() const { return SKILL_TYPE(15 + 2 * CurrentRageIndex); }
    bool CanReduceWG() const { return m_nWG > 0; }

    int WG() const { return m_nWG; }
    /// Ignored while broken; otherwise kept within 0 and the unit's maximum.
    void SetWG(int value);
    int RageGauge() const { return m_nRageGauge; }
    /// Kept within 0 and the maximum of the current step.
    void SetRageGauge(int value);
    /// The fill of the rage gauge: 0 without a step.
    int RageGaugeMax() const;

    Handle<CCharacterBattle> Boss;
    Row<CRageTemplet> Templet;
    RowList<CBuffTemplet> m_BreakBuffTempletList;
    int CurrentRageIndex = 0;
    RAGE_STATUS PrevRageStatus = RAGE_STATUS::NORMAL;
    RAGE_STATUS RageStatus = RAGE_STATUS::NORMAL;
    int BreakDuration = 0;  ///< Turns of the player's side left in the break.
    int m_nWG = 0;
    int m_nRageGauge = 0;
    bool IsRageReady = false;  ///< The gauge is full: the boss acts next and enters rage.
    int RageDuration = 0;      ///< Own turns left in rage.
    bool IsUesdSkillChain = false;
    int64_t m_nLastRageTurnOwnerUID = -1;
    int m_nLastRageTurnOwnerTurnCount = -1;

private:
    bool IsTrigger(RAGE_TRIGGER_TYPE type) const { return Templet && Templet->TriggerType == type; }
    /// The turn triggers and the HP triggers act only on a step that exists, and never while enraged.
    bool CanFillRage() const { return Templet && !IsRage() && CurrentRageIndex <= 1 && HasRageStep(); }
    int MaxHP() const;
    void EnterRage();
    void EnterBreak();
    void FinishBreak();
    void CountSkillChainBreak();
    void ShowStatus() const;
    /// A warning of the battle display, with the boss's kind.
    void ShowWarning(std::string_view key) const;
};
