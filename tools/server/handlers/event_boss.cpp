// The boss that the whole server fights together. The server keeps each player's best points on each difficulty,
// the day's plays and the personal rewards received; the world's total is the other players' points (a fixed
// sample) and the player's own. A personal reward is paid once the world reaches it, to a player who has scored,
// and only while the boss is open.

#include "base/numeric.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "engine/io/crypto.h"
#include "features/event_dungeons/event_boss_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

/// The points the rest of the server has scored against the boss.
constexpr int64_t OtherPlayersPoints = 3200000;

struct EventBossRecord {
    int EventID = 0;
    std::vector<int> PointList;  ///< The best points of each difficulty.
    std::vector<int> Received;   ///< The personal rewards paid.
    REFLECT(EventBossRecord, EventID, PointList, Received)
};

struct EventBossDailyRecord {
    static constexpr Period Lasts = Period::Day;
    int Plays = 0;
    REFLECT(EventBossDailyRecord, Plays)
};

Row<CEventBossDungeonTemplet> OpenBoss() {
    const DateTime now = ServerClock::Now();
    for (const auto boss : EventDungeonTables::Instance().GetEventBossDungeonTemplets())
        if (boss->StartDateTime <= now && now <= boss->EndDateTime) return boss;
    return nullptr;
}

/// The player's record of the open boss; a new boss starts from nothing.
EventBossRecord& RecordOf(Account& account, int eventID) {
    auto& record = account.Get<EventBossRecord>();
    if (record.EventID != eventID) record = EventBossRecord{.EventID = eventID};
    return record;
}

int64_t TotalOf(const EventBossRecord& record) {
    return std::accumulate(record.PointList.begin(), record.PointList.end(), int64_t(0));
}

struct Rival {
    const char* Name;
    int64_t Score;
    int FavoriteCharID;
    std::array<int, 4> Deck;  ///< The heroes fought with, 0 for an empty place.
};
constexpr Rival Rivals[] = {{"Maren", 1400000, 2000002, {2000002, 2000001, 2000005, 2000006}},
                            {"Ossian", 1100000, 2000003, {2000007, 2000008, 2000009, 0}},
                            {"Tilde <3", 700000, 2000001, {2000001, 2000003, 0, 0}}};

/// A sample player's deck, grown and transcended as a player of the event's season would be.
WSCharPlayDeckData RivalDeck(const std::string& uid, const Rival& rival) {
    WSCharPlayDeckData deck{.UserUID = uid};
    for (size_t place = 0; place < rival.Deck.size(); ++place) {
        auto& slot = deck.CharAndItemList.emplace_back();
        if (rival.Deck[place] == 0) continue;
        WSCharacterData hero{.CharUID = ParseInt64(uid).value_or(0) * 10 + int64_t(place),
                             .CharID = rival.Deck[place],
                             .Exp = 40000,
                             .TransStar = 4};
        hero.First = hero.Second = hero.Ultimate = hero.ChainPassive = 1;
        slot.CharData = hero;
    }
    return deck;
}

/// The player's first deck, as the ranking shows it.
WSCharPlayDeckData OwnDeck(Account& account) {
    WSCharPlayDeckData deck{.UserUID = std::to_string(account.UID)};
    const auto& decks = account.Get<RosterRecord>().Decks;
    if (decks.empty()) return deck;
    for (const std::string& text : decks.front().CharList) {
        auto& slot = deck.CharAndItemList.emplace_back();
        const int64_t uid = ParseInt64(text).value_or(0);
        if (const WSCharacterData* hero = uid != 0 ? account.FindCharacter(uid) : nullptr) slot.CharData = *hero;
    }
    return deck;
}

/// The tide colossus of the sample content.
constexpr int SampleBossID = 9130001;

/// A player a few battles into the tide colossus, who has scored on the first two difficulties.
const AccountState s_EventBoss("events-boss", "road", [](Account& account) {
    RecordOf(account, SampleBossID).PointList = {180000, 320000, 0};
});

}  // namespace

HANDLE(CWebREQ_EventBossInfo) {
    const auto boss = OpenBoss();
    if (!boss) return;
    const EventBossRecord& record = RecordOf(account, boss->ID);
    const int64_t mine = TotalOf(record);
    answer.EventBossInfo = WSEventBossData{.DailyPlayCount = uint8_t(account.Get<EventBossDailyRecord>().Plays),
                                           .PointList = record.PointList,
                                           .TotalPoint = mine};
    answer.EventBossRewardList = record.Received;
    answer.TotalPoint = OtherPlayersPoints + mine;
    if (!request.IsGetRanking) return;

    struct Entry {
        std::string UID;
        std::string Name;
        int64_t Score;
        int Favorite;
        WSCharPlayDeckData Deck;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < std::size(Rivals); ++i) {
        const std::string uid = std::to_string(9130900 + i);
        entries.push_back({uid, Crypto::ToBase64(Rivals[i].Name), Rivals[i].Score, Rivals[i].FavoriteCharID,
                           RivalDeck(uid, Rivals[i])});
    }
    answer.CharPlayMyDeck = OwnDeck(account);
    if (mine > 0)
        entries.push_back({std::to_string(account.UID), account.Info().HeroName, mine, account.Info().FavoriteCharID,
                           *answer.CharPlayMyDeck});
    std::ranges::stable_sort(entries, std::greater{}, &Entry::Score);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.UID == std::to_string(account.UID)) answer.MyRanking = int(i) + 1;
        answer.RankingList.push_back(WSEventBossRankingData{.Ranking = int(i) + 1,
                                                            .UserUID = entry.UID,
                                                            .HeroName = entry.Name,
                                                            .Score = entry.Score,
                                                            .FavoriteCharID = entry.Favorite});
        answer.CharPlayDeckList.push_back(entry.Deck);
    }
}

HANDLE(CWebREQ_EventBossReward) {
    const auto boss = Require(OpenBoss(), "the event boss is not open");
    EventBossRecord& record = RecordOf(account, boss->ID);
    Require(std::ranges::any_of(record.PointList, [](int point) { return point > 0; }),
            "the player has not scored against the boss");
    const int64_t world = OtherPlayersPoints + TotalOf(record);
    std::vector<int> paid;
    for (const auto row : EventDungeonTables::Instance().GetEventBossRewardTemplets())
        if (row->Type == CEnums::EventBossRewardType::PERSONAL && row->WorldScore <= world &&
            std::ranges::count(record.Received, row->ID) == 0)
            paid.push_back(row->ID);
    Require(!paid.empty(), "no personal reward is due");
    for (const int id : paid) {
        account.GrantReward(EventDungeonTables::Instance().GetEventBossRewardTemplet(id)->RewardID);
        record.Received.push_back(id);
    }
    answer.RewardList = account.RewardList();
    answer.TotalPoint = world;
}
