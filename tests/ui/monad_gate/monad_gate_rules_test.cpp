/*
 * Checks the mode's rule functions on small literal inputs, so that a changed boundary shows up as
 * one failed case. The rules cover when the gate effect is due, how a route is cut into pieces,
 * which line state wins, where a panel is moved, what a choice costs and how far the report has
 * come. Report progress is reckoned twice, from task statuses and from a plain value, and both
 * tests use thresholds of 100, 300 and 600. They have to agree: 350 is level 3 with 50 of 300
 * filled either way, and 600 is level 4 with a full gauge.
 */
#include "ui/monad_gate/monad_gate_artifact_setting.h"
#include "ui/monad_gate/monad_gate_enchant.h"
#include "ui/monad_gate/monad_gate_finish.h"
#include "ui/monad_gate/monad_gate_lobby.h"
#include "ui/monad_gate/monad_gate_report.h"

#include "engine/ui/rect_transform.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace {

using MonadGateEnchantRules::RoutePiece;
using MonadGateEnchantRules::RoutePieces;

TEST(MonadGateRules, TheSingularitysGateOpensAgainForANewSeasonOrOnceASeasonHasGoneBy) {
    const DateTime shown(2030, 1, 1, 10, 0, 0);
    struct Case {
        DateTime lastShown;
        int storedSeason;
        DateTime now;
        bool due;
    } const cases[] = {
        {DateTime(1900, 1, 1), 0, shown, true},             // never shown
        {shown, 3, DateTime(2030, 1, 2, 10, 0, 0), false},  // the same season, a day later
        {shown, 3, DateTime(2030, 1, 8, 10, 0, 0), false},  // exactly the seven days of a season
        {shown, 3, DateTime(2030, 1, 9, 10, 0, 0), true},   // one day more
        {shown, 2, DateTime(2030, 1, 2, 10, 0, 0), true},   // another season
    };
    // The current season is 3 and lasts 7 days in each case, so a stored 3 means the same season.
    // The first case is due on both grounds, a different season and a long gap; the later ones
    // tell the two apart.
    for (const auto& c : cases)
        EXPECT_EQ(MonadGateRules::IsGateEffectDue(c.lastShown, c.storedSeason, c.now, 3, 7), c.due)
            << c.now.ToString("yyyy-MM-dd") << " season " << c.storedSeason;
}

// A piece is a column, a row and a step towards the side or corner of that place which the line
// fills, with positive y going down. From 0,0 to 2,1 the line leaves to the right, goes down
// beside the column in two halves (0,0 towards 1,1 and 0,1 towards 1,-1), then crosses place 1,1
// from left to right and enters 2,1 from its left.
TEST(MonadGateRules, ARouteLeavesItsNodeSidewaysFollowsTheColumnAndEntersAlongTheFarRow) {
    // Two columns on and a row down.
    EXPECT_EQ(RoutePieces(0, 0, 2, 1),
              (std::vector<RoutePiece>{
                  {0, 0, 1, 0}, {0, 0, 1, 1}, {0, 1, 1, -1}, {1, 1, -1, 0}, {1, 1, 1, 0}, {2, 1, -1, 0}}));
    // Back a column and up two rows: the column's side is the one towards the far node.
    EXPECT_EQ(RoutePieces(1, 3, 0, 1),
              (std::vector<RoutePiece>{
                  {1, 3, -1, 0}, {1, 3, -1, -1}, {1, 2, -1, 1}, {1, 2, -1, -1}, {1, 1, -1, 1}, {0, 1, 1, 0}}));
    // One column: a straight line through both halves of the places between.
    EXPECT_EQ(RoutePieces(2, 0, 2, 2),
              (std::vector<RoutePiece>{{2, 0, 0, 1}, {2, 1, 0, -1}, {2, 1, 0, 1}, {2, 2, 0, -1}}));
}

TEST(MonadGateRules, AnOwnedLineKeepsItsColourAndAStepOfNoDirectionDrawsNothing) {
    using State = MonadGateEnchantRules::LineState;
    CUIMonadGateEnchantNodeData place;
    place.SetLine(1, 1, State::OWNED);
    // ABLE has to come after OWNED here: a plain overwrite would leave ABLE and fail the first
    // expectation.
    place.SetLine(1, 1, State::ABLE);
    place.SetLine(1, 0, State::CONNECT);
    place.SetLine(0, 0, State::ABLE);
    place.SetLine(2, 1, State::ABLE);
    EXPECT_EQ(place.m_ConnectionNodeList[size_t(MonadGateEnchantRules::DirectionIndex(1, 1))], State::OWNED);
    EXPECT_EQ(place.m_ConnectionNodeList[size_t(MonadGateEnchantRules::DirectionIndex(1, 0))], State::CONNECT);
    // A stray write by the steps 0,0 or 2,1 into an entry still unset would bring this count below
    // ten.
    EXPECT_EQ(std::ranges::count(place.m_ConnectionNodeList, State::NONE), 10);
}

