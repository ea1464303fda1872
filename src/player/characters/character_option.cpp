/*
 * Answers whether the automatic battle may use a skill or a burst skill, from the saved choice and
 * the enemy team at the moment of the call.
 */
#include "player/characters/character_option.h"

#include "battle/flow/team.h"
#include "battle/units/character_battle.h"

namespace {

// OFF and IMPOSSIBLE both refuse. BOSS_ONLY also refuses without a unit or an enemy team.
bool AutoPlayAllows(AUTO_PLAY_TYPE choice, const CCharacterBattle* unit) {
    if (choice != AUTO_PLAY_TYPE::BOSS_ONLY) return choice == AUTO_PLAY_TYPE::ON;
    // Saved for bosses: only while the other side has one.
    const CTeam* enemies = unit ? unit->GetEnemyTeam() : nullptr;
    return enemies && enemies->GetBoss();
}

}  // namespace

bool CCharacterOption::IsAutoSkillOn(const CCharacterBattle* unit, bool force) const {
    return force || AutoPlayAllows(m_eUseSkill, unit);
}

bool CCharacterOption::IsAutoBurstSkillOn(const CCharacterBattle* unit, bool force) const {
    return force || AutoPlayAllows(m_eUseBurstSkill, unit);
}
