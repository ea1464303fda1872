/*
 * Checks the home base's facility models by feeding them wire records, scripted service answers
 * and table rows, then reading back counts, prices, flags and end times. The fixture loads the
 * rows and sets the server clock to noon before a test body runs. The list of facility IDs handed
 * to the manager decides what is open and how far it is upgraded, so tests that depend on a
 * facility set that list before they ask. The models hang off one shared manager, so what one call
 * stores is what the next accessor reads. Requests run as routines that the fixture drives to
 * their end.
 */
#include "base/format.h"
#include "data/items/item_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "features/home_base/aether_changer.h"
#include "features/home_base/crafting.h"
#include "features/home_base/detachment.h"
#include "features/home_base/personal_shop_product.h"
#include "features/home_base/personal_shops.h"
#include "features/progression/unlock/content_manager.h"
#include "net/service_test.h"
#include "net/wire/collection_records.h"
#include "player/messages/facility_messages.h"
#include "player/player.h"
#include "player/user/user_messages.h"

namespace {

struct HomeBaseTest : ServiceTest {
    HomeBaseTest() {
        LoadSampleTables();
        // The tests name facilities by these IDs. Two rows each for the shop and the dispatch
        // expansion show how several upgrades of one kind are combined. The opening rows 1, 9, 10
        // and 11 carry no value, so an opening must not depend on a value above zero.
        LoadRows(TEMPLET_TYPE::FacilityTemplet, R"(
            <Row ID="1" FacilityEnchantType="FET_AETHER_OPEN"/>
            <Row ID="2" FacilityEnchantType="FET_AETHER_BASIC_INCREASE" FacilityEnchantValue="1"/>
            <Row ID="3" FacilityEnchantType="FET_AETHER_TIME" FacilityEnchantValue="720"/>
            <Row ID="4" FacilityEnchantType="FET_SHOP_EXPAND" FacilityEnchantValue="1"/>
            <Row ID="5" FacilityEnchantType="FET_SHOP_EXPAND" FacilityEnchantValue="2"/>
            <Row ID="6" FacilityEnchantType="FET_DETACH_EXPAND" FacilityEnchantValue="3"/>
            <Row ID="7" FacilityEnchantType="FET_DETACH_EXPAND" FacilityEnchantValue="2"/>
            <Row ID="8" FacilityEnchantType="FET_SHOP_REFRESH_DISCOUNT" FacilityEnchantValue="15"/>
            <Row ID="9" FacilityEnchantType="FET_CRAFT_OPEN"/>
            <Row ID="10" FacilityEnchantType="FET_DETACH_OPEN"/>
            <Row ID="11" FacilityEnchantType="FET_SHOP_OPEN"/>)");
        // This row gives the aether slot 2.5 an hour. Facility 2 adds 1, which makes the 3.5 an
        // hour behind the numbers in the pile-up test.
        LoadRows(TEMPLET_TYPE::AetherTemplet, R"(<Row ID="1" AccountLevel="1" BasicReward_0="2.5"/>)");
        // Both dispatches fall under the gold category, so two parties out can still count as one
        // category in progress.
        LoadRows(TEMPLET_TYPE::DetachmentTemplet,
                 R"(<Defaults CategoryType="DCT_GOLD" Level="1"/><Row ID="1"/><Row ID="2"/>)");
        CPlayer::SetUserExp(0);
        // Noon is declared further down but is already set here, because default member
        // initialisers run before the constructor's body.
        CPlayer::SetServerTime(Noon);
        CNetwork::Instance()->LoginDay = 3;
    }

    // Starts the routine on the network object and polls until its handle reads false. The ASSERT
    // leaves only this helper when the wait fails, so the calling test goes on and its later
    // checks may fail as a consequence.
    void RunToEnd(Routine routine) {
        const RoutineHandle running = CNetwork::Instance()->Run(std::move(routine));
        ASSERT_TRUE(RunUntil([&] { return !running; }));
    }

    const DateTime Noon{2030, 5, 3, 12};
    // A reference to the shared manager, not a copy: the static accessors used in the tests read
    // what is set through it.
    CFacilityManager& Facilities = CFacilityManager::Instance();
};

}  // namespace

