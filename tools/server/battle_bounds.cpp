#include "server/battle_bounds.h"

#include "base/numeric.h"
#include "battle/rules/skill_manager.h"
#include "data/battle/battle_tables.h"
#include "data/battle/buff_records.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "foundation/common_define.h"
#include "player/characters/character_data.h"
#include "server/account.h"
#include "server/records.h"

#include <algorithm>
#include <set>

namespace {

/// The per-mille factors above the attack that the battle may add to one blow beyond what the character brings: the
/// buffs of its own skills, its team's and its equipment's, stacked, and its damage over time. The game's strongest
/// attack buffs raise the attack by half and the damage by a quarter, and few blows have more than two of them.
constexpr int64_t BuffRoomPerMille = 4000;

/// The fastest turn: a strike's shortest animation, at the battle's own pace (the play time runs with the battle's
/// speed).
constexpr int ShortestTurnMs = 600;

/// The flags that the client sends for a stage of fewer missions, those past its missions 0.
constexpr size_t ClientMissionFlags = 3;

/// What a battle takes before its first turn and between its waves at the least.
constexpr int WaveEntryMs = 1000;

/// The factor of a skill's clip: the sum of its blows, each as many times as it hits. A skill whose clip names no blow
/// of the table deals its factor once.
int64_t ClipFactor(int skillID) {
    int64_t total = 0;
    for (const auto hit : BattleTables::Instance().GetDamageTempletBySkillID(skillID))
        total += int64_t(hit->DamageFactor) * std::max(1, hit->MaxHitCount);
    return std::max<int64_t>(total, 1000);
}

/// The hero's strongest skill, as a per-mille factor of a per-mille factor.
int64_t StrongestSkillFactor(const CCharacterData& hero) {
    int64_t strongest = 1000 * 1000;
    for (const Shared<CSkill>& skill : hero.SkillManager().GetSkillList()) {
        if (!skill || skill->IsPassive()) continue;
        strongest = std::max(strongest, int64_t(std::max(skill->DamageFactor(), 1000)) * ClipFactor(skill->ID()));
    }
    return strongest;
}

/// A curse's tick may be raised by the enemy's own weaknesses to damage over time; none of the game's doubles it.
constexpr int64_t CurseRoomPerMille = 2000;

/// The share of its target's health, per mille, that the hero's curses may take on one tick of theirs: each curse of
/// its skills, stacked as far as it stacks.
int64_t CurseShare(const CCharacterData& hero) {
    int64_t share = 0;
    for (const Shared<CSkill>& skill : hero.SkillManager().GetSkillList()) {
        if (!skill) continue;
        for (const auto buff : skill->m_BuffTempletList) {
            if (!buff || buff->Type != BUFF_TYPE::BT_DOT_CURSE) continue;
            share = WrappingAdd(share, int64_t(std::max(buff->Value, 0)) * std::max<int64_t>(buff->StackCount, 1));
        }
    }
    return share;
}

std::vector<WSItemData> WornBy(Account& account, int64_t uid) {
    std::vector<WSItemData> worn;
    for (const WSItemData& item : account.Get<InventoryRecord>().Items)
        if (item.CharUID == uid) worn.push_back(item);
    return worn;
}

int64_t Scale(int64_t value, int64_t perMille) { return WrappingMul(value, perMille) / 1000; }

}  // namespace

