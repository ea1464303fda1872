#include "ui/raids/world_boss_main.h"
#include "ui/raids/world_boss_ranking.h"
#include "ui/raids/world_boss_team.h"
#include "ui/raids/world_boss_team_info.h"

#include "base/format.h"
#include "data/battle/world_boss_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/text.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/contents/world_boss.h"
#include "player/messages/world_boss_messages.h"
#include "player/player.h"
#include "player/rewards.h"
#include "ui/controls/button.h"
#include "ui/display/display_lists.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ranking_report.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_root.h"
#include "ui/team/character_change_item.h"
#include "ui/team/team_panels.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

#include <map>
#include <numeric>

namespace {

struct WorldBossMainTest : UITest {
    WorldBossMainTest() : m_Before(CPlayer::ServerTime_RealTime()) {}
    ~WorldBossMainTest() override {
        CPlayer::WorldBoss().Clear();
        CPlayer::WorldBoss().m_CurrentWorldBossTemplet = nullptr;
        CPlayer::WorldBoss().m_CurrentLeagueTemplet = nullptr;
        CPlayer::SetServerTime(m_Before);
    }

    DateTime m_Before;
};

// The battle phase ends while the opening still shows the grade reward: the window opens afresh on the next phase,
// and the opening that was waiting goes rather than running on beside the new one.
TEST_F(WorldBossMainTest, APhaseThatEndsDuringTheOpeningLeavesOneOpeningRunning) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    const auto season = WorldBossTables::Instance().GetWorldBossTemplet(8100002);
    ASSERT_TRUE(season);
    boss.m_CurrentWorldBossTemplet = season;
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    CPlayer::SetServerTime(season->RewardDateTime.AddSeconds(-1.5));
    boss.m_nCheckDay = CPlayer::ServerTime_RealTime().Day();
    boss.SetRefreshTime(season->EndDateTime);
    const auto line = MakeShared<CUIRewardInfo>();
    line->m_eType = UI_REWARD_ITEM_TYPE::UIT_ITEM;
    line->m_nItemID = 21001;
    line->m_nValue = 2;
    boss.m_RankRewardDataList = {line};

    const auto window = Ui().GetUI<CUIWorldBossMain>();
    window->Open();
    Play({"wait CUIRewardPopup/Title"});
    boss.m_nCheckDay = season->RewardDateTime.Day();  // the phase ends at midnight: the next day is loaded already
    boss.m_RankRewardDataList = {line};               // and the new opening has a reward to show as well
    Play({"seconds 3"});
    EXPECT_EQ(window->m_BattleState, WorldBossState::Calculate);
    EXPECT_LE(window->RunningOpenings(), 1);
}

// A season past its end says so once, however often the opening draws the window, and asks for the season once.
TEST_F(WorldBossMainTest, ASeasonPastItsEndIsToldOnce) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    const auto season = WorldBossTables::Instance().GetWorldBossTemplet(8100002);
    ASSERT_TRUE(season);
    boss.m_CurrentWorldBossTemplet = season;
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    CPlayer::SetServerTime(season->EndDateTime.AddSeconds(10));
    boss.m_nCheckDay = CPlayer::ServerTime_RealTime().Day();
    boss.SetRefreshTime(season->EndDateTime.AddDays(1));

    Ui().GetUI<CUIWorldBossMain>()->Open();
    Play({"wait CUIMessageBox", "seconds 1"});
    const auto boxes = CUIRoot::Instance()->GetNode()->GetComponentsInChildren<CUIMessageBox>(false);
    EXPECT_EQ(boxes.size(), 1u);
}

// The line of time left names the phase and counts down to its end; a phase without an end in sight says so.
TEST_F(WorldBossMainTest, TheTimeLeftNamesThePhaseAndCountsDownToItsEnd) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    const auto& tables = WorldBossTables::Instance();
    const auto season = tables.GetWorldBossTemplet(8100002);
    ASSERT_TRUE(season);
    const struct {
        int season;
        int league;
        DateTime now;
        const char* key;
        std::string left;
    } cases[] = {
        {8100002, 8100012, season->RewardDateTime.AddHours(-5), "SYS_WORLD_BOSS_PROCEED_DATE_DISPLAY",
         CUtilUI::GetRemainTimeText(TimeSpan::FromHours(5))},
        {8100002, 8100012, season->RewardDateTime, "SYS_WORLD_BOSS_ADJUST_TIME",
         CUtilUI::GetRemainTimeText(season->AdjustEndTime - season->RewardDateTime)},
        {8100002, 8100012, season->AdjustEndTime.AddDays(1), "SYS_WORLD_BOSS_REWARD_DATE_DISPLAY",
         CUtilUI::GetRemainTimeText(season->EndDateTime - season->AdjustEndTime.AddDays(1))},
        {8100003, 8100021, DateTime(2027, 1, 4), "SYS_WORLD_BOSS_PROCEED_DATE_DISPLAY", GetML("SYS_UNLIMITED")},
    };
    const auto window = Ui().GetUI<CUIWorldBossMain>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        boss.m_CurrentWorldBossTemplet = tables.GetWorldBossTemplet(c.season);
        boss.m_CurrentLeagueTemplet = tables.GetWorldBossLeagueTemplet(c.league);
        CPlayer::SetServerTime(c.now);
        boss.m_nCheckDay = c.now.Day();
        boss.SetRefreshTime(DateTime(2100, 1, 1));
        window->Open();
        Play({"wait CUIWorldBossMain/Info", "expect CUIWorldBossMain/RemainTime \"" + GetML(c.key, c.left) + "\""});
    }
}

// The best run and today's reward: no run shows a dash and no reward to take; a grade shows its damage and its daily
// reward, which can be taken once a day and then shows as taken.
TEST_F(WorldBossMainTest, TheDailyRewardFollowsTheBestRunAndIsTakenOnceADay) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    const auto season = WorldBossTables::Instance().GetWorldBossTemplet(8100002);
    ASSERT_TRUE(season);
    boss.m_CurrentWorldBossTemplet = season;
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    CPlayer::SetServerTime(season->StartDateTime.AddDays(1));
    boss.m_nCheckDay = CPlayer::ServerTime_RealTime().Day();
    boss.SetRefreshTime(season->EndDateTime);
    struct Case {
        int damage;
        int taken;
        const char* damageText;
        bool grade, dots, claim;
    };
    const Case cases[] = {
        {0, 0, "-", false, false, false},
        {150000, 1, "150,000", true, false, false},
        {150000, 0, "150,000", true, true, true},
    };
    const auto window = Ui().GetUI<CUIWorldBossMain>();
    const auto shown = [&](std::string_view name) {
        const Handle<Node> node = window->GetNode()->FindByName(name);
        return node && node->IsActiveInTree();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        SCOPED_TRACE(c.taken);
        boss.ChallengeMaxDamage = c.damage;
        boss.m_GetDailyRewardCurrentCount = c.taken;
        window->Open();
        Play(
            {"wait CUIWorldBossMain/Info", "expect CUIWorldBossMain/BestDamage \"" + std::string(c.damageText) + "\""});
        EXPECT_EQ(shown("Grade2"), c.grade) << "the second grade's mark";
        EXPECT_FALSE(shown("Grade1"));
        EXPECT_EQ(shown("NoDaily"), !c.grade);
        EXPECT_EQ(shown("DailyItems"), c.grade);
        if (c.grade) EXPECT_EQ(shown("DailyDot1"), c.dots);
        EXPECT_EQ(shown("DailyClaim"), c.claim);
        EXPECT_EQ(window->GetNode()->FindByName("DailyCount")->GetComponent<Text>()->GetText(),
                  GetML("SYS_WORLD_BOSS_DAILY_REWARD_COUNT", 1 - c.taken, 1));
    }
}

