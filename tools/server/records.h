#pragma once

#include "net/wire/account_records.h"
#include "net/wire/arena_records.h"
#include "net/wire/collection_records.h"
#include "net/wire/deck_records.h"
#include "net/wire/dungeon_records.h"
#include "net/wire/item_records.h"
#include "net/wire/lobby_records.h"
#include "net/wire/reward_records.h"
#include "player/player_enums.h"
#include "server/clock.h"

#include <map>

// The records of an account that many features share. A feature declares its own beside its handlers.

struct ProfileRecord {
    WSUserInfo Info;
    DateTime CreateTime;
    int RewardedLevel = 1;  ///< The highest account level whose stamina has been given.
    std::vector<uint8_t> Options;
    std::vector<int> Tutorials;
    WSUserHistoryInfo History;
    int64_t GuildUID = 0;  ///< 0 for none. The chat server goes by it.
    int64_t LastUID = 0;
    REFLECT(ProfileRecord, Info, CreateTime, RewardedLevel, Options, Tutorials, History, GuildUID, LastUID)
};

/// When a player came back after a long absence; empty for one who never left.
struct ReturnRecord {
    DateTime ReturnTime;
    REFLECT(ReturnRecord, ReturnTime)
};

struct WalletRecord {
    std::vector<WSAssetData> Assets;
    std::vector<WSTicketData> Tickets;  ///< `ResetTime` is the last refill.
    REFLECT(WalletRecord, Assets, Tickets)
};

struct RosterRecord {
    std::vector<WSCharacterData> Characters;
    std::vector<WSCharacterPieceData> Pieces;
    std::vector<WSCharacterPieceData> BreakPieces;
    std::vector<WSDeckData> Decks;
    std::vector<WSSlotData> Slots;
    REFLECT(RosterRecord, Characters, Pieces, BreakPieces, Decks, Slots)
};

/// The home base buildings and upgrades that the account has built.
struct BuiltFacilityRecord {
    std::vector<int> Facilities;
    REFLECT(BuiltFacilityRecord, Facilities)
};

/// The equipment presets and their order.
struct EquipPresetRecord {
    std::vector<WSItemPresetData> Presets;
    std::vector<WSItemPresetOrderData> Orders;
    REFLECT(EquipPresetRecord, Presets, Orders)
};

struct InventoryRecord {
    std::vector<WSItemData> Items;
    REFLECT(InventoryRecord, Items)
};

/// The arena's defence team as the client sent it, with what its members wore when it was saved, which may not be
/// given up.
struct ArenaDefenceRecord {
    std::optional<WSPVPDeckData> Deck;
    REFLECT(ArenaDefenceRecord, Deck)
};

/// What is only for show.
struct WardrobeRecord {
    std::vector<WSUserFrameData> Frames;
    std::vector<WSUserTitleData> Titles;
    std::vector<int> Costumes;
    std::vector<int> LobbyResources;
    std::vector<int> LobbyFigures;
    std::vector<WSLobbyCustomData> Lobbies;
    REFLECT(WardrobeRecord, Frames, Titles, Costumes, LobbyResources, LobbyFigures, Lobbies)
};

/// Today's views of each rewarded video.
struct AdvertRecord {
    static constexpr Period Lasts = Period::Day;
    std::vector<WSAdMobData> Views;
    REFLECT(AdvertRecord, Views)
};

/// Today's piece dungeon entries: those that the runs and sweeps of every piece dungeon have used, and those bought
/// beyond the day's own.
struct PieceEntryRecord {
    static constexpr Period Lasts = Period::Day;
    int Used = 0;
    int Bought = 0;
    REFLECT(PieceEntryRecord, Used, Bought)

    /// The bought entries as the answers carry them: one line for the piece dungeons, none while none were bought.
    std::vector<WSUserAdditionalEntries> BoughtList() const {
        if (Bought <= 0) return {};
        return {{.Type = uint8_t(ADDITIONAL_ENTRIES_TYPE::AET_DUNGEON_PIECE), .Count = Bought}};
    }
};

/// The first entry of a list whose member has that value, or null.
template <class List, class T, class K>
auto* FindEntry(List& list, K T::* member, const std::type_identity_t<K>& key) {
    const auto found = std::ranges::find(list, key, member);
    return found == list.end() ? nullptr : &*found;
}

