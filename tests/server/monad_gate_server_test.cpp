#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/progression/missions/mission_messages.h"
#include "foundation/data_manager.h"
#include "player/characters/character_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "server/server_test.h"
#include "ui/display/reward_info.h"

#include <algorithm>

namespace {

constexpr int Theme = 1;
constexpr int Root = 936001;         // nothing leads to it
constexpr int Branch = 936002;       // the root leads to it
constexpr int LowerBranch = 936003;  // the root leads to it
constexpr int LowerTip = 936005;     // the lower branch leads to it
constexpr int Crown = 936006;        // either tip leads to it

class MonadGateServerTest : public ServerTest {
protected:
    MonadGateServerTest() {
        Local.PutInState(CPlayer::UserUID(), "monad-gate");
        LoadAccount();
        EXPECT_TRUE(Send(CWebREQ_MonadGateInfo()));
    }

    static Handle<CMonadGateData> Gate() { return CDataManager::MonadGateData(); }
    static int64_t Points() { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MONAD_GATE_ENHANCE_ASSET_1); }

    template <class R>
    void ExpectRefused(R request) {
        const auto answer = Send(std::move(request));
        EXPECT_FALSE(answer.IsSucceeded()) << R::Path;
        (void)RunUntil([&] { return !Screen->Prompts.empty(); });
        Screen->PressAll(true);
        TakeError("");
    }

    static CWebREQ_MonadGateGradeChange Grade(int themeID, int grade) {
        CWebREQ_MonadGateGradeChange request;
        request.ThemeID = themeID;
        request.Grade = uint8_t(grade);
        return request;
    }

    static CWebREQ_MonadGateEnchant Enchant(int nodeID) {
        CWebREQ_MonadGateEnchant request;
        request.EnchantID = nodeID;
        return request;
    }
};

TEST_F(MonadGateServerTest, OnlyAReachedGradeOfAKnownThemeCanBeChosen) {
    Gate()->SetCacheTheme(Theme);
    ASSERT_EQ(Gate()->GetMaxGrade(), 2);
    ExpectRefused(Grade(Theme, 3));  // not reached
    ExpectRefused(Grade(Theme, 0));  // no such grade
    ExpectRefused(Grade(Theme, 9));  // beyond the theme
    ExpectRefused(Grade(77, 1));     // no such theme
    EXPECT_EQ(Gate()->GetGrade(), 1);

    ASSERT_TRUE(Send(Grade(Theme, 2)));
    EXPECT_EQ(Gate()->GetGrade(), 2);
    ASSERT_TRUE(Send(CWebREQ_MonadGateInfo()));
    EXPECT_EQ(Gate()->GetGrade(), 2);
    ExpectAgreement();
}

TEST_F(MonadGateServerTest, ANodeIsBoughtOnceWithTheThemesPointsAndOnlyFromANodeThatLeadsToIt) {
    Gate()->SetCacheTheme(Theme);
    const int64_t points = Points();
    ExpectRefused(Enchant(Branch));  // the root is not bought
    ExpectRefused(Enchant(Crown));
    ExpectRefused(Enchant(12345));  // no such node
    EXPECT_EQ(Points(), points);
    EXPECT_FALSE(Gate()->IsOwnedEnchantNode(Branch));

    ASSERT_TRUE(Send(Enchant(Root)));
    EXPECT_EQ(Points(), points - 100);
    ExpectRefused(Enchant(Root));  // once
    ASSERT_TRUE(Send(Enchant(Branch)));
    EXPECT_EQ(Points(), points - 250);
    EXPECT_TRUE(Gate()->IsOwnedEnchantNode(Root));
    EXPECT_TRUE(Gate()->IsOwnedEnchantNode(Branch));

    ASSERT_TRUE(Send(CWebREQ_MonadGateInfo()));
    EXPECT_EQ(Gate()->GetTotalEnchantCount(), 2);
    ExpectAgreement();
}

TEST_F(MonadGateServerTest, ANodeBeyondThePointsHeldIsRefusedWithNothingPaid) {
    Gate()->SetCacheTheme(Theme);
    // The root and both branches spend the 400 points to the last.
    ASSERT_TRUE(Send(Enchant(Root)));
    ASSERT_TRUE(Send(Enchant(Branch)));
    ASSERT_TRUE(Send(Enchant(LowerBranch)));
    ASSERT_EQ(Points(), 0);
    ExpectRefused(Enchant(LowerTip));  // led to, but 250 points short
    EXPECT_EQ(Points(), 0);
    EXPECT_FALSE(Gate()->IsOwnedEnchantNode(LowerTip));
    ExpectAgreement();
}

