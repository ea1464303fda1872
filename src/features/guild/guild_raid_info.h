#pragma once

#include "base/date_time.h"
#include "base/ordered_map.h"
#include "base/pointers.h"
#include "data/battle/buff_records.h"
#include "data/enums/character_enums.h"
#include "data/guild/guild_records.h"
#include "net/wire/guild_records.h"

#include <optional>
#include <string>
#include <vector>

class CCharacterData;
class CDungeonTeamBanInfo;
class Text;
struct CBuffTemplet;
struct CWebRES_GuildRaidInfo;
struct CWebRES_GuildRaidRanking;

struct CGuildRaidGuildRankingData {
    CGuildRaidGuildRankingData() = default;
    explicit CGuildRaidGuildRankingData(const WSGuildRaidGuildRankingData& row);

    int Ranking = 0;
    int GuildMarkID = 0;
    int Level = 0;
    std::string GuildName;
    int64_t Point = 0;
    int64_t GuildUID = 0;
};

struct CGuildRaidMemberRankingData {
    CGuildRaidMemberRankingData() = default;
    explicit CGuildRaidMemberRankingData(const WSGuildRaidMemberRankingData& row);

    int Ranking = 0;
    int Level = 0;
    int Damage = 0;
    int64_t Point = 0;
    std::string Name;
    int FavoriteCharacterID = 0;
    int FrameID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int64_t UserUID = 0;
};

/// The guilds honoured in one past season.
struct CGuildRaidHonorRankingData {
    int SeasonID = 0;
    std::vector<WSGuildRaidHonorData> HonorGuildList;
};

/// One of the season's three bosses.
class CGuildRaidBossInfo {
public:
    CGuildRaidBossInfo() = default;
    /// The main boss. A grade past the highest row uses that row and counts the rest as `OverGrade`.
    explicit CGuildRaidBossInfo(const WSGuildRaidMainBossData& boss);
    /// A sub boss, from its grade row.
    CGuildRaidBossInfo(int gradeID, int remainHP);

    /// 0 without a grade row.
    int ID() const { return m_GradeTemplet ? m_GradeTemplet->ID : 0; }

    Row<CGuildRaidGradeTemplet> m_GradeTemplet;
    int m_nRemainHP = 0;
    int m_nCharacterID = 0;
    int m_nCharacterLevel = 0;
    int m_nAlreadyBattleCount = 0;  ///< Members fighting it now.
    std::string m_strCharacterName;
    int Grade = 0;
    int OverGrade = 0;
    int BaseHP = 0;
    int MaxHP = 0;

private:
    void TakeCharacter(const Shared<CCharacterData>& character);
};

/// One attack of a guild member.
class CGuildRaidHistoryData {
public:
    void SetHistoryData(const WSGuildRaidHistoryData& row);
    void SetHistoryDeckData(const WSGuildRaidHistoryDeckData& deck);

    int64_t GuildRaidHistoryUID = 0;
    int64_t UserUID = 0;
    int FavoriteCharacterID = 0;
    int FrameID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int UserLevel = 0;
    std::string UserName;
    int Damage = 0;
    int Point = 0;
    int PlayTurn = 0;
    int ID = 0;  ///< The boss's grade row.
    int Grade = 0;
    int DungeonIndex = 0;
    int RemainHP = 0;
    DateTime AttackTime;
    int BattlePower = 0;
    std::vector<int> GeisList;
    std::vector<Shared<CCharacterData>> CharacterDataList;  ///< Null for an empty slot; filled when asked for.
};

/// A raid and one of its grades.
struct CGuildRaidRewardGradeData {
    int m_RaidID = 0;
    int m_Grade = 0;
};

/// The current raid season as the player sees it: `CGuild::m_RaidInfo`, replaced by each season answer.
class CGuildRaidInfo {
public:
    static constexpr int GUILD_RAID_DAILY_REWARD_TOTAL_COUNT = 2;

    explicit CGuildRaidInfo(const CWebRES_GuildRaidInfo& info);

    void SetFreePlay(const std::optional<WSGuildRaidFreePlayData>& play);
    void SetBossPlayUserCount(int gradeID, int count);
    Shared<CGuildRaidBossInfo> GetBossInfo(int gradeID) const { return m_RaidBossDic.ValueOr(gradeID); }
    std::vector<Shared<CGuildRaidBossInfo>> GetSubBossList() const;
    void SetGeisList(const std::optional<std::vector<int>>& guildGeis,
                     const std::optional<std::vector<WSGeisData>>& mine);

