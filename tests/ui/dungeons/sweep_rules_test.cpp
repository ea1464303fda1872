// How sweeps' answers are merged and how their rewards are revealed step by step.

#include "assets/content_test.h"
#include "player/contents/dungeon_result.h"
#include "player/messages/dungeon_run_messages.h"
#include "ui/display/reward_lines.h"
#include "ui/dungeons/challenge_sweep_popup.h"
#include "ui/dungeons/sweep_pvp.h"
#include "ui/dungeons/sweep_reward_popup.h"

#include <gtest/gtest.h>

namespace {

// The tests below need these IDs to be two kinds of item: lines of the first stay whole and apart,
// while the quantity of the second is divided over the steps.
constexpr int Equipment = 10201;
constexpr int Material = 21001;

// Gold of 0 adds no asset line at all, so an entry made with 0 carries items alone and the UID
// test below gets no gold lines from it.
WSRewardData Entry(REWARD_TYPE type, int64_t gold, std::vector<WSItemData> items = {}, int userExp = 0) {
    WSRewardData entry;
    entry.RewardType = type;
    entry.UserExp = userExp;
    entry.ItemList = std::move(items);
    if (gold != 0) entry.AssetList.push_back({.AssetType = ASSET_TYPE::AT_GOLD, .Quantity = gold});
    return entry;
}

// The result data is created even when levels and pieces are left at their defaults, so the merge
// finds one in each answer, just with nothing gained and no pieces noted.
Shared<CWebRES_DungeonUseSweepTicket> Answer(std::vector<WSRewardData> rewards, int levels = 0,
                                             OrderedMap<int, int> pieces = {}) {
    auto answer = MakeShared<CWebRES_DungeonUseSweepTicket>();
    answer->RewardList = std::move(rewards);
    answer->CUIDungenResultData = MakeShared<CUIDungenResultData>();
    answer->CUIDungenResultData->m_nAddPlayerLevel = levels;
    answer->CUIDungenResultData->m_PrevCharacterPieces = std::move(pieces);
    return answer;
}

std::vector<REWARD_TYPE> Kinds(const CWebRES_DungeonUseSweepTicket& answer) {
    std::vector<REWARD_TYPE> kinds;
    for (const auto& entry : answer.RewardList) kinds.push_back(entry.RewardType);
    return kinds;
}

// The two answers hold their entries in opposite order, so a merge that paired them by index
// instead of by reward type would fail here. The level changes 1 and -1 tell counted gains from a
// plain sum, which would give 0.
TEST(SweepCombine, MergesNormalGoldIntoOneLineAndConcatenatesItemsInAnswerOrder) {
    using enum REWARD_TYPE;
    const WSItemData first{.ItemUID = 11, .ItemID = Material, .Quantity = 2};
    const WSItemData second{.ItemUID = 12, .ItemID = Material, .Quantity = 3};
    const auto merged = CUIChallengeSweapPopup::CombineResult({
        Answer({Entry(RT_NORMAL, 300, {first}, 10), Entry(RT_TOTAL, 5300, {first}, 10)}, 1, {{2000001, 4}}),
        Answer({Entry(RT_TOTAL, 5700, {second}, 20), Entry(RT_NORMAL, 400, {second}, 20)}, -1, {{2000001, 9}}),
    });
    // Reordered: the total first, then the normal entry; no bonus came, so none is made.
    EXPECT_EQ(Kinds(*merged), (std::vector<REWARD_TYPE>{RT_TOTAL, RT_NORMAL}));
    const WSRewardData& total = merged->RewardList[0];
    const WSRewardData& normal = merged->RewardList[1];
    // Stops the test before the line below indexes a missing entry. Gold of 300 and 400 must have
    // become one line of 700, not two lines.
    ASSERT_EQ(normal.AssetList.size(), 1u);
    EXPECT_EQ(normal.AssetList[0].Quantity, 700);
    EXPECT_EQ(normal.UserExp, 30);
    ASSERT_EQ(normal.ItemList.size(), 2u) << "items are never merged";
    EXPECT_EQ(normal.ItemList[1].ItemUID, 12);
    // Gold in a total is already a running balance, so the later 5700 replaces 5300; adding them
    // would show 11000. Items and experience of the total are gathered from both answers all the
    // same: two items, and 10 + 20 = 30.
    EXPECT_EQ(total.AssetList.at(0).Quantity, 5700) << "the totals are the last answer's";
    EXPECT_EQ(total.ItemList.size(), 2u);
    EXPECT_EQ(total.UserExp, 30);
    EXPECT_EQ(merged->CUIDungenResultData->m_nAddPlayerLevel, 1) << "only gains count";
    EXPECT_EQ(merged->CUIDungenResultData->m_PrevCharacterPieces.ValueOr(2000001), 4)
        << "the pieces held before the first sweep";
}

// Here just the second answer has a bonus. The merged list gains one bonus entry, placed after the
// total and the normal entry.
TEST(SweepCombine, KeepsBonusEntriesOnlyWhereAnAnswerCarriedOne) {
    using enum REWARD_TYPE;
    const auto merged = CUIChallengeSweapPopup::CombineResult({
        Answer({Entry(RT_TOTAL, 100), Entry(RT_NORMAL, 100)}),
        Answer({Entry(RT_TOTAL, 300), Entry(RT_NORMAL, 100), Entry(RT_CHAR_PIECE_BONUS, 50)}),
    });
    EXPECT_EQ(Kinds(*merged), (std::vector<REWARD_TYPE>{RT_TOTAL, RT_NORMAL, RT_CHAR_PIECE_BONUS}));
}

// The remainder goes to the first steps, one run each: 7 runs over 5 steps give 1 each with 2 left
// over, hence 2, 2, 1, 1, 1. The number of steps comes from the caller, and 0 steps give an empty
// list instead of a division by zero.
TEST(SweepRewardSteps, SplitsTheRunsOverAtMostFiveSteps) {
    const struct {
        int runs, steps;
        std::vector<int> counts;
    } cases[] = {{7, 5, {2, 2, 1, 1, 1}}, {3, 3, {1, 1, 1}}, {1, 1, {1}}, {5, 0, {}}};
    for (const auto& c : cases) EXPECT_EQ(CUISweepRewardPopup::SetSplitArray(c.runs, c.steps), c.counts) << c.runs;
}

struct SweepRevealTest : ContentTest {};

// Three steps against amounts of 1000, 2 and two single pieces cover a remainder, an amount
// smaller than the number of steps, and lines that may not be divided. The equipment lines carry
// no UID, which makes them count as converted.
TEST_F(SweepRevealTest, SplitsAmountsEvenlyAndKeepsEquipmentWholeAndApart) {
    RewardInfoList lines{CUIRewardInfo::OfAsset(ASSET_TYPE::AT_GOLD, 1000),
                         CUIRewardInfo::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, Material, 2)};
    for (int i = 0; i < 2; ++i) lines.push_back(CUIRewardInfo::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, Equipment, 1));
    // SplitReward reports the number of converted pieces through this argument, beside the steps
    // that it returns.
    int converted = 0;
    const auto steps = CUISweepRewardPopup::SplitReward(lines, 3, converted);
    ASSERT_EQ(steps.size(), 3u);
    // Gold: 334, 333, 333; the material's 2 only in the first two steps; one piece of equipment in each of two steps.
    std::vector<std::vector<int64_t>> gold(3), material(3), equipment(3);
    for (size_t s = 0; s < 3; ++s) {
        for (const auto& line : steps[s]) {
            // The type is tested before the item ID, because the ID tells equipment from material
            // just among item lines. Whatever is not an item lands in the gold column.
            auto& into = line->m_eType == UI_REWARD_ITEM_TYPE::UIT_ITEM
                             ? (line->m_nItemID == Equipment ? equipment : material)
                             : gold;
            into[s].push_back(line->m_nValue);
        }
    }
    EXPECT_EQ(gold, (std::vector<std::vector<int64_t>>{{334}, {333}, {333}}));
    EXPECT_EQ(material, (std::vector<std::vector<int64_t>>{{1}, {1}, {}}));
    EXPECT_EQ(converted, 2) << "equipment without a UID of its own was converted on arrival";

    // CheckList folds one step after another into the same list, so this replays the whole reveal.
    // Afterwards the amounts must add up to what was split: 334 + 333 + 333 = 1000.
    RewardInfoList shown;
    for (const auto& step : steps) CUISweepRewardPopup::CheckList(step, shown);
    int64_t goldShown = 0;
    int equipmentLines = 0;
    for (const auto& line : shown) {
        if (line->m_eType != UI_REWARD_ITEM_TYPE::UIT_ITEM) goldShown += line->m_nValue;
        if (line->m_nItemID == Equipment) ++equipmentLines;
    }
    EXPECT_EQ(goldShown, 1000);
    EXPECT_EQ(equipmentLines, 2) << "equipment is never merged";
}

