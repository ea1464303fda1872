/*
 * Checks the rules behind the real-time league's window and its popups by calling their functions
 * on small hand-made records, without opening a window. They cover the ranking order, favorite
 * slots, ban rows, presets, battle records, point bands, tier rewards and open days. Cases that
 * need game tables, texts or the player's inventories run on the ContentTest fixture, and the
 * others are plain tests. Several expected values, such as reward counts and ban texts, come from
 * the game's data and must change with it.
 */
#include "assets/content_test.h"
#include "data/pvp/pvp_tables.h"
#include "engine/io/crypto.h"
#include "features/realtime/messages/battle_server_records.h"
#include "net/wire/item_records.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/pvp/pvp_realtime.h"
#include "ui/pvp/pvp_realtime_ban.h"
#include "ui/pvp/pvp_realtime_favorite.h"
#include "ui/pvp/pvp_realtime_ranking.h"
#include "ui/pvp/pvp_realtime_record.h"
#include "ui/pvp/pvp_realtime_reward.h"

namespace {

using RealtimeMainRulesTest = ContentTest;
using Popup = CUIPvpRealtimeRankingPopup;

// Only the fields that the ordering rules read are set. Rank 0 stands for a player who is not
// ranked.
WSPVPRealtimeRankingData RankRow(int64_t uid, int points, int rank) {
    return {.UserUID = uid, .Rank = rank, .TierPoint = points};
}

// Reduces rows to their user ids, so that a wrong order can be read straight from the failure
// message.
std::vector<int64_t> UIDs(const std::vector<WSPVPRealtimeRankingData>& rows) {
    std::vector<int64_t> uids;
    for (const auto& row : rows) uids.push_back(row.UserUID);
    return uids;
}

// User 9 is listed with 1000 points but now has 1200, which lies between 1300 and 1150. The old
// row goes and the new one becomes third, so there are still six rows, and users 3 and 4 move down
// to ranks 4 and 5.
TEST(RealtimeRankingOrder, ThePlayerIsPlacedByTheirPointsNowAndTheRanksCountedAgain) {
    const std::vector<WSPVPRealtimeRankingData> rows = {RankRow(1, 1500, 1), RankRow(2, 1300, 2), RankRow(3, 1150, 3),
                                                        RankRow(4, 1100, 4), RankRow(9, 1000, 5), RankRow(6, 900, 6)};
    const auto mine = RankRow(9, 1200, 5);
    const auto shown = Popup::CreateDisplayRankingList(rows, mine);
    EXPECT_EQ(UIDs(shown), (std::vector<int64_t>{1, 2, 9, 3, 4, 6}));
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].Rank, int(i) + 1);
    EXPECT_EQ(shown[2].TierPoint, 1200) << "the player's own row, not the ranked one";
    EXPECT_EQ(Popup::GetPredictedRank(rows, mine), 3);

    // Unranked, or absent from the list: the server's list as it came.
    EXPECT_EQ(UIDs(Popup::CreateDisplayRankingList(rows, RankRow(9, 1200, 0))), UIDs(rows));
    EXPECT_EQ(Popup::CreateDisplayRankingList(rows, RankRow(7, 5000, 1))[0].Rank, 1);
    EXPECT_EQ(UIDs(Popup::CreateDisplayRankingList(rows, std::nullopt)), UIDs(rows));
}

// A negative comparison means that the first row stands ahead. FindInsertIndex gives the number of
// rows that stay ahead of the newcomer, so 0 is the top and the list's size is the end.
TEST(RealtimeRankingOrder, EqualPointsGoByTheLowerUserAndTheNewcomerStandsBehindTies) {
    const std::vector<WSPVPRealtimeRankingData> rows = {RankRow(3, 800, 1), RankRow(5, 800, 2), RankRow(8, 700, 3)};
    EXPECT_LT(Popup::CompareRanking(rows[0], rows[1]), 0);
    EXPECT_GT(Popup::CompareRanking(rows[2], rows[1]), 0);
    EXPECT_EQ(Popup::FindInsertIndex(rows, RankRow(4, 800, 0)), 1u) << "behind the lower id, before the higher";
    // User 9 ties with 3 and 5 at 800 and has the higher id, so both stay ahead; user 8 with 700
    // does not.
    EXPECT_EQ(Popup::FindInsertIndex(rows, RankRow(9, 800, 0)), 2u);
    EXPECT_EQ(Popup::FindInsertIndex(rows, RankRow(1, 100, 0)), 3u);
    EXPECT_EQ(Popup::FindInsertIndex({}, RankRow(1, 100, 0)), 0u);
}

