// The fold-out block of an area's star rewards, and the window lock that its movement holds.

#include "engine/template/template.h"
#include "ui/adventure/area_star_rewards.h"
#include "ui/adventure/event_dungeon_list.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

struct AreaStarSectionTest : UITest {
    AreaStarSectionTest()
        : Section(Instantiate("CUIAdventureAreaStarRewardSection", CUIRoot::Instance()->RootRectTransform->GetNode())
                      ->GetComponent<CUIAdventureAreaStarRewardSection>()) {
        // Any window that is open is locked while the block moves.
        Window->Open();
        Play({"wait CUIEventDungeonList"});
        Section->SetData(1001, DUNGEON_MODE::DM_NORMAL, {});
    }
    ~AreaStarSectionTest() override { Section->GetNode()->DestroyNow(); }

    Handle<CUIAdventureAreaStarRewardSection> Section;
    Handle<CUIEventDungeonList> Window = Ui().GetUI<CUIEventDungeonList>();
};

// A second fold while the first still moves takes the first's place and its lock: the windows are free once the block
// has settled, folded in again.
TEST_F(AreaStarSectionTest, FoldingTwiceQuicklyLeavesNoWindowLocked) {
    EXPECT_FALSE(Section->IsRewardInfoOpen());
    Section->OnClickRewardInfoButton();
    EXPECT_TRUE(Window->IsLocked());
    EXPECT_TRUE(Section->IsRewardInfoOpen());
    Section->OnClickRewardInfoButton();
    EXPECT_TRUE(Window->IsLocked());
    Play({"seconds 1"});
    EXPECT_FALSE(Window->IsLocked());
    EXPECT_FALSE(Section->IsRewardInfoOpen());
    EXPECT_FALSE(Section->GetNode()->FindByName("RewardInfo")->IsActive());

    Section->OnClickRewardInfoButton();
    Play({"seconds 1"});
    EXPECT_FALSE(Window->IsLocked());
    EXPECT_TRUE(Section->GetNode()->FindByName("RewardInfo")->IsActive());
}

// A section hidden in the middle of its movement gives the windows back at once.
TEST_F(AreaStarSectionTest, HidingTheSectionWhileItMovesUnlocksTheWindows) {
    Section->OnClickRewardInfoButton();
    ASSERT_TRUE(Window->IsLocked());
    Section->GetNode()->SetActive(false);
    EXPECT_FALSE(Window->IsLocked());
}

}  // namespace
