#include "ui/shop/contents_shop.h"
#include "base/format.h"
#include "data/shop/shop_tables.h"
#include "data/table_test.h"
#include "engine/io/preferences.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/framework/ui_root.h"
#include "ui/lists/tab_scroll_view.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/shop/asset_page.h"
#include "ui/shop/event_page.h"
#include "ui/shop/event_shop.h"
#include "ui/shop/shop_cells.h"
#include "ui/ui_test.h"

namespace {

constexpr int FriendsGold = 7800051;  // On the friendship tab.
constexpr int HeroPieces = 7800061;   // On the pieces tab.
constexpr int FewCrystals = 7800001;  // On the crystal tab, of another main category.

struct ContentsShopTabsTest : UITest {
    /// The tabs, each with the products named (none = a tab with nothing to sell, which counts as locked).
    ContentsShopTabsTest() { CShopManager::Instance()->InitGeneralShopDic(); }

    static CUtils::ProductsByTab Tabs(std::initializer_list<std::pair<SHOP_TAB_TYPE, std::vector<int>>> tabs) {
        std::vector<WSProductSimpleData> simple;
        for (const auto& [tab, ids] : tabs)
            for (const int id : ids) simple.push_back({.ProductID = id});
        CShopManager::Instance()->SetProductList(simple);
        CUtils::ProductsByTab result;
        for (const auto& [tab, ids] : tabs) {
            auto& listed = result[tab];
            for (const int id : ids) listed.push_back(CShopManager::Instance()->GetProductData(id));
        }
        return result;
    }
};

TEST_F(ContentsShopTabsTest, ALockedTabGivesWayToTheNextUnlockedOneAfterIt) {
    using enum SHOP_TAB_TYPE;
    struct Case {
        const char* what;
        CUtils::ProductsByTab tabs;
        SHOP_TAB_TYPE wanted;
        SHOP_TAB_TYPE shown;
    };
    const Case cases[] = {
        {"an open tab stays", Tabs({{FRIENDSHIP, {FriendsGold}}, {PIECE, {HeroPieces}}}), FRIENDSHIP, FRIENDSHIP},
        {"the next open one", Tabs({{FRIENDSHIP, {}}, {PIECE, {HeroPieces}}}), FRIENDSHIP, PIECE},
        {"none open after it: the last", Tabs({{FRIENDSHIP, {FriendsGold}}, {PIECE, {}}}), PIECE, PIECE},
        {"never an open one before it", Tabs({{FRIENDSHIP, {FriendsGold}}, {PIECE, {}}, {ITEM_EXCHANGE, {}}}), PIECE,
         ITEM_EXCHANGE},
    };
    for (const auto& c : cases) EXPECT_EQ(CUIContentsShop::UnlockedTab(c.wanted, c.tabs), c.shown) << c.what;
}

TEST_F(ContentsShopTabsTest, TheStripHoldsTheOpenTabsOfEveryMainCategoryAndFindsTheWantedOneInAny) {
    using enum SHOP_TAB_TYPE;
    const auto tabs = Tabs({{FRIENDSHIP, {FriendsGold}}, {PIECE, {}}, {CRYSTAL, {FewCrystals}}});
    const std::vector mains = {PRODUCT_MAIN_CATEGORY::PMC_CONTENTS, PRODUCT_MAIN_CATEGORY::PMC_CRYSTAL};
    const std::vector expected = {FRIENDSHIP, CRYSTAL};
    struct Case {
        SHOP_TAB_TYPE wanted;
        int position;
    };
    // The crystal tab is in the second main category: it stays the chosen one. The pieces tab has nothing to sell.
    for (const auto& c : {Case{CRYSTAL, 1}, Case{FRIENDSHIP, 0}, Case{PIECE, -1}}) {
        const auto [shown, position] = CUIContentsShop::StripTabs(mains, c.wanted, tabs);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(position, c.position) << int(c.wanted);
    }
}

TEST_F(ContentsShopTabsTest, OpensOnTheWantedTabOrElseItsFirst) {
    using enum SHOP_TAB_TYPE;
    const auto tabs = Tabs({{FRIENDSHIP, {FriendsGold}}, {PIECE, {HeroPieces}}});
    EXPECT_EQ(CUIContentsShop::OpeningTab(PIECE, tabs), PIECE);
    EXPECT_EQ(CUIContentsShop::OpeningTab(CRYSTAL, tabs), FRIENDSHIP);
    EXPECT_EQ(CUIContentsShop::OpeningTab(CRYSTAL, {}), PACKAGE);
}

TEST_F(ContentsShopTabsTest, TheResearchGoodsCloseTheContentsShopsStripAndStayInTheGeneralShopsCrystals) {
    const auto& shop = *CShopManager::Instance();
    const auto contents = shop.m_MainCategoryShopTabTypeListDic.ValueOr(PRODUCT_MAIN_CATEGORY::PMC_CONTENTS);
    ASSERT_FALSE(contents.empty());
    EXPECT_EQ(contents.back(), SHOP_TAB_TYPE::RESEARCH);
    // A way to the research tab of the general shop still opens it under the crystals.
    EXPECT_EQ(shop.GetMainCatergoryType(SHOP_TAB_TYPE::RESEARCH), PRODUCT_MAIN_CATEGORY::PMC_CRYSTAL);
}

TEST(EventShopCoins, CountsShowTheirMaximumAndStopAtEightNines) {
    EXPECT_EQ(CUIEventShopTopAsset::CountText(1234, 0), "1,234");
    EXPECT_EQ(CUIEventShopTopAsset::CountText(1234, 5000), "1,234/5,000");
    EXPECT_EQ(CUIEventShopTopAsset::CountText(99999999, 0), "99,999,999");
    EXPECT_EQ(CUIEventShopTopAsset::CountText(100000000, 0), "99,999,999+");
}

// The currencies' page opens on the normal goods, or on the category of a product asked for; the league category shows
// its bundles in place of the goods; a category that the server has closed has no tab and gives way to the first one;
// closing the page forgets the category chosen.
TEST_F(ContentsShopTabsTest, TheAssetPageShowsTheCategoryChosenOrThatOfTheProductAskedFor) {
    constexpr int BronzePurse = 7895501;  // A league bundle's goods.
    CShopManager::Instance()->SetProductList({{.ProductID = FriendsGold}, {.ProductID = BronzePurse}});
    const Handle<Node> node = Instantiate("CUIGeneralShopAsset", CUIRoot::Instance()->RootRectTransform->GetNode());
    ASSERT_TRUE(node);
    const auto page = node->GetComponent<CUIGeneralShopAsset>();
    const auto strip = node->FindByName("AssetTabs")->GetComponent<CUIShopCategoryTabScrollView>();
    const auto goods = node->FindByName("AssetProductList")->GetComponent<CUIShopScrollView>();
    const Handle<Node> bundles = node->FindByName("AssetLeagues");
    const auto listed = [&goods] {
        std::vector<int> ids;
        for (const auto& product : *goods->CellData()) ids.push_back(product->ProductID);
        return ids;
    };
    const auto selected = [&strip] { return strip->CellData()->at(size_t(strip->SelectedIndex())); };

    page->Open(PRODUCT_CATEGORY::PC_NORMAL, 0);
    EXPECT_EQ(page->Category(), PRODUCT_CATEGORY::PC_NORMAL);
    EXPECT_EQ(*strip->CellData(), CUIGeneralShopAsset::CATEGORY_LIST);
    EXPECT_EQ(selected(), PRODUCT_CATEGORY::PC_NORMAL);
    EXPECT_TRUE(listed().empty());

    page->Open(PRODUCT_CATEGORY::PC_NORMAL, FriendsGold);
    EXPECT_EQ(page->Category(), PRODUCT_CATEGORY::PC_FRIENDSHIP);
    EXPECT_EQ(selected(), PRODUCT_CATEGORY::PC_FRIENDSHIP);
    EXPECT_EQ(listed(), std::vector{FriendsGold});

    page->OnClickShopSubTab(PRODUCT_CATEGORY::PC_PVP_LEAGUE);
    EXPECT_TRUE(bundles->IsActive());
    EXPECT_FALSE(goods->GetNode()->IsActive());
    page->OnClickShopSubTab(PRODUCT_CATEGORY::PC_PIECE);
    EXPECT_FALSE(bundles->IsActive());
    EXPECT_TRUE(goods->GetNode()->IsActive());
    EXPECT_EQ(selected(), PRODUCT_CATEGORY::PC_PIECE);

    // A category of 0 keeps the one chosen, unless the server has closed it.
    page->Open(PRODUCT_CATEGORY::PC_NORMAL, 0);
    EXPECT_EQ(page->Category(), PRODUCT_CATEGORY::PC_PIECE);
    CNoticeManager::Instance()->SetShopIgnore({{.ProductCategory = PRODUCT_CATEGORY::PC_NORMAL, .State = 1},
                                               {.ProductCategory = PRODUCT_CATEGORY::PC_PIECE, .State = 1}});
    page->Open(PRODUCT_CATEGORY::PC_NORMAL, 0);
    EXPECT_EQ(strip->CellData()->size(), CUIGeneralShopAsset::CATEGORY_LIST.size() - 2);
    EXPECT_EQ(page->Category(), PRODUCT_CATEGORY::PC_FRIENDSHIP);
    EXPECT_EQ(selected(), PRODUCT_CATEGORY::PC_FRIENDSHIP);
    CNoticeManager::Instance()->SetShopIgnore({});

    page->Close();
    EXPECT_FALSE(node->IsActive());
    page->Open(PRODUCT_CATEGORY::PC_NORMAL, 0);
    EXPECT_EQ(page->Category(), PRODUCT_CATEGORY::PC_NORMAL);
    node->Destroy();
}

}  // namespace

