/*
 * Sends equipment, gem, preset and special-enchant requests to the server under test and checks
 * what the player's inventories hold afterwards. Each test puts the account into a named state,
 * reloads it, and then mixes requests that must succeed with ones that must be refused. Items are
 * found by templet ID, but requests name them by UID, so nearly every step goes through the lookup
 * helpers of the fixture. Refusals go through a helper that also clears the message they raise, so
 * that the next request starts with no prompt open. Because accepted steps build on each other
 * within a test, their order matters.
 */
#include "data/items/item_tables.h"
#include "foundation/conversions.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "player/messages/item_growth_messages.h"
#include "player/messages/item_messages.h"
#include "server/server_test.h"
#include "ui/display/reward_info.h"

namespace {

// Requests carry UIDs as decimal text, with "0" for no item, so the helpers here turn inventory
// lookups into that form. They read CPlayer at the moment of the call and therefore speak for
// whichever account is signed in then.
class EquipServerTest : public ServerTest {
protected:
    // The state is written for the account signed in now, so a test that switches guests must sign
    // in first. The reload afterwards brings the new state into CPlayer; without it the lookups
    // below would still read the old inventory.
    void Begin(const std::string& state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    // Searches anew on each call, so a check after a request sees the present inventory. The
    // result is empty once the last of an item is gone, which the merge tests rely on. Where two
    // items share a templet ID this cannot tell them apart.
    Shared<CItem> Owned(int itemID) const { return CPlayer::ItemInventory().FindItemByTempletID(itemID); }
    // The item must be in the inventory: the result of the lookup is used without a check.
    std::string UIDOf(int itemID) const { return std::to_string(Owned(itemID)->UID); }

    // Counts along the inventory's own order, so an index says nothing about which hero it gives;
    // tests that need a certain hero compare the ID. An index past the end gives nullptr.
    Shared<CCharacterData> Hero(size_t index) const {
        size_t i = 0;
        for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas)
            if (i++ == index) return hero;
        return nullptr;
    }

    /// Sends a request that the server must refuse, answers its message and claims its error.
    template <class R>
    void ExpectRefused(R request, const std::string& what) {
        // The request came in by value, so moving it away leaves the caller's object whole; tests
        // change one field and send the same object again.
        const auto sent = CNetwork::Request(std::move(request));
        // A failed ASSERT leaves only this helper, not the test that called it, so the text in
        // what is the way to tell which case broke.
        ASSERT_TRUE(RunUntil([&] { return sent.IsDone(); })) << what;
        EXPECT_FALSE(sent.IsSucceeded()) << what;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        // The prompt may open after the request is done, hence the wait before it. Pressing too
        // early would leave the prompt standing in front of the next case.
        Screen->PressAll(true);
        TakeError("");
    }

    // The position in each list is the slot: index 0 is the weapon and index 2 the helmet. The
    // default release list names nothing to take off. The equip list is passed on at whatever
    // length it has, so a test can send too few slots.
    static CWebREQ_ItemEquipAll EquipAll(const Shared<CCharacterData>& hero, std::vector<std::string> equip,
                                         std::vector<std::string> release = {"0", "0", "0", "0", "0", "0", "0", "0"}) {
        CWebREQ_ItemEquipAll request;
        request.CharUID = std::to_string(hero->UID);
        request.ToEquipList = std::move(equip);
        request.ToInvenList = std::move(release);
        return request;
    }

    // The name travels as Base64. An empty item list becomes eight empty slots, while any other
    // list is kept as given, so {uid, 0, 0} stays three long and can be used to test the slot
    // count.
    static CWebREQ_ItemPresetUpdate Preset(uint8_t num, const std::string& name, std::vector<int64_t> items = {}) {
        CWebREQ_ItemPresetUpdate request;
        request.Num = num;
        request.Name = CExtension::EncodeBase64(name);
        request.ItemList = items.empty() ? std::vector<int64_t>(8, 0) : std::move(items);
        return request;
    }
};

TEST_F(EquipServerTest, AKitIsWornSwappedAndTakenOffAsTheClientSeesIt) {
    Begin("equipment");
    const auto hero = Hero(0);
    const auto other = Hero(1);
    const std::string weapon = UIDOf(10202);
    const std::string helmet = UIDOf(10401);

    ASSERT_TRUE(Send(EquipAll(hero, {weapon, "0", helmet, "0", "0", "0", "0", "0"})));
    EXPECT_EQ(hero->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON)->UID, Owned(10202)->UID);
    ExpectAgreement();

