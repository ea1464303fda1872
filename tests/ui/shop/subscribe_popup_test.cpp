#include "base/format.h"
#include "data/table_test.h"
#include "engine/audio/audio_source.h"
#include "engine/io/preferences.h"
#include "engine/world/camera.h"
#include "features/shop/model/shop_manager.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/subscribe.h"
#include "ui/ui_test.h"

namespace {

struct SubscribePopupTest : UITest {};

}  // namespace

TEST_F(SubscribePopupTest, ThePopupOpensToTheClosingChime) {
    // The interface sounds play at the main camera.
    const Handle<Node> node = Node::Create("Listener");
    const Handle<Camera> camera = node->AddComponent<Camera>();
    camera->IsMain = true;
    const auto popup = Ui().GetUI<CUISubscribePopup>();
    ASSERT_TRUE(popup);
    popup->Open();
    ASSERT_EQ(Camera::Main(), camera);
    const Handle<AudioSource> source = camera->GetNode()->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    const auto chime = source->LastOneShot();
    ASSERT_TRUE(chime);
    EXPECT_EQ(chime->Clip.Name(), "UI_PopUp_Close_01");
    popup->Close();
    Step(30);
    node->DestroyNow();
}

// A purchase started from a cell takes back the notices of that pack's family, and only those; the set is written back
// whatever the pack.
TEST_F(SubscribePopupTest, StartingAPurchaseTakesBackTheNoticesOfItsFamily) {
    using enum PlayerPrefsSubscribeNotiState;
    const auto popup = Ui().GetUI<CUISubscribePopup>();
    ASSERT_TRUE(popup);
    Preferences().SetString("SubScribeNotiState", "");
    popup->Open();
    EXPECT_TRUE(popup->Notices().empty()) << "an empty preference is no notice given";
    popup->Close();
    Step(30);

    Preferences().SetString("SubScribeNotiState", "1,2,3,4,5,6");
    popup->Open();
    EXPECT_EQ(popup->Notices().size(), 6u);
    const struct {
        int subscriptionID;
        const char* left;
    } cases[] = {
        {900010, "1,2,3,4,5,6"},  // no pack of ours
        {900003, "3,4,5,6"},      // the premium family
        {900007, "5,6"},          // the adventure family
        {900004, ""},             // the ruin island's
    };
    for (const auto& c : cases) {
        popup->HandleEvent(IEventType::UI_SUBSCRIBE_POPUP_BUY, {c.subscriptionID});
        EXPECT_EQ(Preferences().GetString("SubScribeNotiState"), c.left) << c.subscriptionID;
    }
    EXPECT_FALSE(popup->Notices().contains(PrimiumPackExpiry));
    popup->Close();
    Step(30);
    Preferences().DeleteKey("SubScribeNotiState");
}

namespace {

struct SubscribePageTest : LobbyUITest {};

// A lower level of a pack shows the price of the pack's highest level as its regular price; once the lower level is
// bought out, the highest level is the one on sale and shows none.
TEST_F(SubscribePageTest, ALowerLevelShowsTheHighestLevelsPriceAsItsRegularOne) {
    EnterLobby();
    LoadRows(TEMPLET_TYPE::ProductTemplet, R"(
        <Defaults ProductMainCategory="PMC_SUBSCRIBE" ProductCategory="PC_SUBSCRIBE" ProductGoodsType="PGT_DAILY"
                  ProductGoodsID="900006" ProductGoodsValue="1" ProductResetType="PRT_NONE" ProductBuyType="PBT_CASH"
                  ProductGroupID="900006" ProductNameID="PRODUCT_900006_NAME"/>
        <Row ID="900006" Order="1" ProductGroupLevel="1" PriceValue="2900" PriceUSD="2.99" MaxBuyCount="1"/>
        <Row ID="900008" Order="1" ProductGroupLevel="2" PriceValue="5900" PriceUSD="4.99"/>)");
    for (const auto& [bought, slot, regular] :
         {std::tuple{0, "CUIGeneralShop/900006", true}, std::tuple{1, "CUIGeneralShop/900008", false}}) {
        Service.Answer("shop/info", Format(R"({{"ProductList":[{{"ProductID":900006,"BuyCount":{0}}},
            {{"ProductID":900008}}]}})",
                                           bought));
        CShopManager::Instance()->InitGeneralShopDic();
        Ui().GetUI<CUIGeneralShop>()->Open(SHOP_TAB_TYPE::SUBSCRIBE, 0);
        Play({"wait " + std::string(slot), "seconds 0.5"});
        EXPECT_EQ(CanReach(std::string(slot) + "/Regular"), regular) << slot;
        if (regular) Play({"expect " + std::string(slot) + "/Regular/RegularPrice $4.99"});
        Ui().GetUI<CUIGeneralShop>()->Close();
        Play({"gone CUIGeneralShop"});
    }
}

}  // namespace