TEST_F(MonadGateServerTest, AThemeOfNoTableCannotStart) {
    CWebREQ_MonadGateThemeStart unknown;
    unknown.ThemeID = 77;
    ExpectRefused(unknown);
    EXPECT_FALSE(Gate()->IsThemeActive());

    CWebREQ_MonadGateThemeStart first;
    first.ThemeID = Theme;
    ASSERT_TRUE(Send(first));
    EXPECT_TRUE(Gate()->IsThemeActive());
    EXPECT_EQ(Gate()->GetThemeID(), Theme);
}

CWebREQ_MonadGateRouteStart RouteStart(std::vector<int> characters, std::vector<int> artifacts = {}) {
    CWebREQ_MonadGateRouteStart request;
    request.RouteID = 936101;
    request.CharIDList = std::move(characters);
    request.ArtifactIDList = std::move(artifacts);
    return request;
}

TEST_F(MonadGateServerTest, ARouteStartsOnlyWithOwnedCharactersAndSavedArtifactsAndIsPaidOnce) {
    ExpectRefused(RouteStart({2000001}));  // no theme is started
    CWebREQ_MonadGateThemeStart theme;
    theme.ThemeID = Theme;
    ASSERT_TRUE(Send(theme));
    const int64_t coins = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1);
    const int stamina = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    std::vector<int> owned;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas) owned.push_back(character->ID());
    ASSERT_GE(owned.size(), 2u);
    const int first = owned[0], second = owned[1];

    ExpectRefused(RouteStart({}));                         // nobody
    ExpectRefused(RouteStart({0, 0, 0, 0}));               // nobody either
    ExpectRefused(RouteStart({first, first}));             // twice
    ExpectRefused(RouteStart({first, 0, 0, 0, second}));   // five places
    ExpectRefused(RouteStart({first, 2999999}));           // not owned
    ExpectRefused(RouteStart({first}, {936203}));          // not saved
    ExpectRefused(RouteStart({first}, {936201, 936202}));  // one group twice
    ExpectRefused(RouteStart({first}, {936221}));          // of no region of the theme
    CWebREQ_MonadGateRouteStart otherGrade = RouteStart({first});
    otherGrade.RouteID = 936111;
    ExpectRefused(otherGrade);
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1), coins);
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina);
    EXPECT_FALSE(Gate()->IsRouteActive());

    ASSERT_TRUE(Send(RouteStart({first, second, 0, 0}, {936202, 936211})));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1), coins - 250 - 120);
    EXPECT_EQ(CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA), stamina - 10);
    EXPECT_TRUE(Gate()->IsRouteActive());
    EXPECT_TRUE(Gate()->IsPlayingArtifact(936202));
    EXPECT_FALSE(Gate()->IsPlayingArtifact(936201));
    EXPECT_EQ(Gate()->GetMonadCharacterAllDataList().size(), 2u);
    // The run's characters carry their whole star, as the player owns it, from the first node on.
    for (const auto& member : Gate()->GetMonadCharacterAllDataList()) {
        const auto owned = CPlayer::CharacterInventory().GetCharacterByID(member.CharID);
        ASSERT_TRUE(owned) << member.CharID;
        EXPECT_EQ(member.TransStar, owned->Star()) << member.CharID;
        EXPECT_GE(member.TransStar, owned->BasicStar()) << member.CharID;
    }
    ExpectRefused(RouteStart({first}));  // one at a time

    ASSERT_TRUE(Send(CWebREQ_MonadGateInfo()));
    EXPECT_TRUE(Gate()->IsRouteActive());
    EXPECT_EQ(Gate()->GetRemainPlayCount(), 4);
    ExpectAgreement();
}

TEST_F(MonadGateServerTest, TheRoutesResetOnlyAsOftenAsTheWeekAllows) {
    CWebREQ_MonadGateThemeStart theme;
    theme.ThemeID = Theme;
    ASSERT_TRUE(Send(theme));
    for (int reset = 0; reset < 3; ++reset) ASSERT_TRUE(Send(CWebREQ_MonadGateRouteResetAll()));
    ExpectRefused(CWebREQ_MonadGateRouteResetAll());
    const auto* used = Gate()->GetResetTemplateData(RESET_TYPE::RET_MONAD_GATE_WEEKLY_RESET);
    ASSERT_TRUE(used);
    EXPECT_EQ(used->GroupID, 3);
}

