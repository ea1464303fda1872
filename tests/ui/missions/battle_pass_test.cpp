#include "ui/missions/battle_pass.h"

#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/progression/tasks/content_task_manager.h"
#include "foundation/text.h"
#include "ui/framework/reward_popup.h"
#include "ui/lobby/lobby_ui_test.h"

#include <gtest/gtest.h>

namespace {

TEST(BattlePassRules, PointsPastTheTrackCountRepeatRewardsAndTheirRemainder) {
    struct Case {
        int64_t points;
        int need;
        int count;
        int remain;
    };
    // Short of the track, exactly on it, one short of a repeat, two and a bit, and a repeat grade that spans nothing.
    const Case cases[] = {
        {2900, 500, 0, 0}, {3000, 500, 0, 0}, {3499, 500, 0, 499}, {4050, 500, 2, 50}, {3200, 0, 0, 200}};
    for (const auto& c : cases) {
        const auto extra = BattlePassRules::ExtraOf(c.points, 3000, c.need);
        EXPECT_EQ(extra.Count, c.count) << c.points;
        EXPECT_EQ(extra.Remain, c.remain) << c.points;
    }
}

TEST(BattlePassRules, TheFirstClaimableLevelIsReachedAndHasARewardLeftThatThePassMayTake) {
    const auto row = [](int grade, uint8_t normal, uint8_t premium) {
        return MakeShared<CBattlePassGradeRewardData>(
            CBattlePassGradeRewardData{.Grade = grade, .NormalReward = normal, .PremiumReward = premium});
    };
    const BattlePassRewards rows = {row(1, 1, 0), row(2, 1, 1), row(3, 0, 0), row(4, 0, 0)};
    EXPECT_EQ(BattlePassRules::FirstClaimable(rows, 4, false), 2);
    EXPECT_EQ(BattlePassRules::FirstClaimable(rows, 4, true), 0);  // the premium reward of level 1 is still there
    EXPECT_EQ(BattlePassRules::FirstClaimable(rows, 2, false), -1);
    EXPECT_EQ(BattlePassRules::FirstClaimable({}, 30, true), -1);
}

}  // namespace

namespace battle_pass_window {

/// The pass of the sample season at its eleventh level, nothing taken, against a scripted service.
struct BattlePassWindowTest : LobbyUITest {
    BattlePassWindowTest() {
        CContentTaskManager::Instance().Initialize();
        Service.Answer("battlePass/info", R"({"BattlePassInfo":{"BattlePassID":7700001,"Point":1050}})");
        const auto info = CNetwork::Request(CWebREQ_BattlePassInfo{});
        Play({"seconds 1"});
        EXPECT_TRUE(info.IsSucceeded());
    }
};

TEST_F(BattlePassWindowTest, AClaimThatFailsLeavesThePageAsItWasAndAsksForNothingMore) {
    Ui().GetUI<CUIBattlePass>()->Open();
    Play({"wait CUIBattlePass/LevelList", "seconds 1"});
    const size_t asked = Service.Requests("battlePass/info").size();
    Service.Answer("battlePass/reward", ServiceReply::Code(1));
    const Handle<Node> normal = Node::FindAnywhere("CUIBattlePass/Normal");
    ASSERT_TRUE(normal);
    normal->GetComponentInParent<CUIBattlePassScrollCell>()->OnClickedNormalReward();
    std::vector<std::string> logged;
    int frames = 0;
    EXPECT_TRUE(StepUntil([&] { return ++frames > 60; }, &logged));
    EXPECT_EQ(Service.Requests("battlePass/reward").size(), 1u);
    EXPECT_EQ(Service.Requests("battlePass/info").size(), asked) << "a refused claim is not followed by a refresh";
    EXPECT_FALSE(Ui().IsOpen<CUIRewardPopup>());
}

// A reward that the pass cannot take yet sends nothing: a level above the player's, or a premium reward without the
// premium pass, which says why.
TEST_F(BattlePassWindowTest, ARewardThatCannotBeTakenYetSendsNothing) {
    Service.Answer("battlePass/info", R"({"BattlePassInfo":{"BattlePassID":7700001,"Point":150}})");
    const auto info = CNetwork::Request(CWebREQ_BattlePassInfo{});
    Play({"seconds 1"});
    ASSERT_TRUE(info.IsSucceeded());
    const CBattlePassMissionManager& pass = CBattlePassMissionManager::Instance();
    ASSERT_FALSE(pass.HasPremium());
    const int level = pass.GetCurrentLevel();

    const auto window = Ui().GetUI<CUIBattlePass>();
    window->Open();
    Play({"wait CUIBattlePass/LevelList", "seconds 1"});
    BattlePassRewards rows = pass.GetRewardList();
    std::erase_if(rows, [](const auto& row) { return row->RewardType != BATTLE_PASS_REWARD_TYPE::Normal; });
    Handle<CUIBattlePassScrollCell> reached;
    Handle<CUIBattlePassScrollCell> above;
    for (const auto& cell : window->GetNode()->GetComponentsInChildren<CUIBattlePassScrollCell>()) {
        if (cell->DataIndex < 0 || cell->DataIndex >= int(rows.size())) continue;
        const int grade = rows[size_t(cell->DataIndex)]->Grade;
        if (!reached && grade <= level) reached = cell;
        if (!above && grade > level) above = cell;
    }
    ASSERT_TRUE(reached && above) << "level " << level;

    above->OnClickedNormalReward();
    above->OnClickedPremiumReward();
    reached->OnClickedPremiumReward();
    Play({"expect Toast \"" + GetML("SYS_DUPLICATE_BUY_BATTLE_PASS") + "\"", "seconds 1"});
    EXPECT_TRUE(Service.Requests("battlePass/reward").empty());
}

}  // namespace battle_pass_window
