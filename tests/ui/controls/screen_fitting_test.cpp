#include "ui/controls/screen_fitting.h"
#include "engine/render/display.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/world/camera.h"
#include "support/engine_test.h"
#include "support/paths.h"
#include "ui/framework/ui_root.h"

namespace {

class CoverParentTest : public EngineTest {
protected:
    CoverParentTest() {
        Assets::Mount(AssetSource::OpenFolder(SourcePath("content/ui")));
        m_Screen = Spawn<Canvas>()->GetNode();
        m_Screen->AddComponent<CanvasScaler>();
        // The way the story draws its area's picture: larger than the screen, so that it can drift as the grid scrolls.
        Template("Test.xml",
                 R"(<Box><RawImage name="Art" class="CUICoverParent" anchor="center" size="1600 900"/></Box>)")
            .Instantiate(m_Screen);
    }
    // The screen is shared by the tests that follow.
    ~CoverParentTest() override { Display::Resize({1280, 720}); }

    Rect ArtOn(glm::ivec2 size) {
        Display::Resize(size);
        Step(2);
        return m_Screen->FindByName("Art")->GetRect()->ScreenRect();
    }

    Handle<Node> m_Screen;
};

}  // namespace

TEST_F(CoverParentTest, APictureCoversEveryScreenWithItsShapeKept) {
    ASSERT_TRUE(m_Screen->FindByName("Art")->GetComponent<CUICoverParent>());
    for (const glm::ivec2& size : {glm::ivec2(1024, 768), glm::ivec2(2560, 1080), glm::ivec2(1280, 1024)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        const Rect art = ArtOn(size);
        EXPECT_LE(art.x, 0.5f);
        EXPECT_LE(art.y, 0.5f);
        EXPECT_GE(art.XMax(), float(size.x) - 0.5f);
        EXPECT_GE(art.YMax(), float(size.y) - 0.5f);
        EXPECT_NEAR(art.width / art.height, 16.0f / 9.0f, 0.01f);
        // Just covering: one pair of edges sits on the screen's.
        EXPECT_TRUE(std::abs(art.height - float(size.y)) < 0.5f || std::abs(art.width - float(size.x)) < 0.5f);
    }
}

// Back on screens that it covers as it is, it takes its own size again, with the room to drift that it was given.
TEST_F(CoverParentTest, APictureThatCoversAlreadyKeepsItsOwnSize) {
    ArtOn({1024, 768});
    EXPECT_EQ(ArtOn({1280, 720}), (Rect{-160, -90, 1600, 900}));
    EXPECT_EQ(ArtOn({1920, 1080}), (Rect{-240, -135, 2400, 1350}));
}

// A backdrop painted 2:1 takes the screen's width from a ratio of 2 on, and its height below it; the canvas keeps the
// height on screens at least as wide as its reference.
TEST_F(CoverParentTest, ABackdropAndTheScalerTakeTheWideBranchFromARatioOfTwo) {
    const Handle<Node> scalerNode = Spawn<Canvas>()->GetNode();
    const auto scaler = scalerNode->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({2000, 1000});
    scalerNode->AddComponent<CUICanvasScalerUpdate>();

    struct Case {
        glm::ivec2 screen;
        Vec2 size;
        float match;
    };
    for (const auto& [screen, size, match] : {Case{{2340, 1080}, {2340, 1170}, 1}, Case{{1920, 1080}, {2160, 1080}, 0},
                                              Case{{2160, 1080}, {2160, 1080}, 1}}) {
        Display::Resize(screen);
        const Handle<Node> backdrop = RectTransform::Create("Backdrop", m_Screen)->GetNode();
        backdrop->AddComponent<CUIAdjustAspectRatio>();
        Step(2);
        EXPECT_EQ(backdrop->GetRect()->SizeDelta(), size) << screen.x;
        EXPECT_EQ(scaler->MatchWidthOrHeight(), match) << screen.x;
    }
}

// The canvas's backdrop waits for the interface's canvas, then covers it 2:1 as the screen's shape says, at its centre.
TEST_F(CoverParentTest, ACanvasBackdropWaitsForTheCanvasAndThenCoversIt) {
    for (const auto& [screen, size] :
         {std::pair{glm::ivec2{2340, 1080}, Vec2{1560, 780}}, std::pair{glm::ivec2{1920, 1080}, Vec2{1440, 720}}}) {
        Display::Resize(screen);
        CUIRoot::CanvasRect = nullptr;
        const Handle<RectTransform> backdrop = RectTransform::Create("Backdrop", m_Screen);
        backdrop->SetSizeDelta({10, 10});
        backdrop->SetAnchoredPosition({5, 5});
        backdrop->GetNode()->AddComponent<CUIAutoRatioBackgroundImage>();
        Step(2);
        EXPECT_EQ(backdrop->SizeDelta(), Vec2(10, 10)) << "no canvas yet";

        const Handle<RectTransform> canvas = RectTransform::Create("Canvas", m_Screen);
        canvas->SetSizeDelta({1560, 720});
        CUIRoot::CanvasRect = canvas;
        Step(2);
        EXPECT_EQ(backdrop->SizeDelta(), size) << screen.x;
        EXPECT_EQ(backdrop->AnchoredPosition(), Vec2(0, 0)) << screen.x;
    }
    CUIRoot::CanvasRect = nullptr;
}

// A backdrop in the world fills the main camera's view at its distance, 2:1 as the screen's shape says, and a little
// larger while it is to drift.
TEST_F(CoverParentTest, AWorldBackdropFillsTheCamerasViewAtItsDistance) {
    const Handle<Camera> camera = Node::Create("Main")->AddComponent<Camera>();
    camera->IsMain = true;
    camera->FieldOfView = 60;
    const Handle<Node> backdrop = Node::Create("Backdrop");
    backdrop->SetPosition({0, 0, 10});
    const auto fitting = backdrop->AddComponent<CAutoScreenSize>();

    const float height = 2 * 10 * std::tan(glm::radians(30.0f));
    struct Case {
        glm::ivec2 screen;
        bool drifting;
        Vec3 scale;
    };
    const float wide = 2340.0f / 1080;
    for (const auto& [screen, drifting, scale] :
         {Case{{1920, 1080}, false, {2 * height * 1.01f, height * 1.01f, 1}},
          Case{{1920, 1080}, true, {2 * height * 1.11f, height * 1.11f, 1}},
          Case{{2340, 1080}, false, {height * 1.01f * wide, height * 1.01f * wide / 2, 1}}}) {
        Display::Resize(screen);
        fitting->EnableImageScale(drifting);
        Step(2);
        EXPECT_NEAR(glm::distance(backdrop->Position(), camera->GetNode()->Position()), 10, 1e-3f);
        const Vec3 shown = backdrop->LocalScale();
        EXPECT_NEAR(shown.x, scale.x, 1e-3f) << screen.x << " " << drifting;
        EXPECT_NEAR(shown.y, scale.y, 1e-3f) << screen.x << " " << drifting;
        EXPECT_EQ(shown.z, 1);
    }
}
