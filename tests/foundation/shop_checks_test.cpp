/*
 * Checks the shop helpers of CUtils against small tables written inside the tests: which step of a
 * product line is on sale, which tab is locked, sold out or marked with a dot, and when an
 * always-open event counts as cleared. The fixture loads the product rows, and a test adds the
 * other rows it needs with LoadRows. Player state goes in through the singletons that the helpers
 * read, such as the dungeon, mission and notice managers. The mission and shop managers build
 * their data from the tables, so they are initialized after the rows are loaded.
 */
#include "foundation/shop_checks.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/product_tables.h"
#include "data/table_test.h"
#include "engine/io/preferences.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/common_define.h"
#include "foundation/player_prefs.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"

namespace {

// Attached to the UI manager, it tells a test how often the shops were asked to recount their red
// dots.
struct RedDotRecounts : IEventHandler {
    int count = 0;
    void HandleEvent(IEventType type, const EventArgs&) override {
        // The comparison adds 1 for the red dot event and 0 for other types.
        count += type == IEventType::UI_CUISHOPBUY_CHECKREDDOT;
    }
};

/// A step-up line of three steps, a grow package line and two sub categories.
struct ShopChecksTest : TableTest {
    ShopChecksTest() {
        // Products 11 to 13 share group 10, differ by level and allow one purchase each. Products
        // 500 and 501 share group 500, where the head has level 0.
        LoadRows(TEMPLET_TYPE::ProductTemplet, R"(<Defaults PriceValue="0" ProductGoodsType="PGT_CRYSTAL"/>
            <Row ID="11" ProductCategory="PC_NORMAL" ProductGroupID="10" ProductGroupLevel="1" MaxBuyCount="1"/>
            <Row ID="12" ProductCategory="PC_NORMAL" ProductGroupID="10" ProductGroupLevel="2" MaxBuyCount="1"/>
            <Row ID="13" ProductCategory="PC_NORMAL" ProductGroupID="10" ProductGroupLevel="3" MaxBuyCount="1"/>
            <Row ID="500" ProductCategory="PC_GROWPACKAGE" ProductGroupID="500" ProductGroupLevel="0"/>
            <Row ID="501" ProductCategory="PC_GROWPACKAGE" ProductGroupID="500" ProductGroupLevel="1"/>)");
        LoadRows(TEMPLET_TYPE::ProductSubCategoryTemplet, R"(
            <Row ID="2" CategoryGroup="CG_PVP" Order="1"/><Row ID="4" CategoryGroup="CG_PVP" Order="5"/>)");
    }

    // The templet is looked up when the product is made, so its row has to be loaded by then. Each
    // call makes a new object: a test that sets flags must keep the one it passes on.
    static Shared<CShopProductData> Product(int id, int16_t bought = 0) {
        auto product = MakeShared<CShopProductData>();
        product->ProductID = id;
        product->BuyCount = bought;
        product->Templet = ProductTables::Instance().GetProductTemplet(id);
        return product;
    }