// PickSlot changes both the row and the selection in place. Slots count from 0, and a 0 in the
// row, as the chosen hero or as the selection means none.
TEST(RealtimeFavorites, ACharacterSitsInOneSlotAndASecondTapOnASelectedSlotEmptiesIt) {
    const struct {
        std::vector<int> row;
        size_t slot;
        int chosen;
        int selection;
        std::vector<int> after;
        int selectionAfter;
    } cases[] = {
        {{11, 0, 0, 0, 0}, 2, 11, 0, {0, 0, 11, 0, 0}, 0},     // moving from slot 1 to slot 3 empties slot 1
        {{11, 0, 0, 0, 0}, 0, 11, 0, {0, 0, 0, 0, 0}, 0},      // its own slot again: taken out
        {{11, 12, 0, 0, 0}, 1, 13, 0, {11, 13, 0, 0, 0}, 0},   // a slot taken by another is replaced
        {{11, 12, 0, 0, 0}, 1, 0, 0, {11, 12, 0, 0, 0}, 12},   // nothing chosen: the slot's character is selected
        {{11, 12, 0, 0, 0}, 1, 0, 12, {11, 0, 0, 0, 0}, 0},    // and a second tap empties the slot
        {{11, 12, 0, 0, 0}, 3, 0, 12, {11, 12, 0, 0, 0}, 12},  // an empty slot does nothing
        {{11, 12, 0, 0, 0}, 5, 13, 0, {11, 12, 0, 0, 0}, 0},   // outside the row
    };
    for (const auto& c : cases) {
        // Copied because PickSlot writes to the row, while the case is const and its starting row
        // must stay as written.
        std::vector<int> row = c.row;
        int selection = c.selection;
        CUIPvpRealtimeFavorite::PickSlot(row, c.slot, c.chosen, selection);
        EXPECT_EQ(row, c.after) << "slot " << c.slot << " chosen " << c.chosen;
        EXPECT_EQ(selection, c.selectionAfter) << "slot " << c.slot << " chosen " << c.chosen;
    }
}

