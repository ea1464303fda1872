/*
 * Runs the attacks that hang on a unit's action: skill chains, backup chains and extra attacks,
 * plus the events that tell other units when a skill starts or ends. Both chains fill
 * `m_StrikerList` and then take one striker from its front per call, activating it, reserving its
 * skill, giving it the shared target and switching to `PLAY_SKILL`. `ChainSequence` counts the
 * strikers called so far, and each chain resets it at its start. When the active unit's skill
 * finishes, the state moves to `RETURN`, while any other unit just walks back.
 */
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/team.h"
#include "battle/rules/ai_manager.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/formula.h"
#include "battle/units/character_battle.h"
#include "battle/units/unit_scene.h"
#include "engine/scene/node.h"
#include "engine/scene/random.h"
#include "foundation/common_define.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_cut_in.h"
#include "ui/battle/hud_option_panel.h"

#include <cmath>
#include <numbers>

// Skill chains: the side pays 100 chain points, and its chain order strikes one after another.

namespace {

/// The other side crowds round the first slot of its side for the strikes, each a little apart; only for show.
void GatherChainTargets(const CCharacterBattle& unit) {
    const CBattlePosition* position = UnitScene::CurrentBattlePosition();
    const CTeam* enemy = unit.GetEnemyTeam();
    if (!position || !enemy) return;
    // The slots are those of the side opposite the unit, so a `USER` unit gathers the enemy slots.
    const auto& slots = unit.TeamType == TEAM_TYPE::USER ? position->EnemyTransform() : position->UserTransform();
    if (slots.empty() || !slots[0]) return;
    const Vec3 centre = slots[0]->Position();
    RandomStream& random = Random::Presentation();
    for (const Handle<CCharacterBattle>& member : enemy->MemberList()) {
        if (!member || !member->IsAlive()) continue;
        const float angle = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
        // The square root spreads the points evenly over the disc, where a plain uniform radius
        // would bunch them at the centre: a draw of 0.25 gives a radius of 0.5.
        const float radius = std::sqrt(random.Value());
        member->SetPosition(centre + Vec3(std::cos(angle) * radius, 0, std::sin(angle) * radius));
    }
}

}  // namespace

int CStateBattle::CutInModelID(const CCharacterBattle& striker) {
    Shared<CCharacterData> data = striker.CharacterData;
    // A UID of 0 skips the inventory and keeps the striker's own data. Otherwise an owned
    // character wins over a temporary one, and with neither found the striker's data stays.
    if (const int64_t uid = striker.UID(); uid != 0) {
        const CCharacterInventory& inventory = CPlayer::CharacterInventory();
        if (Shared<CCharacterData> owned = inventory.GetCharacter(uid))
            data = owned;
        else if (Shared<CCharacterData> temporary = inventory.GetTempCharacterByUID(uid))
            data = temporary;
    }
    return data ? data->GetChracterModelID() : 0;
}

void CStateBattle::StartSkillChain() {
    CCharacterBattle* unit = ActiveCharacter.Get();
    CTeam* team = unit ? unit->GetTeam() : nullptr;
    if (!team) return;
    ChainType = CHAIN_TYPE::SKILL_CHAIN;
    ChainSequence = 0;
    // The cost is paid before the cut-in, so it stays spent even if the chain then calls nobody.
    team->SetCP(team->CP() - CCommonDefine::COST_CP);
    unit->SetTurnEffect(false);
    m_StrikerList = team->GetChainSequenceList();
    GatherChainTargets(*unit);
    // The target is chosen once, before the cut-in, and kept as a handle because the unit may be
    // gone by the time the strike runs.
    CCharacterBattle* found = CAIManager::Instance()->FindTargetCharacterSkillChain(unit);
    const Handle<CCharacterBattle> target(found);

    std::vector<int> modelIds;
    for (const Handle<CCharacterBattle>& striker : m_StrikerList)
        if (striker) modelIds.push_back(CutInModelID(*striker));
    // The chain goes on when the cut-in is over; a state that has ended by then calls nobody, but the options take
    // touches again either way.
    const auto strike = [scene = Handle<CDungeonScene>(CDungeonScene::Instance()), this, target] {
        // `this` is only compared until the scene confirms that it is still the current state,
        // since the callback can outlive it.
        if (scene && scene->GetCurrentState<CStateBattle>() == this) CallChainStriker(target.Get());
        if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->SetIsTouchAble(true);
    };
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (scene && scene->Hud && scene->Hud->m_HudCutIn)
        scene->Hud->m_HudCutIn->PlayCutIn(std::move(modelIds), strike);
    else
        strike();
}

void CStateBattle::CallChainStriker(CCharacterBattle* target) {
    // Only a dead boss ends the chain early; a dead ordinary target or a null one does not.
    if (m_StrikerList.empty() || (target && target->IsBoss() && !target->IsAlive())) return;
    const Handle<CCharacterBattle> striker = m_StrikerList.front();
    m_StrikerList.erase(m_StrikerList.begin());
    // A striker that no longer exists is skipped without advancing `ChainSequence`, so the choice
    // of skill below counts only strikers really called.
    if (!striker) return CallChainStriker(target);
    OnActivate(striker.Get(), false);
    // Sequences 0, 1 and 2 strike with the ground skill and later ones with the finish: five
    // strikers give three ground strikes and two finishes, while three strikers give no finish.
    striker->SetReservedSkillType(ChainSequence < 3 ? SKILL_TYPE::SKT_STRIKE_GROUND : SKILL_TYPE::SKT_STRIKE_FINISH);
    ++ChainSequence;
    striker->TargetCharacter = Handle<CCharacterBattle>(target);
    // Comes last, so that the active unit, its skill and its target are set before the skill is
    // played.
    ChangeSubState(SUB_STATE::PLAY_SKILL);
}

