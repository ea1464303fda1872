/*
 * Keeps one object per ticket type that works out the maximum, the next refill and whether to ask
 * the server for it. In every frame `LateUpdate` goes through the tickets that have a subscriber
 * and are not full, sends a request when one is due, and calls the subscribers. An answer writes
 * the new quantity into `CPlayer::Tickets` and moves the refill times on. `Initialize` has to run
 * after the player's tickets are set, since it builds the objects from them.
 */
#include "player/ticket_manager.h"

#include "base/unicode.h"
#include "data/characters/growth_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "features/event_buffs/buff_system_manager.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "net/network.h"
#include "player/server_dates.h"
#include "player/user/user_messages.h"

// The ways a ticket refills

CTicketManager::ITicketRestore::ITicketRestore(const CTicketRestoreTemplet& templet)
    : AddQuantity(templet.RestoreQuantity), TimeValue(templet.RestoreTypeValue) {}

// `m_bNeedUpdate` stays set once the refill has come due, until an answer clears it. Due is judged
// by the server's time, but the cool time by the device's clock, as `RequestTime` is: a request at
// 12:00:00 can be followed by another from 12:00:05.
bool CTicketManager::ITicketRestore::IsDueByTime(CGameTicket& ticket) {
    if (ticket.IsMaxQuantity()) return false;
    if (CPlayer::ServerTime_RealTime() >= ticket.NextTime) ticket.m_bNeedUpdate = true;
    return ticket.m_bNeedUpdate && Time::UtcNow() >= ticket.RequestTime.AddSeconds(RESPONSE_COOL_TIME);
}

DateTime CTicketManager::TicketRestoreInterval::UpdateNextTime(DateTime time) const {
    // The added second puts the moment just past the interval: with `TimeValue` 5, a refill at
    // 10:00:00 gives 10:05:01.
    return time.AddMinutes(TimeValue).AddSeconds(1);
}

DateTime CTicketManager::TicketRestoreDayTime::UpdateNextTime(DateTime time) const {
    // Counts from midnight of the given day: with `TimeValue` 5, a refill at 20:00 on 1 May gives
    // 05:00 on 2 May.
    return time.Date().AddDays(1).AddHours(TimeValue);
}

DateTime CTicketManager::TicketRestoreCondition::UpdateNextTime(DateTime time) const {
    // This time sends no request, because `UpdateRestore` of this kind returns false.
    return time.Date().AddDays(1).AddHours(TimeValue);
}

// One ticket

CTicketManager::CGameTicket::CGameTicket(const WSTicketData& ticket)
    : TicketType(TICKET_TYPE(ticket.TicketType)),
      ResetTime(ParseServerDate(ticket.ResetTime)),
      m_Templet(DungeonGroupTables::Instance().GetTicketRestoreTemplet(TicketType)) {
    if (m_Templet) {
        MaxQuantity = ComputeMaxQuantity();
        m_Restore = CreateTicketRestore(*m_Templet);
        // Needs both `ResetTime` and the rule. Without a rule `NextTime` keeps its initial value
        // and no request is made.
        if (m_Restore) NextTime = m_Restore->UpdateNextTime(ResetTime);
    } else {
        CDebug::LogErrorFormat("Not found TicketType : {0}", TicketType);
    }
    // Starts the cool time, so a new ticket waits five seconds before its first request.
    RequestTime = Time::UtcNow();
}

Shared<CTicketManager::ITicketRestore> CTicketManager::CGameTicket::CreateTicketRestore(
    const CTicketRestoreTemplet& templet) {
    switch (templet.RestoreType) {
        case TICKET_RESTORE_TYPE::TRT_DAYTIME: return MakeShared<TicketRestoreDayTime>(templet);
        case TICKET_RESTORE_TYPE::TRT_CONDITION: return MakeShared<TicketRestoreCondition>(templet);
        case TICKET_RESTORE_TYPE::TRT_INTERVAL: return MakeShared<TicketRestoreInterval>(templet);
        default: return nullptr;
    }
}

int CTicketManager::CGameTicket::ComputeMaxQuantity() const {
    // Keeping the old value makes `UpdateMaxQuantity` see no change for a ticket without a record.
    if (!m_Templet) return MaxQuantity;

    if (TicketType == TICKET_TYPE::TICKET_STAMINA) {
        // The stamina maximum follows the account level; the ticket's own record serves only when
        // that level has no row.
        const auto level = GrowthTables::Instance().GetExpAccountTemplet(CPlayer::UserLevel());
        return (level ? level->MaxStamina : m_Templet->MaxQuantity) +
               CBuffSystemManager::Instance().GetEnableMaxEntranceCount(TicketType);
    }
    return m_Templet->MaxQuantity + CBuffSystemManager::Instance().GetEnableHotTimeEntranceCount(TicketType);
}

