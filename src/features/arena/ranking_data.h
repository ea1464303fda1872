#pragma once

#include "base/pointers.h"
#include "net/wire/arena_records.h"

/// One row of the arena's rankings, of the season or of the league.
struct CPVPRankingListData {
    CPVPRankingListData() = default;
    /// The name comes in Base64 and is kept as text.
    CPVPRankingListData(const WSPVPRankingListData& row, int tab);

    int eType = 0;  ///< The tab: 0 the season, 1 the league.
    std::string UserUID;
    int Win = 0;
    int Lose = 0;
    int TierPoint = 0;  ///< The league's points on the league tab.
    int Tier = 0;
    std::string HeroName;
    int BattlePower = 0;
    int Evolution = 0;
    int Rank = 0;
    int FrameID = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int ServerGroupUID = 0;
    std::vector<std::string> CharList;
    std::vector<WSMatchCharacterSimpleData> ExCharInfo;
    std::vector<uint8_t> BlindDeck;
};

/// A ranked player of a past league, for the hall of honour.
struct CPVPHonorData {
    CPVPHonorData() = default;
    explicit CPVPHonorData(const WSPVPHonorData& record);

    int LeagueID = 0;
    int Rank = 0;
    std::string HeroName;
    int Point = 0;
    int FavoriteCharID = 0;
    int FrameID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
};

/// The rankers of one league, in the order the server sent them.
struct CPVPHonorGroup {
    int LeagueID = 0;
    std::vector<Shared<CPVPHonorData>> Rankers;

    /// By league, the latest first.
    static std::vector<Shared<CPVPHonorGroup>> Of(const std::vector<WSPVPHonorData>& records);
};
