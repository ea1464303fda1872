#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/rage_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/world_boss_records.h"
#include "engine/log.h"
#include "engine/pending.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"

#include <fmt/format.h>

// The world boss: early clear, the boss's second form, its special and finish attacks, and the two decks that take
// turns against it.

namespace {

CStateBattle* BattleState(const CDungeonScene& scene) {
    for (const Shared<CState>& state : scene.StateList())
        if (state && state->StateType() == BATTLE_STATE::BATTLE) return static_cast<CStateBattle*>(state.Get());
    return nullptr;
}

int BossTotalDamage() {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    return manager ? manager->BossTotalDamage : 0;
}

}  // namespace

bool CDungeonScene::CheckWorldBossConditions(CCharacterBattle* nextUnit) {
    if (!IsWorldBoss()) return false;
    if (IsWorldBossClear()) {
        if (CCharacterBattle* boss = m_EnemyTeam.GetBoss()) {
            boss->RemoveEffect();
            boss->SetVisible(false);
        }
        ChangeState(BATTLE_STATE::RESULT);
        return true;
    }
    if (IsWorldBossChangeCondition()) {
        RunDetached(ChangeBoss());
        return true;
    }
    if (IsWorldBossBossSpecialAttackCondition()) {
        WorldBossSpecialAttack();
        return true;
    }
    if (IsAutoChangeDeck(nextUnit)) {
        ChangeDeckAuto();
        return true;
    }
    return false;
}

bool CDungeonScene::IsWorldBossClear() {
    const Row<CWorldBossLeagueTemplet>& league = CPlayer::WorldBoss().m_CurrentLeagueTemplet;
    return league && league->EnableGradeUp && league->ClearTargetDamage != 0 &&
           BossTotalDamage() >= league->ClearTargetDamage;
}

bool CDungeonScene::IsWorldBossChangeCondition() {
    const Row<CWorldBossLeagueTemplet>& league = CPlayer::WorldBoss().m_CurrentLeagueTemplet;
    return league && league->BossSpawnGroupList.size() >= 2 && !IsWorldBossChange &&
           BossTotalDamage() >= m_nWorldBossChangeTargetDamage;
}

bool CDungeonScene::IsWorldBossBossSpecialAttackCondition() {
    if (IsUseWorldBossSpecialAttack) return false;
    const CCharacterBattle* boss = m_EnemyTeam.GetBoss();
    return boss && boss->m_RageManager && boss->m_RageManager->IsBreak();
}

Routine CDungeonScene::ChangeBoss() {
    IsWorldBossChange = true;
    CStateBattle* battle = BattleState(*this);
    if (!battle) co_return;
    battle->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    Pending("the world boss's second form");
    // Without a second form the fight goes on against the first.
    battle->ChangeSubState(CStateBattle::SUB_STATE::TICK);
}

void CDungeonScene::WorldBossSpecialAttack() {
    IsUseWorldBossSpecialAttack = true;
    CStateBattle* battle = GetCurrentState<CStateBattle>();
    if (battle) battle->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    const Handle<CCharacterBattle>* attacker = m_TempCharacterBattleDic.Find(0);
    CCharacterBattle* boss = m_EnemyTeam.GetBoss();
    const auto finish = [boss = Handle<CCharacterBattle>(boss),
                         attacker = attacker ? *attacker : Handle<CCharacterBattle>()] {
        if (attacker) attacker->SetActiveCollider(false);
        if (boss && boss->m_RageManager) boss->m_RageManager->ChangeRageStatus(RAGE_STATUS::NORMAL);
        if (CDungeonScene* scene = Instance()) scene->IsUseWorldBossSpecialAttack = false;
    };
    if (!battle || !attacker || !*attacker || !boss) {
        finish();
        if (battle) battle->ChangeSubState(CStateBattle::SUB_STATE::TICK);
        return;
    }
    (*attacker)->SetVisible(true);
    (*attacker)->LoadHeadUI();
    (*attacker)->SetActiveCollider(true);
    battle->StartCoroutine(battle->CallWorldBossSpecialAttack(attacker->Get(), boss, finish));
}

