/*
 * Drives the weak gauge and the rage gauge of one unit, and the status they lead to. HP changes
 * and counted turns fill the rage gauge until IsRageReady is set. At the end of a turn UpdateTurn
 * looks at both gauges and starts a break, queues the unit for a turn of its own, or ends a break.
 * Status changes go through ChangeRageStatus, which stores the new status first and then runs
 * EnterRage, EnterBreak or FinishBreak, since these depend on it. Initialize has to come first:
 * without a Templet, UpdateTurn and CheckBreak do nothing and no trigger fills the gauge.
 */
#include "battle/rules/rage_manager.h"

#include "assets/sound_manager.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/formula.h"
#include "battle/units/character_battle.h"
#include "data/battle/battle_tables.h"
#include "data/battle/level_indexes.h"
#include "data/dungeons/dungeon_records.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "presentation/camera/camera_controller.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_access.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_messages.h"

#include <algorithm>
#include <cmath>

void CRageManager::Initialize(CCharacterBattle* unit) {
    Boss = Handle<CCharacterBattle>(unit);
    Templet = unit && unit->CharacterData ? BattleTables::Instance().GetRageTemplet(unit->ID()) : Row<CRageTemplet>{};
    m_BreakBuffTempletList.clear();
    // A unit from the pool may have been broken in its last battle, and a broken gauge takes no value.
    RageStatus = PrevRageStatus = RAGE_STATUS::NORMAL;
    SetWG(unit && unit->CharacterData ? unit->CharacterData->MaxWG() : 0);
    CurrentRageIndex = 0;
    IsRageReady = false;
    // CurrentRageIndex must be back at 0 by now, because the gauge's maximum and the value shown
    // are read from the current step.
    SetRageGauge(0);
    m_nLastRageTurnOwnerUID = -1;
    m_nLastRageTurnOwnerTurnCount = -1;
    IsUesdSkillChain = false;

    if (Templet) {
        for (const std::string& id : Templet->BreakBuffIDList)
            if (const Row<CBuffTemplet> buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1))
                m_BreakBuffTempletList.push_back(buff);
        // A unit may enter with HP already lost. Only the HP_RATE trigger can tell from the HP
        // alone which steps lie behind it.
        if (IsHPTrigger()) SkipPassedSteps(unit->HP(), MaxHP());
    }
    if (Boss && Boss->BossGauge) Boss->BossGauge->SetRageStatus(RageStatus, 0);
    if (CDungeonScene* scene = CDungeonScene::Instance()) scene->IsUseWorldBossSpecialAttack = false;
}

// With steps at 700 and 300 per mille, a unit entering at 500 of 1000 HP is below 0.7 but not
// below 0.3, so it starts on index 1. At 200 HP both steps are passed, the index becomes 2,
// HasRageStep turns false and the unit has no rage left.
void CRageManager::SkipPassedSteps(int hp, int maxHP) {
    SetRageGauge(maxHP - hp);
    const float hpRate = float(hp) / float(maxHP);
    while (HasRageStep() && hpRate < float(RageData().TriggerValue) * 0.001f) {
        // The entry skill type is computed from CurrentRageIndex (14 for index 0, 16 for index 1),
        // so it must be read before the index moves on.
        if (Boss && Boss->BossGauge) Boss->BossGauge->SetRageDisabledSkill(RageEnterSkillType());
        ++CurrentRageIndex;
        SetRageGauge(maxHP - hp);
    }
}

// The gauges are zeroed directly and not through their setters, so nothing is drawn on the
// BossGauge while the unit is being let go.
void CRageManager::Release() {
    Templet = {};
    m_BreakBuffTempletList.clear();
    Boss = {};
    CurrentRageIndex = 0;
    RageStatus = PrevRageStatus = RAGE_STATUS::NORMAL;
    BreakDuration = 0;
    RageDuration = 0;
    IsRageReady = false;
    IsUesdSkillChain = false;
    m_nWG = 0;
    m_nRageGauge = 0;
    m_nLastRageTurnOwnerUID = -1;
    m_nLastRageTurnOwnerTurnCount = -1;
}

bool CRageManager::HasRageStep() const {
    return Templet && CurrentRageIndex >= 0 && CurrentRageIndex < int(Templet->Datas.size());
}

int CRageManager::MaxHP() const { return Boss && Boss->CharacterData ? Boss->CharacterData->MaxHP() : 0; }

// Gauges

