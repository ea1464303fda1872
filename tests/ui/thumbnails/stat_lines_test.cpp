/*
 * Drives two kinds of line in a running UI: a character's stat line, and an item's singularity
 * line with the popup that it opens. A test instantiates a template under the root, fills the
 * component through its setters and reads back the texts of child nodes found by name. Expected
 * stat values go through the same GetFinalStat and GetStatValue calls as the screen's figures, so
 * changed balance tables need no new numbers here, while wording, colour tags and arrows are
 * literals. Characters and items live in global player inventories, so leftovers of one test could
 * reach the next unless they are removed.
 */
#include "ui/thumbnails/stat_lines.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/template/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/language.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/stat_texts.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/singularity/singularity_options.h"
#include "ui/ui_test.h"

namespace {

constexpr int LineHero = 2000001;
constexpr int Relic = 10203;
constexpr int Weapon = 10201;

class StatLines : public UITest {
protected:
    // The tests reuse UIDs such as 1 and 2 for different levels, so the global character inventory
    // has to start empty in each of them.
    StatLines() { CPlayer::CharacterInventory().RemoveAll(); }

    // The name picks the template and T the component on its root node, so the two must match. The
    // step runs after the node is placed and before a test touches the component.
    template <class T>
    Handle<T> NewLine(std::string_view name, Vec2 place = {0, 0}) {
        const Handle<Node> node = Instantiate(name, CUIRoot::Instance()->RootRectTransform->GetNode());
        node->GetRect()->SetAnchoredPosition(place);
        Step();
        return node->GetComponent<T>();
    }

    // The character is created in the player's own inventory, not as a loose object, so equipment
    // can later be tied to it by UID. Two heroes in one test need different UIDs.
    static Shared<CCharacterData> Hero(int64_t uid, int level) {
        return CPlayer::CharacterInventory().CreateCharacter(
            CharacterSetup{.UID = uid, .ID = LineHero, .Level = level});
    }

