/*
 * Keeps the buff list of a battle unit and what hangs on it: damage-over-time limits, stats driven
 * by stack counters, HP after a stat change and the buff icons. Buffs enter the list through
 * `AddBuff` and leave it through `RemoveBuff`; the bulk removals below only choose which ones go.
 * Both end by refreshing the icons, and a `BT_STACK` counter also makes the stat buffs tied to it
 * recompute. Removing a buff can change the list again, so loops that remove either take a copy or
 * read the list anew. Because the list is in order of addition, the first match of a search is the
 * oldest one.
 */
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/team.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "player/characters/character_data.h"
#include "ui/battle/head_ui.h"
#include "ui/battle/hud_boss_gauge.h"

#include <algorithm>
#include <limits>

namespace {

// A buff counts here only with at least one turn left, so one that has run out at 0 and one held
// at -1 are both left alone. `RemoveBuffs` and `ExtendBuff` share this test.
bool IsRemovableBySide(const CBuff& buff, bool debuff) {
    return !buff.IsNeutral() && buff.IsDebuff() == debuff && buff.RemainTurnCont >= 1 && !buff.IsIgnoreInterruption();
}

// Unlike `GetBuffList`, this does not look at the turns left: a buff at -1 turns with a tooltip ID
// above 0 is counted by `GetBuffCount` but not listed by `GetBuffList`.
bool IsShownOnSide(const CBuff& buff, bool debuff) {
    return buff.IsDebuff() == debuff && !buff.IsNeutral() && buff.Templet->ToolTipID > 0;
}

}  // namespace

// Adding and removing

void CCharacterBattle::AddBuff(Shared<CBuff> buff) {
    if (!buff) return;
    const BUFF_TYPE type = buff->Type();
    // Room is made before the new buff is appended, so it cannot be picked as the oldest one. With
    // a limit of 3 and three such buffs present, the first goes and the list is back at three
    // after the append.
    if (IsDotBuffType(type)) RemoveOldestDotBuffsForNewDot();
    m_BuffList.push_back(buff);
    if (type == BUFF_TYPE::BT_STACK) RefreshStackStatBuffs(buff->Templet->ToolTipID);
    // This has to follow the append, since the limit is read from the list and the new buff's own
    // value must take part.
    if (type == BUFF_TYPE::BT_DOT_LIMIT) RemoveOldestDotBuffsOverLimit();
    UpdateBuffIcon();
}

// The buff is taken by value, which keeps it alive after its list entry is erased. For types other
// than the two stack types, a buff that is no longer in the list still runs its removal effect and
// is still released.
void CCharacterBattle::RemoveBuff(Shared<CBuff> buff, bool showEffect) {
    if (!buff) return;
    const auto found = std::ranges::find(m_BuffList, buff);
    const BUFF_TYPE type = buff->Type();
    // A counter and its stat buffs may be reached twice by one removal; they are released once.
    if ((type == BUFF_TYPE::BT_STACK || type == BUFF_TYPE::BT_STACK_STAT) && found == m_BuffList.end()) return;

    if (showEffect) buff->RemoveEffect();
    // The removal effect may have changed the list.
    std::erase(m_BuffList, buff);

    CDungeonScene* scene = CDungeonScene::Instance();
    // Lifting a golden curse during battle makes its caster's matching skill buffs land on this
    // unit. The curse has already left the list by then, so the new buffs do not find it there.
    if (type == BUFF_TYPE::BT_GOLDEN_CURSE && scene && !scene->IsReleaseScene &&
        scene->GetCurrentState() == BATTLE_STATE::BATTLE) {
        if (CCharacterBattle* caster = buff->CurrentCaster(); caster && caster->SkillManager()) {
            const auto buffs = caster->SkillManager()->GetBuffListOnGoldRemoveBuff();
            if (!buffs.empty()) CBuffManager::Instance().CreateBuffList(buffs, caster, this, false);
        }
    }

    CBuffManager::Instance().ReleaseBuff(buff);
    // The counter is out of the list now, so the stat buffs bound to its tooltip ID recompute
    // without it.
    if (type == BUFF_TYPE::BT_STACK) RefreshStackStatBuffs(buff->Templet->ToolTipID);
    UpdateBuffIcon();
}

