/*
 * Turns chart text into timed notes and judges a player's input against them. CRhythmData parses a
 * chart row and filters its notes, falling back to generated ones; CRhythmGameSession sorts the
 * notes, deals them out to lanes and walks each lane with a cursor. Hits, flicks, releases,
 * cancelled holds and missed notes all end in Judge, which alone moves the cursor and updates
 * score, counts and combo. Times passed to a session are song times on the same scale as the note
 * times.
 */
#include "features/events/rhythm_game.h"

#include "base/strings.h"
#include "data/events/event_game_records.h"
#include "engine/log.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

RHYTHM_JUDGEMENT CRhythmGameRules::GetJudgement(double absoluteError) const {
    // Expects an error without sign, as a negative one would pass as PERFECT. The windows are
    // tested from the strictest on and include their limits; whatever exceeds the normal window is
    // BAD, however large.
    if (absoluteError <= double(PerfectWindow())) return RHYTHM_JUDGEMENT::PERFECT;
    if (absoluteError <= double(GoodWindow())) return RHYTHM_JUDGEMENT::GOOD;
    if (absoluteError <= double(NormalWindow())) return RHYTHM_JUDGEMENT::NORMAL;
    return RHYTHM_JUDGEMENT::BAD;
}

int CRhythmGameRules::GetScoreWeight(RHYTHM_JUDGEMENT judgement) const {
    switch (judgement) {
        case RHYTHM_JUDGEMENT::PERFECT: return m_PerfectScore;
        case RHYTHM_JUDGEMENT::GOOD: return m_GoodScore;
        case RHYTHM_JUDGEMENT::NORMAL: return m_NormalScore;
        // Also catches NONE, which is thus weighted like BAD.
        default: return m_BadScore;
    }
}

RHYTHM_RESULT_GRADE CRhythmGameRules::GetResultGrade(int score) const {
    // Tested first, so a score that meets both limits gets the higher grade.
    if (score >= PERFECT_GRADE_SCORE) return RHYTHM_RESULT_GRADE::PERFECT;
    if (score >= SuccessGradeScore()) return RHYTHM_RESULT_GRADE::SUCCESS;
    return RHYTHM_RESULT_GRADE::FAIL;
}

std::vector<CRhythmNoteEntry> CRhythmGameRules::CreateDefaultEntries(int lineCount) const {
    const int count = DefaultNoteCount();
    // At least one lane, which keeps the modulo below from dividing by zero.
    const int lanes = lineCount < 2 ? 1 : lineCount;
    std::vector<CRhythmNoteEntry> notes;
    notes.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Notes go round the lanes at even intervals: with 4 lanes, note 5 lands in lane 1 at the
        // first note time plus five intervals.
        const float time = FirstNoteTime() + NoteInterval() * float(i);
        notes.emplace_back(i % lanes, NODE_ITEM_TYPE::NORMAL, time);
    }
    return notes;
}

std::vector<CRhythmNoteEntry> CRhythmData::GetEntries(const CRhythmGameRules& rules) const {
    std::vector<CRhythmNoteEntry> notes;
    const int lanes = LineCount();
    for (const auto& note : m_Notes) {
        if (note.Time() < 0) continue;
        // A long press has to end after it starts; one of zero length is dropped too.
        if (note.IsLongPress() && !(note.EndTime() > note.Time())) {
            Log::Warning("[CRhythmData] Invalid LONG_PRESS interval: {0} - {1} ({2}).", note.Time(), note.EndTime(),
                         m_Name);
            continue;
        }
        // Lines outside the chart move to the nearest lane: with 4 lanes, 7 becomes 3 and -1
        // becomes 0.
        notes.emplace_back(std::clamp(note.LineIndex(), 0, lanes - 1), note.ItemType(), note.Time(), note.EndTime());
    }
    std::ranges::sort(notes, {}, &CRhythmNoteEntry::m_Time);
    if (!notes.empty()) return notes;
    // Reached when the chart is empty and also when every note was dropped, so such a chart is
    // still given the default notes.
    return rules.CreateDefaultEntries(lanes);
}

