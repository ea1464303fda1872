#include "ui/adventure/event_dungeon_list.h"

#include "engine/io/preferences.h"
#include "ui/ui_test.h"

namespace {

struct EventDungeonListTest : UITest {};

TEST_F(EventDungeonListTest, TheAlwaysOpenSwitchIsKeptForThePlayerAndRebuildsTheList) {
    Preferences().DeleteKey(CUIEventDungeonList::AlwaysEventKey());
    const auto list = Ui().GetUI<CUIEventDungeonList>();
    list->Open();
    Play({"wait CUIEventDungeonList/AlwaysSwitch/Shown", "expect CUIEventDungeonList/Title Events"});
    EXPECT_TRUE(list->Events().empty()) << "the sample game runs no event dungeon";

    Play({"tap CUIEventDungeonList/AlwaysSwitch/Shown", "wait CUIEventDungeonList/AlwaysSwitch/Hidden",
          "gone CUIEventDungeonList/AlwaysSwitch/Shown"});
    EXPECT_EQ(Preferences().GetInt(CUIEventDungeonList::AlwaysEventKey()), 1);
    Play({"gone CUIEventDungeonList/AlwaysSwitch/RedDot", "tap CUIEventDungeonList/AlwaysSwitch/Hidden",
          "wait CUIEventDungeonList/AlwaysSwitch/Shown"});
    EXPECT_EQ(Preferences().GetInt(CUIEventDungeonList::AlwaysEventKey()), 0);
}

}  // namespace