// A ranker's team with gaps: every member keeps its team and its place, an empty place stays empty. The team has no
// special-attack figure of its own, so its line leaves no blank gap in the attacker's card.
TEST_F(WorldBossMainTest, ARankersTeamKeepsItsGapsInPlace) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet);
    CWebRES_WorldBossGetUserDeck answer;
    auto& deck = answer.RankingUserDeckData.emplace();
    deck.CharAndItemList.resize(12);
    const auto member = [](int64_t uid, int id) {
        return WSCharacterData{
            .CharUID = uid, .CharID = id, .Exp = 100, .First = 1, .Second = 1, .Ultimate = 1, .ChainPassive = 1};
    };
    deck.CharAndItemList[0].CharData = member(901, 2000001);
    deck.CharAndItemList[1].CharData = WSCharacterData{.CharUID = 0, .CharID = 0};
    deck.CharAndItemList[4].CharData = member(905, 2000002);
    deck.CharAndItemList[8].CharData = member(909, 2000003);
    const auto window = Ui().GetUI<CUIWorldBossTeamInfo>();
    window->Open(false, 8100012, answer, nullptr);
    const auto& lineUp = window->m_SelectedCharacterDatas;
    for (size_t i = 0; i < lineUp.size(); ++i) {
        const int expected = i == 0 ? 2000001 : i == 4 ? 2000002 : i == 8 ? 2000003 : 0;
        EXPECT_EQ(lineUp[i] ? lineUp[i]->ID() : 0, expected) << i;
    }
    const Handle<Node> figure = window->GetNode()->FindByName("AttackerDamage");
    ASSERT_TRUE(figure);
    EXPECT_FALSE(figure->IsActiveInTree());
}

/// A ranker's team answered by a scripted service.
struct WorldBossTeamApplyTest : WorldBossMainTest {
    WorldBossTeamApplyTest() {
        CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
        Service.Connect();
        CNetwork::Instance()->SetLogin("test-session", 0);
        CNetwork::Instance()->HttpGame().SetConnect();
        Service.Answer("worldBoss/deckUpdate", "{}");
    }

    /// The sample season an hour in, in its league of one team, with no heroes owned yet.
    Row<CWorldBossTemplet> OpenOneTeamSeason() {
        CWorldBoss& boss = CPlayer::WorldBoss();
        const auto season = WorldBossTables::Instance().GetWorldBossTemplet(8100002);
        if (!season) return season;
        boss.m_CurrentWorldBossTemplet = season;
        boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
        CPlayer::SetServerTime(season->StartDateTime.AddHours(1));
        boss.m_nCheckDay = CPlayer::ServerTime_RealTime().Day();
        boss.SetRefreshTime(season->RewardDateTime);
        CPlayer::CharacterInventory().RemoveAll();
        return season;
    }

    ScriptedService Service;
};

// The player owns two of the ranker's three heroes: those take the ranker's places, the third place stays empty.
// The confirmation says which are owned; the toast comes as the team goes out, and the line-up is the player's once
// the server has it.
TEST_F(WorldBossTeamApplyTest, ApplyingARankersTeamFieldsTheOwnHeroesOfThoseKinds) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100011);
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet);
    boss.m_CharacterUIDList.clear();
    CPlayer::CharacterInventory().RemoveAll();
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 11, .ID = 2000001, .Level = 10});
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 13, .ID = 2000003, .Level = 10});
    CWebRES_WorldBossGetUserDeck answer;
    auto& deck = answer.RankingUserDeckData.emplace();
    deck.CharAndItemList.resize(12);
    const auto member = [](int64_t uid, int id) {
        return WSCharacterData{
            .CharUID = uid, .CharID = id, .Exp = 100, .First = 1, .Second = 1, .Ultimate = 1, .ChainPassive = 1};
    };
    deck.CharAndItemList[0].CharData = member(901, 2000001);
    deck.CharAndItemList[4].CharData = member(905, 2000002);
    deck.CharAndItemList[8].CharData = member(909, 2000003);
    const auto row = MakeShared<CWorldBossRankingData>();
    row->m_nLeageID = 8100011;
    row->m_UserUID = 9001;
    row->m_strUserName = "Ranker";
    const auto window = Ui().GetUI<CUIWorldBossTeamInfo>();
    window->Open(false, 8100011, answer, row);

    window->OnClickApplyDeck();
    const auto popup = Ui().GetUI<CUIWorldBossDeckConfirmPopup>();
    ASSERT_TRUE(popup->IsOpen);
    const auto list = popup->GetNode()->GetComponentInChildren<CUIWorldBossDeckConfirmScrollView>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->CellData());
    const auto& entries = *list->CellData();
    ASSERT_EQ(entries.size(), 12u);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int id = i == 0 ? 2000001 : i == 4 ? 2000002 : i == 8 ? 2000003 : 0;
        EXPECT_EQ(entries[i].m_nCharacterID, id) << i;
        EXPECT_EQ(entries[i].m_bHave, i == 0 || i == 8) << i;
    }

    popup->OnClickConfirm();
    Play({"expect CUIMessageBox \"" + GetML("SYS_WORLD_BOSS_TEAMSET_COMPLETE") + "\""});
    ASSERT_TRUE(StepUntil([] { return !CPlayer::WorldBoss().m_CharacterUIDList.empty(); }));
    const std::vector<int64_t> expected = {11, 0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0};
    EXPECT_EQ(boss.m_CharacterUIDList, expected);
    const Json sent = Service.Last("worldBoss/deckUpdate");
    const auto& charList = sent["Deck"]["CharList"].AsArray();
    ASSERT_EQ(charList.size(), 12u);
    EXPECT_EQ(charList[0].AsString(), "11");
    EXPECT_EQ(charList[4].AsString(), "0");
    EXPECT_EQ(charList[8].AsString(), "13");
    // The power sent is that of the line-up sent: team 1 of the hero in place 0, no team 2, and the support hero
    // (this league gives no support bonus, so the hero's own power).
    auto& inventory = CPlayer::CharacterInventory();
    CCharacterDeck team1;
    team1.Num = 101;
    team1.AddCharactrer(0, 11, inventory.GetCharacter(11));
    team1.CalcBattlePower(false);
    const int64_t power = team1.BattlePower + inventory.GetCharacter(13)->BattlePower();
    EXPECT_GT(inventory.GetCharacter(13)->BattlePower(), 0);
    EXPECT_EQ(sent["Deck"]["BattlePower"].AsInt64(), power);
    CPlayer::CharacterInventory().RemoveAll();
}

