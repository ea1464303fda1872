/*
 * Checks what the package buy popup and the product buy popup show for a language, a package's
 * contents or a held voucher, and what a buy or a cancel answers. Products are looked up in the
 * shop manager, so the fixture requests the shop's data before a test opens anything. Opening the
 * package popup returns a result that a buy fills with the product's ID and a cancel with 0. A buy
 * does not close the popup, so a test closes it and waits until it is shut before opening it
 * again.
 */
#include "ui/shop/package_buy_popup.h"

#include "engine/services/help_desk.h"
#include "engine/ui/text.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/language.h"
#include "server/server_test.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/product_buy_popup.h"

namespace {

constexpr int ExplorersBundle = 7860001;

/// The package buy popup of the sample shop, opened on a package.
class PackageBuyPopupTest : public ServerTest {
protected:
    PackageBuyPopupTest() { EXPECT_TRUE(Send(CWebREQ_ShopInfo())); }
    // The language is a global option that several tests change, so the one found at the start is
    // put back even when a test stops early.
    ~PackageBuyPopupTest() override { COption::SetLanguageType(m_Language); }

    // Drops the result that Open returns, so a test that needs the answer to a buy or a cancel
    // calls Open itself.
    Handle<CUIPackageBuyPopup> OpenPopup() {
        const auto popup = CUIManager::Instance().GetUI<CUIPackageBuyPopup>();
        popup->Open({CShopManager::Instance()->GetProductData(ExplorersBundle)});
        EXPECT_TRUE(RunUntil([&] { return bool(popup->IsOpen); }, 5));
        return popup;
    }
    // The name must belong to a node of the popup, since what is found is used without a null
    // check.
    static bool Shown(const Handle<CUIPackageBuyPopup>& popup, const char* name) {
        return popup->GetNode()->FindByName(name)->IsActive();
    }

    // Read while the fixture is being built, before a test body can change the language.
    const COption::LANGUAGE_TYPE m_Language = COption::LanguageType();
};

TEST_F(PackageBuyPopupTest, TheJapaneseNoticesHaveButtonsOnlyInJapaneseAndOpenAndCloseTheirPanels) {
    auto popup = OpenPopup();
    EXPECT_TRUE(Shown(popup, "OrderCancel"));
    EXPECT_FALSE(Shown(popup, "Japan1"));
    popup->OnClickOrderCancellationBtn();
    EXPECT_TRUE(Shown(popup, "OrderCancelNote"));
    popup->CloseOrderCancellationBtn();
    EXPECT_FALSE(Shown(popup, "OrderCancelNote"));
    popup->OnClickCancel();
    // The popup is fully shut before the language changes, so what is seen next is what an opening
    // in Japanese sets up.
    ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));

    COption::SetLanguageType(COption::LANGUAGE_TYPE::JAPANESE);
    popup = OpenPopup();
    EXPECT_TRUE(Shown(popup, "Japan1"));
    EXPECT_TRUE(Shown(popup, "Japan2"));
    EXPECT_FALSE(Shown(popup, "JapanNote2"));
    // The index counts from 0 while the nodes are named from 1, so 1 opens JapanNote2.
    popup->OnClickJapanPolicyBtn(1);
    EXPECT_TRUE(Shown(popup, "JapanNote2"));
    EXPECT_FALSE(Shown(popup, "JapanNote1"));
    popup->OnClickJapanPolicyBtn(2);  // There is no third notice.
    popup->CloseJapanPolicyBtn(1);
    EXPECT_FALSE(Shown(popup, "JapanNote2"));
    EXPECT_FALSE(popup->HasDiscountWithoutVoucher()) << "the bundle is no transcendence pack";
}

TEST_F(PackageBuyPopupTest, TheBuyPopupsPolicyBarFollowsTheLanguageEachTimeItShowsAndItsNoticesOpenTheirTexts) {
    const auto popup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
    popup->Open(CShopManager::Instance()->GetProductData(ExplorersBundle), [](Shared<CShopProductData>, int) {});
    ASSERT_TRUE(RunUntil([&] { return popup->IsOpen && popup->GetNode()->IsActiveInTree(); }, 5));
    const auto bar = popup->GetNode()->FindByName("PolicyBar");
    const auto shown = [&](const char* name) { return bar->FindByName(name)->IsActive(); };
    struct Case {
        COption::LANGUAGE_TYPE language;
        bool prob, japan;
    };
    // Japanese comes before English so that the last case also shows the two Japanese buttons
    // going away again.
    for (const Case c :
         {Case{COption::LANGUAGE_TYPE::KOREAN, true, false}, Case{COption::LANGUAGE_TYPE::JAPANESE, false, true},
          Case{COption::LANGUAGE_TYPE::ENGLISH, false, false}}) {
        // The bar picks its buttons when it becomes active, so it is hidden before the language
        // changes and shown afterwards.
        bar->SetActive(false);
        COption::SetLanguageType(c.language);
        bar->SetActive(true);
        EXPECT_EQ(shown("Prob"), c.prob) << int(c.language);
        EXPECT_EQ(shown("Japan1"), c.japan) << int(c.language);
        EXPECT_EQ(shown("Japan2"), c.japan) << int(c.language);
    }
    // The language is still English from the last case and the button is hidden, so its handler is
    // called directly; it opens the Japanese text all the same.
    bar->GetComponent<CUIPolicyBar>()->OnClickJapanPolicyBtn2();
    const auto info = CUIManager::Instance().GetUI<CUIPolicyInfoPopup>();
    ASSERT_TRUE(RunUntil([&] { return bool(info->IsOpen); }, 5));
    EXPECT_EQ(info->GetNode()->FindByName("Info")->GetComponent<Text>()->GetText(),
              GetML("SYS_COMMERCIAL_POLICY_JPN_DESC"));
}

}  // namespace

