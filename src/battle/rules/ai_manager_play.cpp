/*
 * Decides and carries out a unit's automatic turn. AutoPlay either starts a skill chain or
 * launches the CoAutoPlay routine, which picks a skill, perhaps a burst, and then a target. The
 * skill must come first because the target search reads the unit's current skill. That search is a
 * chain of helpers in which null means no preference, so the first helper with an answer wins.
 * Because the routine can wait between steps, it holds the unit by handle and fetches the battle
 * state again before aiming.
 */
#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/team.h"
#include "battle/rules/ai_manager.h"
#include "battle/rules/formula.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/battle_tables.h"
#include "data/battle/buff_records.h"
#include "engine/log.h"
#include "engine/scene/routine.h"
#include "features/realtime/realtime_manager.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_ap.h"

#include <glm/geometric.hpp>

// The choices of automatic play: which skill a unit uses and on whom. Its probability checks draw from the engine's
// generator, never from the battle's, which both sides of a real-time battle share.

namespace {

using enum SKILL_TYPE;

/// An ally whose HP is at most this, per mille, needs healing.
constexpr int NEED_HEAL_PERMILLE = 800;
constexpr int UNIQUE_BUFF_TOOLTIP_GROUP = 2000102;

// Callers pass null here, for instance when MemberAt has no team, and dereference the unit once
// this returns true, so they count on false for null. The cast only drops const to fit the
// parameter of CExtension.
bool IsSelectable(const CCharacterBattle* unit) {
    return CExtension::IsSelectableTarget(const_cast<CCharacterBattle*>(unit));
}

bool Chance(int permille) { return CFormula::CheckProbabilityPermille(permille, true); }

bool IsUserCharacter(const CCharacterBattle& unit) {
    return unit.TeamType == TEAM_TYPE::USER && unit.CharacterData &&
           unit.CharacterData->Type() == CHARACTER_TYPE::CT_PC;
}

CCharacterBattle* MemberAt(const CTeam* team, int index) { return team ? team->GetCharacter(index) : nullptr; }

/// The enemy with the lowest HP rate among those that can be chosen.
CCharacterBattle* Weakest(const CTeam& enemies) {
    CCharacterBattle* weakest = nullptr;
    for (const Handle<CCharacterBattle>& unit : enemies.MemberList()) {
        if (!IsSelectable(unit.Get())) continue;
        // The strict comparison keeps the earlier member on a tie. With HP rates of 50, 30 and 30
        // the second unit is returned, and with nobody selectable the result stays null.
        if (!weakest || unit->HPRate() < weakest->HPRate()) weakest = unit.Get();
    }
    return weakest;
}

/// A marked enemy first; then the player's automatic target for a unit of the user's side.
CCharacterBattle* MarkedOrAutoTarget(CCharacterBattle& unit, const CTeam& enemies, bool autoTargetMustBeSelectable) {
    // A holder of BT_MARKING is returned as found and outranks the player's own choice, for units
    // of either side. The parameter autoTargetMustBeSelectable applies only to the automatic
    // target below.
    for (const Handle<CCharacterBattle>& enemy : enemies.MemberList()) {
        if (!enemy || !enemy->FindBuffByType(BUFF_TYPE::BT_MARKING)) continue;
        Log::Warning("The marked enemy {0} draws the attack", enemy->CharacterData ? enemy->CharacterData->Name() : "");
        return enemy.Get();
    }
    if (unit.TeamType != TEAM_TYPE::USER) return nullptr;
    CCharacterBattle* marked = CAIManager::Instance()->AutoTarget.Get();
    if (!marked) return nullptr;
    return !autoTargetMustBeSelectable || IsSelectable(marked) ? marked : nullptr;
}

/// A player's character that is told not to aim at the boss first takes the first other enemy.
CCharacterBattle* NotTheBoss(CCharacterBattle& unit, const CTeam& enemies) {
    if (!IsUserCharacter(unit)) return nullptr;
    if (unit.CharacterData->GetCharacterOption().m_eAimTheBossFirst != AUTO_PLAY_TYPE::OFF) return nullptr;
    CCharacterBattle* boss = enemies.GetBoss();
    // With the boss as the sole member there is nobody else to prefer. If the others exist but
    // cannot be selected, the loop ends in null too, and the later picks may still choose the
    // boss.
    if (!boss || enemies.MemberCount() < 2) return nullptr;
    for (const Handle<CCharacterBattle>& enemy : enemies.MemberList())
        if (IsSelectable(enemy.Get()) && enemy.Get() != boss) return enemy.Get();
    return nullptr;
}

CCharacterBattle* WithUniqueBuffOfGroup(const CTeam& enemies) {
    const Row<CToolTipGroupTemplet> group = BattleTables::Instance().GetToolTipMemberTemplet(UNIQUE_BUFF_TOOLTIP_GROUP);
    if (!group) {
        Log::Warning("toolTipGroupTemplet is null : {0}", UNIQUE_BUFF_TOOLTIP_GROUP);
        return nullptr;
    }
    if (group->ToolTipMemberList.empty()) {
        Log::Warning("ToolTipMemberList is null or empty");
        return nullptr;
    }
    // Members are searched in order, and the first one with a unique buff whose tooltip id is in
    // the group wins, however many such buffs the others carry.
    for (const Handle<CCharacterBattle>& enemy : enemies.MemberList()) {
        if (!IsSelectable(enemy.Get())) continue;
        for (const Shared<CBuff>& buff : enemy->BuffList()) {
            if (!buff || buff->Type() != BUFF_TYPE::BT_UNIQUE_BUFF) continue;
            if (std::ranges::find(group->ToolTipMemberList, buff->Templet->ToolTipID) != group->ToolTipMemberList.end())
                return enemy.Get();
        }
    }
    return nullptr;
}

/// The target that a skill's own automatic-play type asks for; null for the default choice.
CCharacterBattle* BySkillType(CCharacterBattle& unit, AI_TYPE type, const CTeam& own, const CTeam& enemies) {
    using enum AI_TYPE;
    // Types aimed at allies search the unit's own team and the rest search the enemies. A search
    // that finds nobody gives null just as the default case does, so the caller moves on to its
    // next pick.
    switch (type) {
        case RESURRECTION:
            // Without a ghost to revive, the skill is aimed like a healing one.
            if (CCharacterBattle* ghost = own.GetGhost()) return ghost;
            [[fallthrough]];
        case HEAL: return own.GetCharacterNeedHeal(&unit, 0);
        case DEBUFF: return enemies.GetCharacteHasDeBuff(&unit);
        case BURN:
        case BLEED:
        case POISON:
        case LIGHTNING:
        case CURSE:
        case FREEZE:
        case STONE:
        case STUN:
        case DOT_2000092: return enemies.GetCharacterBuffType(CAIManager::AITypeToBuffType(type), &unit);
        case ATTACK_FRONT: return enemies.GetFirstCharacter(&unit, nullptr);
        case ATTACK_DEFENDER:
        case ATTACK_ATTACKER:
        case ATTACK_RANGER:
        case ATTACK_MAGE:
        // The five class types share one cast, so their values in AI_TYPE must stay in the order
        // of CHARACTER_CLASS_TYPE with a fixed offset of 14. Inserting a value into either enum
        // shifts the class that is looked for.
        case ATTACK_PRIEST: return enemies.GetCharacterByClass(&unit, CHARACTER_CLASS_TYPE(int(type) - 14));
        case CAST_BUFF: return own.GetCharacterBestBattlePower(&unit);
        case CAST_DEBUFF: return enemies.GetCharacterBestBattlePower(&unit);
        case ATTACK_UNIQUE_BUFF_2000102: return WithUniqueBuffOfGroup(enemies);
        default: return nullptr;
    }
}

/// The usual pick among the enemies: mostly the front, sometimes the flanks or the back.
CCharacterBattle* ByPosition(CCharacterBattle& unit, const CTeam& enemies) {
    // Four times in ten the team's own pick decides. In the other six, with no selectable leader
    // and all four slots selectable, the front gets 0.6 x 0.6 = 36% of all turns, the flanks 0.6 x
    // 0.4 x 0.75 = 18%, or 9% each, and the back the remaining 6%.
    if (!Chance(600)) return enemies.GetCharacterAttackTarget(&unit);

    CCharacterBattle* result = enemies.GetOverNamed();
    if (!IsSelectable(result)) {
        // A hidden or fallen leader is no target: the picks below, or else the weakest, take its place.
        result = nullptr;
        CCharacterBattle* front = MemberAt(&enemies, 0);
        const bool frontSelectable = IsSelectable(front);
        if (frontSelectable && Chance(600)) {
            result = front;
        } else {
            CCharacterBattle* left = MemberAt(&enemies, 1);
            CCharacterBattle* right = MemberAt(&enemies, 2);
            CCharacterBattle* pick = nullptr;
            // A coin toss is needed only when both flanks can be chosen. If neither can, the front
            // gets a second chance here although its first check failed.
            if (IsSelectable(left) && IsSelectable(right)) {
                pick = Chance(500) ? left : right;
            } else if (IsSelectable(left)) {
                pick = left;
            } else if (IsSelectable(right)) {
                pick = right;
            } else if (frontSelectable) {
                pick = front;
            }
            CCharacterBattle* back = MemberAt(&enemies, 3);
            // A failed check passes the turn to the back slot. If the back cannot be selected
            // either, the result stays null even though a pick existed, and the weakest enemy is
            // taken instead.
            if (IsSelectable(pick) && Chance(750)) {
                result = pick;
            } else if (IsSelectable(back)) {
                result = back;
            }
        }
    }
    return result ? result : Weakest(enemies);
}

bool CanUse(CCharacterBattle& unit, SKILL_TYPE type) { return unit.CanSelectSkill(type); }

bool HasSkill(CCharacterBattle& unit, SKILL_TYPE type) {
    const CSkillManager* skills = unit.SkillManager();
    return skills && skills->GetSkill(type);
}

// Prefers the strongest slot that can be used now. SKT_FIRST is returned without a check, so this
// never yields SKT_NONE.
SKILL_TYPE DefaultChoice(CCharacterBattle& unit) {
    if (CanUse(unit, SKT_ULTIMATE)) return SKT_ULTIMATE;
    if (CanUse(unit, SKT_SECOND)) return SKT_SECOND;
    return SKT_FIRST;
}

}  // namespace

