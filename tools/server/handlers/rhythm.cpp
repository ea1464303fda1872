#include "data/events/event_game_tables.h"
#include "data/loader/table_loader.h"
#include "features/events/event_game_messages.h"
#include "features/events/rhythm_game.h"
#include "server/handler.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>

// The rhythm game of the event hub. The server keeps each difficulty's best score and longest combo, counts the plays
// in all and of the day (which its missions and daily rewards read), and takes a result only while the game runs,
// for a difficulty that has charts, with a score of 0 to 100 and a combo no longer than the longest chart of the
// difficulty, and not sooner than a few seconds after the last one.

namespace {

/// No song is shorter; two results closer together were not both played.
constexpr double MinimumSecondsBetweenResults = 3;

/// The running rhythm game's row, or null.
Row<CEventGameTemplet> RunningRhythmGame() {
    const DateTime now = ServerClock::Now();
    for (const auto row : TableLoader::GetTemplets<CEventGameTemplet>()) {
        if (row->EventGameType == EVENT_GAME_TYPE::EGT_RHYTHM && row->StartDate <= now && now <= row->EndDate)
            return row;
    }
    return nullptr;
}

/// The notes of the difficulty's longest chart; 0 for a difficulty without charts.
int MostNotes(int eventGameID, int difficulty) {
    const CRhythmGameRules rules;
    int most = 0;
    for (const auto& row : EventGameTables::Instance().GetRhythmChartTempletList(eventGameID, difficulty))
        most = std::max(most, CRhythmData::NoteCountOf(*row, rules));
    return most;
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
    const auto game = Require(RunningRhythmGame(), "the rhythm game is not running");
    Require(request.Difficulty >= 1 && request.Difficulty <= 4, "there is no such difficulty");
    const int notes = MostNotes(game->ID, request.Difficulty);
    Require(notes > 0, "that difficulty has no song");
    Require(request.Point >= 0 && request.Point <= CRhythmGameRules::PERFECT_GRADE_SCORE, "a score is 0 to 100");
    Require(request.Combo >= 0 && request.Combo <= notes, "the combo is longer than the song");
    // A perfect score is every note hit, so every note in one combo.
    Require(request.Point < CRhythmGameRules::PERFECT_GRADE_SCORE || request.Combo > 0, "a perfect play has a combo");

    auto& record = account.Get<RhythmRecord>();
    const DateTime now = ServerClock::Now();
    Require(record.LastComplete == DateTime() || now >= record.LastComplete.AddSeconds(MinimumSecondsBetweenResults),
            "results come too fast");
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