TEST_F(HomeBaseTest, TheStartUpCheckFoldsTheUpgradesAndAsksOnlyOpenFacilities) {
    // Facility 5 comes twice and 999 has no row above, so the fold has to cope with a repeat and
    // with an unknown ID. 9 and 10 open the craft workshop and the dispatch, which get their
    // requests below; 11 is absent, and no shop request follows.
    Service.Answer("facility/info", R"({"FacilityList":[4,5,5,6,7,9,10,999]})");
    Service.Answer("user/itemCraftConsume", R"({"ItemCraftConsumeList":[{"CategoryID":2,"Count":4}]})");
    Service.Answer("detachment/info", "{}");
    RunToEnd(Facilities.CoCheckFacilities());

    EXPECT_EQ(Service.Paths(), (std::vector<std::string>{"facility/info", "user/itemCraftConsume", "detachment/info"}));
    EXPECT_EQ(CFacilityManager::PersonalShop().ShopSlotCount(), 6);
    // Facilities 6 and 7 are worth 3 and 2. The level is 3, so the values are neither added up to
    // 5 nor overwritten by the later one.
    EXPECT_EQ(CFacilityManager::Detachment().DetachmentEnchantLevel(), 3);
    EXPECT_EQ(CFacilityManager::CraftWorkshop().GetCurrentCategoryLimitCount(2), 4);
    // An answer without its list leaves the counts as they are.
    CFacilityManager::CraftWorkshop().SetCraftWorkshop(CWebRES_UserItemCraftConsume());
    EXPECT_EQ(CFacilityManager::CraftWorkshop().GetCurrentCategoryLimitCount(2), 4);

    // Release has to close the workshop and also drop the stored limits: category 2 falls from 4
    // to 0.
    Facilities.Release();
    EXPECT_FALSE(CFacilityManager::CraftWorkshop().IsOpen());
    EXPECT_EQ(CFacilityManager::CraftWorkshop().GetCurrentCategoryLimitCount(2), 0);
}

// The dispatch's answer follows the home base's lock alone, the two shops answer as one, a kind given with the value 0
// still opens its facility, and asking quietly opens no box.
TEST_F(HomeBaseTest, OpenChecksFollowTheirKindsAndTheDispatchOnlyTheHomeBasesLock) {
    using enum FACILITY_CATEGORY_TYPE;
    for (const std::vector<int>& held : {std::vector<int>{}, std::vector<int>{9, 10, 11}}) {
        SCOPED_TRACE(held.size());
        Facilities.SetFacilityData(held);
        // Compared with the content lock itself and not with a fixed answer, so the check holds
        // whether the sample tables lock the home base or not. The dispatch's own IsOpen further
        // down does follow the facility list.
        EXPECT_EQ(Facilities.IsOpenFacility(FCT_DETACH), CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::AGIT_MAIN));
        EXPECT_EQ(Facilities.IsOpenFacility(FCT_SHOP), !held.empty());
        EXPECT_EQ(Facilities.IsOpenFacility(FCT_LIMITED_PERSONAL_SHOP), !held.empty());
        EXPECT_EQ(Facilities.IsOpenFacility(FCT_CRAFT), !held.empty()) << "its opening is worth 0";
        EXPECT_EQ(CFacilityManager::Detachment().IsOpen(), !held.empty());
        EXPECT_EQ(Facilities.HasEnchanted(FACILITY_ENCHANT_TYPE::FET_CRAFT_OPEN, false), !held.empty());
    }
    // The loop went from closed to open. This goes the other way and shows that a new list
    // replaces the one held and is not merged into it.
    Facilities.SetFacilityData({});
    EXPECT_FALSE(Facilities.HasEnchanted(FACILITY_ENCHANT_TYPE::FET_CRAFT_OPEN, false));
    EXPECT_FALSE(CFacilityManager::CraftWorkshop().IsOpen()) << "an empty list closes everything";
    EXPECT_FALSE(CFacilityManager::AetherChanger().IsOpen());
}

