/*
 * Checks the supporters popup at two levels: the plain rules for picture numbers, captions and
 * countdown text are called with fixed values, and the live popup is driven by scripted taps and
 * waits. The popup tests read reward ids and the number of days from the config tables, so they
 * follow the data. Whether a side may be chosen hangs on the server time and creation date held in
 * CPlayer, which the countdown test sets before it opens the popup.
 */
#include "ui/events/supporters_popup.h"

#include "data/config/game_config_tables.h"
#include "data/items/reward_tables.h"
#include "engine/ui/text.h"
#include "features/support_events/rurezi_supporters.h"
#include "player/attendance.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/reward_slots.h"
#include "ui/lists/reward_scroll_view.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The light side uses pictures 1 to 4 and the dark side the next four, so dark step 2 of 4 gives 2
// + 4 = 6. The caption follows from the picture number alone: 4 and 8 are the last steps of their
// sides and take the caption ending in _04.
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

// Days are folded into the hours, which may take three digits: 1 day, 2 hours, 3 minutes and 4
// seconds give 24 + 2 = 26 hours, hence 26:03:04. A negative span reads as zero.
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
    // Calling the handler opens the preview without a tap, which matters because the reward
    // buttons are not interactable while an account is still counting down.
    popup->GetNode()->GetComponentInChildren<CUIRureziSupprotersSelectPopup>(true)->OnClickLightRewardButton();
    Play({"wait RewardPreview/PreviewRewards"});
    Step(2);

    RewardSlotList expected;
    CUtilUI::GetRewardItemSlotDatas(
        RewardTables::Instance().GetRewardTemplet(
            GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RUREZI_SUPPORTERS_LIGHT_REWARD_ID)),
        expected);
    // Without this, two empty lists would match and the comparison below would prove nothing.
    ASSERT_FALSE(expected.empty());
    const auto preview = Node::FindAnywhere("RewardPreview");
    const auto& shown = *preview->GetComponentInChildren<CUIRewardScrollView>(true)->CellData();
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t k = 0; k < shown.size(); ++k) EXPECT_EQ(shown[k]->ItemId, expected[k]->ItemId) << k;
    // Over this popup each reward's button lies on top of whatever else its cell holds, where the taps reach it.
    const auto list = preview->GetComponentInChildren<CUIRewardScrollView>(true);
    const auto cells = list->GetComponentsInChildren<CUIRewardScrollViewCell>();
    ASSERT_FALSE(cells.empty());
    // The mark joins the first cell after its reward was drawn, and the list is then filled again
    // with the same data. A button put on top only the first time would fail here.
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

/// Hears what the window manager tells its listeners.
struct HeardEvents : IEventHandler {
    std::vector<IEventType> Seen;
    void HandleEvent(IEventType type, const EventArgs&) override { Seen.push_back(type); }
};

// A new account of one day cannot choose yet: the choice view counts down to the day it may, refuses a choice with its
// condition, and turns choosable by itself once that day comes. Closing the popup has the lobby redraw its dots.
TEST_F(SupportersPopupTest, AYoungAccountCountsDownToItsChoiceAndTheViewOpensByItselfOnTheDay) {
    CPlayer::Attendance().AttendanceActivityState = ACTIVITY_STATE_TYPE::AST_NEW;
    CPlayer::RureziSupportors().Type = {};
    const DateTime created(2026, 3, 10, 12, 0, 0);
    CPlayer::SetServerTime(created);
    CPlayer::SetCreateTime(created);
    ASSERT_FALSE(CPlayer::RureziSupportors().IsEnableSelect());

    const auto popup = Ui().GetUI<CUIRureziSupprotersPopup>();
    popup->Open();
    Play({"wait CUIRureziSupprotersPopup/Choice/Countdown", "seconds 1.5"});
    const auto text = [](std::string_view path) { return Node::FindAnywhere(path)->GetComponent<Text>()->GetText(); };
    const auto usable = [](std::string_view path) {
        return Node::FindAnywhere(path)->GetComponent<CUIButton>()->IsInteractable();
    };
    const int days =
        GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RUREZI_SUPPORTERS_OPENCONDITION_LOGIN_DAYS);
    // Two days or more make the countdown start at 48 hours or above, so the label has to show
    // hours beyond a single day.
    ASSERT_GE(days, 2);
    // The expected text is worked out from the server time at the moment of the check, since the
    // popup has been open for a while; with 2 days and 2 seconds gone it would be 47:59:58.
    EXPECT_EQ(text("CUIRureziSupprotersPopup/Choice/Countdown/RemainTime"),
              SupportersRules::Countdown(created.AddDays(days) - CPlayer::ServerTime_RealTime()));
    EXPECT_FALSE(CanReach("CUIRureziSupprotersPopup/Choice/ChoiceHint"));
    EXPECT_FALSE(usable("CUIRureziSupprotersPopup/Choice/LightRewardButton"));
    EXPECT_FALSE(usable("CUIRureziSupprotersPopup/Choice/DarkRewardButton"));

    // The choice button takes a tap even now, but answers with the condition. The wait leaves time
    // for a question to follow, which must not happen.
    Play({"tap CUIRureziSupprotersPopup/Choice/LightChoiceButton",
          "expect CUIMessageBox \"" + GetML("SYS_RUREZI_SUPOORTERS_CLEAR_CONDITION") + "\"", "seconds 2.5"});
    EXPECT_FALSE(CanReach("CUIMessageBox/Yes")) << "no question before the day";

    CPlayer::SetServerTime(created.AddDays(days));
    ASSERT_TRUE(CPlayer::RureziSupportors().IsEnableSelect());
    Play({"gone CUIRureziSupprotersPopup/Choice/Countdown", "wait CUIRureziSupprotersPopup/Choice/ChoiceHint"});
    EXPECT_EQ(text("CUIRureziSupprotersPopup/Choice/ChoiceDesc"), GetML("SYS_RUREZI_SUPPORTERS_DESC_01"));
    EXPECT_TRUE(usable("CUIRureziSupprotersPopup/Choice/LightRewardButton"));
    EXPECT_TRUE(usable("CUIRureziSupprotersPopup/Choice/DarkRewardButton"));

    // Attached just before closing, the listener misses the events of opening and of the change of
    // view. It is detached before it goes out of scope, since the manager was given its address.
    // The count of 1 also rules out a second redraw.
    HeardEvents heard;
    Ui().AttachEvent(&heard);
    popup->Close();
    Play({"gone CUIRureziSupprotersPopup", "seconds 0.2"});
    Ui().DetachEvent(&heard);
    EXPECT_EQ(std::ranges::count(heard.Seen, IEventType::UI_LOBBYSLIDE_REDDOT), 1);
}

}  // namespace