// Two of the ranker's heroes of one kind answer to the player's one hero of that kind: it takes the first place only,
// so that no hero stands twice in the line-up sent.
TEST_F(WorldBossTeamApplyTest, TwoRankersHeroesOfOneKindFieldTheOwnHeroOnce) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100011);
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet);
    boss.m_CharacterUIDList.clear();
    CPlayer::CharacterInventory().RemoveAll();
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 11, .ID = 2000001, .Level = 10});
    CWebRES_WorldBossGetUserDeck answer;
    auto& deck = answer.RankingUserDeckData.emplace();
    deck.CharAndItemList.resize(12);
    for (const auto& [place, uid] : {std::pair{0, 901}, {5, 906}})
        deck.CharAndItemList[size_t(place)].CharData = WSCharacterData{
            .CharUID = uid, .CharID = 2000001, .Exp = 100, .First = 1, .Second = 1, .Ultimate = 1, .ChainPassive = 1};
    const auto window = Ui().GetUI<CUIWorldBossTeamInfo>();
    window->Open(false, 8100011, answer, nullptr);
    window->OnClickApplyDeck();
    Ui().GetUI<CUIWorldBossDeckConfirmPopup>()->OnClickConfirm();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("worldBoss/deckUpdate").empty(); }));
    const Json sent = Service.Last("worldBoss/deckUpdate");
    std::vector<std::string> charList;
    for (const auto& uid : sent["Deck"]["CharList"].AsArray()) charList.emplace_back(uid.AsString());
    EXPECT_EQ(charList, (std::vector<std::string>{"11", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    CPlayer::CharacterInventory().RemoveAll();
}

// A league of one team: a battle with its four goes out at once, with the four and the team's power; a practice asks
// first all the same, as it wants every place of the line-up filled.
TEST_F(WorldBossTeamApplyTest, AOneTeamLeagueFightsWithFourButAPracticeAsksForTheWholeLineUp) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    ASSERT_TRUE(OpenOneTeamSeason());
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet && !boss.m_CurrentLeagueTemplet->UseSecondDeck &&
                !boss.m_CurrentLeagueTemplet->UseSupportorDeck);
    boss.m_nDailyPlayCount = 0;
    auto& inventory = CPlayer::CharacterInventory();
    const std::vector<int> heroes = {2000001, 2000002, 2000003, 2000005};
    for (size_t i = 0; i < heroes.size(); ++i)
        inventory.CreateCharacter(CharacterSetup{.UID = int64_t(21 + i), .ID = heroes[i], .Level = 10});
    boss.m_CharacterUIDList = {21, 22, 23, 24, 0, 0, 0, 0, 0, 0, 0, 0};
    Service.Answer("worldBoss/start", ServiceReply::Code(1));

    const auto window = Ui().GetUI<CUIWorldBossMain>();
    window->Open();
    Play({"seconds 1"});
    ASSERT_EQ(window->m_BattleState, WorldBossState::Batte);
    window->OnClickEnterBattle();
    const auto team = window->TeamSetting();
    ASSERT_TRUE(team && team->GetNode()->IsActiveInTree());

    team->OnClickEnterBattle();
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("worldBoss/start").empty(); }, &logged));
    EXPECT_FALSE(Ui().IsOpen("CUIMessageBox")) << "four are all the league fights with";
    const Json sent = Service.Last("worldBoss/start");
    const auto& charList = sent["Deck"]["CharList"].AsArray();
    ASSERT_EQ(charList.size(), 12u);
    for (size_t i = 0; i < charList.size(); ++i)
        EXPECT_EQ(charList[i].AsString(), i < 4 ? std::to_string(21 + i) : "0") << i;
    EXPECT_EQ(sent["Deck"]["BattlePower"].AsInt64(), boss.m_nAllTeamBattlePower);
    EXPECT_GT(boss.m_nAllTeamBattlePower, 0);
    EXPECT_TRUE(Service.Requests("worldBoss/deckUpdate").empty()) << "the line-up has not changed";
    StepUntil([] { return false; }, &logged);

    team->OnClickEnterExercise();
    Play({"expect CUIMessageBox \"" + GetML("SYS_WORLD_BOSS_TEAM_NOT_ENOUGH") + "\""});
    inventory.RemoveAll();
}

// A start that the server refuses leaves the player on the panel with no start under way: a change made after it is
// still sent as the world boss closes.
TEST_F(WorldBossTeamApplyTest, AChangeAfterARefusedStartIsSentAsTheWorldBossCloses) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    ASSERT_TRUE(OpenOneTeamSeason());
    boss.m_nDailyPlayCount = 0;
    auto& inventory = CPlayer::CharacterInventory();
    const std::vector<int> heroes = {2000001, 2000002, 2000003, 2000005, 2000009};
    for (size_t i = 0; i < heroes.size(); ++i)
        inventory.CreateCharacter(CharacterSetup{.UID = int64_t(51 + i), .ID = heroes[i], .Level = 10});
    boss.m_CharacterUIDList = {51, 52, 53, 54, 0, 0, 0, 0, 0, 0, 0, 0};
    Service.Answer("worldBoss/start", ServiceReply::Code(1));

    const auto window = Ui().GetUI<CUIWorldBossMain>();
    window->Open();
    Play({"seconds 1"});
    window->OnClickEnterBattle();
    const auto team = window->TeamSetting();
    ASSERT_TRUE(team && team->GetNode()->IsActiveInTree());
    team->OnClickEnterBattle();
    std::vector<std::string> logged;
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("worldBoss/start").empty(); }, &logged));
    StepUntil([] { return false; }, &logged);
    EXPECT_FALSE(team->m_bRunStart);

    team->OnClickSlot(0);
    team->OnSelectCharacter(55);
    window->CloseUI();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("worldBoss/deckUpdate").empty(); }));
    const Json sent = Service.Last("worldBoss/deckUpdate");
    const auto& charList = sent["Deck"]["CharList"].AsArray();
    ASSERT_EQ(charList.size(), 12u);
    EXPECT_EQ(charList[0].AsString(), "55");
    inventory.RemoveAll();
}

