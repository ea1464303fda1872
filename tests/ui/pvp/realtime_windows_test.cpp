/*
 * Drives the realtime PvP windows, popups and rows through a UI test fixture and checks what their
 * named nodes show. Tests that depend on the league, the match or the player's record first fill
 * the shared CPVPRealTimeManager, then create the piece of UI, hand it data and read its texts,
 * active flags and components. Result window tests need a fixed order: enter data and the player's
 * uid, a started match holding the state before it, the user list holding the state after it, and
 * only then Open. The manager is a singleton, so whatever a test puts there stays until the
 * fixture releases it.
 */
#include "data/characters/character_tables.h"
#include "data/pvp/realtime_records.h"
#include "engine/scene/node.h"
#include "engine/template/template.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/realtime/messages/battle_server_records.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "ui/controls/character_pictures.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_root.h"
#include "ui/pvp/pvp_legend.h"
#include "ui/pvp/pvp_realtime_ranking.h"
#include "ui/pvp/pvp_realtime_record.h"
#include "ui/pvp/pvp_realtime_result.h"
#include "ui/pvp/pvp_tactics_presets.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/ui_test.h"

namespace {

class RealtimeWindowsTest : public UITest {
protected:
    // Runs even when an ASSERT leaves the test body early, so a failed test does not hand its
    // enter data, match or bans on to the next one.
    ~RealtimeWindowsTest() override { CPVPRealTimeManager::PRMInstance().Release(); }
};

// Builds a player with a master league record only, so it goes with a MASTER_LEAGUE schedule. The
// 20 wins and 20 losses make 40 matches, well past the 5 placement matches, which keeps placement
// out of the tests that don't ask for it.
WSPvpMatchUserData Ranked(int64_t uid, int tier, int points) {
    WSPvpMatchUserData user;
    // Both ids get the same value, so a record can be matched with MyMatchUserUID by its match uid
    // as well as by its user uid.
    user.UserData.MatchUserUID = user.UserData.UserUID = uid;
    user.UserData.RankDataMaster = {.Rank = 3, .Tier = tier, .TierPoint = points, .Win = 20, .Lose = 20};
    return user;
}

}  // namespace

