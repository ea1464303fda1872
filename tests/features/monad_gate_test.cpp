#include "base/format.h"
#include "battle/rules/skill_manager.h"
#include "data/battle/buff_records.h"
#include "data/modes/monad_gate_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/io/preferences.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/monad_gate/monad_gate_node_data.h"
#include "features/progression/missions/mission_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "net/service_test.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/player.h"
#include "ui/display/reward_info.h"
#include "ui/display/stat_texts.h"

#include <set>

namespace {

struct MonadGateTest : WithService<TableTest> {
    MonadGateTest() {
        LoadRows(TEMPLET_TYPE::MonadGateThemeTemplet, R"(<Row ID="5" MonadGateAsset_02="AT_GOLD"/>)");
        LoadRows(TEMPLET_TYPE::MonadGateDepthTemplet, R"(<Row ID="50" ThemeID="5" Grade="1"/>)");
        LoadRows(TEMPLET_TYPE::MonadGateRouteTemplet, R"(<Row ID="9" DepthID="50"/>)");
        Service.Answer("monadGate/info", R"({"MonadGateEnchantList":[1],"MonadGateRouteList":[{"RouteID":8,"Status":3},
            {"RouteID":9,"NodeGroupID":4,"Status":1,"RewardData":{"ItemList":[{"ItemID":1,"Quantity":4},
            {"ItemID":2,"Quantity":4}]}}]})");
        EXPECT_TRUE(RunToEnd(Gate->RequestMonadGateInfo()));
    }

    /// As the node map does it. Gives each slot's stage, or 0.
    std::vector<int> RefreshMap() {
        Gate->LoadRandomStageAndEvent();
        if (Gate->IsEmptyNode()) Gate->ResetRandomStage();
        std::vector<int> stages;
        for (const auto& node : Gate->GetMonadGateNodeDatas()) stages.push_back(node ? node->m_stageTemplet->ID : 0);
        Gate->SaveRandomStage();
        return stages;
    }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
};

}  // namespace

TEST_F(MonadGateTest, TheGridThatThePlayerSetOutOnStays) {
    LoadRows(TEMPLET_TYPE::MonadGateNodeTemplet, R"(
        <Row ID="1" NodeGroupID="4" Column="1" Row1="7" Row2="7" Row3="7" Row10="7"/>
        <Row ID="2" NodeGroupID="4" Column="3" Row1="8"/>)");
    std::string stages = R"(<Row ID="99" GroupID="8" NodeType="MGNT_ENDING"/>)";
    for (int id = 1; id <= 40; ++id) stages += Format(R"(<Row ID="{0}" GroupID="7" NodeType="MGNT_BATTLE"/>)", id);
    LoadRows(TEMPLET_TYPE::MonadGateNodeStageTemplet, stages);
    Preferences().SetString(CMonadGateData::m_NodeStageKey, "11,damaged");

    RefreshMap();
    const std::vector<int> shown = RefreshMap();
    ASSERT_EQ(shown.size(), 30u);
    EXPECT_EQ(std::ranges::count(shown, 0), 25);
    EXPECT_EQ(Gate->GetMonadGateNodeDatas()[0]->m_nextNodeRowRelative, std::vector{0});
    EXPECT_TRUE(Gate->GetMonadGateNodeDatas()[2]->m_nextNodeRowRelative.empty());

    ASSERT_TRUE(Send(CWebREQ_MonadGateGetNode(), R"({"MonadGateNodeList":[{"RouteID":9,"NodeID":1,"Status":1}]})"));
    EXPECT_EQ(RefreshMap(), shown);
}

// Where the server names its draw, the map shows it; a cell it does not name, or names with another group's stage,
// keeps the device's own draw.
TEST_F(MonadGateTest, TheServersDrawOfTheStagesHoldsOverTheDevices) {
    LoadRows(TEMPLET_TYPE::MonadGateNodeTemplet,
             R"(<Row ID="1" NodeGroupID="4" Column="1" Row1="7" Row2="7" Row3="7"/>)");
    std::string stages = R"(<Row ID="99" GroupID="8" NodeType="MGNT_ENDING"/>)";
    for (int id = 1; id <= 40; ++id) stages += Format(R"(<Row ID="{0}" GroupID="7" NodeType="MGNT_BATTLE"/>)", id);
    LoadRows(TEMPLET_TYPE::MonadGateNodeStageTemplet, stages);
    Service.Answer("monadGate/info", R"({"MonadGateRouteList":[{"RouteID":9,"NodeGroupID":4,"Status":1,
        "NodeStageList":[11,23,12,99]}]})");
    ASSERT_TRUE(RunToEnd(Gate->RequestMonadGateInfo()));

    const std::vector<int> shown = RefreshMap();
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[0], 23);
    EXPECT_NE(shown[1], 99);
    EXPECT_NE(shown[1], 0);
    EXPECT_NE(shown[2], 0);
}

