#pragma once

#include "net/wire/item_records.h"
#include "net/wire/reward_records.h"
#include "net/wire/wire.h"
#include "net/wire/wire_enums.h"

/// An arena deck.
struct WSPVPDeckData {
    uint8_t Num = 0;
    int BattlePower = 0;
    std::string DeckName;               ///< Base64
    std::vector<std::string> CharList;  ///< character UIDs as decimal text, one per slot
    std::vector<uint8_t> BlindDeck;
    std::vector<WSItemData> ItemList;
    REFLECT(WSPVPDeckData, Num, BattlePower, DeckName, CharList, BlindDeck, ItemList)

    /// Whether any place holds a text at all.
    bool IsValid() const;
};

/// The player's arena record.
struct WSPVPRankingData {
    int Win = 0;
    int Lose = 0;
    int Draw = 0;
    int DefWin = 0;
    int DefLose = 0;
    int DefDraw = 0;
    int Rank = 0;
    int TierPoint = 0;
    int Tier = 0;
    int MinTier = 0;
    int MaxTier = 0;
    int PrevTier = 0;
    int TierRT = 0;
    int MinTierRT = 0;
    int MaxTierRT = 0;
    int PrevTierRT = 0;
    PVP_REWARD_TYPE PrevReward{};
    int WinStreak = 0;
    REFLECT(WSPVPRankingData, Win, Lose, Draw, DefWin, DefLose, DefDraw, Rank, TierPoint, Tier, MinTier, MaxTier,
            PrevTier, TierRT, MinTierRT, MaxTierRT, PrevTierRT, PrevReward, WinStreak)
};

/// A character of an opponent's deck.
struct WSMatchCharacterSimpleData {
    std::string CharUID;  ///< character UID as decimal text
    int CharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int Exp = 0;
    int TransStar = 0;
    REFLECT(WSMatchCharacterSimpleData, CharUID, CharID, CostumeID, FusionCharID, Exp, TransStar)
};

/// An arena opponent.
struct WSMatchData {
    std::string UserUID;   ///< account UID as decimal text
    std::string HeroName;  ///< Base64
    int FrameID = 0;
    int Tier = 0;
    int TierPoint = 0;
    int Rank = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int DefenderBattlePower = 0;
    int AttackerBattlePower = 0;
    uint8_t MatchType = 0;
    std::vector<std::string> CharList;          ///< attack deck character UIDs as decimal text
    std::vector<std::string> DefenderCharList;  ///< defence deck character UIDs as decimal text
    std::vector<WSMatchCharacterSimpleData> ExCharInfo;
    std::vector<WSMatchCharacterSimpleData> ExDefenderCharInfo;
    std::vector<uint8_t> BlindDeck;
    REFLECT(WSMatchData, UserUID, HeroName, FrameID, Tier, TierPoint, Rank, FavoriteCharID, CostumeID, FusionCharID,
            DefenderBattlePower, AttackerBattlePower, MatchType, CharList, DefenderCharList, ExCharInfo,
            ExDefenderCharInfo, BlindDeck)
};

/// One arena battle of the player.
struct WSPVPLogData {
    std::string MatchUID;  ///< battle id as text
    std::string Date;      ///< a date
    PVP_BATTLE_RESULT_TYPE BattleResultType{};
    std::string AttackerUID;  ///< account UID as decimal text
    std::string DefenderUID;  ///< account UID as decimal text
    PVP_MATCH_TYPE MatchType{};
    std::optional<WSMatchData> MatchTarget;
    int AttackerPoint = 0;
    int DefenderPoint = 0;
    int AttackerBattlePower = 0;
    int DefenderBattlePower = 0;
    uint8_t Revenge = 0;
    REFLECT(WSPVPLogData, MatchUID, Date, BattleResultType, AttackerUID, DefenderUID, MatchType, MatchTarget,
            AttackerPoint, DefenderPoint, AttackerBattlePower, DefenderBattlePower, Revenge)
};

/// A ranked player of a finished league.
struct WSPVPHonorData {
    int LeagueID = 0;
    int Rank = 0;
    std::string UserUID;   ///< account UID as decimal text
    std::string HeroName;  ///< Base64
    int Point = 0;
    int FavoriteCharID = 0;
    int FrameID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int TitleID = 0;
    REFLECT(WSPVPHonorData, LeagueID, Rank, UserUID, HeroName, Point, FavoriteCharID, FrameID, CostumeID, FusionCharID,
            TitleID)
};

/// The first-achievement reward of a tier.
struct WSTierReward {
    int Tier = 0;
    std::optional<WSRewardData> RewardList;
    REFLECT(WSTierReward, Tier, RewardList)
};

/// The player's current arena opponents.
struct WSPVPMatchData {
    std::string RefreshTime;  ///< a date
    int RefreshCount = 0;
    std::vector<WSMatchData> MatchList;
    std::vector<WSMatchCharacterSimpleData> ExCharInfo;
    REFLECT(WSPVPMatchData, RefreshTime, RefreshCount, MatchList, ExCharInfo)
};

/// A player of the arena ranking list.
struct WSPVPRankingListData {
    std::string UserUID;  ///< account UID as decimal text
    int Win = 0;
    int Lose = 0;
    int TierPoint = 0;
    int Tier = 0;
    std::string HeroName;  ///< Base64
    int BattlePower = 0;
    int Rank = 0;
    int Evolution = 0;
    int FrameID = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int ServerGroupUID = 0;
    std::vector<std::string> CharList;  ///< character UIDs as decimal text
    std::vector<WSMatchCharacterSimpleData> ExCharInfo;
    std::vector<uint8_t> BlindDeck;
    REFLECT(WSPVPRankingListData, UserUID, Win, Lose, TierPoint, Tier, HeroName, BattlePower, Rank, Evolution, FrameID,
            FavoriteCharID, CostumeID, FusionCharID, ServerGroupUID, CharList, ExCharInfo, BlindDeck)
};

/// One special arena.
struct WSPVPArenaData {
    int ArenaID = 0;
    uint8_t Play = 0;
    REFLECT(WSPVPArenaData, ArenaID, Play)
};

/// The player's league standing.
struct WSPVPLeagueData {
    int LeagueID = 0;
    int Point = 0;
    int Rank = 0;
    uint8_t Reward = 0;
    REFLECT(WSPVPLeagueData, LeagueID, Point, Rank, Reward)
};
