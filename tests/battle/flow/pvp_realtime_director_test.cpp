#include "battle/flow/pvp_realtime_director.h"

#include "engine/animation/animation_xml.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "ui/ui_test.h"

#include <string>

namespace {

/// A director over an empty field, with a camera flight of one second whose events the test writes.
class PvpRealtimeDirectorTest : public UITest {
protected:
    void Build(const std::string& state) {
        director = Node::Create("Director")->AddComponent<CPvpRealtimeDirector>();
        const Handle<Node> dummy = Node::Create("CameraDummy", director->GetNode());
        const Handle<Animator> animator = dummy->AddComponent<Animator>();
        animator->SetController(ReadAnimatorController(ParseXml("<Controller>" + state + "</Controller>"), "flight"));
        listener = dummy->AddComponent<CPvpRealtimeCameraListener>();
        listener->m_Animator = animator;
        director->m_CameraListener = listener;
        director->m_EffectEntryObj = Node::Create("EntryEffect", director->GetNode());
        for (int i = 0; i < 3; ++i)
            director->m_EffectPosition_Left.push_back(Node::Create("Appear", director->GetNode()));
    }

    /// Plays the entry to its end, as the battle's entry waits for it, and gives the seconds that it took.
    double PlayEntry(double limit) {
        const double start = Time::Now();
        const RoutineHandle entry = director->Run(director->StartDirecting());
        while (entry && Time::Now() < start + limit) Step();
        EXPECT_FALSE(entry) << "still running";
        EXPECT_EQ(director->State(), CPvpRealtimeDirector::DIRECTING_STATE::DIRECTING_END);
        return Time::Now() - start;
    }

    bool RunUntilEnd(double limit) {
        const double until = Time::Now() + limit;
        while (director->State() != CPvpRealtimeDirector::DIRECTING_STATE::DIRECTING_END) {
            if (Time::Now() > until) return false;
            Step();
        }
        return true;
    }

    void StepSeconds(double seconds) {
        const double until = Time::Now() + seconds;
        while (Time::Now() < until) Step();
    }

    Handle<CPvpRealtimeDirector> director;
    Handle<CPvpRealtimeCameraListener> listener;
};

}  // namespace

TEST_F(PvpRealtimeDirectorTest, AnEventAmongTheSpawnsIsKeptAndTheFlightsEndEndsTheEntryWithoutAFinishEvent) {
    // The run comes in the same frame as the spawn, and the clip has no finish event.
    Build(R"(<State name="Flight" length="1">
               <Event time="0.05" call="OnEntryEffect"/>
               <Event time="0.1" call="OnSpawnCharacter"/>
               <Event time="0.101" call="OnRunCharacter"/>
             </State>)");
    director->m_EffectEntryObj->SetActive(false);
    const double seconds = PlayEntry(5);
    EXPECT_EQ(director->State(), CPvpRealtimeDirector::DIRECTING_STATE::DIRECTING_END);
    EXPECT_GE(seconds, 0.99);
    EXPECT_LT(seconds, 1.2);
    EXPECT_TRUE(director->m_EffectEntryObj->IsActive());
}

TEST_F(PvpRealtimeDirectorTest, AFinishEventEndsTheEntryOnlyAfterTheRunAndAFlightThatNeverEndsIsCutShort) {
    // Finish before the run: the heroes still appear and run before the battle starts, when the clip is over.
    Build(R"(<State name="Flight" length="1.5">
               <Event time="0.1" call="OnDirectingFinish"/>
               <Event time="0.5" call="OnSpawnReady"/>
             </State>)");
    const double seconds = PlayEntry(5);
    EXPECT_EQ(director->State(), CPvpRealtimeDirector::DIRECTING_STATE::DIRECTING_END);
    EXPECT_GE(seconds, 1.49);
    EXPECT_LT(seconds, 1.7);

    // A flight that stands still never reaches its end.
    Build(R"(<State name="Flight" length="2"/>)");
    listener->m_Animator->Speed = 0;
    const double cut = PlayEntry(CPvpRealtimeDirector::DirectingTimeout + 5);
    EXPECT_GE(cut, CPvpRealtimeDirector::DirectingTimeout - 0.01);
    EXPECT_LT(cut, CPvpRealtimeDirector::DirectingTimeout + 0.5);
}

TEST_F(PvpRealtimeDirectorTest, TheListenerIsSilentUntilWiredAndAReplayStartsOverWithTheEffectsHidden) {
    Build(R"(<State name="Flight" length="3"> <Event time="0.1" call="OnSpawnCharacter"/> </State>)");
    const Handle<CPvpRealtimeCameraListener> alone = Node::Create("Alone")->AddComponent<CPvpRealtimeCameraListener>();
    alone->OnSpawnCharacter();
    alone->OnDirectingFinish();
    listener->OnRunCharacter();
    EXPECT_EQ(director->State(), CPvpRealtimeDirector::DIRECTING_STATE::NONE);

    director->TestPlay();
    StepSeconds(0.5);
    for (const Handle<Node>& effect : director->m_EffectPosition_Left) effect->SetActive(true);
    director->TestPlay();
    for (const Handle<Node>& effect : director->m_EffectPosition_Left) EXPECT_FALSE(effect->IsActive());
    EXPECT_EQ(director->State(), CPvpRealtimeDirector::DIRECTING_STATE::NONE);
    // Started over: the three seconds count from the replay.
    StepSeconds(2.7);
    EXPECT_NE(director->State(), CPvpRealtimeDirector::DIRECTING_STATE::DIRECTING_END);
    EXPECT_TRUE(RunUntilEnd(1));
}