// A player who climbs from a league of three teams into one of a single team fights with team 1 alone: the second
// team of the league left behind adds nothing to the power counted.
TEST_F(WorldBossTeamApplyTest, ALeagueWithoutASecondTeamCountsOnlyTeamOnesPower) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    ASSERT_TRUE(OpenOneTeamSeason());
    const auto single = boss.m_CurrentLeagueTemplet;
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100011);
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet && boss.m_CurrentLeagueTemplet->UseSecondDeck);
    ASSERT_TRUE(single && !single->UseSecondDeck && !single->UseSupportorDeck);
    auto& inventory = CPlayer::CharacterInventory();
    const std::vector<int> heroes = {2000001, 2000002, 2000003, 2000005, 2000009};
    for (size_t i = 0; i < heroes.size(); ++i)
        inventory.CreateCharacter(CharacterSetup{.UID = int64_t(61 + i), .ID = heroes[i], .Level = 10});
    boss.m_CharacterUIDList = {61, 62, 0, 0, 63, 64, 0, 0, 0, 0, 0, 0};

    const auto window = Ui().GetUI<CUIWorldBossMain>();
    window->Open();
    Play({"seconds 1"});
    window->OnClickEnterBattle();
    const auto team = window->TeamSetting();
    ASSERT_TRUE(team && team->GetNode()->IsActiveInTree());
    CCharacterDeck first;
    first.Num = 101;
    first.AddCharactrer(0, 61, inventory.GetCharacter(61));
    first.AddCharactrer(1, 62, inventory.GetCharacter(62));
    first.CalcBattlePower(false);
    ASSERT_GT(team->AllTeamBattlePower(), first.BattlePower) << "both teams count in a league of three";

    boss.m_CurrentLeagueTemplet = single;
    team->Open();
    EXPECT_EQ(team->AllTeamBattlePower(), first.BattlePower);
    inventory.RemoveAll();
}

// Without a stored line-up the panel puts up team 1 of the strongest and sends it when the player steps back; a change
// sent as the world boss closes is the line-up that the panel opens on next time, as the server keeps it.
TEST_F(WorldBossTeamApplyTest, ALineUpSentOnTheWayOutIsTheOneThePanelOpensOnNext) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    ASSERT_TRUE(OpenOneTeamSeason());
    auto& inventory = CPlayer::CharacterInventory();
    const std::vector<int> heroes = {2000001, 2000002, 2000003, 2000005, 2000009};
    for (size_t i = 0; i < heroes.size(); ++i)
        inventory.CreateCharacter(CharacterSetup{.UID = int64_t(41 + i), .ID = heroes[i], .Level = int(10 + i)});
    boss.m_CharacterUIDList.clear();
    const auto sentUIDs = [&] {
        std::vector<int64_t> uids;
        const Json sent = Service.Last("worldBoss/deckUpdate");
        for (const auto& uid : sent["Deck"]["CharList"].AsArray())
            uids.push_back(std::stoll(std::string(uid.AsString())));
        return uids;
    };

    const auto window = Ui().GetUI<CUIWorldBossMain>();
    window->Open();
    Play({"seconds 1"});
    window->OnClickEnterBattle();
    auto team = window->TeamSetting();
    ASSERT_TRUE(team && team->GetNode()->IsActiveInTree());
    EXPECT_TRUE(team->GetIsChangeDeck()) << "a team made up for the player";
    const std::vector<int64_t> strongest = WorldBossTeamRules::UIDs(WorldBossTeamRules::FirstTeam());
    ASSERT_EQ(std::ranges::count(strongest, 0), 8) << "four of the five heroes";
    const int64_t left = 41 + 42 + 43 + 44 + 45 - std::accumulate(strongest.begin(), strongest.end(), int64_t(0));
    team->OnClickBack();
    ASSERT_TRUE(StepUntil([&] { return !Service.Requests("worldBoss/deckUpdate").empty(); }));
    EXPECT_EQ(sentUIDs(), strongest);
    ASSERT_TRUE(StepUntil([&] { return !team->GetNode()->IsActive(); }));
    EXPECT_EQ(boss.m_CharacterUIDList, strongest);

    window->OnClickEnterBattle();
    ASSERT_TRUE(team->GetNode()->IsActiveInTree());
    EXPECT_FALSE(team->GetIsChangeDeck());
    team->OnClickSlot(0);
    team->OnSelectCharacter(left);  // the one left out takes the strongest's place
    window->CloseUI();
    ASSERT_TRUE(StepUntil([&] { return Service.Requests("worldBoss/deckUpdate").size() == 2; }));
    std::vector<int64_t> changed = strongest;
    changed[0] = left;
    EXPECT_EQ(sentUIDs(), changed);
    ASSERT_TRUE(StepUntil([&] { return boss.m_CharacterUIDList == changed; }));

    window->Open();
    Play({"seconds 1"});
    window->OnClickEnterBattle();
    team = window->TeamSetting();
    ASSERT_TRUE(team && team->LineUp()[0]);
    EXPECT_EQ(team->LineUp()[0]->UID, left);
    EXPECT_FALSE(team->GetIsChangeDeck());
    inventory.RemoveAll();
}

// With the chooser open for a member of the line-up, a tap on another member swaps the two; a tap on a character
// outside the line-up puts it in the chosen member's place and takes that member out.
TEST_F(WorldBossTeamApplyTest, TheChooserSwapsTwoMembersAndPutsAnOutsiderInTheChosenPlace) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    ASSERT_TRUE(OpenOneTeamSeason());
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet);
    auto& inventory = CPlayer::CharacterInventory();
    const std::vector<int> heroes = {2000001, 2000002, 2000003, 2000005};
    for (size_t i = 0; i < heroes.size(); ++i)
        inventory.CreateCharacter(CharacterSetup{.UID = int64_t(31 + i), .ID = heroes[i], .Level = 10});
    boss.m_CharacterUIDList = {31, 32, 33, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    const auto window = Ui().GetUI<CUIWorldBossMain>();
    window->Open();
    Play({"seconds 1"});
    window->OnClickEnterBattle();
    const auto team = window->TeamSetting();
    ASSERT_TRUE(team && team->GetNode()->IsActiveInTree());
    const auto uids = [&] {
        std::vector<int64_t> list;
        for (size_t i = 0; i < 4; ++i) list.push_back(team->LineUp()[i] ? team->LineUp()[i]->UID : 0);
        return list;
    };

    team->OnClickSlot(0);  // the chooser opens for the first member
    team->OnSelectCharacter(33);
    EXPECT_EQ(uids(), (std::vector<int64_t>{33, 32, 31, 0}));
    team->OnClickSlot(1);
    team->OnSelectCharacter(34);
    EXPECT_EQ(uids(), (std::vector<int64_t>{33, 34, 31, 0}));
    EXPECT_TRUE(team->GetIsChangeDeck());
    inventory.RemoveAll();
}

