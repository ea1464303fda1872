#pragma once

#include "base/date_time.h"
#include "base/pointers.h"
#include "data/guild/guild_records.h"
#include "net/wire/guild_records.h"

#include <optional>
#include <string>
#include <vector>

class CUIMessageBox;
class Sprite;

/// A member of a guild, or a player asking to join one (who has no login time, no position and no points).
class CGuildMemberInfo {
public:
    CGuildMemberInfo() = default;
    explicit CGuildMemberInfo(const WSGuildMemberInfo& member);
    explicit CGuildMemberInfo(const WSGuildRequestMemberData& applicant);

    /// By position, the master first, then by guild points.
    static std::vector<Shared<CGuildMemberInfo>> ConvertList(const std::vector<WSGuildMemberInfo>& members);
    /// In the order received.
    static std::vector<Shared<CGuildMemberInfo>> ConvertList(const std::vector<WSGuildRequestMemberData>& applicants);

    TimeSpan LastConnectTimeSpan() const;
    std::string LevelNameStr() const;
    std::string LastLoginTimeStr() const;
    std::string LastAttendTimeStr() const;
    static std::string GetLastTimeStr(TimeSpan since);
    std::string GuildMemberPositionStr() const;
    bool IsMe() const;

    int FavoriteCharacterID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int FrameID = 0;
    int Level = 0;
    int GuildPoint = 0;
    int DungoenPlayCount = 0;
    int RaidPlayCount = 0;
    int64_t GuildRaidPoint = 0;
    int BattlePower = 0;
    int64_t UserUID = 0;
    std::string Name;
    std::string AttenTime;  ///< As received.
    std::string LoginTime;  ///< As received.
    GUILD_MEMBER_POSITION MemberPosition = GUILD_MEMBER_POSITION::NORMAL;
};

using GuildMembers = std::vector<Shared<CGuildMemberInfo>>;

/// One guild: the player's own, or one seen in a list. The raid values are those of the player's own guild.
class CGuildInfo {
public:
    explicit CGuildInfo(const WSGuildInfo& guild);

    /// Copies the guild's own values, and works out its level and limits from its monoliths.
    void UpdateData(const WSGuildInfo& guild);
    void InitGuildValues();
    /// The members become these, and are counted.
    void UpdateMemberDatas(const std::vector<WSGuildMemberInfo>& members);
    /// Counts the members again.
    void UpdateMemberDatas();
    /// The built ones; a type with none built gets its starting rows.
    std::vector<Row<CGuildMonolithTemplet>> GetCurrentMonolithTemplets() const;

    std::string LevelNameStr() const;
    std::string MemberCountStr() const;
    Shared<Sprite> GuildMarkIconSprite() const;
    std::string GetJoinTypeStr() const;

    // Red dots
    bool IsNotiGuildDungeonBattle() const;
    bool IsNotiGuildRaidBattle() const;
    bool GetIsEnableRaidReward() const;
    bool GetIsEnableGuildRaidBuff() const;
    bool GetIsEnableGuildBalloon() const;
    bool GetIsEnableGuildDungeonSweep(bool bCheckTicket) const;
    /// The dungeon was cleared at its top rank.
    bool GetIsEnableGuildDungeonSweep(int nDungeonID, bool bCheckTicket) const;

    /// A toast of the ranking buff, which closes after 10 s.
    Handle<CUIMessageBox> ShowRaidBuffDescPopup(bool bShowRanking,
                                                const std::vector<WSGuildRaidMemberRankingData>& rankers) const;
    /// Its first line and its description.
    std::string RaidBuffDescText(bool bShowRanking, const std::vector<WSGuildRaidMemberRankingData>& rankers) const;

    int m_nGuildUID = 0;
    int m_nMarkUID = 0;
    std::string m_GuildName;
    std::string m_GuildDescStr;
    std::string m_GuildMasterNameStr;
    std::string m_GuildNoticeStr;
    std::string m_GuildRaidNoticeStr;
    GUILD_JOIN_TYPE m_Condition{};
    std::vector<int> m_Monolith;
    int m_nMemberCount = 0;
    int m_nMedal = 0;
    int m_nGuildLevel = 0;
    int m_nGuildRaidRanking = 0;
    int m_nGuildRaidTopRanking = 0;
    int m_nCurrentGuildRaidID = 0;
    int m_nCurrentGuildPhase = 0;
    DateTime m_ReceiveBuffDateTime = DateTime::Min();
    GUILD_MEMBER_POSITION m_MyGuildPosition = GUILD_MEMBER_POSITION::NORMAL;
    GuildMembers m_MyGuildMemberList;
    GuildMembers m_GuildWaitAcceptUserList;
    int64_t m_nGuildMasterFavoriteCharacterID = 0;
    int m_nGuildMasterFrameID = 0;
    DateTime m_GuildCreateDateTime;
    std::optional<std::vector<int>> m_DailyRewardList;
    std::optional<std::vector<int>> m_PointRewardList;
    std::optional<std::vector<int>> m_KillRewardList;
    bool m_IsMainBossKillReward = false;
    int m_nDailyPlayCount = 0;
    int64_t m_nMyPoint = 0;
    int64_t m_nGuildPoint = 0;
    bool m_IsFreePlay = false;
    int m_nCurrentSubMasterCount = 0;
    int m_nMaxMemberCount = 0;
    int m_nMaxSubMasterCount = 0;
    int m_nShopLevel = 0;
    bool m_bSearchInfo = true;  ///< False for a guild that the player has applied to.
};