TEST_F(HomeBaseTest, TheCustomCraftCountsOnlyChosenOptionsAndARestartKeepsItsResetTime) {
    auto& custom = CFacilityManager::CustomCraft();
    WSItemCustomData craft;
    craft.ItemSubType = int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON);
    craft.ItemID = 1;
    // Three entries, none of them chosen. The type and the item are filled in above, so the
    // progress read below is 2; counting the entries of this list would give more.
    craft.OptionList = {0, 0, 0};
    craft.BonusCreateCount = 2;
    custom.Init(craft, {}, "2030-05-04T00:00:00Z");
    EXPECT_EQ(custom.m_CraftData.GetLastCompletChapter(), 2);
    // Kept to compare with after the release. The later Init passes no reset time, so the stored
    // one has to survive that call as well.
    const DateTime reset = custom.m_ResetCraftDateTime;
    EXPECT_NE(reset, DateTime::Min());

    // No record clears the choices but keeps the bonus crafts already bought.
    custom.Init(std::nullopt, {});
    EXPECT_EQ(custom.m_CraftData.GetLastCompletChapter(), 0);
    EXPECT_EQ(custom.m_CraftData.BonusCreateCount, 2);

    // Release goes further than an Init without a record: the bonus count, still 2 a moment ago,
    // drops to 0, while the reset time stays.
    custom.Release();
    EXPECT_EQ(custom.m_CraftData.BonusCreateCount, 0);
    EXPECT_EQ(custom.m_ResetCraftDateTime, reset);
}

TEST_F(HomeBaseTest, TheCustomCraftOffersTheLastChoosableGroupAndCachesEachTypesSpecialOptions) {
    // Row 2 is barred from custom craft, row 4 is a weapon with a set but no unique option, and
    // row 3 has both kinds, so the type decides which one shows. Row 5 points at set 34, which has
    // no special option row until later in the test.
    LoadRows(TEMPLET_TYPE::ItemTemplet, R"(<Defaults ItemType="IT_EQUIP" IsCustomCraft="true"/>
        <Row ID="1" ItemSubType="ITS_EQUIP_WEAPON" UniqueOptionIDList="31,33" MainOptionGroupIDList="0"/>
        <Row ID="2" ItemSubType="ITS_EQUIP_WEAPON" UniqueOptionIDList="31" IsCustomCraft="false"/>
        <Row ID="3" ItemSubType="ITS_EQUIP_ARMOR" SetOptionID="32" UniqueOptionIDList="31"
             MainOptionGroupIDList="10,11,12,13"/>
        <Row ID="4" ItemSubType="ITS_EQUIP_WEAPON" SetOptionID="32"/>
        <Row ID="5" ItemSubType="ITS_EQUIP_SHOES" SetOptionID="34"/>)");
    // Group 10 has one option, 11 and 13 have two each and 12 has none. Item 3 lists the four
    // groups in that order.
    LoadRows(TEMPLET_TYPE::ItemOptionTemplet, R"(<Row ID="100" GroupID="10"/><Row ID="110" GroupID="11"/>
        <Row ID="111" GroupID="11"/><Row ID="130" GroupID="13"/><Row ID="131" GroupID="13"/>)");
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet, R"(<Row ID="31"/><Row ID="32"/>)");
    auto& custom = CFacilityManager::CustomCraft();

    // Reduces options to their templet IDs, in list order, so a comparison covers order as well as
    // content.
    const auto ids = [](const auto& options) {
        std::vector<int> found;
        for (const auto& option : options) found.push_back(option.m_Templet->ID);
        return found;
    };
    const auto options = custom.GetMainOptionList(*ItemTables::Instance().GetItemTemplet(3));
    // Group 10's single option leaves no choice and is fixed. Groups 11 and 13 both offer one; the
    // later group wins, so 110 and 111 do not appear, and the empty group 12 adds nothing.
    EXPECT_EQ(ids(options.Fixed), std::vector<int>{100});
    EXPECT_EQ(ids(options.Choosable), (std::vector<int>{130, 131}));
    // Item 1 lists the group 0, which has no options here; both lists come back empty.
    const auto none = custom.GetMainOptionList(*ItemTables::Instance().GetItemTemplet(1));
    EXPECT_TRUE(none.Fixed.empty() && none.Choosable.empty());

    // Weapons show their first unique option, armour its set; the list is kept once made.
    EXPECT_EQ(ids(custom.GetSpecialOptionList(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON)), std::vector<int>{31});
    EXPECT_EQ(ids(custom.GetSpecialOptionList(ITEM_SUB_TYPE::ITS_EQUIP_ARMOR)), std::vector<int>{32});
    EXPECT_TRUE(custom.GetSpecialOptionList(ITEM_SUB_TYPE::ITS_EQUIP_SHOES).empty());
    LoadRows(TEMPLET_TYPE::ItemSpecialOptionTemplet, R"(<Row ID="34"/>)");
    // The tables have changed since the first call, yet the weapon list is still the one made
    // then. The empty shoe list is kept too, although 34 now has a row.
    EXPECT_EQ(custom.GetSpecialOptionList(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON).size(), 1u);
    EXPECT_EQ(custom.GetSpecialOptionList(ITEM_SUB_TYPE::ITS_EQUIP_SHOES).size(), 0u);

    // Before the first craft it counts on top of the bonus crafts, which may all be bought already.
    LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="SELECT_OPTION_CRAFT_BUY_COUNT" ValueString="3"/>)");
    WSItemCustomData craft;
    craft.BonusCreateCount = 3;
    custom.Init(craft, {});
    // All 3 bonus crafts are bought, which leaves 3 - 3 = 0 of them; the first craft, not made
    // yet, adds the 1.
    EXPECT_EQ(custom.GetEnableCraftCount(), 1);
    craft.CreateStatus = 1;
    custom.Init(craft, {});
    // With the first craft made, its 1 falls away and 0 + (3 - 3) is left.
    EXPECT_EQ(custom.GetEnableCraftCount(), 0);
    EXPECT_FALSE(custom.IsEnableBonusCraft());
    custom.Release();
}

