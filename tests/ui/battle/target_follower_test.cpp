/*
 * Follows a unit with a HUD mark and compares the mark's anchored position before a move, after it
 * and after the unit is destroyed. The mark moves during frames, so each change needs a Step
 * before it is read.
 */
#include <gtest/gtest.h>

#include "engine/template/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/camera.h"
#include "ui/battle/hud_target_follower.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

class TargetFollower : public UITest {};

TEST_F(TargetFollower, TheMarkStaysOverItsUnitAndStopsWhenTheUnitIsGone) {
    const auto camera = Node::Create("BattleCamera")->AddComponent<Camera>();
    // Initialize receives the unit but no camera, so the scene's camera is flagged as the main
    // one.
    camera->IsMain = true;
    camera->GetNode()->SetPosition({0, 1, -5});
    const auto unit = Node::Create("Unit");
    const auto mark = Instantiate("CHudTargetFollower", CUIRoot::Instance()->RootRectTransform->GetNode())
                          ->GetComponent<CHudTargetFollower>();

    mark->Initialize(unit);
    Step();
    const Vec2 first = mark->GetRect()->AnchoredPosition();
    // Straight ahead of the camera and below it: at the centre's x, lower than the middle, with the mark above.
    EXPECT_NEAR(first.x, 0, 0.5f);
    EXPECT_LT(first.y, 96);

    unit->SetPosition({1, 0, 0});
    Step();
    const Vec2 moved = mark->GetRect()->AnchoredPosition();
    EXPECT_GT(moved.x, first.x + 10);

    unit->Destroy();
    Step(2);
    // Exact equality: the mark must keep its last position, not jump or drift.
    EXPECT_EQ(mark->GetRect()->AnchoredPosition(), moved);
}
