#include "battle/flow/team.h"
#include "battle/units/character_battle.h"
#include "engine/pending.h"

#include <algorithm>

void CTeam::HandleEvent(IEventType, const EventArgs&) { Pending("CTeam::HandleEvent"); }

int CTeam::GetIndex(const CCharacterBattle* unit) const {
    for (size_t i = 0; i < m_MemberList.size(); ++i)
        if (unit && m_MemberList[i] == unit) return int(i);
    return 0;
}

int CTeam::MemberCount() const {
    return int(std::ranges::count_if(m_MemberList, [](const Handle<CCharacterBattle>& unit) { return bool(unit); }));
}