TEST_F(HomeBaseTest, AetherPilesUpByWholeHoursToTheCap) {
    auto& changer = CFacilityManager::AetherChanger();
    // Facility 1 opens the changer and facility 2 raises the hourly aether from 2.5 to 3.5.
    Facilities.SetFacilityData({1, 2});
    changer.SetAetherChanger(WSAetherData{"2030-05-03T12:00:00Z", "", "", 3});
    EXPECT_EQ(changer.BuyPriceSpecialReward(), -1);

    // Fetched once and read again after each change of the clock, so the count has to be worked
    // out at the time of reading.
    const auto slot = changer.GetAetherRewardData(CFacilityManager::AETHER_REWARD_TYPE::AETHER);
    // Only whole hours count and the product is rounded down: 340 minutes are 5 hours, 5 * 3.5 =
    // 17.5, so 17. At 720 minutes the cap of 12 hours gives 42, and 2000 minutes give no more. A
    // server clock before the start gives 0, not a negative count.
    for (const auto [minutes, count] : {std::pair{-90, 0}, {59, 0}, {340, 17}, {720, 42}, {2000, 42}}) {
        CPlayer::SetServerTime(Noon.AddMinutes(minutes));
        EXPECT_EQ(slot->RewardCount(), count) << minutes;
        EXPECT_EQ(changer.IsNotice(), minutes >= 720) << minutes;
    }

    // Adds facility 3 to the two already held. Its 720 minutes double the cap to 24 hours, and as
    // the clock still stands 2000 minutes past the start, the slot is full at 24 * 3.5 = 84.
    Facilities.CreateFacilityData(3);
    EXPECT_EQ(slot->RewardCount(), 84) << "a cap of a whole day";
}

