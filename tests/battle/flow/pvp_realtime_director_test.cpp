/*
 * Plays the opening of a real-time match on an animation clip that each test writes as XML, and
 * checks when the entry ends and what it has shown by then. Clip events reach the director through
 * the camera listener, whose animator plays the clip. The tests drive the entry either as a
 * routine that is stepped until it finishes, or through TestPlay, where only the director's state
 * tells the end. Timings are measured on the stepped clock, so the bounds leave room for whole
 * frames.
 */
#include "battle/flow/pvp_realtime_director.h"

#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "engine/animation/animation_xml.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "player/characters/character_data.h"
#include "ui/ui_test.h"

#include <string>

namespace {

/// A director over an empty field, with a camera flight of one second whose events the test writes.
class PvpRealtimeDirectorTest : public UITest {
protected:
    // Takes the inner XML of the controller, so the caller writes only the state and its events.
    // Each call makes a new director and listener and points both fields at them, which lets one
    // test play two different clips in turn.
    void Build(const std::string& state) {
        director = Node::Create("Director")->AddComponent<CPvpRealtimeDirector>();
        const Handle<Node> dummy = Node::Create("CameraDummy", director->GetNode());
        const Handle<Animator> animator = dummy->AddComponent<Animator>();
        animator->SetController(ReadAnimatorController(ParseXml("<Controller>" + state + "</Controller>"), "flight"));
        listener = dummy->AddComponent<CPvpRealtimeCameraListener>();
        listener->m_Animator = animator;
        director->m_CameraListener = listener;
        director->m_EffectEntryObj = Node::Create("EntryEffect", director->GetNode());
        // Three places to appear on the left are enough for the short tests; a test with four
        // anchors must add the fourth itself.
        for (int i = 0; i < 3; ++i)
            director->m_EffectPosition_Left.push_back(Node::Create("Appear", director->GetNode()));
    }

    /// Plays the entry to its end, as the battle's entry waits for it, and gives the seconds that it took.
    double PlayEntry(double limit) {
        // The limit turns an entry that hangs into a failed expectation instead of an endless
        // loop, so it has to be longer than the duration under test.
        const double start = Time::Now();
        const RoutineHandle entry = director->Run(director->StartDirecting());
        while (entry && Time::Now() < start + limit) Step();
        EXPECT_FALSE(entry) << "still running";
        EXPECT_EQ(director->State(), CPvpRealtimeDirector::DIRECTING_STATE::DIRECTING_END);
        return Time::Now() - start;
    }

    // Serves plays begun with TestPlay, which leaves the test no routine handle to wait on. Gives
    // false when the limit passes first.
    bool RunUntilEnd(double limit) {
        const double until = Time::Now() + limit;
        while (director->State() != CPvpRealtimeDirector::DIRECTING_STATE::DIRECTING_END) {
            if (Time::Now() > until) return false;
            Step();
        }
        return true;
    }

    // Steps whole frames, so it may overshoot by part of one; zero or negative seconds step
    // nothing.
    void StepSeconds(double seconds) {
        const double until = Time::Now() + seconds;
        while (Time::Now() < until) Step();
    }

    Handle<CPvpRealtimeDirector> director;
    Handle<CPvpRealtimeCameraListener> listener;
};

}  // namespace

TEST_F(PvpRealtimeDirectorTest, TheFlightsEndEndsTheEntryWithoutAFinishEvent) {
    // The run comes right after the spawn, and the clip has no finish event.
    Build(R"(<State name="Flight" length="1">
               <Event time="0.05" call="OnEntryEffect"/>
               <Event time="0.1" call="OnSpawnCharacter"/>
               <Event time="0.101" call="OnRunCharacter"/>
             </State>)");
    // Hidden beforehand, so that finding it active at the end proves that the clip's effect event
    // reached the director.
    director->m_EffectEntryObj->SetActive(false);
    const double seconds = PlayEntry(5);
    EXPECT_EQ(director->State(), CPvpRealtimeDirector::DIRECTING_STATE::DIRECTING_END);
    EXPECT_GE(seconds, 0.99);
    EXPECT_LT(seconds, 1.2);
    EXPECT_TRUE(director->m_EffectEntryObj->IsActive());
}

TEST_F(PvpRealtimeDirectorTest, AFinishEventEndsTheEntryAtOnceAndAFlightThatNeverEndsIsCutShort) {
    // A ready event changes nothing; the finish ends the entry at the next look, long before the clip is over.
    Build(R"(<State name="Flight" length="1.5">
               <Event time="0.05" call="OnSpawnReady"/>
               <Event time="0.1" call="OnDirectingFinish"/>
             </State>)");
    const double seconds = PlayEntry(5);
    EXPECT_EQ(director->State(), CPvpRealtimeDirector::DIRECTING_STATE::DIRECTING_END);
    EXPECT_GE(seconds, 0.09);
    EXPECT_LT(seconds, 0.3);

    // A flight that stands still never reaches its end.
    Build(R"(<State name="Flight" length="2"/>)");
    // At speed zero the clip's time stands still, which leaves the director's own timeout as the
    // only way out. The limit below is five seconds longer, so that the helper does not give up
    // first.
    listener->m_Animator->Speed = 0;
    const double cut = PlayEntry(CPvpRealtimeDirector::DirectingTimeout + 5);
    EXPECT_GE(cut, CPvpRealtimeDirector::DirectingTimeout - 0.01);
    EXPECT_LT(cut, CPvpRealtimeDirector::DirectingTimeout + 0.5);
}

