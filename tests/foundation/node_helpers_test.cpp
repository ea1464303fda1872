/*
 * Drives the CExtension helpers against live nodes, cameras, scroll bars and components, and
 * checks what they leave behind. A test builds a small tree with Node::Create, calls a helper,
 * then reads the result back from the engine objects or from the warnings and errors that
 * EngineTest counts. The size held by Display outlives a test, so the fixture puts it back when it
 * is destroyed.
 */
#include "foundation/node_helpers.h"
#include "engine/render/display.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "engine/world/camera.h"
#include "foundation/graphic_helpers.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAreArray;

// The copy test expects both fields named to REFLECT to arrive, one a plain number and one a
// string.
struct NamedDial : Behaviour {
    int m_Turns = 0;
    std::string m_Caption;
    REFLECT(NamedDial, m_Turns, m_Caption)
};

class NodeHelpers : public EngineTest {
protected:
    // Display::Resize changes static state. Restoring it in the destructor also covers a test that
    // an ASSERT ends early.
    ~NodeHelpers() override { Display::Resize({1280, 720}); }

    static std::vector<bool> Shown(const std::vector<Handle<Node>>& nodes) {
        std::vector<bool> shown;
        for (const Handle<Node>& node : nodes) shown.push_back(node->IsActive());
        return shown;
    }
};

TEST_F(NodeHelpers, OnlyTheMatchingOneIsShownOrWithReverseAllButIt) {
    const std::vector<Handle<Node>> nodes = {Node::Create("A"), Node::Create("B"), Node::Create("C")};
    struct Case {
        int Match;
        bool Reverse;
        std::vector<bool> Shown;
    };
    const Case cases[] = {{1, false, {false, true, false}},
                          {1, true, {true, false, true}},
                          {-1, false, {false, false, false}},
                          {-1, true, {true, true, true}}};
    for (const Case& entry : cases) {
        // The nodes are not reset between cases, so a call must switch nodes off as well as on.
        // Match is an index into the list: 1 picks "B", while -1 picks nothing, which leaves all
        // hidden, or all shown with Reverse.
        CExtension::SetActiveAll(nodes, entry.Match, entry.Reverse);
        EXPECT_THAT(Shown(nodes), ElementsAreArray(entry.Shown)) << entry.Match << " " << entry.Reverse;
    }
}

TEST_F(NodeHelpers, AGoneNodeCountsAsMissingAndOnlySafeSetActiveSaysSo) {
    const Handle<Node> parent = Node::Create("Parent");
    const Handle<Node> child = Node::Create("Child", parent);
    // Hiding just the parent makes the two readings differ: the child's own flag stays on while it
    // is no longer shown in the tree.
    parent->SetActive(false);
    EXPECT_TRUE(CExtension::SafeIsActive(child, true)) << "its own flag";
    EXPECT_FALSE(CExtension::SafeIsActive(child, false)) << "not shown under a hidden parent";

    const Handle<Node> gone = Node::Create("Gone");
    EXPECT_FALSE(gone.IsDestroyed());
    gone->DestroyNow();
    EXPECT_TRUE(gone.IsDestroyed());
    EXPECT_TRUE(CExtension::IsDestroyed(gone));
    EXPECT_FALSE(CExtension::IsDestroyed(child));
    EXPECT_FALSE(CExtension::IsDestroyed(Handle<Node>())) << "a handle never set is not a destroyed one";
    EXPECT_FALSE(CExtension::SafeIsActive(gone, true));

    CExtension::SetActive(gone, true);
    // Checked before SafeSetActive runs, so the warning counted below can come from that call
    // alone.
    EXPECT_EQ(CountWarnings("SafeSetActive : obj is null"), 0);
    CExtension::SafeSetActive(gone, true);
    EXPECT_EQ(CountWarnings("SafeSetActive : obj is null"), 1);
}

TEST_F(NodeHelpers, AChildIsFoundDepthFirstFromTheRootItself) {
    const Handle<Node> root = Node::Create("Slot");
    EXPECT_EQ(CExtension::GetChildObject(root, "Slot"), root);

    const Handle<Node> first = Node::Create("First", root);
    const Handle<Node> grandchild = Node::Create("Icon", first);
    // This "Icon" sits nearer the root but comes after "First" and its subtree. A search level by
    // level would return it instead of the grandchild.
    Node::Create("Icon", root);
    // The expected match is switched off, so the search has to look at inactive nodes too.
    grandchild->SetActive(false);
    EXPECT_EQ(CExtension::GetChildObject(root, "Icon"), grandchild);
    EXPECT_EQ(CExtension::GetChildObject(root, "None"), nullptr);
}

TEST_F(NodeHelpers, OnlyAScreenWiderThanTwentyToNineNarrowsTheCamera) {
    const Handle<Camera> camera = Node::Create("Camera")->AddComponent<Camera>();
    // 2400 / 1080 is exactly 20:9, about 2.22, and the limit itself does not count as wider.
    Display::Resize({2400, 1080});
    EXPECT_FALSE(CExtension::IsSuperWorldWideResoultion());
    CExtension::CheckSuperWorldWideResoultion(camera);
    EXPECT_EQ(camera->Viewport.x, 0);
    EXPECT_EQ(camera->Viewport.width, 1);

    Display::Resize({2560, 1080});
    // 2560 / 1080 is about 2.37, past the limit. The view shrinks to 0.93 of the width and is
    // centred, which leaves (1 - 0.93) / 2 = 0.035 on the left.
    EXPECT_EQ(CExtension::CheckSuperWorldWideResoultion(camera), camera);
    EXPECT_FLOAT_EQ(camera->Viewport.width, 0.93f);
    EXPECT_FLOAT_EQ(camera->Viewport.x, 0.035f);
    EXPECT_EQ(camera->Viewport.height, 1) << "the height stays";
}

