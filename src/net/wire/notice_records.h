#pragma once

#include "base/ordered_map.h"
#include "net/wire/wire.h"
#include "net/wire/wire_enums.h"

/// A notice to show over the game.
struct WSNoticeData {
    int NoticeUID = 0;
    uint8_t NoticeType = 0;
    std::string Title;
    std::string Message;  ///< Base64
    int RepeatCount = 0;
    int RepeatTime = 0;
    std::string StartTime;  ///< a date
    std::string EndTime;    ///< a date
    int Language = 0;
    int LifeTime = 0;
    REFLECT(WSNoticeData, NoticeUID, NoticeType, Title, Message, RepeatCount, RepeatTime, StartTime, EndTime, Language,
            LifeTime)
};

/// A content locked by the server for a period.
struct WSContentLockData {
    int ContentLockID = 0;
    int LockType = 0;
    std::string StartTime;  ///< a date
    std::string EndTime;    ///< a date
    int Status = 0;
    REFLECT(WSContentLockData, ContentLockID, LockType, StartTime, EndTime, Status)
};

/// An opening window of the arena match.
struct WSMatchOpenData {
    int64_t MatchOpenUID = 0;
    std::string StartTime;  ///< a date
    std::string EndTime;    ///< a date
    REFLECT(WSMatchOpenData, MatchOpenUID, StartTime, EndTime)
};

/// A running event buff (a hot-time bonus).
struct WSEventBuffData {
    int EventBuffUID = 0;
    OrderedMap<int, std::string> Title;    ///< by language value; values are Base64
    OrderedMap<int, std::string> Explain;  ///< by language value; values are Base64
    std::vector<int> Type;
    uint8_t DungeonMode = 0;
    int AreaID = 0;
    int BuffType = 0;
    int16_t BuffValue = 0;
    std::string StartTime;  ///< a date
    std::string EndTime;    ///< a date
    REFLECT(WSEventBuffData, EventBuffUID, Title, Explain, Type, DungeonMode, AreaID, BuffType, BuffValue, StartTime,
            EndTime)
};

/// A content switched by the server.
struct WSContentSwitchData {
    CONTENT_SWITCH_TYPE ContentSwitchType{};
    uint8_t ContentType = 0;
    int GroupID = 0;
    REFLECT(WSContentSwitchData, ContentSwitchType, ContentType, GroupID)
};
