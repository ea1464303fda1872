#include "battle/rules/time_scale_manager.h"

#include "battle/flow/dungeon_scene.h"
#include "engine/scene/clock.h"
#include "foundation/option.h"
#include "support/engine_test.h"

namespace {

class TimeScaleTest : public EngineTest {
protected:
    ~TimeScaleTest() override { COption::SetGameSpeedType(COption::GAME_SPEED_TYPE::GST_BASIC); }

    CTimeScaleManager& Manager() { return *CTimeScaleManager::Instance(); }
};

}  // namespace

TEST_F(TimeScaleTest, TheBasicSpeedFollowsTheOptionUnlessACustomOneIsSet) {
    for (const auto& [speed, expected] : {std::pair{COption::GAME_SPEED_TYPE::GST_BASIC, 1.0f},
                                          {COption::GAME_SPEED_TYPE::GST_2X, 1.3f},
                                          {COption::GAME_SPEED_TYPE::GST_4X, 1.5f},
                                          {COption::GAME_SPEED_TYPE(7), 1.0f}}) {
        COption::SetGameSpeedType(speed);
        Manager().SetBasicTimeScale();
        EXPECT_EQ(Time::Scale(), expected);
    }
    COption::SetGameSpeedType(COption::GAME_SPEED_TYPE::GST_2X);
    Manager().SetCustomBasicTimeScale(0);  // 0 is a speed too: only a negative one means none.
    EXPECT_EQ(Time::Scale(), 0.0f);
    Manager().SetCustomBasicTimeScale(-1);
    EXPECT_EQ(Time::Scale(), 1.3f);
    Manager().SetCustomBasicTimeScale(2);
    Manager().ResetCustomBasicTimeScale();
    EXPECT_EQ(Time::Scale(), 2.0f);  // The reset leaves the scale alone.
    EXPECT_EQ(Manager().BasicTimeScale(), 1.3f);
}

TEST_F(TimeScaleTest, AnEffectGlidesToItsTargetHoldsItAndComesBack) {
    // Outside a battle the base is 1 and the durations are not scaled.
    Manager().SetTimeScaleEffect(0, 0.3f, 0.1f);
    EXPECT_TRUE(Manager().HasEffect());
    StepSeconds(0.05);
    EXPECT_GT(Time::Scale(), 0.0f);
    EXPECT_LT(Time::Scale(), 1.0f);
    StepSeconds(0.1);
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_TRUE(Manager().HasEffect());  // The hold has taken over.
    StepSeconds(0.3);
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(Manager().HasEffect());
}

TEST_F(TimeScaleTest, OneEffectAtATimeUnlessTheNextHasPriority) {
    Manager().SetTimeScaleEffect(0.5f, 1, 0);
    Step();
    Manager().SetTimeScaleEffect(0.2f, 1, 0);
    Step();
    EXPECT_EQ(Time::Scale(), 0.5f);
    Manager().SetTimeScaleEffect(0.2f, 1, 0, true);
    Step();
    EXPECT_EQ(Time::Scale(), 0.2f);

    // A priority request that starts nothing still stops the effect, whose record stays and keeps out the next one.
    Manager().SetTimeScaleEffect(0.7f, 0, 0, true);
    EXPECT_EQ(Time::Scale(), 1.0f);
    Manager().SetTimeScaleEffect(0.3f, 1, 0);
    StepSeconds(2);
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_TRUE(Manager().HasEffect());
    Manager().ResetTimeScale(true);
    EXPECT_FALSE(Manager().HasEffect());
}

TEST_F(TimeScaleTest, TheSecondKindOfEffectStaysAtItsTarget) {
    Manager().SetTimeScaleEffect2(0.4f, 0);
    EXPECT_EQ(Time::Scale(), 0.4f);
    EXPECT_FALSE(Manager().HasEffect());
    Manager().SetTimeScaleEffect2(0.1f, 0.1f);
    StepSeconds(0.5);
    EXPECT_EQ(Time::Scale(), 0.1f);
    EXPECT_FALSE(Manager().HasEffect());
}

TEST_F(TimeScaleTest, PauseStopsTheEffectAndResumeTakesTheBasicSpeed) {
    COption::SetGameSpeedType(COption::GAME_SPEED_TYPE::GST_4X);
    Manager().SetTimeScaleEffect(0.2f, 1, 0);
    Manager().SetPause(true);
    EXPECT_TRUE(Manager().IsPause);
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_FALSE(Manager().HasEffect());
    Manager().SetPause(false);
    EXPECT_EQ(Time::Scale(), 1.5f);

    // Without stopping, a reset only sets 1 while the effect goes on and ends it as it likes.
    Manager().SetTimeScaleEffect(0.2f, 0.5f, 0);
    Manager().ResetTimeScale(false);
    EXPECT_EQ(Time::Scale(), 1.0f);
    StepSeconds(1);
    EXPECT_FALSE(Manager().HasEffect());
}

TEST_F(TimeScaleTest, InABattleTheEffectIsScaledToTheBattleSpeed) {
    // At speed 1.5 a freeze of 0.3 s with a glide of 0.1 s glides for 0.0667 s of real time and holds for 0.2 s.
    COption::SetGameSpeedType(COption::GAME_SPEED_TYPE::GST_4X);
    ASSERT_TRUE(Spawn<CDungeonScene>());
    Manager().SetTimeScaleEffect(0, 0.3f, 0.1f);
    EXPECT_EQ(Time::Scale(), 1.5f);
    StepSeconds(0.04);
    EXPECT_GT(Time::Scale(), 0.0f);
    EXPECT_LT(Time::Scale(), 1.5f);
    StepSeconds(0.2);
    EXPECT_EQ(Time::Scale(), 0.0f);
    StepSeconds(0.08);
    EXPECT_EQ(Time::Scale(), 1.5f);
    EXPECT_FALSE(Manager().HasEffect());
}
