/*
 * Checks the camera's two movement formulas as pure functions of position, limits and frame time,
 * with no scene or engine.
 */
#include "presentation/remains/remains_camera.h"

#include <gtest/gtest.h>

namespace {

const Bounds Area = Bounds::FromMinMax(Vec3(-10, 0, -6), Vec3(10, 0, 6));

TEST(RemainsCamera, ADragPastTheBorderSpringsBackByTheFrameTimeAndOneOnTheBorderStaysPut) {
    // Inset by 3: x may go from -7 to 7.
    const Vec3 beyond = CPveRemainsCamera::SoftBound(Vec3(-9, 2, 0), Area, 3, 3, 0.025f);
    // The point lies 2 outside the border at -7 and comes back by 20 times the frame time: 0.025 *
    // 20 = 0.5 of the way. A whole second stops at the border.
    EXPECT_FLOAT_EQ(beyond.x, -9 + 2 * 0.5f);
    EXPECT_FLOAT_EQ(beyond.y, 2);
    EXPECT_EQ(CPveRemainsCamera::SoftBound(Vec3(-9, 0, 0), Area, 3, 3, 1), Vec3(-7, 0, 0));
    EXPECT_EQ(CPveRemainsCamera::SoftBound(Vec3(-7, 0, 0), Area, 3, 3, 0.025f), Vec3(-7, 0, 0));
    EXPECT_EQ(CPveRemainsCamera::SoftBound(Vec3(1, 0, 1), Area, 3, 3, 0.025f), Vec3(1, 0, 1));
}

TEST(RemainsCamera, TheWalkerFarAwayIsCaughtUpWithTwiceAsFast) {
    // The step is gap times time, doubled for the far walker.
    const float frame = 1 / 60.0f;
    EXPECT_FLOAT_EQ(CPveRemainsCamera::FollowStep(Vec3(0), Vec3(3, 0, 0), frame, 1).x, 3 * frame * 2);
    EXPECT_FLOAT_EQ(CPveRemainsCamera::FollowStep(Vec3(0), Vec3(0.5f, 0, 0), frame, 1).x, 0.5f * frame);
    // A long frame reaches the walker and does not pass it.
    EXPECT_EQ(CPveRemainsCamera::FollowStep(Vec3(0), Vec3(3, 1, 0), 1, 1), Vec3(3, 1, 0));
}

}  // namespace