// The run on node group 9361: the start in column 1, row 5; column 2 holds a battle in row 3, artifacts in row 5
// and an event in row 7, each linked from the start.
// The report's levels are paid only once the server has counted their report experience: 250 reaches the first
// two thresholds (50 and 150) and not the third (300).
TEST_F(MonadGateServerTest, AReportLevelIsPaidOnceAndOnlyWhenTheServerCountedItsExperience) {
    Local.PutInState(CPlayer::UserUID(), "monad-gate-report");
    LoadAccount();
    const auto claim = [](std::vector<int> ids) {
        CWebREQ_MissionTaskReward request;
        request.Type = MISSION_CATEGORY_TYPE::MCT_MONAD_GATE_REPORT;
        request.TaskIDList = std::move(ids);
        return request;
    };
    const int64_t crystals = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    ExpectRefused(claim({936903}));          // not reached
    ExpectRefused(claim({936901, 936903}));  // one of them not reached: nothing is paid
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), crystals);
    ASSERT_TRUE(Send(claim({936901, 936902})));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE), crystals + 20);
    ExpectRefused(claim({936901}));  // once
    ExpectAgreement();
}

class MonadGateRunTest : public MonadGateServerTest {
protected:
    MonadGateRunTest() {
        CWebREQ_MonadGateThemeStart theme;
        theme.ThemeID = Theme;
        EXPECT_TRUE(Send(theme));
        const auto& [uid, character] = *CPlayer::CharacterInventory().Datas.begin();
        EXPECT_TRUE(Send(RouteStart({character->ID()})));
        // The server draws which battle stands on each battle cell; the paths below go by the plain ones.
        Redraw("monad-gate-plain-battles");
    }

    void Redraw(const std::string& state) {
        Local.PutInState(CPlayer::UserUID(), state);
        EXPECT_TRUE(Send(CWebREQ_MonadGateInfo()));
    }

    static CWebREQ_MonadGateGetNode Node(int nodeID, int row, int stageID, int eventID = 0) {
        CWebREQ_MonadGateGetNode request;
        request.NodeID = nodeID;
        request.RowIndex = uint8_t(row - 1);
        request.StageID = stageID;
        request.EventID = eventID;
        return request;
    }

    /// The team that the client records as a node battle begins.
    static CWebREQ_MonadGateDeckUpdate Team(std::vector<int> ids) {
        CWebREQ_MonadGateDeckUpdate request;
        request.CharIDList = std::move(ids);
        return request;
    }
    static int Member() { return Gate()->GetMonadCharacterAllDataList().front().CharID; }
    bool Win() { return bool(Send(Team({Member(), 0, 0, 0}))); }

    static int64_t Crystals() {
        return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE) +
               CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);
    }
    static size_t Visits() { return Gate()->Nodes().size(); }
    static int Gauge() { return Gate()->ActiveRouteGuage(); }

    static CWebREQ_MonadGateGetArtifact Take(int artifactID, int themeID = Theme) {
        CWebREQ_MonadGateGetArtifact request;
        request.ThemeID = uint8_t(themeID);
        request.SelectArtifactID = artifactID;
        return request;
    }
    static std::vector<int> Offered() {
        std::vector<int> ids;
        for (const auto& offer : Gate()->GetSelectableArtifacts()) ids.push_back(offer.ArtifactID);
        return ids;
    }
};

TEST_F(MonadGateRunTest, TheTeamHoldsOnlyTheRunsCharactersOnceEach) {
    const int member = Gate()->GetMonadCharacterAllDataList().front().CharID;
    int stranger = 0;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
        if (character->ID() != member) stranger = character->ID();
    ASSERT_NE(stranger, 0);
    const auto deck = [](std::vector<int> ids) {
        CWebREQ_MonadGateDeckUpdate request;
        request.CharIDList = std::move(ids);
        return request;
    };
    ExpectRefused(deck({member, stranger}));  // owned, but not in the run
    ExpectRefused(deck({member, member}));
    ExpectRefused(deck({member, 0, 0, 0, 0}));
    ASSERT_TRUE(Send(deck({0, member, 0, 0})));
    ASSERT_NE(Gate()->GetNodeDeck(0), nullptr);
    EXPECT_EQ(Gate()->GetNodeDeck(0)->CharList, (std::vector<int>{0, member, 0, 0}));
    ExpectAgreement();
}

