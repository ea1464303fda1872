/*
 * Checks how a battle position arranges its nodes. Reset picks a spawn pack by index, takes its
 * formation type and, if the table has a row for that type, moves the slots and camera points to
 * the row's places. ApplyDefaultLayout instead fills in fixed places for editing and creates nodes
 * that are not there yet. The fixture builds the nodes under one parent, so the expected places
 * are local to it.
 */
#include "battle/rules/battle_position.h"

#include "battle/rules/spawn_pack.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "presentation/camera/camera_controller.h"

namespace {

class BattlePositionTest : public TableTest {
protected:
    // Only BFT_BACK gets a row, so the other formation shows what happens without one. The
    // right-hand camera point and the left-hand center are not created here, which leaves them for
    // ApplyDefaultLayout to make.
    BattlePositionTest() {
        LoadRows(TEMPLET_TYPE::FormationTemplet,
                 R"(<Row ID="BFT_BACK" Left0="-1,0,0" Left1="-2,0,0" Left2="-3,0,0" Left3="-4,0,0"
                         Right0="1,0,0" Right1="2,0,0" Right2="3,0,0" Right3="4,0,0" CenterLookAt="0,2,0"
                         CenterLookAtLeft="-5,2,0" CenterTransformRight="6,0,0" CenterCamDistance="21"/>)");
        Position = Spawn<CBattlePosition>();
        for (auto* slots : {&Position->m_LeftTransform, &Position->m_RightTransform})
            for (Handle<Node>& slot : *slots) slot = Node::Create("Slot", Position->GetNode());
        Position->m_CameraLookAt = Node::Create("LookAt", Position->GetNode());
        Position->m_CameraLookAtLeft = Node::Create("LookAtLeft", Position->GetNode());
        Position->m_CenterTransformRight = Node::Create("CenterRight", Position->GetNode());
        // The order matters, because the tests choose a pack by its index: 0 is BFT_SIDE and 1 is
        // BFT_BACK.
        for (const BATTLE_FORMATION_TYPE formation :
             {BATTLE_FORMATION_TYPE::BFT_SIDE, BATTLE_FORMATION_TYPE::BFT_BACK}) {
            auto pack = MakeShared<CSpawnPack>();
            pack->m_BattleFormationType = formation;
            Position->m_SpawnPackList.push_back(pack);
        }
    }

    Handle<CBattlePosition> Position;
};

}  // namespace

TEST_F(BattlePositionTest, AFormationPlacesBothSidesAndTheCameraPoints) {
    // The camera must exist before Reset, which writes the row's distance of 21 into it.
    const Handle<CCameraController> camera = Spawn<CCameraController>();
    Position->Reset(1);
    EXPECT_EQ(camera->CENTER_CAM_DISTANCE, 21);
    EXPECT_EQ(Position->FormationType, BATTLE_FORMATION_TYPE::BFT_BACK);
    // Index 2 on the user's side comes from Left2, and index 3 on the enemy's side from Right3.
    EXPECT_EQ(Position->UserTransform()[2]->LocalPosition(), Vec3(-3, 0, 0));
    EXPECT_EQ(Position->EnemyTransform()[3]->LocalPosition(), Vec3(4, 0, 0));
    EXPECT_EQ(Position->m_CameraLookAt->LocalPosition(), Vec3(0, 2, 0));
    EXPECT_EQ(Position->m_CameraLookAtLeft->LocalPosition(), Vec3(-5, 2, 0));
    EXPECT_EQ(Position->m_CenterTransformRight->LocalPosition(), Vec3(6, 0, 0));
}

TEST_F(BattlePositionTest, AFormationWithoutARowOnlyChangesTheType) {
    // A place that no row contains, so any move by Reset would show.
    Position->UserTransform()[0]->SetLocalPosition(Vec3(7, 7, 7));
    Position->Reset(0);
    EXPECT_EQ(Position->FormationType, BATTLE_FORMATION_TYPE::BFT_SIDE);
    EXPECT_EQ(Position->UserTransform()[0]->LocalPosition(), Vec3(7, 7, 7));
}

TEST_F(BattlePositionTest, OneSlotMovesOnlyWhenTheSlotsAreOneOfTheSides) {
    // With slots and an index given, one slot moves: number 1 goes to Right1, while its neighbour
    // and the other side stay at the origin.
    Position->Reset(1, Position->m_RightTransform, 1);
    EXPECT_EQ(Position->EnemyTransform()[1]->LocalPosition(), Vec3(2, 0, 0));
    EXPECT_EQ(Position->EnemyTransform()[0]->LocalPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(Position->UserTransform()[1]->LocalPosition(), Vec3(0, 0, 0));

    // A copy holds the same nodes but is a different object. Reset recognizes a side by the object
    // passed in, not by its contents, so nothing moves.
    const CBattlePosition::Slots other = Position->m_LeftTransform;
    Position->Reset(1, other, 1);
    EXPECT_EQ(Position->UserTransform()[1]->LocalPosition(), Vec3(0, 0, 0));
}

TEST_F(BattlePositionTest, TheAuthoringLayoutFillsOnlyANamedPosition) {
    // A node with another name must be left alone, with no places changed and no camera node
    // added.
    Position->GetNode()->SetName("Stage");
    Position->ApplyDefaultLayout();
    EXPECT_EQ(Position->UserTransform()[1]->LocalPosition(), Vec3(0, 0, 0));
    EXPECT_FALSE(Position->m_CameraLookAtRight);

    // A number after the expected name is accepted.
    Position->GetNode()->SetName("BattlePosition2");
    Position->ApplyDefaultLayout();
    EXPECT_EQ(Position->UserTransform()[3]->LocalPosition(), Vec3(-4.5f, 0, 0));
    EXPECT_EQ(Position->EnemyTransform()[2]->LocalPosition(), Vec3(3.2f, 0, -2));
    EXPECT_EQ(Position->m_CameraLookAt->LocalPosition(), Vec3(0, 1.2f, 0));
    // This node did not exist before; the layout made it, named it and placed it.
    ASSERT_TRUE(Position->m_CameraLookAtRight);
    EXPECT_EQ(Position->m_CameraLookAtRight->Name(), "CameraLookAtRight");
    EXPECT_EQ(Position->m_CameraLookAtRight->LocalPosition(), Vec3(2.7f, 1.2f, 0));
    EXPECT_EQ(Position->m_CenterTransformLeft->LocalPosition(), Vec3(-3.1f, 0, 0));
    // The fixture created this node after the slots of both sides, so an index of 2 shows that the
    // layout also puts the children in order.
    EXPECT_EQ(Position->m_CameraLookAt->SiblingIndex(), 2);
    EXPECT_EQ(Position->m_CenterTransformRight->SiblingIndex(), 6);
}
