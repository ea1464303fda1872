#include "battle/rules/skill_manager.h"
#include "data/templet_manager.h"
#include "player/characters/battle_context.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"

void CSkillManager::InitializeItemUniqueBuff(const CCharacterData& owner) {
    m_EquipItemBuffCoolList.clear();
    m_ItemBuffTempletList.clear();

    const auto add = [this](Row<CBuffTemplet> buff, bool withCooldown) {
        if (!buff) return;
        m_ItemBuffTempletList.push_back(buff);
        if (withCooldown) m_EquipItemBuffCoolList.try_emplace(buff->BuffID, *buff);
    };

    using enum ITEM_SUB_TYPE;
    for (const auto& [slot, item] : owner.EquipDic()) {
        if (!item) continue;

        const bool special = slot >= ITS_EQUIP_EXCLUSIVE;
        for (const auto& option : item->m_MainOptionList) {
            if (special && option->IsBuffOption()) add(option->BuffTemplet, false);
        }

        for (const auto& option : item->m_UniqueOptionList) {
            const bool armour = !special && slot > ITS_EQUIP_ACCESSORY;
            const bool locked =
                slot == ITS_EQUIP_EXCLUSIVE && option->Templet->Level > std::max<int>(item->EnchantLevel, 1);
            if (armour || locked) continue;
            for (const auto buff : option->BuffTempletList) add(buff, true);
        }

        if (special || !item->IsSingularityOption()) continue;
        for (const auto buff : item->m_SingularityOption->BuffTempletList) add(buff, false);
    }
}

bool CSkillManager::CanUseItemBuffCool(Row<CBuffTemplet> buff) const {
    const CCustomBuffCool* cool = m_EquipItemBuffCoolList.Find(buff->BuffID);
    return !cool || cool->CanUse();
}

bool CSkillManager::CheckItemBuffCool(Row<CBuffTemplet> buff) {
    if (!CanUseItemBuffCool(buff)) return false;
    if (CCustomBuffCool* cool = m_EquipItemBuffCoolList.Find(buff->BuffID)) cool->Zero();
    return true;
}

void CSkillManager::AddItemBuffCool() {
    for (auto& [id, cool] : m_EquipItemBuffCoolList) cool.AddCool();
}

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
    Content.m_DailyGiftBuffTempletList.clear();
    if (!owner.IsDailyGift() || !BattleContext::AllowsDailyGiftBuffs()) return;

    const auto connects = CTempletManager::Instance().GetEmotionConnectTempletListByCharacterID(
        sourceCharacterID < 1 ? owner.ID() : sourceCharacterID);
    if (!connects.empty()) {
        for (const std::string& id : connects.front()->BuffIDList) {
            if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1)) {
                Content.m_DailyGiftBuffTempletList.push_back(buff);
            }
        }
    }
    owner.InitStatPremiumBuff();
    owner.SetStatDirty();
}

CSkillManager::Buffs CSkillManager::GetStatPremiumBuffList() const {
    Buffs premium;
    const auto gather = [&](const Buffs& source) {
        for (const auto buff : source) {
            if (buff->Type == BUFF_TYPE::BT_STAT_PREMIUM && buff->IsBuffCreateType(BUFF_CREATE_TYPE::PASSIVE)) {
                premium.push_back(buff);
            }
        }
    };

    for (const auto& skill : m_SkillList) gather(skill->m_BuffTempletList);
    gather(m_ItemBuffTempletList);
    gather(Content.m_AwakeningNodeBuffTempletList);
    gather(Content.m_InfiltrateBuffTempletList);
    gather(Content.m_MonadGateBuffTempletList);
    gather(Content.m_DailyGiftBuffTempletList);
    return premium;
}
