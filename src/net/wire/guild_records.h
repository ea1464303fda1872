#pragma once

#include "base/date_time.h"
#include "base/pointers.h"
#include "net/wire/deck_records.h"
#include "net/wire/reward_records.h"
#include "net/wire/wire.h"
#include "net/wire/wire_enums.h"

class CUIRewardInfo;

/// A guild, with the viewing member's own values.
struct WSGuildInfo {
    int GuildUID = 0;
    std::string GuildName;  ///< Base64
    int GuildLevel = 0;
    int MarkUID = 0;
    int Medal = 0;
    int MemberCount = 0;
    std::string CreatedDate;  ///< a date
    int GuildRaidID = 0;
    int GuildRaidPhase = 0;
    int GuildRanking = 0;
    int PlayCount = 0;
    int64_t MyPoint = 0;
    int64_t GuildPoint = 0;
    std::vector<int> DailyRewardList;
    std::vector<int> PointRewardList;
    std::vector<int> KillRewardList;
    std::string Notice;       ///< Base64
    std::string Description;  ///< Base64
    GUILD_JOIN_TYPE Condition{};
    std::vector<int> Monolith;
    std::string RaidNotice;  ///< Base64
    int64_t UserUID = 0;
    int Exp = 0;
    int FrameID = 0;
    int FavoriteCharID = 0;
    std::string HeroName;  ///< Base64
    int GuildRaidTopRanking = 0;
    REFLECT(WSGuildInfo, GuildUID, GuildName, GuildLevel, MarkUID, Medal, MemberCount, CreatedDate, GuildRaidID,
            GuildRaidPhase, GuildRanking, PlayCount, MyPoint, GuildPoint, DailyRewardList, PointRewardList,
            KillRewardList, Notice, Description, Condition, Monolith, RaidNotice, UserUID, Exp, FrameID, FavoriteCharID,
            HeroName, GuildRaidTopRanking)
};

/// A guild member.
struct WSGuildMemberInfo {
    int64_t UserUID = 0;
    int64_t GuildUID = 0;
    GUILD_MEMBER_POSITION MemberPosition{};
    int GuildPoint = 0;
    int DungeonPlayCount = 0;
    int RaidPlayCount = 0;
    std::string LeaveTime;  ///< a date
    std::string LoginTime;  ///< a date
    int FrameID = 0;
    int FavoriteCharID = 0;
    int Exp = 0;
    std::string HeroName;  ///< Base64
    int BattlePower = 0;
    int CostumeID = 0;
    int64_t Point = 0;
    std::string AttenTime;  ///< a date
    int FusionCharID = 0;
    REFLECT(WSGuildMemberInfo, UserUID, GuildUID, MemberPosition, GuildPoint, DungeonPlayCount, RaidPlayCount,
            LeaveTime, LoginTime, FrameID, FavoriteCharID, Exp, HeroName, BattlePower, CostumeID, Point, AttenTime,
            FusionCharID)
};

/// A player asking to join the guild.
struct WSGuildRequestMemberData {
    int64_t UserUID = 0;
    int FrameID = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int Exp = 0;
    std::string HeroName;   ///< Base64
    std::string AttenTime;  ///< a date
    std::string LoginTime;  ///< a date
    REFLECT(WSGuildRequestMemberData, UserUID, FrameID, FavoriteCharID, CostumeID, FusionCharID, Exp, HeroName,
            AttenTime, LoginTime)
};

/// The guild's current raid boss.
struct WSGuildRaidInfo {
    int RaidID = 0;
    int ID = 0;
    int Grade = 0;
    int DungeonID = 0;
    int HP = 0;
    REFLECT(WSGuildRaidInfo, RaidID, ID, Grade, DungeonID, HP)
};

/// Raid rewards taken per slot.
struct WSGuildRaidRewardData {
    int RaidID = 0;
    int Grade = 0;
    std::vector<uint8_t> RewardList;
    REFLECT(WSGuildRaidRewardData, RaidID, Grade, RewardList)
};

/// A raid reward result.
struct WSGuildRaidRewardResultInfo {
    int Grade = 0;
    int SlotIndex = 0;
    std::optional<WSRewardData> Reward;
    std::vector<Shared<CUIRewardInfo>> ResultInfoList;  ///< filled by the client
    REFLECT(WSGuildRaidRewardResultInfo, Grade, SlotIndex, Reward)
};

