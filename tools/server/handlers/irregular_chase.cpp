// The boss chase: bosses that players post with tickets and hunt together, the grades that their clears open, the
// decks that record a hunt's damage for sweeping, the rewards of ended hunts and the point exchange.
#include "base/numeric.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/game_config_enum.h"
#include "data/modes/irregular_tables.h"
#include "engine/io/crypto.h"
#include "features/irregular/irregular_messages.h"
#include "player/characters/character_deck.h"
#include "server/battle_bounds.h"
#include "server/handler.h"
#include "server/handlers/irregular_pass.h"
#include "server/items.h"
#include "server/population.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxInProgress = 10;  ///< Bosses of one group that a player may hunt at once.
constexpr int MaxWaitingLogs = 9;  ///< Ended hunts of a group still to be collected, past which nothing is posted.
// Used where a chase row has a duration of zero or less: posting turns it into 12 * 60 = 720
// minutes, and the prepared hunt below uses it as hours.
constexpr int HoursAtLargeWhenUnset = 12;

// One player's share in one hunt, found by UserUID. Damage sums what Hit took off the boss after
// clipping it to the health left, so the hunters' shares add up to the health that the boss has
// lost.
struct ChaseHunter {
    int64_t UserUID = 0;
    int Damage = 0;
    int PlayCount = 0;
    std::vector<int64_t> Deck;  ///< The heroes of the hunter's last battle, 0 for an empty place.
    REFLECT(ChaseHunter, UserUID, Damage, PlayCount, Deck)
};

// One posted boss, shared by its hunters. HP starts at the chase row's BossHP and counts down to
// 0. Visible starts at 0, where just the poster and those who have struck see the boss, and rises
// by one per sharing up to 2. An ended boss stays on the board, because the logs and the reward
// still look it up by UID.
struct ChaseBoss {
    int64_t BossUID = 0;
    int ChaseID = 0;
    int GroupID = 0;
    int64_t OwnerUID = 0;
    int Visible = 0;
    int HP = 0;
    DateTime Expiry;
    std::vector<ChaseHunter> Hunters;
    REFLECT(ChaseBoss, BossUID, ChaseID, GroupID, OwnerUID, Visible, HP, Expiry, Hunters)

    bool Killed() const { return HP <= 0; }
    // The moment of expiry itself already counts as ended. A boss can be ended without being
    // killed, and the reward depends on that difference.
    bool Ended() const { return Killed() || ServerClock::Now() >= Expiry; }
    // Points into Hunters, so the result is good only until a hunter is added; null when that
    // player has not struck yet.
    ChaseHunter* Hunter(int64_t uid) {
        const auto found = std::ranges::find(Hunters, uid, &ChaseHunter::UserUID);
        return found == Hunters.end() ? nullptr : &*found;
    }
};

/// Every posted boss; simulated players post and join too, so they belong to no account.
struct ChaseBoardRecord {
    std::vector<ChaseBoss> Bosses;
    // Taken and then raised by one for each new boss, so that no two bosses on the board share a
    // UID. Players' records refer to bosses by this number alone.
    int64_t NextUID = 7100000001;
    REFLECT(ChaseBoardRecord, Bosses, NextUID)
};

/// A deck kept for sweeping, with the damage that the server counted for it.
struct SavedChaseDeck {
    int ChaseID = 0;
    int Damage = 0;
    std::vector<int64_t> Characters;  ///< One per slot, 0 for an empty one.
    std::vector<int> Chain;
    DateTime Saved;
    REFLECT(SavedChaseDeck, ChaseID, Damage, Characters, Chain, Saved)
};

// Bridges the start and the completion of one fight. The start fills it, the completion takes it
// out again, and the heroes recorded here, not a later list from the client, are the ones that
// count.
struct ChaseBattle {
    int64_t BossUID = 0;
    std::vector<int64_t> Characters;
    REFLECT(ChaseBattle, BossUID, Characters)
};

/// The last battle fought against a boss of a chase, with the damage that the server accepted.
struct ChaseFought {
    int ChaseID = 0;
    int Damage = 0;
    std::vector<int64_t> Characters;
    REFLECT(ChaseFought, ChaseID, Damage, Characters)
};

// One player's side of the chase. Boss UIDs are text here and numbers on the board, so each lookup
// converts with ReadUID or to_string. A hunt enters Chases by posting or joining, is added to
// Logged once it is over, and leaves both lists together when its reward is collected.
struct ChasePlayerRecord {
    std::vector<WSChaseData> Chases;  ///< Those still to be rewarded.
    std::vector<WSChaseGradeData> Grades;
    std::vector<std::string> Logged;  ///< Ended hunts whose result waits to be collected.
    std::vector<int> Exchanged;
    std::vector<SavedChaseDeck> Decks;
    std::optional<ChaseBattle> Battle;
    std::vector<ChaseFought> Fought;
    int StaminaSpent = 0;  ///< Towards the next chase ticket.
    REFLECT(ChasePlayerRecord, Chases, Grades, Logged, Exchanged, Decks, Battle, Fought, StaminaSpent)

    WSChaseData* Chase(std::string_view uid) {
        // The pointer goes stale as soon as an entry is added to Chases or erased from it, so
        // callers that add one must take a new pointer.
        const auto found = std::ranges::find(Chases, uid, &WSChaseData::BossUID);
        return found == Chases.end() ? nullptr : &*found;
    }
};

/// Fights at each grade today: a sweep needs one real battle at the grade first.
struct ChaseDayRecord {
    static constexpr Period Lasts = Period::Day;
    // Group 1 at grade 3 has the key 13. Keys stay distinct only while grades stay below 10: grade
    // 10 of group 1 would give 20, which is where the keys of group 2 begin.
    std::map<int, int> Plays;  ///< By group * 10 + grade.
    REFLECT(ChaseDayRecord, Plays)
};

int ConfigValue(GAME_CONFIG id) { return GameConfigTables::Instance().GetGameConfigValue(id); }

Row<CIrregularChaseTemplet> ChaseRow(int id) { return IrregularTables::Instance().GetIrregularChaseTemplet(id); }

// Null when no boss has that UID. The pointer leads into the shared board's vector, so posting
// another boss can invalidate it.
ChaseBoss* FindBoss(Account& account, int64_t uid) {
    auto& bosses = account.All.Common<ChaseBoardRecord>().Bosses;
    const auto found = std::ranges::find(bosses, uid, &ChaseBoss::BossUID);
    return found == bosses.end() ? nullptr : &*found;
}

