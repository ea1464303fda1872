/*
 * Checks what cameras, materials, sprites and image effects put on the screen, by the colour seen
 * at a point in the world. The tests open a screen where they need one, add simple shapes in plain
 * colours and compare Seen or SeenHex, so a colour tells which object won. ThroughMaterial turns
 * one line of shader code into an image effect, and RenderDiary writes down the calls a render
 * listener gets. Much of the state is changed step by step, and a later expectation builds on the
 * earlier ones.
 */
#include "engine/template/template.h"
#include "engine/ui/sprite.h"
#include "engine/world/lighting.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/world_fixture.h"

#include <cstdlib>

namespace {

using WorldDrawingTest = WorldTest;

// An image effect made of one expression over c, the colour of the incoming picture. The doubled
// braces are how fmt writes single ones.
class ThroughMaterial : public Component, public ImageEffect {
public:
    ThroughMaterial(std::string_view parameters, std::string_view color)
        : Pass(MakeShared<Shader>(
              "Test",
              fmt::format("{}\n@pass\n@fragment\nvoid main() {{ vec4 c = texture(_MainTex, v_Uv); o_Color = {}; }}",
                          std::string("@texture _MainTex\n") + std::string(parameters), color))) {}

    void OnRenderImage(const Shared<RenderTarget>& source, const Shared<RenderTarget>& destination) override {
        // The effect itself has to fill the destination, which the next stage reads.
        Graphics::Blit(source, *destination, Pass);
    }

    Material Pass;
};

class RenderDiary : public Component, public RenderListener {
public:
    void OnWillRender(Camera&) override { Entries += "render "; }
    void OnVisibilityChanged(bool visible) override { Entries += visible ? "shown " : "hidden "; }

