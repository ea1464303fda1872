/*
 * Checks the chase data and the infiltrate board by giving them records and answers and reading
 * back what they sort, count or offer. The fixture sets the player's UID, the server time and one
 * chase group with two grades. Records go in by direct setters, by a request sent with a ready
 * answer, or by the refresh routine running against scripted service answers. Bosses and chase
 * records meet by boss UID, and the board's rates and buffs depend on the selected node, its links
 * and the items held or placed, so the tests select a node before they read them.
 */
#include "data/battle/buff_records.h"
#include "data/modes/irregular_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_data.h"
#include "features/irregular/irregular_messages.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "net/service_test.h"

namespace {

struct IrregularTest : WithService<TableTest> {
    IrregularTest() {
        // The player is 7, so a boss with owner 7 is the player's own and one with owner 8 is
        // somebody else's.
        CPlayer::SetUserUID(7);
        CPlayer::SetServerTime(Now);
        LoadRows(TEMPLET_TYPE::IrregularChaseTemplet, R"(
            <Row ID="1" GroupID="1" DungeonDifficult="1" MaxJoinUser="3" BossHP="900"/>
            <Row ID="2" GroupID="1" DungeonDifficult="2" MaxJoinUser="3" BossHP="900"/>)");
    }

    // A boss of group 1 and grade 1. Its expiry counts from Now: hoursLeft 0 makes one that runs
    // out at this very moment and -1 one already gone. With MaxJoinUser at 3 in the table, three
    // attackers make it full.
    WSChaseBossData Boss(int uid, int owner, int hp = 100, int hoursLeft = 1, uint8_t attackers = 0) const {
        return {std::to_string(uid), 1, 1, std::to_string(owner), 0, attackers, hp, Now.AddHours(hoursLeft), 0, {}};
    }

    // The player's own record of a chase, tied to a boss by its UID; gaveUp marks one the player
    // has left.
    static WSChaseData Joined(int uid, bool gaveUp = false) { return {std::to_string(uid), 1, 1, 0, gaveUp}; }

    // Keeps the order of the board, so comparisons with it also check the sorting.
    static std::vector<int64_t> UIDs(const CIrregularData::BoardList& board) {
        std::vector<int64_t> uids;
        for (const auto& boss : board) uids.push_back(boss->BossUID);
        return uids;
    }

    const DateTime Now{2030, 3, 30, 12};
    Handle<CIrregularData> Chase = CDataManager::IrregularData();
};

}  // namespace

TEST_F(IrregularTest, BossesAreSortedIntoInProgressAndOpen) {
    Chase->SetChaseDatas({Joined(1), Joined(4, true), Joined(5)}, {},
                         {Boss(1, 8), Boss(2, 7), Boss(3, 7, 0), Boss(4, 8)});
    // Boss 3 arrives again, now alive with 100 HP. The first record, at 0 HP, still decides: it
    // shows up neither in progress nor among the open ones.
    Chase->SetChaseBossDatas({Boss(1, 8), Boss(3, 7), Boss(5, 8), Boss(6, 8), Boss(7, 8, 9, 0), Boss(8, 8, 9, 1, 3)});
    // The player's own boss 2 comes first, then the joined 1 and 5. Boss 4 was given up and boss 3
    // is dead.
    EXPECT_EQ(UIDs(Chase->GetChaseInProgress(1)), (std::vector<int64_t>{2, 1, 5}));
    // Of the bosses the player has not joined, 7 has just expired and 8 has 3 of 3 attackers,
    // which leaves 6.
    EXPECT_EQ(UIDs(Chase->GetChaseInOpen(1)), std::vector<int64_t>{6});
    EXPECT_TRUE(Chase->GetChaseInProgress(2).empty());
}