// Six rows remain: four characters, one element and one class. The server's repeat of 2000002, its
// entry with id 0 and the element CET_NONE are dropped.
TEST_F(RealtimeMainRulesTest, TheBanRowsGiveTheSeasonsCharactersTheServersOthersThenElementsAndClasses) {
    CPVPRealTimeScheduleTemplet season;
    season.GlobalBanCharacterList = {2000001, 2000002};
    // One reason for two banned characters: reasons are matched by position, so the second
    // character has none and its text must come out empty instead of reading past the list.
    season.BanCharacterReasonList = {"1"};
    season.GlobalBanElementList = {CHARACTER_ELEMENT_TYPE::CET_FIRE, CHARACTER_ELEMENT_TYPE::CET_NONE};
    season.GlobalBanClassList = {CHARACTER_CLASS_TYPE::CCT_PRIEST};
    const std::vector<CPVPRealtimeBanInfo> server = {{.CharID = 2000002, .BanReasonType = 2},
                                                     {.CharID = 2000003, .BanReasonType = 2},
                                                     {.CharID = 0, .BanReasonType = 3},
                                                     {.CharID = 2000004, .BanReasonType = 0}};
    const auto rows = CUIPVPRealtimeGlobalBan::BanRows(season, server);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].CharacterID, 2000001);
    EXPECT_EQ(rows[0].BanReason, "Too strong for the league this season.");
    EXPECT_EQ(rows[1].CharacterID, 2000002) << "banned by both: once, with the season's reason";
    // The server's reason 2 for the same character does not fill the gap left by the season's
    // shorter list.
    EXPECT_EQ(rows[1].BanReason, "");
    EXPECT_EQ(rows[2].CharacterID, 2000003);
    EXPECT_EQ(rows[2].BanReason, "Being rebalanced.");
    EXPECT_EQ(rows[3].CharacterID, 2000004);
    // Reason type 0 gives an empty text, but the character is still listed.
    EXPECT_EQ(rows[3].BanReason, "");
    EXPECT_EQ(rows[4].BanType, GLOBAL_BAN_TYPE::ELEMENT);
    EXPECT_EQ(rows[4].ElementType, CHARACTER_ELEMENT_TYPE::CET_FIRE);
    EXPECT_EQ(rows[5].BanType, GLOBAL_BAN_TYPE::CLASS);
    EXPECT_EQ(rows[5].BanReason, "Banned by the season's rules.");

    // A missing schedule counts as one without bans.
    EXPECT_FALSE(CUIPVPRealtimeGlobalBan::HasGlobalBan(nullptr));
    CPVPRealTimeScheduleTemplet empty;
    // A list that holds only CET_NONE bans nothing, so checking that the list is not empty would
    // give the wrong answer here.
    empty.GlobalBanElementList = {CHARACTER_ELEMENT_TYPE::CET_NONE};
    EXPECT_FALSE(CUIPVPRealtimeGlobalBan::HasGlobalBan(&empty));
    EXPECT_TRUE(CUIPVPRealtimeGlobalBan::HasGlobalBan(&season));
}

// The presets of the master league name their hero by its id: a name that is no number, or a hero not owned, lists
// nothing; a listed hero is shown wearing the preset's pieces that still exist, and only those.
TEST_F(RealtimeMainRulesTest, ThePresetStatusListsOwnedHeroesByThePresetsNameAndDressesThemInWhatIsLeft) {
    constexpr int Hero = 2000001, Blade = 10202;
    // The only hero created here, which is why the preset named 2000003 must not be listed
    // although its name is a valid number.
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 7, .ID = Hero, .Level = 10});
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = 501, .ItemID = Blade, .Quantity = 1}, false);
    // Preset names are stored in Base64, so the hero's id can be read only after decoding.
    const auto preset = [](std::string name, std::vector<int64_t> items, uint8_t num) {
        return WSItemPresetData{PRESET_TYPE::PT_MASTER_LEAGUE, num, Crypto::ToBase64(name), std::move(items), 0};
    };
    // In the third preset 0 is an empty place and 999 is an item that was never created, so only
    // 501 can be put on.
    CPlayer::ItemInventory().InitPresetList(
        {preset("Raid kit", {501}, 1), preset("2000003", {501}, 2), preset(std::to_string(Hero), {0, 501, 999}, 3)},
        {});

    const auto listed = CUIPvpRealtimePresetStatus::PresetCharacters();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]->ID(), Hero);

    // Empty equipment places read as 0 and are removed, which leaves just the pieces worn.
    const auto worn = [](const CCharacterData& hero) {
        std::vector<int64_t> uids = hero.GetEquipUIDs();
        std::erase(uids, 0);
        return uids;
    };
    // WithPreset returns another character with the pieces on and must leave the one in the
    // inventory as it was, since looking at a preset is not equipping it.
    EXPECT_EQ(worn(*CUIPvpRealtimePresetStatus::WithPreset(*listed[0])), (std::vector<int64_t>{501}));
    EXPECT_EQ(worn(*listed[0]), std::vector<int64_t>()) << "only the copy wears the preset";
}