// Backup chains: a call-backup buff brings in the strongest members of the caller's side.

void CStateBattle::StartBackupChain(CCharacterBattle* caller, int strikerCount, CCharacterBattle* target) {
    CTeam* team = caller ? caller->GetTeam() : nullptr;
    if (!team) return;
    ChainType = CHAIN_TYPE::BACKUP_CHAIN;
    ChainSequence = 0;
    m_StrikerList.clear();
    for (CCharacterBattle* candidate : team->GetCharacterBestAttack(caller)) {
        // Checked before adding, so a count of 2 with five candidates takes the first two in the
        // team's order, and a count of 0 leaves the list empty and calls nobody.
        if (int(m_StrikerList.size()) >= strikerCount) break;
        m_StrikerList.emplace_back(candidate);
    }
    CallBackupStriker(target);
}

void CStateBattle::CallBackupStriker(CCharacterBattle* target) {
    if (m_StrikerList.empty()) return;
    // Unlike a skill chain, this one stops when the target's whole team is annihilated, not when a
    // boss target dies.
    if (CTeam* targetTeam = target ? target->GetTeam() : nullptr; targetTeam && targetTeam->IsAnnihilation()) return;
    const Handle<CCharacterBattle> striker = m_StrikerList.front();
    m_StrikerList.erase(m_StrikerList.begin());
    if (!striker) return CallBackupStriker(target);
    OnActivate(striker.Get(), false);
    striker->SetReservedSkillType(SKILL_TYPE::SKT_BACKUP_GROUND);
    ++ChainSequence;
    striker->TargetCharacter = Handle<CCharacterBattle>(target);
    ChangeSubState(SUB_STATE::PLAY_SKILL);
}

CCharacterBattle* CStateBattle::GetNextStriker() const {
    // Only looks at the front without removing it. Null can also mean that the front striker is
    // gone while others still wait behind it.
    return m_StrikerList.empty() ? nullptr : m_StrikerList.front().Get();
}

// Extra attacks and counters

void CStateBattle::OnExtraAttack(CCharacterBattle* unit, SKILL_TYPE type) {
    if (!unit) return;
    OnActivate(unit, false);
    unit->SetReservedSkillType(type);
    // The reserved skill decides where a new target is looked for; without one the old target stays.
    if (!unit->TargetCharacter || !unit->TargetCharacter->IsAlive()) {
        CCharacterBattle* found = nullptr;
        if (CAIManager::Instance()->FindTargetCharacterExtraAttack(unit, found))
            unit->TargetCharacter = Handle<CCharacterBattle>(found);
    }
    // Goes through `TURN_EXTRA`, which has its own `TURN_TIME`, instead of straight to
    // `PLAY_SKILL` as the chain strikers do.
    ChangeSubState(SUB_STATE::TURN_EXTRA);
}

// The ends and starts of skills

void CStateBattle::OnSkillFinish(CCharacterBattle* unit) {
    // A finish reported in any other sub-state is dropped whole, with no return and no events to
    // the others.
    if (!unit || (CurSubState != SUB_STATE::PLAY_SKILL && CurSubState != SUB_STATE::PLAY_ESCAPE)) return;
    // A unit that is not the active one must not end the action, so the sub-state is left for the
    // active unit to change.
    if (unit != ActiveCharacter.Get()) {
        unit->ChangeMovingState(CCharacterBattle::MOVING_STATE::RETURN_ATTACKER);
    } else {
        if (const CDungeonScene* scene = CDungeonScene::Instance(); scene && scene->IsWorldBoss() && unit->UID() == 0) {
            unit->SetVisible(false);
            unit->RemoveHeadUI();
        }
        ChangeSubState(SUB_STATE::RETURN);
    }
    unit->SetStealthMaterial(true);
    CheckOnSkillFinishOther(unit);
}

void CStateBattle::CheckOnSkillFinishOther(CCharacterBattle* unit) {
    const auto CheckBuff = [unit](CTeam* team) {
        if (!team) return;
        // Iterates over a copy, because an event may change the member list. Life is checked as
        // each member comes up, so one killed by an earlier event is passed over.
        for (const Handle<CCharacterBattle>& member : std::vector(team->MemberList()))
            if (member && member.Get() != unit && member->IsAlive()) member->EventSkillFinishOther();
    };
    CheckBuff(unit->GetTeam());
    CheckBuff(unit->GetEnemyTeam());
}

void CStateBattle::OnSkillStartOther(CCharacterBattle* unit) {
    if (unit) CheckOnSkillStartOther(unit);
}

// `unit` must not be null here; `OnSkillStartOther` checks that before calling.
void CStateBattle::CheckOnSkillStartOther(CCharacterBattle* unit) {
    const auto CheckBuffTeam = [unit](CTeam* team) {
        if (!team) return;
        for (const Handle<CCharacterBattle>& member : std::vector(team->MemberList()))
            if (member && member.Get() != unit && member->IsAlive()) member->EventSkillStartOtherTeam();
    };
    // The two sides get different events at a start, whereas a finish sends the same one to both.
    // The acting unit needs no exclusion here, as this goes over the opposing team.
    const auto CheckBuffEnemy = [](CTeam* team) {
        if (!team) return;
        for (const Handle<CCharacterBattle>& member : std::vector(team->MemberList()))
            if (member && member->IsAlive()) member->EventSkillStartOtherEnemy();
    };
    CheckBuffTeam(unit->GetTeam());
    CheckBuffEnemy(unit->GetEnemyTeam());
}
