/*
 * Counts progress on one battle mission and judges which events qualify. The constructor picks a
 * judgement object for the mission type; the Check overloads pass it the event and raise
 * TotalCount when it agrees. The overloads that take a turn count at most once per turn through
 * m_nSaveTurnCount, while those for buffs and damaged units count each qualifying event.
 */
#include "battle/rules/battle_mission.h"

#include "battle/buffs/buff.h"
#include "battle/rules/skill.h"
#include "battle/units/character_battle.h"

#include <algorithm>

namespace {

// Debuff types that advance DMT_RESULT_DEBUFF. The judgement tests IsDebuff first, so a BT_STAT
// buff counts only when it is a debuff.
constexpr BUFF_TYPE CountedDebuffs[] = {
    BUFF_TYPE::BT_SEALED,
    BUFF_TYPE::BT_AGGRO,
    BUFF_TYPE::BT_MARKING,
    BUFF_TYPE::BT_SILENCE,
    BUFF_TYPE::BT_SEALED_RECEIVE_HEAL,
    BUFF_TYPE::BT_FREEZE,
    BUFF_TYPE::BT_STONE,
    BUFF_TYPE::BT_STUN,
    BUFF_TYPE::BT_GOLDEN_CURSE,
    BUFF_TYPE::BT_STAT,
    BUFF_TYPE::BT_DOT_BURN,
    BUFF_TYPE::BT_DOT_BLEED,
    BUFF_TYPE::BT_DOT_POISON,
    BUFF_TYPE::BT_DOT_LIGHTNING,
    BUFF_TYPE::BT_DOT_CURSE,
};

}  // namespace

CBattleMissionLogInfo::CBattleMissionLogInfo(DUNGEON_MISSION_TYPE type, int value, int id, bool done)
    : ID(id), Type(type), BattleMission(CreateBattleMission(type, value)) {
    using enum DUNGEON_MISSION_TYPE;
    // For these two types the value is no repeat count, so one success is enough.
    // DMT_USED_BURST_LEVEL with value 3 needs one burst of level 3, while DMT_USED_BURST with
    // value 3 needs three bursts.
    m_nMaxCount = type == DMT_CHANGE_POS_SKILL_CHAIN || type == DMT_USED_BURST_LEVEL ? 1 : value;
    // A mission done earlier starts with a full count.
    TotalCount = done ? m_nMaxCount : 0;
}

Shared<CBattleMissionLogInfo::IBattleMission> CBattleMissionLogInfo::CreateBattleMission(DUNGEON_MISSION_TYPE type,
                                                                                         int value) {
    using enum DUNGEON_MISSION_TYPE;
    Shared<IBattleMission> mission;
    switch (type) {
        case DMT_ADV_ATK_ELEMENT:
        case DMT_ADV_ATK_ELEMENT_SKILL1: mission = MakeShared<CBattleMissionCheck_AdventageAttackElement>(); break;
        case DMT_RESULT_DEBUFF:
        case DMT_USED_BT_AGGRO: mission = MakeShared<CBattleMissionCheck_ResultDeBuff>(); break;
        case DMT_USED_BURST:
        case DMT_USED_BURST_LEVEL:
        case DMT_USED_BURST_HEAL: {
            auto burst = MakeShared<CBattleMissionCheck_UseBurstSkill>();
            // Set for all three burst types, but read only when judging DMT_USED_BURST_LEVEL.
            burst->Level = value;
            mission = burst;
            break;
        }
        case DMT_CHANGE_POS_SKILL_CHAIN: mission = MakeShared<CBattleMissionCheck_SetFinsherSkillChain>(); break;
        // Types without a judgement keep a null BattleMission. They can advance only through
        // Check(int), as the other overloads refuse without one.
        default: return nullptr;
    }
    // One class serves several types, so CheckMission needs the type to choose its rule.
    mission->MissionType = type;
    return mission;
}

bool CBattleMissionLogInfo::Count(bool judged) {
    if (judged) TotalCount += 1;
    return judged;
}

bool CBattleMissionLogInfo::Check(int turn) {
    // After a count in turn 4, another call in turn 4 is refused and turn 5 counts again.
    if (turn <= m_nSaveTurnCount) return false;
    m_nSaveTurnCount = turn;
    return Count(true);
}

bool CBattleMissionLogInfo::Check(CCharacterBattle* unit, int turn) {
    if (!BattleMission || turn <= m_nSaveTurnCount || !BattleMission->CheckMission(unit)) return false;
    // Saved only once the judgement agrees, so a unit that does not qualify leaves the turn open
    // for a later one.
    m_nSaveTurnCount = turn;
    return Count(true);
}

bool CBattleMissionLogInfo::Check(const Shared<CBuff>& buff, CCharacterBattle* unit) {
    return BattleMission && Count(BattleMission->CheckMission(buff, unit));
}

bool CBattleMissionLogInfo::Check(CCharacterBattle* unit, const std::vector<CCharacterBattle*>& damaged) {
    // One attack adds at most 1, however many units it damaged.
    return BattleMission && Count(BattleMission->CheckMission(unit, damaged));
}

// Judgements

bool CBattleMissionLogInfo::CBattleMissionCheck_AdventageAttackElement::CheckMission(
    CCharacterBattle* unit, const std::vector<CCharacterBattle*>& damaged) {
    if (!unit || damaged.empty()) return false;
    // The SKILL1 variant reads the skill in use at this moment, so the check has to come while
    // UsingSkill is still set to it.
    if (MissionType == DUNGEON_MISSION_TYPE::DMT_ADV_ATK_ELEMENT_SKILL1 &&
        (!unit->UsingSkill || unit->UsingSkill->Type() != SKILL_TYPE::SKT_FIRST))
        return false;
    // A single unit hit at an elemental advantage is enough. The question is put to the unit hit,
    // with the attacker as argument.
    return std::ranges::any_of(damaged, [unit](CCharacterBattle* hit) {
        return hit && hit->CheckElementWin(unit) == ELEMENT_SUPERIORITY_TYPE::ATTACKER_WIN;
    });
}

bool CBattleMissionLogInfo::CBattleMissionCheck_ResultDeBuff::CheckMission(const Shared<CBuff>& buff,
                                                                           CCharacterBattle* unit) {
    if (!unit || unit->TeamType != TEAM_TYPE::ENEMY || !buff || !buff->IsDebuff()) return false;
    if (MissionType == DUNGEON_MISSION_TYPE::DMT_USED_BT_AGGRO) return buff->Type() == BUFF_TYPE::BT_AGGRO;
    return MissionType == DUNGEON_MISSION_TYPE::DMT_RESULT_DEBUFF &&
           std::ranges::find(CountedDebuffs, buff->Type()) != std::end(CountedDebuffs);
}

bool CBattleMissionLogInfo::CBattleMissionCheck_UseBurstSkill::CheckMission(CCharacterBattle* unit) {
    if (!unit || !unit->UsingSkill) return false;
    const CSkill& skill = *unit->UsingSkill;
    // BurstLevel() counts from 0 and the mission value from 1: a Level of 3 is met when
    // BurstLevel() is 2.
    if (MissionType == DUNGEON_MISSION_TYPE::DMT_USED_BURST_LEVEL)
        return skill.IsBurstType() && skill.BurstLevel() + 1 == Level;
    return skill.IsBurstType();
}
