/*
 * Asks for sweeps of dungeons that the server does not know and checks that each one fails with
 * the sweep's own error code, while the stamina count read before the first request still holds
 * after the last.
 */
#include "player/messages/dungeon_run_messages.h"
#include "server/server_test.h"

namespace {

using SweepServerTest = ServerTest;

TEST_F(SweepServerTest, ASweepOfAnUnknownDungeonIsRefusedWithItsCodeAndSpendsNothing) {
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    const struct {
        int dungeonID;
        int count;
    } cases[] = {{999999, 1}, {0, 3}};
    for (const auto& c : cases) {
        CWebREQ_DungeonUseSweepTicket sweep;
        sweep.DungeonID = c.dungeonID;
        sweep.Count = c.count;
        const auto answer = CNetwork::Request(sweep);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded());
        EXPECT_EQ(answer.resData().ReturnErrCode, int(SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_1));
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        // Clears whatever the refusal put up within the same pass, so that the next case waits for
        // a prompt of its own.
        Screen->PressAll(true);
        TakeError("");
    }
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina);
    ExpectAgreement();
}

}  // namespace
