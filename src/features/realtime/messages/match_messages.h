/*
 * Carries a realtime match from waiting for an opponent through the draft and the turns to the
 * result. A request names its command and its answer type through CPvpCommand, and most answers
 * only acknowledge it. What changes the match is mainly the notices, which the shared base passes
 * to their Apply together with the current match. The three requests of a turn share an answer
 * base that ends the pending action, and errors that come after the end of a match are filtered in
 * one place.
 */
#pragma once

#include "data/battle/skill_enums.h"
#include "features/realtime/messages/battle_server_records.h"
#include "features/realtime/messages/protocol.h"
#include "net/wire/battle_log_records.h"
#include "net/wire/realtime_records.h"

// A declaration is enough here because the notices take the match by reference; their bodies need
// the full type.
class CPvpRealtimeMatch;

// Matching, the draft and the battle. The lists of the draft's notices have an entry for each user, in the order of
// the catch notice.

/// Its packet number is recorded once it has been applied.
struct CPvpMatchNotice : CPvpWebResponseBase {
    // Final, so that no notice can skip recording its number. A notice puts its own work in Apply.
    void OnNotify() final;
    virtual void Apply(CPvpRealtimeMatch& match) = 0;
};

/// Its error no longer matters once the match has ended.
struct CPvpInMatchAnswer : CPvpAcknowledgement {
    // Hands the error to the base only while a match is running and no give-up has been accepted.
    // If a turn is refused after the give-up was accepted, the error is dropped.
    void OnError(const CPvpWebRequestBase& request) override;
};

/// Acknowledges one of the three requests of a turn.
struct CPvpTurnAnswer : CPvpInMatchAnswer {
    // An answer that overrides this must call it as well, or the match is not told that the action
    // has ended.
    void OnApply(const CPvpWebRequestBase& request) override;
};

// Says nothing about an opponent; the catch notice brings that later.
struct CPvpWebResponse_RegisterMatchWait : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_RegisterMatchWait)
};

struct CPvpWebRequest_RegisterMatchWait
    : CPvpCommand<PVP_COMMAND::PVP_REGISTER_MATCH_WAIT, CPvpWebResponse_RegisterMatchWait> {
    int64_t MatchUserUID = 0;
    PVP_REALTIME_LEAGUE_TYPE LeagueType{};
    REFLECT(CPvpWebRequest_RegisterMatchWait, MatchUserUID, LeagueType)
};

struct CPvpWebResponse_UnRegisterMatchWait : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_UnRegisterMatchWait)
};

// Names neither user nor league, unlike the request that registers the wait.
struct CPvpWebRequest_UnRegisterMatchWait
    : CPvpCommand<PVP_COMMAND::PVP_UNREGISTER_MATCH_WAIT, CPvpWebResponse_UnRegisterMatchWait> {
    REFLECT(CPvpWebRequest_UnRegisterMatchWait)
};

struct CPvpWebResponse_NotiMatchCatch : CPvpMatchNotice {
    // Base records without items or characters, which come with the game enter notice.
    std::vector<WSPvpUserBaseData> UserList;
    int64_t MatchUID = 0;
    REFLECT(CPvpWebResponse_NotiMatchCatch, UserList, MatchUID)

    void Apply(CPvpRealtimeMatch& match) override;
};

struct CPvpWebResponse_GameEnter : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_GameEnter)
};

// The enter request and those of the draft pass CPvpInMatchRequest as a third argument. The ready,
// turn, give-up and result requests go without it.
struct CPvpWebRequest_GameEnter
    : CPvpCommand<PVP_COMMAND::PVP_GAME_ENTER, CPvpWebResponse_GameEnter, CPvpInMatchRequest> {
    REFLECT(CPvpWebRequest_GameEnter)
};

struct CPvpWebResponse_NotiGameEnter : CPvpMatchNotice {
    int Seed = 0;
    // Full user data, while the list below has its own record type for tactics matches.
    // SetGameEnter receives the whole notice and so has both at hand.
    std::vector<WSPvpMatchUserData> MatchUserList;
    std::vector<WSPVPRealTimeTacticsMatchUserData> TacticsMatchUserList;
    REFLECT(CPvpWebResponse_NotiGameEnter, Seed, MatchUserList, TacticsMatchUserList)

    void Apply(CPvpRealtimeMatch& match) override;
};

struct CPvpWebResponse_BanCharacter : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_BanCharacter)
};

struct CPvpWebRequest_BanCharacter
    : CPvpCommand<PVP_COMMAND::PVP_BAN_CHARACTER, CPvpWebResponse_BanCharacter, CPvpInMatchRequest> {
    std::vector<int> CharList;
    REFLECT(CPvpWebRequest_BanCharacter, CharList)

    CPvpWebRequest_BanCharacter() = default;
    // Wraps one id in the list that is sent, so 101 gives {101}. Being explicit, it keeps a bare
    // number from turning into a request unnoticed.
    explicit CPvpWebRequest_BanCharacter(int characterID) : CharList{characterID} {}
};