TEST_F(IrregularTest, TheRefreshEndsFinishedChasesOnceAndOpensTheNextGrade) {
    CWebRES_IrregularInfo info;
    info.ChaseInfo = {Joined(101), Joined(103), Joined(104, true), Joined(105), Joined(106, true)};
    // 101 and 103 are dead, 104 has expired alive after being given up, 105 is still running, and
    // 106 was given up and is dead.
    info.ChaseProgressBossList = {Boss(101, 7, 0), Boss(103, 7, 0), Boss(104, 8, 5, -1), Boss(105, 7), Boss(106, 8, 0)};
    Service.Answer("irregular/info", ToJson(info));
    Service.Answer("irregular/chase/log", R"({"ChaseLogList":[{"BossUID":"101"}]})");
    Service.Answer("irregular/chase/boss/end", R"({"ChaseLogList":[{"BossUID":"101"}],
        "ChaseGradeList":[{"GroupID":1,"Grade":1,"Clear":1}]})");
    // An ID that is not a number is dropped without harm to the others: 102 is sent below, the
    // junk is not.
    Chase->AddEndedBoss({"102", "junk"});

    ASSERT_TRUE(RunToEnd(Chase->RequestIrregularInfo()));
    // Each due boss is named once, by where it was found: 101 in the answered log, 102 in the
    // ended set, 103 and 104 among the player's chases. 101 is dead in the chases too but is not
    // repeated. 105 still runs, and 106 is not sent.
    EXPECT_EQ(Service.Last("irregular/chase/boss/end")["ClientVar"].AsString(), "CLu101EBu102TLe103g104");
    EXPECT_TRUE(Chase->GetAllRewardableChase().empty());
    // The ending's answer marks grade 1 as cleared, which opens grade 2.
    EXPECT_EQ(Chase->GetMaxGrade(1), 2);

    // Clearing grade 2 as well does not open a third: group 1 has rows for two grades, and the
    // maximum stops there.
    Chase->SetChaseGrades({{1, 2, 1, 0}});
    EXPECT_EQ(Chase->GetMaxGrade(1), 2);
}

// A chase whose boss runs out this very moment is no longer in progress and is due for ending; with nothing waiting,
// ended or due, the refresh asks twice and sends no ending.
TEST_F(IrregularTest, AChaseEndsTheMomentItsBossRunsOutAndANothingDueRefreshAsksTwice) {
    Chase->SetChaseDatas({Joined(9)}, {}, {Boss(9, 7, 100, 0)});
    EXPECT_TRUE(Chase->GetChaseInProgress(1).empty());
    EXPECT_EQ(Chase->GetAllRewardableChase(), std::vector<std::string>{"9"});

    Service.Answer("irregular/info", "{}");
    Service.Answer("irregular/chase/log", "{}");
    ASSERT_TRUE(RunToEnd(Chase->RequestIrregularInfo()));
    // Boss 9 was due a moment ago. An info answer that no longer brings it leaves nothing to end,
    // so no third request is sent.
    EXPECT_EQ(Service.Paths(), (std::vector<std::string>{"irregular/info", "irregular/chase/log"}));
    // The three section marks are written even when no ID stands between them.
    EXPECT_EQ(Chase->m_endBossDebugStr, "CLEBTL");
}

// A boss that the server reports gone is set aside at once only when the player never fought it: a fought one waits
// for the refresh to end it, so that its result can still be collected.
TEST_F(IrregularTest, AGoneBossIsSetAsideOnlyWhenThePlayerNeverFoughtIt) {
    // Boss 2 has a chase record, which makes it fought; boss 1 has none. Neither has a boss
    // record.
    Chase->SetChaseDatas({Joined(2)}, {}, {});
    Chase->m_CurrentBossUID = 1;
    Chase->AddEndedBossCurrent();
    EXPECT_TRUE(Chase->m_HashSetEndedBoss.contains(1));
    Chase->m_CurrentBossUID = 2;
    Chase->AddEndedBossCurrent();
    EXPECT_FALSE(Chase->m_HashSetEndedBoss.contains(2));
    EXPECT_EQ(Chase->GetAllRewardableChase(), std::vector<std::string>{}) << "its boss is not known yet";
}

