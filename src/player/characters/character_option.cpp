#include "player/characters/character_option.h"

#include "engine/pending.h"

namespace {

bool AutoPlayAllows(AUTO_PLAY_TYPE choice, const CCharacterBattle* unit) {
    if (choice == AUTO_PLAY_TYPE::BOSS_ONLY && unit) Pending("CCharacterBattle::GetEnemyTeam");  // If it has a boss.
    return choice == AUTO_PLAY_TYPE::ON;
}

}  // namespace

bool CCharacterOption::IsAutoSkillOn(const CCharacterBattle* unit, bool force) const {
    return force || AutoPlayAllows(m_eUseSkill, unit);
}

bool CCharacterOption::IsAutoBurstSkillOn(const CCharacterBattle* unit, bool force) const {
    return force || AutoPlayAllows(m_eUseBurstSkill, unit);
}
