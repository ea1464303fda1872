/*
 * Checks how CUtilUI expands rewards, products, packages and mail attachments into flat lists of
 * display records. The sources nest: a product or a mail can open a package, a package entry can
 * lead to missions, attendance days or another package, and a reward leads to its currencies and
 * groups. Fixture constructors load the small tables these paths walk, and a test adds the rows it
 * needs before it asks for a list. Lists are compared through Shown, which holds kind, id and
 * count, so flags and expansion ids are checked separately. PackageTest derives from
 * DisplayListsTest and relies on its item and group rows.
 */
#include "ui/display/display_lists.h"
#include "data/shop/product_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "player/characters/character_inventory.h"
#include "player/mailbox.h"
#include "player/player.h"

#include <gmock/gmock.h>

namespace {

using enum UI_REWARD_ITEM_TYPE;

// The part of a record that the list comparisons look at. Two records that differ only in UID,
// visibility or expansion id are equal here.
struct Shown {
    UI_REWARD_ITEM_TYPE Type;
    int TempletID;
    int64_t Count;
    bool operator==(const Shown&) const = default;
    // GoogleTest finds this operator by argument lookup and prints a failing list as "kind id
    // xcount" instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Shown& shown) {
        return out << EnumName(shown.Type) << " " << shown.TempletID << " x" << shown.Count;
    }
};

std::vector<Shown> ShownOf(const DisplayItemList& items) {
    std::vector<Shown> shown;
    for (const auto& item : items) shown.push_back({item->m_eRewardItemType, item->m_nTempletID, item->m_nCount});
    return shown;
}

constexpr int KaelID = 2000001;

// Group 10 serves as the fixed group and group 20 as the random one in the tests below. Each has
// two rows, and many expected sizes and counts follow from that, so a changed row here reaches
// tests far down, including those of PackageTest.
struct DisplayListsTest : TableTest {
    DisplayListsTest() {
        LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Row ID="501" ItemType="IT_MATERIAL"/>
            <Row ID="601" ItemType="IT_EQUIP"/><Row ID="900" ItemType="IT_MATERIAL"/>)");
        LoadRows(TEMPLET_TYPE::RewardGroupTemplet, R"(
            <Row ID="1" GroupID="10" Type="RIT_ITEM" TypeID="501" MinCount="2" MaxCount="5" RewardGroupExpansionID="7"/>
            <Row ID="2" GroupID="10" Type="RIT_FRAME" TypeID="31" MaxCount="1"/>
            <Row ID="3" GroupID="20" Type="RIT_ITEM" TypeID="601" MaxCount="1" RewardGroupExpansionID="8"/>
            <Row ID="4" GroupID="20" Type="RIT_CHARACTER_GROWTH" TypeID="2000002" MaxCount="1" RewardGroupExpansionID="9"/>)");
    }
};

TEST_F(DisplayListsTest, ARewardShowsItsCurrenciesThenItsFixedGroups) {
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(
        <Row ID="1" CreditMin="100" CreditMax="500" Crystal="30" PvPPoint="4" CharacterEXP="99" StaticGroupID="10,10"
             RandomGroupID="20"/>
        <Row ID="2" CreditMin="0" CreditMax="500"/>)");

    // The shown count is the upper end of a range: credit 100 to 500 gives m_nCount 500 and
    // m_nMinCount 100, and the first row of group 10 gives 5 and 2. Group 20 is absent because
    // random groups were not asked for.
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(1);
    // Experience is not shown; the free crystals are; a group listed twice is shown twice.
    EXPECT_THAT(ShownOf(items),
                testing::ElementsAre(Shown{UIT_CREDIT, 0, 500}, Shown{UIT_CRISTAL_FREE, 0, 30}, Shown{UIT_PVP, 0, 4},
                                     Shown{UIT_ITEM, 501, 5}, Shown{UIT_FRAME, 31, 1}, Shown{UIT_ITEM, 501, 5},
                                     Shown{UIT_FRAME, 31, 1}));
    EXPECT_EQ(items[0]->m_eAssetType, UI_ASSET_TYPE::CREDIT);
    EXPECT_EQ(items[0]->m_nMinCount, 100);
    EXPECT_TRUE(items[0]->m_bVisibleCount);
    EXPECT_EQ(items[3]->m_nMinCount, 2);
    // Entries from a fixed group carry a reward id and the expansion id of their row. The random
    // groups in the next test do not set the reward id.
    EXPECT_EQ(items[3]->m_nRewardID, 1);
    EXPECT_EQ(items[3]->m_RewardGroupExpansionID, 7);
    EXPECT_FALSE(items[3]->m_bVisibleCount);

    // A minimum of 0 means no credit at all.
    EXPECT_TRUE(CUtilUI::GetDisplayItemListFromRewardID(2).empty());
    // Id 0 gives an empty list with no error expected, while an id without a row, such as 3, is
    // logged.
    EXPECT_TRUE(CUtilUI::GetDisplayItemListFromRewardID(0).empty());
    ExpectError("Not found RewardID : 3");
    EXPECT_TRUE(CUtilUI::GetDisplayItemListFromRewardID(3).empty());
}

