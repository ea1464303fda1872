/*
 * Drives the island's data object through hand-written progress, spot and explorer lists and
 * checks the state it derives from them: points, spot states, battles, exploration counts, reward
 * shares and messages. The base fixture loads small tables first and then runs the data manager's
 * check to its end, so the island under test is built from those rows. The bonus fixture adds two
 * explorers and buff rows on top, and its tests turn a buff on only at the point where its effect
 * is to be compared with the state before. Most tests call one of the island's setters and read
 * the outcome back through its fields and queries.
 */
#include "data/modes/exploration_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/remains/remains_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/time_helpers.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "server/server_test.h"

namespace {

struct RuinIslandTest : ServerTest {
    RuinIslandTest() {
        // One grade with five spot positions, point steps at 100 and 200, and one main boss
        // dungeon. The tests below lean on these numbers: five places on a bare island, steps 0
        // and 1, and index 2 as the first step that does not exist.
        LoadRows(TEMPLET_TYPE::ExplorationTemplet,
                 R"(<Row ID="1" ExplorationSpotPositionRange="2" ExplorationSpotPositionStr="0,0/10,0/20,0/30,0/40,0"
            ExplorationAchievementExpList="100,200" BossDungeonIDList="71"/>)");
        // The two stages differ in both dungeon and reward, so a spot that moves from stage 1 to
        // stage 2 shows which of the two values follows it.
        LoadRows(TEMPLET_TYPE::ExplorationStageTemplet, R"(
            <Row ID="1" SpotType="ST_BATTLE" SpotValue="81" SpotRewardID="10"/>
            <Row ID="2" SpotType="ST_BATTLE" SpotValue="82" SpotRewardID="20"/>)");
        LoadRows(TEMPLET_TYPE::ExplorationBossTemplet, R"(<Row ID="3" BossLimitCount="2"/>)");
        // A battle names its dungeon as the dungeon table knows it.
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="71" DungeonMode="DM_EXPLORATION_MAIN_BOSS"/>
            <Row ID="81" DungeonMode="DM_EXPLORATION_NORMAL"/><Row ID="82" DungeonMode="DM_EXPLORATION_NORMAL"/>)");
        // This has to come after the rows are loaded, since the island takes its grade and spots
        // from them; the tests start from the state it leaves.
        EXPECT_TRUE(RunToEnd(CDataManager::Instance()->CoCheckDatas()));
    }

    // A member initializer runs before the constructor body, so this handle is taken before the
    // tables are loaded. The tests rely on the later data check filling this same object.
    Handle<CRuinIslandData> Island = CDataManager::m_RuinIsland();
};

/// Two fire explorers of three stars, whose team record gives option values 450 and 360 each, and the event buffs of
/// the tables below held until far ahead.
struct RuinIslandBonusTest : RuinIslandTest {
    static constexpr int GiftItem = 7200004;

    RuinIslandBonusTest() {
        LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults Title="SYS_OK" Desc="SYS_OK" DungeonModeList="DM_ALL"/>
            <Row ID="10" GroupID="10" BuffType="EBT_DROP" BuffValue="20"/>
            <Row ID="91" GroupID="91" BuffType="EBT_EXPLORATION_COUNT" BuffValue="2"/>)");
        // The explorers go into the player's inventory because the island holds only their UIDs
        // and has to look up stars and element there. The UID list below is initialized before
        // this body runs, although it is declared last.
        for (const int64_t uid : Explorers)
            CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = uid, .ID = 2000001, .Star = 3});
        // The reward queries take no team as an argument; they work from this list, so it is set
        // directly instead of through spots.
        Island->m_ExplorationCharUIDList = Explorers;
    }
    // The inventory belongs to the player and not to the fixture, so the two characters would
    // still be there for the next test if they were not removed.
    ~RuinIslandBonusTest() override {
        for (const int64_t uid : Explorers) CPlayer::CharacterInventory().RemoveCharacter(uid);
    }

    // Takes the group's ID, not the row's; the rows above use the same number for both. The far
    // end date keeps the buff running whenever the test is run.
    static void Hold(int groupID) { CBuffSystemManager::Instance().SetEventBuff({{groupID, "2999-01-01T00:00:00Z"}}); }

    const std::vector<int64_t> Explorers{9001, 9002};
};

using ContentDataServerTest = RuinIslandTest;

}  // namespace

