/*
 * Checks the display entries that CUtilUI's builders make for items, currencies, characters and
 * whole rewards. The fixture sets up sample tables, an asset folder and a player with two items
 * and one hero, because several entries depend on what the player already owns. A test asks for a
 * builder, calls Build and reads the fields of the entry it gets. The last test needs none of this
 * and works on a character builder directly.
 */
#include "data/characters/character_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/assets/assets.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "support/paths.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/display_character.h"
#include "ui/display/display_item_builder.h"

#include <gmock/gmock.h>

namespace {

using enum UI_REWARD_ITEM_TYPE;

// Both IDs have to exist in the sample tables; only the first is given to the player.
constexpr int OwnedHeroID = 2000001;
constexpr int NewHeroID = 2000002;

struct DisplayBuildersTest : TableTest {
    // The order matters: the player is cleared before anything is handed out, and the item rows
    // are loaded before the items that refer to them by ID. The mounted folder is where the icon
    // sprites checked below come from.
    DisplayBuildersTest() {
        LoadSampleTables();
        CPlayer::RemoveAll();
        Assets::Mount(AssetSource::OpenFolder(SourcePath("content/ui")));
        LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults IconName="TI_Item_Credit"/>
            <Row ID="501" ItemType="IT_MATERIAL" ItemGrade="IG_RARE"/><Row ID="601" ItemType="IT_EQUIP"/>)");
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 31, .ItemID = 501, .Quantity = 4});
        CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 32, .ItemID = 601, .Quantity = 1});
        Kael = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 77, .ID = OwnedHeroID});
        Kael->SetStar(4);
    }
    Shared<CCharacterData> Kael;
};

TEST_F(DisplayBuildersTest, ItemEntriesNameTheOwnedStackButNotOwnedEquipment) {
    const auto material = CUtilUI::GetCUIDisplayItemBuilderByItem(501, 3).Build();
    EXPECT_EQ(material->m_eRewardItemType, UIT_DISPLAY_ONLY_ITEM);
    // The UID is that of the owned stack, but the count is the 3 asked for, not the 4 in the
    // inventory.
    EXPECT_EQ(material->m_nItemUID, 31);
    EXPECT_EQ(material->m_nSkipCount, 0);
    EXPECT_EQ(material->m_nCount, 3);
    EXPECT_EQ(material->m_eItemGrade, ITEM_GRADE::IG_RARE);
    EXPECT_NE(material->m_IconSprite, nullptr);

    const auto equipment = CUtilUI::GetCUIDisplayItemBuilderByItem(601, 1).Build();
    // The player owns this equipment under UID 32, yet the entry isn't tied to that piece and has
    // a skip count of 1 instead.
    EXPECT_EQ(equipment->m_nItemUID, 0);
    EXPECT_EQ(equipment->m_nSkipCount, 1);
    EXPECT_EQ(equipment->m_eItemType, ITEM_TYPE::IT_EQUIP);

    // An unknown item ID still builds an entry, so callers have to ask DisplayAble before showing
    // it.
    EXPECT_FALSE(CUtilUI::GetCUIDisplayItemBuilderByItem(999, 1).Build()->DisplayAble());
}

TEST_F(DisplayBuildersTest, OnlyStaminaShowsAsItsTicket) {
    const auto stamina = CUtilUI::GetCUIDisplayItemBuilderByAssetType(UI_ASSET_TYPE::STAMINA, 5).Build();
    EXPECT_EQ(stamina->m_eTicketType, TICKET_TYPE::TICKET_STAMINA);
    EXPECT_EQ(stamina->m_nToolTipCount, 5);
    EXPECT_TRUE(stamina->m_bRewardCount);
    // The player's AT_GOLD turns into the display currency CREDIT, and TICKET_TYPE_MAX marks an
    // entry that is no ticket.
    const auto gold = CUtilUI::GetCUIDisplayItemBuilderByAssetType(ASSET_TYPE::AT_GOLD, 5).Build();
    EXPECT_EQ(gold->m_eAssetType, UI_ASSET_TYPE::CREDIT);
    EXPECT_EQ(gold->m_eTicketType, TICKET_TYPE::TICKET_TYPE_MAX);
    EXPECT_NE(gold->m_IconSprite, nullptr);
}

TEST_F(DisplayBuildersTest, CharacterEntriesShowTheOwnedStarsOrOne) {
    const auto owned = CUtilUI::GetCharCUIDisplayItemBuilder(OwnedHeroID).Build();
    EXPECT_EQ(owned->m_eRewardItemType, UIT_DISPLAY_ONLY_CHARACTER);
    EXPECT_EQ(owned->m_nStar, 4);
    EXPECT_EQ(owned->m_nBaseStar, CharacterTables::Instance().GetCharacterTemplet(OwnedHeroID)->BasicStar);
    // A hero the player doesn't own has no stars to read, so the entry falls back to one.
    EXPECT_EQ(CUtilUI::GetCharCUIDisplayItemBuilder(NewHeroID).Build()->m_nStar, 1);

    const auto piece = CUtilUI::GetCharPieceCUIDisplayItemBuilder(NewHeroID, 20).Build();
    EXPECT_EQ(piece->m_eRewardItemType, UIT_DISPLAY_ONLY_CHARACTER_PICE);
    EXPECT_TRUE(piece->m_bCharacterPiece);
    EXPECT_EQ(piece->m_nCount, 20);
    EXPECT_FALSE(piece->m_FaceIconName.empty());
}