// The record is seen from user 200, who is side B, so Mine must come from Info_B and Theirs from
// Info_A.
TEST(RealtimeBattleRecord, TheSidesTheSignOfThePointsAndACancelledMatch) {
    WSMatchHistoryData record{.MatchUserUID_A = 100, .MatchUserUID_B = 200, .WinnerUID = 100};
    record.Info_A = WSPvpHistoryInfo{.TierPoint = 420, .VarPoint = 0, .BanCharList = {{.CharID = 5}}};
    record.Info_B = WSPvpHistoryInfo{.TierPoint = 300, .VarPoint = -12, .BanCharList = {{.CharID = 6}, {.CharID = 7}}};
    const auto sides = HistorySides::Of(record, 200);
    ASSERT_TRUE(sides);
    EXPECT_EQ(sides->Mine->MatchUserUID, 200) << "the side ids are copied in";
    EXPECT_EQ(sides->Theirs->MatchUserUID, 100);
    EXPECT_FALSE(sides->Cancelled);
    // The last ban is the second entry of the list. Side B has two and gives 7; side A has one and
    // gives null, so callers must test the pointer.
    EXPECT_EQ(HistorySides::LastBan(*sides->Mine)->CharID, 7);
    EXPECT_EQ(HistorySides::LastBan(*sides->Theirs), nullptr) << "no last ban: the other side's last slot is empty";

    // The flag decides the sign when the change is 0, giving "+0" or "-0". A change of -12 brings
    // its own sign, which must not be doubled.
    EXPECT_EQ(CUIHistoryInfoCtr::PointText(*record.Info_A, true), "+0 (420)");
    EXPECT_EQ(CUIHistoryInfoCtr::PointText(*record.Info_A, false), "-0 (420)");
    EXPECT_EQ(CUIHistoryInfoCtr::PointText(*record.Info_B, false), "-12 (300)");

    // A winner of 0, or one who is neither 100 nor 200, marks the match as cancelled.
    for (const int64_t winner : {int64_t(0), int64_t(300)}) {
        record.WinnerUID = winner;
        EXPECT_TRUE(HistorySides::Of(record, 200)->Cancelled) << winner;
    }
    // Without one side's details there is nothing to compare, so the result is empty rather than
    // half filled.
    record.Info_B.reset();
    EXPECT_FALSE(HistorySides::Of(record, 200));

    // Only the matches in which both sides banned are listed, the newest first.
    WSMatchHistoryData older = record, newer = record, unbanned = record;
    // The copies were taken after Info_B was reset, so each needs its own. They also carry the
    // winner 300 from the loop above, so even a cancelled match stays listed if both sides banned.
    older.Info_B = newer.Info_B = WSPvpHistoryInfo{.BanCharList = {{.CharID = 1}}};
    older.MatchUID = 1;
    older.CreateTime = DateTime(2025, 1, 1);
    newer.MatchUID = 2;
    newer.CreateTime = DateTime(2025, 1, 2);
    // The details are there but the ban list is empty, which is enough to leave the match out.
    unbanned.Info_B = WSPvpHistoryInfo{};
    const auto shown = CUIPvpRealtime::ShownRecords({older, unbanned, newer});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].MatchUID, 2);
    EXPECT_EQ(shown[1].MatchUID, 1);
}

// PointGauge returns how full the bar is together with its text.
TEST_F(RealtimeMainRulesTest, PointsShowTheirBandAndPlacementCountsByLeague) {
    const auto& tables = PvpTables::Instance();
    EXPECT_EQ(CUIPvpRealtime::PointGauge(tables.GetPvpRealtimeRankTemplet(3).Get(), 200).second, "200/299");
    // The bar is measured from the lower end of the band, not from zero: 200/299 would fill about
    // 0.67, while 0.5 fits a band that starts near 100.
    EXPECT_NEAR(CUIPvpRealtime::PointGauge(tables.GetPvpRealtimeRankTemplet(3).Get(), 200).first, 0.5f, 0.01f);
    EXPECT_EQ(CUIPvpRealtime::PointGauge(tables.GetPvpRealtimeRankTemplet(1).Get(), 2500),
              std::pair(1.f, std::string("2,500")))
        << "the open-ended top";
    // Without a rank row there is no band, so the bar is full and the text is the bare number.
    EXPECT_EQ(CUIPvpRealtime::PointGauge(nullptr, 7), std::pair(1.f, std::string("7")));
    EXPECT_EQ(CUIPvpRealtime::PlacementCount(PVP_REALTIME_LEAGUE_TYPE::NONE), 0);
    // Only checked to be above zero, so the number itself can be tuned without touching this test.
    EXPECT_GT(CUIPvpRealtime::PlacementCount(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE), 0);
    // The key contains the league's name, so the week stored for one league does not overwrite
    // another's.
    EXPECT_EQ(CUIPvpRealtime::WeekPreferenceKey(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE),
              "PVP_REALTIME_SCHEDULE_MASTER_LEAGUE");
}

}  // namespace