    /// The step of the line that is on sale when the first step was bought that many times.
    static int StepOnSale(int16_t bought) {
        const CUtils::ShopProductList products = {Product(11, bought), Product(12), Product(13)};
        // The check may fill the cache, so each purchase count starts with an empty one and an
        // entry from another count cannot decide the answer.
        CUtils::CurrentProductCache cache;
        for (const auto& product : products)
            if (CUtils::CheckProductGroupID(cache, products, product->Templet)) return product->ProductID;
        // No product here has the ID 0, so it stands for a line with nothing on sale.
        return 0;
    }
};

TEST_F(ShopChecksTest, AStepUpLineSellsTheStepItsBuyingReachedAndAGrowPackageOnlyItsHead) {
    // One purchase moves the sale from 11 to 12. Five purchases of the first step, more than the
    // line has steps, still end at the last one, 13.
    const std::pair<int16_t, int> cases[] = {{0, 11}, {1, 12}, {5, 13}};
    for (const auto& [bought, step] : cases) EXPECT_EQ(StepOnSale(bought), step) << bought;

    // Step 501 has nine purchases and is refused all the same: buying does not move a grow package
    // on from its head.
    const CUtils::ShopProductList grow = {Product(500), Product(501, 9)};
    // Both calls share this cache, so finding it empty at the end shows that neither the accepted
    // nor the refused product stored a current step.
    CUtils::CurrentProductCache cache;
    EXPECT_TRUE(CUtils::CheckProductGroupID(cache, grow, grow[0]->Templet));
    EXPECT_FALSE(CUtils::CheckProductGroupID(cache, grow, grow[1]->Templet));
    EXPECT_TRUE(cache.empty()) << "the head of a grow package asks nothing of the line";
}

TEST_F(ShopChecksTest, SubCategoriesAreOrderedOnceEachAndLobbyMusicIsTheSecondNameOfItsResource) {
    // The 4 given twice comes out once, after 2, whose row has the lower Order.
    EXPECT_EQ(CUtils::SortSubcategoty({4, 2, 4}), (std::vector<int>{2, 4}));

    LoadRows(TEMPLET_TYPE::LobbyCustomResourceTemplet, R"(
        <Row ID="1" Type="LRT_BACKGROUND" ResourceFile="Lobby_BG_03,Lobby_03"/>
        <Row ID="2" Type="LRT_BACKGROUND" ResourceFile="Lobby_BG_03,"/>
        <Row ID="3" Type="LRT_BACKGROUND" ResourceFile="Lobby_BG_03"/>)");
    // Row 1 gives the name after its comma. Row 2 still has a comma, which is enough to keep it
    // off the default music. Row 3 has no comma and ID 9 has no row, and both fall back to
    // BGM_LOBBY.
    const std::pair<int, std::string> cases[] = {{1, "Lobby_03"},
                                                 {2, ""},
                                                 {3, std::string(CCommonDefine::BGM_LOBBY)},
                                                 {9, std::string(CCommonDefine::BGM_LOBBY)}};
    for (const auto& [id, music] : cases) EXPECT_EQ(CUtils::GetLobbyMainBGMName(id), music) << id;
}

TEST_F(ShopChecksTest, OnlyTheAlwaysOpenEventTabIsSoldOutAndAnAreaNeedsEveryRewardPosition) {
    // Both tabs are present with no products, so the different answers come from the tab type
    // alone.
    const CUtils::ProductsByTab tabs = {{SHOP_TAB_TYPE::PACKAGE, {}}, {SHOP_TAB_TYPE::EVENT_ALWAYS, {}}};
    EXPECT_FALSE(CUtils::CheckShopTabAllProductsBought(SHOP_TAB_TYPE::PACKAGE, tabs));
    EXPECT_TRUE(CUtils::CheckShopTabAllProductsBought(SHOP_TAB_TYPE::EVENT_ALWAYS, tabs));
    // A tab missing from the map is not sold out, unlike one that is present with an empty list.
    EXPECT_FALSE(CUtils::CheckShopTabAllProductsBought(SHOP_TAB_TYPE::EVENT_ALWAYS, {}));

    LoadRows(TEMPLET_TYPE::AreaTemplet, R"(<Row ID="7" AreaGroupType="AGT_NORMAL"/>)");
    EXPECT_FALSE(CUtils::IsAllGetAreaReward(7)) << "nothing received";
    // Two of the three rewards leave the area unfinished. The full three pass below, although they
    // are not in ascending order.
    CDungeonDataManager::Instance().SetAreaRewardData({.AreaID = 7, .RewardList = {0, 2}});
    EXPECT_FALSE(CUtils::IsAllGetAreaReward(7));
    CDungeonDataManager::Instance().SetAreaRewardData({.AreaID = 7, .RewardList = {2, 0, 1}});
    EXPECT_TRUE(CUtils::IsAllGetAreaReward(7));

    CUtils::CurrentProductCache cache;
    EXPECT_TRUE(CUtils::IsAllwaysEventAllClear(cache)) << "no always-open event is left to clear";
    // A null event counts as not cleared, while the call above passes because it has no event to
    // look at.
    EXPECT_FALSE(CUtils::IsAllwaysEventAllClear(nullptr, cache));
}

// Without missions or a shop page, an always-open event is cleared by its star rewards and its best rank.
TEST_F(ShopChecksTest, AnAlwaysOpenEventIsClearedOnceEveryAreaRewardIsTakenAndTheBestRankReached) {
    // GroupID 9 ties event 90 to its chapter and its ranks, and the chapter names area 7. With
    // both dates 0 the event counts as always open, which is asserted before the checks that
    // depend on it.
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(<Row ID="90" GroupID="9" StartDate="0" EndDateTime="0"/>)");
    LoadRows(TEMPLET_TYPE::EventDungeonChapterTemplet, R"(
        <Row ID="91" GroupID="9" AreaIDList="7" StartDate="0" EndDateTime="0"/>)");
    LoadRows(TEMPLET_TYPE::AreaTemplet, R"(<Row ID="7" AreaGroupType="AGT_EVENT_NORMAL"/>)");
    // Rank 2 is the best and asks for 1000 damage: a record of 1000 reaches it, while 999 stays at
    // rank 1.
    LoadRows(TEMPLET_TYPE::EventRankChallengeTemplet, R"(
        <Row ID="1" GroupID="9" EventDungeonRank="1" MinDamage="0"/>
        <Row ID="2" GroupID="9" EventDungeonRank="2" MinDamage="1000"/>)");
    const auto event = EventDungeonTables::Instance().GetEventDungeonTemplet(90);
    ASSERT_TRUE(event && event->AlwaysOpen());
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // Asks both forms, the one for this event and the one over the always-open events. With a
    // single such event they have to agree, so each step below tests both.
    const auto cleared = [&] {
        CUtils::CurrentProductCache cache;
        const bool one = CUtils::IsAllwaysEventAllClear(event, cache);
        EXPECT_EQ(CUtils::IsAllwaysEventAllClear(cache), one) << "the only always-open event";
        return one;
    };

    // The damage already reaches the best rank, so the missing star rewards are what holds the
    // event back.
    dungeons.SetEventDungeonData(std::vector<WSDungeonEventData>{{.GroupID = 9, .ChallengeMaxDamage = 1000}});
    EXPECT_FALSE(cleared()) << "no star reward taken";
    // Recording the rewards of area 7 is the one change since the last check, so it alone turns
    // the answer.
    dungeons.SetAreaRewardData({.AreaID = 7, .RewardList = {1, 1, 1}});
    EXPECT_TRUE(cleared());
    dungeons.SetEventDungeonData(std::vector<WSDungeonEventData>{{.GroupID = 9, .ChallengeMaxDamage = 999}});
    EXPECT_FALSE(cleared()) << "a rank below the best";
    // Without a record of the event there is no rank to count, even though the star rewards are
    // still recorded.
    dungeons.SetEventDungeonData(std::nullopt);
    EXPECT_FALSE(cleared()) << "never fought";

    // Of the event's missions, those of the chapter's week that the player's rank has reached have to be done.
    dungeons.SetEventDungeonData(std::vector<WSDungeonEventData>{{.GroupID = 9, .ChallengeMaxDamage = 1000}});
    LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="5"/>)");
    // Tasks 1 and 2 are two ranks of one task group in the first week of event 90. Task 3 belongs
    // to another week and task 4 to event 80. GroupID holds the event's ID here, 90, and not the
    // group 9 that chapters and ranks use.
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(<Defaults MissionCategoryType="MCT_EVENT_DUNGEON" ContentTaskID="5"/>
        <Row ID="1" MissionCategorySubType="WEEK1" GroupID="90" TaskGroupID="1" TaskGroupRank="1"/>
        <Row ID="2" MissionCategorySubType="WEEK1" GroupID="90" TaskGroupID="1" TaskGroupRank="2"/>
        <Row ID="3" MissionCategorySubType="WEEK2" GroupID="90" TaskGroupID="3" TaskGroupRank="1"/>
        <Row ID="4" MissionCategorySubType="WEEK1" GroupID="80" TaskGroupID="4" TaskGroupRank="1"/>)");
    // The chapter is loaded again with a week, because the event's tasks are matched by it; the
    // row loaded above named none.
    LoadRows(TEMPLET_TYPE::EventDungeonChapterTemplet, R"(
        <Row ID="91" GroupID="9" AreaIDList="7" MissionCategorySubType="WEEK1" StartDate="0" EndDateTime="0"/>)");
    // The manager makes its tasks in Initialize, so it has to start again once the new rows are
    // in.
    CMissionManager::Instance().Release();
    CMissionManager::Instance().Initialize();
    const auto tasks = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_EVENT_DUNGEON);
    // All four tasks are in the list, so those that do not count are left out by the event check
    // and not by the manager.
    ASSERT_TRUE(tasks && tasks->MissionTaskList.size() == 4);
    // At rank 1, task 2 is out of reach, being rank 2 of its group. That leaves task 1 as the one
    // that has to be done.
    for (const auto& task : tasks->MissionTaskList) {
        task->CurrentRank = 1;
        task->TaskStatus = MISSION_TASK_STATUS::MST_PROGRESS;
    }
    EXPECT_FALSE(cleared()) << "the first task of the week is under way";
    tasks->MissionTaskList[0]->TaskStatus = MISSION_TASK_STATUS::MST_DONE;
    EXPECT_TRUE(cleared()) << "a rank not reached, another week and another event do not count";
    // MST_COMPLETED means the goal is met with the reward still waiting; MST_DONE, the state that
    // passed above, comes after taking it.
    tasks->MissionTaskList[0]->TaskStatus = MISSION_TASK_STATUS::MST_COMPLETED;
    EXPECT_FALSE(cleared()) << "a reward not yet taken";
    // The tasks come from this test's rows, so they are let go before another test loads its own.
    CMissionManager::Instance().Release();
}

