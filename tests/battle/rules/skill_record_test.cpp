/*
 * Checks how a skill record is reset, written out to a battle log, and read back to tell how a
 * unit was hit. The last check spans two units: the target's own record names its attacker, and
 * the details of the hit come from the records in that attacker's list. Both sides must therefore
 * be filled in before a question about a hit can be answered yes.
 */
#include "battle/rules/skill_record.h"

#include "battle/units/character_battle.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "net/wire/battle_log_records.h"
#include "player/characters/character_data.h"

namespace {

class SkillRecordTest : public TableTest {
protected:
    SkillRecordTest() { LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="2000001"/>)"); }

    Handle<CCharacterBattle> Unit(int64_t uid) {
        const Handle<CCharacterBattle> unit = Spawn<CCharacterBattle>();
        // A uid of 0 leaves the unit without character data, so it has no id for a log to show.
        if (uid) unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 2000001});
        return unit;
    }

    /// The attacker's record of one action that hit `target`.
    static void Hit(CCharacterBattle& attacker, CCharacterBattle& target, SKILL_TYPE skill,
                    SKILL_RANGE_TYPE range = SKILL_RANGE_TYPE::SINGLE) {
        // The record goes into the attacker's list only; the target's own record, with its
        // HitAttacker, is left to the test.
        auto record = MakeShared<CSkillRecord>();
        record->SkillType = skill;
        record->SkillTargetTeamType = SKILL_TARGET_TEAM_TYPE::ENEMY;
        record->SkillRangeType = range;
        record->AddDamagedList(&target);
        attacker.SkillRecordList.push_back(record);
    }
};

}  // namespace

TEST_F(SkillRecordTest, ANewRecordIsEmptyAndResetKeepsTheCountedFactorDamage) {
    CSkillRecord record;
    EXPECT_EQ(record.SkillType, SKILL_TYPE::SKT_NONE);
    EXPECT_EQ(record.SkillLimitMaxDamage, -1);
    EXPECT_FALSE(record.IsNonMissAttack());

    // Of the three values set here, only this one outlives Reset; the other two return to 0.
    record.ReceiveCurrentFactorDamage = 120;
    record.ReceiveMaxDamage = 300;
    record.KillCount = 2;
    record.Reset();
    EXPECT_EQ(record.ReceiveCurrentFactorDamage, 120);
    EXPECT_EQ(record.ReceiveMaxDamage, 0);
    EXPECT_EQ(record.KillCount, 0);

    for (const auto& [type, hit] : {std::pair{DAMAGE_RATE_TYPE::NORMAL, true},
                                    {DAMAGE_RATE_TYPE::CRITICAL, true},
                                    {DAMAGE_RATE_TYPE::MISSED, false},
                                    {DAMAGE_RATE_TYPE::INVINCIBLE, false}}) {
        record.DamageRateType = type;
        EXPECT_EQ(record.IsNonMissAttack(), hit);
    }
}

TEST_F(SkillRecordTest, TheLogListsEachLivingDamagedUnitOnce) {
    const Handle<CCharacterBattle> first = Unit(11), gone = Unit(12), noData = Unit(0);
    CSkillRecord record;
    record.AddDamagedList(first.Get());
    record.AddDamagedList(gone.Get());
    // Adding the same unit again leaves the list at two entries.
    record.AddDamagedList(first.Get());
    EXPECT_EQ(record.DamagedList.size(), 2u);
    record.HitAttacker = noData;
    record.HitCounter = first;
    record.DamageRate = 1250;
    record.ReceiveMaxDamage = 90;
    record.Vampiric = 7;
    record.IsMemberAdditiveAction = true;
    // The unit is destroyed after it was listed, so the log has to drop it: two units are
    // recorded, but only 11 is written.
    gone->GetNode()->DestroyNow();

    WSTurnRecord log;
    record.GetLog(log);
    EXPECT_EQ(log.DamagedList, (std::vector<int64_t>{11}));
    // An attacker without character data is logged as 0, just as the counter unit is logged by its
    // uid, 11.
    EXPECT_EQ(log.HitAttacker, 0);
    EXPECT_EQ(log.HitCounter, 11);
    EXPECT_EQ(log.DamageRate, "1250");
    EXPECT_EQ(log.ReceivedMaxDamage, 90);
    EXPECT_EQ(log.Vamparic, 7);
    EXPECT_EQ(log.IsMemberAdditiveAction, 1);
    EXPECT_EQ(log.IsAdditiveAction, 0);
    EXPECT_EQ(log.SkillType, int(SKILL_TYPE::SKT_NONE));
}

TEST_F(SkillRecordTest, TheLastAttackersRecordsTellHowAUnitWasHit) {
    const Handle<CCharacterBattle> attacker = Unit(1), target = Unit(2), other = Unit(3);
    CSkillRecord& received = *target->SkillRecordList.emplace_back(MakeShared<CSkillRecord>());
    // With no HitAttacker set there are no records to look in, so even the widest question gets
    // false.
    EXPECT_FALSE(received.IsCheckHitAttackType(target.Get(), SKILL_TARGET_TEAM_TYPE::NONE, SKILL_RANGE_TYPE::NONE));

    received.HitAttacker = attacker;
    // This hit on another unit must not count for the target: the questions below about range ALL
    // and about a chain both stay false despite it.
    Hit(*attacker, *other, SKILL_TYPE::SKT_STRIKE_FINISH, SKILL_RANGE_TYPE::ALL);
    Hit(*attacker, *target, SKILL_TYPE::SKT_ULTIMATE);
    // NONE matches any team or range, while a given value must equal the record's: the ultimate
    // was ENEMY and SINGLE, so asking for ALL or for TEAM fails even with the other filter open.
    EXPECT_TRUE(received.IsCheckHitAttackType(target.Get(), SKILL_TARGET_TEAM_TYPE::NONE, SKILL_RANGE_TYPE::NONE));
    EXPECT_TRUE(received.IsCheckHitAttackType(target.Get(), SKILL_TARGET_TEAM_TYPE::ENEMY, SKILL_RANGE_TYPE::SINGLE));
    EXPECT_FALSE(received.IsCheckHitAttackType(target.Get(), SKILL_TARGET_TEAM_TYPE::NONE, SKILL_RANGE_TYPE::ALL));
    EXPECT_FALSE(received.IsCheckHitAttackType(target.Get(), SKILL_TARGET_TEAM_TYPE::TEAM, SKILL_RANGE_TYPE::NONE));
    EXPECT_FALSE(received.IsCheckHitAttackSkillChain(target.Get()));

    // A finishing strike on the target itself turns the chain answer to true, although the
    // ultimate's record is still in the list.
    Hit(*attacker, *target, SKILL_TYPE::SKT_STRIKE_FINISH);
    EXPECT_TRUE(received.IsCheckHitAttackSkillChain(target.Get()));
}