TEST_F(RealtimeMainRulesTest, ATiersRewardsComeFirstSeasonThenWeekAndEachLeagueHasItsOwn) {
    using Cell = CUIPvpRealtimeRewardScrollCell;
    // Pairs each reward's kind with its item count and keeps the order, which is itself under
    // test: 0 is the first time, 1 the season's end and 2 the week.
    const auto kinds = [](const std::vector<PvpRealtimeTierReward>& rewards) {
        std::vector<std::pair<int, int64_t>> out;
        for (const auto& reward : rewards) out.emplace_back(reward.Kind, reward.Item->m_nCount);
        return out;
    };
    // The second tier of the master league: 200 crystals the first time, 400 at the season's end, and 20,000 credits
    // and 100 crystals each week.
    EXPECT_EQ(kinds(Cell::TierRewards(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE, 2, 8200101)),
              (std::vector<std::pair<int, int64_t>>{{0, 200}, {1, 400}, {2, 20000}, {2, 100}}));
    // A season of 0 does not filter, so the same four rewards come back.
    EXPECT_EQ(Cell::TierRewards(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE, 2, 0).size(), 4u) << "any season";
    EXPECT_EQ(Cell::TierRewards(PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE, 4, 8200201).size(), 3u);
    EXPECT_TRUE(Cell::TierRewards(PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE, 4, 8200101).empty())
        << "the master league's season is not the tactics league's";
    EXPECT_TRUE(Cell::TierRewards(PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE, 0, 8200101).empty())
        << "the placement row has none";
}

// The clock is put at noon on Wednesday 1 January 2025, inside a week that runs from Monday 30
// December to Sunday 5 January. The dates and the days are then changed in turn, so each refusal
// has one cause.
TEST_F(RealtimeMainRulesTest, AWeekIsPlayableOnlyBetweenItsDatesAndOnItsOpenDays) {
    // The server time is shared with other tests, so it is kept here and put back at the end. The
    // checks in between do not leave the function when they fail.
    const DateTime before = CPlayer::ServerTime_RealTime();
    CPlayer::SetServerTime(DateTime(2025, 1, 1, 12));  // a Wednesday
    CPVPRealTimeScheduleTemplet week;
    week.StartDateTime = DateTime(2024, 12, 30);
    week.EndDateTime = DateTime(2025, 1, 5, 23, 59);
    week.DayList = {DAY_OF_WEEK::DOW_MON, DAY_OF_WEEK::DOW_WED};
    EXPECT_TRUE(CUIPvpRealtime::IsPlayableNow(week));
    week.DayList = {DAY_OF_WEEK::DOW_SAT, DAY_OF_WEEK::DOW_SUN};
    EXPECT_FALSE(CUIPvpRealtime::IsPlayableNow(week)) << "a closed day";
    week.DayList = {DAY_OF_WEEK::DOW_ALL};
    EXPECT_TRUE(CUIPvpRealtime::IsPlayableNow(week));
    week.DayList.clear();
    EXPECT_TRUE(CUIPvpRealtime::IsPlayableNow(week)) << "no list is every day";
    // The day list is still empty from the step before, so only the dates can make this week
    // unplayable.
    week.StartDateTime = DateTime(2025, 1, 6);
    week.EndDateTime = DateTime(2025, 1, 12, 23, 59);
    EXPECT_FALSE(CUIPvpRealtime::IsPlayableNow(week)) << "next week";
    // A default DateTime at both ends means no limit, not a range that ended long ago.
    week.StartDateTime = week.EndDateTime = DateTime();
    EXPECT_TRUE(CUIPvpRealtime::IsPlayableNow(week)) << "without dates";
    CPlayer::SetServerTime(before);
}