// Has its own fixture because the test creates nodes; googletest does not let TEST and TEST_F
// share a suite name.
class MonadGateEnchantPanel : public EngineTest {};

// A panel of 200 by 100 kept inside a window of 1000 by 600 around the origin, 1.5 below its top.
TEST_F(MonadGateEnchantPanel, IsMovedByTheLeastThatKeepsItInsideTheWindow) {
    const auto window = RectTransform::Create("Window");
    window->SetSize({1000, 600});
    // Positions are centres. The window reaches from -500 to 500 and from -300 to 300, so a centre
    // may lie within 400 sideways, down to -250 and up to 300 - 1.5 - 50 = 248.5.
    struct Case {
        Vec2 at, expected;
    } const cases[] = {
        {{0, 0}, {0, 0}},              // inside: untouched
        {{-480, 0}, {-400, 0}},        // past the left edge
        {{470, 10}, {400, 10}},        // past the right edge
        {{0, 290}, {0, 248.5f}},       // past the top, less the margin
        {{-450, -280}, {-400, -250}},  // past the left and the bottom
    };
    for (const auto& c : cases) {
        const auto panel = RectTransform::Create("Panel", window->GetNode());
        panel->SetSize({200, 100});
        panel->GetNode()->SetPosition({c.at.x, c.at.y, 0});
        // The first of the four margins is the top one; the other sides have none here.
        MonadGateEnchantRules::ClampToRectInside(panel.Get(), window.Get(), 1.5f, 0, 0, 0);
        EXPECT_FLOAT_EQ(panel->GetNode()->Position().x, c.expected.x) << c.at.x << "," << c.at.y;
        EXPECT_FLOAT_EQ(panel->GetNode()->Position().y, c.expected.y) << c.at.x << "," << c.at.y;
        // The panel is a child of the shared window, so it goes before the next case adds its own.
        panel->GetNode()->DestroyNow();
    }
    // No expectation follows: the call only has to return when there is no panel.
    MonadGateEnchantRules::ClampToRectInside(nullptr, window.Get(), 0, 0, 0, 0);
}

TEST(MonadGateRules, ALevelThatReplacesItsGroupsChoiceIsBudgetedWithIt) {
    CMonadGateArtifactTemplet compass1{.ID = 1, .ArtifactGroupID = 1, .ArtifactPrice = 100};
    CMonadGateArtifactTemplet shield1{.ID = 2, .ArtifactGroupID = 2, .ArtifactPrice = 120};
    CMonadGateArtifactTemplet compass2{.ID = 3, .ArtifactGroupID = 1, .ArtifactPrice = 250};
    // Holds the addresses of the locals above, which must outlive it.
    const std::vector<Row<CMonadGateArtifactTemplet>> chosen = {&compass1, &shield1};
    // The sum is 470; taking off the replaced compass1 would give 370.
    EXPECT_EQ(MonadGateRules::ArtifactBudget(chosen, compass2), 250 + 100 + 120) << "the level it replaces counts";
    EXPECT_EQ(MonadGateRules::ArtifactBudget({&compass1}, shield1), 100 + 120);
    EXPECT_EQ(MonadGateRules::ArtifactBudget({}, compass2), 250);
}