void CAIManager::SelectSkill(CCharacterBattle* unit, SKILL_TYPE& skillType) {
    skillType = SKT_NONE;
    if (!unit || !unit->CharacterData) return;

    // Rage overrides everything below for an enemy. Choosing the skill also changes the rage
    // status, so this method is not a mere query: calling it twice for one turn could give two
    // different answers.
    if (unit->TeamType == TEAM_TYPE::ENEMY && unit->m_RageManager) {
        CRageManager& rage = *unit->m_RageManager;
        if (rage.IsRageReady) {
            skillType = rage.RageEnterSkillType();
            rage.ChangeRageStatus(RAGE_STATUS::RAGE);
            return;
        }
        // The last turn of rage is spent on the finishing skill, and the status goes back to
        // normal at the same time. With more than one turn of rage left, the enemy chooses like
        // any other unit.
        if (rage.IsRage() && rage.RageDuration == 1) {
            skillType = rage.RageFinishSkillType();
            rage.ChangeRageStatus(RAGE_STATUS::NORMAL);
            return;
        }
    }

    const CDungeonScene* scene = CDungeonScene::Instance();
    // A player's character whose option turns automatic skills off stays with its first skill.
    // This comes before the AI type is consulted, so the type cannot bring the other skills back.
    if (IsUserCharacter(*unit) &&
        !unit->CharacterData->GetCharacterOption().IsAutoSkillOn(unit, scene && scene->IsPvpRealtime())) {
        skillType = SKT_FIRST;
        return;
    }

    skillType = SelectSkillByType(*unit);
    // SKT_NONE from the type means no preference, not that the unit must pass. The default order
    // of ultimate, second, first then applies.
    if (skillType == SKT_NONE) skillType = DefaultChoice(*unit);
}