namespace RhythmNotes {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// Splits at runs of blanks.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBlank(text[at])) ++at;
        size_t end = at;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        // Blanks at the end of the text leave an empty range, which is not a word.
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

template <class T>
bool Parse(std::string_view word, T& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be consumed: "12x" parses as 12 but stops before the x, and so fails.
    return error == std::errc() && end == word.data() + word.size();
}

}  // namespace RhythmNotes

bool CRhythmData::ReadNotes(std::string_view text) {
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(';', at);
        if (end == std::string_view::npos) end = text.size();
        const auto part = Trim(text.substr(at, end - at));
        // After the last part this lies beyond the size, which ends the loop.
        at = end + 1;
        // Allows a semicolon at the end and doubled ones.
        if (part.empty()) continue;
        const auto words = RhythmNotes::Words(part);
        int line = 0;
        float time = 0;
        float endTime = 0;
        if (words.size() < 3 || words[1].size() != 1 || !RhythmNotes::Parse(words[0], line) ||
            !RhythmNotes::Parse(words[2], time))
            return false;
        switch (words[1][0]) {
            case 'N':
            case 'F':
                if (words.size() != 3) return false;
                m_Notes.emplace_back(line, words[1][0] == 'N' ? NODE_ITEM_TYPE::NORMAL : NODE_ITEM_TYPE::FLICK, time);
                break;
            case 'L':
                if (words.size() != 4 || !RhythmNotes::Parse(words[3], endTime)) return false;
                m_Notes.emplace_back(line, NODE_ITEM_TYPE::LONG_PRESS, time, endTime);
                break;
            default: return false;
        }
    }
    return true;
}

CRhythmData CRhythmData::FromTemplet(const CRhythmChartTemplet& row) {
    CRhythmData chart;
    chart.m_Name = "RhythmChart_" + std::to_string(row.ID);
    chart.m_Music = row.Music;
    chart.m_MusicIcon = row.MusicIcon;
    chart.m_MusicTitle = row.MusicTitle;
    chart.m_Composer = row.Composer;
    chart.m_LineCount = row.LineCount;
    // A bad note costs the rest of the chart but not the chart itself: the notes read so far are
    // kept and returned.
    if (!chart.ReadNotes(row.Notes))
        Log::Warning("[CRhythmData] {0}: notes after the {1}th cannot be read.", chart.m_Name, chart.m_Notes.size());
    return chart;
}

int CRhythmData::NoteCountOf(const CRhythmChartTemplet& row, const CRhythmGameRules& rules) {
    // Goes through the same parsing and filtering as GetEntries, so dropped notes are left out and
    // default notes are counted. Each call reads the whole chart again.
    return int(FromTemplet(row).GetEntries(rules).size());
}

CRhythmGameSession::CRhythmGameSession(std::vector<CRhythmNoteEntry> notes, int lineCount,
                                       const CRhythmGameRules* rules)
    : m_Rules(rules) {
    // The session keeps this pointer without owning it, so the rules have to outlive the session.
    if (!rules) throw std::invalid_argument("rules");
    for (const auto& note : notes) {
        if (note.Time() >= 0 && (!note.IsLongPress() || note.Time() < note.EndTime())) m_Entries.push_back(note);
    }
    // Entry indices used throughout the session are positions in this sorted list. Being stable,
    // the sort keeps notes of equal time in the order given.
    std::ranges::stable_sort(m_Entries, {}, &CRhythmNoteEntry::m_Time);
    const int lanes = std::max(1, lineCount);
    m_LineEntryIndices.resize(size_t(lanes));
    // Filled in time order, so each lane's list is sorted by time as well, which the cursors rely
    // on.
    for (int i = 0; i < NoteCount(); ++i)
        m_LineEntryIndices[size_t(ClampLine(m_Entries[size_t(i)].LineIndex()))].push_back(i);
    m_LineCursor.assign(size_t(lanes), 0);
    // -1 means that nothing is held in the lane.
    m_HoldEntryIndices.assign(size_t(lanes), -1);
    m_HoldStartJudgements.assign(size_t(lanes), RHYTHM_JUDGEMENT::NONE);
    m_Judgements.assign(m_Entries.size(), RHYTHM_JUDGEMENT::NONE);
}

