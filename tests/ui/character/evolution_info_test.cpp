/*
 * Checks the rows that tell at which hero level each evolution step opens and what it grants, in
 * two stages. The first fixture loads small hand-made tables and looks at what BuildDataList makes
 * of them: the stat rows decide which steps a hero has, and the level table only adds the level
 * each step needs. The second fixture builds the window over the sample tables and checks how the
 * rows are drawn, read back through their visibility and text colour.
 */
#include "ui/character/evolution_info_popup.h"

#include "base/format.h"
#include "data/table_test.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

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
        // Listed out of step order, so the result has to be sorted by step. The row of step 4 has
        // its stat in the second place with the first left empty, and hero 8 has no record in the
        // hero table.
        LoadRows(TEMPLET_TYPE::CharacterEvolutionStatTemplet, R"(
            <Row ID="30" CharacterID="7" EvolutionLevel="3" RewardStatType_1="ST_HP" RewardValue_1="5"/>
            <Row ID="20" CharacterID="7" EvolutionLevel="2" RewardStatType_1="ST_ATK" RewardValue_1="3"/>
            <Row ID="50" CharacterID="7" EvolutionLevel="5"/>
            <Row ID="40" CharacterID="7" EvolutionLevel="4" RewardStatType_2="ST_DEF" RewardValue_2="1"/>
            <Row ID="60" CharacterID="8" EvolutionLevel="2" RewardStatType_1="ST_HP" RewardValue_1="9"/>)");
    }
};

TEST_F(EvolutionInfoTest, EachStepNeedsTheLevelOfItsElementAndGrade) {
    // Level 40 tells the two candidates for step 3 apart: the row for every grade asks for 40 and
    // would be reached, the three-star row asks for 45 and is not. Step 4 finds only a two-star
    // row and a water row, neither of which fits a three-star fire hero, so it needs 0.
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
    // A single stat gets no separator, even though the place before it is empty.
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

namespace evolution_panel {

constexpr int Kael = 2000001;

/// The panel inside the level-up window, over the sample game's five steps of Kael (levels 20, 40, 60, 80 and 100)
/// and its eight rows.
class EvolutionInfoPanel : public UITest {
protected:
    EvolutionInfoPanel() {
        m_Window = Instantiate("CUICharacterEnchant", CUIRoot::Instance()->RootRectTransform->GetNode());
        m_Panel = m_Window->GetComponentInChildren<CUICharacterLevelUpEvolutionInfoPopup>(true);
        CPlayer::CharacterInventory().RemoveAll();
    }
    ~EvolutionInfoPanel() override {
        CPlayer::CharacterInventory().RemoveAll();
        m_Window->Destroy();
    }

    Handle<Node> Row(int n) const { return m_Panel->GetNode()->FindByName(Format("Step{0}", n)); }
    Color LevelColour(int n) const { return Row(n)->FindByName("StepLevel")->GetComponent<Text>()->GetColor(); }

    Handle<Node> m_Window;
    Handle<CUICharacterLevelUpEvolutionInfoPopup> m_Panel;
};

TEST_F(EvolutionInfoPanel, ShowsOneRowPerStepAndDimsTheStepsNotReached) {
    const Color dim(190 / 255.0f, 190 / 255.0f, 190 / 255.0f, 1);
    struct Case {
        const char* what;
        int level;
        int reached;
    };
    const Case cases[] = {{"level 0 counts as 1", 0, 0}, {"level 1", 1, 0}, {"level 40", 40, 2}, {"level 100", 100, 5}};
    for (const Case& c : cases) {
        // Opened again without closing in between, so each case has to repaint the rows left by
        // the one before. Reaching a step includes its own level: at 40 the steps of 20 and 40
        // both count.
        m_Panel->Open(Kael, c.level);
        EXPECT_TRUE(m_Panel->GetNode()->IsActive()) << c.what;
        for (int n = 1; n <= 5; ++n) {
            EXPECT_TRUE(Row(n)->IsActive()) << c.what << ", row " << n;
            EXPECT_EQ(LevelColour(n), n <= c.reached ? Color::White : dim) << c.what << ", row " << n;
            EXPECT_EQ(Row(n)->FindByName("StepLine")->IsActive(), n < 5) << "only the last row has no line under it";
        }
        for (int n = 6; n <= 8; ++n) EXPECT_FALSE(Row(n)->IsActive()) << c.what << ": a row without a step hides";
    }
    m_Panel->OnClickClose();
    EXPECT_FALSE(m_Panel->GetNode()->IsActive());
}

TEST_F(EvolutionInfoPanel, TheHerosOwnLevelStandsInForNone) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 5, .ID = Kael, .Level = 45});
    const auto kael = CPlayer::CharacterInventory().GetCharacter(5);
    // Here 0 asks for the hero's own level, 45, which reaches step 2 (40) but not step 3 (60). The
    // form that takes a hero ID has no hero to ask and counts 0 as 1.
    m_Panel->Open(kael, 0);
    EXPECT_EQ(LevelColour(2), Color::White);
    EXPECT_NE(LevelColour(3), Color::White);
    m_Panel->Open(kael, 70);
    EXPECT_EQ(LevelColour(3), Color::White) << "a level given is used as it is";
    // Level 1 would dim row 3, so its staying white shows that the call left the rows of level 70
    // alone.
    m_Panel->Open(Shared<CCharacterData>(), 1);
    EXPECT_EQ(LevelColour(3), Color::White) << "no hero changes nothing";
}

}  // namespace evolution_panel