SKILL_TYPE CAIManager::SelectSkillByType(CCharacterBattle& unit) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    CTeam* own = unit.GetTeam();
    CTeam* enemies = unit.GetEnemyTeam();
    const AI_TYPE type = unit.CharacterData->Templet->AIType;
    const AI_TYPE ultimate = unit.GetSkillAIType(SKT_ULTIMATE);
    const AI_TYPE second = unit.GetSkillAIType(SKT_SECOND);
    const auto needsHeal = [&] { return own && own->GetCharacterNeedHeal(&unit, NEED_HEAL_PERMILLE); };

    using enum AI_TYPE;
    switch (type) {
        case RESURRECTION:
            // With a fallen ally the reviving ultimate goes first, then the second skill whatever
            // its type. If neither is available, SKT_NONE leads to the default choice, which can
            // still take an ultimate that does not revive.
            if (scene && scene->IsExistDeadMember(unit.TeamType)) {
                if (CanUse(unit, SKT_ULTIMATE) && ultimate == RESURRECTION) return SKT_ULTIMATE;
                if (CanUse(unit, SKT_SECOND)) return SKT_SECOND;
                return SKT_NONE;
            }
            // Nobody has fallen, so skills that neither revive nor heal are spent first.
            if (CanUse(unit, SKT_ULTIMATE) && ultimate != RESURRECTION) return SKT_ULTIMATE;
            if (CanUse(unit, SKT_SECOND) && second != RESURRECTION && second != HEAL) return SKT_SECOND;
            // At this point a usable ultimate can only be the reviving one, since any other has
            // already been returned. It is used when an ally is at or below the healing threshold.
            if (CanUse(unit, SKT_ULTIMATE) && needsHeal()) return SKT_ULTIMATE;
            if (CanUse(unit, SKT_SECOND) && second == HEAL && needsHeal()) return SKT_SECOND;
            // The second skill left here is a reviving one, as the other types were returned
            // above. A healing skill with nobody in need is held back, and the first skill is
            // used.
            if (CanUse(unit, SKT_SECOND) && second != HEAL) return SKT_SECOND;
            return SKT_FIRST;
        case HEAL:
            // Returning SKT_FIRST rather than SKT_NONE matters here: SKT_NONE would reach the
            // default choice, which could spend the healing skills while everyone is healthy.
            if (!needsHeal()) return SKT_FIRST;
            if (CanUse(unit, SKT_ULTIMATE) && ultimate == HEAL) return SKT_ULTIMATE;
            if (CanUse(unit, SKT_SECOND) && second == HEAL) return SKT_SECOND;
            return SKT_NONE;
        case DEBUFF:
        case BURN:
        case BLEED:
        case POISON:
        case LIGHTNING:
        case CURSE:
        case FREEZE:
        case STONE:
        case STUN:
        case DOT_2000092: {
            const bool found =
                enemies && (type == DEBUFF ? enemies->GetCharacteHasDeBuff(&unit) != nullptr
                                           : enemies->GetCharacterBuffType(AITypeToBuffType(type), &unit) != nullptr);
            // The ultimate is preferred only when an enemy already has the effect it looks for.
            // Otherwise the second skill goes first, though if that is unavailable the default
            // choice may still take the ultimate.
            if (found && ultimate == type && CanUse(unit, SKT_ULTIMATE)) return SKT_ULTIMATE;
            if (CanUse(unit, SKT_SECOND)) return SKT_SECOND;
            return SKT_NONE;
        }
        case ATTACK:
        case ATTACK_FRONT:
        case ATTACK_DEFENDER:
        case ATTACK_ATTACKER:
        case ATTACK_RANGER:
        case ATTACK_MAGE:
        case ATTACK_PRIEST:
        case CAST_BUFF:
        case CAST_DEBUFF:
            // When the ultimate is the skill that matches the unit's type, the second skill fills
            // in while it cannot be used.
            if (HasSkill(unit, SKT_ULTIMATE) && ultimate == type) {
                if (CanUse(unit, SKT_ULTIMATE)) return SKT_ULTIMATE;
                if (CanUse(unit, SKT_SECOND)) return SKT_SECOND;
                return SKT_NONE;
            }
            // Here the ultimate does not match the type, so a matching second skill is preferred
            // to it. Without one, SKT_NONE restores the default order, in which the ultimate comes
            // first again.
            if (HasSkill(unit, SKT_SECOND) && second == type && CanUse(unit, SKT_SECOND)) return SKT_SECOND;
            return SKT_NONE;
        case SKILL2: return HasSkill(unit, SKT_SECOND) && CanUse(unit, SKT_SECOND) ? SKT_SECOND : SKT_NONE;
        default: return SKT_NONE;
    }
}