// A battle's answer reports its plays to the missions, a sweep as many as it swept; one without its reward list still
// takes the chase record but reports nothing.
TEST_F(IrregularTest, AChaseAnswerReportsItsPlaysOnlyWithItsRewardList) {
    using enum MISSION_CATEGORY_TYPE;
    LoadRows(TEMPLET_TYPE::ExpAccountTemplet, R"(<Row ID="1"/>)");
    LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="1" ContentTaskType="CTT_IRREGULAR_CHASE_BATTLE_PLAY"/>)");
    // The mission row points at the content task by ID, and its goal of 99 lies far above the 6
    // plays counted here, so the task does not reach its end on the way.
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Row ID="1" TaskGroupID="1" TaskGroupRank="1" Value="99"
        ContentTaskID="1" MissionCategoryType="MCT_ACHIEVE"/>)");
    CContentTaskManager::Instance().Initialize();
    ASSERT_TRUE(Send(CWebREQ_MissionInfo(), R"({"TaskList":[{"Type":3,"TaskGroupID":1,"TaskRank":1}]})"));
    // Reads the count afresh at each call. It dereferences the task without a check, so the
    // mission answer above has to have been applied first, hence the ASSERT around it.
    const auto plays = [] { return CMissionManager::Instance().GetMissionTaskData(MCT_ACHIEVE, 1)->CurrentValue; };

    CWebREQ_IrregularChaseSweep sweep;
    sweep.BossUID = 9;
    sweep.Count = 5;
    ASSERT_TRUE(Send(sweep, R"({"ChaseInfo":{"BossUID":"9","PlayCount":5},"RewardList":[{"RewardType":0}]})"));
    EXPECT_EQ(plays(), 5);
    // A list that is present but empty is enough for the play to count, and a finished battle
    // counts one: 5 + 1 = 6.
    ASSERT_TRUE(Send(CWebREQ_IrregularChaseComplete(), R"({"RewardList":[]})"));
    EXPECT_EQ(plays(), 6) << "a list without its total still counts the battle";
    ASSERT_TRUE(Send(CWebREQ_IrregularChaseComplete(), R"({"ChaseInfo":{"BossUID":"9","PlayCount":7}})"));
    EXPECT_EQ(plays(), 6);
    // The record's play count replaces the stored one: 5 from the sweep and 7 from this answer
    // give 7, not 12.
    EXPECT_EQ(Chase->GetPlayCount(9), 7);
}

TEST_F(IrregularTest, TheHubDotReturnsForTheLastTwoDays) {
    CPlayer::m_ResetTimeMonthly = DateTime(2030, 3, 1);
    // The last look was at 23:00 on the 29th, an hour before the 30th begins; a look at noon on
    // the 30th, taken next, puts the dot out.
    Chase->SetShowDatemTime(DateTime(2030, 3, 29, 23));
    EXPECT_TRUE(Chase->HasViewReddot());
    Chase->SetShowDatemTime(Now);
    // Initialising again must not lose the last look, or the dot would come back without reason.
    Chase->Initialize();
    EXPECT_FALSE(Chase->HasViewReddot());
    // The look at 12:00 now lies an hour before the monthly reset at 13:00, and by the next day
    // the dot is back.
    CPlayer::m_ResetTimeMonthly = DateTime(2030, 3, 30, 13);
    CPlayer::SetServerTime(Now.AddDays(1));
    EXPECT_TRUE(Chase->HasViewReddot());
}

// A reward needs its points; the special one needs the bought pass too, and none is given twice.
TEST_F(IrregularTest, APointRewardIsReadyWithItsPointsAndTheSpecialOneWithThePass) {
    LoadRows(TEMPLET_TYPE::IrregularChaseExchangeTemplet, R"(
        <Defaults AssetType="AT_GOLD" NeedPoint="10"/>
        <Row ID="1" RewardType="Normal"/><Row ID="2" RewardType="Special"/><Row ID="3" RewardType="Repeat" NeedPoint="11"/>)");
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 10);
    // With 10 points row 1 is ready, row 2 lacks the pass and row 3 lacks one point of its 11.
    EXPECT_EQ(Chase->GetAllRewardablePointExchange(), std::vector<int>{1}) << "no pass was bought";
    // True with one of three rewards ready: it asks whether there is anything to collect, not
    // whether the whole list can be.
    EXPECT_TRUE(Chase->IsRewardablePointExchangeAll());

    EXPECT_TRUE(Chase->SetRewaredExchangedList(std::vector<int>{1}));
    EXPECT_FALSE(Chase->IsRewardablePointExchange(1));
    EXPECT_FALSE(Chase->IsRewardablePointExchangeAll());
    EXPECT_FALSE(Chase->SetRewaredExchangedList(std::nullopt));
    EXPECT_TRUE(Chase->IsRewardedPointExchange(1)) << "a missing list keeps the one held";
}

