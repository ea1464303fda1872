/*
 * Builds the skill list of one character and keeps the levels of linked skills in step. Create
 * fills the list from skill IDs and hands out the levels; later calls find their skill by type and
 * do nothing, or give a neutral value, when it is absent. A new level goes through UpdateSkill,
 * which carries it on to the strikes or the bursts. The skills are shared and hold a plain pointer
 * to their owner, so that pointer is cleared before the list lets go of them.
 */
#include "battle/rules/skill_manager.h"

#include "engine/log.h"
#include "player/characters/character_data.h"

namespace {

constexpr std::array CooldownSkillTypes = {SKILL_TYPE::SKT_SECOND, SKILL_TYPE::SKT_ULTIMATE};

bool FollowsChainLevel(const CSkill& skill) {
    return skill.Type() == SKILL_TYPE::SKT_CHAIN_PASSIVE || skill.IsStrikeType();
}

// Up to the ultimate the value of the type is itself the index. With levels {5, 3, 2, 4} a strike
// gets 4 like the chain passive, and the fusion passive gets 1 because the list ends before index
// 4.
int ListedSkillLevel(const CSkill& skill, const std::vector<uint8_t>& levels) {
    const auto entry = [&](size_t index) { return index < levels.size() ? levels[index] : 1; };
    if (skill.Type() <= SKILL_TYPE::SKT_ULTIMATE) return entry(size_t(skill.Type()));
    if (FollowsChainLevel(skill)) return entry(3);
    return skill.Type() == SKILL_TYPE::SKT_FUSION_PASSIVE ? entry(4) : 1;
}

}  // namespace

void CSkillManager::Create(std::span<const int> skillIDs, const std::vector<uint8_t>& levels,
                           const CCharacterData& owner) {
    ReleaseSkills();
    for (const int id : skillIDs) {
        if (id <= 0) continue;

        const auto skill = MakeShared<CSkill>();
        skill->SetID(id);
        if (!skill->SkillTemplet) {
            Log::Error("The skill {} has no record", id);
            continue;
        }

        if (skill->Type() == SKILL_TYPE::SKT_UNIQUE_PASSIVE) {
            // At level 0 the skill still joins the list, but without an owner or a level record.
            if (const int level = owner.UniquePassiveSkillLevel()) skill->Initialize(&owner, level);
        } else if (const auto entry = skill->IsBurstType() ? FindBurstEntrySkill() : nullptr) {
            entry->AddBurstSkill(skill);
            skill->Initialize(&owner, entry->Level());
        } else {
            skill->Initialize(&owner, ListedSkillLevel(*skill, levels));
        }
        m_SkillList.push_back(skill);
    }
    RefreshChainWGReduce();
}

void CSkillManager::ReleaseSkills() {
    for (const auto& skill : m_SkillList) skill->m_CharacterData = nullptr;
    m_SkillList.clear();
}

// The chain passive holds copies of these numbers, so this has to run again after the strikes
// change level. A missing strike leaves its copy as it was.
void CSkillManager::RefreshChainWGReduce() {
    const auto chain = GetSkill(SKILL_TYPE::SKT_CHAIN_PASSIVE);
    if (!chain) return;
    if (const auto strike = GetSkill(SKILL_TYPE::SKT_STRIKE_AERIAL)) chain->ChainWGReduce = strike->WGReduce();
    if (const auto backup = GetSkill(SKILL_TYPE::SKT_BACKUP_AERIAL)) chain->BackupWGReduce = backup->WGReduce();
}

// The equipment buffs stay and their charges return to the start, but the buffs of the contents
// have to be set again afterwards.
void CSkillManager::Reset() {
    for (const auto& skill : m_SkillList) skill->Reset();
    ResetItemBuffCool();
    ClearContentBuffs();
}

void CSkillManager::ClearContentBuffs() {
    for (Buffs* list : {&m_ArtifactBuffTempletList, &m_GuildRaidBuffTempletList, &m_PvpLeagueBuffTempletList,
                        &m_AwakeningNodeBuffTempletList, &m_InfiltrateBuffTempletList, &m_MonadGateBuffTempletList,
                        &m_PVPRealTimeLeaderBuffTempletList, &m_DailyGiftBuffTempletList})
        list->clear();
}