TEST_F(DisplayListsTest, RandomGroupsComeOnlyWhenAskedForAndOnlyGrowthKeepsItsExpansion) {
    // A 0 in StaticGroupID stands for no group. Random group 99 has no rows and is passed over
    // with no error expected, unlike an unknown fixed group, which is logged.
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="1" StaticGroupID="0" RandomGroupID="20,99"/>)");
    EXPECT_TRUE(CUtilUI::GetDisplayItemListFromRewardID(1).empty());

    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(1, true);
    EXPECT_THAT(ShownOf(items), testing::ElementsAre(Shown{UIT_ITEM, 601, 1}, Shown{UIT_CHARACTER, 2000002, 1}));
    // The row of item 601 has expansion 8, which is dropped. Only the growth row keeps its own, 9,
    // and it is shown as a plain UIT_CHARACTER.
    EXPECT_EQ(items[0]->m_RewardGroupExpansionID, 0);
    EXPECT_EQ(items[1]->m_RewardGroupExpansionID, 9);
    EXPECT_EQ(items[1]->m_nRewardID, 0);
    EXPECT_FALSE(items[1]->m_bRandom);
    // The two lists agree because this reward has neither currencies nor a fixed group.
    EXPECT_EQ(ShownOf(CUtilUI::GetRandomDisplayItemListFromRewardID(1)), ShownOf(items));
}

TEST_F(DisplayListsTest, ABoxItemStandsInForTheGroups) {
    // GroupItemID puts one item in place of both fixed and random groups; currencies still come
    // first. Item 999 of reward 3 has no row, and even then its group 10 is not listed instead.
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(
        <Row ID="1" Crystal="5" GroupItemID="900" StaticGroupID="10" RandomGroupID="20,20,20"/>
        <Row ID="2" GroupItemID="900" RandomGroupID="0,7"/>
        <Row ID="3" Crystal="5" GroupItemID="999" StaticGroupID="10"/>)");

    EXPECT_THAT(ShownOf(CUtilUI::GetDisplayItemListFromRewardID(1, true)),
                testing::ElementsAre(Shown{UIT_CRISTAL_FREE, 0, 5}, Shown{UIT_ITEM, 900, 1}));
    // The third argument makes the box count the random groups: "20,20,20" gives 3, repeats
    // included. For reward 2, "0,7" gives 1, as the 0 is left out while 7 counts although no row
    // belongs to it.
    EXPECT_EQ(CUtilUI::GetDisplayItemListFromRewardID(1, false, true).back()->m_nCount, 3);
    EXPECT_EQ(CUtilUI::GetDisplayItemListFromRewardID(2, false, true).back()->m_nCount, 1);
    // A box without a record leaves the currencies alone.
    EXPECT_THAT(ShownOf(CUtilUI::GetDisplayItemListFromRewardID(3)),
                testing::ElementsAre(Shown{UIT_CRISTAL_FREE, 0, 5}));
}

TEST_F(DisplayListsTest, AnUnknownFixedGroupIsLoggedAndSkipped) {
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="1" StaticGroupID="77,10"/>)");
    ExpectError("Not found StaticGroupID : 77");
    // The two entries are those of group 10: the walk goes on after the unknown group 77.
    EXPECT_EQ(CUtilUI::GetDisplayItemListFromRewardID(1).size(), 2);
}