// Removes only the oldest buff of the type. With no match the search gives null and the call does
// nothing.
void CCharacterBattle::RemoveBuff(BUFF_TYPE type) { RemoveBuff(FindBuffByType(type), true); }

void CCharacterBattle::RemoveBuffByStrID(std::string_view id) { RemoveBuff(FindBuff(id), true); }

namespace {

/// Removes every buff that passes, walking by index and reading the list again after each removal, since a removed
/// buff may take others with it.
template <class Predicate>
void RemoveBuffsWhere(CCharacterBattle& unit, Predicate predicate) {
    for (size_t i = 0; i < unit.m_BuffList.size(); ++i) {
        Shared<CBuff> buff = unit.m_BuffList[i];
        if (!buff || !predicate(*buff)) continue;
        unit.RemoveBuff(buff, true);
        // Steps back so that the next pass looks at the same index, where the following buff has
        // moved up. At index 0 the unsigned value wraps round and `++i` brings it back to 0. The
        // `min` handles a list that shrank below the index: at index 3 with one buff left, `i`
        // becomes 0, then 1, and the loop ends.
        i = std::min(i, unit.m_BuffList.size()) - 1;
    }
}

}  // namespace

bool CCharacterBattle::RemoveBuffs(bool debuff, int count) {
    bool removed = false;
    for (size_t i = 0; i < m_BuffList.size(); ++i) {
        Shared<CBuff> buff = m_BuffList[i];
        if (!buff || !IsRemovableBySide(*buff, debuff)) continue;
        RemoveBuff(buff, true);
        removed = true;
        if (--count < 1) break;
        // The same step back as in `RemoveBuffsWhere`; this loop is written out because it also
        // has to stop at a count.
        i = std::min(i, m_BuffList.size()) - 1;
    }
    return removed;
}

void CCharacterBattle::RemoveBuffOnSkillFinish() {
    // `OnSkillFinish` is a question to the buff here, answering whether this moment ends it. The
    // three removals below ask in the same way for their own moments.
    RemoveBuffsWhere(*this, [](const CBuff& buff) { return buff.OnSkillFinish(); });
}

void CCharacterBattle::RemoveBuffOnSkillChainFinish() {
    RemoveBuffsWhere(*this, [](const CBuff& buff) { return buff.OnSkillChainFinish(); });
}

void CCharacterBattle::RemoveBuffOnBreakFinish() {
    RemoveBuffsWhere(*this, [](const CBuff& buff) { return buff.OnBreakFinish(); });
}

void CCharacterBattle::RemoveBuffOnBreakEnter() {
    RemoveBuffsWhere(*this, [](const CBuff& buff) { return buff.OnBreakeEnter(); });
}

namespace {

// Runs the action on the unit's own team first, then on the enemy team. A missing team or a member
// whose handle has gone empty is skipped.
template <class Action>
void ForBothTeams(CCharacterBattle& unit, Action action) {
    for (CTeam* team : {unit.GetTeam(), unit.GetEnemyTeam()}) {
        if (!team) continue;
        // A removal may end a member's buffs that reach into the teams; walk a copy.
        const auto members = team->MemberList();
        for (const Handle<CCharacterBattle>& member : members) {
            if (CCharacterBattle* character = member.Get()) action(*character);
        }
    }
}

}  // namespace

void CCharacterBattle::RemoveBuffOnSkillFinishAllCharacter() {
    ForBothTeams(*this, [](CCharacterBattle& unit) { unit.RemoveBuffOnSkillFinish(); });
}

void CCharacterBattle::ConsumeUsedHitOverBuffOnSkillFinish() {
    bool consumed = false;
    const auto buffs = m_BuffList;
    for (const Shared<CBuff>& buff : buffs) {
        if (!buff || buff->Templet->BuffRemoveType != BUFF_REMOVE_TYPE::ON_HIT_OVER) continue;
        // `|=` does not short-circuit, so each hit-limited buff is consumed even after an earlier
        // one has already reported a change.
        consumed |= buff->ConsumeUsedHitOverOnSkillFinish();
    }
    if (consumed) UpdateOnHitOverBuff();
}