// Needs the skill to be selected already: without a current skill it fails and leaves the target
// null. The picks run from the strongest claim to the weakest, and each runs only while the target
// is still null.
bool CAIManager::FindTargetCharacter(CCharacterBattle* unit, CCharacterBattle*& target) {
    target = nullptr;
    if (!unit) return false;
    const CSkillManager* skills = unit->SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetCurrentSkill() : nullptr;
    if (!skill) return false;
    const SKILL_TARGET_TEAM_TYPE aim = skill->TargetTeamType();
    if (aim == SKILL_TARGET_TEAM_TYPE::ME) {
        target = unit;
        return true;
    }
    CTeam* own = unit->GetTeam();
    CTeam* enemies = unit->GetEnemyTeam();
    if (!own || !enemies) return false;

    const bool atEnemies = aim == SKILL_TARGET_TEAM_TYPE::ENEMY;
    if (atEnemies) target = MarkedOrAutoTarget(*unit, *enemies, true);
    if (!target && atEnemies) target = NotTheBoss(*unit, *enemies);
    if (!target) target = BySkillType(*unit, skill->AIType(), *own, *enemies);
    // The positional pick covers enemies only. A skill aimed at allies whose type names nobody
    // therefore ends in false, and CoAutoPlay passes the command.
    if (!target && atEnemies) target = ByPosition(*unit, *enemies);
    return target != nullptr;
}

