/*
 * Collects the buff records that equipment and the daily gift grant, and picks from these and the
 * other sources the records that apply on a given occasion. The sources stay in separate lists;
 * GetBuffList walks them in a fixed order, and the GetBuffListOn... methods mostly just choose its
 * arguments through Gather. Cooldowns of equipment buffs live in a map beside the item list, keyed
 * by BuffID. GetBuffList does not look at that map, so a listed buff may still be on cooldown
 * until CheckItemBuffCool is asked.
 */
#include "battle/rules/skill_manager.h"
#include "data/battle/level_indexes.h"
#include "data/characters/trust_tables.h"
#include "player/characters/battle_context.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"

#include <algorithm>
#include <optional>

void CSkillManager::InitializeItemUniqueBuff(const CCharacterData& owner) {
    using enum ITEM_SUB_TYPE;
    const auto item = [&owner](ITEM_SUB_TYPE slot) { return owner.GetEquipItem(slot).Get(); };
    // The parameters all have the same type, so the compiler would not notice two slots in the
    // wrong order, yet the slots are treated differently.
    InitializeItemUniqueBuff(item(ITS_EQUIP_WEAPON), item(ITS_EQUIP_ACCESSORY), item(ITS_EQUIP_HELMET),
                             item(ITS_EQUIP_ARMOR), item(ITS_EQUIP_GLOVES), item(ITS_EQUIP_SHOES),
                             item(ITS_EQUIP_EXCLUSIVE), item(ITS_EQUIP_OOPARTS));
}

// Rebuilds the item buffs and their cooldowns from nothing, so charges gathered before are lost.
// The buffs of item sets are kept in a list of their own and stay.
void CSkillManager::InitializeItemUniqueBuff(const CItem* weapon, const CItem* accessory, const CItem* helmet,
                                             const CItem* armor, const CItem* gloves, const CItem* shoes,
                                             const CItem* exclusive, const CItem* ooparts) {
    m_EquipItemBuffCoolList.clear();
    m_ItemBuffTempletList.clear();

    // Only the buffs of unique options are held back by a cooldown.
    const auto add = [this](Row<CBuffTemplet> buff, bool withCooldown) {
        if (!buff) return;
        m_ItemBuffTempletList.push_back(buff);
        // Two items with the same BuffID put two records in the list but share one cooldown, made
        // from the first of them.
        if (withCooldown) m_EquipItemBuffCoolList.try_emplace(buff->BuffID, *buff);
    };
    // An exclusive item opens its unique options with its enchant level; an enchant of 0 counts as 1.
    const auto addUniqueOptions = [&](const CItem& item, std::optional<int> highestLevel) {
        for (const auto& option : item.m_UniqueOptionList) {
            // With an enchant level of 3, options of level 1 to 3 are taken and one of level 4 is
            // passed over. Without a highest level all options are taken.
            if (highestLevel && option->Templet->Level > *highestLevel) continue;
            for (const auto buff : option->BuffTempletList) add(buff, true);
        }
    };
    const auto addBuffMainOptions = [&](const CItem& item) {
        for (const auto& option : item.m_MainOptionList) {
            if (option->IsBuffOption()) add(option->BuffTemplet, false);
        }
    };

    for (const CItem* item : {weapon, accessory}) {
        if (!item) continue;
        addUniqueOptions(*item, std::nullopt);
        InitializeItemSingularityBuff(*item);
    }
    for (const CItem* item : {helmet, armor, gloves, shoes}) {
        if (item) InitializeItemSingularityBuff(*item);
    }
    if (exclusive) {
        addBuffMainOptions(*exclusive);
        addUniqueOptions(*exclusive, std::max<int>(exclusive->EnchantLevel, 1));
    }
    if (ooparts) {
        addBuffMainOptions(*ooparts);
        addUniqueOptions(*ooparts, std::nullopt);
    }
}

// Appends without clearing, so a second call for the same item would list its buffs twice. No
// cooldown is registered for them.
void CSkillManager::InitializeItemSingularityBuff(const CItem& item) {
    if (!item.IsSingularityOption()) return;
    for (const auto buff : item.m_SingularityOption->BuffTempletList) {
        if (buff) m_ItemBuffTempletList.push_back(buff);
    }
}

