#include "data/events/event_game_tables.h"
#include "data/loader/table_loader.h"
#include "features/events/event_game_messages.h"
#include "features/events/rhythm_game.h"
#include "server/handler.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

// The rhythm game of the event hub. The server keeps each difficulty's best score and longest combo, and counts the
// plays in all and of the day (which its missions and daily rewards read). A result names its difficulty, its score
// and its longest combo only; it is taken while the game runs, for a difficulty that has charts, when one of the
// difficulty's songs can make that score with that combo, and not sooner after the last one than the song plays.

namespace {

/// The running rhythm game's row, or null.
Row<CEventGameTemplet> RunningRhythmGame() {
    const DateTime now = ServerClock::Now();
    for (const auto row : TableLoader::GetTemplets<CEventGameTemplet>()) {
        if (row->EventGameType == EVENT_GAME_TYPE::EGT_RHYTHM && row->StartDate <= now && now <= row->EndDate)
            return row;
    }
    return nullptr;
}

/// The notes of each of the difficulty's charts; none for a difficulty without charts.
std::vector<int> NoteCounts(int eventGameID, int difficulty) {
    const CRhythmGameRules rules;
    std::vector<int> counts;
    for (const auto& row : EventGameTables::Instance().GetRhythmChartTempletList(eventGameID, difficulty))
        counts.push_back(CRhythmData::NoteCountOf(*row, rules));
    return counts;
}

/// The seconds that the shortest of the difficulty's songs plays, to its last note's end: a play gives its result only
/// once its song is over, and the next one begins after that result.
double ShortestSongSeconds(int eventGameID, int difficulty) {
    const CRhythmGameRules rules;
    std::optional<double> shortest;
    for (const auto& row : EventGameTables::Instance().GetRhythmChartTempletList(eventGameID, difficulty)) {
        double end = 0;
        for (const CRhythmNoteEntry& note : CRhythmData::FromTemplet(*row).GetEntries(rules))
            end = std::max(end, note.EndTime());
        shortest = std::min(shortest.value_or(end), end);
    }
    return shortest.value_or(0);
}

/// The running game, with a refusal unless the difficulty is one of it that has songs.
Row<CEventGameTemplet> RequirePlayable(int difficulty) {
    const auto game = Require(RunningRhythmGame(), "the rhythm game is not running");
    Require(difficulty >= 1 && difficulty <= 4, "there is no such difficulty");
    Require(!NoteCounts(game->ID, difficulty).empty(), "that difficulty has no song");
    return game;
}

/// The best score that a song of that many notes allows with that longest combo: the hits fall into runs no longer
/// than the combo with a miss between two runs, and no hit scores more than a perfect one.
int BestScoreWith(int notes, int combo) {
    if (notes <= 0 || combo < 0 || combo > notes) return -1;
    const int misses = notes / (combo + 1);
    return int(int64_t(notes - misses) * CRhythmGameRules::PERFECT_GRADE_SCORE / notes);
}

/// Why the result cannot come from a play of one of the songs, or empty when it can.
std::string ResultFault(const CWebREQ_EventRhythmComplete& result, const std::vector<int>& songs) {
    if (result.Point < 0 || result.Point > CRhythmGameRules::PERFECT_GRADE_SCORE) return "the score is out of range";
    if (result.Combo < 0) return "the combo is negative";
    if (std::ranges::none_of(songs, [&](int notes) { return result.Combo <= notes; }))
        return "the combo is longer than any song";
    if (std::ranges::none_of(songs, [&](int notes) { return result.Point <= BestScoreWith(notes, result.Combo); }))
        return "no song makes that score with that combo";
    return {};
}

}  // namespace

AFTER(CWebREQ_EventInfo) {
    if (!RunningRhythmGame()) return;
    const auto& record = account.Get<RhythmRecord>();
    // The first row carries the plays; one row more for each difficulty reported, its best score in `Point` and its
    // longest combo in `Step`.
    answer.EventMiniGameList.push_back({.Type = EVENT_GAME_TYPE::EGT_RHYTHM, .Point = record.Plays});
    for (const auto& [difficulty, score] : record.BestScore) {
        const auto combo = record.BestCombo.find(difficulty);
        answer.EventMiniGameList.push_back({.Type = EVENT_GAME_TYPE::EGT_RHYTHM,
                                            .Difficulty = difficulty,
                                            .Step = combo == record.BestCombo.end() ? 0 : combo->second,
                                            .Point = score});
    }
}

HANDLE(CWebREQ_EventRhythmComplete) {
    const auto game = RequirePlayable(request.Difficulty);
    if (const std::string fault = ResultFault(request, NoteCounts(game->ID, request.Difficulty)); !fault.empty())
        Refuse(fault);

    auto& record = account.Get<RhythmRecord>();
    const DateTime now = ServerClock::Now();
    const double song = ShortestSongSeconds(game->ID, request.Difficulty);
    Require(record.LastComplete == DateTime() || now >= record.LastComplete.AddSeconds(song),
            "results come quicker than the song plays");
    record.LastComplete = now;
    int& best = record.BestScore[request.Difficulty];
    best = std::max(best, request.Point);
    int& combo = record.BestCombo[request.Difficulty];
    combo = std::max(combo, request.Combo);
    ++record.Plays;
    ++account.Get<RhythmDayRecord>().Plays;
}

namespace {

/// A player who played easy to a perfect score and normal to none at all, and never hard or extreme.
const AccountState s_RhythmState("rhythm", "road", [](Account& account) {
    auto& record = account.Get<RhythmRecord>();
    record.BestScore = {{1, 100}, {2, 0}};
    record.BestCombo = {{1, 12}, {2, 0}};
    record.Plays = 2;
});

}  // namespace
