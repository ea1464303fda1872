/*
 * Checks animation that is written inside a template or comes from a model, where the clips are
 * not spelled out in a controller asset of their own. Templates are instantiated and stepped, and
 * the nodes they made are read to see that tracks reached them. The last test builds a tiny glTF
 * model in memory and lets states find their clips in it by name.
 */
#include "engine/animation/animator.h"
#include "engine/template/clone.h"
#include "engine/template/template.h"
#include "engine/timeline/timeline.h"
#include "engine/ui/image.h"
#include "engine/world/model.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace {

class InlineAnimationTest : public EngineTest {
protected:
    ~InlineAnimationTest() override { Assets::Reset(); }
};

TEST_F(InlineAnimationTest, ATemplatesControllerDrivesTheInterfaceAndSurvivesCloning) {
    const Handle<Node> original = Template("Card.xml", R"(
        <Node>
          <Node name="Glow" class="Image"/>
          <Controller><State name="Reveal">
            <Track node="Glow" animate="Color.a" keys="0: 0; 1: 1"/>
            <Track node="Glow" animate="Active" keys="0: 1; 0.75: 0"/>
          </State></Controller>
        </Node>)")
                                      .Instantiate();
    // Only the clone's node is looked at, so the test fails if the copied animation still drives
    // the nodes of the original.
    const Handle<Node> glow = Clone(original)->FindByName("Glow");
    Step(30);
    EXPECT_NEAR(glow->GetComponent<Image>()->GetColor().a, 0.5f, 1e-3f);
    Step(30);
    // After a full second the key at 0.75 has switched the node off. Active is stepped, not
    // blended.
    EXPECT_FALSE(glow->IsActive());

    const auto report =
        Template::Check("Bad.xml", R"(<Node><Controller><State name="A" next="B"/></Controller></Node>)");
    // The error carries the template's own name and line, although the mistake lies in the
    // controller inside it.
    EXPECT_THAT(report.Errors, testing::ElementsAre("Bad.xml:1: there is no state \"B\""));
}

TEST_F(InlineAnimationTest, ATemplatesTimelinePlaysOnItsScene) {
    const Handle<Node> scene = Template("Cut.xml", R"(
        <Node>
          <Node name="Hero"/>
          <Node class="TimelinePlayer" PlayOnEnable="true">
            <Node class="MotionTrack" Binding="Hero">
              <Node class="MotionClip" Begin="0.5" Duration="1">
                <Clip> <Track animate="Position" keys="0: 0 0 0; 1: 0 0 3"/> </Clip>
              </Node>
            </Node>
            <Node class="TimelineSignal" At="1" Function="Pause"/>
          </Node>
        </Node>)")
                                   .Instantiate();
    Step(120);
    // The clip begins at 0.5 and the signal pauses the player at 1, so the hero gets half of the 3
    // units even though 2 seconds pass. One frame moves it 0.05, which the tolerance allows for.
    EXPECT_NEAR(scene->FindByName("Hero")->LocalPosition().z, 1.5f, 0.06f);
}

TEST_F(InlineAnimationTest, StatesFindTheirClipsInTheModel) {
    // Eight floats make the 32 bytes the model declares: two key times, then from byte 8 two
    // positions. Hips rises from 0 to 4 over 2 seconds, so it stands at 2 after 60 steps.
    const float keys[] = {0, 2, /* positions */ 0, 0, 0, 0, 4, 0};
    Assets::Mount(AssetSource::FromMemory(
        "test",
        {{"keys.bin", std::string(reinterpret_cast<const char*>(keys), sizeof(keys))},
         {"Rig.gltf", R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"name": "Hips"}],
            "buffers": [{"uri": "keys.bin", "byteLength": 32}], "bufferViews": [{"buffer": 0, "byteLength": 32}],
            "accessors": [{"bufferView": 0, "componentType": 5126, "count": 2, "type": "SCALAR"},
                          {"bufferView": 0, "byteOffset": 8, "componentType": 5126, "count": 2, "type": "VEC3"}],
            "animations": [{"name": "Jump", "samplers": [{"input": 0, "output": 1}],
                            "channels": [{"sampler": 0, "target": {"node": 0, "path": "translation"}}]}]})"},
         {"Good.controller", R"(<Controller model="Rig"><State name="Jump"/><State name="Rest"/></Controller>)"},
         {"Bad.controller", R"(<Controller base="Good"><State name="Jump" clip="Leap"/></Controller>)"}}));

    const Handle<Animator> animator = Spawn<Animator>();
    // The model's nodes are put below the animator before the controller is set, so Hips is there
    // for the track to find.
    Assets::Load<Model>("Rig")->Instantiate(animator->GetNode());
    animator->SetController(Assets::Load<AnimatorController>("Good"));
    Step(60);
    EXPECT_NEAR(animator->GetNode()->FindByName("Hips")->LocalPosition().y, 2, 1e-3f);
    EXPECT_EQ(animator->CurrentClipName(), "Jump");

    // Rest in Good has no clip of its name and still loads, but a clip asked for outright, like
    // Leap, must exist. The error has to be announced before the load that logs it.
    ExpectError("Rig has no clip Leap");
    EXPECT_FALSE(Assets::Load<AnimatorController>("Bad"));
}

}  // namespace