void CDungeonScene::WorldBossFinishAttack() {
    IsUseWorldBossFinishAttack = true;
    CStateBattle* battle = GetCurrentState<CStateBattle>();
    if (!battle) return;
    battle->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    battle->CallWolrdBossFinishAttack(m_EnemyTeam.GetBoss(), m_UserTeam.GetCharacterRandom());
}

float CDungeonScene::GetWorldBossCharacterHPRate(int64_t uid) const {
    if (const CCharacterBattle* unit = m_UserTeam.GetCharacterByUID(uid)) return unit->HPRate();
    if (const Handle<CCharacterBattle>* held = m_TempCharacterBattleDic.Find(uid); held && *held)
        return (*held)->HPRate();
    return 0;
}

// Deck changes

bool CDungeonScene::IsEnableChangeDeck(bool bUserChange, bool bShowReason, bool bCheckAutoBattle) {
    const auto refuse = [bShowReason](const Wording& reason) {
        if (bShowReason) CUIManager::Instance().SimpleMessageTop(reason);
        return false;
    };
    if (GetCurrentState() != BATTLE_STATE::BATTLE) return false;
    const Shared<CWorldBossDeckData> other = CPlayer::WorldBoss().GetDeck(false, false);
    const bool canFight =
        other && other->m_Deck && std::ranges::any_of(other->m_Deck->GetCharacterDataList(), [this](const auto& data) {
            return data && GetWorldBossCharacterHPRate(data->UID) > 0;
        });
    if (!canFight) return refuse(Symbol("SYS_WORLD_BOSS_CHANGE_FAIL_NO_CHARACTER_MSG"));
    if (!bUserChange) return true;
    if (bCheckAutoBattle && COption::AutoMode()) return refuse(Symbol("SYS_WORLD_BOSS_CHANGE_FAIL_AUTO_MSG"));
    if (bCheckAutoBattle) {
        CCharacterBattle* active = GetActiveCharacter();
        const CStateBattle* battle = GetCurrentState<CStateBattle>();
        if (!active || active->TeamType != TEAM_TYPE::USER || !active->CanUseSkill() || !battle ||
            battle->CurSubState != CStateBattle::SUB_STATE::COMMAND)
            return refuse(Symbol("SYS_WORLD_BOSS_CHANGE_FAIL_ENEMY_TURN_MSG"));
    }
    if (DeckChangeRemainTurnCount >= 1) {
        if (DeckChangeIntervalLimitCount >= 99999) return refuse(Symbol("SYS_WORLD_BOSS_TEAM_CHANGE_FAIL_MES"));
        return refuse(
            fmt::format("{}{}", DeckChangeRemainTurnCount, GetML(Symbol("SYS_WORLD_BOSS_CHANGE_FAIL_COOL_TIME_MSG"))));
    }
    for (const Handle<CCharacterBattle>& member : m_UserTeam.MemberList())
        if (member && member->BuffCCType != BUFF_CC_TYPE::NONE)
            return refuse(Symbol("SYS_WORLD_BOSS_CHANGE_FAIL_IMPOSSIBLE_CHARACTER_MSG"));
    return true;
}

bool CDungeonScene::IsAutoChangeDeck(CCharacterBattle* nextUnit) {
    if (!IsWorldBossChange || m_bWorldBossAutoChangeDeck || !nextUnit || nextUnit->TeamType != TEAM_TYPE::USER)
        return false;
    if (!COption::AutoMode()) {
        m_bWorldBossAutoChangeDeck = true;
        return false;
    }
    if (!IsEnableChangeDeck(true, false, false)) return false;
    m_bWorldBossAutoChangeDeck = true;
    return true;
}

void CDungeonScene::ChangeDeckAuto() {
    CStateBattle* battle = BattleState(*this);
    if (!battle) return;
    battle->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    Pending("bringing in the world boss's other deck");
    // The deck stays as it is, and the fight goes on with it.
    battle->ChangeSubState(CStateBattle::SUB_STATE::TICK);
}

void CDungeonScene::ChangeDeck(int) {
    Pending("bringing in the world boss's other deck");
    if (CStateBattle* battle = BattleState(*this)) battle->ChangeSubState(CStateBattle::SUB_STATE::TICK);
}