TEST_F(PvpRealtimeDirectorTest, TheListenerIsSilentUntilWiredAndAReplayStartsOverWithTheEffectsHidden) {
    Build(R"(<State name="Flight" length="3"> <Event time="0.1" call="OnSpawnCharacter"/> </State>)");
    const Handle<CPvpRealtimeCameraListener> alone = Node::Create("Alone")->AddComponent<CPvpRealtimeCameraListener>();
    // This listener has neither a director nor an animator, so its events must pass without
    // effect.
    alone->OnSpawnCharacter();
    alone->OnDirectingFinish();
    listener->OnRunCharacter();
    EXPECT_EQ(director->State(), CPvpRealtimeDirector::DIRECTING_STATE::NONE);

    director->TestPlay();
    StepSeconds(0.5);
    // Switched on by hand, so that the replay has something to hide.
    for (const Handle<Node>& effect : director->m_EffectPosition_Left) effect->SetActive(true);
    director->TestPlay();
    for (const Handle<Node>& effect : director->m_EffectPosition_Left) EXPECT_FALSE(effect->IsActive());
    EXPECT_EQ(director->State(), CPvpRealtimeDirector::DIRECTING_STATE::NONE);
    // Started over: the three seconds count from the replay.
    StepSeconds(2.7);
    // 0.5 s of the first play and 2.7 s of the replay make 3.2 s, more than the clip's 3 s. A
    // flight that had merely gone on would have ended by now, while the replay still has about 0.3
    // s left.
    EXPECT_NE(director->State(), CPvpRealtimeDirector::DIRECTING_STATE::DIRECTING_END);
    EXPECT_TRUE(RunUntilEnd(1));
}

TEST_F(PvpRealtimeDirectorTest, HeroesTakeTheAnchorsAndEffectsOfTheirPlacesAndAppearOneByOneAndRunWhenTheFlightEnds) {
    // The run's event comes while the heroes are still appearing, so it is lost and they run when the flight ends.
    Build(R"(<State name="Flight" length="1.5">
               <Event time="0.1" call="OnSpawnCharacter"/>
               <Event time="0.3" call="OnRunCharacter"/>
             </State>)");
    for (int i = 0; i < 4; ++i) {
        director->m_TeamPosition_Left.push_back(Node::Create("Left", director->GetNode()));
        // Every anchor gets its own coordinates, so a matching position identifies the place: the
        // third on the left is (-7, 0, 2), the second on the right (6, 0, 1).
        director->m_TeamPosition_Left.back()->SetPosition({-5.f - float(i), 0, float(i)});
        director->m_TeamPosition_Right.push_back(Node::Create("Right", director->GetNode()));
        director->m_TeamPosition_Right.back()->SetPosition({5.f + float(i), 0, float(i)});
    }
    director->m_EffectPosition_Left.push_back(Node::Create("Appear", director->GetNode()));
    for (const Handle<Node>& effect : director->m_EffectPosition_Left) effect->SetActive(false);

    const Handle<CDungeonScene> scene = Node::Create("Scene")->AddComponent<CDungeonScene>();
    const auto unit = [](int64_t uid, TEAM_TYPE team) {
        const Handle<CCharacterBattle> made = Node::Create("Unit")->AddComponent<CCharacterBattle>();
        made->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = 2000001, .Level = 1});
        made->Initialize(made->CharacterData, team, 1, true);
        return made;
    };
    // The player's second place is empty: the third hero still stands at the third anchor.
    const auto first = unit(1, TEAM_TYPE::USER), third = unit(3, TEAM_TYPE::USER);
    scene->m_UserTeam.Add(first.Get());
    // The null keeps the second place taken, which puts the next hero at index 2 rather than 1.
    scene->m_UserTeam.Add(nullptr);
    scene->m_UserTeam.Add(third.Get());
    const auto rivalFirst = unit(11, TEAM_TYPE::ENEMY), rivalSecond = unit(12, TEAM_TYPE::ENEMY);
    scene->m_EnemyTeam.Add(rivalFirst.Get());
    scene->m_EnemyTeam.Add(rivalSecond.Get());

    const double started = Time::Now();
    const RoutineHandle entry = director->Run(director->StartDirecting());
    // No frame has been stepped yet: the heroes must already stand at their anchors when Run
    // returns.
    EXPECT_EQ(third->GetNode()->LocalPosition(), director->m_TeamPosition_Left[2]->Position());
    EXPECT_EQ(rivalSecond->GetNode()->LocalPosition(), director->m_TeamPosition_Right[1]->Position());

    const auto shown = [&](size_t i) { return director->m_EffectPosition_Left[i]->IsActive(); };
    const auto stepUntil = [&](auto done) {
        // Gives up after two seconds and returns the time either way, so a missed effect shows up
        // in the checks that follow.
        const double until = Time::Now() + 2;
        while (!done() && Time::Now() < until) Step();
        return Time::Now();
    };
    const double firstShown = stepUntil([&] { return shown(0); });
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(2));
    const double thirdShown = stepUntil([&] { return shown(2); });
    // One interval, not two, lies between the first and the third hero: the empty place costs no
    // waiting time.
    EXPECT_NEAR(thirdShown - firstShown, CPvpRealtimeDirector::SpawnInterval, 0.05);
    EXPECT_FALSE(shown(1)) << "the empty place shows no effect";
    EXPECT_FALSE(shown(3));
    // Counted from the start of the entry, 1.3 s lies after the run event at 0.3 s and before the
    // clip's end at 1.5 s.
    StepSeconds(1.3 - (Time::Now() - started));
    EXPECT_NE(rivalSecond->MovingState, CCharacterBattle::MOVING_STATE::GO_TO_POSITION) << "the run's event was lost";
    while (entry) Step();
    EXPECT_EQ(rivalSecond->MovingState, CCharacterBattle::MOVING_STATE::GO_TO_POSITION);
}
