/*
 * Draws canvases to an offscreen screen of 200x100 and reads single pixels back. The fixture opens
 * the display before it spawns the canvas and closes it at the end; Add places a widget by its
 * rectangle from the parent's lower left corner. Some tests capture a picture, while others count
 * the draw calls, rewritten widgets or still frames that the renderer reports.
 */
#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/image_crop.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "support/engine_test.h"

#include <algorithm>
#include <functional>

class CanvasDrawingTest : public EngineTest {
protected:
    CanvasDrawingTest() {
        Display::Open({DisplayMode::Offscreen, {200, 100}, ""});
        m_Root = Spawn<Canvas>()->GetNode();
    }

    ~CanvasDrawingTest() override { Display::Close(); }

    template <class T>
    Handle<T> Add(Rect area, Handle<Node> parent = nullptr) {
        const Handle<RectTransform> rect = RectTransform::Create("Widget", parent ? parent : m_Root);
        // Both anchors are the parent's lower left corner, so the area's center serves directly as
        // the position.
        rect->Place({0, 0}, {0, 0}, area.Center(), area.Size());
        return rect->GetNode()->template AddComponent<T>();
    }

    /// From the bottom left, as 0xRRGGBB.
    static int Pixel(const Bitmap& picture, int x, int y) {
        // The bitmap stores its top row first, while the tests count y upward, so the row is
        // flipped.
        const glm::u8vec4 pixel = picture.At(x, picture.Size.y - 1 - y);
        return pixel.r << 16 | pixel.g << 8 | pixel.b;
    }

    static Shared<Sprite> RedOverBlue() {
        Bitmap picture({8, 8}, {0, 0, 255, 255});
        // The first 32 of 64 pixels are the upper four rows.
        std::fill_n(picture.Pixels.begin(), 32, glm::u8vec4(255, 0, 0, 255));
        return Sprite::FromTexture(MakeShared<Texture>("RedOverBlue", picture));
    }

    Handle<Node> m_Root;
};

TEST_F(CanvasDrawingTest, OrderClipAlphaAndGreyAllShowInOneDrawCall) {
    const Handle<Node> clip = Add<RectClip>({10, 10, 30, 30})->GetNode();
    Add<Image>({-50, -50, 200, 200}, clip)->SetColor(Color::Green);
    Add<Image>({30, 30, 20, 40})->SetSprite(RedOverBlue());
    const Handle<CanvasGroup> group = Add<CanvasGroup>({100, 0, 20, 20});
    group->SetAlpha(0.2f);
    Add<Image>({0, 0, 20, 20}, group->GetNode());
    const Handle<Image> grey = Add<Image>({130, 0, 20, 20});
    grey->SetColor(Color::Red);
    grey->SetGrey(true);
    Add<Text>({100, 50, 100, 40})->SetText("가A");

    const Bitmap picture = FrameRenderer::Capture();
    // The clip covers 10 up to but not including 40 on both axes, so 10 is green while 9 and 40
    // stay black.
    EXPECT_EQ(Pixel(picture, 10, 10), 0x00FF00);
    EXPECT_EQ(Pixel(picture, 9, 10), 0);
    EXPECT_EQ(Pixel(picture, 20, 40), 0);
    // This point lies in both the clipped green and the sprite, and the sprite, added later, is on
    // top.
    EXPECT_EQ(Pixel(picture, 35, 35), 0x0000FF);
    EXPECT_EQ(Pixel(picture, 35, 65), 0xFF0000);
    // White at an alpha of 0.2 over black gives 255 * 0.2 = 51, or 0x33. Pure red turned grey
    // keeps about 0.299 of its brightness, 76 or 0x4C.
    EXPECT_EQ(Pixel(picture, 110, 10), 0x333333);
    EXPECT_EQ(Pixel(picture, 140, 10), 0x4C4C4C);
    // Nothing but the white text is bright in both red and green.
    EXPECT_GT(std::ranges::count_if(picture.Pixels, [](glm::u8vec4 pixel) { return pixel.r > 200 && pixel.g > 200; }),
              40);
    EXPECT_EQ(FrameRenderer::DrawCalls(), 1);
}

