/*
 * Builds particle effects from inline XML, advances the engine by known times, and checks how many
 * particles live, whether the effect counts as alive, and what colour the camera sees. Make
 * returns the root's ParticleSystem; nested Particles elements become its children. Tests that
 * look at pixels call OpenScreen first.
 */
#include "engine/particles/particle_system.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/world/world_fixture.h"

namespace {

class ParticlesTest : public WorldTest {
protected:
    static Handle<ParticleSystem> Make(std::string_view xml, Handle<Node> parent = nullptr) {
        return Template("Effect.xml", xml).Instantiate(parent)->GetComponent<ParticleSystem>();
    }
};

TEST_F(ParticlesTest, AnEffectLivesUntilItsLastChildHasDiedAndPlaysAgainWhenReused) {
    const auto effect = Make(R"(<Particles Duration="0.2" Burst="5" Lifetime="0.3">
                                  <Particles StartDelay="0.5" Duration="0.1" Burst="1" Lifetime="0.5"/>
                                </Particles>)");
    for (int use = 0; use < 2; ++use) {
        EXPECT_TRUE(effect->IsPlaying());
        Step();
        EXPECT_EQ(effect->Particles().size(), 5u);
        // The parent's particles are gone after 0.3 s. The child's single particle appears at 0.5
        // s and lives until 1.0 s, so at about 0.9 s only the check that includes children is
        // true, and 0.2 s later neither is.
        StepSeconds(0.9);
        EXPECT_FALSE(effect->IsAlive(false));
        EXPECT_GE(effect->PlaybackTime(), effect->Duration);
        EXPECT_TRUE(effect->IsAlive());
        StepSeconds(0.2);
        EXPECT_FALSE(effect->IsAlive());

        // Switching the node off and on restarts the effect, so the second round must meet the
        // same expectations from the start.
        effect->GetNode()->SetActive(false);
        effect->GetNode()->SetActive(true);
    }
}

TEST_F(ParticlesTest, LoopsEmitAlikeInShortAndLongFrames) {
    // Six frames last 0.183 s each, longer than one loop of 0.125 s, so a single frame can cross
    // two loop starts.
    for (const int frames : {66, 6}) {
        const auto effect = Make(R"(<Particles Loop="true" Duration="0.125" Burst="2" Rate="9.5" Lifetime="9"/>)");
        for (int i = 0; i < frames; ++i) GetEngine().Step(1.1 / frames);
        // Loops start at 0, 0.125 and so on up to 1.0, which gives nine bursts of 2. The rate adds
        // 9.5 * 1.1 = 10.45, so 10 whole particles; the fraction must carry over from loop to
        // loop. With a lifetime of 9 s none has died yet.
        EXPECT_EQ(effect->Particles().size(), 9 * 2 + 10u) << frames;
        EXPECT_NEAR(effect->PlaybackTime(), 1.1f, 0.001f);
    }
}

TEST_F(ParticlesTest, PausesStopsAndLetsParticlesBeChanged) {
    const auto effect = Make(R"(<Particles Loop="true" Burst="3" Lifetime="0.5"/>)");
    Step();
    effect->Pause();
    // Twice the lifetime passes; the particles survive only because the pause stops their ageing
    // too.
    StepSeconds(1);
    EXPECT_TRUE(effect->IsPaused());
    effect->Play();
    effect->Particles()[0].RemainingLifetime = 0;
    Step();
    EXPECT_EQ(effect->Particles().size(), 2u);

    // Stop ends emission but lets living particles run out their 0.5 s, whereas StopAndClear below
    // removes them at once.
    effect->Stop();
    EXPECT_TRUE(effect->IsAlive());
    StepSeconds(0.6);
    EXPECT_FALSE(effect->IsAlive());

    effect->Play();
    Step();
    effect->StopAndClear();
    EXPECT_FALSE(effect->IsAlive());
}

TEST_F(ParticlesTest, OnlyUnscaledOnesRunWhileTimeStands) {
    Time::SetScale(0);
    const auto scaled = Make(R"(<Particles Duration="0.1"/>)");
    const auto unscaled = Make(R"(<Particles Duration="0.1" Unscaled="true"/>)");
    StepSeconds(0.5);
    EXPECT_TRUE(scaled->IsAlive());
    EXPECT_FALSE(unscaled->IsAlive());
}

TEST_F(ParticlesTest, AreDrawnWithTheirNodeOrLeftBehindInTheWorld) {
    OpenScreen();
    const auto local = Make(R"(<Particles Burst="1" Figure="Disc" StartColor="#F00"/>)");
    const auto world = Make(R"(<Particles Burst="1" Figure="Disc" StartColor="#0F0" WorldSpace="true"/>)");
    Step();
    // Both discs cover the centre, and their red and green add up to yellow.
    EXPECT_EQ(SeenHex({}), "FFFF00");
    local->GetNode()->SetPosition({1, 1, 0});
    world->GetNode()->SetPosition({1, 1, 0});
    EXPECT_EQ(SeenHex({}), "00FF00");
    EXPECT_EQ(SeenHex({1, 1, 0}), "FF0000");
}

TEST_F(ParticlesTest, OnACanvasTheyFadeWithTheirGroupAndHideWithTheirRenderer) {
    OpenScreen();
    const Handle<Node> canvas = Spawn<Canvas>()->GetNode();
    // Red at 0.4 over black gives 0.4 * 255 = 102, which is 66 in hex.
    canvas->AddComponent<CanvasGroup>()->SetAlpha(0.4f);
    const auto effect = Make(R"(<Particles Burst="1" Figure="Disc" StartSize="20" StartColor="#F00"/>)", canvas);
    Step();
    EXPECT_EQ(SeenHex({}), "660000");
    EXPECT_EQ(SeenHex({1, 0, 0}), "000000");

    effect->GetRenderer()->SetEnabled(false);
    Step();
    EXPECT_EQ(SeenHex({}), "000000");
}

}  // namespace
