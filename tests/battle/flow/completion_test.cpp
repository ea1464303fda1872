/*
 * Checks what a finished battle reports to the server and what it leaves behind on the client,
 * mode by mode. A test points the scene at a dungeon record, sets the counters that the report
 * reads from the scene and the battle manager, scripts the replies it needs and then calls Finish.
 * The checks read the recorded requests first and then the results kept in the scene, the player's
 * data or the preferences. Much of that data is reached through static accessors, so several tests
 * put back what they changed.
 */
#include "battle/flow/dungeon_scene.h"

#include "assets/content_test.h"
#include "battle/rules/battle_manager.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/templet_manager.h"
#include "engine/io/preferences.h"
#include "features/arena/pvp_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/data_manager.h"
#include "foundation/player_prefs.h"
#include "net/service_test.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/contents/adventure_license.h"
#include "player/contents/singularity.h"
#include "player/contents/world_boss.h"
#include "player/player.h"

namespace {

/// A finished battle of one mode, reported to a scripted service.
class CompletionTest : public WithService<ContentTest> {
protected:
    CompletionTest() {
        scene = Spawn<CDungeonScene>();
        manager = CBattleManager::Instance();
    }

    // Loads a one-row dungeon table under ID 500 and points the scene at that record. A failed
    // ASSERT_TRUE leaves only this helper, not the test that called it.
    void UseDungeon(std::string_view mode) {
        LoadRows(TEMPLET_TYPE::DungeonTemplet, fmt::format(R"(<Row ID="500" DungeonMode="{}"/>)", mode));
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(500);
        ASSERT_TRUE(scene->DungeonTemplet);
    }

    // Sets the result afresh on each call because completing a battle can rewrite
    // scene->FinishType: a lost guild raid battle comes back as CLEAR, an arena draw against the
    // computer as FAIL. The steps after the request let its scripted reply arrive, so callers can
    // check the effects at once.
    void Finish(FINISH_TYPE type) {
        scene->FinishType = type;
        scene->RequestDungeonComplete();
        Step(10);
    }

    Handle<CDungeonScene> scene;
    Handle<CBattleManager> manager;
};

}  // namespace

TEST_F(CompletionTest, AChaseReportsItsDamageAndOneWithoutDamageSendsNothing) {
    UseDungeon("DM_IRREGULAR_CHASE");
    // The scene keeps this count between the two calls to Finish, so the second battle reports
    // these 7 turns as its ClearTurn.
    scene->m_nUserTurnCount = 7;
    manager->BossTotalDamage = 0;
    Finish(FINISH_TYPE::FAIL);
    EXPECT_TRUE(Service.Paths().empty());

    Service.Answer("irregular/chase/complete", R"({"RewardList":[]})");
    manager->BossTotalDamage = 4200;
    Finish(FINISH_TYPE::CLEAR);
    const Json sent = Service.Last("irregular/chase/complete");
    ASSERT_FALSE(sent.IsNull());
    EXPECT_EQ(sent["TotalDamage"].AsInt64(), 4200);
    EXPECT_EQ(sent["ClearTurn"].AsInt64(), 7);
    EXPECT_EQ(sent["FinishType"].AsInt64(), int(FINISH_TYPE::CLEAR));
    // The damage that was sent is also remembered on the client, apart from the battle manager's
    // own total.
    EXPECT_EQ(CDataManager::IrregularData()->GetLastSendBossDamage(), 4200);
}

TEST_F(CompletionTest, ALostGuildRaidBattleIsSentAsClearedWithItsOwnFinishType) {
    UseDungeon("DM_GUILD_RAID_SUB_BOSS");
    manager->GuildRaidBossTotalDamage = -5;  // never below 0
    Service.Answer("guild/raid/sub/complete", R"({"TotalDamage":0})");
    Finish(FINISH_TYPE::FAIL);
    const Json sent = Service.Last("guild/raid/sub/complete");
    ASSERT_FALSE(sent.IsNull());
    // IsClear and FinishType disagree on purpose: the raid battle counts as completed, while the
    // second field still tells that it was lost.
    EXPECT_EQ(sent["IsClear"].AsInt64(), 1);
    EXPECT_EQ(sent["FinishType"].AsInt64(), int(FINISH_TYPE::FAIL));
    EXPECT_EQ(sent["TotalDamage"].AsInt64(), 0);
    EXPECT_EQ(sent["DungeonID"].AsInt64(), 500);
    EXPECT_EQ(scene->FinishType, FINISH_TYPE::CLEAR);  // the result window shows a finished battle
    // The raid has an endpoint of its own, and the general one must not receive the same battle a
    // second time.
    EXPECT_TRUE(Service.Requests("dungeon/complete").empty());
}

