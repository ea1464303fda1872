/*
 * Combines a skill's fixed row with the row for its level, keeps its state during battle, and
 * picks the unit a passive skill aims at. Initialize loads the level values and buffs before
 * Reset, because the cooldown limits come from the level row. Most numbers are read through
 * Values, which stands in with a default row when the level has none. CPassiveSkillTargetData
 * turns a short text rule into a search for the member with the highest or lowest value.
 */
#include "battle/rules/skill.h"

#include <limits>

#include "base/numeric.h"
#include "base/strings.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/team.h"
#include "battle/units/character_battle.h"
#include "data/battle/battle_tables.h"
#include "engine/log.h"
#include "foundation/common_define.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"

void CSkill::SetID(int id) { SkillTemplet = BattleTables::Instance().GetSkillTemplet(id); }

void CSkill::Initialize(const CCharacterData* owner, int level) {
    m_CharacterData = owner;
    LevelUP(level);
    SaveOriginLevel();
    Reset();
    // Burst skills have to be added after this call, or they are lost.
    m_BurstSkillList.clear();
}

void CSkill::Reset() {
    // The reduction goes first because SetCurrentCool caps at Cool(), which subtracts it. With a
    // cooldown of 5, a leftover reduction of 2 would cap the start at 3.
    ReduceCool = 0;
    SetCurrentCool(StartCool());
    ReleaseTriggerName();
    m_UniqueResource = 0;
    MaxUniqueResource = 0;
}

// A missing row is logged and leaves SkillLevelTemplet empty. The buff list is not touched here;
// LevelUP rebuilds it.
void CSkill::SetLevel(int level) {
    SkillLevelTemplet = CSkillLevelTempletContainer::Instance().GetSkillLevelTemplet(ID(), level);
    if (!SkillLevelTemplet) Log::Error("SkillLevelTemplet not found!! ID[{}] Level[{}]", ID(), level);
}

void CSkill::LevelUP(int level) {
    SetLevel(level);
    m_BuffTempletList.clear();
    for (const std::string& id : Values().BuffIDList) {
        // IDs without a buff row at this level are skipped, so positions in this list need not
        // match those in BuffIDList.
        if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, level)) {
            m_BuffTempletList.push_back(buff);
        }
    }
}

const CSkillLevelTemplet& CSkill::Values() const {
    // Static, so the returned reference stays valid after the call.
    static const CSkillLevelTemplet none;
    return SkillLevelTemplet ? *SkillLevelTemplet : none;
}

std::string CSkill::SkillLevelString() const {
    const int top = Type() == SKILL_TYPE::SKT_FUSION_PASSIVE ? CCommonDefine::MAX_FUSION_FASSIVE_SKILL_LEVEL
                                                             : CCommonDefine::MAX_SKILL_LEVEL;
    return Level() >= top ? GetML("SYS_SKILL_MAXLEVEL") : std::to_string(Level());
}

bool CSkill::IsStrikeType() const {
    using enum SKILL_TYPE;
    const SKILL_TYPE type = Type();
    // The range test relies on the strike types being consecutive in the enum; a type inserted
    // between its ends would count as a strike too.
    return (type >= SKT_STRIKE_AERIAL && type <= SKT_STRIKE_FINISH) || type == SKT_BACKUP_AERIAL ||
           type == SKT_BACKUP_GROUND;
}

// The extra point needs both an owner with the bonus and a strike type: a base of 2 then gives 3,
// and any other skill of that owner stays at 2.
uint8_t CSkill::WGReduce() const { return Values().WGReduce + (IsAdditionalWGReduce() && IsStrikeType() ? 1 : 0); }

bool CSkill::IsAdditionalWGReduce() const { return m_CharacterData && m_CharacterData->IsAddWGDMG(); }

// A reduction larger than the cooldown ends at 0: 3 less 5 gives 0, not -2.
int CSkill::Cool() const { return Clamp(Values().Cool - ReduceCool, 0, 100); }

void CSkill::SetCurrentCool(int charge) { m_nCurrentCool = Clamp(charge, 0, Cool()); }

void CSkill::SetUniqueResource(int amount) { m_UniqueResource = Clamp(amount, 0, MaxUniqueResource); }

// A skill that does not fit is dropped silently. The pointer must not be null when this is a burst
// entry skill.
void CSkill::AddBurstSkill(const Shared<CSkill>& skill) {
    if (IsBurstEntryType() && skill->IsBurstType()) m_BurstSkillList.push_back(skill);
}

