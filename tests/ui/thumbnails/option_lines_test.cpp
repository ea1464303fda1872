/*
 * Fills the item option lines, gem slot lines and unique option blocks with known options and
 * checks the text, colour and visibility of their labels. The fixture instantiates a prefab under
 * the UI root, and each test then calls the component's setters and reads child nodes by name.
 * Many tests fill one line several times, so they also check that a setter clears what the
 * previous call left. Some load their own option rows first, and these must be in place before the
 * options are built from them. Expected words are English, which makes the current language a
 * state shared by the tests.
 */
#include "ui/thumbnails/option_lines.h"
#include "base/format.h"
#include "data/items/item_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "foundation/language.h"
#include "player/items/item.h"
#include "player/items/item_option.h"
#include "ui/display/stat_texts.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

#include <gmock/gmock.h>

namespace option_lines {

// Option ids. The first two raise the same stat, LargeAttack by more, so they can be compared with
// each other; Speed belongs to another stat and cannot be compared with them.
constexpr int SmallAttack = 2, LargeAttack = 3, Speed = 4;

class OptionLines : public UITest {
protected:
    // Creates the named prefab under the UI root, places it and runs a step before handing out its
    // component. T must be the component that sits on the prefab's top node.
    template <class T>
    Handle<T> NewLine(std::string_view name, Vec2 place = {0, 0}) {
        const Handle<Node> node = Instantiate(name, CUIRoot::Instance()->RootRectTransform->GetNode());
        node->GetRect()->SetAnchoredPosition(place);
        Step();
        return node->GetComponent<T>();
    }

