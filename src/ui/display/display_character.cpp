/*
 * Implements the builder's two setters that do more than assign one field.
 */
#include "ui/display/display_character.h"

#include "data/dungeons/dungeon_records.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "ui/team/clear_deck_history.h"

CUIDisplayCharacterBuilder& CUIDisplayCharacterBuilder::SetSkillLevel(const std::vector<uint8_t>& levels) {
    std::vector<uint8_t>& list = m_DisplayCharacter->m_nSkillLevelList;
    // An empty list adds nothing.
    list.insert(list.end(), levels.begin(), levels.end());
    return *this;
}

CUIDisplayCharacterBuilder& CUIDisplayCharacterBuilder::SetBossSetting(Row<CDungeonTemplet> dungeon) {
    // The first of the dungeon's monsters, all waves together, that is a boss or above.
    const Shared<CUIMonsterSlotData> boss = ClearDeckHistory::FindBoss(dungeon);
    // Without a boss the record keeps its earlier values. With one, the id, level and type given
    // before are overwritten, while m_IsBoss stays as it was.
    if (!boss) return *this;
    m_DisplayCharacter->m_nTempletID = boss->MonsterId;
    m_DisplayCharacter->m_nLevel = boss->MonsterLevel;
    m_DisplayCharacter->m_eMonsterType = boss->Type;
    m_DisplayCharacter->m_bBossFrame = true;
    return *this;
}
