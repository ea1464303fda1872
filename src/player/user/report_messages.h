/*
 * Declares the messages that report chat lines or a ranking user. Chat reports send the lines
 * themselves with a reason and a channel, while ranking reports name the user by UID, server group
 * and place in the rankings.
 */
#pragma once

#include "net/message.h"
#include "net/web_socket_manager.h"
#include "net/wire/chat_records.h"
#include "net/wire/wire_enums.h"

REFLECT_ENUM(CHAT_REPORT_TYPE, int, CUSS, SPAM, BAD_NICKNAME, ETC)

struct CWebRES_ChatReport : CWebResponseBase {
    // The server counts the day's reports.
    static constexpr bool ReloadWhenUnreadable = true;
    REFLECT(CWebRES_ChatReport)
};

struct CWebREQ_ChatReport : CWebCommand<"chat/report", CWebRES_ChatReport> {
    std::vector<WSChatData> ChatList;  ///< At most 15 lines, the newest first.
    CHAT_REPORT_TYPE ReportType{};
    CHAT_TYPE ChannelType{};
    REFLECT(CWebREQ_ChatReport, ChatList, ReportType, ChannelType)
};

struct CWebRES_ReportRankingUser : CWebResponseBase {
    // The answer brings no fields of its own, so `OnApply` has only the request and the player's
    // state to work from.
    REFLECT(CWebRES_ReportRankingUser)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ReportRankingUser : CWebCommand<"report/reportRankingUser", CWebRES_ReportRankingUser> {
    int64_t ReportedUserUID = 0;
    SERVER_GROUP_UID TargetServerGroupUID{};
    int DungeonMode = 0;
    int GroupID = 0;  ///< The world boss, or the singularity's boss group.
    REFLECT(CWebREQ_ReportRankingUser, ReportedUserUID, TargetServerGroupUID, DungeonMode, GroupID)
};
