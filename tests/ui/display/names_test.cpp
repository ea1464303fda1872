/*
 * Checks the CUtilUI helpers that turn items, heroes, tickets, servers and effects into names,
 * colours, icons, counts and prices. Each test loads small tables as XML rows and compares what a
 * helper makes of them with exact expected values. Texts come from the English column, and the
 * tests for labels and server names show that a missing row yields its own key. Discounts, buffs,
 * the guild, the user level and the language live in shared state, so the tests that change them
 * set them before the call, and the workshop test hands its own back at the end.
 */
#include "data/characters/character_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/particles/particle_system.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/home_base/facility_manager.h"
#include "foundation/language.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"
#include "player/player.h"
#include "ui/display/filter_options.h"
#include "ui/display/icons.h"
#include "ui/display/item_names.h"
#include "ui/display/server_name.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/text_colors.h"

namespace {

class NamesTest : public TableTest {
protected:
    // These texts are loaded ahead of each test body. Keys are left out on purpose where a case
    // expects the bare key or an empty text.
    NamesTest() {
        LoadRows(TEMPLET_TYPE::TextCharacter, R"(
            <Row ID="SYS_GEM" English="Gem"/> <Row ID="SYS_IT_EMATERIALMAKE" English="Crafting"/>
            <Row ID="SYS_EQUIP_WEAPON" English="Weapon"/> <Row ID="SYS_ITS_SWEEP_TICKET" English="Sweep"/>
            <Row ID="SYS_IT_EQUIP" English="Equipment"/> <Row ID="SYS_CONDITION_NOT_EQUIP_LEVEL" English="Too low"/>
            <Row ID="BLADE" English="Blade"/>)");
    }
};

TEST_F(NamesTest, SubTypesHaveAShortLabelAndSomeALongName) {
    using enum ITEM_SUB_TYPE;
    // Name and label are looked up under different keys. ITS_SWEEP_TICKET takes its name from
    // SYS_ITS_SWEEP_TICKET, "Sweep", but its label from SYS_SWEEP_TICKET, which has no row and so
    // comes back as the key. A sub type without a long name gives an empty name, while its label
    // is still filled.
    const struct {
        ITEM_SUB_TYPE subType;
        const char* name;
        const char* label;
    } cases[] = {{ITS_GEM, "", "Gem"},
                 {ITS_MATERIAL_CRAFT_ADDTION_2, "Crafting", "SYS_MATERIAL_CRAFT_ADDTION_2"},
                 {ITS_EQUIP_WEAPON, "Weapon", "Weapon"},
                 {ITS_SWEEP_TICKET, "Sweep", "SYS_SWEEP_TICKET"},
                 {ITS_EQUIP_EXCLUSIVE, "", "SYS_EQUIP_EXCLUSIVE"}};
    for (const auto& [subType, name, label] : cases) {
        EXPECT_EQ(CUtilUI::GetItemSubTypeName(subType), name) << EnumName(subType);
        EXPECT_EQ(CUtilUI::GetItemSubTypeText(subType), label) << EnumName(subType);
    }
    EXPECT_EQ(CUtilUI::GetItemTypeName(ITEM_TYPE::IT_EQUIP), "Equipment");
    using UI_ITEM_SORT = CUIItemScrollView_Legacy::UI_ITEM_SORT;
    // The sort names sit one step away from the keys: STAR reads SYS_EQUIPMENT_GRADE and GRADE
    // reads SYS_EQUIPMENT_TIER.
    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="SYS_EQUIPMENT_GRADE" English="Stars"/>
                                            <Row ID="SYS_EQUIPMENT_TIER" English="Grade"/>)");
    EXPECT_EQ(CUtilUI::GetItemSortName(UI_ITEM_SORT::STAR), "Stars");
    EXPECT_EQ(CUtilUI::GetItemSortName(UI_ITEM_SORT::GRADE), "Grade");
    // A sort value without a name gives empty text, not a key.
    EXPECT_EQ(CUtilUI::GetItemSortName(UI_ITEM_SORT(7)), "");
    EXPECT_EQ(CUtilUI::GetErrorEquipContditionText(CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION::NOT_EQUIP_LEVEL),
              "Too low");
}

TEST_F(NamesTest, NamesTakeTheColourOfTheirGrade) {
    // Both items share one name symbol, so the grade alone accounts for the different colours.
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="11" NameIDSymbol="BLADE" ItemGrade="IG_UNIQUE"/>
                                          <Row ID="12" NameIDSymbol="BLADE" ItemGrade="IG_NORMAL"/>)");
    EXPECT_EQ(CUtilUI::GetItemColorName(CItem(11, 1)), "<color=#FF0F7A>Blade</color>");
    EXPECT_EQ(CUtilUI::GetItemColorName(CItem(12, 1)), "<color=#FFFFFF>Blade</color>");
    // Heroes are coloured by a plain grade number and take the name as given, without a table row.
    EXPECT_EQ(CUtilUI::GetCharacterColorName(1, "Rin"), "<color=#FFFFFF>Rin</color>");
    EXPECT_EQ(CUtilUI::GetCharacterColorName(3, "Rin"), "<color=#BF3FFF>Rin</color>");
    EXPECT_EQ(CUtilUI::GetItemTitleColor(ITEM_GRADE::IG_RARE), CUtilUI::ITEM_TITLE_RARE_COLOR);
    // A grade number that has no colour falls back to the normal one.
    EXPECT_EQ(CUtilUI::GetItemTitleColor(ITEM_GRADE(9)), CUtilUI::ITEM_TITLE_NORMAL_COLOR);
}