// The record must not be null, as its BuffID is read. A buff without an entry is free to use. With
// Cool 3 and StartCool 2 the first test fails, because 2 < 3.
bool CSkillManager::CanUseItemBuffCool(Row<CBuffTemplet> buff) const {
    const CCustomBuffCool* cool = m_EquipItemBuffCoolList.Find(buff->BuffID);
    return !cool || cool->CanUse();
}

bool CSkillManager::CheckItemBuffCool(Row<CBuffTemplet> buff) {
    if (!CanUseItemBuffCool(buff)) return false;
    // From here on the buff is refused until its charge has reached Cool again, except that a Cool
    // of 0 keeps it usable. To ask without spending the charge, call CanUseItemBuffCool.
    if (CCustomBuffCool* cool = m_EquipItemBuffCoolList.Find(buff->BuffID)) cool->Zero();
    return true;
}

void CSkillManager::AddItemBuffCool() {
    for (auto& [id, cool] : m_EquipItemBuffCoolList) cool.AddCool();
}

// Has to run after InitializeItemUniqueBuff, which fills the map walked here. Buffs that the
// previous unit did not have keep their start charge, and buffs that only it had are not added.
void CSkillManager::InitItemBuffCool(const CSkillManager* previous) {
    if (!previous) return;
    for (auto& [id, cool] : m_EquipItemBuffCoolList) {
        if (const CCustomBuffCool* old = previous->m_EquipItemBuffCoolList.Find(id))
            cool.CurrentCool = old->CurrentCool;
    }
}

void CSkillManager::ResetItemBuffCool() {
    for (auto& [id, cool] : m_EquipItemBuffCoolList) cool.Reset();
}

void CSkillManager::SetDailyGiftBuffTempletList(CCharacterData& owner, int sourceCharacterID) {
    // Emptied before the checks, so an owner without the gift, or a battle that does not allow it,
    // ends up with no gift buffs.
    m_DailyGiftBuffTempletList.clear();
    if (!owner.IsDailyGift() || !BattleContext::AllowsDailyGiftBuffs()) return;

    // A source ID below 1 stands for the owner itself. Of the records found, just the first one
    // counts, and its buffs are taken at level 1.
    const auto connects = TrustTables::Instance().GetEmotionConnectTempletListByCharacterID(
        sourceCharacterID < 1 ? owner.ID() : sourceCharacterID);
    if (!connects.empty()) {
        for (const std::string& id : connects.front()->BuffIDList) {
            if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1)) {
                m_DailyGiftBuffTempletList.push_back(buff);
            }
        }
    }
    // These calls come after the list is filled, and they are also made when it stayed empty.
    owner.InitStatPremiumBuff();
    owner.SetStatDirty();
}

// Apart from the skills, these are the sources for which GetBuffList leaves out premium buffs
// aimed at the caster. The two choices belong together: a source gathered here but not filtered
// there would deliver such a passive buff both ways.
CSkillManager::Buffs CSkillManager::GetStatPremiumBuffList() const {
    Buffs premium;
    const auto gather = [&](const Buffs& source) {
        for (const auto buff : source) {
            if (buff && buff->Type == BUFF_TYPE::BT_STAT_PREMIUM && buff->IsBuffCreateType(BUFF_CREATE_TYPE::PASSIVE)) {
                premium.push_back(buff);
            }
        }
    };

    for (const auto& skill : m_SkillList) gather(skill->m_BuffTempletList);
    gather(m_ItemBuffTempletList);
    gather(m_AwakeningNodeBuffTempletList);
    gather(m_InfiltrateBuffTempletList);
    gather(m_MonadGateBuffTempletList);
    gather(m_DailyGiftBuffTempletList);
    return premium;
}

namespace {

/// Aimed at its caster alone, it is a stat of the character and not a battle buff.
bool IsStatPremiumSelfBuff(const CBuffTemplet& buff) {
    return buff.Type == BUFF_TYPE::BT_STAT_PREMIUM && buff.TargetType == BUFF_TARGET_TYPE::ME;
}

}  // namespace