TEST_F(DisplayListsTest, CombiningAddsCountsByKindAndRecordAndAppendsTheRest) {
    DisplayItemList items = {CUIDisplayItem::OfAsset(UI_ASSET_TYPE::CREDIT, 50),
                             CUIDisplayItem::OfType(UIT_ITEM, 7, 2)};
    const auto piece = CUIDisplayItem::OfType(UIT_CHARACTER_PIECE, KaelID, 3);
    const auto ownedPiece = CUIDisplayItem::OfOwnedPiece(44, KaelID, 4);
    // The kind is set by hand so that both piece records match. Their UIDs may differ: matching
    // looks at kind and record id only, which is why 3 and 4 add up to 7.
    ownedPiece->m_eRewardItemType = UIT_CHARACTER_PIECE;
    // Credit finds a partner and becomes 50 + 100 = 150. The first piece finds none and is
    // appended as it is, without a copy, so adding the second piece raises the count in the
    // caller's own record to 7.
    CUtilUI::CombineDisplayItems({CUIDisplayItem::OfAsset(UI_ASSET_TYPE::CREDIT, 100), piece, ownedPiece}, items);

    EXPECT_THAT(ShownOf(items), testing::ElementsAre(Shown{UIT_CREDIT, 0, 150}, Shown{UIT_ITEM, 7, 2},
                                                     Shown{UIT_CHARACTER_PIECE, KaelID, 7}));
    EXPECT_EQ(items[2], piece);  // the very record that was added
}

TEST_F(DisplayListsTest, ContentsTestsWalkFixedThenRandomGroups) {
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="1" StaticGroupID="10" RandomGroupID="20"/>)");
    // Item 601 is the only equipment and sits in random group 20, so the search has to go past the
    // fixed groups.
    EXPECT_TRUE(CUtilUI::IsExistItemTypeFromReward(1, ITEM_TYPE::IT_EQUIP));
    EXPECT_TRUE(CUtilUI::IsExistItemTypeFromReward(1, ITEM_TYPE::IT_MATERIAL));
    // Reward 2 has no row here; the answer is false and no error is expected.
    EXPECT_FALSE(CUtilUI::IsExistItemTypeFromReward(2, ITEM_TYPE::IT_MATERIAL));
    EXPECT_TRUE(CUtilUI::IsExistItemIDFromReward(1, 31, REWARD_ITEM_TYPE::RIT_FRAME));
    // Id and kind must both match: 31 is in group 10, but as a frame.
    EXPECT_FALSE(CUtilUI::IsExistItemIDFromReward(1, 31, REWARD_ITEM_TYPE::RIT_ITEM));
    EXPECT_FALSE(CUtilUI::IsExistItemIDFromReward(0, 31, REWARD_ITEM_TYPE::RIT_FRAME));
}

TEST_F(DisplayListsTest, CurrencyTooltipsAndNormalisedKinds) {
    // Null is the answer for a kind that is no currency, so callers have to check before they use
    // the record.
    EXPECT_EQ(CUtilUI::DisplayItemFromAssetRewardItemTypeWithCount(UIT_ITEM, 5), nullptr);
    const auto tower = CUtilUI::DisplayItemFromAssetRewardItemTypeWithCount(UIT_TOWER_COIN, 5);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->m_eAssetType, UI_ASSET_TYPE::TOWER_COIN);
    // The tower coin is asked for by kind, but the record comes back with UIT_NONE and is known
    // only by its asset type.
    EXPECT_EQ(tower->m_eRewardItemType, UIT_NONE);
    EXPECT_TRUE(tower->m_bRewardCount);
    EXPECT_FALSE(tower->m_bRewardAsset);
    EXPECT_TRUE(CUtilUI::DisplayItemFromAssetRewardItemTypeWithCount(UIT_CREDIT, 5)->m_bRewardAsset);
    // Game points need the event game as well. Without it the result is null; with it the game's
    // number is stored in m_nTempletID.
    EXPECT_EQ(CUtilUI::DisplayItemFromAssetRewardItemTypeWithCount(UIT_EVENT_GAME_POINT, 5), nullptr);
    EXPECT_EQ(CUtilUI::DisplayItemFromAssetRewardItemTypeWithCount(UIT_EVENT_GAME_POINT, 5, EVENT_GAME_TYPE::EGT_BINGO)
                  ->m_nTempletID,
              int(EVENT_GAME_TYPE::EGT_BINGO));

    // The general ticket and asset kinds are narrowed by their id: ticket 1 becomes
    // UIT_TICKET_GOLD and AT_GOLD becomes UIT_CREDIT. Other kinds pass through unchanged.
    EXPECT_EQ(CUtilUI::ReplaceAssetOrTicket(UIT_TICKET, 1), UIT_TICKET_GOLD);
    EXPECT_EQ(CUtilUI::ReplaceAssetOrTicket(UIT_ASSET, int(ASSET_TYPE::AT_GOLD)), UIT_CREDIT);
    EXPECT_EQ(CUtilUI::ReplaceAssetOrTicket(UIT_ITEM, 5), UIT_ITEM);
}

