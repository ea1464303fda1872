/*
 * Checks the lookups of the event tables and of the event mini-game tables. Each test writes a few
 * rows inline, hands them to LoadRows for one table and then questions the singleton that serves
 * it, EventTables or EventGameTables. A Defaults element fills the columns that a row leaves out,
 * so a row spells out just what sets it apart. The cases turn on ties, borders and missing rows:
 * which of two matching rows wins, and whether a failed lookup gives nothing, a fallback value or
 * an exception.
 */
#include "data/events/event_tables.h"
#include "data/enums/dungeon_enums.h"
#include "data/events/event_game_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"

#include <stdexcept>

using EventTablesTest = TableTest;

TEST_F(EventTablesTest, ABuffForAllModesSparesTheIgnoredOnes) {
    LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Defaults IgnoreDungeonMode="DM_GOLD"/>
        <Row ID="1" DungeonMode="DM_ALL"/><Row ID="2" DungeonMode="DM_GOLD,DM_ALL"/><Row ID="3"/>)");
    for (const int id : {1, 2, 3}) {
        // DM_ALL opens row 1 to DM_EXP, but row 2, where it follows DM_GOLD in a list, stays shut
        // there. Row 3 names no mode and is enabled in neither check.
        EXPECT_EQ(EventTables::Instance().GetBuffSystemTemplet(id)->IsEnableDungeonMode(DUNGEON_MODE::DM_EXP), id == 1);
        // All three rows ignore DM_GOLD. That takes the mode from row 1, whose DM_ALL would cover
        // it, but not from row 2, which names it.
        EXPECT_EQ(EventTables::Instance().GetBuffSystemTemplet(id)->IsEnableDungeonMode(DUNGEON_MODE::DM_GOLD),
                  id == 2);
    }
}

TEST_F(EventTablesTest, DamagePicksTheLastChallengeLevelItReaches) {
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(<Row ID="40" GroupID="4"/>)");
    LoadRows(TEMPLET_TYPE::EventRankChallengeTemplet, R"(<Defaults GroupID="4"/>
        <Row ID="1" MinDamage="1000"/><Row ID="2" MinDamage="5000"/><Row ID="3" GroupID="5"/>)");
    // The lower bound is inclusive: 999 reaches no level, 4999 is still row 1 and 5000 is row 2.
    // Row 3 stands last but belongs to group 5.
    EXPECT_FALSE(EventTables::Instance().GetEventRankChallengeTempletByDamage(4, 999));
    EXPECT_EQ(EventTables::Instance().GetEventRankChallengeTempletByDamage(4, 4999)->ID, 1);
    // Event 40 leads to group 4 through its dungeon row; event 41 has no such row and so no group
    // to search.
    EXPECT_EQ(EventTables::Instance().GetEventRankChallengeTempletByDamageByEventID(40, 5000)->ID, 2);
    EXPECT_FALSE(EventTables::Instance().GetEventRankChallengeTempletByDamageByEventID(41, 5000));
}

TEST_F(EventTablesTest, HubEntriesAreFoundByKindAndValueAndNamedByTheirKey) {
    LoadRows(TEMPLET_TYPE::EventUITemplet, R"(<Defaults EventType="ET_MISSION"/>
        <Row ID="3" EventValue="2" EventNameID="EVENT_A"/><Row ID="1" EventValue="2"/><Row ID="2" EventValue="5"/>)");
    const auto entry = EventTables::Instance().GetEventUITemplet(EVENT_TYPE::ET_MISSION, 2);
    // Rows 3 and 1 both match; the first in file order wins, not the lowest ID.
    EXPECT_EQ(entry->ID, 3);
    EXPECT_EQ(entry->EventNameID(), "EVENT_A");
    EXPECT_FALSE(EventTables::Instance().GetEventUITemplet(EVENT_TYPE::ET_SHOP, 2));

    // A character id of 0 finds nothing, even a row that has it.
    LoadRows(TEMPLET_TYPE::EventRecruitTemplet, R"(<Defaults EventType="ET_ZIVODO"/>
        <Row ID="1" CharacterID="0"/><Row ID="2" CharacterID="7"/><Row ID="3" CharacterID="7" EventType="ET_FESTIVAL"/>)");
    EXPECT_FALSE(EventTables::Instance().GetEventDemiurgeCharacterTemplet(0, EVENT_TYPE::ET_ZIVODO));
    EXPECT_EQ(EventTables::Instance().GetEventDemiurgeCharacterTemplet(7, EVENT_TYPE::ET_ZIVODO)->ID, 2);
    EXPECT_FALSE(EventTables::Instance().GetEventDemiurgeCharacterTemplet(7, EVENT_TYPE::ET_RUREZI_SETTLEMENT));
}

