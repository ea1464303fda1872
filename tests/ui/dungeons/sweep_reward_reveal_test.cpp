// The sweep reward popup as the player sees it: the title counting the runs step by step, confirm asleep until the end.

#include "engine/ui/text.h"
#include "features/progression/tasks/content_task_manager.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "ui/adventure/event_dungeon_list.h"
#include "ui/controls/button.h"
#include "ui/dungeons/sweep_reward_popup.h"
#include "ui/framework/ui_manager.h"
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

/// Notes the value of each task type that the feed is given.
struct TaskRecorder : IContentManager {
    void Initialize() override {}
    void Release() override {}
    void CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) override {
        Checked.emplace_back(type, contents.CustomTask.ValueOr(type));
    }
    void SetTaskInfo(const CWebRES_MissionInfo&) override {}
    std::string_view Name() const override { return "TaskRecorder"; }

    std::vector<std::pair<CONTENT_TASK_TYPE, int>> Checked;
};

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

// The popup holds its own input lock while it reveals; once the reveal has ended every window may be touched again,
// the one that locked itself for the sweep run beneath it too.
TEST_F(SweepRewardRevealTest, TheEndOfTheRevealFreesEveryWindow) {
    const auto below = Ui().GetUI<CUIEventDungeonList>();
    below->Open();
    Play({"wait CUIEventDungeonList"});
    Ui().LockWindows(true);
    ASSERT_TRUE(below->IsLocked());
    const auto popup = Ui().GetUI<CUISweepRewardPopup>();
    popup->OpenSweep(1, GoldSweep(10), false);
    EXPECT_TRUE(popup->IsLocked());
    const auto confirm = popup->GetNode()->FindByName("Confirm")->GetComponent<CUIButton>();
    ASSERT_TRUE(StepUntil([&] { return confirm->Interactable(); }));
    EXPECT_FALSE(popup->IsLocked());
    EXPECT_FALSE(below->IsLocked());
    Play({"tap CUISweepRewardPopup/Confirm", "gone CUISweepRewardPopup"});
    EXPECT_FALSE(below->IsLocked());
}

// Equipment without a UID of its own was sold or dissolved on arrival by the player's conversion option.
TEST_F(SweepRewardRevealTest, OnlyTheSellAndDissolveOptionsCountTheConvertedEquipmentAsATask) {
    using enum CONTENT_TASK_TYPE;
    CWebRES_DungeonUseSweepTicket answer = GoldSweep(100);
    answer.RewardList[1].ItemList = {{.ItemUID = 0, .ItemID = 10201, .Quantity = 1},
                                     {.ItemUID = 0, .ItemID = 10201, .Quantity = 1}};
    struct Case {
        uint8_t convertType;
        std::vector<std::pair<CONTENT_TASK_TYPE, int>> checked;
    };
    for (const Case& c : {Case{1, {{CTT_ITEM_DISSOLVE, 2}}}, Case{2, {{CTT_ITEM_SELL, 2}}}, Case{3, {}}}) {
        TaskRecorder recorder;
        CContentTaskManager::Instance().AddContentManager(recorder);
        CPlayer::ItemInventory().SetItemConvertOption(WSItemConvertOptionData{.ConvertType = c.convertType});
        const auto popup = Ui().GetUI<CUISweepRewardPopup>();
        popup->OpenSweep(3, answer, false);
        EXPECT_EQ(recorder.Checked, c.checked) << int(c.convertType);
        popup->CloseUI();
        CContentTaskManager::Instance().RemoveContentManager(recorder);
    }
    CPlayer::ItemInventory().SetItemConvertOption(std::nullopt);
}

}  // namespace
