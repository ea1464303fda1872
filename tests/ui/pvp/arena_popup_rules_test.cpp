/*
 * Checks the rules behind the arena's popups by calling their static functions on hand-made server
 * records, without opening a window. The battle log, ranking, sweep and honour rules get plain
 * vectors and structs, and the expected values follow from the numbers in each test. The blind
 * slot and sweep list tests also depend on the shared arena manager: they set the viewer's tier or
 * the arena records there first, and clear them at the end so that later tests do not see them.
 */
#include "assets/content_test.h"
#include "features/arena/pvp_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/conversions.h"
#include "player/player.h"
#include "ui/pvp/pvp_battle_log.h"
#include "ui/pvp/pvp_memorial.h"
#include "ui/pvp/pvp_ranking.h"

namespace {

using ArenaPopupRulesTest = ContentTest;

// Log records hold user IDs as text, so the player's own number is turned into text before it is
// compared or stored.
std::string Me() { return std::to_string(CPlayer::UserUID()); }

// Builds a fight between the player and a rival. The result is the attacker's: with "8200001"
// attacking, WIN means that the player lost a defence, while Log(Me(), WIN) is an attack that the
// player won.
WSPVPLogData Log(std::string attacker, PVP_BATTLE_RESULT_TYPE result, uint8_t revenge = 0,
                 PVP_MATCH_TYPE type = PVP_MATCH_TYPE::PMT_NORMAL) {
    WSPVPLogData log;
    log.AttackerUID = std::move(attacker);
    // The other side is derived from the attacker, so the player takes part in every record:
    // Log(Me(), ...) gets the defender "8200001", and any other attacker gets the player as
    // defender.
    log.DefenderUID = log.AttackerUID == Me() ? "8200001" : Me();
    log.BattleResultType = result;
    log.Revenge = revenge;
    log.MatchType = type;
    log.MatchTarget = WSMatchData{.UserUID = "8200001"};
    return log;
}

TEST_F(ArenaPopupRulesTest, OnlyALostDefenceNotYetAvengedOffersRevenge) {
    using enum PVP_BATTLE_RESULT_TYPE;
    // Each false row differs from the first one in a single respect or has the player as attacker,
    // so a failure points at the condition that was lost.
    const struct {
        WSPVPLogData log;
        bool revenge;
        const char* why;
    } cases[] = {
        {Log("8200001", WIN), true, "a defence lost"},
        {Log("8200001", WIN, 1), false, "avenged already"},
        {Log("8200001", LOSE), false, "a defence won"},
        {Log(Me(), LOSE), false, "an attack lost"},
        {Log("8200001", WIN, 0, PVP_MATCH_TYPE::PMT_REVENGE), false, "a revenge that the target does not match"},
    };
    // The second argument tells whether the player was the attacker, worked out here from the
    // record as the rule itself does not look it up.
    for (const auto& c : cases)
        EXPECT_EQ(CUIPvpBattleLogScrollCell::CanRevenge(c.log, c.log.AttackerUID == Me()), c.revenge) << c.why;
}

TEST_F(ArenaPopupRulesTest, TheDefenceSumIsSeenFromThePlayer) {
    using enum PVP_BATTLE_RESULT_TYPE;
    const auto empty = CUIPvpBattleLogPopup::Sum({});
    EXPECT_EQ(empty.Wins + empty.Losses + empty.Draws + empty.Points, 0);
    EXPECT_EQ(CUIPvpBattleLogPopup::GainText(0), "<color=#F2592F>0</color>");  // nothing gained is not a gain

    // The defender's WIN and LOSE are turned round for the player: this fight counts as a loss,
    // the next one as a win. With the attack won that makes two wins, one loss and one draw.
    WSPVPLogData lost = Log("8200001", WIN);
    lost.DefenderPoint = -10;
    lost.AttackerPoint = 20;  // the attacker's, not the player's
    WSPVPLogData held = Log("8200002", LOSE);
    held.DefenderPoint = 4;
    WSPVPLogData won = Log(Me(), WIN);
    won.AttackerPoint = 22;
    // Only the player's own side is added: -10 + 4 + 22 + 0 = 16. Taking the attacker's 20 from
    // the first fight instead of -10 would give 46.
    const auto sum = CUIPvpBattleLogPopup::Sum({lost, held, won, Log("8200003", DRAW)});
    EXPECT_EQ(sum.Wins, 2);
    EXPECT_EQ(sum.Losses, 1);
    EXPECT_EQ(sum.Draws, 1);
    EXPECT_EQ(sum.Points, 16);
    EXPECT_EQ(CUIPvpBattleLogPopup::GainText(sum.Points), "<color=#28D9ED>+16</color>");
}

TEST_F(ArenaPopupRulesTest, ListsKeepTheServersOrderAmongEquals) {
    // "a" and "c" share a date and "b" is an hour later. The newest comes first, and the sort must
    // be stable to leave "a" before "c".
    std::vector<WSPVPLogData> logs(3);
    logs[0].MatchUID = "a", logs[0].Date = "2025-01-01 10:00:00";
    logs[1].MatchUID = "b", logs[1].Date = "2025-01-01 11:00:00";
    logs[2].MatchUID = "c", logs[2].Date = "2025-01-01 10:00:00";
    const auto ordered = CUIPvpBattleLogPopup::Ordered(logs);
    EXPECT_EQ(ordered[0].MatchUID + ordered[1].MatchUID + ordered[2].MatchUID, "bac");

    const std::vector<WSPVPRankingListData> rows = {
        {.UserUID = "x", .Rank = 2}, {.UserUID = "y", .Rank = 1}, {.UserUID = "z", .Rank = 2}};
    // Ranks go upwards, so "y" with rank 1 leads. "x" and "z" share rank 2 and stay in the order
    // in which they came.
    const auto ranked = CUIPvpRankingInfoPopup::Ordered(rows, CUIPvpRankingInfoPopup::RANK_TAB_TYPE::SEASON);
    EXPECT_EQ(ranked[0]->UserUID + ranked[1]->UserUID + ranked[2]->UserUID, "yxz");
}

// A ranked player's own blind tier hides the slots that their ranking row marks; a viewer in a blind tier sees the
// rows of open tiers with the slots that the viewer's own draw hides.
TEST_F(ArenaPopupRulesTest, ARankingRowsBlindSlotsComeFromItsOwnTierElseTheViewersDraw) {
    constexpr int BlindTier = 1, OpenTier = 2;  // the top tier hides part of its teams
    CPVPRankingListData row;
    row.UserUID = "8200777";
    row.BlindDeck = {0, 1, 0, 0};
    auto& arena = CPVPManager::Instance();
    // Reads the row by reference, so each call sees the tier that the loop has just set. Slot 0 is
    // the leftmost character: a BlindDeck of {0, 1, 0, 0} gives "0100".
    const auto blindSlots = [&] {
        std::string slots;
        for (int i = 0; i < 4; ++i) slots += CUIPvpRankingInfoScrollCell::IsBlindSlot(row, i) ? '1' : '0';
        return slots;
    };
    // The expected text of the last case is taken from the draw itself, before the loop. This
    // holds only while the draw gives the same answer for the same user and slot each time it is
    // asked.
    std::string drawn;
    for (int i = 0; i < 4; ++i) drawn += CPVPManager::GetRandomBlind(row.UserUID, i) ? '1' : '0';

    const struct {
        int rowTier, viewerTier;
        std::string blind;
    } cases[] = {
        {BlindTier, OpenTier, "0100"},
        {BlindTier, BlindTier, "0100"},
        {OpenTier, OpenTier, "0000"},
        {OpenTier, BlindTier, drawn},
    };
    for (const auto& c : cases) {
        row.Tier = c.rowTier;
        // The viewer's tier is not an argument of IsBlindSlot; it comes from the manager's ranking
        // data, which must be set before the slots are read.
        arena.SetRankingData({.Tier = c.viewerTier});
        EXPECT_EQ(blindSlots(), c.blind) << c.rowTier << " seen from " << c.viewerTier;
    }
    // Both the current and the previous ranking are dropped, or the last case's blind viewer would
    // remain in the shared manager for whatever runs next.
    arena.RankingData.reset();
    arena.PrevRankingData.reset();
}

TEST_F(ArenaPopupRulesTest, AFullSweepTakesAsManyArenasAsThereAreTickets) {
    const std::vector<std::string> listed = {"8200201", "8200202", "8200203", "8200204", "8200205"};
    // The smaller of the two counts decides, taken from the front of the list: two tickets give
    // the first two of five, nine tickets give all five, and none give an empty sweep.
    EXPECT_EQ(CUIPvpMemorialSweepPopup::FullSweep(listed, 2), (std::vector<int>{8200201, 8200202}));
    EXPECT_EQ(CUIPvpMemorialSweepPopup::FullSweep(listed, 9).size(), 5u);
    EXPECT_TRUE(CUIPvpMemorialSweepPopup::FullSweep(listed, 0).empty());
    // An entry that is not a number is left out instead of becoming an arena ID of its own.
    EXPECT_EQ(CUIPvpMemorialSweepPopup::FullSweep({"x", "8200202"}, 2), (std::vector<int>{8200202}));
    // A bonus of 50 percent on 25 makes 37.5, of which 37 is paid.
    EXPECT_EQ(MemorialReward::WithBonus(25, 50), 37);  // whole numbers, cut down
    EXPECT_EQ(MemorialReward::WithBonus(25, 0), 25);
}

TEST_F(ArenaPopupRulesTest, HonoursAreGroupedByLeagueTheLatestFirst) {
    const std::vector<WSPVPHonorData> records = {
        {.LeagueID = 8200301, .Rank = 1, .HeroName = CExtension::EncodeBase64("Iskra")},
        {.LeagueID = 8200302, .Rank = 1, .HeroName = CExtension::EncodeBase64("Lirien")},
        {.LeagueID = 8200301, .Rank = 2, .HeroName = CExtension::EncodeBase64("Quillon")},
    };
    // Names arrive in Base64 and are decoded while grouping. League 8200302 has the higher ID and
    // so comes first, although its record stands between the two of 8200301.
    const auto groups = CPVPHonorGroup::Of(records);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->LeagueID, 8200302);
    ASSERT_EQ(groups[1]->Rankers.size(), 2u);
    EXPECT_EQ(groups[1]->Rankers[1]->HeroName, "Quillon");
}

