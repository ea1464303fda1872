/*
 * Checks generated art at two levels. The first tests load what the build wrote to its art folder
 * and play, decode or measure it through the engine's own asset classes. The later ones pass small
 * recipes to GenerateArt together with the real rig, then inspect the returned files directly or
 * mount them from memory and load them as assets. The last test feeds in faulty recipes and checks
 * the error text and the line it names.
 */
#include "art/generator.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/io/files.h"
#include "engine/physics/collider.h"
#include "engine/render/bitmap.h"
#include "engine/template/template.h"
#include "engine/world/model.h"
#include "support/engine_test.h"
#include "support/paths.h"

#include <gmock/gmock.h>

namespace {

ArtFiles GenerateWithRig(const std::string& recipes) {
    return GenerateArt({{"rig.xml", Files::Read(SourcePath("content/art/rig.xml"))},
                        {"test.xml", "<Recipes>\n" + recipes + "</Recipes>"}});
}

/// With what the build has generated.
class ArtTest : public EngineTest {
protected:
    // m_Art is already open here, since member initializers run before the constructor body.
    ArtTest() { Assets::Mount(m_Art); }

    // The model goes under the animator's own node, which lets a test find bones by name from
    // there.
    Handle<Animator> SpawnFigure(const std::string& id) {
        const Handle<Animator> animator = Spawn<Animator>();
        Assets::Load<Model>("Model_" + id)->Instantiate(animator->GetNode());
        animator->SetController(Assets::Load<AnimatorController>("AC_" + id));
        return animator;
    }

    std::shared_ptr<AssetSource> m_Art = AssetSource::OpenFolder(BuildFolder() / "art");
};

TEST_F(ArtTest, EveryFigureLoadsWithAFaceAndMotionForEachState) {
    const std::vector<std::string> controllers = Assets::Paths<AnimatorController>();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(controllers.empty());
    for (const std::string& path : controllers) {
        if (!path.ends_with("_Lobby.controller")) continue;
        SCOPED_TRACE(path);
        const Asset<AnimatorController> controller = Assets::Load<AnimatorController>(path);
        EXPECT_GE(controller->FindState("Skill1"), 0);
        for (const AnimatorState& state : controller->States) EXPECT_TRUE(state.Clip && state.TagHash) << state.Name;

        // The figure's id is the name of the folder that holds the controller:
        // "x/2000001/y_Lobby.controller" leads to "Model_2000001".
        const Asset<Model> model =
            Assets::Load<Model>("Model_" + std::filesystem::path(path).parent_path().filename().string());
        const auto face = std::ranges::find(model->Nodes, "FACE", &ModelNode::Name);
        ASSERT_NE(face, model->Nodes.end());
        // The exact indices pin the order of the blend shapes, so a shape inserted ahead of either
        // one fails here.
        EXPECT_EQ(face->Geometry->FindBlendShape("EyeBlink"), 0);
        EXPECT_EQ(face->Geometry->FindBlendShape("MouthSmile"), 6);
    }
}

TEST_F(ArtTest, AFighterActsAndComesBackToRestButStaysDownWhenDead) {
    const Handle<Animator> animator = SpawnFigure("2000001");
    const auto reaches = [&](const char* clip) {
        return RunUntil([&] { return animator->CurrentClipName() == clip; }, 5);
    };
    // The first entry is spelled std::pair to fix the list's type; the braced ones convert to it.
    for (const auto& [trigger, clip] : {std::pair("BattleEntry", "Entry"), {"Skill1", "Attack"}, {"HitDown", "Fall"}}) {
        animator->SetTrigger(trigger);
        // The order matters: the action's clip has to be seen first, as a figure still at rest
        // would satisfy "Idle" at once.
        EXPECT_TRUE(reaches(clip) && reaches("Idle")) << trigger;
    }

    animator->SetBool("IsDead", true);
    // IsDead is a lasting flag, unlike the triggers above, so after three seconds the figure must
    // still be down, with its head below 0.4.
    StepSeconds(3);
    EXPECT_LT(animator->GetNode()->FindByName("Bip001 Head")->Position().y, 0.4f);
    animator->SetBool("IsDead", false);
    EXPECT_TRUE(reaches("Idle"));
}

TEST_F(ArtTest, StagesHaveAFloorAndSoundsAndPicturesDecode) {
    for (const char* stage : {"Stage_Meadow", "Stage_Ruins"})
        EXPECT_TRUE(Instantiate(stage)->GetComponentInChildren<BoxCollider>()) << stage;
    // The places outside battle draw their scenery by these names from their scenes.
    for (const char* place :
         {"Place_GuildHall", "Place_HomeBase", "Place_Infiltrate", "Prop_FacilityHall", "Prop_AetherChanger",
          "Prop_Stall", "Prop_CustomCraftMachine", "Prop_GiftRoom", "Prop_Monolith", "Prop_Fountain", "Prop_Walker",
          "Prop_CellRubble", "Prop_CellPillar", "Prop_CellGuard", "Prop_CellChest", "Prop_CellBeacon",
          "Prop_CellSanctum", "Prop_CellSpring"}) {
        // "Place_GuildHall" loads "Place_GuildHall_Scenery". One node with geometry is enough; a
        // model of bare nodes fails.
        const Asset<Model> scenery = Assets::Load<Model>(std::string(place) + "_Scenery");
        EXPECT_TRUE(std::ranges::any_of(scenery->Nodes, [](const ModelNode& node) { return bool(node.Geometry); }))
            << place;
    }

    for (const std::string& path : m_Art->Paths()) {
        if (path.ends_with(".wav")) EXPECT_GT(AudioClip(path, m_Art->Read(path)).Length(), 0.04) << path;
        if (path.ends_with(".svg")) EXPECT_EQ(Bitmap::SvgSize(m_Art->Read(path)), Vec2(1600, 900)) << path;
    }

    // The portrait is cut out: a bottom corner is fully transparent while the centre is opaque.
    Bitmap face = Bitmap::Decode(m_Art->Read(*m_Art->Find("Face_2000001")));
    EXPECT_EQ(face.At(0, face.Size.y - 1).a, 0);
    EXPECT_EQ(face.At(face.Size.x / 2, face.Size.y / 2).a, 255);
}

TEST_F(ArtTest, ARecipeAddsEventsAndGivesTheSameBytesEachTime) {
    // The arg holds an escaped ampersand, so the recipe also takes text that needs XML escaping.
    const std::string recipes = R"(
        <Figure id="7" eyes="blue" main="red" weapon="bow" hairStyle="bob">
          <State name="Skill1" clip="Cast"> <Event time="0.4" call="EventSound" arg="A &amp; B"/> </State>
        </Figure>
        <Backdrop name="Night"> <Stars y="300" color="white"/> </Backdrop>
        <Sound name="Hiss"> <Play voice="noise" notes="C6"/> </Sound>)";
    const ArtFiles files = GenerateWithRig(recipes);
    // Compares every generated file, so anything that varies between runs, such as a clock or an
    // unseeded random number, would break this.
    EXPECT_TRUE(files == GenerateWithRig(recipes));