// The report's level and step, on thresholds of 100, 300 and 600.
TEST(MonadGateRules, TheReportStandsAtTheLaterOfTheFirstInProgressAndTheLastReached) {
    using enum MISSION_TASK_STATUS;
    static CMissionTaskTemplet rows[3];
    const int thresholds[] = {100, 300, 600};
    struct Case {
        std::vector<MISSION_TASK_STATUS> statuses;
        int64_t value;
        int index;
        int level;
        float step;
    } const cases[] = {
        {{MST_COMPLETED, MST_COMPLETED, MST_PROGRESS}, 350, 2, 3, 50.0f / 300},
        {{MST_DONE, MST_PROGRESS, MST_PROGRESS}, 150, 1, 2, 50.0f / 200},
        {{MST_DONE, MST_DONE, MST_COMPLETED}, 600, 2, 4, 1},  // the last reached: one past the last
        {{MST_PROGRESS, MST_PROGRESS, MST_PROGRESS}, 40, 0, 1, 0.4f},
    };
    for (const auto& c : cases) {
        MissionTasks tasks;
        for (size_t index = 0; index < 3; ++index) {
            rows[index].ID = int(index) + 1;
            rows[index].Value = thresholds[index];
            auto task = MakeShared<CMissionTaskData>(Row<CMissionTaskTemplet>(&rows[index]));
            // The tasks share one counter, so each carries the case's whole value and only the
            // statuses and thresholds differ.
            task->TaskStatus = c.statuses[index];
            task->CurrentValue = c.value;
            tasks.push_back(task);
        }
        const int index = MonadGateReportRules::CurrentIndex(tasks, false);
        EXPECT_EQ(index, c.index) << c.value;
        // The level is the index plus one, and one more when that task is already reached: index 2
        // is level 3 in progress but level 4 completed.
        EXPECT_EQ(MonadGateReportRules::LevelOf(tasks, index), c.level) << c.value;
        // The fraction is measured from the threshold before: 150 gives (150 - 100) / (300 - 100),
        // and the first step counts from 0.
        EXPECT_FLOAT_EQ(MonadGateReportRules::StepFraction(tasks, index, c.value), c.step) << c.value;
    }
    // All taken: no task stands open, but the last taken is shown.
    MissionTasks done;
    // The rows still hold the ids and thresholds that the cases above wrote.
    for (auto& row : rows) {
        auto task = MakeShared<CMissionTaskData>(Row<CMissionTaskTemplet>(&row));
        task->TaskStatus = MST_DONE;
        done.push_back(task);
    }
    EXPECT_EQ(MonadGateReportRules::CurrentIndex(done, false), -1);
    // The flag makes the last taken task stand in where the index would otherwise be -1.
    EXPECT_EQ(MonadGateReportRules::CurrentIndex(done, true), 2);
}

// The route's finish counts the report on thresholds of 100, 300 and 600.
TEST(MonadGateRules, TheFinishCountsTheReportFromWhereItStandsThroughTheLevels) {
    using MonadGateFinishRules::LevelByValue;
    const std::vector<int> thresholds = {100, 300, 600};
    struct Case {
        int value, level;
        float gauge;
    } const cases[] = {{0, 1, 0},   {250, 2, 0.75f}, {299, 2, 199.0f / 200}, {300, 3, 0}, {350, 3, 50.0f / 300},
                       {600, 4, 1}, {900, 4, 1},     {-50, 1, -0.5f}};
    // A threshold counts as reached at its exact value: 299 is still level 2, 300 is level 3 with
    // an empty gauge. Above the last the gauge stays at 1, while -50 is not raised to 0 and gives
    // -0.5.
    for (const auto& c : cases) {
        EXPECT_EQ(LevelByValue(thresholds, c.value).Level, c.level) << c.value;
        EXPECT_FLOAT_EQ(LevelByValue(thresholds, c.value).Gauge, c.gauge) << c.value;
    }
    EXPECT_EQ(LevelByValue({}, 250).Level, 1) << "a theme without report levels";
    EXPECT_EQ(LevelByValue({}, 250).Gauge, 0);

    using enum MISSION_TASK_STATUS;
    static CMissionTaskTemplet rows[3];
    const auto tasks = [&](std::vector<MISSION_TASK_STATUS> statuses) {
        MissionTasks list;
        for (size_t index = 0; index < 3; ++index) {
            rows[index].Value = thresholds[index];
            auto task = MakeShared<CMissionTaskData>(Row<CMissionTaskTemplet>(&rows[index]));
            task->TaskStatus = statuses[index];
            // Every task says 250 whatever its status, so a result of 300 or 600 can only come
            // from a threshold.
            task->CurrentValue = 250;
            list.push_back(task);
        }
        return list;
    };
    EXPECT_EQ(MonadGateFinishRules::CurrentExp(tasks({MST_DONE, MST_PROGRESS, MST_PROGRESS})), 250);
    // The completed second task decides, although the third is done and has the higher threshold.
    EXPECT_EQ(MonadGateFinishRules::CurrentExp(tasks({MST_DONE, MST_COMPLETED, MST_DONE})), 300)
        << "none in progress: the last reached";
    EXPECT_EQ(MonadGateFinishRules::CurrentExp(tasks({MST_DONE, MST_DONE, MST_DONE})), 600);
    EXPECT_EQ(MonadGateFinishRules::CurrentExp({}), 0);
}

}  // namespace