// Differs from the turn's own search in three ways: a missing skill is tolerated, the automatic
// target is taken without the selectable check, and the skill's AI type is ignored in favour of
// the team's pick by element.
bool CAIManager::FindTargetCharacterExtraAttack(CCharacterBattle* unit, CCharacterBattle*& target) {
    target = nullptr;
    if (!unit) return false;
    const CSkillManager* skills = unit->SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetCurrentSkill() : nullptr;
    if (skill && skill->TargetTeamType() == SKILL_TARGET_TEAM_TYPE::ME) {
        target = unit;
        return true;
    }
    CTeam* enemies = unit->GetEnemyTeam();
    if (!enemies) return false;
    const bool atEnemies = skill && skill->TargetTeamType() == SKILL_TARGET_TEAM_TYPE::ENEMY;
    if (atEnemies) target = MarkedOrAutoTarget(*unit, *enemies, false);
    if (!target && atEnemies) target = NotTheBoss(*unit, *enemies);
    if (!target) target = enemies->GetCharacterElement(unit);
    return target != nullptr;
}

CCharacterBattle* CAIManager::FindTargetCharacterSkillChain(CCharacterBattle* unit) {
    CTeam* enemies = unit ? unit->GetEnemyTeam() : nullptr;
    if (!enemies) return nullptr;
    if (CCharacterBattle* boss = enemies->GetBoss()) return boss;
    CCharacterBattle* nearest = nullptr;
    // This start value is never compared, because the first living enemy is accepted through the
    // null test and sets the distance.
    float best = 0;
    const Vec3 from = unit->GetNode()->Position();
    for (const Handle<CCharacterBattle>& enemy : enemies->MemberList()) {
        if (!enemy || !enemy->IsAlive()) continue;
        const float distance = glm::distance(from, enemy->GetNode()->Position());
        if (!nearest || distance < best) {
            nearest = enemy.Get();
            best = distance;
        }
    }
    return nearest;
}

