/*
 * Feeds dungeon answers built in memory to a result window and checks the reward lines and kill
 * counts it derives from them. Answer wraps bundles and kills into a response, SetRewardData works
 * out the lines, and Lines reads them back from the answer the window holds. LinesOf then reduces
 * them to plain values that can be compared and printed. Dungeon modes and hidden monsters come
 * from table rows, so these are loaded before the answer that depends on them. One window may take
 * several answers in a test, and each expectation concerns the latest one.
 */
#include "battle/flow/dungeon_scene.h"
#include "data/dungeons/stage_tables.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "engine/scene/node.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "ui/battle/result_window.h"
#include "ui/display/reward_info.h"

#include <gmock/gmock.h>

namespace result_rewards {

using enum UI_REWARD_ITEM_TYPE;
using enum REWARD_TYPE;
using testing::ElementsAre;

// The dungeon and hidden monster ids must match the rows that the fixture loads, or the window
// would not treat them as the tests expect.
constexpr int GoldDungeon = 7001, ExpDungeon = 7002, HiddenImp = 901, HiddenWisp = 902, Ore = 21001;

struct Line {
    UI_REWARD_ITEM_TYPE Type;
    REWARD_TYPE Reward;
    int64_t Value;
    bool operator==(const Line&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Line& line) {
        return out << EnumName(line.Type) << "/" << EnumName(line.Reward) << " " << line.Value;
    }
};

// An empty `types` keeps every line. The order of the lines is preserved, which the ElementsAre
// checks rely on.
std::vector<Line> LinesOf(const RewardInfoList& lines, std::initializer_list<UI_REWARD_ITEM_TYPE> types = {}) {
    std::vector<Line> shown;
    for (const auto& line : lines)
        if (types.size() == 0 || std::ranges::find(types, line->m_eType) != types.end())
            shown.push_back({line->m_eType, line->m_eRewardType, line->m_nValue});
    return shown;
}

WSRewardData Bundle(REWARD_TYPE type, int64_t gold = 0, std::vector<WSItemData> items = {}) {
    WSRewardData reward;
    reward.RewardType = type;
    // Zero gold adds no asset entry at all, rather than an entry of zero.
    if (gold) reward.AssetList.push_back({ASSET_TYPE::AT_GOLD, gold});
    reward.ItemList = std::move(items);
    return reward;
}

WSItemData Item(int id, int quantity) {
    WSItemData item;
    item.ItemID = id;
    item.Quantity = quantity;
    return item;
}

struct ResultRewardsTest : TableTest {
    ResultRewardsTest() {
        LoadSampleTables();
        CPlayer::RemoveAll();
        LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="7001" DungeonMode="DM_GOLD"/>
                                                  <Row ID="7002" DungeonMode="DM_EXP"/>)");
        LoadRows(TEMPLET_TYPE::GameConfigTemplet, R"(<Row ID="EXP_DUNGEON_HIDDEN_MONSTER" ValueString="901,902"/>)");
        window = Spawn<CUIResultWindow>();
    }

    // The result record is filled in even when there are no kills, because the window derives no
    // lines from an answer that lacks it.
    CWebRES_DungeonComplete Answer(int dungeonID, std::vector<WSRewardData> rewards, std::vector<int> kills = {}) {
        CWebRES_DungeonComplete answer;
        answer.DungeonID = dungeonID;
        answer.RewardList = std::move(rewards);
        answer.CUIDungenResultData = MakeShared<CUIDungenResultData>();
        answer.CUIDungenResultData->m_KillMonsters = std::move(kills);
        return answer;
    }

    // The reference points into the answer the window holds now, so call this again after each
    // SetRewardData instead of keeping the result.
    const RewardInfoList& Lines() const { return window->ResDungeonComplete()->RewardInfos; }

    Handle<CUIResultWindow> window;
};

TEST_F(ResultRewardsTest, HiddenGoldIsSplitAmongTheHiddenKillsAndTheLastKillTakesTheRest) {
    struct Case {
        int64_t gold;
        std::vector<int> kills;
        std::vector<int64_t> shares;
    };
    // Monster 5 is not on the hidden list, so 10 gold is split over three kills: 10 / 3 gives 3
    // each and the last takes 4. With 3 gold over four kills the share rounds down to 0, yet each
    // kill still gets its line and the last takes all 3. In the third case no kill is hidden, so
    // the 50 gold gives no line.
    for (const Case& c :
         {Case{10, {HiddenImp, 5, HiddenWisp, HiddenImp}, {3, 3, 4}},
          Case{3, {HiddenImp, HiddenImp, HiddenWisp, HiddenWisp}, {0, 0, 0, 3}}, Case{50, {5, 6}, {}}}) {
        window->SetRewardData(Answer(ExpDungeon, {Bundle(RT_SPAWN_BONUS, c.gold, {Item(Ore, 2)})}, c.kills));
        std::vector<int64_t> shares;
        for (const Line& line : LinesOf(Lines(), {UIT_KILL_GOLD_MASK})) shares.push_back(line.Value);
        EXPECT_EQ(shares, c.shares) << c.gold << " gold";
        // Without a hidden kill the bundle's items give no line either.
        EXPECT_EQ(LinesOf(Lines(), {UIT_KILL_EXP}).size(), c.shares.empty() ? 0u : 1u);
        EXPECT_EQ(window->HiddenKillCount(), int(c.shares.size()));
    }
}