TEST_F(EventTablesTest, FireworksReadTheirPointsAndEffects) {
    // Points are split at slashes: 7 has one coordinate and is dropped, while 3.5,4,x keeps its
    // first two parts and its x does no harm.
    LoadRows(TEMPLET_TYPE::EventFireWorksTemplet, R"(<Row ID="1" EventGameID="3" FireWorksPosition="1,2/7/3.5,4,x"/>)");
    EXPECT_EQ(EventGameTables::Instance().GetFireWorkdsTempletByEventGameID(3)->FireWorksPositionList,
              (std::vector<Vec2>{{1, 2}, {3.5f, 4}}));
    EXPECT_EQ(EventGameTables::Instance().GetFireWorkdsTempletByEventGameID(3)->FireWorksPosition(), "1,2/3.5,4");
    // Unlike a point with too few parts, a coordinate that is no number throws.
    EXPECT_THROW(CEventFireWorksTemplet().SetFireWorksPosition("1,y"), std::invalid_argument);

    using Names = std::pair<std::string, std::string>;
    LoadRows(TEMPLET_TYPE::EventFireWorksEffectTemplet, R"(
        <Row ID="1" UseItemEffect=" Bloom " SoundEffect=" Bang"/><Row ID="2" UseItemEffect="Bloom"/><Row ID="3"/>)");
    EXPECT_EQ(EventGameTables::Instance().GetFireWorkdsEffectName(1), Names("Bloom", "Bang"));
    EXPECT_EQ(EventGameTables::Instance().GetFireWorkdsEffectName(2), Names("Bloom", ""));
    EXPECT_EQ(EventGameTables::Instance().GetFireWorkdsEffectName(3), Names());
    // A missing row gives the same empty pair as row 3, which names no effect, so a caller can't
    // tell the two apart.
    EXPECT_EQ(EventGameTables::Instance().GetFireWorkdsEffectName(4), Names());
}

TEST_F(EventTablesTest, WheelSlotsComeInTheirOrderAndOnlyAnUpperCaseWinWins) {
    LoadRows(TEMPLET_TYPE::EventRouletteTemplet, R"(<Defaults RouletteGroupID="7"/>
        <Row ID="10" RouletteNumber="3"/><Row ID="11" RouletteNumber="1"/><Row ID="12" RouletteNumber="2"/>
        <Row ID="13" RouletteGroupID="8" RouletteNumber="0"/>)");
    const auto& tables = EventGameTables::Instance();
    // Sorted by RouletteNumber 1, 2, 3, which is neither the order of the IDs nor that of the
    // file.
    EXPECT_EQ(RowIDs(tables.GetEventRouletteTempletList(7)), (std::vector{11, 12, 10}));
    EXPECT_EQ(tables.GetRouletteNumber(10), 3);
    EXPECT_EQ(tables.GetRouletteNumber(99), -1);

    LoadRows(TEMPLET_TYPE::EventRPSTemplet, R"(<Row ID="1" RPSWinOrLose="WIN"/><Row ID="2" RPSWinOrLose="win"/>)");
    for (const auto& [id, won] : {std::pair{1, true}, {2, false}, {3, false}}) EXPECT_EQ(tables.GetRPSResult(id), won);
}

TEST_F(EventTablesTest, AGameOfLotsHasOneSetOfRulesAndItsRerollIsTheFirstMarked) {
    LoadRows(TEMPLET_TYPE::DrawLotsTemplet, R"(<Row ID="1" EventGameID="5"/><Row ID="2" EventGameID="6"/>
        <Row ID="3" EventGameID="6"/>)");
    const auto& tables = EventGameTables::Instance();
    EXPECT_EQ(tables.GetDrawLotTemplet(5)->ID, 1);
    EXPECT_FALSE(tables.GetDrawLotTemplet(4));
    // Two rows claim game 6. Loading them is accepted; it is the lookup that throws.
    EXPECT_THROW(tables.GetDrawLotTemplet(6), std::runtime_error);

    LoadRows(TEMPLET_TYPE::DrawLotsRewardTemplet, R"(<Defaults EventGameID="5"/><Row ID="1"/>
        <Row ID="2" Reroll="True"/><Row ID="3" Reroll="True"/><Row ID="4" EventGameID="6"/>)");
    EXPECT_EQ(tables.GetRerollDrawLotRewardTemplet(5)->ID, 2);
    // Reward 4 exists but belongs to game 6; the game and the ID must both match.
    EXPECT_FALSE(tables.GetDrawLotRewardTemplet(5, 4));
    EXPECT_EQ(tables.GetDrawLotRewardTemplet(6, 4)->ID, 4);
}