TEST_F(DisplayListsTest, OneRewardEntryByKind) {
    struct Case {
        REWARD_ITEM_TYPE Type;
        Shown Expected;
        bool VisibleCount;
    };
    // Each case is asked for with id 3 and count 2. The guild medal drops the id to 0, and the
    // costume and battle pass packages turn into the kind they contain.
    const Case cases[] = {
        {REWARD_ITEM_TYPE::RIT_TICKET, {UIT_TICKET, 3, 2}, true},
        {REWARD_ITEM_TYPE::RIT_ITEM, {UIT_ITEM, 3, 2}, true},
        {REWARD_ITEM_TYPE::RIT_CHARACTER, {UIT_CHARACTER, 3, 2}, false},
        {REWARD_ITEM_TYPE::RIT_GUILD_MEDAL, {UIT_GUILD_MEDAL, 0, 2}, true},
        {REWARD_ITEM_TYPE::RIT_FRAME, {UIT_FRAME, 3, 2}, false},
        {REWARD_ITEM_TYPE::RIT_GEIS, {UIT_GEIS, 3, 2}, false},
        {REWARD_ITEM_TYPE::RIT_PACKAGE_COSTUME, {UIT_COSTUME, 3, 2}, false},
        {REWARD_ITEM_TYPE::RIT_EVENT_GAME_POINT, {UIT_EVENT_GAME_POINT, 3, 2}, true},
        {REWARD_ITEM_TYPE::RIT_USER_TITLE, {UIT_USER_TITLE, 3, 2}, true},
        {REWARD_ITEM_TYPE::RIT_IRREGULAR_ITEM, {UIT_AT_IRREGULAR_ITEM, 3, 2}, true},
        {REWARD_ITEM_TYPE::RIT_PACKAGE_BATTLE_PASS_POINT, {UIT_BATTLEPASS_COIN, 3, 2}, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(EnumName(entry.Type));
        DisplayItemList items;
        // Expansion 5 is passed to show that these kinds ignore it; the growth entry further down
        // is the one that keeps it.
        CUtilUI::GetDisplayItemsFromRewardType(entry.Type, 3, 2, items, 5);
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(ShownOf(items)[0], entry.Expected);
        EXPECT_EQ(items[0]->m_bVisibleCount, entry.VisibleCount);
        EXPECT_EQ(items[0]->m_RewardGroupExpansionID, 0);
    }

    DisplayItemList items;
    // The calls append to the same list, so the indexes below depend on their order.
    CUtilUI::GetDisplayItemsFromRewardType(REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH, 3, 1, items, 5);
    // On this path the asset's own number stays in the id, unlike the credit from a reward, whose
    // id is 0.
    CUtilUI::GetDisplayItemsFromRewardType(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_FACILITY), 40, items);
    // A nested package adds nothing here and logs nothing expected. Opening inner packages is the
    // work of GetPackageDisplayItemList.
    CUtilUI::GetDisplayItemsFromRewardType(REWARD_ITEM_TYPE::RIT_PACKAGE, 3, 1, items);
    EXPECT_THAT(ShownOf(items), testing::ElementsAre(Shown{UIT_CHARACTER, 3, 1},
                                                     Shown{UIT_FACILITY, int(ASSET_TYPE::AT_FACILITY), 40}));
    EXPECT_EQ(items[0]->m_RewardGroupExpansionID, 5);

    ExpectError("Not Found Type : RIT_BGM");
    CUtilUI::GetDisplayItemsFromRewardType(REWARD_ITEM_TYPE::RIT_BGM, 3, 1, items);
    // An unsupported kind is logged and leaves the list as it was.
    EXPECT_EQ(items.size(), 2);
}