TEST_F(MonadGateRunTest, TheGradeStaysWhileARouteIsUnderWay) {
    const int grade = Gate()->GetGrade();
    ExpectRefused(Grade(Theme, grade == 1 ? 2 : 1));
    EXPECT_EQ(Gate()->GetGrade(), grade);
    ExpectAgreement();
}

TEST_F(MonadGateRunTest, AnArtifactNodeOffersTheNextLevelsAndOnlyAnOfferCanBeTaken) {
    ASSERT_TRUE(Send(Node(936301, 5, 936401)));
    ExpectRefused(Take(936201));  // nothing is offered yet
    ASSERT_TRUE(Send(Node(936302, 5, 936407)));
    // The run holds no artifact: the first level of each of the theme's two groups; the quill's region is not the
    // theme's.
    EXPECT_EQ(Offered(), (std::vector<int>{936201, 936211}));
    ExpectRefused(Node(936303, 5, 936404));  // the choice comes first
    ExpectRefused(Take(936202));             // a level that is not offered
    ExpectRefused(Take(936221));             // another region's
    ExpectRefused(Take(936211, 2));          // another theme
    EXPECT_EQ(Offered().size(), 2u);
    ASSERT_TRUE(Send(Take(936211)));
    EXPECT_TRUE(Offered().empty());
    EXPECT_TRUE(Gate()->IsPlayingArtifact(936211));
    EXPECT_TRUE(Gate()->IsOwendArtifact(936211));
    EXPECT_FALSE(Gate()->IsPlayingArtifact(936201));
    ExpectRefused(Take(936201));  // the other offer went with the choice
    ASSERT_TRUE(Send(Node(936303, 5, 936404)));
    ExpectAgreement();
}

TEST_F(MonadGateRunTest, AForgedNodeIsRefusedWithNothingChanged) {
    ExpectRefused(Node(936302, 5, 936407));  // not the start
    ASSERT_TRUE(Send(Node(936301, 5, 936401)));
    ASSERT_EQ(Visits(), 1u);
    ExpectRefused(Node(936301, 5, 936401));          // the start's column again
    ExpectRefused(Node(936303, 5, 936404));          // a column ahead
    ExpectRefused(Node(936302, 4, 936407));          // no cell in that row
    ExpectRefused(Node(936302, 5, 936402));          // a stage of another cell
    ExpectRefused(Node(936302, 5, 999999));          // no such stage
    ExpectRefused(Node(936302, 3, 936402));          // a battle that was not won
    ExpectRefused(Node(936302, 7, 936405));          // an event that did not end
    ExpectRefused(Node(936302, 7, 936405, 936501));  // only begun
    ExpectRefused(Node(936302, 7, 936405, 936512));  // the end of another event
    ExpectRefused(Node(936302, 7, 936405, 936502));  // locked behind the key item
    ExpectRefused(Node(936302, 7, 936405, 936503));  // locked behind half the gauge
    EXPECT_EQ(Visits(), 1u);
    EXPECT_EQ(Gauge(), 0);

    ASSERT_TRUE(Send(Node(936302, 7, 936405, 936504)));  // the open choice, which gives the key
    EXPECT_EQ(Visits(), 2u);
    EXPECT_EQ(Gauge(), 15);
    EXPECT_TRUE(Gate()->HasItemInInventory(936601));
    ASSERT_TRUE(Send(CWebREQ_MonadGateInfo()));
    EXPECT_EQ(Visits(), 2u);
    ExpectAgreement();
}

// A node battle is settled by the server: the team it recorded at the battle's start against the battle's
// recommended power.
TEST_F(MonadGateRunTest, ABattleNodeIsTakenOnlyByATeamThatTheServerSeesWinIt) {
    ASSERT_TRUE(Send(Node(936301, 5, 936401)));
    ExpectRefused(Node(936302, 3, 936402));  // no team fought it
    ASSERT_TRUE(Send(Team({0, 0, 0, 0})));
    ExpectRefused(Node(936302, 3, 936402));  // an empty team
    EXPECT_EQ(Visits(), 1u);

    ASSERT_TRUE(Win());
    ASSERT_TRUE(Send(Node(936302, 3, 936402)));
    ASSERT_TRUE(Send(Node(936303, 3, 936408)));  // the cube straight on
    ASSERT_TRUE(Send(Node(936304, 4, 936402)));
    EXPECT_EQ(Visits(), 4u);
    ExpectAgreement();
}

