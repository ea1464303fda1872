// The sweep reward popup as the player sees it: the title counting the runs step by step, confirm asleep until the end.

#include "engine/ui/text.h"
#include "player/messages/dungeon_run_messages.h"
#include "ui/controls/button.h"
#include "ui/dungeons/sweep_reward_popup.h"
#include "ui/ui_test.h"

#include <regex>

namespace {

struct SweepRewardRevealTest : UITest {};

CWebRES_DungeonUseSweepTicket GoldSweep(int64_t gold) {
    CWebRES_DungeonUseSweepTicket answer;
    answer.RewardList.resize(2);
    answer.RewardList[0].RewardType = REWARD_TYPE::RT_TOTAL;
    answer.RewardList[1].RewardType = REWARD_TYPE::RT_NORMAL;
    answer.RewardList[1].AssetList.push_back({.AssetType = ASSET_TYPE::AT_GOLD, .Quantity = gold});
    return answer;
}

/// The run counter at the end of the title, e.g. "2/7".
std::string Counter(const std::string& title) {
    std::smatch match;
    return std::regex_search(title, match, std::regex(R"(\((\d+/\d+)\))")) ? match[1].str() : title;
}

TEST_F(SweepRewardRevealTest, TheTitleCountsEachStepsRunsAndConfirmWakesOnlyAfterTheLast) {
    const auto popup = Ui().GetUI<CUISweepRewardPopup>();
    const auto result = popup->OpenSweep(7, GoldSweep(1000), false);
    const auto node = popup->GetNode();
    const auto title = node->FindByName("SweepTitle")->GetComponent<Text>();
    const auto confirm = node->FindByName("Confirm")->GetComponent<CUIButton>();

    // Seven runs in five steps count 2, 2, 1, 1, 1.
    std::vector<std::string> counters{Counter(title->GetText())};
    bool confirmEarly = false;
    ASSERT_TRUE(StepUntil([&] {
        if (const std::string now = Counter(title->GetText()); now != counters.back()) counters.push_back(now);
        if (counters.back() != "7/7" && confirm->Interactable()) confirmEarly = true;
        return confirm->Interactable();
    }));
    EXPECT_EQ(counters, (std::vector<std::string>{"1/7", "2/7", "4/7", "5/7", "6/7", "7/7"}));
    EXPECT_FALSE(confirmEarly);
    EXPECT_FALSE(result->IsDone) << "the caller waits until the player confirms";

    Play({"tap CUISweepRewardPopup/Confirm", "gone CUISweepRewardPopup"});
    EXPECT_TRUE(result->IsDone);
}

}  // namespace
