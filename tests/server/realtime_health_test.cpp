/*
 * Checks how RealtimeHealth keeps the health of a battle's units from the reports it is given. The
 * tests field units, apply reports with Take, and follow turns and skills with BeginTurn and Use.
 * Fault and ShortfallFault judge a report before it is taken, the first for losses too great and
 * the second for losses too small, while UseFault judges a skill before its use. An empty string
 * from these three means that nothing is wrong. The limits are worked out from the units' own
 * stats, so the tests compute their boundary values instead of writing them down.
 */
#include "server/realtime_health.h"
#include "player/characters/character_data.h"
#include "server/server_test.h"

namespace {

/// With the sample content's tables, which the stats come from.
struct RealtimeHealthTest : ServerTest {};

constexpr int Hero = 2000001;
constexpr int64_t Mine = 11, MineToo = 12, Theirs = 21, TheirsToo = 22;

/// Two heroes a side: the first side's 11 and 12 of level 30, the second's 21 and 22 of level 1.
RealtimeHealth Battle() {
    RealtimeHealth health;
    for (const int64_t uid : {Mine, MineToo, Theirs, TheirsToo}) {
        // The uid alone decides the side here and in Report: below 20 is side 0, the rest side 1.
        // A unit added later needs a uid on the right side of 20, as the healers fielded as 13
        // have.
        const int level = uid < 20 ? 30 : 1;
        health.Field(uid < 20 ? 0 : 1,
                     MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = Hero, .Level = level}));
    }
    return health;
}

// Builds a report of exactly the units named. Leaving a unit out differs from giving it 0: a unit
// never listed keeps its health, but one listed before and now missing counts as fallen.
WSBattleLog Report(std::initializer_list<std::pair<const int64_t, int>> hp) {
    WSBattleLog log;
    for (const auto& [uid, value] : hp) (uid < 20 ? log.HpListAtkTeam : log.HpListDefTeam)[uid] = value;
    return log;
}

}  // namespace

TEST_F(RealtimeHealthTest, AHealStopsAtItsMaximumTheFallenStayDownAndAUnitThatLeavesTheReportsHasFallen) {
    RealtimeHealth health = Battle();
    const int full = health.Health(Theirs);
    // With a maximum of 1 the report below would be no loss, and the heal after it would prove
    // nothing.
    ASSERT_GT(full, 1);
    EXPECT_EQ(full, CCharacterData(CharacterSetup{.UID = Theirs, .ID = Hero, .Level = 1}).MaxHP());

    health.Take(Report({{Theirs, 1}}));
    EXPECT_EQ(health.Health(TheirsToo), full) << "no report has listed it yet";
    health.Take(Report({{Theirs, full * 2}, {TheirsToo, full}}));
    EXPECT_EQ(health.Health(Theirs), full) << "healed no further than its maximum";
    // The order matters: TheirsToo is first reported at 0 and then at full health. The second
    // report must not raise it, so side 1 is left with one standing unit.
    health.Take(Report({{Theirs, full}, {TheirsToo, 0}}));
    health.Take(Report({{Theirs, full}, {TheirsToo, full}}));
    EXPECT_FALSE(health.IsStanding(TheirsToo)) << "the fallen stay down";
    EXPECT_EQ(health.Standing(1), 1);

    // The game's reports list the units that it still holds: one that was listed and is no longer has left the field.
    health.Take(Report({{TheirsToo, 0}}));
    EXPECT_FALSE(health.IsStanding(Theirs));
    EXPECT_EQ(health.Standing(1), 0);
    EXPECT_EQ(health.Standing(0), 2) << "units that no report has listed keep their health";
}