namespace {

struct ContentsShopWindowTest : LobbyUITest {};

// A costume looked at from the shop leaves the shop on its page, to be found so on the way back.
TEST_F(ContentsShopWindowTest, ACostumePreviewLeavesTheShopOnItsPage) {
    EnterLobby();
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7800051}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIContentsShop>()->Open(SHOP_TAB_TYPE::FRIENDSHIP, 0);
    Play({"wait CUIContentsShop/7800051", "seconds 0.5"});
    CUIManager::Instance().Notify(IEventType::UI_COSTUMEPREVIEW_CELL_CLICK,
                                  {CShopManager::Instance()->GetProductData(7800051), 7200101});
    Play({"wait CUICostumePreviewMain/CostumeName", "seconds 0.5", "tap CUITopMenu/Back", "gone CUICostumePreviewMain",
          "wait CUIContentsShop/7800051"});
    EXPECT_EQ(Ui().GetUI<CUIContentsShop>()->ShopTab(), SHOP_TAB_TYPE::FRIENDSHIP);
}

}  // namespace

namespace {

struct EventGoodsPageTest : LobbyUITest {
    EventGoodsPageTest() { CPlayer::SetServerTime(DateTime(2025, 3, 2, 12)); }
    ~EventGoodsPageTest() override { CPlayer::SetServerTime(m_Before); }