// A full team whose two heroes share an element marks those two with their element's CP-up; a team of three marks
// none. A change that brings the two heroes who may not fight together into one team is refused with its notice and
// leaves the line-up as it was.
TEST_F(WorldBossTeamApplyTest, CpUpMarksNeedAFullTeamAndAClashingChangeIsPutBack) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    ASSERT_TRUE(OpenOneTeamSeason());
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet);
    auto& inventory = CPlayer::CharacterInventory();
    // Fire, light, earth, fire; then the two who may not fight together.
    const std::vector<int> heroes = {2000001, 2000002, 2000003, 2000004, 2000097, 2000121};
    for (size_t i = 0; i < heroes.size(); ++i)
        inventory.CreateCharacter(CharacterSetup{.UID = int64_t(41 + i), .ID = heroes[i], .Level = 10});
    boss.m_CharacterUIDList = {41, 42, 43, 44, 0, 0, 0, 0, 0, 0, 0, 0};

    const auto window = Ui().GetUI<CUIWorldBossMain>();
    window->Open();
    Play({"seconds 1"});
    window->OnClickEnterBattle();
    const auto team = window->TeamSetting();
    ASSERT_TRUE(team && team->GetNode()->IsActiveInTree());
    const auto marked = [&](int slot, CHARACTER_ELEMENT_TYPE element) {
        const auto item = team->GetNode()
                              ->FindByName(Format("Team1Slot{0}", slot))
                              ->GetComponentInChildren<CUITeamSettingCharacterSlotItem>(true);
        return item->m_CpUpEffects.at(size_t(element))->IsActive();
    };
    const auto place = [&](int index) {
        return team->GetNode()
            ->FindByName(Format("Place{0}", index))
            ->GetComponent<CUITeamSettingCharacterChangeSlotItem>();
    };
    using enum CHARACTER_ELEMENT_TYPE;
    EXPECT_TRUE(marked(0, CET_FIRE));
    EXPECT_TRUE(marked(3, CET_FIRE));
    EXPECT_FALSE(marked(1, CET_LIGHT));
    EXPECT_FALSE(marked(2, CET_EARTH));

    team->OnClickSlot(1);  // the chooser opens for the light hero, who leaves the two fire heroes with one more
    team->OnClickChangeItem(place(1));
    ASSERT_FALSE(team->LineUp()[1]);
    EXPECT_FALSE(marked(0, CET_FIRE)) << "three heroes earn no marks";
    EXPECT_FALSE(marked(3, CET_FIRE)) << "three heroes earn no marks";

    team->OnSelectCharacter(45);
    team->OnClickChangeItem(place(1));
    ASSERT_TRUE(team->LineUp()[1]);
    const WorldBossLineUp before = team->LineUp();
    team->OnSelectCharacter(46);
    team->OnClickChangeItem(place(2));
    EXPECT_EQ(team->LineUp(), before);
    Play({"expect CUIMessageBox \"" + GetML("SYS_TEAM_CONDITION_COLLABO_BAN") + "\""});
    inventory.RemoveAll();
}

// A ranker's record: the title names the league's dungeon and league, the stars are those the record was made with,
// and only another player's record can be reported; the own one can be taken as it stands.
TEST_F(WorldBossMainTest, ARecordShowsItsLeagueAndStarsAndOnlyAnothersCanBeReported) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100011);
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet);
    CWebRES_WorldBossGetUserDeck answer;
    auto& deck = answer.RankingUserDeckData.emplace();
    deck.TotalStarCount = 17;
    deck.CharAndItemList.resize(12);
    deck.CharAndItemList[0].CharData = WSCharacterData{
        .CharUID = 901, .CharID = 2000001, .Exp = 100, .First = 1, .Second = 1, .Ultimate = 1, .ChainPassive = 1};
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(boss.m_CurrentLeagueTemplet->DungeonID);
    ASSERT_TRUE(dungeon);
    const std::string title = GetML(dungeon->NameIDSymbol) + " (" + GetML("SYS_WORLD_BOSS_LEAGUE_1") + ") " +
                              GetML("SYS_TEAMDECK_INFO_TITLE");
    const struct {
        const char* name;
        int64_t uid;
        bool reportable;
    } cases[] = {{"another player", 9001, true}, {"the player", CPlayer::UserUID(), false}};
    const auto window = Ui().GetUI<CUIWorldBossTeamInfo>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = MakeShared<CWorldBossRankingData>();
        row->m_nLeageID = 8100011;
        row->m_UserUID = c.uid;
        row->m_ServerGroupUID = CPlayer::ServerGroupUID;
        row->m_strUserName = "Ranker";
        window->Open(false, 8100011, answer, row);
        const auto text = [&](const char* name) {
            const auto node = window->GetNode()->FindByName(name, true);
            return node ? node->GetComponent<Text>()->GetText() : std::string();
        };
        EXPECT_EQ(text("TeamTitle"), title);
        EXPECT_EQ(text("Stars"), GetML("SYS_STAR") + " 17");
        EXPECT_EQ(window->GetNode()->FindByName("ReportArea", true)->IsActive(), c.reportable);
        EXPECT_TRUE(window->GetNode()->FindByName("UseDeck", true)->IsActive()) << "the player's own league";
    }
}

// A run's team over one already recorded for the league is kept only after a yes; a no leaves the popup open.
TEST_F(WorldBossMainTest, SavingOverARecordedTeamAsksFirstAndANoKeepsThePopupOpen) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100011);
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet);
    auto saved = MakeShared<CWorldBossSaveDeckData>();
    saved->DungeonID = boss.m_CurrentLeagueTemplet->DungeonID;
    boss.m_WorldBossSaveDeckList = {saved};
    int kept = 0;
    const auto popup = Ui().GetUI<CUIWorldBossTeamSavePopup>();
    popup->Open(true, [&kept] { ++kept; });
    Play({"wait CUIWorldBossTeamSavePopup/Save", "tap CUIWorldBossTeamSavePopup/Save", "wait CUIMessageBox/No",
          "tap CUIMessageBox/No", "gone CUIMessageBox"});
    EXPECT_EQ(kept, 0);
    EXPECT_TRUE(popup->IsOpen);
    Play({"tap CUIWorldBossTeamSavePopup/Save", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes",
          "gone CUIWorldBossTeamSavePopup"});
    EXPECT_EQ(kept, 1);
    boss.m_WorldBossSaveDeckList.clear();
}

