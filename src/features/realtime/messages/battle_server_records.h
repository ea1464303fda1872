/*
 * Describes users, rooms, finished matches and season winners in the form the battle server sends
 * them, with the fields of each record listed in its REFLECT line. A user record holds one league
 * record for master and one for tactics, and its accessors let CurrentLeagueData choose between
 * them. That choice comes from the league entered in the realtime manager and is then kept in the
 * record, so it matters when a record is first read. Ranking rows have no league record of their
 * own and borrow its placement rule through a temporary one.
 */
#pragma once

#include "base/date_time.h"
#include "data/pvp/pvp_enums.h"
#include "features/realtime/realtime_enums.h"
#include "net/wire/character_records.h"
#include "net/wire/item_records.h"
#include "net/wire/realtime_records.h"
#include "net/wire/reward_records.h"
#include "net/wire/wire_enums.h"

/// A character that nobody in the league may pick.
struct CPVPRealtimeBanInfo {
    int CharID = 0;
    int BanReasonType = 0;
    REFLECT(CPVPRealtimeBanInfo, CharID, BanReasonType)

    int CharacterID() const { return CharID; }
    int ReasonID() const { return BanReasonType; }
    // Builds the text key from the number, so 3 looks up SYS_PVP_REALTIME_BAN_REASON_3. A number
    // below 1 gives an empty string without a lookup.
    std::string GetReasonText() const;
};

/// A user's record in one league.
struct WSPvpUserPlayHistoryData {
    // At 0, IsPlacement is true whatever the wins and losses say. Otherwise the record is in
    // placement while Win + Lose is below the manager's count: if that count is 10, then 6 wins
    // and 3 losses still are, and one more game ends it. Without a manager the count is 0.
    int Rank = 0;
    int Tier = 0;
    int TierPoint = 0;
    float MMRPoint = 0;
    int Win = 0;
    int Lose = 0;
    int WeekPlay = 0;
    REFLECT(WSPvpUserPlayHistoryData, Rank, Tier, TierPoint, MMRPoint, Win, Lose, WeekPlay)

    bool IsPlacement() const;
    /// A record of its own, for a user record that must not follow later answers.
    WSPvpUserPlayHistoryData DeepCopy() const { return *this; }
};

/// A user as the battle server describes it.
struct WSPvpUserBaseData {
    int64_t MatchUserUID = 0;
    int64_t UserUID = 0;
    SERVER_GROUP_UID ServerGroupUID{};
    std::string HeroName;  ///< Base64
    int FrameID = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int BattlePower = 0;
    int ArchiveCompleteCount = 0;
    // CurrentLeagueData points at this member or the next one, so its result must not outlive the
    // record. A copy of the record takes the settled league with it.
    WSPvpUserPlayHistoryData RankDataMaster;
    WSPvpUserPlayHistoryData RankDataTactics;
    REFLECT(WSPvpUserBaseData, MatchUserUID, UserUID, ServerGroupUID, HeroName, FrameID, FavoriteCharID, CostumeID,
            FusionCharID, BattlePower, ArchiveCompleteCount, RankDataMaster, RankDataTactics)

    /// Of the league that had been entered when this first had an answer; null without one.
    const WSPvpUserPlayHistoryData* CurrentLeagueData() const;
    // Like the accessors below, gives 0 when no league is settled, so a 0 can mean no league or a
    // real 0 in the record. The first call after a league has been entered settles it for all of
    // them.
    int Rank() const { return CurrentLeagueData() ? CurrentLeagueData()->Rank : 0; }
    int Tier() const { return CurrentLeagueData() ? CurrentLeagueData()->Tier : 0; }
    int TierPoint() const { return CurrentLeagueData() ? CurrentLeagueData()->TierPoint : 0; }
    float MMRPoint() const { return CurrentLeagueData() ? CurrentLeagueData()->MMRPoint : 0; }
    int Win() const { return CurrentLeagueData() ? CurrentLeagueData()->Win : 0; }
    int Lose() const { return CurrentLeagueData() ? CurrentLeagueData()->Lose : 0; }
    int WeekPlay() const { return CurrentLeagueData() ? CurrentLeagueData()->WeekPlay : 0; }

    /// Not on the wire: the league whose record `CurrentLeagueData` settled on.
    mutable PVP_REALTIME_LEAGUE_TYPE m_CurrentLeagueData{};
};

// Adds no field, so copying one into a WSPvpUserBaseData loses nothing.
struct WSPvpRealtimeUserData : WSPvpUserBaseData {
    REFLECT(WSPvpRealtimeUserData)
};

/// All that a battle needs of one user.
struct WSPvpMatchUserData {
    WSPvpRealtimeUserData UserData;
    std::vector<WSItemData> ItemList;
    std::vector<WSCharacterData> CharList;
    std::vector<WSGiftData> GiftList;
    std::vector<int> FacilityList;
    std::vector<WSSynchroData> SynchroList;
    std::vector<int> BanPickCharList;
    std::vector<WSItemPresetData> ItemPresetList;
    std::vector<WSItemPresetOrderData> ItemPresetOrderList;
    REFLECT(WSPvpMatchUserData, UserData, ItemList, CharList, GiftList, FacilityList, SynchroList, BanPickCharList,
            ItemPresetList, ItemPresetOrderList)
};