// The device remembers the first event of a route while the model holds the one on show; a stage kept for a cell
// that now belongs to another group is drawn again on every build; a new route forgets all of it.
TEST_F(MonadGateTest, ARouteKeepsItsFirstEventAndItsDrawsUntilTheNextRouteStarts) {
    LoadRows(TEMPLET_TYPE::MonadGateEventTemplet, R"(<Row ID="31"/><Row ID="32"/>)");
    const auto& events = MonadGateTables::Instance().m_dicMonadGateEventTemplet;
    Gate->SaveRandomEvent(events.Find(31));
    Gate->SaveRandomEvent(events.Find(32));
    EXPECT_EQ(Preferences().GetInt(CMonadGateData::m_LastNodeEventKey), 31);
    EXPECT_EQ(Gate->m_savedEventNodeTemplet, events.Find(32));

    LoadRows(TEMPLET_TYPE::MonadGateNodeTemplet, R"(<Row ID="1" NodeGroupID="4" Column="1" Row1="7"/>)");
    std::string stages = R"(<Row ID="99" GroupID="8" NodeType="MGNT_BATTLE"/>)";
    for (int id = 1; id <= 40; ++id) stages += Format(R"(<Row ID="{0}" GroupID="7" NodeType="MGNT_BATTLE"/>)", id);
    LoadRows(TEMPLET_TYPE::MonadGateNodeStageTemplet, stages);
    Gate->SetRandomStage(11, 99);
    std::set<int> drawn;
    for (int build = 0; build < 8; ++build) drawn.insert(Gate->GetMonadGateNodeDatas().front()->m_stageTemplet->ID);
    EXPECT_FALSE(drawn.contains(99));
    EXPECT_GT(drawn.size(), 1u) << "the stale entry is never replaced, so each build draws anew";
    EXPECT_EQ(Gate->GetRandomStage(11), 99);
    Gate->SaveRandomStage();
    ASSERT_FALSE(Preferences().GetString(CMonadGateData::m_NodeStageKey).empty());

    CWebREQ_MonadGateRouteStart start;
    start.RouteID = 9;
    ASSERT_TRUE(Send(start, "{}"));
    EXPECT_EQ(Preferences().GetInt(CMonadGateData::m_LastNodeEventKey), 0);
    EXPECT_TRUE(Preferences().GetString(CMonadGateData::m_NodeStageKey).empty());
    EXPECT_EQ(Gate->GetRandomStage(11), 0);
    EXPECT_FALSE(Gate->m_savedEventNodeTemplet);
}

TEST_F(MonadGateTest, ANodeReportsOnlyWhatItAddedAndKeepsAbsentLists) {
    EXPECT_EQ(Gate->GetThemeID(), 5);
    ASSERT_TRUE(Send(CWebREQ_MonadGateGetNode(), R"({"MonadGateRouteList":[{"RouteID":9,"Status":1,"RewardData":{
        "ItemList":[{"ItemID":1,"Quantity":7},{"ItemID":2,"Quantity":1},{"ItemID":3,"Quantity":2}]}}]})"));
    std::vector<std::pair<int, int>> gains;
    for (const auto& item : Gate->m_ChangedRewardData.value().ItemList) gains.emplace_back(item.ItemID, item.Quantity);
    EXPECT_EQ(gains, (std::vector<std::pair<int, int>>{{1, 3}, {3, 2}}));

    ASSERT_TRUE(Send(CWebREQ_MonadGateCubeSelect(), "{}"));
    EXPECT_TRUE(Gate->IsRouteActive());
    ASSERT_TRUE(Send(CWebREQ_MonadGateCubeSelect(), R"({"MonadGateRouteList":[]})"));
    EXPECT_FALSE(Gate->IsRouteActive());
    EXPECT_FALSE(Gate->m_ChangedRewardData);
}

// A node's gain is told assets first, then items, then tickets, and only once when the reader takes it. The tickets
// the player already holds take nothing off the gain.
TEST_F(MonadGateTest, ANodesGainIsToldAssetsThenItemsThenTicketsAndOnce) {
    CPlayer::Tickets.at(3) = WSTicketData{.TicketType = 3, .Quantity = 10};
    ASSERT_TRUE(Send(CWebREQ_MonadGateGetNode(), R"({"MonadGateRouteList":[{"RouteID":9,"Status":1,"RewardData":{
        "TicketList":[{"TicketType":3,"Quantity":3}],"ItemList":[{"ItemID":1,"Quantity":4},{"ItemID":2,"Quantity":4},
        {"ItemID":9,"Quantity":1}],"AssetList":[{"AssetType":1,"Quantity":50}]}}]})"));
    std::vector<int64_t> told;
    for (const auto& line : Gate->GetMonadGateChangedRewardInfo(true)) told.push_back(line->m_nValue);
    EXPECT_EQ(told, (std::vector<int64_t>{50, 1, 3}));
    EXPECT_TRUE(Gate->GetMonadGateChangedRewardInfo(true).empty());
    CPlayer::Tickets = {};
}

