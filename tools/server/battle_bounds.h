#pragma once

#include "net/system_log.h"

#include <cstdint>
#include <string>
#include <vector>

class Account;
struct CDungeonTemplet;
struct WSCharacterData;
struct WSItemData;

// What the start of a battle fixes and what its finish may claim, for every mode. The server does not fight the
// battle, so it holds each report to what the team that it let in could have done with the game's own rules: the
// members that the start fixed, the shortest time in which the stage's waves fall, one flag for each of the stage's
// missions, and the damage of the team's strongest blows on every turn that the battle allows.
namespace BattleBounds {

/// Character UIDs, in the order of their places.
using Team = std::vector<int64_t>;

/// The members of a team as a start names them, empty places ("0" or "") left out: characters that the player owns,
/// none twice, at least one (unless `mayBeEmpty`, for a battle with a fixed cast) and at most `most`.
Team FixTeam(Account& account, const std::vector<std::string>& places, size_t most, SYSTEM_LOG code,
             bool mayBeEmpty = false);

/// A finish that names a team must name the one that started, in any order; a finish that names none keeps it.
void RequireSameTeam(const Team& fixed, const std::vector<std::string>& named, SYSTEM_LOG code);

/// The most that one action of the character can deal to one enemy: its attack with its equipment, through its
/// strongest skill at its level, as a critical hit on a marked enemy of a weaker element that has no defence, with
/// room for the buffs that the battle may stack on it. 0 for one that the player does not own.
int64_t StrongestBlow(Account& account, int64_t uid);
/// The same for a character of another player, such as a friend's supporter, with what it wears.
int64_t StrongestBlow(const WSCharacterData& character, const std::vector<WSItemData>& worn);

/// The battle power of the team's heroes, each with what it wears, as the game figures it.
int TeamPower(Account& account, const Team& team);

/// The most damage that the team can deal to one enemy in `turns` of its own turns: on each, every member may strike,
/// as a chain lets them. An enemy of `enemyHealth` also loses, on each turn, what the members' curses take of its
/// health, which no attack bounds.
int64_t MostDamage(Account& account, const Team& team, int64_t turns, int64_t enemyHealth = 0);

/// Refuses a negative damage and one beyond `most`.
void RequireDamageWithin(int64_t damage, int64_t most, SYSTEM_LOG code);

/// The turns that a battle with that limit of turns lasted at most, from its reported play time (in milliseconds):
/// no turn passes quicker than its shortest animation. A limit of 0 is none.
int64_t TurnsWithin(int playTimeMs, int turnLimit);

/// The turns that a battle reports, held to its limit (0 for none): at least one.
int64_t TurnsReported(int reported, int turnLimit);

/// The turn limit of a stage's group in the tables; 0 for none.
int StageTurnLimit(int dungeonID);

/// The shortest play time (in milliseconds) in which a battle of so many waves is won: each wave falls on a turn of
/// its own at the least.
int ShortestWin(int waves);

/// Refuses a won battle whose play time is shorter than the shortest win of its waves.
void RequireWinTime(int playTimeMs, int waves, SYSTEM_LOG code);

/// Refuses a list of mission flags longer than the stage's missions, or with a flag other than 0 or 1. An empty or
/// short list leaves the missions past its end unmet, and the client's list of three for a stage of fewer missions
/// passes when its extra flags are 0.
void RequireMissionFlags(const std::vector<uint8_t>& flags, size_t missions, SYSTEM_LOG code);

/// The waves of a stage: at least one.
int WavesOf(const CDungeonTemplet& dungeon);

}  // namespace BattleBounds
