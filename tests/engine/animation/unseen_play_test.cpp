/*
 * Plays the same two second duel with no display and with an offscreen one, and expects identical
 * stories. Animation swings the arm and switches the blow on and off, physics updates move the
 * hero and look for a victim at the blade, and a hit starts a tween that pushes the victim away.
 * Each note holds the frame and the blade's place, so a pose that differs between the runs shows
 * up as a different story.
 */
#include "engine/animation/animation_xml.h"
#include "engine/animation/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/engine.h"
#include "engine/tween/tweens.h"
#include "engine/world/camera.h"
#include "engine/world/renderer.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace {

/// Walks forward swinging a blade, and knocks back what the blade touches.
class Swordsman : public Behaviour, public TriggerListener {
public:
    Handle<Node> Blade;
    std::vector<std::string> Story;

    void EventSwing(bool isSwinging) {
        m_IsSwinging = isSwinging;
        Note("event");
    }

    void OnTriggerEnter(Handle<Collider>) override { Note("trigger"); }

    REFLECT(Swordsman, EventSwing)

private:
    void Note(std::string_view what) {
        // Reading the world position here, within events, physics and tween callbacks, needs the
        // arm's pose of that very moment, whether or not anything is drawn.
        const Vec3 place = Blade->Position();
        Story.push_back(fmt::format("{} {} {} {} {}", what, Time::FrameCount(), place.x, place.y, place.z));
    }

    void PhysicsUpdate() override {
        GetComponent<CharacterController>()->Move({0, -0.2f, 0.02f});
        RaycastHit hit;
        if (!m_IsSwinging || !Physics::SphereCast({Blade->Position()}, 0.3f, 0.1f, {&hit, 1}, Layers::Mask(11))) return;
        // Cleared at the first hit, so one swing strikes once; the event at 0.1 in the next lap
        // arms the blade again.
        m_IsSwinging = false;
        Note("hit");
        Node* victim = hit.Collider->GetNode();
        Tweens::Move(victim, victim->Position() + Axis::Forward, 0.2f).OnComplete([this] { Note("tween"); });
    }

    bool m_IsSwinging = false;
};

std::vector<std::string> PlayDuel(DisplayMode mode) {
    // The display is opened before the engine and closed after the inner block has destroyed it,
    // so the second duel starts afresh.
    Display::Open({.Mode = mode, .Size = {64, 48}});
    FrameRenderer::SetDrawEveryFrame(false);
    std::vector<std::string> story;
    {
        Engine engine({.virtualClock = true, .seed = 1});
        Node::Create("Camera")->AddComponent<Camera>()->GetNode()->SetPosition({0, 1, -5});
        Node::Create("Floor")->AddComponent<BoxCollider>()->Size = {50, 0.1f, 50};
        Node::Create("Zone")->AddComponent<SphereCollider>()->IsTrigger = true;

        const Handle<Node> victim = CreatePrimitive("Cube");
        victim->SetPosition({0, 1, 2});
        victim->SetLayer(11);
        victim->AddComponent<CharacterController>();

        const Handle<Node> hero = Node::Create("Hero");
        hero->SetPosition({0, 2, 0});
        hero->AddComponent<CharacterController>();
        const Handle<Swordsman> swordsman = hero->AddComponent<Swordsman>();
        swordsman->Blade = CreatePrimitive("Cube", Node::Create("Arm", hero));
        // The blade lies 1.2 ahead of the arm's pivot, so the arm's turn from -90 to 90 degrees
        // sweeps it from side to side.
        swordsman->Blade->SetLocalPosition({0, 0, 1.2f});
        hero->AddComponent<Animator>()->SetController(ReadAnimatorController(ParseXml(R"(
            <Controller><State name="Swing" loop="true">
              <Track node="Arm" animate="Rotation" ease="Smooth" keys="0: 0 -90 0; 0.7: 0 90 0"/>
              <Event time="0.1" call="EventSwing" arg="true"/> <Event time="0.6" call="EventSwing" arg="false"/>
            </State></Controller>)"),
                                                                             "duel"));

        for (int frame = 0; frame < 120; ++frame) {
            // Frames 0, 17, 34 and so on last 0.09 seconds, more than five normal ones, so events
            // and physics must also agree when the frame rate stumbles.
            engine.Step(frame % 17 == 0 ? 0.09 : 1.0 / 60);
            if (Display::IsDrawing() && frame % 8 == 0) FrameRenderer::Capture();
        }
        // Makes sure that the offscreen run really drew something; otherwise the comparison would
        // set two undrawn runs side by side.
        if (Display::IsDrawing()) EXPECT_GT(FrameRenderer::DrawCalls(), 0);
        // Copied while the engine still lives, because the swordsman goes away with it at the end
        // of the block.
        story = swordsman->Story;
    }
    Display::Close();
    return story;
}

TEST(UnseenPlay, AnimationEventsHitsAndTweensAreTheSameWithDrawingOff) {
    const std::vector<std::string> unseen = PlayDuel(DisplayMode::None);
    // Two empty stories would be equal too, so each kind of note must occur before the runs are
    // compared.
    for (const char* kind : {"event", "hit", "tween", "trigger"}) {
        EXPECT_THAT(unseen, testing::Contains(testing::StartsWith(kind)));
    }
    EXPECT_EQ(PlayDuel(DisplayMode::Offscreen), unseen);
}

}  // namespace
