/*
 * Declares the messages for logging in and out, loading and saving the player's tactics, presets
 * and favourites, and fetching bans, match history, rankings and honours. Update requests carry
 * the new lists and their answers carry none, so OnApply reads the lists back from the request.
 * The history, ranking and honour answers work the other way round: they touch no model, and the
 * sender reads their fields from the finished result.
 */
#pragma once

#include "features/realtime/messages/battle_server_records.h"
#include "features/realtime/messages/protocol.h"
#include "net/wire/realtime_records.h"

#include <optional>

// Logging in and out, the player's presets, and the lists that the main window shows.

struct CPvpWebResponse_PvpAuth : CPvpWebResponseBase {
    // Arrives as a notice and is treated as an error: OnNotify passes its code to the manager's
    // error handling.
    REFLECT(CPvpWebResponse_PvpAuth)

    void OnNotify() override;
};

struct CPvpWebResponse_PvpLogin : CPvpWebResponseBase {
    // Kept by the manager as LastMatchSessionID once the login has been applied.
    std::string MatchSessionID;
    std::string MatchUserUID;
    // Handed to the match model as the last match's identifier on every successful login, even
    // when it is 0.
    int64_t MatchUID = 0;
    // Sent as text and parsed only if it is not empty.
    std::string ServerTime;
    int BanLevel = 0;
    std::string BanEndTime;
    REFLECT(CPvpWebResponse_PvpLogin, MatchSessionID, MatchUserUID, MatchUID, ServerTime, BanLevel, BanEndTime)

    void OnApply(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_PvpLogin : CPvpCommand<PVP_COMMAND::PVP_LOGIN, CPvpWebResponse_PvpLogin> {
    SERVER_GROUP_UID ServerGroupUID{};
    // A 64-bit number whose path contains "UID", so the frame holds it as text.
    int64_t UserUID = 0;
    std::string SessionID;
    std::string MatchSessionID;
    int64_t MatchUID = 0;
    int Num = 0;
    REFLECT(CPvpWebRequest_PvpLogin, ServerGroupUID, UserUID, SessionID, MatchSessionID, MatchUID, Num)
};

// Means two things by the way it arrives: as an answer it only acknowledges, as a notice it
// reports that the server ended the session.
struct CPvpWebResponse_PvpLogout : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_PvpLogout)

    void OnNotify() override;
};

struct CPvpWebRequest_PvpLogout : CPvpCommand<PVP_COMMAND::PVP_LOGOUT, CPvpWebResponse_PvpLogout> {
    REFLECT(CPvpWebRequest_PvpLogout)
};

struct CPvpWebResponse_PvpUserInfo : CPvpWebResponseBase {
    // If absent, the manager receives a default record and not the previous one.
    std::optional<WSPvpMatchUserData> MatchUserData;
    std::vector<int> FavoriteCharList;
    REFLECT(CPvpWebResponse_PvpUserInfo, MatchUserData, FavoriteCharList)