TEST_F(CompletionTest, TheSingularityReportsItsDeckByUnitIdAndKeepsTheRankRewards) {
    UseDungeon("DM_MONAD_BATTLE_2");
    auto deck = MakeShared<CCharacterDeck>();
    // A 0 keeps its place in the report instead of being dropped, and each number travels as a
    // string: {11, 0, 13, 0} becomes ["11","0","13","0"].
    deck->MemberList = {11, 0, 13, 0};
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Temp);
    CPlayer::Deck().SetSkillPracticeDeck(deck);
    manager->BossTotalDamage = 9000;
    scene->m_nUserTurnCount = 12;
    Service.Answer("singularity/finish", R"({"MyRanking":3,"UserSingularityInfo":{},"RewardList":[]})");
    Finish(FINISH_TYPE::CLEAR);

    const Json sent = Service.Last("singularity/finish");
    ASSERT_FALSE(sent.IsNull());
    EXPECT_EQ(sent["Deck"]["CharList"].ToString(), R"(["11","0","13","0"])");
    EXPECT_EQ(sent["TotalDamage"].AsInt64(), 9000);
    EXPECT_EQ(sent["ClearTurn"].AsInt64(), 12);
    // The damage stays in the player's singularity data after the request, where it can be read
    // without the battle manager.
    EXPECT_EQ(CPlayer::Singularity().m_nBossTempTotalDamage, 9000);
}

TEST_F(CompletionTest, TheMonadGateAndTheLobbyAreSettledWithoutARequest) {
    for (const char* mode : {"DM_MONAD_BATTLE_1", "DM_LOBBY"}) {
        UseDungeon(mode);
        Finish(FINISH_TYPE::CLEAR);
    }
    // No reply is scripted for either mode, and the paths are checked once after both battles, so
    // a request from either one would show here.
    EXPECT_TRUE(Service.Paths().empty());
}

TEST_F(CompletionTest, ARuinIslandBattleWithoutItsRecordReportsNothing) {
    UseDungeon("DM_EXPLORATION_NORMAL");
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    island->CurrentSelectedBattleID = 77;
    // The selected id 77 has no battle data behind it, so completion logs this error and ends
    // without a request. The expectation comes before Finish because the message is logged during
    // that call.
    ExpectError("Not found BattleData. id : 77");
    Finish(FINISH_TYPE::GIVE_UP);
    EXPECT_TRUE(Service.Paths().empty());
}

TEST_F(CompletionTest, AnEventSpotGivenUpGoesBackToItsActAndOneClearedMovesOn) {
    UseDungeon("DM_EXPLORATION_NORMAL");
    LoadRows(TEMPLET_TYPE::ExplorationStageTemplet, R"(<Row ID="31" SpotType="ST_EVENT" SpotValue="9"/>)");
    // Both events belong to act group 1 of event group 9, which the stage row names as its
    // SpotValue. From the battle 602 a clear takes the first id of the move list, 603 and not 604;
    // giving up returns to 601, the START event of the same act.
    LoadRows(TEMPLET_TYPE::ExplorationEventTemplet, R"(
        <Row ID="601" SpotEventGroupID="9" SpotEventActGroupID="1" EventType="START" MoveEventIDList="602"/>
        <Row ID="602" SpotEventGroupID="9" SpotEventActGroupID="1" EventType="BATTLE" MoveEventIDList="603,604"/>)");
    const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
    const auto spot = CRuinIslandSpotDataBuilder().SetExplorationStageTempletID(31).SetExplorationEventTempletID(602);
    island->SetRuinIslandBattleData({.ID = 5, .DungeonID = 500, .SpotData = spot.Build()});
    // The battle data is stored under ID 5 and found through the selected id, so the two numbers
    // have to match before the lookup below.
    island->CurrentSelectedBattleID = 5;
    // The pointer is taken before Finish and read after it, so the checks hold only while
    // completion changes this object in place and does not swap in a new one.
    const Shared<CRuinIslandBattleData> battle = island->GetCurrentRuinIslandBattleData();
    ASSERT_TRUE(battle && battle->SpotData);

    Finish(FINISH_TYPE::CLEAR);
    EXPECT_TRUE(battle->IsClear);
    EXPECT_EQ(battle->FinishType, int(FINISH_TYPE::CLEAR));
    EXPECT_EQ(battle->SpotData->m_ExlporationEventTempletID, 603);

    // Puts the battle back to its state before the clear, so that giving up also starts from event
    // 602 and not from 603.
    battle->IsClear = false;
    battle->SpotData->m_ExlporationEventTempletID = 602;
    Finish(FINISH_TYPE::GIVE_UP);
    EXPECT_FALSE(battle->IsClear);
    EXPECT_EQ(battle->SpotData->m_ExlporationEventTempletID, 601);
    EXPECT_TRUE(Service.Paths().empty());  // the island reports its spots later
}