CCharacterBattle* CAIManager::GetCustomTargetPlay(CCharacterBattle* unit, CCharacterBattle* proposed) {
    if (!unit || !CustomTargetDataList) return proposed;
    const CSkillManager* skills = unit->SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetCurrentSkill() : nullptr;
    // Rules apply to plain attacks. A skill of another type keeps the proposed target and does not
    // use up a turn of the rule.
    if (skill && skill->AIType() != AI_TYPE::ATTACK) return proposed;
    CTeam* enemies = unit->GetEnemyTeam();
    CCharacterBattle* result = proposed;
    for (const Shared<CEnemyCustomTargetPlay>& rule : *CustomTargetDataList) {
        if (rule->Attacker != unit->ID()) continue;
        // The turn is counted before the lookup, so it is spent even if no enemy has the ruled id,
        // in which case the proposed target stands. A rule for 2 turns drops to 1, then to 0, and
        // still directs that second attack because ended rules are removed by the caller
        // afterwards.
        rule->CheckTarget();
        if (CCharacterBattle* forced = enemies ? enemies->GetCharacterByID(rule->Target) : nullptr) result = forced;
    }
    return result;
}

void CAIManager::AutoPlay(CCharacterBattle* unit, CStateBattle& state) {
    if (!unit || !unit->CharacterData) return;
    CTeam* own = unit->GetTeam();
    CTeam* enemies = unit->GetEnemyTeam();
    // The chain replaces the whole turn, so no skill, burst or target is chosen. It needs a boss
    // on the other side, the character's option and a team that can use the chain.
    if (IsUserCharacter(*unit) && unit->CharacterData->GetCharacterOption().IsAutoChainSkillOn() && enemies &&
        enemies->GetBoss() && own && own->CanUseSkillChain()) {
        state.StartSkillChain();
        return;
    }
    // The state reference is not handed to the routine, which may outlive it. The routine looks
    // the state up itself.
    Run(CoAutoPlay(Handle<CCharacterBattle>(unit)));
}

namespace {

/// The battle state while it still commands the unit; the scene may end during a wait.
CStateBattle* CommandingState(const Handle<CCharacterBattle>& unit) {
    CDungeonScene* scene = CDungeonScene::Instance();
    CStateBattle* state = scene ? scene->GetCurrentState<CStateBattle>() : nullptr;
    // Checking the active character as well as the sub state stops a routine that wakes late from
    // acting in another unit's turn.
    if (!state || !unit || state->ActiveCharacter != unit) return nullptr;
    return state->CurSubState == CStateBattle::SUB_STATE::COMMAND ? state : nullptr;
}

}  // namespace

