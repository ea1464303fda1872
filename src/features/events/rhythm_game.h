#pragma once

#include "base/event.h"
#include "base/reflect.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CRhythmChartTemplet;

REFLECT_ENUM(NODE_ITEM_TYPE, int, NORMAL = 0, LONG_PRESS = 1, FLICK = 2);
/// A larger value is a worse judgement.
REFLECT_ENUM(RHYTHM_JUDGEMENT, int, NONE = 0, PERFECT = 1, GOOD = 2, NORMAL = 3, BAD = 4);
REFLECT_ENUM(RHYTHM_RESULT_GRADE, int, FAIL = 0, SUCCESS = 1, PERFECT = 2);

/// One note of a chart: it reaches the lane's hit point at `Time`; a long press is released at `EndTime`.
struct CRhythmNoteEntry {
    int m_LineIndex = 0;
    NODE_ITEM_TYPE m_ItemType = NODE_ITEM_TYPE::NORMAL;
    float m_Time = 0;
    float m_EndTime = 0;

    CRhythmNoteEntry() = default;
    CRhythmNoteEntry(int line, NODE_ITEM_TYPE type, double time)
        : m_LineIndex(line), m_ItemType(type), m_Time(float(time)), m_EndTime(float(time)) {}
    CRhythmNoteEntry(int line, NODE_ITEM_TYPE type, double time, double endTime)
        : m_LineIndex(line), m_ItemType(type), m_Time(float(time)), m_EndTime(float(endTime)) {}

    int LineIndex() const { return m_LineIndex; }
    NODE_ITEM_TYPE ItemType() const { return m_ItemType; }
    double Time() const { return m_Time; }
    bool IsLongPress() const { return m_ItemType == NODE_ITEM_TYPE::LONG_PRESS; }
    /// The release time of a long press; the note's own time for every other kind.
    double EndTime() const { return IsLongPress() ? m_EndTime : m_Time; }
};

/// Every tunable number of the game: the default notes, the travel time, the timing windows, the scores and grades.
/// Each window is read as at least the one before it.
class CRhythmGameRules {
public:
    static constexpr int PERFECT_GRADE_SCORE = 100;

    int m_DefaultNoteCount = 20;
    float m_FirstNoteTime = 2.0f;
    float m_NoteInterval = 1.05f;
    float m_NoteTravelTime = 1.5f;
    float m_PerfectWindow = 0.08f;
    float m_GoodWindow = 0.16f;
    float m_NormalWindow = 0.26f;
    float m_BadWindow = 0.40f;
    int m_PerfectScore = 100;
    int m_GoodScore = 70;
    int m_NormalScore = 35;
    int m_BadScore = 0;
    int m_SuccessGradeScore = 70;

    int DefaultNoteCount() const { return m_DefaultNoteCount < 2 ? 1 : m_DefaultNoteCount; }
    float FirstNoteTime() const { return m_FirstNoteTime <= 0 ? 0.0f : m_FirstNoteTime; }
    float NoteInterval() const { return m_NoteInterval < 0.1f ? 0.1f : m_NoteInterval; }
    float NoteTravelTime() const { return m_NoteTravelTime < 0.1f ? 0.1f : m_NoteTravelTime; }
    float PerfectWindow() const { return m_PerfectWindow <= 0 ? 0.0f : m_PerfectWindow; }
    float GoodWindow() const { return std::max(m_GoodWindow, PerfectWindow()); }
    float NormalWindow() const { return std::max(m_NormalWindow, GoodWindow()); }
    float BadWindow() const { return std::max(m_BadWindow, NormalWindow()); }
    int SuccessGradeScore() const { return m_SuccessGradeScore; }

    /// Of an absolute timing error in seconds; whether an input is too early to count is the caller's.
    RHYTHM_JUDGEMENT GetJudgement(double absoluteError) const;
    int GetScoreWeight(RHYTHM_JUDGEMENT judgement) const;
    RHYTHM_RESULT_GRADE GetResultGrade(int score) const;
    /// Tap notes at a steady interval, taking the lanes in turn; for a chart without notes.
    std::vector<CRhythmNoteEntry> CreateDefaultEntries(int lineCount) const;
};

/// The chart of one song. Notes are kept as authored; `GetEntries` gives the playable ones.
class CRhythmData {
public:
    std::string m_Name;  ///< The chart's own name, for messages.
    std::string m_Music;
    std::string m_MusicIcon;
    std::string m_MusicTitle;
    std::string m_Composer;
    int m_LineCount = 2;
    std::vector<CRhythmNoteEntry> m_Notes;

    const std::string& Music() const { return m_Music; }
    const std::string& MusicIcon() const { return m_MusicIcon; }
    const std::string& MusicTitle() const { return m_MusicTitle; }
    const std::string& Composer() const { return m_Composer; }
    int LineCount() const { return m_LineCount < 2 ? 1 : m_LineCount; }

