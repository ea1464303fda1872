/*
 * Decides whether a buff may stick to a unit, starts it, counts its stacks, turns and hits, and
 * shows its effects and texts. Initialize stores the table row, caster and owner and runs the
 * checks in order; Run relies on what it stored, sets the duration and starts the lasting effects.
 * Admission is more than a test: it can add a stack to a held buff, remove held buffs or create
 * others in answer to a resist. The counting methods only change counters and do not remove the
 * buff. Release takes back the stat change and returns the lasting effects.
 */
#include "battle/buffs/buff.h"

#include "base/format.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/formula.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/character_battle.h"
#include "data/battle/battle_tables.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "presentation/character/character_render.h"
#include "presentation/effects/effect.h"
#include "presentation/effects/effect_manager.h"

#include <algorithm>
#include <utility>

namespace {

// These two give 0 for a missing unit, so the log messages can be built without checks.
int64_t UnitUID(const CCharacterBattle* unit) { return unit ? unit->UID() : 0; }
int UnitID(const CCharacterBattle* unit) { return unit && unit->CharacterData ? unit->CharacterData->ID() : 0; }

bool IsRealtimeBattle() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    return scene && scene->IsPvpRealtime();
}

/// Refusals are told only in real-time battles against players, where both sides must agree on every buff.
void LogRefusal(std::string_view text) {
    if (IsRealtimeBattle()) CDebug::Log(text, Color::Red);
}

void LogRefusal(int reason) { LogRefusal(Format("BuffCreate Fail. Reason : FAIL_{0}", reason)); }

void ShowFloatingText(CCharacterBattle* unit, std::string_view key) {
    // Passes no effect name, so only the text is asked for.
    if (unit) unit->PlayBuffEffect({}, unit, Symbol(std::string(key)), false, false, false, 0);
}

}  // namespace

// Admission

