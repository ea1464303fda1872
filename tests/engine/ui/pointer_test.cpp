/*
 * Checks which node a press, drag, hover or drop reaches, and in what order. The logger components
 * append their node's name and the event to the shared s_PointerLog, so one string shows receiver
 * and order together. The tests feed input, have it delivered and compare the text from TakeLog,
 * while HitName asks the PointerSystem directly about stacking and clipping.
 */
#include "engine/physics/collider.h"
#include "engine/ui/canvas_fixture.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/control.h"
#include "engine/ui/physics_raycaster.h"
#include "engine/world/camera.h"

namespace {

std::string s_PointerLog;

void LogPointer(const Component& listener, const char* event) {
    s_PointerLog += listener.GetNode()->Name() + '.' + event + ' ';
}

struct PressLogger : Behaviour, PressHandler, ClickHandler, DropHandler {
    void OnPointerDown(const PointerEvent&) override { LogPointer(*this, "down"); }
    void OnPointerUp(const PointerEvent&) override { LogPointer(*this, "up"); }
    void OnPointerClick(const PointerEvent&) override { LogPointer(*this, "click"); }
    void OnDrop(const PointerEvent&) override { LogPointer(*this, "drop"); }
};

struct DragLogger : Behaviour, DragHandler {
    void OnBeginDrag(const PointerEvent&) override { LogPointer(*this, "begin"); }
    void OnDrag(const PointerEvent&) override { LogPointer(*this, "drag"); }
    void OnEndDrag(const PointerEvent&) override { LogPointer(*this, "end"); }
};

struct HoverLogger : Behaviour, HoverHandler {
    void OnPointerEnter(const PointerEvent&) override { LogPointer(*this, "enter"); }
    void OnPointerExit(const PointerEvent&) override { LogPointer(*this, "exit"); }
};

class PointerEvents : public CanvasFixture {
protected:
    // Empties the log as it reads it, so an expectation covers what came since the one before.
    static std::string TakeLog() { return std::exchange(s_PointerLog, {}); }

