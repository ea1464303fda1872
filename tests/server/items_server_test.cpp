/*
 * Sends requests for sales, dismantling, boxes, slots, teams and the conversion setting, and
 * checks that client and server agree on the outcome. The fixture starts from one stocked account;
 * tests that need a special box put in another state and load again. Forged requests go through
 * ExpectRefused, which compares gold and item count around the request. Accepted ones are checked
 * first on the client, as the answer left it, and in many tests again after LoadAccount, which
 * brings the server's own record.
 */
#include "battle/rules/skill_manager.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/slot_data.h"
#include "player/user/user_info_messages.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"

namespace {

class ItemsServerTest : public ServerTest {
protected:
    // Puts the state in before loading it, as the items that the tests look up come from the
    // client's copy.
    ItemsServerTest() {
        Local.PutInState(CPlayer::UserUID(), "inventory");
        LoadAccount();
    }

    // Finds an item by id and lock, so a locked piece is never returned unless asked for. Null
    // means none is held, which the tests also use to show that a box is spent.
    static Shared<CItem> Owned(int itemID, bool locked = false) {
        return CPlayer::ItemInventory().First(
            [&](const CItem& item) { return item.ID() == itemID && item.IsLock == locked; });
    }

    /// Sends what a real client never would, and sees it refused with nothing changed on either side.
    template <class R>
    void ExpectRefused(R request, const char* why) {
        // Noted before sending, so that each refusal is measured by itself and one test can try
        // many in a row.
        const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
        const int count = CPlayer::ItemInventory().Count();
        EXPECT_FALSE(Send(std::move(request))) << why;
        TakeError("CWebRES_");
        // Loads before comparing, so gold and count are the server's and a change it made despite
        // the refusal would show. Items that the caller found earlier belong to the previous load,
        // so go on with their UIDs and noted counts.
        LoadAccount();
        EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold) << why;
        EXPECT_EQ(CPlayer::ItemInventory().Count(), count) << why;
        ExpectAgreement();
    }
};

// Goes through the ways in which a list or a count can be wrong, each on items that the account
// really holds, and ends with an item of another account.
TEST_F(ItemsServerTest, ForgedSalesAndOpeningsAreRefusedWithNothingChanged) {
    const auto locked = Owned(7400002, true);
    const auto plain = Owned(7400003);
    const auto scrolls = Owned(7400201);
    const auto crate = Owned(7400301);
    const auto chest = Owned(7400302);
    ASSERT_TRUE(locked && plain && scrolls && crate && chest);

    CWebREQ_ItemSell sellLocked;
    // The piece that may be sold stands first, so a server that sold as it read the list would
    // already have sold it on reaching the locked one.
    sellLocked.ItemList = {std::to_string(plain->UID), std::to_string(locked->UID)};
    ExpectRefused(sellLocked, "a locked piece is never sold, and the rest of the list goes with it");

    const auto worn = CPlayer::ItemInventory().First([](const CItem& item) { return item.CharacterUID != 0; });
    ASSERT_TRUE(worn);
    CWebREQ_ItemDissolve dissolveWorn;
    dissolveWorn.ItemList = {std::to_string(worn->UID)};
    ExpectRefused(dissolveWorn, "a worn piece");

    CWebREQ_ItemDissolve twice;
    // Both entries are valid taken singly; accepted together they would pay twice for one piece.
    twice.ItemList = {std::to_string(plain->UID), std::to_string(plain->UID)};
    ExpectRefused(twice, "a piece named twice");

    CWebREQ_ItemSellConsumable tooMany;
    tooMany.ItemUID = scrolls->UID;
    tooMany.Quantity = scrolls->Quantity + 1;
    ExpectRefused(tooMany, "more than the stack holds");

    CWebREQ_ItemUseBox moreBoxes;
    moreBoxes.ItemUID = std::to_string(crate->UID);
    moreBoxes.Count = crate->Quantity + 1;
    ExpectRefused(moreBoxes, "more boxes than are held");

    CWebREQ_ItemUseBox notInside;
    notInside.ItemUID = std::to_string(chest->UID);
    notInside.SelectID = 10201;
    notInside.Count = 1;
    ExpectRefused(notInside, "a choice that the chest does not hold");

    // Twenty pieces go in one request at most; the game sends more in parts.
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, 7400003, 21);
    std::vector<std::string> pieces;
    // Picks pieces that are neither locked nor worn, so that their number is the one thing wrong.
    // The first piece is left out because its UID is needed at the end, when it must still belong
    // to this account.
    for (const auto& piece : CPlayer::ItemInventory().FindItemsByTempletID(7400003))
        if (!piece->IsLock && piece->CharacterUID == 0 && piece->UID != plain->UID)
            pieces.push_back(std::to_string(piece->UID));
    ASSERT_GE(pieces.size(), 21u);
    // Exactly one over the limit of twenty, however many the account holds.
    pieces.resize(21);
    CWebREQ_ItemDissolve tooLarge;
    tooLarge.ItemList = pieces;
    ExpectRefused(tooLarge, "twenty-one pieces in one request");
    CWebREQ_ItemSell largest;
    largest.ItemList = std::vector(pieces.begin(), pieces.begin() + 20);
    // These twenty come from the refused list, so the pieces themselves were acceptable. They are
    // not taken out of the client's inventory, as the next step loads another account anyway.
    EXPECT_TRUE(Send(largest)) << "twenty go";

    // Another player's piece is refused as one that is not owned.
    const int64_t mine = plain->UID;
    // Changes the name that SignIn uses, so the rest of the test runs on a second account.
    Guest = "second guest";
    SignIn();
    Local.PutInState(CPlayer::UserUID(), "inventory");
    LoadAccount();
    CWebREQ_ItemSell theirs;
    theirs.ItemList = {std::to_string(mine)};
    ExpectRefused(theirs, "the first guest's piece");
}

