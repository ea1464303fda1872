/*
 * These tests open the event dungeon list over event rows loaded for each case and check which
 * events it holds, what their cards show and what the switch for always-open events does. The
 * switch's state lives in Preferences under AlwaysEventKey, so a test sets or deletes that key
 * before it opens the list. Clock, rows and dungeon records also have to be in place by then,
 * because the list is built from them on opening; a tap on the switch builds it again.
 */
#include "ui/adventure/event_dungeon_list.h"

#include "data/dungeons/event_dungeon_records.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "player/player.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

struct EventDungeonListTest : LobbyUITest {};

TEST_F(EventDungeonListTest, TheAlwaysOpenSwitchIsKeptForThePlayerAndRebuildsTheList) {
    // A missing key counts as 0, the state in which always-open events are shown; 1 means they are
    // hidden.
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

TEST_F(EventDungeonListTest, TheSwitchTakesTheAlwaysOpenEventsAwayAndACardOfAClosedAreaShowsItLocked) {
    // The winter festival runs, and beside it an event on the same stages that is always open.
    CPlayer::SetServerTime(DateTime(2025, 3, 1));
    // Both rows take GroupID 7850201 from the Defaults and so share their stages. The first has a
    // start and an end around 1 March 2025; the second has no start and ends in 9999, which makes
    // it the always-open one.
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(<Defaults GroupID="7850201" NameID="EVENT_DUNGEON_7850201_NAME"/>
        <Row ID="7850201" StartDateTime="2024-12-01 00:00:00" EndDateTime="2025-12-31 23:59:59"/>
        <Row ID="7850299" EndDateTime="9999-12-31 23:59:59.9999999"/>)");
    Preferences().DeleteKey(CUIEventDungeonList::AlwaysEventKey());
    const auto list = Ui().GetUI<CUIEventDungeonList>();
    list->Open();
    Play({"wait CUIEventDungeonList/AlwaysSwitch/Shown"});
    // Reads Events() afresh on every call, since a tap on the switch changes what it holds.
    const auto ids = [&] {
        std::vector<int> shown;
        for (const auto& event : list->Events()) shown.push_back(event->ID);
        return shown;
    };
    // The comparison covers order as well: the dated event stands before the always-open one.
    EXPECT_EQ(ids(), (std::vector{7850201, 7850299}));

    // Nothing of the festival has been played: its first area is not open yet.
    const Handle<Node> card = list->GetNode()->FindByName("7850211");
    ASSERT_TRUE(card);
    // A card shows either its Closed part or its Dungeon part, and a closed area raises no red
    // dot.
    EXPECT_TRUE(card->FindByName("Closed")->IsActive());
    EXPECT_FALSE(card->FindByName("Dungeon")->IsActive());
    EXPECT_FALSE(card->FindByName("RedDot")->IsActive());

    Play({"tap CUIEventDungeonList/AlwaysSwitch/Shown", "wait CUIEventDungeonList/AlwaysSwitch/Hidden"});
    // Only 7850299 goes; the dated event stays whatever the switch says.
    EXPECT_EQ(ids(), (std::vector{7850201}));
    Preferences().DeleteKey(CUIEventDungeonList::AlwaysEventKey());
}

// Closing the window releases its list, so the next opening lists an event that began meanwhile; a card leads to its
// event and closes the list.
TEST_F(EventDungeonListTest, AReopenedListShowsAnEventBegunMeanwhileAndACardLeadsToItsEvent) {
    CPlayer::SetServerTime(DateTime(2025, 3, 1));
    const std::string festival = R"(<Defaults GroupID="7850201" NameID="EVENT_DUNGEON_7850201_NAME"
            TitleImage="T_EventDungeon_Lantern_Title" WorldMapImage="T_EventDungeon_Lantern_Map"/>
        <Row ID="7850201" StartDateTime="2024-12-01 00:00:00" EndDateTime="2025-12-31 23:59:59"/>)";
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, festival);
    // Opens the list with the switch already at hidden. Both events of this test have a start and
    // an end, so neither is taken away by it.
    Preferences().SetInt(CUIEventDungeonList::AlwaysEventKey(), 1);
    const auto list = Ui().GetUI<CUIEventDungeonList>();
    list->Open();
    Play({"wait CUIEventDungeonList/AlwaysSwitch/Hidden"});
    ASSERT_EQ(list->Events().size(), 1u);
    list->Close();
    Play({"gone CUIEventDungeonList"});
    EXPECT_TRUE(list->Events().empty());

    // The Defaults at the head of the festival string serve the appended row too, so 7850202 gets
    // the same group, name and images and adds only its dates.
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet,
             festival + R"(<Row ID="7850202" StartDateTime="2025-02-01 00:00:00" EndDateTime="2025-12-31 23:59:59"/>)");
    list->Open();
    Play({"wait CUIEventDungeonList/AlwaysSwitch/Hidden"});
    EXPECT_EQ(list->Events().size(), 2u);
    Play({"seconds 1", "shot event_dungeon_list.png"});

    // Cleared first, so that the value checked after the tap must come from the card.
    CPlayer::CurrentEventID = 0;
    Play({"tap CUIEventDungeonList/Events/7850211", "gone CUIEventDungeonList", "wait CUIEventDungeon"});
    // The card is named 7850211, but what the player is given is the ID of the event, 7850201.
    EXPECT_EQ(CPlayer::CurrentEventID, 7850201);
    Preferences().DeleteKey(CUIEventDungeonList::AlwaysEventKey());
}