    static std::vector<int> Listed(const CUIGeneralShopEventPageItem& page) {
        std::vector<int> ids;
        for (const auto& product : page.Listed()) ids.push_back(product->ProductID);
        return ids;
    }

    DateTime m_Before = CPlayer::ServerTime_RealTime();
};

// Each spring event's goods stand on a tab of their own, the first tab chosen at first, and the timed event's end date
// takes the place of the policy buttons; a product asked for chooses its tab.
TEST_F(EventGoodsPageTest, EachEventHasATabOfItsGoodsAndATimedOneShowsItsEndDate) {
    EnterLobby();
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7850021},{"ProductID":7850041}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIContentsShop>()->Open(SHOP_TAB_TYPE::EVENT, 0);
    Play({"wait CUIContentsShop/EventPage", "wait CUIContentsShop/7850021", "seconds 0.5"});
    const auto page = Node::FindAnywhere("CUIContentsShop/EventPage")->GetComponent<CUIGeneralShopEventPageItem>();
    EXPECT_EQ(page->SelectedTab(), 7850201);
    EXPECT_EQ(Listed(*page), std::vector<int>{7850021});
    Play({"wait CUIContentsShop/Policy/EndDate"});
    EXPECT_EQ(Node::FindAnywhere("CUIContentsShop/Policy/EndDate")->GetComponent<Text>()->GetText(),
              GetML("SYS_EVENT_DUNGEON_ENDDATE", "2025.03.31"));
    EXPECT_FALSE(CanReach("CUIContentsShop/Policy/PolicyButtons"));

