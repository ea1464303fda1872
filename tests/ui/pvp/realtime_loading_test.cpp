/*
 * Sets up a real-time match whose draft is over and checks what the loading screen, the popup for
 * an absent opponent and the matchmaking queue make of it. StartMatch fills the shared manager and
 * its match, Open shows the loading screen on that match, and Play scripts let time pass between
 * the checks. Events reach the screens through the manager's Notify, or directly through the
 * queue's HandleEvent. Manager and match outlive a single test, so the fixture releases the
 * manager when it is destroyed. The checks find nodes by path, so renaming a node in a screen
 * breaks them.
 */
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/pvp/realtime_records.h"
#include "engine/io/crypto.h"
#include "engine/log.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/text.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/icons.h"
#include "ui/framework/top_menu.h"
#include "ui/pvp/pvp_loading.h"
#include "ui/pvp/pvp_matching.h"
#include "ui/pvp/pvp_notice.h"
#include "ui/ui_test.h"

namespace {

// Each id serves as both user id and match user id, and is the base of the hero uids: side 31 gets
// 3100 to 3105 and side 32 gets 3206 to 3211, so no two heroes share one.
constexpr int64_t LoadingMe = 31;
constexpr int64_t LoadingRival = 32;

// Only the id and the league are set. The caller must store the result in something that lasts,
// because the enter data takes the row's address.
CPVPRealTimeScheduleTemplet LoadingLeague(PVP_REALTIME_LEAGUE_TYPE type) {
    CPVPRealTimeScheduleTemplet row;
    row.ID = 8209999;
    row.LeagueType = type;
    return row;
}

/// A live match whose draft is over: six heroes a side, four of them in battle, the second of them the ace, and each
/// side's last ban on the other side's fifth pick.
class RealtimeLoadingTest : public UITest {
protected:
    // Takes the first twelve playable heroes in table order, so no hero id is fixed here. A
    // shorter table leaves the list short, which StartMatch checks before it uses any index.
    RealtimeLoadingTest() {
        for (const auto& hero : CharacterTables::Instance().GetAllPlayerableCharacters()) {
            if (Heroes.size() == 12) break;
            Heroes.push_back(hero->ID);
        }
    }
    ~RealtimeLoadingTest() override { Manager().Release(); }

    static CPVPRealTimeManager& Manager() { return CPVPRealTimeManager::PRMInstance(); }
    static CPvpRealtimeMatch& Match() { return Manager().PvpRealtimeMatch(); }

    // Makes one player's record with the six heroes that start at index first. The name is stored
    // in Base64, while the screens are expected to show it plain. Both sides get tier 3 and 1280
    // points, so a difference between their cards comes from the rank, where 0 means placement.
    WSPvpMatchUserData Side(int64_t uid, size_t first, std::string name, int rank) const {
        WSPvpMatchUserData data;
        data.UserData.MatchUserUID = uid;
        data.UserData.UserUID = uid;
        data.UserData.HeroName = Crypto::ToBase64(name);
        data.UserData.RankDataMaster = {.Rank = rank, .Tier = 3, .TierPoint = 1280, .Win = 20, .Lose = 20};
        for (size_t i = first; i < first + 6; ++i)
            data.CharList.push_back({.CharUID = int64_t(uid * 100 + i),
                                     .CharID = Heroes.at(i),
                                     .TransStar = 3,
                                     .First = 1,
                                     .Second = 1,
                                     .Ultimate = 1,
                                     .ChainPassive = 1});
        return data;
    }

    // The order matters: the enter data and the player's own id are set first, then the match is
    // started, and only then are there two sides to fill. The rival's record is passed first, yet
    // TEAM_TYPE::USER has to come out as the player's side.
    void StartMatch(PVP_REALTIME_LEAGUE_TYPE league, MATCH_TYPE type = MATCH_TYPE::NORMAL) {
        ASSERT_GE(Heroes.size(), 12u);
        // Assigned to the member, not to a local, since the manager is handed a pointer to it on
        // the next line.
        Schedule = LoadingLeague(league);
        Manager().SetPvpRealtimeEnterData({.m_MatchType = type, .m_RealTimeScheduleTemplet = &Schedule});
        Manager().MyMatchUserUID = LoadingMe;
        // The id 700 is what the room exit test later reads back, and expects to turn to 0.
        Match().SetMatch(700);
        const WSPvpMatchUserData mine = Side(LoadingMe, 0, "Rin", 4);
        const WSPvpMatchUserData theirs = Side(LoadingRival, 6, "Oska", 0);  // still in placement
        ASSERT_TRUE(Match().StartMatch({theirs.UserData, mine.UserData}));
        const auto me = Match().GetMatchInfo(TEAM_TYPE::USER);
        const auto rival = Match().GetMatchInfo(TEAM_TYPE::ENEMY);
        me->SetMatchData(mine);
        rival->SetMatchData(theirs);
        // The first four picks of each side fight. The ace set below is at index 1 of them, so the
        // screen's Hero2 must carry the mark.
        me->SetBattleCharacterList({Heroes[0], Heroes[1], Heroes[2], Heroes[3]});
        rival->SetBattleCharacterList({Heroes[6], Heroes[7], Heroes[8], Heroes[9]});
        me->m_nLeaderCharacterID = Heroes[1];
        rival->m_nLeaderCharacterID = Heroes[7];
        // The free ban first, then the last one.
        me->AddBanCharacter({Heroes[11], Heroes[10]});
        // Index 4 is the player's fifth pick, just as index 10 (6 + 4) is the rival's. The battle
        // lists stop at indices 3 and 9, so no banned hero is also in battle.
        rival->AddBanCharacter({Heroes[5], Heroes[4]});
    }

