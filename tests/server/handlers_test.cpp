/*
 * Sends check-in and level-up requests through the server fixture and compares the player's gold
 * and stamina afterwards, so a repeated request must not pay twice.
 */
#include "player/ticket_manager.h"
#include "player/user/attendance_messages.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"

TEST_F(ServerTest, ADayIsCheckedInOnceAndALevelGivesItsStaminaOnce) {
    CWebREQ_AttendanceReward checkIn;
    checkIn.Day = 1;
    EXPECT_TRUE(Send(checkIn));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 55000);
    ExpectAgreement();

    Local.GrantUserExp(CPlayer::UserUID(), 260);
    LoadAccount();
    CTicketManager::Instance()->Initialize();
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    CWebREQ_UserLevelUp levelUp;
    levelUp.Level = 3;
    EXPECT_TRUE(Send(levelUp));
    // The repeat is accepted as well, yet the sum below adds 22 and 23 only once: a reward already
    // given adds nothing.
    EXPECT_TRUE(Send(levelUp));
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina + 22 + 23);
    ExpectAgreement();

    checkIn.Day = 2;
    const auto again = CNetwork::Request(checkIn);
    ASSERT_TRUE(RunUntil([&] { return !Screen->Prompts.empty(); }));
    EXPECT_EQ(again.resData().ReturnErrCode, int(LocalCode::Invalid));
    TakeError("");
}