bool CBuff::Initialize(Row<CBuffTemplet> templet, CCharacterBattle* caster, CCharacterBattle* owner, bool skipCondition,
                       int turnDuration) {
    // Stored before any check, so a refused buff still knows its caster and owner. CasterUID
    // stands beside the handle for CurrentCaster to compare.
    Templet = templet;
    Caster = caster;
    CasterUID = caster ? caster->UID() : 0;
    CasterData = caster ? caster->CharacterData : nullptr;
    Owner = owner;
    if (!templet || !owner) return false;
    const CBuffTemplet& row = *templet;

    const auto details = [&] {
        return Format("BuffID={0}, ID={1}, Type={2}, Owner={3}({4})", row.BuffID, row.ID, row.Type, UnitUID(owner),
                      UnitID(owner));
    };

    if (owner->CharacterData) {
        // Some characters list buff types that never stick to them. This refusal is logged as a
        // warning in every battle, not through LogRefusal.
        const auto ignore = BattleTables::Instance().GetCharacterIgnoreBuffTypeTemplet(owner->CharacterData->ID());
        if (ignore && std::ranges::count(ignore->IgnoreBuffTypeList, row.Type) > 0) {
            CDebug::LogWarning(
                Format("[BuffBlock] OwnerID={0}, OwnerUID={1}, BuffID={2}, BuffType={3}, CasterID={4}, "
                       "CasterUID={5}",
                       UnitID(owner), UnitUID(owner), row.BuffID, row.Type, UnitID(caster), UnitUID(caster)));
            return false;
        }
    }

    // A BT_STACK buff starts with `Value` stacks, limited by the row's StackCount when that is at
    // least 1: Value 5 with StackCount 3 gives 3, and with StackCount 0 gives 5. A negative Value
    // gives 0. Kill counters start empty, and the rest start with one stack.
    if (row.Type == BUFF_TYPE::BT_DMG_KILL_COUNT_STACK)
        StackCount = 0;
    else if (row.Type == BUFF_TYPE::BT_STACK)
        StackCount = std::max(0, row.StackCount < 1 ? row.Value : std::clamp(row.Value, 0, row.StackCount));
    else
        StackCount = 1;
    InstanceValue = 0;
    IsUseInstanceValue = false;
    IsUsedHitOverThisSkill = false;
    CurrentCool = row.BuffStartCool;

    if (owner->IsDotBuffCreationBlocked(row.Type)) {
        LogRefusal("BuffCreate Fail. Reason : DOT_LIMIT, " + details());
        return false;
    }

    // Passive and on-spawn buffs start whatever their condition says at this moment. For the
    // others it is checked here without a target; CheckAvailable can check it again later with
    // one.
    const bool freeOfCondition = skipCondition || row.IsBuffCreateType(BUFF_CREATE_TYPE::PASSIVE) ||
                                 row.IsBuffCreateType(BUFF_CREATE_TYPE::ON_SPAWN) || row.IgnoreCreateCheckCondition;
    if (!freeOfCondition && !CheckCondition(nullptr)) {
        LogRefusal("★ BuffCreate Fail. Reason : FAIL_1, " + details());
        return false;
    }

    if (caster && caster->SkillManager() && !caster->SkillManager()->CheckItemBuffCool(templet)) {
        LogRefusal(2);
        return false;
    }

    // A seal stops only rows of kind BUFF that have an icon and do not ignore interruption. The
    // seal shows its own activation to tell the player why nothing stuck.
    if (const Shared<CBuff> seal = owner->FindBuffByType(BUFF_TYPE::BT_SEALED);
        seal && row.BuffDebuffType == BUFF_DEBUFF_TYPE::BUFF && HasIcon() && !row.IsIgnoreInterruption) {
        seal->PlayActivateEffect();
        LogRefusal(3);
        return false;
    }

    // BuffDebuffType is not looked at here: IsIgnoreImmune alone decides whether a row gets past.
    if (const Shared<CBuff> immune = owner->FindBuffByType(BUFF_TYPE::BT_IMMUNE); immune && !row.IsIgnoreImmune()) {
        immune->PlayActivateEffect();
        LogRefusal(4);
        return false;
    }

    // A debuff does not stick after its caster's hit missed.
    if (row.IsDebuff() && !row.IsBuffCreateType(BUFF_CREATE_TYPE::ON_BREAK)) {
        const auto records = owner->SkillRecordList;
        // Searched from the back, so only the caster's most recent hit counts: a miss followed by
        // a hit lets the debuff through. With no caster nothing matches, and the owner's current
        // record decides instead, provided the list is not empty.
        const auto latest =
            std::find_if(records.rbegin(), records.rend(), [caster](const Shared<CSkillRecord>& record) {
                return record && caster && record->HitAttacker.Get() == caster;
            });
        if (latest != records.rend()) {
            if ((*latest)->DamageRateType == DAMAGE_RATE_TYPE::MISSED) return false;
        } else if (!records.empty() && owner->SkillRecord().DamageRateType == DAMAGE_RATE_TYPE::MISSED) {
            LogRefusal(5);
            return false;
        }
    }

    if ((row.IsDebuff() || IsNeutral2()) && owner->CharacterData) {
        // Stat changes are looked up by the stat they touch, other buffs by their type.
        const bool stat = IsBuffStat();
        if (stat ? owner->CharacterData->IsImmuneStat(row.StatType) : owner->CharacterData->IsImmune(row.Type)) {
            ShowFloatingText(owner, "SYS_BUFF_IMMUNE");
            if (stat)
                LogRefusal(6);
            else
                LogRefusal("★ BuffCreate Fail. Reason : FAIL_7, " + details());
            return false;
        }
    }

    // CheckResist true means that the owner resisted. It needs character data on both sides, so a
    // buff without a caster cannot be resisted.
    if (!row.IsIgnoreResist() && caster && caster->CharacterData && owner->CharacterData &&
        CFormula::CheckResist(caster->CharacterData->BuffChance(), owner->CharacterData->BuffResist())) {
        ShowFloatingText(owner, "SYS_BUFF_RESIST");
        LogRefusal(8);
        using enum BUFF_CREATE_TYPE;
        const BUFF_CREATE_TYPE create = row.BuffCreateType;
        // Resisting a passive or on-spawn buff is shown but does not count as a resist in battle:
        // it sets no IsResist and sets off no on-resist buffs.
        if (create != PASSIVE && create != PASSIVE2 && create != ON_SPAWN && create != ON_SPAWN2) {
            owner->SkillRecord().IsResist = true;
            if (CSkillManager* skills = owner->SkillManager()) {
                const auto buffs = skills->GetBuffListOnResist();
                // Starts the buffs that the owner's skills give on a resist, so a refusal here can
                // still change the battle.
                if (!buffs.empty()) CBuffManager::Instance().CreateBuffList(buffs, owner, caster, false);
            }
        }
        return false;
    }

    // Comes after the other checks because it may remove held buffs; a check placed below it could
    // refuse the new buff when the old one is already gone.
    if (!AdmitAgainstHeld(turnDuration)) return false;
    RemainHitOverCount = row.HitOverCount;
    return true;
}