// The special-attack line of the record popup tells the damage of the team shown: the run just fought when saving,
// the record's when loading, nothing when there is no record to load.
TEST_F(WorldBossMainTest, TheRecordPopupTellsTheDamageOfTheTeamShown) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100011);
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet);
    boss.m_nBossTempTotalDamage = 4321;
    auto saved = MakeShared<CWorldBossSaveDeckData>();
    saved->DungeonID = boss.m_CurrentLeagueTemplet->DungeonID;
    saved->Damage = 987;
    const struct {
        bool save;
        bool recorded;
        std::string shown;
    } cases[] = {{true, true, GetML("SYS_GUILD_RAID_SCORE_DMG", 4321)},
                 {false, true, GetML("SYS_GUILD_RAID_SCORE_DMG", 987)},
                 {false, false, ""}};
    const auto popup = Ui().GetUI<CUIWorldBossTeamSavePopup>();
    for (const auto& c : cases) {
        boss.m_WorldBossSaveDeckList.clear();
        if (c.recorded) boss.m_WorldBossSaveDeckList = {saved};
        popup->Open(c.save, {});
        Step();
        const Handle<Node> figure = popup->GetNode()->FindByName("AttackerDamage", true);
        ASSERT_TRUE(figure);
        const Handle<Text> text = figure->GetComponent<Text>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->GetText(), c.shown) << c.save << c.recorded;
        if (!c.shown.empty()) EXPECT_TRUE(figure->IsActiveInTree());
        popup->Close();
        Step();
    }
    boss.m_WorldBossSaveDeckList.clear();
    boss.m_nBossTempTotalDamage = 0;
}

// A ranker of another league: the places' bonuses, like the support figures, are those of the player's own league.
TEST_F(WorldBossMainTest, ARankersSupportPlacesShowTheBonusesOfThePlayersOwnLeague) {
    LoadRows(TEMPLET_TYPE::WorldBossLeagueTemplet, R"(
        <Defaults WorldBossID="8100002" LeagueName="SYS_WORLD_BOSS_LEAGUE_1" IconMainColor="#C98A4B"
                  IconPopupColor="#E0A868" DungeonID="8100101" UseSecondDeck="true" UseSupportorDeck="true"
                  AttackerCharacterID="2000003" BonusStarRate="20" SupportorDamage="800"/>
        <Row ID="8100011" Level="1" RecommendLevel="10" BonusCheckTypePosList="NONE,NONE,NONE,NONE"
             BonusCheckValuePosList="0,0,0,0" BonusRatePosList="0,0,0,0"/>
        <Row ID="8100012" Level="2" RecommendLevel="30" DungeonID="8100102"
             BonusCheckTypePosList="NONE,CHARACTER_ELEMENT_TYPE,NONE,NONE" BonusCheckValuePosList="0,CET_FIRE,0,0"
             BonusRatePosList="0,100,0,0"/>)");
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100011);
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet);
    const auto window = Ui().GetUI<CUIWorldBossTeamInfo>();
    window->Open(false, 8100012, CWebRES_WorldBossGetUserDeck(), nullptr);
    const Handle<Node> slot = window->GetNode()->FindByName("SupportSlot1", true);
    ASSERT_TRUE(slot);
    const Handle<Node> bonus = slot->FindByName("Bonus", true);
    ASSERT_TRUE(bonus);
    EXPECT_FALSE(bonus->IsActive()) << "the player's league gives that place no bonus";
}

// For an hour after the player's last report the report button is locked and counts down on its label.
TEST_F(WorldBossMainTest, TheReportButtonIsLockedForAnHourAndCountsItDown) {
    const auto window = Ui().GetUI<CUIWorldBossTeamInfo>();
    window->Open(false, 8100012, CWebRES_WorldBossGetUserDeck(), nullptr);
    const Handle<Node> area = window->GetNode()->FindByName("ReportArea");
    ASSERT_TRUE(area);
    area->SetActive(true);
    const Handle<CUIButton> button = area->GetComponentInChildren<CUIButton>();
    ASSERT_TRUE(button && button->m_ButtonText);
    ASSERT_TRUE(button->GetComponent<CUIRankingReportCooldown>());
    EXPECT_TRUE(button->GetNode()->IsActiveInTree());

    CPlayer::SetServerTime(DateTime(2030, 3, 1));
    CPlayer::LastRankingReportTime = CPlayer::ServerTime_RealTime().AddSeconds(-(59 * 60 + 30));
    Step();
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->m_ButtonText->GetText(), "00:00:30");

    CPlayer::LastRankingReportTime = DateTime::Min();
    Step();
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_EQ(button->m_ButtonText->GetText(), GetML("SYS_REPORT"));
}

// The running season's rankings of the player's league and of the one below: the player's own rank is pinned below
// the list only in their league, and only other players of the first hundred show their teams.
TEST_F(WorldBossMainTest, TheRankingPinsTheOwnRankInTheOwnLeagueAndShowsTeamsOfTheFirstHundred) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentWorldBossTemplet = WorldBossTables::Instance().GetWorldBossTemplet(8100002);
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet);
    const auto row = [](int league, int64_t uid, int rank, REWARD_WORLD_TYPE world) {
        auto data = MakeShared<CWorldBossRankingData>();
        data->m_nLeageID = league;
        data->m_UserUID = uid;
        data->m_nRanking = rank;
        data->m_eWorldType = world;
        data->m_strUserName = Format("Ranker {0}", rank);
        data->m_nUserLevel = 1;
        if (world == REWARD_WORLD_TYPE::GLOBAL_WORLD) data->m_strServerName = "Far";
        return data;
    };
    for (const int league : {8100011, 8100012}) {
        boss.m_ServerRankingDic[league] = {row(league, CPlayer::UserUID(), 1, REWARD_WORLD_TYPE::MY_WORLD),
                                           row(league, 9001, 100, REWARD_WORLD_TYPE::MY_WORLD),
                                           row(league, 9002, 101, REWARD_WORLD_TYPE::MY_WORLD)};
        boss.m_GlobalRankingDic[league] = {row(league, 9003, 7, REWARD_WORLD_TYPE::GLOBAL_WORLD)};
    }

    const auto popup = Ui().GetUI<CUIWorldBossRankingInfoPopup>();
    const Handle<Node> root = popup->GetNode();
    const auto shown = [&](const char* name) { return root->FindByName(name, true)->IsActiveInTree(); };
    const auto bottomRoom = [&] {
        return root->FindByName("RankingList", true)
            ->GetComponent<CUIWorldBossRankingScrollView>()
            ->ContentLayoutGroup()
            ->Padding()
            .Bottom;
    };
    const auto cells = [&] {
        std::map<std::string, std::pair<bool, std::string>> byName;  // the show-team button and the server text
        for (const auto& cell :
             root->FindByName("RankingList", true)->GetComponentsInChildren<CUIWorldBossRankingScrollCell>()) {
            const auto text = [&](const char* name) {
                return cell->GetNode()->FindByName(name, true)->GetComponent<Text>()->GetText();
            };
            byName[text("UserName")] = {cell->GetNode()->FindByName("ShowTeam", true)->IsActiveInTree(),
                                        text("Server")};
        }
        return byName;
    };

    popup->Open(true);
    Play({"wait CUIWorldBossRankingInfoPopup/RankingList", "seconds 0.5"});
    EXPECT_TRUE(shown("LeftArrow"));
    EXPECT_TRUE(shown("RightArrow"));
    EXPECT_TRUE(shown("MyRank"));
    EXPECT_GT(bottomRoom(), 10);
    const auto server = cells();
    EXPECT_FALSE(server.at("Lv.1 Ranker 1").first) << "the player's own row";
    EXPECT_TRUE(server.at("Lv.1 Ranker 100").first);
    EXPECT_FALSE(server.at("Lv.1 Ranker 101").first);
    EXPECT_EQ(server.at("Lv.1 Ranker 100").second, "");

    popup->OnClickToggle(2);
    Play({"seconds 0.2"});
    EXPECT_EQ(cells().at("Lv.1 Ranker 7").second, "Far");

    popup->OnClickLeftArrow();
    Play({"seconds 0.2"});
    EXPECT_EQ(popup->m_nCurrentLeagueID, 8100011);
    EXPECT_FALSE(shown("LeftArrow")) << "the first league of the season";
    EXPECT_FALSE(shown("MyRank"));
    EXPECT_EQ(bottomRoom(), 0);
    popup->Close();
    Play({"gone CUIWorldBossRankingInfoPopup", "seconds 0.5"});

    // From the recommended team the rankings stay on the player's league.
    popup->Open(false);
    Play({"wait CUIWorldBossRankingInfoPopup/RankingList", "seconds 0.5"});
    EXPECT_EQ(popup->m_nCurrentLeagueID, 8100012);
    EXPECT_FALSE(shown("LeftArrow"));
    EXPECT_FALSE(shown("RightArrow"));
}

