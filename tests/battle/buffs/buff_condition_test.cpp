/*
 * Builds buffs on a small two-unit battle and asserts what CBuff::CheckCondition answers for them.
 * The fixture gives the owner a known set of buffs, and its Check helper wraps one condition in a
 * fresh buff and asks it about a target. A value table covers conditions that the starting set-up
 * already decides, while the separate tests first change units, skill records, rage, templet rows
 * or the active battle state. CheckCondition reads that state at the moment of the call, so the
 * order of changes and checks within a test matters.
 */
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "buff_fixture.h"
#include "data/templet_type.h"

#include <optional>
#include <utility>

namespace {

using enum BUFF_CONDITION_TYPE;

// One row of the table. Value carries the main operand, such as an element, a class, a character
// ID or a buff family; Value2 is the stack count to compare with and stays 0 in the rows that
// compare no stacks.
struct ConditionCase {
    BUFF_CONDITION_TYPE Condition;
    int Value;
    int Value2;
    bool Holds;
};

/// The caster is a fire attacker, the owner a water mage that holds two stacks of family 9 and a shown debuff; the
/// target is the caster.
class BuffConditions : public BuffTest, public testing::WithParamInterface<ConditionCase> {
protected:
    // The TEST_F tests share this fixture but run without a parameter, so GetParam() may be called
    // from TEST_P bodies only. Whatever is given here is on the owner in both kinds, and the
    // caster starts without buffs.
    BuffConditions() {
        // The templet's StackCount is 3 while the buff stands at two stacks. The stack rows of the
        // table expect 2, so they tell the running count apart from the templet's number.
        Give(Buff(BUFF_TYPE::BT_NONE, [](CBuffTemplet& r) {
            r.ToolTipID = 9;
            r.StackCount = 3;
        }))->SetStack();
        Give(Buff(BUFF_TYPE::BT_NONE, [](CBuffTemplet& r) {
            r.ToolTipID = 12;
            r.BuffDebuffType = BUFF_DEBUFF_TYPE::DEBUFF_IGNORE_ALL;
        }));
    }

