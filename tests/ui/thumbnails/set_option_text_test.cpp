#include "ui/thumbnails/set_option_text.h"
#include "data/items/item_growth_records.h"
#include "data/items/item_growth_tables.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "foundation/language.h"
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
constexpr int Helmet = 10401, Armour = 10501, Gloves = 10601, Shoes = 10701, Weapon = 10201;

class SetOptionText : public UITest {
protected:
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
        const Shared<CCharacterData> hero =
            CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = SetHero, .Level = 30});
        int64_t uid = 100;
        for (const int piece : pieces) {
            CPlayer::ItemInventory().CreateItem({.ItemUID = ++uid, .CharUID = 7, .ItemID = piece, .Quantity = 1},
                                                false);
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
    EXPECT_NE(TextOf("m_SetOptionName").find("(2/"), std::string::npos);
    EXPECT_EQ(ColorOf("m_OptionDesc01"), CUtilUI::TEXT_ENABLE_COLOR);
    EXPECT_EQ(ColorOf("m_OptionDesc02"), CUtilUI::TEXT_DISABLE_COLOR);
    EXPECT_TRUE(m_Block->GetNode()->FindByName("m_OptionRoot02")->IsActive());

    // With the enchant preview there are no counts.
    m_Block->SetData(helmet, hero, 0, true);
    EXPECT_EQ(TextOf("m_SetOptionName").find('('), std::string::npos);
}

TEST_F(SetOptionText, ACustomCraftSetShowsNothingWornAndNoInfo) {
    m_Block->SetData(ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(1));
    EXPECT_NE(TextOf("m_SetOptionName").find("(0/"), std::string::npos);
    EXPECT_EQ(ColorOf("m_OptionDesc01"), CUtilUI::TEXT_DISABLE_COLOR);
    EXPECT_FALSE(m_Block->GetNode()->FindByName("m_InfoButton")->IsActive());

    // Equipment of no set leaves the block as it was.
    const std::string before = TextOf("m_SetOptionName");
    m_Block->SetData(MakeShared<CItem>(Weapon, 1), nullptr);
    EXPECT_EQ(TextOf("m_SetOptionName"), before);
}

// With TELVARAN_SHOTS set, leaves the block of a hero wearing the whole set in each of three languages to look at.
TEST_F(SetOptionText, ASheetInThreeLanguages) {
    const Shared<CCharacterData> hero = Wearing({Helmet, Armour, Gloves, Shoes});
    const Shared<CItem> helmet = CPlayer::ItemInventory().GetEquipItem(7, ITEM_SUB_TYPE::ITS_EQUIP_HELMET);
    for (const auto [language, shot] : {std::pair{COption::LANGUAGE_TYPE::ENGLISH, "shot set_text_en.png"},
                                        {COption::LANGUAGE_TYPE::KOREAN, "shot set_text_ko.png"},
                                        {COption::LANGUAGE_TYPE::FRENCH, "shot set_text_fr.png"}}) {
        COption::SetLanguageType(language);
        Ui().ChangeLanguageText();
        m_Block->SetData(helmet, hero);
        Step(2);
        Play({shot});
    }
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
}

}  // namespace set_option_text