    // Takes a single step after opening, so the screen exists but its entry has hardly begun.
    // Tests that need the cards must let time pass themselves.
    Handle<CUIPvpLoading> Open() {
        const Handle<CUIPvpLoading> screen = Ui().GetUI<CUIPvpLoading>();
        screen->Open(Match());
        Step();
        return screen;
    }

    // Looks once, at this moment, without waiting as a script's "wait" does.
    static bool Shown(std::string_view path) { return Node::FindAnywhere(path) != nullptr; }

    // Indices 0 to 5 are the player's picks and 6 to 11 the rival's.
    std::vector<int> Heroes;
    CPVPRealTimeScheduleTemplet Schedule;
};

}  // namespace

// Follows the entry in three stages: only the title at first, the cards and then the slider after
// about a second, and the end of the entry more than a second later.
TEST_F(RealtimeLoadingTest, TheCardsComeInTheirTimeAndTheSceneWaitsForTheWholeEntry) {
    StartMatch(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
    const Handle<CUIPvpLoading> screen = Open();
    EXPECT_TRUE(Shown("CUIPvpLoading/MasterTitle"));
    EXPECT_FALSE(Shown("CUIPvpLoading/TacticsTitle"));
    EXPECT_FALSE(Shown("CUIPvpLoading/Mine/Card"));
    EXPECT_FALSE(Shown("CUIPvpLoading/LoadingSlider"));

    // The rival's record holds 1280 points too, but its rank 0 makes the card show "-".
    Play({"seconds 1.1", "expect CUIPvpLoading/Mine/Name Rin", "expect CUIPvpLoading/Theirs/Name Oska",
          "expect CUIPvpLoading/Mine/Points 1280", "expect CUIPvpLoading/Theirs/Points -", "wait LoadingSlider"});
    // The tier that the server gives shows, whatever band the points would fall in; placement shows no tier.
    const auto tierOf = [](std::string_view card) {
        // An image without a sprite gives an empty name, so the comparison fails with a readable
        // message instead of following a null sprite.
        const auto image = Node::FindAnywhere(Format("CUIPvpLoading/{0}/Tier", card))->GetComponent<Image>();
        return image->GetSprite() ? image->GetSprite()->Name() : "";
    };
    EXPECT_EQ(tierOf("Mine"), "icon_pvp_tier_3");
    EXPECT_EQ(tierOf("Theirs"), CUtilUI::UnrankedIconName);
    // A loading that is already done still waits for the entry to end.
    EXPECT_FALSE(screen->DirectingEnd());
    Play({"seconds 1.2"});
    EXPECT_TRUE(screen->DirectingEnd());
}

// Hero1 to Hero4 follow the order of the battle list and Hero6 is the ban slot. Hero1 is neither
// ace nor banned, which shows that the marks are not simply on every slot.
TEST_F(RealtimeLoadingTest, EachCardMarksItsAceAndShowsThePickThatTheOtherSidesLastBanTook) {
    StartMatch(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
    Open();
    Play({"seconds 1.1"});
    for (const char* card : {"Mine", "Theirs"}) {
        const std::string root = Format("CUIPvpLoading/{0}/", card);
        // Four in battle, an empty fifth place, and the ban slot last.
        for (int n = 1; n <= 4; ++n) EXPECT_TRUE(Shown(Format("{0}Hero{1}", root, n))) << root << n;
        EXPECT_FALSE(Shown(root + "Hero5"));
        EXPECT_TRUE(Shown(root + "Hero2/Ace"));
        EXPECT_FALSE(Shown(root + "Hero1/Ace"));
        EXPECT_FALSE(Shown(root + "Hero1/Banned"));
        EXPECT_TRUE(Shown(root + "Hero6/Banned"));
        EXPECT_FALSE(Shown(root + "Hero6/Ace"));
    }
    // Each shows the large bust of the match's own face icons, with the level written after "Lv.".
    const auto first = Match().GetMatchInfo(TEAM_TYPE::USER)->GetBattleCharacters().at(0);
    Play({Format("expect CUIPvpLoading/Mine/Hero1/Level Lv.{0}", int(first->Level()))});
    const Handle<Node> face = Node::FindAnywhere("CUIPvpLoading/Mine/Hero1/Face");
    // These must stop the test on failure, since the lines after them use the node and its child.
    ASSERT_TRUE(face);
    ASSERT_EQ(face->ChildCount(), 1);
    const Handle<CUIFaceIcon> icon = face->Child(0)->GetComponent<CUIFaceIcon>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->m_strLoadedIcon, Format("FI_{0}", first->ID()));
}

// The second half starts another match on the same manager, so the first screen is closed before
// it.
TEST_F(RealtimeLoadingTest, TheTacticsLeagueShowsNoBanAndAFriendlyMatchItsOwnTitle) {
    StartMatch(PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE);
    Open();
    Play({"seconds 1.1", "expect CUIPvpLoading/Desc \"" + GetML("SYS_LOADING_REALTIME_ARENA_02") + "\""});
    EXPECT_TRUE(Shown("CUIPvpLoading/TacticsTitle"));
    EXPECT_TRUE(Shown("CUIPvpLoading/Mine/Hero4"));
    // StartMatch gives both sides bans in this league too, so the missing slot is the league's
    // doing and not a lack of data.
    EXPECT_FALSE(Shown("CUIPvpLoading/Mine/Hero6"));
    EXPECT_FALSE(Shown("CUIPvpLoading/Theirs/Hero6"));
    Ui().GetUI<CUIPvpLoading>()->Close();

    // The league is still the master league here: the friendly match type must win over it when
    // the title is chosen.
    StartMatch(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE, MATCH_TYPE::FRIENDLY);
    Open();
    EXPECT_TRUE(Shown("CUIPvpLoading/FriendTitle"));
    EXPECT_FALSE(Shown("CUIPvpLoading/MasterTitle"));
}

// The popup is opened three times by a notice with true, the second time while it is already up.
// It goes once by the result of the match and once by a notice with false.
TEST_F(RealtimeLoadingTest, TheOpponentsAbsenceIsCountedAndOnlyTheMatchEndsIt) {
    StartMatch(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
    Open();
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_WAIT_OPPONENT, {true});
    // The extra 0.05 s puts the check just past the second full second, so the clock reads 2 and
    // not 1.
    Play({"wait CUIPvpRealtimeNoticePopup/Time", "expect CUIPvpRealtimeNoticePopup/Time \"00 : 00\"", "seconds 2.05",
          "expect CUIPvpRealtimeNoticePopup/Time \"00 : 02\"", "back", "seconds 0.5"});
    // A second notice keeps the one popup; the back key left it open, and so does the loading screen.
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_WAIT_OPPONENT, {true});
    Play({"wait CUIPvpRealtimeNoticePopup", "wait CUIPvpLoading/MasterTitle"});
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_NOTI_RESULT);
    Play({"gone CUIPvpRealtimeNoticePopup"});

    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_WAIT_OPPONENT, {true});
    Play({"wait CUIPvpRealtimeNoticePopup"});
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_WAIT_OPPONENT, {false});
    Play({"gone CUIPvpRealtimeNoticePopup"});
}