// A started theme is the one asked for, whatever the answer lists; the finish's preview counts the report the route
// held before it and keeps only the saved artifacts, an empty list when none is; the route's end pays every bundle,
// in order, before the gate's lists are replaced.
TEST_F(MonadGateTest, TheGatesAnswersTakeWhatTheRequestAndTheStateBeforeThemSay) {
    CWebREQ_MonadGateThemeStart start;
    start.ThemeID = 7;
    ASSERT_TRUE(Send(start, "{}"));
    EXPECT_TRUE(Gate->IsThemeActive());
    EXPECT_EQ(Gate->GetThemeID(), 7);

    ASSERT_TRUE(Send(CWebREQ_MonadGateGetNode(),
                     R"({"MonadGateRouteList":[{"RouteID":9,"NodeGroupID":4,"Status":1,"ReportExp":40}]})"));
    const auto preview = Send(CWebREQ_MonadGateRouteRewardPreview(), R"({
        "MonadGateRouteList":[{"RouteID":9,"NodeGroupID":4,"Status":1,"ReportExp":99}],
        "MonadGateArtifactArchiveList":[{"ArtifactID":1,"IsSave":0},{"ArtifactID":2,"IsSave":1},
                                        {"ArtifactID":3,"IsSave":2},{"ArtifactID":4,"IsSave":0}]})");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview.Result()->ResultReportExp, 40);
    std::vector<int> saved;
    for (const auto& artifact : preview.Result()->SavedArtifact) saved.push_back(artifact.ArtifactID);
    EXPECT_EQ(saved, (std::vector<int>{2, 3}));
    const auto none = Send(CWebREQ_MonadGateRouteRewardPreview(),
                           R"({"MonadGateArtifactArchiveList":[{"ArtifactID":1,"IsSave":0}]})");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none.Result()->SavedArtifact.empty());

    ASSERT_TRUE(Send(CWebREQ_MonadGateRouteComplete(), R"({"MonadGateRouteList":[],"RewardList":[
        {"AssetList":[{"AssetType":0,"Quantity":100}]},{"AssetList":[{"AssetType":0,"Quantity":250}]}]})"));
    EXPECT_EQ(CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD), 250);
    EXPECT_FALSE(Gate->IsRouteActive());
}

TEST_F(MonadGateTest, AnEnchantNodeNeedsPointsAndAnOwnedParent) {
    LoadRows(TEMPLET_TYPE::MonadGateEnchantNodeTemplet, R"(
        <Row ID="1" ThemeID="5" ConnectionNodeIDList="2,3"/>
        <Row ID="2" ThemeID="5" ConnectionNodeIDList="4" RequirePoint="10"/>
        <Row ID="3" ThemeID="5" RequirePoint="11"/>
        <Row ID="4" ThemeID="5"/>
        <Row ID="5" ThemeID="5" RequirePoint="10"/>)");
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 9);
    EXPECT_FALSE(Gate->ShowRedDotEnchant());
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 10);
    EXPECT_TRUE(Gate->ShowRedDotEnchant());

    auto nodes = Gate->GetEnchantNodeList();
    std::erase_if(nodes, [&](auto node) { return !Gate->CanPurchaseEnchantNode(node); });
    EXPECT_EQ(RowIDs(nodes), (std::vector{2, 5}));
}

TEST_F(MonadGateTest, OnlyTheHighestLevelOfAnArtifactInPlayCounts) {
    LoadRows(TEMPLET_TYPE::MonadGateArtifactRegionTemplet, R"(<Row ID="1" ThemeID="5" ArtifactGroupIDList="3"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateArtifactTemplet, R"(
        <Row ID="501" ArtifactRegionID="3" ArtifactGroupID="50" ArtifactLevel="1" AddBattlePower="1"/>
        <Row ID="502" ArtifactRegionID="3" ArtifactGroupID="50" ArtifactLevel="2" AddBattlePower="20"/>
        <Row ID="503" ArtifactRegionID="3" ArtifactGroupID="50" ArtifactLevel="3" AddBattlePower="300"/>
        <Row ID="601" ArtifactRegionID="4" ArtifactGroupID="60" ArtifactLevel="1" AddBattlePower="4000"/>)");
    ASSERT_TRUE(Send(CWebREQ_MonadGateGetArtifact(), R"({"MonadGateArtifactArchiveList":[{"ArtifactID":501,"IsPlay":1},
        {"ArtifactID":502,"IsPlay":1},{"ArtifactID":503,"IsPick":1},{"ArtifactID":601,"IsPlay":1}]})"));
    EXPECT_EQ(Gate->GetArtifactPower(), 20);
}