// For UIDs that come from a request: an unknown boss is refused with the caller's code, so each
// handler can answer with the code that belongs to its own message.
ChaseBoss& RequireBoss(Account& account, std::string_view uid, SYSTEM_LOG code = LocalCode::Invalid) {
    return *Require(FindBoss(account, ReadUID(uid)), "there is no such boss", code);
}

WSUserProfileData ProfileOf(Account& account, int64_t uid) {
    if (uid == account.UID) return account.Profile();
    // HeroName travels as base64, so a simulated player's plain name is encoded before it goes
    // out.
    if (const SimulatedPlayer* player = Population::Find(uid))
        return {.UserUID = std::to_string(uid),
                .HeroName = Crypto::ToBase64(player->Name),
                .FavoriteCharID = player->FavoriteCharID,
                .FrameID = player->FrameID,
                .TitleID = player->TitleID};
    return {.UserUID = std::to_string(uid), .HeroName = "not base64 %%"};
}

// Turns the board's record into the message form: UIDs become text, and the count of hunters is
// capped at 255 before it is narrowed to a byte, where 256 would otherwise show as 0.
WSChaseBossData Wire(Account& account, const ChaseBoss& boss) {
    return {.BossUID = std::to_string(boss.BossUID),
            .ChaseID = boss.ChaseID,
            .GroupID = uint8_t(boss.GroupID),
            .UserUID = std::to_string(boss.OwnerUID),
            .Visible = uint8_t(boss.Visible),
            .AttackerCount = uint8_t(std::min<size_t>(boss.Hunters.size(), 255)),
            .BossHP = std::max(0, boss.HP),
            .ExpiryDate = boss.Expiry,
            .IsClear = uint8_t(boss.Killed()),
            .UserProfile = ProfileOf(account, boss.OwnerUID)};
}

/// Friends and guild are not told apart here: a boss shared at all is open to everybody who may see the board.
bool IsOpenTo(const ChaseBoss& boss, int64_t uid) {
    // The poster is tested apart from the hunters because posting adds nobody to Hunters; a player
    // appears there only after a first strike.
    return boss.OwnerUID == uid || boss.Visible > 0 || std::ranges::count(boss.Hunters, uid, &ChaseHunter::UserUID) > 0;
}

// Counts what LogEnded has put into Logged, which happens when the client asks about ended hunts
// or collects rewards. A hunt that has run out but has not been logged yet is not counted here.
int LogsWaiting(ChasePlayerRecord& player, Account& account, int groupID) {
    return int(std::ranges::count_if(player.Logged, [&](const std::string& uid) {
        const ChaseBoss* boss = FindBoss(account, ReadUID(uid));
        return boss && boss->GroupID == groupID;
    }));
}

// A hunt given up, killed or expired frees its place at once, even while its reward is still
// waiting to be collected.
int InProgress(ChasePlayerRecord& player, Account& account, int groupID) {
    return int(std::ranges::count_if(player.Chases, [&](const WSChaseData& chase) {
        const ChaseBoss* boss = FindBoss(account, ReadUID(chase.BossUID));
        return chase.GroupID == groupID && chase.IsGiveUp == 0 && boss && !boss->Ended();
    }));
}

/// A new player may hunt the first grade of every group.
std::vector<WSChaseGradeData>& Grades(ChasePlayerRecord& player) {
    // Runs on every access and adds an entry only for a group that has none, so calling it again
    // changes nothing. It can grow player.Grades, which would invalidate pointers obtained from
    // Grade earlier.
    for (const auto chase : IrregularTables::Instance().GetOpenIrregularChaseDungeonTemplets()) {
        const bool known = std::ranges::any_of(
            player.Grades, [&](const WSChaseGradeData& grade) { return grade.GroupID == chase->GroupID; });
        if (!known) player.Grades.push_back({.GroupID = uint8_t(chase->GroupID), .Grade = 1});
    }
    return player.Grades;
}

// Finds the entry of exactly this grade, unlike GradeOpen, which also accepts a higher one.
WSChaseGradeData* Grade(ChasePlayerRecord& player, int groupID, int grade) {
    for (WSChaseGradeData& entry : Grades(player))
        if (entry.GroupID == groupID && entry.Grade == grade) return &entry;
    return nullptr;
}

// Holding a grade opens those beneath it as well: with an entry for grade 3, difficulties 1 to 3
// pass and 4 does not.
bool GradeOpen(ChasePlayerRecord& player, int groupID, int difficulty) {
    return std::ranges::any_of(Grades(player), [&](const WSChaseGradeData& grade) {
        return grade.GroupID == groupID && grade.Grade >= difficulty;
    });
}

/// A kill clears its grade, and a cleared grade opens the next one if the group has it.
void ClearGrade(ChasePlayerRecord& player, int groupID, int difficulty) {
    WSChaseGradeData* grade = Grade(player, groupID, difficulty);
    if (!grade) return;
    // Written before the next grade is added, because the push_back below may move the entries and
    // leave this pointer dangling.
    grade->Clear = 1;
    // Both tests are needed: the first stops at the group's last grade, the second keeps a
    // repeated kill from adding the next grade twice. Clearing grade 1 of a group adds grade 2
    // only if the table has a row for it.
    if (IrregularTables::Instance().GetIrregularChaseTemplet(groupID, difficulty + 1) &&
        !Grade(player, groupID, difficulty + 1))
        player.Grades.push_back({.GroupID = uint8_t(groupID), .Grade = uint8_t(difficulty + 1)});
}

// Copies today's counts into the entries that are sent to the client, where they have one byte
// each, hence the cap at 255. A grade without a fight today is set to 0, which also wipes the
// number stamped on an earlier day.
void StampDailyPlays(Account& account, ChasePlayerRecord& player) {
    const auto& plays = account.Get<ChaseDayRecord>().Plays;
    for (WSChaseGradeData& grade : Grades(player))
        grade.DailyPlayCount = uint8_t(std::min(
            255, plays.contains(grade.GroupID * 10 + grade.Grade) ? plays.at(grade.GroupID * 10 + grade.Grade) : 0));
}

