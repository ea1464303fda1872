/*
 * Drives the animator through small controllers written as XML and checks what it tells the scene
 * and what it writes to it. One fixture records the words that events and state behaviours send to
 * a puppet, which shows their order, loops, fades, overrides and interruption by a handler.
 * Another keeps two walkers on one controller and reads one of them late, to show that a pose put
 * off until someone reads it equals a pose read every frame. The last tests sample single tracks
 * without any scene.
 */
#include "engine/animation/animator.h"
#include "engine/animation/animation_xml.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Puppet : public Behaviour {
public:
    // The word is stored before the callback runs, so a handler that takes the list finds the word
    // that woke it.
    void Say(const std::string& word) {
        Heard.push_back(word);
        if (OnWord) OnWord();
    }
    // Adding one shows that the argument arrived as a number: the text 41 in the controller is
    // heard as 42.
    void Count(int number) { Heard.push_back(std::to_string(number + 1)); }

    std::vector<std::string> Heard;
    std::function<void()> OnWord;
    // These are the resting values. The Dead state moves alpha alone, so red must stay at 0.25
    // throughout.
    Color Tint{0.25f, 0, 0, 1};

    REFLECT(Puppet, Say, Count, Tint)
};

// Recover names this class in its behaviours, so entering and leaving that state are heard in the
// same list as the events and their order can be checked together.
class AnnouncedState : public StateBehaviour {
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        animator.GetComponent<Puppet>()->Say("enter");
    }
    void OnStateExit(Animator& animator, const AnimatorStateInfo&) override {
        animator.GetComponent<Puppet>()->Say("exit");
    }

    REFLECT(AnnouncedState)
};

// An Attack left alone runs 1 second, then Recover for 0.5, then Idle. Event positions come in two
// forms: time counts seconds, at is a fraction of the state's length. Wave and Dead give no length
// and take it from their last key or event, here 1 second. The IsDead transition stands outside
// the states, so it can be taken from whichever one is playing.
constexpr const char* FighterXml = R"(
<Controller>
  <Parameters bools="IsDead" triggers="Wave" ints="Size"/>
  <State name="Idle" tag="Stand" loop="true" length="2">
    <Transition when="Wave Size=2" to="Wave" fade="0.5"/>
  </State>
  <State name="Attack" tag="Skill" trigger="Attack" next="Recover" length="1">
    <Event time="0" call="Say" arg="start"/> <Event time="0.5" call="Count" arg="41"/>
    <Event at="1" call="Say" arg="end"/>
  </State>
  <State name="Recover" next="Idle" length="0.5" behaviours="AnnouncedState">
    <Event time="0.25" call="Say" arg="recover"/>
  </State>
  <State name="Wave" loop="true">
    <Track node="Arm" animate="Position" keys="0: 4 0 0; 1: 4 0 0"/>
    <Event time="0" call="Say" arg="up"/> <Event time="1" call="Say" arg="down"/>
  </State>
  <State name="Dead"> <Track animate="Tint.a" keys="0: 1; 1: 0"/> </State>
  <Transition when="IsDead" to="Dead"/>
</Controller>)";

class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() {
        Assets::Mount(AssetSource::FromMemory("test", {{"Fighter.controller", FighterXml}}));
        m_Animator->SetController(Assets::Load<AnimatorController>("Fighter"));
    }

    ~AnimatorTest() override { Assets::Reset(); }

    // Hands over the words heard so far and leaves the list empty, so each check sees only what
    // came since the one before.
    std::vector<std::string> TakeHeard() { return std::exchange(m_Puppet->Heard, {}); }

    Handle<Puppet> m_Puppet = Spawn<Puppet>();
    // Arm sits two levels below the animator's node, so a track that names only Arm has to be
    // found deeper than the direct children.
    Handle<Node> m_Arm = Node::Create("Arm", Node::Create("Rig", m_Puppet->GetNode()));
    Handle<Animator> m_Animator = m_Puppet->GetNode()->AddComponent<Animator>();
};

