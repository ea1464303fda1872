#pragma once

#include "base/date_time.h"
#include "base/pointers.h"
#include "engine/scene/routine.h"
#include "features/guild/guild_info.h"

#include <string>
#include <vector>

class CAttendanceData;
class CGuildRaidBossInfo;
class CGuildRaidInfo;
struct CWebRES_GuildRaidInfo;
struct WSGuildMedal;

/// The player's guild and the guilds the player sees in lists: `CPlayer::Guild()`. A restart forgets the player's
/// guild and the first check, and keeps the rest until the next answers.
class CGuild {
public:
    void CreateGuild(const WSGuildInfo& guild);
    /// The guilds applied to become these.
    void AddWaitAcceptGuild(const std::vector<WSGuildInfo>& guilds);
    /// Moves the guild from the search list to those applied to; nothing for a guild that is not listed.
    void AddWaitAcceptGuild(int guildUID);
    void RemoveWaitAcceptGuild(int guildUID);
    /// When joining is refused again: from the time given, plus the rejoin days.
    void SetGuildJoinWaitTime(const std::string& leaveTime);
    void SetGuildNoticeInfo(const WSGuildInfo& guild);
    void SetGuildRaidInfo(const CWebRES_GuildRaidInfo& info);
    void SetGuildRaidDailyReward(int number);
    void SetGuildRaidSubBossKillReward();
    /// Asks for the season, the saved decks and the geis, and then opens the raid window.
    void OpenGuildRaid();
    void RemoveAll();

    std::string GetGuildName() const { return m_MyGuildInfo ? m_MyGuildInfo->m_GuildName : ""; }
    int GetGuildMedalCount() const { return m_MyGuildInfo ? m_MyGuildInfo->m_nMedal : 0; }
    void SetGuildMedal(const std::optional<WSGuildMedal>& medal);

    Shared<CAttendanceData> AttendanceData() const;
    bool IsEnableAttend() const;
    bool IsEnableJoin() const;
    std::string StrGuildReJoinMessage() const;
    bool IsEnableRaidSeason() const;
    static bool IsOpenGuildRaid();
    bool IsNoti() const;
    /// By position, the master first.
    GuildMembers GetToDayAttendGuildMember() const;
    /// 50 means 0.05.
    float CraftDiscountRate() const;

    /// True when it took the code.
    static bool OnError(int code);
    static void OnGuildBanCallBack();
    static void OnGuildDegradationCallBack();

    Shared<CGuildInfo> m_MyGuildInfo;  ///< Null without a guild.
    DateTime m_JoinWaitTime = DateTime::Min();
    std::vector<Shared<CGuildInfo>> m_SearchGuildInfoList;
    std::vector<Shared<CGuildInfo>> m_WaitAcceptGuildInfoList;
    Shared<CGuildRaidInfo> m_RaidInfo;             ///< Null until the season has been asked for.
    Shared<CGuildRaidBossInfo> m_KillSubBossInfo;  ///< The sub boss killed in the last battle.
    bool m_bCheckSeasonRankingReward = false;
    bool m_bExerciseDungeon = false;  ///< The raid battle being fought is a practice.
    bool m_bIsCheckFirst = false;
    std::string m_strOldMasterName;
    std::string m_strNewMasterName;

private:
    static Routine CoOpenGuildRaid();

    RoutineHandle m_CoGuildRaidInfo;
};
