#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/character/growth_reset_popup.h"

namespace {

struct GrowthResetReturns : EngineTest {
    GrowthResetReturns() { LoadSampleTables(); }
};

}  // namespace

// Worked by hand for a three-star light hero 759 experience above the fifth level, with one cap extension and its
// first skill at 5, its second at 3: the experience goes back as 2 x 300, 3 x 50 and 1 x 7 with 2 lost; the skill
// rows of 5, 3 and 2 give the first skill only its fifth level (the fourth has no row) and the second both of its
// own; every gold cost is one line, listed first.
TEST_F(GrowthResetReturns, ExperienceCapsAndSkillsComeBackAsTheirMaterialsWithTheGoldFirst) {
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemSubType="ITS_MATERIAL_CHAR_LEVEL"/>
        <Row ID="901" MaterialValue="50"/> <Row ID="902" MaterialValue="300"/> <Row ID="903" MaterialValue="7"/>)");
    LoadRows(TEMPLET_TYPE::CharacterSkillEnchantTemplet, R"(<Defaults BasicStar="3"/>
        <Row ID="1" EnchantLevel="2" UpgradePrice="100" ItemID_1="910" ItemCnt_1="1"/>
        <Row ID="2" EnchantLevel="3" UpgradePrice="200" ItemID_1="910" ItemCnt_1="2"/>
        <Row ID="3" EnchantLevel="5" UpgradePrice="500" ItemID_1="911" ItemCnt_1="1"/>
        <Row ID="4" BasicStar="4" EnchantLevel="4" UpgradePrice="9000"/>)");
    LoadRows(TEMPLET_TYPE::CharacterMaxLevelTemplet,
             R"(<Row ID="1" BasicStar="3" Element="CET_LIGHT" Step="1" Price="1000" MaterialIDList="912"
                  MaterialCountList="4" CharBreakPieceQuantity="10" CharBreakPieceRecallItemID="913"/>
                <Row ID="2" BasicStar="3" Element="CET_LIGHT" Step="2" Price="7000"/>)");
    const auto hero = CPlayer::CharacterInventory().CreateCharacter(
        CharacterSetup{.UID = 5, .ID = 2000002, .Exp = 704 + 759, .SkillLevels = {5, 3, 1, 1}, .LevelMaxStep = 1});
    ASSERT_TRUE(hero);
    ASSERT_EQ(hero->Exp(), 704 + 759);

    const std::vector<std::tuple<bool, int, int64_t>> expected = {{true, 0, 1000 + 500 + 200 + 100},
                                                                  {false, 902, 2},
                                                                  {false, 901, 3},
                                                                  {false, 903, 1},
                                                                  {false, 912, 4},
                                                                  {false, 913, 10},
                                                                  {false, 911, 1},
                                                                  {false, 910, 3}};
    std::vector<std::tuple<bool, int, int64_t>> returned;
    for (const GrowthReturn& entry : CUICharacterGrowthResetPopup::ReturnsOf(*hero))
        returned.emplace_back(entry.Asset, entry.ID, entry.Count);
    EXPECT_EQ(returned, expected);
}