TEST_F(DisplayListsTest, AMissionPackageEntryListsEveryTasksRewardUnmerged) {
    LoadRows(TEMPLET_TYPE::RewardTemplet, R"(<Row ID="1" StaticGroupID="10"/>)");
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet,
             R"(<Row ID="1" GroupID="70" RewardID="1"/><Row ID="2" GroupID="70" RewardID="1"/>)");
    DisplayItemList items;
    CUtilUI::GetDisplayItemsFromRewardType(REWARD_ITEM_TYPE::RIT_PACKAGE_MISSION, 70, 1, items);
    // Two tasks with two entries each from group 10 make 4. Nothing is merged on this path, while
    // a mission product sums the same kind of rewards.
    EXPECT_EQ(items.size(), 4);
}

struct OwnedCharacterTest : TableTest {
    // The tables come first because the character is created by its id. The player state is
    // static, so it is emptied before the one owned character is added.
    OwnedCharacterTest() {
        LoadSampleTables();
        CPlayer::RemoveAll();
        Kael = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 77, .ID = KaelID});
    }
    Shared<CCharacterData> Kael;
};

TEST_F(OwnedCharacterTest, PiecesOfAnOwnedCharacterCarryItsUIDAndShowTheirCount) {
    // A character that is not in the inventory, for contrast with the owned one.
    constexpr int Stranger = 2000004;
    DisplayItemList items;
    CUtilUI::GetDisplayItemsFromRewardType(REWARD_ITEM_TYPE::RIT_PIECE, KaelID, 5, items);
    CUtilUI::GetDisplayItemsFromRewardType(REWARD_ITEM_TYPE::RIT_PIECE, Stranger, 5, items);
    CUtilUI::GetDisplayItemsFromRewardType(REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE, KaelID, 2, items);
    CUtilUI::GetDisplayItemsFromRewardType(REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE, Stranger, 2, items);
    ASSERT_THAT(ShownOf(items),
                testing::ElementsAre(Shown{UIT_CHARACTER_PIECE, KaelID, 5}, Shown{UIT_CHARACTER_PIECE, Stranger, 5},
                                     Shown{UIT_CHARACTER_BREAK_PIECE, KaelID, 2},
                                     Shown{UIT_CHARACTER_BREAK_PIECE, Stranger, 2}));
    // Ownership decides two things for a piece: the owned character's UID 77 is stored and the
    // count is shown. Without an owner the UID is 0 and the count is hidden, but both are marked
    // as pieces.
    EXPECT_EQ(items[0]->m_nItemUID, 77);
    EXPECT_TRUE(items[0]->m_bVisibleCount);
    EXPECT_TRUE(items[0]->m_bCharacterPiece);
    EXPECT_EQ(items[1]->m_nItemUID, 0);
    EXPECT_FALSE(items[1]->m_bVisibleCount);
    EXPECT_TRUE(items[1]->m_bCharacterPiece);
    EXPECT_EQ(items[2]->m_nItemUID, 77);
    EXPECT_FALSE(items[2]->m_bCharacterPiece);
    // The break piece mark works the other way round: it is set only when the character is not
    // owned.
    EXPECT_FALSE(items[2]->m_bCharacterBreakPiece);
    EXPECT_TRUE(items[3]->m_bCharacterBreakPiece);

    // Attachments: a piece of nobody in particular is a public piece.
    DisplayItemList attached;
    // Attachments follow the same ownership rule for the count, and value 0 selects the public
    // piece.
    CUtilUI::GetRewardInfoList({{.AttachType = 5, .AttachValue = KaelID, .AttachQuantity = 3},
                                {.AttachType = 5, .AttachValue = Stranger, .AttachQuantity = 3},
                                {.AttachType = 5, .AttachValue = 0, .AttachQuantity = 3}},
                               attached);
    EXPECT_THAT(ShownOf(attached),
                testing::ElementsAre(Shown{UIT_CHARACTER_PIECE, KaelID, 3}, Shown{UIT_CHARACTER_PIECE, Stranger, 3},
                                     Shown{UIT_PUBLIC_PIECE, 0, 3}));
    EXPECT_TRUE(attached[0]->m_bVisibleCount);
    EXPECT_FALSE(attached[1]->m_bVisibleCount);
}

