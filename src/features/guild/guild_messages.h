/*
 * Pairs each guild command with the answer it expects. A request names its path and answer type
 * through CWebCommand, REFLECT lists the fields that travel, and the answer's OnApply, where it
 * has one, brings the result into the model. Answers to commands that change a guild name
 * ReloadGuild as ReloadAlso; those that only read do not, and since the reload itself uses only
 * such reading commands, it cannot set off another reload. Answers built on CWebRES_GuildAnswer
 * let the guild judge an error code first, while the others go straight to the general handling.
 */
#pragma once

#include "net/message.h"
#include "net/wire/guild_records.h"
#include "net/wire/mail_records.h"

// Only a Shared to it is held here; code that reads through that pointer needs the full type.
class CGuildInfo;

// One value holds either the kind of search, a sort order or a join filter, so a request cannot
// combine, say, a sort order with a filter.
REFLECT_ENUM(GUILD_SEARCH_TYPE, int, RANDOM = 0, SEARCH = 1, LEVEL_ASC = 2, LEVEL_DESC = 3, CREATED_TIME_ASC = 4,
             CREATED_TIME_DESC = 5, DIRECT_JOIN = 6, APPROVE_JOIN = 7);

// What players type travels as Base64: names, descriptions and notices, both ways. A user id is sent in decimal.

/// The player's guild, its members and applicants, and the guilds applied to, read again as the server has them: after
/// an answer to a change of them that cannot be read.
void ReloadGuild();

/// The guild's own codes are judged before the general ones.
struct CWebRES_GuildAnswer : CWebResponseBase {
    REFLECT(CWebRES_GuildAnswer)

    bool OnError(const CWebRequestBase& request) override;
};

// Without a guild in it the answer still updates the gold and the missions, but leaves the guild
// in the model alone.
struct CWebRES_GuildCreate : CWebRES_GuildAnswer {
    // By the time the answer arrives the server may have made the change already, so an answer
    // that cannot be read must not leave the model on the old state.
    static constexpr auto ReloadAlso = &ReloadGuild;
    std::optional<WSGuildInfo> Guild;
    int64_t Asset = 0;  ///< The gold left.
    REFLECT(CWebRES_GuildCreate, Guild, Asset)

    void OnApply(const CWebRequestBase& request) override;
};

// Nothing in the struct encodes the texts: the caller fills them in already as Base64.
struct CWebREQ_GuildCreate : CWebCommand<"guild/create", CWebRES_GuildCreate> {
    std::string GuildName;
    std::string Desc;
    std::string Notice;
    int MarkUID = 0;
    int Condition = 0;  ///< A `GUILD_JOIN_TYPE`.
    REFLECT(CWebREQ_GuildCreate, GuildName, Desc, Notice, MarkUID, Condition)
};

