/*
 * Equips a hero with set pieces, or takes a set's record directly, and checks how the set block
 * counts the pieces and colours each bonus. The fixture empties the player's inventories and
 * creates a block, and the tests then fill it from an item with or without a hero, or from a
 * record alone. Pieces count as worn through the hero's unique id, so the hero and the equipped
 * items have to share it. The number of pieces, their break limits and the set's rows together
 * decide the level and state of the two-piece and four-piece bonuses. Tests that need particular
 * levels or bonus kinds load their own rows before they fill the block.
 */
#include "ui/thumbnails/set_option_text.h"
#include "base/format.h"
#include "data/items/item_growth_records.h"
#include "data/items/item_growth_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "foundation/language.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace set_option_text {

constexpr int SetHero = 2000001;
// The first four belong to a set, one for each armour place. The weapon belongs to none and serves
// as the opposite case.
constexpr int Helmet = 10401, Armour = 10501, Gloves = 10601, Shoes = 10701, Weapon = 10201;

class SetOptionText : public UITest {
protected:
    // The inventories belong to the player and not to the fixture. They are emptied first because
    // the tests reuse the same unique ids, 7 for the hero and 101 onwards for the items.
    SetOptionText() {
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::CharacterInventory().RemoveAll();
        m_Block = Instantiate("CUIEquipmentSetText", CUIRoot::Instance()->RootRectTransform->GetNode())
                      ->GetComponent<CUIEquipmentSetText>();
        Step();
    }

    std::string TextOf(std::string_view name) const {
        return m_Block->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    }
    Color ColorOf(std::string_view name) const {
        return m_Block->GetNode()->FindByName(name)->GetComponent<Text>()->GetColor();
    }

    /// A hero wearing those pieces.
    static Shared<CCharacterData> Wearing(std::initializer_list<int> pieces) {
        // Unique id 7 is what ties the hero to the pieces created below and to the GetEquipItem
        // calls in the tests.
        const Shared<CCharacterData> hero =
            CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = SetHero, .Level = 30});
        // Raised before each use, so the first piece gets 101, the second 102, and so on.
        int64_t uid = 100;
        for (const int piece : pieces) {
            CPlayer::ItemInventory().CreateItem({.ItemUID = ++uid, .CharUID = 7, .ItemID = piece, .Quantity = 1},
                                                false);
            // The piece must already be in the inventory, since it is equipped by its unique id.
            CPlayer::ItemInventory().SetEquip(7, uid);
        }
        return hero;
    }

    Handle<CUIEquipmentSetText> m_Block;
};

TEST_F(SetOptionText, ABonusIsActiveOnlyWithEnoughPiecesWorn) {
    const Shared<CCharacterData> hero = Wearing({Helmet, Armour});
    const Shared<CItem> helmet = CPlayer::ItemInventory().GetEquipItem(7, ITEM_SUB_TYPE::ITS_EQUIP_HELMET);
    ASSERT_TRUE(helmet);
    m_Block->SetData(helmet, hero);
    // Only the worn count is compared; the size of the set after the slash is left open.
    EXPECT_NE(TextOf("m_SetOptionName").find("(2/"), std::string::npos);
    EXPECT_EQ(ColorOf("m_OptionDesc01"), CUtilUI::TEXT_ENABLE_COLOR);
    // Two pieces do not reach the second bonus. Its row stays visible in the disabled colour, so
    // the player can see what further pieces would give.
    EXPECT_EQ(ColorOf("m_OptionDesc02"), CUtilUI::TEXT_DISABLE_COLOR);
    EXPECT_TRUE(m_Block->GetNode()->FindByName("m_OptionRoot02")->IsActive());

    // With the enchant preview there are no counts.
    m_Block->SetData(helmet, hero, 0, true);
    EXPECT_EQ(TextOf("m_SetOptionName").find('('), std::string::npos);
}

TEST_F(SetOptionText, ACustomCraftSetShowsNothingWornAndNoInfo) {
    // A record is passed without an item or a hero, so no piece can be worn: the count is 0 and
    // even the first bonus is disabled.
    m_Block->SetData(ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(1));
    EXPECT_NE(TextOf("m_SetOptionName").find("(0/"), std::string::npos);
    EXPECT_EQ(ColorOf("m_OptionDesc01"), CUtilUI::TEXT_DISABLE_COLOR);
    EXPECT_FALSE(m_Block->GetNode()->FindByName("m_InfoButton")->IsActive());

    // Equipment of no set leaves the block as it was.
    const std::string before = TextOf("m_SetOptionName");
    // The name has just been filled by the record above, so an unchanged name shows that the call
    // wrote nothing for an item without a set.
    m_Block->SetData(MakeShared<CItem>(Weapon, 1), nullptr);
    EXPECT_EQ(TextOf("m_SetOptionName"), before);
}

