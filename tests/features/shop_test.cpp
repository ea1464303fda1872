/*
 * Exercises the shop and recruit models: what a purchase changes, which banners share an
 * allowance, what a minor may spend and which scene a draw plays. Some tests send requests to the
 * test server and then read the player and the managers that the answers have filled, so the info
 * request has to come first. The others fill a model object by hand or call a function directly.
 * Player assets, tables and managers are shared state, which is why several tests compare with an
 * amount read just before the action.
 */
#include "data/shop/product_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/purchase_limit.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/type_mappings.h"
#include "net/wire/collection_records.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/user/user_messages.h"
#include "server/server_test.h"
#include "ui/display/reward_info.h"
#include "ui/shop/birthday_popup.h"

struct ShopServerTest : ServerTest {};

// The product is fetched once, after the first shop info, and asked again after the second, so the
// limit has to show on that same object. Stamina is compared with the amount held before, as the
// player may already own some.
TEST_F(ShopServerTest, ABoughtTicketArrivesAndCountsAgainstTheLimit) {
    constexpr int DailySip = 81002;
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_GOLD), 1000);
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    const auto product = CShopManager::Instance()->GetProductData(DailySip);
    ASSERT_TRUE(product);
    EXPECT_TRUE(product->IsBuyable());

    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    const auto bought = Send(CWebREQ_ShopBuy(DailySip, 1));
    ASSERT_TRUE(bought);
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina + 20);
    ExpectAgreement();

    // The lines show what was gained, and the gold that paid for it shows none.
    const RewardInfoList& lines = bought.Result()->ResultInfoList;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_eType, CExtension::ConverToRewardItemType(TICKET_TYPE::TICKET_STAMINA));
    EXPECT_EQ(lines[0]->m_nValue, 20);

    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_EQ(product->IsBuy(), CShopProductData::SHOP_BUY_CHECK::LIMIT_COUNT);
}

TEST_F(ShopServerTest, OpenBannersThatTheAnswerLeavesOutShareTheirFreeDraw) {
    LoadRows(TEMPLET_TYPE::RecruitGroupTemplet, R"(
        <Row ID="1" RecruitType="DEMIURGE" FreeCount="1" StartDate="0" EndDate="2999-01-01"/>
        <Row ID="2" RecruitType="DEMIURGE" FreeCount="1" StartDate="0" EndDate="2999-01-01"/>)");
    const auto answer = Send(CWebREQ_RecruitInfo());
    ASSERT_TRUE(answer);
    // The sample game has banners of its own; these two are the demiurge ones.
    RecruitBanners banners;
    for (const auto& banner : CRecruitManager::Instance()->SetRecruitInfo(*answer.Result()))
        if (banner->GroupID == 1 || banner->GroupID == 2) banners.push_back(banner);
    ASSERT_EQ(banners.size(), 2u);

    EXPECT_TRUE(banners[1]->IsBuyFree());
    // Uses up the first banner's single free draw. The second banner's own count is untouched, so
    // its refusal can only come from counting the kind together.
    banners[0]->m_FreeCount = 1;
    EXPECT_FALSE(banners[1]->IsBuyFree());
}