    static Handle<Text> Label(Handle<Component> line, std::string_view name) {
        return line->GetNode()->FindByName(name)->GetComponent<Text>();
    }
    // Returns "(hidden)" for an inactive label, so that old text on a switched-off node is not
    // taken for something the player sees. Use Label directly to read the text of a hidden node.
    static std::string Shown(Handle<Component> line, std::string_view name) {
        const Handle<Text> text = Label(line, name);
        return text->GetNode()->IsActive() ? text->GetText() : "(hidden)";
    }
    static Shared<CItemOption> Option(int id) { return MakeShared<CItemOption>(id); }
};

TEST_F(OptionLines, AnOptionIsComparedWithTheSameStatOfAnotherItem) {
    const auto line = NewLine<CUIItemStatText>("CUIItemStatText");
    // The expected difference is formatted by the same helper and applying type as the option's
    // value, so the test does not depend on the amounts in the table. Large minus small is
    // positive; the sign is added in the expectations below.
    const std::string gap =
        CUtilUI::GetStatValue(STAT_TYPE::ST_ATK, Option(LargeAttack)->Templet->ApplyingType,
                              Option(LargeAttack)->OptionValue() - Option(SmallAttack)->OptionValue());
    // Speed comes first in the list but has a different stat, so it must be passed over and the
    // comparison made with SmallAttack.
    line->SetMainData(Option(LargeAttack), CUIItemStatText::Options{Option(Speed), Option(SmallAttack)});
    EXPECT_EQ(Shown(line, "m_SubValue"), "+" + gap);
    EXPECT_EQ(Label(line, "m_SubValue")->GetColor(), CUtilUI::EQUIPITEM_STAT_UP_COLOR);

    // With the two options exchanged, the same gap appears with a minus sign. The explicit white
    // is used in place of the colour that the line would choose.
    line->SetMainData(Option(SmallAttack), CUIItemStatText::Options{Option(LargeAttack)}, Color::White);
    EXPECT_EQ(Shown(line, "m_SubValue"), "-" + gap);
    EXPECT_EQ(Label(line, "m_SubValue")->GetColor(), Color::White);

    // An equal value and a list without the same stat both hide the comparison. The label was
    // showing a gap just before the first pass, so the setter has to switch it off itself.
    for (const auto& origins :
         {CUIItemStatText::Options{Option(LargeAttack)}, CUIItemStatText::Options{Option(Speed)}}) {
        line->SetMainData(Option(LargeAttack), origins);
        EXPECT_EQ(Shown(line, "m_SubValue"), "(hidden)");
    }
    line->SetMainData(Option(LargeAttack));
    EXPECT_EQ(Shown(line, "m_SubValue"), "(hidden)");
    EXPECT_EQ(Shown(line, "m_StatName"), "Attack");
}

TEST_F(OptionLines, ASubOptionShowsItsLevelInTheColourOfWhetherItWasRaised) {
    const auto line = NewLine<CUIItemStatText>("CUIItemStatText");
    // The level is stored from zero, so 2 is shown as 3. The trailing spaces are part of the
    // label's text.
    line->SetSubData(MakeShared<CItemSubOptionData>(SmallAttack, 2, 2));
    EXPECT_EQ(Shown(line, "m_StatLV"), "LV 3   ");
    EXPECT_EQ(Label(line, "m_StatLV")->GetColor(), CUtilUI::TEXT_ENABLE_COLOR);
    // The two numbers now differ, 2 against 3, which marks the option as raised and changes the
    // colour. With 2 and 2 the label had the ordinary enabled colour.
    line->SetSubData(MakeShared<CItemSubOptionData>(SmallAttack, 2, 3));
    EXPECT_EQ(Label(line, "m_StatLV")->GetColor(), CUtilUI::UNIQUE_OPTION_CHANGE_COLOR_DARK);

    // Without a new option to change to, the group of change objects is hidden; the call below
    // passes one and the group appears.
    line->SetChangeData(Option(SmallAttack), nullptr);
    EXPECT_FALSE(line->GetNode()->FindByName("m_ChangeObjs")->IsActive());
    line->SetChangeData(Option(SmallAttack), MakeShared<CItemMainOption>(LargeAttack, 0.f, 0.f));
    EXPECT_TRUE(line->GetNode()->FindByName("m_ChangeObjs")->IsActive());
}

TEST_F(OptionLines, ARandomMainOptionShowsTheIconOfEachCandidateAndHidesTheRest) {
    const auto line = NewLine<CUIItemStatText>("CUIItemStatText");
    const RowList<CItemOptionTemplet> choices = {Option(SmallAttack)->Templet, Option(LargeAttack)->Templet,
                                                 Option(Speed)->Templet};
    // An option built from a list of candidates has no single stat to name, so the icon group
    // takes the place of the stat name.
    line->SetMainData(MakeShared<CItemMainOption>(choices), std::nullopt);
    EXPECT_TRUE(line->GetNode()->FindByName("m_RandomOptionObj")->IsActive());
    EXPECT_FALSE(line->GetNode()->FindByName("m_StatName")->IsActive());
    std::string icons;
    for (const Handle<Node>& icon : line->GetNode()->FindByName("m_RandomOptionObj")->Children())
        icons += icon->IsActive() ? '*' : '.';
    // The group holds five icons. Three candidates light the first three, and the other two must
    // be switched off.
    EXPECT_EQ(icons, "***..");
}

TEST_F(OptionLines, AGemPlaceShowsItsGemItsOpeningOrItsLock) {
    const auto line = NewLine<CUIGemSlotStatText>("CUIGemSlotStatText");
    line->SetData(0, false, false);
    EXPECT_EQ(Shown(line, "m_TitleText"), "Empty gem slot");
    // A place with a gem is titled by the stat of the gem's option; id 0 means that no gem is set.
    line->SetData(Speed, false, false);
    EXPECT_EQ(Shown(line, "m_TitleText"), "Speed");
    line->SetData(0, true, false);
    EXPECT_TRUE(line->GetNode()->FindByName("m_LockIconObject")->IsActive());
    EXPECT_EQ(Shown(line, "m_EnchantActive"), "(hidden)");
    // Read through Label because the node is hidden here, and Shown would return "(hidden)"
    // although the text has been written.
    EXPECT_EQ(Label(line, "m_EnchantActive")->GetText(), "Opens at enchant +5");
}

// With TELVARAN_SHOTS set, leaves option lines in each of three languages to look at.
TEST_F(OptionLines, ASheetOfLinesInThreeLanguages) {
    const auto compared = NewLine<CUIItemStatText>("CUIItemStatText", {-240, 120});
    const auto sub = NewLine<CUIItemStatText>("CUIItemStatText", {-240, 60});
    const auto changed = NewLine<CUIItemStatText>("CUIItemStatText", {-240, 0});
    const auto gems = std::vector{NewLine<CUIGemSlotStatText>("CUIGemSlotStatText", {240, 120}),
                                  NewLine<CUIGemSlotStatText>("CUIGemSlotStatText", {240, 60}),
                                  NewLine<CUIGemSlotStatText>("CUIGemSlotStatText", {240, 0})};
    // The language has to change before the lines are filled, because the setters compose their
    // words when called. For that reason all six lines are filled again on each pass.
    for (const auto [language, shot] : {std::pair{COption::LANGUAGE_TYPE::ENGLISH, "shot option_lines_en.png"},
                                        {COption::LANGUAGE_TYPE::KOREAN, "shot option_lines_ko.png"},
                                        {COption::LANGUAGE_TYPE::FRENCH, "shot option_lines_fr.png"}}) {
        COption::SetLanguageType(language);
        Ui().ChangeLanguageText();
        compared->SetMainData(Option(LargeAttack), CUIItemStatText::Options{Option(SmallAttack)});
        sub->SetSubData(MakeShared<CItemSubOptionData>(SmallAttack, 1, 2));
        changed->SetChangeData(Option(SmallAttack), MakeShared<CItemMainOption>(LargeAttack, 0.f, 0.f));
        gems[0]->SetData(Speed, false, false);
        gems[1]->SetData(0, false, false);
        gems[2]->SetData(0, true, true);
        Step(2);
        Play({shot});
    }
    // The language is global and would outlive this test, while other tests compare English words.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
}

}  // namespace option_lines