// Four pieces at levels 3, 3, 2 and 2: two of them reach level 3 and all four level 2, so the two-piece bonus is the
// third level's and the four-piece bonus the second's, both active; a second level that replaces the lower bonus
// leaves the two-piece row inactive though its pieces are worn.
TEST_F(SetOptionText, EachBonusIsTheHighestLevelThatEnoughWornPiecesReach) {
    // Loads the three levels of one set. Placeholder {0} puts the same attack and defence bonuses
    // on every row, and {1} sets IgnoreLowSet on level 2 only. Break limit 0 gives level 1, limits
    // 1 and 2 give level 2, and limit 3 gives level 3.
    const auto load = [](bool replacing) {
        LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet,
                 Format(R"(<Row ID="11" GroupID="1" Level="1" BreakLimitCount="0" NameID="ITEM_SET_7100201" {0}/>
                           <Row ID="12" GroupID="1" Level="2" BreakLimitCount="1,2" NameID="ITEM_SET_7100201" {0}
                                IgnoreLowSet="{1}"/>
                           <Row ID="13" GroupID="1" Level="3" BreakLimitCount="3" NameID="ITEM_SET_7100201" {0}/>)",
                        R"(OptionType_2P="IOT_STAT" StatType_2P="ST_ATK" OptionValue_2P="10" OptionType_4P="IOT_STAT"
                           StatType_4P="ST_DEF" OptionValue_4P="20")",
                        replacing ? "True" : "False"));
    };
    load(false);
    const Shared<CCharacterData> hero =
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = SetHero, .Level = 30});
    int64_t uid = 100;
    // Break limits 3, 3, 1 and 2 become set levels 3, 3, 2 and 2. The limits 1 and 2 are both used
    // to show that they fall into the same level.
    for (const auto [piece, breakLimit] : {std::pair{Helmet, 3}, {Armour, 3}, {Gloves, 1}, {Shoes, 2}}) {
        CPlayer::ItemInventory().CreateItem(
            {.ItemUID = ++uid, .CharUID = 7, .ItemID = piece, .BreakLimitLevel = uint8_t(breakLimit), .Quantity = 1},
            false);
        CPlayer::ItemInventory().SetEquip(7, uid);
    }
    // The helmet is created first and therefore has unique id 101.
    const Shared<CItem> helmet = CPlayer::ItemInventory().GetItem(101);
    m_Block->SetData(helmet, hero, 3);
    EXPECT_NE(TextOf("m_SetOptionName").find("(4/"), std::string::npos);
    // The level is looked for in the language's own wording, because the label may hold other text
    // around it.
    EXPECT_NE(TextOf("m_OptionNumber01").find(GetML("SYS_COMMON_LEVELTXT", 3)), std::string::npos);
    EXPECT_NE(TextOf("m_OptionNumber02").find(GetML("SYS_COMMON_LEVELTXT", 2)), std::string::npos);
    EXPECT_EQ(ColorOf("m_OptionDesc01"), CUtilUI::TEXT_ENABLE_COLOR);
    EXPECT_EQ(ColorOf("m_OptionDesc02"), CUtilUI::TEXT_ENABLE_COLOR);

    // Only the rows change; hero, pieces and break limits stay as they are. The difference in the
    // two-piece colour below therefore comes from IgnoreLowSet alone.
    load(true);
    m_Block->SetData(helmet, hero, 3);
    EXPECT_EQ(ColorOf("m_OptionDesc01"), CUtilUI::TEXT_DISABLE_COLOR);
    EXPECT_EQ(ColorOf("m_OptionDesc02"), CUtilUI::TEXT_ENABLE_COLOR);
}