TEST_F(ResultRewardsTest, OnlyTheFirstBundleOfEachKindCountsAndTheAnswerSharesTheLines) {
    // The expected value of 1 shows that the second bundle is neither added, which would give 6,
    // nor put in place of the first, which would give 5.
    window->SetRewardData(Answer(7003, {Bundle(RT_NORMAL, 0, {Item(Ore, 1)}), Bundle(RT_NORMAL, 0, {Item(Ore, 5)})}));
    ASSERT_THAT(LinesOf(Lines(), {UIT_ITEM}), ElementsAre(Line{UIT_ITEM, RT_NORMAL, 1}));
    // A flag that the reward page sets on a line is seen by every reader of the answer.
    Lines()[0]->m_IsChanged = true;
    EXPECT_TRUE(window->ResDungeonComplete()->RewardInfos.at(0)->m_IsChanged);

    // An answer without its result record leaves the lines as they were.
    CWebRES_DungeonComplete bare = Answer(7003, {Bundle(RT_NORMAL, 0, {Item(Ore, 9)})});
    bare.CUIDungenResultData = nullptr;
    bare.RewardInfos = {CUIRewardInfo::OfAmount(UIT_CREDIT, 4)};
    // The 9 ore in the bundle give no line here; the prepared credit line is all that remains, and
    // the lines of the previous answer are gone.
    window->SetRewardData(bare);
    EXPECT_THAT(LinesOf(Lines()), ElementsAre(Line{UIT_CREDIT, REWARD_TYPE{}, 4}));
}

TEST_F(ResultRewardsTest, AGoldDungeonBossBonusStandsTwiceOnlyWhenASpawnBonusCameToo) {
    const WSRewardData boss = Bundle(RT_SPAWN_BOSS_BONUS, 0, {Item(Ore, 2)});
    // The spawn bonus is empty, so its mere presence doubles the boss line. The kill count below
    // still stays at 1, and the lines carry RT_TOTAL rather than the type of their bundle.
    window->SetRewardData(Answer(GoldDungeon, {Bundle(RT_SPAWN_BONUS), boss}));
    EXPECT_THAT(LinesOf(Lines(), {UIT_KILL_BOSSEXP}),
                ElementsAre(Line{UIT_KILL_BOSSEXP, RT_TOTAL, 2}, Line{UIT_KILL_BOSSEXP, RT_TOTAL, 2}));
    EXPECT_EQ(window->HiddenBossKillCount(), 1);

    window->SetRewardData(Answer(GoldDungeon, {boss}));
    EXPECT_THAT(LinesOf(Lines(), {UIT_KILL_BOSSEXP}), ElementsAre(Line{UIT_KILL_BOSSEXP, RT_TOTAL, 2}));

    // A boss bonus of a ticket alone counts as a kill but shows no line.
    WSRewardData ticket;
    ticket.RewardType = RT_SPAWN_BOSS_BONUS;
    ticket.TicketList.push_back({.TicketType = 1, .Quantity = 1});
    window->SetRewardData(Answer(GoldDungeon, {ticket}));
    EXPECT_EQ(window->HiddenBossKillCount(), 1);
    EXPECT_TRUE(LinesOf(Lines(), {UIT_KILL_BOSSEXP, UIT_KILL_GOLD_MASK}).empty());
}