TEST_F(RealtimeHealthTest, AReportLowersHealthOnlyByWhatTheTurnsUnitCouldDeal) {
    RealtimeHealth health = Battle();
    const int strong = health.Health(Mine);
    const int weak = health.Health(Theirs);
    // The striker comes first and the struck unit second. MostDealtTo adds up such blows over the
    // standing units of the other side, so it shrinks to a single blow once TheirsToo has fallen.
    const int64_t blow = health.MostDealtBy(Theirs, Mine);
    EXPECT_EQ(health.MostDealtTo(Mine), blow + health.MostDealtBy(TheirsToo, Mine)) << "both strike back";
    health.Take(Report({{TheirsToo, 0}}));
    const int64_t back = health.MostDealtTo(Mine);
    EXPECT_EQ(back, blow) << "only the standing strike back";
    // These two keep the table meaningful: strong - blow - 1 stays at 0 or above, and one blow of
    // Mine may take Theirs straight to 0.
    ASSERT_LT(back, strong) << "a hero of level 1 does not fell one of level 30 at once";
    ASSERT_GE(health.MostDealtBy(Mine, Theirs), weak) << "and falls to it at once";

    struct Case {
        const char* Why;
        int64_t Owner;
        // Marks a report made as the owner's turn starts, when the owner may lose health but a
        // loss to another unit is a fault.
        bool TurnStart;
        WSBattleLog Log;
        bool Allowed;
    };
    // Pairs of cases sit one point apart on a limit. If strong were 1000 and blow 100, a report of
    // 900 in Theirs' turn would pass and 899 would not. An owner of 0 stands for no turn, where a
    // rise passes and a loss does not.
    const std::vector<Case> cases = {
        {"the strongest blow on each", Theirs, false,
         Report({{Mine, int(strong - blow)}, {MineToo, int(strong - blow)}}), true},
        {"a blow harder than that", Theirs, false, Report({{Mine, int(strong - blow - 1)}}), false},
        {"a unit felled by a blow that fells it", Mine, false, Report({{Theirs, 0}}), true},
        {"counters as hard as the other side strikes", Mine, false, Report({{Mine, int(strong - back)}}), true},
        {"harder counters", Mine, false, Report({{Mine, int(strong - back - 1)}}), false},
        {"the acting unit's ally struck in its turn", Mine, false, Report({{MineToo, strong - 1}}), false},
        {"a burn at the start of the unit's turn", Mine, true, Report({{Mine, strong - 1}}), true},
        {"the start of a turn hurting another unit", Mine, true, Report({{Theirs, weak - 1}}), false},
        {"a loss with no turn given", 0, false, Report({{Theirs, weak - 1}}), false},
        {"a turn of a unit not in the battle", 99, false, Report({{Theirs, weak - 1}}), false},
        {"health that only rises", 0, false, Report({{Theirs, weak + 5}, {Mine, strong}}), true},
        {"a unit not in the battle", Mine, false, Report({{99, 0}}), true},
    };
    // No report is taken between the cases, so each is measured from the same health, with
    // TheirsToo already fallen.
    for (const Case& each : cases)
        EXPECT_EQ(health.Fault(each.Log, each.Owner, each.TurnStart).empty(), each.Allowed) << each.Why;
}