// Which stage of its group stands on a cell is the server's draw, and the run's one hero cannot beat the elite.
TEST_F(MonadGateRunTest, ANodeIsEnteredOnlyAsTheStageTheServerDrewForIt) {
    Redraw("monad-gate-elite");
    const auto* route = Gate()->GetPlayRouteData();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->NodeStageList.size(), 2 * 19u);  // every cell of the eight columns
    ASSERT_TRUE(Send(Node(936301, 5, 936401)));
    ASSERT_TRUE(Win());
    ASSERT_TRUE(Send(Node(936302, 3, 936402)));
    ASSERT_TRUE(Send(Node(936303, 3, 936408)));
    ExpectRefused(Node(936304, 4, 936402));  // a battle the team wins, but not the one drawn there
    ExpectRefused(Node(936304, 4, 936403));  // the elite asks more than the run's one hero
    EXPECT_EQ(Visits(), 3u);
    // The map shows the server's draw, whatever the device drew before.
    const auto map = Gate()->GetMonadGateNodeDatas();
    const auto elite =
        std::ranges::find_if(map, [](const auto& node) { return node && node->m_Column == 4 && node->m_Row == 4; });
    ASSERT_NE(elite, map.end());
    EXPECT_EQ((*elite)->m_stageTemplet->ID, 936403);
    ExpectAgreement();
}

// The gate's weekly missions count the nodes that the server let the player pass this week, the start aside.
TEST_F(MonadGateRunTest, TheWeeklyMissionsPayForTheNodesPassedThisWeek) {
    const auto claim = [](MISSION_CATEGORY_TYPE type, std::vector<int> ids) {
        CWebREQ_MissionTaskReward request;
        request.Type = type;
        request.TaskIDList = std::move(ids);
        return request;
    };
    using enum MISSION_CATEGORY_TYPE;
    ASSERT_TRUE(Send(Node(936301, 5, 936401)));
    ASSERT_TRUE(Win());
    ASSERT_TRUE(Send(Node(936302, 3, 936402)));
    ASSERT_TRUE(Send(Node(936303, 3, 936408)));
    const int64_t crystals = Crystals();
    ExpectRefused(claim(MCT_MONAD_GATE_WEEKLY, {936911}));  // two nodes passed of three
    ExpectRefused(Node(936304, 4, 936403));                 // a refused node counts for nothing
    ExpectRefused(claim(MCT_MONAD_GATE_WEEKLY, {936911}));
    ASSERT_TRUE(Send(Node(936304, 4, 936402)));
    ASSERT_TRUE(Send(claim(MCT_MONAD_GATE_WEEKLY, {936911})));
    EXPECT_EQ(Crystals(), crystals + 20);
    ExpectRefused(claim(MCT_MONAD_GATE_WEEKLY, {936911}));           // once
    ExpectRefused(claim(MCT_MONAD_GATE_WEEKLY_COMPLETE, {936914}));  // one of three rewarded
    EXPECT_EQ(Crystals(), crystals + 20);
    ExpectAgreement();
}