    // Asks a buff that was never given to a unit, so the owner's buff list stays as the test left
    // it and calls can follow one another freely. A null target leaves CheckCondition to find one
    // itself; type matters for buff types that have needs of their own besides the condition.
    bool Check(BUFF_CONDITION_TYPE condition, int value, int value2, CCharacterBattle* target,
               BUFF_TYPE type = BUFF_TYPE::BT_NONE) {
        const auto buff = MakeShared<CBuff>();
        buff->Templet = Buff(type, [&](CBuffTemplet& r) {
            r.BuffConditionType = condition;
            r.BuffConditionValue = value;
            r.BuffConditionValue2 = value2;
        });
        buff->Caster = Caster;
        // The UID goes in beside the handle because a buff whose caster unit no longer carries the
        // same character answers no caster tests.
        buff->CasterUID = Caster->UID();
        buff->Owner = Owner;
        return buff->CheckCondition(target);
    }
};

// The caster is passed as the target, so the TARGET_ rows describe the fire attacker and not the
// owner.
TEST_P(BuffConditions, HoldAsWorkedOut) {
    const ConditionCase c = GetParam();
    EXPECT_EQ(Check(c.Condition, c.Value, c.Value2, Caster), c.Holds) << EnumName(c.Condition);
}

// For the HAS tests, -1 asks for any buff and -2 for any debuff. OVER and UNDER include their
// bound: with two stacks of family 9, OVER 2, UNDER 2 and EQUAL 2 all hold, while OVER 3 and UNDER
// 1 fail. A family that is not held counts as zero stacks, which is why the caster passes EQUAL 0.
// CASTER_IS_BOSS with 0 holds for this ordinary caster, and 1 and 2 fail.
INSTANTIATE_TEST_SUITE_P(
    Table, BuffConditions,
    testing::Values(ConditionCase{NONE, 0, 0, true}, ConditionCase{CASTER_ELEMENT, 2, 0, true},
                    ConditionCase{CASTER_ELEMENT, 1, 0, false}, ConditionCase{CASTER_CLASS, 2, 0, true},
                    ConditionCase{OWNER_ELEMENT, 1, 0, true}, ConditionCase{OWNER_CLASS, 4, 0, true},
                    ConditionCase{OWNER_CLASS, 2, 0, false}, ConditionCase{TARGET_ELEMENT, 2, 0, true},
                    ConditionCase{TARGET_CLASS, 4, 0, false}, ConditionCase{OWNER_CHARACTER_ID_CHECK, 2000002, 0, true},
                    ConditionCase{OWNER_CHARACTER_ID_CHECK, 2000001, 0, false},
                    ConditionCase{OWNER_HAS_BUFF, -1, 0, true}, ConditionCase{OWNER_HAS_BUFF, -2, 0, true},
                    ConditionCase{CASTER_HAS_BUFF, -1, 0, false}, ConditionCase{CASTER_HAS_NOT_BUFF, -2, 0, true},
                    ConditionCase{OWNER_HAS_NOT_BUFF, -2, 0, false}, ConditionCase{OWNER_STACK_OVER, 9, 2, true},
                    ConditionCase{OWNER_STACK_UNDER, 9, 2, true}, ConditionCase{OWNER_STACK_EQUAL, 9, 2, true},
                    ConditionCase{OWNER_STACK_OVER, 9, 3, false}, ConditionCase{OWNER_STACK_UNDER, 9, 1, false},
                    ConditionCase{CASTER_STACK_EQUAL, 9, 0, true}, ConditionCase{TARGET_STACK_OVER, 9, 1, false},
                    ConditionCase{OWNER_HAS_BUFF_N_NOT_FREEZE, 0, 0, true}, ConditionCase{CASTER_IS_BOSS, 2, 0, false},
                    ConditionCase{CASTER_IS_BOSS, 0, 0, true}, ConditionCase{CASTER_IS_BOSS, 1, 0, false},
                    ConditionCase{TARGET_KILL, 0, 0, false}));

// A positive value names a tooltip group, and no group 77 is loaded. The negated conditions are
// therefore not simply the opposite of the positive ones: both sides answer false when the group
// cannot be found.
TEST_F(BuffConditions, AMissingTooltipGroupFailsHavingAndNotHavingAlike) {
    EXPECT_FALSE(Check(CASTER_HAS_NOT_BUFF, 77, 0, nullptr));
    EXPECT_FALSE(Check(CASTER_HAS_BUFF, 77, 0, nullptr));
    // The count is taken before the next two checks, so it covers one warning from each of the two
    // calls above.
    EXPECT_EQ(CountWarnings("check _nConditionValue invaild : 77"), 2);
    EXPECT_FALSE(Check(CASTER_HAS_ALL_BUFF, 77, 0, nullptr));
    EXPECT_FALSE(Check(CASTER_HAS_NOT_ATLEAST_BUFF, 77, 0, nullptr));
}

TEST_F(BuffConditions, TooltipGroupsAskForAnyOrAllOfTheirFamilies) {
    // The owner holds families 9 and 12. Group 1 is thus held in full, while group 2 is held in
    // part, with 9 present and 40 absent.
    LoadRows(TEMPLET_TYPE::ToolTipGroupTemplet,
             R"(<Row ID="1" ToolTipMemberList="9,12"/><Row ID="2" ToolTipMemberList="9,40"/>)");
    EXPECT_TRUE(Check(OWNER_HAS_BUFF, 2, 0, nullptr));
    EXPECT_TRUE(Check(OWNER_HAS_ALL_BUFF, 1, 0, nullptr));
    EXPECT_FALSE(Check(OWNER_HAS_ALL_BUFF, 2, 0, nullptr));
    // NOT_ATLEAST holds as soon as one family of the group is missing, here 40, even though 9 is
    // held.
    EXPECT_TRUE(Check(OWNER_HAS_NOT_ATLEAST_BUFF, 2, 0, nullptr));
    EXPECT_FALSE(Check(CASTER_HAS_BUFF, 1, 0, nullptr));
}

TEST_F(BuffConditions, AnyBuffOrDebuffIsOneWithATooltipNeutralOnesOnTheBuffSide) {
    // Given to the caster, which has no buffs yet, so the answers below depend on these two
    // neutral buffs alone.
    Give(Buff(BUFF_TYPE::BT_NONE, [](CBuffTemplet& r) { r.BuffDebuffType = BUFF_DEBUFF_TYPE::NEUTRAL; }), Caster);
    EXPECT_FALSE(Check(CASTER_HAS_BUFF, -1, 0, nullptr));  // no tooltip
    Give(Buff(BUFF_TYPE::BT_NONE,
              [](CBuffTemplet& r) {
                  r.BuffDebuffType = BUFF_DEBUFF_TYPE::NEUTRAL2;
                  r.ToolTipID = 30;
              }),
         Caster);
    EXPECT_TRUE(Check(CASTER_HAS_BUFF, -1, 0, nullptr));
    EXPECT_FALSE(Check(CASTER_HAS_BUFF, -2, 0, nullptr));
    EXPECT_TRUE(Check(CASTER_HAS_NOT_BUFF, -2, 0, nullptr));
}

TEST_F(BuffConditions, AnHPShareAtExactlyItsBoundCountsAsUnder) {
    // With a maximum of 1000, one HP is one step of the condition value, so 300 HP lies exactly on
    // the bound of 300. UNDER includes the bound and OVER does not; moving the bound to 299 turns
    // both answers round.
    Caster->CharacterData->SetMaxHP(1000);
    Caster->AddHP(300, true, false, true);
    EXPECT_TRUE(Check(CASTER_HPRATE_UNDER, 300, 0, nullptr));
    EXPECT_FALSE(Check(CASTER_HPRATE_OVER, 300, 0, nullptr));
    EXPECT_FALSE(Check(CASTER_HPRATE_UNDER, 299, 0, nullptr));
    EXPECT_TRUE(Check(TARGET_HPRATE_OVER, 299, 0, Caster));
}

TEST_F(BuffConditions, TargetTestsFailWithoutALiveTarget) {
    EXPECT_FALSE(Check(TARGET_ELEMENT, 2, 0, nullptr));
    // The element still matches the value 2, so the dead state alone makes the second check fail.
    Caster->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    EXPECT_FALSE(Check(TARGET_ELEMENT, 2, 0, Caster));
}

TEST_F(BuffConditions, NoCasterNoCondition) {
    const auto buff = MakeShared<CBuff>();
    buff->Templet = Buff(BUFF_TYPE::BT_NONE);
    buff->Owner = Owner;
    // The condition is NONE, which holds elsewhere without any further test, so the failure comes
    // from the unset caster.
    EXPECT_FALSE(buff->CheckCondition(nullptr));
}

TEST_F(BuffConditions, ACasterWhoseUnitCameBackAsAnotherCharacterAnswersNoTestOfItsOwn) {
    const auto given = [this](BUFF_CONDITION_TYPE condition, int value) {
        return Give(Buff(BUFF_TYPE::BT_NONE, [&](CBuffTemplet& r) {
            r.BuffConditionType = condition;
            r.BuffConditionValue = value;
        }));
    };
    // These buffs are really given to the owner and keep the caster's UID from that moment, which
    // is what the later change of character is measured against.
    const auto ofCaster = given(CASTER_ELEMENT, int(CHARACTER_ELEMENT_TYPE::CET_FIRE));
    const auto ofOwner = given(OWNER_ELEMENT, int(CHARACTER_ELEMENT_TYPE::CET_WATER));
    const auto always = given(NONE, 0);
    ASSERT_TRUE(ofCaster && ofOwner && always);
    // Shows that the caster test holds before the unit changes hands, so the later false answers
    // come from the change.
    EXPECT_TRUE(ofCaster->CheckCondition(nullptr));

    // The pool hands the caster's unit to another fire character, and then empties it.
    Caster->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = 7, .ID = 2000001});
    // A follow-up action by the caster would normally block buffs that do not allow one. The owner
    // and NONE buffs still hold below, so the record of the unit's new character must not be read
    // for them.
    Caster->SkillRecord().IsAdditiveAction = true;
    // The reused unit has to come first, since the second pass drops its character data. The new
    // character is fire too, so a test that looked at the element without comparing the character
    // would wrongly pass in the first pass.
    for (const bool reused : {true, false}) {
        if (!reused) Caster->CharacterData = nullptr;
        EXPECT_EQ(ofCaster->CurrentCaster(), nullptr);
        EXPECT_FALSE(ofCaster->CheckCondition(nullptr)) << reused;
        EXPECT_TRUE(ofOwner->CheckCondition(nullptr)) << reused;
        EXPECT_TRUE(always->CheckCondition(nullptr)) << reused;
    }
}

