/*
 * Checks a package offer from its popup to the shop tab it leads to, and the offer's text lines on
 * their own. The popup tests run in a loaded lobby: each opens the offer through OpenOffer and
 * then waits for a condition after every open, close or tap on the banner before checking the
 * result. The lines' test needs no lobby, so its fixture starts and releases the package manager
 * itself and fills a bare template. Both routes look the offer up in that manager by the same
 * product id.
 */
#include "ui/shop/character_package_popup.h"

#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "scenes/loading_scene.h"
#include "scenes/lobby_scene.h"
#include "scenes/scene_manager.h"
#include "server/server_test.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/package_banner.h"
#include "ui/ui_test.h"

namespace {

constexpr int TranscendencePack = 7860041;  // Offered to the sample player whose hero has evolved.

/// The lobby of the player whose hero has evolved, with the transcendence pack on offer.
class CharacterPackagePopupTest : public ServerTest {
protected:
    // The player's state goes in before the account is loaded, and the lobby is entered only after
    // that, so the lobby is built from this state. The wait lets the UI take input before a test
    // begins.
    CharacterPackagePopupTest() {
        Local.PutInState(CPlayer::UserUID(), "shop-transcend");
        LoadAccount();
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
        Screen->PressAll(false);
    }

    // Waits for the banner as well as the open flag, since callers use Banner() straight away. A
    // timeout is recorded by EXPECT, as ASSERT cannot be used in a function that returns a value.
    Handle<CUICharacterPackagePopup> OpenOffer() {
        const auto popup = CUIManager::Instance().GetUI<CUICharacterPackagePopup>();
        popup->Open(CPopupPackageManager::Instance().GetPopupPackageData(TranscendencePack));
        EXPECT_TRUE(RunUntil([&] { return popup->IsOpen && popup->Banner(); }, 5));
        return popup;
    }
};

TEST_F(CharacterPackagePopupTest, TheOffersBannerLeadsToItsPackInTheShopWithoutBuyingIt) {
    const auto popup = OpenOffer();
    ASSERT_TRUE(popup->CurrentProduct());
    EXPECT_EQ(popup->CurrentProduct()->ProductID, TranscendencePack);
    // Taken before the tap, so that a purchase made on the way to the shop would show as a changed
    // balance.
    const int64_t crystals = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);

    popup->Banner()->OnClickBuy();
    const auto shop = CUIManager::Instance().GetUI<CUIGeneralShop>();
    ASSERT_TRUE(RunUntil([&] { return shop->IsOpen && !popup->IsOpen; }, 10));
    EXPECT_EQ(shop->ShopTab(), SHOP_TAB_TYPE::TRANSCENDENT_PACK);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), crystals);
}

TEST_F(CharacterPackagePopupTest, OpeningAgainShowsOneBannerAndAnUnknownOfferOpensNothing) {
    auto popup = OpenOffer();
    popup->Close();
    ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));
    popup = OpenOffer();
    const auto root = popup->Banner()->GetNode()->Parent();
    ASSERT_TRUE(root);
    int banners = 0;
    // Only active children count: a banner left showing from the first opening would make this 2.
    for (const auto& child : root->Children()) banners += child->IsActive() ? 1 : 0;
    EXPECT_EQ(banners, 1);
    popup->Close();
    ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));

    const auto none = popup->Open(nullptr);
    EXPECT_TRUE(none->IsDone);
    EXPECT_FALSE(popup->IsOpen);
}

// The lines of an offer tied to a hero: the pack's name and its time left, the hero's line only when the condition
// names a hero; without an offer the lines are hidden.
struct OfferInfoTest : UITest {
    OfferInfoTest() { CPopupPackageManager::Instance().Initialize(); }
    ~OfferInfoTest() override { CPopupPackageManager::Instance().Release(); }
};

TEST_F(OfferInfoTest, TheOffersLinesNameItsPackAndTimeAndAHeroOnlyWhenOneIsNamed) {
    const Handle<Node> sheet = Instantiate("TrialOfferInfo", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto info = sheet->FindByName("OfferInfo")->GetComponent<CUICharacterPackageInfo>();
    const auto text = [&](const char* name) { return sheet->FindByName(name)->GetComponent<Text>(); };
    // A marker text: it shows whether SetData leaves this line alone or writes to it, even if it
    // writes an empty string.
    text("HeroLine")->SetText("as it was");

    info->SetData(CPopupPackageManager::Instance().GetPopupPackageData(TranscendencePack));
    EXPECT_EQ(text("PackName")->GetText(),
              ProductTables::Instance().GetProductTemplet(TranscendencePack)->ProductName());
    EXPECT_FALSE(text("TimeLeft")->GetText().empty());
    EXPECT_EQ(text("HeroLine")->GetText(), "as it was") << "the pack follows any hero's evolution and names none";
    for (const char* name : {"HeroLine", "PackName", "TimeLeft"})
        EXPECT_TRUE(text(name)->GetNode()->IsActive()) << name;

    info->SetData(nullptr);
    for (const char* name : {"HeroLine", "PackName", "TimeLeft"})
        EXPECT_FALSE(text(name)->GetNode()->IsActive()) << name;
    sheet->DestroyNow();
}

}  // namespace