int CRhythmGameSession::NextEntry(int line) const {
    const auto& list = m_LineEntryIndices[size_t(line)];
    const int cursor = m_LineCursor[size_t(line)];
    // The cursor stands on the lane's first unjudged note; -1 tells that the lane is finished. The
    // line has to be valid already.
    return cursor < int(list.size()) ? list[size_t(cursor)] : -1;
}

void CRhythmGameSession::JudgeMissed(int line, double songTime) {
    for (int entry = NextEntry(line); entry >= 0; entry = NextEntry(line)) {
        const auto& note = m_Entries[size_t(entry)];
        const bool held = m_HoldEntryIndices[size_t(line)] == entry && note.IsLongPress();
        // A held long press is overdue by its end, whereas one never pressed is already missed by
        // its start.
        const double target = held ? note.EndTime() : note.Time();
        // With a bad window of 0.25, a note at 1.0 is still open at 1.25 and is judged BAD at 1.5.
        // The first note still in time ends the walk, since later ones in the lane start no
        // earlier.
        if (songTime - target <= double(m_Rules->BadWindow())) return;
        // Moves the cursor on, which is what lets the loop advance.
        Judge(entry, line, RHYTHM_JUDGEMENT::BAD);
    }
}

void CRhythmGameSession::Advance(double songTime) {
    for (int line = 0; line < LineCount(); ++line) JudgeMissed(line, songTime);
}

CRhythmHitResult CRhythmGameSession::TryHit(int line, double songTime) { return TryPlay(line, songTime, false); }

CRhythmHitResult CRhythmGameSession::TryFlick(int line, double songTime) { return TryPlay(line, songTime, true); }

CRhythmHitResult CRhythmGameSession::TryPlay(int line, double songTime, bool flick) {
    if (line < 0 || line >= LineCount()) return CRhythmHitResult::Empty();
    // Clears overdue notes first, so that the input meets the note now due instead of one already
    // missed.
    JudgeMissed(line, songTime);
    if (m_HoldEntryIndices[size_t(line)] >= 0) return CRhythmHitResult::Empty();
    const int entry = NextEntry(line);
    if (entry < 0) return CRhythmHitResult::Empty();
    const auto& note = m_Entries[size_t(entry)];
    // The wrong kind of input leaves the note untouched, and it can still be played.
    if ((note.ItemType() == NODE_ITEM_TYPE::FLICK) != flick) return CRhythmHitResult::Empty();
    const double error = songTime - note.Time();
    // Too early to count, so the note stays open. Being too late needs no test, as JudgeMissed has
    // removed such notes.
    if (error < -double(m_Rules->BadWindow())) return CRhythmHitResult::Empty();
    RHYTHM_JUDGEMENT judgement = m_Rules->GetJudgement(std::abs(error));
    if (note.IsLongPress()) {
        // A start rated BAD, or a press at or after the end, finishes the long press at once with
        // no hold. For one from 1.0 to 1.125, pressing at 1.125 is BAD however wide the windows
        // are.
        if (judgement == RHYTHM_JUDGEMENT::BAD || songTime >= note.EndTime()) {
            judgement = RHYTHM_JUDGEMENT::BAD;
        } else {
            // Begins the hold without calling Judge: the cursor stays on this note and nothing is
            // scored until it is released, cancelled or overdue.
            m_HoldEntryIndices[size_t(line)] = entry;
            m_HoldStartJudgements[size_t(line)] = judgement;
            return {false, entry, judgement, error, true};
        }
    }
    Judge(entry, line, judgement);
    return {true, entry, judgement, error, false};
}