TEST_F(BuffConditions, RecordConditionsReadTheSkillRecordsOfTheTurn) {
    EXPECT_FALSE(Check(CASTER_KILL, 0, 0, nullptr));
    Caster->SkillRecord().KillCount = 1;
    EXPECT_TRUE(Check(CASTER_KILL, 0, 0, nullptr));
    // The kill stands in the caster's record; the owner's own record still has none.
    EXPECT_FALSE(Check(OWNER_KILL, 0, 0, nullptr));

    Owner->SkillRecord().DamageRateType = DAMAGE_RATE_TYPE::MISSED;
    Owner->SkillRecord().IsResist = true;
    EXPECT_TRUE(Check(OWNER_AVOID, 0, 0, nullptr));
    EXPECT_TRUE(Check(OWNER_RESIST, 0, 0, nullptr));
    // The critical test follows the IsCritical flag and not DamageRateType: the record stays
    // MISSED while the flag alone turns the answer.
    EXPECT_FALSE(Check(OWNER_CRITICAL, 0, 0, nullptr));
    Owner->SkillRecord().IsCritical = true;
    EXPECT_TRUE(Check(OWNER_CRITICAL, 0, 0, nullptr));

    // The target's own skills pass, from the first to the ultimate; a chain passive or a rage skill does not.
    for (const auto [type, holds] : {std::pair{SKILL_TYPE::SKT_FIRST, true},
                                     {SKILL_TYPE::SKT_ULTIMATE, true},
                                     {SKILL_TYPE::SKT_CHAIN_PASSIVE, false},
                                     {SKILL_TYPE::SKT_RAGE_ENTER1, false}}) {
        Caster->SkillRecord().SkillType = type;
        EXPECT_EQ(Check(TARGET_SKILL_123, 0, 0, Caster), holds) << EnumName(type);
    }
}