/// A user of the tactics league with the equipment presets of its characters.
struct WSPvpMatchTacticsUserData {
    WSPvpRealtimeUserData UserData;
    // Presets, not the plain items that WSPvpMatchUserData keeps under the same name.
    std::vector<WSPVPRealTimeEquipPresetData> ItemList;
    REFLECT(WSPvpMatchTacticsUserData, UserData, ItemList)
};

/// A row of the ranking list.
struct WSPVPRealtimeRankingData {
    int64_t MatchUserUID = 0;
    int64_t UserUID = 0;
    SERVER_GROUP_UID ServerGroupUID{};
    std::string HeroName;  ///< Base64
    std::string HeroNameDecoded;
    int FrameID = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int BattlePower = 0;
    // IsPlacement copies this with Win and Lose into a temporary league record, so a row and a
    // user record follow one rule.
    int Rank = 0;
    int Tier = 0;
    int TierPoint = 0;
    int Win = 0;
    int Lose = 0;
    REFLECT(WSPVPRealtimeRankingData, MatchUserUID, UserUID, ServerGroupUID, HeroName, HeroNameDecoded, FrameID,
            FavoriteCharID, CostumeID, FusionCharID, BattlePower, Rank, Tier, TierPoint, Win, Lose)

    bool IsPlacement() const { return WSPvpUserPlayHistoryData{.Rank = Rank, .Win = Win, .Lose = Lose}.IsPlacement(); }
};

// An entry of a finished match's ban and pick lists. The live draft notices send bare character
// ids instead.
struct WSPvpChar {
    int CharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    REFLECT(WSPvpChar, CharID, CostumeID, FusionCharID)
};

/// One user in a finished match.
struct WSPvpHistoryInfo {
    int64_t MatchUserUID = 0;
    std::string HeroName;
    int FrameID = 0;
    int CostumeID = 0;
    // The league values are stored flat here, so reading them does not depend on the league that
    // has been entered.
    int Rank = 0;
    int Tier = 0;
    int TierPoint = 0;
    float MMRPoint = 0;
    int BattlePower = 0;
    SERVER_GROUP_UID ServerGroupUID{};
    int FavoriteCharID = 0;
    int FusionCharID = 0;
    int VarPoint = 0;
    std::vector<WSPvpChar> BanCharList;
    std::vector<WSPvpChar> PickCharList;
    int AceCharID = 0;
    REFLECT(WSPvpHistoryInfo, MatchUserUID, HeroName, FrameID, CostumeID, Rank, Tier, TierPoint, MMRPoint, BattlePower,
            ServerGroupUID, FavoriteCharID, FusionCharID, VarPoint, BanCharList, PickCharList, AceCharID)
};

struct WSMatchHistoryData {
    int64_t MatchUID = 0;
    int64_t MatchUserUID_A = 0;
    int64_t MatchUserUID_B = 0;
    // Test this and Info_B before use, since either can be empty while the ids above are set.
    std::optional<WSPvpHistoryInfo> Info_A;
    std::optional<WSPvpHistoryInfo> Info_B;
    int64_t WinnerUID = 0;
    DateTime CreateTime;
    DateTime EndTime;
    REFLECT(WSMatchHistoryData, MatchUID, MatchUserUID_A, MatchUserUID_B, Info_A, Info_B, WinnerUID, CreateTime,
            EndTime)
};

/// The best three of a season.
struct WSHonorInfo {
    int SeasonID = 0;
    // Each place can be empty on its own.
    std::optional<WSPvpRealtimeUserData> Rank1;
    std::optional<WSPvpRealtimeUserData> Rank2;
    std::optional<WSPvpRealtimeUserData> Rank3;
    REFLECT(WSHonorInfo, SeasonID, Rank1, Rank2, Rank3)
};

// RewardPoint is a difference and not a new total: with a balance of 500, a value of 20 makes it
// 520.
struct WSPvpNotiReward {
    int64_t MatchUserUID = 0;
    int64_t RewardPoint = 0;
    REFLECT(WSPvpNotiReward, MatchUserUID, RewardPoint)
};

struct WSPvpRoomData {
    int64_t MatchUID = 0;
    ROOM_STATUS Status{};
    std::string Name;  ///< Base64
    std::string Password;
    bool Private = false;
    MATCH_TYPE MatchType{};
    MATCH_RULE MatchRule{};
    int MemberCount = 0;
    int MaxUser = 0;
    // Text, unlike the times of WSMatchHistoryData, so it must be parsed before it can be compared
    // as a time.
    std::string CreateTime;
    REFLECT(WSPvpRoomData, MatchUID, Status, Name, Password, Private, MatchType, MatchRule, MemberCount, MaxUser,
            CreateTime)
};

/// The user in one of a room's two battle slots.
struct WSPvpMatchReadyUser {
    int64_t MatchUserUID = 0;
    bool Ready = false;
    REFLECT(WSPvpMatchReadyUser, MatchUserUID, Ready)
};