TEST_F(AnimatorTest, RaisesEachEventOnceAndInOrderWhateverTheFrameLength) {
    // Each round covers 2 seconds, in one step or in up to 1000. Attack takes 1 second and Recover
    // 0.5, which leaves 0.5 of Idle's 2 seconds, a normalized time of 0.25. Time left over at the
    // end of a state must therefore carry into the next.
    for (const int frames : {1, 2, 7, 120, 1000}) {
        m_Animator->SetTrigger("Attack");
        for (int i = 0; i < frames; ++i) m_Animator->Advance(2.0f / frames);
        EXPECT_THAT(TakeHeard(), ElementsAre("start", "42", "end", "enter", "recover", "exit")) << frames;
        EXPECT_TRUE(m_Animator->CurrentState().IsTag("Stand"));
        EXPECT_NEAR(m_Animator->CurrentState().NormalizedTime, 0.25f, 1e-3f);
    }
}

TEST_F(AnimatorTest, LoopsRaiseEveryLapAndCountOn) {
    m_Animator->Play("Wave");
    // Two laps of 1 second end exactly on a lap boundary. The up that belongs to the third lap is
    // not raised yet; it comes with the next advance.
    m_Animator->Advance(2);
    EXPECT_THAT(TakeHeard(), ElementsAre("up", "down", "up", "down"));
    // Playing the state that is already running, here by its full name, does not restart it: time
    // goes on from 2 to 2.5.
    m_Animator->Play("Base Layer.Wave");
    m_Animator->Advance(0.5f);
    EXPECT_THAT(TakeHeard(), ElementsAre("up"));
    EXPECT_FLOAT_EQ(m_Animator->CurrentState().NormalizedTime, 2.5f);

    // The start point is a fraction of the state. An advance of zero still raises the event that
    // lies exactly there, while the earlier start event is skipped.
    m_Animator->Play("Attack", 0.5f);
    m_Animator->Advance(0);
    EXPECT_THAT(TakeHeard(), ElementsAre("42"));
    EXPECT_EQ(m_Animator->CurrentEvents().size(), 3u);
}

TEST_F(AnimatorTest, TriggersWaitForTheirTransitionAndFadesBlend) {
    // The transition needs both the trigger and Size=2, so the trigger stays set, unused, until
    // the number fits.
    m_Animator->SetTrigger("Wave");
    Step(5);
    EXPECT_FALSE(m_Animator->IsInTransition());

    m_Animator->SetInteger("Size", 2);
    Step(15);
    // Starting the transition uses up the trigger, even though the fade is still under way and
    // Idle is still the current state.
    EXPECT_FALSE(m_Animator->GetBool("Wave"));
    EXPECT_TRUE(m_Animator->CurrentState().IsName("Idle"));
    EXPECT_TRUE(m_Animator->NextState().IsName("Wave"));
    // Fifteen steps of a sixtieth are 0.25 seconds, half of the 0.5 second fade, so Arm stands
    // halfway between its rest at 0 and Wave's 4.
    EXPECT_NEAR(m_Arm->LocalPosition().x, 2, 1e-3f);

    Step(15);
    EXPECT_TRUE(m_Animator->CurrentState().IsName("Wave"));
    // A zero hash means that there is no next state, so the fade is over.
    EXPECT_EQ(m_Animator->NextState().NameHash, 0);

    // A held condition enters its state once, and what that state does not move returns to rest.
    m_Animator->SetBool("IsDead", true);
    // Forty-five steps are 0.75 seconds into a fade of alpha from 1 to 0, which leaves 0.25. Had
    // the held bool entered Dead again on each frame, alpha would have stayed near 1.
    Step(45);
    EXPECT_EQ(m_Arm->LocalPosition().x, 0);
    EXPECT_NEAR(m_Puppet->Tint.a, 0.25f, 1e-3f);
    EXPECT_EQ(m_Puppet->Tint.r, 0.25f);
}