TEST_F(BuffConditions, AFollowUpAttackPassesOnlyTheBuffsThatAllowOne) {
    Caster->SkillRecord().IsAdditiveAction = true;
    EXPECT_FALSE(Check(NONE, 0, 0, nullptr));
    // Built by hand because Check offers no way to set AdditiveAttack on the templet.
    const auto buff = MakeShared<CBuff>();
    buff->Templet = Buff(BUFF_TYPE::BT_NONE, [](CBuffTemplet& r) { r.AdditiveAttack = true; });
    buff->Caster = Caster;
    buff->CasterUID = Caster->UID();
    buff->Owner = Owner;
    EXPECT_TRUE(buff->CheckCondition(nullptr));
}

// The water owner beats the fire target: the side that acts attacks, and only with a skill aimed at the other side.
TEST_F(BuffConditions, TheSideThatActsAttacksWithItsSkillAimedAcross) {
    constexpr auto ENEMY = SKILL_TARGET_TEAM_TYPE::ENEMY;
    constexpr auto TEAM = SKILL_TARGET_TEAM_TYPE::TEAM;
    struct Case {
        bool OwnerActs;
        SKILL_TARGET_TEAM_TYPE OwnerAims;
        SKILL_TARGET_TEAM_TYPE TargetAims;
        BUFF_CONDITION_TYPE Holding;  ///< NONE where no element test holds.
    };
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    const Handle<CStateMachine> machine = Spawn<CStateMachine>();
    const auto battle = MakeShared<CStateBattle>(BATTLE_STATE::BATTLE, machine);
    // The list must reach past the BATTLE index before that slot is written. The same battle state
    // goes into the slot and into the machine, so both lead to the one whose ActiveCharacter the
    // cases change.
    scene->m_StateList.resize(size_t(BATTLE_STATE::RESULT_PVPREALTIME) + 1);
    scene->m_StateList[size_t(BATTLE_STATE::BATTLE)] = battle;
    scene->m_StateMachine = machine;
    machine->ChangeState(battle);

    // Both have a first skill aimed across and a second one at their own side; what counts is the skill in hand, not
    // what the unit's record of this action says so far.
    LoadRows(TEMPLET_TYPE::CharacterSkillTemplet, R"(<Row ID="10" SkillType="SKT_FIRST" TargetTeamType="ENEMY"/>
        <Row ID="11" SkillType="SKT_SECOND" TargetTeamType="TEAM"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillLevelTemplet,
             R"(<Row ID="1" SkillID="10" SkillLevel="1"/><Row ID="2" SkillID="11" SkillLevel="1"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet,
             R"(<Row ID="2000001" Class="CCT_ATTACKER" Element="CET_FIRE" Skill_1="10" Skill_2="11"/>
                <Row ID="2000002" Class="CCT_MAGE" Element="CET_WATER" Skill_1="10" Skill_2="11"/>)");
    // The units are made anew once the rows are loaded, so that they are built with skills 10 and
    // 11.
    Caster = Unit(1, 2000001, TEAM_TYPE::USER);
    Owner = Unit(2, 2000002, TEAM_TYPE::ENEMY);
    const auto aim = [](CCharacterBattle* unit, SKILL_TARGET_TEAM_TYPE team) {
        // Picks the skill in hand by its aim: the first skill points at the enemy, the second at
        // the unit's own team.
        unit->SkillManager()->CurrentSkillType = team == ENEMY ? SKILL_TYPE::SKT_FIRST : SKILL_TYPE::SKT_SECOND;
        unit->SkillRecord().SkillTargetTeamType = SKILL_TARGET_TEAM_TYPE::NONE;
    };
    // Water beats fire, so the owner attacking gives WIN and the fire target attacking gives LOSE.
    // In the two NONE cases the acting side aims at its own team; the other side aims across
    // there, which must not count.
    for (const Case c : {Case{true, ENEMY, TEAM, ATTACKER_ELEMENT_WIN}, Case{true, TEAM, ENEMY, NONE},
                         Case{false, TEAM, ENEMY, ATTACKER_ELEMENT_LOSE}, Case{false, ENEMY, TEAM, NONE}}) {
        battle->ActiveCharacter = c.OwnerActs ? Owner : nullptr;
        aim(Owner, c.OwnerAims);
        aim(Caster, c.TargetAims);
        // Where Holding is NONE it equals none of these three conditions, so all three are
        // expected to fail.
        for (const BUFF_CONDITION_TYPE condition :
             {ATTACKER_ELEMENT_WIN, ATTACKER_ELEMENT_EQUAL, ATTACKER_ELEMENT_LOSE})
            EXPECT_EQ(Check(condition, 0, 0, Caster), condition == c.Holding)
                << EnumName(condition) << " with the owner acting: " << c.OwnerActs;
    }
}

