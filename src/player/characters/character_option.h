/*
 * Holds the saved automatic battle choices of one character, as plain values with defaults that
 * let everything run.
 */
#pragma once

#include "base/reflect.h"
#include "data/characters/voice_enums.h"

#include <cstdint>

class CCharacterBattle;

// The automatic skill checks treat IMPOSSIBLE just like OFF, but it stays a value of its own when
// stored.
REFLECT_ENUM(AUTO_PLAY_TYPE, int, ON, BOSS_ONLY, OFF, IMPOSSIBLE)

/// How the automatic battle plays one owned character, and the face that it shows. COption stores it.
class CCharacterOption {
public:
    explicit CCharacterOption(int64_t uid = 0) : m_UID(uid) {}

    // Replaces every field, the UID included, so a caller must pass the current value of whatever
    // should stay.
    void SetData(int64_t uid, AUTO_PLAY_TYPE useSkill, AUTO_PLAY_TYPE useBurstSkill, int burstLevel,
                 AUTO_PLAY_TYPE aimTheBossFirst, EXPRESSION_TYPE expression) {
        m_UID = uid;
        m_eUseSkill = useSkill;
        m_eUseBurstSkill = useBurstSkill;
        m_nUseBurstSkillLevel = burstLevel;
        m_eAimTheBossFirst = aimTheBossFirst;
        m_eRepresentativeExpressionType = expression;
    }

    bool IsAutoSkillOn(const CCharacterBattle* unit, bool force = false) const;
    bool IsAutoBurstSkillOn(const CCharacterBattle* unit, bool force = false) const;
    // Chain skills have no saved choice, so this holds whatever the other fields say.
    bool IsAutoChainSkillOn() const { return true; }
    int GetAutoBurstSkillLevel() const { return m_nUseBurstSkillLevel; }

    int64_t m_UID;
    AUTO_PLAY_TYPE m_eUseSkill = AUTO_PLAY_TYPE::ON;
    AUTO_PLAY_TYPE m_eUseBurstSkill = AUTO_PLAY_TYPE::ON;
    int m_nUseBurstSkillLevel = 1;
    AUTO_PLAY_TYPE m_eAimTheBossFirst = AUTO_PLAY_TYPE::ON;
    EXPRESSION_TYPE m_eRepresentativeExpressionType = EXPRESSION_TYPE::NORMAL;
};