TEST_F(ShopServerTest, PaidCrystalDrawsAreSharedByABannersKindAndMileageShowsThePriceOfItsHero) {
    LoadRows(TEMPLET_TYPE::RecruitGroupTemplet, R"(<Defaults StartDate="0" EndDate="2999-01-01"/>
        <Row ID="1" RecruitType="PICKUP" PricePayCount="3"/><Row ID="2" RecruitType="PICKUP" PricePayCount="3"/>
        <Row ID="3" RecruitType="NORMAL" PricePayCount="3"/>)");
    const auto answer = Send(CWebREQ_RecruitInfo());
    ASSERT_TRUE(answer);
    CRecruitManager& recruit = *CRecruitManager::Instance();
    recruit.SetRecruitInfo(*answer.Result());
    // Each row allows three paid crystal draws. Two on banner 1 leave one for the kind, so banner
    // 2 can still be bought; the one then made there brings the sum to 2 + 1 = 3 and closes both,
    // though neither has reached three alone.
    recruit.GetRecruitData(1)->CrystalCount = 2;
    EXPECT_TRUE(recruit.GetRecruitData(2)->IsBuyCrystal());
    recruit.GetRecruitData(2)->CrystalCount = 1;
    EXPECT_FALSE(recruit.GetRecruitData(1)->IsBuyCrystal());
    EXPECT_FALSE(recruit.GetRecruitData(2)->IsBuyCrystal());
    EXPECT_TRUE(recruit.GetRecruitData(3)->IsBuyCrystal()) << "another kind keeps its own allowance";

    // With pickup 0 the mileage price is the 200 of hero 11, not the 50 of the row whose goods ID
    // is 0. Hero 12 gives 300; hero 13 has no product, so the balance stands without a price, and
    // gold shows none even for hero 11. Equipment mileage takes its 70 from the row of its
    // category.
    LoadRows(TEMPLET_TYPE::ProductTemplet, R"(<Defaults ProductGoodsType="PGT_CHARACTER"/>
        <Row ID="1" ProductGoodsID="0" PriceValue="50"/><Row ID="2" ProductGoodsID="11" PriceValue="200"/>
        <Row ID="3" ProductGoodsID="12" PriceValue="300"/>
        <Row ID="4" ProductGoodsType="PGT_ITEM" ProductGoodsID="5" ProductCategory="PC_MILEAGE_EQUIP" PriceValue="70"/>)");
    const std::string mileage = std::to_string(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MILEAGE));
    const std::string gold = std::to_string(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD));
    const std::string equipment = std::to_string(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_EQUIP_MILEAGE));
    const std::tuple<ASSET_TYPE, int, std::string> cases[] = {
        {ASSET_TYPE::AT_MILEAGE, 0, mileage + "/200"},
        {ASSET_TYPE::AT_DEMIURGE_MILEAGE, 12,
         std::to_string(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_DEMIURGE_MILEAGE)) + "/300"},
        {ASSET_TYPE::AT_MILEAGE, 13, mileage},
        {ASSET_TYPE::AT_GOLD, 11, gold},
        {ASSET_TYPE::AT_EQUIP_MILEAGE, 0, equipment + "/70"},
    };
    for (const auto& [type, pickup, expected] : cases)
        EXPECT_EQ(CRecruitManager::MakeMileageString(type, pickup), expected) << EnumName(type) << pickup;
}

TEST_F(ShopServerTest, PassesBoughtByTheCountStopAtWhatIsLeftOfTheDay) {
    constexpr int SinglePass = 81004;  // one arena pass for twelve crystals, ten a day
    // Enough for far more than ten passes (10 x 12 = 120), so the later refusal comes from the
    // daily count and not from a lack of crystals.
    Grant(REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE), 500);
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    const int passes = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_PVP);
    const int64_t crystals = CPlayer::GetCrystalAssetQuantity();
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(SinglePass, 7)));
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_PVP), passes + 7);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals - 84) << "the price is the count's";

    // A forged count past the three left today buys nothing and costs nothing.
    EXPECT_FALSE(Send(CWebREQ_ShopBuy(SinglePass, 4)));
    TakeError("");
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_PVP), passes + 7);
    EXPECT_EQ(CPlayer::GetCrystalAssetQuantity(), crystals - 84);
    ExpectAgreement();
    // Exactly what is left, 10 - 7 = 3, still goes through, so the refused request has used up
    // none of the allowance.
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(SinglePass, 3)));
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_PVP), passes + 10);
}

TEST_F(ShopServerTest, AMinorsMonthlySpendingStopsAtTheCapOfTheirAgeBand) {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // Counts the birth date back from the server's time, so the person has the wanted age on
    // whichever day the test runs. Each has already spent 4,000 this month.
    const auto limitFor = [now](int age) {
        CPurchaseLimit limit;
        limit.Init(WSPurchaseMonthlyPriceData{.Price = 4000, .BirthDay = now.AddYears(-age).ToString("yyyy-MM-dd")});
        return limit;
    };
    // The sample constants: under 16 at most 5,000 a month, under 20 at most 20,000.
    const CPurchaseLimit fifteen = limitFor(15);
    EXPECT_EQ(fifteen.m_nLimit1Age, 16);
    // 5,000 less the 4,000 spent leaves 1,000: the cap may be reached but not passed. At eighteen
    // the same sum is 20,000 - 4,000 = 16,000.
    EXPECT_TRUE(fifteen.CheckEnablePurchase(1000, false));
    EXPECT_FALSE(fifteen.CheckEnablePurchase(1001, false));
    const CPurchaseLimit eighteen = limitFor(18);
    EXPECT_TRUE(eighteen.CheckEnablePurchase(16000, false));
    EXPECT_FALSE(eighteen.CheckEnablePurchase(16001, false));
    EXPECT_TRUE(limitFor(25).CheckEnablePurchase(1'000'000, false));
    // Without a birth date nothing is capped here; the shop asks for it before anything is bought.
    CPurchaseLimit unknown;
    unknown.Init(WSPurchaseMonthlyPriceData{.Price = 4000, .BirthDay = ""});
    EXPECT_TRUE(unknown.CheckEnablePurchase(1'000'000, false));
    // A date before the last day of 1900 is no date; a price of nothing is always allowed; a birthday today counts.
    unknown.Init(WSPurchaseMonthlyPriceData{.Price = 4000, .BirthDay = "1900-01-01"});
    EXPECT_EQ(unknown.m_UserBirthDateTime, DateTime::Min());
    EXPECT_TRUE(limitFor(15).CheckEnablePurchase(0, false));
    EXPECT_FALSE(limitFor(16).CheckEnablePurchase(16001, false));
    // Turning 20 today already lifts the cap: counted as 19, this person would come to 20,001 and
    // be refused.
    EXPECT_TRUE(limitFor(20).CheckEnablePurchase(16001, false));
}