// The hall of fame opens on last season's league of the player's league's name. Its rows lead to no team, and the
// player's own row and the own-league mark show only in the league played last season, and only with damage there.
TEST_F(WorldBossMainTest, TheHallOfFamePinsTheOwnRankOnlyWhereThePlayerDealtDamageLastSeason) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    boss.m_CurrentWorldBossTemplet = WorldBossTables::Instance().GetWorldBossTemplet(8100002);
    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet && boss.GetPreWorldBoss());
    for (const int league : {8100001, 8100002}) {
        auto other = MakeShared<CWorldBossRankingData>();
        other->m_nLeageID = league;
        other->m_UserUID = 9001;
        other->m_nRanking = 3;
        other->m_strUserName = "Ranker";
        boss.m_ServerRankingDic[league] = {other};
        boss.m_GlobalRankingDic[league] = {other};
    }
    boss.SetWorldBossPrevious(WSWorldBossPreviousMyRankingData{.LeagueID = 8100002, .Ranking = 4, .GlobalRanking = 9});
    const std::string mark = GetML("SYS_WORLD_BOSS_MY_LEAGUE");

    const auto fame = Ui().GetUI<CUIWorldBossFame>();
    const Handle<Node> root = fame->GetNode();
    const auto shown = [&](const char* name) { return root->FindByName(name, true)->IsActiveInTree(); };
    const auto leagueName = [&] { return root->FindByName("LeagueName", true)->GetComponent<Text>()->GetText(); };
    fame->OpenUI();
    Play({"wait CUIWorldBossFame/FameList", "seconds 0.5"});
    EXPECT_EQ(fame->GetCurrentLeagueID(), 8100002);
    EXPECT_TRUE(shown("LeftArrow"));
    EXPECT_TRUE(shown("RightArrow")) << "the middle one of three leagues";
    EXPECT_FALSE(shown("MyRank")) << "no damage in that league";
    EXPECT_EQ(leagueName().find(mark), std::string::npos);
    for (const auto& cell :
         root->FindByName("FameList", true)->GetComponentsInChildren<CUIWorldBossRankingScrollCell>(false))
        EXPECT_FALSE(cell->GetNode()->FindByName("ShowTeam", true)) << "last season's teams are not shown";

    boss.m_MyTotalDamage[8100002] = 50000;
    fame->OnClickSubTab(1);
    Play({"seconds 0.2"});
    EXPECT_TRUE(shown("MyRank"));
    EXPECT_NE(leagueName().find(mark), std::string::npos);

    fame->OnClickLeftArrow();
    Play({"seconds 0.2"});
    EXPECT_EQ(fame->GetCurrentLeagueID(), 8100001);
    EXPECT_FALSE(shown("LeftArrow"));
    EXPECT_TRUE(shown("RightArrow"));
    EXPECT_FALSE(shown("MyRank")) << "a league not played last season";
    EXPECT_EQ(leagueName().find(mark), std::string::npos);
}

}  // namespace

namespace {

// A league whose boss changes form lists both bosses: the first shows the first grade's health, the second the band
// of the grade that the change is reached in. A league of one boss shows no list.
TEST_F(WorldBossMainTest, TheBossPanelShowsEachFormsHealthAndListsBossesOnlyWhenTheyChange) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    const Handle<Node> window = Ui().GetUI<CUIWorldBossMain>()->GetNode();
    window->SetActive(true);
    const auto panel = window->GetComponentInChildren<CUIWorldBossMonsterInfoPopup>(true);
    ASSERT_TRUE(panel);
    const Handle<Node> list = panel->GetNode()->FindByName("BossForms", true);
    ASSERT_TRUE(list);

    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100013);
    ASSERT_TRUE(boss.m_CurrentLeagueTemplet);
    panel->Open();
    Play({"seconds 0.2"});
    EXPECT_TRUE(list->IsActive());
    EXPECT_EQ(panel->m_SelectMonsterID, boss.m_CurrentLeagueTemplet->BossID);
    EXPECT_EQ(panel->ShownMaxHP(), 100000) << "the first grade of the league";
    const auto cells = list->GetComponentsInChildren<CUIWorldBossMonsterInfoScrollCell>();
    ASSERT_EQ(cells.size(), 2u);
    cells[1]->OnClickThisItem();
    EXPECT_NE(panel->m_SelectMonsterID, boss.m_CurrentLeagueTemplet->BossID);
    EXPECT_EQ(panel->ShownMaxHP(), 400000 - 100000) << "the band of the grade reached at 120,000 damage";

    boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(8100012);
    panel->Open();
    EXPECT_FALSE(list->IsActive());
    EXPECT_EQ(panel->ShownMaxHP(), 100000);
}

