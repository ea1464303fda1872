#include "ui/character/evolution_info_popup.h"

#include "data/table_test.h"

#include <gtest/gtest.h>

namespace {

struct EvolutionInfoTest : TableTest {
    EvolutionInfoTest() {
        LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="7" Element="CET_FIRE" BasicStar="3"/>)");
        // Step 3 has a row for every grade and a later one for three stars, which wins; step 5 has none.
        LoadRows(TEMPLET_TYPE::CharacterEvolutionTemplet, R"(
            <Row ID="1" Element="CET_FIRE" BasicStar="0" EvolutionLevel="2" RequireLevel="20"/>
            <Row ID="2" Element="CET_FIRE" BasicStar="0" EvolutionLevel="3" RequireLevel="40"/>
            <Row ID="3" Element="CET_FIRE" BasicStar="3" EvolutionLevel="3" RequireLevel="45"/>
            <Row ID="4" Element="CET_FIRE" BasicStar="2" EvolutionLevel="4" RequireLevel="10"/>
            <Row ID="5" Element="CET_WATER" BasicStar="0" EvolutionLevel="4" RequireLevel="10"/>)");
        LoadRows(TEMPLET_TYPE::CharacterEvolutionStatTemplet, R"(
            <Row ID="30" CharacterID="7" EvolutionLevel="3" RewardStatType_1="ST_HP" RewardValue_1="5"/>
            <Row ID="20" CharacterID="7" EvolutionLevel="2" RewardStatType_1="ST_ATK" RewardValue_1="3"/>
            <Row ID="50" CharacterID="7" EvolutionLevel="5"/>
            <Row ID="40" CharacterID="7" EvolutionLevel="4" RewardStatType_2="ST_DEF" RewardValue_2="1"/>
            <Row ID="60" CharacterID="8" EvolutionLevel="2" RewardStatType_1="ST_HP" RewardValue_1="9"/>)");
    }
};

TEST_F(EvolutionInfoTest, EachStepNeedsTheLevelOfItsElementAndGrade) {
    const auto rows = CUICharacterLevelUpEvolutionInfoPopup::BuildDataList(7, 40);
    ASSERT_EQ(rows.size(), 4u);
    // In the order of the steps; a step whose level the tables lack needs nothing, and one of another grade or
    // element does not count.
    const int required[] = {20, 45, 0, 0};
    const bool reached[] = {true, false, true, true};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].RequiredLevel, required[i]) << "row " << i;
        EXPECT_EQ(rows[i].IsActive, reached[i]) << "row " << i;
        EXPECT_FALSE(rows[i].RequiredLevelText.empty()) << "row " << i;
    }
    EXPECT_FALSE(rows[0].StatText.empty());
    EXPECT_TRUE(rows[3].StatText.empty()) << "a step that grants nothing names nothing";
    EXPECT_EQ(rows[2].StatText.find(" / "), std::string::npos);
}

TEST_F(EvolutionInfoTest, AHeroWithoutStepsOrRecordHasNoRows) {
    EXPECT_TRUE(CUICharacterLevelUpEvolutionInfoPopup::BuildDataList(9, 50).empty());
    // A stat row for a hero that the hero table lacks still shows, needing nothing.
    const auto rows = CUICharacterLevelUpEvolutionInfoPopup::BuildDataList(8, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].RequiredLevel, 0);
    EXPECT_TRUE(rows[0].IsActive);
}

}  // namespace