CRhythmHitResult CRhythmGameSession::TryRelease(int line, double songTime) {
    if (line < 0 || line >= LineCount()) return CRhythmHitResult::Empty();
    const int entry = m_HoldEntryIndices[size_t(line)];
    if (entry < 0) return CRhythmHitResult::Empty();
    const double error = songTime - m_Entries[size_t(entry)].EndTime();
    const RHYTHM_JUDGEMENT release = m_Rules->GetJudgement(std::abs(error));
    // The start and the release are rated separately, and the larger enum value becomes the
    // result, so the numeric order of RHYTHM_JUDGEMENT matters here.
    const RHYTHM_JUDGEMENT judgement = std::max(m_HoldStartJudgements[size_t(line)], release);
    Judge(entry, line, judgement);
    return {true, entry, judgement, error, false};
}

void CRhythmGameSession::CancelHold(int line) {
    if (line < 0 || line >= LineCount()) return;
    const int entry = m_HoldEntryIndices[size_t(line)];
    // Giving up a hold counts as BAD and breaks the combo; a lane without a hold is left alone.
    if (entry >= 0) Judge(entry, line, RHYTHM_JUDGEMENT::BAD);
}

void CRhythmGameSession::CancelAllHolds() {
    for (int line = 0; line < LineCount(); ++line) CancelHold(line);
}

// The entry has to be the one under the lane's cursor, because the cursor is advanced without a
// check. This also keeps a note from being judged twice.
void CRhythmGameSession::Judge(int entryIndex, int line, RHYTHM_JUDGEMENT judgement) {
    // Frees the lane, as TryPlay refuses input while a hold is recorded.
    if (m_HoldEntryIndices[size_t(line)] == entryIndex) {
        m_HoldEntryIndices[size_t(line)] = -1;
        m_HoldStartJudgements[size_t(line)] = RHYTHM_JUDGEMENT::NONE;
    }
    ++m_LineCursor[size_t(line)];
    m_Judgements[size_t(entryIndex)] = judgement;
    ++m_JudgementCounts[size_t(judgement)];
    ++m_JudgedCount;
    m_ScoreSum += m_Rules->GetScoreWeight(judgement);
    // Only BAD breaks the combo; NORMAL still extends it.
    if (judgement == RHYTHM_JUDGEMENT::BAD) {
        m_CurrentCombo = 0;
    } else {
        ++m_CurrentCombo;
        m_MaxCombo = std::max(m_MaxCombo, m_CurrentCombo);
    }
    // Comes last, so whoever reacts to it finds the score, counts and combo with this note
    // included.
    NoteJudged(entryIndex, judgement);
}

CRhythmGameResult CRhythmGameSession::CreateResult() const {
    // Can be taken at any time, but until all notes are judged the four counts add up to less than
    // the note count.
    return {Score(),
            MaxCombo(),
            NoteCount(),
            GetJudgementCount(RHYTHM_JUDGEMENT::PERFECT),
            GetJudgementCount(RHYTHM_JUDGEMENT::GOOD),
            GetJudgementCount(RHYTHM_JUDGEMENT::NORMAL),
            GetJudgementCount(RHYTHM_JUDGEMENT::BAD),
            m_Rules->GetResultGrade(Score())};
}

bool CRhythmGameSession::IsNoteJudged(int entryIndex) const {
    // An index outside the list counts as judged, while GetNoteJudgement answers NONE for it.
    if (entryIndex < 0 || entryIndex >= NoteCount()) return true;
    return m_Judgements[size_t(entryIndex)] != RHYTHM_JUDGEMENT::NONE;
}

RHYTHM_JUDGEMENT CRhythmGameSession::GetNoteJudgement(int entryIndex) const {
    if (entryIndex < 0 || entryIndex >= NoteCount()) return RHYTHM_JUDGEMENT::NONE;
    return m_Judgements[size_t(entryIndex)];
}

bool CRhythmGameSession::IsNoteHolding(int entryIndex) const {
    if (entryIndex < 0 || entryIndex >= NoteCount()) return false;
    // The line is clamped just as in the constructor, so a note whose own line lies outside the
    // lanes is looked up where it was placed.
    return m_HoldEntryIndices[size_t(ClampLine(m_Entries[size_t(entryIndex)].LineIndex()))] == entryIndex;
}
