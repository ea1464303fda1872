/*
 * Checks the lookups of the game mode tables (monad gate, remains, exploration and irregular) and
 * that the table registry covers the file types. The tests load a few XML rows, often in shuffled
 * order, and compare the ids or columns that the singletons return, so both the choice of rows and
 * their order are pinned. Some answers also depend on the player's server time or assets, which
 * are set just before the question. Others are joined across tables, such as routes through depths
 * or erosion buffs through the buff table, so the joined rows are loaded first.
 */
#include "data/battle/buff_records.h"
#include "data/loader/table_loader.h"
#include "data/loader/table_registry.h"
#include "data/modes/exploration_tables.h"
#include "data/modes/irregular_records.h"
#include "data/modes/irregular_tables.h"
#include "data/modes/monad_gate_records.h"
#include "data/modes/monad_gate_tables.h"
#include "data/modes/remains_records.h"
#include "data/modes/remains_tables.h"
#include "data/table_test.h"
#include "foundation/shop_checks.h"
#include "player/player.h"

namespace {

using ModeTablesTest = TableTest;

// The tables are loaded together because the lookups cross them: a stage list goes from a grade to
// its depths and on to their routes, and an artifact list goes from a region to its group and on
// to the artifacts.
TEST_F(ModeTablesTest, MonadGateOffersGradesAndArtifacts) {
    LoadRows(TEMPLET_TYPE::MonadGateDepthTemplet, R"(<Row ID="1" Grade="3" IsDepthAppear="True"/>
        <Row ID="2" Grade="1" IsDepthAppear="True"/> <Row ID="3" Grade="2"/> <Row ID="4" Grade="3"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateThemeTemplet, R"(<Row ID="5"/> <Row ID="2"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateRouteTemplet, R"(<Row ID="8" DepthID="1" UIRouteInfoIconColorHex="#FF0000,?"/>
        <Row ID="7" DepthID="1" RoutePositionStr="1,2"/> <Row ID="6" DepthID="3"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateArtifactRegionTemplet,
             R"(<Row ID="1" ArtifactGroupID="5"/> <Row ID="2" ArtifactGroupID="6"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateArtifactTemplet, R"(<Row ID="1" ArtifactRegionID="6" ArtifactGroupID="5"/>
                                                        <Row ID="2" ArtifactRegionID="5"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateNodeTemplet, R"(<Row ID="1" Row1="4" Row10="5"/>)");

    // Depths 3 and 4 lack IsDepthAppear and drop out, which leaves grades 3 and 1, handed back in
    // ascending order.
    EXPECT_EQ(ColumnOf(MonadGateTables::Instance().GetMonadGateDepthTempletList(0), &CMonadGateDepthTemplet::Grade),
              (std::vector{1, 3}));
    // Grade 3 leads to depth 1 and so to routes 8 and 7, returned with 7 first. Route 6 hangs on
    // depth 3, which is of grade 2.
    EXPECT_EQ(ColumnOf(MonadGateTables::Instance().GetMonadGateStageTempletList(0, 3), &CMonadGateRouteTemplet::ID),
              (std::vector{7, 8}));
    EXPECT_TRUE(MonadGateTables::Instance().GetMonadGateStageTempletList(0, 4).empty());
    // The season on offer is the last row, whatever its id; of two rows of one grade, the earlier counts.
    EXPECT_EQ(MonadGateTables::Instance().GetMonadGateThemeTemplet()->ID, 2);
    EXPECT_EQ(MonadGateTables::Instance().GetMonadGateDepthTemplet(0, 3)->ID, 1);
    const auto route = MonadGateTables::Instance().GetMonadGateRouteTemplet(8);
    // A colour that cannot be read becomes white and keeps its place, so later entries do not
    // shift.
    EXPECT_EQ(route->GetUIRouteInfoIconColorHexList(), (std::vector{Color::Red, Color::White}));
    // Equal addresses show that both calls return one stored list by reference, not a fresh copy.
    EXPECT_EQ(&route->GetUIRouteInfoIconColorHexList(), &route->GetUIRouteInfoIconColorHexList());
    EXPECT_EQ(ColumnOf(MonadGateTables::Instance().GetMonadGateArtifactEnumerable(0), &CMonadGateArtifactTemplet::ID),
              std::vector{2});
    // The argument is the id of a region row. Region 1 has group 5, and artifact 1 carries that
    // group; artifact 2 has 5 as its region id, which must not count.
    EXPECT_EQ(ColumnOf(MonadGateTables::Instance().GetMonadGateArtifactsByGroupIDList(1).value(),
                       &CMonadGateArtifactTemplet::ID),
              std::vector{1});
    // An unknown region gives no list at all, which a caller can tell from an empty one.
    EXPECT_EQ(MonadGateTables::Instance().GetMonadGateArtifactsByGroupIDList(9), std::nullopt);
    // Row1 to Row10 fill indices 0 to 9, and columns that are not written stay 0.
    EXPECT_EQ(MonadGateTables::Instance().GetMonadGateNodeTemplet(0, 0)->Rows,
              (std::array{4, 0, 0, 0, 0, 0, 0, 0, 0, 5}));

    // A theme's start and an event's lists read back as the table writes them.
    LoadRows(TEMPLET_TYPE::MonadGateThemeTemplet, R"(<Row ID="1" StartDate="2025-01-02 03:04:05"/>)");
    // The text form puts the month first: this is 2 January.
    EXPECT_EQ(MonadGateTables::Instance().GetMonadGateThemeTemplet()->StartDate(), "01/02/2025 03:04:05");
    LoadRows(TEMPLET_TYPE::MonadGateEventTemplet, R"(<Row ID="1" EventDescID2="A,B" MoveEventID="3,4"/>)");
    const auto event = MonadGateTables::Instance().m_dicMonadGateEventTemplet.Find(1);
    EXPECT_EQ(event->EventDescID2(), "A,B");
    EXPECT_EQ(event->MoveEventID(), "3,4");
    // A list column that was not written reads back as "0", not as empty text.
    EXPECT_EQ(event->JoinCharacterID(), "0");

    CMonadGateThemeRuleTemplet rule;
    rule.GaugeBuffTriggerList = {10, 50, 100};
    // The band is the index of the last trigger reached. 9 is below the first trigger, 99 has
    // passed 50 at index 1, and 100 meets its trigger exactly and already counts.
    EXPECT_FALSE(rule.GaugeBand(9));
    EXPECT_EQ(rule.GaugeBand(99), 1u);
    EXPECT_EQ(rule.GaugeBand(100), 2u);
}

TEST_F(ModeTablesTest, RemainsCellsAndSkipRewards) {
    LoadRows(TEMPLET_TYPE::RemainsNodeTemplet, R"(<Row ID="1" NodeType="NT_BATTLE" Value_0="7" Value_6="3,4"/>
        <Row ID="2" NodeType="NT_RARE_BOX" Value_0="8"/> <Row ID="3" NodeType="NT_BATTLE_BOSS" Value_0="7"/>
        <Row ID="4" NodeType="NT_BATTLE_NAMED" Value_0="5"/>)");
    LoadRows(TEMPLET_TYPE::SkipArtifactRewardTemplet,
             R"(<Row ID="1" Slot="3" ArtifactID="10"/> <Row ID="2" Slot="1" ArtifactID="11"/>)");

    const Row<CRemainsNodeTemplet> cell = RemainsTables::Instance().GetRemainsNodeTemplet(1);
    // One cell can be read both as the split texts and as numbers. A cell that is not written
    // gives an empty list, or 0 when a single number is asked for.
    EXPECT_EQ(cell->ValueList_6, (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(cell->GetValueList(6), (std::vector{3, 4}));
    EXPECT_TRUE(cell->GetValueList(7).empty());
    EXPECT_EQ(cell->GetIntValue_1(0), 0);
    // The three battle kinds give 7, 7 and 5, and the repeated 7 is listed once. The 8 belongs to
    // a box, not a battle.
    EXPECT_EQ(RemainsTables::Instance().GetPveRemainsBattleIds(0), (std::vector{7, 5}));
    // Rewards come in the order of their slots: slot 1 holds 11 and slot 3 holds 10.
    EXPECT_EQ(RemainsTables::Instance().GetPveRemainsSkipArtifactRewards(0), (std::vector{11, 10}));

    LoadRows(TEMPLET_TYPE::RemainsFloorTemplet, R"(<Defaults GroupID="4" GroupLevel="2" SelectRewardID="9"/>
        <Row ID="1" FloorType="FT_ONCE"/> <Row ID="2" FloorType="FT_LOOP"/>)");
    // Both floors match group 4 and level 2; the FT_LOOP row is returned, not the earlier FT_ONCE
    // row.
    EXPECT_EQ(RemainsTables::Instance().GetPveRemainsTemplet(4, 2)->ID, 2);
    EXPECT_EQ(RemainsTables::Instance().GetRemainsWeekReward(1), 9);
    // No row has the id 3, and the answer is 0 instead of a failure.
    EXPECT_EQ(RemainsTables::Instance().GetRemainsWeekReward(3), 0);
}

TEST_F(ModeTablesTest, PositionsAndRotationsAreRead) {
    LoadRows(TEMPLET_TYPE::ExplorationTemplet,
             R"(<Row ID="1" ExplorationSpotPositionStr="1,2/3.5,-4" ExplorationBossSpotPositionStr=""/>)");
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateNodeTemplet,
             R"(<Row ID="1" Rotation="1,2,3,4" Position="1.5, 2,-3"/> <Row ID="2" Rotation="1,2,3"/>)");

    const auto island = TableLoader::GetTemplet<CExplorationTemplet>(1);
    // A slash parts the points and a comma the coordinates of a point. The empty boss text must
    // give no entry at all, not one blank entry.
    EXPECT_EQ(island->ExplorationSpotPositionList, (std::vector<Vec2>{{1, 2}, {3.5f, -4}}));
    EXPECT_TRUE(island->ExplorationBossSpotPositionStrList.empty());
    // Written with w last, and kept as written.
    EXPECT_EQ(IrregularTables::Instance().GetInfiltrateNodeTemplet(1)->RotationQuaternion, Quat(4, 1, 2, 3));
    EXPECT_EQ(IrregularTables::Instance().GetInfiltrateNodeTemplet(2)->RotationQuaternion, Quat(0, 0, 0, 0))
        << "a short text leaves the rotation unset";
    // Position and Rotation are written anew from the parsed numbers, so the blank after the first
    // comma is gone, and the short rotation of node 2 shows zeros instead of its 1,2,3.
    EXPECT_EQ(IrregularTables::Instance().GetInfiltrateNodeTemplet(1)->Position(), "1.5,2,-3");
    EXPECT_EQ(IrregularTables::Instance().GetInfiltrateNodeTemplet(1)->Rotation(), "1,2,3,4");
    EXPECT_EQ(IrregularTables::Instance().GetInfiltrateNodeTemplet(2)->Rotation(), "0,0,0,0");
    // Node 2 is asked for its rotation twice above, but its short text is warned of once.
    EXPECT_EQ(CountWarnings("invalid values split count"), 1);
}

TEST_F(ModeTablesTest, RuinIslandWeatherAndOrders) {
    using enum CEnums::EXPLORATION_WEATHER_TYPE;
    LoadRows(TEMPLET_TYPE::ExplorationWeatherTemplet, R"(
        <Row ID="1" WeatherType="WT_SUNNY" ExplorationStageGroupID="1" Element="CET_FIRE"/>
        <Row ID="2" WeatherType="WT_SUNNY" ExplorationStageGroupID="2" Element="CET_WATER"/>)");
    EXPECT_EQ(ExplorationTables::Instance().GetExplorationWeatherTemplet(WT_SUNNY)->ID, 1);
    EXPECT_EQ(ExplorationTables::Instance().GetExplorationWeatherTemplet(WT_SUNNY, 2)->ID, 2);
    EXPECT_FALSE(ExplorationTables::Instance().GetExplorationWeatherTemplet(WT_DARK, 1));
    // The counter element comes from the loaded weather rows. Two rows are sunny, with fire and
    // water, and the first one gives the answer; a weather without a row gives CET_NONE.
    EXPECT_EQ(CUtils::ExplorationWeatherTypeToCounterElement(WT_SUNNY), CHARACTER_ELEMENT_TYPE::CET_FIRE);
    EXPECT_EQ(CUtils::ExplorationWeatherTypeToCounterElement(WT_DARK), CHARACTER_ELEMENT_TYPE::CET_NONE);

    // An order paid in crystals adds what the player lacks, when its price is asked for.
    LoadRows(TEMPLET_TYPE::TextItem, R"(<Row ID="ORDER_DESC" English="Faster by {0}"/>
                                          <Row ID="SYS_GEM_FREE_USE" English="{0} short"/>)");
    LoadRows(TEMPLET_TYPE::ExplorationOrderTemplet,
             R"(<Defaults DescID="ORDER_DESC" ExplorationOrderValue="5" OrderPrice="30"/>
        <Row ID="1" OrderPriceType="AT_CRYSTAL_FREE"/> <Row ID="2" OrderPriceType="AT_GOLD"/>)");
    const auto order = [](int id) { return TableLoader::GetTemplet<CExplorationOrderTemplet>(id); };
    // With no crystals in hand the whole price of 30 is lacking, so the added line says "30
    // short". Order 2 is paid in gold and gets no such line.
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, 0);
    EXPECT_EQ(order(1)->GetDesc(true), "Faster by 5\n30 short");
    EXPECT_EQ(order(1)->GetDesc(false), "Faster by 5");
    EXPECT_EQ(order(2)->GetDesc(true), "Faster by 5");
    EXPECT_EQ(order(1)->DescID(), "ORDER_DESC");
    EXPECT_EQ(order(1)->NameID(), "");
}

TEST_F(ModeTablesTest, ErosionBuffsGoBySideAndElement) {
    LoadRows(
        TEMPLET_TYPE::BuffTemplet,
        R"(<Row ID="1" BuffID="u" Level="1"/> <Row ID="2" BuffID="e" Level="1"/> <Row ID="3" BuffID="b" Level="1"/>)");
    LoadRows(TEMPLET_TYPE::IrregularInfiltrateNodeTemplet, R"(<Row ID="1" NodeAttribute="CET_FIRE"
        NodeErosionBuffUser="u" NodeErosionBuffEnemy="e" NodeErosionBuffBoss="b"/>)");
    // The default ignored element differs from the node's CET_FIRE, so nothing is held back unless
    // a test passes fire itself.
    const auto buffs = [&](ErosionTarget target, CHARACTER_ELEMENT_TYPE ignored = CHARACTER_ELEMENT_TYPE::CET_DARK) {
        return ColumnOf(
            IrregularTables::Instance().GetInfiltrateNodeTemplet(1)->GetBuffList(target, std::array{ignored}),
            &CBuffTemplet::ID);
    };

    EXPECT_EQ(buffs(ErosionTarget::Player), std::vector{1});
    EXPECT_EQ(buffs(ErosionTarget::Enemy), std::vector{2});
    // A boss gets its own buff first and then the one meant for enemies.
    EXPECT_EQ(buffs(ErosionTarget::Boss), (std::vector{3, 2}));
    EXPECT_TRUE(buffs(ErosionTarget::Boss, CHARACTER_ELEMENT_TYPE::CET_FIRE).empty());
    // The calls above add 1, 1, 2 and 0 buffs, which makes 4 warnings.
    EXPECT_EQ(CountWarnings("add buff id : "), 4) << "one for each buff added, none for an ignored element";
}

TEST_F(ModeTablesTest, ChaseCostsGradesAndTodaysBonus) {
    LoadRows(TEMPLET_TYPE::IrregularChaseTemplet,
             R"(<Row ID="1" MaxJoinCnt="2" OwnerStamina="0,10,20" JoinStamina="5"/>)");
    const Row<CIrregularChaseTemplet> chase = IrregularTables::Instance().GetIrregularChaseTemplet(1);
    EXPECT_EQ(chase->GetStaminaCost(true, 1), 10);
    EXPECT_EQ(chase->GetStaminaCost(false, 0), 5);
    // Count 2 is refused although OwnerStamina has a third entry, because MaxJoinCnt is 2. Count 1
    // is refused for a joiner because JoinStamina has a single entry. Both give 999 and log an
    // error.
    EXPECT_EQ(chase->GetStaminaCost(true, 2), 999);
    EXPECT_EQ(chase->GetStaminaCost(false, 1), 999);
    EXPECT_EQ(TakeError("Invalid PlayCount!! index="), 2);

    LoadRows(TEMPLET_TYPE::IrregularChaseExchangeTemplet,
             R"(<Row ID="1" Grade="3"/> <Row ID="2" Grade="3"/> <Row ID="3" Grade="1"/>)");
    // Rows 1 and 2 share the top grade 3, and the later one wins.
    EXPECT_EQ(IrregularTables::Instance().GetIrregularChaseExchangeTempletMaxGrade()->ID, 2);

    LoadRows(TEMPLET_TYPE::IrregularRewardBonusTemplet, R"(<Row ID="1" DayOfWeek="DOW_ALL"/>
        <Row ID="2" DayOfWeek="DOW_SUN" AssetType="Nonsense,AT_CRYSTAL_FREE"/>)");
    // 12 May 2030 is a Sunday, so the DOW_SUN row applies.
    CPlayer::SetServerTime(DateTime(2030, 5, 12));
    EXPECT_EQ(IrregularTables::Instance().GetCurrentEventBonus()->AssetTypeList,
              std::vector{ASSET_TYPE::AT_CRYSTAL_FREE});
    // The unknown name is dropped from the typed list but stays in the text list, so an index into
    // one does not fit the other: AT_CRYSTAL_FREE is at 0 in the first and at 1 here.
    EXPECT_EQ(IrregularTables::Instance().GetCurrentEventBonus()->AssetTypeStringList,
              (std::vector<std::string>{"Nonsense", "AT_CRYSTAL_FREE"}));
    CPlayer::SetServerTime(DateTime(2030, 5, 13));
    // On Monday nothing is found, so the DOW_ALL row does not stand in for a day without a row of
    // its own.
    EXPECT_FALSE(IrregularTables::Instance().GetCurrentEventBonus());
}

using TableRegistryCoverageTest = TableTest;

// Walks the enum itself, so a newly added file type fails here until a table is registered for it.
TEST_F(TableRegistryCoverageTest, EveryFileHasATable) {
    for (const TEMPLET_TYPE type : EnumValues<TEMPLET_TYPE>()) {
        const std::string name = EnumName(type);
        // None and the range markers name no file.
        if (type == TEMPLET_TYPE::None || name.ends_with("_BEGIN") || name.ends_with("_END")) continue;

        const bool isRetired =
            type == TEMPLET_TYPE::EventZivodoDemiurgeTemplet || type == TEMPLET_TYPE::ToolTipGroupTemplet2;
        // The comparison works both ways: a retired type that has a table fails as well.
        EXPECT_EQ(Tables.Registry().Find(type) == nullptr, isRetired) << name;
    }
}

}  // namespace