// Adds products and package groups to the tables of the base fixture, whose constructor runs
// first. Group 40 holds plain entries, 41 missions and 44 a buff; 42 and 43 hold each other, which
// makes the loop that two tests below walk into.
struct PackageTest : DisplayListsTest {
    PackageTest() {
        LoadRows(TEMPLET_TYPE::RewardTemplet,
                 R"(<Row ID="1" CreditMin="1" CreditMax="100"/><Row ID="2" Crystal="9"/>)");
        LoadRows(TEMPLET_TYPE::ProductTemplet, R"(
            <Row ID="1" ProductGoodsType="PGT_GOLD" ProductGoodsValue="1000"/>
            <Row ID="2" ProductGoodsType="PGT_CRYSTAL" ProductGoodsValue="50"/>
            <Row ID="3" ProductGoodsType="PGT_RANDOMPICK" ProductGoodsID="40"/>
            <Row ID="4" ProductGoodsType="PGT_PACKAGE" ProductGoodsID="40"/>
            <Row ID="5" ProductGoodsType="PGT_MISSION" ProductGoodsID="41"/>)");
        LoadRows(TEMPLET_TYPE::ProductPackageGroupTemplet, R"(
            <Row ID="1" GroupID="40" Type="RIT_ITEM" TypeID="501" Count="2" RewardGroupExpansionID="6"/>
            <Row ID="2" GroupID="40" Type="RIT_ITEM" TypeID="501" Count="2"/>
            <Row ID="3" GroupID="40" Type="RIT_PACKAGE_COSTUME" TypeID="12" Count="1"/>
            <Row ID="4" GroupID="41" Type="RIT_PACKAGE_MISSION" TypeID="0" Count="1"/>
            <Row ID="5" GroupID="42" Type="RIT_ASSET" TypeID="3" Count="5"/>
            <Row ID="6" GroupID="42" Type="RIT_PACKAGE" TypeID="43" Count="1"/>
            <Row ID="7" GroupID="43" Type="RIT_PACKAGE" TypeID="42" Count="1"/>
            <Row ID="8" GroupID="43" Type="RIT_ITEM" TypeID="501" Count="1"/>
            <Row ID="9" GroupID="44" Type="RIT_PACKAGE_BUFF" TypeID="3" Count="1" Period="7"/>)");
        // The tasks have GroupID 5, the number of the mission product itself. Neither its goods id
        // 41 nor the entry's TypeID 0 would find them.
        LoadRows(TEMPLET_TYPE::MissionTaskTemplet,
                 R"(<Row ID="1" GroupID="5" RewardID="1"/><Row ID="2" GroupID="5" RewardID="1"/>)");
    }

    DisplayItemList OfProduct(int id) {
        // A new list for every call, so results of different products never mix.
        DisplayItemList items;
        CUtilUI::GetDisplayItemsFromProduct(ProductTables::Instance().GetProductTemplet(id), items);
        return items;
    }
};

TEST_F(PackageTest, ProductsShowTheirGoods) {
    EXPECT_THAT(ShownOf(OfProduct(1)), testing::ElementsAre(Shown{UIT_CREDIT, 0, 1000}));
    EXPECT_THAT(ShownOf(OfProduct(2)), testing::ElementsAre(Shown{UIT_CRISTAL_FREE, 0, 50}));
    // Product 3 names the same group 40 as product 4 but lists nothing: the goods type decides
    // whether the group is opened.
    EXPECT_TRUE(OfProduct(3).empty());
    // The two equal rows of item 501 stay separate entries, and an item keeps its expansion id
    // here, which it loses in a random group.
    const DisplayItemList package = OfProduct(4);
    EXPECT_THAT(ShownOf(package),
                testing::ElementsAre(Shown{UIT_ITEM, 501, 2}, Shown{UIT_ITEM, 501, 2}, Shown{UIT_COSTUME, 12, 1}));
    EXPECT_EQ(package[0]->m_RewardGroupExpansionID, 6);
    // The missions' rewards are summed.
    EXPECT_THAT(ShownOf(OfProduct(5)), testing::ElementsAre(Shown{UIT_CREDIT, 0, 200}));
}