TEST_F(IrregularTest, LinksAndSanctumsShapeTheBattleAtANode) {
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateFloorTemplet, R"(<Row ID="1" ClearFloorNodeID="1"/>)");
    // The rates are chosen so that a node counted by mistake shows in the sum. Seen from node 1,
    // node 2 lies a level lower, node 3 on the same level, and node 4 lower but cleared.
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateNodeTemplet, R"(
        <Row ID="1" AreaID="2" LinkNodeList="2,3,4" NodeLinkedLevel="2" NodeAttribute="CET_FIRE" NodeErosionRate="100"
             SpawnAdvantageRate_Atk="50" NodeErosionBuffDesc="own" PriorClearNodeList="4"/>
        <Row ID="2" AreaID="2" NodeLinkedLevel="1" NodeAttribute="CET_WATER" NodeErosionRate="20"
             SpawnAdvantageRate_Atk="5" NodeErosionBuffDesc="lower"/>
        <Row ID="3" NodeLinkedLevel="2" NodeErosionRate="400" SpawnAdvantageRate_Atk="1" NodeErosionBuffDesc="level"/>
        <Row ID="4" NodeLinkedLevel="1" NodeErosionRate="800" SpawnAdvantageRate_Atk="800" SanctumAreaIDList="2,3"/>)");
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateItemTemplet, R"(
        <Row ID="7" ItemType="IIT_SANCTUM" ItemElement="CET_FIRE" SantumRemoveErosion="30" SpawnAdvantageRate_Atk="10"/>
        <Row ID="8" ItemType="IIT_IMMUNE_ELEMENT" ItemElement="CET_FIRE"/>
        <Row ID="9" ItemType="IIT_IMMUNE_ELEMENT" ItemElement="CET_WATER"/>)");
    // Node 4 is cleared and holds the fire sanctum, item 7, which serves areas 2 and 3 and so
    // covers node 1. The player also holds item 8, the fire immunity.
    ASSERT_TRUE(Send(CWebREQ_IrregularInfo(), R"({"InfiltrateInfo":{"GroupLevel":1,"FloorID":1},
        "InfiltrateNodeList":[{"NodeID":4,"InfiltrateItemID":7}],"InfiltrateItemList":[{"ItemID":8,"Quantity":1}]})"));

    CInfiltrate& board = CPlayer::Infiltrate();
    board.m_SelectNodeTemplet = IrregularTables::Instance().GetInfiltrateNodeTemplet(1);
    // Open because node 4, the one it requires, is cleared.
    EXPECT_TRUE(board.IsOpenNode(*board.m_SelectNodeTemplet));
    // Node 3's 400 is out, being on the same level, and so is the cleared node 4's 800. The fire
    // immunity does not take off node 1's own 100; it works on buffs, not on the rate.
    EXPECT_EQ(board.GetNodeErosionRate(1), 100 + 20 - 30);
    EXPECT_EQ(board.GetNodeErosionRate(2), 20 - 30) << "the selected node's element is relieved, below zero too";
    // Links are picked differently here: node 3 counts with its 1 although it is not lower, while
    // the cleared node 4 is still left out. The sum is 46.
    EXPECT_EQ(board.GetSpawnAdventageRates()[0], 50 + 5 + 1 - 10);
    // Two rows: node 2's live one first, then node 1's own, cancelled by item 8 but still listed.
    // Node 3 gets none, as its level is not lower.
    const auto rows = board.GetBattleNodeBuffUIDataList(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].m_ElementType, CHARACTER_ELEMENT_TYPE::CET_WATER);
    EXPECT_TRUE(rows[1].m_bCanceled);

    // The new immunity takes the place of item 8's, so water stands alone and fire is no longer
    // cancelled. Deleting item 9 afterwards does not bring the fire one back.
    board.BuyItem({uint8_t(INFILTRATE_ITEM_TYPE::IIT_IMMUNE_ELEMENT), 0, 9, 1});
    EXPECT_EQ(board.m_IgnoreBuffElementList, std::vector{CHARACTER_ELEMENT_TYPE::CET_WATER});
    board.DeleteItem({{"", 9, 1}});
    EXPECT_TRUE(board.m_IgnoreBuffElementList.empty());
    EXPECT_TRUE(board.GetSlotItems().empty());

    EXPECT_FALSE(board.IsClearFloor());
    // The floor is clear once its ClearFloorNodeID is, and that is node 1, the selected one.
    board.ClearSelectedNode();
    EXPECT_TRUE(board.IsClearFloor());
}