/// The stamina of the next `count` battles after `done` of them; none left makes it more than anyone holds.
int StaminaCost(const CIrregularChaseTemplet& chase, bool owner, int done, int count) {
    // The limit covers battles already fought plus those asked for. With MaxJoinCnt at 5 and 3
    // battles done, a count of 2 passes and a count of 3 is refused.
    if (done + count > chase.MaxJoinCnt) Refuse("no battles are left", SYSTEM_LOG::SL_IRREGULAR_CHASE_START_3);
    const std::vector<int>& list = owner ? chase.OwnerStaminaList : chase.JoinStaminaList;
    int cost = 0;
    // Each battle has its own price by its place in the hunt. With the list {0, 10, 20}, one
    // battle done and two asked for, the cost is 10 + 20 = 30. Battles past the end of the list
    // cost nothing, and a negative entry counts as 0.
    for (int i = done; i < done + count && i < int(list.size()); ++i) cost += std::max(0, list[size_t(i)]);
    return cost;
}

/// Chase tickets come back as stamina is spent on hunts.
void SpendStamina(Account& account, ChasePlayerRecord& player, int amount) {
    // A free battle skips the payment and leaves the counter as it is. What is counted here is
    // turned into chase tickets by the ticket restore handler.
    if (amount <= 0) return;
    account.Pay(TICKET_TYPE::TICKET_STAMINA, amount);
    player.StaminaSpent += amount;
}

WSContentTaskData StaminaCounter(const ChasePlayerRecord& player) {
    return {.ContentTaskID = int(CONTENT_TASK_TYPE::CTT_STAMINA_USE_IRREGULAR_CHASE), .Value = player.StaminaSpent};
}

// Applies battles, fought or swept, to the boss, to the hunter's share and to the player's own
// hunt. A first strike enters the hunter in the list. Damage is clipped to the health left, so
// with 300 left a blow of 500 deals 300 and HP ends at exactly 0. Without a deck the hunter's
// recorded team stays as it was.
void Hit(ChasePlayerRecord& player, ChaseBoss& boss, int64_t uid, int damage, int battles,
         const std::vector<int64_t>* deck = nullptr) {
    ChaseHunter* hunter = boss.Hunter(uid);
    if (!hunter) {
        boss.Hunters.push_back({.UserUID = uid});
        hunter = &boss.Hunters.back();
    }
    if (deck) hunter->Deck = *deck;
    const int dealt = std::clamp(damage, 0, std::max(0, boss.HP));
    hunter->Damage += dealt;
    hunter->PlayCount += battles;
    boss.HP -= dealt;
    // The player's own count decides the stamina price and the battle limit, so it must rise with
    // the hunter's. A record without this hunt, such as the empty one passed for simulated
    // players, is left alone.
    if (WSChaseData* chase = player.Chase(std::to_string(boss.BossUID))) chase->PlayCount += battles;
}

/// A simulated player who hears of a shared boss joins the hunt at once and strikes it once, never for the kill.
void SimulatedJoin(Account& account, ChaseBoss& boss) {
    const auto chase = ChaseRow(boss.ChaseID);
    // Nobody joins an ended or full hunt, or one whose chase row is gone.
    if (!chase || boss.Ended() || int(boss.Hunters.size()) >= chase->MaxJoinUser) return;
    const auto& players = Population::All();
    // Makes at most as many random draws as there are players and skips those who already hunt the
    // boss. The same player can be drawn twice, so the loop may end with nobody joining even
    // though someone was free. An empty population draws nothing.
    for (size_t step = 0; step < players.size(); ++step) {
        const SimulatedPlayer& player = players[size_t(Random::Rules().Range(0, int(players.size())))];
        if (boss.Hunter(player.UID)) continue;
        // The cap is a tenth of the full health or one less than the health left, whichever is
        // smaller. For a boss of 1000 with 400 left it is 100; with 50 left it is 49.
        const int most = std::max(1, std::min(boss.HP - 1, chase->BossHP / 10));
        // Hit needs a player record, but a simulated player has none. In an empty one it finds no
        // hunt to count the battle in.
        ChasePlayerRecord nobody;
        Hit(nobody, boss, player.UID, Random::Rules().Range(1, most + 1), 1);
        return;
    }
    (void)account;
}

/// The team a hunter last fought the boss with: the player's own heroes as they stand now, a simulated hunter's the
/// heroes they lend, grown as a hunter of their level would have them.
WSCharPlayDeckData HunterDeck(Account& account, const ChaseHunter& hunter) {
    WSCharPlayDeckData deck{.UserUID = std::to_string(hunter.UserUID)};
    if (hunter.UserUID == account.UID) {
        deck.CharAndItemList = TeamSnapshot(account, hunter.Deck);
        return deck;
    }
    const SimulatedPlayer* player = Population::Find(hunter.UserUID);
    // A hunter who is neither this account nor a simulated player still gets an entry, with the
    // UID and no heroes.
    if (!player) return deck;
    // At most four heroes are sent, however many the simulated player has. Each gets the same Exp
    // and TransStar, whoever lends it, and a CharUID derived from the player and the place.
    for (size_t place = 0; place < player->Heroes.size() && place < 4; ++place) {
        auto& slot = deck.CharAndItemList.emplace_back();
        WSCharacterData hero{.CharUID = Population::SupporterUID(*player, place),
                             .CharID = player->Heroes[place],
                             .Exp = 40000,
                             .TransStar = 3};
        hero.First = hero.Second = hero.Ultimate = hero.ChainPassive = 1;
        slot.CharData = hero;
    }
    return deck;
}

std::vector<WSIrregularUserRankingData> Ranking(Account& account, const ChaseBoss& boss) {
    // Sorted as a copy, so the board keeps its hunters in the order they joined. The stable sort
    // lets that order settle ties, and tied hunters still get different ranks: damages of 500, 300
    // and 300 become ranks 1, 2 and 3.
    std::vector<ChaseHunter> hunters = boss.Hunters;
    std::ranges::stable_sort(hunters, std::greater{}, &ChaseHunter::Damage);
    std::vector<WSIrregularUserRankingData> ranking;
    for (const ChaseHunter& hunter : hunters)
        ranking.push_back({.UserUID = std::to_string(hunter.UserUID),
                           .Damage = hunter.Damage,
                           .Ranking = int(ranking.size()) + 1,
                           .PlayCount = hunter.PlayCount,
                           .UserProfile = ProfileOf(account, hunter.UserUID)});
    return ranking;
}

