/*
 * Sends tutorial requests through the server fixture and compares the replies with the list the
 * server reports afterwards.
 */
#include "features/tutorial/tutorial_manager.h"
#include "player/user/user_info_messages.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"

namespace {

struct TutorialServerTest : ServerTest {};

TEST_F(TutorialServerTest, AStepIsRecordedOnceAndComesBackAtTheNextSignIn) {
    CWebREQ_UserTutorialStep step;
    step.TutorialID = CTutorialManager::TUTORIAL_STEP_DUNGEON_START;
    EXPECT_TRUE(Send(step));
    // The repeat is accepted too, yet the list below is exactly {1}, so a resent step must not add
    // a second entry.
    EXPECT_TRUE(Send(step));

    const auto info = Send(CWebREQ_TutorialInfo());
    ASSERT_TRUE(info.Result());
    EXPECT_EQ(info->TutorialList, std::vector<int>{1});
    EXPECT_TRUE(CTutorialManager::Instance().IsClearStep(1));
    ExpectAgreement();
}

TEST_F(TutorialServerTest, AStepThatDoesNotExistIsRefusedAndNotKept) {
    // After both refusals the list must still be empty.
    for (const int id : {0, 424242}) {
        CWebREQ_UserTutorialStep step;
        step.TutorialID = id;
        EXPECT_FALSE(Send(step));
    }
    const auto info = Send(CWebREQ_TutorialInfo());
    ASSERT_TRUE(info.Result());
    EXPECT_TRUE(info->TutorialList.empty());
}

}  // namespace
