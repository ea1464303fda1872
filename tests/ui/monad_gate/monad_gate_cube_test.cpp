#include "ui/monad_gate/monad_gate_cube.h"
#include "base/json.h"
#include "engine/scene/node.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/text.h"
#include "net/service_test.h"
#include "player/player.h"
#include "ui/ui_test.h"

namespace {

constexpr int BattleCube = 936801, ArtifactCube = 936802, RewardCube = 936803;

/// A cube node's board of three cubes, handed over out of their order on the board; the battle cube at position 1.
struct MonadGateCubeTest : UITest {
    MonadGateCubeTest() {
        CPlayer::SetUserUID(4344);
        Gate->SetTheme(1);
        CWebRES_MonadGateInfo answer;
        answer.MonadGateCubeList = std::vector<WSMonadGateCubeData>{
            {.PositionGroupID = 3, .CubeID = RewardCube},
            {.PositionGroupID = 1, .CubeID = BattleCube},
            {.PositionGroupID = 2, .CubeID = ArtifactCube, .Status = 1},
        };
        Gate->SetMonadGateInfo(answer);
    }
    ~MonadGateCubeTest() override {
        CMonadGateData::SetCubePositionGroupID(-1);
        Gate->m_savedCubeBattleResult = 0;
        Gate->Release();
        CDungeonDataManager::Instance().Initialize({});
        CPlayer::SetUserUID(m_UID);
    }

    int64_t m_UID = CPlayer::UserUID();
    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
    Handle<CUIMonadGateCubePopup> Popup = Ui().GetUI<CUIMonadGateCubePopup>();
};

// The board follows the cubes' positions, not the answer's order; an opened cube shows what it was.
TEST_F(MonadGateCubeTest, TheBoardStandsInPositionOrderWithTheOpenedCubeShown) {
    Popup->Open(nullptr, {});
    Play({"wait CUIMonadGateCubePopup/Cube1/Press"});
    const auto items = Popup->GetNode()->GetComponentsInChildren<CUIMonadGateCubeItem>();
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0]->GetTempletData()->ID, BattleCube);
    EXPECT_EQ(items[1]->GetTempletData()->ID, ArtifactCube);
    EXPECT_EQ(items[2]->GetTempletData()->ID, RewardCube);
    EXPECT_FALSE(items[1]->GetNode()->FindByName("Cover")->IsActive());
    EXPECT_TRUE(items[1]->GetNode()->FindByName("Reward")->IsActive());
    EXPECT_TRUE(items[2]->GetNode()->FindByName("Cover")->IsActive());
}

// A cube battle lost or left keeps its position: the board, opened again, goes straight back to that battle's team
// window, and the board itself is gone.
TEST_F(MonadGateCubeTest, ABattleLeftUnwonIsTakenUpAgainWhenTheBoardOpens) {
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 936701});
    CMonadGateData::SetCubePositionGroupID(1);
    Popup->Open(nullptr, {});
    Play({"wait CUIDungeonTeam", "seconds 0.5"});
    EXPECT_TRUE(Ui().IsOpen("CUIDungeonTeam"));
    EXPECT_FALSE(Ui().IsOpen("CUIMonadGateCubePopup"));
    EXPECT_EQ(CMonadGateData::GetCubePositionGroupID(), 1);
}

struct MonadGateCharacterCubeTest : WithService<MonadGateCubeTest> {};