    void OnApply(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_PvpUserInfo : CPvpCommand<PVP_COMMAND::PVP_USER_INFO, CPvpWebResponse_PvpUserInfo> {
    REFLECT(CPvpWebRequest_PvpUserInfo)
};

// Both lists are applied in one Init call, after which the deck update event is raised.
struct CPvpWebResponse_TacticsInfo : CPvpWebResponseBase {
    std::vector<WSPVPReaTimeTacticsDeckData> TacticsDeckList;
    std::vector<WSPVPRealTimeEquipPresetData> PresetEquipList;
    REFLECT(CPvpWebResponse_TacticsInfo, TacticsDeckList, PresetEquipList)

    void OnApply(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_TacticsInfo : CPvpCommand<PVP_COMMAND::PVP_TACTICS_INFO, CPvpWebResponse_TacticsInfo> {
    REFLECT(CPvpWebRequest_TacticsInfo)
};

// Empty on purpose of the protocol: success means that the server now holds the decks from the
// request, and OnApply stores those.
struct CPvpWebResponse_TacticsDeckUpdate : CPvpWebResponseBase {
    REFLECT(CPvpWebResponse_TacticsDeckUpdate)

    void OnApply(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_TacticsDeckUpdate
    : CPvpCommand<PVP_COMMAND::PVP_TACTICS_DECK_UPDATE, CPvpWebResponse_TacticsDeckUpdate> {
    // Should hold the complete set of decks, since InitDeck is given this list once the server
    // agrees.
    std::vector<WSPVPReaTimeTacticsDeckData> TacticsDeckList;
    REFLECT(CPvpWebRequest_TacticsDeckUpdate, TacticsDeckList)
};

struct CPvpWebResponse_PresetUpdate : CPvpWebResponseBase {
    REFLECT(CPvpWebResponse_PresetUpdate)

    void OnApply(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_PresetUpdate : CPvpCommand<PVP_COMMAND::PVP_TACTICS_PRESET_UPDATE, CPvpWebResponse_PresetUpdate> {
    // Passed to SetCharacterPreset when the answer arrives, so the request must still hold what
    // was sent.
    std::vector<WSPVPRealTimeEquipPresetData> PresetEquipList;
    REFLECT(CPvpWebRequest_PresetUpdate, PresetEquipList)
};

struct CPvpWebResponse_Favorite_Character_Update : CPvpWebResponseBase {
    REFLECT(CPvpWebResponse_Favorite_Character_Update)

    void OnApply(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_Favorite_Character_Update
    : CPvpCommand<PVP_COMMAND::PVP_FAVORITE_CHARACTER_UPDATE, CPvpWebResponse_Favorite_Character_Update> {
    // Replaces the manager's favourites after the server's confirmation, through the same setter
    // that the user info answer uses.
    std::vector<int> FavoriteCharList;
    REFLECT(CPvpWebRequest_Favorite_Character_Update, FavoriteCharList)
};

// Brings the bans of both leagues. OnApply uses the list of the current league and ignores both
// for a friendly match.
struct CPvpWebResponse_GlobalBanInfo : CPvpWebResponseBase {
    std::vector<CPVPRealtimeBanInfo> GlobalBanInfoMaster;
    std::vector<CPVPRealtimeBanInfo> GlobalBanTacticsInfo;
    REFLECT(CPvpWebResponse_GlobalBanInfo, GlobalBanInfoMaster, GlobalBanTacticsInfo)

    void OnApply(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_GlobalBanInfo : CPvpCommand<PVP_COMMAND::PVP_GLOBAL_BAN_INFO, CPvpWebResponse_GlobalBanInfo> {
    REFLECT(CPvpWebRequest_GlobalBanInfo)
};

// Answers both history commands. Applying it stores nothing, so the list has to be read from the
// request's result.
struct CPvpWebResponse_MatchHistory : CPvpAcknowledgement {
    std::vector<WSMatchHistoryData> MatchHistoryInfo;
    REFLECT(CPvpWebResponse_MatchHistory, MatchHistoryInfo)
};

struct CPvpWebRequest_MatchHistoryMaster
    : CPvpCommand<PVP_COMMAND::PVP_MATCH_HISTORY_MASTER, CPvpWebResponse_MatchHistory> {
    REFLECT(CPvpWebRequest_MatchHistoryMaster)
};

// Differs from the master league's request only in its command number, which is part of the type
// and cannot be chosen at run time.
struct CPvpWebRequest_MatchHistoryTactics
    : CPvpCommand<PVP_COMMAND::PVP_MATCH_HISTORY_TACTICS, CPvpWebResponse_MatchHistory> {
    REFLECT(CPvpWebRequest_MatchHistoryTactics)
};

struct CPvpWebResponse_RankingList : CPvpAcknowledgement {
    // Optional, so a sender must check that a ranking came at all before reading it.
    std::optional<std::vector<WSPVPRealtimeRankingData>> RankingInfo;
    REFLECT(CPvpWebResponse_RankingList, RankingInfo)
};

struct CPvpWebRequest_RankingList : CPvpCommand<PVP_COMMAND::PVP_RANKING_LIST, CPvpWebResponse_RankingList> {
    int LeagueType = 0;
    REFLECT(CPvpWebRequest_RankingList, LeagueType)

    CPvpWebRequest_RankingList() = default;
    // Explicit, so a bare number is not silently turned into a request. Declaring it removes the
    // implicit default constructor, which is why that one is spelled out above.
    explicit CPvpWebRequest_RankingList(int leagueType) : LeagueType(leagueType) {}
};

struct CPvpWebResponse_HonorList : CPvpAcknowledgement {
    // Stays in the answer for the sender to read, as the inherited OnApply is empty.
    std::vector<WSHonorInfo> HonorInfo;
    REFLECT(CPvpWebResponse_HonorList, HonorInfo)
};

struct CPvpWebRequest_HonorList : CPvpCommand<PVP_COMMAND::PVP_HONOR_LIST, CPvpWebResponse_HonorList> {
    REFLECT(CPvpWebRequest_HonorList)
};