// Built anew from the board on each request rather than stored, so CreateTime is the time of
// asking and not the time at which the hunt ended.
WSIrregularChaseLogData Log(Account& account, const ChaseBoss& boss) {
    const auto ranking = Ranking(account, boss);
    WSIrregularChaseLogData log{.BossUID = std::to_string(boss.BossUID),
                                .ChaseID = boss.ChaseID,
                                .IsClear = uint8_t(boss.Killed()),
                                .CreateTime = ServerClock::NowText()};
    // Only hunters who struck the boss are ranked. A player who posted or joined without finishing
    // a battle matches no row and keeps the default rank and damage.
    for (const auto& row : ranking)
        if (row.UserUID == std::to_string(account.UID)) {
            log.MyRanking = uint8_t(std::min(row.Ranking, 255));
            log.MyDamage = row.Damage;
        }
    // The message has numbered fields instead of a list, so these arrays let the loop fill the top
    // three by index. With fewer hunters the remaining fields keep their defaults.
    std::string* uids[] = {&log.UserUID_0, &log.UserUID_1, &log.UserUID_2};
    std::optional<WSUserProfileData>* profiles[] = {&log.UserProfile_0, &log.UserProfile_1, &log.UserProfile_2};
    for (size_t i = 0; i < 3 && i < ranking.size(); ++i) {
        *uids[i] = ranking[i].UserUID;
        *profiles[i] = ranking[i].UserProfile;
    }
    return log;
}

/// The hunts that have ended since the player last looked become results to collect.
void LogEnded(Account& account, ChasePlayerRecord& player) {
    for (const WSChaseData& chase : player.Chases) {
        const ChaseBoss* boss = FindBoss(account, ReadUID(chase.BossUID));
        // A boss that is no longer on the board counts as over too, so that its hunt can still be
        // collected and removed.
        const bool over = chase.IsGiveUp != 0 || !boss || boss->Ended();
        // The duplicate test matters because this runs on each look and the hunt stays in Chases
        // until its reward is collected.
        if (over && std::ranges::count(player.Logged, chase.BossUID) == 0) player.Logged.push_back(chase.BossUID);
    }
}

std::vector<WSIrregularChaseLogData> Logs(Account& account, ChasePlayerRecord& player) {
    std::vector<WSIrregularChaseLogData> logs;
    for (const std::string& uid : player.Logged)
        if (const ChaseBoss* boss = FindBoss(account, ReadUID(uid))) logs.push_back(Log(account, *boss));
    return logs;
}

// At most one deck exists per chase, since saving erases the former one first.
const SavedChaseDeck* SavedDeck(const ChasePlayerRecord& player, int chaseID) {
    const auto found = std::ranges::find(player.Decks, chaseID, &SavedChaseDeck::ChaseID);
    return found == player.Decks.end() ? nullptr : &*found;
}

/// The least damage that may be saved for sweeping: a share, in per mille, of the boss's health.
int SweepThreshold(const CIrregularChaseTemplet& chase) {
    // A configured value of 300 against a boss of 100000 health asks for 30000 damage. The cast
    // drops any fraction.
    return int(float(ConfigValue(GAME_CONFIG::IRREGULAR_SWEEP_DAMAGE_PERCENT)) * 0.001f * float(chase.BossHP));
}

}  // namespace

// The handler in irregular.cpp leaves the answer empty; this adds the chase part to it, and
// infiltrate.cpp adds the board's part in the same way.
AFTER(CWebREQ_IrregularInfo) {
    auto& player = account.Get<ChasePlayerRecord>();
    // Must come before player.Grades is copied below: besides stamping the counts, it creates the
    // first-grade entries of a new player through Grades.
    StampDailyPlays(account, player);
    answer.ChaseInfo = player.Chases;
    answer.ChaseGradeList = player.Grades;
    answer.ChaseProgressBossList.clear();
    for (const WSChaseData& chase : player.Chases)
        if (const ChaseBoss* boss = FindBoss(account, ReadUID(chase.BossUID)))
            answer.ChaseProgressBossList.push_back(Wire(account, *boss));
    answer.ChaseExchangeList = player.Exchanged;
}

/// Each battle against a chase boss, fought or swept, pays its field's reward; the hunt's own reward waits for its end.
static void PayBattles(Account& account, const CIrregularChaseTemplet& chase, int count) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(chase.DungeonID);
    if (dungeon && dungeon->RewardID != 0) account.GrantReward(dungeon->RewardID, count);
}

HANDLE(CWebREQ_IrregularRestoreTicket) {
    auto& player = account.Get<ChasePlayerRecord>();
    const auto rule =
        Require(DungeonGroupTables::Instance().GetTicketRestoreTemplet(TICKET_TYPE::TICKET_IRREGULAR_CHASE),
                "chase tickets are not restored");
    // At least 1, because the step divides the stamina spent below.
    const int step = std::max(1, rule->RestoreTypeValue);
    WSTicketData& tickets = account.Ticket(TICKET_TYPE::TICKET_IRREGULAR_CHASE);
    const int room = std::max(0, rule->MaxQuantity - tickets.Quantity);
    // Only whole steps earn tickets. With a step of 60, one ticket per step, 130 stamina spent and
    // room for 5, this gives 130 / 60 = 2 tickets and the 10 left over are kept. With no room
    // nothing is earned and the counter goes back to 0.
    const int earned = std::min(room, player.StaminaSpent / step * std::max(1, rule->RestoreQuantity));
    if (earned > 0) account.Grant(TICKET_TYPE::TICKET_IRREGULAR_CHASE, earned);
    // Stamina spent beyond a full stock is not kept.
    player.StaminaSpent = room > 0 ? player.StaminaSpent % step : 0;
    answer.TicketData = account.Ticket(TICKET_TYPE::TICKET_IRREGULAR_CHASE);
    answer.ContentTaskData = StaminaCounter(player);
}

HANDLE(CWebREQ_IrregularChaseLog) {
    auto& player = account.Get<ChasePlayerRecord>();
    answer.ChaseLogList = Logs(account, player);
}

HANDLE(CWebREQ_IrregularChaseBossList) {
    for (const ChaseBoss& boss : account.All.Common<ChaseBoardRecord>().Bosses)
        if (boss.GroupID == request.GroupID && !boss.Ended() && IsOpenTo(boss, account.UID))
            answer.ChaseBossList.push_back(Wire(account, boss));
}