struct CPvpWebResponse_NotiBanCharacter : CPvpMatchNotice {
    // The outer index is the user and the inner list holds that user's bans: {{101}, {205}} bans
    // 101 for the first and 205 for the second.
    std::vector<std::vector<int>> BanCharList;
    REFLECT(CPvpWebResponse_NotiBanCharacter, BanCharList)

    void Apply(CPvpRealtimeMatch& match) override;
};

struct CPvpWebResponse_PickCharacter : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_PickCharacter)
};

struct CPvpWebRequest_PickCharacter
    : CPvpCommand<PVP_COMMAND::PVP_PICK_CHARACTER, CPvpWebResponse_PickCharacter, CPvpInMatchRequest> {
    std::vector<int> CharList;
    REFLECT(CPvpWebRequest_PickCharacter, CharList)

    CPvpWebRequest_PickCharacter() = default;
    explicit CPvpWebRequest_PickCharacter(int characterID) : CharList{characterID} {}
};

struct CPvpWebResponse_NotiPickCharacter : CPvpMatchNotice {
    // Belongs to the turn that follows, not to the user who has just picked.
    int64_t NextOrderUID = 0;
    int NextStep = 0;
    // Plain ids from a single pick, not one entry for each user as in the other draft notices. The
    // picker is not named, so the match must take the pick before its order moves on.
    std::vector<int> CharList;
    REFLECT(CPvpWebResponse_NotiPickCharacter, NextOrderUID, NextStep, CharList)

    void Apply(CPvpRealtimeMatch& match) override;
};

struct CPvpWebResponse_NotiPickCharacterComplete : CPvpMatchNotice {
    std::vector<std::vector<int>> PickCharList;
    REFLECT(CPvpWebResponse_NotiPickCharacterComplete, PickCharList)

    void Apply(CPvpRealtimeMatch& match) override;
};

struct CPvpWebResponse_LastBanCharacter : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_LastBanCharacter)
};

struct CPvpWebRequest_LastBanCharacter
    : CPvpCommand<PVP_COMMAND::PVP_LAST_BAN_CHARACTER, CPvpWebResponse_LastBanCharacter, CPvpInMatchRequest> {
    std::vector<int> CharList;
    REFLECT(CPvpWebRequest_LastBanCharacter, CharList)

    CPvpWebRequest_LastBanCharacter() = default;
    explicit CPvpWebRequest_LastBanCharacter(int characterID) : CharList{characterID} {}
};

struct CPvpWebResponse_NotiLastBanCharacter : CPvpMatchNotice {
    // Applied only as far as BanCharList reaches: with two pick lists and one ban list, only the
    // first side changes.
    std::vector<std::vector<int>> PickCharList;
    std::vector<std::vector<int>> BanCharList;
    REFLECT(CPvpWebResponse_NotiLastBanCharacter, PickCharList, BanCharList)

    void Apply(CPvpRealtimeMatch& match) override;
};

struct CPvpWebResponse_DeckPosition : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_DeckPosition)
};

struct CPvpWebRequest_DeckPosition
    : CPvpCommand<PVP_COMMAND::PVP_DECK_POSITION, CPvpWebResponse_DeckPosition, CPvpInMatchRequest> {
    std::vector<int> CharList;
    int AceCharID = 0;
    REFLECT(CPvpWebRequest_DeckPosition, CharList, AceCharID)

    CPvpWebRequest_DeckPosition() = default;
    // Takes the list by value and moves it in, so a temporary is not copied. AceCharID stays 0
    // until the caller sets it.
    explicit CPvpWebRequest_DeckPosition(std::vector<int> charList) : CharList(std::move(charList)) {}
};

struct CPvpWebResponse_NotiDeckPosition : CPvpMatchNotice {
    std::vector<std::vector<int>> PickCharList;
    // One id for each user. PickCharList sets how many sides are handled, so an entry beyond its
    // end is not read.
    std::vector<int> AceCharList;
    REFLECT(CPvpWebResponse_NotiDeckPosition, PickCharList, AceCharList)

    void Apply(CPvpRealtimeMatch& match) override;
};

// Unlike the draft answers, this one goes through the error filter for a match that has ended.
struct CPvpWebResponse_GameReady : CPvpInMatchAnswer {
    REFLECT(CPvpWebResponse_GameReady)
};

struct CPvpWebRequest_GameReady : CPvpCommand<PVP_COMMAND::PVP_GAME_READY, CPvpWebResponse_GameReady> {
    int BattlePower = 0;
    REFLECT(CPvpWebRequest_GameReady, BattlePower)
};

struct CPvpWebResponse_NotiGameReady : CPvpMatchNotice {
    REFLECT(CPvpWebResponse_NotiGameReady)

