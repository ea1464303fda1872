/*
 * Keeps the account's buff groups in step with server grants, added hours, user titles and gifts.
 * Groups of all these kinds share one list, and those that came as single buffs are also indexed
 * by UID in a second container, so the two are cleaned up together. The paths for grants, added
 * hours and gifts change the groups first and call the ticket manager afterwards, so that it runs
 * against the finished list. Title buffs replace one another without that call.
 */
#include "data/events/event_tables.h"
#include "features/event_buffs/buff_system_manager.h"
#include "foundation/debug.h"
#include "net/wire/notice_records.h"
#include "net/wire/reward_records.h"
#include "player/player.h"
#include "player/profile_data.h"
#include "player/ticket_manager.h"

#include <algorithm>

namespace {

void UpdateTicketMaxima(bool addTheRise) { CTicketManager::Instance()->UpdateBuffEventTicketMax(addTheRise); }

}  // namespace

void CBuffSystemManager::Release() {
    // Groups are shared, so each is emptied before the list lets go of it: whoever still holds one
    // then sees no buffs.
    for (const Group& group : m_BuffGroupDatas) group->Release();
    m_BuffGroupDatas.clear();
    m_BuffGroupDic.clear();
}

CBuffSystemManager::Group CBuffSystemManager::AddGroup() {
    // The returned pointer is a copy, so it stays valid when the list grows later.
    return m_BuffGroupDatas.emplace_back(MakeShared<CEventBuffGroupData>());
}

CBuffSystemManager::Group CBuffSystemManager::Grant(const WSBuffInfo& grant) {
    if (const Group held = GetEventBuffGroup(grant.GroupID)) {
        // A group with at least one buff in force is returned untouched, and the expiry of the new
        // grant is not read. Only an ended or empty group is replaced.
        if (held->IsHotAnyTime()) return held;
        RemoveEventBuffGroup(held);
    }
    const Group group = AddGroup();
    group->CreateBuffs(grant);
    return group;
}

void CBuffSystemManager::SetEventBuff(const std::vector<WSBuffInfo>& grants) {
    // This drops title and gift groups too, so they have to be added after this call, not before
    // it.
    Release();
    for (const WSBuffInfo& grant : grants) AddGroup()->CreateBuffs(grant);
    if (std::ranges::any_of(m_BuffGroupDatas, &CEventBuffGroupData::NeedTicketUpdate)) UpdateTicketMaxima(false);
}

void CBuffSystemManager::UpdateEventBuff(const std::vector<WSBuffInfo>& grants) {
    bool changesTickets = false;
    // The operator does not short-circuit, so each grant is carried out even once a ticket change
    // is known.
    for (const WSBuffInfo& grant : grants) changesTickets |= Grant(grant)->NeedTicketUpdate();
    if (changesTickets) UpdateTicketMaxima(true);
}

void CBuffSystemManager::UpdateEventBuff(const std::vector<WSEventBuffData>& buffs) {
    RemoveAllEventBuff();

    bool changesTickets = false;
    for (const WSEventBuffData& buff : buffs) {
        // A new UID creates a null entry here, which the next line fills. The dictionary was just
        // emptied, so a group already present means that the UID occurs twice in the list.
        Group& group = m_BuffGroupDic[buff.EventBuffUID];
        if (!group) group = AddGroup();
        // Of two buffs with the same UID, the later one therefore replaces the earlier.
        group->Release();
        group->AddBuff(MakeShared<CEventBuffData>(buff));
        changesTickets |= group->NeedTicketUpdate();
    }
    if (changesTickets) UpdateTicketMaxima(false);
}

void CBuffSystemManager::RemoveAllEventBuff() {
    for (const auto& [uid, group] : m_BuffGroupDic) {
        group->Release();
        RemoveEventBuffGroup(group);
    }
    m_BuffGroupDic.clear();
}

void CBuffSystemManager::AddEventBuff(int groupID, int hours) {
    // Only a running group is lengthened. One that has ended would stay ended, or run from its old end, so the hours
    // just bought would not show: it is granted afresh from now instead, as the server grants it.
    Group group = GetEventBuffGroup(groupID);
    if (group && group->IsHotAnyTime()) {
        group->UpdateBuffs(hours);
    } else {
        group = Grant({groupID, CPlayer::ServerTime_RealTime().AddHours(hours).ToString("yyyy-MM-ddTHH:mm:ss.fffZ")});
    }
    if (group->NeedTicketUpdate()) UpdateTicketMaxima(true);
}

void CBuffSystemManager::UpdateUserTitleBuff(int titleID) { UpdateUserTitleBuff(CPlayer::GetUserTitleData(titleID)); }

void CBuffSystemManager::UpdateUserTitleBuff(const Shared<CUserTitleData>& title) {
    // The old title's groups go before the null check, so passing no title simply removes its
    // buffs.
    std::erase_if(m_BuffGroupDatas, [](const Group& group) { return group->IsUserTitleBuff; });
    if (!title || !title->Templet) return;

    for (const auto templet : EventTables::Instance().GetBuffSystemTemplets(title->Templet->BuffSystemGroupID)) {
        const Group group = AddGroup();
        group->IsUserTitleBuff = true;
        group->AddBuff(MakeShared<CEventBuffData>(*templet, title->ExpireDateTime));
    }
}

void CBuffSystemManager::SetCustomEventBuff() {
    m_CustomBuffDic.clear();
    std::erase_if(m_BuffGroupDatas, [](const Group& group) { return group->IsGiftBuff; });
}

void CBuffSystemManager::AddCustomEventBuff(EVENT_BUFF_TYPE type, int value) {
    CDebug::LogFormat("[기프트 유틸리티] {0}, {1}", type, value);
    if (const Group held = GetCustomEventBuffGroup(type)) {
        // The cast picks the overload that sets the value; a plain int would pick the one that
        // adds hours to the end.
        held->UpdateBuffs(int16_t(value));
    } else {
        const Group group = AddGroup();
        group->IsGiftBuff = true;
        group->GiftEventBuff = type;
        group->AddBuff(MakeShared<CEventBuffData>(type, int16_t(value)));
    }
    if (type == EVENT_BUFF_TYPE::EBT_MAX_ENTRANCE) UpdateTicketMaxima(false);
}

CBuffSystemManager::Group CBuffSystemManager::GetEventBuffGroup(int groupID) const {
    const auto found = std::ranges::find(m_BuffGroupDatas, groupID, &CEventBuffGroupData::GroupID);
    return found == m_BuffGroupDatas.end() ? nullptr : *found;
}

CBuffSystemManager::Group CBuffSystemManager::GetCustomEventBuffGroup(EVENT_BUFF_TYPE type) const {
    for (const Group& group : m_BuffGroupDatas) {
        if (group->IsGiftBuff && group->GiftEventBuff == type) return group;
    }
    return nullptr;
}

// The group is taken by value because erasing shifts the list's elements, and a reference to one
// of them would change during the comparison.
void CBuffSystemManager::RemoveEventBuffGroup(Group group) { std::erase(m_BuffGroupDatas, group); }
