/*
 * Drives the adventure page as a player would, by scripted taps and waits, and checks the windows,
 * captions, locks and red dots that follow. The fixture enters the lobby and moves to the page; a
 * test then changes player data, tables, preferences or the server clock and opens the page or one
 * of its buttons so that the change is taken up. Much of that state is global to the process, so
 * whatever could disturb a later test is put back at the end. The order matters: data goes in
 * before the page, card or button that shows it is opened.
 */
#include "ui/adventure/adventure_page.h"

#include "base/format.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "engine/pending.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "player/contents/world_boss.h"
#include "player/mailbox.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/adventure/event_dungeon_list.h"
#include "ui/adventure/event_reward_popup.h"
#include "ui/adventure/pve_hub.h"
#include "ui/adventure/story_enter.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/time_texts.h"
#include "ui/dungeons/challenge_sweep_popup.h"
#include "ui/lobby/lobby.h"
#include "ui/lobby/lobby_ui_test.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// The mailbox is reached through a static call and outlives the fixture, so it is released on both
// sides of a test: neither leftovers from before nor mail gathered here can show up elsewhere. The
// current scene is reset for the same reason, as a tap on the page may lead out of the lobby.
struct AdventurePageTest : LobbyUITest {
    AdventurePageTest() { CPlayer::Mailbox().Release(); }
    ~AdventurePageTest() override {
        CPlayer::Mailbox().Release();
        CSceneManager::Instance().CurrentScene = SCENE_TYPE::LOBBY;
    }

    // Enters the lobby first, so the lobby always lies beneath the page in the window steps. A
    // test may call this more than once to have the page opened again on changed data.
    Handle<CUIAdventurePage> OpenPage() {
        EnterLobby();
        CUIManager::MoveWindow(MENU_STATE::ADVENTURE_PAGE);
        // The buttons of contents that opened since the last visit first show their unlocking.
        Play({"wait CUIAdventurePage/Page", "seconds 5"});
        return Ui().GetUI<CUIAdventurePage>();
    }

    // Looks the page up afresh on every call, so the page has to be open and the named node must
    // carry a Text.
    static std::string TextOf(const std::string& name) {
        return Ui().GetUI<CUIAdventurePage>()->GetNode()->FindByName(name)->GetComponent<Text>()->GetText();
    }

    // Stays declared above Listening, whose callback writes into it: members are destroyed in
    // reverse order, so the subscription goes before the string does.
    std::string Notices;
    Subscription Listening = PendingNotice().Subscribe([this](std::string_view what) { Notices += what; });
};

TEST_F(AdventurePageTest, TheMenuOpensThePageOverTheLobbyAndBackLeavesIt) {
    OpenPage();
    Play({"shot adventure_page.png"});
    EXPECT_TRUE(Ui().IsOpen<CUIAdventurePage>());
    // ElementsAre fixes both the number and the order of the windows, lowest first, so a stray
    // extra window fails the test as well.
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIAdventurePage"));
    Ui().Back();
    Play({"wait CUILobby/AdventureButton", "gone CUIAdventurePage"});
}

TEST_F(AdventurePageTest, BackFromThePveHubLeadsToThePage) {
    OpenPage();
    Play({"tap CUIAdventurePage/PveButton/Press", "wait CUIPVE/Cards", "seconds 1"});
    // Three steps deep, a single Back must take off the hub alone; the shorter list checked below
    // shows that the page was not closed along with it.
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIAdventurePage", "CUIPVE"));
    Ui().Back();
    Play({"wait CUIAdventurePage/Page", "seconds 1"});
    EXPECT_FALSE(Ui().IsOpen<CUIPVE>());
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIAdventurePage"));
}

TEST_F(AdventurePageTest, WithoutASeasonTheWorldBossShowsItsLockAndSaysSo) {
    OpenPage();
    // No season is set up here; the test rests on the state that the fixture starts with. The lock
    // is checked twice, by its caption and by the message box that a tap on it brings up.
    Play({"expect CUIAdventurePage/WorldBoss/Lock " + GetML("SYS_WORLD_BOSS_NO_SEASON"),
          "tap CUIAdventurePage/WorldBoss/SeasonLock", "wait CUIMessageBox"});
    EXPECT_FALSE(Ui().GetUI<CUIAdventurePage>()->GetNode()->FindByName("TimeRoot")->IsActiveInTree());
}