namespace BattleBounds {

Team FixTeam(Account& account, const std::vector<std::string>& places, size_t most, SYSTEM_LOG code, bool mayBeEmpty) {
    Team team;
    std::set<int64_t> seen;
    for (const std::string& place : places) {
        const int64_t uid = place.empty() ? 0 : ReadUID(place);
        if (uid == 0) continue;
        Require(account.FindCharacter(uid), "the team names a character that the player does not own", code);
        Require(seen.insert(uid).second, "a character stands twice in the team", code);
        team.push_back(uid);
    }
    Require(mayBeEmpty || !team.empty(), "the team is empty", code);
    Require(team.size() <= most, "the team has more members than the battle has places", code);
    return team;
}

void RequireSameTeam(const Team& fixed, const std::vector<std::string>& named, SYSTEM_LOG code) {
    std::vector<int64_t> members;
    for (const std::string& place : named)
        if (const int64_t uid = place.empty() ? 0 : ReadUID(place); uid != 0) members.push_back(uid);
    if (members.empty()) return;
    std::vector<int64_t> started = fixed;
    std::erase(started, 0);
    std::ranges::sort(started);
    std::ranges::sort(members);
    Require(members == started, "the finish names another team than the one that started", code);
}

int64_t StrongestBlow(Account& account, int64_t uid) {
    const WSCharacterData* owned = account.FindCharacter(uid);
    return owned ? StrongestBlow(*owned, WornBy(account, uid)) : 0;
}

int TeamPower(Account& account, const Team& team) {
    int power = 0;
    for (const int64_t uid : team) {
        const WSCharacterData* owned = account.FindCharacter(uid);
        if (!owned) continue;
        CCharacterData hero(*owned);
        hero.SetEquips(WornBy(account, uid));
        power = WrappingAdd(power, hero.BattlePower());
    }
    return power;
}

int64_t StrongestBlow(const WSCharacterData& character, const std::vector<WSItemData>& worn) {
    CCharacterData hero(character);
    hero.SetEquips(worn);

    int64_t blow = WrappingMul(std::max(hero.Atk(), 1), StrongestSkillFactor(hero)) / 1'000'000;
    // Pierce past no defence at all; the formula's own floor keeps the divisor positive.
    const int64_t armour = std::max<int64_t>(-999'000, -int64_t(std::max(hero.PiercePower(), 0)) * 1000);
    blow = WrappingMul(blow, 1'000'000) / (armour + 1'000'000);
    const int64_t critical = std::max(1000, hero.CriticalDMGRate()) + std::max(0, hero.DMGBoost());
    blow = Scale(blow, critical);
    blow = Scale(blow, CCommonDefine::MARKING_DMG_RATE_PERMILLE);
    blow = Scale(blow, 1200);  // the element that wins
    return std::max<int64_t>(1, Scale(blow, BuffRoomPerMille));
}

int64_t MostDamage(Account& account, const Team& team, int64_t turns, int64_t enemyHealth) {
    int64_t perTurn = 0;
    for (const int64_t uid : team) {
        perTurn = WrappingAdd(perTurn, StrongestBlow(account, uid));
        const WSCharacterData* owned = enemyHealth > 0 ? account.FindCharacter(uid) : nullptr;
        if (!owned) continue;
        const CCharacterData hero(*owned);
        perTurn = WrappingAdd(perTurn, Scale(Scale(enemyHealth, CurseShare(hero)), CurseRoomPerMille));
    }
    return WrappingMul(perTurn, std::max<int64_t>(turns, 0));
}

void RequireDamageWithin(int64_t damage, int64_t most, SYSTEM_LOG code) {
    Require(damage >= 0, "a battle deals no negative damage", code);
    Require(damage <= most, "the team could not deal that much damage in that battle", code);
}

int64_t TurnsWithin(int playTimeMs, int turnLimit) {
    const int64_t played = std::max(playTimeMs, 0) / ShortestTurnMs + 1;
    return turnLimit > 0 ? std::min<int64_t>(played, turnLimit) : played;
}

int64_t TurnsReported(int reported, int turnLimit) {
    const int64_t turns = std::max(reported, 1);
    return turnLimit > 0 ? std::min<int64_t>(turns, turnLimit) : turns;
}

int StageTurnLimit(int dungeonID) {
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(dungeonID);
    return group ? group->TurnLimit : 0;
}

int ShortestWin(int waves) { return std::max(waves, 1) * (WaveEntryMs + ShortestTurnMs); }

void RequireWinTime(int playTimeMs, int waves, SYSTEM_LOG code) {
    Require(playTimeMs >= ShortestWin(waves), "no battle of that stage is won so quickly", code);
}

void RequireMissionFlags(const std::vector<uint8_t>& flags, size_t missions, SYSTEM_LOG code) {
    if (flags.empty()) return;
    const bool padded =
        flags.size() == ClientMissionFlags && missions < ClientMissionFlags &&
        std::all_of(flags.begin() + std::ptrdiff_t(missions), flags.end(), [](uint8_t f) { return f == 0; });
    // The game lists the flags up to the last mission it has seen met, so a shorter list is a true one; a longer one
    // could only add stars that the stage has not got.
    Require(flags.size() <= missions || padded, "the stage has another number of missions", code);
    Require(std::ranges::all_of(flags, [](uint8_t flag) { return flag <= 1; }), "a mission's flag is 0 or 1", code);
}

int WavesOf(const CDungeonTemplet& dungeon) { return std::max(1, int(dungeon.SpawnIDList.size())); }

}  // namespace BattleBounds
