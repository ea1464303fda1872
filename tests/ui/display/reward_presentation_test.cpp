/*
 * Runs CUtilUI::GetReward as a detached routine over a real lobby and checks what the player sees
 * and whether the lobby window is locked. With lines to show, the window stays locked until the
 * popup is tapped away; without lines, the routine ends with no popup.
 */
#include "ui/display/reward_lines.h"
#include "ui/lobby/lobby.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

using enum UI_REWARD_ITEM_TYPE;

class RewardPresentationTest : public LobbyUITest {};

TEST_F(RewardPresentationTest, TheWindowIsLockedWhileThePopupIsOpenAndFreedAfterIt) {
    const Handle<CUILobby> lobby = EnterLobby();
    bool ended = false;
    // The window and the flag are passed as parameters, not captured. The lambda is a temporary
    // that dies after this statement, while the routine keeps its parameters across each wait.
    RunDetached([](Handle<CUILobby> window, bool* done) -> Routine {
        co_await CUtilUI::GetReward(window, "", {CUIRewardInfo::OfAmount(UIT_CREDIT, 300)});
        *done = true;
    }(lobby, &ended));

    Play({"wait CUIRewardPopup", "expect CUIRewardPopup/Title \"" + GetML("SYS_RECEIVED_REWARD") + "\""});
    EXPECT_TRUE(lobby->IsLocked());
    Play({"seconds 1", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    // The popup can vanish before the routine has finished, so the lock is checked only after the
    // routine reports its end.
    ASSERT_TRUE(StepUntil([&] { return ended; }));
    EXPECT_FALSE(lobby->IsLocked());
}

TEST_F(RewardPresentationTest, NoLinesShowNothingAndLeaveTheWindowFree) {
    const Handle<CUILobby> lobby = EnterLobby();
    bool ended = false;
    RunDetached([](Handle<CUILobby> window, bool* done) -> Routine {
        co_await CUtilUI::GetReward(window, "", {});
        *done = true;
    }(lobby, &ended));
    ASSERT_TRUE(StepUntil([&] { return ended; }));
    EXPECT_FALSE(CanReach("CUIRewardPopup"));
    EXPECT_FALSE(lobby->IsLocked());
}

// A hero that only grew is no newcomer: no presentation, and the popup says that the reward grew a hero.
TEST_F(RewardPresentationTest, AHeroThatOnlyGrewIsNotPresentedAndThePopupSaysSo) {
    const Handle<CUILobby> lobby = EnterLobby();
    constexpr int Hero = 2000001;
    RunDetached([](Handle<CUILobby> window) -> Routine {
        co_await CUtilUI::GetReward(
            window, "", {CUIRewardInfo::OfType(UIT_CHARACTER, Hero, 1, false)},
            {WSRewardCharacterGrowthData{.CharID = Hero, .RewardType = CHARACTER_EXPANSION_REWARD_TYPE::CRE_GROWTH}});
    }(lobby));
    Play(
        {"wait CUIRewardPopup", "expect CUIRewardPopup/Message \"" + GetML("SYS_REWARD_CHARACTER_GROWTH_DESC") + "\""});
    // Checked while the popup is still open, when a hero presentation would already have come
    // first.
    EXPECT_FALSE(CanReach("CUIRecruitDirecting"));
    Play({"seconds 1", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
}

}  // namespace
