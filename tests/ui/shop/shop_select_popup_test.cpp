#include "ui/shop/shop_select_popup.h"

#include "base/format.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "features/progression/unlock/content_manager.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

struct ShopSelectPopupTest : LobbyUITest {
    static bool Shown(std::string_view path) {
        const Handle<Node> node = Node::FindAnywhere(path);
        return node && node->IsActiveInTree();
    }
};

// The sample sells in two shops, and the popup has three cards; the contents shop waits for a battle never won.
TEST_F(ShopSelectPopupTest, EachShopHasACardAndALockedOneIsToldAndOpensNothing) {
    LoadRows(TEMPLET_TYPE::ContentLockTemplet,
             R"(<Row ID="1" ContentType="SHOP_CONTENT" UnLockConditionType="DUNGEON_CLAER" UnLockConditionValue="999999"
                     LockTextID="LOCK_AFTER_FIRST_BATTLE"/>)");
    CUIContentManager::Instance().Release();
    Ui().GetUI<CUIShopSelectPopup>()->Open();
    Play({"wait CUIShopSelectPopup/Shop2", "seconds 0.5"});
    EXPECT_FALSE(Shown("CUIShopSelectPopup/Shop3")) << "a card without a shop stays hidden";
    EXPECT_FALSE(Shown("CUIShopSelectPopup/Shop1/Lock"));
    EXPECT_TRUE(Shown("CUIShopSelectPopup/Shop2/Lock"));

    Play({"tap CUIShopSelectPopup/Shop2", "expect CUIMessageBox/Toast " + GetML("LOCK_AFTER_FIRST_BATTLE"),
          "gone CUIShopSelectPopup"});
    EXPECT_FALSE(Ui().IsOpen("CUIContentsShop"));
}

// A card's dot follows the shop's fresh answer: the general shop's free daily product lights that card while it can be
// taken and nothing once taken, and the contents shop, which sells nothing of it, stays dark.
TEST_F(ShopSelectPopupTest, ACardsDotFollowsWhatItsShopHasToGive) {
    constexpr int FreeDaily = 7800023;               // on the general shop's normal tab
    CShopManager::Instance()->InitGeneralShopDic();  // as the lobby does
    for (const int taken : {0, 1}) {
        Service.Answer("shop/info",
                       Format(R"({{"ProductList":[{{"ProductID":{0},"BuyCount":{1}}}]}})", FreeDaily, taken));
        const auto popup = Ui().GetUI<CUIShopSelectPopup>();
        popup->Open();
        Play({"wait CUIShopSelectPopup/Shop2", "seconds 0.5"});
        EXPECT_EQ(Shown("CUIShopSelectPopup/Shop1/RedDot"), taken == 0) << taken;
        EXPECT_FALSE(Shown("CUIShopSelectPopup/Shop2/RedDot")) << taken;
        popup->Close();
        Play({"gone CUIShopSelectPopup"});
    }
}

}  // namespace
