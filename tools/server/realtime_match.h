#pragma once

#include "base/date_time.h"
#include "base/json.h"
#include "base/pointers.h"
#include "data/enums/game_config_enum.h"
#include "features/realtime/messages/battle_server_records.h"
#include "features/realtime/realtime_enums.h"
#include "net/wire/battle_log_records.h"
#include "server/clock.h"
#include "server/realtime_health.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Account;
class Accounts;
class CCharacterData;

/// The value with every text of digits that the client wrote for a 64-bit member back as a number.
Json NumberUIDs(const TypeInfo& type, const Json& value);

/// A frame of the client, which writes the 64-bit numbers of its "UID" members as texts of digits.
template <class T>
T ReadFrame(std::string_view text) {
    T value;
    ReadJson(TypeOf<T>(), &value, NumberUIDs(TypeOf<T>(), Json::Parse(text)).ToString());
    return value;
}

/// A player's standing in the master league, kept by the battle server.
struct RealtimeStandingRecord {
    /// How many of a player's free bans the next draft shows.
    static constexpr size_t KeptFreeBans = 3;

    WSPvpUserPlayHistoryData Master;
    /// The player's free bans of the last ranked matches, the latest last.
    std::vector<int> FreeBans;
    WSPvpUserPlayHistoryData Tactics;
    REFLECT(RealtimeStandingRecord, Master, FreeBans, Tactics)
};

/// The player as a match shows them, with their standing.
WSPvpMatchUserData RealtimeMatchUser(Account& account);

/// The house's own player as a room lists its members.
WSPvpRealtimeUserData HouseRoomUser();

/// Moves that the match refuses answer with this code; the session goes on.
inline constexpr int IllegalMoveCode = 1003;

/// A ranked match of the master (or tactics) league between one player and the house's own player, who drafts and
/// fights by script through the same commands, or between two players of the server. The match keeps its own record
/// of the draft and of every unit's health, and decides from it whose turn it is, what may be chosen and who has won;
/// what a client claims is only checked. Each player is known by the account of their session, never by what a frame
/// names.
class ScriptedMatch {
public:
    enum class Phase { Caught, Ban, Pick, LastBan, Position, Ready, Battle, Over };