    // A hidden text reads as "(hidden)", which keeps it apart from a visible text that is empty.
    // Hidden parents count too, because the whole tree above the node is asked. The name must
    // exist under the line, as the node is used unchecked.
    static std::string TextOf(Handle<Component> line, std::string_view name) {
        const Handle<Node> node = line->GetNode()->FindByName(name);
        return node->IsActiveInTree() ? node->GetComponent<Text>()->GetText() : "(hidden)";
    }
};

TEST_F(StatLines, AStatShowsItsValueAndWhatItWillBe) {
    const auto line = NewLine<CUICharacterStatText>("CUICharacterStatText");
    const Shared<CCharacterData> hero = Hero(1, 1), grown = Hero(2, 30);

    // Without a stat the line stays as the template left it.
    line->SetStat(hero, grown, true);
    EXPECT_EQ(TextOf(line, "m_InfoText"), "");

    // Naming the stat here also sets it for later calls: the overload without a stat draws the one
    // that the line already holds.
    line->SetStat(STAT_TYPE::ST_ATK, hero, grown, true);
    const int attack = hero->GetFinalStat(STAT_TYPE::ST_ATK);
    EXPECT_EQ(TextOf(line, "m_TitleText"), "Attack");
    EXPECT_EQ(TextOf(line, "m_InfoText"),
              CUtilUI::GetStatValue(STAT_TYPE::ST_ATK, OPTION_APPLYING_TYPE::OAT_NONE, attack));
    EXPECT_EQ(TextOf(line, "m_ResultText"), CUtilUI::GetStatValue(STAT_TYPE::ST_ATK, OPTION_APPLYING_TYPE::OAT_NONE,
                                                                  grown->GetFinalStat(STAT_TYPE::ST_ATK)));
    // With no second character there is no value to preview, so the result node is hidden and not
    // just emptied.
    line->SetStat(hero, nullptr, false);
    EXPECT_EQ(TextOf(line, "m_ResultText"), "(hidden)");
    EXPECT_EQ(TextOf(line, "m_InfoAddText"), "(hidden)");

    // Plain numbers take the place of characters here. A second number of 0 hides the result,
    // while 1300 brings it back, and both numbers get thousands separators.
    line->SetTextStat(30, 0);
    EXPECT_EQ(TextOf(line, "m_InfoText"), "30");
    EXPECT_EQ(TextOf(line, "m_ResultText"), "(hidden)");
    line->SetTextStat(1200, 1300);
    EXPECT_EQ(TextOf(line, "m_InfoText"), "1,200");
    EXPECT_EQ(TextOf(line, "m_ResultText"), "1,300");
}

// What the hero's equipment adds stands in brackets after the value, only where the screen asks for it and only when
// the equipment adds something.
TEST_F(StatLines, TheEquipmentsShareShowsInBracketsOnlyWhenAskedAndSomethingIsAdded) {
    // Any item left over for UID 7 would spoil the first check, which needs a hero who wears
    // nothing.
    CPlayer::ItemInventory().RemoveAll();
    const auto line = NewLine<CUICharacterStatText>("CUICharacterStatText");
    const Shared<CCharacterData> hero = Hero(7, 30);
    line->SetStat(STAT_TYPE::ST_ATK, hero, nullptr, true);
    EXPECT_EQ(TextOf(line, "m_InfoAddText"), "(hidden)") << "nothing worn adds nothing";

    // The item has to be in the inventory before SetEquip can name it by its UID, 501; the 7 is
    // the hero created above.
    CPlayer::ItemInventory().CreateItem(
        {.ItemUID = 501, .CharUID = 7, .ItemID = Weapon, .Quantity = 1, .OptionList = {7300001}}, false);
    CPlayer::ItemInventory().SetEquip(7, 501);
    // The second half of the pair is the part that equipment adds. It has to be above zero, or the
    // brackets would rightly stay hidden and the next check would prove nothing.
    const int added = hero->GetFinalStatAndIncrementValue(STAT_TYPE::ST_ATK).second;
    ASSERT_GT(added, 0);
    line->SetStat(hero, nullptr, true);
    EXPECT_EQ(TextOf(line, "m_InfoAddText"),
              "(+" + CUtilUI::GetStatValue(STAT_TYPE::ST_ATK, OPTION_APPLYING_TYPE::OAT_NONE, added) + ")");
    // Hero and weapon are unchanged and only the flag differs, so the flag alone hides the
    // brackets.
    line->SetStat(hero, nullptr, false);
    EXPECT_EQ(TextOf(line, "m_InfoAddText"), "(hidden)");
    CPlayer::ItemInventory().RemoveAll();
}

// The critical rate reads red at its cap of 1000, and only the critical rate does.
TEST_F(StatLines, OnlyACriticalRateAtItsCapIsRed) {
    // Equal minimum and maximum pin a stat to one number. The first row gives attack the same 1000
    // as the critical rate, so a line that coloured by the number alone would fail; the second row
    // lies one below the cap.
    LoadRows(TEMPLET_TYPE::CharacterTemplet,
             R"(<Row ID="990001" CriticalRate_Min="1000" CriticalRate_Max="1000" Atk_Min="1000" Atk_Max="1000"/>
                <Row ID="990002" CriticalRate_Min="999" CriticalRate_Max="999"/>)");
    const auto make = [](int64_t uid, int id) {
        return CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = uid, .ID = id, .Level = 1});
    };
    const Shared<CCharacterData> atCap = make(11, 990001), below = make(12, 990002);
    // Confirms that the rows really yield 1000 and 999 before any colour is judged by them.
    ASSERT_EQ(atCap->GetFinalStat(STAT_TYPE::ST_CRITICAL_RATE), 1000);
    ASSERT_EQ(below->GetFinalStat(STAT_TYPE::ST_CRITICAL_RATE), 999);
    const auto line = NewLine<CUICharacterStatText>("CUICharacterStatText");
    const std::tuple<STAT_TYPE, Shared<CCharacterData>, bool> cases[] = {
        {STAT_TYPE::ST_CRITICAL_RATE, atCap, true},
        {STAT_TYPE::ST_CRITICAL_RATE, below, false},
        {STAT_TYPE::ST_ATK, atCap, false},
    };
    // One line serves all cases and the red one comes first, so a colour tag left over from it
    // would show in the next.
    for (const auto& [stat, hero, red] : cases) {
        line->SetStat(stat, hero, nullptr, false);
        const std::string plain = CUtilUI::GetStatValue(stat, OPTION_APPLYING_TYPE::OAT_NONE, hero->GetFinalStat(stat));
        EXPECT_EQ(TextOf(line, "m_InfoText"), red ? "<color=#ec4b4d>" + plain + "</color>" : plain)
            << EnumName(stat) << " " << hero->ID();
    }
}

