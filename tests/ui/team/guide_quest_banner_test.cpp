#include "ui/team/guide_quest_banner.h"

#include "engine/ui/text.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/framework/reward_popup.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/team/dungeon_team.h"
#include "ui/ui_test.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

namespace {

TEST(GuideQuestBanner, ALongQuestTitleIsCutAfterSixteenCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"Clear stage 1-1", "Clear stage 1-1"},
        {"Sixteen letters!", "Sixteen letters!"},
        {"Seventeen letters", "Seventeen letter..."},
        {"숲의 길을 따라 세 번째 전투에서 승리하기", "숲의 길을 따라 세 번째 전투..."},
    };
    for (const auto& [title, shown] : cases) EXPECT_EQ(CUIGuideQuestBanner::ShortTitle(title), shown) << title;
}

struct GuideQuestGroupTest : UITest {};

TEST_F(GuideQuestGroupTest, ALineWithoutGuideQuestsOrStillLockedShowsNoBanner) {
    const auto team = Ui().GetUI<CUIDungeonTeam>();
    const auto group = team->GetNode()->GetComponentInChildren<CUIGuideQuestGroup>(true);
    ASSERT_TRUE(group);
    const auto banner = group->GetNode()->GetComponentInChildren<CUIGuideQuestBanner>(true);
    ASSERT_TRUE(banner);
    banner->GetNode()->SetActive(true);
    // No line, a sub type that is no guide line, and the hard origin line that its first hard dungeon opens.
    for (const auto line : {MISSION_CATEGORY_SUB_TYPE::NONE, MISSION_CATEGORY_SUB_TYPE::ACCOUNT,
                            MISSION_CATEGORY_SUB_TYPE::ORIGIN_HARD}) {
        group->SetByCategory(line);
        EXPECT_FALSE(banner->GetNode()->IsActive()) << EnumName(line);
    }
}

/// The sample game's story guide line: its first chapter's three quests, its completion counting them.
struct GuideQuestBannerTest : LobbyUITest {
    GuideQuestBannerTest() {
        CContentTaskManager::Instance().Initialize();
        CPlayer::SetUserLevel(20);
        const auto team = Ui().GetUI<CUIDungeonTeam>();
        Banner = team->GetNode()->GetComponentInChildren<CUIGuideQuestBanner>(true);
    }

    /// The first chapter's quests at that rank (2: paid), its completion counting `counted` of them.
    void Hold(int questRank, int completionRank, int counted) {
        Service.AnswerNext("mission/info", fmt::format(R"({{"ContentTaskInfo":[{{"ContentTaskID":7,"Value":20}},)"
                                                       R"({{"ContentTaskID":7700801,"Value":{2}}}],"TaskList":[)"
                                                       R"({{"Type":55,"TaskGroupID":7700901,"TaskRank":{0}}},)"
                                                       R"({{"Type":55,"TaskGroupID":7700902,"TaskRank":{0}}},)"
                                                       R"({{"Type":55,"TaskGroupID":7700903,"TaskRank":{0}}},)"
                                                       R"({{"Type":56,"TaskGroupID":7700961,"TaskRank":{1}}}]}})",
                                                       questRank, completionRank, counted));
        const auto info = CNetwork::Request(CWebREQ_MissionInfo{});
        Play({"seconds 1"});
        EXPECT_TRUE(info.IsSucceeded());
    }

    std::string Title() const { return Banner->GetNode()->FindByName("Text")->GetComponent<Text>()->GetText(); }

    Handle<CUIGuideQuestBanner> Banner;
};

TEST_F(GuideQuestBannerTest, AChapterWithItsQuestsPaidIsCurrentWhileItsCompletionWaits) {
    ASSERT_TRUE(Banner);
    Hold(2, 1, 3);
    Banner->SettingData(MISSION_CATEGORY_SUB_TYPE::STORY);
    EXPECT_EQ(Banner->CurrentChapterGroupID(), 1);
    const auto complete = CMissionManager::Instance().GetGuideQuestCompleteData(MISSION_CATEGORY_SUB_TYPE::STORY, 1);
    ASSERT_TRUE(complete && complete->CanGetReward());
    EXPECT_EQ(Title(), GetML("SYS_GUIDE_QUEST_CHAPTER_CLEAR_REWARD", complete->MissionName()));

    // Once the completion is paid too the next chapter is current; none of its quests is known to be in play yet, so
    // the title stays as it was.
    Hold(2, 2, 3);
    Banner->SettingData(MISSION_CATEGORY_SUB_TYPE::STORY);
    EXPECT_EQ(Banner->CurrentChapterGroupID(), 2);
    EXPECT_EQ(Title(), GetML("SYS_GUIDE_QUEST_CHAPTER_CLEAR_REWARD", complete->MissionName()));
}

// With the whole first chapter done, the banner on the team window claims the first quest of it: the reward button
// stands in for the shortcut, the claim names that one quest, and after it the banner moves on to the next quest.
TEST_F(GuideQuestBannerTest, AWaitingRewardIsClaimedForTheQuestTheBannerShows) {
    ASSERT_TRUE(Banner);
    Ui().GetUI<CUIDungeonTeam>()->OpenDeckSetting(true);
    Play({"wait CUIDungeonTeam", "seconds 1"});
    Hold(1, 1, 0);
    Banner->GetNode()->SetActive(true);
    Banner->SettingData(MISSION_CATEGORY_SUB_TYPE::STORY);
    Banner->ExpandRewardUI();
    ASSERT_TRUE(Banner->CurrentGuideQuest());
    EXPECT_EQ(Banner->CurrentGuideQuest()->MissionTaskID(), 7700901);
    EXPECT_TRUE(Banner->GetNode()->FindByName("Reward")->IsActive());
    EXPECT_FALSE(Banner->GetNode()->FindByName("Shortcut")->IsActive());
    EXPECT_TRUE(Banner->GetNode()->FindByName("RedDot")->IsActive());

    Service.AnswerNext(
        "mission/taskReward",
        Format(R"({{"RewardList":[{{"RewardType":{0},"AssetList":[{{"AssetType":1,"Quantity":{1}}}]}}]}})",
               int(REWARD_TYPE::RT_TOTAL), CPlayer::GetAssetQuantity(ASSET_TYPE(1)) + 500));
    Banner->OnClickRewardButton();
    ASSERT_TRUE(StepUntil([&] { return Ui().IsOpen<CUIRewardPopup>(); }));
    const Json sent = Service.Last("mission/taskReward");
    EXPECT_EQ(sent["Type"].AsInt64(), int(MISSION_CATEGORY_TYPE::MCT_GUIDE_QUEST));
    ASSERT_EQ(sent["TaskIDList"].AsArray().size(), 1u);
    EXPECT_EQ(sent["TaskIDList"].AsArray()[0].AsInt64(), 7700901);
    Play({"wait CUIRewardPopup", "expect CUIRewardPopup/Message \"" + GetML("SYS_GUIDEQUEST_GETREWARD") + "\"",
          "tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
    ASSERT_TRUE(Banner->CurrentGuideQuest());
    EXPECT_EQ(Banner->CurrentGuideQuest()->MissionTaskID(), 7700902) << "the next claimable quest of the chapter";
}

}  // namespace