void CRageManager::SetWG(int value) {
    if (IsBreak()) return;
    const int maxWG = Boss && Boss->CharacterData ? Boss->CharacterData->MaxWG() : 0;
    // The upper bound is kept at 0 or more because std::clamp is undefined when its upper bound
    // lies below the lower one.
    m_nWG = std::clamp(value, 0, std::max(0, maxWG));
    if (Boss && Boss->BossGauge && CDungeonScene::Instance()) Boss->BossGauge->SetWG(m_nWG, std::max(0, maxWG));
}

int CRageManager::RageGaugeMax() const {
    if (!HasRageStep()) return 0;
    switch (Templet->TriggerType) {
        case RAGE_TRIGGER_TYPE::TURN_COUNT:
        case RAGE_TRIGGER_TYPE::USER_TURN_COUNT: return RageData().TriggerValue;
        // The end of a rage advances the index only for HP_RATE, so a unit that counts lost HP
        // stays on the first step and can rage on it again and again.
        case RAGE_TRIGGER_TYPE::LOSE_HP_VALUE: return Templet->Datas[0].TriggerValue;
        case RAGE_TRIGGER_TYPE::HP_RATE: {
            // In 64 bits: 700 per mille of a boss of 5,000,000 HP wraps in 32, and the boss would never rage.
            const int maxHP = MaxHP();
            // The gauge measures HP lost, not HP left: with 1000 maximum HP and a trigger of 700
            // it is full after a loss of 300.
            return std::max(0, maxHP - CFormula::CalcPermilleOfHP(maxHP, RageData().TriggerValue));
        }
        default: return 0;
    }
}

// Without a current step the maximum is 0, so any value ends up as 0. The value is stored even
// when there is no BossGauge to draw it.
void CRageManager::SetRageGauge(int value) {
    const int maximum = RageGaugeMax();
    m_nRageGauge = std::clamp(value, 0, maximum);
    if (!Boss || !Boss->BossGauge) return;
    // Each of the four triggers shows its step's value and a text; any other shows nothing.
    const bool shown = HasRageStep() && Templet->TriggerType >= RAGE_TRIGGER_TYPE::HP_RATE &&
                       Templet->TriggerType <= RAGE_TRIGGER_TYPE::LOSE_HP_VALUE;
    Boss->BossGauge->SetRage(Templet ? Templet->TriggerType : RAGE_TRIGGER_TYPE::NONE,
                             shown ? RageData().TriggerValue : 0, m_nRageGauge, maximum, shown);
}

// Triggers

void CRageManager::CheckRageHP(int hp, int maxHP) {
    if (!CanFillRage()) return;
    // A step column left empty has no trigger: neither kind of HP trigger fills on it.
    const int trigger = RageData().TriggerValue;
    if (trigger < 1) return;
    if (IsHPTrigger()) {
        SetRageGauge(maxHP - hp);
        if (CFormula::CalcPermilleOfHP(maxHP, trigger) >= hp) IsRageReady = true;
    } else if (IsLoseHPValueTrigger()) {
        SetRageGauge(Boss ? Boss->LoseHP : 0);
        if (m_nRageGauge >= trigger) IsRageReady = true;
    }
}

// The pair of UID and TurnCount identifies one turn of one unit. UpdateTurn can run more than once
// within a turn, and this keeps the turn triggers from counting it twice. Only the latest pair is
// remembered.
bool CRageManager::TryRecordRageTurnOwner(const CCharacterBattle* unit) {
    if (!unit) return false;
    if (unit->UID() == m_nLastRageTurnOwnerUID && unit->TurnCount == m_nLastRageTurnOwnerTurnCount) return false;
    m_nLastRageTurnOwnerUID = unit->UID();
    m_nLastRageTurnOwnerTurnCount = unit->TurnCount;
    return true;
}

void CRageManager::CheckRageTurnCount() {
    if (!IsTurnTrigger() || !CanFillRage()) return;
    // The setter caps the gauge at the trigger value, so further turns counted before the rage
    // starts cannot push it past full.
    SetRageGauge(m_nRageGauge + 1);
    if (m_nRageGauge >= RageData().TriggerValue) IsRageReady = true;
}

void CRageManager::CheckRageUserTurnCount() {
    if (!IsUserTurnTrigger() || !CanFillRage()) return;
    SetRageGauge(m_nRageGauge + 1);
    if (m_nRageGauge >= RageData().TriggerValue) IsRageReady = true;
}