Routine CAIManager::CoAutoPlay(Handle<CCharacterBattle> unit) {
    CStateBattle* state = CommandingState(unit);
    if (!state) co_return;
    SKILL_TYPE skillType = SKT_NONE;
    SelectSkill(unit.Get(), skillType);
    // The default choice always names a skill, so this is reached when the unit has no character
    // data or when its rage manager supplies no skill.
    if (skillType == SKT_NONE) {
        Log::Error("Failed to select Skill!! [{0}]", unit->ID());
        state->PassCommand(*unit, "no skill to choose");
        co_return;
    }
    // This has to precede the burst question and the target search, as both work on the current
    // skill.
    state->SelectSkill(skillType);

    const SKILL_TYPE burst = unit->CanUseBurstCurrentSkill();
    if (burst != SKT_NONE) {
        if (CPlayer::IsQTM()) {
            // An enemy takes the offered burst directly. A player's character goes through its
            // options first and then through the HUD buttons.
            if (unit->TeamType == TEAM_TYPE::ENEMY) {
                unit->SelectBurstSkill(burst);
                co_await WaitSeconds(0.5f);
            } else if (const SKILL_TYPE chosen = OptionBurst(*unit, burst); chosen != SKT_NONE) {
                // As a player would: the burst button, then its level.
                const CDungeonScene* scene = CDungeonScene::Instance();
                const Handle<CHudAP> ap = scene && scene->Hud ? scene->Hud->m_HudAP : Handle<CHudAP>();
                if (ap) ap->OnBtnUseBP();
                co_await WaitSeconds(0.5f);
                // The HUD may have gone during the wait, so the handle is tested again and the
                // burst is set on the unit directly if need be. The button counts levels from
                // zero: SKT_BURST_1 becomes 0.
                if (ap)
                    ap->OnBtnBurstLevel(int(chosen) - int(SKT_BURST_1));
                else
                    unit->SelectBurstSkill(chosen);
                co_await WaitSeconds(1.1f);
            }
        } else if (CPlayer::IsQTMSimulator()) {
            // This branch takes the offered burst for either side, without consulting the
            // character's options.
            unit->SelectBurstSkill(burst);
            co_await WaitSeconds(0.5f);
        }
    }
    // The waits above may have outlasted the command or the scene, so the earlier pointer must not
    // be used any further. Nothing is passed on here, because the turn no longer belongs to this
    // routine.
    state = CommandingState(unit);
    if (!state || !unit->IsAlive()) co_return;

    CCharacterBattle* target = nullptr;
    if (!FindTargetCharacter(unit.Get(), target)) {
        // Left in its command, the unit would wait there for good.
        Log::Error("Failed to select Target!! [{0}]", unit->ID());
        state->PassCommand(*unit, "no target to choose");
        co_return;
    }
    if (unit->TeamType == TEAM_TYPE::ENEMY && CustomTargetDataList) {
        target = GetCustomTargetPlay(unit.Get(), target);
        // Ended rules are dropped only after the target has been taken, so that the last turn of a
        // rule still counts. Resetting the empty list lets later enemy turns skip this block.
        std::erase_if(*CustomTargetDataList, [](const Shared<CEnemyCustomTargetPlay>& rule) { return rule->IsEnd(); });
        if (CustomTargetDataList->empty()) CustomTargetDataList.reset();
    }
    // A real-time unit waits at its command for the server to echo the skill that was sent; left there, any other
    // would wait for good.
    if (!state->SelectTarget(target) && CommandingState(unit))
        state->PassCommand(*unit, "a target its skill cannot take");
}

SKILL_TYPE CAIManager::OptionBurst(CCharacterBattle& unit, SKILL_TYPE available) {
    if (!IsUserCharacter(unit)) return SKT_NONE;
    const CCharacterOption& option = unit.CharacterData->GetCharacterOption();
    if (!option.IsAutoBurstSkillOn(&unit)) return SKT_NONE;
    // The level in the option is an exact wish, not an upper limit. With SKT_BURST_2 available,
    // level 1 gives SKT_BURST_1, level 2 gives SKT_BURST_2 and level 3 gives no burst at all. The
    // comparison relies on the burst values rising in order.
    switch (option.GetAutoBurstSkillLevel()) {
        case 1: return SKT_BURST_1;
        case 2: return available >= SKT_BURST_2 ? SKT_BURST_2 : SKT_NONE;
        case 3: return available == SKT_BURST_3 ? SKT_BURST_3 : SKT_NONE;
        default: return SKT_NONE;
    }
}

// Skips the usual choices: no AI type, burst, marked enemy or custom rule is consulted, and the
// calls reach the state at once without a routine.
void CAIManager::AutoPlayAggro(CCharacterBattle* unit, CStateBattle& state, const Shared<CBuff>& taunt) {
    if (!unit) return;
    if (!unit->CanUseSkill(SKT_FIRST)) {
        Log::Error("Failed to select Skill!! [{0}]", unit->ID());
        return;
    }
    state.SelectSkill(SKT_FIRST);
    // The provoker is the caster of the taunt, read through a handle that may be empty by now.
    CCharacterBattle* provoker = taunt ? taunt->Caster.Get() : nullptr;
    if (!provoker) {
        Log::Error("Failed to select Target!! [{0}]", unit->ID());
        return;
    }
    state.SelectTarget(provoker);
}