    page->OnClickShopSubTab(7850202);
    EXPECT_EQ(Listed(*page), std::vector<int>{7850041});
    // A sub-tab that no event has gives way to the first; a product asked for brings its own.
    page->Open(999, 0, PRODUCT_CATEGORY::PC_EVENT_1, {}, false);
    Step(2);
    EXPECT_EQ(page->SelectedTab(), 7850201);
    page->Open(0, 7850041, PRODUCT_CATEGORY::PC_EVENT_1, {}, false);
    Step(2);
    EXPECT_EQ(page->SelectedTab(), 7850202);
    EXPECT_EQ(Listed(*page), std::vector<int>{7850041});
}

// An event's tab carries a dot while one of its goods is new; choosing the tab counts them seen for the account.
TEST_F(EventGoodsPageTest, AnEventsTabShowsItsNewGoodsUntilItIsChosen) {
    EnterLobby();
    const std::string seenKey = Format("NewProduct{0}", CPlayer::UserUID());
    Preferences().DeleteKey(seenKey);
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7850021},{"ProductID":7850041}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIContentsShop>()->Open(SHOP_TAB_TYPE::EVENT, 0);
    Play({"wait CUIContentsShop/7850021", "seconds 0.5"});
    const auto blossom = CShopManager::Instance()->GetProductData(7850041);
    ASSERT_TRUE(blossom);
    blossom->IsNewProduct = true;
    Node::FindAnywhere("CUIContentsShop/EventTabs")->GetComponent<CUITabScrollView>()->UpdateCells();
    Play({"wait CUIContentsShop/EventTabs/m_CellObject[1]/Dot", "gone CUIContentsShop/EventTabs/m_CellObject[0]/Dot",
          "gone CUIContentsShop/EventTabs/m_CellObject[1]/Selected"});

    Play({"tap CUIContentsShop/EventTabs/m_CellObject[1]", "wait CUIContentsShop/EventTabs/m_CellObject[1]/Selected",
          "gone CUIContentsShop/EventTabs/m_CellObject[1]/Dot", "wait CUIContentsShop/7850041"});
    EXPECT_FALSE(blossom->IsNewProduct);
    EXPECT_NE(Preferences().GetString(seenKey).find("7850041"), std::string::npos);
    Preferences().DeleteKey(seenKey);
}