    // The other hero takes the helmet: the first one loses it, on both sides.
    CWebREQ_ItemEquip take;
    take.CharUID = std::to_string(other->UID);
    take.ToEquipUID = helmet;
    take.ToInvenUID = "0";
    ASSERT_TRUE(Send(take));
    EXPECT_EQ(Owned(10401)->CharacterUID, other->UID);
    // The hero is fetched again by UID, so the check holds even if the answer put a new object in
    // the inventory in place of the one held above.
    EXPECT_FALSE(CPlayer::CharacterInventory().GetCharacter(hero->UID)->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_HELMET));
    ExpectAgreement();

    // A swap names the weapon that it replaces.
    CWebREQ_ItemEquip swap;
    swap.CharUID = std::to_string(hero->UID);
    swap.ToEquipUID = UIDOf(10203);
    swap.ToInvenUID = weapon;
    ASSERT_TRUE(Send(swap));
    // A CharacterUID of 0 means that nobody wears the item, so the replaced weapon is back in the
    // bag.
    EXPECT_EQ(Owned(10202)->CharacterUID, 0);
    ExpectAgreement();
}

TEST_F(EquipServerTest, ForgedEquipmentRequestsAreRefusedWithNothingChanged) {
    // An item of another account.
    Guest = "second guest";
    // The foreign UID must be a real one, so it is read while the second guest is signed in and
    // kept as text, since the inventory changes with the account.
    SignIn();
    const std::string foreign = std::to_string(CPlayer::ItemInventory().FindItemByTempletID(10201)->UID);
    Guest = "first guest";
    SignIn();
    Begin("equipment");

    const auto hero = Hero(0);
    const auto other = Hero(1);
    // The helmet has to be on the other hero before the forged release below, which asks for it to
    // be taken off through the first one.
    ASSERT_TRUE(Send(EquipAll(other, {"0", "0", UIDOf(10401), "0", "0", "0", "0", "0"})));
    const std::string wornByOther = UIDOf(10401);
    const std::string none = "0";

    ExpectRefused(EquipAll(hero, {foreign, none, none, none, none, none, none, none}), "another account's item");
    ExpectRefused(EquipAll(hero, {none, none, none, none, none, none, none, none},
                           {none, none, wornByOther, none, none, none, none, none}),
                  "taking off another hero's helmet through this one");
    ExpectRefused(EquipAll(hero, {UIDOf(10401), none, none, none, none, none, none, none}), "a helmet as weapon");
    ExpectRefused(EquipAll(hero, {UIDOf(7300103), none, none, none, none, none, none, none}), "a level the hero lacks");
    ExpectRefused(EquipAll(hero, {none, none, none}), "too few slots");
    CWebREQ_ItemEquip stranger;
    stranger.CharUID = "123456789";
    stranger.ToEquipUID = UIDOf(10202);
    ExpectRefused(stranger, "a hero that is not owned");

    // Gems: one of nobody's, one into equipment without sockets, an empty socket, mixed grades, the top grade.
    CWebREQ_ItemGemInsert insert;
    insert.ItemUID = UIDOf(7300111);
    insert.ItemUIDGem = foreign;
    ExpectRefused(insert, "a gem that is not owned");
    insert.ItemUID = UIDOf(10202);
    insert.ItemUIDGem = UIDOf(7300001);
    ExpectRefused(insert, "a weapon has no sockets");
    CWebREQ_ItemGemRemove remove;
    remove.ItemUID = UIDOf(7300111);
    // Sockets are counted from zero and sent as text, so this is the first one.
    remove.SocketNum = "0";
    ExpectRefused(remove, "an empty socket");
    CWebREQ_ItemGemMerge merge;
    merge.ItemUIDList = {UIDOf(7300001), UIDOf(7300003)};
    merge.IsSingle = true;
    ExpectRefused(merge, "gems of two grades");
    // Naming one stack twice asks for two gems out of it, so the pair is of one grade and differs
    // from the mixed pair above.
    merge.ItemUIDList = {UIDOf(7300011), UIDOf(7300011)};
    ExpectRefused(merge, "the top grade");

    // Presets: a name too long or with a forbidden word, an item in the wrong slot, a hero that is not owned.
    ExpectRefused(Preset(1, "Thirteen long"), "a name longer than the field");
    ExpectRefused(Preset(1, "The Admin kit"), "a forbidden word");
    ExpectRefused(Preset(1, "Kit", {Owned(10401)->UID, 0, 0, 0, 0, 0, 0, 0}), "a helmet in the weapon slot");
    // Nothing else in this request points to a hero: a master preset names its hero through the
    // name field, here 999.
    auto master = Preset(1, "999");
    master.PresetType = int(PRESET_TYPE::PT_MASTER_LEAGUE);
    ExpectRefused(master, "a master preset of a hero that is not owned");
    ExpectRefused(Preset(1, "Kit", {Owned(10202)->UID, 0, 0}), "a preset of three slots");

    ExpectAgreement();
    EXPECT_TRUE(CPlayer::ItemInventory().m_PresetList.empty());
}