    Assets::Mount(AssetSource::FromMemory("made", files));
    const Asset<AnimatorController> controller = Assets::Load<AnimatorController>("AC_7");
    const AnimatorState& state = controller->States.at(controller->FindState("Skill1"));
    EXPECT_EQ(state.Clip->Name, "Cast");
    // The recipe names no tag, so this one has to come with the rig's state.
    EXPECT_EQ(state.TagHash, AnimatorHash("ST_ATTACK"));
    // The rig's events of the state stay, and the figure's join them.
    const auto count = [&](const char* call) {
        return std::ranges::count(state.Events, call, &AnimationEvent::Function);
    };
    // One event from each side: EventSound is only in the recipe above, EventSkillFinish is not in
    // it and so comes from the rig.
    EXPECT_EQ(count("EventSound"), 1);
    EXPECT_EQ(count("EventSkillFinish"), 1);
}

// A hero in a costume is the hero's figure with the costume's changes: its states and their events come along.
TEST_F(ArtTest, AFigureLikeAnotherTakesItsStatesAndChangesItsLook) {
    // Figure 8 gives no eyes, weapon or state of its own; "like" supplies them, though a figure
    // without "like" is refused when eyes are missing.
    const ArtFiles files = GenerateWithRig(R"(
        <Figure id="7" eyes="blue" main="red" weapon="bow">
          <State name="Skill1"> <Event time="0.4" call="EventSound" arg="Twang"/> </State>
        </Figure>
        <Figure id="8" like="7" main="green" extras="hat"/>)");
    EXPECT_NE(files.at("character/pc/8/Model_8.glb"), files.at("character/pc/7/Model_7.glb"));
    // The costume's thumbnail is named for the costume, the hero's own for its basic clothes.
    EXPECT_TRUE(files.contains("spriteatlas/AT_ThumbnailCostumeRuntime/TI_Costume_8.png"));
    EXPECT_TRUE(files.contains("spriteatlas/AT_ThumbnailCostumeRuntime/TI_Costume_Clothes_7_01.png"));
    EXPECT_FALSE(files.contains("spriteatlas/AT_ThumbnailCostumeRuntime/TI_Costume_Clothes_8_01.png"));
    Assets::Mount(AssetSource::FromMemory("made", files));
    const Asset<AnimatorController> controller = Assets::Load<AnimatorController>("AC_8");
    const AnimatorState& state = controller->States.at(controller->FindState("Skill1"));
    // Exactly one: the inherited event is neither lost nor added twice.
    EXPECT_EQ(std::ranges::count(state.Events, "EventSound", &AnimationEvent::Function), 1);
}