// A battle at a node takes the node's erosion buffs unless its element is cancelled, those of uncleared links below
// it only, the held items' and every sanctum's of the area; a boss takes the boss buffs before the enemy ones.
TEST_F(IrregularTest, EachSideOfANodesBattleTakesTheErosionAimedAtIt) {
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(
        <Defaults Level="1"/>
        <Row ID="1" BuffID="own"/><Row ID="2" BuffID="low"/><Row ID="3" BuffID="low_foe"/><Row ID="4" BuffID="low_boss"/>
        <Row ID="5" BuffID="same"/><Row ID="6" BuffID="cleared"/><Row ID="7" BuffID="shrine"/><Row ID="8" BuffID="8"/>)");
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="IRREGULAR_HUNTER_ID" ValueString="5"/>
        <Row ID="IRREGULAR_HUNTER_BUFF_ID" ValueString="8"/>)");
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateFloorTemplet, R"(<Row ID="1" ClearFloorNodeID="1"/>)");
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateNodeTemplet, R"(
        <Row ID="1" AreaID="2" LinkNodeList="2,3,4" NodeLinkedLevel="2" NodeAttribute="CET_FIRE"
             NodeErosionBuffUser="own" NodeErosionBuffEnemy="own"/>
        <Row ID="2" NodeLinkedLevel="1" NodeAttribute="CET_WATER" NodeErosionBuffUser="low"
             NodeErosionBuffEnemy="low_foe" NodeErosionBuffBoss="low_boss"/>
        <Row ID="3" NodeLinkedLevel="2" NodeErosionBuffUser="same"/>
        <Row ID="4" NodeLinkedLevel="1" NodeErosionBuffUser="cleared" SanctumAreaIDList="2"/>)");
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateItemTemplet, R"(
        <Row ID="7" ItemType="IIT_SANCTUM" ItemElement="CET_FIRE" SantumRemoveErosion="30"
             NodeErosionBuffUser="shrine" NodeErosionBuffBoss="shrine"/>
        <Row ID="8" ItemType="IIT_IMMUNE_ELEMENT" ItemElement="CET_FIRE"/>)");
    ASSERT_TRUE(Send(CWebREQ_IrregularInfo(), R"({"InfiltrateInfo":{"GroupLevel":1,"FloorID":1},
        "InfiltrateNodeList":[{"NodeID":4,"InfiltrateItemID":7}]})"));
    CInfiltrate& board = CPlayer::Infiltrate();
    board.m_SelectNodeTemplet = IrregularTables::Instance().GetInfiltrateNodeTemplet(1);
    // Returns buff IDs in the order the board gives them. The default character 7 is not the
    // configured hunter 5, so the hunters' buff stays out unless a call asks for 5.
    const auto names = [&](ErosionTarget target, int characterID = 7) {
        std::vector<std::string> ids;
        for (const auto buff : board.GetSelectedNodeBuffs(target, characterID)) ids.push_back(buff->BuffID);
        return ids;
    };
    using Names = std::vector<std::string>;
    // Node 1's own buff, then that of the lower link 2, then the sanctum's. "same" is missing
    // because node 3 is not lower, and "cleared" because node 4 is done.
    EXPECT_EQ(names(ErosionTarget::Player), (Names{"own", "low", "shrine"}));
    // The sanctum names buffs for the player's side and for the boss but none for ordinary
    // enemies.
    EXPECT_EQ(names(ErosionTarget::Enemy), (Names{"own", "low_foe"}));
    // Node 1 names no boss buff, so its enemy one stands alone; node 2 has both, and the boss one
    // goes first.
    EXPECT_EQ(names(ErosionTarget::Boss), (Names{"own", "low_boss", "low_foe", "shrine"}));
    // A hunter of the player's team takes the hunters' buff after the items' and before the sanctums'; the same
    // character among the enemies does not.
    EXPECT_EQ(names(ErosionTarget::Player, 5), (Names{"own", "low", "8", "shrine"}));
    EXPECT_EQ(names(ErosionTarget::Enemy, 5), (Names{"own", "low_foe"}));

    board.BuyItem({uint8_t(INFILTRATE_ITEM_TYPE::IIT_IMMUNE_ELEMENT), 0, 8, 1});
    // The water link's buff stays, and so does the sanctum's, although item 7 is of the fire
    // element too: the immunity works on the node's own buff.
    EXPECT_EQ(names(ErosionTarget::Player), (Names{"low", "shrine"})) << "the held item cancels the fire node's own";
}