namespace option_lines {

TEST_F(OptionLines, AnItemWithoutAUniqueOptionLeavesTheBlockAndShowsTheRelicNoteOnlyForRelics) {
    const auto block = NewLine<CUIItemUniqueOptionText>("CUIItemUniqueOptionText");
    const Handle<Text> name = Label(block, "m_UniqueOptionNameText");
    // A marker text: if it is still there after SetData, the name label was not written at all.
    name->SetText("before");
    block->SetData(MakeShared<CItem>(10203, 1));
    EXPECT_EQ(name->GetText(), "before");
    EXPECT_FALSE(block->GetNode()->FindByName("m_ItemOopartsDesc")->IsActive());
    EXPECT_FALSE(block->GetNode()->FindByName("m_EnchantUniqueOption")->IsActive());
}

TEST_F(OptionLines, AUniqueOptionThatRaisesAStatShowsItsLevelNameAndWords) {
    // The vanguard blade's edge raises attack by itself, with no buff behind it.
    const auto block = NewLine<CUIItemUniqueOptionText>("CUIItemUniqueOptionText");
    const auto blade = MakeShared<CItem>(7100231, 1);
    // The option is put on the item by hand, so the block has exactly one unique option at level 1
    // to show.
    blade->m_UniqueOptionList = {CItemSpecialOption::AtBuffLevel(7100221, 1)};
    block->SetData(blade);
    EXPECT_EQ(Shown(block, "m_UniqueOptionNameText"), "Lv. 1 Vanguard's Edge");
    EXPECT_EQ(Shown(block, "m_UniqueOptionDescText"), "Attack +12%");
}

}  // namespace option_lines