// A banner shows its heroes as their figures look, in front of a ground of its own colours that fills the picture.
TEST_F(ArtTest, ABannerDrawsItsHeroesOnItsGround) {
    // With from, to and glow all the same colour the ground is flat, so single pixels can be
    // compared exactly. The two names in one attribute give two files with equal bytes.
    const ArtFiles files = GenerateWithRig(R"(
        <Figure id="7" eyes="blue" main="#FFFFFF" hairStyle="bob"/>
        <Banner shape="tab" name="Banner_7 Banner_7_JPN" heroes="7 7" from="#000080" to="#000080"
                glow="#000080" middle="0.7"/>)");
    ASSERT_TRUE(files.contains("texture/recruitpickup/Banner_7.png"));
    EXPECT_EQ(files.at("texture/recruitpickup/Banner_7.png"), files.at("texture/recruitpickup/Banner_7_JPN.png"));

    const Bitmap banner = Bitmap::Decode(files.at("texture/recruitpickup/Banner_7.png"));
    ASSERT_EQ(banner.Size, glm::ivec2(344, 112));
    EXPECT_EQ(banner.At(4, 4), glm::u8vec4(0, 0, 128, 255));
    EXPECT_EQ(banner.At(4, 107), glm::u8vec4(0, 0, 128, 255));
    // The hero's white coat stands where the banner puts the group, and not at the far left.
    const auto whiteIn = [&](int from, int to) {
        // Counts pixels whose red and blue both exceed 200. The ground has red 0 and cannot count.
        int white = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < banner.Size.y; ++y) white += banner.At(x, y).r > 200 && banner.At(x, y).b > 200;
        return white;
    };
    // A middle of 0.7 on a width of 344 is about x = 241, inside the window from 200 to 290.
    EXPECT_GT(whiteIn(200, 290), 200);
    EXPECT_EQ(whiteIn(0, 100), 0);
}

// A stage laid over a scene melts into it at every edge, so that no rectangle shows around the hero; its floor under
// the hero stays.
TEST_F(ArtTest, AFadingStageShowsNoEdge) {
    const ArtFiles files = GenerateWithRig(R"(
        <Figure id="7" eyes="blue" main="#FFFFFF"/>
        <Banner shape="stage" name="Stage_7" heroes="7" from="#000080" to="#000080" glow="#000080" middle="0.5"
                fades="true"/>)");
    const Bitmap stage = Bitmap::Decode(files.at("texture/battlepass/Stage_7.png"));
    ASSERT_EQ(stage.Size, glm::ivec2(720, 180));
    // The probes sit on the outermost pixels, x = 719 and y = 179 at the far sides, where an alpha
    // below 8 is allowed as a trace.
    const int right = stage.Size.x - 1, bottom = stage.Size.y - 1;
    for (const glm::ivec2& edge : {glm::ivec2(0, 90), glm::ivec2(right, 90), glm::ivec2(100, bottom),
                                   glm::ivec2(600, bottom), glm::ivec2(100, 0), glm::ivec2(0, bottom)})
        EXPECT_LT(stage.At(edge.x, edge.y).a, 8) << edge.x << "," << edge.y;
    // Left of the group's middle at 0.5 * 720 = 360 and 19 rows above the bottom edge: the fade
    // must not reach this far in.
    EXPECT_GT(stage.At(200, 160).a, 160) << "the floor beside the hero";
}

TEST_F(ArtTest, AMistakeInARecipeSaysWhereItIs) {
    // A line break inside a recipe moves the expected line from 2 to 3. The misspelt weapon is
    // reported at its attribute's line, not where its element opens. The "../1" figure also lacks
    // eyes and main, so its id has to be checked before those.
    const std::pair<const char*, const char*> cases[] = {
        {"<Statue/>", "test.xml:2: there is no recipe <Statue>"},
        {"<Figure id='1' eyes='red' main='red'\n weapon='spoon'/>", "test.xml:3: weapon \"spoon\" is none of"},
        {"<Figure id='1' main='red'/>", "test.xml:2: <Figure> needs \"eyes\""},
        {"<Figure id='../1'/>", "test.xml:2: id must be letters"},
        {"<Figure id='1' eyes='red' main='red'>\n<State name='Skil1'/></Figure>", "test.xml:3: the rig has no state"},
        {"<Backdrop name='A'>\n<Sun color='red' sise='3'/></Backdrop>", "test.xml:3: <Sun> has no use for \"sise\""},
        {"<Backdrop name='A'/>\n<Backdrop name='A'/>", "test.xml:3: another recipe makes"},
        {"<Sound name='A'><Play notes='C4 H2'/></Sound>", "test.xml:2: \"H2\" is not a note"},
        {"<Music name='A' chords='C' melody='C4 -'/>", "test.xml:2: the melody needs eight steps"},
        {"<Figure id='2' like='1'/>", "test.xml:2: there is no <Figure id=\"1\">"},
        {"<Banner shape='page' name='A' heroes='9' from='red' to='red' glow='red'/>",
         "test.xml:2: there is no <Figure id=\"9\">"},
        {"<Place name='A' layout='maze'/>", "test.xml:2: layout \"maze\" is none of"},
        {"<Prop name='A' kind='castle' main='red'/>", "test.xml:2: kind \"castle\" is none of"},
    };
    // The lambda delays generation until the matcher can catch the XmlError. Matching a substring
    // leaves the rest of the message free, such as what follows "is none of".
    for (const auto& mistake : cases)
        EXPECT_THAT([&] { GenerateWithRig(mistake.first); },
                    testing::ThrowsMessage<XmlError>(testing::HasSubstr(mistake.second)));
}

}  // namespace