TEST_F(StatLines, ACappedPreviewTintsTheTitleAndTheTemplateColourComesBack) {
    const auto line = NewLine<CUICharacterStatText>("CUICharacterStatText");
    const Handle<Text> title = line->GetNode()->FindByName("m_TitleText")->GetComponent<Text>();
    const Color templateColour = title->GetColor();
    // If the template already had the tint, the later check that its colour returns could not
    // fail.
    ASSERT_NE(templateColour, CUtilUI::HexToColor(0xFFA49CFF));
    const Shared<CCharacterData> capped = Hero(1, 30), plain = Hero(2, 30);
    // The cap lies one below what the stat already is, so it just bites: a final attack of 500
    // would be capped at 499.
    capped->SetPreviewStatCap({{STAT_TYPE::ST_ATK, capped->GetFinalStat(STAT_TYPE::ST_ATK) - 1}});

    // The first fill is the capped one, yet the colour kept for later is still the template's.
    line->SetStat(STAT_TYPE::ST_ATK, capped, nullptr, false);
    EXPECT_EQ(title->GetColor(), CUtilUI::HexToColor(0xFFA49CFF));
    // The uncapped hero is drawn by the same line, which must put back the colour it kept before
    // the first tint.
    line->SetStat(plain, nullptr, false);
    EXPECT_EQ(title->GetColor(), templateColour);
    line->SetEquipManageStat(capped, nullptr);
    EXPECT_EQ(title->GetColor(), CUtilUI::HexToColor(0xFFA49CFF));
}

TEST_F(StatLines, AComparedStatSaysHowFarItLiesAboveOrBelow) {
    const auto line = NewLine<CUICharacterStatText>("CUICharacterStatText");
    // SetEquipManageStat takes no stat, so the line is told beforehand which one to compare.
    line->m_eType = STAT_TYPE::ST_HP;
    const Shared<CCharacterData> weak = Hero(1, 1), strong = Hero(2, 30);
    const auto value = [](const Shared<CCharacterData>& hero) {
        return CUtilUI::GetStatValue(STAT_TYPE::ST_HP, OPTION_APPLYING_TYPE::OAT_NONE,
                                     hero->GetFinalStat(STAT_TYPE::ST_HP));
    };
    // The difference is taken on the raw stats and formatted afterwards. It is the same positive
    // number both ways: with 900 against 400, the strong side reads ▲500 and the weak side ▼500.
    const std::string gap =
        CUtilUI::GetStatValue(STAT_TYPE::ST_HP, OPTION_APPLYING_TYPE::OAT_NONE,
                              strong->GetFinalStat(STAT_TYPE::ST_HP) - weak->GetFinalStat(STAT_TYPE::ST_HP));
    line->SetEquipManageStat(strong, weak);
    EXPECT_EQ(TextOf(line, "m_InfoText"), "<color=#6495ed>" + value(strong) + "(▲" + gap + ")</color>");
    line->SetEquipManageStat(weak, strong);
    EXPECT_EQ(TextOf(line, "m_InfoText"), "<color=#fa5a2c>" + value(weak) + "(▼" + gap + ")</color>");
    // A character compared with itself has no gap, so the value stands without colour, arrow or
    // brackets.
    line->SetEquipManageStat(weak, weak);
    EXPECT_EQ(TextOf(line, "m_InfoText"), value(weak));
    EXPECT_EQ(TextOf(line, "m_ResultText"), "(hidden)");
}

TEST_F(StatLines, TheSingularityLineHidesUntilTheItemHasAStepAndThenHints) {
    const auto line = NewLine<CUISingularityStatText>("CUISingularityStatText");
    const auto item = MakeShared<CItem>(Relic, 1);
    line->SetData(item);
    EXPECT_FALSE(line->GetNode()->IsActive());
    // The item is handed over again after the change, so it is the second SetData that brings the
    // line back.
    item->SingularityStep = 1;
    line->SetData(item);
    EXPECT_TRUE(line->GetNode()->IsActive());
    EXPECT_EQ(TextOf(line, "m_StatDesc"), "<color=#0BABF5>Raise its singularity to awaken a special option.</color>");
}