TEST_F(ContentDataServerTest, ANewAccountGetsEachContentsState) {
    EXPECT_EQ(Island->m_CurGrade, 1);
    EXPECT_EQ(Island->m_RemainExplorationCount, 3);
    EXPECT_EQ(Island->m_SpotDataDic.size(), 5u);
    EXPECT_TRUE(CDataManager::MonadGateData()->GetResetTemplateData(RESET_TYPE::RET_MONAD_GATE_WEEKLY_RESET));

    auto& remains = CPveRemainsDataManager::Instance();
    // Initialization does not finish within the call, so the test pumps until the flag is set. The
    // assertion stops the test there, before it reads play information that would not have
    // arrived.
    remains.Initialize(true);
    ASSERT_TRUE(RunUntil([&] { return remains.IsInitialized; }));
    EXPECT_TRUE(remains.PlayInfo);
}

// The three numbers are grade, points and claimed steps. With 250 points and nothing claimed, the
// current points stop at the first step, 100, and its boss is announced. With one step claimed the
// last one, 200, is waiting to be received. Only when both are claimed do the full 250 show.
TEST_F(RuinIslandTest, PointsWaitAtTheStepThatIsNotClaimed) {
    Island->SetProgress({{1, 250, 0}});
    EXPECT_EQ(Island->m_CurPoint, 100);
    EXPECT_TRUE(Island->IsMainBossNoti());
    EXPECT_FALSE(Island->IsReceivableLastReward());
    Island->SetProgress({{1, 250, 1}});
    EXPECT_FALSE(Island->IsMainBossNoti());
    EXPECT_TRUE(Island->IsReceivableLastReward());
    Island->SetProgress({{1, 250, 2}});
    EXPECT_EQ(Island->m_CurPoint, 250);
    EXPECT_FALSE(Island->IsReceivableLastReward());
}

TEST_F(RuinIslandTest, SpotsKeepTheirPlacesAndBringTheirBattles) {
    using enum EXPLORATION_SPOT_STATE;
    const auto spot = [&](int id) { return Island->m_SpotDataDic.at(id).Build(); };
    // The place is read before the update and compared after it, so the check holds for whatever
    // position the island gave the spot.
    const Vec2 place = spot(0)->m_Pos;
    Island->m_ExplorationEndDateTime = DateTime(2001, 1, 1);
    // In each spot the first number is the place, the second the explorer and the third the stage.
    // Place 3 has no explorer and place 4 names stage 404, which is not in the table, so both drop
    // out and keys 0, 1 and 2 remain. Of the two boss entries, the one for place 1 ends far ahead
    // and gives an appeared boss, while the one for place 2 ended in 2001 and leaves the spot
    // finished.
    Island->SettingSpots({{0, 1, 1, 0, 0}, {1, 2, 1, 0, 1}, {2, 3, 1, 0, 1}, {3, 0, 1, 0, 0}, {4, 4, 404, 0, 0}},
                         {{1, 2, 91, 3, 0, "", "2999-01-01T00:00:00Z"}, {2, 0, 91, 3, 5, "", "2001-01-01T00:00:00Z"}});
    EXPECT_EQ(Island->m_SpotDataDic.Keys(), (std::vector{0, 1, 2}));
    EXPECT_EQ(spot(0)->m_Pos, place);
    EXPECT_EQ(spot(0)->m_SpotState, CONFIRM_EXPLORATION);
    EXPECT_EQ(spot(1)->m_SpotState, BOSS_APPEARED);
    EXPECT_EQ(spot(2)->m_SpotState, FINISH);
    EXPECT_TRUE(Island->GetRuinIslandBattleData(300001)->IsClear);
    EXPECT_FALSE(Island->GetRuinIslandBattleData(300001)->IsSubBossCheckPlay(false));

    // Place 0 moves to stage 2, so its battle takes dungeon 82. Its reward stays 10 from the first
    // update and does not become stage 2's 20.
    Island->SettingSpots({{0, 1, 2, 0, 0}}, {});
    EXPECT_EQ(Island->GetRuinIslandBattleData(0)->DungeonID, 82);
    EXPECT_EQ(Island->GetRuinIslandBattleData(0)->RewardID, 10) << "a known battle keeps its reward";
}