// Follows accepted requests and checks the exact yield: a price, a number of whetstones, the
// chosen pieces and the boxes left.
TEST_F(ItemsServerTest, SaleDismantlingAndBoxesAgreeWithTheServer) {
    const auto plain = Owned(7400003);
    const auto saber = Owned(7400001);
    ASSERT_TRUE(plain && saber);
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    CWebREQ_ItemSell sell;
    sell.ItemList = {std::to_string(plain->UID)};
    ASSERT_TRUE(Send(sell));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold + 100);
    CPlayer::ItemInventory().RemoveItem(plain->UID);  // as the sale panel does

    // The account may hold no whetstones yet. Dismantling the saber adds two, so a stack certainly
    // exists for the check that follows.
    const int whetstones = Owned(21101) ? Owned(21101)->Quantity : 0;
    CWebREQ_ItemDissolve dissolve;
    dissolve.ItemList = {std::to_string(saber->UID)};
    ASSERT_TRUE(Send(dissolve));
    CPlayer::ItemInventory().RemoveItem(saber->UID);
    EXPECT_EQ(Owned(21101)->Quantity, whetstones + 2);

    const auto chest = Owned(7400302);
    CWebREQ_ItemUseBox choose;
    choose.ItemUID = std::to_string(chest->UID);
    choose.SelectID = 7400002;
    choose.Count = 2;
    ASSERT_TRUE(Send(choose));
    EXPECT_FALSE(CPlayer::ItemInventory().GetItem(chest->UID)) << "both chests are opened";
    // The search by id returns locked pieces too, so the four include the locked one that the
    // state holds.
    EXPECT_EQ(CPlayer::ItemInventory().FindItemsByTempletID(7400002).size(), 4u);

    const auto crate = Owned(7400301);
    CWebREQ_ItemUseBox open;
    open.ItemUID = std::to_string(crate->UID);
    open.Count = 1;
    const auto answer = Send(open);
    ASSERT_TRUE(answer.Result());
    EXPECT_FALSE(answer->ResultInfoList.empty());
    // One of three crates was opened, so the stack stays with two.
    EXPECT_EQ(CPlayer::ItemInventory().GetItem(crate->UID)->Quantity, 2);
    ExpectAgreement();
}