TEST_F(CompletionTest, AnEventBossBelowTheCoinRateIsALossInBothFieldsEvenWhenTheBossFell) {
    UseDungeon("DM_EVENT_BOSS");
    Service.Answer("dungeon/complete", "{}");
    Finish(FINISH_TYPE::CLEAR);  // no open event boss: nothing was dealt, below the sample's rate of 100
    const Json sent = Service.Last("dungeon/complete");
    ASSERT_FALSE(sent.IsNull());
    EXPECT_EQ(sent["IsClear"].AsInt64(), 0);
    EXPECT_EQ(sent["FinishType"].AsInt64(), int(FINISH_TYPE::FAIL));
    EXPECT_EQ(sent["TotalDamage"].AsInt64(), 0);
    // Here the rate rule overrides the result itself, so the shown and the requested result both
    // turn to FAIL. A world boss battle differs: its FinishType changes while RequestFinishType
    // keeps the real outcome.
    EXPECT_EQ(scene->FinishType, FINISH_TYPE::FAIL);
    EXPECT_EQ(scene->RequestFinishType, FINISH_TYPE::FAIL);
}

TEST_F(CompletionTest, AStoryClearMarksTheStageItOpensOnTheDeviceAndARestartReportsNothing) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="500" DungeonMode="DM_NORMAL" NextOpenDungeonID="501"/>
        <Row ID="501" DungeonMode="DM_NORMAL"/>)");
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(500);
    // Cleared first, so that the 501 found later can only have been written by this clear.
    Preferences().SetInt("NewOpenedDungeonID", 0);
    Service.Answer("dungeon/complete", "{}");
    Finish(FINISH_TYPE::CLEAR);
    EXPECT_EQ(Service.Requests("dungeon/complete").size(), 1u);
    EXPECT_EQ(Preferences().GetInt("NewOpenedDungeonID"), 501);

    scene->IsRetry = true;
    Finish(FINISH_TYPE::CLEAR);
    // The count is still the 1 from the first clear: with IsRetry set, the second Finish adds no
    // request.
    EXPECT_EQ(Service.Requests("dungeon/complete").size(), 1u);
}

// A clear records the dungeon it opens under its mode's key; a dungeon already open counts as nothing new, which the
// side story leaves as it stood and the towers and the other challenges write as none.
TEST_F(CompletionTest, AClearRecordsTheDungeonItOpensUnderTheKeyOfItsMode) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
        <Row ID="600" DungeonMode="DM_SIDESTORY" NextOpenDungeonID="601"/><Row ID="601" DungeonMode="DM_SIDESTORY"/>
        <Row ID="610" DungeonMode="DM_TOWER" NextOpenDungeonID="611"/><Row ID="611" DungeonMode="DM_TOWER"/>
        <Row ID="620" DungeonMode="DM_GOLD"/><Row ID="621" DungeonMode="DM_GOLD"/>)");
    // The side story and the tower name the dungeon they open in NextOpenDungeonID, whereas the
    // gold dungeons find it as the next Level of their mode: 620 is level 1, so it opens 621 at
    // level 2. In all three lines the opened ID is one above the cleared one, which the check of
    // c.dungeon + 1 relies on.
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Row ID="1" DungeonMode="DM_TOWER" Level="2" DungeonID="611"/>
        <Row ID="2" DungeonMode="DM_GOLD" Level="1" DungeonID="620"/>
        <Row ID="3" DungeonMode="DM_GOLD" Level="2" DungeonID="621"/>)");
    Service.Answer("dungeon/complete", "{}");
    CPlayer::SetUserUID(42);  // the towers' and challenges' keys are the player's own
    // Picks the store that the key lives in: CPlayerPrefs for a key bound to the current user,
    // Preferences for one shared by the whole device.
    const auto stored = [](std::string_view key, bool perUser) {
        return perUser ? CPlayerPrefs::GetInt(key) : Preferences().GetInt(key);
    };
    struct Case {
        int dungeon;
        std::string_view key;
        bool perUser;
        // The stored value expected after the same dungeon is cleared a second time.
        int again;
    };
    for (const Case& c :
         {Case{600, "NewOpenedSideStoryID", false, 601}, Case{610, CPlayerPrefs::OPEN_NEW_TOWER, true, 0},
          Case{620, "NewOpenedPveDungeonID", true, 0}}) {
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(c.dungeon);
        Finish(FINISH_TYPE::CLEAR);
        EXPECT_EQ(stored(c.key, c.perUser), c.dungeon + 1) << c.key;
        // By now the next dungeon is open already. Dungeon 600 therefore keeps 601 from the first
        // clear, while 610 and 620 overwrite 611 and 621 with 0.
        Finish(FINISH_TYPE::CLEAR);
        EXPECT_EQ(stored(c.key, c.perUser), c.again) << c.key << ", cleared again";
    }
    CPlayer::SetUserUID(0);
}

