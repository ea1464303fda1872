/*
 * Checks which dungeons CUIItemShortcutDetailPopup::GetShortcutList offers as sources of an item,
 * under which name, and whether each is locked. The fixture loads a small set of linked tables,
 * and each test asks for one destination and one material through Places. An item is found by
 * following a dungeon to its reward, the reward to its group, and the group to the item's ID.
 * Clear data held by CDungeonDataManager decides the side story's lock, so the fixture resets that
 * shared instance before a test begins.
 */
#include "ui/inventory/item_shortcut.h"

#include "data/items/item_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/display/dungeon_texts.h"

namespace {

constexpr int StoryMaterial = 901, FarmedMaterial = 902, ClearingDungeon = 9010, StoryDungeon = 9011;

/// A side story whose dungeon gives one material, opened by a story dungeon, and two farming levels of which the
/// second gives another material.
struct ShortcutPlacesTest : TableTest {
    // The rows form three chains: dungeon 9011 gives reward 91, group 91 and so item 901; dungeon
    // 9022 gives item 902 through 92; dungeon 9012 names 93, and so item 903, in its piece bonus
    // alone. An ID changed in one table has to change along its whole chain.
    ShortcutPlacesTest() {
        LoadSampleTables();
        CDungeonDataManager::Instance().Initialize({});
        LoadRows(TEMPLET_TYPE::ItemTemplet, R"(
            <Defaults ItemType="IT_MATERIAL" ItemSubType="ITS_MATERIAL_EQUIP_ENCHANT" CanStack="True"/>
            <Row ID="901"/><Row ID="902"/><Row ID="903"/>)");
        LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="91" StaticGroupID="91"/><Row ID="92" StaticGroupID="92"/>
            <Row ID="93" StaticGroupID="93"/>)");
        LoadRows(TEMPLET_TYPE::RewardGroupTemplet, R"(
            <Defaults Type="RIT_ITEM" MinCount="1" MaxCount="1"/>
            <Row ID="91" GroupID="91" TypeID="901"/><Row ID="92" GroupID="92" TypeID="902"/>
            <Row ID="93" GroupID="93" TypeID="903"/>)");
        // Dungeon 9010 is there to be cleared and 9021 to be the first farming level; neither
        // names a reward, so neither can be listed as a giver of an item.
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(
            <Defaults SceneID="10001" RequireTicket="TICKET_STAMINA" RequireValue="1"/>
            <Row ID="9010" DungeonMode="DM_NORMAL"/>
            <Row ID="9011" DungeonMode="DM_SIDESTORY" SideStoryID="99" NameID="DUNGEON_7990011_NAME" RewardID="91"/>
            <Row ID="9012" DungeonMode="DM_SIDESTORY" SideStoryID="99" NameID="DUNGEON_7990011_NAME"
                 PieceBonusID="93"/>
            <Row ID="9021" DungeonMode="DM_FARMING" NameID="PVE_FARM_ENHANCE_1_NAME"/>
            <Row ID="9022" DungeonMode="DM_FARMING" NameID="PVE_FARM_ENHANCE_2_NAME" RewardID="92"/>)");
        LoadRows(TEMPLET_TYPE::SideStoryTemplet,
                 R"(<Row ID="99" NameID="SIDESTORY_7990001_NAME" Category="1" ClearDungeonID="9010"/>)");
        LoadRows(TEMPLET_TYPE::DungeonPVEGroupTemplet, R"(
            <Defaults DungeonMode="DM_FARMING" DungeonFarmingMode="DFT_ENHANCE"/>
            <Row ID="9921" Name="PVE_FARM_ENHANCE_1_NAME" Level="1" DungeonID="9021"/>
            <Row ID="9922" Name="PVE_FARM_ENHANCE_2_NAME" Level="2" DungeonID="9022"/>)");
    }

    static std::vector<ItemShortcutData> Places(MENU_STATE destination, int itemID) {
        const CItemShortcutTemplet shortcut{.ID = 1, .TextID = "SYS_OK", .Shortcut = destination};
        return CUIItemShortcutDetailPopup::GetShortcutList(shortcut, itemID, REWARD_ITEM_TYPE::RIT_ITEM, 0);
    }
};

TEST_F(ShortcutPlacesTest, ASideStoryIsNamedByItsStoryAndWaitsForItsClearingDungeon) {
    // Whether side stories are unlocked at all is read from the content manager, so the last check
    // holds in either state: once the clearing dungeon is done, this is the one lock that may
    // remain.
    const bool closed = !CUIContentManager::IsUnLock(MENU_STATE::SIDESTORY);
    auto places = Places(MENU_STATE::SIDESTORY, StoryMaterial);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].Value, StoryDungeon);
    EXPECT_EQ(places[0].Name, GetML("SYS_SIDE_STORY_TITLE") + ": " + GetML("SIDESTORY_7990001_NAME"));
    EXPECT_TRUE(places[0].IsLock) << "the story's clearing dungeon was never played";

    // The story dungeon itself need not have been played: the clearing one opens the way.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = ClearingDungeon, .ClearCount = 1});
    // The list is asked for again because the entries are plain data, filled in by the earlier
    // call.
    places = Places(MENU_STATE::SIDESTORY, StoryMaterial);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].IsLock, closed);
}

// Only the piece bonus gives it: the place is found there, and says that its pieces are the player's choice.
TEST_F(ShortcutPlacesTest, ASideStoryWhosePieceBonusGivesTheItemIsListed) {
    const auto places = Places(MENU_STATE::SIDESTORY, 903);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].Value, 9012);
    EXPECT_EQ(places[0].Name, GetML("SYS_SIDE_STORY_TITLE") + ": " + GetML("SIDESTORY_7990001_NAME") + " - " +
                                  GetML("SYS_PIECE_REWARD_SELECT"));
}

TEST_F(ShortcutPlacesTest, AFarmingModeThatGivesNothingOfTheItemStandsForItUnderTheModesName) {
    const auto given = Places(MENU_STATE::DM_FARMING, FarmedMaterial);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0].Value, 9022);
    EXPECT_EQ(given[0].Name, GetML("PVE_FARM_ENHANCE_2_NAME"));

    // No farming level gives 903, yet the mode still answers with one entry: its first level,
    // 9021, under the mode's name and not the level's.
    const auto standIn = Places(MENU_STATE::DM_FARMING, 903);
    ASSERT_EQ(standIn.size(), 1u);
    EXPECT_EQ(standIn[0].Value, 9021) << "the mode's first level";
    EXPECT_EQ(standIn[0].Name, CUtilUI::GetDungeonFarmingTypeName(DUNGEON_FARMING_MODE::DFT_ENHANCE));
}

}  // namespace