namespace {

// The tutorial boss is made afresh from its chase row whatever the board holds under its UID; an open range outside
// the three known ones reads as its placeholder literals.
TEST_F(IrregularTest, TheTutorialBossIsAlwaysFreshAndAnUnknownOpenRangeReadsAsItsLiterals) {
    // Owner, HP and visibility all differ from what a fresh boss gets, so any value taken over
    // from the board would show below.
    WSChaseBossData stale = Boss(0, 8, 5);
    stale.BossUID = std::to_string(CIrregularData::m_BossTutorialUID);
    stale.Visible = 2;
    Chase->SetChaseBossData(stale);
    const auto tutorial = Chase->GetChaseBossData(CIrregularData::m_BossTutorialUID);
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->BossHP, 900);
    EXPECT_EQ(tutorial->Visible, 0);
    EXPECT_EQ(tutorial->UserUID, "7");
    // The expiry counts from the current server time, one second short of twelve hours; the stale
    // record's single hour is not used.
    EXPECT_EQ(tutorial->ExpiryDate, Now + TimeSpan(11, 59, 59));

    WSChaseBossData odd = Boss(31, 8);
    // For a value it does not know the model hands back fixed texts, so a caller still gets
    // something to show.
    odd.Visible = 3;
    Chase->SetChaseBossData(odd);
    EXPECT_EQ(Chase->GetOpenLevelString(31), "#공개 범위");
    EXPECT_EQ(Chase->GetOpenConditionString(31), "#오픈조건");
    Chase->SetChaseBossDatas({});
}

}  // namespace

// The answers change what their request named, whatever the answer itself repeats of it.
TEST_F(IrregularTest, TheAnswersApplyWhatTheirRequestNamed) {
    CInfiltrate& board = CPlayer::Infiltrate();
    board.m_ItemDic.clear();
    // Held with a count of 0, so the visit below takes it under zero. Item 42 is left out to try
    // one the player does not have.
    board.m_ItemDic[41] = MakeShared<CInfiltrateItem>(41, 0);
    for (const int placed : {41, 42}) {
        CWebREQ_IrregularInfiltrateGetNode visit;
        visit.NodeID = 3;
        visit.InfiltrateItemID = placed;
        // The answer repeats neither the node nor the item, and its empty reward list is enough
        // for the placing to be applied.
        ASSERT_TRUE(Send(visit, R"({"RewardList":[]})"));
    }
    EXPECT_EQ(board.m_ItemDic.at(41)->m_nCount, -1) << "a sanctum placed is taken off its count, even at none";
    EXPECT_FALSE(board.m_ItemDic.contains(42)) << "one the player does not hold is not made";
    CWebREQ_IrregularInfiltrateGetNode bare;
    bare.InfiltrateItemID = 41;
    ASSERT_TRUE(Send(bare, "{}"));
    EXPECT_EQ(board.m_ItemDic.at(41)->m_nCount, -1) << "an answer without its reward list takes nothing";

    CWebREQ_IrregularChaseExchange exchange;
    exchange.ExchangeIDList = {5, 6};
    // The answer is empty, so 5 and 6 can only come from the request. Unlike the node visit above,
    // this one needs no list in its answer to take effect.
    ASSERT_TRUE(Send(exchange, "{}"));
    EXPECT_TRUE(Chase->IsRewardedPointExchange(5));
    EXPECT_TRUE(Chase->IsRewardedPointExchange(6));

    CWebREQ_IrregularChaseBossEnd end;
    end.BossUIDList = {"70", "71"};
    // The answered log is empty too, yet both bosses named in the request join the ended set.
    ASSERT_TRUE(Send(end, R"({"ChaseLogList":[]})"));
    EXPECT_TRUE(Chase->m_HashSetEndedBoss.contains(70));
    EXPECT_TRUE(Chase->m_HashSetEndedBoss.contains(71));
}