void CCharacterBattle::ConsumeUsedHitOverBuffOnSkillFinishAllCharacter() {
    ForBothTeams(*this, [](CCharacterBattle& unit) { unit.ConsumeUsedHitOverBuffOnSkillFinish(); });
}

void CCharacterBattle::UpdateOnHitOverBuff() {
    const auto isHitOver = [](const Shared<CBuff>& buff) {
        return buff && buff->Templet->BuffRemoveType == BUFF_REMOVE_TYPE::ON_HIT_OVER;
    };
    const auto buffs = m_BuffList;
    for (const Shared<CBuff>& buff : buffs) {
        if (isHitOver(buff) && buff->RemainHitOverCount < 1) RemoveBuff(buff, true);
    }
    // Hit-limited buffs that stay may have a new count to show. If none is left, the removals
    // above have already refreshed the icons.
    if (std::ranges::any_of(m_BuffList, isHitOver)) UpdateBuffIcon();
}

void CCharacterBattle::ExtendBuff(bool debuff, int turns) {
    for (const Shared<CBuff>& buff : m_BuffList) {
        if (!buff || !IsRemovableBySide(*buff, debuff)) continue;
        // A negative `turns` shortens the buff: 2 turns with -3 become 0, not -1. The floor
        // matters because `ClearBuffFinishDuration` removes only at exactly 0, while
        // `IsExistStatBuff` can still count a buff at -1. Nothing is removed here, even at 0.
        buff->RemainTurnCont = std::max(0, buff->RemainTurnCont + turns);
    }
    UpdateBuffIcon();
}

void CCharacterBattle::ClearBuffFinishDuration() {
    RemoveBuffsWhere(*this, [](const CBuff& buff) { return buff.RemainTurnCont == 0; });
}

// Entering a break strips the helpful buffs whatever turns they have left, even those that
// `RemoveBuffs` would spare for ignoring interruption. Passive ones, debuffs and neutral ones
// stay, and crowd control is handled after that by `ClearBuffCC`.
void CCharacterBattle::ClearBuffStartBreak() {
    RemoveBuffsWhere(*this, [](const CBuff& buff) {
        return !buff.IsDebuff() && !buff.IsNeutral() && !buff.Templet->IsBuffCreateType(BUFF_CREATE_TYPE::PASSIVE);
    });
    ClearBuffCC();
}

void CCharacterBattle::ClearBuffByCaster(int64_t uid) {
    RemoveBuffsWhere(*this, [uid](const CBuff& buff) {
        // The caster's identity when it cast: its pooled unit may be another monster by now.
        return buff.RemoveOnCasterDie() && buff.CasterUID == uid;
    });
}

void CCharacterBattle::SetCCFreeze(BUFF_CC_TYPE type) { Run(SetCCFreezeCoroutine(type)); }

// The state changes only after the wait, so a caller that reads `BuffCCType` right after
// `SetCCFreeze` still sees the old value.
Routine CCharacterBattle::SetCCFreezeCoroutine(BUFF_CC_TYPE type) {
    co_await WaitSeconds(0.034f);
    BuffCCType = type;
}

// Queries

namespace {

// Gives the oldest buff that passes, or null when none does. Empty entries are skipped before the
// predicate runs, so predicates may take a reference.
template <class Predicate>
Shared<CBuff> FirstBuff(const std::vector<Shared<CBuff>>& buffs, Predicate predicate) {
    for (const Shared<CBuff>& buff : buffs) {
        if (buff && predicate(*buff)) return buff;
    }
    return nullptr;
}

}  // namespace

Shared<CBuff> CCharacterBattle::FindBuffByType(BUFF_TYPE type) const {
    return FirstBuff(m_BuffList, [type](const CBuff& buff) { return buff.Type() == type; });
}

Shared<CBuff> CCharacterBattle::FindBuff(std::string_view id) const {
    return FirstBuff(m_BuffList, [id](const CBuff& buff) { return buff.ID() == id; });
}