// A purchase the coins cannot pay for is refused on the spot; one the server grants without goods to show opens no
// reward popup, and with goods it shows them under the purchase's title; either way the shop reads its products again.
TEST_F(EventGoodsPageTest, APurchaseShowsWhatItGaveAndTellsTheShopItEnded) {
    EnterLobby();
    Service.Answer("shop/info", R"({"ProductList":[{"ProductID":7850021}]})");
    CShopManager::Instance()->InitGeneralShopDic();
    Ui().GetUI<CUIContentsShop>()->Open(SHOP_TAB_TYPE::EVENT, 0);
    Play({"wait CUIContentsShop/7850021", "seconds 0.5"});
    const auto page = Node::FindAnywhere("CUIContentsShop/EventPage")->GetComponent<CUIGeneralShopEventPageItem>();
    const auto product = CShopManager::Instance()->GetProductData(7850021);
    ASSERT_TRUE(page && product);

    CPlayer::SetAssetList({{.AssetType = ASSET_TYPE::AT_EVENT_COIN_1, .Quantity = 5}});
    page->BuyProductItem(product, 1);
    Play({"expect CUIMessageBox \"" + GetML("SYS_NOT_ENOUGH_ASSET") + "\"", "seconds 2.5"});
    EXPECT_TRUE(Service.Requests("shop/buy").empty());

    CPlayer::SetAssetList({{.AssetType = ASSET_TYPE::AT_EVENT_COIN_1, .Quantity = 100}});
    Service.Answer("shop/buy", R"({"ProductID":7850021})");
    size_t refreshes = Service.Requests("shop/info").size();
    page->BuyProductItem(product, 1);
    Play({"seconds 1"});
    ASSERT_EQ(Service.Requests("shop/buy").size(), 1u);
    EXPECT_FALSE(Ui().IsOpen("CUIRewardPopup"));
    EXPECT_GT(Service.Requests("shop/info").size(), refreshes) << "the end of the purchase reaches the shop";

    Service.Answer("shop/buy", R"({"ProductID":7850021,"AssetList":[{"AssetType":0,"Quantity":10000000}]})");
    refreshes = Service.Requests("shop/info").size();
    page->BuyProductItem(product, 1);
    Play({"wait CUIRewardPopup/Title", "seconds 0.5",
          "expect CUIRewardPopup/Title \"" + GetML("SYS_PURCHASE_COMPLETE") + "\""});
    EXPECT_GT(Service.Requests("shop/info").size(), refreshes);
}

}  // namespace

namespace {

struct EventGoodsTabsTest : TableTest {
    EventGoodsTabsTest() {
        // An always-open event of one area, a timed event, and a tab for each and one for no event.
        LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(
            <Row ID="90" GroupID="9" StartDate="0" EndDateTime="0"/>
            <Row ID="80" GroupID="8" StartDateTime="2025-03-01 00:00:00" EndDateTime="2025-03-31 23:59:59"/>)");
        LoadRows(TEMPLET_TYPE::EventDungeonChapterTemplet, R"(
            <Row ID="91" GroupID="9" AreaIDList="7" StartDate="0" EndDateTime="0"/>)");
        LoadRows(TEMPLET_TYPE::AreaTemplet, R"(<Row ID="7" AreaGroupType="AGT_EVENT_NORMAL"/>)");
        LoadRows(TEMPLET_TYPE::EventRankChallengeTemplet, R"(<Row ID="1" GroupID="9" EventDungeonRank="1"/>)");
        LoadRows(TEMPLET_TYPE::ProductSubCategoryTemplet, R"(
            <Row ID="1" Order="1" EventDungeonID="90"/><Row ID="2" Order="2" EventDungeonID="80"/>
            <Row ID="3" Order="3"/>)");
    }
    ~EventGoodsTabsTest() override {
        CDungeonDataManager::Instance().SetEventDungeonData(std::nullopt);
        CDungeonDataManager::Instance().SetAreaRewardData({.AreaID = 7});
    }

    static std::vector<int> Tabs() {
        const ShopTables& shop = ShopTables::Instance();
        CUtils::CurrentProductCache cache;
        return CUIGeneralShopEventPageItem::GetSubCategoryIDList(
            {shop.GetProductSubCategoryTemplet(1), shop.GetProductSubCategoryTemplet(2),
             shop.GetProductSubCategoryTemplet(3)},
            cache);
    }
};

// An always-open event loses its tab once the player has finished it; a timed event and a tab of no event keep theirs.
TEST_F(EventGoodsTabsTest, AFinishedAlwaysOpenEventLosesItsTab) {
    EXPECT_EQ(Tabs(), (std::vector<int>{1, 2, 3}));
    CDungeonDataManager::Instance().SetEventDungeonData(std::vector<WSDungeonEventData>{{.GroupID = 9}});
    CDungeonDataManager::Instance().SetAreaRewardData({.AreaID = 7, .RewardList = {1, 1, 1}});
    EXPECT_EQ(Tabs(), (std::vector<int>{2, 3}));
}

}  // namespace