void CRageManager::UpdateTurn(bool isMyTurn) {
    if (!Templet) return;
    const CDungeonScene* scene = CDungeonScene::Instance();
    CCharacterBattle* turnOwner = scene ? scene->GetTurnOwnerCharacter() : nullptr;

    if (isMyTurn) {
        if (IsTurnTrigger() && TryRecordRageTurnOwner(turnOwner ? turnOwner : Boss.Get())) CheckRageTurnCount();
        // Only the counter goes down here; the status stays RAGE until ChangeRageStatus is called.
        if (IsRage() && RageDuration > 0) --RageDuration;
    }
    if (turnOwner && turnOwner->TeamType == TEAM_TYPE::USER && IsUserTurnTrigger() && TryRecordRageTurnOwner(turnOwner))
        CheckRageUserTurnCount();

    if (!IsBreak()) {
        // An empty weak gauge wins over a ready rage. IsRageReady survives the break, so the rage
        // is taken up by a later call once the status is no longer BREAK.
        if (m_nWG <= 0) {
            ChangeRageStatus(RAGE_STATUS::BREAK);
            CountSkillChainBreak();
        } else if (IsRageReady && Boss) {
            CBattleManager::Instance()->InsertTurnQueue(Boss.Get(), true);
            // Lost HP counts from zero again once the turn is queued, so that damage already paid
            // for does not go towards the next rage.
            Boss->LoseHP = 0;
        }
    } else if (BreakDuration < 1) {
        ChangeRageStatus(RAGE_STATUS::NORMAL);
    }
    ShowStatus();
    // The flag covers a single turn, so it is cleared only after the break above has had its
    // chance to count for the mission.
    IsUesdSkillChain = false;
}

// Breaks the unit without waiting for UpdateTurn. Whichever of the two comes first changes the
// status, and the IsBreak test then keeps the other from starting the same break again.
void CRageManager::CheckBreak() {
    if (!Templet || IsBreak() || m_nWG > 0) return;
    ChangeRageStatus(RAGE_STATUS::BREAK);
    CountSkillChainBreak();
}

void CRageManager::CountSkillChainBreak() {
    if (IsUesdSkillChain)
        CBattleManager::Instance()->BattleMissionCheck(DUNGEON_MISSION_TYPE::DMT_SKILL_CHAIN_BREAKED_BOSS);
}

// Status

void CRageManager::ChangeRageStatus(RAGE_STATUS status) {
    PrevRageStatus = RageStatus;
    RageStatus = status;

    // Leaving rage for a break spends the step just as a normal end does. This runs before the
    // branches below, so they already see the next step.
    if (PrevRageStatus == RAGE_STATUS::RAGE && status != RAGE_STATUS::RAGE) {
        if (IsHPTrigger()) ++CurrentRageIndex;
        if (Boss) Boss->LoseHP = 0;
    }
    if (status == RAGE_STATUS::RAGE) {
        EnterRage();
        if (!IsRage()) return;  // A rage of no turns has ended already, and shown so.
    } else if (status == RAGE_STATUS::BREAK) {
        EnterBreak();
    } else if (status == RAGE_STATUS::NORMAL && PrevRageStatus == RAGE_STATUS::BREAK) {
        FinishBreak();
    }
    ShowStatus();
    // The step may have changed, so the same value is set again to fit it to the new maximum and
    // redraw it. After the last step the maximum is 0 and the gauge empties.
    SetRageGauge(m_nRageGauge);
}

void CRageManager::EnterRage() {
    SetRageGauge(0);
    IsRageReady = false;
    RageDuration = HasRageStep() ? RageData().RageDuration : 0;
    ShowWarning("SYS_RAGE_START");
    // Shown even for a rage of no turns: the gauge marks the step's entry skill as spent.
    ShowStatus();

    // With a ServiceTurnLimit of 3, a rage entered at TurnCount 3 still gives the user team its
    // CP, one at TurnCount 4 does not, and a limit of 0 turns the bonus off.
    if (HasRageStep() && Boss) {
        const CRageData& step = RageData();
        if (CDungeonScene* scene = CDungeonScene::Instance();
            scene && step.ServiceTurnLimit >= 1 && Boss->TurnCount <= step.ServiceTurnLimit)
            scene->m_UserTeam.SetCP(scene->m_UserTeam.CP() + step.ServiceChargeCP);
    }
    // This calls back into ChangeRageStatus, which moves an HP_RATE unit to its next step. It has
    // to stay last, since everything above reads the step being entered.
    if (RageDuration == 0) ChangeRageStatus(RAGE_STATUS::NORMAL);
}