// Unbuilt, the changer only asks to be built; built with every slot closed, it is all full; the day's special rewards
// go up the price list and then run out; everything is full once the latest slot has run to the cap.
TEST_F(HomeBaseTest, TheChangersFlagsPricesAndEndFollowItsSlotsAndTheDaysTakes) {
    auto& changer = CFacilityManager::AetherChanger();
    changer.SetAetherChanger(WSAetherData{"2030-05-03T12:00:00Z", "", "", 0});
    EXPECT_TRUE(changer.IsNotice()) << "not built";
    EXPECT_FALSE(changer.IsEnableGetAetherReward() || changer.IsMaxAetherReward() || changer.IsAllMaxAetherReward() ||
                 changer.IsFreeSpecialReward());

    Facilities.SetFacilityData({1});
    changer.SetAetherChanger(WSAetherData{"", "", "", 0});
    EXPECT_TRUE(changer.IsAllMaxAetherReward()) << "every slot closed";
    EXPECT_FALSE(changer.IsEnableGetAetherReward());

    // The expected error has to be announced before the call that reports it. A null record is
    // reported but still leaves eight reward entries to read.
    ExpectError("Error : WSAetherData is null");
    changer.SetAetherChanger(std::nullopt);
    EXPECT_EQ(changer.GetAetherRewardDatas().size(), 8u);

    ASSERT_EQ(changer.MaxBuyCount(), 3);  // the sample price list: 0, 20, 40
    // The number already taken is the index into the price list: 1 taken costs 20 and leaves 2.
    // With 3 taken the index is past the end, which reads as -1 and nothing left.
    for (const auto [taken, price, left] : {std::tuple{0, 0, 3}, {1, 20, 2}, {2, 40, 1}, {3, -1, 0}}) {
        changer.SetAetherChanger(WSAetherData{"", "", "", taken});
        EXPECT_EQ(changer.BuyPriceSpecialReward(), price) << taken;
        EXPECT_EQ(changer.RemainBuyCount(), left) << taken;
        EXPECT_EQ(changer.IsFreeSpecialReward(), taken == 0) << taken;
    }

    // The item slots started two hours after the aether, so they are full last.
    changer.SetAetherChanger(WSAetherData{"2030-05-03T10:00:00Z", "", "2030-05-03T12:00:00Z", 0});
    // The device clock is put two days away from the server's on purpose. The time left comes from
    // the server clock and is then added to the local one; mixing the two would show at once.
    Time::SetUtcNow(DateTime(2030, 5, 1, 8));
    // The aether, started at 10:00, has 10 hours to go and the later slots 12. The longest wait
    // decides, and three hours later it is down to 9.
    EXPECT_EQ(changer.GetEndLocalDateTime(), DateTime(2030, 5, 1, 8).ToLocalTime() + TimeSpan::FromHours(12));
    CPlayer::SetServerTime(Noon.AddHours(3));
    EXPECT_EQ(changer.GetEndLocalDateTime(), DateTime(2030, 5, 1, 8).ToLocalTime() + TimeSpan::FromHours(9));
}

TEST_F(HomeBaseTest, ACategoryKeepsItsWorkerWhileAnyPartyIsAway) {
    auto& dispatch = CFacilityManager::Detachment();
    dispatch.SetDetachment({{1, {"0", "1234"}, "2030-05-03T12:00:04Z"}, {2, {"77"}, "2030-05-03T15:00:00Z"}});
    // Two parties are out but both are of the gold category, and the count goes by category. The
    // character ID 0 is left out of the set below.
    EXPECT_EQ(dispatch.CurrentProgressCount(), 1);
    EXPECT_EQ(dispatch.DetachedCharacterUIDs, (std::set<int64_t>{77, 1234}));
    // The party due four seconds from now is already back, and the next to come home is the other.
    EXPECT_TRUE(dispatch.GetDetachmentData(1)->IsCompleted());
    Time::SetUtcNow(DateTime(2030, 5, 3, 9));
    // A party counts as back five seconds before its end, which is why the one due in four is
    // complete. The other is due in three hours on the server clock, so 3 * 3600 - 5 = 10795
    // seconds are added to the device's local time.
    EXPECT_EQ(dispatch.GetShortestEndLocalTime(),
              DateTime(2030, 5, 3, 9).ToLocalTime() + TimeSpan::FromSeconds(3 * 3600 - 5));

    // A party that was called back stays listed, but does not count as complete.
    dispatch.RemoveDetachment(1);
    dispatch.ReservedRemoveIDs();
    RunToEnd(dispatch.ReqDetachmentFinish(DETACHMENT_CATEGORY_TYPE::DCT_GOLD, {}));
    EXPECT_TRUE(Service.Paths().empty());
    EXPECT_EQ(dispatch.CurrentProgressCount(), 1);
    EXPECT_EQ(dispatch.DetachedCharacterUIDs, (std::set<int64_t>{77}));

    CPlayer::SetServerTime(Noon.AddHours(4));
    EXPECT_EQ(dispatch.GetShortestEndLocalTime(), DateTime::Min()) << "every party is past its end";

    // The party still out comes home in its turn, though the one called back stands before it in the list.
    Service.Answer("detachment/finish", R"({"RewardList":[{"RewardType":0}]})");
    RunToEnd(dispatch.ReqDetachmentFinish(DETACHMENT_CATEGORY_TYPE::DCT_GOLD, {}));
    TakeError("CUIRewardPopup");  // no windows here to show the rewards in
    const auto asked = Service.Last("detachment/finish")["DetachmentIDList"].AsArray();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].AsInt64(), 2);
    EXPECT_EQ(dispatch.CurrentProgressCount(), 0);
    EXPECT_TRUE(dispatch.DetachedCharacterUIDs.empty());
}