// Two different exit events arrive one after the other, and only the first may produce a message.
TEST_F(RealtimeLoadingTest, ALostRoomIsToldOnceAndEndsTheMatch) {
    StartMatch(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
    Open();
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_WAIT_OPPONENT, {true});
    Play({"wait CUIPvpRealtimeNoticePopup"});
    // An onlooker of the room leaving changes nothing.
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_NOTI_ROOM_EXIT, {int64_t(77)});
    // Half a second goes by first, so a popup wrongly closed by uid 77, which is neither player,
    // would be gone by now.
    Play({"seconds 0.5", "wait CUIPvpRealtimeNoticePopup"});
    EXPECT_EQ(Match().MatchUID, 700);
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_ROOM_EXIT);
    CPVPRealTimeManager::Notify(IEventType::PVP_REAL_TIME_NOTI_ROOM_EXIT);
    Play({"expect CUIMessageBox \"" + GetML("SYS_DISCONNECTED_SERVER") + "\"", "gone CUIPvpRealtimeNoticePopup"});
    EXPECT_EQ(Match().MatchUID, 0);
    // Gives a second box time to appear; index 1 is the second one, counted from 0.
    Step(5);
    EXPECT_FALSE(Node::FindAnywhere("CUIMessageBox[1]")) << "the second exit is told again";
}

