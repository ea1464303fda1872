/*
 * Answers whether a character can be raised now and which archive rewards its growth has earned.
 * The checks only read: they compare the character's state with the row for the next step and with
 * the gold, materials or pieces the player holds. A missing row counts as "no".
 */
#include "battle/rules/skill_manager.h"
#include "data/archive/archive_tables.h"
#include "data/characters/character_tables.h"
#include "engine/log.h"
#include "features/archive/archive_manager.h"
#include "foundation/common_define.h"
#include "foundation/debug.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"

namespace {

/// A material must be in the bag, even where its count is nothing.
bool HoldsAtLeast(int itemID, int count) {
    const auto stack = CPlayer::ItemInventory().FindItemByTempletID(itemID);
    return stack && stack->Quantity >= count;
}

}  // namespace

bool CCharacterData::IsEnableSkillUp(SKILL_TYPE type) const {
    // A character in the synchro room cannot raise skills itself, and for a fusion character the
    // question becomes whether its fusion level can rise.
    if (IsInSynchroRoom()) return false;
    if (IsFusion()) return IsEnableFusionLevelUp();
    if (!IsEnableSkillUpCheckOnlyMax(type)) return false;

    // The check above has already ruled out a missing skill, so the pointer can be used. A skill
    // at level 3 is priced by the row for level 4.
    const int nextLevel = m_SkillManager->GetSkill(type)->Level() + 1;
    const auto cost = GrowthTables::Instance().GetSkillEnchantTemplet(BasicStar(), nextLevel);
    // Item ID 0 means that the row asks for no such material. It must be caught here, as
    // HoldsAtLeast would look for a stack and refuse.
    const auto holds = [](int itemID, int count) { return itemID == 0 || HoldsAtLeast(itemID, count); };
    return cost && CPlayer::IsEnoughGold(cost->UpgradePrice) && holds(cost->ItemID_1, cost->ItemCnt_1) &&
           holds(cost->ItemID_2, cost->ItemCnt_2);
}

bool CCharacterData::IsEnableSkillUpCheckOnlyMax(SKILL_TYPE type) const {
    const auto skill = m_SkillManager->GetSkill(type);
    return skill && skill->Level() != CCommonDefine::MAX_SKILL_LEVEL;
}

bool CCharacterData::IsEnableAllSkillUp() const {
    // True as soon as one skill can be raised, not only when all can.
    return std::ranges::any_of(CSkillManager::LevelledSkillTypes, [this](auto type) { return IsEnableSkillUp(type); });
}

bool CCharacterData::IsEnableFusionLevelUp() const {
    const auto fusion = EnableFusionTemplet();
    if (!fusion || IsMaxFusionLevel()) return false;

    const auto next =
        CharacterTables::Instance().GetCharacterFusionLevelTemplet(fusion->FusionGroupID, FusionLevel + 1);
    // No row for the next level means no further step, even if the maximum was not reported above.
    return next && HoldsAtLeast(next->RequireItemID, next->RequireItemValue);
}

bool CCharacterData::IsEnableTrnascendent() const {
    if (m_byStar == CCommonDefine::MAX_CHARACTER_STAR) return false;

    // A character below the top star still needs a current transcendence row, because the next one
    // is found from it.
    const auto current = CharacterTranscendentTemplet;
    CDebug::LogFormat("{0} : {1}", ID(), current ? current->ID : 0);
    if (!current) return false;

    const auto next = GrowthTables::Instance().GetNextCharacterTranscendent(current);
    if (!next) {
        Log::Error("Not found CCharacterTranscendentTemplet. Character ID : {}", ID());
        return false;
    }
    return CPlayer::CharacterInventory().GetPieceCount(ID()) >= next->MaterialCount;
}

RowList<CCharacterEvolutionTemplet> CCharacterData::GetCharacterEvolutionTempletList() const {
    auto steps = GrowthTables::Instance().GetCharacterEvolutionTempletList(Element(), BasicStar());
    // At evolution level 2, steps 1 to 4 leave 3 and 4. The ascending order matters:
    // GetCharacterEvolutionTemplet takes the front as the next step, and null when none is left.
    std::erase_if(steps, [this](auto step) { return step->EvolutionLevel <= m_byEvolutionLevel; });
    return OrderBy(std::move(steps), &CCharacterEvolutionTemplet::EvolutionLevel);
}

Row<CCharacterEvolutionTemplet> CCharacterData::GetCharacterEvolutionTemplet() const {
    const auto steps = GetCharacterEvolutionTempletList();
    return steps.empty() ? nullptr : steps.front();
}

int CCharacterData::GetArchiveGrowValueByType(ARCHIVE_CHARACTER_TYPE type) const {
    // Relies on the enum listing the star goals first and the evolution goals after them. Any
    // later type yields 0, so a goal with a positive value stays unreached.
    if (type <= ARCHIVE_CHARACTER_TYPE::ACT_STAR_6) return m_byStar;
    return type <= ARCHIVE_CHARACTER_TYPE::ACT_EVOLUTION_6 ? m_byRealEvolutionLevel : 0;
}

std::vector<int> CCharacterData::GetArchiveEnableReward() const {
    std::vector<int> ids;
    for (const auto goal : ArchiveTables::Instance().GetArchiveCharacterTemplets(ID())) {
        // A goal is listed once its value is reached, and drops out when the archive manager
        // reports its reward as complete.
        if (GetArchiveGrowValueByType(goal->ArchiveCharacterType) < goal->Value) continue;
        if (!CArchiveManager::Instance().IsCompleteCharacterReward(goal->ID)) ids.push_back(goal->ID);
    }
    return ids;
}
