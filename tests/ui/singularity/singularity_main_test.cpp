#include "ui/singularity/singularity_main.h"
#include "data/dungeons/challenge_tables.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

namespace {

class SingularityMainTest : public UITest {
protected:
    Handle<CUISingularityMain> Window = Ui().GetUI<CUISingularityMain>();
};

// Without a season there is no boss: the fight opens nothing and leaves no made-up record behind.
TEST_F(SingularityMainTest, TheFightOpensTodaysBossOnlyWhileASeasonHasOne) {
    CSingularity& singularity = CPlayer::Singularity();
    singularity.m_CurrentSingularityTemplet = nullptr;
    singularity.m_CurrentSingularityDungeonGroupTemplet = nullptr;
    Window->OnClickTeam();
    Step(2);
    EXPECT_FALSE(Ui().GetUI<CUIDungeonTeam>()->IsOpen);
    EXPECT_FALSE(CDungeonDataManager::Instance().GetDungeonData(0));

    singularity.m_CurrentSingularityTemplet = ChallengeTables::Instance().m_dicSingularityTemplet.All().front();
    singularity.m_CurrentSingularityDungeonGroupTemplet =
        ChallengeTables::Instance().GetSingularityDungeonGroupTemplet(8900013);
    Window->OnClickTeam();
    Step(2);
    const Handle<CUIDungeonTeam> team = Ui().GetUI<CUIDungeonTeam>();
    ASSERT_TRUE(team->IsOpen);
    EXPECT_EQ(team->SelectDungeonID(), 8900103);
    EXPECT_FALSE(team->IsSingularityMockBattle());
}

}  // namespace