    void Apply(CPvpRealtimeMatch& match) override;
};

struct CPvpWebResponse_Result : CPvpAcknowledgement {
    REFLECT(CPvpWebResponse_Result)
};

// Reports the winner as this client sees it. The result and the rewards that get applied come from
// CPvpWebResponse_NotiResult.
struct CPvpWebRequest_Result : CPvpCommand<PVP_COMMAND::PVP_RESULT, CPvpWebResponse_Result> {
    int64_t WinnerUID = 0;
    REFLECT(CPvpWebRequest_Result, WinnerUID)
};

struct CPvpWebResponse_NotiResult : CPvpMatchNotice {
    int64_t WinnerUID = 0;
    std::vector<WSPvpRealtimeUserData> UserList;
    // May hold entries for other users too; only the one with the player's own id is added to the
    // balance.
    std::vector<WSPvpNotiReward> Reward;
    REFLECT(CPvpWebResponse_NotiResult, WinnerUID, UserList, Reward)

    void Apply(CPvpRealtimeMatch& match) override;
};

// Derives from the response base directly, so an error of the give-up itself does not pass through
// the filter of CPvpInMatchAnswer.
struct CPvpWebResponse_GiveUp : CPvpWebResponseBase {
    REFLECT(CPvpWebResponse_GiveUp)

    void OnApply(const CPvpWebRequestBase& request) override;
};

struct CPvpWebRequest_GiveUp : CPvpCommand<PVP_COMMAND::PVP_GAME_GIVEUP, CPvpWebResponse_GiveUp> {
    bool IsPenalty = false;
    REFLECT(CPvpWebRequest_GiveUp, IsPenalty)
};

struct CPvpWebResponse_NotiGiveUp : CPvpMatchNotice {
    // The user who gave up, who need not be the local player.
    int64_t MatchUserUID = 0;
    bool IsPenalty = false;
    REFLECT(CPvpWebResponse_NotiGiveUp, MatchUserUID, IsPenalty)

    void Apply(CPvpRealtimeMatch& match) override;
};

struct CPvpWebResponse_SkillTurn : CPvpTurnAnswer {
    REFLECT(CPvpWebResponse_SkillTurn)
};

struct CPvpWebRequest_SkillTurn : CPvpCommand<PVP_COMMAND::PVP_SKILL_TURN, CPvpWebResponse_SkillTurn> {
    // Each of the three turn requests carries a log, but their notices do not, so a client hears
    // of a turn only through ids, the turn index and the skill type.
    WSBattleLog BattleLog;
    int64_t MatchUserUID = 0;
    REFLECT(CPvpWebRequest_SkillTurn, BattleLog, MatchUserUID)
};

struct CPvpWebResponse_NotiSkillTurn : CPvpMatchNotice {
    int64_t MatchUserUID = 0;
    int TurnIndex = 0;
    REFLECT(CPvpWebResponse_NotiSkillTurn, MatchUserUID, TurnIndex)

    void Apply(CPvpRealtimeMatch& match) override;
};

struct CPvpWebResponse_UseSkill : CPvpTurnAnswer {
    REFLECT(CPvpWebResponse_UseSkill)
};

struct CPvpWebRequest_UseSkill : CPvpCommand<PVP_COMMAND::PVP_USE_SKILL, CPvpWebResponse_UseSkill> {
    int64_t SrcCharUID = 0;
    SKILL_TYPE SkillType{};
    int64_t TgtCharUID = 0;
    WSBattleLog BattleLog;
    REFLECT(CPvpWebRequest_UseSkill, SrcCharUID, SkillType, TgtCharUID, BattleLog)
};

// Copied whole into the use-skill event, so a field added here reaches its listeners too.
struct CPvpWebResponse_NotiUseSkill : CPvpMatchNotice {
    int64_t SrcCharUID = 0;
    SKILL_TYPE SkillType{};
    int64_t TgtCharUID = 0;
    REFLECT(CPvpWebResponse_NotiUseSkill, SrcCharUID, SkillType, TgtCharUID)

    void Apply(CPvpRealtimeMatch& match) override;
};

struct CPvpWebResponse_SkillResult : CPvpTurnAnswer {
    REFLECT(CPvpWebResponse_SkillResult)
};

struct CPvpWebRequest_SkillResult : CPvpCommand<PVP_COMMAND::PVP_SKILL_RESULT, CPvpWebResponse_SkillResult> {
    WSBattleLog BattleLog;
    REFLECT(CPvpWebRequest_SkillResult, BattleLog)
};

// Has no fields: its arrival alone makes the match take the skill as resolved and tells the
// listeners.
struct CPvpWebResponse_NotiSkillResult : CPvpMatchNotice {
    REFLECT(CPvpWebResponse_NotiSkillResult)

    void Apply(CPvpRealtimeMatch& match) override;
};
