#include "battle/rules/formula.h"
#include "features/realtime/model/match.h"
#include "support/fresh_state.h"

namespace {

// A real-time game's generator stays for the rest of the process, so a test that entered one would otherwise decide
// the draws of every battle after it.
const FreshState s_FreshBattleRandom([] { CPvpRealtimeMatch::m_BattleRandom.reset(); });

}  // namespace