// The growth event below the battle in row 4: two chosen characters gain five levels, and of the two who join, one
// already in the run gains a star instead.
TEST_F(MonadGateRunTest, AGrowthEventGrowsOnlyTheRunsChosenCharactersAndTakesInItsJoiners) {
    ASSERT_TRUE(Send(Node(936301, 5, 936401)));
    ASSERT_TRUE(Win());
    ASSERT_TRUE(Send(Node(936302, 3, 936402)));
    ASSERT_TRUE(Send(Node(936303, 3, 936408)));
    ASSERT_TRUE(Win());
    ASSERT_TRUE(Send(Node(936304, 4, 936402)));
    const int member = Member();
    const auto growth = [](std::vector<int> chosen, int end = 936522) {
        CWebREQ_MonadGateGetNode request = Node(936305, 8, 936410, end);
        request.SelectCharList = std::move(chosen);
        return request;
    };
    int stranger = 0;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
        if (character->ID() != member) stranger = character->ID();
    ExpectRefused(growth({stranger}));                   // owned, but not in the run
    ExpectRefused(growth({member, member}));             // twice
    ExpectRefused(growth({member, stranger, 2000005}));  // more than it grows
    EXPECT_EQ(Visits(), 4u);
    EXPECT_EQ(Gate()->GetMonadCharacterAllDataList().size(), 1u);

    ASSERT_TRUE(Send(growth({member})));
    const auto& run = Gate()->GetMonadCharacterAllDataList();
    const auto find = [&](int id) { return std::ranges::find(run, id, &WSMonadGateCharacterData::CharID); };
    ASSERT_NE(find(member), run.end());
    EXPECT_EQ(find(member)->Level(), 6);
    // Whoever of the joiners was not in the run is in it now, at the first level with the star that the player owns
    // (its basic star when not owned); the one who was gains a star on the one it came with.
    for (const int joiner : {2000001, 2000003}) {
        ASSERT_NE(find(joiner), run.end()) << joiner;
        const auto row = CharacterTables::Instance().GetCharacterTemplet(joiner);
        ASSERT_TRUE(row);
        const auto owned = CPlayer::CharacterInventory().GetCharacterByID(joiner);
        const int came = std::max<int>(row->BasicStar, owned ? owned->Star() : 0);
        if (joiner != member) {
            EXPECT_EQ(find(joiner)->Level(), 1);
            EXPECT_EQ(find(joiner)->TransStar, came) << joiner;
        } else {
            const int most = GrowthTables::Instance().GetCharacterMaxTranscendentByBasicStar(row->BasicStar);
            EXPECT_EQ(find(joiner)->TransStar, std::min(came + 1, most)) << joiner;
        }
    }
    ExpectAgreement();
}

// A growth event confirmed with no one chosen passes on: no one grows, and its joiners still come.
TEST_F(MonadGateRunTest, AGrowthEventConfirmedWithNoOneChosenPassesAndGrowsNoOne) {
    ASSERT_TRUE(Send(Node(936301, 5, 936401)));
    ASSERT_TRUE(Win());
    ASSERT_TRUE(Send(Node(936302, 3, 936402)));
    ASSERT_TRUE(Send(Node(936303, 3, 936408)));
    ASSERT_TRUE(Win());
    ASSERT_TRUE(Send(Node(936304, 4, 936402)));
    const int member = Member();
    const auto level = [&] {
        const auto& run = Gate()->GetMonadCharacterAllDataList();
        const auto found = std::ranges::find(run, member, &WSMonadGateCharacterData::CharID);
        return found != run.end() ? found->Level() : 0;
    };
    const int before = level();
    ASSERT_GT(before, 0);
    ASSERT_TRUE(Send(Node(936305, 8, 936410, 936522)));
    EXPECT_EQ(Visits(), 5u);
    EXPECT_EQ(level(), before);
    EXPECT_GT(Gate()->GetMonadCharacterAllDataList().size(), 1u) << "the joiners come all the same";
    ExpectAgreement();
}

TEST_F(MonadGateRunTest, AnEvolutionEventRaisesTheChosenCharacterToTheFirstLevelOfItsNextStep) {
    ASSERT_TRUE(Send(Node(936301, 5, 936401)));
    ASSERT_TRUE(Send(Node(936302, 5, 936407)));
    ASSERT_FALSE(Offered().empty());
    ASSERT_TRUE(Send(Take(Offered().front())));
    ASSERT_TRUE(Send(Node(936303, 5, 936404)));
    ASSERT_TRUE(Send(Node(936304, 6, 936405, 936504)));
    const int member = Member();
    const auto evolution = [](std::vector<int> chosen) {
        CWebREQ_MonadGateGetNode request = Node(936305, 3, 936411, 936532);
        request.SelectCharList = std::move(chosen);
        return request;
    };
    EXPECT_EQ(Visits(), 4u);

    const auto character = CharacterTables::Instance().GetCharacterTemplet(member);
    ASSERT_NE(character, nullptr);
    const auto steps = [&] {
        return GrowthTables::Instance().GetCharacterEvolutionLevelCurrentLevel(
            character->Element, character->BasicStar, Gate()->GetMonadCharacterAllDataList().front().Level());
    };
    const int before = steps();
    ASSERT_TRUE(Send(evolution({member})));
    const WSMonadGateCharacterData record = Gate()->GetMonadCharacterAllDataList().front();
    int first = 0;  // the level at which the next step begins
    for (const auto& step :
         GrowthTables::Instance().GetCharacterEvolutionTempletList(character->Element, character->BasicStar))
        if (step->EvolutionLevel == before + 1) first = step->RequireLevel;
    ASSERT_GT(first, 1);
    EXPECT_EQ(record.Level(), first);
    EXPECT_EQ(steps(), before + 1);
    ExpectAgreement();
}

