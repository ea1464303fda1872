#pragma once

#include "data/battle/buff_records.h"
#include "data/battle/skill_records.h"
#include "data/table.h"

#include <cstdint>
#include <optional>
#include <vector>

/// A unit that an attack has hit and may not hit again until its multi-hit interval has passed.
struct CDamagedCharacter {
    int64_t m_UID = 0;
    float m_fMultiHitInterval = 0;
};

/// How often and how hard one attack has hit one unit.
struct CHitCount {
    int64_t m_UID = 0;
    int m_HitCount = 0;
    int m_Damage = 0;
};

/// The hits of one open attack: each attack collider owns one, and the battle manager owns that of the attack on the
/// whole enemy team.
class CDamageInstance {
public:
    void Reset() {
        m_DamageTemplet = {};
        m_BuffTempletList.reset();
        m_DamagedCharacterList.clear();
        m_HitCountList.clear();
        IsFirstHited = false;
    }

    Row<CDamageTemplet> m_DamageTemplet;                     ///< Null while no attack is open.
    std::optional<RowList<CBuffTemplet>> m_BuffTempletList;  ///< What each hit applies.
    std::vector<CDamagedCharacter> m_DamagedCharacterList;
    std::vector<CHitCount> m_HitCountList;
    bool IsFirstHited = false;  ///< The first-hit effect has been shown.
};
