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

void CTeam::SetDeathActionPoint(const CCharacterBattle* unit, int actionPoint) {
    const auto index = size_t(GetIndex(unit));
    if (m_DeathActionPointList.size() <= index) m_DeathActionPointList.resize(index + 1, 0);
    m_DeathActionPointList[index] = actionPoint;
}

int CTeam::GetDeathActionPoint(const CCharacterBattle* unit) const {
    const auto index = size_t(GetIndex(unit));
    return index < m_DeathActionPointList.size() ? m_DeathActionPointList[index] : 0;
}

void CTeam::SetSealedResurrection(const CCharacterBattle* unit) {
    const auto index = size_t(GetIndex(unit));
    if (m_SealedResurrectionList.size() <= index) m_SealedResurrectionList.resize(index + 1, false);
    m_SealedResurrectionList[index] = true;
}

bool CTeam::IsSealedResurrection(int index) const {
    return index >= 0 && size_t(index) < m_SealedResurrectionList.size() && m_SealedResurrectionList[size_t(index)];
}