bool CBuff::AdmitAgainstHeld(int turnDuration) {
    CCharacterBattle* owner = Owner.Get();
    const CBuffTemplet& row = *Templet;
    // With a given duration (a copied or stolen buff) the new one must last at least as long.
    const auto loses = [&](const CBuff& held) {
        // -1 means that no duration was given, so the row's own is compared.
        if (turnDuration == -1) return CheckCreateBuffRemainTurnCountDisable(held.RemainTurnCont, row.TurnDuration);
        // Given 2 turns, the new buff loses to a held one with 3 left and replaces one with 2
        // left. A held buff at -1 has no turn limit and wins.
        return turnDuration < held.RemainTurnCont || held.RemainTurnCont == -1;
    };

    // Without IsIDOverlap a unit holds one buff of each BuffID. BT_STACK_STAT enters here in any
    // case and replaces the held one without comparing durations.
    if (!row.IsIDOverlap || row.Type == BUFF_TYPE::BT_STACK_STAT) {
        if (const Shared<CBuff> same = owner->FindBuff(row.BuffID)) {
            if (row.Type != BUFF_TYPE::BT_STACK_STAT) {
                if (row.StackCount > 1) {
                    // The held buff takes the stack and this new object is dropped, so false here
                    // does not mean that the cast had no effect.
                    same->SetStack();
                    LogRefusal(9);
                    return false;
                }
                if (loses(*same)) return false;
            }
            owner->RemoveBuff(same, true);
        }
    }

    if (row.PriorityGroup != 0) {
        if (const Shared<CBuff> group = owner->FindBuffByPriorityGroup(row.PriorityGroup)) {
            // Within a priority group the level decides and turns do not matter. An equal level
            // keeps the held buff: against a held 2, a new 2 is refused and a new 3 replaces it.
            // Rows in a group skip the type check below.
            if (group->Templet->PriorityLevel >= row.PriorityLevel) {
                LogRefusal(10);
                return false;
            }
            owner->RemoveBuff(group, true);
        }
    } else if (!row.IsTypeOverlap) {
        // The match is on type, stat and debuff flag together, so a raise and a cut of the same
        // stat can stand side by side.
        if (const Shared<CBuff> same = owner->FindBuffByTypeNotOverlap(row.Type, row.StatType, row.IsDebuff())) {
            if (loses(*same)) {
                LogRefusal(11);
                return false;
            }
            owner->RemoveBuff(same, same->Type() != BUFF_TYPE::BT_2000094);
        }
    }

    if (row.IsCC()) {
        // One such buff at a time, whatever its type. Equal durations let the new one in, which
        // restarts the turns.
        if (const Shared<CBuff> cc = owner->FindBuffCCType(nullptr)) {
            if (CheckCreateBuffRemainTurnCountDisable(cc->RemainTurnCont, row.TurnDuration)) {
                LogRefusal(
                    Format("★ BuffCreate Fail. Reason : FAIL_12, BuffID={0}, ID={1}, Type={2}, Owner={3}({4}), "
                           "PrevCC={5}({6}), PrevRemain={7}, NewDuration={8}",
                           row.BuffID, row.ID, row.Type, UnitUID(owner), UnitID(owner), cc->ID(), cc->Key(),
                           cc->RemainTurnCont, row.TurnDuration));
                return false;
            }
            owner->RemoveBuff(cc, true);
        }
        // Reports a success, but goes through LogRefusal so that it too is written only in
        // real-time battles.
        LogRefusal(Format("★ BuffCreate Success. CC BuffID={0}, ID={1}, Type={2}, Owner={3}({4}), Duration={5}",
                          row.BuffID, row.ID, row.Type, UnitUID(owner), UnitID(owner), row.TurnDuration));
    }

    if (row.IsShield()) {
        // Shields follow the same rule as above: a held one gives way unless it has more turns
        // left.
        if (const Shared<CBuff> shield = owner->FindBuffShield()) {
            if (CheckCreateBuffRemainTurnCountDisable(shield->RemainTurnCont, row.TurnDuration)) {
                LogRefusal(13);
                return false;
            }
            owner->RemoveBuff(shield, true);
        }
    }

    // These marks are unique in the whole team of the unit that receives them, so a new one takes
    // the mark off whichever member has it.
    if (row.Type == BUFF_TYPE::BT_UNIQUE_BUFF || row.Type == BUFF_TYPE::BT_MARKING) RemoveTeamMark(row);
    return true;
}