TEST_F(MonadGateRunTest, ReinforcementsAreOwnedCharactersOutsideTheRunPaidWithinTheRoutesAllowance) {
    const int member = Member();
    std::vector<int> others;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
        if (character->ID() != member) others.push_back(character->ID());
    ASSERT_GE(others.size(), 3u);
    const auto join = [](std::vector<int> ids) {
        CWebREQ_MonadGateCharacterJoin request;
        request.CharIDList = std::move(ids);
        return request;
    };
    const auto coins = [] { return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_MONAD_GATE_ARTIFACT_ASSET_1); };
    const int64_t before = coins();
    ExpectRefused(join({}));
    ExpectRefused(join({member}));                           // in the run already
    ExpectRefused(join({others[0], others[0]}));             // twice
    ExpectRefused(join({2000999}));                          // not owned
    ExpectRefused(join({others[0], others[1], others[2]}));  // the route allows two
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(Gate()->GetMonadCharacterAllDataList().size(), 1u);

    ASSERT_TRUE(Send(join({others[0]})));
    EXPECT_EQ(coins(), before - 150);
    EXPECT_EQ(Gate()->GetMonadCharacterAllDataList().size(), 2u);
    ExpectRefused(join({others[1], others[2]}));  // one place is left
    ASSERT_TRUE(Send(join({others[1]})));
    ExpectRefused(join({others[2]}));
    EXPECT_EQ(coins(), before - 300);
    EXPECT_EQ(Gate()->GetMonadCharacterAllDataList().size(), 3u);
}

TEST_F(MonadGateRunTest, TheEndingPaysOnceAndOnlyAfterItIsReached) {
    Redraw("monad-gate-first-depth");
    ASSERT_TRUE(Send(Node(936301, 5, 936401)));
    ASSERT_TRUE(Send(Node(936302, 5, 936407)));
    ASSERT_TRUE(Send(Take(936201)));
    ASSERT_TRUE(Send(Node(936303, 5, 936404)));
    ASSERT_TRUE(Send(Node(936304, 6, 936405, 936504)));
    ASSERT_TRUE(Send(Node(936305, 10, 936404)));
    ASSERT_TRUE(Send(Node(936306, 5, 936406, 936512)));  // the fork that goes on by row 4 alone
    ExpectRefused(Node(936307, 6, 936407));
    ASSERT_TRUE(Win());
    ASSERT_TRUE(Send(Node(936307, 4, 936402)));
    ASSERT_TRUE(Send(Node(936308, 5, 936409)));
    EXPECT_EQ(Gate()->GetPlayRouteData()->Status, MONAD_GATE_ROUTE_STATUS_TYPE::REWARD);
    EXPECT_EQ(Gate()->ActiveRouteReportExp(), 10 + 10 + 10 + 10 + 20 + 50);
    ExpectRefused(Node(936308, 5, 936409));  // nothing lies beyond

    const int64_t crystals = Crystals();
    // The preview names the ending's reward and pays nothing.
    const auto preview = Send(CWebREQ_MonadGateRouteRewardPreview());
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->RewardList.size(), 1u);
    // It tells the totals that taking it would leave, which the client reads as what they add to what is held.
    const auto coins = std::ranges::find(
        preview->ResultInfoList, UI_REWARD_ITEM_TYPE::UIT_AT_MONAD_GATE_ARTIFACT_ASSET_1, &CUIRewardInfo::m_eType);
    ASSERT_NE(coins, preview->ResultInfoList.end());
    EXPECT_EQ((*coins)->m_nValue, 200);
    EXPECT_EQ(Crystals(), crystals);
    CWebREQ_MonadGateRouteComplete take;
    take.IsGetReward = true;
    ASSERT_TRUE(Send(take));
    EXPECT_EQ(Crystals(), crystals + 50);
    EXPECT_FALSE(Gate()->IsRouteActive());
    EXPECT_TRUE(Gate()->Nodes().empty());
    // Played to its end at the deepest grade reached, the route was the last play that the undertow waited for.
    EXPECT_EQ(Gate()->GetMaxGrade(), 2);
    EXPECT_EQ(Gate()->GetThemeData()->DepthPlay, 0);
    ExpectRefused(take);  // once
    EXPECT_EQ(Crystals(), crystals + 50);
    ExpectAgreement();
}

