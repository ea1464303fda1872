#include "ui/team/guide_quest_banner.h"

#include "ui/team/dungeon_team.h"
#include "ui/ui_test.h"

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

}  // namespace