// The top level of a line has none above it: its clear opens nothing, not even the line's first level.
TEST_F(CompletionTest, AClearOfALinesTopLevelOpensNothing) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet,
             R"(<Row ID="630" DungeonMode="DM_GOLD"/><Row ID="631" DungeonMode="DM_GOLD"/>)");
    LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(<Row ID="1" DungeonMode="DM_GOLD" Level="1" DungeonID="630"/>
        <Row ID="2" DungeonMode="DM_GOLD" Level="2" DungeonID="631"/>)");
    Service.Answer("dungeon/complete", "{}");
    CPlayer::SetUserUID(42);
    // Asks the manager directly for what follows the top level, before the finished battle asks
    // again. A search that wrapped round from level 2 to level 1 would give 630 a record, and the
    // last check would find it.
    CDungeonDataManager::Instance().SetDungeonNextData(631);
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(631);
    Finish(FINISH_TYPE::CLEAR);
    EXPECT_EQ(CPlayerPrefs::GetInt("NewOpenedPveDungeonID"), 0);
    EXPECT_FALSE(CDungeonDataManager::Instance().GetDungeonData(630));
    CPlayer::SetUserUID(0);
}

TEST_F(CompletionTest, AnArenaDrawIsReportedAsADrawAgainstAPlayerAndAsALossAgainstTheComputer) {
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));  // a Wednesday, outside the weekly settling of the seasons
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="500" DungeonMode="DM_NORMAL" DungeonPlayMode="DPM_PVP"/>)");
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(500);
    Service.Answer("pvp/finish", "{}");
    Service.Answer("pvp/finishArena", "{}");

    // The selected tab decides the endpoint and how a draw is read. On the player tab pvp/finish
    // gets DRAW and the scene keeps it; on the other tab pvp/finishArena gets LOSE and the scene
    // turns to FAIL.
    CPVPManager::SelectMatchTab = CPVPManager::PlayerTab;
    Finish(FINISH_TYPE::DRAW);
    EXPECT_EQ(Service.Last("pvp/finish")["BattleResultType"].AsInt64(), int(PVP_BATTLE_RESULT_TYPE::DRAW));
    EXPECT_EQ(scene->FinishType, FINISH_TYPE::DRAW);

    CPVPManager::SelectMatchTab = CPVPManager::NpcTab;
    Finish(FINISH_TYPE::DRAW);
    EXPECT_EQ(Service.Last("pvp/finishArena")["BattleResultType"].AsInt64(), int(PVP_BATTLE_RESULT_TYPE::LOSE));
    EXPECT_EQ(scene->FinishType, FINISH_TYPE::FAIL);
    EXPECT_TRUE(Service.Requests("dungeon/complete").empty());
    // The tab is a static member and would otherwise carry over into later tests.
    CPVPManager::SelectMatchTab = CPVPManager::PlayerTab;
}

TEST_F(CompletionTest, ALostWorldBossBattleIsSettledAsFinishedWithoutARequest) {
    UseDungeon("DM_WORLD_BOSS");
    manager->BossTotalDamage = 7000;
    scene->m_nBossTurnCount = 9;
    // The earlier best of 6000 lies below this battle's 7000, which is what makes it a new record.
    CPlayer::WorldBoss().ChallengeMaxDamage = 6000;
    Finish(FINISH_TYPE::FAIL);
    EXPECT_TRUE(Service.Paths().empty());
    EXPECT_EQ(scene->FinishType, FINISH_TYPE::CLEAR);
    // The real outcome survives here, although FinishType has been turned to CLEAR for the
    // battle's end.
    EXPECT_EQ(scene->RequestFinishType, FINISH_TYPE::FAIL);
    EXPECT_EQ(CPlayer::WorldBoss().m_nBossTempTotalDamage, 7000);
    EXPECT_EQ(CPlayer::WorldBoss().m_nClearTurn, 9);  // the boss's turns, not the player's
    EXPECT_TRUE(CPlayer::WorldBoss().m_bIsNewRecord);
    CPlayer::WorldBoss().ChallengeMaxDamage = 0;
}