// A character cube that adds a star to one member and brings two newcomers: the star rise is shown first, alone, and
// then one join popup names both newcomers.
TEST_F(MonadGateCharacterCubeTest, ACharacterCubeShowsTheStarRiseAndThenOneJoinForBothNewcomers) {
    CWebRES_MonadGateInfo board;
    board.MonadGateCharacterList =
        std::vector<WSMonadGateCharacterData>{{.CharID = 2000001, .TransStar = 1, .IsJoin = 1}};
    board.MonadGateCubeList = std::vector<WSMonadGateCubeData>{{.PositionGroupID = 4, .CubeID = 936804}};
    Gate->SetMonadGateInfo(board);
    const std::vector<WSMonadGateCharacterData> after{{.CharID = 2000001, .TransStar = 2, .IsJoin = 1},
                                                      {.CharID = 2000003, .TransStar = 1, .IsJoin = 1},
                                                      {.CharID = 2000005, .TransStar = 1, .IsJoin = 1}};
    CWebRES_MonadGateCubeSelect answer;
    answer.MonadGateCharacterList = after;
    answer.MonadGateCubeList = std::vector<WSMonadGateCubeData>{{.PositionGroupID = 4, .CubeID = 936804, .Status = 1}};
    answer.UpdateCharList = after;
    Service.Answer("monadGate/cube/select", ToJson(answer));

    Popup->Open(nullptr, {});
    Play({"wait CUIMonadGateCubePopup/Cube1/Press", "tap CUIMonadGateCubePopup/Cube1/Press",
          "wait CUIMonadGateCharacterGrowthResultPopup/StarRow", "seconds 0.5"});
    EXPECT_EQ(Service.Last("monadGate/cube/select")["PositionGroupID"].AsInt64(), 4);
    EXPECT_FALSE(Ui().IsOpen("CUIMonadGateCharacterJoinPopup")) << "the newcomers wait for the star rise";
    Play({"tap CUIMonadGateCharacterGrowthResultPopup/CloseButton", "wait CUIMonadGateCharacterJoinPopup/Member2",
          "gone CUIMonadGateCharacterJoinPopup/Member3", "seconds 0.5"});
    EXPECT_FALSE(Ui().IsOpen("CUIMonadGateCharacterGrowthResultPopup")) << "one star rise, one popup";
    Play({"tap CUIMonadGateCharacterJoinPopup/Confirm", "gone CUIMonadGateCharacterJoinPopup"});
}

// With every opening spent the count reads 0 and the end shows; a face-down cube then only says that none is left.
TEST_F(MonadGateCharacterCubeTest, WithEveryOpeningSpentAFaceDownCubeOnlyTellsSoAndTheEndShows) {
    CWebRES_MonadGateInfo board;
    board.MonadGateCubeList =
        std::vector<WSMonadGateCubeData>{{.PositionGroupID = 1, .CubeID = BattleCube, .Status = 1},
                                         {.PositionGroupID = 2, .CubeID = ArtifactCube, .Status = 1},
                                         {.PositionGroupID = 3, .CubeID = 936804, .Status = 1},
                                         {.PositionGroupID = 4, .CubeID = RewardCube}};
    Gate->SetMonadGateInfo(board);
    Popup->Open(nullptr, {});
    Play({"wait CUIMonadGateCubePopup/Cube4/Press", "wait CUIMonadGateCubePopup/End",
          "expect CUIMonadGateCubePopup/Remain " + GetML("SYS_MONAD_GATE_CUBE_ACTIVATE_COUNT") + ": 0",
          "tap CUIMonadGateCubePopup/Cube4/Press", "wait CUIMessageBox/Message",
          "expect CUIMessageBox/Message " + GetML("SYS_MONAD_GATE_CUBE_ACTIVATE_COUNT_EMPTY")});
    EXPECT_TRUE(Service.Requests("monadGate/cube/select").empty());
}

// A second tap while a cube opens asks nothing more; a reward cube whose answer changed nothing shows no reward.
TEST_F(MonadGateCharacterCubeTest, ASecondTapWhileACubeOpensAsksOnceAndAnUnchangedRewardShowsNothing) {
    CWebRES_MonadGateInfo board;
    board.MonadGateCubeList = std::vector<WSMonadGateCubeData>{{.PositionGroupID = 1, .CubeID = RewardCube}};
    Gate->SetMonadGateInfo(board);
    CWebRES_MonadGateCubeSelect answer;
    answer.MonadGateCubeList =
        std::vector<WSMonadGateCubeData>{{.PositionGroupID = 1, .CubeID = RewardCube, .Status = 1}};
    Service.Answer("monadGate/cube/select", ToJson(answer));

    Popup->Open(nullptr, {});
    Play({"wait CUIMonadGateCubePopup/Cube1/Press"});
    const auto items = Popup->GetNode()->GetComponentsInChildren<CUIMonadGateCubeItem>();
    ASSERT_FALSE(items.empty());
    Popup->SelectCube(items[0]);
    Popup->SelectCube(items[0]);
    Play({"wait CUIMonadGateCubePopup/Cube1/Reward", "seconds 1.5"});
    EXPECT_EQ(Service.Requests("monadGate/cube/select").size(), 1u);
    EXPECT_FALSE(Ui().IsOpen("CUIRewardPopup"));
}

}  // namespace