    std::string Entries;
};

TEST_F(WorldDrawingTest, CamerasConvertPointsWithDrawingOff) {
    m_Camera->Orthographic = false;
    m_Camera->FieldOfView = 90;
    m_Camera->Viewport = {0.5f, 0, 0.5f, 1};
    m_Camera->GetNode()->SetEulerAngles({0, 90, 0});
    // The scale, mirrored in x, must have no influence on the conversions below.
    m_Camera->GetNode()->SetLocalScale({-2, 3, 1});

    // Looking along +x, the right-hand side is -z. Ten units ahead, one unit is 36 pixels.
    const Vec3 place{10, 5, -12};
    // The viewport is the right half of 1280 by 720, with its middle at (960, 360). At 90 degrees
    // the view is 20 units high at a depth of 10, and 720 / 20 = 36. The point is 2 to the right
    // and 5 up.
    EXPECT_TRUE(IsNear(m_Camera->WorldToScreenPoint(place), {960 + 72, 360 + 180, 10}));
    // One unit behind the camera, which the sign of the depth must show.
    EXPECT_LT(m_Camera->WorldToScreenPoint({-1, 0, -10}).z, 0);

    for (const bool orthographic : {false, true}) {
        m_Camera->Orthographic = orthographic;
        const Vec3 point = m_Camera->WorldToScreenPoint(place);
        EXPECT_TRUE(IsNear(m_Camera->ScreenToWorldPoint(point), place));
        const Ray ray = m_Camera->ScreenPointToRay(point);
        EXPECT_TRUE(IsNear(ray.PointAt(glm::distance(ray.origin, place)), place));
    }

    // A point converted a moment ago says nothing once the camera's parent moves or its lens changes.
    m_Camera->Orthographic = false;
    const Vec3 seen = m_Camera->WorldToScreenPoint(place);
    const Handle<Node> rig = Node::Create("Rig");
    // The camera keeps its place in the world here, so the rig's later move by one unit lifts it
    // by exactly as much as the point.
    m_Camera->GetNode()->SetParent(rig, true);
    rig->SetPosition({0, 1, 0});
    EXPECT_TRUE(IsNear(m_Camera->WorldToScreenPoint(place + Vec3(0, 1, 0)), seen));
    m_Camera->FieldOfView = 60;
    EXPECT_FALSE(IsNear(m_Camera->WorldToScreenPoint(place + Vec3(0, 1, 0)), seen));
}

TEST_F(WorldDrawingTest, DepthQueueAndSortingOrderDecideWhatIsOnTop) {
    OpenScreen();
    Add("Quad", {0, 0, 1}, "Unlit _Color=#00F");
    Add("Quad", {0, 0, 2}, "Unlit _Color=#FFF");
    Add("Quad", {0, 0, 3}, "Particle _Color=#FFF");
    // The blue quad is nearest and opaque, so it hides both white ones, the transparent one
    // included.
    EXPECT_EQ(SeenHex({}), "0000FF");

    const Handle<Renderer> red = Add("Quad", {0, 0, -1}, "Particle _Color=#F00");
    const Handle<Renderer> green = Add("Quad", {0, 0, 0}, "Particle _Color=#0F0");
    // Transparent quads are drawn from far to near, so red, the nearer, comes last.
    EXPECT_EQ(SeenHex({}), "FF0000");
    green->OwnMaterial()->Queue += 20;
    // A higher queue draws green after red. It shows although it is farther away, so red cannot
    // have blocked it by depth.
    EXPECT_EQ(SeenHex({}), "00FF00");
    red->SortingOrder = 1;
    // The sorting order outweighs the queue.
    EXPECT_EQ(SeenHex({}), "FF0000");
    red->OwnMaterial()->SetBlendMode(BlendMode::Additive);
    // Red is still drawn last, and is now added to the green below it.
    EXPECT_EQ(SeenHex({}), "FFFF00");
}

TEST_F(WorldDrawingTest, OwnMaterialsLeaveTheSharedOneAlone) {
    const Handle<Renderer> first = Add("Cube", {}, "Cel");
    const Handle<Renderer> second = Add("Cube", {}, "Cel");
    ASSERT_EQ(first->SharedMaterial(), second->SharedMaterial());

    const Shared<Material> own = first->OwnMaterial();
    own->SetMainColor(Color::Red);
    EXPECT_EQ(second->SharedMaterial()->MainColor(), Color::White);

    first->SetMaterial(second->SharedMaterial());
    first->SetMaterial(own);
    // Going over to the shared material and back must not make a second copy, or changes through
    // own would no longer show.
    EXPECT_EQ(first->OwnMaterial(), own);
}

TEST_F(WorldDrawingTest, CamerasKeepToTheirLayersViewportsAndTargets) {
    OpenScreen();
    m_Camera->Background = Color::Blue;
    m_Camera->CullingMask = Layers::Mask(0);
    Add("Sphere", {0, 1, 0}, "Unlit _Color=#F00")->GetNode()->SetLayer(9);
    EXPECT_EQ(SeenHex({0, 1, 0}), "0000FF");

    const Handle<Camera> inset = Spawn<Camera>();
    inset->CopyFrom(*m_Camera);
    inset->CullingMask = Layers::Mask(9);
    // Clearing depth alone leaves the first camera's blue in place, so the inset's green
    // background must not appear yet.
    inset->Clear = CameraClear::Depth;
    inset->Background = Color::Green;
    inset->Viewport = {0.5f, 0, 0.5f, 1};
    // The inset has x 0 in the middle of the right half of the screen, where the main camera has x
    // 1.
    EXPECT_EQ(SeenHex({1, 1, 0}), "FF0000");
    EXPECT_EQ(SeenHex({1, -1, 0}), "0000FF");
    inset->Order = -1;
    // Drawn first, the inset is wiped out when the main camera clears the whole screen to blue.
    EXPECT_EQ(SeenHex({1, 1, 0}), "0000FF");

    inset->SetEnabled(false);
    inset->Clear = CameraClear::Color;
    inset->Viewport = {0, 0, 1, 1};
    inset->Target = MakeShared<RenderTarget>(glm::ivec2(16));
    // A disabled camera draws nothing by itself but still does so when asked.
    inset->Render();
    // Row 0 is the top: the sphere at y 1 appears in row 4, and row 12 shows the green that is now
    // cleared to.
    EXPECT_EQ(inset->Target->Read().At(8, 4), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(inset->Target->Read().At(8, 12), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(WorldDrawingTest, AMirroredViewWithAnObliquePlaneShowsWhatLiesAboveIt) {
    OpenScreen();
    m_Camera->Orthographic = false;
    m_Camera->FieldOfView = 25;
    Add("Quad", {0, 1, 0}, "Unlit _Color=#F00");
    Add("Quad", {0, -1, 0}, "Unlit _Color=#0F0");
    m_Camera->GetNode()->SetPosition({0, 0.5f, -10});
    // The view must be set before the projection, which is worked out from it. Flipping y also
    // turns the winding of the triangles, and the red quad must not be culled for that.
    m_Camera->CustomView = m_Camera->ViewMatrix() * Trs({}, IdentityRotation, {1, -1, 1});
    m_Camera->CustomProjection =
        m_Camera->ObliqueProjection(glm::transpose(glm::inverse(*m_Camera->CustomView)) * Vec4(0, 1, 0, 0));
    EXPECT_EQ(SeenHex({0, 1, 0}), "FF0000");
    EXPECT_EQ(SeenHex({0, -1, 0}), "000000");
}

TEST_F(WorldDrawingTest, ImageEffectsRunInOrderOnBrightColoursAndDepth) {
    OpenScreen();
    Add("Quad", {0, 1, -2}, "Unlit _Color=4,0,0");
    const Handle<Node> node = m_Camera->GetNode();
    const auto dim = node->AddComponent<ThroughMaterial>("uniform float _Dim;", "c * _Dim");
    const auto swap = node->AddComponent<ThroughMaterial>("", "c.grba + vec4(0.2, 0, 0, 0)");
    Graphics::Globals().SetFloat("_Dim", 0.25f);
    EXPECT_EQ(SeenHex({0, 1, 0}), "33FF00");

    dim->Pass.SetFloat("_Dim", 0.1f);
    swap->SetEnabled(false);
    EXPECT_EQ(SeenHex({0, 1, 0}), "660000");

    m_Camera->MakesDepthTexture = true;
    node->AddComponent<ThroughMaterial>("uniform sampler2D _CameraDepthTexture;",
                                        "vec4(EyeDepth(texture(_CameraDepthTexture, v_Uv).r) / 10.0, 0, 0, 1)");
    EXPECT_EQ(SeenHex({0, 1, 0}), "CC0000");
}

TEST_F(WorldDrawingTest, ListenersHearWhenTheyAreSeen) {
    OpenScreen();
    const Handle<Node> node = Add("Cube", {}, "Unlit")->GetNode();
    const Handle<RenderDiary> diary = node->AddComponent<RenderDiary>();
    for (const float x : {0, 1, 50, 60, 0}) {
        node->SetPosition({x, 0, 0});
        FrameRenderer::Capture();
    }
    node->SetActive(false);
    EXPECT_EQ(diary->Entries, "shown render render hidden shown render hidden ");
}

TEST_F(WorldDrawingTest, CelShadingHasTwoTonesAnOutlineAndDissolves) {
    OpenScreen({128, 128});
    m_Camera->Background = Color::Blue;
    const Handle<Renderer> ball = Add("Sphere", {}, "Cel _ShadeColor=#666 _OutlineColor=#F00 _OutlineWidth=40");
    ball->GetNode()->SetLocalScale({-3, 3, 3});
    Graphics::Globals().SetVector("_CellLight_BodyDir", {1, 0, 0, 0});
    EXPECT_EQ(SeenHex({0.5f, 0, 0}), "FFFFFF");
    EXPECT_EQ(SeenHex({-0.5f, 0, 0}), "666666");
    EXPECT_EQ(SeenHex({0, 1.56f, 0}), "FF0000");

    ball->OwnMaterial()->SetFloat("_DissolveRange", 1);
    EXPECT_EQ(SeenHex({0.5f, 0, 0}), "FFFFFF");
    ball->OwnMaterial()->SetKeyword("_DISSOLVE_ON", true);
    EXPECT_EQ(SeenHex({0.5f, 0, 0}), "0000FF");
}

TEST_F(WorldDrawingTest, SpritesStandOnTheirPivot) {
    OpenScreen();
    const Handle<SpriteRenderer> sprite = Spawn<SpriteRenderer>();
    sprite->SetSprite(Sprite::FromTexture(Texture::White()));
    sprite->PixelsPerUnit = 1;
    sprite->Pivot = {0.5f, 0};
    sprite->Tint = Color::Green;
    EXPECT_EQ(SeenHex({0, 0.8f, 0}), "00FF00");
    EXPECT_EQ(SeenHex({0, -0.2f, 0}), "000000");
}

TEST_F(WorldDrawingTest, WrongShadersAndMaterialsAreNamedAndDrawMagenta) {
    OpenScreen();
    Assets::Mount(AssetSource::FromMemory(
        "bundle", {{"Torn.shader", "@pass\n@blend Half Half"}, {"Gold.material", "Unlit\n_Color=#FC0\nqueue=2010"}}));
    Add("Quad", {-1, 0, 0}, "Torn");
    Add("Quad", {0, 0, 0}, "Gold");
    Add("Quad", {1, 0, 0}, "Unlit _Colour=#FFF");
    EXPECT_EQ(TakeError("Torn: line 2"), 1);
    EXPECT_EQ(TakeError("_Colour"), 1);
    EXPECT_EQ(SeenHex({-1, 0, 0}), "FF00FF");
    EXPECT_EQ(SeenHex({0, 0, 0}), "FFCC00");
    EXPECT_EQ(SeenHex({1, 0, 0}), "FF00FF");
}

// Set WORLD_PICTURE to a file name to look at it.
TEST_F(WorldDrawingTest, TheSampleSceneHasSkyShadowsAndEffects) {
    const char* pictureFile = std::getenv("WORLD_PICTURE");
    OpenScreen(pictureFile ? glm::ivec2(1280, 720) : glm::ivec2(320, 180));
    m_Camera->SetEnabled(false);
    const Handle<Node> scene = Instantiate("Meadow");
    m_Camera = Camera::Main();
    Step(12);
    if (pictureFile) FrameRenderer::SaveScreenshot(pictureFile);

    EXPECT_EQ(scene->FindByName("Flame")->Parent()->Name(), "Tip");
    const Color sky = Seen({0, 5.4f, 40});
    EXPECT_GT(sky.b, 0.85f);
    EXPECT_GT(Seen({2.4f, 0.8f, -1}).b, 0.95f) << "the flash";

    const Vec3 shaded = Vec3(-1.6f, 1.5f, 0) + scene->GetComponentInChildren<Light>()->GetNode()->Forward() * 2.0f;
    const Color inShadow = Seen(shaded);
    Graphics::Quality().Shadows = false;
    EXPECT_GT(Seen(shaded).r, inShadow.r + 0.15f);
}

}  // namespace
