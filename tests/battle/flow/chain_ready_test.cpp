/*
 * Drives an Animator through a small controller held in memory and checks which messages a state
 * behaviour and a timed event send to a component on the same node. Each message appends one word
 * to a shared list, so comparing that list checks order and count as well as presence.
 */
#include "battle/flow/states/chain_ready_behaviour.h"

#include "engine/animation/animation_xml.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

/// Stands in for the battle unit, which answers the two messages.
class ChainReadyListener : public Component {
public:
    void EventResetPostponeEvent() { Heard.push_back("reset"); }
    void EventFlushPostponeEvent() { Heard.push_back("flush"); }
    void Mark(std::string word) { Heard.push_back(std::move(word)); }

    std::vector<std::string> Heard;

    REFLECT(ChainReadyListener, EventResetPostponeEvent, EventFlushPostponeEvent, Mark)
};

constexpr const char* ChainReadyXml = R"(
<Controller>
  <Parameters bools="IsChainReady"/>
  <State name="Idle" loop="true" length="1"/>
  <State name="ChainReady" length="1" loop="true" behaviours="CStateMachineChainReady">
    <Event time="0.5" call="Mark" arg="hand up"/>
    <Transition when="!IsChainReady" to="Idle" fade="0"/>
  </State>
  <Transition when="IsChainReady" to="ChainReady" fade="0"/>
</Controller>)";

class ChainReadyTest : public EngineTest {
protected:
    ChainReadyTest() {
        Assets::Mount(AssetSource::FromMemory("test", {{"ChainReady.controller", ChainReadyXml}}));
        m_Animator->SetController(Assets::Load<AnimatorController>("ChainReady"));
    }
    ~ChainReadyTest() override { Assets::Reset(); }

    // The unit is declared before the animator because the animator's initialiser uses its node;
    // both exist before the constructor body sets the controller.
    Handle<ChainReadyListener> m_Unit = Spawn<ChainReadyListener>();
    Handle<Animator> m_Animator = m_Unit->GetNode()->AddComponent<Animator>();
};

TEST_F(ChainReadyTest, TheReadyPoseClearsWhatWasHeldOnEntryAndReplaysItOnLeaving) {
    m_Animator->Advance(0.1f);
    EXPECT_TRUE(m_Unit->Heard.empty());

    m_Animator->SetBool("IsChainReady", true);
    m_Animator->Advance(0.1f);
    // The state is 1 second long with its event at 0.5, so this step passes the event once and
    // stops short of a second loop.
    m_Animator->Advance(0.6f);
    EXPECT_THAT(m_Unit->Heard, ElementsAre("reset", "hand up"));

    m_Animator->SetBool("IsChainReady", false);
    m_Animator->Advance(0.1f);
    m_Animator->Advance(0.1f);
    EXPECT_THAT(m_Unit->Heard, ElementsAre("reset", "hand up", "flush"));
}

}  // namespace
