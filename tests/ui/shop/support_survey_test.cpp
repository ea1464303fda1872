#include "ui/shop/support_survey.h"

#include "base/format.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/io/preferences.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/player.h"
#include "player/slot_data.h"
#include "server/server_test.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/shop/general_shop.h"

#include <algorithm>

namespace {

constexpr int SurveyGold = 7891001;
constexpr int FieldNotes = 7891002;       // One a week.
constexpr int Whetstones = 7891004;       // The first step of a chain of three purchases in all.
constexpr int LargeWhetstones = 7891005;  // Its second step, two a week.
constexpr int SurveyJournal = 7891006;    // No limit.
constexpr int JournalCrate = 7891011;     // The second season.
constexpr int SurveyVault = 7891012;

/// The sample player back from the hard stages, with research points, and the shop as delivered.
class SupportSurveyTest : public ServerTest {
protected:
    SupportSurveyTest() {
        Local.PutInState(CPlayer::UserUID(), "shop-research");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_ShopInfo()));
    }

    static std::vector<int> Ids(const CUtils::ShopProductList& products) {
        std::vector<int> ids;
        for (const auto& product : products) ids.push_back(product->ProductID);
        return ids;
    }

    static std::vector<int> Season(int category) {
        CUtils::CurrentProductCache cache;
        return Ids(CUIGeneralShopResearchPageItem::SeasonProducts(CShopManager::Instance()->GetProductList(), category,
                                                                  cache));
    }
};