Shared<CBuff> CCharacterBattle::FindBuffByPriorityGroup(int group) const {
    return FirstBuff(m_BuffList, [group](const CBuff& buff) { return buff.Templet->PriorityGroup == group; });
}

// Looks for a buff whose template does not allow overlap. With `ST_NONE` the type alone decides
// and `debuff` is ignored; otherwise the stat and the side must match too.
Shared<CBuff> CCharacterBattle::FindBuffByTypeNotOverlap(BUFF_TYPE type, STAT_TYPE statType, bool debuff) const {
    return FirstBuff(m_BuffList, [&](const CBuff& buff) {
        if (buff.Templet->IsTypeOverlap || buff.Type() != type) return false;
        return statType == STAT_TYPE::ST_NONE || (buff.StatType() == statType && buff.IsDebuff() == debuff);
    });
}

// Finds crowd control other than `skip`, compared by identity and not by ID, so a second buff of
// the same kind is still found. A null `skip` leaves nothing out.
Shared<CBuff> CCharacterBattle::FindBuffCCType(const Shared<CBuff>& skip) const {
    return FirstBuff(m_BuffList,
                     [&](const CBuff& buff) { return &buff != skip.Get() && buff.BuffCCType() != BUFF_CC_TYPE::NONE; });
}

Shared<CBuff> CCharacterBattle::FindBuffShield() const {
    return FirstBuff(m_BuffList, [](const CBuff& buff) { return buff.Templet->IsShield(); });
}

bool CCharacterBattle::HasBuff(bool debuff) const { return GetBuffCount(debuff) > 0; }

int CCharacterBattle::GetBuffCount(bool debuff) const {
    return int(std::ranges::count_if(
        m_BuffList, [debuff](const Shared<CBuff>& buff) { return buff && IsShownOnSide(*buff, debuff); }));
}

std::vector<Shared<CBuff>> CCharacterBattle::GetBuffList(bool debuff) const {
    std::vector<Shared<CBuff>> result;
    for (const Shared<CBuff>& buff : m_BuffList) {
        if (buff && buff->IsDebuff() == debuff && !buff->IsNeutral() && buff->RemainTurnCont > 0)
            result.push_back(buff);
    }
    return result;
}

std::vector<Shared<CBuff>> CCharacterBattle::GetBuffListByType(BUFF_TYPE type) const {
    std::vector<Shared<CBuff>> result;
    for (const Shared<CBuff>& buff : m_BuffList) {
        if (buff && buff->Type() == type) result.push_back(buff);
    }
    return result;
}

bool CCharacterBattle::IsExistStatBuff(STAT_TYPE statType, bool debuff) const {
    return std::ranges::any_of(m_BuffList, [&](const Shared<CBuff>& buff) {
        if (!buff || !buff->IsBuffStat() || buff->StatType() != statType) return false;
        // A buff at -1 turns counts only when it has a tooltip ID. The side is then judged by the
        // sign of the value and not by `IsDebuff`, so a value of 0 counts for neither side.
        const bool counts = buff->RemainTurnCont > 0 || (buff->RemainTurnCont == -1 && buff->Templet->ToolTipID != 0);
        return counts && (debuff ? buff->Value() < 0 : buff->Value() > 0);
    });
}

// Counts distinct IDs that the unit carries, not buffs. For the list 5, 5, 7 on a unit with two
// buffs of ID 5, the repeat is dropped, ID 5 counts once and the result is 1.
int CCharacterBattle::CheckHasBuffToolTipIDList(const std::vector<int>& toolTipIDs) const {
    std::vector<int> seen;
    for (const int id : toolTipIDs) {
        if (std::ranges::count(seen, id) > 0) continue;
        seen.push_back(id);
    }
    return int(
        std::ranges::count_if(seen, [this](int id) { return bool(GetBuffByToolTipID(id, BUFF_TYPE::BT_NONE)); }));
}

Shared<CBuff> CCharacterBattle::GetBuffByToolTipID(int toolTipID, BUFF_TYPE type) const {
    return FirstBuff(m_BuffList, [&](const CBuff& buff) {
        return buff.Templet->ToolTipID == toolTipID && (type == BUFF_TYPE::BT_NONE || buff.Type() == type);
    });
}

