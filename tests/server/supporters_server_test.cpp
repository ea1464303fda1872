#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/missions/mission_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/support_events/rurezi_supporters.h"
#include "features/support_events/support_messages.h"
#include "player/player.h"
#include "player/user/user_info_messages.h"
#include "server/server_test.h"

namespace {

class SupportersServerTest : public ServerTest {
protected:
    void StartAs(const char* state) {
        Local.PutInState(CPlayer::UserUID(), state);
        LoadAccount();
    }

    template <class R>
    void ExpectRefused(R request) {
        const auto answer = CNetwork::Request(request);
        ASSERT_TRUE(RunUntil([&] { return answer.IsDone(); }));
        EXPECT_FALSE(answer.IsSucceeded());
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    static CWebREQ_RureziSupportFactionSelect Side(int type) {
        CWebREQ_RureziSupportFactionSelect request;
        request.Type = type;
        return request;
    }

    static CWebREQ_MissionTaskReward Claim(MISSION_CATEGORY_TYPE type, int task) {
        CWebREQ_MissionTaskReward request;
        request.Type = type;
        request.TaskIDList = {task};
        return request;
    }
};

constexpr int Light = int(CHARACTER_ELEMENT_TYPE::CET_LIGHT);
constexpr int Dark = int(CHARACTER_ELEMENT_TYPE::CET_DARK);
// The light side's first step: its login mission, then the step's completion; the dark side's first login mission.
constexpr int LightLogin1 = 8830011;
constexpr int LightComplete1 = 8830012;
constexpr int LightLogin2 = 8830013;
constexpr int DarkLogin1 = 8830019;

TEST_F(SupportersServerTest, TheSideIsChosenOnceByAnAccountOldEnoughAndTheServerKeepsIt) {
    // Too young, and a side that does not exist: refused, nothing chosen.
    StartAs("events-supporters-young");
    ExpectRefused(Side(Light));
    StartAs("events-supporters");
    for (const int type : {0, 1, 2, 5, -3}) ExpectRefused(Side(type));
    ExpectAgreement();
    EXPECT_FALSE(CPlayer::RureziSupportors().IsSelectedType());

    // The new player's welcome buffs run; the choice's answer, which replaces every buff, keeps them.
    const auto welcome = [] {
        const auto group = CBuffSystemManager::Instance().GetEventBuffGroup(49);
        return group && group->IsHotAnyTime();
    };
    ASSERT_TRUE(welcome());
    ASSERT_TRUE(Send(Side(Light)));
    EXPECT_EQ(CPlayer::RureziSupportors().Type, CHARACTER_ELEMENT_TYPE::CET_LIGHT);
    EXPECT_TRUE(welcome());
    // A second choice, even of the same side, is refused.
    ExpectRefused(Side(Dark));
    ExpectRefused(Side(Light));

    // The side comes back with the account.
    LoadAccount();
    EXPECT_EQ(CPlayer::RureziSupportors().Type, CHARACTER_ELEMENT_TYPE::CET_LIGHT);
}

TEST_F(SupportersServerTest, AStepMissionPaysOnlyThePlayersOfItsSideOnceItsStepIsOpen) {
    StartAs("events-supporters");
    // Before any choice, the side's missions pay nothing.
    ExpectRefused(Claim(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_LIGHT, LightLogin1));
    ASSERT_TRUE(Send(Side(Light)));

    // The other side's mission, the second step before the first completes, and the completion before its missions.
    ExpectRefused(Claim(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_DARK, DarkLogin1));
    ExpectRefused(Claim(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_LIGHT, LightLogin2));
    ExpectRefused(Claim(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_LIGHT_COMPLETE, LightComplete1));
    ExpectAgreement();

    ASSERT_TRUE(Send(Claim(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_LIGHT, LightLogin1)));
    ExpectRefused(Claim(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_LIGHT, LightLogin1));
    ASSERT_TRUE(Send(Claim(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_LIGHT_COMPLETE, LightComplete1)));
    ASSERT_TRUE(Send(Claim(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_LIGHT, LightLogin2)));
    ExpectAgreement();
}

TEST_F(SupportersServerTest, AStepPackageSellsOnlyToItsSideOnceItsStepIsOpen) {
    constexpr int LightStep1 = 8830301, LightStep2 = 8830303, DarkStep1 = 8830311;
    StartAs("events-supporters");
    ExpectRefused(CWebREQ_ShopPackageBuy(LightStep1, 1));
    ASSERT_TRUE(Send(Side(Light)));
    ExpectRefused(CWebREQ_ShopPackageBuy(DarkStep1, 1));
    ExpectRefused(CWebREQ_ShopPackageBuy(LightStep2, 1));
    ExpectAgreement();

    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(LightStep1, 1)));
    ASSERT_TRUE(Send(Claim(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_LIGHT, LightLogin1)));
    ASSERT_TRUE(Send(Claim(MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_LIGHT_COMPLETE, LightComplete1)));
    ASSERT_TRUE(Send(CWebREQ_ShopPackageBuy(LightStep2, 1)));
    ExpectAgreement();
}

}  // namespace
