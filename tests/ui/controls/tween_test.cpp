#include "ui/controls/tween.h"

#include "engine/scene/node.h"
#include "support/engine_test.h"
#include "ui/controls/tween_group.h"

namespace {

class Tweens : public EngineTest {
protected:
    /// A tween that waits to be played, on a node of its own.
    template <class T>
    Handle<T> Idle(Vec3 start, Vec3 end, float duration) {
        const Handle<Node> node = Node::Create("Tweened");
        node->SetActive(false);
        const Handle<T> tween = node->AddComponent<T>();
        tween->m_StartType = CTween::START_TYPE::ON_PLAY;
        tween->m_vStart = start;
        tween->m_vEnd = end;
        tween->m_fDuration = duration;
        node->SetActive(true);
        return tween;
    }

    static Shared<CTweenGroup> Group(std::vector<CTweener> members) {
        const auto group = MakeShared<CTweenGroup>();
        group->m_strKey = "Close";
        group->m_TweenList = std::move(members);
        return group;
    }
};

TEST_F(Tweens, AKilledScaleGoesBackToWhatItHadWhenItsTweenWasMade) {
    const Handle<CTweenScale> scale = Idle<CTweenScale>(Vec3(0), Vec3(1), 1);
    scale->GetNode()->SetLocalScale(Vec3(2));
    scale->Play();
    StepSeconds(0.5);
    EXPECT_NEAR(scale->GetNode()->LocalScale().x, 0.5f, 0.05f);
    scale->Stop(true);
    EXPECT_EQ(scale->GetNode()->LocalScale(), Vec3(2));
}

TEST_F(Tweens, ATweenThatStartsWhenShownReplaysFromItsStartAndHidingPutsBackThePosition) {
    const Handle<Node> node = Node::Create("Tweened");
    node->SetLocalPosition({5, 0, 0});
    node->SetActive(false);
    const Handle<CTweenPosition> move = node->AddComponent<CTweenPosition>();
    move->m_vEnd = {10, 0, 0};
    for (int showing = 0; showing < 2; ++showing) {
        node->SetActive(true);
        EXPECT_EQ(node->LocalPosition(), Vec3(0)) << showing;
        StepSeconds(1.1);
        EXPECT_EQ(node->LocalPosition(), Vec3(10, 0, 0)) << showing;
        node->SetActive(false);
        EXPECT_EQ(node->LocalPosition(), Vec3(5, 0, 0)) << showing;
    }
}

TEST_F(Tweens, AGroupsActionWaitsForItsLongestMemberAndAPlayThatFoundItPlayingTakesNone) {
    const Handle<CTweenScale> longer = Idle<CTweenScale>(Vec3(0), Vec3(1), 1);
    const Handle<CTweenScale> shorter = Idle<CTweenScale>(Vec3(0), Vec3(1), 0.5f);
    const auto group = Group({{longer}, {shorter}});
    int ended = 0;
    group->Play()->OnComplete([&] { ++ended; });
    group->Play()->OnComplete([] { ADD_FAILURE() << "the group was still playing"; });
    StepSeconds(0.7);
    EXPECT_EQ(ended, 0) << "the last-listed member ended, the longest did not";
    StepSeconds(0.5);
    EXPECT_EQ(ended, 1);
}

// A member that disables itself at its end lets go of its listeners with it: an action that waits for it never runs,
// and one that hides its node raises nothing either.
TEST_F(Tweens, AnActionWaitingOnAMemberThatPutsItselfAwayNeverRuns) {
    for (const auto end : {CTween::COMPLETE_ACTION::DISABLE, CTween::COMPLETE_ACTION::DEACTIVATE}) {
        const Handle<CTweenScale> longest = Idle<CTweenScale>(Vec3(0), Vec3(1), 0.4f);
        longest->m_CompleteAction = end;
        const auto group = Group({{longest}, {Idle<CTweenScale>(Vec3(0), Vec3(1), 0.2f)}});
        bool ran = false;
        group->Play()->OnComplete([&] { ran = true; });
        StepSeconds(0.6);
        EXPECT_FALSE(ran) << EnumName(end);
        EXPECT_FALSE(longest->IsActiveAndEnabled()) << EnumName(end);
    }
}

// The end of a group is heard once for each play: a replay without a release neither raises it twice nor runs the
// action given to the play before.
TEST_F(Tweens, AGroupPlayedAgainWithoutAReleaseEndsOncePerPlay) {
    const auto group = Group({{Idle<CTweenScale>(Vec3(0), Vec3(1), 0.2f)}});
    int raised = 0, acted = 0;
    group->m_OnComplete.Add([&] { ++raised; });
    group->Play()->OnComplete([&] { ++acted; });
    StepSeconds(0.3);
    group->Play();
    StepSeconds(0.3);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(acted, 1);
}

// Going back to the start is not an end: a tween turned forwards half way through a backwards play ends once, when
// it reaches its end, and a backwards one stopped half way raises nothing.
TEST_F(Tweens, RewindingForANewPlayOrAStopIsNotAnEnd) {
    const Handle<CTweenScale> scale = Idle<CTweenScale>(Vec3(0), Vec3(1), 0.2f);
    int ended = 0;
    scale->AddCallback([&] { ++ended; });
    scale->Play(false);
    StepSeconds(0.1);
    scale->Play(true);
    Step();
    EXPECT_EQ(ended, 0) << "the forward play has only begun";
    StepSeconds(0.3);
    EXPECT_EQ(ended, 1);

    scale->Play(false);
    StepSeconds(0.1);
    scale->Stop(false);
    StepSeconds(0.3);
    EXPECT_EQ(ended, 1) << "stopped on the way back";
}

// The group's listener belongs to the member until its release, like any other: a member shown again and played on
// its own afterwards doesn't end the group.
TEST_F(Tweens, AReleasedMemberNoLongerEndsItsGroup) {
    const Handle<CTweenScale> member = Idle<CTweenScale>(Vec3(0), Vec3(1), 0.2f);
    const auto group = Group({{member}});
    int raised = 0;
    group->m_OnComplete.Add([&] { ++raised; });
    group->Play();
    member->GetNode()->SetActive(false);
    member->GetNode()->SetActive(true);
    member->Play();
    StepSeconds(0.3);
    EXPECT_EQ(raised, 0);
}

// An event of the tween that the template doesn't mark as used is let go when the tween is made.
TEST_F(Tweens, AnEventOfTheTweenIsHeardOnlyWhenMarkedAsUsed) {
    for (const bool used : {false, true}) {
        const Handle<CTweenScale> scale = Idle<CTweenScale>(Vec3(0), Vec3(1), 0.2f);
        int started = 0, updated = 0;
        scale->onStart.Add([&] { ++started; });
        scale->onUpdate.Add([&] { ++updated; });
        scale->hasOnStart = used;
        scale->hasOnUpdate = true;
        scale->Play();
        StepSeconds(0.3);
        EXPECT_EQ(started, used ? 1 : 0) << used;
        EXPECT_GT(updated, 0) << used;
    }
}

TEST_F(Tweens, AGroupOfNoLengthWarnsAndActsAtOnce) {
    const auto group = Group({{Idle<CTweenScale>(Vec3(0), Vec3(1), 0)}});
    bool ended = false;
    group->Play()->OnComplete([&] { ended = true; });
    EXPECT_TRUE(ended);
    EXPECT_EQ(CountWarnings("callBackTweener is null. Key : Close"), 1);
}

TEST_F(Tweens, AReversedMemberResetToTheStartShowsItsEnd) {
    const Handle<CTweenPosition> reversed = Idle<CTweenPosition>(Vec3(0), {0, 8, 0}, 1);
    const Handle<CTweenPosition> forward = Idle<CTweenPosition>(Vec3(0), {0, 8, 0}, 1);
    Group({{reversed, true}, {forward}})->Reset(true);
    EXPECT_EQ(reversed->GetNode()->LocalPosition(), Vec3(0, 8, 0));
    EXPECT_EQ(forward->GetNode()->LocalPosition(), Vec3(0));
}

TEST_F(Tweens, AFadeWithNothingToFadeSaysSoAndEndsAtOnce) {
    ExpectError("Not found CanvasGroup or Grahpic. Tweened");
    const Handle<Node> node = Node::Create("Tweened");
    node->SetActive(false);
    const Handle<CTweenFade> fade = node->AddComponent<CTweenFade>();
    bool ended = false;
    fade->AddCallback([&] { ended = true; });
    node->SetActive(true);
    EXPECT_TRUE(ended);
}

}  // namespace
