#pragma once

#include "base/date_time.h"
#include "base/pointers.h"
#include "data/enums/event_enums.h"
#include "engine/pending.h"

#include <optional>

class CTotalEventData;

/// What the events of this folder ask of the event hub.
namespace HubLookup {

/// The first entry of that type, and of that value if one is given.
inline Shared<CTotalEventData> EventOfType(EVENT_TYPE, std::optional<int> = {}) {
    Pending("CTotalEventManager::m_Datas");
    return nullptr;
}

/// The first entry of that type that `IsRunning`.
inline Shared<CTotalEventData> RunningEvent(EVENT_TYPE) {
    Pending("CTotalEventManager::m_Datas");
    return nullptr;
}

inline bool IsRunning(const CTotalEventData&) {
    Pending("CTotalEventData::IsEnableTimeCheck");  // Of the server's time.
    return false;
}

inline int IDOf(const CTotalEventData&) {
    Pending("CTotalEventData::m_nID");
    return 0;
}

inline DateTime EndOf(const CTotalEventData&) {
    Pending("CTotalEventData::m_EndDateTime");
    return DateTime::Min();
}

inline std::string RemainTimeTextOf(const CTotalEventData&) {
    Pending("CTotalEventData::GetRemainTimeText");
    return {};
}

inline bool HasGameNotice(EVENT_GAME_TYPE) {
    Pending("CEventGameManager::GetEventGameData");  // For its IsNotice.
    return false;
}

}  // namespace HubLookup
