#include "ui/monad_gate/monad_gate_lobby.h"

#include "base/format.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "player/contents/singularity.h"
#include "player/player.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

using enum MISSION_CATEGORY_TYPE;
using enum MISSION_TASK_STATUS;

struct MonadGateLobbyTest : UITest {
    MonadGateLobbyTest() {
        CMissionManager::Instance().Initialize();
        Lobby = Instantiate("CUIMonadGate", CUIRoot::Instance()->RootRectTransform->GetNode())
                    ->GetComponent<CUIMonadGate>();
    }
    ~MonadGateLobbyTest() override { CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::NORMAL; }

    static MissionTasks& Tasks(MISSION_CATEGORY_TYPE category) {
        return CMissionManager::Instance().GetMissionData(category)->MissionTaskList;
    }
    std::string Count() const { return Lobby->GetNode()->FindByName("WeeklyCount")->GetComponent<Text>()->GetText(); }
    bool RedDot() const { return Lobby->GetNode()->FindByName("WeeklyRedDot")->IsActive(); }

    Handle<CUIMonadGate> Lobby;
};

// The weekly popup redraws the hall after a reward, in whichever face the hall shows: the summary stays that face's.
TEST_F(MonadGateLobbyTest, TheWeeklySummaryIsThatOfTheFaceTheHallShows) {
    MissionTasks& gate = Tasks(MCT_MONAD_GATE_WEEKLY);
    MissionTasks& singularity = Tasks(MCT_SINGULARITY_WEEKLY);
    ASSERT_GE(gate.size(), 2u);
    ASSERT_GE(singularity.size(), 2u);
    for (const auto& task : gate) task->TaskStatus = MST_PROGRESS;
    for (const auto& task : singularity) task->TaskStatus = MST_PROGRESS;
    singularity[0]->TaskStatus = MST_DONE;
    singularity[1]->TaskStatus = MST_COMPLETED;

    CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::SINGULARITY;
    Lobby->UpdateUI();
    EXPECT_EQ(Count(), Format("1/{0}", singularity.size() + 1));
    EXPECT_TRUE(RedDot());

    CPlayer::Singularity().m_eMonadGateMode = MONAD_GATE_MODE::NORMAL;
    Lobby->UpdateUI();
    EXPECT_EQ(Count(), Format("0/{0}", gate.size() + 1));
    EXPECT_FALSE(RedDot());
}

}  // namespace