// Gives the stacks of the oldest buff with this ID, without adding up further ones, and 0 when
// there is none.
int CCharacterBattle::GetBuffStackByToolTipID(int toolTipID) const {
    const Shared<CBuff> buff = GetBuffByToolTipID(toolTipID, BUFF_TYPE::BT_NONE);
    return buff ? buff->StackCount : 0;
}

// The shared limit of damage over time

bool CCharacterBattle::IsDotBuffCreationBlocked(BUFF_TYPE type) const {
    return IsDotBuffType(type) && GetDotLimitCount() == 0;
}

// The strictest limit wins: active limits of 5 and 3 give 3. The result -1 means no limit applies,
// while 0 is a real limit that forbids new damage over time, so callers must tell the two apart.
int CCharacterBattle::GetDotLimitCount() const {
    int limit = std::numeric_limits<int>::max();
    bool found = false;
    for (const Shared<CBuff>& buff : m_BuffList) {
        if (!buff || buff->Type() != BUFF_TYPE::BT_DOT_LIMIT || buff->Value() < 0) continue;
        if (!buff->CheckCondition(nullptr)) continue;
        limit = std::min(limit, buff->Value());
        found = true;
    }
    return found ? limit : -1;
}

int CCharacterBattle::GetDotBuffCount() const {
    return int(std::ranges::count_if(m_BuffList,
                                     [](const Shared<CBuff>& buff) { return buff && IsDotBuffType(buff->Type()); }));
}

Shared<CBuff> CCharacterBattle::FindOldestDotBuff() const {
    return FirstBuff(m_BuffList, [](const CBuff& buff) { return IsDotBuffType(buff.Type()); });
}

void CCharacterBattle::RemoveOldestDotBuffsForNewDot() {
    const int limit = GetDotLimitCount();
    // Covers both no limit (-1) and a limit of 0. With 0 nothing is evicted; that case is answered
    // by `IsDotBuffCreationBlocked`, which `AddBuff` does not ask itself.
    if (limit <= 0) return;
    while (GetDotBuffCount() + 1 > limit) {
        const Shared<CBuff> oldest = FindOldestDotBuff();
        if (!oldest) return;
        RemoveBuff(oldest, true);
    }
}

void CCharacterBattle::RemoveOldestDotBuffsOverLimit() {
    const int limit = GetDotLimitCount();
    if (limit <= 0) return;
    // The count is taken again on each pass, since one removal may take other buffs along. With a
    // limit of 3 and five such buffs, the two oldest go.
    while (GetDotBuffCount() > limit) {
        const Shared<CBuff> oldest = FindOldestDotBuff();
        if (!oldest) return;
        RemoveBuff(oldest, true);
    }
}

// Stack-driven stats

void CCharacterBattle::RefreshStackStatBuffs(int toolTipID) {
    if (!CanRefreshStackStat()) return;
    // Walks a copy, so a refresh that changes the buff list cannot invalidate the loop. A stat
    // buff names its counter by holding the counter's tooltip ID as its condition value.
    const auto buffs = m_BuffList;
    for (const Shared<CBuff>& buff : buffs) {
        if (!buff || !buff->Templet || buff->Type() != BUFF_TYPE::BT_STACK_STAT) continue;
        if (buff->BuffConditionValue() == toolTipID) buff->RefreshStackStat();
    }
}

// Also guards `RefreshHPByStatChange`, which relies on it for character data and a live scene. On
// the result screens and while buffs are being cleared, stats and HP stay as they are.
bool CCharacterBattle::CanRefreshStackStat() const {
    if (!CharacterData || m_bClearingBuffs) return false;
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene || scene->IsReleaseScene) return false;
    const BATTLE_STATE state = scene->GetCurrentState();
    return state != BATTLE_STATE::RESULT && state != BATTLE_STATE::RESULT_PVP &&
           state != BATTLE_STATE::RESULT_PVPREALTIME;
}