    /// The order of the draft: the first user of the catch notice picks first.
    static constexpr std::array<int, 10> PickOrder = {0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
    static constexpr int PlayerSide = 0;
    static constexpr int HouseSide = 1;
    /// The automatic choices after which the player loses by penalty, as the client counts them too.
    static constexpr int PenaltyLimit = 4;
    /// Seconds that a step is given beyond its countdown, for the client's own display and the way there.
    static constexpr int GraceSeconds = 3;
    /// Seconds that two players have to enter the game they were matched in; one who has not has lost it.
    static constexpr int EntrySeconds = 30;

    /// A friendly match is played as a ranked one but leaves the standing and the currency as they are.
    ScriptedMatch(Account& account, int64_t matchUID, bool friendly = false);
    /// A match of the master league between two players, or a friendly one of a room: the first picks first.
    ScriptedMatch(Account& first, Account& second, int64_t matchUID, bool friendly = false);
    /// A ranked match of the tactics league: the player brings a saved team of the league's preset heroes, wearing
    /// the presets chosen for them, and the house a team of its own; there is no draft. The team must have been
    /// checked (`TacticsTeamFault`).
    ScriptedMatch(Account& account, int64_t matchUID, const WSPVPReaTimeTacticsDeckData& team,
                  const std::vector<WSPVPRealTimeEquipPresetData>& presets);
    /// A player of the tactics league with the team that they bring and the presets that its heroes wear.
    struct TacticsEntry {
        Account& Player;
        const WSPVPReaTimeTacticsDeckData& Team;
        const std::vector<WSPVPRealTimeEquipPresetData>& Presets;
    };
    /// A ranked match of the tactics league between two players of the server, each with a checked team; the first
    /// is shown first.
    ScriptedMatch(const TacticsEntry& first, const TacticsEntry& second, int64_t matchUID);

    bool IsTactics() const { return m_Tactics; }
    /// Whether both sides are players of the server.
    bool IsBetweenPlayers() const { return m_BetweenPlayers; }

    /// The frames to send for one frame of a player: the answer first, then the notices that follow it, which every
    /// player of the match receives. A move that breaks the rules is answered with `IllegalMoveCode` alone and changes
    /// nothing.
    std::vector<std::string> Receive(Accounts& accounts, Account& account, PVP_COMMAND command, std::string_view text);
    /// The catch notice that opens the match.
    std::string CatchNotice();
    /// The notices of the match from that packet number on, in order: what a player who lost the connection missed.
    std::vector<std::string> NoticesFrom(int num) const;
    /// When a player has let the time of a draft step run out, the match makes the choice itself and counts it
    /// against them; at the limit that player loses by penalty. The notices that this gives, or none.
    std::vector<std::string> Expire(Accounts& accounts);
    /// That player has left the match before its end: it is lost. The notices that this gives.
    std::vector<std::string> Forfeit(Accounts& accounts, int64_t userUID);
    /// The other player of a match between two players, or 0.
    int64_t OpponentOf(int64_t userUID) const;
    /// How many steps the match has chosen for the first player.
    int Penalties() const { return m_Penalties[PlayerSide]; }

    Phase CurrentPhase() const { return m_Phase; }
    int64_t MatchUID() const { return m_MatchUID; }
    int64_t HouseUID() const { return m_BetweenPlayers ? 0 : m_Users[HouseSide].MatchUserUID; }
    /// 0 until the match is over.
    int64_t WinnerUID() const { return m_WinnerUID; }

    /// The characters that a user may bring: owned, and not of one star.
    static bool IsDraftable(const WSCharacterData& character);
    /// Whether the league's current week bans the hero, by name, element or class.
    static bool IsLeagueBanned(int characterID,
                               PVP_REALTIME_LEAGUE_TYPE league = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
    /// Why a team cannot play a tactics match, or empty when it can: four places, each a preset hero of the league
    /// that its week does not ban, none twice, and the ace one of them.
    static std::string TacticsTeamFault(const WSPVPReaTimeTacticsDeckData& team);

private:
    struct Side {
        WSPvpMatchUserData Data;
        int FreeBan = 0;
        int LastBan = 0;  ///< Taken from the other side's picks.
        std::vector<int> Picks;
        std::vector<int> Deck;
        int Ace = 0;
        bool Entered = false;
        bool Positioned = false;
        bool Ready = false;
    };

    std::vector<std::string> Answer(Accounts& accounts, int side, PVP_COMMAND command, std::string_view text);
    /// The side that the account plays; a refusal for anybody else.
    int SideOf(const Account& account) const;
    bool IsHouse(int side) const { return side == HouseSide && !m_BetweenPlayers; }
    /// Whether the side still owes the step that the match waits for.
    bool Owes(int side) const;
    void Ban(int side, int characterID);
    void Pick(int side, int characterID);
    /// The side's units are the team's preset heroes, in its order, wearing the presets chosen for them.
    void BringTacticsTeam(int side, const WSPVPReaTimeTacticsDeckData& deck,
                          const std::vector<WSPVPRealTimeEquipPresetData>& presets);
    void LastBan(int side, int characterID);
    void Position(int side, const std::vector<int>& order, int ace);
    void HouseMoves();
    void TakeTurn(const WSBattleLog& log, int64_t turnUserUID);
    void RecordHealth(const WSBattleLog& log, int64_t owner, bool turnStart);
    void Finish(Accounts& accounts, int winnerSide);
    /// Counts the finished ranked match into the standing of the side's player; what it paid them.
    int64_t Settle(Account& account, int side, bool won);
    /// The record of the finished match that the league keeps for the side's player, with their change of points.
    WSMatchHistoryData History(Account& account, int side, int pointChange) const;
    void Arm(GAME_CONFIG cooldown);
    void ChooseFor(int side);
    /// One of them, by the match's own draw; a refusal when there is none.
    static int Any(const std::vector<int>& ids);
    /// The side's picks that the other side's last ban may take: all but the guarded one.
    std::vector<int> LastBanTargets(int side) const;

    int SideOfCharacter(int64_t charUID) const;
    /// The unit as the game's battle fields it, with the stats that its health and blows come from.
    Shared<CCharacterData> BattleUnit(int side, const WSCharacterData& character) const;
    const WSCharacterData* Character(int side, int characterID) const;
    bool IsTaken(int characterID) const;
    /// Whether the hero would make a pair that may not stand in one team with the side's picks.
    bool IsIncompatible(int side, int characterID) const;
    int64_t HouseTarget() const;
    std::vector<int> Free(int side) const;
    /// What a free ban may take of the side's heroes.
    std::vector<int> Bannable(int side) const;

    template <class Notice>
    void Notify(Notice notice, PVP_COMMAND command);

    int64_t m_MatchUID = 0;
    DateTime m_Started = ServerClock::Now();
    bool m_Friendly = false;
    bool m_Tactics = false;
    bool m_BetweenPlayers = false;
    /// The teams of a tactics match as the game enter notice shows them.
    std::vector<WSPVPRealTimeTacticsMatchUserData> m_TacticsTeams;
    int m_Num = 0;
    /// Every notice of the match, by its packet number less one.
    std::vector<std::string> m_Told;
    Phase m_Phase = Phase::Caught;
    std::array<WSPvpUserBaseData, 2> m_Users;
    std::array<Side, 2> m_Sides;
    int m_PickIndex = 0;
    int m_TurnIndex = 0;
    int m_ResultTurn = -1;    ///< The last turn whose result has been told.
    int64_t m_Acting = 0;     ///< The unit whose turn it is, until its skill is told.
    int64_t m_TurnOwner = 0;  ///< The unit whose turn it is, until the next turn.
    /// The skill that the house told its unit to use this turn, whose blow the turn's result must show.
    std::optional<SKILL_TYPE> m_HouseSkill;
    RealtimeHealth m_Health;
    int64_t m_WinnerUID = 0;
    std::vector<std::string> m_Out;
    std::optional<DateTime> m_Deadline;  ///< Of the step that a player has to make; none while the house acts.
    std::array<int, 2> m_Penalties{};
};