/// The same, but one that is missing is added.
template <class T, class K>
T& EnsureEntry(std::vector<T>& list, K T::* member, const std::type_identity_t<K>& key) {
    if (T* found = FindEntry(list, member, key)) return *found;
    list.emplace_back().*member = key;
    return list.back();
}

/// Adds a value unless the list has it, and says whether it did.
template <class T>
bool AddOnce(std::vector<T>& list, const std::type_identity_t<T>& value) {
    if (std::ranges::count(list, value)) return false;
    list.push_back(value);
    return true;
}

/// The heroes' evolutions, each answer of an evolution counting once, as the game counts them for its offers.
struct EvolutionRecord {
    int64_t Evolutions = 0;
    REFLECT(EvolutionRecord, Evolutions)
};

/// Stamina spent since the lucky box last turned it into boxes.
struct LuckyBoxStaminaRecord {
    int64_t Spent = 0;
    REFLECT(LuckyBoxStaminaRecord, Spent)
};

/// Today's world boss runs: those begun, those fought to the end, and the daily rewards taken.
struct WorldBossDayRecord {
    static constexpr Period Lasts = Period::Day;
    int Entries = 0;
    int DailyRewards = 0;
    int Completed = 0;
    REFLECT(WorldBossDayRecord, Entries, DailyRewards, Completed)
};

/// The rhythm game's best score and longest combo of each difficulty, its plays and the time of the last result.
struct RhythmRecord {
    std::map<int, int> BestScore;
    std::map<int, int> BestCombo;
    int Plays = 0;
    DateTime LastComplete;
    REFLECT(RhythmRecord, BestScore, BestCombo, Plays, LastComplete)
};

/// Today's rhythm plays, for its daily play-count rewards.
struct RhythmDayRecord {
    static constexpr Period Lasts = Period::Day;
    int Plays = 0;
    REFLECT(RhythmDayRecord, Plays)
};

/// This week's singularity runs fought to the end, for the singularity's weekly missions.
struct SingularityWeekRecord {
    static constexpr Period Lasts = Period::Week;
    int Clears = 0;
    REFLECT(SingularityWeekRecord, Clears)
};

/// This week's monad gate nodes passed, for the monad gate's weekly missions.
struct MonadGateNodesThisWeek {
    static constexpr Period Lasts = Period::Week;
    int NodeClears = 0;
    REFLECT(MonadGateNodesThisWeek, NodeClears)
};

/// Today's arena battles, for the arena's daily count rewards.
struct ArenaPlaysToday {
    static constexpr Period Lasts = Period::Day;
    int Plays = 0;
    REFLECT(ArenaPlaysToday, Plays)
};

/// This week's arena battles, which the arena's weekly play-count rewards count.
struct ArenaWeekRecord {
    static constexpr Period Lasts = Period::Week;
    int Plays = 0;
    std::vector<int> ClaimedTasks;  ///< Kept for accounts saved with it; the mission chains record the claims.
    REFLECT(ArenaWeekRecord, Plays, ClaimedTasks)
};

/// Today's real-time matches against other players.
struct RealtimeDayRecord {
    static constexpr Period Lasts = Period::Day;
    int Matches = 0;
    REFLECT(RealtimeDayRecord, Matches)
};

/// The dungeon being fought, and the clears of each dungeon. The recruit reads the clears that unlock characters.
struct DungeonRunRecord {
    int RunningDungeonID = 0;                         ///< 0 while none has been started.
    std::vector<int64_t> RunningTeam;                 ///< The characters that went into it, who share its experience.
    std::optional<WSCharacterData> RunningSupporter;  ///< A friend's hero lent to it, who fights beside them.
    std::vector<WSDungeonData> Clears;
    REFLECT(DungeonRunRecord, RunningDungeonID, RunningTeam, RunningSupporter, Clears)
};

/// Whether every dungeon of the side story has been won, which its all-clear reward and its lobby background ask.
bool IsSideStoryWon(const DungeonRunRecord& runs, int sideStoryID);

/// The fireworks game's point, its multiplier in thousandths above x1.0 and when that multiplier was last raised.
struct FireworksRecord {
    int Point = 0;
    int Magnification = 0;
    DateTime UpdateTime;
    REFLECT(FireworksRecord, Point, Magnification, UpdateTime)
};

/// The fireworks launched today, which the daily fireworks missions count.
struct FireworksDayRecord {
    static constexpr Period Lasts = Period::Day;
    int64_t Launched = 0;
    REFLECT(FireworksDayRecord, Launched)
};