TEST_F(NamesTest, OnlyHeroesTakeTheEnemyTurnIcon) {
    // The enemy flag adds "_E" to 100001 but leaves 3000000 as it is, so the ID decides whether
    // the flag counts.
    EXPECT_EQ(CUtilUI::GetTurnFaceIconName(100001, true), "IG_Turn_100001_E");
    EXPECT_EQ(CUtilUI::GetTurnFaceIconName(100001, false), "IG_Turn_100001");
    EXPECT_EQ(CUtilUI::GetTurnFaceIconName(3000000, true), "IG_Turn_3000000");
    // An empty row gives an empty icon name instead of failing.
    EXPECT_EQ(CUtilUI::GetFaceIconName(Row<CCharacterTemplet>()), "");
    EXPECT_EQ(CUtilUI::GetFaceIconName(42), "FI_42");
}

TEST_F(NamesTest, PieceCountsGoByStarGrade) {
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(
        <Row ID="CHARACTER_PUBLIC_PIECE_1" ValueString="5"/> <Row ID="CHARACTER_PUBLIC_PIECE_3" ValueString="50"/>
        <Row ID="CHARACTER_PIECE_2" ValueString="20"/>)");
    // Grade 0 has no row of its own and reads the count of grade 1, which is 5.
    EXPECT_EQ(CUtilUI::GetGradePublicPieceCount(0), 5);
    EXPECT_EQ(CUtilUI::GetGradePublicPieceCount(3), 50);
    EXPECT_EQ(CUtilUI::GetGradeCharacterPieceCount(2), 20);
}