// The day is checked against the length of the month in that very year: February has 28 days in
// 2001 but 29 in the leap year 2000, and April has 30. A day that no longer fits becomes the
// first, not the month's last.
TEST(BirthDatePopup, ADayPastTheLengthOfTheNewMonthTurnsToTheFirst) {
    EXPECT_EQ(CUIShopUserBirthDaySelectPopup::KeptDay(2001, 2, "29"), "1");
    EXPECT_EQ(CUIShopUserBirthDaySelectPopup::KeptDay(2000, 2, "29"), "29");
    EXPECT_EQ(CUIShopUserBirthDaySelectPopup::KeptDay(2000, 4, "31"), "1");
}

TEST_F(ShopServerTest, AnOwnDiscountCoversTheWholePurchaseWhileItLasts) {
    LoadRows(TEMPLET_TYPE::ProductTemplet, R"(<Row ID="1" ProductBuyType="PBT_GOLD" PriceValue="300" DiscountRate="15"
        DiscountLimitCount="1"/><Row ID="2" ProductBuyType="PBT_GOLD" PriceValue="300"/>)");
    CShopProductData discounted;
    discounted.Templet = ProductTables::Instance().GetProductTemplet(1);
    ASSERT_TRUE(discounted.Templet);
    CShopProductData plain;
    plain.Templet = ProductTables::Instance().GetProductTemplet(2);
    // Each case gives the product, the count bought before, the count wanted and the cost. One
    // piece at 15 percent off is 300 x 0.85 = 255, and three are 765 although the discount limit
    // is one: the limit is held against earlier purchases, not against the size of this one. After
    // one purchase, three cost the full 900.
    const std::tuple<const CShopProductData*, int16_t, int, int64_t> cases[] = {
        {&discounted, 0, 1, 255}, {&discounted, 0, 3, 765}, {&discounted, 1, 3, 900}, {&plain, 0, 3, 900}};
    for (const auto& [product, bought, count, cost] : cases) {
        // A copy keeps the bought count of a case off the product, whose cost matters again below.
        auto copy = *product;
        copy.BuyCount = bought;
        EXPECT_EQ(copy.Cost(count), cost) << copy.Templet->ID << " bought " << bought << " count " << count;
    }
    // Whether the player can pay follows the same cost.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 765);
    EXPECT_TRUE(discounted.IsPurchasable(3));
    EXPECT_FALSE(plain.IsPurchasable(3));
}