HANDLE(CWebREQ_IrregularChaseBossInfo) {
    ChaseBoss& boss = RequireBoss(account, request.BossUID);
    Require(IsOpenTo(boss, account.UID), "that boss is not shared with you");
    answer.RankingList = Ranking(account, boss);
    answer.ChaseBossInfo = Wire(account, boss);
    // The decks follow the order in which the hunters joined, not the ranking's order; each one
    // carries its hunter's UserUID to tell them apart.
    for (const ChaseHunter& hunter : boss.Hunters)
        answer.ChaseBossRankingDeckList.push_back(HunterDeck(account, hunter));
}

HANDLE(CWebREQ_IrregularChasePost) {
    auto& player = account.Get<ChasePlayerRecord>();
    const auto chase = Require(ChaseRow(request.ChaseID), "there is no such chase");
    Require(GradeOpen(player, chase->GroupID, chase->DungeonDifficult), "that grade is not open yet");
    Require(InProgress(player, account, chase->GroupID) < MaxInProgress, "too many hunts are in progress");
    // Nine waiting results still allow a post; the tenth blocks it.
    Require(LogsWaiting(player, account, chase->GroupID) <= MaxWaitingLogs, "collect the ended hunts first");
    // Paid after the checks above, so that a post they refuse costs no ticket.
    answer.TicketData = account.Pay(TICKET_TYPE::TICKET_IRREGULAR_CHASE, chase->RequireChaseTicket);

    auto& board = account.All.Common<ChaseBoardRecord>();
    const int minutes = chase->IrregularChaseDuration > 0 ? chase->IrregularChaseDuration : HoursAtLargeWhenUnset * 60;
    ChaseBoss boss{.BossUID = board.NextUID++,
                   .ChaseID = chase->ID,
                   .GroupID = chase->GroupID,
                   .OwnerUID = account.UID,
                   .HP = chase->BossHP,
                   .Expiry = ServerClock::Now() + TimeSpan::FromMinutes(minutes)};
    board.Bosses.push_back(boss);
    // The poster gets the hunt at once and so never goes through the joining branch of the start
    // handler. The poster becomes one of the boss's hunters only with the first finished battle.
    player.Chases.push_back({.BossUID = std::to_string(boss.BossUID), .GroupID = uint8_t(boss.GroupID)});
}

HANDLE(CWebREQ_IrregularChaseVisible) {
    ChaseBoss& boss = RequireBoss(account, request.BossUID, SYSTEM_LOG::SL_IRREGULAR_CHASE_VISIBLE_2);
    const auto chase = Require(ChaseRow(boss.ChaseID), "there is no such chase");
    Require(boss.OwnerUID == account.UID, "only the poster shares a boss", SYSTEM_LOG::SL_IRREGULAR_CHASE_VISIBLE_1);
    Require(!boss.Ended(), "that hunt is over", SYSTEM_LOG::SL_IRREGULAR_CHASE_VISIBLE_2);
    Require(boss.Visible < 2, "it is shared with everybody already", SYSTEM_LOG::SL_IRREGULAR_CHASE_VISIBLE_1);
    // The thresholds are per mille of the health, like the client's.
    const int64_t threshold =
        int64_t(boss.Visible == 0 ? chase->OpenDamage_1 : chase->OpenDamage_2) * chase->BossHP / 1000;
    // For a boss of 10000 health and an OpenDamage of 900 the threshold is 9000, so sharing needs
    // 8999 health or less; exactly 9000 is refused. The first sharing reads OpenDamage_1 and the
    // second OpenDamage_2. The 64-bit product keeps large health values from overflowing.
    Require(boss.HP < threshold, "it has not been hurt enough to share", SYSTEM_LOG::SL_IRREGULAR_CHASE_VISIBLE_1);
    ++boss.Visible;
    // Runs before the boss is written to the answer, so the poster sees the new hunter and the
    // health already taken.
    SimulatedJoin(account, boss);
    answer.ChaseBossData = Wire(account, boss);
}

HANDLE(CWebREQ_IrregularChaseBossGiveUp) {
    auto& player = account.Get<ChasePlayerRecord>();
    ChaseBoss& boss = RequireBoss(account, request.BossUID);
    WSChaseData* chase = Require(player.Chase(request.BossUID), "you are not hunting that boss");
    Require(chase->IsGiveUp == 0 && !boss.Ended(), "that hunt is over");
    // A battle by anyone is enough; it need not be the player's own.
    Require(!boss.Hunters.empty(), "nobody has fought it yet");
    // Only this player's entry is marked, and the boss stays open to the others. The mark bars
    // further battles and sweeps, lets LogEnded treat the hunt as over and makes its collection
    // pay nothing.
    chase->IsGiveUp = 1;
    answer.ChaseData = *chase;
}

HANDLE(CWebREQ_IrregularChaseStart) {
    auto& player = account.Get<ChasePlayerRecord>();
    const std::string uid = std::to_string(request.BossUID);
    ChaseBoss& boss = RequireBoss(account, uid, SYSTEM_LOG::SL_IRREGULAR_CHASE_START_4);
    const auto chase = Require(ChaseRow(boss.ChaseID), "there is no such chase");
    Require(!boss.Ended(), "that hunt is over", SYSTEM_LOG::SL_IRREGULAR_CHASE_START_5);
    Require(IsOpenTo(boss, account.UID), "that boss is not shared with you", SYSTEM_LOG::SL_IRREGULAR_CHASE_START_4);
    WSChaseData* mine = player.Chase(uid);
    // A first battle against somebody else's boss joins the hunt. Room is measured by
    // boss.Hunters, which holds those who have finished a battle or a sweep, not those who have
    // only started one.
    if (!mine) {
        Require(int(boss.Hunters.size()) < chase->MaxJoinUser, "the hunt is full",
                SYSTEM_LOG::SL_IRREGULAR_CHASE_START_9);
        Require(InProgress(player, account, boss.GroupID) < MaxInProgress, "too many hunts are in progress");
        player.Chases.push_back({.BossUID = uid, .GroupID = uint8_t(boss.GroupID)});
        // Taken again after the push_back, because the search above returned null for a new hunt.
        mine = &player.Chases.back();
    }
    Require(mine->IsGiveUp == 0, "that hunt was given up", SYSTEM_LOG::SL_IRREGULAR_CHASE_START_10);
    // Stamina is paid when the battle starts, at the price of the next one. PlayCount rises only
    // when the battle is completed, so a battle that is broken off leaves the price and the
    // remaining count unchanged.
    SpendStamina(account, player, StaminaCost(*chase, boss.OwnerUID == account.UID, mine->PlayCount, 1));
    BattleBounds::FixTeam(account, request.Deck.CharList, size_t(CCharacterDeck::SlotCount), LocalCode::Invalid);
    ChaseBattle battle{.BossUID = boss.BossUID};
    // Empty places are kept as 0 so that each hero stays in its slot; saving the deck later
    // compares it place by place.
    for (const std::string& character : request.Deck.CharList)
        battle.Characters.push_back(character.empty() ? 0 : ReadUID(character));
    // Replaces any battle that was started and not finished, so only the latest start can be
    // completed.
    player.Battle = battle;
}

