#include "ui/display/display_character.h"

#include "engine/pending.h"

CUIDisplayCharacterBuilder& CUIDisplayCharacterBuilder::SetSkillLevel(const std::vector<uint8_t>& levels) {
    std::vector<uint8_t>& list = m_DisplayCharacter->m_nSkillLevelList;
    list.insert(list.end(), levels.begin(), levels.end());
    return *this;
}

CUIDisplayCharacterBuilder& CUIDisplayCharacterBuilder::SetBossSetting(Row<CDungeonTemplet> dungeon) {
    if (!dungeon) return *this;
    // The first of the dungeon's monsters, all waves together, that is a boss or above.
    Pending("CDungeonDataManager::GetDungeonMonsters");
    return *this;
}
