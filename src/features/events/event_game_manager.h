#pragma once

#include "base/ordered_map.h"
#include "base/pointers.h"
#include "features/events/event_game_data.h"
#include "foundation/singleton.h"

#include <vector>

struct CWebRES_EventInfo;
struct WSEventGamePointData;

/// One state record for each event mini-game that runs now, rebuilt whole by every event information.
class CEventGameManager : public Singleton<CEventGameManager> {
public:
    void SetEventGame(const CWebRES_EventInfo& info);

    Shared<CEventGameData> GetEventGameData(EVENT_GAME_TYPE type) const;

    /// The record of that type if it is a `T`, else null.
    template <class T>
    Shared<T> GetEventGameData(EVENT_GAME_TYPE type) const {
        return GetEventGameData(type).template As<T>();
    }
    /// True with the record in `record` when the type's record is a `T`; else false with null there.
    template <class T>
    bool GetEventGameData(EVENT_GAME_TYPE type, Shared<T>& record) const {
        record = GetEventGameData<T>(type);
        return record != nullptr;
    }

    bool CheckPlayableGames() const;
    /// In the order in which they were made.
    std::vector<Shared<CEventGameData>> GetPlayableEventGameList() const;
    /// 0 without a record.
    int GetEventGamePoint(EVENT_GAME_TYPE type) const;
    /// Records of types that are not held are skipped.
    void SetEventGamePoint(const std::vector<WSEventGamePointData>& points);

    static std::string GetPointName(EVENT_GAME_TYPE type);
    static std::string GetPointDesc(EVENT_GAME_TYPE type);

    void Release() { m_EventGameDic.clear(); }
    /// A second record of one type is refused.
    void SetTestData(EVENT_GAME_TYPE type, Shared<CEventGameData> record);

private:
    OrderedMap<EVENT_GAME_TYPE, Shared<CEventGameData>> m_EventGameDic;
};
