#pragma once

#include "net/wire/wire.h"

/// One chat line sent with a chat report.
struct WSChatData {
    int64_t UserUID = 0;
    std::string Chat;      ///< Base64
    std::string ChatTime;  ///< send moment as "yyyy-MM-dd HH:mm:ss"
    REFLECT(WSChatData, UserUID, Chat, ChatTime)
};

/// A chat ban of the account.
struct WSChatSanctionData {
    std::string StartTime;  ///< a date
    std::string EndTime;    ///< a date
    std::string Reason;     ///< Base64
    REFLECT(WSChatSanctionData, StartTime, EndTime, Reason)
};

/// Chat-report counters.
struct WSChatReportData {
    int16_t ChatReportDaily = 0;
    int ChatReportCount = 0;
    REFLECT(WSChatReportData, ChatReportDaily, ChatReportCount)
};