namespace {

TEST_F(PackageBuyPopupTest, AVoucherHeldPutsThePacksDiscountedStepInItsPlaceAndItIsWhatTheBuyTakes) {
    constexpr int FullPack = 7860041, DiscountedPack = 7860042, Voucher = 7860040;
    const auto open = [&] {
        const auto popup = CUIManager::Instance().GetUI<CUIPackageBuyPopup>();
        const auto result = popup->Open({CShopManager::Instance()->GetProductData(FullPack)});
        EXPECT_TRUE(RunUntil([&] { return bool(popup->IsOpen); }, 5));
        return std::pair(popup, result);
    };
    // Without the voucher the full pack is on offer.
    auto [popup, result] = open();
    // A step that is not on offer leaves the result pending, so the same result can still take the
    // full pack below.
    popup->OnClickBuy(DiscountedPack);
    EXPECT_FALSE(result->IsDone);
    popup->OnClickBuy(FullPack);
    ASSERT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value, FullPack);
    popup->Close();
    ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));

    // The voucher arrives while the popup is closed. The next opening asks for the full pack just
    // as before, and the voucher alone makes the discounted step the one that can be bought.
    Grant(REWARD_ITEM_TYPE::RIT_ITEM, Voucher);
    // Each opening has its own result, so both variables are replaced; the earlier result is
    // already done and holds the full pack.
    std::tie(popup, result) = open();
    popup->OnClickBuy(DiscountedPack);
    ASSERT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value, DiscountedPack);
    popup->Close();
}

}  // namespace

namespace {

// One product shows one buy button; a tap on it answers that product and leaves the popup open for the purchase,
// while cancelling answers 0. Only a package that holds a random box offers its odds, and in Korean the popup carries
// the note on withdrawal.
TEST_F(PackageBuyPopupTest, ABuyAnswersItsProductAndStaysOpenWhileCancellingAnswersNothing) {
    constexpr int ForgeBundle2 = 7860003;  // the chain's second step, which holds a random box
    const auto popup = CUIManager::Instance().GetUI<CUIPackageBuyPopup>();
    auto result = popup->Open({CShopManager::Instance()->GetProductData(ExplorersBundle)});
    ASSERT_TRUE(RunUntil([&] { return bool(popup->IsOpen); }, 5));
    EXPECT_TRUE(Shown(popup, "BuyButton1"));
    EXPECT_FALSE(Shown(popup, "BuyButton2"));
    EXPECT_FALSE(Shown(popup, "Prob"));
    EXPECT_FALSE(Shown(popup, "Withdrawal")) << "the note is for Korea";

    popup->OnClickBuy(ExplorersBundle);
    ASSERT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value, ExplorersBundle);
    // Gives a popup that had begun to close the time to do so, so that finding it open afterwards
    // means something.
    Step(30);
    EXPECT_TRUE(popup->IsOpen) << "the opener closes it once the purchase is over";
    popup->Close();
    ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));

    // Set before the opening, so that the note on withdrawal is decided in Korean. The odds button
    // depends on the package instead, which is why the product changes too.
    COption::SetLanguageType(COption::LANGUAGE_TYPE::KOREAN);
    result = popup->Open({CShopManager::Instance()->GetProductData(ForgeBundle2)});
    ASSERT_TRUE(RunUntil([&] { return bool(popup->IsOpen); }, 5));
    EXPECT_TRUE(Shown(popup, "Prob"));
    EXPECT_TRUE(Shown(popup, "Withdrawal"));
    popup->OnClickProb();
    const auto& calls = GetSystem<LocalHelpDesk>().Calls();
    EXPECT_TRUE(
        std::ranges::any_of(calls, [](const std::string& call) { return call.starts_with("ShowArticle 35 "); }));

    // A foreign ID does not complete the result, which leaves it to the cancel below to give the
    // answer.
    popup->OnClickBuy(ForgeBundle2 + 1);  // no product of this popup
    EXPECT_FALSE(result->IsDone);
    popup->OnClickCancel();
    ASSERT_TRUE(result->IsDone) << "the answer comes as the popup starts to close";
    EXPECT_EQ(result->Value, 0);
    EXPECT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));
}

}  // namespace