TEST_F(ShopChecksTest, ATabIsLockedWhenEveryCategoryOfItIsBlockedOrItHasNoProducts) {
    // The tab holds two categories, so that blocking one can be told apart from blocking the whole
    // tab.
    LoadRows(TEMPLET_TYPE::ProductShopTabGroupTemplet, R"(
        <Row ID="1" ProductMainCategory="PMC_PACKAGE" ShopTabType="PACKAGE" ProductCategory="PC_NORMAL,PC_GROWPACKAGE"/>)");
    CShopManager::Instance()->InitGeneralShopDic();
    const CUtils::ProductsByTab tabs = {{SHOP_TAB_TYPE::PACKAGE, {Product(11)}}};

    struct Case {
        std::vector<PRODUCT_CATEGORY> blocked;
        SHOP_TAB_TYPE tab;
        CUtils::ProductsByTab products;
        bool locked;
    };
    // Blocking PC_NORMAL leaves PC_GROWPACKAGE, so the tab stays open; blocking both locks it.
    // With nothing blocked, an empty product list or a tab missing from the map locks it too. The
    // last tab has a product but no tab group row, so no category can open it.
    const Case cases[] = {
        {{}, SHOP_TAB_TYPE::PACKAGE, tabs, false},
        {{PRODUCT_CATEGORY::PC_NORMAL}, SHOP_TAB_TYPE::PACKAGE, tabs, false},
        {{PRODUCT_CATEGORY::PC_NORMAL, PRODUCT_CATEGORY::PC_GROWPACKAGE}, SHOP_TAB_TYPE::PACKAGE, tabs, true},
        {{}, SHOP_TAB_TYPE::PACKAGE, {{SHOP_TAB_TYPE::PACKAGE, {}}}, true},
        {{}, SHOP_TAB_TYPE::PACKAGE, {}, true},
        {{}, SHOP_TAB_TYPE::EVENT_ALWAYS, {{SHOP_TAB_TYPE::EVENT_ALWAYS, {Product(11)}}}, true},
    };
    for (const Case& test : cases) {
        std::vector<WSShopIgnore> ignores;
        for (const PRODUCT_CATEGORY category : test.blocked)
            ignores.push_back({.ProductCategory = category, .State = 1});
        CNoticeManager::Instance()->SetShopIgnore(ignores);
        EXPECT_EQ(CUtils::CheckShopTabLocked(test.tab, test.products), test.locked)
            << test.blocked.size() << " blocked, tab " << int(test.tab);
    }
    // The notice manager is shared, so it is left with an empty block list for the tests that
    // follow.
    CNoticeManager::Instance()->SetShopIgnore({});
}