    /// The notes sorted by time with their lanes clamped, without negative times or empty long presses; the rules'
    /// default notes when none is left.
    std::vector<CRhythmNoteEntry> GetEntries(const CRhythmGameRules& rules) const;

    /// Notes written as "lane kind time" or "lane L time end", separated by ';'; the kind is N, L or F. Returns
    /// false, keeping the notes read so far, at the first note that cannot be read.
    bool ReadNotes(std::string_view text);

    /// The chart of a table row; notes that cannot be read are dropped from the first one on, with a warning.
    static CRhythmData FromTemplet(const CRhythmChartTemplet& row);
    /// The notes a play of the row's chart has under the given rules.
    static int NoteCountOf(const CRhythmChartTemplet& row, const CRhythmGameRules& rules);
};

struct CRhythmHitResult {
    bool IsJudged = false;
    int NoteIndex = -1;
    RHYTHM_JUDGEMENT Judgement = RHYTHM_JUDGEMENT::NONE;
    double TimingError = 0;
    bool IsHoldStarted = false;

    static CRhythmHitResult Empty() { return {}; }
};

struct CRhythmGameResult {
    int Score = 0;
    int MaxCombo = 0;
    int TotalNotes = 0;
    int PerfectCount = 0;
    int GoodCount = 0;
    int NormalCount = 0;
    int BadCount = 0;
    RHYTHM_RESULT_GRADE Grade = RHYTHM_RESULT_GRADE::FAIL;
};

/// The judging of one play of one chart: which note an input belongs to, its judgement, the notes missed, the
/// combo and the score. Made anew for every play; times are song times in seconds.
class CRhythmGameSession {
public:
    /// Throws std::invalid_argument naming "rules" without rules.
    CRhythmGameSession(std::vector<CRhythmNoteEntry> notes, int lineCount, const CRhythmGameRules* rules);

    int LineCount() const { return int(m_LineEntryIndices.size()); }
    int NoteCount() const { return int(m_Entries.size()); }
    int CurrentCombo() const { return m_CurrentCombo; }
    int MaxCombo() const { return m_MaxCombo; }
    bool IsComplete() const { return m_JudgedCount >= NoteCount(); }
    const std::vector<CRhythmNoteEntry>& Entries() const { return m_Entries; }
    int Score() const { return NoteCount() == 0 ? 0 : m_ScoreSum / NoteCount(); }
    int PlayScore() const { return NoteCount() == 0 ? 0 : m_ScoreSum * 100 / NoteCount(); }

    /// Judges BAD every note that is too late on any lane.
    void Advance(double songTime);
    CRhythmHitResult TryHit(int line, double songTime);
    CRhythmHitResult TryFlick(int line, double songTime);
    CRhythmHitResult TryRelease(int line, double songTime);
    /// Ends the lane's hold, if any, as BAD.
    void CancelHold(int line);
    void CancelAllHolds();
    CRhythmGameResult CreateResult() const;

    bool IsNoteJudged(int entryIndex) const;
    RHYTHM_JUDGEMENT GetNoteJudgement(int entryIndex) const;
    bool IsNoteHolding(int entryIndex) const;
    bool IsAnyNoteHolding() const {
        return std::ranges::any_of(m_HoldEntryIndices, [](int entry) { return entry >= 0; });
    }
    int GetJudgementCount(RHYTHM_JUDGEMENT judgement) const { return m_JudgementCounts[size_t(judgement)]; }

    /// (entry index, judgement), after the state took the judgement.
    Event<int, RHYTHM_JUDGEMENT> NoteJudged;

private:
    const CRhythmGameRules* m_Rules;
    std::vector<CRhythmNoteEntry> m_Entries;
    std::vector<RHYTHM_JUDGEMENT> m_Judgements;
    int m_JudgementCounts[5] = {};
    std::vector<std::vector<int>> m_LineEntryIndices;
    std::vector<int> m_LineCursor;
    std::vector<int> m_HoldEntryIndices;
    std::vector<RHYTHM_JUDGEMENT> m_HoldStartJudgements;
    int m_JudgedCount = 0;
    int m_CurrentCombo = 0;
    int m_MaxCombo = 0;
    int m_ScoreSum = 0;

    /// The entry under the lane's cursor, -1 when the lane has none left.
    int NextEntry(int line) const;
    void JudgeMissed(int line, double songTime);
    CRhythmHitResult TryPlay(int line, double songTime, bool flick);
    void Judge(int entryIndex, int line, RHYTHM_JUDGEMENT judgement);
    int ClampLine(int line) const { return std::clamp(line, 0, LineCount() - 1); }
};
