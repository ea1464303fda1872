#include "data/items/reward_tables.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/reward_slots.h"
#include "ui/framework/count_popup.h"
#include "ui/framework/reward_buy_popup.h"
#include "ui/framework/reward_info_popup.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_root.h"
#include "ui/lists/reward_item_scroll_view_item.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

namespace reward_windows {

using enum UI_REWARD_ITEM_TYPE;

constexpr int CreditsAndExperience = 100001;  // credits, character and account experience
constexpr int Notes = 21001, CompanyHero = 2000001;

class RewardWindows : public UITest {};

TEST_F(RewardWindows, TheRewardPurchaseAnswersTrueOnlyWhenConfirmedAndAffordable) {
    // Short by one: the popup says so and stays until it is cancelled.
    auto result = Ui().GetUI<CUIRewardBuyPopup>()->Open(
        {.RewardID = CreditsAndExperience, .HaveCount = 1'199, .NeedCost = 1'200});
    Play({"wait CUIRewardBuyPopup/Confirm", "expect PriceText 1,200", "expect Title \"Possible rewards\"",
          "seconds 0.5", "shot reward_buy.png", "tap Confirm", "wait CUIMessageBox", "seconds 2.5"});
    EXPECT_TRUE(Ui().IsOpen("CUIRewardBuyPopup"));
    EXPECT_FALSE(result->IsDone);
    Play({"tap Cancel", "gone CUIRewardBuyPopup"});
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(result->Value);

    // Exactly enough is enough.
    result = Ui().GetUI<CUIRewardBuyPopup>()->Open(
        {.RewardID = CreditsAndExperience, .HaveCount = 1'200, .NeedCost = 1'200});
    Play({"wait CUIRewardBuyPopup/Confirm", "tap Confirm", "gone CUIRewardBuyPopup"});
    EXPECT_TRUE(result->IsDone);
    EXPECT_TRUE(result->Value);

    // Closed through its tween, it answers as a cancel.
    result = Ui().GetUI<CUIRewardBuyPopup>()->Open(
        {.RewardID = CreditsAndExperience, .HaveCount = 1'200, .NeedCost = 1'200});
    Play({"wait CUIRewardBuyPopup/Confirm", "seconds 0.5"});
    Ui().FindOpen<CUIRewardBuyPopup>()->TweenClose();
    Play({"gone CUIRewardBuyPopup"});
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(result->Value);
}

TEST_F(RewardWindows, TheCountPopupAnswersTheChosenCountAndTheOpeningOneOnCancel) {
    // Nothing to choose from: 0 at once, and no popup.
    auto result = Ui().GetUI<CUICountPopup>()->Open(0, 5);
    EXPECT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value, 0);
    EXPECT_FALSE(Ui().IsOpen("CUICountPopup"));

    // Opened above its maximum it starts at the maximum; a cancel gives back what it was opened with.
    result = Ui().GetUI<CUICountPopup>()->Open(10, 15);
    Play({"wait CUICountPopup/Confirm", "expect CUICountPopup/Count 10/10", "tap Plus", "expect Count 10/10",
          "tap Minus", "tap Minus", "expect Count 8/10", "shot count_popup.png", "tap Cancel", "gone CUICountPopup"});
    EXPECT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value, 15);

    // Down to nothing and confirmed: 0 is an answer too.
    result = Ui().GetUI<CUICountPopup>()->Open(2, 1);
    Play({"wait CUICountPopup/Confirm", "expect Count 1/2", "tap Minus", "tap Minus", "expect Count 0/2", "tap Confirm",
          "gone CUICountPopup"});
    EXPECT_EQ(result->Value, 0);
    // The answer is given on the tap, before the popup has played its way out.
    result = Ui().GetUI<CUICountPopup>()->Open(2, 1);
    Play({"wait CUICountPopup/Confirm", "tap Plus", "tap Confirm"});
    EXPECT_TRUE(result->IsDone);
    EXPECT_EQ(result->Value, 2);
    Play({"gone CUICountPopup"});
}

