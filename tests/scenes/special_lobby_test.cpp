/*
 * Checks that a touch region takes one click, then refuses others until half a second has passed
 * or the delay is reset.
 */
#include "scenes/special_lobby.h"

#include "support/engine_test.h"

namespace {

using SpecialLobbyTouch = EngineTest;

TEST_F(SpecialLobbyTouch, ARegionAnswersAtMostOnceInHalfASecond) {
    const Handle<CSpecialLobbyTouchItem> region = Spawn<CSpecialLobbyTouchItem>();
    EXPECT_TRUE(region->TryEnterPointerClick());
    EXPECT_FALSE(region->TryEnterPointerClick());
    StepSeconds(0.3);
    EXPECT_FALSE(region->TryEnterPointerClick());
    StepSeconds(0.25);
    // Refused tries do not restart the wait: 0.3 + 0.25 s counts from the accepted click.
    EXPECT_TRUE(region->TryEnterPointerClick());

    region->ResetPointerClickDelay();
    EXPECT_TRUE(region->TryEnterPointerClick());
}

}  // namespace