HANDLE(CWebREQ_IrregularChaseComplete) {
    auto& player = account.Get<ChasePlayerRecord>();
    // Copied, because the reset on the next line destroys the original. Clearing it means that one
    // start allows one completion, and a repeated request is refused.
    const ChaseBattle battle =
        *Require(player.Battle, "no chase battle was started", SYSTEM_LOG::SL_IRREGULAR_CHASE_COMPLETE_2);
    player.Battle.reset();
    ChaseBoss& boss =
        *Require(FindBoss(account, battle.BossUID), "there is no such boss", SYSTEM_LOG::SL_IRREGULAR_CHASE_COMPLETE_5);
    const auto chase = Require(ChaseRow(boss.ChaseID), "there is no such chase");
    Require(request.TotalDamage >= 0, "damage is never negative");
    // Asks for a kill and not for Ended, so a battle that began in time still counts if the hunt
    // expires while it is being fought.
    Require(!boss.Killed(), "it was killed before the battle ended", SYSTEM_LOG::SL_IRREGULAR_CHASE_COMPLETE_6);
    BattleBounds::Team members = battle.Characters;
    // The damage bound is worked out for real heroes only, so the empty places are dropped from
    // this copy; battle.Characters keeps them for the records below.
    std::erase(members, 0);
    const int64_t turns =
        BattleBounds::TurnsReported(request.ClearTurn, BattleBounds::StageTurnLimit(chase->DungeonID));
    // The total comes from the client, so it is held against a bound computed from the team, the
    // turns and the boss's full health before anything is recorded.
    BattleBounds::RequireDamageWithin(
        request.TotalDamage, BattleBounds::MostDamage(account, members, turns, chase->BossHP), LocalCode::Invalid);
    // One battle takes no more than the boss has left; its damage, up to the boss's whole health, is what the server
    // keeps for a saved deck.
    const int dealt = std::min(request.TotalDamage, chase->BossHP);
    // Hit clips the damage again, to the health left. If a boss of 1000 has 200 left and the
    // battle did 600, the boss loses 200 while Fought below keeps 600, so a finishing battle can
    // still give a strong saved deck.
    Hit(player, boss, account.UID, dealt, 1, &battle.Characters);
    ++account.Get<ChaseDayRecord>().Plays[boss.GroupID * 10 + chase->DungeonDifficult];
    // Only the last battle of each chase is kept, even when an earlier one did more damage; the
    // deck can be saved from that last one alone.
    std::erase_if(player.Fought, [&](const ChaseFought& fought) { return fought.ChaseID == boss.ChaseID; });
    player.Fought.push_back({.ChaseID = boss.ChaseID, .Damage = dealt, .Characters = battle.Characters});
    // The grade is cleared for the player who lands the kill; the other hunters' grades are not
    // touched.
    if (boss.Killed()) ClearGrade(player, boss.GroupID, chase->DungeonDifficult);
    PayBattles(account, *chase, 1);
    answer.RewardList = account.RewardList();
    answer.TicketData = account.Ticket(TICKET_TYPE::TICKET_STAMINA);
    answer.ChaseBossInfo = Wire(account, boss);
    answer.ChaseInfo = *player.Chase(std::to_string(boss.BossUID));
}

HANDLE(CWebREQ_IrregularChaseSweep) {
    auto& player = account.Get<ChasePlayerRecord>();
    const std::string uid = std::to_string(request.BossUID);
    ChaseBoss& boss = RequireBoss(account, uid, SYSTEM_LOG::SL_IRREGULAR_CHASE_SWEEP_5);
    const auto chase = Require(ChaseRow(boss.ChaseID), "there is no such chase");
    WSChaseData* mine =
        Require(player.Chase(uid), "you are not hunting that boss", SYSTEM_LOG::SL_IRREGULAR_CHASE_SWEEP_1);
    Require(mine->IsGiveUp == 0 && !boss.Ended(), "that hunt is over", SYSTEM_LOG::SL_IRREGULAR_CHASE_SWEEP_5);
    const WSChaseGradeData* grade = Grade(player, boss.GroupID, chase->DungeonDifficult);
    Require(grade && grade->Clear != 0, "that grade has not been cleared", SYSTEM_LOG::SL_IRREGULAR_CHASE_SWEEP_2);
    // Looked up with the same key that a finished battle raises. A sweep does not raise it, so
    // sweeping never takes the place of the day's real fight.
    Require(account.Get<ChaseDayRecord>().Plays[boss.GroupID * 10 + chase->DungeonDifficult] > 0,
            "fight at that grade once today first", SYSTEM_LOG::SL_IRREGULAR_CHASE_SWEEP_3);
    Require(request.Count >= 1 && request.Count <= chase->MaxJoinCnt, "that is no count of battles");
    const SavedChaseDeck* deck = Require(SavedDeck(player, boss.ChaseID), "no deck is saved for that chase",
                                         SYSTEM_LOG::SL_IRREGULAR_CHASE_SWEEP_4);
    // Damage must also be above 0 because it divides the boss's health below, and the threshold
    // alone could come out as 0.
    Require(deck->Damage > 0 && deck->Damage >= SweepThreshold(*chase), "the saved damage is too small to sweep",
            SYSTEM_LOG::SL_IRREGULAR_CHASE_SWEEP_4);
    const int count = int(request.Count);
    // Only as many battles as the boss still needs are fought and paid for.
    const int needed = int((int64_t(boss.HP) + deck->Damage - 1) / deck->Damage);
    // The count needed is rounded up: with 1000 health left and 300 saved damage it is (1000 +
    // 299) / 300 = 4, so 4 battles pass and 5 are refused before any stamina is paid.
    Require(count <= needed, "the boss falls before that many battles", SYSTEM_LOG::SL_IRREGULAR_CHASE_SWEEP_6);
    SpendStamina(account, player, StaminaCost(*chase, boss.OwnerUID == account.UID, mine->PlayCount, count));
    // Four battles of 300 make 1200, which is cut to the 1000 left. The product is taken in 64
    // bits because the damage times the count may not fit an int. The saved heroes become the team
    // shown for this hunter.
    Hit(player, boss, account.UID, int(std::min<int64_t>(int64_t(deck->Damage) * count, boss.HP)), count,
        &deck->Characters);
    if (boss.Killed()) ClearGrade(player, boss.GroupID, chase->DungeonDifficult);
    PayBattles(account, *chase, count);
    answer.RewardList = account.RewardList();
    answer.TicketData = account.Ticket(TICKET_TYPE::TICKET_STAMINA);
    answer.ChaseBossInfo = Wire(account, boss);
    answer.ChaseInfo = *player.Chase(uid);
}