TEST_F(AdventurePageTest, TheLicenceCaptionAsksForMissionsUntilTheWeekIsDone) {
    OpenPage();
    // The fixture starts with the week's missions not done, so this is the caption that asks for
    // them.
    EXPECT_EQ(TextOf("LicenseText"), GetML("SYS_MONAD_GATE_ADVENTURE_PAGE_DESC"));
}

TEST_F(AdventurePageTest, TheTotalSweepOpensTheSweepPopupOnceADayRedDotAndThePageStaysUsable) {
    OpenPage();
    // The page is already open with its red dot drawn, so three steps are needed in this order:
    // the stored count goes back to zero, the red dot state is worked out from it, and the page
    // draws that state.
    Preferences().SetInt(CUIChallengeSweapPopup::OpenCountKey(), 0);
    CUIChallengeSweapPopup::RefreshChallengeSweepRedDot();
    Ui().GetUI<CUIAdventurePage>()->UpdateSweepRedDot();
    Play({"wait CUIAdventurePage/SweepRedDot", "tap CUIAdventurePage/Sweep", "wait CUIChallengeSweapPopup/AssetPage"});
    // Still empty, so nothing was reported through PendingNotice while the popup opened.
    EXPECT_EQ(Notices, "");
    Play(
        {"gone CUIAdventurePage/SweepRedDot", "tap CUIChallengeSweapPopup/CloseButton", "gone CUIChallengeSweapPopup"});
    EXPECT_TRUE(CanReach("CUIAdventurePage/PveButton/Press")) << "nothing stays locked";
}

TEST_F(AdventurePageTest, TheStoryCardOpensBothStoryLinesOverThePage) {
    OpenPage();
    // The origin side dissolves its lock and says so before the back key reaches the window.
    Play({"tap CUIAdventurePage/StoryButton", "wait CUIStoryEnter/MainStory", "seconds 8"});
    EXPECT_THAT(Ui().OpenedWindowSteps(), ElementsAre("CUILobby", "CUIAdventurePage", "CUIStoryEnter"));
    Play({"back", "wait CUIAdventurePage/StoryButton", "gone CUIStoryEnter"});
}

TEST_F(AdventurePageTest, OnlyTheFourFarmingTypesShowAndTheChoiceFallsOnAShownOne) {
    OpenPage();
    Play({"tap CUIAdventurePage/Sweep", "wait CUIChallengeSweapPopup/AssetPage"});
    const Handle<Node> popup = Ui().GetUI<CUIChallengeSweapPopup>()->GetNode();
    const auto toggle = [&](const char* name) { return popup->FindByName(name)->GetComponent<CUIToggle>(); };
    // A template whose first and last toggles name no farming type; the stored choice is one of them.
    toggle("Farming1")->m_nIndex = 0;
    // Farming2 and Farming3 keep the indices from the template, so these two are left to be shown.
    toggle("Farming4")->m_nIndex = 5;
    Preferences().SetString("SWEEP_DUNGEON_FARMING_MODE", "DFT_NONE");
    const Handle<CUISweepAssetDungeon> page = popup->FindByName("AssetPage")->GetComponent<CUISweepAssetDungeon>();
    // The popup opened this page before the indices and the preference were changed. Releasing and
    // opening it again makes it choose its toggles anew; without that the checks would look at the
    // earlier choice.
    page->Release();
    page->Open();
    EXPECT_FALSE(toggle("Farming1")->GetNode()->IsActive());
    EXPECT_FALSE(toggle("Farming4")->GetNode()->IsActive());
    EXPECT_TRUE(toggle("Farming2")->GetNode()->IsActive());
    EXPECT_TRUE(toggle("Farming3")->GetNode()->IsActive());
    // The stored choice belongs to a toggle that is now hidden, so the page has to fall back to
    // the first one shown instead of leaving nothing chosen.
    EXPECT_TRUE(toggle("Farming2")->IsOn()) << "the first shown type is chosen";
}