TEST_F(HomeBaseTest, AFinishedPartyLeavesTheModelOnlyWithItsReward) {
    auto& dispatch = CFacilityManager::Detachment();
    dispatch.SetDetachment({{1, {"1234"}, "2030-05-03T11:00:00Z"}});

    // A refusal that the answer keeps quiet about changes nothing and calls nobody back.
    Service.Answer("detachment/finish", ServiceReply::Code(int(SYSTEM_LOG::SL_DETACHMENT_FINISH_1)));
    bool refused = false;
    RunToEnd(dispatch.ReqDetachmentFinish(DETACHMENT_CATEGORY_TYPE::DCT_GOLD, [&] { refused = true; }));
    EXPECT_FALSE(refused);
    EXPECT_EQ(Service.Paths(), std::vector<std::string>{"detachment/finish"});
    EXPECT_EQ(dispatch.CurrentProgressCount(), 1);

    // A collection answered without its total reward leaves the parties where they are; with it, they come home.
    Service.Answer("detachment/finish", "{}");
    bool finished = false;
    RunToEnd(dispatch.ReqDetachmentFinish(DETACHMENT_CATEGORY_TYPE::DCT_GOLD, [&] { finished = true; }));
    TakeError("CUIRewardPopup");  // no windows here to show the rewards in
    // The callback runs although the party stays, so its call does not prove that the model has
    // changed.
    EXPECT_TRUE(finished);
    EXPECT_EQ(dispatch.CurrentProgressCount(), 1);
    ASSERT_TRUE(dispatch.GetDetachmentData(1));

    Service.Answer("detachment/finish", R"({"RewardList":[{"RewardType":0}]})");
    RunToEnd(dispatch.ReqDetachmentFinish(DETACHMENT_CATEGORY_TYPE::DCT_GOLD, {}));
    TakeError("CUIRewardPopup");
    EXPECT_EQ(dispatch.CurrentProgressCount(), 0);
    EXPECT_TRUE(dispatch.DetachedCharacterUIDs.empty());
    EXPECT_FALSE(dispatch.GetDetachmentData(1));

    // A party called back comes home without a reward.
    dispatch.SetDetachment({{2, {"77"}, "2030-05-03T15:00:00Z"}});
    // Applied straight to the request, with no service or reward window involved. The answer names
    // no party; the ID comes from the request, and party 2 leaves although its end has not come.
    CWebREQ_DetachmentFinish callBack;
    callBack.DetachmentIDList = {2};
    CWebRES_DetachmentFinish{}.OnApply(callBack);
    EXPECT_FALSE(dispatch.GetDetachmentData(2));
    EXPECT_TRUE(dispatch.DetachedCharacterUIDs.empty());
}

TEST_F(HomeBaseTest, RefreshPricesFollowTheListAndTheDiscount) {
    Facilities.SetFacilityData({8});
    // The extremes matter here: a count of -1 still gets a price in both shops, while at 9 the
    // plain shop asks 42 and the limited one 0.
    for (const auto [count, plain, limited] : {std::tuple{-1, 8, 8}, {2, 25, 25}, {9, 42, 0}}) {
        WSPersonalShopData shop;
        WSPersonalLimitShopData limitedShop;
        limitedShop.RefreshCount = shop.RefreshCount = int16_t(count);
        // Three default products for the plain shop, and for the limited shop a list that is
        // present but empty. Present matters: an answer without a product list does not bring its
        // refresh count in.
        shop.ProductList.emplace(3);
        limitedShop.ProductList.emplace();
        CFacilityManager::PersonalShop().SetPersonalShop(shop);
        CFacilityManager::LimitedPersonalShop().SetLimitedPersonalShop(limitedShop);

        EXPECT_EQ(CFacilityManager::PersonalShop().GetRefreshCost(), plain);
        EXPECT_EQ(CFacilityManager::LimitedPersonalShop().RefreshPrice(), limited);
        // The records carry no slot set by the test; the last of the three reads 3, so slots
        // follow the position and start at 1.
        EXPECT_EQ(CFacilityManager::PersonalShop().ProductList.back()->Slot, 3);
    }
}