HANDLE(CWebREQ_IrregularChaseBossEnd) {
    auto& player = account.Get<ChasePlayerRecord>();
    // The list serves only as a check: one unknown hunt refuses the whole request. The answer then
    // covers all the player's ended hunts, named or not.
    for (const std::string& uid : request.BossUIDList) Require(player.Chase(uid), "you are not hunting that boss");
    LogEnded(account, player);
    answer.ChaseLogList = Logs(account, player);
    answer.ChaseGradeList = Grades(player);
}

HANDLE(CWebREQ_IrregularChaseReward) {
    auto& player = account.Get<ChasePlayerRecord>();
    // Logs first, so a hunt that has ended since the last look can be collected without a separate
    // end request.
    LogEnded(account, player);
    Require(!request.BossUIDList.empty(), "name the hunts to collect");
    // The game names every finished boss it knows, the board's too: one that is not the player's, not ended yet or
    // named twice pays nothing, and a claim that names none that is the player's and ended is refused.
    std::vector<std::string> collected;
    for (const std::string& uid : request.BossUIDList) {
        const WSChaseData* chase = player.Chase(uid);
        if (!chase || std::ranges::count(player.Logged, uid) == 0 || std::ranges::count(collected, uid) > 0) continue;
        const ChaseBoss* boss = FindBoss(account, ReadUID(uid));
        // A boss that has left the board gives no row and pays nothing, but its hunt still counts
        // as collected and is cleared away below.
        const auto row = boss ? ChaseRow(boss->ChaseID) : nullptr;
        // A hunt given up pays nothing; one that ended pays its win or its loss once.
        if (row && chase->IsGiveUp == 0) account.GrantReward(boss->Killed() ? row->Reward_Win : row->Reward_Lose);
        collected.push_back(uid);
    }
    Require(!collected.empty(), "none of those hunts is yours and ended");
    // Both lists must lose the hunt. If it stayed in Chases, LogEnded would log it again and the
    // reward could be claimed a second time. Erasing waits until the loop above has finished
    // reading the entries.
    for (const std::string& uid : collected) {
        std::erase_if(player.Chases, [&](const WSChaseData& chase) { return chase.BossUID == uid; });
        std::erase(player.Logged, uid);
    }
    answer.RewardList = account.RewardList();
    answer.ChaseList = player.Chases;
}

HANDLE(CWebREQ_IrregularChaseExchange) {
    auto& player = account.Get<ChasePlayerRecord>();
    Require(!request.ExchangeIDList.empty(), "name the rewards to take");
    for (size_t i = 0; i < request.ExchangeIDList.size(); ++i) {
        const int id = request.ExchangeIDList[i];
        const auto row =
            Require(IrregularTables::Instance().GetIrregularChaseExchangeTemplet(id), "there is no such reward");
        Require(std::ranges::count(player.Exchanged, id) == 0, "that reward was taken");
        Require(std::count(request.ExchangeIDList.begin(), request.ExchangeIDList.begin() + ptrdiff_t(i), id) == 0,
                "that reward is named twice");
        // The points are a mark to reach and are not spent: a player with 1000 of them can take a
        // reward that needs 500 and another that needs 1000. The Exchanged list is what limits
        // each reward to one claim.
        Require(account.Asset(row->AssetType).Quantity >= row->NeedPoint, "too few points", LocalCode::NotEnough);
        Require(row->RewardType != BATTLE_PASS_REWARD_TYPE::Special || IrregularPass::Bought(account),
                "that reward needs the pass");
        account.GrantReward(row->RewardID);
        player.Exchanged.push_back(id);
    }
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_IrregularChaseSaveDeckInfo) {
    auto& player = account.Get<ChasePlayerRecord>();
    for (const SavedChaseDeck& deck : player.Decks) {
        WSIrregularChaseSaveDeckData entry{.ChaseID = deck.ChaseID,
                                           .Damage = deck.Damage,
                                           .ChainLis = deck.Chain,
                                           .UpdateTime = deck.Saved.ToString()};
        for (const int64_t uid : deck.Characters) {
            // One slot goes out per saved place, left without a hero where the place was empty or
            // the hero is gone, so the others keep their positions. The heroes are shown as they
            // are now, while the damage is the one saved.
            WSDungeonClearDeckCharAndItemData slot;
            if (const WSCharacterData* character = uid != 0 ? account.FindCharacter(uid) : nullptr)
                slot.CharData = *character;
            entry.CharAndItemList.push_back(slot);
        }
        answer.IrregularChaseSaveDeckList.push_back(entry);
    }
}