// The two products are steps of one chain: the second is refused until the first is bought, and a
// step can be bought once.
TEST_F(ItemsServerTest, SlotsAreSoldOneStepAtATimeInTheirOrder) {
    const auto slots = CPlayer::GetSlotData(SLOT_TYPE::ST_INVENTORY_EQUIP);
    ASSERT_TRUE(slots);
    // Copied as a number, because the purchases below change the slot data that it comes from.
    const int before = slots->CurrentSlotCount;
    EXPECT_EQ(CPlayer::ItemInventory().GetMaxSlotCount(SLOT_TYPE::ST_INVENTORY_EQUIP), slots->MaxSlotCount)
        << "the inventory and the slot data start from the same size";

    ExpectRefused(CWebREQ_ShopBuy(401002, 1, 0), "the second step before the first");
    ExpectRefused(CWebREQ_ShopBuy(401001, 2, 0), "a step bought twice at once");

    ASSERT_TRUE(Send(CWebREQ_ShopBuy(401001, 1, 0)));
    ExpectRefused(CWebREQ_ShopBuy(401001, 1, 0), "a step bought again");
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(401002, 1, 0)));
    EXPECT_EQ(CPlayer::GetSlotData(SLOT_TYPE::ST_INVENTORY_EQUIP)->CurrentSlotCount, before + 100);
    LoadAccount();
    // Read after a load, so the two steps are shown to be kept by the server; the slot count above
    // was still the client's.
    EXPECT_EQ(CPlayer::GetSlotData(SLOT_TYPE::ST_INVENTORY_EQUIP)->SlotLevel, 2);
}

TEST_F(ItemsServerTest, ATeamSlotBringsOneMoreTeamThatTheServerThenKeeps) {
    const int before = int(CPlayer::Deck().CharacterDeckList.size());
    CWebREQ_UserDeckUpdate save;
    // Teams are numbered from zero, so the count held is also the number of the first team past
    // the end: with 4 teams, 0 to 3 exist and this one is 4.
    save.DeckList = {WSDeckData{.Num = uint8_t(before), .CharList = {"0", "0", "0", "0"}}};
    ExpectRefused(save, "a team past the slots bought");
    ExpectRefused(CWebREQ_ShopBuy(401022, 1, 0), "the second team before the first");

    ASSERT_TRUE(Send(CWebREQ_ShopBuy(401021, 1, 0)));
    EXPECT_EQ(CPlayer::Deck().CharacterDeckList.size(), size_t(before + 1));
    // The request refused at the start, sent again unchanged. The slot bought in between is what
    // makes it acceptable.
    ASSERT_TRUE(Send(save));
    LoadAccount();
    EXPECT_EQ(CPlayer::GetSlotData(SLOT_TYPE::ST_DECK)->SlotLevel, 1);
    EXPECT_EQ(CPlayer::Deck().CharacterDeckList.size(), size_t(before + 1));
}

// The shop's list tells the steps of the slot chains bought, so that the team list and the inventory offer the next
// step and not the one bought again.
TEST_F(ItemsServerTest, TheShopListsTheSlotStepsBoughtAsSoldOut) {
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(401001, 1, 0)));
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(401021, 1, 0)));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    // Pairs each step with the number bought. The chain of 401011 is never touched, so it shows
    // that a purchase does not mark the steps of other chains.
    const struct {
        int product;
        int bought;
    } steps[] = {{401001, 1}, {401002, 0}, {401011, 0}, {401021, 1}, {401022, 0}};
    for (const auto& step : steps) {
        const auto listed = CShopManager::Instance()->GetProductData(step.product);
        ASSERT_TRUE(listed) << step.product;
        EXPECT_EQ(listed->BuyCount, step.bought) << step.product;
        EXPECT_EQ(listed->IsBuyable(), step.bought == 0) << step.product;
    }
    // Buys the step that the list has just shown as open, so list and server agree on what comes
    // next.
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(401022, 1, 0)));
}

TEST_F(ItemsServerTest, AnAutomaticConversionSettingIsKeptOnlyWithRealStarsAndGrades) {
    // Builds a setting from kind, stars and grades, so the refused and the accepted requests
    // differ in their values alone.
    const auto with = [](uint8_t type, std::vector<int> stars, std::vector<int> grades) {
        CWebREQ_ItemConvertOption request;
        request.ConvertType = type;
        request.BasicStarOption = std::move(stars);
        request.GradeOption = std::move(grades);
        return request;
    };
    ExpectRefused(with(3, {1}, {0}), "a kind of conversion that does not exist");
    ExpectRefused(with(2, {7}, {0}), "a seventh star");
    ExpectRefused(with(2, {1}, {4}), "a grade above unique");
    // A setting that is missing and one whose kind is zero both count as none kept.
    EXPECT_FALSE(CPlayer::ItemInventory().ItemConvertOption && CPlayer::ItemInventory().ItemConvertOption->ConvertType)
        << "nothing was kept";

    ASSERT_TRUE(Send(with(1, {5, 6}, {2, 3})));
    // Drops what the client remembers of the request, so the values below are those that the
    // server stored.
    LoadAccount();
    const auto& kept = CPlayer::ItemInventory().ItemConvertOption;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->ConvertType, 1);
    EXPECT_EQ(kept->BasicStarOption, (std::vector{5, 6}));
    EXPECT_EQ(kept->GradeOption, (std::vector{2, 3}));
}

}  // namespace

