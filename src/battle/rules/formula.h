#pragma once

#include "base/reflect.h"
#include "data/battle/skill_records.h"
#include "data/enums/character_enums.h"

class CCharacterBattle;
class CCharacterData;
class CSkillManager;
struct CDamageTemplet;

REFLECT_ENUM(DAMAGE_RATE_TYPE, int, NONE, NORMAL, CRITICAL, MISSED, INVINCIBLE)
REFLECT_ENUM(ELEMENT_SUPERIORITY_TYPE, int, ATTACKER_WIN, EQUAL, ATTACKER_LOSE)

/// The number rules of the battle. Both sides of a real-time battle must get the same results from the same draws, so
/// the order of operations, the widths and the rounding are all fixed. Rates are per mille.
namespace CFormula {

// Draws for show and for automatic play. Both ends are included.

void InitRandomSeed();
int GetRandomRange(int min, int max);
float GetRandomRange(float min, float max);

/// A draw that decides something. It comes from the real-time game's shared generator while there is one, and then
/// `max` is left out; otherwise from the rules stream, with `max` included.
int GetBattleRandomRange(int min, int max);
float GetBattleRandomRange(float min, float max);

/// Below 1 it fails without a draw. `isAuto` is for the choices of automatic play, which take no battle draw.
bool CheckProbability(int value, int max, bool isAuto = false);
inline bool CheckProbabilityPercent(int value, bool isAuto = false) { return CheckProbability(value, 100, isAuto); }
inline bool CheckProbabilityPermille(int value, bool isAuto = false) { return CheckProbability(value, 1000, isAuto); }

/// Whether the defender shrugs off a debuff.
bool CheckResist(int buffChance, int buffResist);

bool Approximately(float a, float b, float tolerance);

// Stats

/// `min` at level 1 and `max` at level 100.
int CalcStat(int min, int max, int level);

int CalcFinalStat(int base, int spawnAdvantageRate, int evolutionValue, int awakeningValue, int awakeningRate,
                  int monadEnchantValue, int monadEnchantRate, int transcendentStarRate, int archiveStatRate,
                  int itemOptionValue, int itemOptionRate, int buffValue, int buffRate);

int CalcBattlePower(const CCharacterData& data, const CSkillManager& skills);

/// `permille` of `maxHP`, rounded down, with the product in 64 bits: a boss of 5,000,000 HP at 700 per mille would
/// wrap in 32. The share is taken in single precision, as the rage and boss gauges do.
int CalcPermilleOfHP(int maxHP, int permille);

// The outcome of an attack

struct HitOutcome {
    DAMAGE_RATE_TYPE Type = DAMAGE_RATE_TYPE::NORMAL;
    int Rate = 1000;

    bool operator==(const HitOutcome&) const = default;
};

/// What the battle, the skill records and the buffs say about one attack on one defender.
struct AttackSituation {
    bool IsBossFinishAttack = false;  ///< The world boss's finish attack is in use, and the attacker is a boss.
    bool IsScriptedAttack = false;    ///< The world boss's special attack or the infiltration's satellite attack.
    bool IsInvincible = false;
    bool IsAdditiveAction = false;
    DAMAGE_RATE_TYPE EarlierOutcome = DAMAGE_RATE_TYPE::NONE;
    int AdditionalDamageRate = 0;
    int DamageReduceRate = 0;
};

/// The outcome and its rate before the buffs and the stats change it. Takes up to two battle draws, avoidance first.
HitOutcome RollHitType(const CCharacterData& attacker, const CCharacterData& defender,
                       const AttackSituation& situation);
/// Never below 300.
int ModifyDamageRate(int rate, const CCharacterData& attacker, const CCharacterData& defender, int additionalDamageRate,
                     int damageReduceRate);
/// Both of the above.
HitOutcome RollDamageRate(const CCharacterData& attacker, const CCharacterData& defender,
                          const AttackSituation& situation);

/// The attacker's buffs that bear on elements.
struct ElementBuffs {
    bool Superiority = false;
    bool Inferiority = false;
    int DamageRate = 0;
};

ELEMENT_SUPERIORITY_TYPE GetElementSuperiority(CHARACTER_ELEMENT_TYPE attacker, CHARACTER_ELEMENT_TYPE defender);
int GetElementeryDamageRate(CHARACTER_ELEMENT_TYPE attacker, CHARACTER_ELEMENT_TYPE defender,
                            const ElementBuffs& buffs);

// Damage

/// What is the same for every hit of one attack on one defender.
struct HitTerms {
    int AttackStat = 0;
    int SkillFactor = 1000;
    int PiercePowerRate = 0;
    int PiercePower = 0;
    int Def = 0;
    int DamageRate = 1000;
    bool IsMarked = false;
    int ElementRate = 1000;
    bool IsMissed = false;
    int FinalReduceRate = 0;
};

/// At least 1.
int CalcHit(const HitTerms& terms, int factor);

/// The total factor of an attack is the sum of this over the events of its animation.
int GetEventDamageFactor(std::string_view eventName, std::string_view parameter);

/// How much of `damage` fits under a defender's limit for one turn.
int CalcTurnLimitDamage(int limit, int alreadyTaken, int damage);

int CalcDamageDOT(const CCharacterData& attacker, const CCharacterData& defender, int attackRate, int statValue);

/// Weak-gauge damage after the defender's buffs.
int CalcDamageWG(int value, int buffAddend, int buffRate);

// The same rules, read from and written to the units of a battle

struct HitDamage {
    int Damage = 0;
    int Vampiric = 0;
    int HitRecovery = 0;
};

/// Writes the outcome into the defender's skill record.
void CheckDamageRate(CCharacterBattle& attacker, CCharacterBattle& defender);
/// By the two units' elements and the attacker's element buffs.
int GetElementeryDamageRate(CCharacterBattle& attacker, CCharacterBattle& defender);
void AddCheckEnemyTeamDecreaseDamageRate(CCharacterBattle& attacker, int count, int& rate);
HitDamage CalcDamage(CCharacterBattle& attacker, CCharacterBattle& defender, const CDamageTemplet& hit, int rate);
bool IsIgnoreTurnLimitDamage(const CCharacterBattle* attacker);
int CalcCharacterSharedDamage(CCharacterBattle& defender, int damage);
int CalcDamageWG(CCharacterBattle& attacker, CCharacterBattle& defender, int customValue);

}  // namespace CFormula