// The run's heroes get the buffs of the artifacts in play aimed at them, the route's team buffs, the theme's gauge
// band and the enchant buffs; the enemies get their artifacts and the route's enemy buffs only.
TEST_F(MonadGateTest, EachSideGetsTheGateBuffsAimedAtIt) {
    using CEnums::MONADGATE_CASTER_TYPE;
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(
        <Defaults Level="1"/>
        <Row ID="1" BuffID="team"/><Row ID="2" BuffID="hero7"/><Row ID="3" BuffID="hero8"/><Row ID="4" BuffID="foes"/>
        <Row ID="5" BuffID="boss"/><Row ID="6" BuffID="one"/><Row ID="7" BuffID="road"/><Row ID="8" BuffID="road_foe"/>
        <Row ID="9" BuffID="band0"/><Row ID="10" BuffID="band1"/><Row ID="11" BuffID="band1b"/>
        <Row ID="12" BuffID="team" Level="2"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="7"/><Row ID="8"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateThemeTemplet,
             R"(<Row ID="5" MonadGateAsset_02="AT_GOLD" MonadGateThemeRuleID="3"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateThemeRuleTemplet,
             R"(<Row ID="3" GaugeBuffTriggerList="0,50" MonadGateThemeRuleGaugeBuff1List="band0,band1"
                     MonadGateThemeRuleGaugeBuff2List=",band1b"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateRouteTemplet,
             R"(<Row ID="9" DepthID="50" TeamRouteBuffList="road,lost" EnemyRouteBuffList="road_foe"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateNodeTemplet, R"(<Row ID="1" NodeGroupID="4" Column="1"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateArtifactRegionTemplet, R"(<Row ID="1" ThemeID="5" ArtifactGroupIDList="3"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateArtifactTemplet, R"(
        <Defaults ArtifactRegionID="3" ArtifactLevel="1"/>
        <Row ID="501" ArtifactGroupID="50" CasterType="TEAM" OptionIDList="team" ArtifactLevel="2"/>
        <Row ID="502" ArtifactGroupID="51" CasterType="TEAM" SubCasterType="7" OptionIDList="hero7"/>
        <Row ID="503" ArtifactGroupID="52" CasterType="TEAM" SubCasterType="8" OptionIDList="hero8"/>
        <Row ID="504" ArtifactGroupID="53" CasterType="ENEMY_TEAM" OptionIDList="foes"/>
        <Row ID="505" ArtifactGroupID="54" CasterType="BOSS" OptionIDList="boss"/>
        <Row ID="506" ArtifactGroupID="55" CasterType="ENEMY_TEAM_RANDOM_ONE" OptionIDList="one"/>)");
    ASSERT_TRUE(Send(CWebREQ_MonadGateGetArtifact(), R"({"MonadGateArtifactArchiveList":[{"ArtifactID":501,"IsPlay":1},
        {"ArtifactID":502,"IsPlay":1},{"ArtifactID":503,"IsPlay":1},{"ArtifactID":504,"IsPlay":1},
        {"ArtifactID":505,"IsPlay":1},{"ArtifactID":506,"IsPlay":1}]})"));
    const auto hero = MakeShared<CCharacterData>(CharacterSetup{.UID = 1, .ID = 7});
    const auto names = [](const RowList<CBuffTemplet>& buffs) {
        std::vector<std::string> ids;
        for (const auto buff : buffs) ids.push_back(buff ? Format("{0}:{1}", buff->BuffID, int(buff->Level)) : "none");
        return ids;
    };
    EXPECT_TRUE(Gate->GetApplyBuffByCharacter(hero, TEAM_TYPE::USER, false, false).empty())
        << "no battle node of the gate was entered";

    auto node = MakeShared<CMonadGateNodeData>(1, 1);
    node->m_Templet = MonadGateTables::Instance().GetMonadGateNodeTemplet(4, 1);
    Gate->SetLastBattleNode(node);
    ExpectError("Buff Templet not Found!! ID[lost]");
    // The route's gauge stands at 0: the first band, whose second list has nothing. The route's unknown buff keeps
    // its place as an empty entry, which the hero's stats then pass over.
    const auto heroBuffs = Gate->GetApplyBuffByCharacter(hero, TEAM_TYPE::USER, false, false);
    EXPECT_EQ(names(heroBuffs), (std::vector<std::string>{"team:2", "hero7:1", "road:1", "none", "band0:1"}));
    hero->SkillManager().SetMonadGateBuffTempletList(heroBuffs);
    hero->InitStatPremiumBuff();
    hero->SetStatDirty();
    hero->CheckStatDirty();
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(Gate->GetApplyBuffByCharacter(hero, TEAM_TYPE::ENEMY, false, false)),
              (Names{"foes:1", "road_foe:1"}));
    EXPECT_EQ(names(Gate->GetApplyBuffByCharacter(hero, TEAM_TYPE::ENEMY, true, true)),
              (Names{"foes:1", "boss:1", "one:1", "road_foe:1"}));
    EXPECT_TRUE(Gate->GetApplyBuffByCharacter(static_cast<const CCharacterBattle*>(nullptr), true).empty());
}

