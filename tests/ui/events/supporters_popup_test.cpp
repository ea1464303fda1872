#include "ui/events/supporters_popup.h"

#include "data/config/game_config_tables.h"
#include "data/items/reward_tables.h"
#include "ui/controls/button.h"
#include "ui/display/reward_slots.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

namespace {

TEST(SupportersRulesTest, EachSideHasItsOwnPicturesAndTheLastStepItsOwnCaption) {
    struct Case {
        bool Dark;
        int Step;
        int Picture;
        const char* Caption;
    };
    for (const Case& c : {Case{true, 2, 6, "SYS_RUREZI_SUPPORTERS_MISSION_CLEAR"},
                          Case{false, 4, 4, "SYS_RUREZI_SUPPORTERS_MISSION_CLEAR_04"},
                          Case{true, 4, 8, "SYS_RUREZI_SUPPORTERS_MISSION_CLEAR_04"},
                          Case{false, 1, 1, "SYS_RUREZI_SUPPORTERS_MISSION_CLEAR"}}) {
        const int picture = SupportersRules::PictureNumber(c.Dark, c.Step, 4);
        EXPECT_EQ(picture, c.Picture) << c.Dark << " step " << c.Step;
        EXPECT_STREQ(SupportersRules::PictureCaption(picture, 4), c.Caption) << picture;
    }
}

TEST(SupportersRulesTest, TheCountdownRunsPastNinetyNineHoursAndStopsAtZero) {
    EXPECT_EQ(SupportersRules::Countdown(TimeSpan(100, 5, 7)), "100:05:07");
    EXPECT_EQ(SupportersRules::Countdown(TimeSpan(1, 2, 3, 4)), "26:03:04");
    EXPECT_EQ(SupportersRules::Countdown(TimeSpan(0, 0, -5)), "00:00:00");
    EXPECT_EQ(SupportersRules::Countdown(TimeSpan::Zero()), "00:00:00");
}

using SupportersPopupTest = UITest;

// A new account too young to choose looks at the light side's rewards: the preview lists that side's reward and offers
// no choice yet.
TEST_F(SupportersPopupTest, TheLightPreviewListsItsSidesRewardAndNoChoiceYet) {
    const auto popup = Ui().GetUI<CUIRureziSupprotersPopup>();
    popup->Open();
    Play({"wait CUIRureziSupprotersPopup/Choice"});
    popup->GetNode()->GetComponentInChildren<CUIRureziSupprotersSelectPopup>(true)->OnClickLightRewardButton();
    Play({"wait RewardPreview/PreviewRewards"});
    Step(2);

    RewardSlotList expected;
    CUtilUI::GetRewardItemSlotDatas(
        RewardTables::Instance().GetRewardTemplet(
            GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RUREZI_SUPPORTERS_LIGHT_REWARD_ID)),
        expected);
    ASSERT_FALSE(expected.empty());
    const auto preview = Node::FindAnywhere("RewardPreview");
    const auto& shown = *preview->GetComponentInChildren<CUIRewardScrollView>(true)->CellData();
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t k = 0; k < shown.size(); ++k) EXPECT_EQ(shown[k]->ItemId, expected[k]->ItemId) << k;
    // Over this popup each reward's button lies on top of whatever else its cell holds, where the taps reach it.
    const auto list = preview->GetComponentInChildren<CUIRewardScrollView>(true);
    const auto cells = list->GetComponentsInChildren<CUIRewardScrollViewCell>();
    ASSERT_FALSE(cells.empty());
    const Handle<Node> mark = Node::Create("Mark", cells.front()->GetNode());
    list->SetData(shown, false, true);
    Step(2);
    const auto slot = cells.front()->GetNode()->GetComponentInChildren<CUIItemThumbnailSlot>();
    ASSERT_TRUE(slot && slot->m_Button);
    EXPECT_GT(slot->m_Button->GetNode()->SiblingIndex(), mark->SiblingIndex());

    EXPECT_FALSE(Node::FindAnywhere("RewardPreview/PreviewSelect")->GetComponent<CUIButton>()->IsInteractable());
    popup->Close();
    Play({"gone CUIRureziSupprotersPopup"});
}

}  // namespace