// A side story whose every dungeon is won but whose stars fall short is not all clear: its card keeps the reward
// closed, and the progress is the stars' share truncated to a whole per cent.
TEST_F(AdventurePageTest, ASideStoryCardCountsItsStarsAndOnlyAllStarsCountAsAllClear) {
    OpenPage();
    auto& dungeons = CDungeonDataManager::Instance();
    // The records give 2 + 2 + 0 stars, and 7990013 has no stars to win, so the share is 4 of 6:
    // 66.67 per cent, cut to 66. If 7990013 counted for three more, the card would show 44. The
    // records go in before the tap that brings up the cards.
    dungeons.SetDungeonData(WSDungeonData{.DungeonID = 7990011, .MissionClear = {1, 1, 0}, .ClearCount = 1});
    dungeons.SetDungeonData(WSDungeonData{.DungeonID = 7990012, .MissionClear = {1, 0, 1}, .ClearCount = 1});
    dungeons.SetDungeonData(WSDungeonData{.DungeonID = 7990013, .ClearCount = 1});
    Play({"tap CUIAdventurePage/SideStoryButton", "wait CUIAdventurePage/SideStoryCards/SideStory_7990001", "seconds 1",
          "expect CUIAdventurePage/SideStoryCards/SideStory_7990001/ProgressValue 66%"});
    // Asserted before use, because the next line reads through the handle.
    const auto show = Node::FindAnywhere("CUIAdventurePage/SideStoryCards/SideStory_7990001/ShowReward/Press");
    ASSERT_TRUE(show);
    EXPECT_FALSE(show->GetComponent<CUIButton>()->Interactable());
}

}  // namespace

TEST_F(AdventurePageTest, TheRuinIslandEntryFollowsTheServersLockBeforeItsOwn) {
    OpenPage();
    const auto entry = Ui().GetUI<CUIAdventurePage>()
                           ->GetNode()
                           ->FindByName("RuinIslandButton")
                           ->GetComponent<CUIAdventurePageRuinIsland>();
    // The lock runs from a day before the current server time to a day after it, so it is in force
    // whenever the test runs. Opening the entry again makes it read the new list.
    const auto lockIsland = [&](SEVER_CONTENT_LOCK_CONDITION_TYPE condition) {
        const DateTime now = CPlayer::ServerTime_RealTime();
        CNoticeManager::Instance()->SetContentLockDatas(std::vector<WSContentLockData>{
            {int(CONTENT_LOCK_TYPE::PVE_EXPLORATION), 0, now.AddDays(-1).ToString("yyyy-MM-dd HH:mm:ss"),
             now.AddDays(1).ToString("yyyy-MM-dd HH:mm:ss"), int(condition)}});
        entry->Open();
    };
    lockIsland(SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide);
    Play({"gone CUIAdventurePage/RuinIslandButton"});

    // Unlike Hide, Lock keeps the button on the page: it shows the lock without red dot or info,
    // and a tap answers with a toast while the page stays open.
    lockIsland(SEVER_CONTENT_LOCK_CONDITION_TYPE::Lock);
    Play({"wait CUIAdventurePage/RuinIslandButton/Lock", "gone CUIAdventurePage/RuinIslandButton/RedDot",
          "gone CUIAdventurePage/RuinIslandButton/Info", "tap CUIAdventurePage/RuinIslandButton/Press",
          "expect CUIMessageBox/Toast \"" + GetML("MATCH_ERROR_MESSAGE_1222") + "\""});
    EXPECT_TRUE(Ui().IsOpen<CUIAdventurePage>());
    // The notice manager is a singleton, so the lock would otherwise hold for later tests too.
    CNoticeManager::Instance()->SetContentLockDatas(std::vector<WSContentLockData>{});
}