namespace option_lines {

TEST_F(OptionLines, ARelicShowsWhatItsNextEnchantAddsAndWhenItWakes) {
    // The star relic's second option (+3) is added to the first, which stays on the line.
    const auto block = NewLine<CUIItemUniqueOptionText>("CUIItemUniqueOptionText");
    const auto relic = MakeShared<CItem>(7300121, 1);
    relic->m_UniqueOptionList = {CItemSpecialOption::AtBuffLevel(7300401, 1)};
    // The second option opens at enchant 3. At enchant 1 its words follow a coloured line that
    // says when it opens; at 3 that line is gone and the level in the name rises from 1 to 3.
    const struct {
        uint8_t Enchant;
        const char* Name;
        const char* Enchantment;
    } cases[] = {
        {1, "Lv. 1 Star Shelter", "<color=#e8a111>Opens at enchant +3</color>\nDefence +20%"},
        {3, "Lv. 3 Star Shelter", "Defence +20%"},
    };
    for (const auto& each : cases) {
        // Only the enchant level changes between the cases. The option list still holds the level
        // 1 option, so the "Lv. 3" must be worked out from EnchantLevel when the block is filled.
        relic->EnchantLevel = each.Enchant;
        block->SetData(relic);
        // The cast to int makes a failure print the enchant level as a number; a uint8_t would be
        // streamed as a character.
        EXPECT_EQ(Shown(block, "m_UniqueOptionNameText"), each.Name) << int(each.Enchant);
        EXPECT_EQ(Shown(block, "m_EnchantUniqueOptionDescText"), each.Enchantment) << int(each.Enchant);
        EXPECT_TRUE(block->GetNode()->FindByName("m_EnchantUniqueOption")->IsActive());
        EXPECT_TRUE(block->GetNode()->FindByName("m_ItemOopartsDesc")->IsActive());
    }
}

TEST_F(OptionLines, ARandomOptionThatMayBeABuffShowsOnlyItsWordsAndALevelThatCannotGrowIsLeftEmpty) {
    // Row 90 is a buff without a stat. Row 91 starts at 5 and has 5 as its maximum, so it has no
    // room to gain levels.
    LoadRows(TEMPLET_TYPE::ItemOptionTemplet, R"(<Row ID="90" OptionType="IOT_BUFF" BuffID="1"/>
        <Row ID="91" OptionType="IOT_STAT" StatType="ST_ATK" ApplyingType="OAT_ADD" OptionValue="5" OptionMaxValue="5"/>)");
    const auto line = NewLine<CUIItemStatText>("CUIItemStatText");
    // One buff among the candidates is enough to give up the icons for the whole line, even though
    // option 91 has a stat. The words and a dash are shown instead.
    line->SetMainData(
        MakeShared<CItemMainOption>(RowList<CItemOptionTemplet>{Option(91)->Templet, Option(90)->Templet}));
    EXPECT_EQ(Shown(line, "m_StatName"), "Random option");
    EXPECT_EQ(Shown(line, "m_Value"), "-");
    EXPECT_FALSE(line->GetNode()->FindByName("m_RandomOptionObj")->IsActive());
    EXPECT_EQ(Shown(line, "m_SubValue"), "(hidden)");

    // Puts old text on the label first, so that the empty string below can only come from
    // SetSubData.
    Label(line, "m_StatLV")->SetText("LV 9   ");
    line->SetSubData(MakeShared<CItemSubOptionData>(91, 0, 2));
    EXPECT_EQ(Label(line, "m_StatLV")->GetText(), "");
}

TEST_F(OptionLines, ARelicWhoseNextOptionTakesTheFirstsPlaceShowsItOnceItsLevelIsReached) {
    // Loads one option group of four rows, with the second row's level as the parameter. That row
    // has no IsAdd and therefore replaces the first one when reached, instead of being added to
    // it. The rows at 11 and 12 stay above the relic's enchant level of 5 in both cases.
    const auto relicOptions = [](int nextLevel) {
        LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet,
                 Format(R"(<Defaults GroupID="7300401" OptionType="IOT_STAT" ApplyingType="OAT_RATE" StatType="ST_HP"
                              IconName="TI_Set_Warden"/>
                    <Row ID="7300401" Level="1" NameID="ITEM_SPECIAL_7300401" DescID="ITEM_SPECIAL_7300401_DESC"/>
                    <Row ID="7300403" Level="{0}" NameID="ITEM_SPECIAL_7300403" DescID="ITEM_SPECIAL_7300403_DESC"/>
                    <Row ID="7300407" Level="11" IsAdd="True" NameID="ITEM_SPECIAL_7300407"/>
                    <Row ID="7300410" Level="12" NameID="ITEM_SPECIAL_7300410"/>)",
                        nextLevel));
    };
    const auto block = NewLine<CUIItemUniqueOptionText>("CUIItemUniqueOptionText");
    const auto relic = MakeShared<CItem>(7300121, 1);
    relic->EnchantLevel = 5;

    // The relic's enchant of 5 just reaches the second row, which takes over the name and level.
    // Nothing is announced in the enchant block, although rows 11 and 12 are still ahead.
    relicOptions(5);
    relic->m_UniqueOptionList = {CItemSpecialOption::AtBuffLevel(7300401, 1)};
    block->SetData(relic);
    EXPECT_EQ(Shown(block, "m_UniqueOptionNameText"), "Lv. 5 Star Plating");
    EXPECT_FALSE(block->GetNode()->FindByName("m_EnchantUniqueOption")->IsActive());

    relicOptions(10);
    // The option is built again after the rows have been reloaded, so that it belongs to the rows
    // now in force.
    relic->m_UniqueOptionList = {CItemSpecialOption::AtBuffLevel(7300401, 1)};
    block->SetData(relic);
    EXPECT_EQ(Shown(block, "m_UniqueOptionNameText"), "Lv. 1 Star Shelter");
    EXPECT_TRUE(block->GetNode()->FindByName("m_EnchantUniqueOption")->IsActive());
    // Of the rows still out of reach, at 10, 11 and 12, the nearest is announced. Only the opening
    // line is compared; the words after it are left open.
    EXPECT_THAT(Shown(block, "m_EnchantUniqueOptionDescText"),
                testing::StartsWith("<color=#e8a111>Opens at enchant +10</color>\n"));
}

TEST_F(OptionLines, ASubOptionWithoutItsRecordShowsNoComparison) {
    const auto line = NewLine<CUIItemStatText>("CUIItemStatText");
    line->SetSubData(MakeShared<CItemSubOptionData>(SmallAttack, 1, 1), CUIItemStatText::Options{Option(LargeAttack)});
    // Makes sure that a comparison is visible first. Otherwise the last check would also pass on a
    // label that had never been shown.
    ASSERT_NE(Shown(line, "m_SubValue"), "(hidden)");
    // The id -1 has no option record, so there is no stat to compare and the comparison from the
    // previous call must be cleared.
    line->SetSubData(MakeShared<CItemSubOptionData>(-1, 1, 1));
    EXPECT_EQ(Shown(line, "m_SubValue"), "(hidden)");
}

}  // namespace option_lines
