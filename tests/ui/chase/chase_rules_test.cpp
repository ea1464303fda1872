// unity: off
#include "assets/content_test.h"
#include "base/format.h"
#include "data/templet_type.h"
#include "features/irregular/chase_board_data.h"
#include "features/irregular/irregular_data.h"
#include "foundation/data_manager.h"
#include "player/player.h"
#include "ui/chase/chase_board.h"
#include "ui/chase/chase_boss.h"
#include "ui/chase/chase_deck_record.h"
#include "ui/chase/chase_detail.h"
#include "ui/chase/point_exchange.h"

namespace {

using ChaseRulesTest = ContentTest;
using ChaseExchangeTableTest = TableTest;

// The health is built into the UID, so two bosses of equal health share one UID. The maximum
// health is not set here; it comes from the table row of the chase.
Shared<CUIChaseBoardData> Boss(int chaseID, int hp, bool mine, int minutesLeft = 60) {
    WSChaseBossData boss;
    boss.BossUID = std::to_string(7100000000 + hp);
    boss.ChaseID = chaseID;
    boss.GroupID = 4;
    boss.UserUID = mine ? std::to_string(CPlayer::UserUID()) : "8100000001";
    boss.BossHP = hp;
    boss.ExpiryDate = CPlayer::ServerTime_RealTime().AddMinutes(minutesLeft);
    return MakeShared<CUIChaseBoardData>(boss);
}

TEST_F(ChaseRulesTest, HealthPercentsOfTheStrongestBossDoNotOverflow) {
    // The last group's very hard boss has 2,500,000 health: times 100 it leaves 32 bits.
    const auto strong = Boss(12, 2'499'999, false);
    ASSERT_EQ(strong->BossHPMax, 2'500'000);
    // Percents are rounded down: one point of damage already shows 99, and 1 begins at exactly
    // 25,000, a hundredth of the maximum.
    EXPECT_EQ(strong->HPPercent(strong->BossHP), 99);
    EXPECT_EQ(strong->HPPercent(24'999), 0);
    EXPECT_EQ(strong->HPPercent(25'000), 1);
}

TEST_F(ChaseRulesTest, SortingKeepsTheOwnBossesFirstAndEqualOnesInOrder) {
    std::vector<Shared<CUIChaseBoardData>> bosses = {Boss(10, 900, false), Boss(10, 300, false, 30),
                                                     Boss(10, 500, true), Boss(10, 300, false, 90)};
    // The two bosses of 300 health have the same UID and differ only in the time left, so the
    // first is remembered by its pointer to show that equal ones were not swapped.
    const auto first300 = bosses[1];
    // All four are of the same chase. The own boss leads with 500, and the others follow by rising
    // health: 300, 300, 900.
    CUIChaseBoard::SortBosses(bosses, 1, false);
    EXPECT_TRUE(bosses[0]->IsMine());
    EXPECT_EQ(bosses[1], first300);
    EXPECT_EQ(bosses[2]->BossHP, 300);
    EXPECT_EQ(bosses[3]->BossHP, 900);
    CUIChaseBoard::SortBosses(bosses, 2, true);  // the most time left first
    EXPECT_TRUE(bosses[0]->IsMine());
    // The own boss stays first with its 60 minutes, ahead of one with 90. The others should stand
    // as 90, 60, 30.
    EXPECT_EQ(bosses[1]->RemainTime() > bosses[2]->RemainTime(), true);
}

TEST_F(ChaseRulesTest, ASweepTakesAsManyBattlesAsTheHealthNeeds) {
    // The count is rounded up: 10,000 leaves a rest after three battles of 3,000 and takes a
    // fourth, while 9,000 takes exactly three.
    EXPECT_EQ(CUIChaseDetailSweep::PlaysNeeded(10'000, 3'000), 4);
    EXPECT_EQ(CUIChaseDetailSweep::PlaysNeeded(9'000, 3'000), 3);
    // With no damage per battle no count would be enough, so the answer is 0 instead of a division
    // by zero.
    EXPECT_EQ(CUIChaseDetailSweep::PlaysNeeded(9'000, 0), 0);
}

TEST_F(ChaseRulesTest, SharingNeedsTheBossHurtBelowItsPerMilleLines) {
    // Chase 1: 60,000 health, friends below 900 per mille, everybody below 700.
    EXPECT_FALSE(CUIChaseDetail::MayShareWithFriends(*Boss(1, 54'000, true)));
    // The line is 60,000 * 900 / 1000 = 54,000. Standing on it is not enough; one point less is.
    EXPECT_TRUE(CUIChaseDetail::MayShareWithFriends(*Boss(1, 53'999, true)));
    // The line for everybody is 42,000. Both bosses are below it, so ownership alone decides
    // between them.
    EXPECT_FALSE(CUIChaseDetail::MayShareWithAll(*Boss(1, 41'999, false)));
    EXPECT_TRUE(CUIChaseDetail::MayShareWithAll(*Boss(1, 41'999, true)));
}

// The claim names every finished boss of the board, those of the player's hunts that are finished, and every hunt
// given up; a running boss stays out.
TEST_F(ChaseRulesTest, TheClaimNamesTheFinishedBossesAndTheHuntsGivenUp) {
    const auto chase = CDataManager::IrregularData();
    // The expiry lies an hour ahead, so in this test a boss is finished only by having no health
    // left.
    const auto boss = [](std::string uid, int hp) {
        WSChaseBossData data;
        data.BossUID = std::move(uid);
        data.BossHP = hp;
        data.ExpiryDate = CPlayer::ServerTime_RealTime().AddHours(1);
        return data;
    };
    chase->SetChaseBossDatas({boss("7100000101", 0), boss("7100000102", 0), boss("7100000103", 50)});
    chase->SetChaseDatas({WSChaseData{.BossUID = "7100000101"}, WSChaseData{.BossUID = "7100000104"},
                          WSChaseData{.BossUID = "7100000105", .IsGiveUp = 1}},
                         {}, {boss("7100000104", 0), boss("7100000106", 0)});
    // The boss ending in 101 is on the board and among the hunts but is named once, and the
    // board's bosses come before the hunts'. The one ending in 106 is finished but belongs to no
    // hunt listed here, so it stays out. The one ending in 105 has no boss data and is named
    // because it was given up.
    EXPECT_EQ(CUIChaseBoss::CollectFinishedChases(),
              (std::vector<std::string>{"7100000101", "7100000102", "7100000104", "7100000105"}));
}

TEST_F(ChaseRulesTest, ADeckIsSavedForSweepingOnlyWithEightPercentOfTheBossesHealth) {
    // The tutorial's boss is the first chase row, of 60,000 health; the sample's share is 80 per mille.
    CDataManager::IrregularData()->m_CurrentBossUID = CIrregularData::m_BossTutorialUID;
    // Eight percent of 60,000 is 4,800; these two checks stand one point to either side of it.
    EXPECT_FALSE(CUIChaseDeckRecordPopup::IsSaveCheck(4'799));
    EXPECT_TRUE(CUIChaseDeckRecordPopup::IsSaveCheck(4'801));
    EXPECT_FALSE(CUIChaseDeckRecordPopup::IsSaveCheck(0));
    EXPECT_EQ(CUIChaseDeckRecordPopup::DisplayPercent(), 8);
    CDataManager::IrregularData()->m_CurrentBossUID = 0;  // no boss: nothing is saved
    EXPECT_FALSE(CUIChaseDeckRecordPopup::IsSaveCheck(1'000'000));
}

TEST_F(ChaseRulesTest, TheSampleExchangeTableIsValid) { EXPECT_TRUE(CUIIrregularPointExchange::TableValidation()); }

// Each grade asks the same points of all four kinds, and more than the grade before; a missing kind spoils the table.
TEST_F(ChaseExchangeTableTest, EachGradeAsksOneThresholdOfAllFourKindsAboveTheGradeBefore) {
    const struct {
        const char* name;
        std::vector<int> second;  // the thresholds of grade 2, groups 10 to 13; grade 1 asks 100 of each
        bool valid;
    } cases[] = {{"rising", {200, 200, 200, 200}, true},
                 {"flat", {100, 100, 100, 100}, false},
                 {"one kind apart", {200, 150, 200, 200}, false},
                 {"one kind missing", {200, 200, 200}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows left from the case before would otherwise be validated together with this one's.
        ClearTables();
        std::string rows;
        for (int group = 10; group < 14; ++group)
            rows += Format(R"(<Row ID="{0}" GradeGroupID="{0}" Grade="1" NeedPoint="100"/>)", group);
        // IDs from 20 on stay clear of grade 1's 10 to 13. A list of three thresholds leaves group
        // 13 without a second grade.
        for (size_t i = 0; i < c.second.size(); ++i)
            rows +=
                Format(R"(<Row ID="{0}" GradeGroupID="{1}" Grade="2" NeedPoint="{2}"/>)", 20 + i, 10 + i, c.second[i]);
        LoadRows(TEMPLET_TYPE::IrregularChaseExchangeTemplet, rows);
        // In the third case 150 is still above grade 1's 100, so only its difference from the
        // other kinds spoils the table.
        EXPECT_EQ(CUIIrregularPointExchange::TableValidation(), c.valid);
    }
}

TEST_F(ChaseRulesTest, TheSeasonEndIsKnownWithoutTheHub) {
    const auto chase = CDataManager::IrregularData();
    // With the reset time left empty, the season's end is taken as one month after the monthly
    // reset: 1 January gives 1 February.
    chase->m_ResetDateTime = DateTime();
    CPlayer::m_ResetTimeMonthly = DateTime(2025, 1, 1);
    EXPECT_EQ(chase->ResetDateTime(), DateTime(2025, 2, 1));
}

}  // namespace