TEST_F(RewardWindows, TheRewardPreviewListsEachSlotOfTheRewardAndAnUnknownOneAsEmpty) {
    Ui().GetUI<CUIRewardInfoPopup>()->Open(CreditsAndExperience);
    Play({"wait CUIRewardInfoPopup/Rewards", "seconds 0.3", "shot reward_info.png"});
    RewardSlotList expected;
    CUtilUI::GetRewardItemSlotDatas(RewardTables::Instance().GetRewardTemplet(CreditsAndExperience), expected);
    auto list = Ui().FindOpen<CUIRewardInfoPopup>()->GetNode()->GetComponentInChildren<CUIRewardScrollView>();
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(list->CellData()->size(), expected.size());
    EXPECT_EQ(list->GetComponentsInChildren<CUIRewardScrollViewCell>().size(), expected.size());
    Play({"tap Confirm", "gone CUIRewardInfoPopup"});

    Ui().GetUI<CUIRewardInfoPopup>()->Open(-1);
    Play({"wait CUIRewardInfoPopup/Rewards"});
    list = Ui().FindOpen<CUIRewardInfoPopup>()->GetNode()->GetComponentInChildren<CUIRewardScrollView>();
    EXPECT_TRUE(list->CellData()->empty());
    Play({"tap Confirm", "gone CUIRewardInfoPopup"});
}

TEST_F(RewardWindows, ARewardRowHidesItsEmptySlotsAndTheLastFilledSlotDecidesTheBonusFace) {
    const Handle<Node> parent = CUIRoot::Instance()->RootRectTransform->GetNode();
    const Handle<Node> view = Instantiate("CUIRewardItemScrollView", parent);
    Step();
    const auto rows = view->GetComponentsInChildren<CUIRewardItemScrollViewItem>(true);
    ASSERT_GE(rows.size(), 2u);
    const auto faceOf = [](const Handle<CUIRewardItemScrollViewItem>& row) {
        return row->GetNode()->FindByName("BonusFace")->GetComponentInChildren<CUIFaceIcon>();
    };

    auto bonus = CUIRewardItemSlotData::Of(UIT_ITEM, Notes, 0, 2);
    bonus->FaceId = CompanyHero;
    const RewardSlotList slots = {CUIRewardItemSlotData::Of(UIT_CREDIT, 0, 0, 100), bonus,
                                  CUIRewardItemSlotData::Of(UIT_CRISTAL_FREE, 0, 0, 5)};
    const auto row = rows.front();
    row->UpdateSlot(MakeShared<CUICommonScollViewData<Shared<CUIRewardItemSlotData>>>(slots));
    const auto shown = row->GetComponentsInChildren<CUIItemThumbnailSlot>();
    EXPECT_EQ(shown.size(), 3u);
    // The crystals come last and carry no face.
    EXPECT_FALSE(faceOf(row));

    const RewardSlotList bonusLast = {CUIRewardItemSlotData::Of(UIT_CREDIT, 0, 0, 100), bonus};
    row->UpdateSlot(MakeShared<CUICommonScollViewData<Shared<CUIRewardItemSlotData>>>(bonusLast));
    EXPECT_EQ(row->GetComponentsInChildren<CUIItemThumbnailSlot>().size(), 2u);
    const Handle<CUIFaceIcon> face = faceOf(row);
    ASSERT_TRUE(face);
    // The same face again keeps the icon that it has.
    row->UpdateSlot(MakeShared<CUICommonScollViewData<Shared<CUIRewardItemSlotData>>>(bonusLast));
    EXPECT_EQ(faceOf(row), face);

    row->Release();
    Step();
    EXPECT_FALSE(faceOf(row));
    view->Destroy();
}

// A window that locked every window before the popup opened, and gives them back while the lines still reveal, leaves
// the popup held: the first touch comes once every line is shown, and it closes the popup.
TEST_F(RewardWindows, TheRewardPopupWaitsForItsRevealWhateverTheWindowUnderItGivesBack) {
    const RewardInfoList lines = {CUIRewardInfo::OfAmount(UIT_CREDIT, 300), CUIRewardInfo::OfAmount(UIT_CRISTAL, 20),
                                  CUIRewardInfo::OfAmount(UIT_CREDIT, 5)};
    const Handle<CUIRewardPopup> popup = Ui().OpenReward(lines);
    ASSERT_TRUE(popup);
    Ui().LockWindows(false);
    Step();
    EXPECT_TRUE(popup->IsPlaying());
    EXPECT_FALSE(CanReach("CUIRewardPopup/Dim"));

    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    for (const auto& line : lines) EXPECT_TRUE(line->m_IsRewardOpen);

    // Without lines there is no reveal to wait for: the first touch ends the opening, the second closes.
    Ui().GetUI<CUIRewardPopup>()->Open(std::nullopt);
    Play({"wait CUIRewardPopup/Dim", "tap CUIRewardPopup/Dim", "seconds 0.5"});
    EXPECT_TRUE(Ui().IsOpen<CUIRewardPopup>());
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
}

}  // namespace reward_windows
