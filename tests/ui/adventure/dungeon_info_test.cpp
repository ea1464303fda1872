#include "ui/adventure/dungeon_info.h"

#include "data/dungeons/dungeon_tables.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

namespace {

constexpr int InfoPlainStage = 100101;
constexpr int InfoMissionStage = 100103;
constexpr int InfoBossStage = 100106;

struct DungeonInfoTest : UITest {
    DungeonInfoTest() {
        Panel = Instantiate("CUIAdventureDungeonInfoItem", CUIRoot::Instance()->RootRectTransform->GetNode())
                    ->GetComponent<CUIAdventureDungeonInfoItem>();
    }

    void Open(int dungeonID) {
        Panel->Open(StageTables::Instance().GetDungeonTemplet(dungeonID), [this] { ++Entered; }, true);
        Step();
    }
    Handle<Node> Find(std::string_view name) const { return Panel->GetNode()->FindByName(name); }

    Handle<CUIAdventureDungeonInfoItem> Panel;
    int Entered = 0;
};

TEST_F(DungeonInfoTest, ADungeonWithoutABossShowsNoneRatherThanThePreviousOnesBoss) {
    Open(InfoBossStage);
    EXPECT_TRUE(Find("Boss")->IsActiveInTree());
    Open(InfoPlainStage);
    EXPECT_FALSE(Find("Boss")->IsActiveInTree());
}

TEST_F(DungeonInfoTest, TheMissionListShowsEachMissionInTheLookOfItsStateAndEntersOnce) {
    CDungeonDataManager::Instance().SetDungeonData(
        {.DungeonID = InfoMissionStage, .MissionClear = {1, 0, 1}, .ClearCount = 1});
    Open(InfoMissionStage);
    Panel->OnClickMissionInfo();
    Step();
    const auto popup = Find("MissionInfo");
    ASSERT_TRUE(popup->IsActiveInTree());
    for (const auto [n, cleared] : {std::pair{1, true}, {2, false}, {3, true}}) {
        const auto row = popup->FindByName(Format("Mission{0}", n));
        EXPECT_EQ(row->FindByName("Cleared")->IsActive(), cleared) << n;
        EXPECT_EQ(row->FindByName("Open")->IsActive(), !cleared) << n;
        const auto text = row->FindByName(cleared ? "ClearedText" : "OpenText");
        EXPECT_TRUE(text->IsActive()) << n;
        EXPECT_FALSE(text->GetComponent<Text>()->GetText().empty()) << n;
    }
    popup->GetComponent<CUIAdventureMissionInfoPopup>()->OnClickSelectTeam();
    EXPECT_EQ(Entered, 1);
    EXPECT_FALSE(popup->IsActive());
}

TEST_F(DungeonInfoTest, TheBackKeyClosesTheRewardListFirstThenTheMissionList) {
    Open(InfoMissionStage);
    Panel->OnClickMissionInfo();
    Panel->OnClickRewardInfo();
    Step();
    ASSERT_TRUE(Find("RewardInfo")->IsActive());
    EXPECT_FALSE(Find("RewardInfo")->GetComponent<CUIAdventureDungeonRewardInfoPopup>()->Shown().empty());
    EXPECT_TRUE(Panel->OnTopSubMenuBackStep());
    EXPECT_FALSE(Find("RewardInfo")->IsActive());
    EXPECT_TRUE(Find("MissionInfo")->IsActive());
    EXPECT_TRUE(Panel->OnTopSubMenuBackStep());
    EXPECT_FALSE(Find("MissionInfo")->IsActive());
    EXPECT_FALSE(Panel->OnTopSubMenuBackStep());
    EXPECT_EQ(Entered, 0);
}

}  // namespace