bool CSkill::CanBurst(int ap, SKILL_TYPE burstType) const {
    // The burst type becomes an index into the AP costs: SKT_BURST_1 gives 0, the next enum value
    // 1. Types outside the list cannot burst.
    const int level = int(burstType) - int(SKILL_TYPE::SKT_BURST_1);
    if (level < 0 || level >= std::ssize(RequireAPList())) return false;

    if (!IsBurstEntryType()) return false;
    // The cost is that of the unit acting now, after its AP buffs.
    const CDungeonScene* scene = CDungeonScene::Instance();
    CCharacterBattle* active = scene ? scene->GetActiveCharacter() : nullptr;
    if (!active) return false;
    return active->GetAPBuffedValue(RequireAPList()[level]) <= ap;
}

std::string CSkill::TriggerNameAt(size_t index) const {
    return index < SkillTemplet->TriggerNameList.size() ? SkillTemplet->TriggerNameList[index] : std::string();
}

// The first name chosen is kept, so later calls agree with it. An empty answer is not remembered,
// and choose is asked again next time.
void CSkill::CheckUseTriggerName(const std::function<std::string()>& choose) {
    if (m_strCurrentTriggerName.empty() && choose) m_strCurrentTriggerName = choose();
}

CCharacterBattle* CSkill::GetPassiveSkillTarget(CCharacterBattle* user, CCharacterBattle* target) const {
    return CPassiveSkillTargetData(user, TargetTeamType(), SkillTemplet->PassiveSkillTarget).FindTarget(target);
}

void CCustomBuffCool::AddCool() { CurrentCool = Clamp(CurrentCool + 1, 0, Cool); }

CPassiveSkillTargetData::CPassiveSkillTargetData(CCharacterBattle* user, SKILL_TARGET_TEAM_TYPE teamType,
                                                 std::string_view rule)
    : m_eTeamType(teamType), m_bDefault(rule.empty()), m_SkillUseCharacter(user) {
    if (m_bDefault) return;

    const std::vector<std::string> parts = Split(rule, ',');
    if (parts.size() != 2) {
        Log::Error("split str length error.");
        return;
    }
    // Any first word other than HIGHEST selects the lowest value. The HP rate is matched as text
    // because ValueOf takes it from the unit and not from its final stats.
    m_bHighest = parts[0] == "HIGHEST";
    m_bHPRate = parts[1] == "ST_HP_RATE";
    if (!m_bHPRate) m_eStatType = ParseEnum<STAT_TYPE>(parts[1]).value_or(STAT_TYPE::ST_NONE);
}

namespace {

/// The slots of a team, empty ones included; dead members are not left out.
std::vector<CCharacterBattle*> Members(const CTeam* team) {
    std::vector<CCharacterBattle*> members;
    if (team)
        for (const Handle<CCharacterBattle>& member : team->MemberList()) members.push_back(member.Get());
    return members;
}

}  // namespace

CCharacterBattle* CPassiveSkillTargetData::FindTarget(CCharacterBattle* target) const {
    switch (m_eTeamType) {
        case SKILL_TARGET_TEAM_TYPE::TEAM:
        case SKILL_TARGET_TEAM_TYPE::TEAM_WITH_DEAD:
            if (m_bDefault) return m_SkillUseCharacter;
            return CheckMemberList(Members(m_SkillUseCharacter ? m_SkillUseCharacter->GetTeam() : nullptr));
        case SKILL_TARGET_TEAM_TYPE::ENEMY: {
            const CTeam* enemies = m_SkillUseCharacter ? m_SkillUseCharacter->GetEnemyTeam() : nullptr;
            // Without a rule the given target is preferred, and the enemy team's turn owner steps
            // in when there is none.
            if (m_bDefault) return target ? target : enemies ? enemies->GetTurnOwner() : nullptr;
            return CheckMemberList(Members(enemies));
        }
        case SKILL_TARGET_TEAM_TYPE::ME: return m_SkillUseCharacter;
        default: return nullptr;
    }
}

CCharacterBattle* CPassiveSkillTargetData::CheckMemberList(const std::vector<CCharacterBattle*>& members) const {
    // The start is the far end of the range: 32 bits for a stat, 64 for an HP rate.
    CCharacterBattle* chosen = nullptr;
    int64_t best = m_bHPRate ? (m_bHighest ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max())
                             : (m_bHighest ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max());
    for (CCharacterBattle* member : members) {
        const std::optional<int64_t> value = member ? ValueOf(*member) : std::nullopt;
        // The comparison is strict, so a tie keeps the earlier member: for the highest of 300, 500
        // and 500 the second is chosen. Empty slots and units without CharacterData have no value
        // and are passed over; if nobody qualifies the result is null.
        if (!value || (m_bHighest ? *value <= best : *value >= best)) continue;
        chosen = member;
        best = *value;
    }
    return chosen;
}

std::optional<int64_t> CPassiveSkillTargetData::ValueOf(CCharacterBattle& unit) const {
    if (!unit.CharacterData) return std::nullopt;
    return m_bHPRate ? int64_t(unit.HPRateInt()) : int64_t(unit.CharacterData->GetFinalStat(m_eStatType));
}