TEST_F(AnimatorTest, HoldsWhenStoppedAndRestartsWithItsNode) {
    m_Animator->SetBool("IsDead", true);
    m_Animator->Speed = 2;
    // A quarter of a second at double speed gives 0.5. The ten steps while disabled and the ten at
    // time scale zero must add nothing to it.
    Step(15);
    m_Animator->SetEnabled(false);
    Step(10);
    m_Animator->SetEnabled(true);
    Time::SetScale(0);
    Step(10);
    EXPECT_NEAR(m_Animator->CurrentState().NormalizedTime, 0.5f, 1e-3f);

    // Unlike disabling the component, switching the node off and on starts over: Idle plays again
    // in spite of the earlier IsDead, and alpha is back at its rest.
    m_Animator->GetNode()->SetActive(false);
    m_Animator->GetNode()->SetActive(true);
    Step();
    EXPECT_TRUE(m_Animator->CurrentState().IsName("Idle"));
    EXPECT_EQ(m_Puppet->Tint.a, 1);
}

TEST_F(AnimatorTest, AHandlerMayPullTheAnimatorAway) {
    // Destroying the node has to come last, since the other rounds still need the puppet.
    const std::function<void()> actions[] = {
        [&] { m_Animator->Rebind(); },
        [&] { m_Animator->GetNode()->SetActive(false); },
        [&] { m_Animator->GetNode()->DestroyNow(); },
    };
    for (const auto& action : actions) {
        std::vector<std::string> heard;
        m_Puppet->GetNode()->SetActive(true);
        m_Puppet->OnWord = [&] {
            // A later Say would replace this list with newer words, so finding start alone after a
            // 5 second advance shows that the rest of the attack was dropped.
            heard = TakeHeard();
            action();
        };
        m_Animator->SetTrigger("Attack");
        m_Animator->Advance(5);
        Step(2);
        EXPECT_THAT(heard, ElementsAre("start"));
    }
}