TEST_F(RuinIslandTest, PlacesHandedBackEmptyLetTheExplorersGoAndLeaveABareIsland) {
    Island->SettingSpots({{0, 1, 1, 0, 0}, {1, 2, 2, 0, 0}}, {});
    ASSERT_EQ(Island->m_ExplorationCharUIDList, (std::vector<int64_t>{1, 2}));
    Island->SettingSpots({}, {});
    EXPECT_EQ(Island->m_ExplorationCharUIDList.size(), 2u) << "an empty list keeps the spots as they were";

    // Entries with a place but no explorer or stage differ from an empty list: they release the
    // explorers, and as no occupied spot is left the island goes back to its full set of five
    // empty places.
    Island->SettingSpots({{0}, {1}}, {});
    EXPECT_TRUE(Island->m_ExplorationCharUIDList.empty());
    EXPECT_EQ(Island->m_SpotDataDic.Keys(), (std::vector{0, 1, 2, 3, 4}));
    for (const int id : Island->m_SpotDataDic.Keys())
        EXPECT_EQ(Island->m_SpotDataDic.at(id).Build()->m_SpotState, EXPLORATION_SPOT_STATE::EMPTY);
}

// Without the buff the count left is 3 plus the bought ones minus those played, held between 0 and
// the maximum of 3. So 3 + 1 - 3 gives 1, 3 + 2 - 0 is cut from 5 to 3, and 3 + 1 - 5 is raised
// from -1 to 0.
TEST_F(RuinIslandBonusTest, ExplorationsLeftCountBoughtOnesOnlyWithoutTheEventBuff) {
    // The sample gives three explorations a day.
    const struct {
        int Daily, Bought, Left;
    } cases[] = {{3, 1, 1}, {0, 2, 3}, {2, 0, 1}, {5, 1, 0}};
    for (const auto& [daily, bought, left] : cases) {
        Island->m_InfoDailyCount = daily;
        Island->m_InfoAddEntryCount = bought;
        Island->SetExplorationCount();
        EXPECT_EQ(Island->m_RemainExplorationCount, left) << daily << " played, " << bought << " bought";
        EXPECT_EQ(Island->m_MaxExplorationCount, 3);
    }

    // The buff's 2 raise the maximum to 5, and one played leaves 4. Had the 2 bought ones counted
    // as well, the result would have been cut at 5 instead.
    Hold(91);
    Island->m_InfoDailyCount = 1;
    Island->m_InfoAddEntryCount = 2;
    Island->SetExplorationCount();
    EXPECT_EQ(Island->m_MaxExplorationCount, 5);
    EXPECT_EQ(Island->m_RemainExplorationCount, 4) << "the buff's explorations take the place of the bought ones";
}

TEST_F(RuinIslandBonusTest, RewardsGainTheExplorersAndOrdersSharesWithoutTheFraction) {
    // The sums over both explorers, 2 x 450 for gifts and 2 x 360 for crafts, in tenths of a
    // percent: 900 stands for 90 percent.
    EXPECT_EQ(Island->GetRuinIslandTeamRewardBuffValue(), (std::pair<int64_t, int64_t>{900, 720}));
    // 10 x 900 / 100 = 90 percent of 10; the craft share 72 percent of 10 is 7.2, cut to 7.
    EXPECT_EQ(Island->GetAddGiftRewardCount(GiftItem, 10, false), 19);
    // With true the team's share is left out, so only an event buff can still raise the count;
    // that is why this stays 10 here and becomes 12 once the drop buff is held.
    EXPECT_EQ(Island->GetAddGiftRewardCount(GiftItem, 10, true), 10);
    EXPECT_EQ(Island->GetAddGiftRewardCount(7200003, 10, false), 10) << "only a gift item gains";
    EXPECT_EQ(Island->GetAddCraftRewardCount(UI_REWARD_ITEM_TYPE::UIT_EFFECTION, 10, false), 17);
    EXPECT_EQ(Island->GetAddCraftRewardCount(UI_REWARD_ITEM_TYPE::UIT_EFFECTION, 10, true), 10);
    EXPECT_EQ(CRuinIslandData::GetAddRuinIslandTeamRewardBuffCount(10), 10);

    // The buff order's drop buff adds its 20 percent to gifts and to everything else.
    Hold(10);
    // Both shares are taken from the base count and added: 10 + 9 + 2 = 21. Compounding them would
    // have given 22.
    EXPECT_EQ(Island->GetAddGiftRewardCount(GiftItem, 10, false), 21);
    EXPECT_EQ(Island->GetAddGiftRewardCount(GiftItem, 10, true), 12);
    EXPECT_EQ(CRuinIslandData::GetAddRuinIslandTeamRewardBuffCount(10), 12);
}

