#include "data/events/event_game_tables.h"
#include "data/loader/table_loader.h"
#include "features/events/event_game_messages.h"
#include "features/events/rhythm_game.h"
#include "server/handler.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

// The rhythm game of the event hub. The server keeps each difficulty's best score and longest combo, counts the plays
// in all and of the day (which its missions and daily rewards read), and takes a result only of a play that it saw
// begin, while the game runs, for a difficulty that has charts: its judgements are those of every note of one of the
// difficulty's songs, its score is the one that they make, and its combo is no longer than the notes hit and no
// shorter than the misses leave. A result comes not sooner after the last one than the song plays.

namespace {

/// The play begun last and not yet reported.
struct RhythmPlayRecord {
    int Difficulty = 0;  ///< 0 once reported.
    REFLECT(RhythmPlayRecord, Difficulty)
};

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

/// Why the result cannot come from a play of one of the songs, or empty when it can.
std::string ResultFault(const CWebREQ_EventRhythmComplete& result, const std::vector<int>& songs) {
    const std::array judged = {result.PerfectCount, result.GoodCount, result.NormalCount, result.BadCount};
    if (std::ranges::any_of(judged, [](int count) { return count < 0; })) return "a count of judgements is negative";
    const int64_t notes = int64_t(result.PerfectCount) + result.GoodCount + result.NormalCount + result.BadCount;
    if (std::ranges::count(songs, notes) == 0) return "the judgements are not those of a song's notes";
    const CRhythmGameRules rules;
    const int64_t sum = int64_t(result.PerfectCount) * rules.GetScoreWeight(RHYTHM_JUDGEMENT::PERFECT) +
                        int64_t(result.GoodCount) * rules.GetScoreWeight(RHYTHM_JUDGEMENT::GOOD) +
                        int64_t(result.NormalCount) * rules.GetScoreWeight(RHYTHM_JUDGEMENT::NORMAL) +
                        int64_t(result.BadCount) * rules.GetScoreWeight(RHYTHM_JUDGEMENT::BAD);
    if (result.Point != sum / notes) return "the score is not the one that the judgements make";
    // A miss breaks the combo: the hits fall into one run more than there are misses.
    const int64_t hits = notes - result.BadCount;
    if (result.Combo > hits) return "the combo is longer than the notes hit";
    if (result.Combo < (hits + result.BadCount) / (result.BadCount + 1))
        return "the combo is shorter than the misses allow";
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

HANDLE(CWebREQ_EventRhythmStart) {
    RequirePlayable(request.Difficulty);
    account.Get<RhythmPlayRecord>().Difficulty = request.Difficulty;
}

HANDLE(CWebREQ_EventRhythmComplete) {
    const auto game = RequirePlayable(request.Difficulty);
    RhythmPlayRecord& play = account.Get<RhythmPlayRecord>();
    Require(play.Difficulty != 0 && play.Difficulty == request.Difficulty, "no play of that difficulty has begun");
    if (const std::string fault = ResultFault(request, NoteCounts(game->ID, request.Difficulty)); !fault.empty())
        Refuse(fault);

    auto& record = account.Get<RhythmRecord>();
    const DateTime now = ServerClock::Now();
    const double song = ShortestSongSeconds(game->ID, request.Difficulty);
    Require(record.LastComplete == DateTime() || now >= record.LastComplete.AddSeconds(song),
            "results come quicker than the song plays");
    play.Difficulty = 0;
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