TEST_F(StatLines, TheSingularityLineOpensTheOptionsOfItsKindWithTheFirstRowsDescription) {
    const auto line = NewLine<CUISingularityStatText>("CUISingularityStatText");
    const auto weapon = MakeShared<CItem>(7500001, 1);
    weapon->SingularityStep = 1;
    line->SetData(weapon);
    // The popup is reached as a player would reach it, by a click on the line, and gets two steps
    // before its texts are read.
    line->OnClickMaxEnchantOption();
    Step(2);
    const auto popup = CUIManager::Instance().GetUI<CUISingularityOptionInfo>();
    ASSERT_TRUE(popup->IsOpen);
    // The kind's name runs straight into the title's wording, which brings its own space.
    EXPECT_EQ(TextOf(popup, "OptionTitle"), "Weapon singularity options");
    EXPECT_EQ(TextOf(popup, "NowOption"), "Current option: Empty");
    const Handle<Node> first = Node::FindAnywhere("CUISingularityOptionInfo/OptionList/Effect");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetComponent<Text>()->GetText(), "Critical damage up");
    EXPECT_TRUE(Node::FindAnywhere("CUISingularityOptionInfo/Description"));
    Play({"shot singularity_options.png"});

    // A kind without rows gives the description's room to the list, and the room does not add up over openings.
    const Handle<Node> listNode = Node::FindAnywhere("CUISingularityOptionInfo/OptionList");
    ASSERT_TRUE(listNode);
    // The height is read anew at each call, since it changes from one opening to the next.
    const auto list = [&] { return RectTransform::Of(listNode)->Height(); };
    const float described = list();
    ASSERT_GT(described, 0);
    // Closing comes first, with 60 steps for it to finish, so that the next opening starts from a
    // closed popup.
    const auto open = [&](int itemID) {
        popup->Close();
        Step(60);
        popup->Open(MakeShared<CItem>(itemID, 1));
        Step(2);
    };
    // If the described list were 300 high, the two openings without a description would both give
    // 412. Room added on top of the last opening's would give 524 the second time, and the final
    // opening would not return to 300.
    open(7500003);  // an accessory: no rows at all
    ASSERT_TRUE(popup->IsOpen);
    EXPECT_FALSE(Node::FindAnywhere("CUISingularityOptionInfo/Description"));
    EXPECT_FLOAT_EQ(list(), described + 112);
    open(7500004);  // an armour: rows, the first without a description
    EXPECT_FLOAT_EQ(list(), described + 112);
    open(7500001);
    EXPECT_FLOAT_EQ(list(), described);
}

// With TELVARAN_SHOTS set, leaves the stat lines in each of three languages to look at.
TEST_F(StatLines, ASheetOfLinesInThreeLanguages) {
    const Shared<CCharacterData> hero = Hero(1, 1), grown = Hero(2, 30);
    std::vector<Handle<CUICharacterStatText>> lines;
    const STAT_TYPE stats[] = {STAT_TYPE::ST_ATK, STAT_TYPE::ST_DEF, STAT_TYPE::ST_HP, STAT_TYPE::ST_SPEED,
                               STAT_TYPE::ST_CRITICAL_RATE};
    for (size_t i = 0; i < std::size(stats); ++i) {
        // The lines stand in a column 56 apart, from 160 down to -64, and the singularity line
        // goes to their right.
        lines.push_back(NewLine<CUICharacterStatText>("CUICharacterStatText", {-220, 160 - float(i) * 56}));
        // The loop below fills the lines with the overload that names no stat, so each needs its
        // own beforehand.
        lines.back()->m_eType = stats[i];
    }
    const auto item = MakeShared<CItem>(Relic, 1);
    item->SingularityStep = 1;
    const auto singularity = NewLine<CUISingularityStatText>("CUISingularityStatText", {240, 0});
    for (const auto [language, shot] : {std::pair{COption::LANGUAGE_TYPE::ENGLISH, "shot stat_lines_en.png"},
                                        {COption::LANGUAGE_TYPE::KOREAN, "shot stat_lines_ko.png"},
                                        {COption::LANGUAGE_TYPE::FRENCH, "shot stat_lines_fr.png"}}) {
        COption::SetLanguageType(language);
        Ui().ChangeLanguageText();
        // The lines are filled again after the language has changed, so that texts put together by
        // the setters are rebuilt in it.
        for (const auto& line : lines) line->SetStat(hero, grown, true);
        // The last line is filled a second time as a comparison, so the sheet shows that form as
        // well.
        lines.back()->SetEquipManageStat(grown, hero);
        singularity->SetData(item);
        Step(2);
        Play({shot});
    }
    // The language is a global setting, and other tests here compare with English wording.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
}

}  // namespace