// The queue registers two to four seconds after it opens and every ten seconds after that, and at its time limit, not
// before, it says so and stops, without an unregistration since no registration was taken.
TEST_F(RealtimeLoadingTest, TheQueueRegistersEveryTenSecondsAndGivesUpAtItsLimit) {
    Schedule = LoadingLeague(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
    // No match is started here: the queue needs only the entry's type and schedule.
    Manager().SetPvpRealtimeEnterData({.m_MatchType = MATCH_TYPE::NORMAL, .m_RealTimeScheduleTemplet = &Schedule});
    const int limit = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::REALTIME_ARENA_MATCH_TIME_UP_SEC);
    // The waiting times below are worked out for a limit of 60 seconds, so another value stops the
    // test here.
    ASSERT_EQ(limit, 60);
    std::vector<double> registered;
    int unregistered = 0;
    // Requests are counted by their log lines. The two counters are declared before the sink
    // because it refers to them and must be destroyed first.
    const LogSink sink([&](LogLevel, std::string_view line) {
        if (line.find("Request : [PVP_REGISTER_MATCH_WAIT]") != std::string_view::npos)
            registered.push_back(Time::RealNow());
        if (line.find("Request : [PVP_UNREGISTER_MATCH_WAIT]") != std::string_view::npos) ++unregistered;
    });
    const Handle<CUIPvpMatching> queue = Ui().GetUI<CUIPvpMatching>();
    queue->Open();
    const double opened = Time::RealNow();
    // With a first request at 2 to 4 s, the next come at 12 to 14 and 22 to 24 s, which makes
    // three; a fourth is not due before 32 s.
    Play({"wait CUIPvpMatching/MatchStop", "seconds 24"});
    ASSERT_EQ(registered.size(), 3u);
    EXPECT_GE(registered[0] - opened, 1.95);
    EXPECT_LE(registered[0] - opened, 4.05);
    EXPECT_NEAR(registered[1] - registered[0], 10, 0.15);
    EXPECT_NEAR(registered[2] - registered[1], 10, 0.15);

    // About 57 s have now passed. The sixth request came at 52 to 54 s, and a seventh would be due
    // at 62 s at the earliest, after the limit.
    Play({"seconds 33"});
    EXPECT_EQ(registered.size(), 6u);
    EXPECT_FALSE(Node::FindAnywhere("CUIMessageBox")) << "the limit is not yet reached";
    Play({"expect CUIMessageBox \"" + GetML("SYS_REALTIME_ARENA_MATCH_TIME_OUT") + "\""});
    EXPECT_GE(Time::RealNow() - opened, 60);
    // Longer than the ten-second interval, so a search still running would register a seventh
    // time.
    Play({"seconds 15"});
    EXPECT_EQ(registered.size(), 6u) << "the search is over";
    EXPECT_EQ(unregistered, 0);
    queue->CloseUI();
}

// A catch told twice shows the opponent, and from then on neither the stop nor the back key leaves the queue. The top
// bar that the league's window left is hidden while the queue is open, and comes back with its buttons.
TEST_F(RealtimeLoadingTest, TheQueueShowsACaughtOpponentOnceAndThenCannotBeLeft) {
    // The match is filled beforehand because the caught opponent's card is expected to show the
    // rival's name from it.
    StartMatch(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE);
    Ui().OpenTopMenu({TOPMENU_MASKTYPE::TT_BACK, TOPMENU_MASKTYPE::TT_TITLE}, TOP_COLOR_TYPE::DARKNESS, "League");
    const Handle<CUITopMenu> topBar = Ui().m_UITopMenu;
    ASSERT_TRUE(topBar);
    const Handle<CUIPvpMatching> queue = Ui().GetUI<CUIPvpMatching>();
    queue->Open();
    // The wait is told in the game's minutes-and-seconds form.
    Play({"wait CUIPvpMatching/MatchStop", "gone CUIPvpMatching/Right", "expect CUIPvpMatching/Time \"00 : 00\""});
    EXPECT_TRUE(topBar->IsHideUI);
    queue->HandleEvent(IEventType::PVP_REAL_TIME_NOTI_CATCHED, {});
    queue->HandleEvent(IEventType::PVP_REAL_TIME_NOTI_CATCHED, {});
    Play({"wait CUIPvpMatching/Matched", "expect CUIPvpMatching/Right/Name Oska", "gone CUIPvpMatching/MatchStop"});
    // Called directly, since the stop button is already gone and could not be tapped.
    queue->OnClickMatchStop();
    Play({"back", "seconds 0.5", "wait CUIPvpMatching/Matched"});
    queue->CloseUI();
    EXPECT_FALSE(topBar->IsHideUI);
    EXPECT_TRUE(topBar->IsEnableFlag(TOPMENU_MASKTYPE::TT_BACK)) << "the queue leaves the bar's buttons as they were";
}