TEST_F(EquipServerTest, OnePieceChangedOutsideItsHerosLimitsIsRefusedWithNothingChanged) {
    Begin("equipment-limits");
    auto hero = Hero(0);
    // The armour case needs a wearer other than hero 2000002, and either of the two may come first
    // in the inventory.
    if (hero->ID() == 2000002) hero = Hero(1);
    ASSERT_TRUE(hero && hero->ID() != 2000002);
    const auto single = [&](const std::string& item, const std::string& worn) {
        CWebREQ_ItemEquip request;
        request.CharUID = std::to_string(hero->UID);
        request.ToEquipUID = item;
        request.ToInvenUID = worn;
        return request;
    };
    const auto helmet = hero->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_HELMET);
    // The worn helmet is named correctly, so that a wrongly named slot cannot be the reason for
    // the refusal.
    const std::string wornHelmet = helmet ? std::to_string(helmet->UID) : "0";
    ExpectRefused(single(UIDOf(7300104), wornHelmet), "a helmet that asks for more trust");
    ExpectRefused(single(UIDOf(7300105), "0"), "armour made for another hero");
    // The next refusal means something only if a weapon is worn: the request then claims an empty
    // slot that is not empty.
    ASSERT_TRUE(hero->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON));
    ExpectRefused(single(UIDOf(10203), "0"), "a weapon over one that is worn, named as an empty slot");
    ExpectAgreement();
    EXPECT_EQ(Owned(7300104)->CharacterUID, 0);
    EXPECT_EQ(Owned(7300105)->CharacterUID, 0);
}

TEST_F(EquipServerTest, AnExclusivePieceGoesOnlyOnTheHeroItWasCastFor) {
    Begin("equipment-exclusive");
    Shared<CCharacterData> bell, other;
    // One pass fills both: the hero with ID 2000095 becomes bell, and each other hero overwrites
    // other, so the last of them stays.
    for (const auto& [uid, hero] : CPlayer::CharacterInventory().Datas) (hero->ID() == 2000095 ? bell : other) = hero;
    ASSERT_TRUE(bell && other);
    const int64_t piece = Owned(7300109)->UID;
    const auto onto = [&](const Shared<CCharacterData>& hero) {
        // Whatever the hero wears in the exclusive slot is named for release, which leaves the
        // hero as the only difference between the two requests.
        const auto worn = hero->GetEquipItem(ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE);
        CWebREQ_ItemEquip request;
        request.CharUID = std::to_string(hero->UID);
        request.ToEquipUID = std::to_string(piece);
        request.ToInvenUID = worn ? std::to_string(worn->UID) : "0";
        return request;
    };
    ExpectRefused(onto(other), "Bell's piece on another hero");
    EXPECT_EQ(CPlayer::ItemInventory().GetItem(piece)->CharacterUID, 0);
    ExpectAgreement();

    ASSERT_TRUE(Send(onto(bell)));
    EXPECT_EQ(CPlayer::ItemInventory().GetItem(piece)->CharacterUID, bell->UID);
    ExpectAgreement();
}