// At a gauge of 60 the route is in the second band, which has a buff in both lists; the enchant buff nodes reach
// everybody or their one hero, while a stat node adds no buff.
TEST_F(MonadGateTest, TheGaugeBandAndTheEnchantNodesGiveTheHeroesTheirBuffs) {
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(
        <Defaults Level="1"/>
        <Row ID="1" BuffID="band0"/><Row ID="2" BuffID="band1"/><Row ID="3" BuffID="band1b"/>
        <Row ID="4" BuffID="all"/><Row ID="5" BuffID="only7"/><Row ID="6" BuffID="only8"/>)");
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="7"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateThemeTemplet,
             R"(<Row ID="5" MonadGateAsset_02="AT_GOLD" MonadGateThemeRuleID="3"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateThemeRuleTemplet,
             R"(<Row ID="3" GaugeBuffTriggerList="0,50" MonadGateThemeRuleGaugeBuff1List="band0,band1"
                     MonadGateThemeRuleGaugeBuff2List=",band1b" MonadGateThemeRuleGaugeBuffDesc1List="low,high"
                     MonadGateThemeRuleGaugeBuffDesc2List=",high more"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateEnchantNodeTemplet, R"(
        <Defaults ThemeID="5" OptionType="1"/>
        <Row ID="1" OptionType="0" StatType="ST_ATK" ApplyingType="OAT_ADD" OptionValue="5"/>
        <Row ID="2" BuffID="all"/><Row ID="3" BuffID="only7" ApplyCharacterID="7"/>
        <Row ID="4" BuffID="only8" ApplyCharacterID="8"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateNodeTemplet, R"(<Row ID="1" NodeGroupID="4" Column="1"/>)");
    Service.Answer("monadGate/info", R"({"MonadGateEnchantList":[1,2,3,4],
        "MonadGateRouteList":[{"RouteID":9,"NodeGroupID":4,"Status":1,"Gauge":60}]})");
    ASSERT_TRUE(RunToEnd(Gate->RequestMonadGateInfo()));
    auto node = MakeShared<CMonadGateNodeData>(1, 1);
    node->m_Templet = MonadGateTables::Instance().GetMonadGateNodeTemplet(4, 1);
    Gate->SetLastBattleNode(node);

    const auto hero = MakeShared<CCharacterData>(CharacterSetup{.UID = 1, .ID = 7});
    std::vector<std::string> ids;
    for (const auto buff : Gate->GetApplyBuffByCharacter(hero, TEAM_TYPE::USER, false, false))
        ids.push_back(buff ? buff->BuffID : "none");
    EXPECT_EQ(ids, (std::vector<std::string>{"band1", "band1b", "all", "only7"}));
    EXPECT_EQ(Gate->GetCurrentThemeBuffDescList(), (std::vector<std::string>{"high", "high more"}));
}

// The run's heroes are built once and kept until the battle node changes; nothing is stored before the first step.
TEST_F(MonadGateTest, TheRunsHeroesAreTheSameObjectsUntilTheBattleNodeChanges) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="7"/><Row ID="8"/>)");
    Gate->SetCharacterList(std::vector<WSMonadGateCharacterData>{{.CharID = 8}, {.CharID = 7}});
    EXPECT_FALSE(Gate->GetPrevCharacterDatas(7));

    const auto first = Gate->GetCharacterDatas();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, Gate->GetCharacterDatas());
    EXPECT_EQ(Gate->GetCharacterData(7), first[1]);
    EXPECT_EQ(first[1]->UID, 7);
    Gate->StorePrevCharacterDatas();
    Gate->SetLastBattleNode(nullptr);
    EXPECT_NE(Gate->GetCharacterData(7), first[1]);
    EXPECT_EQ(Gate->GetPrevCharacterDatas(7), first[1]) << "the stored heroes outlive the rebuild";
}

// The saved team names a gate hero's record for each of its four places, and 0 for an empty one.
TEST_F(MonadGateTest, ASavedTeamSendsFourPlacesWithZeroForEachEmptyOne) {
    LoadRows(TEMPLET_TYPE::CharacterTemplet, R"(<Row ID="7"/><Row ID="8"/>)");
    Gate->SetCharacterList(std::vector<WSMonadGateCharacterData>{{.CharID = 8}, {.CharID = 7}});
    Service.Answer("monadGate/deckUpdate", "{}");
    CCharacterDeck team;
    team.MemberList = {8, 0, 7, 0};
    CNetwork::ReqMonadCharacterDeckSave(team, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !Service.Last("monadGate/deckUpdate").IsNull(); }));
    EXPECT_EQ(Service.Last("monadGate/deckUpdate")["CharIDList"].ToString(), "[8,0,7,0]");
}