// The info button lists every set whose four pieces replace the two-piece bonus, three names a line.
TEST_F(SetOptionText, TheInfoListsTheReplacingSetsThreeALine) {
    std::string rows;
    // Seven sets fill two lines of three and leave one over, which covers both a full line and an
    // incomplete last one.
    for (int group = 1; group <= 7; ++group)
        rows += Format(R"(<Row ID="{0}" GroupID="{0}" Level="1" BreakLimitCount="0" NameID="Set{0}" IgnoreLowSet="True"
                              OptionType_2P="IOT_STAT" StatType_2P="ST_ATK" OptionValue_2P="10"/>)",
                       group);
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet, rows);
    m_Block->SetData(MakeShared<CItem>(Helmet, 1), nullptr);
    EXPECT_TRUE(m_Block->GetNode()->FindByName("m_InfoButton")->IsActive());
    std::string names;
    // Builds the expected list. Groups 3 and 6 are followed by a separator and a line break, group
    // 7 by nothing, and the others by a separator only.
    for (int group = 1; group <= 7; ++group)
        names += GetML(Format("Set{0}", group)) + (group == 7 ? "" : group % 3 == 0 ? " / \n" : " / ");
    EXPECT_EQ(TextOf("m_SetOptionToolTipText"), GetML("SYS_SET_OPTION_INFO", names));
}

// A set whose two-piece bonus is a buff and whose four-piece bonus is a stat: the crafting record counts the pieces of
// the row drawn last, the buff's, while an item counts the pieces of its largest bonus.
TEST_F(SetOptionText, ACraftingRecordCountsThePiecesOfItsLastRowAndAnItemThoseOfItsLargestBonus) {
    LoadRows(
        TEMPLET_TYPE::ItemSpecialOptionTemplet,
        R"(<Row ID="11" GroupID="1" Level="1" BreakLimitCount="0" NameID="ITEM_SET_7100201" OptionType_2P="IOT_BUFF"
                     BuffID_2P="BF_HEAL" DescID="ITEM_SET_WARDEN_2,ITEM_SET_WARDEN_4"
                     OptionType_4P="IOT_STAT" StatType_4P="ST_DEF" OptionValue_4P="20"/>)");
    const Handle<Node> node = m_Block->GetNode();
    m_Block->SetData(ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(11));
    // No hero is given, so the worn count is 0. The number of pieces needed is wrapped in a colour
    // tag, which is why the checks look for text on either side of it.
    EXPECT_NE(TextOf("m_SetOptionName").find("(0/<color=#"), std::string::npos);
    EXPECT_NE(TextOf("m_SetOptionName").find(">2</color>)"), std::string::npos) << TextOf("m_SetOptionName");
    // The two-piece bonus is a buff and is drawn in the buff row, so the first stat row stays
    // hidden while the four-piece stat uses the second.
    EXPECT_FALSE(node->FindByName("m_OptionRoot01")->IsActive());
    EXPECT_TRUE(node->FindByName("m_OptionRoot02")->IsActive());
    EXPECT_TRUE(node->FindByName("m_OptionRootBuff")->IsActive());

    m_Block->SetData(MakeShared<CItem>(Helmet, 1), nullptr);
    // The same row now comes through an item, and the needed count is 4, from the four-piece
    // bonus, instead of 2.
    EXPECT_NE(TextOf("m_SetOptionName").find(">4</color>)"), std::string::npos) << TextOf("m_SetOptionName");
    EXPECT_FALSE(node->FindByName("m_OptionRoot01")->IsActive()) << "the buff takes the two-piece place";
    EXPECT_TRUE(node->FindByName("m_OptionRootBuff")->IsActive());
    // The buff row carries its own piece count, 2, whatever number stands beside the set's name.
    EXPECT_EQ(TextOf("m_OptionNumberBuff"), GetML("SYS_EQUIP_SET_COUNT", 2));
}

// With TELVARAN_SHOTS set, leaves the block of a hero wearing the whole set in each of three languages to look at.
TEST_F(SetOptionText, ASheetInThreeLanguages) {
    // With all four pieces worn, the pictures show the block with its full count.
    const Shared<CCharacterData> hero = Wearing({Helmet, Armour, Gloves, Shoes});
    const Shared<CItem> helmet = CPlayer::ItemInventory().GetEquipItem(7, ITEM_SUB_TYPE::ITS_EQUIP_HELMET);
    for (const auto [language, shot] : {std::pair{COption::LANGUAGE_TYPE::ENGLISH, "shot set_text_en.png"},
                                        {COption::LANGUAGE_TYPE::KOREAN, "shot set_text_ko.png"},
                                        {COption::LANGUAGE_TYPE::FRENCH, "shot set_text_fr.png"}}) {
        // Set before SetData, which composes the block's words in the language that is current at
        // the call.
        COption::SetLanguageType(language);
        Ui().ChangeLanguageText();
        m_Block->SetData(helmet, hero);
        Step(2);
        Play({shot});
    }
    // Puts the global language back to English, so the last picture's French does not carry over
    // into later tests.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
}

}  // namespace set_option_text