TEST_F(SupportSurveyTest, ASeasonListsItsOwnGoodsTheChainsCurrentStepAndWhatIsBoughtOutLast) {
    const int first = int(PRODUCT_CATEGORY::PC_RESEARCH), second = int(PRODUCT_CATEGORY::PC_RESEARCH_2);
    EXPECT_EQ(Season(first), (std::vector{SurveyGold, FieldNotes, 7891003, Whetstones, SurveyJournal}));
    EXPECT_EQ(Season(second), (std::vector{JournalCrate, SurveyVault}));

    ASSERT_TRUE(Send(CWebREQ_ShopBuy(FieldNotes, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(Whetstones, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    EXPECT_EQ(Season(first), (std::vector{SurveyGold, 7891003, LargeWhetstones, SurveyJournal, FieldNotes}));
}

TEST_F(SupportSurveyTest, TheLimitLineCountsOverTheWholeChainAndIsLeftOutWithoutAPeriod) {
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(Whetstones, 1)));
    ASSERT_TRUE(Send(CWebREQ_ShopInfo()));
    const auto limit = [](int id) {
        return CUISupportSurveyShopScrollCell::LimitText(*CShopManager::Instance()->GetProductData(id));
    };
    EXPECT_EQ(limit(LargeWhetstones), "Weekly limit 2/3");
    EXPECT_EQ(limit(SurveyGold), "Daily limit 3/3");
    EXPECT_EQ(limit(SurveyJournal), std::nullopt);
}

TEST_F(SupportSurveyTest, TheSecondSeasonIsSeenOnceOnThisDevice) {
    const int second = int(PRODUCT_CATEGORY::PC_RESEARCH_2);
    EXPECT_TRUE(SupportSurveySeasons::IsSeasonOpenedRedDot(second));
    EXPECT_TRUE(SupportSurveySeasons::MarkSeen(second));
    EXPECT_FALSE(SupportSurveySeasons::IsSeasonOpenedRedDot(second));
    EXPECT_FALSE(SupportSurveySeasons::MarkSeen(second)) << "a season seen already is not stored again";
    EXPECT_TRUE(SupportSurveySeasons::IsSeasonOpenedRedDot(int(PRODUCT_CATEGORY::PC_RESEARCH)));
}

// A season that stays open stays chosen: the contents shop's research journey comes back to it.
TEST_F(SupportSurveyTest, AChosenSecondSeasonGivesWayToTheFirstOnceTheServiceClosesIt) {
    using SupportSurveySeasons::ShownSeason;
    CNoticeManager::Instance()->SetShopIgnore({{.ProductCategory = PRODUCT_CATEGORY::PC_RESEARCH_2, .State = 1}});
    EXPECT_FALSE(SupportSurveySeasons::IsSecondSeasonShown());
    EXPECT_EQ(ShownSeason(int(PRODUCT_CATEGORY::PC_RESEARCH_2)), int(PRODUCT_CATEGORY::PC_RESEARCH));
    EXPECT_EQ(ShownSeason(int(PRODUCT_CATEGORY::PC_RESEARCH)), int(PRODUCT_CATEGORY::PC_RESEARCH));
    CNoticeManager::Instance()->SetShopIgnore({});
}

TEST_F(SupportSurveyTest, TheShortcutsListTheHardDungeonsThatGivePointsThenEachTower) {
    const std::vector modes = {DUNGEON_MODE::DM_TOWER, DUNGEON_MODE::DM_TOWER_HARD, DUNGEON_MODE::DM_TOWER_VERY_HARD};
    const auto entries = CUISupportSurveyShortcutPopup::Entries(modes);
    ASSERT_GT(entries.size(), modes.size());
    const size_t hard = entries.size() - modes.size();
    for (size_t i = 0; i < hard; ++i) {
        const auto area = StageTables::Instance().GetAreaTemplet(entries[i].m_DungeonTemplet->AreaID);
        ASSERT_TRUE(area);
        EXPECT_EQ(area->AreaGroupType, AREA_GROUP_TYPE::AGT_HARD);
    }
    for (size_t i = 0; i < modes.size(); ++i) EXPECT_EQ(entries[hard + i].m_DungeonTemplet->DungeonMode, modes[i]);

    // A hard stage gives the points of its first and usual rewards, and counts the day's entries left.
    const auto archive =
        std::ranges::find_if(entries, [](const auto& entry) { return entry.m_DungeonTemplet->ID == 8000011; });
    ASSERT_NE(archive, entries.end());
    const auto line = CUISupportSurveyShortcutScrollCell::Describe(*archive->m_DungeonTemplet);
    EXPECT_EQ(line.BasePoint, 10);
    EXPECT_EQ(line.Count, "Entries left 3/3");
    EXPECT_FALSE(line.Done);
}

// A hard stage the player has not reached shows its locked look; one entered as often as the day allows is used up.
TEST_F(SupportSurveyTest, AHardStageIsLockedUntilReachedAndUsedUpAtTheDaysLimit) {
    Row<CDungeonTemplet> archive;
    for (const auto& entry : CUISupportSurveyShortcutPopup::Entries({}))
        if (!archive && !CDungeonDataManager::Instance().GetDungeonData(entry.m_DungeonTemplet->ID))
            archive = entry.m_DungeonTemplet;
    ASSERT_TRUE(archive) << "a hard stage that gives points and is not reached yet";
    ASSERT_GT(archive->LimitCount, 0);
    const struct {
        std::optional<int> Today;
        bool Open, Done;
        std::string Count;
    } cases[] = {
        {std::nullopt, false, false, Format("{0} {1}/{1}", GetML("SYS_SIDE_STORY_ENTER_COUNT"), archive->LimitCount)},
        {1, true, false,
         Format("{0} {1}/{2}", GetML("SYS_SIDE_STORY_ENTER_COUNT"), archive->LimitCount - 1, archive->LimitCount)},
        {archive->LimitCount, true, true,
         Format("{0} 0/{1}", GetML("SYS_SIDE_STORY_ENTER_COUNT"), archive->LimitCount)},
    };
    for (const auto& c : cases) {
        if (c.Today)
            CDungeonDataManager::Instance().SetDungeonData({.DungeonID = archive->ID, .ClearCountDaily = *c.Today});
        const auto line = CUISupportSurveyShortcutScrollCell::Describe(*archive);
        EXPECT_EQ(line.Open, c.Open) << c.Count;
        EXPECT_EQ(line.Done, c.Done) << c.Count;
        EXPECT_EQ(line.Count, c.Count);
    }
}

TEST(SupportSurveyShortcut, ABonusRaisesThePointsByItsRate) {
    const struct {
        int base, rate, shown;
    } cases[] = {{30, 50, 45}, {30, 0, 30}, {10, 33, 13}, {7, 100, 14}};
    for (const auto& c : cases)
        EXPECT_EQ(CUISupportSurveyShortcutScrollCell::Points(c.base, c.rate), c.shown) << c.base << " " << c.rate;
}

TEST_F(SupportSurveyTest, TheWayBackLeadsToTheStoryOfTheAreaCameFrom) {
    using enum AREA_GROUP_TYPE;
    int firstOfArea11 = 0;
    for (const auto dungeon : StageTables::Instance().GetDungeonTemplets()) {
        if (dungeon->AreaID != CUISupportSurveyShop::AREA_HARD_MODE_ID) continue;
        firstOfArea11 = dungeon->ID;
        break;
    }
    ASSERT_NE(firstOfArea11, 0);
    EXPECT_EQ(CUISupportSurveyShop::WayBack(AGT_NEW_NORMAL), std::pair(MENU_STATE::MAIN_STORY, 0));
    EXPECT_EQ(CUISupportSurveyShop::WayBack(AGT_NEW_HARD), std::pair(MENU_STATE::MAIN_STORY, 0));
    EXPECT_EQ(CUISupportSurveyShop::WayBack(AGT_NORMAL), std::pair(MENU_STATE::ORIGIN_STORY, 0));
    EXPECT_EQ(CUISupportSurveyShop::WayBack(AGT_HARD), std::pair(MENU_STATE::ORIGIN_STORY, firstOfArea11));
}

}  // namespace

namespace {

/// The shop's research page, open on the first season, for the sample player back from the hard stages.
class ResearchPageBuyTest : public OnlineUITest {
protected:
    ResearchPageBuyTest() {
        Server.PutInState(CPlayer::UserUID(), "shop-research");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_ShopInfo()));
        CShopManager::Instance()->InitGeneralShopDic();
        Ui().GetUI<CUIGeneralShop>()->Open(SHOP_TAB_TYPE::RESEARCH, 0);
        Play({"wait CUIGeneralShop/ResearchPage/7891002", "seconds 0.3"});
        m_Page = Node::FindAnywhere("CUIGeneralShop/ResearchPage")->GetComponent<CUIGeneralShopResearchPageItem>();
    }

    static int64_t Points() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_RESEARCH); }
    static Shared<CShopProductData> Product(int id) { return CShopManager::Instance()->GetProductData(id); }

    Handle<CUIGeneralShopResearchPageItem> m_Page;
};

