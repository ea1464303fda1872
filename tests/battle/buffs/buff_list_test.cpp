/*
 * Gives buffs to a unit and checks what it holds after limits, removals, sweeps and a change of
 * maximum hit points. Rows come from the fixture's Buff(), whose callback runs after the defaults,
 * so a test sets only the fields it is about. Give() then casts the row and returns the held buff,
 * and tests keep that handle to read IsReleased after the unit has dropped it. The order of the
 * Give() calls matters, as limits and counted removals take the oldest first.
 */
#include "battle/flow/dungeon_scene.h"
#include "buff_fixture.h"

namespace {

using enum BUFF_TYPE;
using enum BUFF_DEBUFF_TYPE;

std::vector<BUFF_TYPE> Types(const CCharacterBattle& unit) {
    std::vector<BUFF_TYPE> types;
    for (const auto& buff : unit.BuffList()) types.push_back(buff->Type());
    return types;
}

TEST_F(BuffTest, ANewDotPushesOutTheOldestWhenTheLimitIsReached) {
    Give(Buff(BT_DOT_LIMIT, [](CBuffTemplet& r) { r.Value = 3; }));
    // The limit is already held as each dot arrives: burn, poison and bleed fill its three places,
    // and curse then costs burn its own.
    for (const BUFF_TYPE dot : {BT_DOT_BURN, BT_DOT_POISON, BT_DOT_BLEED, BT_DOT_CURSE}) Give(Buff(dot));

    EXPECT_EQ(Owner->GetDotBuffCount(), 3);
    // Four entries against a count of three: the limit is in the list but is no dot itself.
    EXPECT_EQ(Types(*Owner), (std::vector{BT_DOT_LIMIT, BT_DOT_POISON, BT_DOT_BLEED, BT_DOT_CURSE}));
}

TEST_F(BuffTest, TheSmallestLimitThatHoldsCounts) {
    // -1 means no limit, as distinct from a limit of 0.
    EXPECT_EQ(Owner->GetDotLimitCount(), -1);
    Give(Buff(BT_DOT_LIMIT, [](CBuffTemplet& r) { r.Value = 4; }));
    Give(Buff(BT_DOT_LIMIT, [](CBuffTemplet& r) { r.Value = -1; }));
    // A limit whose condition fails is ignored: its caster is not of the dark element.
    Give(Buff(BT_DOT_LIMIT, [](CBuffTemplet& r) {
        r.Value = 1;
        r.BuffCreateType = BUFF_CREATE_TYPE::PASSIVE;
        r.BuffConditionType = BUFF_CONDITION_TYPE::CASTER_ELEMENT;
        r.BuffConditionValue = int(CHARACTER_ELEMENT_TYPE::CET_DARK);
    }));
    // Given so far are 4, -1 and a 1 whose condition fails. Taking the plain minimum would answer
    // -1, that is, no limit.
    EXPECT_EQ(Owner->GetDotLimitCount(), 4);
    Give(Buff(BT_DOT_LIMIT, [](CBuffTemplet& r) { r.Value = 2; }));
    EXPECT_EQ(Owner->GetDotLimitCount(), 2);
}

TEST_F(BuffTest, AnArrivingLimitRemovesTheOldestDotsBeyondIt) {
    for (const BUFF_TYPE dot : {BT_DOT_BURN, BT_DOT_POISON, BT_DOT_BLEED}) Give(Buff(dot));
    // Here the dots came first, so the limit itself has to clear them: of three, only the newest
    // stays.
    Give(Buff(BT_DOT_LIMIT, [](CBuffTemplet& r) { r.Value = 1; }));
    EXPECT_EQ(Types(*Owner), (std::vector{BT_DOT_BLEED, BT_DOT_LIMIT}));
}

TEST_F(BuffTest, ALimitOfNothingKeepsTheDotsAlreadyThere) {
    for (const BUFF_TYPE dot : {BT_DOT_BURN, BT_DOT_POISON}) Give(Buff(dot));
    // Zero differs from 1 above: it removes nothing on arrival and only keeps further dots out.
    Give(Buff(BT_DOT_LIMIT, [](CBuffTemplet& r) { r.Value = 0; }));
    EXPECT_EQ(Owner->GetDotBuffCount(), 2);
    EXPECT_TRUE(Owner->IsDotBuffCreationBlocked(BT_DOT_CURSE));
    EXPECT_FALSE(Owner->IsDotBuffCreationBlocked(BT_DMG));
}

TEST_F(BuffTest, RemovingByCountTakesAtLeastOneAndNeverTheLastingOrUninterruptible) {
    const auto debuff = [&](auto change) {
        return Give(Buff(BT_NONE, [&](CBuffTemplet& r) {
            r.BuffDebuffType = DEBUFF_IGNORE_ALL;
            change(r);
        }));
    };
    // The two debuffs that must survive are the oldest, so a removal going by age alone would take
    // them first.
    const auto lasting = debuff([](CBuffTemplet& r) { r.TurnDuration = -1; });
    const auto fixed = debuff([](CBuffTemplet& r) { r.IsIgnoreInterruption = true; });
    const auto first = debuff([](CBuffTemplet&) {});
    const auto second = debuff([](CBuffTemplet&) {});
    const auto buff = Give(Buff(BT_NONE));

    // A count of 0 still takes one debuff, the oldest that may go.
    EXPECT_TRUE(Owner->RemoveBuffs(true, 0));
    EXPECT_TRUE(first->IsReleased);
    EXPECT_FALSE(second->IsReleased);
    EXPECT_TRUE(Owner->RemoveBuffs(true, 5));
    EXPECT_TRUE(second->IsReleased);
    // Two debuffs are still held, but neither may be removed, so the call reports false.
    EXPECT_FALSE(Owner->RemoveBuffs(true, 5));
    EXPECT_FALSE(lasting->IsReleased || fixed->IsReleased || buff->IsReleased);
}

TEST_F(BuffTest, ShorteningStopsAtNothingAndTheBuffLeavesAtTheNextSweep) {
    const auto buff = Give(Buff(BT_NONE, [](CBuffTemplet& r) { r.TurnDuration = 3; }));
    const auto lasting = Give(Buff(BT_NONE, [](CBuffTemplet& r) { r.TurnDuration = -1; }));
    // The count stops at 0 because -1 marks a lasting buff: an unclamped 3 - 4 would turn a
    // shortened buff into one.
    Owner->ExtendBuff(false, -5);
    EXPECT_EQ(buff->RemainTurnCont, 0);
    EXPECT_EQ(lasting->RemainTurnCont, -1);
    EXPECT_EQ(Owner->BuffList().size(), 2u);
    Owner->ClearBuffFinishDuration();
    EXPECT_EQ(Owner->BuffList().size(), 1u);

    // Extending must pass over the lasting buff too, as -1 + 2 would leave it a single turn.
    Owner->ExtendBuff(false, 2);
    EXPECT_EQ(lasting->RemainTurnCont, -1);
}

TEST_F(BuffTest, AHitOverBuffSpendsOneCountPerSkillHoweverManyHitsItTook) {
    const auto buff = Give(Buff(BT_NONE, [](CBuffTemplet& r) {
        r.BuffRemoveType = BUFF_REMOVE_TYPE::ON_HIT_OVER;
        r.HitOverCount = 2;
    }));
    // The mark is a flag and not a tally: three hits in one skill take the count from 2 to 1.
    for (int hit = 0; hit < 3; ++hit) buff->MarkUsedHitOverThisSkill();
    Owner->ConsumeUsedHitOverBuffOnSkillFinish();
    EXPECT_EQ(buff->RemainHitOverCount, 1);
    EXPECT_FALSE(buff->IsReleased);

    Owner->ConsumeUsedHitOverBuffOnSkillFinish();  // a skill in which it took no hit
    EXPECT_EQ(buff->RemainHitOverCount, 1);

    buff->MarkUsedHitOverThisSkill();
    Owner->ConsumeUsedHitOverBuffOnSkillFinish();
    EXPECT_TRUE(buff->IsReleased);
    EXPECT_TRUE(Owner->BuffList().empty());
}

TEST_F(BuffTest, OnlyHitOverBuffsAreMarked) {
    const auto buff = Give(Buff(BT_NONE));
    buff->MarkUsedHitOverThisSkill();
    EXPECT_FALSE(buff->ConsumeUsedHitOverOnSkillFinish());
}

TEST_F(BuffTest, EachSweepRemovesTheBuffsOfItsMoment) {
    using enum BUFF_REMOVE_TYPE;
    for (const BUFF_REMOVE_TYPE remove :
         {ON_TURN_END, ON_SKILL_FINISH, ON_SKILL_CHAIN_FINISH, ON_BREAK_FINISH, ON_TURN_END_OR_BREAK_ENTER}) {
        // Two neighbours of each kind, so that a sweep that stops at its first match or skips an
        // entry after erasing would show.
        Give(Buff(BT_NONE, [remove](CBuffTemplet& r) { r.BuffRemoveType = remove; }));
        Give(Buff(BT_NONE, [remove](CBuffTemplet& r) { r.BuffRemoveType = remove; }));
    }
    const auto remaining = [&] {
        std::vector<BUFF_REMOVE_TYPE> types;
        for (const auto& buff : Owner->BuffList()) types.push_back(buff->Templet->BuffRemoveType);
        return types;
    };
    Owner->RemoveBuffOnSkillFinish();
    Owner->RemoveBuffOnBreakEnter();
    EXPECT_EQ(remaining(), (std::vector{ON_TURN_END, ON_TURN_END, ON_SKILL_CHAIN_FINISH, ON_SKILL_CHAIN_FINISH,
                                        ON_BREAK_FINISH, ON_BREAK_FINISH}));
    Owner->RemoveBuffOnSkillChainFinish();
    Owner->RemoveBuffOnBreakFinish();
    EXPECT_EQ(remaining(), (std::vector{ON_TURN_END, ON_TURN_END}));
}

TEST_F(BuffTest, ACastersBuffsThatEndWithItLeaveWhenItGoes) {
    const auto ends = Give(Buff(BT_NONE, [](CBuffTemplet& r) { r.RemoveOnCasterDie = true; }));
    const auto stays = Give(Buff(BT_NONE));
    // Same flag, but cast by the owner on itself: the clearing goes by the caster's unit id, 1,
    // and this one carries 2.
    const auto own = Give(Buff(BT_NONE, [](CBuffTemplet& r) { r.RemoveOnCasterDie = true; }), Owner, Owner);
    Owner->ClearBuffByCaster(Caster->UID());
    EXPECT_TRUE(ends->IsReleased);
    EXPECT_FALSE(stays->IsReleased || own->IsReleased);
}

TEST_F(BuffTest, TheListsOfASideLeaveOutLastingBuffsThatTheCountsStillShow) {
    Give(Buff(BT_NONE, [](CBuffTemplet& r) {
        r.TurnDuration = -1;
        r.ToolTipID = 3;
    }));
    Give(Buff(BT_NONE, [](CBuffTemplet& r) { r.ToolTipID = 4; }));
    Give(Buff(BT_NONE));  // no tooltip: not shown
    Give(Buff(BT_NONE, [](CBuffTemplet& r) {
        r.BuffDebuffType = NEUTRAL;
        r.ToolTipID = 5;
    }));

    // The two equal numbers stand for different buffs: the list leaves out the lasting one, the
    // count the one without a tooltip.
    EXPECT_EQ(Owner->GetBuffList(false).size(), 2u);
    EXPECT_EQ(Owner->GetBuffCount(false), 2);
    EXPECT_EQ(Owner->GetBuffCount(true), 0);
    EXPECT_TRUE(Owner->HasBuff(false));
    // Only 3 and 4 match: the repeated 3 adds nothing, and no buff here has 9.
    EXPECT_EQ(Owner->CheckHasBuffToolTipIDList({3, 3, 4, 9}), 2);
}

TEST_F(BuffTest, AStackBuffRemovedTwiceIsReleasedOnce) {
    const auto counter = Give(Buff(BT_STACK, [](CBuffTemplet& r) { r.StackCount = 3; }));
    Owner->RemoveBuff(counter, true);
    EXPECT_TRUE(counter->IsReleased);
    counter->IsReleased = false;  // a second release would show as a second flip
    Owner->RemoveBuff(counter, true);
    EXPECT_FALSE(counter->IsReleased);
}

TEST_F(BuffTest, TheBuffLogListsTheRowsInOrder) {
    const auto first = Buff(BT_NONE);
    const auto second = Buff(BT_DMG);
    Give(first);
    Give(second);
    // The fixture numbers its rows as they are made, so the log reads 1, 2.
    EXPECT_EQ(Owner->GetBuffLog(), (std::vector{first->ID, second->ID}));
}

TEST_F(BuffTest, ANewMaximumKeepsTheShareOfHitPointsButNeverFellsOrRaisesTheFallen) {
    struct Case {
        // OldHP of OldMax becomes Expected of NewMax: 500 * 1100 / 1000 = 550. One of 1000 under a
        // new maximum of 1 would truncate to 0 and is held at 1. The largest product, 3 * 10^18,
        // overflows 32 bits but fits in 64.
        int OldHP, OldMax, NewMax, Expected;
    };
    // Truncated, at least 1 for a living unit, and worked out in 64 bits.
    const Case cases[] = {{500, 1000, 1100, 550},
                          {1, 1000, 1100, 1},
                          {1, 1000, 1, 1},
                          {0, 1000, 1100, 0},
                          {1'500'000'000, 2'000'000'000, 2'000'000'000, 1'500'000'000},
                          {333, 1000, 100, 33}};
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    for (const Case& c : cases) {
        // The new maximum has to be set first, since the refresh is handed only the former values.
        Owner->CharacterData->SetMaxHP(c.NewMax);
        Owner->RefreshHPByStatChange(c.OldHP, c.OldMax);
        EXPECT_EQ(Owner->HP(), c.Expected) << c.OldHP << "/" << c.OldMax << " -> " << c.NewMax;
    }
    // Without a former maximum, or once the battle is over, the hit points stay.
    Owner->RefreshHPByStatChange(10, 0);
    // 33 is what the table's last row left behind; a row added after it changes this number and
    // the one below.
    EXPECT_EQ(Owner->HP(), 33);
    scene->IsReleaseScene = true;
    // The maximum is still 100, so a refresh that ran would give 100.
    Owner->RefreshHPByStatChange(100, 100);
    EXPECT_EQ(Owner->HP(), 33);
}

}  // namespace