TEST_F(NodeHelpers, ATabScrollsItsBarToTheStartOrTheEndOfTheHalfItLiesIn) {
    const Handle<RectTransform> view = RectTransform::Create("Tabs", Spawn<Canvas>()->GetNode());
    view->Place({0, 0}, {0, 0}, {100, 25}, {200, 50});
    const Handle<ScrollRect> bar = view->GetNode()->AddComponent<ScrollRect>();
    bar->Horizontal = true;
    bar->Vertical = false;
    bar->Content = RectTransform::Create("Content", view->GetNode());
    bar->Content->SetPivot({0, 0.5f});
    // Content 1600 wide in a view of 200 leaves 1400 to scroll, so the start and the end are
    // distinct positions.
    bar->Content->Place({0, 0}, {0, 1}, {0, 0}, {1600, 0});
    std::vector<Handle<Node>> tabs;
    for (int i = 0; i < 8; ++i) tabs.push_back(RectTransform::Create("Tab", bar->Content->GetNode())->GetNode());

    // The fourth of eight is at 0.375 and the fifth at 0.5, which rounds to the even start; the sixth is past it.
    for (const auto& [index, position] : {std::pair{5, 1.0f}, {3, 0.0f}, {6, 1.0f}, {4, 0.0f}}) {
        // The cases alternate between the two ends, so the bar has to move on each call. Index 5
        // gives 5 / 8 = 0.625, which rounds to 1.
        CExtension::ShowInTabControl(bar, tabs[index]);
        EXPECT_NEAR(bar->HorizontalNormalizedPosition(), position, 1e-3f) << index;
    }

    bar->Horizontal = false;
    bar->Vertical = true;
    // For a column the content hangs from the top edge. Its normalized position runs the other
    // way, with 1 at the top, so tab 6 (0.75, the end) expects 0 and tab 2 (0.25, the start)
    // expects 1.
    bar->Content->SetPivot({0.5f, 1});
    bar->Content->Place({0, 1}, {1, 1}, {0, 0}, {0, 1600});
    CExtension::ShowInTabControl(bar, tabs[6]);
    EXPECT_NEAR(bar->VerticalNormalizedPosition(), 0, 1e-3f) << "a column's end is its bottom";
    CExtension::ShowInTabControl(bar, tabs[2]);
    EXPECT_NEAR(bar->VerticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(NodeHelpers, AComponentIsFoundByItsNodesNameAndACopyTakesItsFields) {
    const Handle<Node> root = Node::Create("Dial");
    const Handle<Node> first = Node::Create("Dial", root);
    const Handle<Node> hidden = Node::Create("Dial", Node::Create("Box", root));
    hidden->SetActive(false);
    const Handle<NamedDial> firstDial = first->AddComponent<NamedDial>();
    const Handle<NamedDial> hiddenDial = hidden->AddComponent<NamedDial>();

    // Without the third argument the search stops at the first node of that name, even if it lacks
    // the component. With true it goes on to a node that has one.
    EXPECT_FALSE(CExtension::GetComponent<NamedDial>(root, "Dial")) << "the root bears the name, and has none";
    EXPECT_EQ(CExtension::GetComponent<NamedDial>(root, "Dial", true), firstDial);
    // The list follows tree order and includes the component on the hidden node two levels down.
    EXPECT_THAT(CExtension::GetComponents<NamedDial>(root, "Dial"), ElementsAreArray({firstDial, hiddenDial}));
    EXPECT_TRUE(CExtension::GetComponents<NamedDial>(root, "Other").empty());

    firstDial->m_Turns = 3;
    firstDial->m_Caption = "north";
    const Handle<Node> other = Node::Create("Other");
    const auto copy = CExtension::CopyComponent<NamedDial>(other, firstDial);
    // An ASSERT, because the lines below dereference the copy.
    ASSERT_TRUE(copy);
    // Here the component comes first and the node second, the reverse of the call above. An Image
    // is asked for but a NamedDial is given, so the result is an empty handle.
    EXPECT_FALSE(CExtension::CopyComponent<Image>(firstDial, Node::Create("Third"))) << "not of the asked type";
    EXPECT_EQ(copy->GetNode(), other);
    EXPECT_EQ(copy->m_Turns, 3);
    EXPECT_EQ(copy->m_Caption, "north");
}

}  // namespace

namespace {

TEST_F(NodeHelpers, APictureWithoutANameIsReportedAndTheImageKeepsItsOwn) {
    const Handle<RawImage> image = Node::Create("Picture")->AddComponent<RawImage>();
    CExtension::SetTexture(image, "texture/guide", "");
    // The failure is reported once, and the image is left with what it had, which is no texture as
    // it was just added.
    EXPECT_EQ(TakeError("Not found texture bundleName : texture/guide assetName : "), 1);
    EXPECT_FALSE(image->GetTexture());
}

}  // namespace