    /// Of the player's current deck; reading stores an empty one for a deck without.
    std::vector<int>& m_SelectGeisIDs();
    void SetSelectGeisIDs(std::vector<int> geis);

    bool IsCalcSeason() const;
    bool IsCalcEnd() const;
    bool IsMainBossPhase() const;
    int CurrentPhase() const { return IsMainBossPhase() ? 2 : 1; }
    static bool GetIsEnableRaidBattle(bool bShowReason);
    /// 0 past the third.
    int GetDailyRewardID(int index) const;
    /// The saved deck of that kind of boss at the index, by saved id.
    std::optional<WSGuildRaidSaveDeckData> GetBattleRecord(GuildRaidBossType boss, int nIndex) const;

    void SetGuildRaidHistory(const std::optional<std::vector<WSGuildRaidHistoryData>>& rows);
    void SetGuildRaidHistoryDeck(const std::optional<WSGuildRaidHistoryDeckData>& deck);
    Shared<CGuildRaidHistoryData> GetGuildRaidHistory(int64_t historyUID) const {
        return BattleHistoryDic.ValueOr(historyUID);
    }
    void SetGuildRanking(const CWebRES_GuildRaidRanking& ranking);

    /// The boss character of a sub boss's dungeon, or of the main boss at a grade.
    static Shared<CCharacterData> GetCharacterDataByDungeonID(int dungeonID);
    static Shared<CCharacterData> GetCharacterDataByDungeonID(Row<CGuildRaidGradeTemplet> grade, int overGrade);

    /// The element and class rules that the chosen geis put on a main-boss team: -1 bans, N requires N members.
    CDungeonTeamBanInfo GetGeisBanInfo();
    std::vector<Row<CBuffTemplet>> GetGeisCharacterBuffTempletList();
    std::vector<Row<CBuffTemplet>> GetGeisBossBuffTempletList();
    /// 0 for none.
    int GetBossChangeSpwanIDFromGies();
    float CalcGeisPoint();
    void SetGeisPointRateText(Handle<Text> text);
    /// "+N%" from 0 up.
    std::string GeisPointRateText();
    float GetGeisPointRate();

    int m_nSeasonID = 0;
    int64_t m_nMyPoint = 0;
    int64_t m_nGuildPoint = 0;
    std::vector<int> m_AlreayGetPointRewardIDList;
    int m_nDailyAttackCount = 0;
    std::vector<int> m_nAlreadyDailyRewardList;
    int m_nMyGuildRanking = 0;
    std::vector<int64_t> m_AlreadyBattleCharacterUIDList;
    std::vector<int> m_SubBossKillRewardList;
    bool m_IsMainBossKillReward = false;
    /// None until the rankings have been asked for once this season.
    std::optional<std::vector<CGuildRaidGuildRankingData>> m_RankingList;
    std::optional<CGuildRaidGuildRankingData> m_MyGuildRankingData;
    std::vector<CGuildRaidMemberRankingData> m_MemberRankingList;
    OrderedMap<int, CGuildRaidHonorRankingData> m_HonorRankingDic;
    /// The saved teams, once the service has listed them (an empty list is an answer too).
    std::optional<std::vector<WSGuildRaidSaveDeckData>> m_RaidSaveDeckDataList;
    std::vector<int> m_GeisList;
    Row<CGuildRaidTemplet> m_CurrentGuildRaidTemplet;
    Shared<CGuildRaidBossInfo> m_MainBoss;
    Shared<CGuildRaidBossInfo> m_SubBoss1;
    Shared<CGuildRaidBossInfo> m_SubBoss2;
    Shared<CGuildRaidBossInfo> m_SelectBoss;
    Row<CGuildRaidGradeTemplet> m_SelectMainBossGradeTemplet;
    Row<CGuildRaidGradeTemplet> m_SelectGradeTemplet;
    int64_t m_nRaidHistoryUID = 0;
    float m_TotalGeisPointRate = 0;
    OrderedMap<int, std::vector<int>> m_SelectGeisDic;
    OrderedMap<int64_t, Shared<CGuildRaidHistoryData>> BattleHistoryDic;
    OrderedMap<int, Shared<CGuildRaidBossInfo>> m_RaidBossDic;
    bool IsFreePlay = false;
    int FreePlayTurnCount = 0;

private:
    /// The geis rows of the current deck's choice, skipping ids without one.
    std::vector<Row<CGuildRaidGeisTemplet>> SelectedGeis();
    std::vector<Row<CBuffTemplet>> GeisBuffs(GUILD_RAID_GEIS_TYPE kind);
    float GeisPointRate(bool onlyWithValue);
};