TEST_F(ResultRewardsTest, GrowthAssetsShowWhatNoOtherBundleAccountsForUpToEachStep) {
    LoadRows(TEMPLET_TYPE::CharacterExpansionTemplet, R"(
        <Row ID="1" CharID="2000001" GrowthCharacterRewardAssetType="AT_GOLD" GrowthCharacterRewardAssetQuantity="300"/>
        <Row ID="2" CharID="2000001" GrowthCharacterRewardAssetType="AT_GOLD" GrowthCharacterRewardAssetQuantity="300"/>)");
    WSRewardData first = Bundle(RT_FIRST, 200);
    first.CharGrowthList = {{.ExpansionID = 1}, {.ExpansionID = 2}};
    first.CharGrowthResultList = {{.CharID = 2000001, .RewardType = CHARACTER_EXPANSION_REWARD_TYPE::CRE_ASSET}};
    // The total of 1000 less 600 and 200 leaves 200 for growth. The first step asks for 300 and is
    // cut to 200, which leaves 0 for the second.
    window->SetRewardData(Answer(7003, {Bundle(RT_TOTAL, 1000), Bundle(RT_NORMAL, 600), first}));
    const std::vector<Line> grown = LinesOf(Lines());
    // Without the growth result the same answer serves as the baseline, so comparing whole lists
    // also proves that growth alters no other line.
    first.CharGrowthResultList.clear();
    window->SetRewardData(Answer(7003, {Bundle(RT_TOTAL, 1000), Bundle(RT_NORMAL, 600), first}));
    std::vector<Line> plain = LinesOf(Lines());
    // One line more, at the end: the 200 that is left, not the 300 of the step; the second step finds nothing.
    plain.push_back({UIT_CREDIT, RT_FIRST, 200});
    EXPECT_EQ(grown, plain);
}

TEST_F(ResultRewardsTest, DailyBonusLinesAreMarkedAndPieceBonusLinesAreNot) {
    WSRewardData pieces;
    pieces.RewardType = RT_CHAR_PIECE_BONUS;
    pieces.PieceList = {{.CharID = 2000001, .Quantity = 3}};
    window->SetRewardData(Answer(7003, {Bundle(RT_DAILY_BONUS, 500), pieces}));
    // Stops the test before the indexing below if a line is missing. The lines are expected in the
    // order of the bundles: gold first, then pieces.
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(Lines()[0]->m_bBonus);
    EXPECT_EQ(Lines()[0]->m_eRewardType, RT_DAILY_BONUS);
    EXPECT_FALSE(Lines()[1]->m_bBonus);
    EXPECT_EQ(Lines()[1]->m_eType, UIT_CHARACTER_PIECE);
}

TEST_F(ResultRewardsTest, ATicketOnlyBossBonusCountsWithoutALineAndAChaseKeepsItsPreparedLinesAfterTheFirstClear) {
    WSRewardData boss = Bundle(RT_SPAWN_BOSS_BONUS);
    boss.TicketList.push_back({.TicketType = 1, .Quantity = 1});
    window->SetRewardData(Answer(GoldDungeon, {boss}));
    EXPECT_EQ(window->HiddenBossKillCount(), 1);
    EXPECT_TRUE(LinesOf(Lines(), {UIT_KILL_BOSSEXP, UIT_KILL_GOLD_MASK}).empty());

    LoadRows(TEMPLET_TYPE::DungeonTemplet, R"(<Row ID="7004" DungeonMode="DM_IRREGULAR_CHASE"/>)");
    const Handle<CDungeonScene> scene = Spawn<CDungeonScene>();
    // The row for 7004 has to be loaded before this lookup, and the scene needs its templet before
    // the chase answer is handed over.
    scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(7004);
    CWebRES_DungeonComplete chase = Answer(7004, {Bundle(RT_FIRST, 0, {Item(Ore, 1)})});
    chase.RewardInfos = {CUIRewardInfo::OfAmount(UIT_CREDIT, 40)};
    window->SetRewardData(chase);
    // The line from the first clear bundle comes first and the prepared credit line follows it
    // instead of being replaced.
    EXPECT_THAT(LinesOf(Lines(), {UIT_ITEM, UIT_CREDIT}),
                ElementsAre(Line{UIT_ITEM, RT_FIRST, 1}, Line{UIT_CREDIT, REWARD_TYPE{}, 40}));
    // Removes the scene at once so that it does not outlive this test.
    scene->GetNode()->DestroyNow();
}

TEST_F(ResultRewardsTest, EventBossPointsTakeTheirBonusWithoutWrapping) {
    // The second argument is a percentage added on top: 1000 x 15 / 100 is 150, which gives 1150.
    EXPECT_EQ(CUIResultWindow::EventBossResultPoints(1000, 15), 1150);
    // 50,000,000 x 50 does not fit 32 bits.
    EXPECT_EQ(CUIResultWindow::EventBossResultPoints(50'000'000, 50), 75'000'000);
    // The bonus is rounded down: 999 x 1 / 100 is 9.99, so only 9 points are added.
    EXPECT_EQ(CUIResultWindow::EventBossResultPoints(999, 1), 1008);
}

}  // namespace result_rewards