// The event button says that no event dungeon is on, without a countdown; offers the list when several are on; and
// leads straight to the one on.
TEST_F(AdventurePageTest, TheEventButtonSaysWhenNoneIsOnOffersTheListOfSeveralAndGoesToTheOneOn) {
    // Read before the clock is first moved, so that the last line can set it back.
    const DateTime before = CPlayer::ServerTime_RealTime();
    // The winter festival, ended or on, and beside it an event on its stages that is always open.
    const auto open = [&](const std::string& end, bool always) {
        // Defaults fills in what a row leaves out, so both rows share GroupID 7850201 and with it
        // the stages. Only the first row takes its end from the caller; the second has an end that
        // never comes.
        LoadRows(
            TEMPLET_TYPE::EventDungeonTemplet,
            R"(<Defaults GroupID="7850201" NameID="EVENT_DUNGEON_7850201_NAME" TitleImage="T_EventDungeon_Lantern_Title"
                 WorldMapImage="T_EventDungeon_Lantern_Map"/>
            <Row ID="7850201" StartDateTime="2024-12-01 00:00:00" EndDateTime=")" +
                end + "\"/>" + (always ? R"(<Row ID="7850299" EndDateTime="9999-12-31 23:59:59.9999999"/>)" : ""));
        // With the clock at 2025-01-10, an end of 2025-01-01 is past and one of 2025-12-31 still
        // ahead. CurrentEventID goes back to 0 so that a later value can only come from this
        // round. Both are set before OpenPage, which shows the button by them.
        CPlayer::SetServerTime(DateTime(2025, 1, 10));
        CPlayer::CurrentEventID = 0;
        // The bosses' opening announcements are not due.
        for (const auto mode : {DUNGEON_MODE::DM_WORLD_BOSS, DUNGEON_MODE::DM_EVENT_CHALLENGE})
            Preferences().SetString(CUIEventRewardPopup::PrefKey(mode), "9999-12-31 00:00:00");
        OpenPage();
        return Ui()
            .GetUI<CUIAdventurePage>()
            ->GetNode()
            ->FindByName("EventButton")
            ->GetComponent<CUIAdventurePageEventBtn>();
    };

    EXPECT_EQ(open("2025-01-01 00:00:00", false)->EventID(), 0);
    Play({"gone CUIAdventurePage/EventButton/TimeRow", "tap CUIAdventurePage/EventButton/Press",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_ADVENTUREPAGE_EVENT_ERROR") + "\"", "seconds 2.5"});
    EXPECT_TRUE(Ui().IsOpen<CUIAdventurePage>());

    // Two events are on now, so the tap may not choose by itself: CurrentEventID has to stay 0
    // while the list is open.
    open("2025-12-31 23:59:59", true);
    Play({"wait CUIAdventurePage/EventButton/TimeRow", "tap CUIAdventurePage/EventButton/Press",
          "wait CUIEventDungeonList"});
    EXPECT_EQ(CPlayer::CurrentEventID, 0) << "the list chooses";
    Ui().GetUI<CUIEventDungeonList>()->Close();
    Play({"gone CUIEventDungeonList"});

    // This round loads the first row alone, so the event of the round before must no longer count,
    // and the tap sets CurrentEventID without going through the list.
    EXPECT_EQ(open("2025-12-31 23:59:59", false)->EventID(), 7850201);
    Play({"tap CUIAdventurePage/EventButton/Press", "seconds 0.5"});
    EXPECT_EQ(CPlayer::CurrentEventID, 7850201);
    EXPECT_FALSE(Ui().IsOpen<CUIEventDungeonList>());
    CPlayer::SetServerTime(before);
}

