#pragma once

#include "data/enums/schedule_enums.h"
#include "data/pvp/pvp_enums.h"
#include "data/record.h"

/// An arena tier. A lower `ID` is a higher tier.
struct CPVPRankTemplet {
    int ID = 0;
    RANK_METHOD_TYPE RankMethodType{};
    int Min = 0;
    int Max = 0;
    int FirstRewardID = 0;
    int SeasonRewardID = 0;
    std::string RankingIcon;
    std::vector<int> VictoryPointParseList;  ///< By the opponent's match slot, like the rewards.
    std::vector<int> VictoryRewardIDParseList;
    Symbol NameIDSymbol;
    uint8_t NickNameBlind = 0;  ///< 1 hides the opponents' nicknames.
    uint8_t DeckBlind = 0;      ///< 1 hides part of their decks.
    REFLECT(CPVPRankTemplet, ID, RankMethodType, Min, Max, FirstRewardID, SeasonRewardID, RankingIcon,
            As("VictoryPointList", VictoryPointParseList), As("VictoryRewardIDList", VictoryRewardIDParseList),
            As("Name", NameIDSymbol), NickNameBlind, DeckBlind)

    std::string Name() const { return NameIDSymbol.GetText(); }
};

/// An arena team that the computer plays.
struct CPVPArenaMemberTemplet {
    int ID = 0;
    Symbol NameIDSymbol;
    int RankID = 0;
    int BattlePower = 0;
    std::vector<int> NPCCharacterIDList;
    int FavoriteCharID = 0;
    REFLECT(CPVPArenaMemberTemplet, ID, As("Name", NameIDSymbol), RankID, BattlePower, NPCCharacterIDList,
            FavoriteCharID)
};

/// A standing match against such a team.
struct CPVPArenaTemplet {
    int ID = 0;
    int ClearDungeonID = 0;
    RESET_TYPE ResetType{};
    int ResetValue = 0;
    int FieldSkill = 0;
    int PVPArenaMemberID = 0;
    int RewardID = 0;
    int OpenScenarioID = 0;
    int ScenarioID = 0;
    REFLECT(CPVPArenaTemplet, ID, ClearDungeonID, ResetType, ResetValue, FieldSkill, PVPArenaMemberID, RewardID,
            OpenScenarioID, ScenarioID)
};

/// A league: play until `EndDateTime`, then the exchange until `ExchangeDateTime`.
struct CPVPLeagueScheduleTemplet {
    int ID = 0;
    Symbol NameIDSymbol;
    std::string Icon;
    DateTime StartDateTime;
    DateTime EndDateTime;
    DateTime ExchangeDateTime;
    std::string BannerImage;
    std::vector<std::string> BuffIDList;
    std::vector<int> BuffArenaRankList;  ///< The tiers that receive the buff.
    std::string BuffIcon;
    Symbol BuffDescSymbol;
    Symbol BuffNameSymbol;
    REFLECT(CPVPLeagueScheduleTemplet, ID, As("Name", NameIDSymbol), Icon, StartDateTime, EndDateTime, ExchangeDateTime,
            BannerImage, BuffIDList, As("BuffArenaRankID", BuffArenaRankList), BuffIcon, BuffDescSymbol, BuffNameSymbol)

    // The dates as the table writes them.
    std::string StartDate() const { return StartDateTime.ToString("G"); }
    std::string EndDate() const { return EndDateTime.ToString("G"); }
    std::string ExchangeDate() const { return ExchangeDateTime.ToString("G"); }
};

/// A tier of a league.
struct CPVPLeagueRankTemplet {
    int ID = 0;
    int LeagueID = 0;
    int Tier = 0;
    RANK_METHOD_TYPE RankMethodType{};
    int Min = 0;
    int Max = 0;
    int LeagueRewardID = 0;
    std::string RankingIcon;
    Symbol NameIDSymbol;
    REFLECT(CPVPLeagueRankTemplet, ID, LeagueID, Tier, RankMethodType, Min, Max, LeagueRewardID, RankingIcon,
            As("Name", NameIDSymbol))
};