// Without a live unit handed in, a target test looks at the owner's own target, then at whoever acts.
TEST_F(BuffConditions, TheTargetIsTheOneHandedInElseTheOwnersElseTheSideThatActs) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet,
             R"(<Row ID="2000001" Class="CCT_ATTACKER" Element="CET_FIRE"/>
                <Row ID="2000002" Class="CCT_MAGE" Element="CET_WATER"/>
                <Row ID="2000003" Class="CCT_RANGER" Element="CET_EARTH"/>)");
    // Earth is a third element beside the fire caster and the water owner, so the matching element
    // tells which of the three units was taken as the target.
    CCharacterBattle* const ranger = Unit(3, 2000003, TEAM_TYPE::USER);
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    const Handle<CStateMachine> machine = Spawn<CStateMachine>();
    const auto battle = MakeShared<CStateBattle>(BATTLE_STATE::BATTLE, machine);
    scene->m_StateList.resize(size_t(BATTLE_STATE::RESULT_PVPREALTIME) + 1);
    scene->m_StateList[size_t(BATTLE_STATE::BATTLE)] = battle;
    scene->m_StateMachine = machine;
    machine->ChangeState(battle);

    using enum CHARACTER_ELEMENT_TYPE;
    // The element of the unit taken as the target, or none.
    const auto targeted = [&](CCharacterBattle* argument) -> std::optional<CHARACTER_ELEMENT_TYPE> {
        // A target has a single element, so at most one of these probes can match.
        for (const CHARACTER_ELEMENT_TYPE element : {CET_FIRE, CET_WATER, CET_EARTH})
            if (Check(TARGET_ELEMENT, int(element), 0, argument)) return element;
        return std::nullopt;
    };
    EXPECT_EQ(targeted(ranger), CET_EARTH);
    EXPECT_EQ(targeted(nullptr), std::nullopt) << "nobody acts";
    Owner->TargetCharacter = Handle<CCharacterBattle>(ranger);
    EXPECT_EQ(targeted(nullptr), CET_EARTH);
    // The ranger is now both the unit handed in and the owner's own target, so one death closes
    // both routes.
    ranger->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    EXPECT_EQ(targeted(ranger), std::nullopt) << "a dead one handed in, a dead own target and nobody acting";

    battle->ActiveCharacter = Handle<CCharacterBattle>(Caster);
    EXPECT_EQ(targeted(nullptr), CET_FIRE) << "the other side acts";

    // The owner's side acts and the other side has no turn owner: only a revival names whoever struck last.
    battle->ActiveCharacter = Handle<CCharacterBattle>(Owner);
    EXPECT_EQ(targeted(nullptr), std::nullopt);
    ranger->LiveType = CHARACTER_LIVE_TYPE::ALIVE;
    // Leaves two records on the owner: the caster as striker in the older one and, after
    // AddSkillRecord, the ranger in the newer one.
    Owner->SkillRecord().HitAttacker = Handle<CCharacterBattle>(Caster);
    Owner->AddSkillRecord(nullptr);
    Owner->SkillRecord().HitAttacker = Handle<CCharacterBattle>(ranger);
    // The ranger lives again, so it must stop being the owner's own target; otherwise it would be
    // found without the revival.
    Owner->TargetCharacter = nullptr;
    EXPECT_EQ(targeted(nullptr), std::nullopt);
    Owner->SkillRecord().IsUseDemiAsteRevive = true;
    EXPECT_EQ(targeted(nullptr), CET_EARTH);
    // With the newest striker dead, the search goes back to the older record and finds the caster.
    ranger->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    EXPECT_EQ(targeted(nullptr), CET_FIRE) << "the last striker that still lives";
}