TEST_F(AnimatorTest, AnOverrideChangesOnlyWhatItNames) {
    Assets::Mount(AssetSource::FromMemory("more", {{"Quick.controller", R"(
        <Controller base="Fighter">
          <State name="Attack" length="0.2"> <Event at="0.5" call="Say" arg="jab"/> </State>
        </Controller>)"}}));
    m_Animator->SetController(Assets::Load<AnimatorController>("Quick"));
    // The override keeps the trigger and the next state of its base. Attack now lasts 0.2 seconds
    // with jab at 0.1, Recover begins at 0.2 and speaks at 0.45, and the advance stops at 0.5,
    // before Recover ends.
    m_Animator->SetTrigger("Attack");
    m_Animator->Advance(0.5f);
    EXPECT_THAT(TakeHeard(), ElementsAre("jab", "enter", "recover"));
    // The base still has its three events, so the override was merged into a copy and not into the
    // shared asset.
    EXPECT_EQ(Assets::Load<AnimatorController>("Fighter")->States[1].Events.size(), 3u);
}

TEST_F(AnimatorTest, MistakesInAControllerNameTheirLine) {
    const std::pair<std::string, std::string> cases[] = {
        {R"(<State name="A" next="B"/>)", "no state \"B\""},
        {R"(<State name="A" lenght="1"/>)", "lenght"},
        {R"(<State name="A"><Transition when="X" to="A"/></State>)", "no parameter \"X\""},
        {R"(<State name="A" length="1"><Event time="2" call="Late"/></State>)", "Late is past the end"},
        {R"(<State name="A"><Track animate="Position" keys="0: 1 2"/></State>)", "keys that fit"},
        {R"(<State name="A" behaviours="Puppet"/>)", "not a state behaviour"},
    };
    for (const auto& [state, message] : cases) {
        const XmlElement root = ParseXml("<Controller>\n" + state + "</Controller>");
        EXPECT_THAT([&] { ReadAnimatorController(root, "bad"); },
                    testing::ThrowsMessage<XmlError>(testing::AllOf(HasSubstr("bad:2: "), HasSubstr(message))));
    }

    Assets::Mount(AssetSource::FromMemory("more", {{"Circle.controller", R"(<Controller base="Circle"/>)"}}));
    // A controller that is its own base must end in an empty handle and a logged error, not in
    // endless loading.
    EXPECT_FALSE(Assets::Load<AnimatorController>("Circle"));
    EXPECT_GT(TakeError("Circle"), 0);
}

// The states move different properties: Idle the arm's position and rotation, Jab the arm's
// position and the leg's scale, Duck the leg's rotation. A fade between two of them thus has
// properties that only one side moves, and these must blend with the rest pose.
constexpr const char* WalkerXml = R"(
<Controller>
  <Parameters triggers="Jab Duck"/>
  <State name="Idle" loop="true" length="1">
    <Track node="Arm" animate="Position" keys="0: 0 0 0; 0.5: 1 2 0; 1: 0 0 0"/>
    <Track node="Arm" animate="Rotation" keys="0: 0 0 0; 1: 0 270 0"/>
  </State>
  <State name="Jab" trigger="Jab" fade="0.3" next="Idle" length="0.6">
    <Track node="Arm" animate="Position" keys="0: 0 0 3; 0.6: 0 1 3"/>
    <Track node="Leg" animate="Scale" keys="0: 1 1 1; 0.6: 2 1 1"/>
  </State>
  <State name="Duck" trigger="Duck" fade="0.4" next="Idle" length="0.5">
    <Track node="Leg" animate="Rotation" keys="0: 0 0 0; 0.5: 40 0 0"/>
  </State>
</Controller>)";

/// Two walkers on the same controller: one looked at every frame, the other only now and then.
class WaitingPoseTest : public EngineTest {
protected:
    struct Walker {
        Handle<Animator> Body;
        Handle<Node> Arm, Leg, Hand;
    };

    WaitingPoseTest() {
        Assets::Mount(AssetSource::FromMemory("test", {{"Walker.controller", WalkerXml}}));
        m_Seen = MakeWalker();
        m_Unseen = MakeWalker();
    }
    ~WaitingPoseTest() override { Assets::Reset(); }

    static Walker MakeWalker() {
        const Handle<Node> body = Node::Create("Walker");
        const Handle<Node> arm = Node::Create("Arm", body);
        Walker walker{body->AddComponent<Animator>(), arm, Node::Create("Leg", body), Node::Create("Hand", arm)};
        // The hand is set off from the arm so that turning the arm moves it in the world as well.
        walker.Hand->SetLocalPosition({0, 0, 1});
        walker.Body->SetController(Assets::Load<AnimatorController>("Walker"));
        return walker;
    }

    // Compares exactly, without a tolerance. Reading the unseen walker is also what makes its
    // waiting pose be written.
    static void ExpectSame(const Walker& seen, const Walker& unseen, int frame) {
        // First a node below the moved ones, whose world transform must not be kept from before the pose.
        EXPECT_EQ(seen.Hand->Position(), unseen.Hand->Position()) << frame;
        EXPECT_EQ(seen.Arm->LocalPosition(), unseen.Arm->LocalPosition()) << frame;
        EXPECT_EQ(seen.Arm->LocalRotation(), unseen.Arm->LocalRotation()) << frame;
        EXPECT_EQ(seen.Leg->LocalScale(), unseen.Leg->LocalScale()) << frame;
        EXPECT_EQ(seen.Leg->LocalRotation(), unseen.Leg->LocalRotation()) << frame;
    }

    Walker m_Seen;
    Walker m_Unseen;
};

// Fades, a fade cut short by another, jumps and a restart, with the one walker read in between only at times.
TEST_F(WaitingPoseTest, APoseReadLateIsThePoseReadEveryFrame) {
    // Jab fades over 0.3 seconds, about 18 frames, so Duck at frame 9 cuts into it after six, and
    // Jab at 13 cuts into Duck's fade in turn.
    const std::map<int, std::function<void(Animator&)>> script = {
        {3, [](Animator& body) { body.SetTrigger("Jab"); }},
        {9, [](Animator& body) { body.SetTrigger("Duck"); }},
        {13, [](Animator& body) { body.SetTrigger("Jab"); }},
        {40, [](Animator& body) { body.Play("Duck", 0.5f); }},
        {47, [](Animator& body) { body.GetNode()->SetActive(false); }},
        {50, [](Animator& body) { body.GetNode()->SetActive(true); }},
        {55, [](Animator& body) { body.SetTrigger("Duck"); }},
        {57, [](Animator& body) { body.SetTrigger("Jab"); }},
    };
    // Without this the test would also pass if poses were never put off, and would then prove
    // nothing.
    bool wasWaiting = false;
    for (int frame = 0; frame < 90; ++frame) {
        if (const auto action = script.find(frame); action != script.end()) {
            action->second(*m_Seen.Body);
            action->second(*m_Unseen.Body);
        }
        Step();
        // Nothing has read the unseen walker's nodes this frame, so its pose waits.
        wasWaiting |= m_Unseen.Arm->DeferredPoseOf() && m_Unseen.Arm->DeferredPoseOf()->IsDue;
        const bool isLookedAt = frame % 5 == 4 || frame == 10 || frame == 14;
        // Reading a node below the arm brings the seen walker's pose up to date in each frame.
        m_Seen.Hand->Position();
        if (isLookedAt) ExpectSame(m_Seen, m_Unseen, frame);
    }
    EXPECT_TRUE(wasWaiting);

    // A write to a node comes after the pose that waits for it, as it would have come after a pose written at once.
    Step();
    // Nothing has read the arm since the step. If the waiting pose were written after this, it
    // would overwrite the 5s.
    m_Unseen.Arm->SetLocalPosition({5, 5, 5});
    EXPECT_EQ(m_Unseen.Arm->LocalPosition(), Vec3(5, 5, 5));
}

TEST_F(AnimatorTest, APoseThatWritesMoreThanTransformsIsWrittenAtOnce) {
    // Dead animates a field of the puppet. A plain field cannot notice being read, so its value
    // must be there right after the step.
    m_Animator->SetBool("IsDead", true);
    Step();
    EXPECT_EQ(m_Arm->DeferredPoseOf(), nullptr);
    EXPECT_LT(m_Puppet->Tint.a, 1);
}

TEST(AnimationTrack, InterpolatesInEachMode) {
    const auto sample = [](Interpolation mode, std::vector<float> values, float time) {
        const AnimationTrack track{
            .Property = TrackProperty::BlendShapes, .Mode = mode, .Width = 1, .Times = {0, 2, 4}, .Values = values};
        float value = 0;
        track.Sample(time, &value);
        return value;
    };
    EXPECT_EQ(sample(Interpolation::Step, {0, 8, 2}, 1.9f), 0);
    EXPECT_EQ(sample(Interpolation::Linear, {0, 8, 2}, 3), 5);
    EXPECT_EQ(sample(Interpolation::Linear, {0, 8, 2}, 9), 2);
    // A quarter of the way from 0 to 8, smoothing gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, and 8
    // times that is 1.25.
    EXPECT_EQ(sample(Interpolation::Smooth, {0, 8, 2}, 0.5f), 1.25f);
    // Cubic keys hold three numbers each: tangent in, value, tangent out. Halfway between values 0
    // and 8, the values give 4 and the outgoing tangent 4 over 2 seconds adds 1; the 9s must play
    // no part.
    EXPECT_EQ(sample(Interpolation::Cubic, {9, 0, 4, 0, 8, 9, 9, 2, 9}, 1), 5);
}

// A player keeps where it found the keys last; wherever the time goes next, it gets what a fresh search gives.
TEST(AnimationTrack, AKeptCursorFindsTheSameKeysWhereverTimeGoes) {
    // Two keys share time 1, a jump from 1 to 7, where a kept cursor could easily settle on the
    // other side than a fresh search.
    const AnimationTrack track{.Property = TrackProperty::BlendShapes,
                               .Width = 1,
                               .Times = {0, 1, 1, 2, 3, 5, 8},
                               .Values = {0, 1, 7, 3, 9, 4, 6}};
    // Lives outside the loop so that each sample starts from the place the last one left, through
    // repeats, both ends and jumps back.
    size_t cursor = 0;
    for (const float time : {-1.f, 0.f, 0.5f, 1.f, 1.f, 1.5f, 2.f, 4.9f, 5.f, 7.f, 9.f, 0.25f, 6.f, 2.5f, 1.f, -3.f}) {
        float fresh = 0, kept = 0;
        track.Sample(time, &fresh);
        track.Sample(time, &kept, cursor);
        EXPECT_EQ(kept, fresh) << time;
    }
}

}  // namespace