namespace {

TEST_F(ItemsServerTest, ACharterBringsTheChosenHeroGrownAndNothingItDoesNotHold) {
    Local.PutInState(CPlayer::UserUID(), "inventory-charter");
    LoadAccount();
    const auto charter = Owned(7400306);
    ASSERT_TRUE(charter);
    // The hero must be missing at first, or finding it later would not prove that the charter gave
    // it.
    ASSERT_FALSE(CPlayer::CharacterInventory().GetCharacterByID(2000004));

    CWebREQ_ItemUseBox stranger;
    stranger.ItemUID = std::to_string(charter->UID);
    stranger.SelectID = 2000001;
    stranger.Count = 1;
    ExpectRefused(stranger, "a hero that the charter does not hold");

    CWebREQ_ItemUseBox choose;
    choose.ItemUID = std::to_string(charter->UID);
    choose.SelectID = 2000004;
    choose.Count = 1;
    ASSERT_TRUE(Send(choose));
    // Loaded again, so the hero's level and stars are the ones on the server.
    LoadAccount();
    const auto hero = CPlayer::CharacterInventory().GetCharacterByID(2000004);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->Level(), 30);
    EXPECT_EQ(hero->Star(), 4);
    EXPECT_FALSE(Owned(7400306)) << "the charter is spent";
    ExpectAgreement();
}

// Uses one seal on a hero already held and checks the result twice, on the client as the answer
// left it and in a roster asked from the server, before trying a second seal.
TEST_F(ItemsServerTest, ASealGrowsTheChosenHeroToTheFullOnceAndOnlyOneBoxAtATime) {
    Local.PutInState(CPlayer::UserUID(), "inventory-mentor");
    LoadAccount();
    const auto seal = Owned(7400307);
    const auto hero = CPlayer::CharacterInventory().GetCharacterByID(2000001);
    ASSERT_TRUE(seal && hero);
    ASSERT_LT(hero->Level(), 100);
    EXPECT_TRUE(CPlayer::IsEnableMaxSelectCharacter(2000001));

    CWebREQ_ItemUseBox two;
    two.ItemUID = std::to_string(seal->UID);
    two.SelectID = 2000001;
    // The count is refused for being above one, before the same seal is used properly below.
    two.Count = 2;
    ExpectRefused(two, "one box grows one hero once");

    CWebREQ_ItemUseBox grow;
    grow.ItemUID = std::to_string(seal->UID);
    grow.SelectID = 2000001;
    grow.Count = 1;
    ASSERT_TRUE(Send(grow));
    const auto grown = CPlayer::CharacterInventory().GetCharacterByID(2000001);
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->UID, hero->UID) << "the hero held is raised, not given again";
    EXPECT_EQ(grown->m_byRealLevel, 100) << "as the answer told the client";
    for (const int level : grown->SkillManager().GetSkillLevelList()) EXPECT_EQ(level, 5);
    // The box's evolution, as far as the hero's element goes.
    const int evolution =
        std::min(GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::BOX_TYPE_CHOICE_CHAR_MAX_EVOLUTION),
                 GrowthTables::Instance().GetCharacterMaxEvolutionLevel(grown->Element()));
    // The expected evolution is the smaller of the box's setting and the limit of the element:
    // with 6 and 5 it would be 5. It must exceed 1, or the comparison could pass without the seal
    // having raised anything.
    ASSERT_GT(evolution, 1);
    EXPECT_EQ(grown->m_byRealEvolutionLevel, evolution);
    EXPECT_FALSE(CPlayer::IsEnableMaxSelectCharacter(2000001)) << "nothing is left for another seal to give";
    // The hero above was read without a load, so the roster is fetched to see what the server
    // itself has stored.
    const auto roster = Send(CWebREQ_UserCharacter{});
    ASSERT_TRUE(roster);
    const auto kept = std::ranges::find(roster->CharList, 2000001, &WSCharacterData::CharID);
    ASSERT_NE(kept, roster->CharList.end());
    EXPECT_EQ(kept->Evolution, evolution) << "the server keeps the evolution too";
    EXPECT_FALSE(Owned(7400307)) << "the seal is spent";
    ExpectAgreement();

    // A second seal has nothing left to give this hero.
    Local.PutInState(CPlayer::UserUID(), "inventory-mentor");
    LoadAccount();
    const auto again = Owned(7400307);
    // Putting the state in again brings a new seal but leaves the hero grown, and that is what the
    // refusal below depends on.
    ASSERT_TRUE(again);
    CWebREQ_ItemUseBox full;
    full.ItemUID = std::to_string(again->UID);
    full.SelectID = 2000001;
    full.Count = 1;
    ExpectRefused(full, "a hero already grown to the full");
}