TEST_F(BuffConditions, ADebuffDoesNotStickAfterItsCastersHitMissedUnlessABreakCreatesIt) {
    // The miss is noted in the record of the unit that was hit, together with who struck. The
    // debuff from the constructor was given before this and is not affected.
    CSkillRecord& record = Owner->SkillRecord();
    record.HitAttacker = Caster;
    record.DamageRateType = DAMAGE_RATE_TYPE::MISSED;
    const auto debuff = [&](BUFF_CREATE_TYPE create) {
        return Buff(BUFF_TYPE::BT_NONE, [create](CBuffTemplet& r) {
            r.BuffDebuffType = BUFF_DEBUFF_TYPE::DEBUFF_IGNORE_ALL;
            r.BuffCreateType = create;
        });
    };
    // Give yields nothing when the buff does not take hold, so its result serves as the answer
    // here.
    EXPECT_FALSE(Give(debuff(BUFF_CREATE_TYPE::NONE)));
    EXPECT_TRUE(Give(debuff(BUFF_CREATE_TYPE::ON_BREAK)));
    record.DamageRateType = DAMAGE_RATE_TYPE::NORMAL;
    EXPECT_TRUE(Give(debuff(BUFF_CREATE_TYPE::NONE)));
}

TEST_F(BuffConditions, SomeTypesFirstNeedWhatTheyActOn) {
    using enum BUFF_TYPE;
    // The condition is NONE throughout, so the differences come from the buff type. An immediate
    // burn needs a burn over time already on the owner, and that same burn does nothing for an
    // immediate poison.
    EXPECT_FALSE(Check(NONE, 0, 0, nullptr, BT_IMMEDIATELY_BURN));
    Give(Buff(BT_DOT_BURN, [](CBuffTemplet& r) { r.BuffDebuffType = BUFF_DEBUFF_TYPE::DEBUFF_IGNORE_ALL; }));
    EXPECT_TRUE(Check(NONE, 0, 0, nullptr, BT_IMMEDIATELY_BURN));
    EXPECT_FALSE(Check(NONE, 0, 0, nullptr, BT_IMMEDIATELY_POISON));

    // The owner's buff of family 9 may be removed, and so may its debuff of family 12.
    EXPECT_TRUE(Check(NONE, 0, 0, nullptr, BT_REMOVE_BUFF));
    EXPECT_TRUE(Check(NONE, 0, 0, nullptr, BT_EXTEND_DEBUFF));
    // The owner holds buffs of type BT_NONE and a burn, none of which is a stat buff that could be
    // converted.
    EXPECT_FALSE(Check(NONE, 0, 0, nullptr, BT_STATBUFF_CONVERT_TO_STATDEBUFF));

    // Without an owner there is nothing to remove, though a plain buff of the caster still holds.
    for (const BUFF_TYPE type : {BT_NONE, BT_REMOVE_BUFF, BT_IMMEDIATELY_BURN}) {
        const auto ownerless = MakeShared<CBuff>();
        ownerless->Templet = Buff(type, [](CBuffTemplet&) {});
        ownerless->Caster = Caster;
        ownerless->CasterUID = Caster->UID();
        EXPECT_EQ(ownerless->CheckCondition(nullptr), type == BT_NONE) << EnumName(type);
    }
}