TEST_F(CanvasDrawingTest, OnlyWhatChangedIsWrittenAndThePictureIsThatOfAFreshStart) {
    const Handle<Text> label = Add<Text>({0, 50, 200, 40});
    const Handle<Image> image = Add<Image>({0, 0, 40, 40});
    Add<Text>({60, 0, 100, 40})->SetText("after");
    // Prepare returns how many widgets it wrote anew: the three at first, then none while nothing
    // changes.
    EXPECT_EQ(CanvasRenderer::Prepare(), 3);
    EXPECT_EQ(CanvasRenderer::Prepare(), 0);

    for (const char* text : {"a good deal longer", "less"}) {
        label->SetText(text);
        // A longer or shorter text rewrites its own label only, not the widgets that come after
        // it.
        EXPECT_EQ(CanvasRenderer::Prepare(), 1);
    }
    image->GetRect()->SetAnchoredPosition({30, 25});
    const Bitmap patched = FrameRenderer::Capture();

    // Opening the display again makes the renderer build everything from nothing. The picture
    // patched together step by step must match that one pixel for pixel.
    Display::Open({DisplayMode::Offscreen, {200, 100}, ""});
    EXPECT_TRUE(FrameRenderer::Capture().Pixels == patched.Pixels);
}

TEST_F(CanvasDrawingTest, AFullAtlasStartsOverWithoutSpoilingAFrame) {
    Add<Image>({0, 0, 20, 40})->SetSprite(RedOverBlue());
    const Handle<Image> changing = Add<Image>({50, 0, 400, 400});
    for (int shade = 1; shade <= 30; ++shade) {
        // Each shade is a new sprite with a large picture of its own, which fills the atlas over
        // the loop. The painting function copies the shade, as it may run later than this
        // statement.
        changing->SetSprite(MakeShared<Sprite>(
            "Shade", Vec2(400), Vec4(), [shade](glm::ivec2 pixels) { return Bitmap(pixels, {0, shade, 0, 255}); }));
        const Bitmap picture = FrameRenderer::Capture();
        ASSERT_EQ(Pixel(picture, 100, 50), shade << 8);
        // The small sprite is never changed, so it shows whether its picture survives when the
        // atlas starts over.
        ASSERT_EQ(Pixel(picture, 10, 35), 0xFF0000);
    }
}

TEST_F(CanvasDrawingTest, PicturesAndRenderTargetsAreUprightAndOutlinesSurroundTheirText) {
    const Shared<RenderTarget> target = RenderTarget::Temporary({200, 100});
    const Handle<RawImage> raw = Add<RawImage>({0, 0, 200, 100});
    raw->SetTexture(RedOverBlue()->Source());
    CanvasRenderer::Prepare();
    // A sorting order of -1 draws the canvas before the world, so the world pass finds it on the
    // screen and copies it into the target.
    FrameRenderer::SetPass(RenderStage::World, [&](RenderTarget& screen) { screen.CopyTo(*target); });
    m_Root->GetComponent<Canvas>()->SetSortingOrder(-1);
    FrameRenderer::Capture();
    // The pass is taken away before the image shows the target, or the target would be filled from
    // a screen that shows it.
    FrameRenderer::SetPass(RenderStage::World, nullptr);

    // The target holds what lay behind the world.
    raw->SetTexture(target);
    const Handle<Text> label = Add<Text>({100, 0, 100, 40});
    label->SetText("H");
    label->SetOutlineWidth(3);
    label->SetOutlineColor(Color::Green);
    const Bitmap picture = FrameRenderer::Capture();
    // Red above blue, as in the first picture, shows that the way through the render target turns
    // nothing upside down.
    EXPECT_EQ(Pixel(picture, 20, 90), 0xFF0000);
    EXPECT_EQ(Pixel(picture, 20, 10), 0x0000FF);
    EXPECT_EQ(Pixel(picture, 100, 20), 0x00FF00);
    EXPECT_EQ(Pixel(picture, 103, 17), 0xFFFFFF);
}