TEST(MonadGateRules, ARunsSkillsRiseALevelForEveryTwentyLevelsUpToFive) {
    const std::pair<int, int> cases[] = {{1, 1}, {19, 1}, {20, 2}, {39, 2}, {40, 3}, {79, 4}, {80, 5}, {200, 5}};
    for (const auto& [level, skill] : cases)
        EXPECT_EQ(CMonadGateData::GetSkillLevelFromCharacterLevel(level), skill) << level;
}

namespace {

// The start-up finds the theme through the first route not finished; the route reset forgets it, and the next start
// brings back the one the device remembers for the account.
TEST_F(MonadGateTest, TheThemeComesFromTheRouteInPlayAndTheResetKeepsOnlyTheRememberedOne) {
    EXPECT_EQ(Gate->GetThemeID(), 5);
    EXPECT_TRUE(Gate->IsThemeActive());
    for (const RESET_TYPE type : {RESET_TYPE::RET_MONAD_GATE_WEEKLY_RESET, RESET_TYPE::RET_MONAD_GATE_MISSION_REROLL}) {
        ASSERT_TRUE(Gate->GetResetTemplateData(type)) << "the answer sent no reset entry";
        EXPECT_EQ(Gate->GetResetTemplateData(type)->GroupID, 0);
    }

    Gate->SetCacheTheme(5);
    CWebRES_MonadGateRouteResetAll reset;
    reset.MonadGateRouteList = std::vector<WSMonadGateRouteData>{};
    Gate->SetMonadGateRouteResetAll(reset);
    EXPECT_EQ(Gate->GetThemeID(), 0);
    EXPECT_EQ(Gate->GetRouteID(), 1) << "no route in play";
    Gate->Initialize();
    EXPECT_EQ(Gate->GetThemeID(), 5);
    EXPECT_FALSE(Gate->IsThemeActive());
    Preferences().DeleteKey(Format("CacheThemeID_{0}", CPlayer::UserUID()));
}

// The information keeps the gate's two reset entries and takes only their groups from what it sends, of no other kind;
// the route reset replaces its entry whole.
TEST_F(MonadGateTest, TheInformationTakesOnlyTheGroupsOfTheGatesResetsAndTheRouteResetTheWholeEntry) {
    using enum RESET_TYPE;
    CWebRES_MonadGateInfo info;
    info.ResetTemplateList = {{RET_WEEKLY, 9, "2030-01-01T00:00:00Z"},
                              {RET_MONAD_GATE_WEEKLY_RESET, 3, "2030-01-01T00:00:00Z"}};
    Gate->SetMonadGateInfo(info);
    EXPECT_FALSE(Gate->GetResetTemplateData(RET_WEEKLY));
    ASSERT_TRUE(Gate->GetResetTemplateData(RET_MONAD_GATE_WEEKLY_RESET));
    EXPECT_EQ(Gate->GetResetTemplateData(RET_MONAD_GATE_WEEKLY_RESET)->GroupID, 3);
    EXPECT_EQ(Gate->GetResetTemplateData(RET_MONAD_GATE_WEEKLY_RESET)->UpdateTime, "");
    ASSERT_TRUE(Gate->GetResetTemplateData(RET_MONAD_GATE_MISSION_REROLL));
    EXPECT_EQ(Gate->GetResetTemplateData(RET_MONAD_GATE_MISSION_REROLL)->GroupID, 0);

    CWebRES_MonadGateRouteResetAll reset;
    reset.ResetTemplateData = WSResetTemplateData{RET_MONAD_GATE_WEEKLY_RESET, 4, "2030-01-08T00:00:00Z"};
    Gate->SetMonadGateRouteResetAll(reset);
    EXPECT_EQ(Gate->GetResetTemplateData(RET_MONAD_GATE_WEEKLY_RESET)->GroupID, 4);
    EXPECT_EQ(Gate->GetResetTemplateData(RET_MONAD_GATE_WEEKLY_RESET)->UpdateTime, "2030-01-08T00:00:00Z");
}

// The theme comes from the first route not yet finished whose rows are known; a route without its rows is passed over,
// and finished routes alone leave the theme as it was.
TEST_F(MonadGateTest, TheInformationTakesTheThemeOfTheFirstUnfinishedRouteWithRows) {
    LoadRows(TEMPLET_TYPE::MonadGateDepthTemplet, R"(<Row ID="50" ThemeID="5" Grade="1"/><Row ID="70" ThemeID="7"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateRouteTemplet, R"(<Row ID="9" DepthID="50"/><Row ID="12" DepthID="70"/>
        <Row ID="13" DepthID="99"/>)");
    struct Case {
        const char* routes;
        int theme;
    };
    const Case cases[] = {
        {R"([{"RouteID":9,"Status":3},{"RouteID":12,"Status":2}])", 7},
        {R"([{"RouteID":44,"Status":0},{"RouteID":13,"Status":1},{"RouteID":12,"Status":0},{"RouteID":9,"Status":1}])",
         7},
        {R"([{"RouteID":12,"Status":3},{"RouteID":9,"Status":3}])", 5},
    };
    ExpectError("CMonadGateRouteTemplet = null, ID = 44");
    ExpectError("CMonadGateDepthTemplet = null, ID = 99");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routes);
        Gate->SetTheme(5);
        Service.Answer("monadGate/info", std::string(R"({"MonadGateRouteList":)") + c.routes + "}");
        EXPECT_TRUE(RunToEnd(Gate->RequestMonadGateInfo()));
        EXPECT_EQ(Gate->GetThemeID(), c.theme);
    }
}