TEST_F(EquipServerTest, GemMergesWithoutTheirGemsAndUnpaidGemWorkAreRefusedWithNothingChanged) {
    Guest = "second guest";
    SignIn();
    Begin("equipment");
    // Read after Begin, since it is that state which gives the second guest the gem.
    const std::string foreignGem = UIDOf(7300001);
    Guest = "first guest";
    SignIn();
    Begin("equipment-broke");
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    // A merge costs 1000 gold, as the price test below shows, so with less than 500 the last case
    // in the table cannot be paid.
    ASSERT_LT(gold, 500);

    struct Case {
        std::vector<std::string> gems;
        bool single;
        std::string what;
    };
    // The stacks hold 5, 3 and 1 gems of 7300001, 7300002 and 7300005. Naming 7300005 twice thus
    // asks for two gems where there is one.
    const Case cases[] = {
        {{UIDOf(7300005), UIDOf(7300005)}, true, "the one gem of a stack named twice"},
        {{foreignGem, UIDOf(7300001)}, true, "a gem of another account"},
        {{UIDOf(7300001)}, true, "one gem alone"},
        {{UIDOf(7300005)}, false, "all of a stack of one"},
        {{UIDOf(7300001), UIDOf(7300002), UIDOf(7300001)}, false, "a stack named twice in a merge of all"},
        {{UIDOf(7300001), UIDOf(7300002)}, true, "a merge that is not paid for"},
    };
    for (const Case& c : cases) {
        CWebREQ_ItemGemMerge merge;
        merge.ItemUIDList = c.gems;
        merge.IsSingle = c.single;
        ExpectRefused(merge, c.what);
    }
    CWebREQ_ItemGemChangeOption reroll;
    reroll.ItemUID = UIDOf(7300001);
    ExpectRefused(reroll, "a reroll that is not paid for");
    reroll.ItemUID = foreignGem;
    ExpectRefused(reroll, "a reroll of another account's gem");

    EXPECT_EQ(Owned(7300001)->Quantity, 5);
    EXPECT_EQ(Owned(7300002)->Quantity, 3);
    EXPECT_EQ(Owned(7300005)->Quantity, 1);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold);
    ExpectAgreement();
}

TEST_F(EquipServerTest, AStackOfTwoMergedWithItselfIsGoneOnBothSides) {
    Begin("equipment");
    CWebREQ_ItemGemMerge merge;
    merge.ItemUIDList = {UIDOf(7300003), UIDOf(7300003)};
    merge.IsSingle = true;
    ASSERT_TRUE(Send(merge));
    EXPECT_FALSE(Owned(7300003)) << "a spent stack does not stay at nothing";
    ExpectAgreement();
}

TEST_F(EquipServerTest, AnOddGemLeftFromAMergeOfAllIsKeptButNotShownAsMade) {
    Begin("equipment");
    // Seven gems of grade 1: three merges, and one gem of the last stack named comes back.
    CWebREQ_ItemGemInsert insert;
    // The stacks begin with 5 and 3 gems. Setting one into a socket leaves 4 + 3 = 7, the odd
    // number this test needs.
    insert.ItemUID = UIDOf(7300111);
    insert.ItemUIDGem = UIDOf(7300001);
    ASSERT_TRUE(Send(insert));
    CWebREQ_ItemGemMerge all;
    all.ItemUIDList = {UIDOf(7300001), UIDOf(7300002)};
    all.IsSingle = false;
    const auto sent = Send(all);
    ASSERT_TRUE(sent);
    const auto& answer = *sent.Result();
    ASSERT_FALSE(answer.ResultInfoList.empty());
    for (const auto& line : answer.ResultInfoList) {
        const auto templet = ItemTables::Instance().GetItemTemplet(line->m_nItemID);
        ASSERT_TRUE(templet);
        EXPECT_EQ(templet->BasicStar, 2) << "only merged gems are shown as the merge's result";
    }
    EXPECT_FALSE(Owned(7300001));
    ASSERT_TRUE(Owned(7300002));
    // Three merges use six gems: all 4 of the first stack and 2 of the 3 in the second, which
    // keeps 1.
    EXPECT_EQ(Owned(7300002)->Quantity, 1);
    ExpectAgreement();
}