// Replaces the same eight lists that ClearContentBuffs empties. The charges of equipment buffs are
// taken over separately, by InitItemBuffCool.
void CSkillManager::CopyFromOldCharcterBuffList(const CSkillManager& previous) {
    m_ArtifactBuffTempletList = previous.m_ArtifactBuffTempletList;
    m_MonadGateBuffTempletList = previous.m_MonadGateBuffTempletList;
    m_GuildRaidBuffTempletList = previous.m_GuildRaidBuffTempletList;
    m_PvpLeagueBuffTempletList = previous.m_PvpLeagueBuffTempletList;
    m_AwakeningNodeBuffTempletList = previous.m_AwakeningNodeBuffTempletList;
    m_InfiltrateBuffTempletList = previous.m_InfiltrateBuffTempletList;
    m_DailyGiftBuffTempletList = previous.m_DailyGiftBuffTempletList;
    m_PVPRealTimeLeaderBuffTempletList = previous.m_PVPRealTimeLeaderBuffTempletList;
}

Shared<CSkill> CSkillManager::GetSkill(SKILL_TYPE type) const {
    for (const auto& skill : m_SkillList) {
        if (skill->Type() == type) return skill;
    }
    return nullptr;
}

int CSkillManager::GetSkillFactor() const {
    const auto skill = GetCurrentSkill();
    return skill ? skill->DamageFactor() : 0;
}

Shared<CSkill> CSkillManager::FindBurstEntrySkill() const {
    for (const SKILL_TYPE type : {SKILL_TYPE::SKT_FIRST, SKILL_TYPE::SKT_SECOND, SKILL_TYPE::SKT_ULTIMATE}) {
        if (const auto skill = GetSkill(type); skill && skill->IsBurstEntryType()) return skill;
    }
    return nullptr;
}

std::vector<uint8_t> CSkillManager::GetSkillLevelList() const {
    std::vector<uint8_t> levels;
    for (const SKILL_TYPE type : LevelledSkillTypes) {
        const auto skill = GetSkill(type);
        // Level() reads 0 without a level record, so that case is turned into 1 too.
        levels.push_back(skill && skill->SkillLevelTemplet ? skill->Level() : 1);
    }
    return levels;
}

void CSkillManager::UpdateSkill(SKILL_TYPE type, int level) {
    if (type == SKILL_TYPE::SKT_CHAIN_PASSIVE) {
        for (const auto& skill : m_SkillList) {
            if (FollowsChainLevel(*skill)) skill->LevelUP(level);
        }
        RefreshChainWGReduce();
    } else if (const auto skill = GetSkill(type)) {
        skill->LevelUP(level);
        for (const auto& burst : skill->m_BurstSkillList) burst->LevelUP(level);
    }
}

// Without a saved level OriginLevel gives 0, which must not reach UpdateSkill. The strikes or
// bursts get the level saved for this one skill, not their own.
void CSkillManager::RestoreSkillLevel(SKILL_TYPE type) {
    const auto skill = GetSkill(type);
    if (skill && skill->SkillLevelTempletOrigin) UpdateSkill(type, skill->OriginLevel());
}

void CSkillManager::UpdateUniquePassive(const CCharacterData& owner) {
    if (const int level = owner.UniquePassiveSkillLevel()) UpdateSkill(SKILL_TYPE::SKT_UNIQUE_PASSIVE, level);
    RefreshChainWGReduce();
}

void CSkillManager::AddCool(SKILL_TYPE type, int turns) {
    if (const auto skill = GetSkill(type)) skill->SetCurrentCool(skill->CurrentCool() + turns);
}

// Leaves the charge alone and adds up over calls: 1 and then 2 raise ReduceCool by 3.
void CSkillManager::ReduceCoolMax(int turns) {
    for (const SKILL_TYPE type : CooldownSkillTypes) {
        if (const auto skill = GetSkill(type)) skill->ReduceCool += turns;
    }
}

void CSkillManager::AddCoolMax() {
    for (const SKILL_TYPE type : CooldownSkillTypes) {
        if (const auto skill = GetSkill(type)) skill->SetCurrentCool(skill->Cool());
    }
}

// The maximum alone marks the skill, so SetMaxUniqueResource has to come before AddUniqueResource
// can have an effect.
Shared<CSkill> CSkillManager::FindUniqueResourceSkill() const {
    for (const auto& skill : m_SkillList) {
        if (skill->MaxUniqueResource >= 1) return skill;
    }
    return nullptr;
}

void CSkillManager::SetMaxUniqueResource(SKILL_TYPE type, int amount) {
    if (const auto skill = GetSkill(type)) skill->MaxUniqueResource = amount;
}

Shared<CSkill> CSkillManager::AddUniqueResource(int amount) {
    auto skill = FindUniqueResourceSkill();
    if (skill) skill->SetUniqueResource(skill->UniqueResource() + amount);
    return skill;
}

bool CSkillManager::CanUseUniqueResource() const {
    const auto skill = FindUniqueResourceSkill();
    // The search matters, because a skill with a maximum of 0 would pass its own test: 0 >= 0.
    return skill && skill->CanUseUniqueResource();
}