void CBuff::RemoveTeamMark(const CBuffTemplet& row) {
    CTeam* team = Owner->GetTeam();
    if (!team) return;
    const auto members = team->MemberList();
    for (const Handle<CCharacterBattle>& handle : members) {
        CCharacterBattle* member = handle.Get();
        if (!member) continue;
        const Shared<CBuff> mark = member->FindBuffByType(row.Type);
        if (!mark) continue;
        // Unique buffs count as the same mark only if they share a ToolTipID; BT_MARKING needs no
        // such match.
        if (row.Type == BUFF_TYPE::BT_UNIQUE_BUFF && mark->Templet->ToolTipID != row.ToolTipID) continue;
        member->RemoveBuff(mark, true);
        // One removal is enough as long as each new mark comes through here, since then no second
        // holder arises.
        return;
    }
}

bool CBuff::CheckCreateBuffRemainTurnCountDisable(int oldTurns, int newTurns) const {
    // True means that the held buff stays. 3 turns held against 2 new gives true, 2 against 2
    // gives false, and -1 held, which has no turn limit, against 5 gives true.
    return newTurns < oldTurns || (oldTurns == -1 && newTurns != -1);
}

CCharacterBattle* CBuff::CurrentCaster() const {
    CCharacterBattle* caster = Caster.Get();
    // A unit whose UID is no longer the one noted in Initialize is not taken for the caster.
    if (!caster || !caster->CharacterData || caster->UID() != CasterUID) return nullptr;
    return caster;
}

// Start

void CBuff::Run() {
    CCharacterBattle* owner = Owner.Get();
    if (!Templet || !owner) return;
    // A buff gained during its owner's own turn does not lose a turn when that turn ends. With
    // TurnDuration 2, the first turn end only clears this flag and the next two count down to 1
    // and 0.
    IsCreatedThisTurn = owner->IsTurnOwner && !Templet->IsBuffCreateType(BUFF_CREATE_TYPE::ON_GOLDEN_CURSE_BUFF_REMOVE);
    // Buffs that end by hits get no turn limit; RemainHitOverCount counts for them instead.
    RemainTurnCont = Templet->BuffRemoveType == BUFF_REMOVE_TYPE::ON_HIT_OVER ? -1 : Templet->TurnDuration;

    // If OnCreate declines, there is no mission check, effect or change of material.
    if (!OnCreate()) return;

    // SharedFromThis needs the buff to be held by a Shared already, so Run must not be called on a
    // plain local object.
    if (CBattleManager* manager = CBattleManager::Instance().Get())
        manager->BattleMissionCheck(SharedFromThis(), owner);
    PlayCreateEffect();
    // Only effects that really started are kept, for PauseEffect and ReturnLastingEffects to work
    // on.
    if (!CEffectManager::IsNull())
        for (const std::string& name : Templet->LastingEffectList)
            if (const Handle<CEffect> effect = CEffectManager::Instance()->Play(name, owner))
                LastingEffectList.push_back(effect);
    if (Templet->MaterialType != CHARACTER_MATERIAL_TYPE::CMT_NONE && owner->m_Render)
        owner->m_Render->ChangeMaterials(Templet->MaterialType);

    CCharacterBattle* caster = CurrentCaster();
    const bool always =
        Templet->IsBuffCreateType(BUFF_CREATE_TYPE::PASSIVE) || Templet->IsBuffCreateType(BUFF_CREATE_TYPE::ON_SPAWN);
    // Notes the debuff in the records of both units, but only when it comes from the other team
    // and was not passive or on-spawn.
    if (IsDebuff() && !always && caster && caster->TeamType != owner->TeamType) {
        caster->SkillRecord().IsDebuffAttack = true;
        owner->SkillRecord().DebuffAttacker = caster;
    }
}