// Wards and stimulants are spent by a won infiltration only; serums and sanctums never travel with the report.
TEST_F(CompletionTest, AnInfiltrationReportsItsSpentItemsOnlyWhenItIsWon) {
    UseDungeon("DM_IRREGULAR_INFILTRATE");
    CInfiltrate& board = CPlayer::Infiltrate();
    board.m_ItemDic.clear();
    // The zero count of 202 matters: the item is on the board but has nothing to spend, so it must
    // not be reported even after a win.
    for (const auto& [id, count] : {std::pair{201, 1}, {202, 0}, {301, 1}, {401, 3}, {501, 1}})
        board.m_ItemDic[id] = MakeShared<CInfiltrateItem>(id, count);
    scene->SatelliteDungeonData = MakeShared<CInfiltrateSatelliteDungeonData>();
    scene->SatelliteDungeonData->UseCount = 2;
    Service.Answer("dungeon/complete", "{}");

    Finish(FINISH_TYPE::FAIL);
    EXPECT_EQ(Service.Last("dungeon/complete")["UseItemList"].ToString(), "[]");
    EXPECT_FALSE(board.m_bClearDungeon);

    Finish(FINISH_TYPE::CLEAR);
    std::vector<std::pair<int64_t, int64_t>> sent;
    // The report is kept in a local because the loop walks an array inside it; looping over a
    // temporary's contents could outlive the temporary.
    const Json report = Service.Last("dungeon/complete");
    for (const Json& item : report["UseItemList"].AsArray())
        sent.emplace_back(item["ItemID"].AsInt64(), item["Quantity"].AsInt64());
    // 201 and 301 go out with their counts of 1, and the satellite dungeon's UseCount of 2 follows
    // as item 101. 202 is empty, and 401 and 501 are left out although the board holds them.
    EXPECT_EQ(sent, (std::vector<std::pair<int64_t, int64_t>>{{201, 1}, {301, 1}, {101, 2}}));
    EXPECT_TRUE(board.m_bClearDungeon);
    board.m_ItemDic.clear();
    board.m_bClearDungeon = false;
}

TEST_F(CompletionTest, AnAdventureLicenceBattleReportsTheBossHpLeftAndCountsAsFinished) {
    UseDungeon("DM_ADVENTURE_MISSION");
    Service.Answer("dungeon/complete", "{}");
    // A last value of -3 is sent as 0 and marks the licence's dungeon as cleared; 50 is sent
    // unchanged and does not. IsClear is 1 in both reports, so it tells nothing about the boss.
    for (const auto& [lastHP, sentHP, cleared] : {std::tuple{-3, 0, true}, {50, 50, false}}) {
        manager->BossLastHP = lastHP;
        Finish(FINISH_TYPE::FAIL);
        const Json sent = Service.Last("dungeon/complete");
        EXPECT_EQ(sent["RemainHP"].AsInt64(), sentHP);
        EXPECT_EQ(sent["IsClear"].AsInt64(), 1);
        EXPECT_EQ(sent["FinishType"].AsInt64(), int(FINISH_TYPE::FAIL));
        EXPECT_EQ(CPlayer::AdventureLicense().m_bDungeonClear, cleared);
    }
}

// A piece dungeon reports the pieces chosen for it; a choice of no rare piece at all travels as an empty list.
TEST_F(CompletionTest, APieceDungeonReportsItsChosenPiecesAndNoRareChoiceAsAnEmptyList) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="500" DungeonMode="DM_CHAR_PIECE" PieceBonusID="999999"/>)");
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(500);
    Service.Answer("dungeon/complete", "{}");
    Finish(FINISH_TYPE::FAIL);
    EXPECT_EQ(Service.Last("dungeon/complete")["MainPieceRewardSelectList"].ToString(), "[]");
    EXPECT_EQ(Service.Last("dungeon/complete")["SubPieceRewardSelectID"].AsInt64(), 0);

    // The choice is saved under the dungeon's ID, which is how the report for dungeon 500 finds
    // it. These ids travel as JSON numbers, unlike the deck of the singularity.
    CDungeonDataManager::SavePieceDungeonSelectData(500, {31, 32}, 7);
    Finish(FINISH_TYPE::FAIL);
    EXPECT_EQ(Service.Last("dungeon/complete")["MainPieceRewardSelectList"].ToString(), "[31,32]");
    EXPECT_EQ(Service.Last("dungeon/complete")["SubPieceRewardSelectID"].AsInt64(), 7);
}