void CTicketManager::CGameTicket::SetResetTime(DateTime time) {
    ResetTime = time;
    // `NextTime` is derived from `ResetTime`, so the two are changed together here.
    if (m_Restore) NextTime = m_Restore->UpdateNextTime(time);
}

void CTicketManager::CGameTicket::SetSyncTicketData(const WSTicketData& ticket, bool checkPush) {
    CPlayer::Tickets.at(size_t(TicketType)) = ticket;
    // The level may have changed since the last sync, and with it the stamina maximum.
    if (TicketType == TICKET_TYPE::TICKET_STAMINA) MaxQuantity = ComputeMaxQuantity();
    SetResetTime(ParseServerDate(ticket.ResetTime));
    if (checkPush) COption::CheckUseTicket(ticket);
}

bool CTicketManager::CGameTicket::IsMaxQuantity() const {
    // A quantity above the maximum also counts as full, so it brings no refill request.
    return CPlayer::GetTicketQuantity(TicketType) >= MaxQuantity;
}

bool CTicketManager::CGameTicket::UpdateRestoreTime() {
    // `UpdateRestore` comes last because it can set `m_bNeedUpdate`; it is not reached while an
    // answer is awaited.
    if (!m_Restore || m_bCurrentSendRequest || !m_Restore->UpdateRestore(*this)) return false;

    // Holds back the next frames' requests until `ResTicketRestore` or `ResetCallBack` clears it.
    m_bCurrentSendRequest = true;
    RequestTime = Time::UtcNow();

    CWebREQ_UserTicketRestore request;
    request.TicketType = int(TicketType);
    request.UseRequestLock = false;
    // A refusal frees the ticket through the answer's own error handling.
    CNetwork::Request(request, [self = WeakFromThis()](const Shared<CWebRES_UserTicketRestore>& answer) {
        // The weak pointer covers a ticket that `Release` has dropped before the answer arrives.
        if (const auto ticket = self.Lock(); ticket && answer) ticket->ResTicketRestore(*answer);
    });
    return true;
}

void CTicketManager::CGameTicket::ResTicketRestore(const CWebRES_UserTicketRestore& answer) {
    // Cleared before the check, so that an answer with the wrong ticket does not block later
    // requests.
    m_bCurrentSendRequest = m_bNeedUpdate = false;
    if (!answer.TicketData || answer.TicketData->TicketType != int(TicketType)) {
        return CDebug::LogError("TicketData error !!");
    }

    // The record and the times are renewed before the callback, whose subscribers may read them.
    CPlayer::Tickets.at(size_t(TicketType)) = *answer.TicketData;
    SetResetTime(ParseServerDate(answer.TicketData->ResetTime));
    RequestTime = Time::UtcNow();
    UpdateCallback(*this, true);
}

int CTicketManager::CGameTicket::UpdateMaxQuantity() {
    const int change = ComputeMaxQuantity() - MaxQuantity;
    MaxQuantity += change;
    // A changed stamina maximum starts the current interval afresh from the server's present time.
    if (change != 0 && TicketType == TICKET_TYPE::TICKET_STAMINA) SetResetTime(CPlayer::ServerTime_RealTime());
    return change;
}

DateTime CTicketManager::CGameTicket::GetFullChargeDateTime() const {
    if (!m_Templet || !m_Restore) return DateTime::Min();
    // Returned before the test for a full ticket, so a daily ticket gives its next refill even
    // when full.
    if (m_Templet->RestoreType == TICKET_RESTORE_TYPE::TRT_DAYTIME) return NextTime.ToLocalTime();

    const auto& held = CPlayer::Tickets.at(size_t(TicketType));
    if (m_Templet->RestoreType != TICKET_RESTORE_TYPE::TRT_INTERVAL || !held || IsMaxQuantity()) return DateTime::Min();

    DateTime last;
    try {
        last = ParseUtcFlexible(held->ResetTime);
    } catch (const std::invalid_argument&) {
        return DateTime::Min();  // no reminder for a refill that cannot be placed in time
    }

    const double used = double(MaxQuantity) - held->Quantity;
    const TimeSpan elapsed = CPlayer::ServerTime_RealTime() - last;
    // Each missing ticket counts as one interval. With 3 missing, 6 minutes each and the last
    // refill 4 minutes ago, the result is 14 minutes and 1 second from now. `elapsed` is taken
    // between server times, so a wrong device clock does not distort it.
    const DateTime full =
        (Time::UtcNow().ToLocalTime() - elapsed).AddMinutes(used * m_Templet->RestoreTypeValue).AddSeconds(1);
    CDebug::LogWarningFormat("{0}: {1} used, last refill at {2} ({3} ago), full at {4}", TicketType, used, last,
                             elapsed, full);
    return full;
}