TEST_F(PackageTest, ABuffEntryShowsItsPeriod) {
    LoadRows(TEMPLET_TYPE::BuffSystemTemplet, R"(<Row ID="1" GroupID="3"/>)");
    DisplayItemList items;
    CUtilUI::GetPackageGroupDisplayItemList(44, items);
    // The count shown is the Period of 7, not the row's Count of 1.
    EXPECT_THAT(ShownOf(items), testing::ElementsAre(Shown{UIT_BUFF, 3, 7}));
    items.clear();
    // These numbers are row ids, not group ids: 9 is the buff row and 1 the first row of group 40.
    // The result keeps the order asked for, and 404, which has no row, is skipped.
    CUtilUI::GetDisplayItemsFromPackageGroups({9, 1, 404}, items);
    EXPECT_THAT(ShownOf(items), testing::ElementsAre(Shown{UIT_BUFF, 3, 7}, Shown{UIT_ITEM, 501, 2}));
}

TEST_F(PackageTest, AnAttendancePackageShowsEveryDaysRewardAndOnlyTheFirstTakesTheEntrysExpansion) {
    // Schedule 8 comes first but is of another kind, and 10 is of the right kind but comes later,
    // so both must stay out.
    LoadRows(TEMPLET_TYPE::AttendanceScheduleTemplet, R"(<Row ID="8" AttendanceType="ATT_PACKAGE_2"/>
        <Row ID="9" AttendanceType="ATT_PACKAGE_1"/><Row ID="10" AttendanceType="ATT_PACKAGE_1"/>)");
    // The days of schedule 9 are rows 1 and 3, with a row of schedule 8 between them. Schedule 8
    // alone would give only credit and schedule 10 only crystals, so the expected pair can come
    // from 9 alone.
    LoadRows(TEMPLET_TYPE::AttendanceRewardTemplet, R"(<Row ID="1" AttendanceScheduleID="9" RewardID="1"/>
        <Row ID="2" AttendanceScheduleID="8" RewardID="1"/><Row ID="3" AttendanceScheduleID="9" RewardID="2"/>
        <Row ID="4" AttendanceScheduleID="10" RewardID="2"/>)");
    LoadRows(
        TEMPLET_TYPE::ProductPackageGroupTemplet,
        R"(<Row ID="1" GroupID="45" Type="RIT_PACKAGE_ATTENDANCE" TypeID="21" Count="1" RewardGroupExpansionID="4"/>)");
    DisplayItemList items;
    CUtilUI::GetPackageGroupDisplayItemList(45, items);
    // The first schedule of that kind, its days in table order.
    EXPECT_THAT(ShownOf(items), testing::ElementsAre(Shown{UIT_CREDIT, 0, 100}, Shown{UIT_CRISTAL_FREE, 0, 9}));
    EXPECT_EQ(items[0]->m_RewardGroupExpansionID, 4);
    EXPECT_EQ(items[1]->m_RewardGroupExpansionID, 0);
}

TEST_F(PackageTest, AMailOpensInnerPackagesAndMultipliesByTheQuantityBought) {
    DisplayItemList items;
    // Each row's count is multiplied by the quantity: 2 x 3 = 6 for the items and 1 x 3 = 3 for
    // the costume. Equal items are not merged.
    CUtilUI::GetPackageDisplayItemList(40, 3, items);
    EXPECT_THAT(ShownOf(items),
                testing::ElementsAre(Shown{UIT_ITEM, 501, 6}, Shown{UIT_ITEM, 501, 6}, Shown{UIT_COSTUME, 12, 3}));
    EXPECT_EQ(items[0]->m_RewardGroupExpansionID, 6);
}

TEST_F(PackageTest, APackageThatHoldsItselfIsOpenedOnce) {
    // The inner 42 is logged and skipped, but the rest of 43 is still read, so the item after it
    // appears. Without this stop the two groups would open each other endlessly. The asset entry
    // comes out with id 0 on this path.
    ExpectError("Package 42 holds itself");
    DisplayItemList items;
    CUtilUI::GetPackageDisplayItemList(42, items);
    // 42 holds 43, which holds 42 again and an item.
    EXPECT_THAT(ShownOf(items), testing::ElementsAre(Shown{UIT_FRIENDSHIP, 0, 5}, Shown{UIT_ITEM, 501, 1}));
}

// Builds a mail from empty server data, filling only the two fields that these tests use.
CMailData MailOf(MAIL_TYPE type, std::vector<WSAttachData> attachments) {
    CMailData mail{WSMailData{}};
    mail.MailType = type;
    mail.AttachList = std::move(attachments);
    return mail;
}

