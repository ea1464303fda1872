#include "ui/controls/developer_panels.h"

#include "battle/units/character_battle.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "player/characters/character_data.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace {

class FrameRate : public UITest {
protected:
    ~FrameRate() override { CFPSViewer::SetShowFPS(false); }
};

class StatViewer : public UITest {};

TEST(FrameRateColours, RedBelow25YellowBelow30GreenFromThere) {
    const Color red(1, 0, 0, 1), yellow(1, 235 / 255.0f, 4 / 255.0f, 1), green(0, 1, 0, 1);
    for (const auto& [rate, colour] : {std::pair(24.9f, red), {25.0f, yellow}, {29.99f, yellow}, {30.0f, green}})
        EXPECT_EQ(CFPSViewer::RateColor(rate), colour) << rate;
}

// The rate reads 0 until half a second has been counted, and is then the mean of the frames in it.
TEST_F(FrameRate, TheCounterShowsTheMeanRateOfEachHalfSecond) {
    CFPSViewer::SetShowFPS(true);
    ASSERT_TRUE(CFPSViewer::ShowFPS());
    const Handle<Text> label = CFPSViewer::Instance()->GetNode()->FindByName("Rate")->GetComponent<Text>();
    EXPECT_EQ(label->GetText(), "0.00");
    EXPECT_EQ(label->GetAlignment(), Alignment::UpperLeft);
    Step(40);
    EXPECT_EQ(label->GetText(), "60.00");
    EXPECT_EQ(label->GetColor(), CFPSViewer::RateColor(60));
}

// The stat viewer's row names the id and the stats in the order of `STAT_TYPE`, as far as it has columns, and shows a
// battle unit's values in the same columns; without a unit or its character it is hidden.
TEST_F(StatViewer, AStatRowFillsOnlyTheColumnsItHasAndHidesWithoutAUnit) {
    const Handle<Node> row = Template("StatRow.xml", R"(
<Row class="CUIStatViewerCell" name="StatRow">
  <Text repeat="5" class="CUIStatViewerItem" field="m_Items" name="Column{n}" m_Text="."/>
</Row>)")
                                 .Instantiate(CUIRoot::Instance()->RootRectTransform->GetNode());
    const Handle<CUIStatViewerCell> cell = row->GetComponent<CUIStatViewerCell>();
    const auto columns = [&] {
        std::vector<std::string> texts;
        for (int n = 1; n <= 5; ++n)
            texts.push_back(row->FindByName("Column" + std::to_string(n))->GetComponent<Text>()->GetText());
        return texts;
    };

    cell->SetStatMenuItem();
    EXPECT_THAT(columns(), testing::ElementsAre("ID", "HP", "WG", "Speed", "ATK"));
    EXPECT_TRUE(row->IsActive());

    const Handle<CCharacterBattle> unit = Node::Create("Unit")->AddComponent<CCharacterBattle>();
    cell->SetStatValueItem(unit.Get());
    EXPECT_FALSE(row->IsActive()) << "a unit without its character";
    unit->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = 5, .ID = 2000009, .Level = 10});
    cell->SetStatValueItem(unit.Get());
    ASSERT_TRUE(row->IsActive());
    const CCharacterData& hero = *unit->CharacterData;
    EXPECT_THAT(columns(), testing::ElementsAre("2000009", std::to_string(hero.MaxHP()), std::to_string(hero.MaxWG()),
                                                std::to_string(hero.Speed()), std::to_string(hero.Atk())));
    EXPECT_GT(hero.Atk(), 0);

    cell->SetStatValueItem(nullptr);
    EXPECT_FALSE(row->IsActive());
}

}  // namespace