TEST_F(RealtimeHealthTest, ABlowOfTheServersOwnSideMustShowInTheResultUnlessTheStruckSideMaySpareItself) {
    RealtimeHealth health = Battle();
    const int strong = health.Health(Mine);
    const int64_t least = health.LeastDealtToSide(Theirs, SKILL_TYPE::SKT_FIRST);
    // A least of 0 would make the untouched target below acceptable, and the case of a blow that
    // deals nothing could not fail.
    ASSERT_GT(least, 0);
    ASSERT_LT(least, health.MostDealtBy(Theirs, Mine));
    // The loss must reach the least blow on some unit of the struck side, whichever unit that is.
    // A loss one point smaller is a fault, and so is a report that does not list that side.
    const struct {
        const char* Why;
        WSBattleLog Log;
        bool Allowed;
    } cases[] = {
        {"the least blow on the target", Report({{Mine, int(strong - least)}}), true},
        {"the blow on another unit, as a taunt turns it", Report({{MineToo, int(strong - least)}}), true},
        {"a blow that deals nothing", Report({{Mine, strong}}), false},
        {"less than the least", Report({{Mine, int(strong - least + 1)}}), false},
        {"the struck side left out", Report({{Theirs, health.Health(Theirs)}}), false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(health.ShortfallFault(each.Log, Theirs, SKILL_TYPE::SKT_FIRST).empty(), each.Allowed) << each.Why;

    // A healer on the struck side may mend the blow in the same turn: nothing is then owed.
    constexpr int Healer = 2000002;
    health.Field(0, MakeShared<CCharacterData>(CharacterSetup{.UID = 13, .ID = Healer, .Level = 30}));
    // The same report of Mine at full health was a fault in the table above; with a least of 0 it
    // passes.
    EXPECT_EQ(health.LeastDealtToSide(Theirs, SKILL_TYPE::SKT_FIRST), 0);
    EXPECT_TRUE(health.ShortfallFault(Report({{Mine, strong}}), Theirs, SKILL_TYPE::SKT_FIRST).empty());
}

TEST_F(RealtimeHealthTest, ASkillIsUsedOnlyByAUnitThatHasItOnceItHasCharged) {
    // The sample hero's heavy blow is charged from the start; its sweep charges three of five turns at first.
    RealtimeHealth health = Battle();
    EXPECT_EQ(health.UseFault(Mine, SKILL_TYPE::SKT_FIRST), "");
    EXPECT_EQ(health.UseFault(Mine, SKILL_TYPE::SKT_MONSTER_1), "that unit has no such skill");
    EXPECT_EQ(health.UseFault(Mine, SKILL_TYPE::SKT_CHAIN_PASSIVE), "that unit has no such skill");
    EXPECT_EQ(health.UseFault(99, SKILL_TYPE::SKT_FIRST), "that unit is not on the field");
    EXPECT_EQ(health.UseFault(Mine, SKILL_TYPE::SKT_SECOND), "");
    // Use empties the charge, and only the unit's own BeginTurn refills it. The second skill needs
    // three such turns, while the ultimate, starting at three of five, needs two.
    health.Use(Mine, SKILL_TYPE::SKT_SECOND);
    EXPECT_EQ(health.UseFault(Mine, SKILL_TYPE::SKT_SECOND), "that skill has not charged");

    health.BeginTurn(Mine);
    EXPECT_EQ(health.UseFault(Mine, SKILL_TYPE::SKT_ULTIMATE), "that skill has not charged");
    health.BeginTurn(MineToo);
    EXPECT_EQ(health.UseFault(Mine, SKILL_TYPE::SKT_ULTIMATE), "that skill has not charged")
        << "another unit's turn charges nothing of this one";
    // Mine's second turn: the ultimate goes from four to five and is ready, while the second skill
    // stands at two of three.
    health.BeginTurn(Mine);
    EXPECT_EQ(health.UseFault(Mine, SKILL_TYPE::SKT_ULTIMATE), "");
    EXPECT_EQ(health.UseFault(Mine, SKILL_TYPE::SKT_SECOND), "that skill has not charged");
    health.BeginTurn(Mine);
    EXPECT_EQ(health.UseFault(Mine, SKILL_TYPE::SKT_SECOND), "") << "three turns after its use";
}

TEST_F(RealtimeHealthTest, AReviveLetsTheFallenItReachesStandAgainInItsTurnsResultAndNoOtherSkillDoes) {
    // The sample healer's ultimate brings one fallen ally back; it charges two turns of its own at first.
    constexpr int Reviver = 2000002;
    constexpr int64_t Healer = 13;
    RealtimeHealth health = Battle();
    health.Field(0, MakeShared<CCharacterData>(CharacterSetup{.UID = Healer, .ID = Reviver, .Level = 30}));
    const int full = health.Health(MineToo);
    // The healer is left out of the reports in this test, so it keeps its health as a unit never
    // listed. Listing it once and then omitting it would fell it and end its revivals.
    health.Take(Report({{Mine, 0}, {MineToo, 0}}));
    EXPECT_FALSE(health.Revival(Healer)) << "not charged yet";
    health.BeginTurn(Healer);
    health.BeginTurn(Healer);
    ASSERT_EQ(health.Revival(Healer), std::pair(SKILL_TYPE::SKT_ULTIMATE, Mine)) << "the first of its fallen";
    EXPECT_FALSE(health.Revival(Mine)) << "a fallen unit brings nobody back";
    EXPECT_FALSE(health.Revival(Theirs)) << "nor one without such a skill";

    const struct {
        const char* Why;
        SKILL_TYPE Type;
        int64_t Target;
        WSBattleLog Result;
        // The health expected once the result is taken. In the rows below, the bare names Mine and
        // MineToo are still the uids.
        int Mine, MineToo;
    } cases[] = {
        {"the one it aims at rises", SKILL_TYPE::SKT_ULTIMATE, MineToo, Report({{Mine, 50}, {MineToo, 60}}), 0, 60},
        {"no further than its maximum", SKILL_TYPE::SKT_ULTIMATE, MineToo, Report({{MineToo, full * 2}}), 0, full},
        {"aimed at the other side", SKILL_TYPE::SKT_ULTIMATE, Theirs, Report({{Mine, 50}, {MineToo, 60}}), 0, 0},
        {"a skill that revives nobody", SKILL_TYPE::SKT_FIRST, MineToo, Report({{MineToo, 60}}), 0, 0},
    };
    for (const auto& each : cases) {
        // Each case plays on its own copy, because Use spends the charge and Take changes health.
        RealtimeHealth turn = health;
        turn.Use(Healer, each.Type, each.Target);
        // Even a result that raises a unit which may not rise is no fault; Take simply leaves that
        // unit at 0.
        EXPECT_TRUE(turn.Fault(each.Result, Healer, false).empty()) << each.Why;
        turn.Take(each.Result);
        EXPECT_EQ(turn.Health(Mine), each.Mine) << each.Why;
        EXPECT_EQ(turn.Health(MineToo), each.MineToo) << each.Why;
    }

    // The revival is the turn's: once the next turn begins, the fallen stay down again.
    health.Use(Healer, SKILL_TYPE::SKT_ULTIMATE, MineToo);
    // The turn that ends the revival may be anyone's, here one of the other side's. MineToo is
    // still down afterwards, so the missing revival comes from the spent charge and not from a
    // lack of fallen allies.
    health.BeginTurn(Theirs);
    health.Take(Report({{MineToo, 60}}));
    EXPECT_FALSE(health.IsStanding(MineToo));
    EXPECT_FALSE(health.Revival(Healer)) << "its revive is spent";
}