// Listed are the computer's arenas whose dungeon is cleared, beaten once and not yet played in this period.
TEST_F(ArenaPopupRulesTest, OnlyArenasOpenedBeatenAndNotYetPlayedAreSwept) {
    CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
    // These three dungeons open the first three arenas. The fourth arena's dungeon is left out on
    // purpose, so that its record with Play at 0 fails on the dungeon alone.
    for (const int dungeon : {100101, 100102, 100103}) {
        dungeons.SetDungeonData({.DungeonID = dungeon});
        dungeons.UpdateDungeonClearData(dungeon, std::nullopt);
    }
    // 8200201 was played in this period, 8200202 is ready, 8200203 was never beaten, and the dungeon of 8200204 is
    // still to clear.
    CPVPManager::Instance().SetArenaInfoData(
        {{.ArenaID = 8200201, .Play = 1}, {.ArenaID = 8200202, .Play = 0}, {.ArenaID = 8200204, .Play = 0}});
    EXPECT_EQ(CUIPvpMemorialSweepPopup::SweepableIDs(), (std::vector<std::string>{"8200202"}));
    CPVPManager::Instance().ResetCompleteNpcPvp(8200201);
    EXPECT_EQ(CUIPvpMemorialSweepPopup::SweepableIDs(), (std::vector<std::string>{"8200202"}))
        << "a reset arena is playable again, but no longer counts as beaten";
    CPVPManager::Instance().SetArenaInfoData({});
}

}  // namespace