HANDLE(CWebREQ_IrregularChaseSaveDeck) {
    auto& player = account.Get<ChasePlayerRecord>();
    const auto chase = Require(ChaseRow(request.ChaseID), "there is no such chase");
    const auto fought = std::ranges::find(player.Fought, request.ChaseID, &ChaseFought::ChaseID);
    Require(fought != player.Fought.end(), "no battle of that chase was fought");
    // The damage is the one the server counted for the last battle, and the deck the one that fought it.
    Require(request.Damage == fought->Damage, "that is not the damage of the last battle");
    Require(fought->Damage >= SweepThreshold(*chase), "the damage is too small to save");
    std::vector<int64_t> characters;
    for (const std::string& uid : request.DeckCharList) {
        const int64_t charUID = uid.empty() ? 0 : ReadUID(uid);
        if (charUID != 0) account.Character(charUID);
        characters.push_back(charUID);
    }
    // The order and the gaps must match too: {11, 0, 12, 0} is not the same deck as {11, 12, 0,
    // 0}.
    Require(characters == fought->Characters, "that is not the deck of the last battle");
    std::vector<int> chain;
    // Each digit is one entry, so "132" becomes 1, 3, 2; any other character is skipped.
    for (const char digit : request.ChainList)
        if (digit >= '0' && digit <= '9') chain.push_back(digit - '0');
    std::erase_if(player.Decks, [&](const SavedChaseDeck& deck) { return deck.ChaseID == request.ChaseID; });
    player.Decks.push_back({.ChaseID = request.ChaseID,
                            .Damage = fought->Damage,
                            .Characters = characters,
                            .Chain = chain,
                            .Saved = ServerClock::Now()});
}

HANDLE(CWebREQ_IrregularChaseLoadDeck) {
    auto& player = account.Get<ChasePlayerRecord>();
    const SavedChaseDeck* deck = Require(SavedDeck(player, request.ChaseID), "no deck is saved for that chase");
    // A hero who has left since the deck was saved leaves an empty slot; items stay where they are.
    for (const int64_t uid : deck->Characters)
        answer.ItemEquipAllList.push_back({.CharUID = uid != 0 && account.FindCharacter(uid) ? uid : 0});
}

namespace {

/// A hunt under way for the pictures and tests: a hard boss of the first group, hurt and shared, two decks saved.
const AccountState s_Hunting("chase-hunting", "road", [](Account& account) {
    auto& player = account.Get<ChasePlayerRecord>();
    auto& board = account.All.Common<ChaseBoardRecord>();
    Grades(player);
    // Marks grade 1 of group 1 as cleared, which the sweep asks for, and opens grade 2 if the
    // table has it.
    ClearGrade(player, 1, 1);
    // The chase tickets and the stamina full, and no more than full, as a player who waited for them has them.
    for (const TICKET_TYPE type : {TICKET_TYPE::TICKET_IRREGULAR_CHASE, TICKET_TYPE::TICKET_STAMINA})
        if (const auto rule = DungeonGroupTables::Instance().GetTicketRestoreTemplet(type)) {
            const auto level = GrowthTables::Instance().GetExpAccountTemplet(account.Level());
            // For stamina the full amount comes from the account's level, and a missing level row
            // makes it 0, so nothing is granted; the chase ticket takes the restore rule's
            // maximum.
            const int most = type == TICKET_TYPE::TICKET_STAMINA ? (level ? level->MaxStamina : 0) : rule->MaxQuantity;
            const int missing = most - account.Ticket(type).Quantity;
            if (missing > 0) account.Grant(type, missing);
        }
    // The pass state at the end of the file adds 750 to these 250, which makes 1000 points.
    account.Grant(ASSET_TYPE::AT_IRREGULAR_CHASE_1, 250);
    account.Grant(ASSET_TYPE::AT_IRREGULAR_CHASE_2, 120);
    // The first boss was fought today with a deck worth a fifth of its health, which was saved for sweeping.
    ++account.Get<ChaseDayRecord>().Plays[1 * 10 + 1];
    if (const auto first = ChaseRow(1))
        player.Decks.push_back(
            {.ChaseID = 1, .Damage = first->BossHP / 5, .Characters = {0, 0, 0, 0}, .Saved = ServerClock::Now()});
    // The player's first team struck both of their bosses.
    std::vector<int64_t> team;
    // Text that is no number becomes 0, the mark of an empty place.
    if (const auto& decks = account.Get<RosterRecord>().Decks; !decks.empty())
        for (const std::string& uid : decks.front().CharList) team.push_back(ParseInt64(uid).value_or(0));
    for (const int chaseID : {1, 2}) {
        const auto chase = ChaseRow(chaseID);
        if (!chase) continue;
        ChaseBoss boss{.BossUID = board.NextUID++,
                       .ChaseID = chaseID,
                       .GroupID = chase->GroupID,
                       .OwnerUID = account.UID,
                       .HP = chase->BossHP,
                       .Expiry = ServerClock::Now() + TimeSpan::FromHours(HoursAtLargeWhenUnset)};
        // Added before the strike, so that Hit finds the hunt and counts the battle in it too.
        player.Chases.push_back({.BossUID = std::to_string(boss.BossUID), .GroupID = uint8_t(boss.GroupID)});
        // Takes three tenths of the health. A first boss of 1000 then has 700 left, and the deck
        // saved above with 200 damage needs (700 + 199) / 200 = 4 sweeps.
        Hit(player, boss, account.UID, chase->BossHP * 3 / 10, 1, &team);
        // The board stores a copy, so the boss goes in only after the strike; a later Hit on the
        // local one would not reach the board.
        board.Bosses.push_back(boss);
    }
    // Another player's boss, shared with everybody, which the player has not joined.
    if (const auto chase = ChaseRow(1); chase && !Population::All().empty()) {
        const SimulatedPlayer& owner = Population::All().front();
        ChaseBoss boss{.BossUID = board.NextUID++,
                       .ChaseID = 1,
                       .GroupID = chase->GroupID,
                       .OwnerUID = owner.UID,
                       .Visible = 2,
                       .HP = chase->BossHP,
                       .Expiry = ServerClock::Now() + TimeSpan::FromHours(HoursAtLargeWhenUnset)};
        ChasePlayerRecord nobody;
        // The owner is simulated and has no chase record, so an empty one is passed. The player
        // gets no entry in Chases either, which leaves this boss free to be joined through the
        // start handler.
        Hit(nobody, boss, owner.UID, chase->BossHP / 5, 1);
        board.Bosses.push_back(boss);
    }
});

/// The same hunter with enough points of the first kind for the exchange's last grade, which the pass holds.
const AccountState s_PassReached("chase-pass-reached", "chase-hunting",
                                 [](Account& account) { account.Grant(ASSET_TYPE::AT_IRREGULAR_CHASE_1, 750); });

}  // namespace