    static std::string HitName(Vec2 point) {
        const Handle<Node> hit = GetSystem<PointerSystem>().Raycast(point).Target;
        return hit ? hit->Name() : "";
    }
};

TEST_F(PointerEvents, EventsBubbleAndComeInOrder) {
    const Handle<Node> list = AddTarget("List", {0, 0, 400, 400});
    const Handle<Node> a = AddBox("A", {0, 0, 100, 100}, list);
    AddTarget("Icon", {0, 0, 100, 100}, a);
    a->AddComponent<PressLogger>();
    AddTarget("B", {200, 0, 100, 100}, list)->AddComponent<PressLogger>();

    Stroke({{50, 50}, {250, 50}});
    // Icon is hit but has no handler, so the press goes up to A. Let go over B it is no click, and
    // without a drag there is no drop.
    EXPECT_EQ(TakeLog(), "A.down A.up ");

    list->AddComponent<DragLogger>();
    Stroke({{50, 50}, {55, 50}});
    // Five pixels are too few for a drag, so List does not take the press away from A.
    EXPECT_EQ(TakeLog(), "A.down A.up A.click ");
    Stroke({{50, 50}, {80, 50}, {250, 50}});
    // As the drag begins A gets its up, and no click follows. Two moves give two drags, and the
    // drop comes before the end.
    EXPECT_EQ(TakeLog(), "A.down List.begin A.up List.drag List.drag B.drop List.end ");

    InputFeed::TouchDown(0, {50, 50});
    InputFeed::TouchDown(1, {250, 50});
    InputFeed::TouchUp(1, {250, 50});
    Deliver();
    InputFeed::CancelAll();
    Deliver();
    // The second finger clicks B while the first still holds A. Cancelling gives A an up but no
    // click.
    EXPECT_EQ(TakeLog(), "A.down B.down B.up B.click A.up ");
}

TEST_F(PointerEvents, TheMouseHoversAndItsQuickClicksAreNotLost) {
    const Handle<Node> outer = AddTarget("Outer", {0, 0, 400, 400});
    const Handle<Node> inner = AddTarget("Inner", {0, 0, 100, 100}, outer);
    for (const Handle<Node>& node : {outer, inner}) node->AddComponent<HoverLogger>();
    int clicks = 0;
    inner->AddComponent<Button>()->OnClick.Add([&] { ++clicks; });

    InputFeed::MouseMove({50, 50});
    // Two clicks and a move away share one delivery; looking at the last state alone would lose
    // them both.
    for (const bool down : {true, false, true, false}) InputFeed::MouseButtonChange(MouseButton::Left, down);
    InputFeed::MouseMove({200, 200});
    Deliver();
    EXPECT_EQ(clicks, 2);
    // Enter runs from the inner node outwards. (200, 200) still lies in Outer, so that gets no
    // exit.
    EXPECT_EQ(TakeLog(), "Inner.enter Outer.enter Inner.exit ");
}

TEST_F(PointerEvents, HitsFollowOrderGroupsClipsAndTransforms) {
    const Handle<Node> low = AddTarget("Low", {0, 0, 100, 100});
    const Handle<Node> holder = AddBox("Holder", {0, 0, 60, 100});
    const Handle<Node> high = AddTarget("High", {0, 0, 100, 100}, holder);
    EXPECT_EQ(HitName({80, 50}), "High");

    holder->AddComponent<RectClip>();
    // High sticks out of its parent, which is 60 wide, and the clip cuts it off there.
    EXPECT_EQ(HitName({80, 50}), "Low");
    low->SetAsLastSibling();
    EXPECT_EQ(HitName({30, 50}), "Low");

    const Handle<Canvas> lifted = high->AddComponent<Canvas>();
    lifted->SetOverrideSorting(true);
    lifted->SetSortingOrder(1);
    // Its own sorting lifts High above Low and out of the parent's clip.
    EXPECT_EQ(HitName({80, 50}), "High");

    const Handle<CanvasGroup> group = holder->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    group->SetBlocksRaycasts(false);
    // The parent's group still reaches High through the nested canvas, in hits as in alpha.
    EXPECT_EQ(HitName({80, 50}), "Low");
    EXPECT_EQ(GetSystem<CanvasSystem>().Layers().back().Items.at(0).Alpha, 0.5f);
    high->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitName({80, 50}), "High");
    high->AddComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(HitName({80, 50}), "Low");

    low->SetLocalScale({-1, 1, 1});
    low->SetLocalEulerAngles({0, 0, 45});
    // Turned by 45 degrees about (50, 50), the square reaches 70.7 along the axes, so a point 65
    // to the right is inside. (95, 95) lies 63.6 out towards the middle of a side, which is 50
    // away.
    EXPECT_EQ(HitName({115, 50}), "Low");
    EXPECT_EQ(HitName({95, 95}), "");
    // A scale of zero cannot be inverted to bring the point into local space, and has to count as
    // a miss.
    low->SetLocalScale({0, 0, 0});
    EXPECT_EQ(HitName({50, 50}), "");
}

TEST_F(PointerEvents, CollidersAreClickedWhereTheCanvasLeavesRoom) {
    Spawn<Camera>()->GetNode()->AddComponent<PhysicsRaycaster>();
    const Handle<Node> ball = Node::Create("Ball");
    ball->SetPosition({0, 0, 5});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<PressLogger>();

    Tap({640, 360});
    EXPECT_EQ(TakeLog(), "Ball.down Ball.up Ball.click ");
    AddTarget("Veil", {0, 0, 1280, 720});
    Tap({640, 360});
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(PointerEvents, AListenerMayDestroyItsWindow) {
    const Handle<Node> window = AddBox("Window", {0, 0, 400, 400});
    const Handle<Node> close = AddTarget("Close", {0, 0, 100, 100}, window);
    close->AddComponent<Button>()->OnClick.Add([&] { window->DestroyNow(); });
    close->AddComponent<PressLogger>();

    Tap({50, 50});
    Tap({50, 50});
    EXPECT_FALSE(window);
    // The button was added before the logger, and its listener destroys the node in the middle of
    // the click, so the logger hears none. The second tap finds nothing.
    EXPECT_EQ(TakeLog(), "Close.down Close.up ");
}

}  // namespace
