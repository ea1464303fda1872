/*
 * Checks the geometry helpers with inputs whose results can be worked out by hand. Rotations are
 * judged by where they take an axis or by the angle between two of them, within a small tolerance,
 * rather than by their components. The other tests step a damped motion through time, shoot rays
 * at a transformed box and probe the limits of the float comparison.
 */
#include "base/geometry.h"
#include "base/numeric.h"

#include <gtest/gtest.h>

TEST(Geometry, RotationsAreLeftHandedAndRollFirst) {
    EXPECT_LT(glm::distance(Euler(0, 90, 0) * Axis::Forward, Axis::Right), 1e-5f);
    EXPECT_LT(glm::distance(Euler(90, 0, 0) * Axis::Forward, Axis::Down), 1e-5f);
    // Roll takes Right to Up, pitch takes Up to Forward, and yaw takes Forward back to Right. With
    // yaw first and roll last the result would be Left.
    EXPECT_LT(glm::distance(Euler(90, 90, 90) * Axis::Right, Axis::Right), 1e-5f);
    // Angles are read back from 0 up to 360, so a pitch of -20 returns as 340.
    EXPECT_LT(glm::distance(EulerAngles(Euler(-20, 200, 40)), Vec3(340, 200, 40)), 1e-3f);
    // Looking straight up or down, yaw and roll turn about the same line, so the three angles may
    // come back different. The rotation they build must still be the same one.
    for (const float pitch : {90.0f, -90.0f}) {
        EXPECT_LT(Angle(Euler(EulerAngles(Euler(pitch, 30, 50))), Euler(pitch, 30, 50)), 0.01f);
    }
}

TEST(Geometry, LookRotationCopesWithEveryDirection) {
    for (const Vec3& forward : {Axis::Back, Axis::Up, Axis::Down, Normalized(Vec3(1, 2, -3))}) {
        EXPECT_LT(glm::distance(LookRotation(forward) * Axis::Forward, forward), 1e-5f);
        EXPECT_LT(glm::distance(FromToRotation(Axis::Forward, forward) * Axis::Forward, forward), 1e-5f);
    }
    // Many half turns take Forward to Back; this one must go about the vertical axis, so that the
    // view does not end upside down.
    EXPECT_LT(Angle(LookRotation(Axis::Back), Euler(0, 180, 0)), 0.01f);
    // A zero vector has no direction to look in and gives the identity.
    EXPECT_EQ(LookRotation(Vec3(0)), IdentityRotation);
}

TEST(Geometry, SmoothDampArrivesWithoutOvershootOrSpeeding) {
    Vec3 position(0), velocity(0);
    for (int step = 0; step < 600; ++step) {
        // The velocity is passed back in on each step, so it must outlive the loop body. A top
        // speed of 2 allows 2/60 of a unit per step; the distance of 5 then needs at least 2.5 of
        // the 10 seconds simulated.
        const Vec3 next = SmoothDamp(position, {3, 4, 0}, velocity, 0.3f, 1 / 60.0f, 2);
        ASSERT_LE(glm::distance(next, position), 2 / 60.0f);
        ASSERT_LE(next.y, 4);
        position = next;
    }
    EXPECT_LT(glm::distance(position, Vec3(3, 4, 0)), 1e-3f);
}

TEST(Geometry, RaysMeetTransformedBoxes) {
    // The half size of 2 along x becomes 4 under the scale of -2, whose sign must not turn the box
    // inside out. The quarter turn lays that side along z, so the near face stands at 10 - 4 = 6.
    const Bounds box = Bounds{{}, {2, 1, 1}}.Transformed(Trs({0, 0, 10}, Euler(0, 90, 0), {-2, 1, 1}));
    EXPECT_NEAR(box.IntersectRay({}).value(), 6, 1e-4f);
    // This ray runs at height 2, above the box's half height of 1; the next one points away from
    // it.
    EXPECT_FALSE(box.IntersectRay({{0, 2, 0}, Axis::Forward}));
    EXPECT_FALSE(box.IntersectRay({{}, Axis::Back}));
}

TEST(Geometry, ApproximatelyAllowsAMillionthOfTheLargerOrAFewOfTheSmallestFloats) {
    // 1.0000005 is half a millionth from 1 and passes, while 1.00001 is ten millionths away. Next
    // to zero a relative margin vanishes, so a few denormal steps are allowed; the smallest normal
    // float is 2^23 such steps away and fails.
    struct Case {
        float a, b;
        bool same;
    };
    for (const Case c : {Case{1.0f, 1.0000005f, true},
                         {1.0f, 1.00001f, false},
                         {2.5f, 2.5f, true},
                         {0.0f, 0.0f, true},
                         {0.0f, 4 * std::numeric_limits<float>::denorm_min(), true},
                         {0.0f, std::numeric_limits<float>::min(), false}}) {
        EXPECT_EQ(Approximately(c.a, c.b), c.same) << c.a << " and " << c.b;
    }
}