void CRageManager::EnterBreak() {
    CDungeonScene* scene = CDungeonScene::Instance();
    CCharacterBattle* boss = Boss.Get();
    // Both sides drop what ends when a break begins.
    if (const CCharacterBattle* turnOwner = scene ? scene->GetTurnOwnerCharacter() : nullptr) {
        // Each member list is copied before the loop, so removing buffs cannot disturb the
        // iteration if it changes the team's own list.
        for (const CTeam* team : {turnOwner->GetTeam(), turnOwner->GetEnemyTeam()})
            if (team)
                for (const Handle<CCharacterBattle>& member : std::vector(team->MemberList()))
                    if (member) member->RemoveBuffOnBreakEnter();
    }
    if (boss) {
        if (const Handle<CCameraController> camera =
                scene ? CCameraController::Instance() : Handle<CCameraController>{})
            camera->SetCameraMode(CAMERA_MODE::FOCUS, boss->m_CameraTarget, TEAM_TYPE::ENEMY);
        boss->PlayAnimation(ANIMATION_TYPE::BATTLE_BREAK, true);
        boss->PlayAnimation(ANIMATION_TYPE::BATTLE_BREAK_ENTRY, true);
        if (!CSoundManager::IsNull())
            CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, "SK_Common_Whoosh_06", boss->GetNode());
    }
    ShowWarning("SYS_BREAK_START");
    const bool worldBoss = scene && scene->IsWorldBoss();
    if (boss && !worldBoss) boss->ZeroActionPoint();
    // The player's side gets as many turns as it has units that can act, each at once.
    int canAct = 0;
    if (const CTeam* players = boss ? boss->GetEnemyTeam() : nullptr) {
        for (CCharacterBattle* unit : players->GetCharacterListInSpeedOrder()) {
            if (!unit || !unit->CanUseSkill()) continue;
            ++canAct;
            if (!worldBoss) unit->FullChargeActionPoint();
        }
    }
    // Four units of which one cannot use a skill give a break of 3. A world boss always gets 1,
    // and action points are left alone on both sides.
    BreakDuration = worldBoss ? 1 : canAct;
    // ShowStatus displays the larger of the two durations, so a rest of the rage would otherwise
    // hide a shorter break.
    RageDuration = 0;
    if (boss) {
        // Old buffs are cleared before the break buffs are created, so the clearing cannot take
        // the new ones with it.
        boss->ClearBuffStartBreak();
        if (!m_BreakBuffTempletList.empty())
            CBuffManager::Instance().CreateBuffList(m_BreakBuffTempletList, boss, nullptr, false);
        if (boss->BossGauge) boss->BossGauge->SetSkillButtonsUsable(false);
    }
    // A dungeon may teach the break with a lesson of its own, which moves the battle on when it ends.
    if (!scene) return;
    if (scene->DungeonTemplet && CTutorialManager::Instance().CheckStartIndependentBossBreak(scene->DungeonTemplet->ID))
        return;
    if (auto* battle = scene->GetCurrentState<CStateBattle>())
        battle->ChangeSubState(CStateBattle::SUB_STATE::BREAK_ENTER);
}

void CRageManager::FinishBreak() {
    // This refill works only because ChangeRageStatus has already replaced BREAK; SetWG ignores
    // its value while the unit is broken. Left at 0, the gauge would start another break at the
    // next check.
    SetWG(Boss && Boss->CharacterData ? Boss->CharacterData->MaxWG() : 0);
    if (Boss) Boss->PlayAnimation(ANIMATION_TYPE::BATTLE_BREAK, false);
    ShowWarning("SYS_BREAK_FINISH");
    if (Boss) Boss->RemoveBuffOnBreakFinish();
    if (Boss && Boss->BossGauge) Boss->BossGauge->SetSkillButtons();
}

void CRageManager::ShowStatus() const {
    if (Boss && Boss->BossGauge) Boss->BossGauge->SetRageStatus(RageStatus, std::max(RageDuration, BreakDuration));
}

void CRageManager::ShowWarning(std::string_view key) const {
    const Handle<CUIHud> hud = HudAccess::Hud();
    // Only a unit with a boss gauge announces its rage and break.
    if (!Boss || !Boss->BossGauge || !hud || !hud->m_HudMessage) return;
    // The inner text names the kind of unit and is filled into the outer message.
    hud->m_HudMessage->SetMessageWarning(GetML(key, GetML(Boss->IsBoss() ? "SYS_MONSTER_BOSS" : "SYS_MONSTER_NAMED")));
}
