#include "features/remains/remains_data_manager.h"
#include "features/remains/remains_messages.h"
#include "server/server_test.h"

namespace {

class RemainsFloorsServerTest : public ServerTest {
protected:
    RemainsFloorsServerTest() {
        Local.PutInState(CPlayer::UserUID(), "remains-floors");
        LoadAccount();
    }

    CWebRES_RemainsInfo Info() {
        const auto answer = Send(CWebREQ_RemainsInfo());
        EXPECT_TRUE(answer);
        return answer ? *answer.Result() : CWebRES_RemainsInfo();
    }

    template <class R>
    void ExpectRefused(const R& request, std::string_view why) {
        const auto answer = Send(request);
        EXPECT_FALSE(answer.IsSucceeded()) << why;
        EXPECT_EQ(answer.resData().ErrMessage, why);
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        while (!Screen->Prompts.empty()) Screen->Press(true);
        TakeError("");
    }
};

TEST_F(RemainsFloorsServerTest, OnlyTheFloorBeingPlayedIsResetAndItsBoxesStayOpened) {
    CWebRES_RemainsInfo before = Info();
    ASSERT_TRUE(before.PlayInfo);
    EXPECT_EQ(before.PlayInfo->FloorID, 1);
    EXPECT_EQ(before.WeekRemainsList.size(), 2u);
    ASSERT_EQ(before.RemainsLoopList.size(), 1u);
    EXPECT_EQ(before.RemainsLoopList[0].GroupLevel, 1);

    // A floor that is not played, one that does not exist: refused, and the run goes on.
    CWebREQ_RemainsReset other;
    other.FloorID = 101;
    ExpectRefused(other, "that floor is not being played");
    CWebREQ_RemainsReset missing;
    missing.FloorID = 777;
    ExpectRefused(missing, "no such floor");
    ASSERT_TRUE(Info().PlayInfo);
    EXPECT_EQ(Info().PlayInfo->Play, 1);

    CWebREQ_RemainsReset reset;
    reset.FloorID = 1;
    ASSERT_TRUE(Send(reset));
    const CWebRES_RemainsInfo after = Info();
    EXPECT_TRUE(!after.PlayInfo || after.PlayInfo->Play == 0);
    EXPECT_EQ(after.RemainsList.size(), before.RemainsList.size());
    ExpectRefused(reset, "that floor is not being played");
}

TEST_F(RemainsFloorsServerTest, AFloorOpensOnlyWhenItsConditionsAreMetOnTheServer) {
    // The second floor waits for a dungeon that has not been cleared, the second loop level for a clear of the first.
    for (const int floorID : {2, 102, 999}) {
        CWebREQ_RemainsOpen open;
        open.FloorID = floorID;
        ExpectRefused(open, floorID == 999 ? "no such floor" : "the floor is not open yet");
    }
    for (const WSRemainsData& floor : Info().RemainsList) EXPECT_TRUE(floor.FloorID == 1 || floor.FloorID == 101);
}

}  // namespace
