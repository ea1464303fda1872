#include "ui/events/zivodo.h"
#include "ui/events/zivodo_pages.h"

#include "data/config/game_config_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "ui/events/settlement.h"
#include "ui/framework/ui_manager.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

namespace {

using Page = CUIZivodoMain::MAIN_MENU;

using DemiurgePortraits = UITest;

/// The festival's and the settlement's demiurge pages stand the demiurge's own figure, one picture for each entry of
/// the configured list, in its order.
TEST_F(DemiurgePortraits, EachDemiurgeOfTheListStandsItsOwnFigure) {
    const std::pair<Handle<Node>, GAME_CONFIG> windows[] = {
        {Ui().GetUI<CUIZivodoMain>()->GetNode(), GAME_CONFIG::ZIVODO_DEMI_CHARACTER_ID_LIST},
        {Ui().GetUI<CUIRureziSettlementMain>()->GetNode(), GAME_CONFIG::RUREZI_SETTLEMENT_DEMI_CHARACTER_ID_LIST},
    };
    for (const auto& [window, config] : windows) {
        const std::vector<int>& demiurges = GameConfigTables::Instance().GetGameConfigList(config);
        ASSERT_FALSE(demiurges.empty());
        for (size_t i = 0; i < demiurges.size(); ++i) {
            SCOPED_TRACE(window->Name() + " " + std::to_string(demiurges[i]));
            const Handle<Node> portrait = window->FindByName("Portrait" + std::to_string(i + 1));
            ASSERT_TRUE(portrait);
            const Handle<Image> image = portrait->GetComponent<Image>();
            ASSERT_TRUE(image && image->GetSprite());
            EXPECT_EQ(image->GetSprite()->Name(), "Figure_" + std::to_string(demiurges[i]));
            EXPECT_FALSE(image->GetSprite()->IsPlaceholder());
        }
    }
}

TEST(ZivodoFestival, TheOpeningValueChoosesThePageUnlessTodaysDemiurgeAttendanceIsTaken) {
    EXPECT_EQ(CUIZivodoMain::PageOf(0, false), Page::DEMI_MISSION);  // 0 never means the bingo
    EXPECT_EQ(CUIZivodoMain::PageOf(2, false), Page::DUNGEON);
    EXPECT_EQ(CUIZivodoMain::PageOf(3, false), Page::STMINA_MISSION);
    EXPECT_EQ(CUIZivodoMain::PageOf(2, true), Page::DEMI_MISSION);
}

TEST(ZivodoFestival, TheAttendanceStripShowsTheWeekBeingPlayedAndTheLastOnceComplete) {
    struct Case {
        int day, firstDay, taken, week;
        bool complete;
    };
    for (const Case& c : {Case{0, 1, 0, 0, false}, Case{7, 8, 0, 1, false}, Case{8, 8, 1, 2, false},
                          Case{12, 8, 5, 2, false}, Case{28, 22, 7, 4, true}}) {
        const DemiAttendanceWeek week = DemiAttendanceWeek::Of(c.day, 28, c.complete);
        EXPECT_EQ(week.FirstDay, c.firstDay) << c.day;
        EXPECT_EQ(std::count(std::begin(week.Taken), std::end(week.Taken), true), c.taken) << c.day;
        EXPECT_EQ(CUIZivodoDemiMission::AttendWeek(c.day), c.week) << c.day;
    }
}

TEST(ZivodoFestival, HeritageSlotsShowThePicksHeldThenThoseSpent) {
    using enum HeritageSlotState;
    EXPECT_EQ(CUIZivodoHeritage::SlotStates(2, 1, 4), (std::vector{Have, Have, Used, Empty}));
    EXPECT_EQ(CUIZivodoHeritage::SlotStates(3, 4, 5), (std::vector{Have, Have, Have, Used, Used}));
    EXPECT_TRUE(CUIZivodoHeritage::SlotStates(1, 0, 0).empty());
}

}  // namespace