// A cube board is opened at most three times, each cube once; a battle cube is won only by a team that the server
// sees win it, and what the cubes give is paid with the ending's reward, once.
TEST_F(MonadGateRunTest, ACubeBoardOpensOnlyItsCubesWithinTheLimitAndPaysWithTheEnding) {
    const auto open = [](int position, bool win = false) {
        CWebREQ_MonadGateCubeSelect request;
        request.PositionGroupID = uint8_t(position);
        request.IsBattleWin = uint8_t(win);
        return request;
    };
    ASSERT_TRUE(Send(Node(936301, 5, 936401)));
    ExpectRefused(open(3));  // no board yet
    ASSERT_TRUE(Win());
    ASSERT_TRUE(Send(Node(936302, 3, 936402)));
    ASSERT_TRUE(Send(Node(936303, 3, 936408)));
    ASSERT_EQ(Gate()->GetCubeList().size(), 6u);
    EXPECT_EQ(Gate()->GetRemainCount(), 3);
    ExpectRefused(open(9));        // no cube there
    ExpectRefused(open(3, true));  // a reward cube claims a battle
    ASSERT_TRUE(Send(Team({0, 0, 0, 0})));
    ExpectRefused(open(1, true));  // an empty team does not win the cube's battle
    EXPECT_EQ(Gate()->GetRemainCount(), 3);

    const int64_t crystals = Crystals();
    ASSERT_TRUE(Send(open(3)));
    EXPECT_EQ(Crystals(), crystals);  // the route keeps it until the ending
    ASSERT_TRUE(Gate()->GetPlayRouteData()->RewardData.has_value());
    ExpectRefused(open(3));  // open already
    ASSERT_TRUE(Send(open(2)));
    EXPECT_EQ(Gate()->GetArtifactsTempletInNode().size(), 1u);
    ASSERT_TRUE(Win());
    ASSERT_TRUE(Send(open(1, true)));
    EXPECT_EQ(Gate()->GetRemainCount(), 0);
    ExpectRefused(open(4));  // three a board
    ExpectAgreement();

    ASSERT_TRUE(Send(Node(936304, 4, 936402)));
    EXPECT_TRUE(Gate()->GetCubeList().empty());  // the board stays behind
    ASSERT_TRUE(Send(Node(936305, 1, 936407)));
    ASSERT_FALSE(Offered().empty());
    ASSERT_TRUE(Send(Take(Offered().front())));
    ASSERT_TRUE(Send(Node(936306, 5, 936406, 936512)));
    ASSERT_TRUE(Send(Node(936307, 4, 936402)));
    ASSERT_TRUE(Send(Node(936308, 5, 936409)));
    CWebREQ_MonadGateRouteComplete take;
    take.IsGetReward = true;
    ASSERT_TRUE(Send(take));
    EXPECT_EQ(Crystals(), crystals + 50 + 30);  // the ending and the reward cube
    ExpectRefused(take);
    EXPECT_EQ(Crystals(), crystals + 50 + 30);
    ExpectAgreement();
}

TEST_F(MonadGateRunTest, GivingUpEndsTheRouteWithoutItsReward) {
    Redraw("monad-gate-first-depth");
    ASSERT_TRUE(Send(Node(936301, 5, 936401)));
    const int64_t crystals = Crystals();
    CWebREQ_MonadGateRouteComplete giveUp;
    giveUp.IsGetReward = true;  // asked for, but the ending was never reached
    ASSERT_TRUE(Send(giveUp));
    EXPECT_EQ(Crystals(), crystals);
    EXPECT_FALSE(Gate()->IsRouteActive());
    EXPECT_EQ(Gate()->GetMaxGrade(), 1);  // a route given up is no play toward the next grade
    EXPECT_EQ(Gate()->GetThemeData()->DepthPlay, 1);
    ExpectRefused(Node(936302, 5, 936407));
}

}  // namespace