TEST_F(EquipServerTest, PresetsAreKeptUpToTheConfiguredMostAndComeBackWithTheAccount) {
    Begin("equipment-presets");
    ASSERT_EQ(CPlayer::ItemInventory().GetPresetList(PRESET_TYPE::PT_NONE).size(), 14u);
    EXPECT_EQ(CPlayer::ItemInventory().GetPresetData(3)->m_strName, "Kit 3");
    EXPECT_EQ(CPlayer::ItemInventory().GetPresetData(3)->m_nSort, 3);

    auto fifteenth = Preset(15, "Ünïcödé 15");
    fifteenth.IsLock = 1;
    // Index 0 is the weapon slot, as in the equip lists.
    fifteenth.ItemList[0] = Owned(10202)->UID;
    ASSERT_TRUE(Send(fifteenth));
    // Locking a preset locks the items in it as well.
    EXPECT_TRUE(Owned(10202)->IsLock);
    ExpectRefused(Preset(16, "One too many"), "a sixteenth preset");

    // Five favourites come with the state, and a sixth is refused; once one is given up, the sixth is allowed.
    auto sixth = Preset(6, "Kit 6");
    sixth.IsFavorites = 1;
    ExpectRefused(sixth, "a sixth favourite");
    // Saving preset 4 again without setting IsFavorites takes its mark away, which frees the place
    // for preset 6.
    ASSERT_TRUE(Send(Preset(4, "Kit 4")));
    ASSERT_TRUE(Send(sixth));

    CWebREQ_ItemPresetDelete remove;
    remove.Num = 1;
    ASSERT_TRUE(Send(remove));
    // After the reload the checks read what the server kept, not what the client remembered from
    // its own requests.
    LoadAccount();
    const auto presets = CPlayer::ItemInventory().GetPresetList(PRESET_TYPE::PT_NONE);
    // 14 at the start, one added and one deleted.
    EXPECT_EQ(presets.size(), 14u);
    EXPECT_FALSE(CPlayer::ItemInventory().GetPresetData(1));
    EXPECT_EQ(CPlayer::ItemInventory().GetPresetData(15)->m_strName, "Ünïcödé 15");
    EXPECT_TRUE(CPlayer::ItemInventory().GetPresetData(5)->m_bBookMark);
    EXPECT_FALSE(CPlayer::ItemInventory().GetPresetData(4)->m_bBookMark);
    EXPECT_TRUE(CPlayer::ItemInventory().GetPresetData(6)->m_bBookMark);
    ExpectAgreement();
}

TEST_F(EquipServerTest, GemsAreSetTakenOutMergedAndRerolledForTheirPrices) {
    Begin("equipment");
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    CWebREQ_ItemGemInsert insert;
    insert.ItemUID = UIDOf(7300111);
    insert.ItemUIDGem = UIDOf(7300001);
    ASSERT_TRUE(Send(insert));
    // The socket reports the gem's templet ID, not its UID, and 0 when it is empty.
    EXPECT_EQ(Owned(7300111)->GetEquipGemID(0), 7300001);
    EXPECT_EQ(Owned(7300001)->Quantity, 4);
    ExpectAgreement();

    CWebREQ_ItemGemRemove remove;
    remove.ItemUID = UIDOf(7300111);
    remove.SocketNum = "0";
    ASSERT_TRUE(Send(remove));
    EXPECT_EQ(Owned(7300111)->GetEquipGemID(0), 0);
    EXPECT_EQ(Owned(7300001)->Quantity, 5);
    // Setting the gem and taking it out cost 1000 together.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 1000);
    ExpectAgreement();

    // Eight gems of grade 1 in two stacks make four of grade 2.
    CWebREQ_ItemGemMerge all;
    all.ItemUIDList = {UIDOf(7300001), UIDOf(7300002)};
    all.IsSingle = false;
    ASSERT_TRUE(Send(all));
    int grade2 = 0;
    // The sum runs over all gem stacks of the grade, because the merge may spread its results over
    // several templets.
    for (const auto& item : CPlayer::ItemInventory().Datas())
        if (item->BasicStar() == 2 && item->ItemType() == ITEM_TYPE::IT_GEM) grade2 += item->Quantity;
    // Two were held before, and eight gems in pairs make four more.
    EXPECT_EQ(grade2, 2 + 4);
    // The 1000 from the socket work, then 1000 for each of the four merges.
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 1000 - 4 * 1000);
    ExpectAgreement();
}