// Stacks and turns

bool CBuff::SetStack() {
    CCharacterBattle* owner = Owner.Get();
    const BUFF_TYPE type = Type();
    if (type == BUFF_TYPE::BT_STACK_STAT) {
        RefreshStackStat();
        return true;
    }

    // With a limit of 3, a buff at 1 goes to 2 and then 3, giving true each time; the next call
    // changes nothing and gives false.
    if (Templet->StackCount > 1 && StackCount < Templet->StackCount) {
        ++StackCount;
        // The owner's stats have to be worked out again, as the new stack changes what these types
        // add.
        if (type == BUFF_TYPE::BT_STAT || type == BUFF_TYPE::BT_STAT_PREMIUM ||
            type == BUFF_TYPE::BT_STAT_TOWER_CONTENT) {
            RefreshOwnerStats();
        }
        // Tells the owner's stack-stat buffs tied to this ToolTipID that the count has moved. The
        // same is done below when the stack is already full.
        if (type == BUFF_TYPE::BT_STACK && owner) owner->RefreshStackStatBuffs(Templet->ToolTipID);
        PlayCreateEffect();
        return true;
    }

    if (type == BUFF_TYPE::BT_STACK && owner) owner->RefreshStackStatBuffs(Templet->ToolTipID);
    return false;
}

void CBuff::OnReturnFinishTurnOwner() {
    const BUFF_REMOVE_TYPE remove = RemoveType();
    if (remove != BUFF_REMOVE_TYPE::ON_TURN_END && remove != BUFF_REMOVE_TYPE::ON_TURN_END_OR_BREAK_ENTER) return;
    if (IsCreatedThisTurn) {
        IsCreatedThisTurn = false;
        return;
    }
    // Leaves -1 alone, so a buff without a turn limit stays so, and stops at 0.
    if (RemainTurnCont > 0) --RemainTurnCont;
}

void CBuff::MarkUsedHitOverThisSkill() {
    // A flag, not a count: a skill that hits three times still uses up one when
    // ConsumeUsedHitOverOnSkillFinish runs.
    if (RemoveType() == BUFF_REMOVE_TYPE::ON_HIT_OVER) IsUsedHitOverThisSkill = true;
}

bool CBuff::ConsumeUsedHitOverOnSkillFinish() {
    // True tells that one use was taken, not that none are left; the caller reads
    // RemainHitOverCount for that.
    if (!IsUsedHitOverThisSkill) return false;
    IsUsedHitOverThisSkill = false;
    --RemainHitOverCount;
    return true;
}

bool CBuff::CheckAvailable(CCharacterBattle* target, SKILL_TYPE skillType) {
    if (!Templet) return false;
    // SKT_NONE stands for the skill that the owner has reserved. The condition is evaluated only
    // if the row accepts that skill type.
    if (skillType == SKILL_TYPE::SKT_NONE) {
        const CCharacterBattle* owner = Owner.Get();
        if (!owner) return false;
        skillType = owner->ReservedSkillType();
    }
    return Templet->IsCallerSkillType(skillType) && CheckCondition(target);
}

// Release

Shared<CBuff> CBuff::Clone() const {
    // Copied field by field: a field not listed here keeps its default in the copy. The lasting
    // effects are copied as handles, so both buffs refer to the same effects.
    auto copy = MakeShared<CBuff>();
    copy->Templet = Templet;
    copy->Caster = Caster;
    copy->CasterUID = CasterUID;
    copy->CasterData = CasterData;
    copy->Owner = Owner;
    copy->CurrentCool = CurrentCool;
    copy->RemainTurnCont = RemainTurnCont;
    copy->StackCount = StackCount;
    copy->IsUseInstanceValue = IsUseInstanceValue;
    copy->InstanceValue = InstanceValue;
    copy->IsShowFirstEffect = IsShowFirstEffect;
    copy->IsCreatedThisTurn = IsCreatedThisTurn;
    copy->LastingEffectList = LastingEffectList;
    copy->IsReleased = IsReleased;
    copy->RemainHitOverCount = RemainHitOverCount;
    copy->IsUsedHitOverThisSkill = IsUsedHitOverThisSkill;
    return copy;
}