TEST_F(ShopChecksTest, ATabOfAShopThatIsStillLockedGetsNoNoticeEntry) {
    // The general shop waits for a dungeon clear that is not recorded here, so it stays locked.
    LoadRows(TEMPLET_TYPE::ContentLockTemplet, R"(
        <Row ID="1" ContentType="SHOP_GENERAL" UnLockConditionType="DUNGEON_CLAER" UnLockConditionValue="7987001"/>)");
    LoadRows(TEMPLET_TYPE::ProductShopTabGroupTemplet, R"(
        <Row ID="1" ProductMainCategory="PMC_PACKAGE" ShopTabType="PACKAGE" ProductCategory="PC_NORMAL"/>
        <Row ID="2" ProductMainCategory="PMC_CONTENTS" ShopTabType="EVENT_ALWAYS" ProductCategory="PC_ALWAYS_EVENT_1"/>)");
    // The main category leads from a tab to the popup that shows it: the package tab belongs to
    // the general shop, which is locked, and the other to the event shop, for which no lock row is
    // loaded.
    LoadRows(TEMPLET_TYPE::ProductCategoryGroupTemplet, R"(
        <Row ID="1" ProductMainCategory="PMC_PACKAGE" PopupName="CUIGeneralShop"/>
        <Row ID="2" ProductMainCategory="PMC_CONTENTS" PopupName="CUIEventShopPopup"/>)");
    // Released after the lock row is loaded, so that unlock state kept from before does not decide
    // the result.
    CUIContentManager::Instance().Release();
    CShopManager::Instance()->InitGeneralShopDic();

    // Starts with a tab that is not asked about, to show that old entries are removed.
    std::map<SHOP_TAB_TYPE, bool> notices = {{SHOP_TAB_TYPE::ITEM_EXCHANGE, true}};
    CUtils::GetShopTabNoti({{SHOP_TAB_TYPE::PACKAGE, {Product(11)}}, {SHOP_TAB_TYPE::EVENT_ALWAYS, {Product(12)}}},
                           notices);
    // An entry of false is an open tab without a dot, which is different from the locked tab's
    // missing entry.
    EXPECT_EQ(notices, (std::map<SHOP_TAB_TYPE, bool>{{SHOP_TAB_TYPE::EVENT_ALWAYS, false}}))
        << "the general shop's tab is left out while it is locked, and the map starts empty";
}