TEST_F(DisplayBuildersTest, ARewardsBuildersFollowItsCurrenciesAndFixedGroups) {
    // One row for each case a fixed group can hold here: an owned hero, a new hero, an item, a
    // ticket and a currency.
    LoadRows(TEMPLET_TYPE::RewardGroupTemplet, R"(
        <Row ID="1" GroupID="10" Type="RIT_CHARACTER" TypeID="2000001" MaxCount="30" RewardGroupExpansionID="4"/>
        <Row ID="2" GroupID="10" Type="RIT_CHARACTER" TypeID="2000002" MaxCount="1"/>
        <Row ID="3" GroupID="10" Type="RIT_ITEM" TypeID="501" MaxCount="2"/>
        <Row ID="4" GroupID="10" Type="RIT_TICKET" TypeID="1" MaxCount="2"/>
        <Row ID="5" GroupID="10" Type="RIT_ASSET" TypeID="0" MaxCount="9"/>)");
    LoadRows(TEMPLET_TYPE::RewardTemplet,
             R"(<Row ID="1" CreditMin="100" CreditMax="500" EventCoin_6="3" StaticGroupID="10"/>
        <Row ID="2" StaticGroupID="0"/>)");

    std::vector<Shared<CUIDisplayItem>> items;
    for (const CUIDisplayItemBuilder& builder : CUtilUI::GetDisplayItemListFromRewardIDByUseBuilder(1))
        items.push_back(builder.Build());
    // Two currencies (credit and event coin) come first, then the five group rows in order, which
    // makes seven. The ticket row keeps its place even though it can't be shown. The assertion
    // guards the indexing below.
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items[0]->m_eAssetType, UI_ASSET_TYPE::CREDIT);
    // Of the credit range 100 to 500 the entry takes the upper end as its count and leaves the
    // minimum at 0.
    EXPECT_EQ(items[0]->m_nCount, 500);
    EXPECT_EQ(items[0]->m_nMinCount, 0);
    EXPECT_EQ(items[1]->m_eAssetType, UI_ASSET_TYPE::EVENT_COIN6);
    // An owned hero comes as pieces.
    EXPECT_EQ(items[2]->m_eRewardItemType, UIT_DISPLAY_ONLY_CHARACTER_PICE);
    EXPECT_EQ(items[2]->m_nCount, 30);
    EXPECT_EQ(items[2]->m_RewardGroupExpansionID, 4);
    EXPECT_EQ(items[3]->m_eRewardItemType, UIT_DISPLAY_ONLY_CHARACTER);
    EXPECT_EQ(items[4]->m_nTempletID, 501);
    EXPECT_FALSE(items[5]->DisplayAble());  // a ticket has no entry of this kind
    EXPECT_EQ(items[6]->m_eAssetType, UI_ASSET_TYPE::CREDIT);

    // Group 0 means no fixed group, and this reward has no currency either, so the list is empty
    // without an error.
    EXPECT_EQ(CUtilUI::GetDisplayItemListFromRewardIDByUseBuilder(2).size(), 0);
    // Announced before the call that logs it, so the missing reward's error is expected rather
    // than a failure.
    ExpectError("Not found RewardID : 3");
    EXPECT_TRUE(CUtilUI::GetDisplayItemListFromRewardIDByUseBuilder(3).empty());
    EXPECT_TRUE(CUtilUI::GetDisplayItemListByAsset(3).empty());
}

TEST(DisplayCharacter, SkillLevelsAppendAndTheRecordStaysTheBuildersOwn) {
    CUIDisplayCharacterBuilder builder;
    // Without arguments, SetSkillLevel adds four skills at level 1.
    const auto character = builder.SetSkillLevel().Build();
    EXPECT_THAT(character->m_nSkillLevelList, testing::ElementsAre(1, 1, 1, 1));
    // Build hands out the record the builder goes on writing to, so these later calls show up in
    // the character built above. The new levels are added after the first four instead of
    // replacing them. The UID is larger than 32 bits can hold, so a narrower field would lose it.
    builder.SetSkillLevel({3, 2}).SetLevel(300).SetCharUID(int64_t(1) << 40);
    EXPECT_THAT(character->m_nSkillLevelList, testing::ElementsAre(1, 1, 1, 1, 3, 2));
    EXPECT_EQ(character->m_nLevel, 300);
    EXPECT_EQ(character->m_nCharUID, int64_t(1) << 40);
    EXPECT_EQ(character->m_eFaceType, FACE_TYPE::THUMBNAIL);
    EXPECT_EQ(character->m_nStar, 0);
}

}  // namespace