TEST_F(BuffConditions, RageAndBreakAreReadFromTheirSubjects) {
    EXPECT_FALSE(Check(CASTER_RAGE, 0, 0, Caster));
    Caster->m_RageManager->RageStatus = RAGE_STATUS::RAGE;
    EXPECT_TRUE(Check(CASTER_RAGE, 0, 0, Caster));
    EXPECT_TRUE(Check(TARGET_RAGE, 0, 0, Caster));
    EXPECT_FALSE(Check(OWNER_RAGE, 0, 0, Caster));
    EXPECT_FALSE(Check(TARGET_BREAK, 0, 0, Caster));
    Owner->m_RageManager->RageStatus = RAGE_STATUS::BREAK;
    EXPECT_TRUE(Check(TARGET_BREAK, 0, 0, Owner));
    // RageStatus holds one state at a time, and BREAK does not pass as rage.
    EXPECT_FALSE(Check(OWNER_RAGE, 0, 0, Owner));
    // A target test with a dead target never holds.
    Owner->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    EXPECT_FALSE(Check(TARGET_BREAK, 0, 0, Owner));
}

TEST_F(BuffConditions, AChainStrikeOnTheOwnerIsReadFromTheRecordsOfWhoeverHitIt) {
    // The value picks the wanted answer: 0 holds when no chain strike hit the owner, 1 when one
    // did. An owner that nobody has hit therefore passes 0.
    EXPECT_TRUE(Check(OWNER_DAMAGED_SKILL_CHAIN, 0, 0, nullptr));
    EXPECT_FALSE(Check(OWNER_DAMAGED_SKILL_CHAIN, 1, 0, nullptr));

    // The caster struck the owner; only a chain strike counts.
    Owner->SkillRecord().HitAttacker = Caster;
    CSkillRecord& strike = Caster->SkillRecord();
    strike.AddDamagedList(Owner);
    strike.SkillType = SKILL_TYPE::SKT_ULTIMATE;
    EXPECT_FALSE(Check(OWNER_DAMAGED_SKILL_CHAIN, 1, 0, nullptr));
    strike.SkillType = SKILL_TYPE::SKT_STRIKE_FINISH;
    EXPECT_TRUE(Check(OWNER_DAMAGED_SKILL_CHAIN, 1, 0, nullptr));
    EXPECT_FALSE(Check(OWNER_DAMAGED_SKILL_CHAIN, 0, 0, nullptr));

    // The owner's own chain strikes on others are no hit on it.
    Owner->SkillRecord().HitAttacker = nullptr;
    CSkillRecord& own = Owner->SkillRecord();
    own.SkillType = SKILL_TYPE::SKT_STRIKE_FINISH;
    own.AddDamagedList(Caster);
    own.AddDamagedList(Owner);
    EXPECT_FALSE(Check(OWNER_DAMAGED_SKILL_CHAIN, 1, 0, nullptr));
}

TEST_F(BuffConditions, TheOwnerHitOthersWithoutAMissWhenOneOfItsVictimsTookTheHit) {
    // The owner hit the caster in its action.
    Owner->SkillRecord().AddDamagedList(Caster);
    CSkillRecord& taken = Caster->SkillRecord();
    taken.HitAttacker = Owner;
    taken.DamageRateType = DAMAGE_RATE_TYPE::MISSED;
    EXPECT_FALSE(Check(OWNER_NONMISS, 0, 0, nullptr));
    taken.DamageRateType = DAMAGE_RATE_TYPE::CRITICAL;
    EXPECT_TRUE(Check(OWNER_NONMISS, 0, 0, nullptr));
    taken.HitAttacker = Caster;  // another's hit on the victim does not count
    EXPECT_FALSE(Check(OWNER_NONMISS, 0, 0, nullptr));
}

}  // namespace