// The buy popup's answer is checked before anything is sent: no pieces, or equipment with a full bag, pay nothing,
// while goods that take no room are bought whatever the bag holds.
TEST_F(ResearchPageBuyTest, NoPiecesOrEquipmentWithAFullBagSendNothingWhileOtherGoodsAreBought) {
    ASSERT_TRUE(m_Page);
    const int64_t before = Points();
    m_Page->BuyProductItem(Product(FieldNotes), 0);
    Play({"seconds 0.5"});
    EXPECT_EQ(Points(), before);

    const Shared<CSlotData> bag = CPlayer::GetSlotData(SLOT_TYPE::ST_INVENTORY_EQUIP);
    ASSERT_TRUE(bag);
    bag->CurrentSlotCount = CPlayer::ItemInventory().GetInventoryEquipItemCount();
    ASSERT_TRUE(CPlayer::ItemInventory().IsInventoryFull(false));
    m_Page->BuyProductItem(Product(7891003), 1);  // an equipment item
    Play({"expect Message " + GetML("SYS_INVENTORY_FULL_MES"), "seconds 0.5"});
    EXPECT_EQ(Points(), before);

    struct PurchaseEnds : IEventHandler {
        int count = 0;
        void HandleEvent(IEventType type, const EventArgs&) override {
            count += type == IEventType::UI_CUISHOPBUY_END_CALLBACK;
        }
    } ends;
    CUIManager::Instance().AttachEvent(&ends);
    m_Page->BuyProductItem(Product(FieldNotes), 1);
    Play({"wait CUIRewardPopup/Title", "seconds 0.3"});
    EXPECT_EQ(Points(), before - Product(FieldNotes)->Templet->PriceValue);
    EXPECT_TRUE(Ui().IsOpen("CUIRewardPopup"));
    EXPECT_EQ(ends.count, 1) << "the shop hears of the end under the goods still shown";
    CUIManager::Instance().DetachEvent(&ends);
}

}  // namespace