TEST_F(EquipServerTest, TheSpecialEnchantClimbsStepByStepForItsPriceAndRefusesForgedSteps) {
    Guest = "second guest";
    SignIn();
    const std::string foreign = std::to_string(CPlayer::ItemInventory().FindItemByTempletID(10201)->UID);
    Guest = "first guest";
    SignIn();
    Begin("equipment-special");

    const auto relic = Owned(7300121);
    // The climb below counts from here: the first step reaches 5, and five more reach 10.
    ASSERT_EQ(relic->EnchantLevel, 4);
    ASSERT_EQ(relic->GetGemSlotCount(), 4);
    const auto step = [&] {
        CWebREQ_SpecialEnchant request;
        request.ItemUID = std::to_string(relic->UID);
        return request;
    };

    // A step is paid by the server from its own row: the client names no stacks at all here.
    const int64_t gold = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
    ASSERT_TRUE(Send(step()));
    EXPECT_EQ(Owned(7300121)->EnchantLevel, 5);
    EXPECT_EQ(Owned(7300121)->GetGemSlotCount(), 5) << "the fifth step opens a socket";
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), gold - 10000);
    EXPECT_EQ(Owned(7300301)->Quantity, 28);
    EXPECT_EQ(Owned(7300302)->Quantity, 9);
    ExpectAgreement();

    CWebREQ_SpecialEnchant forged;
    forged.ItemUID = foreign;
    ExpectRefused(forged, "another account's item");
    forged.ItemUID = UIDOf(7300111);
    ExpectRefused(forged, "special equipment below six stars");
    forged.ItemUID = UIDOf(10202);
    ExpectRefused(forged, "ordinary equipment");

    for (int level = 6; level <= 10; ++level) ASSERT_TRUE(Send(step())) << level;
    EXPECT_EQ(Owned(7300121)->EnchantLevel, 10);
    ExpectRefused(step(), "a step above the highest");

    // A relic with no option to wake at +10 only holds gems, whatever the client asks.
    CWebREQ_SpecialEnchant topless;
    topless.ItemUID = UIDOf(7300122);
    ExpectRefused(topless, "a relic without a +10 option");
    EXPECT_EQ(Owned(7300122)->EnchantLevel, 0);

    // A fresh relic climbs on what is left until the materials fall short.
    Local.Grant(CPlayer::UserUID(), REWARD_ITEM_TYPE::RIT_ITEM, 7300121, 1);
    // The grant goes straight to the server's side, so the client sees the new relic only after a
    // reload.
    LoadAccount();
    CWebREQ_SpecialEnchant fresh;
    // Two relics now share the templet ID, and Owned could return either. The first stands at 10,
    // so level 0 picks out the new one, which is followed by its UID from here on.
    for (const auto& item : CPlayer::ItemInventory().Datas())
        if (item->ID() == 7300121 && item->EnchantLevel == 0) fresh.ItemUID = std::to_string(item->UID);
    ASSERT_FALSE(fresh.ItemUID.empty());
    const auto freshLevel = [&] { return CPlayer::ItemInventory().GetItem(std::stoll(fresh.ItemUID))->EnchantLevel; };
    // A spent stack leaves the inventory, so the loop ends when 7300302 runs out, or at ten steps.
    // While any of it is left, each step must succeed.
    for (int level = 1; Owned(7300302) && level <= 10; ++level) ASSERT_TRUE(Send(fresh)) << level;
    const int reached = freshLevel();
    EXPECT_GT(reached, 0);
    ExpectRefused(fresh, "no material left");
    // The refused step must leave the level where the last paid one put it.
    EXPECT_EQ(freshLevel(), reached);
    ExpectAgreement();
}

}  // namespace
