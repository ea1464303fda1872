/*
 * Holds the state of a battle as plain data for the wire, with no logic of its own. WSBattleLog is
 * the outer record: single values describe the turn and the chosen action, and pairs of maps hold
 * the rest, one for the attacking and one for the defending team. The last pair leads from a
 * 64-bit key to a list of WSTurnRecord, so one key can hold several skill uses. A field stands
 * both as a member and in the REFLECT list of its struct, in the same order, and a new one needs
 * both places to be reflected.
 */
#pragma once

#include "base/ordered_map.h"
#include "data/enums/dungeon_enums.h"
#include "net/wire/wire.h"

/// One skill use recorded by a battle character.
struct WSTurnRecord {
    // The flags are numbers rather than bool, here and in WSBattleLog.
    uint8_t IsTurnOwner = 0;
    uint8_t IsCounter = 0;
    uint8_t IsPlayingSkill = 0;
    uint8_t IsCritical = 0;
    uint8_t IsDefaultDamageRateType = 0;
    uint8_t IsSealCounter = 0;
    uint8_t IsSealCounterMyTeam = 0;
    int SkillType = 0;            ///< `SKILL_TYPE` value
    int SkillTargetTeamType = 0;  ///< `SKILL_TARGET_TEAM_TYPE` value
    int SkillRangeType = 0;       ///< `SKILL_RANGE_TYPE` value
    int SkillFactor = 0;
    // The entries are 64-bit, unlike the int damage fields below, so copying one into those can
    // narrow it.
    std::vector<int64_t> DamagedList;
    int KillCount = 0;
    uint8_t IsAdditiveAction = 0;
    uint8_t IsMemberAdditiveAction = 0;
    int DamageRateType = 0;  ///< `DAMAGE_RATE_TYPE` value
    std::string DamageRate;
    int64_t HitAttacker = 0;  ///< UID of the character that hit; 0 = none
    int64_t HitCounter = 0;   ///< UID of the character that countered; 0 = none
    uint8_t IsDebuffAttack = 0;
    int64_t DebuffAttacker = 0;  ///< UID of the debuffing character; 0 = none
    int ReceivedDamage = 0;
    int ReceivedAdditionalDamage = 0;
    int ReceivedMaxDamage = 0;
    int ReceiveCurrentFactorDamage = 0;
    int TotalSkillFactor = 0;
    int CurrentSkillFactor = 0;
    int Vamparic = 0;
    int HitRecovery = 0;
    int SharedDamage = 0;
    int MultiSharedDamage = 0;
    int Heal = 0;
    REFLECT(WSTurnRecord, IsTurnOwner, IsCounter, IsPlayingSkill, IsCritical, IsDefaultDamageRateType, IsSealCounter,
            IsSealCounterMyTeam, SkillType, SkillTargetTeamType, SkillRangeType, SkillFactor, DamagedList, KillCount,
            IsAdditiveAction, IsMemberAdditiveAction, DamageRateType, DamageRate, HitAttacker, HitCounter,
            IsDebuffAttack, DebuffAttacker, ReceivedDamage, ReceivedAdditionalDamage, ReceivedMaxDamage,
            ReceiveCurrentFactorDamage, TotalSkillFactor, CurrentSkillFactor, Vamparic, HitRecovery, SharedDamage,
            MultiSharedDamage, Heal)
};

/// The state of a battle at one moment, with every battle character's values and skill records.
struct WSBattleLog {
    std::string UtcTime;
    int64_t UserUID = 0;
    int64_t MatchUserUID = 0;
    // A typed enum that starts at the value 0, while AttackerSkillType below is a plain int.
    DUNGEON_MODE DungeonMode{};
    int TurnIndex = 0;
    int TurnCount = 0;
    int AttackerSkillType = 0;
    int64_t AttackerUID = 0;
    int64_t SelectTargetUID = 0;
    uint8_t bUsedAuto = 0;  ///< 1 = the action was chosen by auto play
    // Nothing in the struct makes the keys of the maps agree, so a key found in one may be absent
    // from another.
    OrderedMap<int64_t, int> HpListAtkTeam;
    OrderedMap<int64_t, int> HpListDefTeam;
    OrderedMap<int64_t, int> ActionListAtkTeam;
    OrderedMap<int64_t, int> ActionListDefTeam;
    OrderedMap<int64_t, std::vector<int>> StatListAtkTeam;
    OrderedMap<int64_t, std::vector<int>> StatListDefTeam;
    OrderedMap<int64_t, std::vector<int>> BuffListAtkTeam;
    OrderedMap<int64_t, std::vector<int>> BuffListDefTeam;
    // A key with an empty list and a missing key are different states.
    OrderedMap<int64_t, std::vector<WSTurnRecord>> TurnRecordAtkTeam;
    OrderedMap<int64_t, std::vector<WSTurnRecord>> TurnRecordDefTeam;
    REFLECT(WSBattleLog, UtcTime, UserUID, MatchUserUID, DungeonMode, TurnIndex, TurnCount, AttackerSkillType,
            AttackerUID, SelectTargetUID, bUsedAuto, HpListAtkTeam, HpListDefTeam, ActionListAtkTeam, ActionListDefTeam,
            StatListAtkTeam, StatListDefTeam, BuffListAtkTeam, BuffListDefTeam, TurnRecordAtkTeam, TurnRecordDefTeam)
};