// A ranking row's face comes from the pool and goes back to it when the row is let go.
TEST_F(RealtimeWindowsTest, ARankingRowGivesItsFaceBackWhenReleased) {
    // The id is taken from the tables rather than written out, and the list must have an entry
    // because front() is read below.
    const auto heroes = CharacterTables::Instance().GetAllPlayerableCharacters();
    ASSERT_FALSE(heroes.empty());
    const Handle<Node> root =
        Instantiate("CUIPvpRealtimeRankingScrollCell", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto row = root->GetComponent<CUIPvpRealtimeRankingScrollCell>();
    ASSERT_TRUE(row);
    row->UpdateContent({.UserUID = 5, .HeroNameDecoded = "Oska", .FavoriteCharID = heroes.front()->ID, .Rank = 4});
    // The face has to be there first, or its absence after Release would prove nothing.
    ASSERT_TRUE(root->GetComponentInChildren<CUIFaceIcon>());
    row->Release();
    EXPECT_FALSE(root->GetComponentInChildren<CUIFaceIcon>());
}

// An unranked row shows "-" for its rank; its points stay, except on the player's own row.
TEST_F(RealtimeWindowsTest, AnUnrankedRowShowsADashAndThePlayersOwnHidesItsPoints) {
    const Handle<Node> root =
        Instantiate("CUIPvpRealtimeRankingScrollCell", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto row = root->GetComponent<CUIPvpRealtimeRankingScrollCell>();
    // Reads the row's text at the moment of the call, so the same helper serves each case after
    // its update.
    const auto text = [&](const char* name) { return root->FindByName(name, true)->GetComponent<Text>()->GetText(); };
    struct Case {
        int64_t user;
        int rank;
        const char* rankText;
        const char* points;
    };
    // The player's own id decides which row counts as theirs; me + 1 stands for somebody else.
    const int64_t me = CPlayer::UserUID();
    // Points are hidden only when both conditions meet: another user with rank 0 keeps "640", and
    // so does the player with rank 7. Only the player with rank 0 gets "-".
    for (const Case& c : {Case{me + 1, 0, "-", "640"}, Case{me, 0, "-", "-"}, Case{me, 7, "7", "640"}}) {
        row->UpdateContent(
            {.UserUID = c.user, .HeroNameDecoded = "Oska", .BattlePower = 5120, .Rank = c.rank, .TierPoint = 640});
        EXPECT_EQ(text("Rank"), c.rankText) << c.user << " " << c.rank;
        EXPECT_EQ(text("TierPoint"), c.points) << c.user << " " << c.rank;
        // Battle power does not depend on the rank, and here it is written without a thousands
        // separator, unlike in the match history.
        EXPECT_EQ(text("Power"), "5120");
        // One row serves all the cases, so it is let go before it is filled again.
        row->Release();
    }
}

// Points that climb out of their band show the next band's name and span: the gauge starts again with it.
TEST_F(RealtimeWindowsTest, AResultThatLeavesItsBandShowsTheNextBandsSpan) {
    CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
    // The manager is handed the address of this local, so it has to stay in scope for as long as
    // the window works with it.
    CPVPRealTimeScheduleTemplet schedule{.ID = 8209998, .LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE};
    manager.SetPvpRealtimeEnterData({.m_MatchType = MATCH_TYPE::NORMAL, .m_RealTimeScheduleTemplet = &schedule});
    manager.MyMatchUserUID = 41;
    // Tier 3 spans 100 to 299 and tier 2 300 to 599.
    const WSPvpMatchUserData before = Ranked(41, 3, 280);
    const WSPvpMatchUserData rival = Ranked(42, 3, 250);
    manager.PvpRealtimeMatch().SetMatch(711);
    // Has to succeed before the match info is fetched, since the next line uses that info without
    // a check.
    ASSERT_TRUE(manager.PvpRealtimeMatch().StartMatch({before.UserData, rival.UserData}));
    // This is the state before the match, 280 points in tier 3; the user list set next holds the
    // state after it, 320 points in tier 2. The result is the step between the two.
    manager.PvpRealtimeMatch().GetMatchInfo(TEAM_TYPE::USER)->SetMatchData(before);
    manager.SetUserDataList({Ranked(41, 2, 320).UserData});

    Ui().GetUI<CUIPvpRealtimeResultWindow>()->Open(true, false);
    // The gauge and the texts are read only once the confirm button is there, not while the window
    // is still playing.
    Play({"wait CUIPvpRealtimeResultWindow/Confirm"});
    const auto gauge = Node::FindAnywhere("CUIPvpRealtimeResultWindow/PointGauge")->GetComponent<Slider>();
    // The span counts from the band's own floor: 599 - 300 = 299. The old band would have given
    // 299 - 100 = 199.
    EXPECT_FLOAT_EQ(gauge->MaxValue(), 299);
    // The value is measured from the same floor: 320 - 300 = 20, not the full 320 points.
    EXPECT_FLOAT_EQ(gauge->Value(), 20);
    const std::string tier = Node::FindAnywhere("CUIPvpRealtimeResultWindow/TierName")->GetComponent<Text>()->GetText();
    // Only the start of the text is compared, so whatever follows the label does not matter here.
    EXPECT_TRUE(tier.starts_with(GetML("SYS_PVP_GRADE_NEXT"))) << tier;
}

// A tier change plays on the first confirm and waits there: only the touch after it leaves the result. The back key
// confirms too, once it reaches the window: during the victory the windows are locked and it does nothing.
TEST_F(RealtimeWindowsTest, ATierChangeWaitsForOneMoreTouchBeforeTheResultLeaves) {
    CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
    CPVPRealTimeScheduleTemplet schedule{.ID = 8209998, .LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE};
    manager.SetPvpRealtimeEnterData({.m_MatchType = MATCH_TYPE::NORMAL, .m_RealTimeScheduleTemplet = &schedule});
    manager.MyMatchUserUID = 41;
    const WSPvpMatchUserData before = Ranked(41, 3, 280);
    manager.PvpRealtimeMatch().SetMatch(712);
    ASSERT_TRUE(manager.PvpRealtimeMatch().StartMatch({before.UserData, Ranked(42, 3, 250).UserData}));
    manager.PvpRealtimeMatch().GetMatchInfo(TEAM_TYPE::USER)->SetMatchData(before);
    // Crossing from 280 points in tier 3 to 320 in tier 2 is what makes the first confirm play a
    // tier change instead of closing the window.
    manager.SetUserDataList({Ranked(41, 2, 320).UserData});

    const Handle<CUIPvpRealtimeResultWindow> window = Ui().GetUI<CUIPvpRealtimeResultWindow>();
    window->Open(true, false);
    // The first back comes half a second in, while the victory still plays. It must be swallowed:
    // the window then still goes on to show its confirm button.
    Play({"seconds 0.5", "back", "wait CUIPvpRealtimeResultWindow/Confirm"});
    ASSERT_TRUE(window->IsOpen);
    // The same key now acts as the confirm. It starts the tier change, and the touch prompt
    // appears while the window stays open.
    Play({"back", "wait CUIPvpRealtimeResultWindow/Touch"});
    EXPECT_TRUE(window->IsOpen);
    EXPECT_EQ(Node::FindAnywhere("CUIPvpRealtimeResultWindow/Title")->GetComponent<Text>()->GetText(),
              GetML("SYS_PVP_GRADE_CHANGE"));
    // From tier 3 to tier 2 is a rise: tiers are numbered from the top.
    EXPECT_TRUE(Node::FindAnywhere("CUIPvpRealtimeResultWindow/RankUp"));
    EXPECT_FALSE(Node::FindAnywhere("CUIPvpRealtimeResultWindow/RankDown"));
    // Stands for the touch that ends the result. The window is closed as soon as the call returns,
    // with no step in between.
    window->OnClickDim();
    EXPECT_FALSE(window->IsOpen);
}

// A recycled league row given a league that the schedule does not know hides itself rather than go on showing the
// league and the rankers that it showed last.
TEST_F(RealtimeWindowsTest, ALeagueRowWithoutItsScheduleShowsNothingOfTheLastLeague) {
    const Handle<Node> root = Instantiate("CUIPvpLeagueLegend", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto row = root->GetComponentInChildren<CUIPvpLeagueLegendScrollCell>(true);
    ASSERT_TRUE(row);
    // Of gathers entries by league, so one entry gives one group. Names go in as Base64 here,
    // whereas the ranking row takes an already decoded one.
    const auto groups =
        CPVPHonorGroup::Of({{.LeagueID = 8200301, .Rank = 1, .HeroName = CExtension::EncodeBase64("Iskra")}});
    ASSERT_EQ(groups.size(), 1u);
    row->UpdateContent(groups.front());
    EXPECT_TRUE(row->GetNode()->IsActive());
    // A copy, because the original group is shown again below and must keep its league. The
    // rankers come along, so the unknown league alone is the reason for hiding.
    const auto unknown = MakeShared<CPVPHonorGroup>(*groups.front());
    unknown->LeagueID = 8209999;
    row->UpdateContent(unknown);
    EXPECT_FALSE(row->GetNode()->IsActive());
    // Hiding must not be final: the same row has to come back when it is next given a league that
    // the schedule knows.
    row->UpdateContent(groups.front());
    EXPECT_TRUE(row->GetNode()->IsActive());
}

// Two rankers in a row of three places fill two of them; one without a favourite hero is shown with the default one.
TEST_F(RealtimeWindowsTest, ALeagueRowShowsItsRankersInItsFirstPlacesAndANoListShowsTheEmptyMark) {
    const Handle<Node> root = Instantiate("CUIPvpLeagueLegend", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto row = root->GetComponentInChildren<CUIPvpLeagueLegendScrollCell>(true);
    ASSERT_TRUE(row);
    // Both entries name league 8200301 and therefore end up in a single group with two rankers.
    // The second leaves FavoriteCharID unset on purpose.
    const auto groups = CPVPHonorGroup::Of(
        {{.LeagueID = 8200301, .Rank = 1, .HeroName = CExtension::EncodeBase64("Iskra"), .FavoriteCharID = 2000001},
         {.LeagueID = 8200301, .Rank = 2, .HeroName = CExtension::EncodeBase64("Voss")}});
    ASSERT_EQ(groups.size(), 1u);
    row->UpdateContent(groups.front());
    // Places count from 1. A place whose node is missing counts as not shown, but a part missing
    // from an existing place would be dereferenced.
    const auto shown = [&](int place, const char* part) {
        const Handle<Node> node = row->GetNode()->FindByName("Ranker" + std::to_string(place), true);
        return node && node->FindByName(part, true)->IsActive();
    };
    for (const char* part : {"Picture", "Rank", "Name"}) {
        EXPECT_TRUE(shown(1, part) && shown(2, part)) << part;
        EXPECT_FALSE(shown(3, part)) << part;
    }
    // The name was handed over in Base64, so this also checks that the row decodes it.
    EXPECT_EQ(row->GetNode()->FindByName("Ranker2", true)->FindByName("Name", true)->GetComponent<Text>()->GetText(),
              "Voss");
    // Rankers counts from 0 while the nodes count from 1, so index 1 is the ranker of "Ranker2".
    EXPECT_EQ(groups.front()->Rankers[1]->FavoriteCharID, 2000009) << "the entry itself takes the default hero";

    // An empty list is a valid input: the legend shows its mark instead of rows.
    root->GetComponent<CUIPvpLeagueLegend>()->Open({});
    EXPECT_TRUE(root->FindByName("Empty", true)->IsActive());
}

// A season row names its season and shows each ranker's rank in the league entered; a season that the schedule lacks
// hides its row.
TEST_F(RealtimeWindowsTest, ASeasonRowShowsTheRankOfTheLeagueEnteredAndHidesForAnUnknownSeason) {
    CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
    // The league entered picks which of a ranker's two ranks is shown, so this test needs the
    // tactics league.
    CPVPRealTimeScheduleTemplet schedule{.ID = 8209998, .LeagueType = PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE};
    manager.SetPvpRealtimeEnterData({.m_MatchType = MATCH_TYPE::NORMAL, .m_RealTimeScheduleTemplet = &schedule});
    const Handle<Node> root =
        Instantiate("CUIPvpRealtimeHonorPopup", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto row = root->GetComponentInChildren<CUIPvpHonorScrollCell>(true);
    ASSERT_TRUE(row);
    WSHonorInfo info;
    info.SeasonID = 8200101;
    // The three places get the same ranker. Its master rank of 7 and tactics rank of 2 differ, so
    // the text tells which of them the row read.
    for (auto* ranker : {&info.Rank1, &info.Rank2, &info.Rank3}) {
        WSPvpRealtimeUserData user;
        user.HeroName = CExtension::EncodeBase64("Iskra");
        user.RankDataMaster.Rank = 7;
        user.RankDataTactics.Rank = 2;
        *ranker = user;
    }
    row->UpdateContent(info);
    ASSERT_TRUE(row->GetNode()->IsActive());
    EXPECT_EQ(row->GetNode()->FindByName("SeasonName", true)->GetComponent<Text>()->GetText(),
              GetML("PVP_REALTIME_SEASON_8200101"));
    const Handle<Node> first = row->GetNode()->FindByName("Ranker1", true);
    EXPECT_EQ(first->FindByName("Name", true)->GetComponent<Text>()->GetText(), "Iskra");
    EXPECT_EQ(first->FindByName("LeagueRank", true)->GetComponent<Text>()->GetText(), "2") << "the tactics league's";

    // Only the season changes; the rankers stay filled in, so the row hides because of the season
    // and not for want of data.
    info.SeasonID = 8209999;
    row->UpdateContent(info);
    EXPECT_FALSE(row->GetNode()->IsActive());
}

// The tactics pool marks and dims a banned hero even outside the team, dims a member, lines the chosen one, and reports
// a press only once it has been held for half a second.
TEST_F(RealtimeWindowsTest, ThePresetPoolMarksBansAndMembersAndReportsALongPressOnce) {
    // One hero for each state: the first is plain and chosen, the second banned, the third a
    // member of the team.
    const std::vector<int> ids = {2000001, 2000002, 2000003};
    CharacterList heroes;
    for (const int id : ids)
        heroes.push_back(MakeShared<CCharacterData>(CharacterSetup{.UID = id, .ID = id, .Level = 1}));
    // The ban is set in the manager, not handed to the pool, and it is there before the pool gets
    // its heroes.
    CPVPRealTimeManager::PRMInstance().GlobalBanCharacterList.insert(ids[1]);

    const Handle<Node> sheet = Instantiate("TrialPresetPool", CUIRoot::Instance()->RootRectTransform->GetNode());
    const auto pool = sheet->FindByName("Pool")->GetComponent<CUIPvpPresetEquipCharacterScrollView>();
    std::vector<int> pressed;
    pool->OnLongPressAction = [&](int id) { pressed.push_back(id); };
    pool->SetData(heroes, false, false);
    // The team has four slots and 0 is an empty one, so the third hero is its only member.
    pool->SetDeckSettingCharacterIDList({ids[2], 0, 0, 0});
    pool->SetSelectCharacterID(ids[0]);
    // Gives the scroll view time to build its cells; the lookups below use the cell they get
    // without a check.
    Step(3);

    const auto cell = [&](int id) { return pool->GetActiveCellByID(id)->GetNode(); };
    // A cell's node name tells its state, which also lets the presses below find the first hero as
    // "Pool/Preset".
    EXPECT_EQ(cell(ids[0])->Name(), "Preset");
    EXPECT_TRUE(cell(ids[0])->FindByName("Chosen")->IsActive());
    EXPECT_EQ(cell(ids[1])->Name(), "Banned");
    EXPECT_TRUE(cell(ids[1])->FindByName("BanMark")->IsActive());
    // The line of the chosen hero must stay with the first cell and not show on others.
    EXPECT_FALSE(cell(ids[1])->FindByName("Chosen")->IsActive());
    EXPECT_EQ(cell(ids[2])->Name(), "Member");
    EXPECT_FALSE(cell(ids[2])->FindByName("BanMark")->IsActive());

    // 0.3 seconds stays under the half second needed, so nothing may be reported, not even on
    // letting go.
    Play({"press Pool/Preset 0.3"});
    EXPECT_TRUE(pressed.empty()) << "too short";
    // One second is twice the time needed, yet the list must hold the id exactly once: holding on
    // does not report again.
    Play({"press Pool/Preset 1"});
    EXPECT_EQ(pressed, std::vector{ids[0]});
    // The callback holds a reference to the local list of presses, so the sheet is destroyed while
    // that list still exists.
    sheet->DestroyNow();
}

// The ranking shows the player's own row on top only with a record of theirs, ranked by the points they hold now.
TEST_F(RealtimeWindowsTest, TheRankingTopsItselfWithThePlayersRowAtTheRankTheirPointsGive) {
    CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
    const Handle<Node> window = Instantiate("CUIPvpRealtime", CUIRoot::Instance()->RootRectTransform->GetNode());
    const Handle<Node> root = window->FindByName("RankingPopup", true);
    ASSERT_TRUE(root);
    const auto popup = root->GetComponent<CUIPvpRealtimeRankingPopup>();
    const Handle<Node> mine = root->FindByName("MyRank", true);
    // The player, 41, stands fourth here with 1000 points. The record set later has 1400, so the
    // list and the record disagree and the test can tell which one is used.
    const std::vector<WSPVPRealtimeRankingData> rows = {{.UserUID = 1, .Rank = 1, .TierPoint = 1500},
                                                        {.UserUID = 2, .Rank = 2, .TierPoint = 1300},
                                                        {.UserUID = 3, .Rank = 3, .TierPoint = 1150},
                                                        {.UserUID = 41, .Rank = 4, .TierPoint = 1000}};

    // No list at all keeps the popup closed, which is different from a list in which the player
    // has no record.
    popup->Open(std::nullopt);
    EXPECT_FALSE(root->IsActive()) << "nothing to show";
    // User 41 is in these rows, but the manager has no uid or record for the player yet, so the
    // top row must stay hidden.
    popup->Open(rows);
    EXPECT_TRUE(root->IsActive());
    EXPECT_FALSE(mine->IsActive()) << "no record of the player";

    CPVPRealTimeScheduleTemplet schedule{.ID = 8209996, .LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE};
    manager.SetPvpRealtimeEnterData({.m_MatchType = MATCH_TYPE::NORMAL, .m_RealTimeScheduleTemplet = &schedule});
    manager.MyMatchUserUID = 41;
    manager.SetUserDataList({Ranked(41, 3, 1400).UserData});
    popup->Open(rows);
    ASSERT_TRUE(mine->IsActive());
    // 1400 lies between 1500 and 1300, which gives rank 2. Neither the 4 of the list nor the 3
    // stored by Ranked may appear.
    EXPECT_EQ(mine->FindByName("Rank", true)->GetComponent<Text>()->GetText(), "2");
    EXPECT_EQ(mine->FindByName("TierPoint", true)->GetComponent<Text>()->GetText(), "1400");

    // The popup takes the back step itself: it returns true and closes.
    EXPECT_TRUE(popup->OnTopSubMenuBackStep());
    EXPECT_FALSE(root->IsActive());
}

// The week's news places a pooled face in each holder it shows, gives them back before placing new ones, and hides
// every holder in a week without bans.
TEST_F(RealtimeWindowsTest, TheWeekChangeShowsAsManyBansAsItHasHoldersAndGivesItsFacesBack) {
    const auto heroes = CharacterTables::Instance().GetAllPlayerableCharacters();
    ASSERT_GE(heroes.size(), 8u);
    CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
    // Eight bans for six holders, so there are more than the popup can place.
    for (size_t i = 0; i < 8; ++i) manager.GlobalBanCharacterList.insert(heroes[i]->ID);

    const Handle<Node> window = Instantiate("CUIPvpRealtime", CUIRoot::Instance()->RootRectTransform->GetNode());
    const Handle<Node> root = window->FindByName("WeekChangePopup", true);
    ASSERT_TRUE(root);
    const auto popup = root->GetComponent<CUIPvpRealtimeWeekChangePopup>();
    // Collects the thumbnails below one holder, so a face left over from an earlier opening would
    // show up as a second one.
    const auto faces = [&](int holder) {
        return root->FindByName("Ban" + std::to_string(holder), true)
            ->GetComponentsInChildren<CUICharacterThumbnail>(true);
    };
    // Opened twice without closing in between: if the second call did not give the first faces
    // back, each holder would end up with two.
    popup->Open();
    popup->Open();
    for (int holder = 1; holder <= 6; ++holder) {
        EXPECT_TRUE(root->FindByName("Ban" + std::to_string(holder), true)->IsActive()) << holder;
        EXPECT_EQ(faces(holder).size(), 1u) << holder;
    }
    popup->Close();
    // Closing gives the faces back as well, not just the next opening.
    EXPECT_TRUE(faces(1).empty());

    // With no bans the six holders must go and the "NoBan" node takes their place, although the
    // popup showed bans just before.
    manager.GlobalBanCharacterList.clear();
    popup->Open();
    for (int holder = 1; holder <= 6; ++holder)
        EXPECT_FALSE(root->FindByName("Ban" + std::to_string(holder), true)->IsActive()) << holder;
    EXPECT_TRUE(root->FindByName("NoBan", true)->IsActive());
}

// A past match shows both sides' battle power in every league but the tactics one, whose teams are the same presets
// for everyone; the ban mark between the sides belongs to the master league alone.
TEST_F(RealtimeWindowsTest, ARecordShowsBattlePowerOutsideTheTacticsLeagueAndTheBanMarkInTheMaster) {
    CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
    // The player is side B of the record, so "Mine" must show B's 5120 and "Theirs" A's 4321. A
    // cell that took side A as the player's would swap them.
    manager.MyMatchUserUID = 200;
    WSMatchHistoryData record{.MatchUserUID_A = 100, .MatchUserUID_B = 200, .WinnerUID = 200};
    // Both sides carry ban entries in all the cases, so a missing ban mark comes from the league
    // and not from an empty list.
    record.Info_A = WSPvpHistoryInfo{.BattlePower = 4321, .BanCharList = {{.CharID = 0}, {.CharID = 0}}};
    record.Info_B = WSPvpHistoryInfo{.BattlePower = 5120, .BanCharList = {{.CharID = 0}, {.CharID = 0}}};
    // Power and ban mark follow different rules: a friendly match shows the power like the master
    // league, but has no mark.
    const struct {
        std::optional<PVP_REALTIME_LEAGUE_TYPE> league;  ///< None: no league entered, as in a friendly room.
        bool power;
        bool banMark;
    } cases[] = {
        {PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE, true, true},
        {PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE, false, false},
        {std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        CPVPRealTimeScheduleTemplet schedule{.ID = 8209997};
        if (c.league) {
            schedule.LeagueType = *c.league;
            manager.SetPvpRealtimeEnterData(
                {.m_MatchType = MATCH_TYPE::NORMAL, .m_RealTimeScheduleTemplet = &schedule});
        } else {
            manager.SetPvpRealtimeEnterData({.m_MatchType = MATCH_TYPE::FRIENDLY});
        }
        const Handle<Node> root =
            Instantiate("CUIPvpRealtimeHistoryScrollCell", CUIRoot::Instance()->RootRectTransform->GetNode());
        root->GetComponent<CUIPvpRealtimeHistoryScrollCell>()->UpdateContent(record);
        Step();
        // The node's own name starts the paths below, so the lookups go through this cell.
        const std::string cell(root->Name());
        for (const char* side : {"Mine", "Theirs"})
            EXPECT_EQ(bool(Node::FindAnywhere(cell + "/" + side + "/Power")), c.power) << side << " " << c.power;
        if (c.power)
            Play({"expect " + cell + "/Mine/Power/PowerValue 5,120",
                  "expect " + cell + "/Theirs/Power/PowerValue 4,321"});
        EXPECT_EQ(bool(Node::FindAnywhere(cell + "/BanMark")), c.banMark);
        // The next pass creates a cell from the same prefab and finds its parts by name, so the
        // old one has to be gone before that.
        root->Destroy();
        Step();
    }
}

// The league's currency line shows a gain with its plus sign in the colour of a rise, a loss with its minus sign in
// the colour of a fall, and nothing for no change.
TEST_F(RealtimeWindowsTest, TheResultsCurrencyLineSignsItsChangeAndHidesWithoutOne) {
    struct Case {
        int64_t change;
        // Null means that the line must not appear at all.
        const char* text;
    };
    const std::string up = CUIPvpRealtimeResultWindow::TEXT_POINTUP_COLOR;
    const std::string down = CUIPvpRealtimeResultWindow::TEXT_POINTDOWN_COLOR;
    CPVPRealTimeScheduleTemplet schedule{.ID = 8209998, .LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE};
    int match = 720;
    for (const Case& c : {Case{15, "+15"}, Case{-15, "-15"}, Case{0, nullptr}}) {
        CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
        // Clears what the previous pass left in the manager, so each match starts from an empty
        // state under its own number.
        manager.Release();
        manager.SetPvpRealtimeEnterData({.m_MatchType = MATCH_TYPE::NORMAL, .m_RealTimeScheduleTemplet = &schedule});
        manager.MyMatchUserUID = 41;
        const WSPvpMatchUserData before = Ranked(41, 3, 200);
        manager.PvpRealtimeMatch().SetMatch(match++);
        ASSERT_TRUE(manager.PvpRealtimeMatch().StartMatch({before.UserData, Ranked(42, 3, 250).UserData}));
        manager.PvpRealtimeMatch().GetMatchInfo(TEAM_TYPE::USER)->SetMatchData(before);
        // 200 and 210 both lie within tier 3, so no tier change gets in the way, and the gain of
        // 10 cannot be mistaken for the currency's 15.
        manager.SetUserDataList({Ranked(41, 3, 210).UserData});
        manager.PvpRealtimeMatch().ChangePvpRealPoint = c.change;

        const Handle<CUIPvpRealtimeResultWindow> window = Ui().GetUI<CUIPvpRealtimeResultWindow>();
        // No change counts as a win here, so the empty line is checked on a result opened the same
        // way as the gain.
        window->Open(c.change >= 0, false);
        Play({"wait CUIPvpRealtimeResultWindow/Confirm"});
        const Handle<Node> line = Node::FindAnywhere("CUIPvpRealtimeResultWindow/Currency");
        EXPECT_EQ(bool(line), c.text != nullptr) << c.change;
        if (c.text) {
            const std::string shown =
                Node::FindAnywhere("CUIPvpRealtimeResultWindow/CurrencyCount")->GetComponent<Text>()->GetText();
            // The whole marked-up text is compared, so a right number in the wrong colour fails
            // too.
            EXPECT_EQ(shown, Format("<color={0}>{1}</color>", c.change < 0 ? down : up, c.text));
        }
        // The window is closed and given time to go, so the last case, which expects no line,
        // cannot find the one from the loss before it.
        window->CloseUI();
        Step(2);
    }
}

// The last placement match counts itself in the progress, and its confirm plays the placement's end before the
// result leaves by itself.
TEST_F(RealtimeWindowsTest, TheLastPlacementMatchShowsItsFullCountAndLeavesAfterThePlacementsEnd) {
    CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
    CPVPRealTimeScheduleTemplet schedule{.ID = 8209998, .LeagueType = PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE};
    manager.SetPvpRealtimeEnterData({.m_MatchType = MATCH_TYPE::NORMAL, .m_RealTimeScheduleTemplet = &schedule});
    manager.MyMatchUserUID = 41;
    const int count = manager.PLACEMENT_COUNT();
    // The numbers below are built around five placement matches, so another count stops the test
    // here rather than at a puzzling text.
    ASSERT_EQ(count, 5);
    WSPvpMatchUserData before = Ranked(41, 3, 0);
    // 3 wins and 1 loss make 4 matches played, one short of the placement's end. Replacing the
    // record leaves the uids set by Ranked alone.
    before.UserData.RankDataMaster = {.Rank = 3, .Tier = 3, .TierPoint = 0, .Win = 3, .Lose = 1};
    WSPvpMatchUserData after = before;
    // The fourth win brings the total to 4 + 1 = 5, which completes the placement and gives the
    // "5/5" expected below.
    after.UserData.RankDataMaster.Win = 4;
    after.UserData.RankDataMaster.TierPoint = 150;
    manager.PvpRealtimeMatch().SetMatch(730);
    ASSERT_TRUE(manager.PvpRealtimeMatch().StartMatch({before.UserData, Ranked(42, 3, 250).UserData}));
    manager.PvpRealtimeMatch().GetMatchInfo(TEAM_TYPE::USER)->SetMatchData(before);
    manager.SetUserDataList({after.UserData});

    const Handle<CUIPvpRealtimeResultWindow> window = Ui().GetUI<CUIPvpRealtimeResultWindow>();
    window->Open(true, false);
    // During placement neither the retry button nor the currency line may be there. The tap then
    // starts the placement's end, and half a second later it must still be playing.
    Play({"wait CUIPvpRealtimeResultWindow/Confirm",
          "expect CUIPvpRealtimeResultWindow/Placement \"" + GetML("SYS_REALTIME_ARENA_PLACEMENT_MES") + "\n5/5\"",
          "gone CUIPvpRealtimeResultWindow/Retry", "gone CUIPvpRealtimeResultWindow/Currency",
          "tap CUIPvpRealtimeResultWindow/Confirm", "seconds 0.5"});
    EXPECT_EQ(Node::FindAnywhere("CUIPvpRealtimeResultWindow/Title")->GetComponent<Text>()->GetText(),
              GetML("SYS_REALTIME_ARENA_PLACEMENT_END_MES"));
    EXPECT_TRUE(window->IsOpen);
    // Nothing is pressed in this second. A tier change would wait for a touch, but the placement's
    // end closes the window by itself.
    Play({"seconds 1"});
    EXPECT_FALSE(window->IsOpen) << "a placement's end leaves without another touch";
}

// A refusal above 1000 with a text of its own is told in the ordinary notice box, and the session goes on; one without
// a text tells nothing.
TEST_F(RealtimeWindowsTest, ARefusalWithATextOfItsOwnIsToldInTheNoticeBox) {
    CPVPRealTimeManager& manager = CPVPRealTimeManager::PRMInstance();
    // Set beforehand, so that finding it still true at the end shows that the refusal did not end
    // the session.
    manager.IsLogin = true;
    // The silent error goes first, while no box is open; after the other one an open box would say
    // nothing about this one.
    manager.ShowErrorPopup(MATCH_ERROR_LOG(1500));
    Step();
    EXPECT_FALSE(Ui().IsOpen("CUIMessageBox"));
    manager.ShowErrorPopup(MATCH_ERROR_LOG(1102));
    Play({"expect CUIMessageBox \"" + GetML("MATCH_ERROR_MESSAGE_1102") + "\"",
          "expect CUIMessageBox \"" + GetML("SYS_DEFAULT_NOTIFY") + "\""});
    // The box for connection errors is told apart by its sorting order, so a lower order shows
    // that this is the ordinary notice.
    EXPECT_LT(Ui().GetUI<CUIMessageBox>()->LeastSortingOrder, CUIMessageBox::NetworkOrder)
        << "not the connection's own box";
    // The login is checked only after the box has been confirmed, since confirming must not end
    // the session either.
    Play({"tap CUIMessageBox/Yes", "gone CUIMessageBox"});
    EXPECT_TRUE(manager.IsLogin) << "the session goes on";
}