// The run's party is the first four characters of the start, padded with empty places; the plays left never go below
// none.
TEST_F(MonadGateTest, TheRunsPartyIsTheFirstFourStartersAndThePlaysLeftStopAtNone) {
    for (const auto& [count, party] : {std::pair{2, std::vector<int>{1, 2, 0, 0}}, {6, std::vector<int>{1, 2, 3, 4}}}) {
        CWebRES_MonadGateRouteStart start;
        start.MonadGateCharacterList.emplace();
        for (int id = 1; id <= count; ++id) start.MonadGateCharacterList->push_back({.CharID = id});
        Gate->SetMonadGateRouteStartData(start, 9);
        ASSERT_TRUE(Gate->GetNodeDeck(0));
        EXPECT_EQ(Gate->GetNodeDeck(0)->CharList, party) << count;
    }
    EXPECT_EQ(Gate->GetPlayRouteData()->Status, MONAD_GATE_ROUTE_STATUS_TYPE::PLAY);

    CWebRES_MonadGateGradeChange grades;
    grades.MonadGateList = std::vector<WSMonadGateData>{{.ThemeID = 5, .MaxGrade = 2, .Grade = 1, .WeeklyPlay = 3}};
    Gate->SetMonadGateGradeChange(grades);
    EXPECT_EQ(Gate->GetRemainPlayCount(), 0);
    EXPECT_EQ(Gate->GetClearMaxGrade(), 1);
}

// A completed route that raises the deepest grade to one that shows counts as a level-up; the clear text then reads
// the grade before it, and says whether the next opens at once, after a story stage, or not at all.
TEST_F(MonadGateTest, ARouteThatOpensAGradeShowsTheLevelUpTextOfTheGradeItLeft) {
    LoadRows(TEMPLET_TYPE::MonadGateDepthTemplet, R"(
        <Defaults ThemeID="5" IsDepthAppear="true"/>
        <Row ID="50" Grade="1"/><Row ID="51" Grade="2"/><Row ID="52" Grade="3" DepthOpenStageID="77"/>
        <Row ID="53" Grade="4" IsDepthAppear="false"/>)");
    const auto complete = [&](int grade, int maxGrade) {
        CWebRES_MonadGateRouteComplete answer;
        answer.MonadGateList =
            std::vector<WSMonadGateData>{{.ThemeID = 5, .MaxGrade = uint8_t(maxGrade), .Grade = uint8_t(grade)}};
        Gate->SetMonadGateRouteCompleteData(answer);
    };
    struct Case {
        int grade, maxGrade;
        bool levelUp;
        std::string text;
    };
    const Case cases[] = {
        {1, 1, false, GetML("SYS_MONAD_GATE_LEVEL_CLEAR_MSG2", 1)},   // nothing new: the grade played
        {2, 2, true, GetML("SYS_MONAD_GATE_LEVEL_CLEAR_MSG3", 1)},    // grade 2 opens at once
        {3, 3, true, GetML("SYS_MONAD_GATE_LEVEL_CLEAR_MSG", 2, 3)},  // grade 3 waits for its stage
        {3, 3, true, GetML("SYS_MONAD_GATE_LEVEL_CLEAR_MSG", 2, 3)},  // the same grade again keeps the flag
        {3, 4, false, GetML("SYS_MONAD_GATE_LEVEL_CLEAR_MSG4", 3)},   // grade 4 does not show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxGrade);
        complete(c.grade, c.maxGrade);
        EXPECT_EQ(Gate->IsCompleteAllRoute(), c.levelUp);
        EXPECT_EQ(Gate->GetGradeLevelUpDesc(), c.text);
    }
}

}  // namespace

