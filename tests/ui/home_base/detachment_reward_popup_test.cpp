#include "player/player.h"
#include "ui/display/reward_info.h"
#include "ui/home_base/detachment_rewards.h"
#include "ui/ui_test.h"

namespace {

using DetachmentRewardPopupTest = UITest;

void SetStamina(int quantity) {
    CPlayer::SetTicket(
        {.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = quantity, .ResetTime = "2030-01-01"});
}

TEST_F(DetachmentRewardPopupTest, SendingAgainCostsTheCategorysMissionsAndWaitsForEnoughStamina) {
    auto popup = Ui().GetUI<CUIDetachmentRewardPopup>();
    ASSERT_TRUE(popup);
    const RewardInfoList lines{CUIRewardInfo::OfAmount(UI_REWARD_ITEM_TYPE::UIT_CREDIT, 300)};
    // Both patrol levels count; the caravan's mission belongs to another category.
    auto result = popup->Open(DETACHMENT_CATEGORY_TYPE::DCT_EXP, lines, {8210201, 8210202, 8210101});
    Play({"wait CUIDetachmentRewardPopup/Redetachment", "seconds 0.3"});
    EXPECT_EQ(popup->NeedTicket(), 13);
    Play({"expect CUIDetachmentRewardPopup/Cost \"-13\"", "expect CUIDetachmentRewardPopup/Title \"Border Patrol\""});

    SetStamina(12);
    Play({"tap CUIDetachmentRewardPopup/Redetachment", "seconds 0.3"});
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_FALSE(result->IsDone);
    SetStamina(13);
    Play({"tap CUIDetachmentRewardPopup/Redetachment", "gone CUIDetachmentRewardPopup"});
    ASSERT_TRUE(result->IsDone);
    EXPECT_TRUE(result->Value);

    // Closed without choosing, the answer is no; without missions nothing is owed.
    popup = Ui().GetUI<CUIDetachmentRewardPopup>();
    result = popup->Open(DETACHMENT_CATEGORY_TYPE::DCT_EXP, lines, {});
    Play({"wait CUIDetachmentRewardPopup/CloseButton", "seconds 0.3"});
    EXPECT_EQ(popup->NeedTicket(), 0);
    Play({"tap CUIDetachmentRewardPopup/CloseButton", "gone CUIDetachmentRewardPopup"});
    ASSERT_TRUE(result->IsDone);
    EXPECT_FALSE(result->Value);
}

}  // namespace
