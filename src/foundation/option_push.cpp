/*
 * Keeps the device's local notifications in step with the player's push options. The stamina, PVP,
 * aether and detachment pushes share one path: the overload without arguments gathers the option
 * and the end time and hands both to ReschedulePush, which cancels first and then schedules if
 * there is something to wait for. The overloads with a value store it and call that same path, and
 * CheckUseTicket enters it from a ticket record. The dormancy pushes ignore the options and count
 * from the current server time.
 */
#include "account/local_push_manager.h"
#include "data/enums/stage_enums.h"
#include "engine/scene/clock.h"
#include "features/home_base/aether_changer.h"
#include "features/home_base/detachment.h"
#include "foundation/option.h"
#include "net/wire/account_records.h"
#include "player/player.h"
#include "player/ticket_manager.h"

namespace COption {

namespace {

// Numbers of the local push types.
constexpr int StaminaPush = 1;
constexpr int ArenaPush = 2;
constexpr int AetherPush = 3;
constexpr int DetachmentPush = 4;
// The dormancy pushes take four numbers in a row from here, 6 to 9. A fifth delay in
// SetPushDormancyUser would run into 10, the first limited shop number.
constexpr int FirstDormancyPush = 6;
constexpr int FirstLimitedShopPush = 10;
constexpr int LastLimitedShopPush = 15;

// Before the channels are made at start-up there is nothing to schedule on, and nothing scheduled to cancel.

void CancelPush(int type) {
    if (const auto push = CLocalPushManager::Instance(); push && push->Initialized)
        push->CancelNotification(LOCAL_PUSH_TYPE(type));
}

void SchedulePush(int type, DateTime localTime) {
    if (const auto push = CLocalPushManager::Instance(); push && push->Initialized)
        push->SetNotification(LOCAL_PUSH_TYPE(type), localTime);
}

// These three give local times, or nothing while there is no such ticket or open facility.

std::optional<DateTime> TicketFullTime(TICKET_TYPE type) {
    // IsNull is asked first, so Instance() is not called before there is a manager.
    const auto ticket = CTicketManager::IsNull() ? nullptr : CTicketManager::Instance()->GetTicket(type);
    return ticket ? std::optional(ticket->GetFullChargeDateTime()) : std::nullopt;
}

std::optional<DateTime> AetherEndTime() {
    const auto& changer = CFacilityManager::AetherChanger();
    return changer.IsOpen() ? std::optional(changer.GetEndLocalDateTime()) : std::nullopt;
}

std::optional<DateTime> DetachmentEndTime() {
    const auto& dispatch = CFacilityManager::Detachment();
    return dispatch.IsOpen() ? std::optional(dispatch.GetShortestEndLocalTime()) : std::nullopt;
}

void ReschedulePush(int type, bool isOn, std::optional<DateTime> localTime) {
    CancelPush(type);
    // The cancel above stands even when nothing follows it, which is how switching an option off
    // or closing a facility removes the old push. The time must lie strictly ahead, so a ticket
    // that is already full schedules nothing. Both sides are local times; comparing with plain UTC
    // would be wrong by the device's offset.
    if (isOn && localTime && *localTime > Time::UtcNow().ToLocalTime()) SchedulePush(type, *localTime);
}

}  // namespace

void SetPushStamina(bool value) {
    // Stored first, because the overload called next asks for the option again and does not
    // receive the value.
    m_OptionData.m_bPushStamina = value;
    SetPushStamina();
}

void SetPushPVP(bool value) {
    m_OptionData.m_bPushPVP = value;
    SetPushPVP();
}

void SetPushAether(bool value) {
    m_OptionData.m_bPushAether = value;
    SetPushAether();
}

void SetPushLimitedPersonalShop(bool value) {
    m_OptionData.m_bPushLimitedShop = value;
    SetPushLimitedPersonalShop();
}

void SetPushStamina() { ReschedulePush(StaminaPush, PushStamina(), TicketFullTime(TICKET_TYPE::TICKET_STAMINA)); }

void SetPushPVP() { ReschedulePush(ArenaPush, PushPVP(), TicketFullTime(TICKET_TYPE::TICKET_PVP)); }

void SetPushAether() { ReschedulePush(AetherPush, PushAether(), AetherEndTime()); }

void SetPushDetachment() { ReschedulePush(DetachmentPush, PushDetachment(), DetachmentEndTime()); }

void SetPushLimitedPersonalShop() {
    for (int type = FirstLimitedShopPush; type <= LastLimitedShopPush; ++type) CancelPush(type);
}

void SetPushDormancyUser() {
    const DateTime now = CPlayer::ServerTime_RealTime().ToLocalTime();
    int type = FirstDormancyPush;
    // Type 6 gets 3 days, 7 gets 7, 8 gets 14 and 9 gets 30. Every call moves all four forward
    // from now, so the order of the delays ties each to its number.
    for (const int days : {3, 7, 14, 30}) {
        CancelPush(type);
        SchedulePush(type++, now.AddDays(days));
    }
}

// Only the type is taken from the record. The full time comes from CTicketManager, which must
// therefore hold the new ticket state before this call.
void CheckUseTicket(const WSTicketData& ticket) {
    if (TICKET_TYPE(ticket.TicketType) == TICKET_TYPE::TICKET_PVP) SetPushPVP();
    if (TICKET_TYPE(ticket.TicketType) == TICKET_TYPE::TICKET_STAMINA) SetPushStamina();
}

}  // namespace COption