TEST_F(HomeBaseTest, TheShopsDotComparesOnlyTheDayOfTheYearOfTheLastLook) {
    Facilities.SetFacilityData({11});
    // The last case is a whole year apart, but 5 March is day 64 in both 2029 and 2030, so no dot
    // shows.
    const struct {
        DateTime Looked;
        DateTime Now;
        bool Dot;
    } cases[] = {
        {{2030, 5, 3, 1}, Noon, false},
        {{2030, 5, 2, 23}, Noon, true},
        {{2029, 3, 5, 12}, {2030, 3, 5, 12}, false},
    };
    for (const auto& [looked, now, dot] : cases) {
        // A fresh shop for each case, so no last look carries over from the case before.
        CFacilityManager::CLimitedPersonalShop shop;
        shop.SetShowShopDatemTime(looked);
        CPlayer::SetServerTime(now);
        EXPECT_EQ(shop.IsNotice(), dot) << looked.ToString("yyyy-MM-dd");
    }

    // A last look that cannot be read never comes: the dot is on every day but the last of the year.
    Preferences().SetString(Format("PersonalShopCheckDateTime_{0}", CPlayer::UserUID()), "not a date");
    ExpectError("not a date");
    const CFacilityManager::CPersonalShop unread;
    // 31 December 2030 is day 365, the one that matches the unreadable look; 3 May is day 123 and
    // does not.
    CPlayer::SetServerTime({2030, 12, 31, 12});
    EXPECT_FALSE(unread.IsNotice());
    CPlayer::SetServerTime(Noon);
    EXPECT_TRUE(unread.IsNotice());
}

TEST_F(HomeBaseTest, ARestartOrAnAnswerWithoutProductsKeepsTheLimitedShopsCounts) {
    WSPersonalLimitShopData state;
    state.TotalBuyCount = 4;
    state.RefreshCount = 2;
    state.RefreshTime = "2030-05-04T00:00:00.000Z";
    state.ProductList.emplace(3);
    CFacilityManager::CLimitedPersonalShop& shop = CFacilityManager::LimitedPersonalShop();
    shop.SetLimitedPersonalShop(state);
    ASSERT_EQ(shop.ProductList.size(), 3u);

    // An answer without a product list moves the refresh time alone; the plain shop takes nothing from one.
    WSPersonalLimitShopData bare;
    bare.RefreshCount = 5;
    bare.RefreshTime = "2030-05-05T00:00:00.000Z";
    shop.SetLimitedPersonalShop(bare);
    // The time is kept as sent, in UTC, with no shift to local time.
    EXPECT_EQ(shop.RefreshTime, DateTime(2030, 5, 5));
    EXPECT_EQ(shop.m_RefreshCount, 2);
    EXPECT_EQ(shop.ProductList.size(), 3u);
    WSPersonalShopData plain;
    plain.ProductList.emplace(2);
    CFacilityManager::PersonalShop().SetPersonalShop(plain);
    // The same record again without its list: neither the 2 products nor the refresh count of 0
    // moves, although the record now says 3.
    plain.ProductList.reset();
    plain.RefreshCount = 3;
    CFacilityManager::PersonalShop().SetPersonalShop(plain);
    EXPECT_EQ(CFacilityManager::PersonalShop().ProductList.size(), 2u);
    EXPECT_EQ(CFacilityManager::PersonalShop().RefreshCount, 0);
    // Release empties the products and the refresh time but leaves both counters, 4 bought and 2
    // refreshes.
    shop.Release();
    EXPECT_TRUE(shop.ProductList.empty());
    EXPECT_EQ(shop.RefreshTime, DateTime::Min());
    EXPECT_EQ(shop.m_TotalBuyCount, 4);
    EXPECT_EQ(shop.m_RefreshCount, 2);
}