// A tab shows its dot for a buy-count reward waiting on one of its categories, the month's mission first, or for a
// product that asks for one.
TEST_F(ShopChecksTest, ATabsDotIsABuyCountRewardWaitingOrAProductAskingForIt) {
    LoadRows(TEMPLET_TYPE::ProductShopTabGroupTemplet, R"(
        <Row ID="1" ProductMainCategory="PMC_PACKAGE" ShopTabType="PACKAGE" ProductCategory="PC_NORMAL"/>)");
    CShopManager::Instance()->InitGeneralShopDic();
    // ConditionValue names the category a task counts: for task 1 it is PC_NORMAL, the tab's own,
    // and for task 2 one that the tab does not have.
    LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="1" ConditionValue="0"/><Row ID="2" ConditionValue="2"/>)");

    struct Case {
        int monthCounts, lastingCounts;  ///< The content task of each mission: 1 counts PC_NORMAL, 2 another.
        MISSION_TASK_STATUS month, lasting;
        bool isNew;
        bool dot;
    };
    using enum MISSION_TASK_STATUS;
    // In the third case the month's mission counts another category, so the lasting one decides.
    // In the fourth both count PC_NORMAL: the month's is looked at first and is still under way,
    // so the lasting reward shows no dot. In the fifth both rewards wait on a category outside the
    // tab. In the last the new product is enough without a reward.
    const Case cases[] = {
        {1, 1, MST_PROGRESS, MST_PROGRESS, false, false},   {1, 2, MST_COMPLETED, MST_PROGRESS, false, true},
        {2, 1, MST_PROGRESS, MST_COMPLETED, false, true},   {1, 1, MST_PROGRESS, MST_COMPLETED, false, false},
        {2, 2, MST_COMPLETED, MST_COMPLETED, false, false}, {2, 2, MST_PROGRESS, MST_PROGRESS, true, true},
    };
    for (const Case& test : cases) {
        LoadRows(TEMPLET_TYPE::MissionTaskTemplet,
                 Format(R"(<Row ID="1" MissionCategoryType="MCT_PRODUCT_CATEGORY_BUY_COUNT_MONTH" ContentTaskID="{0}"/>
                           <Row ID="2" MissionCategoryType="MCT_PRODUCT_CATEGORY_BUY_COUNT" ContentTaskID="{1}"/>)",
                        test.monthCounts, test.lastingCounts));
        CMissionManager& missions = CMissionManager::Instance();
        missions.Release();
        missions.Initialize();
        // The states are set after Initialize, which makes the tasks anew for this case.
        missions.GetMissionData(MISSION_CATEGORY_TYPE::MCT_PRODUCT_CATEGORY_BUY_COUNT_MONTH)
            ->MissionTaskList.at(0)
            ->TaskStatus = test.month;
        missions.GetMissionData(MISSION_CATEGORY_TYPE::MCT_PRODUCT_CATEGORY_BUY_COUNT)
            ->MissionTaskList.at(0)
            ->TaskStatus = test.lasting;
        const Shared<CShopProductData> product = Product(11);
        product->IsNewProduct = test.isNew;

        std::map<SHOP_TAB_TYPE, bool> notices;
        CUtils::GetShopTabNoti({{SHOP_TAB_TYPE::PACKAGE, {product}}}, notices);
        EXPECT_EQ(notices, (std::map<SHOP_TAB_TYPE, bool>{{SHOP_TAB_TYPE::PACKAGE, test.dot}}))
            << test.monthCounts << test.lastingCounts << " " << int(test.month) << int(test.lasting) << test.isNew;
    }
    CMissionManager::Instance().Release();
}

