#include "data/table_test.h"
#include "engine/scene/node.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/ruin_island/spot_data.h"
#include "foundation/observer.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/ruin_island/ruin_island_battle_popups.h"
#include "ui/ruin_island/ruin_island_event_story_popup.h"
#include "ui/ruin_island/ruin_island_main.h"
#include "ui/ruin_island/ruin_island_state_test.h"
#include "ui/ruin_island/ruin_island_tool_tips.h"

#include <algorithm>

namespace {

/// The explorers back, one of them at the ruined shrine, whose keeper asks to be paid or fought.
struct RuinIslandStoryPopupTest : RuinIslandStateTest {
    RuinIslandStoryPopupTest() : RuinIslandStateTest("island-returned") {}

    static Shared<CRuinIslandSpotData> Shrine() {
        for (const auto& spot : Island().m_SpotDataDic.Values())
            if (spot.Build()->m_ExlporationEventTempletID == 3810301) return spot.Build();
        return nullptr;
    }
};

// The keeper's price is held up to the gold before the step moves on; a button of an answer not picked does nothing,
// and the question goes on with the answer picked: the fight, which hands its dungeon to the battle popup.
TEST_F(RuinIslandStoryPopupTest, AnAnswerIsTakenOnlyWhenPickedAndPaidForAndAFightGoesToTheBattlePopup) {
    const Shared<CRuinIslandSpotData> shrine = Shrine();
    ASSERT_TRUE(shrine);
    const auto popup = Ui().GetUI<CUIRuinIslandEventStoryPopup>();
    popup->Open(shrine);
    Play({"wait CUIRuinIslandEventStoryPopup/Answer1", "seconds 0.5",
          "expect CUIRuinIslandEventStoryPopup/SelectTitle \"The Ruined Shrine\""});

    // Paying the keeper asks 5,000 gold that the player does not have: the question stays.
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 4999);
    Play({"tap CUIRuinIslandEventStoryPopup/Answer1"});
    ExpectToast("You don't hold enough coins for that.");
    Play({"expect CUIRuinIslandEventStoryPopup/SelectTitle \"The Ruined Shrine\""});

    // The fight's button while the payment is picked does nothing.
    popup->OnClickAnswer(1);
    Play({"seconds 0.5", "expect CUIRuinIslandEventStoryPopup/SelectTitle \"The Ruined Shrine\""});

    Play({"tap CUIRuinIslandEventStoryPopup/Choice2/Pick", "tap CUIRuinIslandEventStoryPopup/QuestionNext",
          "wait CUIRuinIslandEventStoryPopup/Next", "gone CUIRuinIslandEventStoryPopup/QuestionNext",
          "tap CUIRuinIslandEventStoryPopup/Next", "gone CUIRuinIslandEventStoryPopup/Next"});
    const auto battle = CUIManager::Instance().FindOpen<CUIRuinIslandBattlePopup>();
    ASSERT_TRUE(battle);
    EXPECT_EQ(shrine->m_ExlporationEventTempletID, 3810303);
    const auto data = Island().GetRuinIslandBattleData(shrine->m_SpotID);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->DungeonID, 3810102);
}

}  // namespace

namespace {

using RuinIslandSubBossCardTest = UITest;

// The card counts the hit points down from what the boss had to what is left, over the boss's full hit points; a boss
// brought down has its battle chosen for the scene's focus. A boss of one hit point divides by one.
TEST_F(RuinIslandSubBossCardTest, TheHitPointsCountDownToWhatIsLeftAndABossBroughtDownIsFocused) {
    LoadRows(TEMPLET_TYPE::ExplorationBossTemplet, R"(
        <Row ID="71" ExplorationBossHP="100000" BossLimitCount="3"/>
        <Row ID="72" ExplorationBossHP="1" BossLimitCount="2"/>)");
    struct Case {
        int boss, reduce, remain;
        const char* start;
        const char* end;
        float slider;
        bool focused;
    };
    CRuinIslandData& island = *CDataManager::m_RuinIsland();
    for (const Case& c :
         {Case{71, 20000, 40000, "60000/100000", "40000/100000", 0.4f, false}, Case{72, 1, 0, "1/1", "0/1", 0, true}}) {
        SCOPED_TRACE(c.boss);
        const int spot = 4;
        const int battleID = CRuinIslandData::GetSpotBossBattleID(c.boss, spot);
        island.SetRuinIslandBattleData({.ID = battleID, .DungeonID = 3810111});
        const auto card = Ui().GetUI<CUIRuinIslandToolTipSubBossPopup>(true);
        card->Open(CRuinIslandToolTipSubBossDataBuilder()
                       .SetSpotID(spot)
                       .SetExplorationBossTempletID(c.boss)
                       .SetExplorationBossDungeonID(3810111)
                       .SetReduceBossHP(c.reduce)
                       .SetRemainBossHP(c.remain)
                       .SetRemainEntryCount(1)
                       .Build());
        const auto text = [&] { return card->GetNode()->FindByName("BossHPText")->GetComponent<Text>()->GetText(); };
        EXPECT_EQ(text(), c.start);
        Step(90);
        EXPECT_EQ(text(), c.end);
        EXPECT_NEAR(card->GetNode()->FindByName("BossHP")->GetComponent<Slider>()->Value(), c.slider, 1e-4f);
        EXPECT_TRUE(card->IsOpen);
        Step(60);
        EXPECT_FALSE(card->IsOpen);
        EXPECT_EQ(island.GetRuinIslandBattleData(battleID)->IsForcus, c.focused);
    }
}

}  // namespace

namespace {

/// Records the events of the window manager's queue.
struct EventRecorder : IEventHandler {
    std::vector<IEventType> Seen;
    void HandleEvent(IEventType type, const EventArgs&) override { Seen.push_back(type); }
};

struct RuinIslandOrderToolTipTest : RuinIslandStateTest {
    RuinIslandOrderToolTipTest() : RuinIslandStateTest("island-last-step") {
        Ui().GetUI<CUIRuinIsland>()->Open();
        Play({"wait CUIRuinIsland/OrderButton", "seconds 1"});
    }
};

// A bought order's notice stays a second and then hands on to its presentation: the weather's goes to the windows, the
// extra exploration has none.
TEST_F(RuinIslandOrderToolTipTest, ANoticeStaysASecondAndOnlyAnOrderWithAPresentationSendsOne) {
    const auto tip =
        Ui().GetUI<CUIRuinIsland>()->GetNode()->FindByName("OrderToolTip")->GetComponent<CUIRuinIslandToolTipOrder>();
    ASSERT_TRUE(tip);
    EventRecorder recorder;
    CUIManager::Instance().AttachEvent(&recorder);
    for (const auto& [order, weather] : {std::pair(3810408, false), std::pair(3810404, true)}) {
        SCOPED_TRACE(order);
        recorder.Seen.clear();
        const auto result = tip->Open(order);
        Step(45);
        EXPECT_TRUE(tip->GetNode()->IsActive());
        EXPECT_FALSE(result->IsDone);
        Step(30);
        EXPECT_FALSE(tip->GetNode()->IsActive());
        EXPECT_TRUE(result->IsDone);
        EXPECT_EQ(std::ranges::count(recorder.Seen, IEventType::RUIN_ISLAND_ORDER_WEATHER_PRODUCTION), weather ? 1 : 0);
    }
    CUIManager::Instance().DetachEvent(&recorder);
}

}  // namespace