TEST_F(NamesTest, ALaterItemSortsFirstByTheTimeItWasGot) {
    CItem early, late;
    early.UID = 5;
    late.UID = 6;
    // The sort key is the largest 32-bit integer less the UID: 2,147,483,647 - 5 = 2,147,483,642.
    // A higher UID therefore gives a smaller key and comes first in an ascending sort.
    EXPECT_EQ(CUtilUI::GetFilterSort(early, CUIEnums::FILTER_SORT_ORDER::GET), 2'147'483'642);
    EXPECT_LT(CUtilUI::GetFilterSort(late, CUIEnums::FILTER_SORT_ORDER::GET),
              CUtilUI::GetFilterSort(early, CUIEnums::FILTER_SORT_ORDER::GET));
    EXPECT_EQ(CUtilUI::GetFilterSort(early, CUIEnums::FILTER_SORT_ORDER::PHASE), 0);
}

TEST_F(NamesTest, TheWorkshopTakesItsShareOffMaterials) {
    LoadRows(TEMPLET_TYPE::FacilityTemplet, R"(
        <Row ID="1" Category="FCT_CRAFT" FacilityEnchantType="FET_CRAFT_MATERIAL" FacilityEnchantValue="10"/>
        <Row ID="2" Category="FCT_CRAFT" FacilityEnchantType="FET_CRAFT_DISCOUNT" FacilityEnchantValue="10"/>)");
    CFacilityManager::Instance().SetFacilityData({1, 2});
    // Ten percent off 7 leaves 6.3, which is cut to 6. Row 1 serves materials and row 2 the cost,
    // each by its enchant type.
    EXPECT_EQ(CUtilUI::GetCraftDiscountMaterial(7, false), 6);
    EXPECT_EQ(CUtilUI::GetCraftDiscountCost(1000, false), 900);
    // Counted wide, a dear craft keeps its discount instead of wrapping.
    EXPECT_EQ(CUtilUI::GetCraftDiscountCost(100'000'000, false), 90'000'000);

    // Then the guild's share, and a hot time's only when asked for: 900, 855, then 85.5 off cut to 85.
    LoadRows(TEMPLET_TYPE::GuildMonolithTemplet, R"(
        <Row ID="3" Type="FACILITY_DISCOUNT" BasicMonolith="1" EffectType="GUILD_DISCOUNT_BUFF" EffectValue="50"/>)");
    // The monolith's value counts in thousandths, unlike the percentages of the workshop and the
    // buff: 50 takes 5 percent, or 45, off 900.
    WSGuildInfo info;
    info.Monolith = {3};
    CPlayer::Guild().m_MyGuildInfo = MakeShared<CGuildInfo>(info);
    // The buff is already in place for both calls below; the last argument alone decides whether
    // it is applied.
    CBuffSystemManager::Instance().AddCustomEventBuff(EVENT_BUFF_TYPE::EBT_CRAFT_COST_DOWN, 10);
    EXPECT_EQ(CUtilUI::GetCraftDiscountCost(1000, false), 855);
    EXPECT_EQ(CUtilUI::GetCraftDiscountCost(1000, true), 770);
    // The buffs, the guild and the facilities outlive this test, so they are put back for the
    // tests that follow. The checks above are EXPECT and not ASSERT, so a failed one still reaches
    // these lines.
    CBuffSystemManager::Instance().SetCustomEventBuff();
    CPlayer::Guild().m_MyGuildInfo = nullptr;
    CFacilityManager::Instance().Release();
}

TEST_F(NamesTest, TicketsRefillToTheirLevelsOrRestoreRecordsMaximum) {
    LoadRows(TEMPLET_TYPE::ExpAccountTemplet, R"(<Row ID="7" Level="7" MaxStamina="80"/>)");
    LoadRows(TEMPLET_TYPE::TicketRestoreTemplet, R"(<Row ID="1" TicketType="TICKET_GOLD" MaxQuantity="3"/>)");
    // Stamina is capped by the account row of the user's level, so the level must be set before
    // the first call.
    CPlayer::SetUserLevel(7);
    EXPECT_EQ(CUtilUI::GetMaxValue(TICKET_TYPE::TICKET_STAMINA), 80);
    EXPECT_EQ(CUtilUI::GetMaxValue(TICKET_TYPE::TICKET_GOLD), 3);
    // Without a restore record the maximum is 0. TICKET_PVP gives 0 as well, but also reports an
    // error, which is collected below.
    EXPECT_EQ(CUtilUI::GetMaxValue(TICKET_TYPE::TICKET_FARMING), 0);
    EXPECT_EQ(CUtilUI::GetMaxValue(TICKET_TYPE::TICKET_PVP), 0);
    EXPECT_EQ(TakeError("Invalid Ticket Type : TICKET_PVP"), 1);
}

TEST_F(NamesTest, AssetsServersAndEffectsAreNamedAndTimed) {
    // The language is shared state. It goes back to English before the server names are read, as
    // their rows carry English texts.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::JAPANESE);
    EXPECT_EQ(CUtilUI::GetNameWithLanguageSuffix("Loading_01"), "Loading_01_JPN");
    COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
    EXPECT_EQ(CUtilUI::GetNameWithLanguageSuffix("Loading_01"), "Loading_01");

    LoadRows(TEMPLET_TYPE::TextCharacter, R"(<Row ID="SYS_SERVERNAME_2" English="Aurora"/>)");
    EXPECT_EQ(CUtilUI::GetServerName(2), "Aurora");
    EXPECT_EQ(CUtilUI::GetServerName(3), "SYS_SERVERNAME_3");

    const Handle<ParticleSystem> burst = Spawn<ParticleSystem>();
    burst->Duration = 1.5f;
    EXPECT_EQ(CUtilUI::GetTotalParticlesDuration(burst->GetNode()), 1.5f);
    // A node without particles and a null node both last 0 seconds, so a caller can wait for the
    // result without checking first.
    EXPECT_EQ(CUtilUI::GetTotalParticlesDuration(Node::Create("Plain")), 0);
    EXPECT_EQ(CUtilUI::GetTotalParticlesDuration(nullptr), 0);
}

}  // namespace

TEST_F(NamesTest, TheCharacterListsDotShowsForAFreeNextStarAndNotForOneThatLacksPieces) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="7" BasicStar="3"/> <Row ID="8" BasicStar="4"/>)");
    // Each row leads from TransStar to NextStar, and the price of a star stands on the row of the
    // star reached. Hero 7 goes from 3 to 4, and row 2, at star 4, asks for 0 pieces. Hero 8 goes
    // from 4 to 5, and row 4, at star 5, asks for 10.
    LoadRows(TEMPLET_TYPE::CharacterTranscendentTemplet, R"(
        <Row ID="1" BasicStar="3" UseTransStar="True" TransStar="3" NextStar="4"/>
        <Row ID="2" BasicStar="3" UseTransStar="True" TransStar="4" NextStar="5" MaterialCount="0"/>
        <Row ID="3" BasicStar="4" UseTransStar="True" TransStar="4" NextStar="5"/>
        <Row ID="4" BasicStar="4" UseTransStar="True" TransStar="5" NextStar="6" MaterialCount="10"/>)");
    const auto free = MakeShared<CCharacterData>(CharacterSetup{.UID = 1, .ID = 7, .Star = 3});
    const auto costly = MakeShared<CCharacterData>(CharacterSetup{.UID = 2, .ID = 8, .Star = 4});
    EXPECT_TRUE(CUtilUI::IsActiveRedDotCharacterList(free));
    EXPECT_FALSE(CUtilUI::IsActiveRedDotCharacterList(costly));
    // No character means no dot.
    EXPECT_FALSE(CUtilUI::IsActiveRedDotCharacterList(nullptr));
}