// The grade table is built for the player's league and kept until the league changes; each grade shows its own
// badge and its damage band.
TEST_F(WorldBossMainTest, TheGradeTableShowsTheOwnLeaguesBandsAndRebuildsOnlyForAnotherLeague) {
    CWorldBoss& boss = CPlayer::WorldBoss();
    const Handle<Node> window = Ui().GetUI<CUIWorldBossMain>()->GetNode();
    window->SetActive(true);
    const auto table = window->GetComponentInChildren<CUIWorldBossChallengeRankInfoPopup>(true);
    ASSERT_TRUE(table);
    const auto bands = [&] {
        std::map<std::string, int> shown;  // damage band -> the badge that is lit
        for (const auto& cell : table->GetNode()->GetComponentsInChildren<CUIWorldBossChallengeRankScrollCell>()) {
            int lit = -1;
            const auto badges = cell->GetNode()->Child(0);
            for (int i = 0; i < int(badges->ChildCount()); ++i)
                if (badges->Child(i)->IsActive()) lit = i;
            shown[cell->GetNode()->FindByName("GradeDamage", true)->GetComponent<Text>()->GetText()] = lit;
        }
        return shown;
    };

    for (const int league : {8100011, 8100011, 8100012}) {
        boss.m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(league);
        ASSERT_TRUE(boss.m_CurrentLeagueTemplet);
        table->Open();
        Play({"seconds 0.2"});
        EXPECT_EQ(table->ShownLeagueID(), league);
        const auto grades = WorldBossTables::Instance().GetWorldBossGradeTempletList(league);
        std::map<std::string, int> expected;
        for (const auto& grade : grades)
            expected[Format("{0:N0}~{1:N0}", grade->MinDamage, grade->MaxDamage)] = grade->Rank;
        EXPECT_EQ(bands(), expected) << league;
    }
}

// The league list names each league of the season with its recommended level, lowest first whatever the order of
// the table; a text with no league left for it stays hidden, and the cross hides the list.
TEST_F(WorldBossMainTest, TheLeagueListNamesTheSeasonsLeaguesByTheirRecommendedLevel) {
    LoadRows(TEMPLET_TYPE::WorldBossLeagueTemplet, R"(
        <Defaults WorldBossID="8100002" IconMainColor="#C98A4B" IconPopupColor="#E0A868" DungeonID="8100101"/>
        <Row ID="8100011" Level="1" RecommendLevel="50" LeagueName="SYS_WORLD_BOSS_LEAGUE_3"/>
        <Row ID="8100012" Level="2" RecommendLevel="10" LeagueName="SYS_WORLD_BOSS_LEAGUE_1"/>
        <Row ID="8100013" Level="3" RecommendLevel="30" LeagueName="SYS_WORLD_BOSS_LEAGUE_2"/>)");
    CPlayer::WorldBoss().m_CurrentWorldBossTemplet = WorldBossTables::Instance().GetWorldBossTemplet(8100002);
    ASSERT_TRUE(CPlayer::WorldBoss().m_CurrentWorldBossTemplet);
    const Handle<Node> window = Ui().GetUI<CUIWorldBossMain>()->GetNode();
    window->SetActive(true);
    const auto list = window->GetComponentInChildren<CUIWorldBossLeagueChangePopup>(true);
    ASSERT_TRUE(list);
    list->Open(nullptr);
    const auto line = [&](const char* name) { return list->GetNode()->FindByName(name, true); };
    const std::pair<const char*, int> shown[] = {{"League0", 1}, {"League1", 2}, {"League2", 3}};
    for (const auto& [name, league] : shown) {
        ASSERT_TRUE(line(name)->IsActive()) << name;
        EXPECT_EQ(line(name)->GetComponent<Text>()->GetText(),
                  GetML(Format("SYS_WORLD_BOSS_LEAGUE_{0}", league)) + "\n" +
                      GetML("SYS_WORLD_BOSS_LEAGUE_RECOMMEND_LEVEL", league == 1   ? 10
                                                                     : league == 2 ? 30
                                                                                   : 50))
            << name;
    }
    EXPECT_FALSE(line("League3")->IsActive());
    list->OnClickCancel();
    EXPECT_FALSE(list->GetNode()->IsActive());
}

// The climb is told against the league left behind: its name in the league's own colour (white where the colour
// does not read), and its first-place rewards on both rankings. The first league has none below it.
TEST_F(WorldBossMainTest, TheLeagueUpPopupNamesTheLeagueLeftAndItsFirstPlaceRewards) {
    const auto& tables = WorldBossTables::Instance();
    const auto popup = Ui().GetUI<CUIWorldBossLeageUpPopup>();
    ASSERT_TRUE(popup);
    const auto text = [&](std::string_view name) {
        return popup->GetNode()->FindByName(name, true)->GetComponent<Text>();
    };
    const auto shownSlots = [&](int column) {
        int shown = 0;
        const auto slots = popup->GetNode()->GetComponentsInChildren<CUIItemThumbnailSlot>(true);
        for (size_t i = size_t(column) * 3; i < size_t(column) * 3 + 3 && i < slots.size(); ++i)
            if (slots[i]->GetNode()->IsActive()) ++shown;
        return shown;
    };

    popup->Open(tables.GetWorldBossLeagueTemplet(8100011));
    Play({"wait CUIWorldBossLeageUpPopup/LeagueUpOk"});
    EXPECT_TRUE(text("Desc")->GetText().empty()) << "no league below the first: nothing is drawn";
    popup->Close();
    Play({"gone CUIWorldBossLeageUpPopup"});

    popup->Open(tables.GetWorldBossLeagueTemplet(8100013));
    Play({"wait CUIWorldBossLeageUpPopup/LeagueUpOk"});
    const auto left = tables.GetWorldBossLeagueTemplet(8100012);
    const std::string name = GetML(left->LeagueName);
    EXPECT_EQ(text("OldLeague")->GetText(), name);
    EXPECT_EQ(text("OldLeague")->GetColor(), *Color::Parse(left->IconPopupColor));
    EXPECT_EQ(text("NewLeague")->GetColor(), Color::White) << "the new league's colour does not read";
    EXPECT_EQ(text("Desc")->GetText(), GetML("SYS_WORLD_BOSS_LEAGUE_DESC", name));
    EXPECT_EQ(text("RewardLeague")->GetText(), "[" + name + "]");
    const std::pair<int, REWARD_WORLD_TYPE> rankings[] = {{0, REWARD_WORLD_TYPE::MY_WORLD},
                                                          {1, REWARD_WORLD_TYPE::GLOBAL_WORLD}};
    for (const auto& [column, world] : rankings) {
        const auto band = tables.GetWorldBossRankingTemplet(left->ID, world, 1, 0);
        ASSERT_TRUE(band) << column;
        const auto items = CUtilUI::GetDisplayItemListFromRewardID(band->RewardID);
        const auto given = std::ranges::count_if(items, [](const auto& item) { return bool(item); });
        ASSERT_GT(given, 0) << column;
        EXPECT_EQ(shownSlots(column), int(std::min<std::ptrdiff_t>(given, 3))) << column;
    }
    popup->Close();
    Play({"gone CUIWorldBossLeageUpPopup"});
}

}  // namespace