// A star step of the festival's first area waits: with the always-open events hidden, the switch's red dot says that
// one of them has something to claim; the festival's own card, its area now open, shows its dot too.
TEST_F(EventDungeonListTest, TheHiddenAlwaysOpenEventsNoticeLightsTheSwitchsRedDot) {
    CPlayer::SetServerTime(DateTime(2025, 3, 1));
    LoadRows(TEMPLET_TYPE::EventDungeonTemplet, R"(<Defaults GroupID="7850201" NameID="EVENT_DUNGEON_7850201_NAME"/>
        <Row ID="7850201" StartDateTime="2024-12-01 00:00:00" EndDateTime="2025-12-31 23:59:59"/>
        <Row ID="7850299" EndDateTime="9999-12-31 23:59:59.9999999"/>)");
    // This one record, three missions done and one clear, reaches both events because they share a
    // group. It opens the area on the festival's card and gives the hidden event the notice that
    // lights the switch.
    CDungeonDataManager::Instance().SetDungeonData({.DungeonID = 78502111, .MissionClear = {1, 1, 1}, .ClearCount = 1});
    Preferences().SetInt(CUIEventDungeonList::AlwaysEventKey(), 1);
    const auto list = Ui().GetUI<CUIEventDungeonList>();
    list->Open();
    Play({"wait CUIEventDungeonList/AlwaysSwitch/Hidden", "wait CUIEventDungeonList/AlwaysSwitch/RedDot"});
    const Handle<Node> card = list->GetNode()->FindByName("7850211");
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->FindByName("Closed")->IsActive());
    EXPECT_TRUE(card->FindByName("RedDot")->IsActive());

    // The dot goes although nothing was claimed: it stands for events out of sight, and these are
    // now back in the list.
    Play({"tap CUIEventDungeonList/AlwaysSwitch/Hidden", "wait CUIEventDungeonList/AlwaysSwitch/Shown",
          "gone CUIEventDungeonList/AlwaysSwitch/RedDot"});
    Preferences().DeleteKey(CUIEventDungeonList::AlwaysEventKey());
    // Empties the dungeon records again, so the clear set above does not open areas in later
    // tests.
    CDungeonDataManager::Instance().Initialize({});
}

}  // namespace
