#include "ui/events/event_fireworks.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/events/event_game_manager.h"
#include "features/events/fireworks.h"
#include "player/player.h"
#include "ui/display/time_texts.h"
#include "ui/events/total_event_popup.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

TEST(FireworksRules, TheScoreColoursItsGroupsOfFourDigits) {
    EXPECT_EQ(FireworksRules::GetPointColorString(0), "0");
    EXPECT_EQ(FireworksRules::GetPointColorString(50), "50");
    EXPECT_EQ(FireworksRules::GetPointColorString(9999), "9999");
    EXPECT_EQ(FireworksRules::GetPointColorString(10000), "<color=#12d434>1</color>0000");
    EXPECT_EQ(FireworksRules::GetPointColorString(123456789),
              "<color=#fdd236>1</color><color=#12d434>2345</color>6789");
    EXPECT_EQ(FireworksRules::GetPointColorString(100000001),
              "<color=#fdd236>1</color><color=#12d434>0000</color>0001");
}

TEST(FireworksRules, TheRateDecaysOnlyOnceAWholePeriodHasPassed) {
    EXPECT_EQ(FireworksRules::DecayedRate(800, 60, 60, 100), 800);
    EXPECT_EQ(FireworksRules::DecayedRate(800, 60.5, 60, 100), 700);
    EXPECT_EQ(FireworksRules::DecayedRate(800, 210, 60, 100), 500);
    EXPECT_EQ(FireworksRules::DecayedRate(800, 0, 60, 100), 800);
}

TEST(FireworksRules, EachBonusFollowsTheFireworkTheServerNames) {
    // Three fireworks with bonuses after the first and the third: 1, bonus, 2, 3, bonus.
    EXPECT_EQ(FireworksRules::WithBonuses({11, 12, 13}, {0, 2}), (std::vector<int64_t>{11, -1, 12, 13, -1}));
    EXPECT_EQ(FireworksRules::WithBonuses({11, 12}, {}), (std::vector<int64_t>{11, 12}));
}

namespace {

struct FireworksPageTest : UITest {
    FireworksPageTest() {
        CPlayer::SetServerTime(End.AddSeconds(-2));
        CEventGameManager::Instance().SetTestData(
            EVENT_GAME_TYPE::EGT_FIREWORKS,
            MakeShared<CEventGameData_FireWorks>(WSEventGame{.Type = EVENT_GAME_TYPE::EGT_FIREWORKS}, std::nullopt));
        const auto hub = Ui().GetUI<CUITotalEventPopup>();
        hub->GetNode()->SetActive(true);
        for (const auto& page : hub->GetNode()->GetComponentsInChildren<CUIEventFireWorksEventPopupItem>(true))
            Page = page;
    }

    std::string TimeText() const {
        return Page->GetNode()->FindByName("FireworksTime")->GetComponent<Text>()->GetText();
    }

    const DateTime End = DateTime(2027, 6, 30);  // the sample game's end
    Handle<CUIEventFireWorksEventPopupItem> Page;
};

}  // namespace

TEST_F(FireworksPageTest, TheTimeLeftCountsDownAndItsEndOpensThePageOnceMore) {
    ASSERT_TRUE(Page);
    Page->Open({});
    Step();
    EXPECT_EQ(TimeText(), CUtilUI::GetRemainTimeText(TimeSpan::FromSeconds(2)));

    // Once the game has closed, the page opened again shows no count and starts none.
    Step(60 * 4);
    EXPECT_EQ(TimeText(), "");
}

TEST_F(FireworksPageTest, AtTheEndInstantTheOpeningAndTheCountDoNotRestartEachOther) {
    ASSERT_TRUE(Page);
    CPlayer::SetServerTime(End);
    Page->Open({});
    Step(3);
    EXPECT_EQ(TimeText(), "") << "no time is left, and the page is not opened again";
}
