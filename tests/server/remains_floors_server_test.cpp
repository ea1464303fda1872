#include "features/remains/remains_messages.h"
#include "server/server_test.h"

namespace {

constexpr int FloorsSampleFloor = 3701;
constexpr int LaterFloor = 3702;
constexpr int FirstLoopFloor = 3711;
constexpr int SecondLoopFloor = 3712;
constexpr int OpenedNormalBox = 1020;
constexpr int FloorsStartCell = 1001;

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

    static const WSRemainsData* FloorIn(const CWebRES_RemainsInfo& info, int floorID) {
        const auto found = std::ranges::find(info.RemainsList, floorID, &WSRemainsData::FloorID);
        return found == info.RemainsList.end() ? nullptr : &*found;
    }
};

TEST_F(RemainsFloorsServerTest, OnlyTheFloorBeingPlayedIsResetAndItsBoxesStayOpened) {
    const CWebRES_RemainsInfo before = Info();
    ASSERT_TRUE(before.PlayInfo);
    EXPECT_EQ(before.PlayInfo->FloorID, FloorsSampleFloor);
    EXPECT_EQ(before.WeekRemainsList.size(), 2u);
    ASSERT_EQ(before.RemainsLoopList.size(), 1u);
    EXPECT_EQ(before.RemainsLoopList[0].GroupLevel, 1);

    // A floor that is not played, one that does not exist: refused, and the run goes on.
    for (const int floorID : {FirstLoopFloor, 777}) {
        CWebREQ_RemainsReset forged;
        forged.FloorID = floorID;
        ExpectRefused(forged);
    }
    ASSERT_TRUE(Info().PlayInfo);
    EXPECT_EQ(Info().PlayInfo->Play, 1);

    CWebREQ_RemainsReset reset;
    reset.FloorID = FloorsSampleFloor;
    ASSERT_TRUE(Send(reset));
    const CWebRES_RemainsInfo after = Info();
    EXPECT_TRUE(!after.PlayInfo || after.PlayInfo->Play == 0);
    const WSRemainsData* floor = FloorIn(after, FloorsSampleFloor);
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->OpenBoxNormal, 1);
    EXPECT_EQ(floor->OpenBoxRare, 1);
    // The opened box keeps its record, so that its reward shows as taken; the start cell's is gone with the run.
    EXPECT_EQ(std::ranges::count(floor->NodeList, OpenedNormalBox, &WSRemainsNodeData::NodeID), 1);
    EXPECT_EQ(std::ranges::count(floor->NodeList, FloorsStartCell, &WSRemainsNodeData::NodeID), 0);
    ExpectRefused(reset);
}

TEST_F(RemainsFloorsServerTest, AFloorOpensOnlyWhenItsConditionsAreMetOnTheServer) {
    // The later floor waits for the rare boxes below it, the second loop level for a clear of the first.
    for (const int floorID : {LaterFloor, SecondLoopFloor, 999}) {
        CWebREQ_RemainsOpen open;
        open.FloorID = floorID;
        ExpectRefused(open);
    }
    for (const WSRemainsData& floor : Info().RemainsList)
        EXPECT_TRUE(floor.FloorID == FloorsSampleFloor || floor.FloorID == FirstLoopFloor) << floor.FloorID;
}

}  // namespace