TEST_F(ShopServerTest, AFestivalChoiceThatEndedBeforeItsGroupBeganHoldsNoHero) {
    LoadRows(TEMPLET_TYPE::RecruitGroupTemplet, R"(<Defaults RecruitType="TELVA_FES_SELECTION" EndDate="2999-01-01"/>
        <Row ID="1" PickupID="2000001" StartDate="2026-01-01"/><Row ID="2" PickupID="2000005" StartDate="2026-06-01"/>)");
    CRecruitSeletionData festival(RECRUIT_TYPE::TELVA_FES_SELECTION);
    const DateTime groupStart(2026, 6, 1);
    WSRecruitGroupSelectData choice{.RecruitType = RECRUIT_TYPE::TELVA_FES_SELECTION,
                                    .GroupID = 2,
                                    .StartTime = DateTime(2026, 5, 1),
                                    .ExpiryTime = groupStart};
    // The same object is filled four times, so each call also has to clear what the one before
    // left: the valid choice in the middle must not survive the two that follow.
    festival.SetData(choice);
    ASSERT_TRUE(festival.Templet());
    EXPECT_EQ(festival.Templet()->ID, 2);
    EXPECT_FALSE(festival.IsSelected()) << "a choice that expired as its group began is void";
    EXPECT_EQ(festival.m_SelectionEndTime, DateTime::Min());

    choice.ExpiryTime = DateTime(2026, 7, 1);
    festival.SetData(choice);
    EXPECT_EQ(festival.PickupCharID, 2000005);
    EXPECT_EQ(festival.m_SeletionStartTime, choice.StartTime);
    EXPECT_EQ(festival.m_SelectionEndTime, choice.ExpiryTime);

    choice.GroupID = 0;
    festival.SetData(choice);
    ASSERT_TRUE(festival.Templet());
    EXPECT_EQ(festival.Templet()->ID, 1) << "without a choice the first group of the kind stands";
    EXPECT_FALSE(festival.IsSelected());

    choice.GroupID = 3;
    festival.SetData(choice);
    EXPECT_FALSE(festival.Templet());
    EXPECT_FALSE(festival.IsSelected());
}

// A purchase handed over as a pair or a triple keeps product, count and entry in that order.
TEST(ShopRequests, APairOrATripleBecomesABuyRequestInProductCountEntryOrder) {
    // Taking the request type as its parameter makes the compiler convert the pair or triple on
    // the way in, so that conversion has to stay implicit. A pair names no entry, which then
    // becomes 0.
    const auto fields = [](const CWebREQ_ShopBuy& request) {
        return std::tuple(request.ProductID, request.BuyCount, request.SelectIndex);
    };
    EXPECT_EQ(fields(std::pair(7001, 3)), std::tuple(7001, 3, 0));
    EXPECT_EQ(fields(std::tuple(7001, 1, 2)), std::tuple(7001, 1, 2));
    const CWebREQ_ShopPackageBuy package = std::pair(7001, 3);
    EXPECT_EQ(std::pair(package.ProductID, package.BuyCount), std::pair(7001, 3));
}

TEST(RecruitCutScenes, AnEquipmentDrawPlaysTheJackpotFromThreeStarsAndEveryOtherDrawTheCommonScene) {
    using enum RECRUIT_CUTSCENE_TYPE;
    // Between two and three stars the equipment scene changes from plain to jackpot, and the count
    // picks the single or the ten-draw form. The pickup case has five stars and still gets the
    // common scene.
    const struct {
        RECRUIT_TYPE type;
        int highestStar, count;
        RECRUIT_CUTSCENE_TYPE scene;
        const char* path;
    } cases[] = {
        {RECRUIT_TYPE::EQUIPMENT_SELECTION, 2, 1, EQUIP_1, "CutScene/CutScene_Equip_Gacha_1"},
        {RECRUIT_TYPE::EQUIPMENT_SELECTION, 2, 10, EQUIP_10, "CutScene/CutScene_Equip_Gacha_10"},
        {RECRUIT_TYPE::EQUIPMENT_SELECTION, 3, 1, EQUIP_RARE_1, "CutScene/CutScene_Equip_Gacha_JackPot_1"},
        {RECRUIT_TYPE::EQUIPMENT_SELECTION, 5, 10, EQUIP_RARE_10, "CutScene/CutScene_Equip_Gacha_JackPot_10"},
        {RECRUIT_TYPE::PICKUP, 5, 1, NORMAL, "CutScene/CutScene_Gacha"},
    };
    for (const auto& c : cases) {
        // The scene choice takes the highest star from this static value and not from an argument,
        // so it has to be set before the call. It is set to 0 at the end so that later tests do
        // not inherit a case's star.
        CPlayer::GachaHighestStar = c.highestStar;
        const RECRUIT_CUTSCENE_TYPE scene = CRecruitManager::GetRecruitCutSceneType(c.type, c.count);
        EXPECT_EQ(scene, c.scene) << c.highestStar << " " << c.count;
        EXPECT_EQ(CRecruitManager::GetRecruitCutScenePath(scene), c.path);
    }
    EXPECT_EQ(CRecruitManager::GetRecruitCutScenePath(RECRUIT_CUTSCENE_TYPE(5)), "CutScene/CutScene_Gacha");
    CPlayer::GachaHighestStar = 0;
}