void CSkillManager::GetBuffList(SKILL_TYPE skillType, bool passive, BUFF_CREATE_TYPE createType, Buffs& buffs) const {
    // The skill type has two roles: it selects the skill lists below, and it is also tested
    // against the records of every source, items and contents included.
    const auto passes = [&](const CBuffTemplet& buff) {
        return buff.IsBuffCreateType(createType) && buff.IsCallerSkillType(skillType);
    };
    const auto gather = [&](const Buffs& source, bool skipPremium) {
        for (const auto buff : source) {
            if (buff && passes(*buff) && !(skipPremium && IsStatPremiumSelfBuff(*buff))) buffs.push_back(buff);
        }
    };
    // Compares with all that `buffs` already holds, including what was there before the call.
    // Unlike `gather`, it does not leave out premium buffs.
    const auto gatherOnce = [&](const Buffs& source) {
        for (const auto buff : source) {
            if (buff && passes(*buff) && std::ranges::find(buffs, buff) == buffs.end()) buffs.push_back(buff);
        }
    };

    if (skillType == SKILL_TYPE::SKT_ALL) {
        for (const auto& skill : m_SkillList) gather(skill->m_BuffTempletList, true);
    } else if (skillType != SKILL_TYPE::SKT_NONE) {
        // For a single skill the premium buffs stay in, unlike for SKT_ALL.
        if (const auto skill = GetSkill(skillType)) gather(skill->m_BuffTempletList, false);
    }

    // Passive skills contribute whatever skill is in use. After SKT_ALL their records are mostly
    // present already, hence the gathering without repeats.
    if (passive) {
        for (const auto& skill : m_SkillList) {
            if (skill->IsPassive()) gatherOnce(skill->m_BuffTempletList);
        }
        // IsPassive goes by the subtype, so the unique passive is fetched by type in case its
        // subtype does not count as passive.
        if (const auto unique = GetSkill(SKILL_TYPE::SKT_UNIQUE_PASSIVE)) gatherOnce(unique->m_BuffTempletList);
    }

    // These sources are not checked for repeats: a record listed by two items comes out twice.
    gather(m_ItemBuffTempletList, true);
    gather(m_ItemSetBuffTempletList, false);
    gather(m_ArtifactBuffTempletList, false);
    gather(m_GuildRaidBuffTempletList, false);
    gather(m_PvpLeagueBuffTempletList, false);
    gather(m_PVPRealTimeLeaderBuffTempletList, false);
    gather(m_AwakeningNodeBuffTempletList, true);
    gather(m_InfiltrateBuffTempletList, true);
    gather(m_MonadGateBuffTempletList, true);
    gather(m_DailyGiftBuffTempletList, true);
}

namespace {

using Buffs = CSkillManager::Buffs;

// Both passes fill one list, so records of the second create type follow all those of the first.
Buffs Gather(const CSkillManager& skills, SKILL_TYPE skillType, bool passive, BUFF_CREATE_TYPE first,
             std::optional<BUFF_CREATE_TYPE> second = {}) {
    Buffs buffs;
    skills.GetBuffList(skillType, passive, first, buffs);
    if (second) skills.GetBuffList(skillType, passive, *second, buffs);
    return buffs;
}

}  // namespace

using enum BUFF_CREATE_TYPE;
using enum SKILL_TYPE;