TEST_F(ItemsServerTest, ALimitChestGivesTheChosenHerosLimitPiecesForEachChest) {
    Local.PutInState(CPlayer::UserUID(), "inventory-limit-chest");
    LoadAccount();
    const auto chest = Owned(7400308);
    ASSERT_TRUE(chest);
    // Looks the pieces up anew on each call and counts a hero without an entry as zero, so the
    // difference is right even when the first pieces create the entry.
    const auto held = [] {
        const auto& pieces = CPlayer::CharacterInventory().BreakPieceDataDic;
        const auto found = pieces.find(2000001);
        return found == pieces.end() ? 0 : int(found->second.Quantity);
    };
    const int before = held();

    CWebREQ_ItemUseBox stranger;
    stranger.ItemUID = std::to_string(chest->UID);
    stranger.SelectID = 2000002;
    stranger.Count = 1;
    ExpectRefused(stranger, "a hero that the chest does not hold");
    ASSERT_FALSE(CPlayer::CharacterInventory().GetCharacterByID(2000003));
    // A copy of the refused request with another hero. This hero is asserted to be missing from
    // the account just before.
    CWebREQ_ItemUseBox unheld = stranger;
    unheld.SelectID = 2000003;
    ExpectRefused(unheld, "limit pieces of a hero not held");

    CWebREQ_ItemUseBox both;
    both.ItemUID = std::to_string(chest->UID);
    both.SelectID = 2000001;
    both.Count = 2;
    ASSERT_TRUE(Send(both));
    // Two chests at three pieces each make six, read before any load.
    EXPECT_EQ(held(), before + 6) << "three pieces a chest, as the answer told the client";
    EXPECT_FALSE(Owned(7400308)) << "both chests are spent";
    ExpectAgreement();
}

}  // namespace

namespace {

TEST_F(ItemsServerTest, AShardChestGivesItsOtherRewardOnlyOnceEachOfItsHeroesHasAllItsPieces) {
    Local.PutInState(CPlayer::UserUID(), "inventory-shards");
    LoadAccount();
    const auto chest = Owned(7400305);
    ASSERT_TRUE(chest);
    CWebREQ_ItemUseBox other;
    other.ItemUID = std::to_string(chest->UID);
    // Zero names no hero and asks for the chest's other reward instead. The same request is sent
    // twice, and what changes in between is the number of pieces held.
    other.SelectID = 0;
    other.Count = 1;
    ExpectRefused(other, "the chest still has pieces that its heroes can use");

    // Granted on the server for both of the chest's heroes, so the load that follows is needed
    // before IsMaxPiece can see them on the client.
    for (const int hero : {2000001, 2000002}) Local.Grant(CPlayer::UserUID(), REWARD_ITEM_TYPE::RIT_PIECE, hero, 1000);
    LoadAccount();
    ASSERT_TRUE(CPlayer::IsMaxPiece(2000001) && CPlayer::IsMaxPiece(2000002));
    const int materials = Owned(7500101) ? Owned(7500101)->Quantity : 0;
    ASSERT_TRUE(Send(other));
    LoadAccount();
    EXPECT_EQ(Owned(7500101)->Quantity, materials + 5);
    // One chest was opened, and the stack is compared with the count noted at the start; the
    // refused attempt must not have used one up.
    EXPECT_EQ(Owned(7400305)->Quantity, chest->Quantity - 1);
    ExpectAgreement();
}

}  // namespace