// Built on the general base, so CGuild::OnError is not asked about its codes, unlike those of
// leaving a guild.
struct CWebRES_GuildDissolution : CWebResponseBase {
    static constexpr auto ReloadAlso = &ReloadGuild;
    // Goes to SetGuildJoinWaitTime after the player's guild has been set to null.
    std::string JoinWaitTime;
    REFLECT(CWebRES_GuildDissolution, JoinWaitTime)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildDissolution : CWebCommand<"guild/dissolution", CWebRES_GuildDissolution> {
    REFLECT(CWebREQ_GuildDissolution)
};

struct CWebRES_GuildInfo : CWebResponseBase {
    std::optional<WSGuildInfo> Guild;  ///< Absent for a player without a guild.
    // Used in the same way as the JoinWaitTime of leaving and dissolving: it sets the wait before
    // joining a guild again. It is applied whether or not the answer has a guild.
    std::string LeavedTime;
    std::optional<WSAttendanceData> Attendance;
    std::vector<WSGuildMemberInfo> MemberList;
    // Empty when there is no time to parse; the model then holds DateTime::Min().
    std::string receiveBuffTime;
    int GuildRanking = 0;
    int GuildGlobalRanking = 0;
    // Both master names arrive as Base64 and are decoded into the model even when the answer has
    // no guild.
    std::string NewGuildMaster;
    std::string OldGuildMaster;
    int64_t MyPoint = 0;
    int64_t GuildPoint = 0;
    int PlayCount = 0;
    int GuildRaidRanking = 0;
    int GuildRaidGlobalRanking = 0;
    // Only the value 1 counts as yes, and only together with a MyPoint other than 0.
    int IsRankingReward = 0;
    // The three reward lists are copied as optionals, so a list that was not sent stays distinct
    // from an empty one.
    std::optional<std::vector<int>> DailyRewardList;
    std::optional<std::vector<int>> PointRewardList;
    std::optional<std::vector<int>> KillRewardList;
    bool IsMainBossKillReward = false;
    int GuildRaidPhase = 0;
    std::optional<WSGuildRaidFreePlayData> GuildRaidFreePlayInfo;
    REFLECT(CWebRES_GuildInfo, Guild, LeavedTime, Attendance, MemberList, receiveBuffTime, GuildRanking,
            GuildGlobalRanking, NewGuildMaster, OldGuildMaster, MyPoint, GuildPoint, PlayCount, GuildRaidRanking,
            GuildRaidGlobalRanking, IsRankingReward, DailyRewardList, PointRewardList, KillRewardList,
            IsMainBossKillReward, GuildRaidPhase, GuildRaidFreePlayInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildInfo : CWebCommand<"guild/info", CWebRES_GuildInfo> {
    // OnApply replaces the members with whatever list the answer holds, so an answer without
    // members would empty the list in the model. That is why a plain request asks for them.
    bool NeedMemberList = true;
    uint8_t IsMasterChangeCheck = 1;
    REFLECT(CWebREQ_GuildInfo, NeedMemberList, IsMasterChangeCheck)
};

struct CWebRES_GuildInfoChange : CWebResponseBase {
    static constexpr auto ReloadAlso = &ReloadGuild;
    std::optional<WSGuildInfo> Guild;
    REFLECT(CWebRES_GuildInfoChange, Guild)

    void OnApply(const CWebRequestBase& request) override;
};

// No field is optional, so the request cannot mark one as unchanged: a value that the caller does
// not set goes out as 0 or empty.
struct CWebREQ_GuildInfoChange : CWebCommand<"guild/infoChange", CWebRES_GuildInfoChange> {
    int MarkUID = 0;
    GUILD_JOIN_TYPE JoinType{};
    std::string Desc;
    std::string Notice;
    std::string RaidNotice;
    REFLECT(CWebREQ_GuildInfoChange, MarkUID, JoinType, Desc, Notice, RaidNotice)
};

/// The window asks for the lists again.
struct CWebRES_GuildJoinAccept : CWebRES_GuildAnswer {
    static constexpr auto ReloadAlso = &ReloadGuild;
    REFLECT(CWebRES_GuildJoinAccept)
};

struct CWebREQ_GuildJoinAccept : CWebCommand<"guild/joinAccept", CWebRES_GuildJoinAccept> {
    std::string UserUID;
    REFLECT(CWebREQ_GuildJoinAccept, UserUID)
};

// Has no OnApply of its own: the applicant stays in m_GuildWaitAcceptUserList until the join
// request list is read again.
struct CWebRES_GuildJoinReject : CWebRES_GuildAnswer {
    static constexpr auto ReloadAlso = &ReloadGuild;
    REFLECT(CWebRES_GuildJoinReject)
};

struct CWebREQ_GuildJoinReject : CWebCommand<"guild/joinReject", CWebRES_GuildJoinReject> {
    std::string UserUID;
    REFLECT(CWebREQ_GuildJoinReject, UserUID)
};

struct CWebRES_GuildJoinRequest : CWebRES_GuildAnswer {
    static constexpr auto ReloadAlso = &ReloadGuild;
    std::optional<WSGuildInfo> Guild;  ///< Only when the player joined at once.
    REFLECT(CWebRES_GuildJoinRequest, Guild)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildJoinRequest : CWebCommand<"guild/JoinRequest", CWebRES_GuildJoinRequest> {
    // Read back by the answer's OnApply, which files the application under this id when the player
    // did not join at once.
    int GuildUID = 0;
    REFLECT(CWebREQ_GuildJoinRequest, GuildUID)
};

struct CWebRES_GuildJoinRequestCancel : CWebRES_GuildAnswer {
    static constexpr auto ReloadAlso = &ReloadGuild;
    REFLECT(CWebRES_GuildJoinRequestCancel)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildJoinRequestCancel : CWebCommand<"guild/JoinRequestCancel", CWebRES_GuildJoinRequestCancel> {
    // The answer carries no id, so OnApply takes the guild to remove from here.
    int GuildUID = 0;
    REFLECT(CWebREQ_GuildJoinRequestCancel, GuildUID)
};

// Replaces the whole list of applicants; it is dropped if the player has no guild by the time it
// arrives.
struct CWebRES_GuildJoinRequestList : CWebResponseBase {
    std::vector<WSGuildRequestMemberData> UserList;
    REFLECT(CWebRES_GuildJoinRequestList, UserList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildJoinRequestList : CWebCommand<"guild/joinRequestList", CWebRES_GuildJoinRequestList> {
    REFLECT(CWebREQ_GuildJoinRequestList)
};

struct CWebRES_GuildLeave : CWebRES_GuildAnswer {
    static constexpr auto ReloadAlso = &ReloadGuild;
    std::string JoinWaitTime;
    REFLECT(CWebRES_GuildLeave, JoinWaitTime)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildLeave : CWebCommand<"guild/leave", CWebRES_GuildLeave> {
    int64_t GuildUID = 0;
    REFLECT(CWebREQ_GuildLeave, GuildUID)
};

/// The new master's guild; the window asks for the members next.
struct CWebRES_GuildMasterSuccession : CWebRES_GuildAnswer {
    static constexpr auto ReloadAlso = &ReloadGuild;
    std::optional<WSGuildInfo> Guild;
    std::vector<WSGuildMemberInfo> MemberList;
    REFLECT(CWebRES_GuildMasterSuccession, Guild, MemberList)

    void OnApply(const CWebRequestBase& request) override;
};

// Three requests share "guild/positionChange" and differ only in the position they give.

struct CWebREQ_GuildMasterSuccession : CWebCommand<"guild/positionChange", CWebRES_GuildMasterSuccession> {
    std::string UserUID;
    // Preset, so that the caller only names the user. The three requests are not interchangeable,
    // because their answer types differ: this one brings back a guild that replaces the player's
    // own, and the other two bring back nothing.
    int MemberPosition = int(GUILD_MEMBER_POSITION::MASTER);
    REFLECT(CWebREQ_GuildMasterSuccession, UserUID, MemberPosition)
};

struct CWebRES_GuildMemberKick : CWebRES_GuildAnswer {
    static constexpr auto ReloadAlso = &ReloadGuild;
    std::vector<WSGuildMemberInfo> MemberList;
    REFLECT(CWebRES_GuildMemberKick, MemberList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildMemberKick : CWebCommand<"guild/memberKick", CWebRES_GuildMemberKick> {
    // Also read back by OnApply, which parses it to find the member to take off the list, so it
    // must be the plain decimal id.
    std::string UserUID;
    REFLECT(CWebREQ_GuildMemberKick, UserUID)
};

struct CWebRES_GuildMemberList : CWebRES_GuildAnswer {
    std::vector<WSGuildMemberInfo> MemberList;
    REFLECT(CWebRES_GuildMemberList, MemberList)

    void OnApply(const CWebRequestBase& request) override;
};

/// Of the player's guild, or 0 without one.
struct CWebREQ_GuildMemberList : CWebCommand<"guild/memberList", CWebRES_GuildMemberList> {
    // The id is taken while the request is being made: one built before the guild is known keeps
    // 0, even if the guild arrives before it is sent.
    CWebREQ_GuildMemberList();

    int GuildUID = 0;
    REFLECT(CWebREQ_GuildMemberList, GuildUID)
};

// Has no OnApply, so the member list shows the old position until the members are read again; the
// same holds for the answer to a promotion.
struct CWebRES_GuildMemberPositionDown : CWebRES_GuildAnswer {
    static constexpr auto ReloadAlso = &ReloadGuild;
    REFLECT(CWebRES_GuildMemberPositionDown)
};

struct CWebREQ_GuildMemberPositionDown : CWebCommand<"guild/positionChange", CWebRES_GuildMemberPositionDown> {
    std::string UserUID;
    int MemberPosition = int(GUILD_MEMBER_POSITION::NORMAL);
    REFLECT(CWebREQ_GuildMemberPositionDown, UserUID, MemberPosition)
};

struct CWebRES_GuildMemberPositionUp : CWebRES_GuildAnswer {
    static constexpr auto ReloadAlso = &ReloadGuild;
    REFLECT(CWebRES_GuildMemberPositionUp)
};

struct CWebREQ_GuildMemberPositionUp : CWebCommand<"guild/positionChange", CWebRES_GuildMemberPositionUp> {
    std::string UserUID;
    int MemberPosition = int(GUILD_MEMBER_POSITION::SUB_MASTER);
    REFLECT(CWebREQ_GuildMemberPositionUp, UserUID, MemberPosition)
};

// The guild is written into the existing object, which keeps its members; without a guild in the
// answer nothing changes.
struct CWebRES_GuildMonolithLevelUp : CWebRES_GuildAnswer {
    static constexpr auto ReloadAlso = &ReloadGuild;
    std::optional<WSGuildInfo> Guild;
    REFLECT(CWebRES_GuildMonolithLevelUp, Guild)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildMonolithLevelUp : CWebCommand<"guild/monolithLevelUp", CWebRES_GuildMonolithLevelUp> {
    int MonolithID = 0;
    REFLECT(CWebREQ_GuildMonolithLevelUp, MonolithID)
};

/// Only the name and the two crystal totals are taken.
struct CWebRES_GuildNameChange : CWebRES_GuildAnswer {
    static constexpr auto ReloadAlso = &ReloadGuild;
    std::optional<WSGuildInfo> Guild;
    int64_t Asset_1 = 0;  ///< Crystals.
    int64_t Asset_2 = 0;  ///< Free crystals.
    REFLECT(CWebRES_GuildNameChange, Guild, Asset_1, Asset_2)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildNameChange : CWebCommand<"guild/nameChange", CWebRES_GuildNameChange> {
    std::string GuildName;
    REFLECT(CWebREQ_GuildNameChange, GuildName)
};

/// The search list becomes the guilds that do not hide.
struct CWebRES_GuildRecommend : CWebRES_GuildAnswer {
    std::vector<WSGuildInfo> GuildList;
    REFLECT(CWebRES_GuildRecommend, GuildList)

    void OnApply(const CWebRequestBase& request) override;
};

// "guild/recommendList" serves both the recommendations and the search by name.

struct CWebREQ_GuildRecommend : CWebCommand<"guild/recommendList", CWebRES_GuildRecommend> {
    // Left unset it is RANDOM, the enum's 0.
    GUILD_SEARCH_TYPE SearchOption{};
    REFLECT(CWebREQ_GuildRecommend, SearchOption)
};

// Adds nothing to its base and so inherits OnApply: the results of a search overwrite the same
// list as the recommendations do.
struct CWebRES_GuildSearch : CWebRES_GuildRecommend {
    REFLECT(CWebRES_GuildSearch)
};

struct CWebREQ_GuildSearch : CWebCommand<"guild/recommendList", CWebRES_GuildSearch> {
    std::string GuildName;
    GUILD_SEARCH_TYPE SearchOption = GUILD_SEARCH_TYPE::SEARCH;
    REFLECT(CWebREQ_GuildSearch, GuildName, SearchOption)
};

/// A foreign guild; the model is left alone and the window reads `GuildInfo`.
struct CWebRES_GuildSearchInfo : CWebResponseBase {
    std::optional<WSGuildInfo> Guild;
    std::vector<WSGuildMemberInfo> MemberList;
    int GuildRaidRanking = 0;
    REFLECT(CWebRES_GuildSearchInfo, Guild, MemberList, GuildRaidRanking)

    Shared<CGuildInfo> GuildInfo;

    // Fills GuildInfo, which is not in REFLECT because it is built here and not received. It stays
    // null when the answer has no guild, so the window must test it first.
    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildSearchInfo : CWebCommand<"guild/searchInfo", CWebRES_GuildSearchInfo> {
    int64_t GuildUID = 0;
    REFLECT(CWebREQ_GuildSearchInfo, GuildUID)
};

// The guilds that the player has applied to; OnApply hands them to the model as one list.
struct CWebRES_GuildWaitAcceptList : CWebRES_GuildAnswer {
    std::vector<WSGuildInfo> GuildList;
    REFLECT(CWebRES_GuildWaitAcceptList, GuildList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildWaitAcceptList : CWebCommand<"guild/waitAcceptList", CWebRES_GuildWaitAcceptList> {
    REFLECT(CWebREQ_GuildWaitAcceptList)
};