void CTicketManager::Initialize() {
    // Repeated calls keep the ticket objects, and with them their subscribers. A type that had no
    // object then gets none until `Release` and a new `Initialize`.
    if (m_bInit) {
        for (const auto& ticket : CPlayer::Tickets)
            if (ticket) SetSyncTicketData(*ticket, false);
        return;
    }

    m_bInit = true;
    m_dicTickets.clear();
    for (const auto& ticket : CPlayer::Tickets)
        if (ticket) m_dicTickets[TICKET_TYPE(ticket->TicketType)] = MakeShared<CGameTicket>(*ticket);
    COption::SetPushStamina();
    COption::SetPushPVP();
}

void CTicketManager::Release() {
    m_dicTickets.clear();
    m_bInit = false;
}

void CTicketManager::SetSyncTicketData(const WSTicketData& ticket, bool checkPush) {
    if (const auto known = GetTicket(TICKET_TYPE(ticket.TicketType))) known->SetSyncTicketData(ticket, checkPush);
}

Subscription CTicketManager::AddUpdateEvent(TICKET_TYPE type, std::function<void(const CGameTicket&, bool)> callback) {
    const auto ticket = GetTicket(type);
    if (!ticket) return {};

    Subscription subscription = ticket->UpdateCallback.Subscribe(std::move(callback));
    // May already send a request; the callback that follows still passes false, as no new quantity
    // has come in.
    ticket->UpdateRestoreTime();
    ticket->UpdateCallback(*ticket, false);
    return subscription;
}

void CTicketManager::RemoveUpdateEvent([[maybe_unused]] TICKET_TYPE type, Subscription& subscription) {
    // A token of a ticket that the table no longer holds is let go all the same.
    subscription = {};
}

void CTicketManager::ResetCallBack(TICKET_TYPE type) {
    // `m_bNeedUpdate` stays set, so the next try only waits for the cool time.
    if (const auto ticket = GetTicket(type)) ticket->m_bCurrentSendRequest = false;
}

void CTicketManager::ReSyncTicketUpdate(TICKET_TYPE type) { Run(CoReSyncTicketUpdate(type)); }

Routine CTicketManager::CoReSyncTicketUpdate(TICKET_TYPE type) {
    co_await WaitRealSeconds(1);
    // Looked up after the wait, because the tickets may have been released meanwhile.
    if (const auto ticket = GetTicket(type)) ticket->UpdateRestoreTime();
}

void CTicketManager::UpdateBuffEventTicketMax(bool add) {
    for (const auto& [type, ticket] : m_dicTickets) {
        const int change = ticket->UpdateMaxQuantity();
        // A maximum that goes from 10 to 15 adds 5 to the quantity; one that falls back to 10
        // takes nothing away.
        if (auto& held = CPlayer::Tickets.at(size_t(type)); add && change > 0 && held) held->Quantity += change;
    }
}

DateTime CTicketManager::ParseUtcFlexible(std::string_view text) {
    if (IsBlank(text)) throw std::invalid_argument("time string is null or empty");

    // The exact forms come first; the general parser is the fallback, and its message goes into
    // the exception.
    for (const std::string_view format : Formats)
        if (const auto date = DateTime::ParseExact(text, format)) return *date;
    std::string error;
    if (const auto date = DateTime::Parse(text, &error)) return *date;
    throw std::invalid_argument(error);
}

void CTicketManager::LateUpdate() {
    for (const auto& ticket : m_dicTickets.Values()) {
        // A ticket that has become full is passed over here; `ResTicketRestore` has already told
        // its subscribers.
        if (ticket->UpdateCallback.IsEmpty() || ticket->IsMaxQuantity()) continue;
        const bool requested = ticket->UpdateRestoreTime();
        ticket->UpdateCallback(*ticket, requested);
    }
}