namespace {

/// The survey's own shop, opened from a hard area of the story, for the sample player back from the hard stages.
class SupportSurveyShopTest : public OnlineUITest {
protected:
    SupportSurveyShopTest() {
        Server.PutInState(CPlayer::UserUID(), "shop-research");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_DungeonInfo()));  // the second season opens with a stage cleared
        EXPECT_TRUE(Send(CWebREQ_ShopInfo()));
    }

    void OpenShop() {
        Ui().GetUI<CUISupportSurveyShop>()->Open(AREA_GROUP_TYPE::AGT_HARD, false);
        Play({"wait CUISupportSurveyShop/Seasons", "seconds 0.3"});
    }

    void CloseShop() {
        Ui().GetUI<CUISupportSurveyShop>()->CloseUI(false);
        Play({"gone CUISupportSurveyShop", "seconds 0.1"});
    }
};

// The second season keeps its red dot until its tab is first opened, which the device then keeps for the account; the
// first season's tab never writes that down. The season chosen stays chosen at the next opening.
TEST_F(SupportSurveyShopTest, TheSecondSeasonsDotGoesOnceItsTabIsOpenedAndTheSeasonStaysChosen) {
    OpenShop();
    Play({"wait CUISupportSurveyShop/7891001", "wait CUISupportSurveyShop/Season2/Dot",
          "tap CUISupportSurveyShop/Season1", "seconds 0.3", "wait CUISupportSurveyShop/Season2/Dot"});
    EXPECT_FALSE(Preferences().HasKey(SupportSurveySeasons::SeenKey())) << "the first season is never written down";

    Play({"tap CUISupportSurveyShop/Season2", "wait CUISupportSurveyShop/7891011", "gone CUISupportSurveyShop/7891001",
          "gone CUISupportSurveyShop/Season2/Dot"});
    EXPECT_FALSE(SupportSurveySeasons::IsSeasonOpenedRedDot(int(PRODUCT_CATEGORY::PC_RESEARCH_2)));

    CloseShop();
    OpenShop();
    Play({"wait CUISupportSurveyShop/7891011", "gone CUISupportSurveyShop/Season2/Dot",
          "gone CUISupportSurveyShop/7891001"});
}

// A product bought out says so and opens nothing; another opens the buy popup, which the back key closes alone.
TEST_F(SupportSurveyShopTest, ABoughtOutProductSaysSoAndTheBackKeyClosesTheBuyPopupBeforeTheShop) {
    ASSERT_TRUE(Send(CWebREQ_ShopBuy(FieldNotes, 1)));
    OpenShop();
    Play({"wait CUISupportSurveyShop/7891002/Dim", "tap CUISupportSurveyShop/7891002",
          "expect CUIMessageBox \"" + GetML("SYS_PRODUCT_LIMITCOUNT") + "\"", "seconds 2.5"});
    EXPECT_FALSE(Ui().IsOpen("CUIShopProductBuyPopup"));

    Play({"tap CUISupportSurveyShop/7891001", "wait CUIShopProductBuyPopup/Buy", "back", "gone CUIShopProductBuyPopup",
          "seconds 0.3"});
    EXPECT_TRUE(Ui().IsOpen("CUISupportSurveyShop"));
}

}  // namespace