TEST_F(RuinIslandBonusTest, ATeamsEffectTextsKeepTheFractionAndNameTheWeathersExplorersOnlyWhenThereAreAny) {
    Island->m_CurWeatherType = CEnums::EXPLORATION_WEATHER_TYPE::WT_HEATWAVE;
    EXPECT_EQ(Island->GetExplorationCharEfcDescs(Explorers),
              (std::vector<std::string>{"2 explorers suit the weather: their buff gives +10.0%", "Gift rewards +90.00%",
                                        "Craft rewards +72.00%", "Explorers of the weather's element work best."}));

    // Neither explorer's element suits this weather, so the first line disappears and the others
    // move up by one. One explorer alone gives 450, shown as 45.00 percent.
    Island->m_CurWeatherType = CEnums::EXPLORATION_WEATHER_TYPE::WT_SUNNY;
    const auto lines = Island->GetExplorationCharEfcDescs({Explorers[0]});
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], "Gift rewards +45.00%");
    EXPECT_TRUE(Island->GetExplorationCharEfcDescs({12345}).empty()) << "no explorer, no texts";
}

TEST_F(RuinIslandTest, AMainBossIsClearedOnlyOnceItsStepIsReached) {
    // 50 points are short of the first step at 100, so the claimed count of 1 must not be enough
    // by itself. At 150 points the same claim makes boss 0 cleared, and a cleared boss can no
    // longer be fought.
    Island->SetProgress({{1, 50, 1}});
    EXPECT_FALSE(Island->IsActiveMainBoss(0));
    EXPECT_FALSE(Island->IsClearMainBoss(0)) << "a claimed step does not clear a boss that never came";
    EXPECT_FALSE(Island->IsActiveMainBoss(2)) << "past the last step";
    Island->SetProgress({{1, 150, 1}});
    EXPECT_TRUE(Island->IsClearMainBoss(0));
    EXPECT_FALSE(Island->IsBattleableMainBoss(0));
}

TEST_F(RuinIslandTest, TheFirstClearHoldsAtTheHighestGradeUnlessTheLastGradeWasCompleted) {
    // The number of grades is read from the table so that the cases stay at its upper end however
    // many rows are loaded.
    const int grades = ExplorationTables::Instance().m_dicExplorationTemplet.Count();
    const struct {
        int Cur, Max, Completion;
        bool FirstClear;
    } cases[] = {{grades - 1, grades, 0, false},
                 {grades, grades, 0, true},
                 {grades, grades, 2, false},
                 {grades - 1, grades - 1, 2, true}};
    // Being below the highest grade reached rules a first clear out. At the highest grade it
    // holds, except when that is also the table's last grade and the completion count is above 0;
    // the fourth case shows that the same count of 2 changes nothing one grade lower.
    for (const auto& [cur, max, completion, firstClear] : cases) {
        Island->m_CurGrade = cur;
        Island->m_MaxGrade = max;
        Island->m_SkipPlayCount = completion;
        EXPECT_EQ(Island->IsFirstClear(), firstClear) << cur << "/" << max << ", completed " << completion;
    }
}

TEST_F(RuinIslandTest, ASubBossThatLeftIsSaidBeforeItsTriesAreCounted) {
    const struct {
        const char* End;
        int Tries;
        // Null means that the boss may be played: it sets the expected result to true and skips
        // the warning check.
        const char* Message;
    } cases[] = {{"2001-01-01T00:00:00Z", 0, "SYS_EXPLORATION_SPOT_BOSS_ERROR"},
                 {"2999-01-01T00:00:00Z", 0, "SYS_EXPLORATION_TRY_COUNT_ERROR"},
                 {"2999-01-01T00:00:00Z", 1, nullptr}};
    // The first case has both an ended time and no tries left, so its message shows which check
    // comes first. Each refusing case expects a different text, so one warning of each is the
    // exact count.
    for (const auto& [end, tries, message] : cases) {
        auto spot = MakeShared<CRuinIslandSpotData>();
        spot->m_EndTime = CExtension::ParseDateTime(end, true);
        spot->m_RemainPlayCount = tries;
        const CRuinIslandBattleData boss{.SpotData = spot};
        EXPECT_EQ(boss.IsSubBossCheckPlay(true), message == nullptr) << end << ", " << tries;
        if (message) EXPECT_EQ(CountWarnings("SimpleMessage : " + GetML(message)), 1) << message;
    }
    EXPECT_FALSE(CRuinIslandBattleData{}.IsSubBossCheckPlay(true)) << "no spot";
}
