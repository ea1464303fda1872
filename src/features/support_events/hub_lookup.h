#pragma once

#include "base/date_time.h"
#include "base/pointers.h"
#include "data/enums/event_enums.h"
#include "features/events/event_game_manager.h"
#include "features/events/total_event_manager.h"
#include "player/player.h"

#include <optional>

/// What the events of this folder ask of the event hub.
namespace HubLookup {

/// The first entry of that type, and of that value if one is given.
inline Shared<CTotalEventData> EventOfType(EVENT_TYPE type, std::optional<int> value = {}) {
    for (const auto& entry : CTotalEventManager::Instance().m_Datas) {
        if (entry && entry->m_nEventType == type && (!value || entry->m_nEventValue == *value)) return entry;
    }
    return nullptr;
}

inline bool IsRunning(const CTotalEventData& entry) { return entry.IsEnableTimeCheck(CPlayer::ServerTime_RealTime()); }

/// The first entry that `IsRunning`, of that type when one is given.
inline Shared<CTotalEventData> RunningEvent(std::optional<EVENT_TYPE> type = {}) {
    for (const auto& entry : CTotalEventManager::Instance().m_Datas) {
        if (entry && (!type || entry->m_nEventType == *type) && IsRunning(*entry)) return entry;
    }
    return nullptr;
}

inline int IDOf(const CTotalEventData& entry) { return entry.m_nID; }

inline DateTime EndOf(const CTotalEventData& entry) { return entry.m_EndDateTime; }

inline std::string RemainTimeTextOf(const CTotalEventData& entry) { return entry.GetRemainTimeText(); }

inline bool HasGameNotice(EVENT_GAME_TYPE type) {
    const auto game = CEventGameManager::Instance().GetEventGameData(type);
    return game && game->IsNotice();
}

}  // namespace HubLookup
