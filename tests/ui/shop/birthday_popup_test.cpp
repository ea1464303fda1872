#include "ui/shop/birthday_popup.h"

#include "features/shop/model/purchase_limit.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

/// A player who plays in Japanese and has given no birth date yet.
struct BirthDatePopupTest : LobbyUITest {
    BirthDatePopupTest() {
        CPlayer::SetServerTime(DateTime(2025, 3, 2, 12));
        COption::SetLanguageType(COption::LANGUAGE_TYPE::JAPANESE);
        CPlayer::PurchaseLimit().Clear();
        Service.Answer("shop/dateOfBirth", "{}");
    }
    ~BirthDatePopupTest() override {
        COption::SetLanguageType(COption::LANGUAGE_TYPE::ENGLISH);
        CPlayer::PurchaseLimit().Clear();
        CPlayer::SetServerTime(m_Before);
    }

    DateTime m_Before = CPlayer::ServerTime_RealTime();
};

TEST_F(BirthDatePopupTest, WithoutABirthDateTheShopAsksForOneAndKeepsAChildOut) {
    // Nothing is capped until the date is known, but the shop may not be entered.
    EXPECT_TRUE(CPlayer::PurchaseLimit().CheckEnablePurchase(1'000'000, false));
    EXPECT_FALSE(CPlayer::PurchaseLimit().CheckEnableEnterShop());
    const auto popup = Ui().GetUI<CUIShopUserBirthDaySelectPopup>();
    ASSERT_TRUE(StepUntil([&] { return bool(popup->IsOpen); }));
    Play({"expect CUIShopUserBirthDaySelectPopup/YearText 2000", "expect CUIShopUserBirthDaySelectPopup/DayText 1"});

    // The year list opens on the year chosen; a pick closes it and shows it.
    Play({"tap CUIShopUserBirthDaySelectPopup/Year", "tap CUIShopUserBirthDaySelectPopup/YearList/2001",
          "gone CUIShopUserBirthDaySelectPopup/YearList", "expect CUIShopUserBirthDaySelectPopup/YearText 2001"});

    // Twelve years old is too young: the popup says so and stays.
    popup->OnClickYearCell("2013");
    Play({"tap CUIShopUserBirthDaySelectPopup/Confirm",
          "expect CUIMessageBox \"" + GetML("SYS_PURCHASE_LIMIT_NO_BIRTHDAY_JPN") + "\"", "tap CUIMessageBox/Yes",
          "gone CUIMessageBox"});
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_EQ(CPlayer::PurchaseLimit().m_UserBirthDateTime, DateTime::Min());
    EXPECT_TRUE(Service.Requests("shop/dateOfBirth").empty());

    // An adult's date, confirmed, is kept and sent, and the shop may be entered.
    popup->OnClickYearCell("2001");
    Play({"tap CUIShopUserBirthDaySelectPopup/Confirm",
          "expect CUIMessageBox \"" + GetML("SYS_PURCHASE_LIMIT_NOTICE_SAVE_CONFIRM") + "\"", "tap CUIMessageBox/Yes",
          "gone CUIShopUserBirthDaySelectPopup"});
    EXPECT_EQ(CPlayer::PurchaseLimit().m_UserBirthDateTime, DateTime(2001, 1, 1));
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("shop/dateOfBirth").empty(); }));
    EXPECT_EQ(Service.Last("shop/dateOfBirth")["BirthDay"].AsString(), "2001-01-01");
    EXPECT_TRUE(CPlayer::PurchaseLimit().CheckEnableEnterShop());
}

TEST_F(BirthDatePopupTest, ClosingWithoutADateLeavesItUnsetAndAsksAgainNextTime) {
    EXPECT_FALSE(CPlayer::PurchaseLimit().CheckEnableEnterShop());
    const auto popup = Ui().GetUI<CUIShopUserBirthDaySelectPopup>();
    ASSERT_TRUE(StepUntil([&] { return bool(popup->IsOpen); }));
    // Turning down the question keeps the popup; agreeing closes it with no date.
    Play({"back", "expect CUIMessageBox \"" + GetML("SYS_PURCHASE_LIMIT_NOTICE_CLOSE_CONFIRM") + "\"",
          "tap CUIMessageBox/No", "gone CUIMessageBox"});
    EXPECT_TRUE(popup->IsOpen);
    Play({"back", "tap CUIMessageBox/Yes", "gone CUIShopUserBirthDaySelectPopup"});
    EXPECT_EQ(CPlayer::PurchaseLimit().m_UserBirthDateTime, DateTime::Min());
    EXPECT_TRUE(Service.Requests("shop/dateOfBirth").empty());
    EXPECT_FALSE(CPlayer::PurchaseLimit().CheckEnableEnterShop());
}

}  // namespace