// With the world boss in battle and the joint challenge on, both announcements are due: the world boss's comes first,
// and the joint challenge's only once it has been closed.
TEST_F(AdventurePageTest, TheJointChallengesAnnouncementWaitsForTheWorldBosssToClose) {
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2025, 1, 20));
    // Dropped together with the change of date, here and at the end, so that no boss found for one
    // date is carried over to another.
    CPlayer::WorldBoss().m_CurrentWorldBossTemplet = nullptr;
    const auto key = [](DUNGEON_MODE mode) { return Preferences().GetString(CUIEventRewardPopup::PrefKey(mode), ""); };
    // Without a stored date both announcements are due; the other tests store a date far ahead to
    // keep them away.
    for (const auto mode : {DUNGEON_MODE::DM_WORLD_BOSS, DUNGEON_MODE::DM_EVENT_CHALLENGE})
        Preferences().DeleteKey(CUIEventRewardPopup::PrefKey(mode));
    EnterLobby();
    // Makes the same two calls as OpenPage but leaves out its five seconds, since here the popup
    // over the page is what the script waits for.
    CUIManager::MoveWindow(MENU_STATE::ADVENTURE_PAGE);
    Play({"wait CUIAdventurePage/Page", "wait CUIEventRewardPopup/Later", "seconds 1", "tap CUIEventRewardPopup/Later",
          "gone CUIEventRewardPopup"});
    EXPECT_NE(key(DUNGEON_MODE::DM_WORLD_BOSS), "");
    // Has to be read before the next Play, which waits for the second popup: at this point only
    // the first announcement may have left its mark.
    EXPECT_EQ(key(DUNGEON_MODE::DM_EVENT_CHALLENGE), "") << "one announcement at a time";
    Play({"wait CUIEventRewardPopup/Later", "seconds 1", "tap CUIEventRewardPopup/Later", "gone CUIEventRewardPopup"});
    EXPECT_NE(key(DUNGEON_MODE::DM_EVENT_CHALLENGE), "");
    CPlayer::WorldBoss().m_CurrentWorldBossTemplet = nullptr;
    CPlayer::SetServerTime(before);
}

// The event boss button counts down to the end of the boss that is on; once none is on it shows its lock and says so.
TEST_F(AdventurePageTest, TheEventBossButtonCountsDownWhileABossIsOnAndSaysWhenNoneIs) {
    const DateTime before = CPlayer::ServerTime_RealTime();
    const auto boss = EventDungeonTables::Instance().GetEventBossDungeonTemplet(9130001);
    ASSERT_TRUE(boss);
    const DateTime during = DateTime(2025, 1, 10);
    // The end is exclusive. If the table row moves away from this date, the test stops here
    // instead of failing later on a caption.
    ASSERT_TRUE(boss->StartDateTime <= during && during < boss->EndDateTime);
    CPlayer::SetServerTime(during);
    for (const auto mode : {DUNGEON_MODE::DM_WORLD_BOSS, DUNGEON_MODE::DM_EVENT_CHALLENGE})
        Preferences().SetString(CUIEventRewardPopup::PrefKey(mode), "9999-12-31 00:00:00");
    OpenPage();
    // A content that is not yet unlocked could show a lock of its own, so this makes sure that the
    // lock checked below speaks only of the boss.
    ASSERT_TRUE(CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::EVENT_BOSS_CHALLENGE));
    const auto button = Ui().GetUI<CUIAdventurePage>()
                            ->GetNode()
                            ->FindByName("EventBossButton")
                            ->GetComponent<CUIAdventurePageEventBossBtn>();
    Play({"wait CUIAdventurePage/EventBossButton/Info", "gone CUIAdventurePage/EventBossButton/Lock",
          "expect CUIAdventurePage/EventBossButton/Time \"" +
              Format(GetML("SYS_WORLD_BOSS_PROCEED_DATE"),
                     CUtilUI::GetRemainTimeText(boss->EndDateTime - CPlayer::ServerTime_RealTime())) +
              "\""});

    // One second past the end no boss is on any more. Moving the clock is followed by opening the
    // button again, so that it takes up the new time.
    CPlayer::SetServerTime(boss->EndDateTime.AddSeconds(1));
    button->Open();
    Play({"wait CUIAdventurePage/EventBossButton/Lock", "gone CUIAdventurePage/EventBossButton/Info",
          "tap CUIAdventurePage/EventBossButton/Press",
          "expect CUIMessageBox/Toast \"" + GetML("SYS_ADVENTUREPAGE_EVENT_CHALLENGE_ERROR") + "\"", "seconds 2.5"});
    EXPECT_TRUE(Ui().IsOpen<CUIAdventurePage>());
    CPlayer::SetServerTime(before);
}
