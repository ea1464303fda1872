#include "ui/events/event_arcade.h"

#include <gtest/gtest.h>

namespace {

TEST(ArcadeRules, TheWheelStopsTenTurnsOnInsideItsSectorMovedByTheJitter) {
    struct Case {
        int sector, jitter;
        float angle;
    };
    // A row that is missing names sector -1, which lands a sector before the first.
    for (const Case c : {Case{0, -15, 3615}, Case{0, 14, 3644}, Case{3, 0, 3810}, Case{-1, -15, 3555},
                         Case{-1, 14, 3584}, Case{5, 14, 3944}})
        EXPECT_FLOAT_EQ(ArcadeRules::RouletteStopAngle(0, 10, c.sector, c.jitter), c.angle)
            << c.sector << " " << c.jitter;
    EXPECT_FLOAT_EQ(ArcadeRules::RouletteStopAngle(45, 2, 1, 0), 45 + 720 + 90);
}

TEST(ArcadeRules, TheOpponentShowsTheHandThatTheOutcomeNeeds) {
    // Hand i beats hand i + 1: rock beats scissors, scissors beat paper, paper beats rock.
    EXPECT_EQ(ArcadeRules::RpsOpponentHand(2, true), 0);
    EXPECT_EQ(ArcadeRules::RpsOpponentHand(2, false), 1);
    EXPECT_EQ(ArcadeRules::RpsOpponentHand(0, true), 1);
    EXPECT_EQ(ArcadeRules::RpsOpponentHand(0, false), 2);
    EXPECT_EQ(ArcadeRules::RpsOpponentHand(1, true), 2);
    EXPECT_EQ(ArcadeRules::RpsOpponentHand(1, false), 0);
}

TEST(ArcadeRules, MostHandChangesComeEarlyAndTheLastAtTheEnd) {
    EXPECT_EQ(ArcadeRules::RpsStepsDone(Ease::OutExpo, 0, 20), 0);
    EXPECT_GE(ArcadeRules::RpsStepsDone(Ease::OutExpo, 0.3f, 20), 17);
    EXPECT_LT(ArcadeRules::RpsStepsDone(Ease::OutExpo, 0.9f, 20), 20);
    EXPECT_EQ(ArcadeRules::RpsStepsDone(Ease::OutExpo, 1, 20), 20);
    EXPECT_EQ(ArcadeRules::RpsStepsDone(Ease::OutExpo, 1.5f, 20), 20);
}

TEST(ArcadeRules, TheDailyBarEndsBetweenTheMarkersOfTheMissionInProgress) {
    const std::vector<float> at{0.25f, 0.5f, 1.0f};
    const std::vector<int64_t> goals{100, 300, 600};
    // The second mission is under way: a quarter of the way from the first marker to the second.
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill(at, goals, 1, 150, false), 0.25f + 0.25f * 0.25f);
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill(at, goals, 0, 50, false), 0.125f);
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill(at, goals, 0, 0, false), 0);
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill(at, goals, 2, 450, false), 0.75f);
    // The last goal reached and passed, its reward waiting: the bar runs on past the marker; taken, it ends there.
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill(at, goals, 2, 700, false), 0.5f + 0.5f * 400 / 300);
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill(at, goals, 2, 600, true), 1);
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill({0.2f, 0.8f}, goals, 1, 600, true), 0.8f);
    EXPECT_FLOAT_EQ(ArcadeRules::DailyBarFill({}, {}, 0, 10, false), 0);
}

}  // namespace