// Over two steps the 500 is split into 250 and 250, the bonus into 100 and 100. Folding them
// together again must match lines by the bonus flag as well as by asset, or a single line of 700
// would come out. The total's 9000 must not appear as a line of its own.
TEST_F(SweepRevealTest, ADailyBonusStaysApartFromTheNormalGold) {
    using enum REWARD_TYPE;
    RewardInfoList summed;
    CUtilUI::GetSumRewardDataList(CUISweepRewardPopup::LinesOfAnswer(
                                      {Entry(RT_TOTAL, 9000), Entry(RT_NORMAL, 500), Entry(RT_DAILY_BONUS, 200)}, {}),
                                  summed);
    int converted = 0;
    RewardInfoList shown;
    for (const auto& step : CUISweepRewardPopup::SplitReward(summed, 2, converted))
        CUISweepRewardPopup::CheckList(step, shown);
    std::vector<std::pair<int64_t, bool>> gold;
    for (const auto& line : shown) gold.emplace_back(line->m_nValue, line->m_bBonus);
    EXPECT_EQ(gold, (std::vector<std::pair<int64_t, bool>>{{500, false}, {200, true}}));
}

// Normal entries arrive without UIDs, so each piece borrows one from the total's items of the same
// ID. Three pieces against two UIDs give 501, 502 and 502 again; the material has no match in the
// total and keeps 0.
TEST_F(SweepRevealTest, NormalItemsTakeTheTotalsUIDsInTurnTheLastRepeating) {
    using enum REWARD_TYPE;
    const WSItemData piece{.ItemID = Equipment, .Quantity = 1};
    std::vector<WSItemData> total{piece, piece};
    // The UIDs are set on the total's copies alone; piece itself stays without one and serves as
    // the normal entry's item.
    total[0].ItemUID = 501;
    total[1].ItemUID = 502;
    const auto lines = CUISweepRewardPopup::LinesOfAnswer(
        {Entry(RT_TOTAL, 0, total), Entry(RT_NORMAL, 0, {piece, piece, piece, {.ItemID = Material, .Quantity = 4}})},
        {});
    std::vector<int64_t> uids;
    for (const auto& line : lines)
        if (line->m_eType == UI_REWARD_ITEM_TYPE::UIT_ITEM) uids.push_back(line->m_nItemUId);
    EXPECT_EQ(uids, (std::vector<int64_t>{501, 502, 502, 0}));
}

// The choice is a prefix of the listed order, cut at the smaller of the ticket count and the list
// length: 3 tickets take three arenas, 9 take the five there are. A negative count is treated like
// 0 and chooses none.
TEST(SweepMemorial, ChoosesTheFirstArenasThatTheTicketsPayFor) {
    const std::vector<std::string> listed{"11", "12", "13", "14", "15"};
    const struct {
        int tickets;
        std::vector<std::string> chosen;
    } cases[] = {{3, {"11", "12", "13"}}, {0, {}}, {-1, {}}, {9, listed}};
    for (const auto& c : cases) EXPECT_EQ(CUISweepPvp::PreChosen(listed, c.tickets), c.chosen) << c.tickets;
}

}  // namespace
