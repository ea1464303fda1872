#include "ui/shop/package_buy_popup.h"

#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/language.h"
#include "server/server_test.h"
#include "ui/framework/ui_manager.h"

namespace {

constexpr int ExplorersBundle = 7860001;

/// The package buy popup of the sample shop, opened on a package.
class PackageBuyPopupTest : public ServerTest {
protected:
    PackageBuyPopupTest() { EXPECT_TRUE(Send(CWebREQ_ShopInfo())); }
    ~PackageBuyPopupTest() override { COption::SetLanguageType(m_Language); }

    Handle<CUIPackageBuyPopup> OpenPopup() {
        const auto popup = CUIManager::Instance().GetUI<CUIPackageBuyPopup>();
        popup->Open({CShopManager::Instance()->GetProductData(ExplorersBundle)});
        EXPECT_TRUE(RunUntil([&] { return bool(popup->IsOpen); }, 5));
        return popup;
    }
    static bool Shown(const Handle<CUIPackageBuyPopup>& popup, const char* name) {
        return popup->GetNode()->FindByName(name)->IsActive();
    }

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
    ASSERT_TRUE(RunUntil([&] { return !popup->IsOpen; }, 5));

    COption::SetLanguageType(COption::LANGUAGE_TYPE::JAPANESE);
    popup = OpenPopup();
    EXPECT_TRUE(Shown(popup, "Japan1"));
    EXPECT_TRUE(Shown(popup, "Japan2"));
    EXPECT_FALSE(Shown(popup, "JapanNote2"));
    popup->OnClickJapanPolicyBtn(1);
    EXPECT_TRUE(Shown(popup, "JapanNote2"));
    EXPECT_FALSE(Shown(popup, "JapanNote1"));
    popup->OnClickJapanPolicyBtn(2);  // There is no third notice.
    popup->CloseJapanPolicyBtn(1);
    EXPECT_FALSE(Shown(popup, "JapanNote2"));
    EXPECT_FALSE(popup->HasDiscountWithoutVoucher()) << "the bundle is no transcendence pack";
}

}  // namespace