TEST_F(CanvasDrawingTest, AStillScreenIsNotDrawnAgainAndOnlyAnOpaqueCoverHidesTheWorld) {
    FrameRenderer::SetDrawEveryFrame(true);
    const Handle<Image> box = Add<Image>({10, 10, 20, 20});
    // A frame as the application makes it, and then the next one, which is left as it was unless something changes.
    const auto frame = [&] {
        Step();
        FrameRenderer::DrawFrame();
    };
    // The first frame draws the change and the second finds nothing new, so the count of still
    // frames can reach 1.
    const auto settle = [&] {
        frame();
        frame();
    };
    settle();
    EXPECT_EQ(FrameRenderer::StillFrames(), 1);
    EXPECT_EQ(FrameRenderer::DrawCalls(), 0);

    box->SetColor(Color::Red);
    frame();
    EXPECT_EQ(FrameRenderer::StillFrames(), 0);
    EXPECT_GT(FrameRenderer::DrawCalls(), 0);

    const Shared<Sprite> picture = RedOverBlue();
    box->SetSprite(picture);
    settle();
    // The sprite and the image stay the same here; only the pixels of the texture differ, and that
    // alone must cause a new drawing.
    picture->Source()->SetPixels(Bitmap({8, 8}, glm::u8vec4(0, 255, 0, 255)));
    frame();
    EXPECT_EQ(FrameRenderer::StillFrames(), 0) << "new pixels are drawn";

    // What a camera sees is taken to move, until something opaque hides the whole screen.
    Spawn<Camera>();
    settle();
    EXPECT_EQ(FrameRenderer::StillFrames(), 0);
    const Handle<Image> cover = Add<Image>({-10, -10, 220, 120});
    Bitmap holed({8, 8}, glm::u8vec4(0, 0, 255, 255));
    // One clear pixel is enough to let the world show through.
    holed.Pixels[9].a = 0;
    // The cases build on each other: each one undoes the fault of the one before and brings in its
    // own, so their order matters.
    const std::pair<const char*, std::function<void()>> covers[] = {
        {"half clear", [&] { cover->SetColor(Color::Red.WithAlpha(0.5f)); }},
        {"with a hole",
         [&] {
             cover->SetColor(Color::White);
             cover->SetSprite(Sprite::FromTexture(MakeShared<Texture>("Holed", holed)));
         }},
        {"too small",
         [&] {
             cover->SetSprite(RedOverBlue());
             // At 0.9 the cover is 198 wide and spans x from 1 to 199, which leaves one column
             // free at each side.
             cover->GetNode()->SetLocalScale({0.9f, 0.9f, 1});
         }},
        {"below the screen, as a letterbox's bar",
         [&] {
             cover->GetNode()->SetLocalScale({1, 1, 1});
             cover->SetSprite(nullptr);
             // Centered at -60 with a height of 120, the cover ends exactly at the lower edge of
             // the screen and hides nothing.
             cover->GetRect()->SetAnchoredPosition({100, -60});
         }},
    };
    for (const auto& [name, change] : covers) {
        change();
        settle();
        EXPECT_FALSE(FrameRenderer::IsScreenCovered()) << name;
        EXPECT_EQ(FrameRenderer::StillFrames(), 0) << name;
    }

    cover->GetRect()->SetAnchoredPosition({100, 50});
    cover->SetColor(Color::Blue);
    settle();
    EXPECT_TRUE(FrameRenderer::IsScreenCovered());
    EXPECT_EQ(FrameRenderer::StillFrames(), 1);
    EXPECT_EQ(Pixel(FrameRenderer::Capture(), 100, 10), 0x0000FF);
}

// A page's art laid over a rectangle of another shape shows its middle at its own proportions rather than stretching.
TEST_F(CanvasDrawingTest, ACoveringRawImageCutsOffWhatSticksOutInsteadOfStretching) {
    // Three upright bands of ten columns each: red, green and blue.
    Bitmap stripes({30, 10}, {0, 255, 0, 255});
    for (int y = 0; y < 10; ++y) {
        std::fill_n(stripes.Pixels.begin() + y * 30, 10, glm::u8vec4(255, 0, 0, 255));
        std::fill_n(stripes.Pixels.begin() + y * 30 + 20, 10, glm::u8vec4(0, 0, 255, 255));
    }
    const Handle<RawImage> raw = Add<RawImage>({20, 20, 60, 60});
    raw->SetTexture(MakeShared<Texture>("Stripes", stripes));
    EXPECT_EQ(Pixel(FrameRenderer::Capture(), 26, 50), 0xFF0000);

    raw->GetNode()->AddComponent<ImageCrop>();
    // A square has room for a third of this 3:1 picture at its own proportions, and the middle
    // third is all green. Before the crop, the same rectangle showed red at its left.
    const Bitmap square = FrameRenderer::Capture();
    for (const int x : {26, 50, 74}) EXPECT_EQ(Pixel(square, x, 50), 0x00FF00) << x;

    // A rectangle of the texture's own shape shows all of it.
    raw->GetRect()->SetSizeDelta({90, 30});
    // Now 90 wide about the same center, the image spans x from 5 to 95 with bands of 30, and each
    // point falls into another band.
    const Bitmap whole = FrameRenderer::Capture();
    EXPECT_EQ(Pixel(whole, 8, 50), 0xFF0000);
    EXPECT_EQ(Pixel(whole, 50, 50), 0x00FF00);
    EXPECT_EQ(Pixel(whole, 92, 50), 0x0000FF);
}
