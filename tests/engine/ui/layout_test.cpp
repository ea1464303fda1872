/*
 * Checks where canvas elements end up on the screen and what their images draw. The tests build a
 * small tree under m_Root, change something, let Step or RebuildLayoutNow bring the layout up to
 * date where a group or a canvas is concerned, and compare rectangles in pixels, with y growing
 * upwards. AddWish makes cells for the row and the grid, and AreaOf reads back where they landed.
 * Images are checked through their meshes.
 */
#include "engine/ui/canvas_fixture.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"

#include <functional>
#include <string_view>

namespace {

class CanvasLayout : public CanvasFixture {
protected:
    Handle<LayoutElement> AddWish(Handle<Node> parent, LayoutSizes width, float height = 20) {
        const Handle<LayoutElement> wish = AddBox("Cell", {}, parent)->AddComponent<LayoutElement>();
        wish->SetMinWidth(width.Min);
        wish->SetPreferredWidth(width.Preferred);
        wish->SetFlexibleWidth(width.Flexible);
        wish->SetPreferredHeight(height);
        return wish;
    }

    static Rect AreaOf(Handle<Component> component) { return component->GetNode()->GetRect()->ScreenRect(); }
};

TEST_F(CanvasLayout, RectanglesFollowTheirAnchorsAndTheScreen) {
    const Handle<RectTransform> bar = RectTransform::Create("Bar", m_Root);
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetOffsets({10, -60}, {-30, 0});
    // The anchors hold the bar to the top edge and the offsets move its corners: width 1280 - 10 -
    // 30 = 1240, bottom 720 - 60 = 660.
    EXPECT_EQ(bar->ScreenRect(), (Rect{10, 660, 1240, 60}));

    Display::Resize({3200, 1440});
    Step();
    // Size is in canvas units, ScreenRect in pixels. At a factor of 2 the canvas is 1600 wide, so
    // the bar has 1600 - 40 = 1560 units or 3120 pixels.
    EXPECT_EQ(bar->Size(), Vec2(1560, 60));
    EXPECT_EQ(bar->ScreenRect(), (Rect{20, 1320, 3120, 120}));

    bar->GetNode()->SetLocalPosition({0, 0, 0});
    EXPECT_EQ(bar->AnchoredPosition(), Vec2(0, -360));

    const Rect before = bar->ScreenRect();
    bar->GetNode()->SetParent(AddBox("Small", {100, 100, 50, 50}), true);
    EXPECT_EQ(bar->ScreenRect(), before);
    bar->GetNode()->SetParent(AddBox("Other", {0, 0, 150, 50}), false);
    // Keeping its place under a parent 50 wide left the bar 1560 - 50 = 1510 wider than its
    // anchors, and that surplus carries over to the next parent: 150 + 1510.
    EXPECT_EQ(bar->Width(), 1660);
}

// The camera is a child of the canvas that is fitted to it, so moving the canvas would move the
// camera and ask for another fit. Five steps give such a drift time to show.
TEST_F(CanvasLayout, ACanvasThatCarriesItsCameraAgreesWithItAndStaysPut) {
    const Handle<Camera> camera = Node::Create("Camera", m_Root)->AddComponent<Camera>();
    camera->Orthographic = true;
    camera->GetNode()->SetLocalPosition({0, 0, -100});
    m_Root->GetComponent<Canvas>()->SetMode(CanvasMode::ScreenCamera);
    m_Root->GetComponent<Canvas>()->SetWorldCamera(camera);
    const Handle<Node> marker = AddBox("Marker", {0, 0, 10, 10});
    Step(5);

    marker->SetPosition(camera->ScreenToWorldPoint({300, 200, 0}));
    EXPECT_LT(glm::distance(marker->GetRect()->ScreenRect().Center(), Vec2(300, 200)), 0.01f);
    EXPECT_EQ(m_Root->Position(), Vec3(0));
}

// A root is fitted again only when something it is fitted from has changed; each change here must be seen.
TEST_F(CanvasLayout, ARootCanvasFitsAgainWhenAnythingItIsFittedFromChanges) {
    Canvas& canvas = *m_Root->GetComponent<Canvas>();
    const Handle<CanvasScaler> scaler = m_Root->GetComponent<CanvasScaler>();
    const Handle<Camera> camera = Node::Create("Eye")->AddComponent<Camera>();
    camera->GetNode()->SetPosition({0, 0, -100});
    canvas.SetMode(CanvasMode::ScreenCamera);
    canvas.SetWorldCamera(camera);
    const auto expectFitted = [&](std::string_view after) {
        Step();
        const Vec2 screen(Display::Size());
        const float factor = scaler->IsEnabled() ? scaler->ScaleFor(screen) : 1;
        EXPECT_EQ(canvas.ScaleFactor(), factor) << after;
        EXPECT_EQ(m_Root->GetRect()->Size(), screen / factor) << after;
        const Node& eye = *camera->GetNode();
        EXPECT_LT(glm::distance(m_Root->Position(), eye.Position() + eye.Forward() * canvas.PlaneDistance()), 1e-3f)
            << after;
        EXPECT_LT(1 - std::abs(glm::dot(m_Root->Rotation(), eye.Rotation())), 1e-6f) << after;
        // World height the camera sees at the plane's distance. Divided by the screen's height it
        // is the size of a pixel, and times the factor that of a canvas unit.
        const float height = 2 * canvas.PlaneDistance() * std::tan(camera->FieldOfView * DegToRad / 2);
        EXPECT_NEAR(m_Root->LocalScale().x, factor * height / screen.y, 1e-6f) << after;
    };
    expectFitted("the first frame");

    // The changes pile up from entry to entry. The last two touch what the fit itself writes, and
    // a step must put it back.
    const std::pair<std::string_view, std::function<void()>> changes[] = {
        {"a resized screen", [] { Display::Resize({1920, 1080}); }},
        {"a new reference", [&] { scaler->SetReferenceResolution({640, 360}); }},
        {"a disabled scaler", [&] { scaler->SetEnabled(false); }},
        {"an enabled scaler", [&] { scaler->SetEnabled(true); }},
        {"a moved camera", [&] { camera->GetNode()->SetPosition({5, 2, -80}); }},
        {"a turned camera", [&] { camera->GetNode()->SetEulerAngles({0, 30, 0}); }},
        {"a wider view", [&] { camera->FieldOfView = 75; }},
        {"a farther plane", [&] { canvas.SetPlaneDistance(40); }},
        {"a resized rectangle", [&] { m_Root->GetRect()->SetSize({10, 10}); }},
        {"a moved canvas", [&] { m_Root->SetPosition({1, 2, 3}); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        expectFitted(name);
    }
}

TEST_F(CanvasLayout, ARowSharesItsWidthByMinimumPreferredAndFlexible) {
    const Handle<RowLayoutGroup> row = AddBox("Row", {0, 0, 0, 40})->AddComponent<RowLayoutGroup>();
    row->SetPadding({.Left = 5, .Right = 5});
    row->SetSpacing(10);
    const auto first = AddWish(row->GetNode(), {20, 60, 1});
    AddWish(row->GetNode(), {500, 500, 0})->GetNode()->SetActive(false);
    AddWish(row->GetNode(), {500, 500, 0})->SetIgnoreLayout(true);
    const auto second = AddWish(row->GetNode(), {40, 120, 3});

    // Padding and spacing take 20, so the row needs 80 at minimum and 200 at preferred size. At 50
    // the cells keep their minimum and stick out. At 140 the row has 60 of the 120 between, so
    // each cell goes halfway: 20 + 20 and 40 + 40. At 280 the spare 80 is split 1 to 3: 60 + 20
    // and 120 + 60.
    const float cases[][3] = {{50, 20, 40}, {140, 40, 80}, {200, 60, 120}, {280, 80, 180}};
    for (const auto& [width, firstWidth, secondWidth] : cases) {
        row->GetRect()->SetOffsets({0, 0}, {width, 40});
        Step();
        EXPECT_EQ(AreaOf(first), (Rect{5, 20, firstWidth, 20})) << width;
        EXPECT_EQ(AreaOf(second), (Rect{15 + firstWidth, 20, secondWidth, 20})) << width;
    }
}

TEST_F(CanvasLayout, AGridFillsLinesFromItsCornerAndItsFitterFollows) {
    const Handle<GridLayoutGroup> grid = AddBox("Grid", {0, 0, 320, 0})->AddComponent<GridLayoutGroup>();
    grid->SetSpacing({10, 10});
    grid->GetRect()->SetPivot({0.5f, 0});
    grid->GetNode()->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
    Handle<LayoutElement> last;
    for (int i = 0; i < 5; ++i) last = AddWish(grid->GetNode(), {});

    RebuildLayoutNow(grid->GetRect());
    // Three cells of 100 with gaps of 10 just fill 320. Five cells make two lines, 210 high, and
    // the last is second in the lower one.
    EXPECT_EQ(grid->GetRect()->Height(), 210);
    EXPECT_EQ(AreaOf(last), (Rect{110, 0, 100, 100}));

    grid->SetStartCorner(GridCorner::LowerRight);
    grid->SetConstraint(GridConstraint::FixedColumnCount);
    Step();
    // Now two columns make three lines. Counted from the lower right, the fifth cell opens the
    // third line: right column, y 2 * 110 = 220.
    EXPECT_EQ(AreaOf(last), (Rect{110, 220, 100, 100}));
}

TEST_F(CanvasLayout, WidthsComeBeforeHeightsAndOnlyWhatChangedIsLaidOut) {
    const Handle<Node> column = AddBox("Column", {0, 0, 200, 0});
    column->AddComponent<ColumnLayoutGroup>();
    column->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
    Handle<Text> label;
    for (int i = 0; i < 20; ++i) {
        const Handle<Node> row = AddBox("Row", {}, column)->AddComponent<RowLayoutGroup>()->GetNode();
        label = AddBox("Label", {}, row)->AddComponent<Text>();
        label->SetText("short");
    }
    Step();
    const float line = column->GetRect()->Height() / 20;
    const int64_t passes = LayoutPassCount();
    Step(3);
    EXPECT_EQ(LayoutPassCount(), passes);

    label->SetText("a text that is far too long for one line of this column");
    Step();
    ASSERT_GT(label->LineCount(), 1);
    // How many lines the label breaks into depends on its width, so a height worked out before the
    // widths would be that of the old text.
    EXPECT_NEAR(column->GetRect()->Height(), line * float(19 + label->LineCount()), 1);
    EXPECT_LE(LayoutPassCount() - passes, 6);

    label->GetNode()->Parent()->DestroyNow();
    Step();
    EXPECT_NEAR(column->GetRect()->Height(), line * 19, 0.01f);
}

TEST_F(CanvasLayout, ImagesAreSlicedAndFilled) {
    const Handle<Image> image = AddBox("Image", {0, 0, 200, 100})->AddComponent<Image>();
    // Shoelace formula summed over the quads. The sign is dropped from the total alone, so quads
    // of opposite winding would cancel out.
    const auto drawnArea = [&] {
        const std::vector<CanvasVertex>& vertices = image->Mesh().Vertices;
        float twice = 0;
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Vec2 from = vertices[i].Position;
            // The next corner of the same quad: for i = 7 it is 4 + 0, back at that quad's first
            // vertex.
            const Vec2 to = vertices[i / 4 * 4 + (i + 1) % 4].Position;
            twice += from.y * to.x - from.x * to.y;
        }
        return std::abs(twice) / 2;
    };

    image->SetSprite(MakeShared<Sprite>("Frame", Vec2(40), Vec4(10), [](glm::ivec2 size) { return Bitmap(size); }));
    ASSERT_EQ(image->Mesh().Vertices.size(), 36u);
    // The lower left of nine pieces ends 10 in from (-100, -50), and 10 of the sprite's 40 is a
    // quarter of its texture.
    EXPECT_EQ(image->Mesh().Vertices[1].Position, Vec2(-90, -40));
    EXPECT_EQ(image->Mesh().Vertices[1].Uv, Vec2(0.25f));

    for (const FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial}) {
        image->SetFillMethod(method);
        for (const float amount : {0.0f, 0.125f, 0.625f, 1.0f}) {
            image->SetFillAmount(amount);
            EXPECT_NEAR(drawnArea(), 20000 * amount, 1) << EnumName(method);
        }
    }

    // The method is still Radial from the loop. A quarter turn from the top covers the upper right
    // quarter, with its outer corner at (100, 50).
    image->SetFillOrigin(FillOrigin::Top);
    image->SetFillAmount(0.25f);
    EXPECT_LT(glm::distance(image->Mesh().Vertices[2].Position, Vec2(100, 50)), 0.01f);
}

}  // namespace