TEST_F(PackageTest, MailsShowTheirAttachmentsByTheirKind) {
    const WSAttachData ticket{.AttachType = 2, .AttachValue = 1, .AttachQuantity = 4};
    const WSAttachData item{.AttachType = 3, .AttachValue = 501, .AttachQuantity = 2, .RewardGroupExpansionID = 3};
    const WSAttachData frame{.AttachType = 10, .AttachValue = 31, .AttachQuantity = 1};
    DisplayItemList items;
    // In a notice each attachment becomes one entry in its own order, and the expansion id of the
    // item is carried over.
    CUtilUI::GetRewardInfoList(MailOf(MAIL_TYPE::MT_NOTICE, {ticket, item, frame}), items);
    EXPECT_THAT(ShownOf(items),
                testing::ElementsAre(Shown{UIT_TICKET, 1, 4}, Shown{UIT_ITEM, 501, 2}, Shown{UIT_FRAME, 31, 1}));
    EXPECT_EQ(items[1]->m_RewardGroupExpansionID, 3);
    EXPECT_FALSE(items[2]->m_bVisibleCount);

    const WSAttachData package{.AttachType = 1001, .AttachValue = 40, .AttachQuantity = 2};
    items.clear();
    // With a package in a system mail, equal entries are merged: 2 x 2 for each of the two item
    // rows gives 8. The ticket sent along with it is not listed.
    CUtilUI::GetRewardInfoList(MailOf(MAIL_TYPE::MT_SYSTEM, {package, ticket}), items);
    EXPECT_THAT(ShownOf(items), testing::ElementsAre(Shown{UIT_ITEM, 501, 8}, Shown{UIT_COSTUME, 12, 2}));

    const WSAttachData pass{.AttachType = 502, .AttachValue = 40, .AttachQuantity = 1};
    items.clear();
    // This attachment opens group 40 too and merges its items into 2 + 2 = 4, but the costume is
    // not listed.
    CUtilUI::GetRewardInfoList(MailOf(MAIL_TYPE::MT_CASH_STORE, {pass}), items);
    EXPECT_THAT(ShownOf(items), testing::ElementsAre(Shown{UIT_ITEM, 501, 4}));

    items.clear();
    // A ticket in this type of mail adds nothing, and neither does a notice without attachments.
    CUtilUI::GetRewardInfoList(MailOf(MAIL_TYPE::MT_ADMIN_PACKAGE, {ticket}), items);
    CUtilUI::GetRewardInfoList(MailOf(MAIL_TYPE::MT_NOTICE, {}), items);
    EXPECT_TRUE(items.empty());
}

TEST_F(PackageTest, AttachmentsOfRewardsAndGrowthAndUnknownKinds) {
    LoadRows(TEMPLET_TYPE::CharacterExpansionTemplet, R"(<Row ID="15" CharID="2000003"/>)");
    DisplayItemList items;
    ExpectError("Not Found Type : 7");
    // Type 18 lists the contents of reward 2. Type 19 takes the value as an expansion row, so 15
    // gives character 2000003 and stays as the expansion id. Type 7 is logged and skipped, while
    // 102 adds nothing and no error is expected for it.
    CUtilUI::GetRewardInfoList({{.AttachType = 18, .AttachValue = 2},
                                {.AttachType = 19, .AttachValue = 15, .AttachQuantity = 1},
                                {.AttachType = 7, .AttachValue = 1},
                                {.AttachType = 102, .AttachValue = 1}},
                               items);
    EXPECT_THAT(ShownOf(items), testing::ElementsAre(Shown{UIT_CRISTAL_FREE, 0, 9}, Shown{UIT_CHARACTER, 2000003, 1}));
    EXPECT_EQ(items[1]->m_RewardGroupExpansionID, 15);

    items.clear();
    ExpectError("Package 43 holds itself");
    // No quantity is given, and the counts stay those of the rows, 5 and 1. Starting from 43, it
    // is the second 43 that is reported.
    CUtilUI::GetProductRewardInfoList({{.AttachType = 1001, .AttachValue = 43}, {.AttachType = 3, .AttachValue = 501}},
                                      items);
    // 43 holds 42, which holds friendship points and 43 again; the plain item attachment is no package.
    EXPECT_THAT(ShownOf(items), testing::ElementsAre(Shown{UIT_FRIENDSHIP, 0, 5}, Shown{UIT_ITEM, 501, 1}));
}

}  // namespace