TEST_F(ShopChecksTest, SeenNewProductsAreRememberedForTheAccountAndTheShopsRecountTheirDots) {
    CPlayer::SetUserUID(77);
    RedDotRecounts recounts;
    // The manager is given the address of a local object, so it has to be detached before the test
    // returns.
    CUIManager::Instance().AttachEvent(&recounts);
    // The name ends in the UID set above, which keeps one account's list apart from another's.
    const std::string key = "NewProduct77";

    CUtils::ShowNewFlagItemNoti({Product(11), Product(12)});
    // Events wait in a queue until they are flushed; without this, a count of 0 would prove
    // nothing.
    CUIManager::Instance().Opserver().FlushEvents();
    EXPECT_FALSE(Preferences().HasKey(key)) << "nothing was new";
    EXPECT_EQ(recounts.count, 0);

    const CUtils::ShopProductList products = {Product(11), Product(12), Product(13)};
    products[0]->IsNewProduct = products[2]->IsNewProduct = true;
    CUtils::ShowNewFlagItemNoti(products);
    CUIManager::Instance().Opserver().FlushEvents();
    // The IDs of the two new products are stored as a JSON array, without 12, and together they
    // cause one recount.
    EXPECT_EQ(Preferences().GetString(key), "[11,13]");
    EXPECT_EQ(recounts.count, 1);
    EXPECT_FALSE(products[0]->IsNewProduct || products[2]->IsNewProduct);

    // A damaged list is dropped; the flags are cleared all the same.
    Preferences().SetString(key, "[11,");
    products[1]->IsNewProduct = true;
    CUtils::ShowNewFlagItemNoti(products);
    // Product 12 is new, but its ID is not stored: the unreadable list is removed and this call
    // writes no other in its place.
    EXPECT_FALSE(Preferences().HasKey(key));
    EXPECT_FALSE(products[1]->IsNewProduct);
    CUIManager::Instance().DetachEvent(&recounts);
}

TEST_F(ShopChecksTest, PerAccountValuesAreDroppedWhileNobodyIsSignedIn) {
    // With UID 0 the write is dropped, so the read gives back the caller's default, 9.
    CPlayer::SetUserUID(0);
    CUtils::SetIntPrefs("Volume", 3);
    EXPECT_EQ(CUtils::GetIntPrefs("Volume", 9), 9);
    CPlayer::SetUserUID(5);
    CUtils::SetIntPrefs("Volume", 3);
    EXPECT_EQ(CUtils::GetIntPrefs("Volume", 9), 3);
    // The stored name is the given one, an underscore and the UID.
    EXPECT_EQ(Preferences().GetInt("Volume_5"), 3);
}

}  // namespace