bool CBuff::TryRelease() {
    // Makes a second call harmless. Release itself does not look at the flag.
    if (IsReleased) return false;
    Release();
    return true;
}

void CBuff::Release() {
    CCharacterBattle* owner = Owner.Get();
    // Must run while the owner still has its character data, which holds the stat change.
    if (Templet && IsBuffStat() && StatType() != STAT_TYPE::ST_NONE && owner && owner->CharacterData)
        owner->CharacterData->RemoveStatBuff(SharedFromThis(), owner);
    // Effects should have been returned by now, hence the warning; they are returned here so that
    // they do not stay on screen.
    if (!LastingEffectList.empty()) {
        CDebug::LogWarning(
            Format("CBuff Release. Lasting effects remain. BuffID: {0}, Count: {1}", ID(), LastingEffectList.size()));
        ReturnLastingEffects();
    }
    IsReleased = true;
}

// Display

namespace {

/// A row that names neither an effect nor a text key has nothing to show.
bool HasNothingToShow(const std::string& effect, const Symbol& text) {
    // Hash 0 stands for a row that has no text key.
    return effect.empty() && text.HashCode() == TextHash{0};
}

/// A row without a text shows nothing, not even its effect: such a buff works unseen.
bool HasNoText(const Symbol& text) { return !text || text.Str() == Symbol::UNDEFINED_STR; }

/// The text that a buff shows, and whether it shows as a debuff's. A buff may dress its text as a debuff's with a
/// marker in front, which is not shown.
std::pair<Symbol, bool> ShownText(const CBuff& buff, const Symbol& text) {
    constexpr std::string_view marker = "[DEBUFF]";
    if (buff.IsDebuff() || !text) return {text, buff.IsDebuff()};
    const std::string words = text.GetText();
    // "[DEBUFF]Slow" on a buff shows as "Slow" in the manner of a debuff. A real debuff has
    // already returned above with its text untouched.
    if (!words.starts_with(marker)) return {text, false};
    // No text has these words for its key, so they show as they stand.
    return {Symbol(std::string_view(words).substr(marker.size())), true};
}

}  // namespace

void CBuff::PlayCreateEffect() {
    CCharacterBattle* owner = Owner.Get();
    // A buff with no stacks yet, such as a fresh kill counter, shows nothing until SetStack gives
    // it one.
    if (StackCount < 1 || !Templet || !owner) return;
    if (HasNothingToShow(CreateEffect(), Templet->CreateTextSymbol)) return;
    const auto [text, debuff] = ShownText(*this, Templet->CreateTextSymbol);
    if (HasNoText(text)) return;
    owner->PlayBuffEffect(CreateEffect(), CurrentCaster(), text, debuff, IsEquip(), IsEquipDebuff(), StackCount);
}

void CBuff::PlayActivateEffect() { PlayActiveEffectToTarget(Owner.Get()); }

void CBuff::PlayActiveEffectToTarget(CCharacterBattle* unit) {
    if (!Templet || !unit) return;
    if (HasNothingToShow(ActivateEffect(), Templet->ActivateTextSymbol)) return;
    const auto [text, debuff] = ShownText(*this, Templet->ActivateTextSymbol);
    if (HasNoText(text)) return;
    // Unlike the create effect, this names the unit itself as the source and passes 0 for the
    // stacks.
    unit->PlayBuffEffect(ActivateEffect(), unit, text, debuff, IsEquip(), IsEquipDebuff(), 0);
}

void CBuff::ReturnLastingEffects() {
    if (LastingEffectList.empty()) return;
    // The list is kept in this case, so a later call can still return the effects.
    if (CEffectManager::IsNull()) {
        CDebug::LogWarning("CBuff ReturnLastingEffects. EffectManager is null.");
        return;
    }
    // Empties the member before the loop, so no effect is returned twice even if Return leads back
    // here.
    for (const Handle<CEffect>& effect : std::exchange(LastingEffectList, {})) {
        if (!effect) {
            CDebug::LogWarning("CBuff ReturnLastingEffects. Effect is null.");
            continue;
        }
        CEffectManager::Instance()->Return(effect);
    }
}

void CBuff::PauseEffect(bool pause) {
    for (const Handle<CEffect>& effect : LastingEffectList)
        if (effect) effect->Pause(pause);
}