void CCharacterBattle::RefreshHPByStatChange(int oldHP, int oldMaxHP) {
    if (oldMaxHP <= 0 || !CanRefreshStackStat()) return;
    const int64_t maxHP = CharacterData->MaxHP();
    // Keeps the share of HP when the maximum changes: 300 of 1000 with a new maximum of 1500 gives
    // 450. The product is formed in 64 bits because two large HP values could overflow an `int`.
    // Rounding down cannot kill a living unit, as 1 of 1000 at a new maximum of 500 gives 1, and a
    // unit at 0 stays at 0.
    m_nHP = oldHP < 1 ? 0 : std::max<int>(1, int(maxHP * oldHP / oldMaxHP));
    // A change of nothing refreshes the gauges.
    if (CDungeonScene::Instance()->GetCurrentState() != BATTLE_STATE::NONE) AddHP(0, false, false, true);
}

void CCharacterBattle::UpdateBuffIcon() {
    if (!CharacterData || m_bClearingBuffs) return;
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene || scene->IsReleaseScene) return;
    // Named monsters and bosses show their buffs on the boss gauge, and nowhere when it is missing.
    if (CharacterData->Type() > CHARACTER_TYPE::CT_MONSTER) {
        if (BossGauge) BossGauge->UpdateBuffList(m_BuffList);
    } else if (HeadUI) {
        HeadUI->UpdateBuffList(m_BuffList);
    }
}

// The buffs of one trigger of the unit's skills

namespace {

// The unit is passed as the caster. `debuffOnly` has three states, and leaving it absent is
// different from passing false.
void CreateTriggerBuffs(CCharacterBattle& unit, RowList<CBuffTemplet> buffs, CCharacterBattle* target,
                        bool enemyOnly = false, std::optional<bool> debuffOnly = {}) {
    if (buffs.empty()) return;
    CBuffManager::Instance().CreateBuffList(buffs, &unit, target, enemyOnly, debuffOnly);
}

}  // namespace

void CCharacterBattle::CreatePassiveBuff(bool flag, std::optional<bool> flag2) {
    if (!SkillManager()) return;
    CreateTriggerBuffs(*this, SkillManager()->GetPassiveBuffList(), nullptr, flag, flag2);
}

void CCharacterBattle::CreateOnSpawnBuff(bool flag, std::optional<bool> flag2) {
    if (!SkillManager()) return;
    CreateTriggerBuffs(*this, SkillManager()->GetBuffListOnSpawn(), nullptr, flag, flag2);
}

void CCharacterBattle::OnCreateOnTurnChange() {
    // The target is the unit's current one, or null when it has none. The four triggers below work
    // the same way, while the passive and spawn buffs above always pass null.
    if (SkillManager()) CreateTriggerBuffs(*this, SkillManager()->GetBuffListOnTurnChange(), TargetCharacter.Get());
}

void CCharacterBattle::OnCreateSkillFinishImmediately() {
    if (SkillManager())
        CreateTriggerBuffs(*this, SkillManager()->GetBuffListOnSkillFinishImmediately(), TargetCharacter.Get());
}

void CCharacterBattle::EventSkillFinishOther() {
    if (SkillManager())
        CreateTriggerBuffs(*this, SkillManager()->GetBuffListOnSkillFinishOther(), TargetCharacter.Get());
}

void CCharacterBattle::EventSkillStartOtherTeam() {
    if (SkillManager())
        CreateTriggerBuffs(*this, SkillManager()->GetBuffListOnSkillStartOtherTeam(), TargetCharacter.Get());
}

void CCharacterBattle::EventSkillStartOtherEnemy() {
    if (SkillManager())
        CreateTriggerBuffs(*this, SkillManager()->GetBuffListOnSkillStartOtherEnemy(), TargetCharacter.Get());
}

void CCharacterBattle::OnDestroy() {
    // Only the link to the caster is cut. The buffs do not go through `RemoveBuff`, so no removal
    // effect plays and no golden curse buffs are created during destruction.
    for (const Shared<CBuff>& buff : m_BuffList)
        if (buff) buff->CasterData.Reset();
    CCharacter::OnDestroy();
}