/// One member's raid attack.
struct WSGuildRaidHistoryData {
    int64_t GuildRaidHistoryUID = 0;
    int64_t UserUID = 0;
    int FavoriteCharID = 0;
    int Exp = 0;
    int FrameID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    std::string HeroName;  ///< Base64
    int Damage = 0;
    int Point = 0;
    int ID = 0;
    int Grade = 0;
    int SlotIndex = 0;
    int RemainHP = 0;
    int PlayTurn = 0;
    DateTime AttackTime;
    REFLECT(WSGuildRaidHistoryData, GuildRaidHistoryUID, UserUID, FavoriteCharID, Exp, FrameID, CostumeID, FusionCharID,
            HeroName, Damage, Point, ID, Grade, SlotIndex, RemainHP, PlayTurn, AttackTime)
};

/// A raid ranking result.
struct WSGuildRaidRankingdResultInfo {
    int Ranking = 0;
    std::optional<WSRewardData> Reward;
    std::vector<Shared<CUIRewardInfo>> ResultInfoList;  ///< filled by the client
    REFLECT(WSGuildRaidRankingdResultInfo, Ranking, Reward)
};

/// A guild of the raid ranking.
struct WSGuildRaidGuildRankingData {
    int Ranking = 0;
    int MarkUID = 0;
    int GuildLevel = 0;
    std::string GuildName;  ///< Base64
    int64_t Point = 0;
    int64_t GuildUID = 0;
    REFLECT(WSGuildRaidGuildRankingData, Ranking, MarkUID, GuildLevel, GuildName, Point, GuildUID)
};

/// A member of the raid ranking.
struct WSGuildRaidMemberRankingData {
    int Ranking = 0;
    int Exp = 0;
    int Damage = 0;
    int64_t Point = 0;
    std::string HeroName;  ///< Base64
    int FrameID = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int TitleID = 0;
    int64_t UserUID = 0;
    REFLECT(WSGuildRaidMemberRankingData, Ranking, Exp, Damage, Point, HeroName, FrameID, FavoriteCharID, CostumeID,
            FusionCharID, TitleID, UserUID)

    /// The model to show for the member; 0 for an unknown costume.
    int GetCharacterID() const;
};

/// A recorded raid deck.
struct WSGuildRaidSaveDeckData {
    int Damage = 0;
    int Point = 0;
    int Grade = 0;
    int GuildRaidGradeID = 0;
    int64_t GuildRaidSaveDeckUID = 0;
    int64_t GuildRaidHistoryUID = 0;
    std::vector<int> GeisList;
    std::string UpdateTime;  ///< a date
    std::vector<WSDungeonClearDeckCharAndItemData> CharAndItemList;
    REFLECT(WSGuildRaidSaveDeckData, Damage, Point, Grade, GuildRaidGradeID, GuildRaidSaveDeckUID, GuildRaidHistoryUID,
            GeisList, UpdateTime, CharAndItemList)
};

/// The guild's free-play raid state.
struct WSGuildRaidFreePlayData {
    bool IsPlay = false;
    int PlayTurn = 0;
    bool Playing = false;
    REFLECT(WSGuildRaidFreePlayData, IsPlay, PlayTurn, Playing)
};

/// The main raid boss of a guild.
struct WSGuildRaidMainBossData {
    int64_t GuildUID = 0;
    int RaidID = 0;
    uint8_t Grade = 0;
    int HP = 0;
    REFLECT(WSGuildRaidMainBossData, GuildUID, RaidID, Grade, HP)
};

/// A guild of a finished raid season.
struct WSGuildRaidHonorData {
    int SeasonID = 0;
    uint8_t Rank = 0;
    int64_t GuildUID = 0;
    std::string GuildName;  ///< Base64
    int MarkUID = 0;
    REFLECT(WSGuildRaidHonorData, SeasonID, Rank, GuildUID, GuildName, MarkUID)
};

/// The deck of one recorded raid attack.
struct WSGuildRaidHistoryDeckData {
    int64_t HistoryUID = 0;
    int BattlePower = 0;
    std::vector<int> GeisList;
    std::vector<WSDungeonClearDeckCharAndItemData> CharAndItemList;
    REFLECT(WSGuildRaidHistoryDeckData, HistoryUID, BattlePower, GeisList, CharAndItemList)
};

/// The geis chosen for one deck number.
struct WSGeisData {
    uint8_t DeckNum = 0;
    std::vector<int> GeisList;
    REFLECT(WSGeisData, DeckNum, GeisList)
};