// The passive step stays off: SKT_ALL covers the passive skills already, and that step would bring
// back the premium buffs that were left out.
Buffs CSkillManager::GetPassiveBuffList() const { return Gather(*this, SKT_ALL, false, PASSIVE, PASSIVE2); }
// With SKT_NONE the skill in use adds nothing for being in use; the passive skills still do,
// followed by equipment and contents.
Buffs CSkillManager::GetBuffListOnSpawn() const { return Gather(*this, SKT_NONE, true, ON_SPAWN, ON_SPAWN2); }
Buffs CSkillManager::GetBuffListOnTurn() const { return Gather(*this, SKT_NONE, true, ON_TURN); }
// Reads CurrentSkillType at the time of the call, so it has to be set to the skill in use
// beforehand.
Buffs CSkillManager::GetBuffListOnSkillStart() const { return Gather(*this, CurrentSkillType, true, SKILL_START); }
Buffs CSkillManager::GetBuffListOnSkillStartOtherTeam() const {
    return Gather(*this, SKT_ALL, true, SKILL_START_OTHER_TEAM);
}
Buffs CSkillManager::GetBuffListOnSkillStartOtherEnemy() const {
    return Gather(*this, SKT_ALL, true, SKILL_START_OTHER_ENEMY);
}
Buffs CSkillManager::GetBuffListOnSkillFinish() const { return Gather(*this, CurrentSkillType, true, SKILL_FINISH); }
Buffs CSkillManager::GetBuffListOnSkillFinishOther() const { return Gather(*this, SKT_ALL, true, SKILL_FINISH_OTHER); }
Buffs CSkillManager::GetBuffListOnSkillFinishImmediately() const {
    return Gather(*this, CurrentSkillType, true, SKILL_FINISH_IMMEDIATELY);
}
Buffs CSkillManager::GetBuffListOnTurnEndAttacker() const {
    return Gather(*this, CurrentSkillType, true, ON_TURN_END_ATTACKER);
}
Buffs CSkillManager::GetBuffListOnTurnEndAttackerTeam() const {
    return Gather(*this, CurrentSkillType, true, ON_TURN_END_ATTACKER_TEAM);
}
Buffs CSkillManager::GetBuffListOnTurnEndDefender() const { return Gather(*this, SKT_ALL, true, ON_TURN_END_DEFENDER); }
Buffs CSkillManager::GetBuffListOnTurnChange() const { return Gather(*this, CurrentSkillType, true, ON_TURN_CHANGE); }
Buffs CSkillManager::GetBuffListOnAvoid() const { return Gather(*this, SKT_NONE, true, AVOID); }
Buffs CSkillManager::GetBuffListOnDie() const { return Gather(*this, SKT_NONE, true, DIE); }
Buffs CSkillManager::GetBuffListOnPreDie() const { return Gather(*this, SKT_NONE, true, PreDIE); }
// In the chain occasions the passive step is off, so the skills contribute through the current one
// alone, next to equipment and contents.
Buffs CSkillManager::GetBuffListOnChainStarterStart() const {
    return Gather(*this, CurrentSkillType, false, CHAIN_STARTER_START);
}
Buffs CSkillManager::GetBuffListOnChainStarterFinish() const {
    return Gather(*this, CurrentSkillType, false, CHAIN_STARTER_FINISH);
}
Buffs CSkillManager::GetBuffListOnChainStrikerStart() const {
    return Gather(*this, CurrentSkillType, false, CHAIN_STRIKER_START);
}
Buffs CSkillManager::GetBuffListOnChainStrikerFinish() const {
    return Gather(*this, CurrentSkillType, false, CHAIN_STRIKER_FINISH);
}
Buffs CSkillManager::GetBuffListOnChainFinisherStart() const {
    return Gather(*this, CurrentSkillType, false, CHAIN_FINISHER_START);
}
Buffs CSkillManager::GetBuffListOnChainFinisherFinish() const {
    return Gather(*this, CurrentSkillType, false, CHAIN_FINISHER_FINISH);
}
Buffs CSkillManager::GetBuffListOnResist() const { return Gather(*this, SKT_ALL, false, ON_RESIST); }
Buffs CSkillManager::GetBuffListOnGoldRemoveBuff() const {
    return Gather(*this, SKT_ALL, false, ON_GOLDEN_CURSE_BUFF_REMOVE);
}

// Does not go through GetBuffList: equipment, contents and the other skills add nothing here, and
// premium buffs are not left out. Without a current skill the result is empty.
Buffs CSkillManager::GetBuffListOnDamage(std::string_view damageID) const {
    Buffs buffs;
    const auto skill = GetCurrentSkill();
    if (!skill) return buffs;
    for (const auto buff : skill->m_BuffTempletList) {
        if (buff && buff->IsBuffCreateType(DAMAGE) && buff->IsCallerDamageID(damageID)) buffs.push_back(buff);
    }
    return buffs;
}