namespace {

// The owned stat nodes add up per stat and applying type; the buff nodes for everybody add up per buff family (their
// ids apart from the last two characters), while a node for one hero keeps its own line.
TEST_F(MonadGateTest, OwnedEnchantNodesAddUpPerStatAndPerBuffFamily) {
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(
        <Defaults Level="1" StatType="ST_HP" ApplyingType="OAT_RATE"/>
        <Row ID="1" BuffID="guard_01" Value="3"/><Row ID="2" BuffID="guard_02" Value="4"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateEnchantNodeTemplet, R"(
        <Defaults ThemeID="5" StatType="ST_ATK" ApplyingType="OAT_ADD"/>
        <Row ID="1" NodeDescID="atk {0}" OptionValue="5"/>
        <Row ID="2" NodeDescID="atk again {0}" OptionValue="7"/>
        <Row ID="3" NodeDescID="rate {0}" ApplyingType="OAT_RATE" OptionValue="2"/>
        <Row ID="4" NodeDescID="guard {0}" OptionType="1" BuffID="guard_01"/>
        <Row ID="5" NodeDescID="guard more {0}" OptionType="1" BuffID="guard_02"/>
        <Row ID="6" NodeDescID="hero guard {0}" OptionType="1" BuffID="guard_02" ApplyCharacterID="7"/>)");
    ASSERT_TRUE(Send(CWebREQ_MonadGateEnchant(), R"({"MonadGateEnchantList":[1,2,3,4,5,6]})"));
    using enum STAT_TYPE;
    using enum OPTION_APPLYING_TYPE;
    EXPECT_EQ(Gate->GetOwnedEncahntInfoStatList(),
              (std::vector<std::string>{GetML("atk {0}", CUtilUI::GetStatValue(ST_ATK, OAT_ADD, 12)),
                                        GetML("rate {0}", CUtilUI::GetStatValue(ST_ATK, OAT_RATE, 2))}));
    EXPECT_EQ(Gate->GetOwnedEncahntInfoBuffList(),
              (std::vector<std::string>{GetML("guard {0}", CUtilUI::GetStatValue(ST_HP, OAT_RATE, 7)),
                                        GetML("hero guard {0}", CUtilUI::GetStatValue(ST_HP, OAT_RATE, 4))}));
}

}  // namespace

// The report stands at the first mission in progress or the last one completed, whichever comes later by target;
// a value that went back below the one seen renews what was seen.
TEST_F(MonadGateTest, TheReportCacheTakesTheLaterOfTheFirstInProgressAndTheLastCompleted) {
    LoadRows(TEMPLET_TYPE::ContentTaskTemplet, R"(<Row ID="1" ContentTaskType="CTT_ITEM_SELL"/>)");
    LoadRows(TEMPLET_TYPE::MissionTaskTemplet, R"(
        <Defaults MissionCategoryType="MCT_MONAD_GATE_REPORT" GroupID="5" TaskGroupRank="1" ContentTaskID="1"/>
        <Row ID="1" TaskGroupID="1" Value="40"/><Row ID="2" TaskGroupID="2" Value="10"/>
        <Row ID="3" TaskGroupID="3" Value="30"/><Row ID="4" TaskGroupID="4" Value="20"/>
        <Row ID="5" TaskGroupID="5" Value="5" GroupID="6"/>)");
    CMissionManager::Instance().Initialize();
    const MissionTasks tasks = Gate->GetReportTasks();
    std::vector<int> ids;
    for (const auto& task : tasks) ids.push_back(task->MissionTaskID());
    ASSERT_EQ(ids, (std::vector{2, 4, 3, 1})) << "the theme's missions by target";

    using enum MISSION_TASK_STATUS;
    struct Case {
        std::array<MISSION_TASK_STATUS, 4> statuses;
        int shown, reached;
    } const cases[] = {
        {{MST_DONE, MST_COMPLETED, MST_PROGRESS, MST_PROGRESS}, 3, 4},
        {{MST_DONE, MST_PROGRESS, MST_COMPLETED, MST_PROGRESS}, 3, 3},
        {{MST_DONE, MST_DONE, MST_DONE, MST_DONE}, 1, 1},
    };
    for (const Case& c : cases) {
        for (size_t k = 0; k < tasks.size(); ++k) {
            tasks[k]->TaskStatus = c.statuses[k];
            tasks[k]->CurrentValue = 7;
        }
        Gate->InitCacheReportExp();
        EXPECT_EQ(Gate->GetCacheReportMissionTaskID(), c.shown) << c.shown;
        EXPECT_EQ(Gate->GetCacheTotalReportMissionTaskID(), c.reached) << c.shown;
        EXPECT_FALSE(Gate->IsRefreshCacheReportExp());
    }

    tasks[2]->TaskStatus = MST_PROGRESS;
    tasks[2]->CurrentValue = 9;
    EXPECT_TRUE(Gate->IsRefreshCacheReportExp()) << "the report moved on from the last of the four";
    Gate->InitCacheReportExp();
    tasks[2]->CurrentValue = 2;
    EXPECT_FALSE(Gate->IsInitCacheReportExp());
    EXPECT_EQ(Gate->GetCacheReportValue(), 2) << "a weekly reset took the value back";
    for (const auto* key :
         {"CacheCurrentReportMissionTaskID_{0}", "CacheCurrenReportValue_{0}", "CacheTotalReportMissionTaskID_{0}"})
        Preferences().DeleteKey(Format(key, CPlayer::UserUID()));
}
